// Writes the validation page: each published worked value beside the value
// this library gives, the difference, the tolerance it is held to and the
// reason for the difference. Exits 1 when a value has moved beyond its
// tolerance. The page it writes is compared with docs/validation.md by the
// test validation_page_current, so that the committed page is always this
// program's output.
//
// Usage: joint_validation_page <output.md>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "joint/joint_cases.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_joint.h"

namespace {

struct Row {
  std::string quantity;
  double published;
  double tool;
  double tolerance;  // on |tool - published|
  std::string reason;
};

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string Signed(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%+.3g", v);
  return buf;
}

tarvex_lug_joint_result Check(const tarvex_lug_joint_inputs& j) {
  return tarvex_lug_joint_check(&j);
}

std::vector<Row> JointExample() {
  using tarvex_test::PublishedJoint;
  const tarvex_lug_joint_inputs given = PublishedJoint();
  const tarvex_lug_joint_result r = Check(given);
  tarvex_lug_joint_inputs one = given;
  one.peaking_mode = TARVEX_LUG_PEAKING_ONE;
  const tarvex_lug_joint_result r1 = Check(one);
  tarvex_lug_joint_inputs chart = given;
  chart.peaking_mode = TARVEX_LUG_PEAKING_CHART;
  const tarvex_lug_joint_result rc = Check(chart);
  tarvex_lug_joint_inputs soft = given;
  soft.inner_bushing.fcy = 75;
  const tarvex_lug_joint_result rs = Check(soft);
  const auto& c = r.checks;
  const double pu_min = std::fmin(r.inner_lug.shear_bearing.ultimate,
                                  r.inner_lug.net_tension.ultimate);
  return {
      {"inner lug, shear-bearing allowable (kip)", 25.5,
       r.inner_lug.shear_bearing.ultimate, 0.02 * 25.5,
       "bearing factor of this library's curve at e/D 1.154 (" +
           Number(r.inner_lug.record.kbr) + " x a/D 0.654) against the example's "
           "chart reading; 2 %"},
      {"inner lug, net-tension allowable (kip)", 33.1,
       r.inner_lug.net_tension.ultimate, 0.06 * 33.1,
       "the example gives no modulus or elongation: with E 10,300 ksi and 7 % "
       "(ductility ratio " + Number(r.inner_lug.record.ductility_ratio) +
           ") this library reads Kt " + Number(r.inner_lug.record.kt) +
           " at D/W 0.433, the example 0.961; 6 %"},
      {"inner lug, (Pu)min (kip)", 25.5, pu_min, 0.02 * 25.5,
       "the lesser of the two above; the example carries 22.7 forward, a slip "
       "in its arithmetic (25.5 is its own lesser value)"},
      {"pin, double-shear allowable (kip)", 29.45, c[TARVEX_LUG_JOINT_PIN_SHEAR].allowable,
       0.005, "rounding of the published figure"},
      {"pin shear MS", 0.707, c[TARVEX_LUG_JOINT_PIN_SHEAR].margin, 0.0005,
       "rounding to three decimals"},
      {"pin bending arm b with gamma 0.43 (in)", 0.19875, r.pin_bending.arm, 1e-12,
       "exact; the example rounds b to 0.2"},
      {"pin bending moment M with gamma 0.43 (in-kip)", 1.4906,
       c[TARVEX_LUG_JOINT_PIN_BENDING].load, 0.00005, "rounding to five figures"},
      {"pin bending MS with gamma 0.43", 0.289, c[TARVEX_LUG_JOINT_PIN_BENDING].margin,
       0.0005, "rounding to three decimals"},
      {"pin bending MS with gamma 1", -0.051,
       r1.checks[TARVEX_LUG_JOINT_PIN_BENDING].margin, 0.0005,
       "rounding to three decimals"},
      {"peaking factor gamma off the chart (recomputed at (Pu)min 25.5)", 25.5 / (0.65 * 0.5 * 81) / 2.0,
       rc.pin_bending.peaking, 0.01,
       "r = 0.85, on the line gamma = x/2, at x = (Pu)min/(Abr ftu): the value "
       "at the example's consistent (Pu)min 25.5; the example reads 0.43 at "
       "its slip 22.7; the difference is this library's (Pu)min"},
      {"pin bending MS with gamma off the chart (recomputed at (Pu)min 25.5)", 2.21 / (1.15 * 7.5 * (0.145 + 25.5 / (0.65 * 0.5 * 81) / 2.0 * 0.125)) - 1.0,
       rc.checks[TARVEX_LUG_JOINT_PIN_BENDING].margin, 0.01,
       "follows gamma above"},
      {"inner bushing, yield-bearing allowable (kip)", 50.41,
       c[TARVEX_LUG_JOINT_INNER_BUSHING].allowable, 0.005,
       "rounding of the published figure"},
      {"inner bushing MS", 3.38, c[TARVEX_LUG_JOINT_INNER_BUSHING].margin, 0.005,
       "rounding to two decimals"},
      {"inner bushing MS with the example's Fcy 75 ksi", 2.02,
       rs.checks[TARVEX_LUG_JOINT_INNER_BUSHING].margin, 0.005,
       "the example's own value, with the 75 ksi it uses for the 109 ksi "
       "bushing; rounding"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: joint_validation_page <output.md>\n");
    return 2;
  }
  const std::vector<Row> rows = JointExample();
  std::string page =
      "<!-- Written by tests/joint/validation_page.cpp (ctest "
      "validation_page); do not edit: run the test and copy the page it "
      "writes in the build tree. -->\n"
      "# Validation against published worked examples\n\n"
      "Each row is a value of a published worked example, the value this "
      "library gives for the same inputs, their difference (tool minus "
      "published), the tolerance a test holds the difference to, and the "
      "reason for it. A value that moves beyond its tolerance fails the "
      "build's tests.\n\n"
      "## Double-shear pin joint: axial load, bushed inner lug\n\n"
      "The published clevis example of the lug method: 15 kip ultimate at 0 "
      "degrees, fitting factor 1.15; inner lug t2 0.5 in, W 1.5 in, e 0.75 "
      "in with a bushing of outside diameter 0.65 in and Fcy 109 ksi; outer "
      "lugs t1 0.25 in; gap 0.02 in; pin D 0.5 in, Fsu 75 ksi, Mult 2.21 "
      "in-kip; lugs Ftu/Fty 81/72 ksi. The example's own arithmetic has "
      "slips; the published column holds its values recomputed consistently "
      "where it slips, and says so. The example gives no outline for the "
      "outer lugs and no modulus or elongation: the outer lugs take the inner "
      "lug's outline and the material E 10,300 ksi with 7 % elongation.\n\n"
      "| quantity | published | tool | difference | tolerance | reason |\n"
      "|---|---:|---:|---:|---:|---|\n";
  int failures = 0;
  for (const Row& row : rows) {
    const double difference = row.tool - row.published;
    const bool within = std::fabs(difference) <= row.tolerance;
    if (!within) {
      std::fprintf(stderr, "beyond tolerance: %s: published %.6g, tool %.6g\n",
                   row.quantity.c_str(), row.published, row.tool);
      ++failures;
    }
    page += "| " + row.quantity + " | " + Number(row.published) + " | " +
            Number(row.tool) + " | " + Signed(difference) + " | " +
            Number(row.tolerance) + " | " + row.reason + " |\n";
  }
  page +=
      "\n## The lug alone\n\n"
      "The lug rows above are the only published lug values on this page: "
      "the inner lug of the joint example, whose (Pu)min enters the peaking "
      "factor and the yield check.\n";
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fputs(page.c_str(), out) < 0 ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
