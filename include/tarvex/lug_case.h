/* tarvex-lug: a load case from named values.
 *
 * Usable from C99 and C++. A reader (a JSON object, a CSV row, a Python
 * dictionary) sets each value it finds by its name and then finishes the
 * case: tarvex_lug_case_finish fills in the defaults, takes load_mode from
 * the load form given when it was left out, turns a straight lug given by
 * its width and edge distance into the head radius and axial hole offset,
 * and says, naming the input, what is missing or contradictory. Every rule
 * of which values a case needs lives here; readers only read.
 *
 * The names are the 38 inputs (lug_fields.h, in the order of
 * tarvex_lug_inputs: position 10 is thickness) and, after them, the two
 * values of the straight-lug form:
 *   width          W, the lug's width across the hole (length)
 *   edge_distance  e, from the hole centre to the free end (length)
 * A straight lug has parallel sides: its head circle is as wide as the
 * lug, R = W / 2, and the hole sits p = e - R from the head's centre. Its
 * flank angles are 0; with either given as anything else, the case is
 * refused. No units are converted: every value is in the case's one
 * consistent set.
 */
#ifndef TARVEX_LUG_CASE_H
#define TARVEX_LUG_CASE_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_export.h"
#include "tarvex/lug_fields.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The positions of the two straight-lug names, after the inputs. */
#define TARVEX_LUG_CASE_WIDTH TARVEX_LUG_INPUT_COUNT
#define TARVEX_LUG_CASE_EDGE_DISTANCE (TARVEX_LUG_INPUT_COUNT + 1)
#define TARVEX_LUG_CASE_NAME_COUNT (TARVEX_LUG_INPUT_COUNT + 2)

/* A case being read. Set up with tarvex_lug_case_init, then values set by
 * name, then finished. A reader that parses straight into `inputs`, `width`
 * and `edge_distance` may write them itself and mark each in `given`;
 * tarvex_lug_case_set does the same and also refuses a switch's value that
 * is not an integer and a name given twice. */
typedef struct tarvex_lug_case {
    /* The inputs: the defaults of tarvex_lug_default_inputs until set.
     * After a successful finish, the inputs to analyse. */
    tarvex_lug_inputs inputs;
    double width;          /* the straight-lug form, NaN until set */
    double edge_distance;
    /* Bit i (i < TARVEX_LUG_CASE_NAME_COUNT): name i was set. */
    uint64_t given;
    /* After a successful finish: 1 when load_mode came from the load form
     * given; 1 when the outline came from the straight-lug form. */
    int32_t load_mode_inferred;
    int32_t straight;
} tarvex_lug_case;

/* What is wrong with a case. */
typedef enum tarvex_lug_case_status {
    TARVEX_LUG_CASE_OK = 0,
    TARVEX_LUG_CASE_UNKNOWN_NAME = 1,   /* no input of that name */
    TARVEX_LUG_CASE_GIVEN_TWICE = 2,    /* `name` set a second time */
    TARVEX_LUG_CASE_NOT_INTEGER = 3,    /* `name`, a switch, got a value
                                           that is not an integer in the
                                           32-bit range */
    TARVEX_LUG_CASE_MISSING = 4,        /* required `name` not given; for a
                                           load input, `load_mode` is the
                                           mode that reads it */
    TARVEX_LUG_CASE_BOTH_LOAD_FORMS = 5,  /* magnitude/angle and components
                                             given, load_mode not */
    TARVEX_LUG_CASE_NO_LOAD = 6,        /* no load input and no load_mode */
    TARVEX_LUG_CASE_BOTH_OUTLINES = 7,  /* `name` (width or edge_distance)
                                           and `other` (head_radius or
                                           hole_offset_axial) both given */
    TARVEX_LUG_CASE_STRAIGHT_HALF = 8,  /* `name` given without `other` */
    TARVEX_LUG_CASE_STRAIGHT_FLANK = 9  /* `name` (width or edge_distance)
                                           with `other` (a flank angle)
                                           other than 0 */
} tarvex_lug_case_status;

