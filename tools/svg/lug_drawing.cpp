#include "lug_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

#include "constants.h"

namespace tarvex_svg {
namespace {

using Record = Tarvex::LugBearTarvex::lug_data;
using Tarvex::detail::kDegToRad;
using Tarvex::detail::kQuarterPi;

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

}  // namespace

std::string HeadCaseWords(double head_case) {
  static constexpr std::string_view kWords[] = {
      "case 0: hole edge to the tangent point T2",
      "case 1: perpendicular to the flank line of side 2",
      "case 2: radial from the arc centre, hole edge to the head circle "
      "(toward side 2)",
      "case 3: perpendicular to the converging flank line of side 2",
      "case 4: hole edge to the tangent point T1",
      "case 5: perpendicular to the flank line of side 1",
      "case 6: radial from the arc centre, hole edge to the head circle "
      "(toward side 1)",
      "case 7: perpendicular to the converging flank line of side 1",
      "case 8: lateral section R - r - |q| (no lateral offset, or the flank "
      "on the side of the offset parallel to the axis)",
  };
  for (int code = 0; code <= 8; ++code) {
    if (IsCode(head_case, code)) return std::string(kWords[code]);
  }
  return "unknown case " + Value(head_case);
}

void DrawLug(SvgWriter& w, const Record& r, SectionSource sections, Box panel,
             Notes& notes) {
  const double D = r.hole_dia;
  const double R = r.head_radius;
  const double p = r.hole_offset_axial;
  const double q = r.hole_offset_lateral;
  const double rad = D / 2.0;  // signed, as the sections are measured from it
  const bool from_caller = sections == SectionSource::kCaller;

  // --- What can be drawn ---------------------------------------------------
  const bool placed = std::isfinite(p) && std::isfinite(q) && std::isfinite(D);
  const struct {
    const char* name;
    double value;
  } position[] = {
      {"hole offset p", p}, {"hole offset q", q}, {"hole diameter D", D}};
  for (const auto& [name, value] : position) {
    if (!std::isfinite(value)) {
      notes.Add(std::string(name) + " is " + std::string(NonFinite(value)) +
                ": the hole and its sections cannot be placed");
    }
  }
  const bool hole_drawn = placed && D > 0.0;
  if (placed && !(D > 0.0)) {
    notes.Add("hole diameter D = " + Value(D) + ": no hole drawn");
  }

  bool outline = true;
  if (!(std::isfinite(R) && R > 0.0)) {
    notes.Add("head radius R = " + Value(R) + ": outline not drawn");
    outline = false;
  }
  const double angle_deg[2] = {r.side_angle_1, r.side_angle_2};
  for (int k = 0; k < 2; ++k) {
    if (!(std::fabs(angle_deg[k]) < 90.0)) {
      notes.Add("side angle " + std::to_string(k + 1) + " = " +
                Degrees(angle_deg[k]) +
                ": no flank at this angle, outline not drawn");
      outline = false;
    }
  }
  const Flank flank1{r.side_angle_1 * kDegToRad, +1.0, R};
  const Flank flank2{r.side_angle_2 * kDegToRad, -1.0, R};
  const Pt C{p, -q};  // hole centre

  // --- The sections, each from its hole-edge point -------------------------
  const double c45 = std::cos(kQuarterPi);
  const double s45 = std::sin(kQuarterPi);
  std::vector<Section> list;
  list.push_back({"section-ligament-1",
                  "ligament 1",
                  "L1",
                  "ligament",
                  r.ligament_1,
                  C + rad * Pt{0, 1},
                  {0, 1},
                  placed});
  list.push_back({"section-ligament-2",
                  "ligament 2",
                  "L2",
                  "ligament",
                  r.ligament_2,
                  C + rad * Pt{0, -1},
                  {0, -1},
                  placed});
  list.push_back({"section-45-1",
                  "45-degree section 1",
                  "S1",
                  "section45",
                  r.section_45_1,
                  C + rad * Pt{c45, s45},
                  {0, 1},
                  placed,
                  -13.0});
  list.push_back({"section-45-2",
                  "45-degree section 2",
                  "S2",
                  "section45",
                  r.section_45_2,
                  C + rad * Pt{c45, -s45},
                  {0, -1},
                  placed,
                  -13.0});

  Section head{"section-head",
               "head section",
               "H",
               "head-section",
               r.head_section,
               {},
               {},
               false};
  const double hc = r.head_case;
  if (from_caller) {
    notes.Add("head section = " + Value(r.head_section) +
              " is the caller's: its construction is not known, not drawn");
  } else if (placed && IsCode(hc, 8)) {
    // R - r - |q| is the lateral section at the arc-centre station: from the
    // hole edge, as if the hole stood at x = 0, to the head circle.
    const double toward = q < 0.0 ? 1.0 : -1.0;  // side 1 is +y
    head.start = {0.0, -q + toward * rad};
    head.dir = {0.0, toward};
    head.placed = true;
  } else if (placed && outline) {
    Pt u{};
    bool known = true;
    if (IsCode(hc, 0) || IsCode(hc, 4)) {
      const Pt T = IsCode(hc, 0) ? flank2.Tangent() : flank1.Tangent();
      const double n = Length(T - C);
      known = n > 0.0;
      if (known) u = (1.0 / n) * (T - C);
    } else if (IsCode(hc, 1) || IsCode(hc, 3)) {
      u = flank2.OutwardNormal();
    } else if (IsCode(hc, 5) || IsCode(hc, 7)) {
      u = flank1.OutwardNormal();
    } else if (IsCode(hc, 2) || IsCode(hc, 6)) {
      const double n = Length(C);
      known = n > 0.0;
      if (known) u = (1.0 / n) * C;
    } else {
      known = false;
      notes.Add("head case " + Value(hc) +
                " is not one of 0 to 8: head section not drawn");
    }
    if (known) {
      head.start = C + rad * u;
      head.dir = u;
      head.placed = true;
    } else if (IsCode(hc, 0) || IsCode(hc, 2) || IsCode(hc, 4) ||
               IsCode(hc, 6)) {
      notes.Add(
          "head section: the hole centre lies on the point it is "
          "measured toward, so it has no direction, not drawn");
    }
  } else if (placed && !outline) {
    notes.Add("head section: its construction needs the outline, not drawn");
  }
  list.push_back(head);

  // --- The view ------------------------------------------------------------
  Bounds box;
  if (placed) {
    const double reach = std::fabs(rad);
    box.Add(C + Pt{-reach, -reach});
    box.Add(C + Pt{reach, reach});
  }
  double x_end = 0.0;  // where the flanks are cut off toward the base
  Pt end1{}, end2{};
  bool flanks_meet = false;
  if (outline) {
    box.Add({-R, -R});
    box.Add({R, R});
    box.Add(flank1.Tangent());
    box.Add(flank2.Tangent());
    x_end = std::max({R, flank1.Tangent().x, flank2.Tangent().x}) + 0.5 * R;
    if (placed && std::isfinite(p + std::fabs(rad))) {
      x_end = std::max(x_end, p + std::fabs(rad) + 0.5 * R);
    }
    // Converging flanks meet where the two half-widths add up to 0.
    const double slope = std::tan(flank1.theta) + std::tan(flank2.theta);
    if (slope < 0.0) {
      const double x_meet =
          -(R / std::cos(flank1.theta) + R / std::cos(flank2.theta)) / slope;
      if (x_meet < x_end &&
          x_meet > std::max(flank1.Tangent().x, flank2.Tangent().x)) {
        x_end = x_meet;
        flanks_meet = true;
      }
    }
    end1 = flank1.At(x_end);
    end2 = flank2.At(x_end);
    // Steep flanks leave the view; only those near the head size it.
    for (const Pt& e : {end1, end2}) {
      if (std::fabs(e.y) <= 3.0 * R) box.Add(e);
    }
  }
  // The sections' far ends, unless a wild value would shrink the rest to a dot.
  const double reference = box.empty() ? 0.0 : box.extent();
  const Pt middle = box.empty() ? Pt{0, 0} : box.centre();
  for (const Section& s : list) {
    if (!s.placed || !Drawable(s.length)) continue;
    const Pt end = s.start + s.length * s.dir;
    if (box.empty() || Length(end - middle) <= 3.0 * reference) box.Add(end);
    box.Add(s.start);
  }

  w.Open("g", {{"id", "lug-panel"}});
  if (from_caller) {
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
  if (box.empty() || !std::isfinite(box.extent())) {
    notes.Add("nothing of the lug can be drawn");
    Label(w, {panel.left + 24, panel.top + panel.height / 2},
          "The lug cannot be drawn: see the notes below.", Anchor::kStart,
          "warn");
    w.Close();
    return;
  }
  // A single point (no hole, no outline) gets a unit box around it.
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
    notes.Add("the lug's extent cannot be brought to the page");
    w.Close();
    return;
  }

  // Everything to scale sits in this group; its data attributes are the
  // transform a reader inverts.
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

  const double s = view.scale;
  const Pt O = view({0, 0});

  // --- Outline -------------------------------------------------------------
  // The outline path: from T1 round the free end to T2, where the arc spans
  // 180 - theta1 - theta2 degrees, counter-clockwise in the lug frame, which
  // stays counter-clockwise on the page.
  const auto at = [&](Pt lug) {
    const Pt a = view(lug);
    return Fixed(a.x) + " " + Fixed(a.y);
  };
  std::string arc;
  if (outline) {
    const Pt t2 = flank2.Tangent();
    const double sweep = 180.0 - r.side_angle_1 - r.side_angle_2;
    arc = "A " + Fixed(s * R) + " " + Fixed(s * R) + " 0 " +
          (sweep > 180.0 ? "1" : "0") + " 0 " + Fixed(view(t2).x) + " " +
          Fixed(view(t2).y);
    w.Leaf("path", {{"d", "M " + at(flank1.Tangent()) + " " + arc + " L " +
                              at(end2) + " L " + at(end1) + " Z"},
                    {"class", "material"}});
  }

  // --- Hole ----------------------------------------------------------------
  if (hole_drawn) {
    const Pt c = view(C);
    w.Leaf("circle", {{"id", "hole"},
                      {"cx", c.x},
                      {"cy", c.y},
                      {"r", s * rad},
                      {"class", "hole"}});
    const double arm = s * rad + 8.0;
    Line(w, c + Pt{-arm, 0}, c + Pt{arm, 0}, "centre-line");
    Line(w, c + Pt{0, -arm}, c + Pt{0, arm}, "centre-line");
  }
  // The outline over the hole, so that it shows where the hole breaks it.
  if (outline) {
    const Pt t1 = flank1.Tangent();
    w.Leaf("circle", {{"id", "head-circle"},
                      {"cx", O.x},
                      {"cy", O.y},
                      {"r", s * R},
                      {"class", "construction"}});
    w.Leaf("path", {{"id", "outline"},
                    {"d", "M " + at(end1) + " L " + at(t1) + " " + arc + " L " +
                              at(end2)},
                    {"class", "outline"}});
    if (!flanks_meet) Line(w, view(end2), view(end1), "break");

    // A flank line extended beyond its tangent point, where a section is
    // measured to the line rather than to the outline.
    for (const Flank* f : {&flank1, &flank2}) {
      double x_min = f->Tangent().x;
      const bool side1 = f == &flank1;
      if (placed) {
        x_min = std::min(x_min, p + rad * c45);
        const bool perpendicular = side1 ? (IsCode(hc, 5) || IsCode(hc, 7))
                                         : (IsCode(hc, 1) || IsCode(hc, 3));
        if (perpendicular && head.placed && Drawable(head.length)) {
          x_min = std::min(x_min, (head.start + head.length * head.dir).x);
        }
      }
      if (x_min < f->Tangent().x) {
        Line(w, view(f->Tangent()), view(f->At(x_min - 0.1 * R)),
             "construction");
      }
    }

    // Tangent points and flank angles.
    const Flank* flanks[2] = {&flank1, &flank2};
    for (int k = 0; k < 2; ++k) {
      const Flank& f = *flanks[k];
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
      // The flank angle, from the axis direction toward the base to the
      // flank, shown part way along the flank, its label outside the lug.
      const double x_vertex = f.Tangent().x + 0.55 * (x_end - f.Tangent().x);
      const Pt V = view(f.At(x_vertex));
      const Pt along = view(f.At(x_vertex + 1.0)) - V;
      const Pt dir = (1.0 / Length(along)) * along;
      const Pt outward{dir.y * f.sign, -dir.x * f.sign};  // away from the axis
      const double arm = std::clamp(0.4 * s * R, 26.0, 60.0);
      Line(w, V, V + Pt{arm * 1.2, 0}, "reference");
      if (angle_deg[k] != 0.0) {
        Polyline(w, ArcPoints(V, arm, 0.0, PageAngle(dir)), "reference");
      }
      std::string words = "side " + std::to_string(k + 1) + ", \u03B8" +
                          std::to_string(k + 1) + " = " + Degrees(angle_deg[k]);
      if (angle_deg[k] < 0.0) words += " (converging)";
      Label(w, V + 0.5 * arm * dir + 12.0 * outward + Pt{0, k == 0 ? 0.0 : 9.0},
            words, Anchor::kMiddle, "small");
    }

    // Lug axis and free end.
    const Pt axis_a = view({-R - 0.3 * R, 0});
    const Pt axis_b = view({x_end, 0}) + Pt{12, 0};
    Line(w, axis_a, axis_b, "centre-line", "lug-axis");
    Label(w, view({x_end, 0}) + Pt{-6, 14}, "x \u2192 base", Anchor::kEnd,
          "small");
    const Pt free_end = view({-R, 0});
    w.Leaf("circle", {{"id", "free-end"},
                      {"cx", free_end.x},
                      {"cy", free_end.y},
                      {"r", 3.2},
                      {"class", "point"}});
    Label(w, free_end + Pt{-6, -8}, "free end", Anchor::kEnd, "small");
  }

  if (outline) {
    // The head-arc centre, the origin of the frame, over the hole.
    Line(w, O + Pt{-5, -5}, O + Pt{5, 5}, "dim");
    Line(w, O + Pt{-5, 5}, O + Pt{5, -5}, "dim");
    Label(w, O + Pt{-6, -7}, "O", Anchor::kEnd, "small");
  }
  if (placed) {
    const Pt c = view(C);
    Label(w, c + Pt{6, -8},
          "D = " + Value(D) + "  p = " + Value(p) + "  q = " + Value(q),
          Anchor::kStart, "small");
  }

  // --- Load ------------------------------------------------------------------
  const double axial = r.load_axial;
  const double transverse = r.load_transverse;
  if (placed && std::isfinite(axial) && std::isfinite(transverse) &&
      (axial != 0.0 || transverse != 0.0)) {
    // On the lug through the pin: a positive axial component pulls toward
    // the free end (-x), a positive transverse one toward side 2 (-y).
    const Pt v{-axial, -transverse};
    const Pt page_dir{v.x / Length(v), -v.y / Length(v)};
    const double length =
        std::clamp(outline ? 1.3 * s * R : 110.0, 70.0, 170.0);
    const Pt c = view(C);
    const Pt tip = c + length * page_dir;
    w.Open("g", {{"id", "load"}});
    Line(w, c + Pt{-0.55 * length, 0}, c, "reference");
    Line(w, c, tip - 10.0 * page_dir, "load", "load-arrow");
    Arrowhead(w, tip, page_dir, "load-head", 15.0, 6.0);
    // The angle from the axis direction toward the free end (page angle pi)
    // to the arrow, the short way round.
    const double a_axis = std::numbers::pi;
    const double a_load = a_axis + std::remainder(PageAngle(page_dir) - a_axis,
                                                  2.0 * std::numbers::pi);
    Polyline(w, ArcPoints(c, 0.42 * length, a_axis, a_load), "reference");
    const double a_mid = 0.5 * (a_axis + a_load);
    const Pt phi_at =
        c + (0.42 * length + 10.0) * Pt{std::cos(a_mid), std::sin(a_mid)};
    Label(w, phi_at + Pt{0, 4}, "\u03C6 = " + Degrees(r.load_angle),
          Anchor::kEnd, "small");
    const std::string magnitude =
        r.load_magnitude > 0.0 ? "P = " + Value(r.load_magnitude) : "P";
    const std::string components =
        "axial " + Value(axial) + ", transverse " + Value(transverse);
    // Beyond the tip, kept inside the panel.
    const double width =
        std::max(TextWidth(magnitude, 12.0), TextWidth(components, 10.0));
    Pt text_at = tip + 10.0 * page_dir + Pt{0, page_dir.y > 0 ? 12.0 : -18.0};
    if (page_dir.x < 0.0) text_at.x -= width;
    text_at.x =
        std::clamp(text_at.x, panel.left + 8.0, panel.right() - 8.0 - width);
    Label(w, text_at, magnitude, Anchor::kStart, "load-text");
    Label(w, text_at + Pt{0, 15}, components, Anchor::kStart, "small");
    w.Close();
    const double phi_components =
        std::atan2(transverse, axial) * (180.0 / std::numbers::pi);
    if (!(std::fabs(std::remainder(phi_components - r.load_angle, 360.0)) <=
          1e-9 * 360.0)) {
      notes.Add("the load arrow follows the components (axial " + Value(axial) +
                ", transverse " + Value(transverse) + "); the recorded angle " +
                Degrees(r.load_angle) + " does not give their quadrant");
    }
  } else if (!std::isfinite(axial) || !std::isfinite(transverse)) {
    notes.Add("load components are not finite (axial " + Value(axial) +
              ", transverse " + Value(transverse) + "): no load arrow");
  } else if (axial == 0.0 && transverse == 0.0) {
    notes.Add("no load applied: no load arrow");
  }

  // --- Sections ------------------------------------------------------------
  w.Open("g", {{"id", "sections"}});
  for (Section& sec : list) {
    if (!sec.placed) continue;
    if (!Drawable(sec.length)) {
      notes.Add(std::string(sec.name) + " " + NotDrawnReason(sec.length) +
                ": not drawn");
      continue;
    }
    const Pt a = view(sec.start);
    const Pt b = view(sec.start + sec.length * sec.dir);
    if (!Finite(a) || !Finite(b)) {
      notes.Add(std::string(sec.name) + " = " + Value(sec.length) +
                ": too large to draw");
      continue;
    }
    if (!Inside(panel, a) || !Inside(panel, b)) {
      notes.Add(std::string(sec.name) + " = " + Value(sec.length) +
                " runs beyond the drawing");
    }
    Line(w, a, b, sec.cls, sec.id);
    w.Leaf("circle",
           {{"cx", a.x}, {"cy", a.y}, {"r", 2.4}, {"class", "section-end"}});
    Polyline(w,
             {b + 4.0 * Pt{-sec.dir.y, -sec.dir.x},
              b - 4.0 * Pt{-sec.dir.y, -sec.dir.x}},
             "dim");
    LabelAlong(w, a, b, sec.key + " = " + Value(sec.length), "small",
               sec.label_offset);
  }
  w.Close();

  // --- Dimensions e, a (below) and W (right) -------------------------------
  if (placed) {
    const double bottom = view({0, box.y0}).y;
    const double y_a = bottom + 30.0;
    const double y_e = bottom + 56.0;
    const double hole_edge_x = p - rad;
    const Pt c = view(C);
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
      const double x_free = view({p - r.e_dist, 0}).x;
      Line(w, {c.x, c.y}, {c.x, y_e + 5}, "extension");
      Line(w, {x_free, view({0, 0}).y}, {x_free, y_e + 5}, "extension");
      Dimension(w, {x_free, y_e}, {c.x, y_e}, "e = " + Value(r.e_dist),
                "dimension-e");
    } else {
      notes.Add("distance e " + NotDrawnReason(r.e_dist) + ": not dimensioned");
    }

    if (std::isfinite(r.width) && r.width != 0.0) {
      // From the end of ligament 2 across the hole station, or centred on
      // the hole when ligament 2 is not a number.
      double y_low = -q - rad - r.ligament_2;
      if (!std::isfinite(y_low)) y_low = -q - 0.5 * r.width;
      const double right =
          std::max(view({box.x1, 0}).x, outline ? view(end1).x : c.x);
      const double x_w = right + 30.0;
      const Pt low = view({p, y_low});
      const Pt high = view({p, y_low + r.width});
      Line(w, low, {x_w + 5, low.y}, "extension");
      Line(w, high, {x_w + 5, high.y}, "extension");
      Dimension(w, {x_w, low.y}, {x_w, high.y}, "W = " + Value(r.width),
                "dimension-w", -13.0);
      if (!Inside(panel, {x_w, low.y}) || !Inside(panel, {x_w, high.y})) {
        notes.Add("width W = " + Value(r.width) + " runs beyond the drawing");
      }
    } else {
      notes.Add("width W " + NotDrawnReason(r.width) + ": not dimensioned");
    }
  }

  w.Close();  // lug-view

  // --- Captions --------------------------------------------------------------
  double y = panel.bottom() - 44.0;
  if (!from_caller) {
    Label(w, {panel.left + 12, y}, "Head section H: " + HeadCaseWords(hc),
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
  w.Close();  // lug-panel
}

}  // namespace tarvex_svg
