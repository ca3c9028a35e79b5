/* The public C headers as a C99 program sees them: the codes compare with
 * the record's double fields, the X-macro lists expand to tables of names,
 * the words of a code come from the library, and the check says what it
 * found. */
#include <stdio.h>
#include <string.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_case.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_fields.h"
#include "tarvex/lug_units.h"

/* Keeps the name column as a string and drops the rest of each row. The trailing comma separates
   the entries, and C allows one after the last entry of an initializer. */
#define NAME_OF(name, ...) #name,
static const char* const input_names[] = {TARVEX_LUG_INPUT_LIST(NAME_OF)};
static const char* const record_names[] = {TARVEX_LUG_RECORD_LIST(NAME_OF)};
#undef NAME_OF

static int failures = 0;

/* Counts the failure and goes on, so one run reports each broken expectation; main turns the count
   into the exit status. */
static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  /* Starts from the defaults, where required inputs are NaN. The magnitude and angle of the load
     keep that NaN below, which does not matter because load_mode 1 reads the components instead. */
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  tarvex_lug_result r;
  tarvex_lug_check_result c;
  char sentence[256];
  in.ftu = 100; in.fty = 72; in.ductility_k1 = 10000; in.ductility_k2 = 0.03;
  in.hole_dia = 1; in.head_radius = 1.2; in.thickness = 0.5;
  in.hole_offset_axial = 0.17; in.side_angle_1 = 10; in.side_angle_2 = 10;
  in.margin_factor_1 = 1.15; in.margin_factor_2 = 1.1;
  in.load_mode = TARVEX_LUG_LOAD_BY_COMPONENTS;
  in.load_axial_in = 20; in.load_transverse_in = 8;
  r = tarvex_lug_analyze_inputs(&in);

  /* The tables take their size from the lists, so a row added or removed without updating the
     count constant shows up here. */
  expect(sizeof input_names / sizeof input_names[0] == TARVEX_LUG_INPUT_COUNT, "38 inputs");
  expect(sizeof record_names / sizeof record_names[0] == TARVEX_LUG_RECORD_COUNT, "65 fields");
  expect(strcmp(input_names[17], "load_mode") == 0, "input 17 is load_mode");
  expect(strcmp(record_names[58], "margin") == 0, "field 58 is margin");

  /* 1.304 x 72 = 93.888 is below ftu 100, so yield decides. */
  expect(r.kbr_basis == TARVEX_LUG_BASIS_YIELD, "bearing on the yield basis");
  /* e is head_radius plus hole_offset_axial: (1.2 + 0.17) / 1 = 1.37. */
  expect(r.kbr_regime == TARVEX_LUG_REGIME_SHORT_EDGE, "short edge at e/D 1.37");
  expect(r.axial_mode == TARVEX_LUG_AXIAL_TENSION, "net tension governs");
  expect(r.margin_case == TARVEX_LUG_MARGIN_COMBINED, "combined load");
  expect(r.head_case == TARVEX_LUG_HEAD_LATERAL, "lateral head section");
  expect(r.side1_flank == TARVEX_LUG_FLANK_TO_FLANK_LINE, "flank line on side 1");
  /* The bracket allows 1e-6 on either side, and a NaN fails it. */
  expect(r.margin > 0.640333 && r.margin < 0.640335, "margin 0.640334");

  expect(strcmp(tarvex_lug_code_words(TARVEX_LUG_CODE_AXIAL_MODE, r.axial_mode),
                "net tension governs") == 0, "words of axial mode 2");
  expect(tarvex_lug_code_words(TARVEX_LUG_CODE_BASIS, 3.0) == NULL, "basis 3 is no code");
  expect(tarvex_lug_code_words(TARVEX_LUG_CODE_REGIME, 0.0) == NULL, "regime 0 is no code");
  /* Unlike the codes above, an arbitrary load_mode has words, since a value besides 0 and 1 means
     no load. */
  expect(tarvex_lug_code_words(TARVEX_LUG_CODE_LOAD_MODE, 7.0) != NULL, "every load_mode is read");

  r = tarvex_lug_analyze_inputs(NULL);
  /* The default material is NaN, so neither basis can be chosen and the bearing allowable comes
     out as 0.0. */
  expect(r.p_bru == 0.0 && r.kbr_basis == TARVEX_LUG_BASIS_NONE, "NULL reads the defaults");
  expect(tarvex_lug_analyze_batch(NULL, &r, 1) == 0, "batch without inputs");
  /* The return value counts the lugs analysed. && makes sure the batch has written r before its
     margin is read. */
  expect(tarvex_lug_analyze_batch(&in, &r, 1) == 1 && r.margin > 0.640333, "batch of one");

  c = tarvex_lug_check(&in);
  expect(c.status == TARVEX_LUG_STATUS_CHECKED && c.findings == 0, "worked lug checked, no finding");
  expect(c.governing == TARVEX_LUG_GOVERNING_NET_TENSION, "net tension governs");
  expect(c.reserve_factor > 1.640333 && c.reserve_factor < 1.640335, "reserve factor 1.640334");
  in.load_axial_in = -20;
  c = tarvex_lug_check(&in);
  /* With the default options a negative axial component is outside the method. c.margin !=
     c.margin tests for NaN without math.h. */
  expect(c.status == TARVEX_LUG_STATUS_OUTSIDE_METHOD && c.margin != c.margin, "compression: no margin");
  expect((c.findings & TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_AXIAL_COMPRESSION)) != 0, "axial_compression");
  expect(strcmp(tarvex_lug_finding_name(TARVEX_LUG_FINDING_AXIAL_COMPRESSION), "axial_compression") == 0,
         "finding name");
  expect(tarvex_lug_finding_message(TARVEX_LUG_FINDING_AXIAL_COMPRESSION, &c, sentence, sizeof sentence) > 0 &&
         strstr(sentence, "-20") != NULL, "the message names the component");

  /* A case from named values: a straight lug, the load form sets the mode. */
  {
    static const char* const names[] = {"ftu", "fty", "ductility_k1", "ductility_k2", "hole_dia",
                                        "thickness", "width", "edge_distance", "load_axial_in",
                                        "load_transverse_in"};
    /* Paired with names by index, so both arrays must stay in step. */
    static const double values[] = {100, 72, 10000, 0.03, 1, 0.5, 2.5, 1.5, 20, 8};
    tarvex_lug_case lc;
    tarvex_lug_case_error e;
    size_t k;
    tarvex_lug_case_init(&lc);
    for (k = 0; k < sizeof values / sizeof values[0]; ++k) {
      /* The result is ignored: a misspelt name would give index -1, which the set call refuses,
         and the gap would surface in the finish below. */
      tarvex_lug_case_set(&lc, tarvex_lug_case_name_index(names[k], strlen(names[k])), values[k], &e);
    }
    expect(tarvex_lug_case_finish(&lc, &e) == TARVEX_LUG_CASE_OK, "a straight lug completes");
    /* 2.5 / 2 = 1.25 and 1.5 - 1.25 = 0.25 are exact in binary, so == can be used. */
    expect(lc.inputs.head_radius == 1.25 && lc.inputs.hole_offset_axial == 0.25, "R = W/2, p = e - R");
    expect(lc.inputs.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS && lc.load_mode_inferred, "load form");
  }
  /* Units: 1 in is 25.4 mm, 20 kip in kN of a mm-kN-MPa system. */
  {
    tarvex_lug_units s;
    const char* text = "length=mm,force=kN,stress=MPa";
    expect(tarvex_lug_units_parse(text, strlen(text), &s, NULL, NULL) == TARVEX_LUG_UNITS_OK, "system");
    expect(tarvex_lug_unit_convert(1.0, tarvex_lug_unit_find("in", 2), s.length) == 25.4, "in to mm");
    /* 1 kN is 1000 N, and 1 N is 1 MPa mm^2. */
    expect(tarvex_lug_force_to_analysis(1.0, &s) == 1000.0, "kN is 1000 MPa mm^2");
  }

  if (failures == 0) printf("C99 headers: every check passed\n");
  return failures == 0 ? 0 : 1;
}
