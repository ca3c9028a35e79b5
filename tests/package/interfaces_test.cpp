// The C interface against the C++ one, through the public library: the call
// with named inputs, the positional C call and LugBearTarvex::main give the
// same record to the bit, and the three C factor functions the same values
// as their C++ counterparts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis_inputs.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"

namespace {

using Tarvex::LugBearTarvex;
using Record = LugBearTarvex::lug_data;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Byte offset and size of record slot i (0 to 64): 20 doubles, the int32
// load_mode, then 44 doubles.
std::size_t SlotOffset(int i) {
  if (i <= 20) return 8 * static_cast<std::size_t>(i);
  return offsetof(Record, load_magnitude) + 8 * static_cast<std::size_t>(i - 21);
}
std::size_t SlotSize(int i) { return i == 20 ? sizeof(std::int32_t) : 8; }

// A computed slot (21 to 64) holding a NaN in both records: each entry
// inlines the analysis on its own, and the compiler, not the source, decides
// which NaN operand an operation passes on.
bool BothNaN(const unsigned char* a, const unsigned char* e, int i) {
  if (i <= 20) return false;
  double x = 0.0;
  double y = 0.0;
  std::memcpy(&x, a + SlotOffset(i), sizeof x);
  std::memcpy(&y, e + SlotOffset(i), sizeof y);
  return std::isnan(x) && std::isnan(y);
}

// Identical records: the same bits in all 65 slots, except that a computed
// slot may hold a NaN of another sign or payload. The echoed inputs keep
// their bits, NaN payloads included; the padding after load_mode is not a
// slot.
::testing::AssertionResult SameRecord(const void* actual, const void* expected) {
  const auto* a = static_cast<const unsigned char*>(actual);
  const auto* e = static_cast<const unsigned char*>(expected);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  bool same = true;
  for (int i = 0; i < 65; ++i) {
    if (std::memcmp(a + SlotOffset(i), e + SlotOffset(i), SlotSize(i)) != 0 &&
        !BothNaN(a, e, i)) {
      if (same) result = ::testing::AssertionFailure() << "slots differ:";
      same = false;
      result << ' ' << i;
    }
  }
  return result;
}

tarvex_lug_result Positional(const tarvex_lug_inputs& in) {
  return tarvex_lug_analyze(
      in.ftu, in.fty, in.ductility_k1, in.ductility_k2, in.ftu_factor_bearing,
      in.ftu_factor_tension, in.fty_factor_bearing, in.fty_factor_tension,
      in.hole_dia, in.head_radius, in.thickness, in.hole_offset_axial,
      in.hole_offset_lateral, in.side_angle_1, in.side_angle_2,
      in.margin_factor_1, in.margin_factor_2, in.load_mode,
      in.load_magnitude_in, in.load_angle_in, in.load_axial_in,
      in.load_transverse_in, in.kbr_adjust_pct, in.kt_adjust_pct,
      in.ktr_adjust_pct, in.geometry_mode, in.k_override_mode,
      in.user_ligament_1, in.user_section_45_2, in.user_ligament_2,
      in.user_head_section, in.user_section_45_1, in.user_a_dist,
      in.user_e_dist, in.user_width, in.kbr_override, in.kt_override,
      in.ktr_override);
}

// No two inputs alike, so that two inputs swapped on the way through the
// C entries change the record.
tarvex_lug_inputs Distinct(std::int32_t load_mode, std::int32_t geometry_mode,
                           std::int32_t k_override_mode) {
  return {101.5, 73.25, 9800, 0.031, 0.97, 0.96, 0.95, 0.94,
          1.05, 1.3, 0.45, 0.12, 0.03, 8.5, 12.5, 1.15, 1.1,
          load_mode, 21.5, 23.5, 19.5, 7.5, 2.5, -3.5, 4.5,
          geometry_mode, k_override_mode,
          0.61, 0.62, 0.63, 0.64, 0.65, 0.66, 1.21, 2.5, 1.31, 0.71, 0.91};
}

tarvex_lug_inputs Specials() {
  tarvex_lug_inputs in = tarvex_test::WorkedLug();
  in.ftu = kNaN;
  in.hole_offset_lateral = -0.0;
  in.side_angle_2 = kInf;
  in.kt_adjust_pct = -kInf;
  in.load_mode = 7;
  in.geometry_mode = -1;
  return in;
}

struct Case {
  const char* what;
  tarvex_lug_inputs inputs;
};

TEST(Interfaces, OneRecordThroughAllThreeEntries) {
  const std::vector<Case> cases = {
      {"worked lug", tarvex_test::WorkedLug()},
      {"magnitude and angle, outline", Distinct(0, 0, 0)},
      {"components, caller's sections and factors", Distinct(1, 1, 1)},
      {"no load, caller's sections", Distinct(2, 1, 0)},
      {"NaN, -0, infinities, unknown modes", Specials()},
      {"defaults only (required inputs NaN)", tarvex_lug_default_inputs()},
  };
  // The batch entry over all the cases at once, into records that held
  // something else before.
  std::vector<tarvex_lug_inputs> inputs;
  for (const Case& c : cases) inputs.push_back(c.inputs);
  std::vector<tarvex_lug_result> batch(cases.size());
  std::memset(batch.data(), 0xA5, batch.size() * sizeof(tarvex_lug_result));
  ASSERT_EQ(tarvex_lug_analyze_batch(inputs.data(), batch.data(), inputs.size()),
            inputs.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const tarvex_lug_result by_struct = tarvex_lug_analyze_inputs(&c.inputs);
    const tarvex_lug_result by_position = Positional(c.inputs);
    const Record by_main = tarvex_test::Analyze(c.inputs);
    EXPECT_TRUE(SameRecord(&by_struct, &by_main));
    EXPECT_TRUE(SameRecord(&by_position, &by_main));
    EXPECT_TRUE(SameRecord(&batch[i], &by_main));
  }
}

TEST(Interfaces, FactorFunctionsForwardEveryArgument) {
  // Distinct arguments, every item including unknown ones, with and
  // without the caller's factor.
  for (std::int32_t k_override_mode : {0, 1}) {
    for (std::int32_t item = -1; item <= 7; ++item) {
      SCOPED_TRACE(::testing::Message() << "item " << item << ", override "
                                        << k_override_mode);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(tarvex_lug_kbearing(
                    1.37, 100.5, 72.5, 2.5, 0.87, 1.05, 0.45, 0.97, 0.95,
                    item, k_override_mode, 1.31)),
                std::bit_cast<std::uint64_t>(LugBearTarvex::Kbearing(
                    1.37, 100.5, 72.5, 2.5, 0.87, 1.05, 0.45, 0.97, 0.95,
                    item, k_override_mode, 1.31)));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(tarvex_lug_ktension(
                    0.41, 100.5, 72.5, -3.5, 2.45, 1.05, 0.45, 9800, 0.031,
                    0.96, 0.94, item, k_override_mode, 0.71)),
                std::bit_cast<std::uint64_t>(LugBearTarvex::KTension(
                    0.41, 100.5, 72.5, -3.5, 2.45, 1.05, 0.45, 9800, 0.031,
                    0.96, 0.94, item, k_override_mode, 0.71)));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(tarvex_lug_ktran(
                    1.37, 0.86, 100.5, 72.5, 4.5, 0.87, 1.05, 0.45, 0.97,
                    0.95, item, k_override_mode, 0.91)),
                std::bit_cast<std::uint64_t>(LugBearTarvex::KTran(
                    1.37, 0.86, 100.5, 72.5, 4.5, 0.87, 1.05, 0.45, 0.97,
                    0.95, item, k_override_mode, 0.91)));
    }
  }
}

}  // namespace
