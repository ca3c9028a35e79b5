// The case model through the public C interface: a complete case, each
// fault by its name, the straight-lug form and what the modes read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tarvex/lug_case.h"
#include "tarvex/lug_codes.h"

namespace {

// Gives -1 for an unknown name. Tests look names up here in place of fixed numbers, so most of
// them don't depend on the order of the names.
int32_t Index(const char* name) { return tarvex_lug_case_name_index(name, std::strlen(name)); }

struct Value {
  const char* name;
  double value;
};

// The worked lug's material and outline, in inches and ksi.
const std::vector<Value> kLug = {{"ftu", 66},          {"fty", 57},
                                 {"ductility_k1", 10300}, {"ductility_k2", 0.08},
                                 {"hole_dia", 1},       {"head_radius", 1.25},
                                 {"thickness", 0.5}};

// Initialises the case and sets the values in order but doesn't finish it, so each test can see
// what finish makes of them. The checks are EXPECT because gtest's ASSERT can't be used in a
// function that returns a value.
tarvex_lug_case Make(const std::vector<Value>& values) {
  tarvex_lug_case c;
  tarvex_lug_case_init(&c);
  for (const Value& v : values) {
    const int32_t i = Index(v.name);
    EXPECT_GE(i, 0) << v.name;
    EXPECT_EQ(tarvex_lug_case_set(&c, i, v.value, nullptr), TARVEX_LUG_CASE_OK) << v.name;
  }
  return c;
}

// Copies values, leaving out the entry called without, then appends more. The removal doesn't
// touch more, so an input can be replaced by naming it in both places. A name left in both lists
// would make Make fail, as each can be set once.
std::vector<Value> With(std::vector<Value> values, std::initializer_list<Value> more,
                        const char* without = nullptr) {
  std::vector<Value> out;
  for (const Value& v : values) {
    if (!without || std::strcmp(v.name, without) != 0) out.push_back(v);
  }
  out.insert(out.end(), more);
  return out;
}

// The length returned excludes the terminator, so n below 512 shows that the text was not cut.
std::string Message(const tarvex_lug_case_error& e) {
  char text[512];
  const size_t n = tarvex_lug_case_message(&e, text, sizeof text);
  EXPECT_LT(n, sizeof text);
  return text;
}

TEST(LugCase, CompleteCaseTakesDefaultsAndTheLoadForm) {
  tarvex_lug_case c = Make(With(kLug, {{"load_axial_in", 20}, {"load_transverse_in", -8}}));
  tarvex_lug_case_error e;
  // Message(e) is evaluated on failure alone, so an e that a successful finish left unset is not
  // read.
  ASSERT_EQ(tarvex_lug_case_finish(&c, &e), TARVEX_LUG_CASE_OK) << Message(e);
  EXPECT_EQ(c.inputs.load_mode, TARVEX_LUG_LOAD_BY_COMPONENTS);
  EXPECT_EQ(c.load_mode_inferred, 1);
  EXPECT_EQ(c.inputs.margin_factor_1, 1.0);
  EXPECT_EQ(c.inputs.side_angle_1, 0.0);
  EXPECT_TRUE(std::isnan(c.inputs.load_magnitude_in));  // not read in load_mode 1
  EXPECT_EQ(c.straight, 0);
}

TEST(LugCase, StraightFormGivesHeadRadiusAndOffset) {
  // head_radius has to go, since giving it along with width and edge_distance is the both-outlines
  // fault.
  tarvex_lug_case c = Make(With(kLug, {{"width", 2.5}, {"edge_distance", 1.5},
                                       {"load_magnitude_in", 30}, {"load_angle_in", 0}},
                                "head_radius"));
  ASSERT_EQ(tarvex_lug_case_finish(&c, nullptr), TARVEX_LUG_CASE_OK);
  EXPECT_EQ(c.inputs.head_radius, 1.25);
  EXPECT_EQ(c.inputs.hole_offset_axial, 0.25);
  EXPECT_EQ(c.straight, 1);
  // given holds one bit per name index. The derived head radius is marked as given as well,
  // although the caller did not set it.
  EXPECT_TRUE((c.given >> Index("head_radius")) & 1u);
}

// Each fault, with the names it gives and words of its message.
TEST(LugCase, FaultsNameTheirInputs) {
  const auto load = std::initializer_list<Value>{{"load_axial_in", 20}, {"load_transverse_in", 0}};
  struct Fault {
    std::vector<Value> values;
    int32_t status;
    // The input the fault is about; null stands for index -1 in the error.
    const char* name;
    // A second input that the first conflicts with or depends on, null when there is none.
    const char* other;
    // A part of the message, searched for as a substring so that the rest can be reworded.
    const char* words;
  } faults[] = {
      {With(kLug, load, "thickness"), TARVEX_LUG_CASE_MISSING, "thickness", nullptr,
       "missing required input \"thickness\": lug thickness t"},
      {With(kLug, {{"load_axial_in", 20}}), TARVEX_LUG_CASE_MISSING, "load_transverse_in",
       nullptr, "in load_mode 1 (the load form given sets load_mode)"},
      {With(kLug, {{"load_mode", 0}, {"load_magnitude_in", 20}}), TARVEX_LUG_CASE_MISSING,
       "load_angle_in", nullptr, "\"load_angle_in\" in load_mode 0:"},
      {With(kLug, {{"load_axial_in", 20}, {"load_angle_in", 0}}),
       TARVEX_LUG_CASE_BOTH_LOAD_FORMS, nullptr, nullptr, "give load_mode"},
      {kLug, TARVEX_LUG_CASE_NO_LOAD, nullptr, nullptr, "no load given"},
      {With(kLug, {{"width", 2.5}, {"edge_distance", 1.5}, {"load_axial_in", 1},
                   {"load_transverse_in", 0}}),
       TARVEX_LUG_CASE_BOTH_OUTLINES, "width", "head_radius", "give one form"},
      {With(kLug, {{"edge_distance", 1.5}, {"load_axial_in", 1}, {"load_transverse_in", 0}},
            "head_radius"),
       TARVEX_LUG_CASE_STRAIGHT_HALF, "edge_distance", "width", "only edge_distance"},
      {With(kLug, {{"width", 2.4}, {"edge_distance", 1.5}, {"side_angle_2", 10},
                   {"load_axial_in", 1}, {"load_transverse_in", 0}},
            "head_radius"),
       TARVEX_LUG_CASE_STRAIGHT_FLANK, "width", "side_angle_2",
       "\"width\" gives a straight lug, whose sides are parallel, but \"side_angle_2\" is 10"},
  };
  for (const Fault& f : faults) {
    // Make must succeed for each row: the values are acceptable one at a time, and the fault lies
    // in their combination, so finish has to find it.
    tarvex_lug_case c = Make(f.values);
    tarvex_lug_case_error e;
    EXPECT_EQ(tarvex_lug_case_finish(&c, &e), f.status) << f.words;
    EXPECT_EQ(e.status, f.status);
    EXPECT_EQ(e.name, f.name ? Index(f.name) : -1) << f.words;
    EXPECT_EQ(e.other, f.other ? Index(f.other) : -1) << f.words;
    EXPECT_NE(Message(e).find(f.words), std::string::npos) << Message(e);
  }
}

TEST(LugCase, SetRefusesBadSwitchesAndRepeats) {
  tarvex_lug_case c;
  tarvex_lug_case_init(&c);
  tarvex_lug_case_error e;
  // A switch must be a whole number that fits int32: 1.5 has a fraction, NaN is no number and 3e9
  // exceeds 2147483647.
  for (const double bad : {1.5, std::nan(""), 3e9}) {
    EXPECT_EQ(tarvex_lug_case_set(&c, Index("load_mode"), bad, &e), TARVEX_LUG_CASE_NOT_INTEGER);
    EXPECT_EQ(e.name, Index("load_mode"));
  }
  // A refused value must not mark its name as given.
  EXPECT_EQ(c.given, 0u);
  EXPECT_EQ(tarvex_lug_case_set(&c, Index("thickness"), 0.5, &e), TARVEX_LUG_CASE_OK);
  EXPECT_EQ(tarvex_lug_case_set(&c, Index("thickness"), 0.6, &e), TARVEX_LUG_CASE_GIVEN_TWICE);
  EXPECT_EQ(c.inputs.thickness, 0.5);
  // -1 and the name count are the nearest indices outside the range on either side.
  EXPECT_EQ(tarvex_lug_case_set(&c, -1, 0, &e), TARVEX_LUG_CASE_UNKNOWN_NAME);
  EXPECT_EQ(tarvex_lug_case_set(&c, TARVEX_LUG_CASE_NAME_COUNT, 0, &e),
            TARVEX_LUG_CASE_UNKNOWN_NAME);
}

TEST(LugCase, NamesAndNearestNames) {
  EXPECT_EQ(Index("thickness"), 10);
  EXPECT_EQ(Index("width"), TARVEX_LUG_CASE_WIDTH);
  EXPECT_STREQ(tarvex_lug_case_name(TARVEX_LUG_CASE_EDGE_DISTANCE), "edge_distance");
  EXPECT_EQ(tarvex_lug_case_name(TARVEX_LUG_CASE_NAME_COUNT), nullptr);
  // Lookup needs the whole name; a prefix isn't enough.
  EXPECT_EQ(tarvex_lug_case_name_index("thick", 5), -1);
  // Finds the name despite the capital T and the missing last letter.
  EXPECT_EQ(tarvex_lug_case_nearest_name("Thicknes", 8), Index("thickness"));
  EXPECT_EQ(tarvex_lug_case_nearest_name("hole_diameter", 13), Index("hole_dia"));
  EXPECT_EQ(tarvex_lug_case_nearest_name("fyt", 3), Index("fty"));  // a swap
  const std::string long_name(49, 'x');
  EXPECT_EQ(tarvex_lug_case_nearest_name(long_name.data(), long_name.size()), -1);
}

TEST(LugCase, WhatTheModesRead) {
  tarvex_lug_inputs lug = tarvex_lug_default_inputs();
  // By default load_mode is 0, which reads magnitude and angle, the outline gives the sections and
  // the charts give the factors.
  EXPECT_TRUE(tarvex_lug_case_reads(&lug, Index("load_angle_in")));
  EXPECT_FALSE(tarvex_lug_case_reads(&lug, Index("load_axial_in")));
  EXPECT_TRUE(tarvex_lug_case_reads(&lug, Index("head_radius")));
  EXPECT_FALSE(tarvex_lug_case_reads(&lug, Index("user_width")));
  EXPECT_FALSE(tarvex_lug_case_reads(&lug, Index("kt_override")));
  lug.geometry_mode = TARVEX_LUG_GEOMETRY_FROM_CALLER;
  lug.k_override_mode = TARVEX_LUG_FACTORS_FROM_CALLER;
  // 7 is neither load form, so even the angle, read a moment ago, now goes unread.
  lug.load_mode = 7;
  EXPECT_FALSE(tarvex_lug_case_reads(&lug, Index("load_angle_in")));
  EXPECT_FALSE(tarvex_lug_case_reads(&lug, Index("side_angle_1")));
  // The hole diameter is read in either geometry mode, while the outline is dropped once the
  // caller gives the sections.
  EXPECT_TRUE(tarvex_lug_case_reads(&lug, Index("hole_dia")));
  EXPECT_TRUE(tarvex_lug_case_reads(&lug, Index("user_width")));
  EXPECT_TRUE(tarvex_lug_case_reads(&lug, Index("kt_override")));
  EXPECT_FALSE(tarvex_lug_case_reads(nullptr, 0));
  EXPECT_TRUE(tarvex_lug_case_required(Index("ftu")));
  EXPECT_FALSE(tarvex_lug_case_required(Index("hole_offset_axial")));
}

}  // namespace
