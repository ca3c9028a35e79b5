#include "lug_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "clearance.h"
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
    // R - r - |q| is the lateral section from the hole edge to the head
    // circle of a hole at the arc-centre station. It is drawn across the
    // axis from the hole edge, on the side away from the offset, at the
    // station nearest the arc centre that still cuts the hole 0.7 r from its
    // centre, and at least 0.35 r toward the free end, clear of the ligament.
    const double toward = g.q < 0.0 ? 1.0 : -1.0;  // side 1 is +y
    const double r = std::fabs(g.rad);
    const double dx = std::clamp(-g.p, -0.7 * r, -0.35 * r);
    head.start = {g.p + dx, -g.q + toward * std::sqrt(r * r - dx * dx)};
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

// The tangent points T1 and T2.
void DrawTangentPoints(SvgWriter& w, const LugShape& g, const View& view) {
  for (int k = 0; k < 2; ++k) {
    const Pt T = view((k == 0 ? g.flank1 : g.flank2).Tangent());
    w.Leaf("circle", {{"id", k == 0 ? "tangent-1" : "tangent-2"},
                      {"cx", T.x},
                      {"cy", T.y},
                      {"r", 3.2},
                      {"class", "point"}});
  }
}

// The lug axis with the free end, and the head-arc centre O, the origin of
// the frame, over the hole.
void DrawAxis(SvgWriter& w, const LugShape& g, const View& view,
              const Extent& e) {
  const double R = g.R;
  const Pt axis_a = view({-R - 0.3 * R, 0});
  const Pt axis_b = view({e.x_end, 0}) + Pt{12, 0};
  Line(w, axis_a, axis_b, "centre-line", "lug-axis");
  const Pt free_end = view({-R, 0});
  w.Leaf("circle", {{"id", "free-end"},
                    {"cx", free_end.x},
                    {"cy", free_end.y},
                    {"r", 3.2},
                    {"class", "point"}});
  const Pt O = view({0, 0});
  Line(w, O + Pt{-5, -5}, O + Pt{5, 5}, "dim");
  Line(w, O + Pt{-5, 5}, O + Pt{5, -5}, "dim");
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

// Where the W dimension goes on the page: to the right of the drawing,
// from the end of ligament 2 across the hole station, or centred on the hole
// when ligament 2 is not a number; its extension lines start at `low` and
// `high`. Nothing without a hole placed or a finite, non-zero width.
struct WidthLine {
  Pt low;
  Pt high;
  double x;
};

std::optional<WidthLine> WidthLineOf(const Record& r, const LugShape& g,
                                     const View& view, const Extent& e) {
  if (!g.placed || !(std::isfinite(r.width) && r.width != 0.0)) {
    return std::nullopt;
  }
  double y_low = -g.q - g.rad - r.ligament_2;
  if (!std::isfinite(y_low)) y_low = -g.q - 0.5 * r.width;
  const double right =
      std::max(view({e.box.x1, 0}).x, g.outline ? view(e.end1).x : view(g.C).x);
  return WidthLine{view({g.p, y_low}), view({g.p, y_low + r.width}),
                   right + 30.0};
}

void DimensionWidth(SvgWriter& w, const Record& r, const LugShape& g,
                    const View& view, const Extent& e, Box panel,
                    Notes& notes) {
  const std::optional<WidthLine> dim = WidthLineOf(r, g, view, e);
  if (!dim) {
    notes.Add("width W " + NotDrawnReason(r.width) + ": not dimensioned");
    return;
  }
  const double x_w = dim->x;
  Line(w, dim->low, {x_w + 5, dim->low.y}, "extension");
  Line(w, dim->high, {x_w + 5, dim->high.y}, "extension");
  Dimension(w, {x_w, dim->low.y}, {x_w, dim->high.y}, "W = " + Value(r.width),
            "dimension-w", -13.0);
  if (!Inside(panel, {x_w, dim->low.y}) || !Inside(panel, {x_w, dim->high.y})) {
    notes.Add("width W = " + Value(r.width) + " runs beyond the drawing");
  }
}

// --- Labels, placed clear of the lines
// -----------------------------------------

constexpr double kSmallPx = 10.0;  // font size of the class "small"
constexpr double kLoadPx = 12.0;   // font size of the class "load-text"

// A label whose place is settled; every label is drawn over every line.
struct PlacedLabel {
  Pt at;
  std::string text;
  Anchor anchor = Anchor::kStart;
  std::string_view cls = "small";
  double font_px = kSmallPx;
  double angle_deg = 0.0;
  TextBox Box() const { return LabelBox(at, text, anchor, font_px, angle_deg); }
};

using LabelGroup = std::vector<PlacedLabel>;

// Of the candidate groups (each one place for the same labels), the first
// that covers nothing already drawn, else the one that covers least.
std::size_t Best(const Clearance& room,
                 const std::vector<LabelGroup>& candidates) {
  std::size_t best = 0;
  int least = -1;
  for (std::size_t i = 0; i < candidates.size() && least != 0; ++i) {
    int conflicts = 0;
    for (const PlacedLabel& label : candidates[i]) {
      conflicts += room.Conflicts(label.Box());
    }
    if (least < 0 || conflicts < least) {
      least = conflicts;
      best = i;
    }
  }
  return best;
}

// The best of the candidates, its boxes added to the room taken.
LabelGroup Choose(Clearance& room, const std::vector<LabelGroup>& candidates) {
  if (candidates.empty()) return {};
  const LabelGroup& chosen = candidates[Best(room, candidates)];
  for (const PlacedLabel& label : chosen) {
    room.AddBox(label.Box(), kLabelWeight);
  }
  return chosen;
}

// The points of the head arc on the page, from T1 round the free end to T2.
std::vector<Pt> HeadArcPoints(const LugShape& g, const View& view) {
  const double a1 = std::atan2(g.flank1.Tangent().y, g.flank1.Tangent().x);
  double a2 = std::atan2(g.flank2.Tangent().y, g.flank2.Tangent().x);
  if (a2 < a1) a2 += 2.0 * std::numbers::pi;
  std::vector<Pt> points;
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = a1 + (a2 - a1) * i / kSteps;
    points.push_back(view({g.R * std::cos(a), g.R * std::sin(a)}));
  }
  return points;
}

