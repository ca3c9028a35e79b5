/* tarvex-lug: units at the edge of the analysis.
 *
 * Usable from C99 and C++. The analysis itself is unit-free: it takes any
 * consistent set, in which an allowable load is a strength times a length
 * squared. A caller that reads values in declared units (length mm, force
 * kN, stress MPa) or written with their own ("12.7 mm", "66 ksi") converts
 * them here, and converts loads between the declared force unit and the
 * consistent one the analysis runs in when the two differ.
 *
 * Every conversion factor is a ratio of integers built from the exact
 * definitions (25.4 mm per inch, 4.4482216152605 N per pound-force, 1000 lbf
 * per kip), reduced before it is applied: inch to millimetre multiplies by
 * 25.4, millimetre to inch divides by 25.4, each rounded once. A factor
 * whose reduced numerator and denominator are both other than 1 is applied
 * as a multiplication then a division.
 */
#ifndef TARVEX_LUG_UNITS_H
#define TARVEX_LUG_UNITS_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a unit measures. */
typedef enum tarvex_lug_unit_kind {
    TARVEX_LUG_UNIT_LENGTH = 0,
    TARVEX_LUG_UNIT_FORCE = 1,
    TARVEX_LUG_UNIT_STRESS = 2,
    TARVEX_LUG_UNIT_ANGLE = 3,
    TARVEX_LUG_UNIT_PERCENT = 4
} tarvex_lug_unit_kind;

/* A unit: its symbol, its kind and its size as the exact ratio num / den
 * of its kind's reference unit (mm, N, MPa, degree, percent). Static. */
typedef struct tarvex_lug_unit {
    const char* symbol;
    int32_t kind;
    int64_t num;
    int64_t den;
} tarvex_lug_unit;

/* The unit of a symbol of `length` bytes ("mm", "cm", "m", "in", "ft",
 * "N", "daN", "kN", "lbf", "kip", "Pa", "kPa", "MPa", "N/mm2", "N/mm^2",
 * "GPa", "psi", "ksi", "deg" or the degree sign, "%"; case matters), NULL
 * for none. */
TARVEX_LUG_C_API const tarvex_lug_unit* tarvex_lug_unit_find(const char* symbol,
                                                             size_t length);

/* The i-th unit of the table, NULL beyond it. */
TARVEX_LUG_C_API const tarvex_lug_unit* tarvex_lug_unit_at(size_t i);

/* A declared system: the units of length, force and stress. */
typedef struct tarvex_lug_units {
    const tarvex_lug_unit* length;
    const tarvex_lug_unit* force;
    const tarvex_lug_unit* stress;
} tarvex_lug_units;

typedef enum tarvex_lug_units_status {
    TARVEX_LUG_UNITS_OK = 0,
    TARVEX_LUG_UNITS_UNKNOWN_SYSTEM = 1, /* neither a named system nor
                                            length=U,force=U,stress=U */
    TARVEX_LUG_UNITS_NOT_A_QUANTITY = 2, /* an item not length, force, stress */
    TARVEX_LUG_UNITS_TWICE = 3,          /* a quantity given twice */
    TARVEX_LUG_UNITS_UNKNOWN_UNIT = 4,   /* a symbol that is no unit */
    TARVEX_LUG_UNITS_WRONG_KIND = 5,     /* a unit of another kind */
    TARVEX_LUG_UNITS_MISSING = 6         /* a quantity not given */
} tarvex_lug_units_status;

/* Parses a system: in-lbf-psi, in-kip-ksi, mm-N-MPa, m-N-Pa, or
 * "length=U,force=U,stress=U" (each once, in any order, blanks allowed).
 * Returns a tarvex_lug_units_status; on a fault, `at` and `at_length` (may
 * be NULL) give the part of the text at fault: the item, the symbol, or for
 * a missing quantity its name ("force", static). */
TARVEX_LUG_C_API int32_t tarvex_lug_units_parse(const char* text, size_t length,
                                                tarvex_lug_units* out,
                                                const char** at,
                                                size_t* at_length);

/* value x (from / to); from and to of one kind. */
TARVEX_LUG_C_API double tarvex_lug_unit_convert(double value,
                                                const tarvex_lug_unit* from,
                                                const tarvex_lug_unit* to);

/* A load between the declared force unit and the consistent one (stress x
 * length^2): the identity, to the bit, for a consistent system. */
TARVEX_LUG_C_API double tarvex_lug_force_to_analysis(double value,
                                                     const tarvex_lug_units* s);
TARVEX_LUG_C_API double tarvex_lug_force_from_analysis(double value,
                                                       const tarvex_lug_units* s);

/* The unit a value of `kind` is in, in the system: its length, force or
 * stress unit, degrees, percent. */
TARVEX_LUG_C_API const tarvex_lug_unit* tarvex_lug_units_of_kind(
    const tarvex_lug_units* s, int32_t kind);

/* Where a value written with its unit ("12.7 mm", "66ksi", "689 N/mm2")
 * splits: the number's text is text[0, *number_length), blanks trimmed, the
 * symbol text[*symbol_start, length). A symbol ending in a digit is found
 * by the table; otherwise the symbol is what follows the last digit or
 * point (an exponent's letter stays with the number). */
TARVEX_LUG_C_API void tarvex_lug_unit_split(const char* text, size_t length,
                                            size_t* number_length,
                                            size_t* symbol_start);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif  /* TARVEX_LUG_UNITS_H */
