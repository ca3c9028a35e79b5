/* tarvex-lug: the names of every selector and code of the analysis.
 *
 * Usable from C99 and C++. The item selectors pick one result of the three
 * factor functions (Kbearing, KTension, KTran and their C counterparts); the
 * mode values are those of the integer switches load_mode, geometry_mode and
 * k_override_mode. The codes are the exact values that the record holds in
 * its double fields (kbr_basis, kbr_regime, axial_mode, margin_case,
 * head_case, side1_flank and so on): compare a field with its name, never
 * with a bare 2.0.
 *
 * Integer selectors and switches are plain integer constants; the codes held
 * in doubles are double constants, so that a comparison such as
 * record.kbr_basis == TARVEX_LUG_BASIS_YIELD needs no conversion.
 */
#ifndef TARVEX_LUG_CODES_H
#define TARVEX_LUG_CODES_H

#include "tarvex/lug_export.h"

/* --- Item selectors of the bearing factor (Kbearing, tarvex_lug_kbearing) */
#define TARVEX_LUG_KBEARING_FACTOR 1         /* K, adjusted or overridden, never scaled */
#define TARVEX_LUG_KBEARING_FACTOR_FTU 2     /* effective factor x ftu (strength) */
#define TARVEX_LUG_KBEARING_ALLOWABLE 3      /* shear-bearing allowable load */
#define TARVEX_LUG_KBEARING_REGIME 4         /* short-edge regime code */
#define TARVEX_LUG_KBEARING_BASIS 5          /* strength basis code */

/* --- Item selectors of the net-tension factor (KTension, tarvex_lug_ktension) */
#define TARVEX_LUG_KTENSION_FACTOR 1          /* K after adjustment or override */
#define TARVEX_LUG_KTENSION_FACTOR_FTU 2      /* K x ftu (strength) */
#define TARVEX_LUG_KTENSION_ALLOWABLE 3       /* net-tension allowable load */
#define TARVEX_LUG_KTENSION_BASIS 4           /* strength basis code */
#define TARVEX_LUG_KTENSION_YIELD_RATIO 5     /* fty / ftu clamped to 0.6 .. 1.0 */
#define TARVEX_LUG_KTENSION_DUCTILITY_RATIO 6 /* ftu / (k1 x k2), unclamped */

/* --- Item selectors of the transverse factor (KTran, tarvex_lug_ktran) */
#define TARVEX_LUG_KTRAN_FACTOR 1        /* yield-curve factor on the yield basis, else ultimate */
#define TARVEX_LUG_KTRAN_FACTOR_FTU 2    /* ultimate-curve factor x ftu (strength) */
#define TARVEX_LUG_KTRAN_ALLOWABLE 3     /* transverse allowable load */
#define TARVEX_LUG_KTRAN_BASIS 4         /* strength basis code */

/* --- load_mode: how the load is given */
#define TARVEX_LUG_LOAD_BY_MAGNITUDE 0   /* load_magnitude_in and load_angle_in */
#define TARVEX_LUG_LOAD_BY_COMPONENTS 1  /* load_axial_in and load_transverse_in */
/* any other value: no load, the four load inputs are not read */

/* --- geometry_mode: where the section dimensions come from */
#define TARVEX_LUG_GEOMETRY_FROM_OUTLINE 0  /* derived from the outline (any value but 1) */
#define TARVEX_LUG_GEOMETRY_FROM_CALLER 1   /* the caller's user_* dimensions */

/* --- k_override_mode: where the three efficiency factors come from */
#define TARVEX_LUG_FACTORS_FROM_CURVES 0  /* read from the design curves (any value but 1) */
#define TARVEX_LUG_FACTORS_FROM_CALLER 1  /* the caller's *_override factors */

/* --- Constants of the method */
#define TARVEX_LUG_YIELD_BASIS_RATIO 1.304  /* yield basis when ftu > 1.304 x fty */
#define TARVEX_LUG_SHORT_EDGE_LIMIT 1.5     /* below this e/D, K is scaled by a/D */

/* --- Strength basis of an allowable (kbr_basis, kt_basis, ktr_basis) */
#define TARVEX_LUG_BASIS_NONE 0.0      /* ftu or fty NaN: allowable 0 */
#define TARVEX_LUG_BASIS_ULTIMATE 1.0  /* ftu <= 1.304 x fty: on ftu */
#define TARVEX_LUG_BASIS_YIELD 2.0     /* ftu > 1.304 x fty: on 1.304 x fty */

