// Unit systems, exact conversion factors and values written with a unit.
#include "units.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <numeric>

#include "lug_input.h"
#include "tarvex/lug_fields.h"

namespace tarvex_cli {

namespace {

// 4.4482216152605 N per pound-force, as 44482216152605 / 10^13.
constexpr std::int64_t kLbfNum = 44482216152605;
constexpr std::int64_t kLbfDen = 10000000000000;

// Reference units: mm, N, MPa (N/mm^2), degree. psi = lbf / in^2 =
// kLbfNum / kLbfDen N / (25.4 mm)^2 = kLbfNum / (kLbfDen x 645.16) MPa.
constexpr std::array<Unit, 19> kUnits{{
    {"mm", UnitKind::kLength, 1, 1},
    {"cm", UnitKind::kLength, 10, 1},
    {"m", UnitKind::kLength, 1000, 1},
    {"in", UnitKind::kLength, 254, 10},
    {"ft", UnitKind::kLength, 3048, 10},
    {"N", UnitKind::kForce, 1, 1},
    {"daN", UnitKind::kForce, 10, 1},
    {"kN", UnitKind::kForce, 1000, 1},
    {"lbf", UnitKind::kForce, kLbfNum, kLbfDen},
    {"kip", UnitKind::kForce, kLbfNum, kLbfDen / 1000},
    {"Pa", UnitKind::kStress, 1, 1000000},
    {"kPa", UnitKind::kStress, 1, 1000},
    {"MPa", UnitKind::kStress, 1, 1},
    {"N/mm2", UnitKind::kStress, 1, 1},
    {"N/mm^2", UnitKind::kStress, 1, 1},
    {"GPa", UnitKind::kStress, 1000, 1},
    {"psi", UnitKind::kStress, kLbfNum, kLbfDen / 100 * 64516},
    {"ksi", UnitKind::kStress, kLbfNum, kLbfDen / 100000 * 64516},
    {"deg", UnitKind::kAngle, 1, 1},
}};
constexpr Unit kPercentUnit{"%", UnitKind::kPercent, 1, 1};

// Products of two or three factors' numerators exceed 64 bits before they
// are reduced.
__extension__ typedef __int128 Wide;

struct Ratio {
  Wide num;
  Wide den;
};

Wide Gcd(Wide a, Wide b) {
  while (b != 0) {
    const Wide t = a % b;
    a = b;
    b = t;
  }
  return a;
}

Ratio Reduced(Wide num, Wide den) {
  const Wide g = Gcd(num, den);
  return {num / g, den / g};
}

// value x num / den, rounded once when either is 1.
double Apply(double value, Ratio r) {
  const double num = static_cast<double>(r.num);
  const double den = static_cast<double>(r.den);
  if (r.den == 1) return r.num == 1 ? value : value * num;
  if (r.num == 1) return value / den;
  return value * num / den;
}

// The size of the consistent force unit, stress x length^2, over the
// declared one, as a ratio.
Ratio ConsistentOverDeclared(const UnitSystem& s) {
  // stress x length^2 in N: (sn/sd) x (ln/ld)^2; declared force fn/fd N.
  const Wide num = static_cast<Wide>(s.stress->num) * s.length->num * s.length->num *
                       s.force->den;
  const Wide den = static_cast<Wide>(s.stress->den) * s.length->den * s.length->den *
                       s.force->num;
  return Reduced(num, den);
}

UnitKind FromFieldUnit(std::string_view unit) {
  if (unit == "STRESS") return UnitKind::kStress;
  if (unit == "FORCE") return UnitKind::kForce;
  if (unit == "LENGTH") return UnitKind::kLength;
  if (unit == "ANGLE") return UnitKind::kAngle;
  if (unit == "PERCENT") return UnitKind::kPercent;
  if (unit == "SWITCH") return UnitKind::kSwitch;
  if (unit == "CODE") return UnitKind::kCode;
  return UnitKind::kDimensionless;
}

#define TARVEX_INPUT_UNIT(name, type, group, unit, required, default_value, meaning) #unit,
constexpr std::array<std::string_view, TARVEX_LUG_INPUT_COUNT> kInputUnits{
    TARVEX_LUG_INPUT_LIST(TARVEX_INPUT_UNIT)};
#undef TARVEX_INPUT_UNIT
#define TARVEX_RECORD_UNIT(name, type, unit, meaning) #unit,
constexpr std::array<std::string_view, TARVEX_LUG_RECORD_COUNT> kRecordUnits{
    TARVEX_LUG_RECORD_LIST(TARVEX_RECORD_UNIT)};
#undef TARVEX_RECORD_UNIT

const Unit& UnitOf(std::string_view symbol, UnitKind kind, std::string_view where) {
  const Unit* u = FindUnit(symbol);
  if (!u) throw BadInput(fmt::format("{}: unknown unit \"{}\"", where, symbol));
  if (u->kind != kind) {
    throw BadInput(fmt::format("{}: \"{}\" is a unit of {}, not of {}", where, symbol,
                               UnitKindName(u->kind), UnitKindName(kind)));
  }
  return *u;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string_view UnitKindName(UnitKind kind) {
  switch (kind) {
    case UnitKind::kLength: return "length";
    case UnitKind::kForce: return "force";
    case UnitKind::kStress: return "stress";
    case UnitKind::kAngle: return "angle";
    case UnitKind::kDimensionless: return "dimensionless";
    case UnitKind::kPercent: return "percent";
    case UnitKind::kSwitch: return "switch";
    case UnitKind::kCode: return "code";
  }
  return "dimensionless";
}

UnitKind InputUnitKind(std::size_t i) { return FromFieldUnit(kInputUnits.at(i)); }
UnitKind RecordUnitKind(std::size_t i) { return FromFieldUnit(kRecordUnits.at(i)); }

const Unit* FindUnit(std::string_view symbol) {
  if (symbol == "%") return &kPercentUnit;
  if (symbol == "°") return &kUnits.back();
  for (const Unit& u : kUnits) {
    if (u.symbol == symbol) return &u;
  }
  return nullptr;
}

std::string_view UnitSystem::Symbol(UnitKind kind) const {
  switch (kind) {
    case UnitKind::kLength: return length ? length->symbol : "";
    case UnitKind::kForce: return force ? force->symbol : "";
    case UnitKind::kStress: return stress ? stress->symbol : "";
    case UnitKind::kAngle: return "deg";
    case UnitKind::kPercent: return "%";
    default: return "";
  }
}

UnitSystem ParseUnitSystem(std::string_view text, std::string_view where) {
  static constexpr std::array<std::array<std::string_view, 4>, 4> kNamed{{
      {"in-lbf-psi", "in", "lbf", "psi"},
      {"in-kip-ksi", "in", "kip", "ksi"},
      {"mm-N-MPa", "mm", "N", "MPa"},
      {"m-N-Pa", "m", "N", "Pa"},
  }};
  UnitSystem s;
  s.name = std::string(text);
  for (const auto& named : kNamed) {
    if (text == named[0]) {
      s.length = FindUnit(named[1]);
      s.force = FindUnit(named[2]);
      s.stress = FindUnit(named[3]);
      return s;
    }
  }
  if (text.find('=') == std::string_view::npos) {
    throw BadInput(fmt::format(
        "{}: unknown unit system \"{}\" (in-lbf-psi, in-kip-ksi, mm-N-MPa, m-N-Pa, or "
        "length=U,force=U,stress=U)",
        where, text));
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto eq = item.find('=');
    const std::string_view quantity = Trim(item.substr(0, eq));
    const std::string_view symbol =
        eq == std::string_view::npos ? std::string_view{} : Trim(item.substr(eq + 1));
    const Unit** slot = nullptr;
    UnitKind kind = UnitKind::kLength;
    if (quantity == "length") {
      slot = &s.length;
    } else if (quantity == "force") {
      slot = &s.force;
      kind = UnitKind::kForce;
    } else if (quantity == "stress") {
      slot = &s.stress;
      kind = UnitKind::kStress;
    } else {
      throw BadInput(fmt::format("{}: \"{}\" is not length, force or stress", where, item));
    }
    if (*slot) throw BadInput(fmt::format("{}: {} is given twice", where, quantity));
    *slot = &UnitOf(symbol, kind, fmt::format("{}, {}", where, quantity));
  }
  for (const auto& [slot, quantity] :
       {std::pair{s.length, "length"}, {s.force, "force"}, {s.stress, "stress"}}) {
    if (!slot) throw BadInput(fmt::format("{}: no unit for {}", where, quantity));
  }
  return s;
}

double Convert(double value, const Unit& from, const Unit& to) {
  return Apply(value, Reduced(static_cast<Wide>(from.num) * to.den,
                              static_cast<Wide>(from.den) * to.num));
}

double ForceToAnalysis(double value, const UnitSystem& system) {
  const Ratio r = ConsistentOverDeclared(system);
  return Apply(value, {r.den, r.num});
}

double ForceFromAnalysis(double value, const UnitSystem& system) {
  return Apply(value, ConsistentOverDeclared(system));
}

void ToAnalysisUnits(tarvex_lug_inputs& inputs, const UnitSystem& system) {
  for (double* load : {&inputs.load_magnitude_in, &inputs.load_axial_in,
                       &inputs.load_transverse_in}) {
    *load = ForceToAnalysis(*load, system);
  }
}

std::optional<double> ParseValueWithUnit(std::string_view text, UnitKind kind,
                                         const UnitSystem* system, std::string_view where,
                                         bool (*parse_number)(std::string_view, double&)) {
  text = Trim(text);
  double value = 0;
  if (parse_number(text, value)) return value;
  std::string_view number;
  std::string_view symbol;
  SplitUnitSuffix(text, number, symbol);
  if (symbol.empty() || !parse_number(number, value)) return std::nullopt;
  const Unit* unit = FindUnit(symbol);
  if (!unit) throw BadInput(fmt::format("{}: unknown unit \"{}\" in \"{}\"", where, symbol, text));
  if (!system) {
    throw BadInput(fmt::format("{}: \"{}\" carries a unit, but no unit system is declared "
                               "(--units or the key \"units\")",
                               where, text));
  }
  if (unit->kind != kind) {
    throw BadInput(fmt::format("{}: \"{}\" is a unit of {}; this input is {}", where, symbol,
                               UnitKindName(unit->kind), UnitKindName(kind)));
  }
  switch (kind) {
    case UnitKind::kLength: return Convert(value, *unit, *system->length);
    case UnitKind::kForce: return Convert(value, *unit, *system->force);
    case UnitKind::kStress: return Convert(value, *unit, *system->stress);
    default: return value;  // degrees and percent are the only units of their kinds
  }
}

void SplitUnitSuffix(std::string_view text, std::string_view& number, std::string_view& symbol) {
  text = Trim(text);
  // A known symbol that ends in a digit ("N/mm2") is taken whole.
  for (const Unit& u : kUnits) {
    if (u.symbol.back() >= '0' && u.symbol.back() <= '9' && text.ends_with(u.symbol)) {
      number = Trim(text.substr(0, text.size() - u.symbol.size()));
      symbol = u.symbol;
      return;
    }
  }
  // Else the unit is what follows the number: the last run of characters
  // that are not part of a decimal number, after optional blanks. "1e3 mm":
  // an exponent's letter stays with the number; the unit starts at the first
  // letter, '%' or '°' after the last digit.
  std::size_t split = text.size();
  while (split > 0) {
    const char ch = text[split - 1];
    if ((ch >= '0' && ch <= '9') || ch == '.') break;
    --split;
  }
  number = Trim(text.substr(0, split));
  symbol = Trim(text.substr(split));
}

HeaderUnit SplitHeaderUnit(std::string_view header) {
  header = Trim(header);
  const auto open = header.find('[');
  if (open == std::string_view::npos || header.back() != ']') return {header, {}};
  return {Trim(header.substr(0, open)), Trim(header.substr(open + 1, header.size() - open - 2))};
}

}  // namespace tarvex_cli
