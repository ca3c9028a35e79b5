/* The worked lug through the C interface: a lug of ftu 100 and fty 72,
 * hole diameter 1, head radius 1.2, thickness 0.5, the hole 0.17 off the
 * head centre along the axis, both flanks at 10 degrees, margin factors
 * 1.15 and 1.1, loaded by the components 20 (axial) and 8 (transverse).
 * Every other input keeps its default. Prints the margin of safety. */
#include <stdio.h>

#include "tarvex/lug_c.h"
#include "tarvex/lug_codes.h"

int main(void) {
    tarvex_lug_inputs in = tarvex_lug_default_inputs();
    tarvex_lug_result r;

    in.ftu = 100.0;
    in.fty = 72.0;
    in.ductility_k1 = 10000.0;
    in.ductility_k2 = 0.03;
    in.hole_dia = 1.0;
    in.head_radius = 1.2;
    in.thickness = 0.5;
    in.hole_offset_axial = 0.17;
    in.side_angle_1 = 10.0;
    in.side_angle_2 = 10.0;
    in.margin_factor_1 = 1.15;
    in.margin_factor_2 = 1.1;
    in.load_mode = TARVEX_LUG_LOAD_BY_COMPONENTS;
    in.load_axial_in = 20.0;
    in.load_transverse_in = 8.0;

    r = tarvex_lug_analyze_inputs(&in);
    printf("margin of safety: %.6f\n", r.margin);
    printf("%s\n", tarvex_lug_code_words(TARVEX_LUG_CODE_AXIAL_MODE, r.axial_mode));
    return 0;
}
