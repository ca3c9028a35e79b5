// tarvex-lug: the 38 inputs and the 65 record fields as C++ compile-time
// tables, generated from the one list of lug_fields.h.
//
// kInputEntries[i] is input i of the positional call and of tarvex_lug_inputs;
// kRecordEntries[i] is slot i of the record. Each entry names the member it
// stands for, so that a reader, writer or test walks the structs by table
// instead of by a list of its own:
//
//   for (const Tarvex::InputEntry& f : Tarvex::kInputEntries)
//     if (f.real != nullptr) std::printf("%s = %g\n", f.name.data(), in.*f.real);
//
// Names are NUL-terminated (they point at string literals).
#ifndef TARVEX_LUG_FIELDS_HPP
#define TARVEX_LUG_FIELDS_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.h"

namespace Tarvex {

// How the inputs are grouped (in help texts and reports).
enum class FieldGroup : std::int32_t {
  kMaterial,
  kMultipliers,    // strength multipliers on the allowables
  kOutline,
  kMarginFactors,
  kLoad,
  kAdjustments,
  kModes,
  kCallerSection,  // read in geometry_mode 1
  kCallerFactors,  // read in k_override_mode 1
};

// Which consistent unit a value is in; nothing is converted.
enum class UnitKind : std::int32_t {
  kStress,   // strength
  kForce,    // load (strength x length squared)
  kLength,
  kAngle,    // degrees
  kPercent,
  kNone,     // a pure number
  kSwitch,   // an integer mode
  kCode,     // a code of lug_codes.h held in a double
};

// One input. Exactly one of real and integer is set.
struct InputEntry {
  std::string_view name;
  std::size_t position;                      // in the positional call
  double tarvex_lug_inputs::*real;           // null for a switch
  std::int32_t tarvex_lug_inputs::*integer;  // null for a double
  FieldGroup group;
  UnitKind unit;
  bool required;         // no default: tarvex_lug_default_inputs gives NaN
  double default_value;  // the default when not required (0 when required)
  std::string_view meaning;
};

// One record field, as a member of the C record and of the C++ record (the
// two share their layout). Exactly one of each pair is set.
struct RecordEntry {
  std::string_view name;
  std::size_t position;  // slot in the record
  double tarvex_lug_result::*real;
  std::int32_t tarvex_lug_result::*integer;  // load_mode only
  double LugBearTarvex::lug_data::*data_real;
  std::int32_t LugBearTarvex::lug_data::*data_integer;
  UnitKind unit;
  std::string_view meaning;
};

namespace field_tokens {

// The bare words of the list in lug_fields.h, as the values they stand for.
inline constexpr FieldGroup MATERIAL = FieldGroup::kMaterial;
inline constexpr FieldGroup MULTIPLIERS = FieldGroup::kMultipliers;
inline constexpr FieldGroup OUTLINE = FieldGroup::kOutline;
inline constexpr FieldGroup MARGIN_FACTORS = FieldGroup::kMarginFactors;
inline constexpr FieldGroup LOAD = FieldGroup::kLoad;
inline constexpr FieldGroup ADJUSTMENTS = FieldGroup::kAdjustments;
inline constexpr FieldGroup MODES = FieldGroup::kModes;
inline constexpr FieldGroup CALLER_SECTION = FieldGroup::kCallerSection;
inline constexpr FieldGroup CALLER_FACTORS = FieldGroup::kCallerFactors;
inline constexpr UnitKind STRESS = UnitKind::kStress;
inline constexpr UnitKind FORCE = UnitKind::kForce;
inline constexpr UnitKind LENGTH = UnitKind::kLength;
inline constexpr UnitKind ANGLE = UnitKind::kAngle;
inline constexpr UnitKind PERCENT = UnitKind::kPercent;
inline constexpr UnitKind NONE = UnitKind::kNone;
inline constexpr UnitKind SWITCH = UnitKind::kSwitch;
inline constexpr UnitKind CODE = UnitKind::kCode;

using Inputs = tarvex_lug_inputs;
using Result = tarvex_lug_result;
using Data = LugBearTarvex::lug_data;

constexpr InputEntry Input(std::string_view name, double Inputs::*m,
                          FieldGroup g, UnitKind u, int required, double d,
                          std::string_view meaning) {
  return {name, 0, m, nullptr, g, u, required != 0, d, meaning};
}
constexpr InputEntry Input(std::string_view name, std::int32_t Inputs::*m,
                          FieldGroup g, UnitKind u, int required, double d,
                          std::string_view meaning) {
  return {name, 0, nullptr, m, g, u, required != 0, d, meaning};
}
constexpr RecordEntry Field(std::string_view name, double Result::*m,
                           double Data::*dm, UnitKind u,
                           std::string_view meaning) {
  return {name, 0, m, nullptr, dm, nullptr, u, meaning};
}
constexpr RecordEntry Field(std::string_view name, std::int32_t Result::*m,
                           std::int32_t Data::*dm, UnitKind u,
                           std::string_view meaning) {
  return {name, 0, nullptr, m, nullptr, dm, u, meaning};
}

template <typename Entry, std::size_t N>
constexpr std::array<Entry, N> Numbered(std::array<Entry, N> entries) {
  for (std::size_t i = 0; i < N; ++i) entries[i].position = i;
  return entries;
}

}  // namespace field_tokens

#define TARVEX_LUG_INPUT_ENTRY(name, type, group, unit, required, def, meaning) \
  field_tokens::Input(#name, &tarvex_lug_inputs::name, field_tokens::group,   \
                      field_tokens::unit, required, def, meaning),
#define TARVEX_LUG_RECORD_ENTRY(name, type, unit, meaning)                   \
  field_tokens::Field(#name, &tarvex_lug_result::name,                     \
                      &LugBearTarvex::lug_data::name, field_tokens::unit,  \
                      meaning),

// The 38 inputs in the order of the positional call.
inline constexpr std::array<InputEntry, TARVEX_LUG_INPUT_COUNT> kInputEntries =
    field_tokens::Numbered(std::array<InputEntry, TARVEX_LUG_INPUT_COUNT>{
        {TARVEX_LUG_INPUT_LIST(TARVEX_LUG_INPUT_ENTRY)}});

// The 65 record fields in record order.
inline constexpr std::array<RecordEntry, TARVEX_LUG_RECORD_COUNT> kRecordEntries =
    field_tokens::Numbered(std::array<RecordEntry, TARVEX_LUG_RECORD_COUNT>{
        {TARVEX_LUG_RECORD_LIST(TARVEX_LUG_RECORD_ENTRY)}});

#undef TARVEX_LUG_INPUT_ENTRY
#undef TARVEX_LUG_RECORD_ENTRY

// The position of an input or record field by name, or the table's size
// when there is none.
constexpr std::size_t InputPosition(std::string_view name) noexcept {
  for (const InputEntry& f : kInputEntries) {
    if (f.name == name) return f.position;
  }
  return kInputEntries.size();
}
constexpr std::size_t RecordPosition(std::string_view name) noexcept {
  for (const RecordEntry& f : kRecordEntries) {
    if (f.name == name) return f.position;
  }
  return kRecordEntries.size();
}

}  // namespace Tarvex

#endif  // TARVEX_LUG_FIELDS_HPP
