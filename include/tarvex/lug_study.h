/* tarvex-lug studies: the value of one input that gives a target margin,
 * sweeps of one or two inputs over a grid, and the critical case of a table
 * of load cases.
 *
 * Usable from C99 and C++ (a C++ wrapper of the envelope follows the C
 * declarations). Built only on the public check (lug_check.h): every margin
 * here is the checked margin, and a value at which the check claims no
 * margin (status not checked) is never reported as a solution. No units are
 * converted.
 *
 * An input is named by its position in TARVEX_LUG_INPUT_LIST (lug_fields.h),
 * the order of tarvex_lug_inputs: 10 is thickness, 18 load_magnitude_in.
 * tarvex_lug_study_input_from_name gives the position from the field name.
 * Only the continuous inputs below may be solved for or swept:
 *   ftu, fty, hole_dia, head_radius, thickness, hole_offset_axial,
 *   hole_offset_lateral, side_angle_1, side_angle_2, margin_factor_1,
 *   margin_factor_2, load_magnitude_in, load_angle_in, load_axial_in,
 *   load_transverse_in.
 * An input the analysis does not read in the lug's modes (a load component
 * in load_mode 0, the outline in geometry_mode 1, ...) is refused.
 *
 * The solve and the sweep are pure, allocate nothing and may be called from
 * any number of threads at once. The envelope is an object of its own, used
 * by one thread at a time.
 */
#ifndef TARVEX_LUG_STUDY_H
#define TARVEX_LUG_STUDY_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_check.h"

#if defined(TARVEX_LUG_STUDY_STATIC)
#  define TARVEX_LUG_STUDY_API
#elif defined(_WIN32)
#  if defined(TARVEX_LUG_STUDY_BUILDING)
#    define TARVEX_LUG_STUDY_API __declspec(dllexport)
#  else
#    define TARVEX_LUG_STUDY_API __declspec(dllimport)
#  endif
#else
#  define TARVEX_LUG_STUDY_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- inputs */

/* The position of the input called `name` (a field of tarvex_lug_inputs)
 * when it may be studied, else -1. */
TARVEX_LUG_STUDY_API int32_t tarvex_lug_study_input_from_name(
    const char* name);

/* The field name of a studied input ("thickness"), NULL for a position that
 * may not be studied. Static, never freed. */
TARVEX_LUG_STUDY_API const char* tarvex_lug_study_input_name(int32_t input);

/* Which solution of several a designer wants. */
typedef enum tarvex_lug_solve_rule {
    /* The least value at which the margin meets the target: the least
     * thickness, diameter, head radius, strength, offset or angle. */
    TARVEX_LUG_SOLVE_LEAST_VALUE = 0,
    /* The first value met going out from zero: the largest load or margin
     * factor up to which the margin stays on the target's side it has at
     * zero, i.e. the load the lug takes. */
    TARVEX_LUG_SOLVE_NEAREST_ZERO = 1
} tarvex_lug_solve_rule;

/* The rule of an input: nearest zero for the four load inputs (magnitude,
 * axial, transverse; not the angle) and the two margin factors, least value
 * for the others; -1 for a position that may not be studied. */
TARVEX_LUG_STUDY_API int32_t tarvex_lug_solve_rule_of(int32_t input);

/* A range to search when the caller gives none, from the lug's own value
 * of the input v: v/64 .. 64 v for a positive size, strength or margin
 * factor; 0 .. 64 |F| for a load magnitude or a component (F the load's
 * magnitude or 1 when there is none; the axial component on the tension
 * side, the transverse one on the side of its sign, -64 |F| .. 0 toward
 * side 1);
 * -R .. R for an offset (R the head radius); -89 .. 89 degrees for a flank
 * angle and -180 .. 180 for the load angle. Returns 1, or 0 (and NaN in both)
 * when the input may not be studied or the lug's value gives no range. */
