// CheckWithReadings: the check bit for bit, and readings from which a
// writer rebuilds each printed number without a rule of its own.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "analysis_inputs.h"
#include "record_fields.h"
#include "tarvex/lug_check_readings.h"
#include "tarvex/lug_codes.h"

namespace {

using tarvex_test::WorkedLug;

bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Field by field: the structs hold padding after their int32 members.
template <typename Record>
bool SameRecord(const Record& a, const Record& b) {
  bool same = a.load_mode == b.load_mode;
#define TARVEX_SAME_FIELD(name) same = same && SameBits(&a.name, &b.name, sizeof a.name);
  TARVEX_RECORD_DOUBLE_FIELDS(TARVEX_SAME_FIELD)
#undef TARVEX_SAME_FIELD
  return same;
}

bool SameCheck(const tarvex_lug_check_result& a, const tarvex_lug_check_result& b) {
  return a.status == b.status && a.governing == b.governing && a.findings == b.findings &&
         a.non_finite_inputs == b.non_finite_inputs &&
         SameBits(&a.margin, &b.margin, sizeof a.margin) &&
         SameBits(&a.reserve_factor, &b.reserve_factor, sizeof a.reserve_factor) &&
         SameBits(&a.shear_bearing, &b.shear_bearing, sizeof a.shear_bearing) &&
         SameBits(&a.net_tension, &b.net_tension, sizeof a.net_tension) &&
         SameBits(&a.transverse, &b.transverse, sizeof a.transverse) &&
         SameRecord(a.record, b.record);
}

// Lugs around the worked one: every load quadrant (both sides), pure and
// compressive loads, caller's sections, and random outlines.
std::vector<tarvex_lug_inputs> Lugs() {
  std::vector<tarvex_lug_inputs> lugs;
  for (const double axial : {20.0, 0.0, -8.0}) {
    for (const double transverse : {8.0, 0.0, -8.0}) {
      tarvex_lug_inputs in = WorkedLug();
      in.load_axial_in = axial;
      in.load_transverse_in = transverse;
      lugs.push_back(in);
    }
  }
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 400; ++i) {
    tarvex_lug_inputs in = WorkedLug();
    in.fty = 60 + 30 * unit(random);  // both strength bases
    in.head_radius = 0.8 + unit(random);
    in.hole_offset_axial = -0.3 + 0.8 * unit(random);
    in.hole_offset_lateral = -0.2 + 0.4 * unit(random);
    in.side_angle_1 = -20 + 50 * unit(random);
    in.side_angle_2 = -20 + 50 * unit(random);
    in.load_axial_in = -10 + 40 * unit(random);
    in.load_transverse_in = -20 + 40 * unit(random);
    lugs.push_back(in);
  }
  return lugs;
}

TEST(CheckWithReadings, TheCheckAndItsAnalysisBitForBit) {
  tarvex_lug_check_options as_tension = tarvex_lug_default_check_options();
  as_tension.compression = TARVEX_LUG_COMPRESSION_AS_TENSION;
  for (const tarvex_lug_check_options* options :
       {static_cast<const tarvex_lug_check_options*>(nullptr),
        static_cast<const tarvex_lug_check_options*>(&as_tension)}) {
    int claimed = 0;
    for (const tarvex_lug_inputs& in : Lugs()) {
      const Tarvex::CheckReadings c = Tarvex::CheckWithReadings(in, options);
      const tarvex_lug_check_result check = tarvex_lug_check_with(&in, options);
      ASSERT_TRUE(SameCheck(c.check, check));
      const Tarvex::LugReadings readings = Tarvex::ReadLug(check.analysed);
      ASSERT_TRUE(SameRecord(c.analysis.record, readings.record));
      // The margin rebuilt from the reading, under either setting.
      if (c.margin.claimed) {
        ++claimed;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(1.0 / (c.margin.factor * c.margin.ratio) - 1.0),
                  std::bit_cast<std::uint64_t>(c.check.margin));
      }
    }
    EXPECT_GT(claimed, 100);
  }
}

// The margin rebuilt from the reading, 1 / (factor × ratio) − 1, is the
// check's margin to the bit wherever one is claimed; the average section
// from the sections as used is the record's h_av to a few ulps (a sum of
// four reciprocals in the printed order).
TEST(CheckWithReadings, MarginAndAverageSectionFromTheReadings) {
  int mirrored = 0;
  int claimed = 0;
  for (const tarvex_lug_inputs& in : Lugs()) {
    const Tarvex::CheckReadings c = Tarvex::CheckWithReadings(in);
    const Tarvex::MarginReading& m = c.margin;
    if (m.claimed) {
      ++claimed;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(1.0 / (m.factor * m.ratio) - 1.0),
                std::bit_cast<std::uint64_t>(c.check.margin));
    } else {
      EXPECT_TRUE(std::isnan(m.margin));
    }
    const Tarvex::SectionsUsed& s = c.sections;
    mirrored += s.mirrored;
    if (!s.degenerate) {
      const double h_av = 6.0 / (1.0 / s.loaded_ligament + 3.0 / s.loaded_45 +
                                 1.0 / s.head_section + 1.0 / s.other_45);
      const double ulp = std::nextafter(c.check.record.h_av, INFINITY) - c.check.record.h_av;
      EXPECT_NEAR(h_av, c.check.record.h_av, 4 * ulp);
    }
    // The basis the check took is the one the strength says.
    if (c.check.shear_bearing.basis != TARVEX_LUG_BASIS_NONE) {
      EXPECT_EQ(c.check.shear_bearing.basis, in.ftu <= c.yield_basis_strength
                                                 ? TARVEX_LUG_BASIS_ULTIMATE
                                                 : TARVEX_LUG_BASIS_YIELD);
    }
    // The load as analysed points toward side 2 or along the axis.
    if (c.check.status != TARVEX_LUG_STATUS_INVALID_INPUT) {
      EXPECT_FALSE(c.load.transverse < 0) << c.load.transverse;
    }
  }
  EXPECT_GT(mirrored, 50);
  EXPECT_GT(claimed, 100);
}

// A load toward side 1: the sections as used are the lug's side-1 ones.
// The worked lug: 1.304 × 72 ksi, as the sheet prints it, below ftu.
TEST(CheckWithReadings, YieldBasisStrengthOfTheWorkedLug) {
  const Tarvex::CheckReadings c = Tarvex::CheckWithReadings(WorkedLug());
  EXPECT_NEAR(c.yield_basis_strength, 93.888, 1e-12);
  EXPECT_EQ(c.check.net_tension.basis, TARVEX_LUG_BASIS_YIELD);
}

TEST(CheckWithReadings, SideOneLoadUsesSideOneSections) {
  tarvex_lug_inputs in = WorkedLug();
  in.side_angle_1 = 5;
  in.load_transverse_in = -8;
  const Tarvex::CheckReadings c = Tarvex::CheckWithReadings(in);
  ASSERT_TRUE(c.sections.mirrored);
  EXPECT_EQ(c.sections.loaded_ligament, c.check.record.ligament_1);
  EXPECT_EQ(c.sections.loaded_45, c.check.record.section_45_1);
  EXPECT_EQ(c.sections.other_45, c.check.record.section_45_2);
  EXPECT_EQ(c.load.transverse, 8.0);
}

}  // namespace