// A section's line on the page, when it is drawn.
std::optional<std::array<Pt, 2>> SectionOnPage(const Section& sec,
                                               const View& view) {
  if (!sec.placed || !Drawable(sec.length)) return std::nullopt;
  const Pt a = view(sec.start);
  const Pt b = view(sec.start + sec.length * sec.dir);
  if (!Finite(a) || !Finite(b)) return std::nullopt;
  return std::array<Pt, 2>{a, b};
}

// The load arrow on the page: from the hole centre along the load on the lug
// through the pin (a positive axial component pulls toward the free end, -x,
// a positive transverse one toward side 2, -y), not to scale; and the page
// angles of the axis direction toward the free end and of the arrow, the
// short way round.
struct LoadArrow {
  Pt c;
  Pt tip;
  Pt dir;
  double length;
  double a_axis;
  double a_load;
};

std::optional<LoadArrow> ArrowOf(const Record& r, const LugShape& g,
                                 const View& view) {
  const double axial = r.load_axial;
  const double transverse = r.load_transverse;
  if (!g.placed || !std::isfinite(axial) || !std::isfinite(transverse) ||
      (axial == 0.0 && transverse == 0.0)) {
    return std::nullopt;
  }
  const Pt v{-axial, -transverse};
  const Pt dir{v.x / Length(v), -v.y / Length(v)};
  const double length =
      std::clamp(g.outline ? 1.3 * view.scale * g.R : 110.0, 70.0, 170.0);
  const Pt c = view(g.C);
  const double a_axis = std::numbers::pi;
  const double a_load =
      a_axis + std::remainder(PageAngle(dir) - a_axis, 2.0 * std::numbers::pi);
  return LoadArrow{c, c + length * dir, dir, length, a_axis, a_load};
}

// What the labels must keep clear of: the outline, the sections, the load
// arrow and the extension lines of W.
Clearance LinesOfDrawing(const Record& r, const LugShape& g,
                         const std::vector<Section>& list, const Extent& e,
                         const View& view,
                         const std::optional<LoadArrow>& arrow) {
  Clearance room;
  if (g.outline) {
    room.AddLine(view(g.flank1.Tangent()), view(e.end1));
    room.AddLine(view(g.flank2.Tangent()), view(e.end2));
    room.AddPolyline(HeadArcPoints(g, view));
    if (!e.flanks_meet) room.AddLine(view(e.end1), view(e.end2));
  }
  // Each section reaches a little beyond its end, so that no label sits on
  // the outline where a section meets it.
  for (const Section& sec : list) {
    if (const auto line = SectionOnPage(sec, view)) {
      const Pt d = (*line)[1] - (*line)[0];
      room.AddLine((*line)[0], (*line)[1] + (24.0 / Length(d)) * d);
    }
  }
  if (arrow) room.AddLine(arrow->c, arrow->tip);
  if (const std::optional<WidthLine> dim = WidthLineOf(r, g, view, e)) {
    room.AddLine(dim->low, {dim->x, dim->low.y});
    room.AddLine(dim->high, {dim->x, dim->high.y});
  }
  return room;
}

