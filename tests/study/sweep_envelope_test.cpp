// Sweeps (the grid, its split among callers, exact ends) and the envelope
// of a generated table against a full sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis_inputs.h"
#include "tarvex/lug_study.h"

namespace {

using tarvex_test::WorkedLug;

// Every point is the check of the inputs at it, to the bit, however the
// grid is split; x varies fastest; both ends of each axis are exact.
TEST(Sweep, TwoInputsPointByPoint) {
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_sweep_axis x{tarvex_lug_study_input_from_name("thickness"),
                                0.1, 0.9, 9};
  const tarvex_lug_sweep_axis y{
      tarvex_lug_study_input_from_name("load_transverse_in"), -30.0, 30.0, 7};
  const size_t n = tarvex_lug_sweep_size(&lug, &x, &y);
  ASSERT_EQ(n, 63u);
  std::vector<tarvex_lug_sweep_point> whole(n);
  ASSERT_EQ(tarvex_lug_sweep(&lug, &x, &y, 0, n, whole.data()), n);
  std::vector<tarvex_lug_sweep_point> parts(n);
  for (size_t first = 0; first < n; first += 10) {
    const size_t written = tarvex_lug_sweep(&lug, &x, &y, first, 10, &parts[first]);
    EXPECT_EQ(written, std::min<size_t>(10, n - first));
  }
  for (size_t i = 0; i < n; ++i) {
    tarvex_lug_inputs in;
    ASSERT_EQ(tarvex_lug_sweep_inputs(&lug, &x, &y, i, &in), 1);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(whole[i].x, in.thickness);
    EXPECT_EQ(whole[i].y, in.load_transverse_in);
    EXPECT_EQ(whole[i].status, r.status);
    EXPECT_EQ(whole[i].governing, r.governing);
    EXPECT_EQ(whole[i].findings, r.findings);
    if (r.status == TARVEX_LUG_STATUS_CHECKED) {
      EXPECT_EQ(whole[i].margin, r.margin);
    } else {
      EXPECT_TRUE(std::isnan(whole[i].margin));
    }
    EXPECT_EQ(std::memcmp(&whole[i], &parts[i], sizeof whole[i]), 0) << i;
  }
  EXPECT_EQ(whole[0].x, 0.1);
  EXPECT_EQ(whole[8].x, 0.9);
  EXPECT_EQ(whole[0].y, -30.0);
  EXPECT_EQ(whole[62].y, 30.0);
  EXPECT_EQ(whole[9].x, 0.1);  // second row starts again at x lo
  // A 1-D sweep leaves y NaN.
  tarvex_lug_sweep_point one;
  ASSERT_EQ(tarvex_lug_sweep(&lug, &x, nullptr, 3, 1, &one), 1u);
  EXPECT_TRUE(std::isnan(one.y));
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, nullptr, 9, 1, &one), 0u);
}

TEST(Sweep, InvalidAxesGiveAnEmptyGrid) {
  const tarvex_lug_inputs lug = WorkedLug();
  const int32_t t = tarvex_lug_study_input_from_name("thickness");
  const int32_t mag = tarvex_lug_study_input_from_name("load_magnitude_in");
  const tarvex_lug_sweep_axis good{t, 0.1, 1.0, 5};
  const tarvex_lug_sweep_axis rows[] = {
      {t, 0.1, 1.0, 0},                                   // no point
      {t, 0.1, std::nan(""), 5},                          // end NaN
      {mag, 1.0, 10.0, 5},                                // not read in load_mode 1
      {17, 0.0, 1.0, 2},                                  // a switch
  };
  for (const tarvex_lug_sweep_axis& axis : rows) {
    EXPECT_EQ(tarvex_lug_sweep_size(&lug, &axis, nullptr), 0u);
    EXPECT_EQ(tarvex_lug_sweep_size(&lug, &good, &axis), 0u);
  }
  EXPECT_EQ(tarvex_lug_sweep_size(&lug, &good, &good), 0u);  // the same input twice
  EXPECT_EQ(tarvex_lug_sweep_size(nullptr, &good, nullptr), 0u);
  EXPECT_EQ(tarvex_lug_sweep_size(&lug, &good, nullptr), 5u);
}

