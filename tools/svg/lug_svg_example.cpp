// Writes the report pages of three example lugs into a directory, to look
// at: the worked lug, a hole offset toward side 1 beside a converging flank,
// and a lug with a short edge distance in the upper yield family.
//
//   lug_svg_example <directory>
#include <cstdio>
#include <fstream>
#include <string>

#include "lug_svg.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"

namespace {

Tarvex::LugBearTarvex::lug_data Analyse(const tarvex_lug_inputs& in) {
  return Tarvex::LugBearTarvex::main(
      in.ftu, in.fty, in.ductility_k1, in.ductility_k2, in.ftu_factor_bearing,
      in.ftu_factor_tension, in.fty_factor_bearing, in.fty_factor_tension,
      in.hole_dia, in.head_radius, in.thickness, in.hole_offset_axial,
      in.hole_offset_lateral, in.side_angle_1, in.side_angle_2,
      in.margin_factor_1, in.margin_factor_2, in.load_mode,
      in.load_magnitude_in, in.load_angle_in, in.load_axial_in,
      in.load_transverse_in, in.kbr_adjust_pct, in.kt_adjust_pct,
      in.ktr_adjust_pct, in.geometry_mode, in.k_override_mode,
      in.user_ligament_1, in.user_section_45_2, in.user_ligament_2,
      in.user_head_section, in.user_section_45_1, in.user_a_dist,
      in.user_e_dist, in.user_width, in.kbr_override, in.kt_override,
      in.ktr_override);
}

tarvex_lug_inputs WorkedLug() {
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  in.ftu = 100;
  in.fty = 72;
  in.ductility_k1 = 10000;
  in.ductility_k2 = 0.03;
  in.ftu_factor_bearing = in.ftu_factor_tension = 1;
  in.fty_factor_bearing = in.fty_factor_tension = 1;
  in.hole_dia = 1;
  in.head_radius = 1.2;
  in.thickness = 0.5;
  in.hole_offset_axial = 0.17;
  in.hole_offset_lateral = 0;
  in.side_angle_1 = 10;
  in.side_angle_2 = 10;
  in.margin_factor_1 = 1.15;
  in.margin_factor_2 = 1.1;
  in.load_mode = 1;
  in.load_magnitude_in = 0;
  in.load_angle_in = 0;
  in.load_axial_in = 20;
  in.load_transverse_in = 8;
  in.kbr_adjust_pct = in.kt_adjust_pct = in.ktr_adjust_pct = 0;
  in.geometry_mode = 0;
  in.k_override_mode = 0;
  return in;
}

// The hole 0.15 toward side 1 and 0.1 toward the base; side 1 converges at
// -20 degrees, so ligament 1 ends on the head circle and the head section is
// perpendicular to the converging flank (case 7). Load 25 at 30 degrees.
tarvex_lug_inputs OffsetConvergingLug() {
  tarvex_lug_inputs in = WorkedLug();
  in.thickness = 0.4;
  in.hole_offset_axial = 0.1;
  in.hole_offset_lateral = -0.15;
  in.side_angle_1 = -20;
  in.side_angle_2 = 10;
  in.load_mode = 0;
  in.load_magnitude_in = 25;
  in.load_angle_in = 30;
  return in;
}

// e/D 0.8: the hole 0.15 toward the free end and 0.1 toward side 2 in a 0.95
// head, flanks at 15 and 5 degrees; fty/ftu 0.9 (upper family), ductility
// ratio 0.222 and the ultimate basis. Load 30 at 40 degrees.
tarvex_lug_inputs ShortEdgeLug() {
  tarvex_lug_inputs in = WorkedLug();
  in.fty = 90;
  in.ductility_k2 = 0.045;
  in.head_radius = 0.95;
  in.hole_offset_axial = -0.15;
  in.hole_offset_lateral = 0.1;
  in.side_angle_1 = 15;
  in.side_angle_2 = 5;
  in.load_mode = 0;
  in.load_magnitude_in = 30;
  in.load_angle_in = 40;
  return in;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "lug_svg_example: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lug_svg_example <directory>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const struct {
    const char* file;
    const char* caption;
    tarvex_lug_inputs inputs;
  } lugs[] = {
      {"worked_lug.svg",
       "Worked lug: D 1, R 1.2, t 0.5, hole 0.17 toward the base, flanks 10 "
       "and 10 degrees; ftu 100, fty 72; load 20 axial, 8 transverse",
       WorkedLug()},
      {"offset_converging_lug.svg",
       "Hole 0.15 toward side 1, side 1 converging at -20 degrees, side 2 at "
       "10; load 25 at 30 degrees",
       OffsetConvergingLug()},
      {"short_edge_lug.svg",
       "Short edge: R 0.95, hole 0.15 toward the free end and 0.1 toward "
       "side 2, flanks 15 and 5 degrees; fty 90; load 30 at 40 degrees",
       ShortEdgeLug()},
  };
  bool ok = true;
  for (const auto& lug : lugs) {
    tarvex_svg::LugSvgOptions options;
    options.caption = lug.caption;
    ok = Write(dir + "/" + lug.file,
               tarvex_svg::LugReportSvg(Analyse(lug.inputs), options)) &&
         ok;
  }
  return ok ? 0 : 1;
}
