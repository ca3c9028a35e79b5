/* The study header compiled as C99: a solve and an envelope from C. */
#include <math.h>
#include <stdio.h>

#include "tarvex/lug_study.h"

int main(void) {
    tarvex_lug_inputs lug = tarvex_lug_default_inputs();
    tarvex_lug_solve_request request;
    tarvex_lug_solve_result result;
    tarvex_lug_envelope* envelope;
    tarvex_lug_envelope_row row;
    lug.ftu = 100; lug.fty = 72; lug.ductility_k1 = 10000; lug.ductility_k2 = 0.03;
    lug.hole_dia = 1; lug.head_radius = 1.2; lug.thickness = 0.5;
    lug.hole_offset_axial = 0.17; lug.side_angle_1 = 10; lug.side_angle_2 = 10;
    lug.margin_factor_1 = 1.15; lug.margin_factor_2 = 1.1;
    lug.load_mode = 1; lug.load_axial_in = 20; lug.load_transverse_in = 8;

    request = tarvex_lug_solve_default_request(
        tarvex_lug_study_input_from_name("thickness"), 0.0);
    result = tarvex_lug_solve(&lug, &request);
    if (result.status != TARVEX_LUG_SOLVE_SOLVED || !(result.margin >= 0.0)) {
        fprintf(stderr, "solve: status %d\n", (int)result.status);
        return 1;
    }
    envelope = tarvex_lug_envelope_create(0.0, 4);
    if (envelope == NULL ||
        !tarvex_lug_envelope_add(envelope, "worked", "case 1", &result.check) ||
        !tarvex_lug_envelope_row_at(envelope, 0, &row) || row.cases != 1) {
        fprintf(stderr, "envelope failed\n");
        return 1;
    }
    tarvex_lug_envelope_destroy(envelope);
    printf("least thickness %.17g\n", result.value);
    return 0;
}