// A table of generated cases on several lugs, some compressive (outside the
// method) and some below the target, against a full stable sort by margin.
TEST(Envelope, GeneratedTableAgainstAFullSort) {
  const double target = 0.2;
  struct Case {
    std::string lug;
    std::string name;
    tarvex_lug_check_result result;
  };
  std::vector<Case> cases;
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> axial(-5.0, 60.0);
  std::uniform_real_distribution<double> transverse(-30.0, 30.0);
  const double thickness[] = {0.5, 0.35, 0.8, 0.25, 0.6};
  for (int i = 0; i < 20000; ++i) {
    const int which = static_cast<int>(random() % 5);
    tarvex_lug_inputs in = WorkedLug();
    in.thickness = thickness[which];
    in.load_axial_in = axial(random);
    in.load_transverse_in = transverse(random);
    if (i % 997 == 0) in.load_axial_in = 20.0;  // ties of a margin
    cases.push_back({"lug " + std::to_string(which), "case " + std::to_string(i),
                     tarvex_lug_check(&in)});
  }
  // Lug 4 gets one case only, and that one not checked.
  tarvex_lug_inputs bad = WorkedLug();
  bad.load_axial_in = -1.0;
  cases.push_back({"lug only compressed", "case x", tarvex_lug_check(&bad)});

  Tarvex::LugEnvelope envelope(target, 3);
  for (const Case& c : cases) envelope.Add(c.lug.c_str(), c.name.c_str(), c.result);
  ASSERT_EQ(envelope.Lugs(), 6u);

  // The expected rows by a full sort.
  std::map<std::string, std::vector<const Case*>> by_lug;
  for (const Case& c : cases) by_lug[c.lug].push_back(&c);
  struct Expected {
    std::string lug, critical;
    double margin;
    int32_t governing;
    uint64_t findings;
    uint64_t cases, below, not_checked;
    std::vector<std::string> first_not_checked;
  };
  std::vector<Expected> expected;
  for (auto& [lug, list] : by_lug) {
    std::vector<const Case*> checked;
    Expected e{lug, "", std::nan(""), TARVEX_LUG_GOVERNING_NONE, 0, list.size(), 0, 0, {}};
    for (const Case* c : list) {
      if (c->result.status == TARVEX_LUG_STATUS_CHECKED) {
        checked.push_back(c);
        if (c->result.margin < target) ++e.below;
      } else {
        ++e.not_checked;
        if (e.first_not_checked.size() < 3) e.first_not_checked.push_back(c->name);
      }
    }
    std::stable_sort(checked.begin(), checked.end(), [](const Case* a, const Case* b) {
      return a->result.margin < b->result.margin;
    });
    if (!checked.empty()) {
      e.critical = checked.front()->name;
      e.margin = checked.front()->result.margin;
      e.governing = checked.front()->result.governing;
      e.findings = checked.front()->result.findings;
    }
    expected.push_back(e);
  }
  std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    if (std::isnan(a.margin) != std::isnan(b.margin)) return std::isnan(a.margin);
    return a.margin < b.margin;
  });

  for (size_t rank = 0; rank < expected.size(); ++rank) {
    const Expected& e = expected[rank];
    const tarvex_lug_envelope_row row = envelope.Row(rank);
    SCOPED_TRACE(e.lug);
    EXPECT_EQ(row.lug, e.lug);
    EXPECT_EQ(row.cases, e.cases);
    EXPECT_EQ(row.below_target, e.below);
    EXPECT_EQ(row.not_checked, e.not_checked);
    if (e.critical.empty()) {
      EXPECT_EQ(row.critical_case, nullptr);
      EXPECT_TRUE(std::isnan(row.margin));
    } else {
      EXPECT_EQ(row.critical_case, e.critical);
      EXPECT_EQ(row.margin, e.margin);
      // The critical case's own governing mode and findings.
      EXPECT_EQ(row.governing, e.governing);
      EXPECT_EQ(row.findings, e.findings);
    }
    ASSERT_EQ(row.not_checked_kept, e.first_not_checked.size());
    for (size_t i = 0; i < row.not_checked_kept; ++i) {
      EXPECT_EQ(envelope.NotCheckedCase(rank, i), e.first_not_checked[i]);
    }
    EXPECT_EQ(envelope.NotCheckedCase(rank, row.not_checked_kept), nullptr);
  }
  EXPECT_EQ(expected.front().lug, "lug only compressed");
  EXPECT_THROW(envelope.Row(6), std::out_of_range);
  EXPECT_GT(expected[1].below, 0u);
}

