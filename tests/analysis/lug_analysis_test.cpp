/*
 * Runs the whole lug calculation through Analyze and checks the record it fills. The worked lug
 * pins the numbers themselves; the slot-by-slot test then recomputes each stage from the inputs or
 * from earlier record slots, in the order load, section, factors, margin, and so proves the wiring
 * rather than the formulas. The remaining tests cover echoed inputs, unusual switch values, the
 * choice of the axial allowable and inputs that the chosen mode must ignore. Cases start from a
 * fresh WorkedLug() and change a few inputs, so the expected results depend on that shared lug
 * keeping its values.
 */
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/combined_margin.h"
#include "analysis/load_components.h"
#include "analysis/lug_section.h"
#include "analysis_inputs.h"
#include "record_fields.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_fields.hpp"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::Analyze;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::RecordDifference;
using tarvex_test::SameBits;
using tarvex_test::SignificantDigits;
using tarvex_test::WorkedLug;
using Record = LugBearTarvex::lug_data;

TEST(Analysis, WorkedLugToSixDigits) {
  const Record r = Analyze(WorkedLug());
  struct Row {
    const char* field;
    double actual;
    double expected;
  };
  // Several rows can be followed by hand: the magnitude is sqrt(20^2 + 8^2) = 21.5407, d_over_w is
  // 1 / 2.49698 = 0.400485, and r_axial is 20 / 47.8142 = 0.418286.
  const Row rows[] = {
      {"load_magnitude", r.load_magnitude, 21.5407},
      {"load_angle", r.load_angle, 21.8014},
      {"width", r.width, 2.49698},
      {"d_over_w", r.d_over_w, 0.400485},
      {"hav_over_d", r.hav_over_d, 0.864164},
      {"kbr", r.kbr, 1.38802},
      {"kbr_ftu", r.kbr_ftu, 120.758},
      {"p_bru", r.p_bru, 56.6885},
      {"kt", r.kt, 0.680397},
      {"p_tu", r.p_tu, 47.8142},
      {"ductility_ratio", r.ductility_ratio, 0.333333},
      {"ktr", r.ktr, 0.958694},
      {"ktr_ftu", r.ktr_ftu, 98.3658},
      {"p_tru", r.p_tru, 45.0049},
      {"p_axial", r.p_axial, 47.8142},
      {"r_axial", r.r_axial, 0.418286},
      {"r_transverse", r.r_transverse, 0.177758},
      {"margin", r.margin, 0.640334},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(SignificantDigits(row.actual, row.expected, 6)) << row.field;
  }
  // Values that are exact by construction.
  EXPECT_EQ(r.load_axial, 20);
  EXPECT_EQ(r.load_transverse, 8);
  // The expectation is written as the sum and not as 1.37, because EXPECT_EQ allows no rounding
  // difference and the sum in double need not equal the nearest double to the decimal result. The
  // same holds for the differences and quotients below.
  EXPECT_EQ(r.e_dist, 1.2 + 0.17);
  EXPECT_EQ(r.e_over_d, (1.2 + 0.17) / 1);
  EXPECT_EQ(r.a_dist, 1.2 + 0.17 - 0.5);
  EXPECT_EQ(r.d_over_t, 2);
  // Head radius less hole radius less the lateral offset, which is zero here; this is the section
  // that head case 8 stands for.
  EXPECT_EQ(r.head_section, 1.2 - 0.5 - 0.0);
  EXPECT_EQ(r.yield_ratio, 72.0 / 100.0);
  // Codes.
  EXPECT_EQ(r.head_case, 8);
  // Both side angles are positive, so both ligaments are measured to the straight flank and not to
  // the head circle.
  EXPECT_EQ(r.side1_flank, 1);
  EXPECT_EQ(r.side2_flank, 1);
  EXPECT_EQ(r.kbr_regime, 1);
  EXPECT_EQ(r.kbr_basis, 2);
  EXPECT_EQ(r.kt_basis, 2);
  EXPECT_EQ(r.ktr_basis, 2);
  // Mode 2 means that net tension governs: p_tu 47.8142 is below p_bru 56.6885.
  EXPECT_EQ(r.axial_mode, 2);
  EXPECT_EQ(r.margin_case, 1);
  EXPECT_EQ(r.reserved_a, 0.0);
  EXPECT_EQ(r.reserved_b, 0.0);
}