// The labels of the points: the tangent points and the free end, where
// they are; the origin, the axis direction and the hole's position each at
// the first of a few spots around its point that covers nothing.
LabelGroup PointLabels(const LugShape& g, const View& view, const Extent& e,
                       Clearance& room) {
  LabelGroup labels;
  const auto take = [&](const std::vector<LabelGroup>& candidates) {
    for (const PlacedLabel& label : Choose(room, candidates)) {
      labels.push_back(label);
    }
  };
  if (g.outline) {
    const Pt O = view({0, 0});
    for (int k = 0; k < 2; ++k) {
      const Pt T = view((k == 0 ? g.flank1 : g.flank2).Tangent());
      const double n = Length(T - O);
      const Pt out = n > 0.0 ? (1.0 / n) * (T - O) : Pt{0, 0};
      take({{{T + 14.0 * out + Pt{0, 4}, k == 0 ? "T1" : "T2",
              Anchor::kMiddle}}});
    }
    take({{{view({-g.R, 0}) + Pt{-6, -8}, "free end", Anchor::kEnd}}});
  }
  if (g.placed) {
    const std::string text =
        "D = " + Value(g.D) + "  p = " + Value(g.p) + "  q = " + Value(g.q);
    const Pt c = view(g.C);
    take({{{c + Pt{6, -8}, text}},
          {{c + Pt{6, 16}, text}},
          {{c + Pt{-6, -8}, text, Anchor::kEnd}},
          {{c + Pt{-6, 16}, text, Anchor::kEnd}}});
  }
  if (g.outline) {
    const Pt O = view({0, 0});
    take({{{O + Pt{-6, -7}, "O", Anchor::kEnd}},
          {{O + Pt{6, -7}, "O", Anchor::kStart}},
          {{O + Pt{-6, 15}, "O", Anchor::kEnd}},
          {{O + Pt{6, 15}, "O", Anchor::kStart}}});
    const Pt end = view({e.x_end, 0});
    take({{{end + Pt{-6, 14}, "x \u2192 base", Anchor::kEnd}},
          {{end + Pt{-6, -6}, "x \u2192 base", Anchor::kEnd}}});
  }
  return labels;
}

// Each drawn section's label, at the first spot that covers nothing: along
// the section (the middle, then toward either end) on its own side, then on
// the other; then, centred on the section's line, beyond its end on the
// outline or inside the hole, for a section shorter than its label.
LabelGroup SectionLabels(const std::vector<Section>& list, const View& view,
                         Clearance& room) {
  LabelGroup labels;
  for (const Section& sec : list) {
    const auto line = SectionOnPage(sec, view);
    if (!line) continue;
    const std::string text = sec.key + " = " + Value(sec.length);
    const double length = Length((*line)[1] - (*line)[0]);
    const double clear = (0.5 * TextWidth(text, kSmallPx) + 8.0) / length;
    const double centred = -0.275 * kSmallPx;  // glyphs centred on the line
    const double own = sec.label_offset;
    const double other = own > 0.0 ? -13.0 : 5.0;
    const double spots[][2] = {
        {own, 0.5},       {own, 0.35},   {own, 0.65},
        {own, 0.2},       {own, 0.8},    {other, 0.5},
        {other, 0.35},    {other, 0.65}, {centred, 1.0 + clear},
        {centred, -clear}};
    std::vector<LabelGroup> candidates;
    for (const auto& [offset, along] : spots) {
      AlongSpot spot{};
      if (AlongPlacement((*line)[0], (*line)[1], offset, along, spot)) {
        candidates.push_back({{spot.at, text, Anchor::kMiddle, "small",
                               kSmallPx, spot.angle_deg}});
      }
    }
    for (const PlacedLabel& label : Choose(room, candidates)) {
      labels.push_back(label);
    }
  }
  return labels;
}