// The values of an axis, against their exact decimal values: ends exact,
// the interior points (lo (n - 1 - i) + hi i) / (n - 1); an axis of one
// point is lo alone. sweep_inputs and the sweep itself agree on them.
TEST(Sweep, AxisValuesAreExact) {
  const tarvex_lug_inputs lug = WorkedLug();
  const int32_t thickness = tarvex_lug_study_input_from_name("thickness");
  const int32_t transverse = tarvex_lug_study_input_from_name("load_transverse_in");
  const tarvex_lug_sweep_axis x{thickness, 0.25, 1.25, 5};
  const tarvex_lug_sweep_axis y{transverse, -8.0, 8.0, 3};
  const double xs[] = {0.25, 0.5, 0.75, 1.0, 1.25};
  const double ys[] = {-8.0, 0.0, 8.0};
  ASSERT_EQ(tarvex_lug_sweep_size(&lug, &x, &y), 15u);
  std::vector<tarvex_lug_sweep_point> points(15);
  ASSERT_EQ(tarvex_lug_sweep(&lug, &x, &y, 0, 15, points.data()), 15u);
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(points[i].x, xs[i % 5]) << i;
    EXPECT_EQ(points[i].y, ys[i / 5]) << i;
    tarvex_lug_inputs in{};
    ASSERT_EQ(tarvex_lug_sweep_inputs(&lug, &x, &y, i, &in), 1);
    EXPECT_EQ(in.thickness, xs[i % 5]);
    EXPECT_EQ(in.load_transverse_in, ys[i / 5]);
  }
  // One point: lo alone, however far hi is.
  const tarvex_lug_sweep_axis single{thickness, 0.4, 9.0, 1};
  ASSERT_EQ(tarvex_lug_sweep_size(&lug, &single, nullptr), 1u);
  tarvex_lug_sweep_point p{};
  ASSERT_EQ(tarvex_lug_sweep(&lug, &single, nullptr, 0, 1, &p), 1u);
  EXPECT_EQ(p.x, 0.4);
  EXPECT_TRUE(std::isnan(p.y));
  const tarvex_lug_check_result at = [&] {
    tarvex_lug_inputs in = lug;
    in.thickness = 0.4;
    return tarvex_lug_check(&in);
  }();
  EXPECT_EQ(p.margin, at.margin);
  EXPECT_EQ(p.findings, at.findings);

  // The grid's end: an index at the size is refused and the output left;
  // a count past the end is cut to it, exactly at it kept.
  tarvex_lug_inputs untouched = lug;
  untouched.thickness = -7.0;
  EXPECT_EQ(tarvex_lug_sweep_inputs(&lug, &x, &y, 15, &untouched), 0);
  EXPECT_EQ(untouched.thickness, -7.0);
  EXPECT_EQ(tarvex_lug_sweep_inputs(&lug, &x, &y, 0, nullptr), 0);
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, &y, 15, 1, points.data()), 0u);
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, &y, 14, 1, points.data()), 1u);
  EXPECT_EQ(points[0].x, 1.25);
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, &y, 10, 5, points.data()), 5u);
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, &y, 10, 9, points.data()), 5u);
  EXPECT_EQ(tarvex_lug_sweep(&lug, &x, &y, 0, 1, nullptr), 0u);
}