TARVEX_LUG_STUDY_API int tarvex_lug_study_default_range(
    const tarvex_lug_inputs* lug, int32_t input, double* lo, double* hi);

/* ----------------------------------------------------------------- solve */

typedef enum tarvex_lug_solve_status {
    TARVEX_LUG_SOLVE_SOLVED = 0,      /* value holds the solution */
    TARVEX_LUG_SOLVE_NO_SOLUTION = 1, /* the checked margin does not meet the
                                         target in the range */
    TARVEX_LUG_SOLVE_BAD_REQUEST = 2  /* input not studied or not read, range
                                         or target not finite, lo >= hi */
} tarvex_lug_solve_status;

typedef struct tarvex_lug_solve_request {
    int32_t input;        /* position of the input solved for */
    double target_margin; /* the checked margin sought */
    double lo;            /* range searched, lo < hi; both NaN: the */
    double hi;            /*   default range (tarvex_lug_study_default_range) */
    /* Points of the first scan of the range, at least 2; 0 gives 64. The
     * scan finds every crossing of the target wider apart than its step;
     * the points are spaced geometrically when lo and hi have one sign and
     * differ by more than a factor 16, else evenly. */
    int32_t scan_points;
    /* 1: search only where the check raises no warning either, so that the
     * solution rests on the method as drawn (the least thickness without a
     * thin-lug warning, ...); 0: wherever a margin is claimed. */
    int32_t within_method;
    /* The check's settings at every point (compression as tension, ...). */
    tarvex_lug_check_options check_options;
} tarvex_lug_solve_request;

/* A request for the input with the default range and scan, anywhere a
 * margin is claimed, under the check's default settings. */
TARVEX_LUG_STUDY_API tarvex_lug_solve_request tarvex_lug_solve_default_request(
    int32_t input, double target_margin);

typedef struct tarvex_lug_solve_result {
    int32_t status; /* a tarvex_lug_solve_status */
    int32_t input;  /* as requested */
    int32_t rule;   /* the tarvex_lug_solve_rule applied */
    /* How many times the checked margin crosses the target in the range (as
     * far as the scan resolves it); more than 1: the margin is not monotonic
     * there and the rule chose among them. */
    int32_t crossings;
    /* +1 when the margin rises through the target as the input grows, -1
     * when it falls; 0 unless solved. */
    int32_t direction;
    /* 1 when the margin steps across the target between two neighbouring
     * doubles (a jump of the method, e.g. where a chart regime changes)
     * rather than passing through it. */
    int32_t jump;
    /* Steps of the root finder on the bracket of the solution (the bracket
     * is refined to two neighbouring doubles), and checks run in all. */
    int32_t iterations;
    int32_t evaluations;
    /* The solution, NaN unless solved: of the two neighbouring doubles that
     * bracket the crossing, the one whose margin is at or above the target. */
    double value;
    double margin;     /* the checked margin at value, NaN unless solved */
    int32_t governing; /* the governing mode at value */
    double lo, hi;     /* the range searched */
    double margin_lo;  /* the checked margin at lo and hi (NaN where the */
    double margin_hi;  /*   status is not checked) */
    int32_t status_lo; /* the check's status at lo and hi */
    int32_t status_hi;
    /* The check at value (findings, allowables, record); at lo when there
     * is no solution. */
    tarvex_lug_check_result check;
    /* within_method: the warnings of the checked points the search set
     * aside (TARVEX_LUG_FINDING_BIT of each), which bound the region it
     * searched; 0 otherwise. */
    uint64_t set_aside_findings;
    /* within_method: 1 when the solution is the lower edge of the region
     * within the method (the margin meets the target there, and just below
     * it a margin is claimed only with a warning); 0 otherwise. */
    int32_t method_edge;
} tarvex_lug_solve_result;

/* Solves for the value of one input of `lug` at which the checked margin
 * equals the target, every other input as given. Never throws or fails: a
 * bad request gives status bad_request. A NULL pointer gives bad_request. */