/* --- Short-edge regime of the bearing factor (kbr_regime) */
#define TARVEX_LUG_REGIME_SHORT_EDGE 1.0  /* e/D < 1.5: factor scaled by a/D */
#define TARVEX_LUG_REGIME_FULL 2.0        /* e/D >= 1.5 or NaN: not scaled */

/* --- Governing axial allowable (axial_mode) */
#define TARVEX_LUG_AXIAL_NONE 0.0     /* the two allowables are unordered (a NaN) */
#define TARVEX_LUG_AXIAL_BEARING 1.0  /* shear-bearing is the smaller */
#define TARVEX_LUG_AXIAL_TENSION 2.0  /* net tension is the smaller, also on a tie */

/* --- Which load ratio gave the margin (margin_case) */
#define TARVEX_LUG_MARGIN_COMBINED 1.0         /* (Ra^1.6 + Rtr^1.6)^0.625 */
#define TARVEX_LUG_MARGIN_AXIAL_ONLY 2.0       /* Ra alone */
#define TARVEX_LUG_MARGIN_TRANSVERSE_ONLY 3.0  /* Rtr alone */

/* --- How a ligament was measured (side1_flank, side2_flank) */
#define TARVEX_LUG_FLANK_TO_HEAD_CIRCLE 0.0  /* side angle negative; also geometry_mode 1 */
#define TARVEX_LUG_FLANK_TO_FLANK_LINE 1.0   /* side angle not negative (also -0, NaN) */

/* --- Construction that gave head_section (head_case). Side 2 is the side
 * of a positive lateral offset q, side 1 that of a negative one. */
#define TARVEX_LUG_HEAD_TANGENT_2 0.0        /* hole edge to the tangent point T2 */
#define TARVEX_LUG_HEAD_PERPENDICULAR_2 1.0  /* perpendicular to flank line 2 */
#define TARVEX_LUG_HEAD_RADIAL_2 2.0         /* radial to the head circle, p < 0 */
#define TARVEX_LUG_HEAD_CONVERGING_2 3.0     /* perpendicular to converging flank 2 */
#define TARVEX_LUG_HEAD_TANGENT_1 4.0        /* hole edge to the tangent point T1 */
#define TARVEX_LUG_HEAD_PERPENDICULAR_1 5.0  /* perpendicular to flank line 1 */
#define TARVEX_LUG_HEAD_RADIAL_1 6.0         /* radial to the head circle, p < 0 */
#define TARVEX_LUG_HEAD_CONVERGING_1 7.0     /* perpendicular to converging flank 1 */
#define TARVEX_LUG_HEAD_LATERAL 8.0          /* R - D/2 - |q|: no offset, or parallel flank */
/* geometry_mode 1 leaves head_case and both flank codes at this value */
#define TARVEX_LUG_CODE_FROM_CALLER 0.0

#ifdef __cplusplus
extern "C" {
#endif

/* The kinds of code that tarvex_lug_code_words says in words. */
typedef enum tarvex_lug_code_kind {
    TARVEX_LUG_CODE_BASIS = 0,        /* kbr_basis, kt_basis, ktr_basis */
    TARVEX_LUG_CODE_REGIME = 1,       /* kbr_regime */
    TARVEX_LUG_CODE_AXIAL_MODE = 2,   /* axial_mode */
    TARVEX_LUG_CODE_MARGIN_CASE = 3,  /* margin_case */
    TARVEX_LUG_CODE_FLANK = 4,        /* side1_flank, side2_flank */
    TARVEX_LUG_CODE_HEAD_CASE = 5,    /* head_case */
    TARVEX_LUG_CODE_LOAD_MODE = 6,    /* load_mode (any other value: no load) */
    TARVEX_LUG_CODE_GEOMETRY_MODE = 7,
    TARVEX_LUG_CODE_OVERRIDE_MODE = 8
} tarvex_lug_code_kind;

/* One sentence that says a code in words, as every report and picture of
 * the tool writes it ("yield basis (1.304 x fty)", "net tension governs").
 * The string is static and never freed. For a code that is not one of its
 * kind's values (a NaN, 3.5, an unknown kind) the result is NULL; the
 * switches read every value, so load_mode, geometry_mode and k_override_mode
 * never give NULL. */
TARVEX_LUG_C_API const char* tarvex_lug_code_words(tarvex_lug_code_kind kind,
                                                   double code);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif  /* TARVEX_LUG_CODES_H */