// The load angle by its arc: outside the arc's middle, else inside it, else
// beyond either end of the arc.
PlacedLabel PhiLabel(const Record& r, const LoadArrow& arrow, Clearance& room) {
  const std::string text = "\u03C6 = " + Degrees(r.load_angle);
  const double radius = 0.42 * arrow.length;
  const double a_mid = 0.5 * (arrow.a_axis + arrow.a_load);
  const auto at = [&](double a, double rho) {
    return arrow.c + rho * Pt{std::cos(a), std::sin(a)};
  };
  const bool below = std::sin(a_mid) > 0.0;  // the arc is below the axis
  const std::vector<LabelGroup> candidates = {
      {{at(a_mid, radius + 10.0) + Pt{0, 4}, text, Anchor::kEnd}},
      {{at(a_mid, radius - 10.0) + Pt{0, 4}, text, Anchor::kStart}},
      {{at(arrow.a_axis, radius) + Pt{-4, below ? -5.0 : 13.0}, text,
        Anchor::kEnd}},
      {{at(arrow.a_load, radius + 12.0) + Pt{0, below ? 12.0 : -4.0}, text,
        Anchor::kMiddle}}};
  return Choose(room, candidates).front();
}

// The magnitude and the two components, one a line, beyond the arrow's tip
// and inside the panel: by preference on the side the arrow points to,
// close to the tip.
LabelGroup LoadText(const Record& r, const LoadArrow& arrow, Box panel,
                    Clearance& room) {
  const std::string magnitude =
      r.load_magnitude > 0.0 ? "P = " + Value(r.load_magnitude) : "P";
  const std::string axial = "axial " + Value(r.load_axial);
  const std::string transverse = "transverse " + Value(r.load_transverse);
  const double width =
      std::max({TextWidth(magnitude, kLoadPx), TextWidth(axial, kSmallPx),
                TextWidth(transverse, kSmallPx)});
  const bool down = arrow.dir.y > 0;
  const bool left = arrow.dir.x < 0.0;
  std::vector<LabelGroup> candidates;
  for (const bool flip_y : {false, true}) {
    for (const bool flip_x : {false, true}) {
      for (const double beyond : {10.0, 40.0, 70.0}) {
        const Pt from = arrow.tip + beyond * arrow.dir;
        const bool below = down != flip_y;
        Pt at = from + Pt{0, below ? 12.0 : -32.0};
        if (left != flip_x) at.x -= width;
        at.x = std::clamp(at.x, panel.left + 8.0, panel.right() - 8.0 - width);
        candidates.push_back(
            {{at, magnitude, Anchor::kStart, "load-text", kLoadPx},
             {at + Pt{0, 14}, axial, Anchor::kStart, "small", kSmallPx},
             {at + Pt{0, 27}, transverse, Anchor::kStart, "small", kSmallPx}});
      }
    }
  }
  return Choose(room, candidates);
}

// The flank angle of side k, from the axis direction toward the base to the
// flank, marked at a vertex part way along the flank; its label outside the
// lug, clear of the flank over the label's whole width.
struct FlankMark {
  Pt vertex;
  Pt dir;      // along the flank toward the base (page)
  double arm;  // radius of the angle's arc (px)
  PlacedLabel label;
};

FlankMark FlankMarkAt(const LugShape& g, const View& view, const Extent& e,
                      int k, double fraction) {
  const Flank& f = k == 0 ? g.flank1 : g.flank2;
  const double x_vertex = f.Tangent().x + fraction * (e.x_end - f.Tangent().x);
  const Pt V = view(f.At(x_vertex));
  const Pt along = view(f.At(x_vertex + 1.0)) - V;
  const Pt dir = (1.0 / Length(along)) * along;
  const double arm = std::clamp(0.4 * view.scale * g.R, 26.0, 60.0);
  std::string words = "side " + std::to_string(k + 1) + ", \u03B8" +
                      std::to_string(k + 1) + " = " + Degrees(g.angle_deg[k]);
  if (g.angle_deg[k] < 0.0) words += " (converging)";
  const Pt mid = V + 0.5 * arm * dir;
  const double rise = std::min(
      0.5 * TextWidth(words, kSmallPx) * std::fabs(dir.y / dir.x), 80.0);
  const double y = k == 0 ? mid.y - rise - 7.0 : mid.y + rise + 13.0;
  return {V, dir, arm, {{mid.x, y}, words, Anchor::kMiddle}};
}