TARVEX_LUG_STUDY_API tarvex_lug_solve_result tarvex_lug_solve(
    const tarvex_lug_inputs* lug, const tarvex_lug_solve_request* request);

/* "solved", "no_solution", "bad_request"; NULL for any other value. */
TARVEX_LUG_STUDY_API const char* tarvex_lug_solve_status_name(int32_t status);

/* ----------------------------------------------------------------- sweep */

/* One axis of a grid: `count` values from lo to hi, evenly spaced, both
 * ends exact (count 1: lo alone). Value i of n is
 * (lo (n - 1 - i) + hi i) / (n - 1). */
typedef struct tarvex_lug_sweep_axis {
    int32_t input;
    double lo;
    double hi;
    int32_t count;
} tarvex_lug_sweep_axis;

/* One point of a sweep. */
typedef struct tarvex_lug_sweep_point {
    double x;          /* value of the first input */
    double y;          /* value of the second input, NaN in a 1-D sweep */
    double margin;     /* checked margin, NaN unless status is checked */
    int32_t status;    /* a tarvex_lug_status */
    int32_t governing; /* a tarvex_lug_governing */
    uint64_t findings; /* as tarvex_lug_check_result.findings */
} tarvex_lug_sweep_point;

/* Number of points of the grid of x (and y, which may be NULL for a 1-D
 * sweep): x count times y count; 0 when an axis is not a valid one (input
 * not studied or not read, ends not finite, count below 1, or both axes the
 * same input). */
TARVEX_LUG_STUDY_API size_t tarvex_lug_sweep_size(
    const tarvex_lug_inputs* lug, const tarvex_lug_sweep_axis* x,
    const tarvex_lug_sweep_axis* y);

/* The inputs at point `index` of the grid (x varies fastest: index =
 * ix + x.count * iy). Returns 1, or 0 for a grid of size 0 or an index
 * beyond it. */
TARVEX_LUG_STUDY_API int tarvex_lug_sweep_inputs(
    const tarvex_lug_inputs* lug, const tarvex_lug_sweep_axis* x,
    const tarvex_lug_sweep_axis* y, size_t index, tarvex_lug_inputs* out);

/* Checks points first .. first + count - 1 of the grid into out[0 ..
 * count - 1]. Starts no thread: a caller may split the grid among threads
 * by `first`. Returns the number of points written, count cut to the grid's
 * end (0 for a grid of size 0 or a NULL pointer). */
TARVEX_LUG_STUDY_API size_t tarvex_lug_sweep(
    const tarvex_lug_inputs* lug, const tarvex_lug_sweep_axis* x,
    const tarvex_lug_sweep_axis* y, size_t first, size_t count,
    tarvex_lug_sweep_point* out);

/* tarvex_lug_sweep under the given check settings (NULL: the defaults). */
TARVEX_LUG_STUDY_API size_t tarvex_lug_sweep_with(
    const tarvex_lug_inputs* lug, const tarvex_lug_sweep_axis* x,
    const tarvex_lug_sweep_axis* y, size_t first, size_t count,
    tarvex_lug_sweep_point* out, const tarvex_lug_check_options* options);

/* -------------------------------------------------------------- envelope */

/* The critical case of each lug of a table, accumulated one case at a time
 * in memory that grows with the number of lugs, not of cases. */
typedef struct tarvex_lug_envelope tarvex_lug_envelope;

/* What the envelope knows about one lug. Strings are owned by the envelope
 * and live until it is destroyed or the next add. */