// A few lugs that take different branches: short and long edge, both bases,
// both families, an offset hole with a converging flank, caller's sections,
// overrides, the magnitude-and-angle load form.
std::vector<tarvex_lug_inputs> VariedLugs() {
  std::vector<tarvex_lug_inputs> lugs;
  lugs.push_back(WorkedLug());
  tarvex_lug_inputs in = WorkedLug();
  // With the 1.2 head radius an axial offset of 0.9 gives e_dist 2.1, against 1.37 for the worked
  // lug. The lateral offset is toward side 2, the side whose flank converges.
  in.fty = 90;
  in.hole_offset_axial = 0.9;
  in.hole_offset_lateral = 0.15;
  in.side_angle_2 = -20;
  in.load_mode = 0;
  in.load_magnitude_in = 30;
  in.load_angle_in = 35;
  in.kbr_adjust_pct = -5;
  in.kt_adjust_pct = 3;
  in.ktr_adjust_pct = 7;
  lugs.push_back(in);
  in = WorkedLug();
  // Starting again from the worked lug keeps the previous changes from carrying over. The negative
  // axial offset shortens e_dist to 1.1, and the negative lateral offset moves the hole toward
  // side 1.
  in.hole_offset_axial = -0.1;
  in.hole_offset_lateral = -0.15;
  in.side_angle_1 = 15;
  in.side_angle_2 = 5;
  in.ftu_factor_bearing = 0.9;
  in.fty_factor_bearing = 1.1;
  in.ftu_factor_tension = 0.95;
  in.fty_factor_tension = 1.05;
  lugs.push_back(in);
  in = WorkedLug();
  // With mode 1 these eight values replace the sections derived from the outline, so e_over_d
  // becomes 0.95 / 1 whatever the hole offsets say.
  in.geometry_mode = 1;
  in.user_ligament_1 = 0.5;
  in.user_section_45_2 = 0.6;
  in.user_ligament_2 = 0.5;
  in.user_head_section = 0.4;
  in.user_section_45_1 = 0.6;
  in.user_a_dist = 0.45;
  in.user_e_dist = 0.95;
  in.user_width = 2;
  in.k_override_mode = 1;
  in.kbr_override = 1.2;
  in.kt_override = 0.9;
  in.ktr_override = 0.8;
  lugs.push_back(in);
  return lugs;
}

