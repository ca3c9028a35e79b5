/* tarvex-lug: the engineering check of one lug.
 *
 * Usable from C99 and C++. The analysis (tarvex_lug_analyze_inputs and
 * Tarvex::LugBearTarvex::main) validates nothing: it turns any 38 numbers
 * into a record, and at the edges of the method that record can claim a
 * margin for a lug or a load the method does not cover. The check runs the
 * same analysis and says what a checker would say about it:
 *
 *   - whether a margin is claimed at all (status);
 *   - every input outside the method and every stretched reading of a
 *     design chart (findings, each with a name, a severity and a sentence);
 *   - which failure mode governs, the margin and the reserve factor;
 *   - each allowable on both strength bases, and which one the method takes;
 *   - the record of the analysis as performed.
 *
 * Loads, by sign (the axial component + when the pin pulls the lug toward
 * its free end, i.e. tension; the transverse component + toward side 2):
 *   - A transverse component toward side 1 (negative) is analysed on the
 *     mirror image of the lug: flank angles swapped, lateral offset negated,
 *     the caller's side-1 and side-2 sections swapped, and the component
 *     toward side 2. A lug at -theta thus gets the margin of its mirror image
 *     at +theta, to the bit, and a symmetric lug the same margin at +-theta.
 *     The record then shows the inputs and the load as given and every
 *     section under the name of its own side.
 *   - An axial component toward the base (compression, negative) is outside
 *     the method: no margin, unless the check is asked to analyse it as
 *     tension (tarvex_lug_check_options, compression as_tension). Then the
 *     lug is analysed under the axial component of the same size toward the
 *     free end, with a warning: a pin bearing toward the base has the whole
 *     base behind it, at least as much material as the head ahead of a pin
 *     bearing toward the free end, so the bearing, net-section and transverse
 *     allowables of the tension case are lower bounds. Not covered, and said
 *     so in the warning: the lug as a column in compression (buckling) and a
 *     base cut away behind the hole, which are the user's to check. The
 *     margin is then continuous through +-90 degrees and symmetric about it.
 *   - In load_mode 0 the direction is judged from the angle, reduced to
 *     -180 .. 180 degrees, not from the rounding of its cosine: 270 is a pure
 *     transverse load toward side 1, 90 < |angle| <= 180 is compression.
 *     At exactly +-90 degrees the load is analysed as its components, 0 and
 *     the magnitude. A negative magnitude is invalid input.
 *   - No load at all (zero load, or a load_mode other than 0 and 1): status
 *     checked, margin +infinity.
 *
 * Every function is pure, allocates nothing and may be called from any
 * number of threads at once. No units are converted.
 */
#ifndef TARVEX_LUG_CHECK_H
#define TARVEX_LUG_CHECK_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether a margin is claimed. */
typedef enum tarvex_lug_status {
    TARVEX_LUG_STATUS_CHECKED = 0,        /* margin claimed, findings aside */
    TARVEX_LUG_STATUS_OUTSIDE_METHOD = 1, /* the method does not cover the load */
    TARVEX_LUG_STATUS_INVALID_INPUT = 2   /* an input no lug can have */
} tarvex_lug_status;

/* The failure mode that governs the margin: in the combined case the mode
 * whose load ratio is the larger (the axial one on a tie), in the single
 * cases the axial mode or the transverse mode. None when nothing is loaded
 * or no margin is claimed. */
typedef enum tarvex_lug_governing {
    TARVEX_LUG_GOVERNING_NONE = 0,
    TARVEX_LUG_GOVERNING_SHEAR_BEARING = 1,
    TARVEX_LUG_GOVERNING_NET_TENSION = 2,
    TARVEX_LUG_GOVERNING_TRANSVERSE = 3
} tarvex_lug_governing;

/* How much a finding weighs. Invalid-input findings set the status to
 * invalid_input, outside-method findings to outside_method (when no input is
 * invalid). Warnings: the result may be unconservative or the method is
 * stretched. Notes: worth knowing. */
typedef enum tarvex_lug_severity {
    TARVEX_LUG_SEVERITY_NONE = 0,  /* not a finding code */
    TARVEX_LUG_SEVERITY_NOTE = 1,
    TARVEX_LUG_SEVERITY_WARNING = 2,
    TARVEX_LUG_SEVERITY_OUTSIDE_METHOD = 3,
    TARVEX_LUG_SEVERITY_INVALID_INPUT = 4
} tarvex_lug_severity;

/* The findings. Each value is a bit position in
 * tarvex_lug_check_result.findings; values are never renumbered. The stable
 * snake_case name of each is the enumerator's suffix in lower case
 * (tarvex_lug_finding_name). */
