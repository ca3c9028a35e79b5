// Differential run: the same random lugs through two builds of the library.
//
//   lug_differential dump <count> <seed> <file>   analyse, write the records
//   lug_differential compare <file_a> <file_b>    compare two dumps
//
// The dump uses nothing but the exported main() and the record, so the same
// source builds against any version of the library; a dump from the old
// build and one from the new are then compared by the rule the library
// promises (lug_bear_tarvex.h): every field equal bit for bit, except that a
// NaN may differ from another NaN in sign and payload; the echoed inputs,
// fields 0 to 20, stay bit-identical, NaN payloads included.
//
// The lugs: each input is, independently, a realistic value most of the time
// and otherwise a hostile one (NaN with a payload, +-inf, +-0, subnormal,
// huge, negative, a curve abscissa or a rule's boundary exactly); the three
// modes take 0, 1, the other value and an out-of-range value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "tarvex/lug_bear_tarvex.h"

namespace {

using Record = Tarvex::LugBearTarvex::lug_data;
constexpr std::size_t kInputs = 38;
constexpr std::size_t kFields = 65;
// Fields 0 to 20 echo the inputs; 20 is the int32 load_mode.
constexpr std::size_t kEchoedFields = 21;

// A realistic range for each of the 38 inputs, in the order of the call.
struct Range {
  double lo, hi;
};
constexpr Range kRealistic[kInputs] = {
    {40, 260},     {30, 240},   {1000, 30000}, {0.005, 0.3}, {0.8, 1.2},
    {0.8, 1.2},    {0.8, 1.2},  {0.8, 1.2},    {0.2, 3},     {0.3, 4},
    {0.05, 2},     {-1, 1.5},   {-0.6, 0.6},   {-40, 45},    {-40, 45},
    {1, 2},        {1, 1.5},    {0, 1},        {-50, 200},   {-180, 180},
    {-50, 200},    {-50, 200},  {-20, 20},     {-20, 20},    {-20, 20},
    {0, 1},        {0, 1},      {0.01, 2},     {0.01, 2},    {0.01, 2},
    {0.01, 2},     {0.01, 2},   {0.01, 2},     {0.1, 4},     {0.5, 8},
    {0.1, 2.5},    {0.1, 1},    {0.1, 1.6}};
constexpr std::size_t kLoadMode = 17, kGeometryMode = 25, kOverrideMode = 26;

// Values at which a rule or a curve turns.
constexpr double kBoundaries[] = {
    0.0,   -0.0,  0.5,   0.8,   0.6,       1.0,       1.5,  1.501,  2.4,
    90.0,  -90.0, 45.0,  180.0, 0.2,       0.1,       0.4,  1.304,  0.7035782,
    0.8045198,    1.4870056, 1.4885123, 0.004519774, 100.0, -100.0, 1e-300,
    1e300, 5e-324, -5e-324, 2.2250738585072014e-308};

class Lugs {
 public:
  explicit Lugs(std::uint64_t seed) : rng_(seed) {}

  // One lug's 38 inputs (modes as doubles).
  void Next(double* in) {
    const double hostile_rate = Uniform(0.0, 0.4);
    for (std::size_t k = 0; k < kInputs; ++k) {
      if (k == kLoadMode || k == kGeometryMode || k == kOverrideMode) {
        const int pick = static_cast<int>(rng_() % 16);
        in[k] = pick < 7 ? 0 : pick < 14 ? 1 : pick == 14 ? 2 : -7;
        continue;
      }
      in[k] = Uniform(0.0, 1.0) < hostile_rate
                  ? Hostile(kRealistic[k])
                  : Uniform(kRealistic[k].lo, kRealistic[k].hi);
    }
  }

