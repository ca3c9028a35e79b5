// Properties of the joint check over many joints, valid and not: no margin
// claimed unless checked, the joint's margin the least of its checks'
// margins and its check the governing one, each lug's check the lug check
// of that lug at its share, and the batch entry the same as one by one.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "joint/joint_cases.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_joint.h"
#include "test_util.h"

namespace {

using tarvex_test::kNaN;
using tarvex_test::PublishedJoint;

// Joints around the published one, each value scaled at random, now and
// then replaced by a value no joint can have.
std::vector<tarvex_lug_joint_inputs> RandomJoints(std::size_t count) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> scale(0.5, 2.0);
  std::uniform_real_distribution<double> angle(-200.0, 200.0);
  std::uniform_int_distribution<int> pick(0, 19);
  std::uniform_int_distribution<int> rare(0, 59);
  std::vector<tarvex_lug_joint_inputs> joints;
  for (std::size_t n = 0; n < count; ++n) {
    tarvex_lug_joint_inputs j = PublishedJoint();
    double* values[] = {&j.inner.thickness, &j.outer.thickness, &j.inner.head_radius,
                        &j.outer.head_radius, &j.pin_dia, &j.pin_fsu, &j.gap,
                        &j.inner_bushing.outside_dia, &j.pin_moment_ultimate,
                        &j.load_magnitude_in, &j.fitting_factor, &j.inner.fty};
    for (double* v : values) {
      *v *= scale(random);
      const int odd = rare(random);
      if (odd == 0) *v = kNaN;
      if (odd == 1) *v = -*v;
      if (odd == 2) *v = 0.0;
    }
    j.load_angle_in = pick(random) < 10 ? 0.0 : angle(random);
    j.peaking_mode = pick(random) % 5;  // 4 is no mode
    if (pick(random) == 0) j.outer_bushing = {0.6, 90, kNaN, 0.2};
    if (pick(random) == 0) j.pin_moment_ultimate = kNaN;
    j.pin_ftu = pick(random) < 10 ? 125.0 : kNaN;
    joints.push_back(j);
  }
  return joints;
}

TEST(JointProperties, NoMarginUnlessCheckedAndTheLeastMarginGoverns) {
  const std::vector<tarvex_lug_joint_inputs> joints = RandomJoints(3000);
  int checked = 0;
  for (const tarvex_lug_joint_inputs& j : joints) {
    const tarvex_lug_joint_result r = tarvex_lug_joint_check(&j);
    for (int id = 1; id < TARVEX_LUG_JOINT_CHECK_COUNT; ++id) {
      const tarvex_lug_joint_margin& m = r.checks[id];
      if (m.present == 0) continue;
      // A check claims a margin exactly when it is checked (a NaN margin
      // of a checked check would be an undefined load called safe).
      EXPECT_EQ(std::isnan(m.margin), m.status != TARVEX_LUG_STATUS_CHECKED)
          << tarvex_lug_joint_check_name(id);
      EXPECT_LE(r.status == TARVEX_LUG_STATUS_CHECKED ? m.status : 0, 0);
    }
    if (r.status != TARVEX_LUG_STATUS_CHECKED) {
      EXPECT_TRUE(std::isnan(r.margin));
      EXPECT_TRUE(std::isnan(r.allowable_load));
      EXPECT_EQ(r.governing, TARVEX_LUG_JOINT_NONE);
      continue;
    }
    ++checked;
    double least = INFINITY;
    for (int id = 1; id < TARVEX_LUG_JOINT_CHECK_COUNT; ++id) {
      if (r.checks[id].present != 0) least = std::fmin(least, r.checks[id].margin);
    }
    EXPECT_EQ(r.margin, least);
    if (r.governing != TARVEX_LUG_JOINT_NONE) {
      EXPECT_EQ(r.checks[r.governing].margin, least);
    }
    // The lugs are the lug check at their shares.
    const tarvex_lug_check_result inner = tarvex_lug_check(&r.inner_lug.inputs);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(inner.margin),
              std::bit_cast<std::uint64_t>(r.inner_lug.margin));
    EXPECT_EQ(r.outer_lug.inputs.load_magnitude_in, j.load_magnitude_in / 2.0);
  }
  // The table reaches both sides: joints checked and joints refused.
  EXPECT_GT(checked, 100);
  EXPECT_LT(checked, 2900);
}

TEST(JointProperties, TheBatchIsTheOneByOneCheck) {
  const std::vector<tarvex_lug_joint_inputs> joints = RandomJoints(200);
  std::vector<tarvex_lug_joint_result> batch(joints.size());
  ASSERT_EQ(tarvex_lug_joint_check_batch(joints.data(), batch.data(), joints.size()),
            joints.size());
  for (std::size_t i = 0; i < joints.size(); ++i) {
    const tarvex_lug_joint_result one = tarvex_lug_joint_check(&joints[i]);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(batch[i].margin),
              std::bit_cast<std::uint64_t>(one.margin));
    EXPECT_EQ(batch[i].findings, one.findings);
    EXPECT_EQ(batch[i].governing, one.governing);
  }
  EXPECT_EQ(tarvex_lug_joint_check_batch(nullptr, batch.data(), 3), 0u);
}

}  // namespace
