// Unit systems, exact conversion factors and values written with a unit.
#include "tarvex/lug_units.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// 4.4482216152605 N per pound-force, as 44482216152605 / 10^13.
constexpr std::int64_t kLbfNum = 44482216152605;
// A power of ten, so the table's divisions by 100, 1000 and 100000 leave no remainder. Dividing by
// 100 also turns the factor 645.16 into the whole number 64516.
constexpr std::int64_t kLbfDen = 10000000000000;

// Reference units: mm, N, MPa (N/mm^2), degree, percent. psi = lbf / in^2 =
// kLbfNum / kLbfDen N / (25.4 mm)^2 = kLbfNum / (kLbfDen x 645.16) MPa.
constexpr std::array<tarvex_lug_unit, 21> kUnits{{
    {"mm", TARVEX_LUG_UNIT_LENGTH, 1, 1},
    {"cm", TARVEX_LUG_UNIT_LENGTH, 10, 1},
    {"m", TARVEX_LUG_UNIT_LENGTH, 1000, 1},
    {"in", TARVEX_LUG_UNIT_LENGTH, 254, 10},
    {"ft", TARVEX_LUG_UNIT_LENGTH, 3048, 10},
    {"N", TARVEX_LUG_UNIT_FORCE, 1, 1},
    {"daN", TARVEX_LUG_UNIT_FORCE, 10, 1},
    {"kN", TARVEX_LUG_UNIT_FORCE, 1000, 1},
    {"lbf", TARVEX_LUG_UNIT_FORCE, kLbfNum, kLbfDen},
    {"kip", TARVEX_LUG_UNIT_FORCE, kLbfNum, kLbfDen / 1000},
    {"Pa", TARVEX_LUG_UNIT_STRESS, 1, 1000000},
    {"kPa", TARVEX_LUG_UNIT_STRESS, 1, 1000},
    {"MPa", TARVEX_LUG_UNIT_STRESS, 1, 1},
    {"N/mm2", TARVEX_LUG_UNIT_STRESS, 1, 1},
    {"N/mm^2", TARVEX_LUG_UNIT_STRESS, 1, 1},
    {"GPa", TARVEX_LUG_UNIT_STRESS, 1000, 1},
    {"psi", TARVEX_LUG_UNIT_STRESS, kLbfNum, kLbfDen / 100 * 64516},
    {"ksi", TARVEX_LUG_UNIT_STRESS, kLbfNum, kLbfDen / 100000 * 64516},
    {"deg", TARVEX_LUG_UNIT_ANGLE, 1, 1},
    {"\u00b0", TARVEX_LUG_UNIT_ANGLE, 1, 1},
    {"%", TARVEX_LUG_UNIT_PERCENT, 1, 1},
}};

// Products of two or three factors' numerators exceed 64 bits before they
// are reduced.
__extension__ typedef __int128 Wide;

// Both parts are positive, as are the table's factors, so no sign handling is needed.
struct Ratio {
  Wide num;
  Wide den;
};