 private:
  double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
  }
  double Hostile(const Range& range) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (rng_() % 8) {
      case 0: {  // a NaN of either sign with a random payload
        std::uint64_t bits = 0x7ff0000000000001ULL | (rng_() & 0x800fffffffffffffULL);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
      case 1: return rng_() % 2 ? kInf : -kInf;
      case 2: return kBoundaries[rng_() % std::size(kBoundaries)];
      case 3: return -Uniform(range.lo, range.hi);
      case 4: return Uniform(range.lo, range.hi) * 1e6;
      case 5: return Uniform(range.lo, range.hi) * 1e-6;
      case 6: return std::round(Uniform(range.lo, range.hi) * 20.0) / 20.0;
      default: return Uniform(-10.0 * range.hi, 10.0 * range.hi);
    }
  }
  std::mt19937_64 rng_;
};

Record Analyse(const double* in) {
  const auto mode = [&](std::size_t k) { return static_cast<std::int32_t>(in[k]); };
  return Tarvex::LugBearTarvex::main(
      in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], in[8], in[9],
      in[10], in[11], in[12], in[13], in[14], in[15], in[16], mode(17), in[18],
      in[19], in[20], in[21], in[22], in[23], in[24], mode(25), mode(26),
      in[27], in[28], in[29], in[30], in[31], in[32], in[33], in[34], in[35],
      in[36], in[37]);
}

int Dump(std::size_t count, std::uint64_t seed, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 2;
  Lugs lugs(seed);
  double in[kInputs];
  for (std::size_t i = 0; i < count; ++i) {
    lugs.Next(in);
    const Record r = Analyse(in);
    // The record as its 65 slots of 8 bytes (the int32 slot zero-padded).
    std::uint64_t slots[kFields];
    std::memcpy(slots, &r, 20 * 8);
    slots[20] = static_cast<std::uint32_t>(r.load_mode);
    std::memcpy(slots + 21, reinterpret_cast<const char*>(&r) + 21 * 8, 44 * 8);
    if (std::fwrite(slots, sizeof slots, 1, file) != 1) return 2;
  }
  return std::fclose(file) == 0 ? 0 : 2;
}

bool IsNaN(std::uint64_t bits) {
  return (bits & 0x7ff0000000000000ULL) == 0x7ff0000000000000ULL &&
         (bits & 0x000fffffffffffffULL) != 0;
}

int Compare(const char* path_a, const char* path_b) {
  std::FILE* a = std::fopen(path_a, "rb");
  std::FILE* b = std::fopen(path_b, "rb");
  if (a == nullptr || b == nullptr) return 2;
  std::uint64_t ra[kFields], rb[kFields];
  std::size_t records = 0, differing = 0, nan_sign_or_payload = 0;
  std::vector<std::size_t> by_field(kFields, 0);
  for (;;) {
    const bool got_a = std::fread(ra, sizeof ra, 1, a) == 1;
    const bool got_b = std::fread(rb, sizeof rb, 1, b) == 1;
    if (got_a != got_b) {
      std::printf("the dumps differ in length\n");
      return 1;
    }
    if (!got_a) break;
    bool differs = false;
    for (std::size_t f = 0; f < kFields; ++f) {
      if (ra[f] == rb[f]) continue;
      if (f >= kEchoedFields && IsNaN(ra[f]) && IsNaN(rb[f])) {
        ++nan_sign_or_payload;
        continue;
      }
      if (by_field[f]++ == 0) {
        std::printf("record %zu field %zu: %016llx against %016llx\n", records,
                    f, static_cast<unsigned long long>(ra[f]),
                    static_cast<unsigned long long>(rb[f]));
      }
      differs = true;
    }
    differing += differs;
    ++records;
  }
  std::printf("%zu records, %zu differ; %zu NaN fields differ in sign or "
              "payload only\n",
              records, differing, nan_sign_or_payload);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "dump") == 0) {
    return Dump(std::strtoull(argv[2], nullptr, 10),
                std::strtoull(argv[3], nullptr, 10), argv[4]);
  }
  if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
    return Compare(argv[2], argv[3]);
  }
  std::fprintf(stderr,
               "usage: lug_differential dump <count> <seed> <file>\n"
               "       lug_differential compare <file_a> <file_b>\n");
  return 2;
}