typedef enum tarvex_lug_finding {
    /* Invalid input: no margin. */
    TARVEX_LUG_FINDING_NON_FINITE_INPUT = 0,      /* NaN or infinite input the analysis reads */
    TARVEX_LUG_FINDING_STRENGTH_NOT_POSITIVE = 1, /* ftu or fty <= 0 */
    TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE = 2, /* ductility_k1 x ductility_k2 <= 0 */
    TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE = 3, /* D, R or t <= 0 */
    TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_NOT_POSITIVE = 4,
    TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE = 5,
    TARVEX_LUG_FINDING_LOAD_MAGNITUDE_NEGATIVE = 6, /* load_mode 0 */
    TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90 = 7, /* |flank angle| >= 90 degrees */
    TARVEX_LUG_FINDING_HOLE_BREAKS_OUT = 8,       /* a net section or a not positive */
    TARVEX_LUG_FINDING_D_OVER_W_NOT_BELOW_ONE = 9, /* the hole as wide as the lug */
    TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE = 10, /* geometry_mode 1 */
    TARVEX_LUG_FINDING_OVERRIDE_NOT_POSITIVE = 11, /* k_override_mode 1 */
    TARVEX_LUG_FINDING_ADJUSTMENT_REMOVES_FACTOR = 12, /* a percentage <= -100 */
    TARVEX_LUG_FINDING_YIELD_ABOVE_ULTIMATE = 13, /* fty > ftu */
    /* Outside the method: no margin. */
    TARVEX_LUG_FINDING_AXIAL_COMPRESSION = 14,
    /* Warnings. */
    TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART = 15, /* bearing curve end held */
    TARVEX_LUG_FINDING_D_OVER_W_BEYOND_CHART = 16, /* past the digitised tension points */
    TARVEX_LUG_FINDING_HAV_OVER_D_BEYOND_CHART = 17, /* transverse curve end held */
    TARVEX_LUG_FINDING_THIN_LUG = 18,             /* D/t above 5 */
    TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED = 19,  /* fty/ftu outside 0.6 .. 1 */
    TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID = 20, /* outside the method: the
                                                      net-tension chart has no
                                                      curve (factor read as 0) */
    TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE = 21,
    TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART = 22, /* caller's factor above the chart */
    TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT = 23, /* W, e, a do not fit D */
    /* Notes. */
    TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1 = 24, /* analysed on the mirror image */
    TARVEX_LUG_FINDING_NO_LOAD = 25,
    TARVEX_LUG_FINDING_LOAD_ANGLE_REDUCED = 26,   /* angle beyond +-180 taken modulo 360 */
    TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN = 27,
    TARVEX_LUG_FINDING_FACTOR_ADJUSTED = 28,
    TARVEX_LUG_FINDING_SECTIONS_GIVEN = 29,
    /* Later codes, by severity as above. */
    TARVEX_LUG_FINDING_CHECK_OPTION_UNKNOWN = 30, /* invalid: an option value not listed */
    TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION = 31, /* warning */
    TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS = 32, /* warning: |flank angle| > 45 */
    TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE = 33, /* warning: outside -50 .. +50 % */
    TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS = 34, /* warning: E/ftu or e unlike any metal */
    TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE = 35 /* warning: outside 0.5 .. 1.5 */
} tarvex_lug_finding;

/* One past the greatest finding code. */
#define TARVEX_LUG_FINDING_COUNT 36

/* The bit of a finding in tarvex_lug_check_result.findings. */
#define TARVEX_LUG_FINDING_BIT(code) (((uint64_t)1) << (code))

/* What the check does with an axial component toward the base. */
typedef enum tarvex_lug_compression {
    TARVEX_LUG_COMPRESSION_REFUSE = 0,    /* outside the method: no margin */
    TARVEX_LUG_COMPRESSION_AS_TENSION = 1 /* analysed as the tensile component
                                             of the same size, with a warning */
} tarvex_lug_compression;

/* The check's settings. Start from tarvex_lug_default_check_options(), so
 * that a setting added later keeps its default. */
typedef struct tarvex_lug_check_options {
    int32_t compression; /* a tarvex_lug_compression; default refuse */
} tarvex_lug_check_options;

/* One allowable load on both strength bases (strength x length squared). */
typedef struct tarvex_lug_allowable {
    double ultimate; /* on ftu, with the ftu multiplier */
    double yield;    /* on 1.304 x fty, with the fty multiplier */
    double basis;    /* the basis the method takes: TARVEX_LUG_BASIS_ULTIMATE
                        (ftu <= 1.304 x fty) or TARVEX_LUG_BASIS_YIELD */
} tarvex_lug_allowable;

