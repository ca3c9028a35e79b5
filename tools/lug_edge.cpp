// Identity, units and the straight-lug form of a case.
#include "lug_edge.h"
#include "lug_text.h"

#include "lug_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "lug_input.h"
#include "units.h"

namespace tarvex_cli {

namespace {

constexpr std::array<std::pair<std::string_view, EdgeName>, 8> kNames{{
    {"case", EdgeName::kCase},
    {"title", EdgeName::kTitle},
    {"part", EdgeName::kPart},
    {"analyst", EdgeName::kAnalyst},
    {"notes", EdgeName::kNotes},
    {"units", EdgeName::kUnits},
    {"width", EdgeName::kWidth},
    {"edge_distance", EdgeName::kEdgeDistance},
}};

const UnitSystem* g_declared = nullptr;

double Length(const std::string& text, const UnitSystem* units, std::string_view name,
              const std::string& where) {
  const auto value = ParseValueWithUnit(text, UnitKind::kLength, units,
                                        fmt::format("{}: \"{}\"", where, name), ParseReal);
  if (!value) {
    throw BadInput(fmt::format("{}: \"{}\" must be a number (a length), got {}", where, name,
                               Quoted(text)));
  }
  return *value;
}

}  // namespace

EdgeName FindEdgeName(std::string_view name) {
  for (const auto& [text, edge] : kNames) {
    if (text == name) return edge;
  }
  return EdgeName::kNone;
}

std::string_view EdgeNameText(EdgeName name) {
  for (const auto& [text, edge] : kNames) {
    if (edge == name) return text;
  }
  return "";
}

bool IsTextEdge(EdgeName name) {
  return name != EdgeName::kWidth && name != EdgeName::kEdgeDistance;
}

std::size_t EdgeColumn(EdgeName name) { return kInputs.size() + static_cast<std::size_t>(name); }

EdgeName EdgeOfColumn(std::size_t column_input) {
  return column_input < kInputs.size() ? EdgeName::kNone
                                       : static_cast<EdgeName>(column_input - kInputs.size());
}

std::string_view ColumnInputName(std::size_t column_input) {
  return column_input < kInputs.size() ? kInputs[column_input].name
                                       : EdgeNameText(EdgeOfColumn(column_input));
}

bool MarkEdge(CaseEdge& edge, EdgeName name) {
  const unsigned bit = 1u << static_cast<unsigned>(name);
  if (edge.given & bit) return false;
  edge.given |= bit;
  return true;
}

void SetEdge(CaseEdge& edge, EdgeName name, std::string_view text) {
  std::string* slot = nullptr;
  switch (name) {
    case EdgeName::kCase: slot = &edge.case_name; break;
    case EdgeName::kTitle: slot = &edge.title; break;
    case EdgeName::kPart: slot = &edge.part; break;
    case EdgeName::kAnalyst: slot = &edge.analyst; break;
    case EdgeName::kNotes: slot = &edge.notes; break;
    case EdgeName::kUnits: slot = &edge.units; break;
    case EdgeName::kWidth: slot = &edge.width; break;
    case EdgeName::kEdgeDistance: slot = &edge.edge_distance; break;
    case EdgeName::kNone: return;
  }
  slot->assign(text);
}

bool HasUnitSuffix(std::string_view text) {
  text = Trimmed(text);
  double value = 0;
  if (text.empty() || ParseReal(text, value)) return false;
  std::size_t split = text.size();
  while (split > 0 && !((text[split - 1] >= '0' && text[split - 1] <= '9') ||
                        text[split - 1] == '.')) {
    --split;
  }
  if (split == 0 || split == text.size()) return false;
  // A unit symbol is printable: no line break or control character.
  const std::string_view symbol = Trimmed(text.substr(split));
  for (const char ch : symbol) {
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
  }
  return !symbol.empty() && ParseReal(Trimmed(text.substr(0, split)), value);
}

void SetDeclaredUnits(const UnitSystem* system) { g_declared = system; }

const UnitSystem* CaseUnits(const Case& c, const std::string& where, UnitSystem& storage) {
  if (c.edge.units.empty()) return g_declared;
  storage = ParseUnitSystem(c.edge.units, fmt::format("{}: \"units\"", where));
  if (g_declared && (storage.length != g_declared->length || storage.force != g_declared->force ||
                     storage.stress != g_declared->stress)) {
    throw BadInput(fmt::format("{}: \"units\" is {}, but --units declares {}", where,
                               c.edge.units, g_declared->name));
  }
  return &storage;
}

namespace {


// The record's force unit: the declared one, or stress x length^2 when the
// declared one is not consistent with them (the record is in the units the
// analysis ran in).
std::string RecordForce(const UnitSystem& s) {
  if (ForceFromAnalysis(1.0, s) == 1.0) return std::string(s.force->symbol);
  return fmt::format("{}*{}^2", s.stress->symbol, s.length->symbol);
}

const UnitSystem* QuietUnits(const Case& c, UnitSystem& storage) {
  try {
    return CaseUnits(c, "", storage);
  } catch (const BadInput&) {
    return nullptr;  // refused when the case was read
  }
}

}  // namespace

std::string RecordColumn(std::size_t i) {
  const std::string_view name = kRecord[i].name;
  if (!g_declared) return std::string(name);
  const UnitKind kind = RecordUnitKind(i);
  const std::string unit = kind == UnitKind::kForce ? RecordForce(*g_declared)
                                                    : std::string(g_declared->Symbol(kind));
  return unit.empty() ? std::string(name) : fmt::format("{} [{}]", name, unit);
}

namespace {
thread_local const UnitSystem* t_report_units = nullptr;
}  // namespace

ReportUnits::ReportUnits(const Case& c)
    : previous_(t_report_units), storage_(std::make_unique<UnitSystem>()) {
  t_report_units = QuietUnits(c, *storage_);
}

ReportUnits::~ReportUnits() { t_report_units = previous_; }

std::string ValueUnit(std::string_view name) {
  const UnitSystem* s = t_report_units;
  if (!s) return {};
  UnitKind kind = UnitKind::kDimensionless;
  if (const std::size_t i = InputIndex(name); i < kInputs.size()) {
    kind = InputUnitKind(i);
  } else {
    const auto f = std::find_if(kRecord.begin(), kRecord.end(),
                                [&](const RecordField& r) { return r.name == name; });
    if (f == kRecord.end()) return {};
    kind = RecordUnitKind(static_cast<std::size_t>(f - kRecord.begin()));
  }
  if (kind == UnitKind::kForce) return RecordForce(*s);
  return std::string(s->Symbol(kind));
}

std::string EdgeText(const Case& c) {
  std::string out;
  const std::pair<const char*, const std::string*> kText[] = {
      {"Case", &c.edge.case_name}, {"Title", &c.edge.title}, {"Part", &c.edge.part},
      {"Analyst", &c.edge.analyst}, {"Notes", &c.edge.notes}};
  for (const auto& [label, text] : kText) {
    if (!text->empty()) out += fmt::format("{}: {}\n", label, TerminalText(*text));
  }
  UnitSystem storage;
  if (const UnitSystem* s = QuietUnits(c, storage)) {
    out += fmt::format("Units: {} (length {}, force {}, stress {}, angles in degrees)\n",
                       s->name, s->length->symbol, RecordForce(*s), s->stress->symbol);
  }
  return out;
}

std::string EdgeJson(const Case& c, std::string_view separator) {
  std::string out;
  const std::pair<const char*, const std::string*> kText[] = {
      {"case", &c.edge.case_name}, {"title", &c.edge.title}, {"part", &c.edge.part},
      {"analyst", &c.edge.analyst}, {"notes", &c.edge.notes}};
  for (const auto& [key, text] : kText) {
    if (!text->empty()) out += fmt::format("{}\"{}\": {}", separator, key, JsonString(*text));
  }
  UnitSystem storage;
  if (const UnitSystem* s = QuietUnits(c, storage)) {
    out += fmt::format(
        "{}\"units\": {{\"system\": {}, \"length\": {}, \"force\": {}, \"stress\": {}, "
        "\"angle\": \"deg\", \"percent\": \"%\"}}",
        separator, JsonString(s->name), JsonString(s->length->symbol), JsonString(RecordForce(*s)),
        JsonString(s->stress->symbol));
  }
  return out;
}

void ResolveEdge(Case& c, const std::function<std::string()>& where_text) {
  // Where the case is, formed only when a message or a unit needs it.
  std::string formed;
  const auto where = [&]() -> const std::string& {
    if (formed.empty()) formed = where_text();
    return formed;
  };
  UnitSystem storage;
  const UnitSystem* units = CaseUnits(c, c.edge.units.empty() ? std::string() : where(), storage);
  for (const auto& [i, text] : c.edge.with_units) {
    const InputField& f = kInputs[i];
    const auto value = ParseValueWithUnit(text, InputUnitKind(i), units,
                                          fmt::format("{}: \"{}\"", where(), f.name), ParseReal);
    if (!value) {
      throw BadInput(fmt::format("{}: \"{}\" must be a number, got {}", where(), f.name,
                                 Quoted(text)));
    }
    c.inputs.*f.real = *value;
  }
  const bool width = !c.edge.width.empty();
  const bool edge = !c.edge.edge_distance.empty();
  if (width || edge) {
    const std::size_t radius = InputIndex("head_radius");
    const std::size_t offset = InputIndex("hole_offset_axial");
    if (c.given[radius] || c.given[offset]) {
      throw BadInput(fmt::format(
          "{}: the outline is given both as width and edge_distance and as head_radius "
          "and hole_offset_axial: give one form", where()));
    }
    if (!width || !edge) {
      throw BadInput(fmt::format("{}: a straight lug needs both width and edge_distance "
                                 "(only {} is given)", where(), width ? "width" : "edge_distance"));
    }
    // A straight lug: the head circle is as wide as the lug, R = W/2, and the
    // hole sits p = e - R from the head's centre, e being hole centre to end.
    const double w = Length(c.edge.width, units, "width", where());
    const double e = Length(c.edge.edge_distance, units, "edge_distance", where());
    c.inputs.head_radius = w / 2;
    c.inputs.hole_offset_axial = e - c.inputs.head_radius;
    c.given.set(radius);
    c.given.set(offset);
    c.edge.straight = true;
  }
  if (units) ToAnalysisUnits(c.inputs, *units);
}

}  // namespace tarvex_cli
