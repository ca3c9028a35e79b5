#include "lug_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>


namespace tarvex_svg {
namespace {

using Record = Tarvex::LugBearTarvex::lug_data;
// Degrees to radians, and 45 degrees in radians, as the analysis takes them.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kQuarterPi = 0.7853981633974483;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Room around the fitted drawing inside the panel (px): the title above, the
// e and a dimensions and the captions below, the W dimension to the right.
constexpr double kRoomTop = 64.0;
constexpr double kRoomBottom = 128.0;
constexpr double kRoomLeft = 64.0;
constexpr double kRoomRight = 96.0;

// Lug lengths to page units; y turns over so that side 1 is up.
struct View {
  double scale;
  double ox;
  double oy;
  Pt operator()(Pt lug) const {
    return {ox + scale * lug.x, oy - scale * lug.y};
  }
};

// A bounding box grown point by point; non-finite points are skipped.
struct Bounds {
  double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
  void Add(Pt p) {
    if (!Finite(p)) return;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
  double extent() const { return std::max(x1 - x0, y1 - y0); }
  Pt centre() const { return {0.5 * (x0 + x1), 0.5 * (y0 + y1)}; }
};

// The flank of one side: a straight line tangent to the head circle,
// inclined at the signed angle theta, at half-width w(x) = R / cos(theta) +
// x tan(theta) outward from the axis; side 1 lies at +y (sign +1), side 2 at
// -y (sign -1).
struct Flank {
  double theta;
  double sign;
  double R;
  double HalfWidth(double x) const {
    return R / std::cos(theta) + x * std::tan(theta);
  }
  Pt At(double x) const { return {x, sign * HalfWidth(x)}; }
  Pt Tangent() const {
    return {-R * std::sin(theta), sign * R * std::cos(theta)};
  }
  Pt OutwardNormal() const {
    return {-std::sin(theta), sign * std::cos(theta)};
  }
};

// One net section: from its point on the hole edge along `dir`, with the
// record's length.
struct Section {
  std::string_view id;
  std::string_view name;  // for the notes
  std::string key;        // short label on the drawing
  std::string_view cls;
  double length;
  Pt start;
  Pt dir;
  bool placed;  // start and direction known
  // Label to the left of the reading direction (on the free-end side of a
  // lateral section) or, for the 45-degree sections, to the right, so that
  // neighbouring labels do not meet.
  double label_offset = 5.0;
};

// "NaN" or "infinite", for a value that is not finite.
std::string_view NonFinite(double v) {
  return std::isnan(v) ? "NaN" : "infinite";
}

std::string NotDrawnReason(double v) {
  if (!std::isfinite(v)) return "is " + std::string(NonFinite(v));
  if (v == 0.0) return "is 0";
  return "= " + Value(v) + ", not positive (the hole reaches the outline)";
}

bool Drawable(double length) { return std::isfinite(length) && length > 0.0; }

// Points of an arc about `centre` (page units) from angle a0 to a1 (radians,
// page orientation), for small annotation arcs.
std::vector<Pt> ArcPoints(Pt centre, double radius, double a0, double a1) {
  std::vector<Pt> points;
  constexpr int kSteps = 16;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = a0 + (a1 - a0) * i / kSteps;
    points.push_back(
        {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

double PageAngle(Pt d) { return std::atan2(d.y, d.x); }

bool Inside(Box b, Pt p) {
  return p.x >= b.left && p.x <= b.right() && p.y >= b.top && p.y <= b.bottom();
}

// The lug as the record gives it, and which of its parts can be drawn.
struct LugShape {
  double D;
  double R;
  double p;
  double q;
  double rad;  // D / 2, signed, as the sections are measured from it
  double head_case;
  double angle_deg[2];  // flank angles of sides 1 and 2 (degrees)
  Flank flank1;
  Flank flank2;
  Pt C;             // hole centre
  bool placed;      // p, q and D finite: the hole and its sections have a place
  bool hole_drawn;  // placed, with a positive diameter
  bool outline;     // R positive and finite, both flanks short of 90 degrees
  bool from_caller;  // the section values are the caller's
};

// Notes each hole position input that is not finite.
void NoteHolePosition(const LugShape& g, Notes& notes) {
  const struct {
    const char* name;
    double value;
  } position[] = {
      {"hole offset p", g.p}, {"hole offset q", g.q}, {"hole diameter D", g.D}};
  for (const auto& [name, value] : position) {
    if (!std::isfinite(value)) {
      notes.Add(std::string(name) + " is " + std::string(NonFinite(value)) +
                ": the hole and its sections cannot be placed");
    }
  }
}

// Whether the head circle and both flank lines exist; notes what is missing.
bool OutlineDrawable(const LugShape& g, Notes& notes) {
  bool outline = true;
  if (!(std::isfinite(g.R) && g.R > 0.0)) {
    notes.Add("head radius R = " + Value(g.R) + ": outline not drawn");
    outline = false;
  }
  for (int k = 0; k < 2; ++k) {
    if (!(std::fabs(g.angle_deg[k]) < 90.0)) {
      notes.Add("side angle " + std::to_string(k + 1) + " = " +
                Degrees(g.angle_deg[k]) +
                ": no flank at this angle, outline not drawn");
      outline = false;
    }
  }
  return outline;
}

LugShape ReadShape(const Record& r, SectionSource sections, Notes& notes) {
  LugShape g{};
  g.D = r.hole_dia;
  g.R = r.head_radius;
  g.p = r.hole_offset_axial;
  g.q = r.hole_offset_lateral;
  g.rad = g.D / 2.0;
  g.head_case = r.head_case;
  g.angle_deg[0] = r.side_angle_1;
  g.angle_deg[1] = r.side_angle_2;
  g.flank1 = {r.side_angle_1 * kDegToRad, +1.0, g.R};
  g.flank2 = {r.side_angle_2 * kDegToRad, -1.0, g.R};
  g.C = {g.p, -g.q};
  g.from_caller = sections == SectionSource::kCaller;

  g.placed = std::isfinite(g.p) && std::isfinite(g.q) && std::isfinite(g.D);
  NoteHolePosition(g, notes);
  g.hole_drawn = g.placed && g.D > 0.0;
  if (g.placed && !(g.D > 0.0)) {
    notes.Add("hole diameter D = " + Value(g.D) + ": no hole drawn");
  }
  g.outline = OutlineDrawable(g, notes);
  return g;
}

// --- Sections, each from its hole-edge point ---------------------------------

// The unit direction of the head section for the cases 0 to 7, which need
// the outline. Cases 0 and 4 run from the hole centre toward a tangent
// point, 2 and 6 away from the arc centre: when the hole centre lies on that
// point the section has no direction. Both that and an unknown case are
// noted and give nothing.
std::optional<Pt> HeadDirection(const LugShape& g, Notes& notes) {
  const double hc = g.head_case;
  const auto toward = [&](Pt d) -> std::optional<Pt> {
    const double n = Length(d);
    if (n > 0.0) return (1.0 / n) * d;
    notes.Add(
        "head section: the hole centre lies on the point it is "
        "measured toward, so it has no direction, not drawn");
    return std::nullopt;
  };
  if (hc == TARVEX_LUG_HEAD_TANGENT_2) return toward(g.flank2.Tangent() - g.C);
  if (hc == TARVEX_LUG_HEAD_TANGENT_1) return toward(g.flank1.Tangent() - g.C);
  if (hc == TARVEX_LUG_HEAD_PERPENDICULAR_2 ||
      hc == TARVEX_LUG_HEAD_CONVERGING_2)
    return g.flank2.OutwardNormal();
  if (hc == TARVEX_LUG_HEAD_PERPENDICULAR_1 ||
      hc == TARVEX_LUG_HEAD_CONVERGING_1)
    return g.flank1.OutwardNormal();
  if (hc == TARVEX_LUG_HEAD_RADIAL_2 || hc == TARVEX_LUG_HEAD_RADIAL_1)
    return toward(g.C);
  notes.Add("head case " + Value(hc) +
            " is not one of 0 to 8: head section not drawn");
  return std::nullopt;
}

Section PlaceHeadSection(const LugShape& g, const Record& r, Notes& notes) {
  Section head{"section-head",
               "head section",
               "H",
               "head-section",
               r.head_section,
               {},
               {},
               false};
  if (g.from_caller) {
    notes.Add("head section = " + Value(r.head_section) +
              " is the caller's: its construction is not known, not drawn");
    return head;
  }
  if (!g.placed) return head;
  if (g.head_case == TARVEX_LUG_HEAD_LATERAL) {
    // R - r - |q| is the lateral section at the arc-centre station: from the
    // hole edge, as if the hole stood at x = 0, to the head circle.
    const double toward = g.q < 0.0 ? 1.0 : -1.0;  // side 1 is +y
    head.start = {0.0, -g.q + toward * g.rad};
    head.dir = {0.0, toward};
    head.placed = true;
    return head;
  }
  if (!g.outline) {
    notes.Add("head section: its construction needs the outline, not drawn");
    return head;
  }
  if (const std::optional<Pt> u = HeadDirection(g, notes)) {
    head.start = g.C + g.rad * *u;
    head.dir = *u;
    head.placed = true;
  }
  return head;
}

// The four lateral sections, then the head section.
std::vector<Section> PlaceSections(const LugShape& g, const Record& r,
                                   Notes& notes) {
  const double c45 = std::cos(kQuarterPi);
  const double s45 = std::sin(kQuarterPi);
  const Pt C = g.C;
  const double rad = g.rad;
  std::vector<Section> list;
  list.push_back({"section-ligament-1",
                  "ligament 1",
                  "L1",
                  "ligament",
                  r.ligament_1,
                  C + rad * Pt{0, 1},
                  {0, 1},
                  g.placed});
  list.push_back({"section-ligament-2",
                  "ligament 2",
                  "L2",
                  "ligament",
                  r.ligament_2,
                  C + rad * Pt{0, -1},
                  {0, -1},
                  g.placed});
  list.push_back({"section-45-1",
                  "45-degree section 1",
                  "S1",
                  "section45",
                  r.section_45_1,
                  C + rad * Pt{c45, s45},
                  {0, 1},
                  g.placed,
                  -13.0});
  list.push_back({"section-45-2",
                  "45-degree section 2",
                  "S2",
                  "section45",
                  r.section_45_2,
                  C + rad * Pt{c45, -s45},
                  {0, -1},
                  g.placed,
                  -13.0});
  list.push_back(PlaceHeadSection(g, r, notes));
  return list;
}

// --- The view ----------------------------------------------------------------

// What the view must hold, and where the drawn flanks end toward the base.
struct Extent {
  Bounds box;
  double x_end = 0.0;  // where the flanks are cut off
  Pt end1{};           // flank 1 at x_end
  Pt end2{};           // flank 2 at x_end
  bool flanks_meet = false;
};

// Where converging flanks meet, the two half-widths adding up to 0, when
// that is before the cut-off x_end and past both tangent points.
std::optional<double> FlanksMeet(const LugShape& g, double x_end) {
  const double slope = std::tan(g.flank1.theta) + std::tan(g.flank2.theta);
  if (!(slope < 0.0)) return std::nullopt;
  const double x_meet =
      -(g.R / std::cos(g.flank1.theta) + g.R / std::cos(g.flank2.theta)) /
      slope;
  if (x_meet < x_end &&
      x_meet > std::max(g.flank1.Tangent().x, g.flank2.Tangent().x)) {
    return x_meet;
  }
  return std::nullopt;
}

// The head circle, the tangent points and the flanks, cut off half a head
// radius beyond the head and the hole.
void MeasureOutline(const LugShape& g, Extent& e) {
  const double R = g.R;
  e.box.Add({-R, -R});
  e.box.Add({R, R});
  e.box.Add(g.flank1.Tangent());
  e.box.Add(g.flank2.Tangent());
  e.x_end = std::max({R, g.flank1.Tangent().x, g.flank2.Tangent().x}) + 0.5 * R;
  if (g.placed && std::isfinite(g.p + std::fabs(g.rad))) {
    e.x_end = std::max(e.x_end, g.p + std::fabs(g.rad) + 0.5 * R);
  }
  if (const std::optional<double> x_meet = FlanksMeet(g, e.x_end)) {
    e.x_end = *x_meet;
    e.flanks_meet = true;
  }
  e.end1 = g.flank1.At(e.x_end);
  e.end2 = g.flank2.At(e.x_end);
  // Steep flanks leave the view; only those near the head size it.
  for (const Pt& end : {e.end1, e.end2}) {
    if (std::fabs(end.y) <= 3.0 * R) e.box.Add(end);
  }
}

Extent Measure(const LugShape& g, const std::vector<Section>& list) {
  Extent e;
  if (g.placed) {
    const double reach = std::fabs(g.rad);
    e.box.Add(g.C + Pt{-reach, -reach});
    e.box.Add(g.C + Pt{reach, reach});
  }
  if (g.outline) MeasureOutline(g, e);
  // The sections' far ends, unless a wild value would shrink the rest to a dot.
  const double reference = e.box.empty() ? 0.0 : e.box.extent();
  const Pt middle = e.box.empty() ? Pt{0, 0} : e.box.centre();
  for (const Section& s : list) {
    if (!s.placed || !Drawable(s.length)) continue;
    const Pt end = s.start + s.length * s.dir;
    if (e.box.empty() || Length(end - middle) <= 3.0 * reference) {
      e.box.Add(end);
    }
    e.box.Add(s.start);
  }
  return e;
}

// The box fitted into the panel, less the room for titles, dimensions and
// captions; a single point (no hole, no outline) first gets a unit box
// around it. Nothing when the scale or the origin is not finite.
std::optional<View> FitView(Bounds& box, Box panel) {
  if (!(box.extent() > 0.0)) {
    const Pt c = box.centre();
    box.Add(c + Pt{-0.5, -0.5});
    box.Add(c + Pt{0.5, 0.5});
  }
  const Box inner{panel.left + kRoomLeft, panel.top + kRoomTop,
                  panel.width - kRoomLeft - kRoomRight,
                  panel.height - kRoomTop - kRoomBottom};
  const double bw = std::max(box.x1 - box.x0, 1e-300);
  const double bh = std::max(box.y1 - box.y0, 1e-300);
  const double scale = std::min(inner.width / bw, inner.height / bh);
  const View view{
      scale, inner.left + 0.5 * (inner.width - scale * bw) - scale * box.x0,
      inner.top + 0.5 * (inner.height - scale * bh) + scale * box.y1};
  if (!(std::isfinite(scale) && scale > 0.0 && std::isfinite(view.ox) &&
        std::isfinite(view.oy))) {
    return std::nullopt;
  }
  return view;
}

// Says, above the drawing, when the outline is not what the sections were
// taken from.
void SourceWarning(SvgWriter& w, SectionSource sections, Box panel) {
  if (sections == SectionSource::kCaller) {
    Label(w, {panel.left + 12, panel.top + 44},
          "Section dimensions supplied by the caller: the outline is drawn "
          "from the outline inputs, not from the sections.",
          Anchor::kStart, "warn");
  } else if (sections == SectionSource::kUnknownOrigin) {
    Label(w, {panel.left + 12, panel.top + 44},
          "The section values are not those of this outline (supplied by "
          "the caller?): the outline is drawn from the outline inputs.",
          Anchor::kStart, "warn");
  }
}

// Opens the group of everything to scale, clipped to the panel; its data
// attributes are the transform a reader inverts.
void OpenLugView(SvgWriter& w, const View& view, Box panel) {
  w.Open("clipPath", {{"id", "lug-clip"}});
  w.Leaf("rect", {{"x", panel.left + 1},
                  {"y", panel.top + 1},
                  {"width", panel.width - 2},
                  {"height", panel.height - 2}});
  w.Close();
  w.Open("g",
         {{"id", "lug-view"},
          {"clip-path", "url(#lug-clip)"},
          {"data-scale", Exact(view.scale)},
          {"data-origin-x", Exact(view.ox)},
          {"data-origin-y", Exact(view.oy)},
          {"data-transform",
           "page_x = origin_x + scale * x; page_y = origin_y - scale * y"}});
}

// --- Outline -----------------------------------------------------------------

// A lug point as path coordinates.
std::string PathPoint(const View& view, Pt lug) {
  const Pt a = view(lug);
  return Fixed(a.x) + " " + Fixed(a.y);
}

// The head arc of the outline path, from T1 round the free end to T2: it
// spans 180 - theta1 - theta2 degrees, counter-clockwise in the lug frame,
// which stays counter-clockwise on the page.
std::string HeadArc(const LugShape& g, const View& view) {
  const Pt t2 = view(g.flank2.Tangent());
  const double sweep = 180.0 - g.angle_deg[0] - g.angle_deg[1];
  const double radius = view.scale * g.R;
  return "A " + Fixed(radius) + " " + Fixed(radius) + " 0 " +
         (sweep > 180.0 ? "1" : "0") + " 0 " + Fixed(t2.x) + " " + Fixed(t2.y);
}

// The material: the head and the flanks up to the cut-off, filled.
void DrawMaterial(SvgWriter& w, const LugShape& g, const View& view,
                  const Extent& e, const std::string& arc) {
  w.Leaf("path", {{"d", "M " + PathPoint(view, g.flank1.Tangent()) + " " + arc +
                            " L " + PathPoint(view, e.end2) + " L " +
                            PathPoint(view, e.end1) + " Z"},
                  {"class", "material"}});
}

void DrawHole(SvgWriter& w, const LugShape& g, const View& view) {
  const Pt c = view(g.C);
  w.Leaf("circle", {{"id", "hole"},
                    {"cx", c.x},
                    {"cy", c.y},
                    {"r", view.scale * g.rad},
                    {"class", "hole"}});
  const double arm = view.scale * g.rad + 8.0;
  Line(w, c + Pt{-arm, 0}, c + Pt{arm, 0}, "centre-line");
  Line(w, c + Pt{0, -arm}, c + Pt{0, arm}, "centre-line");
}

// The outline line, drawn over the hole so that it shows where the hole
// breaks it, with the head circle it is built on and the break line where
// the flanks are cut off.
void DrawOutline(SvgWriter& w, const LugShape& g, const View& view,
                 const Extent& e, const std::string& arc) {
  const Pt O = view({0, 0});
  w.Leaf("circle", {{"id", "head-circle"},
                    {"cx", O.x},
                    {"cy", O.y},
                    {"r", view.scale * g.R},
                    {"class", "construction"}});
  w.Leaf("path", {{"id", "outline"},
                  {"d", "M " + PathPoint(view, e.end1) + " L " +
                            PathPoint(view, g.flank1.Tangent()) + " " + arc +
                            " L " + PathPoint(view, e.end2)},
                  {"class", "outline"}});
  if (!e.flanks_meet) Line(w, view(e.end2), view(e.end1), "break");
}

// A flank line extended beyond its tangent point, where a section is
// measured to the line rather than to the outline.
void DrawFlankExtensions(SvgWriter& w, const LugShape& g, const View& view,
                         const Section& head) {
  const double c45 = std::cos(kQuarterPi);
  const double hc = g.head_case;
  for (const Flank* f : {&g.flank1, &g.flank2}) {
    double x_min = f->Tangent().x;
    const bool side1 = f == &g.flank1;
    if (g.placed) {
      x_min = std::min(x_min, g.p + g.rad * c45);
      const bool perpendicular = side1
                                     ? (hc == TARVEX_LUG_HEAD_PERPENDICULAR_1 ||
                                        hc == TARVEX_LUG_HEAD_CONVERGING_1)
                                     : (hc == TARVEX_LUG_HEAD_PERPENDICULAR_2 ||
                                        hc == TARVEX_LUG_HEAD_CONVERGING_2);
      if (perpendicular && head.placed && Drawable(head.length)) {
        x_min = std::min(x_min, (head.start + head.length * head.dir).x);
      }
    }
    if (x_min < f->Tangent().x) {
      Line(w, view(f->Tangent()), view(f->At(x_min - 0.1 * g.R)),
           "construction");
    }
  }
}

// Tangent point k (0: T1, 1: T2), and the flank angle from the axis
// direction toward the base to the flank, shown part way along the flank
// with its label outside the lug.
void DrawFlankAngle(SvgWriter& w, const LugShape& g, const View& view,
                    const Extent& e, int k) {
  const Flank& f = k == 0 ? g.flank1 : g.flank2;
  const Pt O = view({0, 0});
  const Pt T = view(f.Tangent());
  const Pt radial = T - O;
  const double n = Length(radial);
  const Pt out = n > 0.0 ? (1.0 / n) * radial : Pt{0, 0};
  w.Leaf("circle", {{"id", k == 0 ? "tangent-1" : "tangent-2"},
                    {"cx", T.x},
                    {"cy", T.y},
                    {"r", 3.2},
                    {"class", "point"}});
  Label(w, T + 14.0 * out + Pt{0, 4}, k == 0 ? "T1" : "T2", Anchor::kMiddle,
        "small");

  const double x_vertex = f.Tangent().x + 0.55 * (e.x_end - f.Tangent().x);
  const Pt V = view(f.At(x_vertex));
  const Pt along = view(f.At(x_vertex + 1.0)) - V;
  const Pt dir = (1.0 / Length(along)) * along;
  const Pt outward{dir.y * f.sign, -dir.x * f.sign};  // away from the axis
  const double arm = std::clamp(0.4 * view.scale * g.R, 26.0, 60.0);
  Line(w, V, V + Pt{arm * 1.2, 0}, "reference");
  if (g.angle_deg[k] != 0.0) {
    Polyline(w, ArcPoints(V, arm, 0.0, PageAngle(dir)), "reference");
  }
  std::string words = "side " + std::to_string(k + 1) + ", \u03B8" +
                      std::to_string(k + 1) + " = " + Degrees(g.angle_deg[k]);
  if (g.angle_deg[k] < 0.0) words += " (converging)";
  Label(w, V + 0.5 * arm * dir + 12.0 * outward + Pt{0, k == 0 ? 0.0 : 9.0},
        words, Anchor::kMiddle, "small");
}

// The lug axis with the free end, and the head-arc centre O, the origin of
// the frame, over the hole.
void DrawAxis(SvgWriter& w, const LugShape& g, const View& view,
              const Extent& e) {
  const double R = g.R;
  const Pt axis_a = view({-R - 0.3 * R, 0});
  const Pt axis_b = view({e.x_end, 0}) + Pt{12, 0};
  Line(w, axis_a, axis_b, "centre-line", "lug-axis");
  Label(w, view({e.x_end, 0}) + Pt{-6, 14}, "x \u2192 base", Anchor::kEnd,
        "small");
  const Pt free_end = view({-R, 0});
  w.Leaf("circle", {{"id", "free-end"},
                    {"cx", free_end.x},
                    {"cy", free_end.y},
                    {"r", 3.2},
                    {"class", "point"}});
  Label(w, free_end + Pt{-6, -8}, "free end", Anchor::kEnd, "small");

  const Pt O = view({0, 0});
  Line(w, O + Pt{-5, -5}, O + Pt{5, 5}, "dim");
  Line(w, O + Pt{-5, 5}, O + Pt{5, -5}, "dim");
  Label(w, O + Pt{-6, -7}, "O", Anchor::kEnd, "small");
}

// --- Load --------------------------------------------------------------------

// The magnitude and the components beyond the arrow's tip, kept inside the
// panel.
void LoadText(SvgWriter& w, const Record& r, Pt tip, Pt page_dir, Box panel) {
  const std::string magnitude =
      r.load_magnitude > 0.0 ? "P = " + Value(r.load_magnitude) : "P";
  const std::string components = "axial " + Value(r.load_axial) +
                                 ", transverse " + Value(r.load_transverse);
  const double width =
      std::max(TextWidth(magnitude, 12.0), TextWidth(components, 10.0));
  Pt text_at = tip + 10.0 * page_dir + Pt{0, page_dir.y > 0 ? 12.0 : -18.0};
  if (page_dir.x < 0.0) text_at.x -= width;
  text_at.x =
      std::clamp(text_at.x, panel.left + 8.0, panel.right() - 8.0 - width);
  Label(w, text_at, magnitude, Anchor::kStart, "load-text");
  Label(w, text_at + Pt{0, 15}, components, Anchor::kStart, "small");
}

// The load on the lug through the pin, along its components: a positive
// axial component pulls toward the free end (-x), a positive transverse one
// toward side 2 (-y). With the angle from the axis direction toward the
// free end (page angle pi) to the arrow, the short way round.
void DrawLoadArrow(SvgWriter& w, const Record& r, const LugShape& g,
                   const View& view, Box panel) {
  const Pt v{-r.load_axial, -r.load_transverse};
  const Pt page_dir{v.x / Length(v), -v.y / Length(v)};
  const double length =
      std::clamp(g.outline ? 1.3 * view.scale * g.R : 110.0, 70.0, 170.0);
  const Pt c = view(g.C);
  const Pt tip = c + length * page_dir;
  w.Open("g", {{"id", "load"}});
  Line(w, c + Pt{-0.55 * length, 0}, c, "reference");
  Line(w, c, tip - 10.0 * page_dir, "load", "load-arrow");
  Arrowhead(w, tip, page_dir, "load-head", 15.0, 6.0);
  const double a_axis = std::numbers::pi;
  const double a_load = a_axis + std::remainder(PageAngle(page_dir) - a_axis,
                                                2.0 * std::numbers::pi);
  Polyline(w, ArcPoints(c, 0.42 * length, a_axis, a_load), "reference");
  const double a_mid = 0.5 * (a_axis + a_load);
  const Pt phi_at =
      c + (0.42 * length + 10.0) * Pt{std::cos(a_mid), std::sin(a_mid)};
  Label(w, phi_at + Pt{0, 4}, "\u03C6 = " + Degrees(r.load_angle), Anchor::kEnd,
        "small");
  LoadText(w, r, tip, page_dir, panel);
  w.Close();
}

// The arrow follows the components; says so when the recorded angle points
// elsewhere.
void NoteLoadAngle(const Record& r, Notes& notes) {
  const double axial = r.load_axial;
  const double transverse = r.load_transverse;
  const double phi_components =
      std::atan2(transverse, axial) * (180.0 / std::numbers::pi);
  if (!(std::fabs(std::remainder(phi_components - r.load_angle, 360.0)) <=
        1e-9 * 360.0)) {
    notes.Add("the load arrow follows the components (axial " + Value(axial) +
              ", transverse " + Value(transverse) + "); the recorded angle " +
              Degrees(r.load_angle) + " does not give their quadrant");
  }
}

void DrawLoad(SvgWriter& w, const Record& r, const LugShape& g,
              const View& view, Box panel, Notes& notes) {
  const double axial = r.load_axial;
  const double transverse = r.load_transverse;
  const bool finite = std::isfinite(axial) && std::isfinite(transverse);
  if (finite && (axial != 0.0 || transverse != 0.0)) {
    if (g.placed) {
      DrawLoadArrow(w, r, g, view, panel);
      NoteLoadAngle(r, notes);
    }
  } else if (!finite) {
    notes.Add("load components are not finite (axial " + Value(axial) +
              ", transverse " + Value(transverse) + "): no load arrow");
  } else {
    notes.Add("no load applied: no load arrow");
  }
}

// --- Sections ----------------------------------------------------------------

void DrawSection(SvgWriter& w, const Section& sec, const View& view, Box panel,
                 Notes& notes) {
  if (!Drawable(sec.length)) {
    notes.Add(std::string(sec.name) + " " + NotDrawnReason(sec.length) +
              ": not drawn");
    return;
  }
  const Pt a = view(sec.start);
  const Pt b = view(sec.start + sec.length * sec.dir);
  if (!Finite(a) || !Finite(b)) {
    notes.Add(std::string(sec.name) + " = " + Value(sec.length) +
              ": too large to draw");
    return;
  }
  if (!Inside(panel, a) || !Inside(panel, b)) {
    notes.Add(std::string(sec.name) + " = " + Value(sec.length) +
              " runs beyond the drawing");
  }
  Line(w, a, b, sec.cls, sec.id);
  w.Leaf("circle",
         {{"cx", a.x}, {"cy", a.y}, {"r", 2.4}, {"class", "section-end"}});
  const Pt across = 4.0 * Pt{-sec.dir.y, -sec.dir.x};
  Polyline(w, {b + across, b - across}, "dim");
  LabelAlong(w, a, b, sec.key + " = " + Value(sec.length), "small",
             sec.label_offset);
}

void DrawSections(SvgWriter& w, const std::vector<Section>& list,
                  const View& view, Box panel, Notes& notes) {
  w.Open("g", {{"id", "sections"}});
  for (const Section& sec : list) {
    if (sec.placed) DrawSection(w, sec, view, panel, notes);
  }
  w.Close();
}

// --- Dimensions e, a (below) and W (right) -----------------------------------

// a and e below the drawing, from the free end to the hole edge and to the
// hole centre.
void DimensionsBelow(SvgWriter& w, const Record& r, const LugShape& g,
                     const View& view, const Extent& e, Notes& notes) {
  const double bottom = view({0, e.box.y0}).y;
  const double y_a = bottom + 30.0;
  const double y_e = bottom + 56.0;
  const double hole_edge_x = g.p - g.rad;
  const Pt c = view(g.C);
  if (std::isfinite(r.a_dist) && r.a_dist != 0.0) {
    const double x_free = view({hole_edge_x - r.a_dist, 0}).x;
    const double x_edge = view({hole_edge_x, 0}).x;
    Line(w, {x_edge, c.y}, {x_edge, y_a + 5}, "extension");
    Line(w, {x_free, view({0, 0}).y}, {x_free, y_e + 5}, "extension");
    Dimension(w, {x_free, y_a}, {x_edge, y_a}, "a = " + Value(r.a_dist),
              "dimension-a");
  } else {
    notes.Add("distance a " + NotDrawnReason(r.a_dist) + ": not dimensioned");
  }
  if (std::isfinite(r.e_dist) && r.e_dist != 0.0) {
    const double x_free = view({g.p - r.e_dist, 0}).x;
    Line(w, {c.x, c.y}, {c.x, y_e + 5}, "extension");
    Line(w, {x_free, view({0, 0}).y}, {x_free, y_e + 5}, "extension");
    Dimension(w, {x_free, y_e}, {c.x, y_e}, "e = " + Value(r.e_dist),
              "dimension-e");
  } else {
    notes.Add("distance e " + NotDrawnReason(r.e_dist) + ": not dimensioned");
  }
}

// W to the right of the drawing, from the end of ligament 2 across the hole
// station, or centred on the hole when ligament 2 is not a number.
void DimensionWidth(SvgWriter& w, const Record& r, const LugShape& g,
                    const View& view, const Extent& e, Box panel,
                    Notes& notes) {
  if (!(std::isfinite(r.width) && r.width != 0.0)) {
    notes.Add("width W " + NotDrawnReason(r.width) + ": not dimensioned");
    return;
  }
  double y_low = -g.q - g.rad - r.ligament_2;
  if (!std::isfinite(y_low)) y_low = -g.q - 0.5 * r.width;
  const double right =
      std::max(view({e.box.x1, 0}).x, g.outline ? view(e.end1).x : view(g.C).x);
  const double x_w = right + 30.0;
  const Pt low = view({g.p, y_low});
  const Pt high = view({g.p, y_low + r.width});
  Line(w, low, {x_w + 5, low.y}, "extension");
  Line(w, high, {x_w + 5, high.y}, "extension");
  Dimension(w, {x_w, low.y}, {x_w, high.y}, "W = " + Value(r.width),
            "dimension-w", -13.0);
  if (!Inside(panel, {x_w, low.y}) || !Inside(panel, {x_w, high.y})) {
    notes.Add("width W = " + Value(r.width) + " runs beyond the drawing");
  }
}

// --- Captions ----------------------------------------------------------------

void DrawCaptions(SvgWriter& w, const LugShape& g, Box panel) {
  double y = panel.bottom() - 44.0;
  if (!g.from_caller) {
    Label(w, {panel.left + 12, y},
          "Head section H (case " + Value(g.head_case) +
              "): " + CodeWords(TARVEX_LUG_CODE_HEAD_CASE, g.head_case),
          Anchor::kStart, "small");
  }
  y += 15.0;
  Label(w, {panel.left + 12, y},
        "Load on the lug through the pin, not to scale: axial component "
        "toward the free end, transverse component toward side 2.",
        Anchor::kStart, "small");
  y += 15.0;
  Label(w, {panel.left + 12, y},
        "Sections drawn from the hole edge with the lengths the analysis "
        "used; each should end on the outline.",
        Anchor::kStart, "small");
}

// Everything to scale, in the order it is layered.
void DrawToScale(SvgWriter& w, const Record& r, const LugShape& g,
                 const std::vector<Section>& list, const Extent& e,
                 const View& view, Box panel, Notes& notes) {
  const std::string arc = g.outline ? HeadArc(g, view) : std::string();
  if (g.outline) DrawMaterial(w, g, view, e, arc);
  if (g.hole_drawn) DrawHole(w, g, view);
  if (g.outline) {
    DrawOutline(w, g, view, e, arc);
    DrawFlankExtensions(w, g, view, list.back());
    DrawFlankAngle(w, g, view, e, 0);
    DrawFlankAngle(w, g, view, e, 1);
    DrawAxis(w, g, view, e);
  }
  if (g.placed) {
    Label(w, view(g.C) + Pt{6, -8},
          "D = " + Value(g.D) + "  p = " + Value(g.p) + "  q = " + Value(g.q),
          Anchor::kStart, "small");
  }
  DrawLoad(w, r, g, view, panel, notes);
  DrawSections(w, list, view, panel, notes);
  if (g.placed) {
    DimensionsBelow(w, r, g, view, e, notes);
    DimensionWidth(w, r, g, view, e, panel, notes);
  }
}

}  // namespace

void DrawLug(SvgWriter& w, const Record& r, SectionSource sections, Box panel,
             Notes& notes) {
  const LugShape g = ReadShape(r, sections, notes);
  const std::vector<Section> list = PlaceSections(g, r, notes);
  Extent extent = Measure(g, list);

  w.Open("g", {{"id", "lug-panel"}});
  SourceWarning(w, sections, panel);
  if (extent.box.empty() || !std::isfinite(extent.box.extent())) {
    notes.Add("nothing of the lug can be drawn");
    Label(w, {panel.left + 24, panel.top + panel.height / 2},
          "The lug cannot be drawn: see the notes below.", Anchor::kStart,
          "warn");
    w.Close();
    return;
  }
  const std::optional<View> view = FitView(extent.box, panel);
  if (!view) {
    notes.Add("the lug's extent cannot be brought to the page");
    w.Close();
    return;
  }
  OpenLugView(w, *view, panel);
  DrawToScale(w, r, g, list, extent, *view, panel, notes);
  w.Close();  // lug-view
  DrawCaptions(w, g, panel);
  w.Close();  // lug-panel
}

}  // namespace tarvex_svg