/* Everything the check found about one lug. */
typedef struct tarvex_lug_check_result {
    int32_t status;    /* a tarvex_lug_status */
    int32_t governing; /* a tarvex_lug_governing */
    uint64_t findings; /* TARVEX_LUG_FINDING_BIT(code) for each finding */
    /* Bit i set: input i of TARVEX_LUG_INPUT_LIST (the order of
     * tarvex_lug_inputs) is read by the analysis and is NaN or infinite. */
    uint64_t non_finite_inputs;
    double margin;         /* margin of safety; NaN unless status is checked */
    double reserve_factor; /* 1 + margin; NaN unless status is checked */
    tarvex_lug_allowable shear_bearing; /* p_bru on both bases */
    tarvex_lug_allowable net_tension;   /* p_tu on both bases */
    tarvex_lug_allowable transverse;    /* p_tru on both bases */
    tarvex_lug_inputs inputs; /* the inputs as given */
    /* The record of the analysis as performed: fields 0 to 20 are the inputs
     * as given, the load fields the load as given (in load_mode 0 the angle
     * reduced to -180 .. 180), every section under its own side's name. For
     * a transverse component toward side 1 the other fields come from the
     * analysis of the mirror image. For a load toward side 2 in tension it
     * is the analysis record itself, bit for bit. margin is NaN unless the
     * status is checked. */
    tarvex_lug_result record;
    /* The inputs of the analysis that was performed: those given, except
     * that in load_mode 0 the angle is reduced to -180 .. 180, a transverse
     * component toward side 1 turns the lug into its mirror image (flank
     * angles swapped, lateral offset and the component negated, the
     * caller's side-1 and side-2 sections swapped), and a load at exactly
     * +-90 degrees is passed as its components. Read the factors of this
     * analysis (Tarvex::ReadLug) from these. */
    tarvex_lug_inputs analysed;
    tarvex_lug_check_options options; /* the settings the check ran under */
} tarvex_lug_check_result;

/* The defaults: compression refused. */
TARVEX_LUG_C_API tarvex_lug_check_options tarvex_lug_default_check_options(void);

/* "refuse", "as_tension"; NULL for any other value. */
TARVEX_LUG_C_API const char* tarvex_lug_compression_name(int32_t compression);

/* The check of one lug. A NULL pointer is read as
 * tarvex_lug_default_inputs(): every required input NaN, status
 * invalid_input. */
TARVEX_LUG_C_API tarvex_lug_check_result tarvex_lug_check(
    const tarvex_lug_inputs* inputs);

/* The check of one lug under the given settings; NULL options are the
 * defaults, so tarvex_lug_check(in) is tarvex_lug_check_with(in, NULL). A
 * setting with a value not listed is invalid input (check_option_unknown). */
TARVEX_LUG_C_API tarvex_lug_check_result tarvex_lug_check_with(
    const tarvex_lug_inputs* inputs, const tarvex_lug_check_options* options);

/* The check of `count` lugs: results[i] is exactly
 * tarvex_lug_check(&inputs[i]). Allocates nothing, starts no thread.
 * Returns `count`, or 0 when either pointer is NULL. */
TARVEX_LUG_C_API size_t tarvex_lug_check_batch(
    const tarvex_lug_inputs* inputs, tarvex_lug_check_result* results,
    size_t count);

/* tarvex_lug_check_batch under the given settings (NULL: the defaults). */
TARVEX_LUG_C_API size_t tarvex_lug_check_batch_with(
    const tarvex_lug_inputs* inputs, tarvex_lug_check_result* results,
    size_t count, const tarvex_lug_check_options* options);

/* 1 when the result holds the finding, else 0. */
TARVEX_LUG_C_API int tarvex_lug_has_finding(
    const tarvex_lug_check_result* result, tarvex_lug_finding code);

/* The stable snake_case name of a finding ("axial_compression"), NULL for a
 * value that is not a finding code. Static, never freed. */
TARVEX_LUG_C_API const char* tarvex_lug_finding_name(tarvex_lug_finding code);

/* The severity of a finding; TARVEX_LUG_SEVERITY_NONE for a value that is
 * not a finding code. */
TARVEX_LUG_C_API tarvex_lug_severity tarvex_lug_finding_severity(
    tarvex_lug_finding code);

/* What a finding means in general, one line (for help texts). NULL for a
 * value that is not a finding code. */
TARVEX_LUG_C_API const char* tarvex_lug_finding_meaning(
    tarvex_lug_finding code);

/* One sentence about the finding in this result, naming the values
 * involved, written into buf as snprintf does (at most n bytes, always
 * terminated when n > 0; buf may be NULL when n is 0). Returns the length of
 * the whole sentence, not counting the terminator, so that a caller can size
 * its buffer; 0 (and an empty string) for a value that is not a finding
 * code or a NULL result. */
TARVEX_LUG_C_API size_t tarvex_lug_finding_message(
    tarvex_lug_finding code, const tarvex_lug_check_result* result,
    char* buf, size_t n);

/* "checked", "outside_method", "invalid_input"; NULL for any other value. */
TARVEX_LUG_C_API const char* tarvex_lug_status_name(int32_t status);

/* "none", "shear_bearing", "net_tension", "transverse"; NULL for any other
 * value. */
TARVEX_LUG_C_API const char* tarvex_lug_governing_name(int32_t governing);

/* "note", "warning", "outside_method", "invalid_input"; NULL for any other
 * value. */
TARVEX_LUG_C_API const char* tarvex_lug_severity_name(int32_t severity);

/* One sentence on what governs and why, as a report's closing line gives it
 * ("combined load: the transverse ratio 0.459 dominates the axial
 * (shear-bearing) 0.302"), or why no margin is claimed. Written and counted
 * as tarvex_lug_finding_message does. */
TARVEX_LUG_C_API size_t tarvex_lug_governing_message(
    const tarvex_lug_check_result* result, char* buf, size_t n);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif  /* TARVEX_LUG_CHECK_H */