typedef struct tarvex_lug_envelope_row {
    const char* lug;           /* the lug's key, as given */
    const char* critical_case; /* the case of least checked margin (the
                                  first one on a tie); NULL if none checked */
    double margin;             /* its margin, NaN if no case is checked */
    int32_t governing;         /* its governing mode */
    uint64_t findings;         /* its findings */
    uint64_t cases;            /* cases of the lug */
    uint64_t below_target;     /* checked cases with margin below target */
    uint64_t not_checked;      /* cases with a status other than checked */
    /* The first not-checked cases by name, in table order, at most the
     * envelope's keep_not_checked; not_checked counts them all. */
    size_t not_checked_kept;
} tarvex_lug_envelope_row;

/* A new, empty envelope; NULL when out of memory. keep_not_checked: how
 * many not-checked case names to keep per lug. */
TARVEX_LUG_STUDY_API tarvex_lug_envelope* tarvex_lug_envelope_create(
    double target_margin, size_t keep_not_checked);

/* Frees the envelope (NULL is ignored). */
TARVEX_LUG_STUDY_API void tarvex_lug_envelope_destroy(
    tarvex_lug_envelope* envelope);

/* Adds one checked case of the lug `lug` (a key, e.g. the outline and the
 * material written out) called `case_name`. Returns 1, or 0 when a pointer
 * is NULL or memory runs out (the envelope is then as before). */
TARVEX_LUG_STUDY_API int tarvex_lug_envelope_add(
    tarvex_lug_envelope* envelope, const char* lug, const char* case_name,
    const tarvex_lug_check_result* result);

/* Number of lugs seen. */
TARVEX_LUG_STUDY_API size_t tarvex_lug_envelope_lugs(
    const tarvex_lug_envelope* envelope);

/* Lug `rank` in order worst first: lugs with no checked case, then by
 * critical margin rising, ties in the order the lugs were first seen.
 * Returns 1, or 0 for a rank beyond the count (row untouched). */
TARVEX_LUG_STUDY_API int tarvex_lug_envelope_row_at(
    tarvex_lug_envelope* envelope, size_t rank, tarvex_lug_envelope_row* row);

/* The name of kept not-checked case `i` of lug `rank`, NULL beyond. */
TARVEX_LUG_STUDY_API const char* tarvex_lug_envelope_not_checked_case(
    tarvex_lug_envelope* envelope, size_t rank, size_t i);

#ifdef __cplusplus
}  /* extern "C" */

#include <new>
#include <stdexcept>

namespace Tarvex {

// The envelope as a C++ object: owns the C handle, throws std::bad_alloc
// where the C functions report that memory ran out.
class LugEnvelope {
 public:
  explicit LugEnvelope(double target_margin, size_t keep_not_checked = 0)
      : e_(tarvex_lug_envelope_create(target_margin, keep_not_checked)) {
    if (e_ == nullptr) throw std::bad_alloc();
  }
  ~LugEnvelope() { tarvex_lug_envelope_destroy(e_); }
  LugEnvelope(const LugEnvelope&) = delete;
  LugEnvelope& operator=(const LugEnvelope&) = delete;

  void Add(const char* lug, const char* case_name,
           const tarvex_lug_check_result& result) {
    if (tarvex_lug_envelope_add(e_, lug, case_name, &result) == 0) {
      throw std::bad_alloc();
    }
  }
  size_t Lugs() const { return tarvex_lug_envelope_lugs(e_); }
  // Lug `rank`, worst first; std::out_of_range beyond the count.
  tarvex_lug_envelope_row Row(size_t rank) {
    tarvex_lug_envelope_row row;
    if (tarvex_lug_envelope_row_at(e_, rank, &row) == 0) {
      throw std::out_of_range("tarvex_lug_envelope: rank beyond the lugs");
    }
    return row;
  }
  const char* NotCheckedCase(size_t rank, size_t i) {
    return tarvex_lug_envelope_not_checked_case(e_, rank, i);
  }
  tarvex_lug_envelope* get() { return e_; }

 private:
  tarvex_lug_envelope* e_;
};

}  // namespace Tarvex

#endif  /* __cplusplus */

#endif  /* TARVEX_LUG_STUDY_H */