// Euclid's method: 254 and 10 go through remainders 4, 2 and 0, giving 2. The order of the
// arguments does not matter, as a first pass with a < b only swaps them.
Wide Gcd(Wide a, Wide b) {
  while (b != 0) {
    const Wide t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// Lowest terms matter beyond size: Apply looks for a 1 in either part to avoid a second rounding.
Ratio Reduced(Wide num, Wide den) {
  const Wide g = Gcd(num, den);
  return {num / g, den / g};
}

// value x num / den, rounded once when either is 1.
double Apply(double value, Ratio r) {
  const double num = static_cast<double>(r.num);
  const double den = static_cast<double>(r.den);
  // Equal units reduce to 1/1 and give the value back bit for bit.
  if (r.den == 1) return r.num == 1 ? value : value * num;
  // Divides instead of multiplying by a reciprocal, which is often inexact: 1/12 has no exact
  // double, but 30 / 12 is exactly 2.5.
  if (r.num == 1) return value / den;
  return value * num / den;
}

// The size of the consistent force unit, stress x length^2, over the
// declared one, as a ratio.
Ratio ConsistentOverDeclared(const tarvex_lug_units& s) {
  // stress x length^2 in N: (sn/sd) x (ln/ld)^2; declared force fn/fd N.
  const Wide num = static_cast<Wide>(s.stress->num) * s.length->num * s.length->num *
                   s.force->den;
  // The cast on the first factor makes the whole product 128 bits wide. For in, lbf and ksi the
  // consistent force is 1 ksi x 1 in^2 = 1000 lbf, so the ratio reduces to 1000/1; for in, kip and
  // ksi it is 1/1.
  const Wide den = static_cast<Wide>(s.stress->den) * s.length->den * s.length->den *
                   s.force->num;
  return Reduced(num, den);
}

// Only the view shrinks; its data still points into the caller's text, which lets Fault report a
// position there. Blank text becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Passes the status through so that callers can return it directly. The reported part is not
// null-terminated in general, hence the length, and its pointer is null for the symbol of an item
// without '='.
int32_t Fault(int32_t status, std::string_view part, const char** at, size_t* at_length) {
  if (at != nullptr) *at = part.data();
  if (at_length != nullptr) *at_length = part.size();
  return status;
}

}  // namespace

extern "C" {

// Compares the whole symbol, case included, over exactly length characters, so no terminator is
// needed. The result points into the static table and stays valid.
const tarvex_lug_unit* tarvex_lug_unit_find(const char* symbol, size_t length) {
  if (symbol == nullptr) return nullptr;
  const std::string_view text(symbol, length);
  for (const tarvex_lug_unit& u : kUnits) {
    if (text == u.symbol) return &u;
  }
  return nullptr;
}

// Null past the end lets a caller list the units by counting up from 0.
const tarvex_lug_unit* tarvex_lug_unit_at(size_t i) {
  return i < kUnits.size() ? &kUnits[i] : nullptr;
}

// Takes a named system or a list such as "length=in, force=lbf, stress=psi" in any order. out is
// written only on success, and at and at_length only on failure.
int32_t tarvex_lug_units_parse(const char* text_data, size_t length, tarvex_lug_units* out,
                               const char** at, size_t* at_length) {
  static constexpr std::array<std::array<std::string_view, 4>, 4> kNamed{{
      {"in-lbf-psi", "in", "lbf", "psi"},
      {"in-kip-ksi", "in", "kip", "ksi"},
      {"mm-N-MPa", "mm", "N", "MPa"},
      {"m-N-Pa", "m", "N", "Pa"},
  }};
  // Null text is read as empty whatever the length says, and then ends as an unknown system.
  const std::string_view text(text_data == nullptr ? "" : text_data,
                              text_data == nullptr ? 0 : length);
  tarvex_lug_units s{nullptr, nullptr, nullptr};
  auto find = [](std::string_view symbol) {
    return tarvex_lug_unit_find(symbol.data(), symbol.size());
  };
  for (const auto& named : kNamed) {
    if (text == named[0]) {
      s = {find(named[1]), find(named[2]), find(named[3])};
      if (out != nullptr) *out = s;
      return TARVEX_LUG_UNITS_OK;
    }
  }
  if (text.find('=') == std::string_view::npos) {
    return Fault(TARVEX_LUG_UNITS_UNKNOWN_SYSTEM, text, at, at_length);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    // Without a comma, substr takes all that is left. A comma at the very end leaves nothing and
    // is accepted, while two commas in a row give an empty item, which is not a quantity.
    const auto comma = rest.find(',');
    const std::string_view item = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto eq = item.find('=');
    const std::string_view quantity = Trim(item.substr(0, eq));
    const std::string_view symbol =
        eq == std::string_view::npos ? std::string_view{} : Trim(item.substr(eq + 1));
    // Points at the member to fill, so the checks and the assignment below serve all three
    // quantities.
    const tarvex_lug_unit** slot = nullptr;
    int32_t kind = TARVEX_LUG_UNIT_LENGTH;
    if (quantity == "length") {
      slot = &s.length;
    } else if (quantity == "force") {
      slot = &s.force;
      kind = TARVEX_LUG_UNIT_FORCE;
    } else if (quantity == "stress") {
      slot = &s.stress;
      kind = TARVEX_LUG_UNIT_STRESS;
    } else {
      return Fault(TARVEX_LUG_UNITS_NOT_A_QUANTITY, item, at, at_length);
    }
    // Comes before the symbol is looked up, so a repeated quantity is reported as such even when
    // its unit is also unknown.
    if (*slot != nullptr) return Fault(TARVEX_LUG_UNITS_TWICE, quantity, at, at_length);
    const tarvex_lug_unit* unit = find(symbol);
    if (unit == nullptr) return Fault(TARVEX_LUG_UNITS_UNKNOWN_UNIT, symbol, at, at_length);
    // Stops a known unit in the wrong place, such as length=psi.
    if (unit->kind != kind) return Fault(TARVEX_LUG_UNITS_WRONG_KIND, symbol, at, at_length);
    *slot = unit;
  }
  // Reports the first gap in this fixed order. The name reported is a literal here, not a part of
  // the caller's text.
  for (const auto& [slot, quantity] : {std::pair<const tarvex_lug_unit*, std::string_view>{
                                           s.length, "length"},
                                       {s.force, "force"},
                                       {s.stress, "stress"}}) {
    if (slot == nullptr) return Fault(TARVEX_LUG_UNITS_MISSING, quantity, at, at_length);
  }
  if (out != nullptr) *out = s;
  return TARVEX_LUG_UNITS_OK;
}

// The kinds are not compared, so the caller must pass two units of one kind. Inches to feet is
// (254 x 10) / (10 x 3048), which reduces to 1/12. With either unit null the value comes back
// unchanged.
double tarvex_lug_unit_convert(double value, const tarvex_lug_unit* from,
                               const tarvex_lug_unit* to) {
  if (from == nullptr || to == nullptr) return value;
  return Apply(value, Reduced(static_cast<Wide>(from->num) * to->den,
                              static_cast<Wide>(from->den) * to->num));
}

double tarvex_lug_force_to_analysis(double value, const tarvex_lug_units* s) {
  if (s == nullptr || !s->length || !s->force || !s->stress) return value;
  const Ratio r = ConsistentOverDeclared(*s);
  // The ratio is turned over: with in, lbf and ksi, 5000 lbf becomes 5000 / 1000 = 5 in the
  // analysis. It is already reduced, so Apply still sees any 1.
  return Apply(value, {r.den, r.num});
}

// The inverse of the function above, with the same unchanged value for an incomplete system.
double tarvex_lug_force_from_analysis(double value, const tarvex_lug_units* s) {
  if (s == nullptr || !s->length || !s->force || !s->stress) return value;
  return Apply(value, ConsistentOverDeclared(*s));
}

const tarvex_lug_unit* tarvex_lug_units_of_kind(const tarvex_lug_units* s, int32_t kind) {
  switch (kind) {
    case TARVEX_LUG_UNIT_LENGTH: return s != nullptr ? s->length : nullptr;
    case TARVEX_LUG_UNIT_FORCE: return s != nullptr ? s->force : nullptr;
    case TARVEX_LUG_UNIT_STRESS: return s != nullptr ? s->stress : nullptr;
    // These two kinds do not depend on the system, so they are answered even when s is null. The
    // indices are places in kUnits ("deg" and "%") and must be changed if a unit is inserted
    // before them.
    case TARVEX_LUG_UNIT_ANGLE: return &kUnits[18];
    case TARVEX_LUG_UNIT_PERCENT: return &kUnits[20];
    default: return nullptr;
  }
}

// Both results are offsets into the text as passed, leading blanks included: " 12.5 mm" gives a
// number length of 5 and a symbol start of 6. Nothing is checked for being a number or a known
// unit.
void tarvex_lug_unit_split(const char* text_data, size_t length, size_t* number_length,
                           size_t* symbol_start) {
  const std::string_view all(text_data == nullptr ? "" : text_data,
                             text_data == nullptr ? 0 : length);
  // Blanks at either end are not part of either.
  std::size_t begin = 0;
  std::size_t end = all.size();
  while (begin < end && (all[begin] == ' ' || all[begin] == '\t')) ++begin;
  while (end > begin && (all[end - 1] == ' ' || all[end - 1] == '\t')) --end;
  const std::string_view text = all.substr(begin, end - begin);
  std::size_t split = text.size();
  bool found = false;
  // A known symbol that ends in a digit ("N/mm2") is taken whole.
  for (const tarvex_lug_unit& u : kUnits) {
    const std::string_view symbol(u.symbol);
    const char last = symbol.back();
    // Without this, the scan below would stop at once on the final 2 of "5 N/mm2" and leave the
    // symbol empty.
    if (last >= '0' && last <= '9' && text.ends_with(symbol)) {
      split = text.size() - symbol.size();
      found = true;
      break;
    }
  }
  // Else the symbol is what follows the last digit or point.
  while (!found && split > 0) {
    const char ch = text[split - 1];
    // Text ending in a digit keeps split at the end, so the symbol is empty; text with no digit or
    // point brings it to 0, so the number is empty.
    if ((ch >= '0' && ch <= '9') || ch == '.') break;
    --split;
  }
  // Blanks between the parts lie before split after a table match, but after it when the scan
  // stopped on a digit. Hence one loop trims each side.
  std::size_t number_end = split;
  while (number_end > 0 && (text[number_end - 1] == ' ' || text[number_end - 1] == '\t')) {
    --number_end;
  }
  std::size_t symbol_begin = split;
  while (symbol_begin < text.size() && (text[symbol_begin] == ' ' || text[symbol_begin] == '\t')) {
    ++symbol_begin;
  }
  // Adding begin turns offsets within the trimmed text back into offsets within the caller's.
  if (number_length != nullptr) *number_length = begin + number_end;
  if (symbol_start != nullptr) *symbol_start = begin + symbol_begin;
}

}  // extern "C"