// Ties: the first case met is the critical one, and of lugs with the same
// critical margin the first seen ranks first. A case exactly on the target
// is not below it. A lug with no checked case has no findings.
TEST(Envelope, TiesAndTheTargetItself) {
  tarvex_lug_inputs in = WorkedLug();
  const tarvex_lug_check_result worked = tarvex_lug_check(&in);
  tarvex_lug_inputs side_1 = in;
  side_1.load_transverse_in = -8.0;  // the same margin, a note besides
  const tarvex_lug_check_result mirrored = tarvex_lug_check(&side_1);
  ASSERT_EQ(mirrored.margin, worked.margin);
  ASSERT_NE(mirrored.findings, worked.findings);
  tarvex_lug_inputs compressed = in;
  compressed.load_axial_in = -20.0;
  const tarvex_lug_check_result refused = tarvex_lug_check(&compressed);

  tarvex_lug_envelope* e = tarvex_lug_envelope_create(worked.margin, 4);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "B", "b1", &worked), 1);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "B", "b2", &mirrored), 1);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "A", "a1", &mirrored), 1);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "A", "a2", &worked), 1);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "C", "c1", &refused), 1);
  EXPECT_EQ(tarvex_lug_envelope_lugs(e), 3u);
  EXPECT_EQ(tarvex_lug_envelope_lugs(nullptr), 0u);

  tarvex_lug_envelope_row row{};
  ASSERT_EQ(tarvex_lug_envelope_row_at(e, 0, &row), 1);
  EXPECT_STREQ(row.lug, "C");
  EXPECT_EQ(row.critical_case, nullptr);
  EXPECT_EQ(row.findings, 0u);
  EXPECT_EQ(row.governing, TARVEX_LUG_GOVERNING_NONE);
  EXPECT_EQ(row.not_checked, 1u);
  ASSERT_EQ(tarvex_lug_envelope_row_at(e, 1, &row), 1);
  EXPECT_STREQ(row.lug, "B");  // seen before A, the same margin
  EXPECT_STREQ(row.critical_case, "b1");
  EXPECT_EQ(row.findings, worked.findings);
  EXPECT_EQ(row.below_target, 0u);  // on the target, not below it
  ASSERT_EQ(tarvex_lug_envelope_row_at(e, 2, &row), 1);
  EXPECT_STREQ(row.lug, "A");
  EXPECT_STREQ(row.critical_case, "a1");
  EXPECT_EQ(row.findings, mirrored.findings);

  // Beyond the lugs, or without a row to fill: 0, the row as it was.
  tarvex_lug_envelope_row before = row;
  EXPECT_EQ(tarvex_lug_envelope_row_at(e, 3, &row), 0);
  EXPECT_EQ(row.lug, before.lug);
  EXPECT_EQ(tarvex_lug_envelope_row_at(e, 0, nullptr), 0);
  EXPECT_EQ(tarvex_lug_envelope_not_checked_case(e, 3, 0), nullptr);
  EXPECT_STREQ(tarvex_lug_envelope_not_checked_case(e, 0, 0), "c1");
  EXPECT_EQ(tarvex_lug_envelope_not_checked_case(nullptr, 0, 0), nullptr);
  tarvex_lug_envelope_destroy(e);
}

// Rows read between adds: the ranking is made anew after each add, from
// the lugs as they are then.
TEST(Envelope, RankedAnewAfterEachAdd) {
  tarvex_lug_inputs in = WorkedLug();
  std::vector<tarvex_lug_check_result> by_load;
  for (const double axial : {10.0, 20.0, 30.0, 40.0}) {
    in.load_axial_in = axial;
    by_load.push_back(tarvex_lug_check(&in));
  }
  Tarvex::LugEnvelope envelope(0.0);
  envelope.Add("light", "1", by_load[0]);
  envelope.Add("heavy", "1", by_load[2]);
  EXPECT_STREQ(envelope.Row(0).lug, "heavy");
  EXPECT_STREQ(envelope.Row(1).lug, "light");
  envelope.Add("middle", "1", by_load[1]);
  EXPECT_STREQ(envelope.Row(0).lug, "heavy");
  EXPECT_STREQ(envelope.Row(1).lug, "middle");
  EXPECT_STREQ(envelope.Row(2).lug, "light");
  envelope.Add("light", "2", by_load[3]);
  EXPECT_STREQ(envelope.Row(0).lug, "light");
  EXPECT_STREQ(envelope.Row(0).critical_case, "2");
  EXPECT_STREQ(envelope.Row(1).lug, "heavy");
  EXPECT_STREQ(envelope.Row(2).lug, "middle");
}

TEST(Envelope, NullArgumentsAreRefused) {
  tarvex_lug_envelope* e = tarvex_lug_envelope_create(0.0, 0);
  ASSERT_NE(e, nullptr);
  const tarvex_lug_inputs lug = WorkedLug();
  const tarvex_lug_check_result r = tarvex_lug_check(&lug);
  EXPECT_EQ(tarvex_lug_envelope_add(e, nullptr, "c", &r), 0);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "l", nullptr, &r), 0);
  EXPECT_EQ(tarvex_lug_envelope_add(e, "l", "c", nullptr), 0);
  EXPECT_EQ(tarvex_lug_envelope_lugs(e), 0u);
  tarvex_lug_envelope_row row;
  EXPECT_EQ(tarvex_lug_envelope_row_at(e, 0, &row), 0);
  tarvex_lug_envelope_destroy(e);
  tarvex_lug_envelope_destroy(nullptr);
}

}  // namespace