// Compares to the bit, so a slot filled from a neighbouring quantity, or computed along a second
// path that rounds differently, fails here. It cannot show a formula to be wrong, since both sides
// call the same functions.
TEST(Analysis, EverySlotComesFromItsComputingFunction) {
  using namespace Tarvex::detail;
  for (const tarvex_lug_inputs& in : VariedLugs()) {
    const Record r = Analyze(in);
    const LoadResult load =
        LoadComponents(in.load_magnitude_in, in.load_angle_in,
                       in.load_axial_in, in.load_transverse_in, in.load_mode);
    EXPECT_TRUE(SameBits(r.load_magnitude, load.load_magnitude));
    EXPECT_TRUE(SameBits(r.load_angle, load.load_angle));
    EXPECT_TRUE(SameBits(r.load_axial, load.load_axial));
    EXPECT_TRUE(SameBits(r.load_transverse, load.load_transverse));

    // The inputs go in as two positional lists, so their order must follow the fields of the
    // receiving structs. Among the caller's values a_dist stands before e_dist.
    const SectionResult s = LugSection(
        {in.hole_dia, in.head_radius, in.thickness, in.hole_offset_axial,
         in.hole_offset_lateral, in.side_angle_1, in.side_angle_2},
        in.geometry_mode,
        {in.user_ligament_1, in.user_section_45_2, in.user_ligament_2,
         in.user_head_section, in.user_section_45_1, in.user_a_dist,
         in.user_e_dist, in.user_width});
    const double section_slots[][2] = {
        {r.ligament_1, s.ligament_1},     {r.section_45_2, s.section_45_2},
        {r.ligament_2, s.ligament_2},     {r.head_section, s.head_section},
        {r.section_45_1, s.section_45_1}, {r.width, s.width},
        {r.e_dist, s.e_dist},             {r.a_dist, s.a_dist},
        {r.h_av, s.h_av},                 {r.a_over_d, s.a_over_d},
        {r.e_over_d, s.e_over_d},         {r.d_over_w, s.d_over_w},
        {r.d_over_t, s.d_over_t},         {r.hav_over_d, s.hav_over_d},
        {r.side1_flank, s.side1_flank},   {r.side2_flank, s.side2_flank},
        {r.head_case, s.head_case},
    };
    for (const auto& slot : section_slots) {
      EXPECT_TRUE(SameBits(slot[0], slot[1]));
    }

    // The factor slots are what a host calling the exported functions with
    // the record's own section values gets, item by item.
    const double bearing_slots[] = {r.kbr, r.kbr_ftu, r.p_bru, r.kbr_regime,
                                    r.kbr_basis};
    // Items count from 1 and the array from 0: item 3 is bearing_slots[2], which is p_bru. The
    // order of the array is therefore the item numbering of the exported function.
    for (int item = 1; item <= 5; ++item) {
      EXPECT_TRUE(SameBits(
          bearing_slots[item - 1],
          LugBearTarvex::Kbearing(r.e_over_d, in.ftu, in.fty,
                                  in.kbr_adjust_pct, r.a_dist, in.hole_dia,
                                  in.thickness, in.ftu_factor_bearing,
                                  in.fty_factor_bearing, item,
                                  in.k_override_mode, in.kbr_override)))
          << "Kbearing item " << item;
    }
    // kt_ftu is checked here although the six-digit table of the worked lug leaves it out.
    const double tension_slots[] = {r.kt,       r.kt_ftu,      r.p_tu,
                                    r.kt_basis, r.yield_ratio, r.ductility_ratio};
    for (int item = 1; item <= 6; ++item) {
      EXPECT_TRUE(SameBits(
          tension_slots[item - 1],
          LugBearTarvex::KTension(r.d_over_w, in.ftu, in.fty,
                                  in.kt_adjust_pct, r.width, in.hole_dia,
                                  in.thickness, in.ductility_k1,
                                  in.ductility_k2, in.ftu_factor_tension,
                                  in.fty_factor_tension, item,
                                  in.k_override_mode, in.kt_override)))
          << "KTension item " << item;
    }
    // The transverse factor takes both e_over_d and hav_over_d, and it shares the bearing strength
    // factors, not the tension ones.
    const double transverse_slots[] = {r.ktr, r.ktr_ftu, r.p_tru, r.ktr_basis};
    for (int item = 1; item <= 4; ++item) {
      EXPECT_TRUE(SameBits(
          transverse_slots[item - 1],
          LugBearTarvex::KTran(r.e_over_d, r.hav_over_d, in.ftu, in.fty,
                               in.ktr_adjust_pct, r.a_dist, in.hole_dia,
                               in.thickness, in.ftu_factor_bearing,
                               in.fty_factor_bearing, item,
                               in.k_override_mode, in.ktr_override)))
          << "KTran item " << item;
    }

    // The loads come from the record and not from the inputs, because with load_mode 0 the
    // components exist only after the magnitude and angle have been resolved.
    const MarginResult m =
        CombinedMargin(r.p_bru, r.p_tu, r.p_tru, in.margin_factor_1,
                       in.margin_factor_2, r.load_axial, r.load_transverse);
    EXPECT_TRUE(SameBits(r.p_axial, m.p_axial));
    EXPECT_TRUE(SameBits(r.axial_mode, m.axial_mode));
    EXPECT_TRUE(SameBits(r.r_axial, m.r_axial));
    EXPECT_TRUE(SameBits(r.r_transverse, m.r_transverse));
    EXPECT_TRUE(SameBits(r.margin, m.margin));
    EXPECT_TRUE(SameBits(r.margin_case, m.margin_case));
    EXPECT_EQ(r.reserved_a, 0.0);
    EXPECT_EQ(r.reserved_b, 0.0);
  }
}