// Both flank marks, each at the first vertex along its flank whose label
// covers nothing.
std::array<FlankMark, 2> PlaceFlankMarks(const LugShape& g, const View& view,
                                         const Extent& e, Clearance& room) {
  std::array<FlankMark, 2> marks{};
  for (int k = 0; k < 2; ++k) {
    std::vector<FlankMark> options;
    std::vector<LabelGroup> candidates;
    for (const double fraction : {0.55, 0.7, 0.4, 0.85, 0.25}) {
      options.push_back(FlankMarkAt(g, view, e, k, fraction));
      candidates.push_back({options.back().label});
    }
    marks[k] = options[Best(room, candidates)];
    room.AddBox(marks[k].label.Box(), kLabelWeight);
  }
  return marks;
}

void DrawFlankMark(SvgWriter& w, const LugShape& g, const FlankMark& m, int k) {
  Line(w, m.vertex, m.vertex + Pt{m.arm * 1.2, 0}, "reference");
  if (g.angle_deg[k] != 0.0) {
    Polyline(w, ArcPoints(m.vertex, m.arm, 0.0, PageAngle(m.dir)), "reference");
  }
}

void DrawLabels(SvgWriter& w, const LabelGroup& labels) {
  w.Open("g", {{"id", "lug-labels"}});
  for (const PlacedLabel& label : labels) {
    Label(w, label.at, label.text, label.anchor, label.cls, label.angle_deg);
  }
  w.Close();
}

// --- Load --------------------------------------------------------------------

void DrawLoadArrow(SvgWriter& w, const LoadArrow& a) {
  w.Open("g", {{"id", "load"}});
  Line(w, a.c + Pt{-0.55 * a.length, 0}, a.c, "reference");
  Line(w, a.c, a.tip - 10.0 * a.dir, "load", "load-arrow");
  Arrowhead(w, a.tip, a.dir, "load-head", 15.0, 6.0);
  Polyline(w, ArcPoints(a.c, 0.42 * a.length, a.a_axis, a.a_load), "reference");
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

void DrawLoad(SvgWriter& w, const Record& r,
              const std::optional<LoadArrow>& arrow, Notes& notes) {
  const double axial = r.load_axial;
  const double transverse = r.load_transverse;
  const bool finite = std::isfinite(axial) && std::isfinite(transverse);
  if (arrow) {
    DrawLoadArrow(w, *arrow);
    NoteLoadAngle(r, notes);
  } else if (!finite) {
    notes.Add("load components are not finite (axial " + Value(axial) +
              ", transverse " + Value(transverse) + "): no load arrow");
  } else if (axial == 0.0 && transverse == 0.0) {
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
}

void DrawSections(SvgWriter& w, const std::vector<Section>& list,
                  const View& view, Box panel, Notes& notes) {
  w.Open("g", {{"id", "sections"}});
  for (const Section& sec : list) {
    if (sec.placed) DrawSection(w, sec, view, panel, notes);
  }
  w.Close();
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

// Everything to scale: the lines in the order they are layered, then every
// label over them, each placed clear of the lines and of the labels before
// it.
void DrawToScale(SvgWriter& w, const Record& r, const LugShape& g,
                 const std::vector<Section>& list, const Extent& e,
                 const View& view, Box panel, Notes& notes) {
  const std::optional<LoadArrow> arrow = ArrowOf(r, g, view);
  Clearance room = LinesOfDrawing(r, g, list, e, view, arrow);
  LabelGroup labels = PointLabels(g, view, e, room);
  const LabelGroup section_labels = SectionLabels(list, view, room);
  labels.insert(labels.end(), section_labels.begin(), section_labels.end());
  if (arrow) {
    const LabelGroup load = LoadText(r, *arrow, panel, room);
    labels.insert(labels.end(), load.begin(), load.end());
    labels.push_back(PhiLabel(r, *arrow, room));
  }

  const std::string arc = g.outline ? HeadArc(g, view) : std::string();
  if (g.outline) DrawMaterial(w, g, view, e, arc);
  if (g.hole_drawn) DrawHole(w, g, view);
  if (g.outline) {
    DrawOutline(w, g, view, e, arc);
    DrawFlankExtensions(w, g, view, list.back());
    const std::array<FlankMark, 2> marks = PlaceFlankMarks(g, view, e, room);
    for (int k = 0; k < 2; ++k) {
      DrawFlankMark(w, g, marks[k], k);
      labels.push_back(marks[k].label);
    }
    DrawTangentPoints(w, g, view);
    DrawAxis(w, g, view, e);
  }
  DrawLoad(w, r, arrow, notes);
  DrawSections(w, list, view, panel, notes);
  if (g.placed) {
    DimensionsBelow(w, r, g, view, e, notes);
    DimensionWidth(w, r, g, view, e, panel, notes);
  }
  DrawLabels(w, labels);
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
