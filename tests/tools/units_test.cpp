// Units at the tool's edge: exact factors, systems, values written with a
// unit, and the errors that name what was wrong. The SHA-256 of the sheet's
// title block against the published test vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lug_input.h"
#include "sha256.h"
#include "tarvex/lug_fields.h"
#include "units.h"

namespace tarvex_cli {
namespace {

bool Number(std::string_view text, double& value) { return ParseReal(text, value); }

double Value(std::string_view text, UnitKind kind, const UnitSystem& system) {
  return ParseValueWithUnit(text, kind, &system, "key \"x\"", Number).value();
}

TEST(Units, ExactDefinitionsRoundOnce) {
  const Unit& in = *FindUnit("in");
  const Unit& mm = *FindUnit("mm");
  const Unit& m = *FindUnit("m");
  // Inch to millimetre multiplies by 25.4, back divides by it.
  EXPECT_EQ(Convert(1.0, in, mm), 25.4);
  EXPECT_EQ(Convert(0.5, in, mm), 0.5 * 25.4);
  EXPECT_EQ(Convert(12.7, mm, in), 12.7 / 25.4);
  EXPECT_EQ(Convert(25.4, mm, in), 1.0);
  EXPECT_EQ(Convert(3.0, m, mm), 3000.0);
  // Pound-force and kip: 4.4482216152605 N, 1000 lbf; ksi is exactly 1000 psi.
  EXPECT_EQ(Convert(1.0, *FindUnit("lbf"), *FindUnit("N")), 4.4482216152605);
  EXPECT_EQ(Convert(2.0, *FindUnit("kip"), *FindUnit("lbf")), 2000.0);
  EXPECT_EQ(Convert(66.0, *FindUnit("ksi"), *FindUnit("psi")), 66000.0);
  EXPECT_EQ(Convert(1.0, *FindUnit("MPa"), *FindUnit("Pa")), 1e6);
  EXPECT_EQ(Convert(1.0, *FindUnit("N/mm2"), *FindUnit("MPa")), 1.0);
  // 1 psi = 4.4482216152605 / 645.16 MPa = 6.894757293168361e-3 (a hand
  // division of the exact ratio, to 16 digits).
  EXPECT_NEAR(Convert(1.0, *FindUnit("psi"), *FindUnit("MPa")), 6.894757293168361e-3, 2e-18);
  EXPECT_EQ(FindUnit("MM"), nullptr);
}

TEST(Units, Systems) {
  const UnitSystem us = ParseUnitSystem("in-kip-ksi", "--units");
  EXPECT_EQ(us.Symbol(UnitKind::kLength), "in");
  EXPECT_EQ(us.Symbol(UnitKind::kForce), "kip");
  EXPECT_EQ(us.Symbol(UnitKind::kStress), "ksi");
  EXPECT_EQ(us.Symbol(UnitKind::kAngle), "deg");
  EXPECT_EQ(us.Symbol(UnitKind::kDimensionless), "");
  // The named systems are consistent: loads pass to the analysis untouched.
  for (const char* name : {"in-lbf-psi", "in-kip-ksi", "mm-N-MPa", "m-N-Pa"}) {
    const UnitSystem s = ParseUnitSystem(name, "--units");
    EXPECT_EQ(ForceToAnalysis(0.1, s), 0.1) << name;
    EXPECT_EQ(ForceFromAnalysis(0.1, s), 0.1) << name;
  }
  // MPa x mm^2 is N: a load in kN is analysed in N and written back in kN.
  const UnitSystem mixed = ParseUnitSystem("force=kN, length=mm,stress=MPa", "--units");
  EXPECT_EQ(mixed.Symbol(UnitKind::kForce), "kN");
  EXPECT_EQ(ForceToAnalysis(2.5, mixed), 2500.0);
  EXPECT_EQ(ForceFromAnalysis(2500.0, mixed), 2.5);
}

TEST(Units, BadSystemsNameWhatIsWrong) {
  const struct {
    const char* text;
    const char* message;
  } kCases[] = {
      {"SI", "--units: unknown unit system \"SI\""},
      {"length=mm,force=N", "--units: no unit for stress"},
      {"length=mm,force=N,stress=MPa,length=in", "--units: length is given twice"},
      {"length=mm,force=MPa,stress=MPa", "--units, force: \"MPa\" is a unit of stress, not of force"},
      {"length=furlong,force=N,stress=MPa", "--units, length: unknown unit \"furlong\""},
      {"mass=kg", "--units: \"mass=kg\" is not length, force or stress"},
  };
  for (const auto& c : kCases) {
    try {
      ParseUnitSystem(c.text, "--units");
      ADD_FAILURE() << c.text;
    } catch (const BadInput& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Units, ValuesWithUnits) {
  const UnitSystem mm = ParseUnitSystem("mm-N-MPa", "--units");
  EXPECT_EQ(Value("12.7", UnitKind::kLength, mm), 12.7);
  EXPECT_EQ(Value("0.5 in", UnitKind::kLength, mm), 12.7);
  EXPECT_EQ(Value("-8kip", UnitKind::kForce, mm), -8 * 4448.2216152605);
  EXPECT_EQ(Value("1e3 mm", UnitKind::kLength, mm), 1000.0);
  EXPECT_EQ(Value("10 deg", UnitKind::kAngle, mm), 10.0);
  EXPECT_EQ(Value("5 %", UnitKind::kPercent, mm), 5.0);
  EXPECT_EQ(Value(" 0.3 GPa ", UnitKind::kStress, mm), 300.0);
  EXPECT_TRUE(std::isnan(Value("NaN", UnitKind::kStress, mm)));
  EXPECT_FALSE(ParseValueWithUnit("abc", UnitKind::kLength, &mm, "x", Number).has_value());
}

TEST(Units, BadValuesNameTheKey) {
  const UnitSystem mm = ParseUnitSystem("mm-N-MPa", "--units");
  const struct {
    const char* text;
    UnitKind kind;
    bool system;
    const char* message;
  } kCases[] = {
      {"66 ksi", UnitKind::kLength, true,
       "key \"x\": \"ksi\" is a unit of stress; this input is length"},
      {"0.03 mm", UnitKind::kDimensionless, true, "this input is dimensionless"},
      {"3 furlong", UnitKind::kLength, true, "key \"x\": unknown unit \"furlong\""},
      {"12.7 mm", UnitKind::kLength, false, "key \"x\": \"12.7 mm\" carries a unit, but no unit "
                                            "system is declared"},
  };
  for (const auto& c : kCases) {
    try {
      ParseValueWithUnit(c.text, c.kind, c.system ? &mm : nullptr, "key \"x\"", Number);
      ADD_FAILURE() << c.text;
    } catch (const BadInput& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Units, KindsComeFromTheFieldList) {
  EXPECT_EQ(InputUnitKind(0), UnitKind::kStress);          // ftu
  EXPECT_EQ(InputUnitKind(2), UnitKind::kStress);          // the modulus E
  EXPECT_EQ(InputUnitKind(3), UnitKind::kDimensionless);   // the elongation e
  EXPECT_EQ(InputUnitKind(8), UnitKind::kLength);          // hole_dia
  EXPECT_EQ(InputUnitKind(13), UnitKind::kAngle);          // side_angle_1
  EXPECT_EQ(InputUnitKind(17), UnitKind::kSwitch);         // load_mode
  EXPECT_EQ(InputUnitKind(18), UnitKind::kForce);          // load_magnitude_in
  EXPECT_EQ(InputUnitKind(22), UnitKind::kPercent);        // kbr_adjust_pct
  EXPECT_EQ(RecordUnitKind(41), UnitKind::kForce);         // p_bru
  EXPECT_EQ(RecordUnitKind(42), UnitKind::kCode);          // kbr_regime
}

TEST(Units, HeaderUnits) {
  EXPECT_EQ(SplitHeaderUnit("hole_dia [mm]").name, "hole_dia");
  EXPECT_EQ(SplitHeaderUnit("hole_dia [mm]").unit, "mm");
  EXPECT_EQ(SplitHeaderUnit(" ftu[ksi]").unit, "ksi");
  EXPECT_EQ(SplitHeaderUnit("thickness").unit, "");
}

TEST(Sha256, PublishedVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Lengths at the padding boundary: the tail in one block and in two.
  EXPECT_EQ(Sha256Hex(std::string(55, 'a')),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(Sha256Hex(std::string(64, 'a')),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

// Given in pieces of 1, 44, 87 and 130 bytes, a million 'a's hash as
// given whole.
TEST(Sha256, InPieces) {
  for (std::size_t piece = 1; piece <= 130; piece += 43) {
    Sha256 sha;
    const std::string bytes(1000000, 'a');
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      sha.Update(std::string_view(bytes).substr(at, piece));
    }
    EXPECT_EQ(sha.Hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0")
        << piece;
  }
}

}  // namespace
}  // namespace tarvex_cli
