// The inputs, record fields and codes of the analysis as the Python module
// names them: every name, type, unit kind and default comes from the public
// headers (the X-macro lists of lug_fields.h, the code names of
// lug_codes.h), so the module and its type stubs cannot drift from the
// library.
#ifndef TARVEX_PYTHON_TABLES_H
#define TARVEX_PYTHON_TABLES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tarvex/lug_c.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_fields.h"

namespace tarvex_python {

// One member of tarvex_lug_inputs or tarvex_lug_result: a double or an
// int32 switch.
template <typename Struct>
struct Field {
  constexpr Field(std::string_view name_, double Struct::*m, std::string_view group_,
                  std::string_view unit_, bool required_, double default_value_,
                  std::string_view meaning_)
      : name(name_), real(m), group(group_), unit(unit_), required(required_),
        default_value(default_value_), meaning(meaning_) {}
  constexpr Field(std::string_view name_, std::int32_t Struct::*m, std::string_view group_,
                  std::string_view unit_, bool required_, double default_value_,
                  std::string_view meaning_)
      : name(name_), integer(m), group(group_), unit(unit_), required(required_),
        default_value(default_value_), meaning(meaning_) {}

  bool IsSwitch() const { return integer != nullptr; }

  std::string_view name;
  double Struct::*real = nullptr;            // null for a switch
  std::int32_t Struct::*integer = nullptr;   // null for a double
  std::string_view group;                    // inputs only: MATERIAL, OUTLINE, ...
  std::string_view unit;                     // STRESS, FORCE, LENGTH, ..., CODE
  bool required = false;                     // inputs only: no default
  double default_value = 0;                  // inputs only
  std::string_view meaning;
};

using InputField = Field<tarvex_lug_inputs>;
using RecordField = Field<tarvex_lug_result>;

#define TARVEX_PY_INPUT(name, type, group, unit, required, default_value, meaning) \
  InputField{#name, &tarvex_lug_inputs::name, #group, #unit, (required) != 0,      \
             (default_value), meaning},
inline constexpr std::array<InputField, TARVEX_LUG_INPUT_COUNT> kInputs{
    {TARVEX_LUG_INPUT_LIST(TARVEX_PY_INPUT)}};
#undef TARVEX_PY_INPUT

#define TARVEX_PY_RECORD(name, type, unit, meaning) \
  RecordField{#name, &tarvex_lug_result::name, "", #unit, false, 0, meaning},
inline constexpr std::array<RecordField, TARVEX_LUG_RECORD_COUNT> kRecord{
    {TARVEX_LUG_RECORD_LIST(TARVEX_PY_RECORD)}};
#undef TARVEX_PY_RECORD

// --- Codes ---

// One named value of a code: the name is the suffix of its TARVEX_LUG_
// macro, the value the macro's.
struct CodeValue {
  std::string_view name;
  double value;
};

// A kind of code: the Python IntEnum that names its values, the kind that
// tarvex_lug_code_words says, and the record fields and inputs that hold it.
struct CodeKind {
  std::string_view enum_name;
  tarvex_lug_code_kind kind;
  std::array<CodeValue, 9> values;  // the first `count`
  std::size_t count;
  std::array<std::string_view, 3> fields;  // empty where unused
};

#define TARVEX_PY_CODE(prefix, suffix) CodeValue{#suffix, TARVEX_LUG_##prefix##_##suffix}

inline constexpr std::array<CodeKind, 9> kCodeKinds{{
    {"Basis", TARVEX_LUG_CODE_BASIS,
     {{TARVEX_PY_CODE(BASIS, NONE), TARVEX_PY_CODE(BASIS, ULTIMATE),
       TARVEX_PY_CODE(BASIS, YIELD)}},
     3, {"kbr_basis", "kt_basis", "ktr_basis"}},
    {"Regime", TARVEX_LUG_CODE_REGIME,
     {{TARVEX_PY_CODE(REGIME, SHORT_EDGE), TARVEX_PY_CODE(REGIME, FULL)}},
     2, {"kbr_regime"}},
    {"AxialMode", TARVEX_LUG_CODE_AXIAL_MODE,
     {{TARVEX_PY_CODE(AXIAL, NONE), TARVEX_PY_CODE(AXIAL, BEARING),
       TARVEX_PY_CODE(AXIAL, TENSION)}},
     3, {"axial_mode"}},
    {"MarginCase", TARVEX_LUG_CODE_MARGIN_CASE,
     {{TARVEX_PY_CODE(MARGIN, COMBINED), TARVEX_PY_CODE(MARGIN, AXIAL_ONLY),
       TARVEX_PY_CODE(MARGIN, TRANSVERSE_ONLY)}},
     3, {"margin_case"}},
    {"Flank", TARVEX_LUG_CODE_FLANK,
     {{TARVEX_PY_CODE(FLANK, TO_HEAD_CIRCLE), TARVEX_PY_CODE(FLANK, TO_FLANK_LINE)}},
     2, {"side1_flank", "side2_flank"}},
    {"HeadCase", TARVEX_LUG_CODE_HEAD_CASE,
     {{TARVEX_PY_CODE(HEAD, TANGENT_2), TARVEX_PY_CODE(HEAD, PERPENDICULAR_2),
       TARVEX_PY_CODE(HEAD, RADIAL_2), TARVEX_PY_CODE(HEAD, CONVERGING_2),
       TARVEX_PY_CODE(HEAD, TANGENT_1), TARVEX_PY_CODE(HEAD, PERPENDICULAR_1),
       TARVEX_PY_CODE(HEAD, RADIAL_1), TARVEX_PY_CODE(HEAD, CONVERGING_1),
       TARVEX_PY_CODE(HEAD, LATERAL)}},
     9, {"head_case"}},
    {"LoadMode", TARVEX_LUG_CODE_LOAD_MODE,
     {{TARVEX_PY_CODE(LOAD, BY_MAGNITUDE), TARVEX_PY_CODE(LOAD, BY_COMPONENTS)}},
     2, {"load_mode"}},
    {"GeometryMode", TARVEX_LUG_CODE_GEOMETRY_MODE,
     {{TARVEX_PY_CODE(GEOMETRY, FROM_OUTLINE), TARVEX_PY_CODE(GEOMETRY, FROM_CALLER)}},
     2, {"geometry_mode"}},
    {"FactorSource", TARVEX_LUG_CODE_OVERRIDE_MODE,
     {{TARVEX_PY_CODE(FACTORS, FROM_CURVES), TARVEX_PY_CODE(FACTORS, FROM_CALLER)}},
     2, {"k_override_mode"}},
}};

#undef TARVEX_PY_CODE

// --- The check ---

// One field of tarvex_lug_check_result that the package hands out beside
// the record: its name, numpy format and byte offset in the struct.
struct CheckField {
  std::string_view name;
  std::string_view format;  // "=i4", "=u8" or "=f8"
  std::size_t offset;
};

#define TARVEX_PY_ALLOWABLE(name, member, basis)                                  \
  CheckField {                                                                    \
    name, "=f8", offsetof(tarvex_lug_check_result, member) +                      \
                     offsetof(tarvex_lug_allowable, basis)                        \
  }

// In the order of the tool's JSON after the 65 record fields (status,
// governing, reserve_factor, findings), then each allowable on both bases.
inline constexpr std::array<CheckField, 10> kCheckFields{{
    {"status", "=i4", offsetof(tarvex_lug_check_result, status)},
    {"governing", "=i4", offsetof(tarvex_lug_check_result, governing)},
    {"reserve_factor", "=f8", offsetof(tarvex_lug_check_result, reserve_factor)},
    {"findings", "=u8", offsetof(tarvex_lug_check_result, findings)},
    TARVEX_PY_ALLOWABLE("p_bru_ultimate", shear_bearing, ultimate),
    TARVEX_PY_ALLOWABLE("p_bru_yield", shear_bearing, yield),
    TARVEX_PY_ALLOWABLE("p_tu_ultimate", net_tension, ultimate),
    TARVEX_PY_ALLOWABLE("p_tu_yield", net_tension, yield),
    TARVEX_PY_ALLOWABLE("p_tru_ultimate", transverse, ultimate),
    TARVEX_PY_ALLOWABLE("p_tru_yield", transverse, yield),
}};

#undef TARVEX_PY_ALLOWABLE

}  // namespace tarvex_python

#endif  // TARVEX_PYTHON_TABLES_H
