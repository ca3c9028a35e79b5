// Differential check of the four exported functions between two builds of
// the library. The same source is compiled once against each build:
//
//   differential write <cases> <seed> <file>   results of this build's library
//   differential compare <old file> <new file> the two result files, field by field
//
// Every case is drawn from its own generator, seeded by the seed and the
// case number, so that the two builds see the same inputs and a differing
// case can be drawn again to print its inputs. The arithmetic of the drawing
// is exact (integer bits scaled by powers of two), so it is the same in
// every build compiled with the same flags.
//
// The files hold, per case, main's record (520 bytes) and the results of
// Kbearing, KTension and KTran for every item selector and one stray one.
// Two results agree when their bits agree, except that one NaN matches any
// other NaN; the echoed inputs (record slots 0 to 20) must agree bit for
// bit, NaN payloads included.
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tarvex/lug_bear_tarvex.h"

namespace {

using Tarvex::LugBearTarvex;
using Record = LugBearTarvex::lug_data;

constexpr char kMagic[8] = {'T', 'X', 'L', 'G', 'D', 'I', 'F', '1'};
constexpr double kInf = std::numeric_limits<double>::infinity();

// --- drawing ---------------------------------------------------------------

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Bits() {  // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // In [0, 1): 53 random bits times 2^-53, exact.
  double Unit() { return static_cast<double>(Bits() >> 11) * 0x1p-53; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(double p) { return Unit() < p; }
  std::size_t Index(std::size_t n) { return static_cast<std::size_t>(Bits() % n); }
  template <typename T, std::size_t N>
  T Pick(const T (&values)[N]) { return values[Index(N)]; }

 private:
  std::uint64_t state_;
};

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Values that break arithmetic: signed zeros, infinities, NaN of both signs
// with payloads (quiet and signalling), subnormals, the extremes, and
// numbers at the method's own boundaries.
double Hostile(Rng& rng) {
  static const double kValues[] = {
      0.0, -0.0, kInf, -kInf,
      FromBits(0x7ff8000000000000ULL), FromBits(0xfff8000000000000ULL),
      FromBits(0x7ff80000deadbeefULL), FromBits(0x7ff4000000000001ULL),
      FromBits(0xfff0000000000123ULL),
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(), 1e-300, 1e300, -1.0, 1.0, 0.5,
      1.5, 1.501, 1.304, 0.6, 0.8, 0.1, 2.4, 90.0, 180.0, -90.0, 100.0,
      -100.0};
  if (rng.Chance(0.2)) return FromBits(rng.Bits());  // any double at all
  return rng.Pick(kValues);
}

std::int32_t HostileInt(Rng& rng) {
  static const std::int32_t kValues[] = {
      0, 1, 2, -1, 7, 100, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()};
  if (rng.Chance(0.3)) return static_cast<std::int32_t>(rng.Bits());
  return rng.Pick(kValues);
}

// The arguments of one call of main, in its order.
struct MainArgs {
  double ftu, fty, ductility_k1, ductility_k2;
  double ftu_factor_bearing, ftu_factor_tension, fty_factor_bearing,
      fty_factor_tension;
  double hole_dia, head_radius, thickness, hole_offset_axial,
      hole_offset_lateral, side_angle_1, side_angle_2;
  double margin_factor_1, margin_factor_2;
  std::int32_t load_mode;
  double load_magnitude_in, load_angle_in, load_axial_in, load_transverse_in;
  double kbr_adjust_pct, kt_adjust_pct, ktr_adjust_pct;
  std::int32_t geometry_mode, k_override_mode;
  double user[8];
  double kbr_override, kt_override, ktr_override;
};

// The doubles of MainArgs, for the hostile replacement and for printing.
std::vector<double*> Doubles(MainArgs& a) {
  std::vector<double*> d = {
      &a.ftu, &a.fty, &a.ductility_k1, &a.ductility_k2,
      &a.ftu_factor_bearing, &a.ftu_factor_tension, &a.fty_factor_bearing,
      &a.fty_factor_tension, &a.hole_dia, &a.head_radius, &a.thickness,
      &a.hole_offset_axial, &a.hole_offset_lateral, &a.side_angle_1,
      &a.side_angle_2, &a.margin_factor_1, &a.margin_factor_2,
      &a.load_magnitude_in, &a.load_angle_in, &a.load_axial_in,
      &a.load_transverse_in, &a.kbr_adjust_pct, &a.kt_adjust_pct,
      &a.ktr_adjust_pct, &a.kbr_override, &a.kt_override, &a.ktr_override};
  for (double& u : a.user) d.push_back(&u);
  return d;
}

double Multiplier(Rng& rng) {
  return rng.Chance(0.5) ? 1.0 : rng.Uniform(0.7, 1.3);
}

double Angle(Rng& rng) {
  if (rng.Chance(0.3)) return rng.Chance(0.5) ? 0.0 : -0.0;
  return rng.Uniform(-40.0, 60.0);
}

// A lug as an engineer might enter it, near or across every rule's
// boundary: yield ratio beyond the chart and exactly on its nodes, strength
// basis on its edge, ductility off the grid, converging flanks, offsets
// toward either side, loads in every quadrant, caller's sections and
// factors.
MainArgs Realistic(Rng& rng) {
  MainArgs a{};
  a.ftu = rng.Uniform(30.0, 300.0);
  switch (rng.Index(6)) {
    case 0: a.fty = a.ftu / 1.304; break;  // on the basis edge
    case 1: a.fty = std::nextafter(a.ftu / 1.304, kInf); break;
    case 2: a.fty = a.ftu * rng.Pick({0.6, 0.8, 1.0}); break;  // yield nodes
    default: a.fty = a.ftu * rng.Uniform(0.45, 1.1); break;
  }
  a.ductility_k1 = rng.Uniform(10.0, 5000.0);
  const double ductility =
      rng.Chance(0.2) ? rng.Pick({0.0, 0.1, 0.2, 0.4, 0.6, 0.8, 1.0})
                      : rng.Uniform(-0.1, 1.2);
  a.ductility_k2 = ductility == 0.0 ? kInf : a.ftu / (a.ductility_k1 * ductility);
  a.ftu_factor_bearing = Multiplier(rng);
  a.ftu_factor_tension = Multiplier(rng);
  a.fty_factor_bearing = Multiplier(rng);
  a.fty_factor_tension = Multiplier(rng);

  a.hole_dia = rng.Uniform(0.05, 5.0);
  a.head_radius = a.hole_dia / 2.0 * rng.Uniform(1.02, 4.0);
  a.thickness = a.hole_dia * rng.Uniform(0.02, 3.0);
  a.hole_offset_axial = rng.Chance(0.3) ? 0.0 : a.head_radius * rng.Uniform(-0.8, 0.8);
  a.hole_offset_lateral =
      rng.Chance(0.4) ? 0.0
                      : (a.head_radius - a.hole_dia / 2.0) * rng.Uniform(-0.6, 0.6);
  a.side_angle_1 = Angle(rng);
  a.side_angle_2 = rng.Chance(0.5) ? a.side_angle_1 : Angle(rng);
  a.margin_factor_1 = rng.Chance(0.3) ? 1.0 : rng.Uniform(1.0, 1.6);
  a.margin_factor_2 = rng.Chance(0.3) ? 1.0 : rng.Uniform(1.0, 1.6);

  const double scale = a.ftu * a.hole_dia * a.thickness;
  const std::size_t mode = rng.Index(10);
  a.load_mode = mode < 5 ? 0 : mode < 9 ? 1 : HostileInt(rng);
  a.load_magnitude_in = scale * rng.Uniform(-0.2, 2.0);
  a.load_angle_in = rng.Chance(0.2) ? rng.Pick({0.0, 90.0, 180.0, -90.0, 45.0})
                                    : rng.Uniform(-200.0, 400.0);
  a.load_axial_in = rng.Chance(0.15) ? 0.0 : scale * rng.Uniform(-0.5, 1.5);
  a.load_transverse_in = rng.Chance(0.15) ? 0.0 : scale * rng.Uniform(-0.5, 1.5);

  a.kbr_adjust_pct = rng.Chance(0.6) ? 0.0 : rng.Uniform(-30.0, 30.0);
  a.kt_adjust_pct = rng.Chance(0.6) ? 0.0 : rng.Uniform(-30.0, 30.0);
  a.ktr_adjust_pct = rng.Chance(0.6) ? 0.0 : rng.Uniform(-30.0, 30.0);

  const std::size_t g = rng.Index(20);
  a.geometry_mode = g < 16 ? 0 : g < 19 ? 1 : HostileInt(rng);
  for (double& u : a.user) u = a.hole_dia * rng.Uniform(-0.1, 2.0);
  const std::size_t k = rng.Index(20);
  a.k_override_mode = k < 16 ? 0 : k < 19 ? 1 : HostileInt(rng);
  a.kbr_override = rng.Uniform(0.0, 2.0);
  a.kt_override = rng.Uniform(0.0, 1.2);
  a.ktr_override = rng.Uniform(0.0, 1.6);
  return a;
}

MainArgs DrawMain(Rng& rng) {
  MainArgs a = Realistic(rng);
  const double u = rng.Unit();
  if (u < 0.02) {
    // Nothing but noise.
    for (double* d : Doubles(a)) *d = FromBits(rng.Bits());
    a.load_mode = HostileInt(rng);
    a.geometry_mode = HostileInt(rng);
    a.k_override_mode = HostileInt(rng);
  } else if (u < 0.27) {
    // A realistic lug with a few hostile values.
    for (double* d : Doubles(a)) {
      if (rng.Chance(0.08)) *d = Hostile(rng);
    }
  }
  return a;
}

Record CallMain(const MainArgs& a) {
  return LugBearTarvex::main(
      a.ftu, a.fty, a.ductility_k1, a.ductility_k2, a.ftu_factor_bearing,
      a.ftu_factor_tension, a.fty_factor_bearing, a.fty_factor_tension,
      a.hole_dia, a.head_radius, a.thickness, a.hole_offset_axial,
      a.hole_offset_lateral, a.side_angle_1, a.side_angle_2,
      a.margin_factor_1, a.margin_factor_2, a.load_mode, a.load_magnitude_in,
      a.load_angle_in, a.load_axial_in, a.load_transverse_in,
      a.kbr_adjust_pct, a.kt_adjust_pct, a.ktr_adjust_pct, a.geometry_mode,
      a.k_override_mode, a.user[0], a.user[1], a.user[2], a.user[3],
      a.user[4], a.user[5], a.user[6], a.user[7], a.kbr_override,
      a.kt_override, a.ktr_override);
}

// The arguments of the three factor functions for one case, drawn on their
// own (over and beyond each curve's span, on its points and nodes) from the
// case's material.
struct FactorArgs {
  double bearing[11];     // Kbearing without item, mode as [9] below
  double tension[13];
  double transverse[12];
  std::int32_t bearing_mode, tension_mode, transverse_mode;
  std::int32_t stray_item[3];
};

double Abscissa(Rng& rng, double lo, double hi, const double (&points)[5]) {
  if (rng.Chance(0.15)) return rng.Pick(points);
  if (rng.Chance(0.1)) return Hostile(rng);
  return rng.Uniform(lo, hi);
}

FactorArgs DrawFactors(Rng& rng, const MainArgs& a) {
  FactorArgs f{};
  const double e_points[] = {0.5, 1.0, 1.5, 1.501, 2.4};
  const double dw_points[] = {0.0, 0.3, 0.5, 0.66, 1.0};
  const double hav_points[] = {0.0, 0.7035782, 0.8045198, 1.0, 1.4870056};
  const double D = a.hole_dia;
  const double t = a.thickness;
  const double e_over_d = Abscissa(rng, 0.3, 2.6, e_points);
  // e/D, ftu, fty, pct, a, D, t, ftu factor, fty factor, (mode), override
  const double b[] = {e_over_d, a.ftu, a.fty, a.kbr_adjust_pct,
                      (e_over_d - 0.5) * D, D, t, a.ftu_factor_bearing,
                      a.fty_factor_bearing, a.kbr_override, 0.0};
  std::memcpy(f.bearing, b, sizeof f.bearing);
  const double d_over_w = Abscissa(rng, -0.1, 1.1, dw_points);
  const double t_args[] = {d_over_w, a.ftu, a.fty, a.kt_adjust_pct,
                           D / d_over_w, D, t, a.ductility_k1, a.ductility_k2,
                           a.ftu_factor_tension, a.fty_factor_tension,
                           a.kt_override, 0.0};
  std::memcpy(f.tension, t_args, sizeof f.tension);
  const double hav = Abscissa(rng, -0.1, 1.7, hav_points);
  const double r_args[] = {e_over_d, hav, a.ftu, a.fty, a.ktr_adjust_pct,
                           (e_over_d - 0.5) * D, D, t, a.ftu_factor_bearing,
                           a.fty_factor_bearing, a.ktr_override, 0.0};
  std::memcpy(f.transverse, r_args, sizeof f.transverse);
  f.bearing_mode = a.k_override_mode;
  f.tension_mode = a.k_override_mode;
  f.transverse_mode = a.k_override_mode;
  for (std::int32_t& item : f.stray_item) item = HostileInt(rng);
  return f;
}

// Results per case: the record, then Kbearing items 0..6 and a stray one,
// KTension items 0..7 and a stray one, KTran items 0..5 and a stray one.
constexpr std::size_t kBearingItems = 8;
constexpr std::size_t kTensionItems = 9;
constexpr std::size_t kTransverseItems = 7;
constexpr std::size_t kFactorResults = kBearingItems + kTensionItems + kTransverseItems;
struct CaseResult {
  Record record;
  double factors[kFactorResults];
};
static_assert(sizeof(Record) == 520);

CaseResult Run(const MainArgs& a, const FactorArgs& f) {
  CaseResult out{};
  out.record = CallMain(a);
  std::size_t n = 0;
  for (std::size_t i = 0; i < kBearingItems; ++i) {
    const std::int32_t item = i + 1 < kBearingItems ? static_cast<std::int32_t>(i)
                                                    : f.stray_item[0];
    const double* b = f.bearing;
    out.factors[n++] = LugBearTarvex::Kbearing(b[0], b[1], b[2], b[3], b[4], b[5],
                                               b[6], b[7], b[8], item,
                                               f.bearing_mode, b[9]);
  }
  for (std::size_t i = 0; i < kTensionItems; ++i) {
    const std::int32_t item = i + 1 < kTensionItems ? static_cast<std::int32_t>(i)
                                                    : f.stray_item[1];
    const double* t = f.tension;
    out.factors[n++] = LugBearTarvex::KTension(t[0], t[1], t[2], t[3], t[4], t[5],
                                               t[6], t[7], t[8], t[9], t[10], item,
                                               f.tension_mode, t[11]);
  }
  for (std::size_t i = 0; i < kTransverseItems; ++i) {
    const std::int32_t item = i + 1 < kTransverseItems ? static_cast<std::int32_t>(i)
                                                       : f.stray_item[2];
    const double* r = f.transverse;
    out.factors[n++] = LugBearTarvex::KTran(r[0], r[1], r[2], r[3], r[4], r[5], r[6],
                                            r[7], r[8], r[9], item,
                                            f.transverse_mode, r[10]);
  }
  return out;
}

void DrawCase(std::uint64_t seed, std::uint64_t index, MainArgs& a, FactorArgs& f) {
  Rng rng(seed ^ (index * 0xd1342543de82ef95ULL));
  a = DrawMain(rng);
  f = DrawFactors(rng, a);
}

// --- files -------------------------------------------------------------------

struct Header {
  char magic[8];
  std::uint64_t cases;
  std::uint64_t seed;
  std::uint64_t case_size;
};

int Write(std::uint64_t cases, std::uint64_t seed, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return 2;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.cases = cases;
  h.seed = seed;
  h.case_size = sizeof(CaseResult);
  std::fwrite(&h, sizeof h, 1, out);
  std::vector<CaseResult> block;
  block.reserve(4096);
  // How the cases spread over the method's branches, from this build's
  // records: head case 0..8 (9: other), basis of each allowable, margin
  // case, and how often the tension factor came off the grid or the
  // sections were degenerate.
  std::uint64_t head[10] = {}, basis[3][4] = {}, margin[5] = {};
  std::uint64_t off_grid = 0, degenerate = 0, short_edge = 0;
  const auto code = [](double v, int n) {
    for (int i = 0; i < n; ++i) {
      if (v == i) return i;
    }
    return n;
  };
  for (std::uint64_t i = 0; i < cases; ++i) {
    MainArgs a;
    FactorArgs f;
    DrawCase(seed, i, a, f);
    block.push_back(Run(a, f));
    const Record& r = block.back().record;
    ++head[code(r.head_case, 9)];
    ++basis[0][code(r.kbr_basis, 3)];
    ++basis[1][code(r.kt_basis, 3)];
    ++basis[2][code(r.ktr_basis, 3)];
    ++margin[code(r.margin_case, 4)];
    off_grid += r.kt == 0.0;
    degenerate += r.h_av == 0.0;
    short_edge += r.kbr_regime == 1.0;
    if (block.size() == block.capacity() || i + 1 == cases) {
      if (std::fwrite(block.data(), sizeof(CaseResult), block.size(), out) !=
          block.size()) {
        std::perror(path);
        return 2;
      }
      block.clear();
    }
  }
  if (std::fclose(out) != 0) {
    std::perror(path);
    return 2;
  }
  std::printf("wrote %" PRIu64 " cases (seed %" PRIu64 ") to %s\n", cases, seed, path);
  std::printf("  head case 0..8, other:");
  for (const std::uint64_t n : head) std::printf(" %" PRIu64, n);
  const char* names[3] = {"bearing", "tension", "transverse"};
  for (int k = 0; k < 3; ++k) {
    std::printf("\n  %s basis none/ultimate/yield/other: %" PRIu64 " %" PRIu64
                " %" PRIu64 " %" PRIu64,
                names[k], basis[k][0], basis[k][1], basis[k][2], basis[k][3]);
  }
  std::printf("\n  margin case combined/axial/transverse/other: %" PRIu64 " %" PRIu64
              " %" PRIu64 " %" PRIu64 "\n",
              margin[1], margin[2], margin[3], margin[0] + margin[4]);
  std::printf("  short edge %" PRIu64 ", tension factor 0 %" PRIu64
              ", h_av 0 %" PRIu64 "\n",
              short_edge, off_grid, degenerate);
  return 0;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Tally of one comparison.
struct Tally {
  std::uint64_t values = 0;     // doubles compared
  std::uint64_t same_bits = 0;  // bit for bit
  std::uint64_t nan_pairs = 0;  // both NaN, bits differing (sign or payload)
  std::uint64_t differ = 0;
};

bool Agree(double x, double y, bool strict, Tally& tally) {
  ++tally.values;
  if (Bits(x) == Bits(y)) {
    ++tally.same_bits;
    return true;
  }
  if (!strict && std::isnan(x) && std::isnan(y)) {
    ++tally.nan_pairs;
    return true;
  }
  ++tally.differ;
  return false;
}

void PrintCase(std::uint64_t seed, std::uint64_t index) {
  MainArgs a;
  FactorArgs f;
  DrawCase(seed, index, a, f);
  std::printf("  case %" PRIu64 " main(", index);
  for (double* d : Doubles(a)) std::printf("%a ", *d);
  std::printf("| modes %d %d %d)\n", a.load_mode, a.geometry_mode, a.k_override_mode);
}

int Compare(const char* old_path, const char* new_path) {
  std::FILE* files[2] = {std::fopen(old_path, "rb"), std::fopen(new_path, "rb")};
  if (files[0] == nullptr || files[1] == nullptr) {
    std::perror(files[0] == nullptr ? old_path : new_path);
    return 2;
  }
  Header h[2];
  for (int k = 0; k < 2; ++k) {
    if (std::fread(&h[k], sizeof h[k], 1, files[k]) != 1 ||
        std::memcmp(h[k].magic, kMagic, sizeof kMagic) != 0 ||
        h[k].case_size != sizeof(CaseResult)) {
      std::fprintf(stderr, "%s: not a result file of this program\n",
                   k == 0 ? old_path : new_path);
      return 2;
    }
  }
  if (h[0].cases != h[1].cases || h[0].seed != h[1].seed) {
    std::fprintf(stderr, "the two files hold different case sets\n");
    return 2;
  }
  Tally echoed, record, factors;
  std::uint64_t differing_cases = 0;
  // Where the NaN-for-NaN pairs are: record slots by list position (0..63,
  // load_mode left out), then the factor results.
  std::vector<std::uint64_t> nan_at(64 + kFactorResults, 0);
  std::vector<CaseResult> blocks[2];
  blocks[0].resize(4096);
  blocks[1].resize(4096);
  for (std::uint64_t done = 0; done < h[0].cases;) {
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(4096, h[0].cases - done));
    for (int k = 0; k < 2; ++k) {
      if (std::fread(blocks[k].data(), sizeof(CaseResult), n, files[k]) != n) {
        std::fprintf(stderr, "a file ends early\n");
        return 2;
      }
    }
    for (std::size_t c = 0; c < n; ++c) {
      const CaseResult& x = blocks[0][c];
      const CaseResult& y = blocks[1][c];
      double xs[64], ys[64];
      // The 64 double slots of the record, without load_mode.
      std::size_t m = 0;
      const unsigned char* xb = reinterpret_cast<const unsigned char*>(&x.record);
      const unsigned char* yb = reinterpret_cast<const unsigned char*>(&y.record);
      for (std::size_t off = 0; off < sizeof(Record); off += 8) {
        if (off == offsetof(Record, load_mode)) continue;
        std::memcpy(&xs[m], xb + off, 8);
        std::memcpy(&ys[m], yb + off, 8);
        ++m;
      }
      bool ok = x.record.load_mode == y.record.load_mode;
      for (std::size_t i = 0; i < m; ++i) {
        // Slots 0 to 19 in this list are record slots 0 to 19, the echoed
        // doubles (slot 20, load_mode, is compared above).
        Tally& t = i < 20 ? echoed : record;
        const std::uint64_t before = t.nan_pairs;
        ok &= Agree(xs[i], ys[i], i < 20, t);
        nan_at[i] += t.nan_pairs - before;
      }
      for (std::size_t i = 0; i < kFactorResults; ++i) {
        const std::uint64_t before = factors.nan_pairs;
        ok &= Agree(x.factors[i], y.factors[i], false, factors);
        nan_at[64 + i] += factors.nan_pairs - before;
      }
      if (!ok) {
        if (differing_cases < 10) PrintCase(h[0].seed, done + c);
        ++differing_cases;
      }
    }
    done += n;
  }
  const auto line = [](const char* what, const Tally& t) {
    std::printf("%-30s %12" PRIu64 " compared, %12" PRIu64 " same bits, %8" PRIu64
                " NaN for NaN, %" PRIu64 " differ\n",
                what, t.values, t.same_bits, t.nan_pairs, t.differ);
  };
  std::printf("cases: %" PRIu64 " (seed %" PRIu64 ")\n", h[0].cases, h[0].seed);
  line("echoed inputs (slots 0..19)", echoed);
  line("computed slots (21..64)", record);
  line("Kbearing, KTension, KTran", factors);
  for (std::size_t i = 0; i < nan_at.size(); ++i) {
    if (nan_at[i] == 0) continue;
    if (i < 64) {
      // Back from list position to record slot: load_mode is slot 20.
      std::printf("  NaN for NaN at record slot %zu: %" PRIu64 "\n",
                  i < 20 ? i : i + 1, nan_at[i]);
    } else {
      std::printf("  NaN for NaN at factor result %zu: %" PRIu64 "\n", i - 64,
                  nan_at[i]);
    }
  }
  std::printf("cases that differ: %" PRIu64 "\n", differing_cases);
  return differing_cases == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "write") {
    return Write(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10),
                 argv[4]);
  }
  if (argc == 4 && std::string(argv[1]) == "compare") {
    return Compare(argv[2], argv[3]);
  }
  std::fprintf(stderr,
               "usage: %s write <cases> <seed> <file>\n"
               "       %s compare <old file> <new file>\n",
               argv[0], argv[0]);
  return 2;
}
