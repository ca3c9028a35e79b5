// libFuzzer target: arbitrary bytes become the 38 inputs of one analysis
// (any doubles, NaN payloads and infinities included, any ints), and the
// record's invariants are checked: the echoed inputs bit for bit, the
// reserved slots 0.0, every code in its set; and the check of the same lug
// claims no margin unless its status is checked.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_codes.h"

namespace {

// Reads the next 8 (or 4) bytes as a double (or int32); past the end of the
// data the bytes are zero.
class ByteReader {
 public:
  // Keeps the caller's pointer and copies nothing, so the buffer must outlive the reader. With
  // size 0 the pointer is not read at all.
  ByteReader(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  template <typename T>
  T Next() {
    // Zeroed first because the loop may stop early: with 3 bytes left, a double takes those as its
    // first 3 bytes and the other 5 stay zero. Short inputs thus still give all 38 values.
    unsigned char bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T) && offset_ < size_; ++i) {
      bytes[i] = data_[offset_++];
    }
    T value;
    // memcpy avoids misaligned reads and aliasing trouble, and keeps the bit pattern that came in,
    // which the echo checks depend on.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// Aborts rather than returning an error, because libFuzzer takes the abort as a crash and keeps
// the input that caused it. Unlike assert, it still works when NDEBUG is defined.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Tries each whole number from lowest to highest, both included. The bitwise test refuses 1.5, NaN
// and also -0.0, which == would accept as code 0.
bool IsCode(double value, int lowest, int highest) {
  for (int code = lowest; code <= highest; ++code) {
    if (SameBits(value, static_cast<double>(code))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  ByteReader in(data, size);
  double d[35];
  // The reads follow the argument order of main: 17 doubles (bytes 0 to 135), load_mode (136 to
  // 139), 7 doubles, two ints (196 to 203), 11 doubles. That is 292 bytes; later bytes are
  // ignored. Moving a read would change what saved inputs mean.
  for (int i = 0; i < 17; ++i) d[i] = in.Next<double>();
  const std::int32_t load_mode = in.Next<std::int32_t>();
  for (int i = 17; i < 24; ++i) d[i] = in.Next<double>();
  const std::int32_t geometry_mode = in.Next<std::int32_t>();
  const std::int32_t k_override_mode = in.Next<std::int32_t>();
  for (int i = 24; i < 35; ++i) d[i] = in.Next<double>();

  const Tarvex::LugBearTarvex::lug_data r = Tarvex::LugBearTarvex::main(
      d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10],
      d[11], d[12], d[13], d[14], d[15], d[16], load_mode, d[17], d[18],
      d[19], d[20], d[21], d[22], d[23], geometry_mode, k_override_mode,
      d[24], d[25], d[26], d[27], d[28], d[29], d[30], d[31], d[32], d[33],
      d[34]);

  // Listed in the order of d[0] to d[16], because the loop below pairs the two by index.
  const double echoed[] = {r.ftu, r.fty, r.ductility_k1, r.ductility_k2,
                           r.ftu_factor_bearing, r.ftu_factor_tension,
                           r.fty_factor_bearing, r.fty_factor_tension,
                           r.hole_dia, r.head_radius, r.thickness,
                           r.hole_offset_axial, r.hole_offset_lateral,
                           r.side_angle_1, r.side_angle_2,
                           r.margin_factor_1, r.margin_factor_2};
  for (int i = 0; i < 17; ++i) Check(SameBits(echoed[i], d[i]), "echo 0-16");
  Check(SameBits(r.kbr_adjust_pct, d[21]), "echo kbr_adjust_pct");
  Check(SameBits(r.kt_adjust_pct, d[22]), "echo kt_adjust_pct");
  Check(SameBits(r.ktr_adjust_pct, d[23]), "echo ktr_adjust_pct");
  Check(r.load_mode == load_mode, "echo load_mode");
  Check(SameBits(r.reserved_a, 0.0), "reserved_a is 0.0");
  Check(SameBits(r.reserved_b, 0.0), "reserved_b is 0.0");

  Check(IsCode(r.kbr_basis, 0, 2), "kbr_basis in {0,1,2}");
  Check(IsCode(r.kt_basis, 0, 2), "kt_basis in {0,1,2}");
  Check(IsCode(r.ktr_basis, 0, 2), "ktr_basis in {0,1,2}");
  Check(IsCode(r.kbr_regime, 1, 2), "kbr_regime in {1,2}");
  Check(IsCode(r.axial_mode, 0, 2), "axial_mode in {0,1,2}");
  Check(IsCode(r.margin_case, 1, 3), "margin_case in {1,2,3}");
  Check(IsCode(r.head_case, 0, 8), "head_case in {0..8}");
  Check(IsCode(r.side1_flank, 0, 1), "side1_flank in {0,1}");
  Check(IsCode(r.side2_flank, 0, 1), "side2_flank in {0,1}");
  if (geometry_mode == 1) {
    Check(SameBits(r.head_case, 0.0) && SameBits(r.side1_flank, 0.0) &&
              SameBits(r.side2_flank, 0.0),
          "caller's sections: codes 0.0");
  }
  // An integer that is neither 0 nor 1 selects no load form. The four load fields must then be
  // positive zeros whatever the load inputs hold, NaN included.
  if (load_mode != 0 && load_mode != 1) {
    Check(SameBits(r.load_axial, 0.0) && SameBits(r.load_transverse, 0.0) &&
              SameBits(r.load_magnitude, 0.0) && SameBits(r.load_angle, 0.0),
          "no load: four zeros");
  }

  // The C interface returns the same record.
  const tarvex_lug_result c = tarvex_lug_analyze(
      d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10],
      d[11], d[12], d[13], d[14], d[15], d[16], load_mode, d[17], d[18],
      d[19], d[20], d[21], d[22], d[23], geometry_mode, k_override_mode,
      d[24], d[25], d[26], d[27], d[28], d[29], d[30], d[31], d[32], d[33],
      d[34]);
  // Compared in two pieces to step over the padding that may follow the 4-byte load_mode, whose
  // bytes have no defined value. The rest must agree byte for byte, NaN payloads too. Offsets from
  // the C struct are used on both records, so their layouts must match.
  Check(std::memcmp(&c, &r, offsetof(tarvex_lug_result, load_mode) + 4) == 0 &&
            std::memcmp(&c.load_magnitude, &r.load_magnitude,
                        sizeof(r) - offsetof(tarvex_lug_result, load_magnitude)) == 0,
        "C interface gives the same record");

  // The check of the same lug: never a margin it does not claim, every code
  // in its set, every sentence written within the buffer.
  tarvex_lug_inputs named{};
  // Must keep the order of d, with the three integers left out: reals[i] receives d[i], so the
  // named struct describes the same lug as the positional calls above.
  double* const reals[] = {
      &named.ftu, &named.fty, &named.ductility_k1, &named.ductility_k2,
      &named.ftu_factor_bearing, &named.ftu_factor_tension,
      &named.fty_factor_bearing, &named.fty_factor_tension, &named.hole_dia,
      &named.head_radius, &named.thickness, &named.hole_offset_axial,
      &named.hole_offset_lateral, &named.side_angle_1, &named.side_angle_2,
      &named.margin_factor_1, &named.margin_factor_2, &named.load_magnitude_in,
      &named.load_angle_in, &named.load_axial_in, &named.load_transverse_in,
      &named.kbr_adjust_pct, &named.kt_adjust_pct, &named.ktr_adjust_pct,
      &named.user_ligament_1, &named.user_section_45_2, &named.user_ligament_2,
      &named.user_head_section, &named.user_section_45_1, &named.user_a_dist,
      &named.user_e_dist, &named.user_width, &named.kbr_override,
      &named.kt_override, &named.ktr_override};
  for (int i = 0; i < 35; ++i) *reals[i] = d[i];
  named.load_mode = load_mode;
  named.geometry_mode = geometry_mode;
  named.k_override_mode = k_override_mode;
  const tarvex_lug_check_result k = tarvex_lug_check(&named);
  Check(tarvex_lug_status_name(k.status) != nullptr, "status in its set");
  Check(tarvex_lug_governing_name(k.governing) != nullptr, "governing in its set");
  // Each finding is one bit, so a bit left after shifting out the known ones is an unknown code.
  Check((k.findings >> TARVEX_LUG_FINDING_COUNT) == 0, "finding codes in their set");
  if (k.status != TARVEX_LUG_STATUS_CHECKED) {
    // x != x holds just for NaN, so an unchecked lug must carry NaN in the margin, the reserve
    // factor and the margin of the embedded record. Fast-math compiler options would break this
    // test.
    Check(k.margin != k.margin && k.reserve_factor != k.reserve_factor &&
              k.record.margin != k.record.margin,
          "no margin unless checked");
  }
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    if (!tarvex_lug_has_finding(&k, f)) continue;
    char small[24];
    const std::size_t n = tarvex_lug_finding_message(f, &k, small, sizeof small);
    // n is the full length of the sentence, not what fitted. For n = 60 the buffer holds 23
    // characters and the terminator; for n = 10 it holds all 10.
    Check(n > 0 && std::strlen(small) == (n < sizeof small ? n : sizeof small - 1),
          "a finding's sentence, cut to the buffer");
  }
  // Compression analysed as tension: a lug loaded by components toward the
  // base takes the margin of the same components toward its free end, and
  // the setting leaves a tensile load as it was.
  if (named.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    tarvex_lug_check_options as_tension = tarvex_lug_default_check_options();
    as_tension.compression = TARVEX_LUG_COMPRESSION_AS_TENSION;
    tarvex_lug_inputs toward_base = named;
    tarvex_lug_inputs toward_free_end = named;
    // fabs fixes both signs whatever the fuzzer gave, so the two lugs differ in the direction of
    // the axial component and nothing else. A NaN stays NaN in both.
    toward_base.load_axial_in = -std::fabs(named.load_axial_in);
    toward_free_end.load_axial_in = std::fabs(named.load_axial_in);
    const tarvex_lug_check_result c = tarvex_lug_check_with(&toward_base, &as_tension);
    const tarvex_lug_check_result t = tarvex_lug_check(&toward_free_end);
    Check(c.status == t.status, "as tension: the status of the tensile load");
    // Either the bits agree or both margins are NaN. The second half is needed because two NaNs
    // need not share a payload.
    Check(std::memcmp(&c.margin, &t.margin, sizeof c.margin) == 0 ||
              (c.margin != c.margin && t.margin != t.margin),
          "as tension: the margin of the tensile load");
    const tarvex_lug_check_result same = tarvex_lug_check_with(&toward_free_end, &as_tension);
    Check(same.findings == t.findings, "as tension: a tensile load untouched");
  }
  return 0;
}