typedef struct tarvex_lug_case_error {
    int32_t status;    /* a tarvex_lug_case_status */
    int32_t name;      /* the name at fault, -1 for none */
    int32_t other;     /* a second name, -1 for none */
    int32_t load_mode; /* for a missing load input: the mode that reads it */
    int32_t load_mode_inferred; /* ... and 1 when that mode was inferred */
    double value;      /* the value refused (not an integer, flank angle) */
} tarvex_lug_case_error;

/* The position of the name of `length` bytes at `name` (not necessarily
 * NUL-terminated), -1 when there is none. */
TARVEX_LUG_C_API int32_t tarvex_lug_case_name_index(const char* name,
                                                    size_t length);

/* The name at a position, NULL beyond the names. Static, never freed. */
TARVEX_LUG_C_API const char* tarvex_lug_case_name(int32_t index);

/* The name nearest to an unknown one, for "did you mean": the least edit
 * distance (insertions, deletions, substitutions and swaps of two
 * neighbouring letters, letters compared without case), the first such in
 * order. -1 for a name longer than 48 bytes, which nothing is near. */
TARVEX_LUG_C_API int32_t tarvex_lug_case_nearest_name(const char* name,
                                                      size_t length);

/* Whether input `input` has no default: the material, hole_dia, head_radius,
 * thickness and the four load inputs (these needed only in the load_mode
 * that reads them). */
TARVEX_LUG_C_API int tarvex_lug_case_required(int32_t input);

/* Whether the analysis of `lug` reads input `input` in the lug's modes: the
 * load inputs of its load_mode only; not the outline (head_radius, offsets,
 * flank angles) when geometry_mode takes the caller's sections; the
 * caller's sections only then, the caller's factors only with
 * k_override_mode 1. 0 beyond the inputs or for NULL. */
TARVEX_LUG_C_API int tarvex_lug_case_reads(const tarvex_lug_inputs* lug,
                                           int32_t input);

/* The outline of a straight lug: head_radius = width / 2 and
 * hole_offset_axial = edge_distance - head_radius, as finish gives them.
 * Either pointer may be NULL. */
TARVEX_LUG_C_API void tarvex_lug_case_straight_outline(double width,
                                                       double edge_distance,
                                                       double* head_radius,
                                                       double* hole_offset_axial);

/* The defaults, nothing given. */
TARVEX_LUG_C_API void tarvex_lug_case_init(tarvex_lug_case* c);

/* Sets name `index` to `value` (a switch takes an integral value in the
 * 32-bit range). Returns TARVEX_LUG_CASE_OK, or the status (also in
 * `error`, which may be NULL) with the case unchanged. */
TARVEX_LUG_C_API int32_t tarvex_lug_case_set(tarvex_lug_case* c,
                                             int32_t index, double value,
                                             tarvex_lug_case_error* error);

/* Completes the case once every value is set: every required input given,
 * load_mode taken from the load form when it was left out (0 for
 * magnitude and angle, 1 for components), the load inputs that load_mode
 * reads given, the straight-lug form turned into head_radius and
 * hole_offset_axial (both then marked given). Returns TARVEX_LUG_CASE_OK
 * or the status of the first fault, in the order of the list above (also
 * in `error`); on a fault the inputs are not to be analysed. */
TARVEX_LUG_C_API int32_t tarvex_lug_case_finish(tarvex_lug_case* c,
                                                tarvex_lug_case_error* error);

/* The fault in words, naming the inputs ("missing required input
 * \"thickness\": lug thickness t"), written into `buffer` of `size` bytes
 * (cut short, always NUL-terminated when size > 0). Returns the length of
 * the whole message. */
TARVEX_LUG_C_API size_t tarvex_lug_case_message(
    const tarvex_lug_case_error* error, char* buffer, size_t size);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif  /* TARVEX_LUG_CASE_H */