TEST(Analysis, EchoesHostileInputsBitForBit) {
  const double payload_nan =
      std::bit_cast<double>(std::uint64_t{0x7ff8'0000'dead'beefULL});
  // Sign bit set and quiet bit clear. Arithmetic on such a NaN would normally set the quiet bit,
  // so the pattern survives only if the value is copied through untouched.
  const double negative_nan =
      std::bit_cast<double>(std::uint64_t{0xfff4'0000'0000'0001ULL});
  const double denormal = std::numeric_limits<double>::denorm_min();
  const double hostile[] = {-0.0, kInf, -kInf, payload_nan, negative_nan,
                            denormal, 1e308, -2.385};
  // Slots 0 to 20 echo the inputs of the same name.
  for (std::size_t k = 0; k < std::size(hostile); ++k) {
    tarvex_lug_inputs in = WorkedLug();
    // Rotate the hostile values over the echoed double inputs.
    std::size_t i = 0;
    // Finds each input by the name of its record slot, so the test follows the two entry tables
    // and needs no list of its own. Slots without a data_real pointer are skipped, as they hold no
    // double to fill.
    for (const Tarvex::RecordEntry& slot : Tarvex::kRecordEntries) {
      if (slot.position > 20 || slot.data_real == nullptr) continue;
      const Tarvex::InputEntry& input =
          Tarvex::kInputEntries[Tarvex::InputPosition(slot.name)];
      // There are eight values and k runs from 0 to 7, so every filled slot meets each value once.
      // With k = 3 the first slot gets index 3, payload_nan, and the sixth gets index 8 % 8 = 0,
      // which is -0.0.
      in.*input.real = hostile[(i++ + k) % std::size(hostile)];
    }
    // Guards against a loop that skips too much and then passes without having tested the slots.
    EXPECT_EQ(i, 20u);
    // The cast comes before the arithmetic so that k = 0 gives -20 and does not wrap as an
    // unsigned value. The results run from -20 to 29 and include 1 at k = 3.
    in.load_mode = static_cast<std::int32_t>(k) * 7 - 20;
    const Record r = Analyze(in);
    for (const Tarvex::RecordEntry& slot : Tarvex::kRecordEntries) {
      if (slot.position > 20 || slot.data_real == nullptr) continue;
      const Tarvex::InputEntry& input =
          Tarvex::kInputEntries[Tarvex::InputPosition(slot.name)];
      // A bit comparison is needed because == fails for equal NaNs and accepts 0.0 in place of
      // -0.0.
      EXPECT_TRUE(SameBits(r.*slot.data_real, in.*input.real)) << slot.name;
    }
    EXPECT_EQ(r.load_mode, in.load_mode);
    EXPECT_TRUE(SameBits(r.reserved_a, 0.0));
    EXPECT_TRUE(SameBits(r.reserved_b, 0.0));
  }
}

TEST(Analysis, LoadModeOtherThanZeroOrOneMeansNoLoad) {
  for (std::int32_t mode : {2, -1, 7}) {
    tarvex_lug_inputs in = WorkedLug();
    in.load_mode = mode;
    // Large values in the polar inputs would show in the load slots if an unknown mode fell back
    // to that form.
    in.load_magnitude_in = 1000;
    in.load_angle_in = 30;
    const Record r = Analyze(in);
    // The mode is echoed as given, not normalised to a known value.
    EXPECT_EQ(r.load_mode, mode);
    for (double slot :
         {r.load_magnitude, r.load_angle, r.load_axial, r.load_transverse}) {
      EXPECT_TRUE(SameBits(slot, 0.0));
    }
    EXPECT_EQ(r.r_axial, 0.0);
    EXPECT_EQ(r.r_transverse, 0.0);
    EXPECT_EQ(r.margin_case, 3.0);
    EXPECT_EQ(r.margin, kInf);  // margin factors 1.15 x 1.1 are positive
  }
}

TEST(Analysis, GoverningAxialAllowable) {
  // The worked lug: net tension is the smaller allowable.
  Record r = Analyze(WorkedLug());
  EXPECT_LT(r.p_tu, r.p_bru);
  EXPECT_EQ(r.p_axial, r.p_tu);
  EXPECT_EQ(r.axial_mode, 2.0);
  // A wide lug: the shear-bearing allowable governs.
  tarvex_lug_inputs in = WorkedLug();
  // The offset of -0.3 cuts e_dist from 1.37 to 1.2 - 0.3 = 0.9, leaving less material ahead of
  // the hole for shear-bearing.
  in.side_angle_1 = 30;
  in.side_angle_2 = 30;
  in.hole_offset_axial = -0.3;
  r = Analyze(in);
  EXPECT_LT(r.p_bru, r.p_tu);
  EXPECT_EQ(r.p_axial, r.p_bru);
  EXPECT_EQ(r.axial_mode, 1.0);
  // A NaN thickness makes both allowables NaN: unordered, so p_axial is 0
  // with mode 0, and the positive axial load over it an infinite ratio.
  in = WorkedLug();
  in.thickness = kNaN;
  r = Analyze(in);
  EXPECT_TRUE(SameBits(r.p_axial, 0.0));
  EXPECT_EQ(r.axial_mode, 0.0);
  EXPECT_EQ(r.r_axial, kInf);
}

TEST(Analysis, SwitchesOtherThanOneIgnoreTheirInputs) {
  for (std::int32_t mode : {0, 2, -1}) {
    // Both records carry the same mode, so the ignored inputs are the only thing that can make
    // them differ.
    tarvex_lug_inputs plain = WorkedLug();
    plain.geometry_mode = mode;
    plain.k_override_mode = mode;
    tarvex_lug_inputs noisy = plain;
    double* ignored[] = {&noisy.user_ligament_1, &noisy.user_section_45_2,
                         &noisy.user_ligament_2, &noisy.user_head_section,
                         &noisy.user_section_45_1, &noisy.user_a_dist,
                         &noisy.user_e_dist, &noisy.user_width,
                         &noisy.kbr_override, &noisy.kt_override,
                         &noisy.ktr_override};
    for (double* value : ignored) *value = 2.385;
    EXPECT_EQ(RecordDifference(Analyze(plain), Analyze(noisy)), "")
        << "mode " << mode;
  }
}

TEST(Analysis, LoadInputsOfTheOtherFormAreIgnored) {
  tarvex_lug_inputs components = WorkedLug();  // load_mode 1
  tarvex_lug_inputs noisy = components;
  noisy.load_magnitude_in = 1000;
  noisy.load_angle_in = 45;
  EXPECT_EQ(RecordDifference(Analyze(components), Analyze(noisy)), "");

  // The reverse direction: mode 0 reads the magnitude and angle. The NaN component would spread
  // through the load and margin slots if it were read.
  tarvex_lug_inputs polar = WorkedLug();
  polar.load_mode = 0;
  polar.load_magnitude_in = 21.5;
  polar.load_angle_in = 21.8;
  noisy = polar;
  noisy.load_axial_in = -3;
  noisy.load_transverse_in = kNaN;
  EXPECT_EQ(RecordDifference(Analyze(polar), Analyze(noisy)), "");
}

}  // namespace
