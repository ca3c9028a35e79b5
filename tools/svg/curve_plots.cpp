#include "curve_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "clearance.h"
#include "constants.h"
#include "curves/bearing_curve.h"
#include "curves/curve.h"
#include "curves/tension_curves.h"
#include "curves/transverse_curves.h"

namespace tarvex_svg {
namespace {

using Tarvex::LugBearTarvex;
using Tarvex::detail::Curve;
using Tarvex::detail::CurveValue;
using Tarvex::detail::LinearBetween;

// Space around the data rectangle inside a panel (px).
constexpr double kPlotLeft = 66.0;
constexpr double kPlotRight = 22.0;
constexpr double kPlotTop = 54.0;
constexpr double kPlotBottom = 58.0;

Box DataArea(Box panel) {
  return {panel.left + kPlotLeft, panel.top + kPlotTop,
          panel.width - kPlotLeft - kPlotRight,
          panel.height - kPlotTop - kPlotBottom};
}

// Whether the two doubles are the same value (both NaN counts as the same).
bool Same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The mapping from curve values to the page, and the axes drawn with it.
class Plot {
 public:
  Plot(Box area, Axis x, Axis y) : area_(area), x_(x), y_(y) {}

  Pt At(double x, double y) const {
    return {area_.left + (x - x_.min) / (x_.max - x_.min) * area_.width,
            area_.top + area_.height -
                (y - y_.min) / (y_.max - y_.min) * area_.height};
  }
  const Box& area() const { return area_; }
  // The readout lines and the labels on the plot so far, against which a new
  // label is placed.
  Clearance& room() const { return room_; }
  const Axis& x() const { return x_; }
  const Axis& y() const { return y_; }

  // Opens the plot's group (closed by the caller) with the mapping in its
  // data attributes, and draws grid, ticks, frame and axis titles.
  void Open(SvgWriter& w, std::string_view id, std::string_view x_title,
            std::string_view y_title) const {
    w.Open("g", {{"id", id},
                 {"data-left", Exact(area_.left)},
                 {"data-top", Exact(area_.top)},
                 {"data-width", Exact(area_.width)},
                 {"data-height", Exact(area_.height)},
                 {"data-x-min", Exact(x_.min)},
                 {"data-x-max", Exact(x_.max)},
                 {"data-y-min", Exact(y_.min)},
                 {"data-y-max", Exact(y_.max)}});
    const std::string clip = std::string(id) + "-clip";
    w.Open("clipPath", {{"id", clip}});
    w.Leaf("rect", {{"x", area_.left},
                    {"y", area_.top},
                    {"width", area_.width},
                    {"height", area_.height}});
    w.Close();
    for (const double x : Ticks(x_)) {
      const Pt a = At(x, y_.min);
      Line(w, a, {a.x, area_.top}, "grid");
      Line(w, a, a + Pt{0, 5}, "tick");
      Label(w, a + Pt{0, 18}, Value(x), Anchor::kMiddle, "tick-text");
    }
    for (const double y : Ticks(y_)) {
      const Pt a = At(x_.min, y);
      Line(w, a, {area_.right(), a.y}, "grid");
      Line(w, a, a - Pt{5, 0}, "tick");
      Label(w, a + Pt{-8, 4}, Value(y), Anchor::kEnd, "tick-text");
    }
    w.Leaf("rect", {{"x", area_.left},
                    {"y", area_.top},
                    {"width", area_.width},
                    {"height", area_.height},
                    {"class", "frame"}});
    Label(w, {area_.left + area_.width / 2, area_.bottom() + 40}, x_title,
          Anchor::kMiddle, "axis-title");
    Label(w, {area_.left - 48, area_.top + area_.height / 2}, y_title,
          Anchor::kMiddle, "axis-title", -90.0);
    clip_ = "url(#" + clip + ")";
  }

  // Opens a group clipped to the data rectangle.
  void OpenClipped(SvgWriter& w) const { w.Open("g", {{"clip-path", clip_}}); }

  // The curve through its points, straight between them, and dotted where
  // it is held at its end values out to the frame.
  void DrawCurve(SvgWriter& w, Curve curve, std::string_view cls,
                 std::string_view id = {}) const {
    std::vector<Pt> points;
    for (const auto& point : curve) points.push_back(At(point.x, point.y));
    Polyline(w, points, cls, false, id);
    if (curve.front().x > x_.min) {
      Line(w, At(x_.min, curve.front().y), points.front(), "held");
    }
    if (curve.back().x < x_.max) {
      Line(w, points.back(), At(x_.max, curve.back().y), "held");
    }
  }

 private:
  static std::vector<double> Ticks(const Axis& axis) {
    std::vector<double> ticks;
    const long n = std::lround((axis.max - axis.min) / axis.step);
    const long first = std::lround(axis.min / axis.step);
    for (long k = 0; k <= n && k <= 100; ++k) {
      ticks.push_back(static_cast<double>(first + k) * axis.step);
    }
    return ticks;
  }

  Box area_;
  Axis x_;
  Axis y_;
  mutable std::string clip_;
  mutable Clearance room_;
};

// Marker shapes; each reads in black and white by its form.
enum class Shape {
  kDesign,   // filled circle in a ring: the factor the analysis used
  kSquare,   // open square: a curve reading beside the design point
  kDiamond,  // open diamond: the effective bearing factor
  kHigh,     // small open circle: reading on the upper curve of a bracket
  kLow,      // small filled square: reading on the lower curve
  kBlend,    // small open diamond: blended reading of one yield node
};

void DrawShape(SvgWriter& w, Pt at, Shape shape, std::string_view id = {}) {
  switch (shape) {
    case Shape::kDesign:
      w.Leaf(
          "circle",
          {{"cx", at.x}, {"cy", at.y}, {"r", 9.0}, {"class", "design-ring"}});
      if (id.empty()) {
        w.Leaf("circle",
               {{"cx", at.x}, {"cy", at.y}, {"r", 5.0}, {"class", "design"}});
      } else {
        w.Leaf("circle", {{"id", id},
                          {"cx", at.x},
                          {"cy", at.y},
                          {"r", 5.0},
                          {"class", "design"}});
      }
      return;
    case Shape::kSquare:
      w.Leaf("rect", {{"x", at.x - 5},
                      {"y", at.y - 5},
                      {"width", 10.0},
                      {"height", 10.0},
                      {"class", "secondary"}});
      return;
    case Shape::kDiamond:
      Polyline(w,
               {at + Pt{0, -7}, at + Pt{7, 0}, at + Pt{0, 7}, at + Pt{-7, 0}},
               "secondary", true, id);
      return;
    case Shape::kHigh:
      w.Leaf("circle",
             {{"cx", at.x}, {"cy", at.y}, {"r", 3.6}, {"class", "node-hi"}});
      return;
    case Shape::kLow:
      w.Leaf("rect", {{"x", at.x - 3.2},
                      {"y", at.y - 3.2},
                      {"width", 6.4},
                      {"height", 6.4},
                      {"class", "node-lo"}});
      return;
    case Shape::kBlend:
      Polyline(w,
               {at + Pt{0, -4.5}, at + Pt{4.5, 0}, at + Pt{0, 4.5},
                at + Pt{-4.5, 0}},
               "node-hi", true);
      return;
  }
}

// Marks (x, y) on the plot. A value beyond an axis is marked on the frame
// and noted; a non-finite one is not marked. Returns the page point, or
// nothing when not marked.
bool Mark(SvgWriter& w, const Plot& plot, double x, double y, Shape shape,
          std::string_view id, std::string_view what, Notes& notes,
          Pt* marked = nullptr) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    notes.Add(std::string(what) + " not marked: (" + Value(x) + ", " +
              Value(y) + ") is not finite");
    return false;
  }
  const double cx = std::clamp(x, plot.x().min, plot.x().max);
  const double cy = std::clamp(y, plot.y().min, plot.y().max);
  if (cx != x || cy != y) {
    notes.Add(std::string(what) + " (" + Value(x) + ", " + Value(y) +
              ") lies outside the plotted range: marked on the frame");
  }
  const Pt at = plot.At(cx, cy);
  DrawShape(w, at, shape, id);
  if (marked != nullptr) *marked = at;
  return true;
}

// Dashed lines from a marked point to both axes.
void Readout(SvgWriter& w, const Plot& plot, Pt at) {
  const Pt down{at.x, plot.area().bottom()};
  const Pt left{plot.area().left, at.y};
  Line(w, at, down, "readout");
  Line(w, at, left, "readout");
  plot.room().AddLine(at, down);
  plot.room().AddLine(at, left);
}

// Text beside a marked point, one or more lines 14 px apart, the first `dy`
// px below the point's centre by preference; inside the frame where it
// covers no readout line and no earlier label: to the point's right, else to
// its left, else above or below it on either side. Empty lines are left out.
void PointLabel(SvgWriter& w, const Plot& plot, Pt at,
                const std::vector<std::string>& text, double dy = 4.0) {
  constexpr double kFontPx = 11.5;  // the page's text size
  constexpr double kLinePx = 14.0;
  std::vector<std::string> lines;
  for (const std::string& line : text) {
    if (!line.empty()) lines.push_back(line);
  }
  if (lines.empty()) return;
  const double up = -9.0 - kLinePx * static_cast<double>(lines.size() - 1);
  const struct {
    double dx;
    double dy;
    Anchor anchor;
  } spots[] = {
      {13.0, dy, Anchor::kStart},        {-13.0, dy, Anchor::kEnd},
      {-13.0, up, Anchor::kEnd},         {13.0, up, Anchor::kStart},
      {-13.0, up - 16.0, Anchor::kEnd},  {13.0, up - 16.0, Anchor::kStart},
      {13.0, dy + 16.0, Anchor::kStart}, {-13.0, dy + 16.0, Anchor::kEnd},
      {13.0, 16.0, Anchor::kStart},      {-13.0, 16.0, Anchor::kEnd}};
  const Box& area = plot.area();
  const auto boxes = [&](Pt first, Anchor anchor) {
    std::vector<TextBox> list;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      list.push_back(LabelBox(first + Pt{0, kLinePx * static_cast<double>(k)},
                              lines[k], anchor, kFontPx));
    }
    return list;
  };
  const auto inside = [&](const TextBox& box) {
    for (const Pt& c : box.corner) {
      if (c.x < area.left || c.x > area.right() || c.y < area.top ||
          c.y > area.bottom()) {
        return false;
      }
    }
    return true;
  };
  // A spot that leaves the frame counts as covering more than any inside.
  Clearance& room = plot.room();
  std::size_t best = 0;
  int least = -1;
  for (std::size_t i = 0; i < std::size(spots) && least != 0; ++i) {
    int conflicts = 0;
    for (const TextBox& box :
         boxes(at + Pt{spots[i].dx, spots[i].dy}, spots[i].anchor)) {
      conflicts += room.Conflicts(box) + (inside(box) ? 0 : 1000);
    }
    if (least < 0 || conflicts < least) {
      least = conflicts;
      best = i;
    }
  }
  const Pt first = at + Pt{spots[best].dx, spots[best].dy};
  for (const TextBox& box : boxes(first, spots[best].anchor)) room.AddBox(box);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Label(w, first + Pt{0, kLinePx * static_cast<double>(k)}, lines[k],
          spots[best].anchor);
  }
}

// A legend entry: a line of a class or a marker, and its text.
struct Entry {
  std::string_view line_cls;  // empty: marker entry
  Shape shape;
  std::string text;
};

constexpr double kLegendRow = 17.0;

// Keeps the room of a legend of up to `rows` entries free of point labels.
void ReserveLegend(const Plot& plot, Pt top_left, double width, int rows) {
  plot.room().AddBox(RectBox(top_left, width, kLegendRow * rows + 8.0));
}

void Legend(SvgWriter& w, Pt top_left, double width,
            const std::vector<Entry>& entries) {
  const double row = kLegendRow;
  w.Leaf("rect", {{"x", top_left.x},
                  {"y", top_left.y},
                  {"width", width},
                  {"height", row * static_cast<double>(entries.size()) + 8.0},
                  {"class", "legend-box"}});
  double y = top_left.y + 4.0 + row / 2;
  for (const Entry& e : entries) {
    const Pt swatch{top_left.x + 8.0, y};
    if (!e.line_cls.empty()) {
      Line(w, swatch, swatch + Pt{30, 0}, e.line_cls);
    } else {
      DrawShape(w, swatch + Pt{15, 0}, e.shape);
    }
    Label(w, swatch + Pt{38, 4}, e.text, Anchor::kStart, "small");
    y += row;
  }
}

void Title(SvgWriter& w, Box panel, std::string_view title,
           std::string_view subtitle) {
  Label(w, {panel.left + 12, panel.top + 20}, title, Anchor::kStart,
        "panel-title");
  Label(w, {panel.left + 12, panel.top + 36}, subtitle, Anchor::kStart,
        "subtitle");
}

// The range of the listed values that are finite and within [cap_lo,
// cap_hi], joined to [lo, hi].
void Extend(double& lo, double& hi, std::initializer_list<double> values,
            double cap_lo, double cap_hi) {
  for (const double v : values) {
    if (std::isfinite(v) && v >= cap_lo && v <= cap_hi) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

// How the factor used relates to the curve reading, for its label.
std::string FactorOrigin(double used, double reading, double adjusted,
                         double pct, bool caller_factors) {
  if (caller_factors) return "caller's factor";
  if (Same(used, reading)) return "";
  if (Same(used, adjusted)) return "curve value " + Value(pct) + " % adjusted";
  return "not the curve value";
}

// The library's bearing factor at the record's e/D with the percentage
// `pct`, before the short-edge rule and without the caller's factor.
double BearingReading(const LugRecord& r, double pct) {
  return LugBearTarvex::Kbearing(
      r.e_over_d, r.ftu, r.fty, pct, r.a_dist, r.hole_dia, r.thickness,
      r.ftu_factor_bearing, r.fty_factor_bearing, TARVEX_LUG_KBEARING_FACTOR,
      TARVEX_LUG_FACTORS_FROM_CURVES, 0.0);
}

// The library's transverse factor at the record's Aav/Abr with the
// percentage `pct` and without the caller's factor: the yield curve's on the
// yield basis, else the ultimate curve's.
double TransverseReading(const LugRecord& r, double pct) {
  return LugBearTarvex::KTran(
      r.e_over_d, r.hav_over_d, r.ftu, r.fty, pct, r.a_dist, r.hole_dia,
      r.thickness, r.ftu_factor_bearing, r.fty_factor_bearing,
      TARVEX_LUG_KTRAN_FACTOR, TARVEX_LUG_FACTORS_FROM_CURVES, 0.0);
}

}  // namespace

Axis NiceAxis(double lo, double hi, int ticks) {
  const double raw = (hi - lo) / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10.0 * magnitude;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * magnitude >= raw) {
      step = m * magnitude;
      break;
    }
  }
  return {std::floor(lo / step + 1e-9) * step,
          std::ceil(hi / step - 1e-9) * step, step};
}

// --- Shear bearing -----------------------------------------------------------

namespace {

using Tarvex::detail::kBearingCurve;
using Tarvex::detail::kShortEdgeLimit;

// The axes take the curve, the lug's e/D and its factors, with room around.
Plot BearingAxes(const LugRecord& r, Box panel) {
  const bool short_edge = r.kbr_regime == TARVEX_LUG_REGIME_SHORT_EDGE;
  const double k_effective = r.kbr_ftu / r.ftu;
  double x_lo = kBearingCurve.front().x, x_hi = kBearingCurve.back().x;
  double y_lo = 1e300, y_hi = -1e300;
  for (const auto& point : kBearingCurve) {
    y_lo = std::min(y_lo, point.y);
    y_hi = std::max(y_hi, point.y);
  }
  Extend(x_lo, x_hi, {r.e_over_d}, 0.0, 4.0);
  Extend(y_lo, y_hi, {r.kbr, short_edge ? k_effective : r.kbr}, 0.0, 4.0);
  const Axis x_axis = NiceAxis(x_lo - 0.1, x_hi + 0.1, 8);
  const double pad = 0.06 * (y_hi - y_lo);
  const Axis y_axis = NiceAxis(y_lo - pad, y_hi + pad, 6);
  return Plot(DataArea(panel), x_axis, y_axis);
}

// Title, axes, the curve and the short-edge limit; opens the plot's group.
void DrawBearingCurve(SvgWriter& w, const Plot& plot, Box panel) {
  Title(w, panel, "Shear-bearing factor K over e/D",
        "One curve for all materials, held at its end values beyond them.");
  plot.Open(w, "plot-bearing", "e/D  (hole centre to free end / hole diameter)",
            "bearing factor K");
  plot.OpenClipped(w);
  const Pt limit_low = plot.At(kShortEdgeLimit, plot.y().min);
  Line(w, limit_low, {limit_low.x, plot.area().top}, "limit");
  plot.DrawCurve(w, kBearingCurve, "curve", "curve-bearing");
  w.Close();
  const Pt limit_at{limit_low.x + 4, plot.area().bottom() - 8};
  const std::string limit_text =
      "e/D = " + Value(kShortEdgeLimit) + ": below, K is scaled by a/D";
  Label(w, limit_at, limit_text, Anchor::kStart, "small");
  plot.room().AddLine(limit_low, {limit_low.x, plot.area().top});
  plot.room().AddBox(LabelBox(limit_at, limit_text, Anchor::kStart, 10.0));
}

// Under the short-edge rule, the effective factor kbr_ftu / ftu, with an
// arrow from the design point at `at` when they stand apart.
void MarkShortEdge(SvgWriter& w, const Plot& plot, const LugRecord& r, Pt at,
                   std::vector<Entry>& legend, Notes& notes) {
  const double k_effective = r.kbr_ftu / r.ftu;
  Pt eff_at{};
  if (!Mark(w, plot, r.e_over_d, k_effective, Shape::kDiamond,
            "effective-point-bearing", "short-edge effective factor", notes,
            &eff_at)) {
    return;
  }
  if (Finite(at) && std::fabs(eff_at.y - at.y) > 20.0) {
    const Pt from = at + Pt{0, eff_at.y > at.y ? 10.0 : -10.0};
    const Pt to = eff_at + Pt{0, eff_at.y > at.y ? -8.0 : 8.0};
    Line(w, from, to, "dim");
    Arrowhead(w, to, to - from, "dim-head", 7.0, 2.6);
  }
  PointLabel(
      w, plot, eff_at,
      {"short edge: K \u00B7 a/D = " + Value(k_effective), "(kbr_ftu / ftu)"});
  legend.push_back(
      {{}, Shape::kDiamond, "effective K \u00B7 a/D (e/D below 1.5)"});
}

}  // namespace

void DrawBearingPlot(SvgWriter& w, const LugRecord& r, bool caller_factors,
                     Box panel, Notes& notes) {
  const double ed = r.e_over_d;
  const double k = r.kbr;
  const Plot plot = BearingAxes(r, panel);
  DrawBearingCurve(w, plot, panel);

  // The curve's own reading at e/D, and with the percentage applied.
  const double reading = BearingReading(r, 0.0);
  const double adjusted = BearingReading(r, r.kbr_adjust_pct);
  const Pt legend_at{plot.area().left + plot.area().width * 0.30,
                     plot.area().top + 8};
  ReserveLegend(plot, legend_at, 236.0, 4);
  std::vector<Entry> legend{{"curve", Shape::kDesign, "bearing curve"},
                            {{}, Shape::kDesign, "K used at the lug's e/D"}};
  // The design point goes on top of the markers beside it.
  SvgWriter top;
  Pt at{};
  if (Mark(top, plot, ed, k, Shape::kDesign, "design-point-bearing",
           "bearing design point", notes, &at)) {
    Readout(w, plot, at);
    PointLabel(
        w, plot, at,
        {"K = " + Value(k) + " at e/D = " + Value(ed),
         FactorOrigin(k, reading, adjusted, r.kbr_adjust_pct, caller_factors)});
  }
  if (!Same(k, reading) && std::isfinite(reading) && std::isfinite(ed)) {
    Pt curve_at{};
    if (Mark(w, plot, ed, reading, Shape::kSquare, {}, "bearing curve value",
             notes, &curve_at)) {
      PointLabel(w, plot, curve_at, {"curve " + Value(reading)}, 16.0);
      legend.push_back({{}, Shape::kSquare, "curve value at e/D"});
    }
  }
  if (r.kbr_regime == TARVEX_LUG_REGIME_SHORT_EDGE)
    MarkShortEdge(w, plot, r, at, legend, notes);
  w.Raw(top.Finish());
  Legend(w, legend_at, 236.0, legend);
  w.Close();  // plot-bearing
}

// --- Transverse --------------------------------------------------------------

namespace {

using Tarvex::detail::kTransverseUltimateCurve;
using Tarvex::detail::kTransverseYieldCurve;

// Title, axes and both curves with their points; opens the plot's group.
void DrawTransverseCurves(SvgWriter& w, const Plot& plot, Box panel) {
  Title(w, panel, "Transverse factor K over Aav/Abr",
        "Ultimate curve with ftu, yield curve with 1.304 \u00D7 fty; "
        "the basis picks one.");
  plot.Open(w, "plot-transverse",
            "Aav/Abr  (average section / bearing area D\u00B7t)",
            "transverse factor K");
  plot.OpenClipped(w);
  plot.DrawCurve(w, kTransverseUltimateCurve, "curve",
                 "curve-transverse-ultimate");
  plot.DrawCurve(w, kTransverseYieldCurve, "curve-alt",
                 "curve-transverse-yield");
  for (const auto& point : kTransverseUltimateCurve) {
    DrawShape(w, plot.At(point.x, point.y), Shape::kHigh);
  }
  for (const auto& point : kTransverseYieldCurve) {
    DrawShape(w, plot.At(point.x, point.y), Shape::kLow);
  }
  w.Close();
}

// On the yield basis the ultimate factor is still reported (ktr_ftu / ftu);
// its label is placed clear of the design point's.
void MarkUltimateFactor(SvgWriter& w, const Plot& plot, const LugRecord& r,
                        std::vector<Entry>& legend, Notes& notes) {
  const double ultimate_used = r.ktr_ftu / r.ftu;
  if (!std::isfinite(ultimate_used)) return;
  Pt u_at{};
  if (Mark(w, plot, r.hav_over_d, ultimate_used, Shape::kSquare, {},
           "ultimate transverse factor", notes, &u_at)) {
    PointLabel(w, plot, u_at,
               {"ultimate " + Value(ultimate_used) + " (ktr_ftu / ftu)"});
    legend.push_back({{}, Shape::kSquare, "ultimate factor, reported only"});
  }
}

}  // namespace

void DrawTransversePlot(SvgWriter& w, const LugRecord& r, bool caller_factors,
                        Box panel, Notes& notes) {
  const double x = r.hav_over_d;
  const double k = r.ktr;
  const bool yield_basis = r.ktr_basis == TARVEX_LUG_BASIS_YIELD;

  double x_lo = 0.0, x_hi = 1.5, y_lo = 0.0, y_hi = 1.5;
  Extend(x_lo, x_hi, {x}, 0.0, 4.0);
  Extend(y_lo, y_hi, {k}, 0.0, 4.0);
  const Plot plot(DataArea(panel), NiceAxis(x_lo, x_hi, 8),
                  NiceAxis(y_lo, y_hi, 6));
  DrawTransverseCurves(w, plot, panel);

  const double reading = TransverseReading(r, 0.0);
  const double adjusted = TransverseReading(r, r.ktr_adjust_pct);
  const Pt legend_at{plot.area().left + 10, plot.area().top + 8};
  ReserveLegend(plot, legend_at, 250.0, 4);
  const std::string basis_words =
      yield_basis ? "yield curve"
      : r.ktr_basis == TARVEX_LUG_BASIS_ULTIMATE
          ? "ultimate curve"
          : CodeWords(TARVEX_LUG_CODE_BASIS, r.ktr_basis);
  SvgWriter top;  // the design point, on top of the marker beside it
  Pt at{};
  if (Mark(top, plot, x, k, Shape::kDesign, "design-point-transverse",
           "transverse design point", notes, &at)) {
    Readout(w, plot, at);
    PointLabel(
        w, plot, at,
        {"K = " + Value(k) + " (" + basis_words + ")",
         FactorOrigin(k, reading, adjusted, r.ktr_adjust_pct, caller_factors)});
  }
  std::vector<Entry> legend{
      {"curve", Shape::kDesign, "ultimate curve (points: open circles)"},
      {"curve-alt", Shape::kDesign, "yield curve (points: filled squares)"},
      {{}, Shape::kDesign, "K used at the lug's Aav/Abr"}};
  if (yield_basis) MarkUltimateFactor(w, plot, r, legend, notes);
  w.Raw(top.Finish());
  Legend(w, legend_at, 250.0, legend);
  w.Close();  // plot-transverse
}

// --- Net tension -------------------------------------------------------------

namespace {

using Tarvex::detail::kDuctilityRatioNodes;
using Tarvex::detail::kTensionCurves;
using Tarvex::detail::kYieldRatioNodes;
using Tarvex::detail::TensionCurve;

// Where the material sits on the curve grid: the two yield nodes around its
// yield ratio and the two ductility nodes around its ductility ratio, as
// positions in kYieldRatioNodes and kDuctilityRatioNodes.
struct GridPlace {
  std::size_t high = 0;  // upper yield node
  std::size_t low = 0;   // lower yield node
  bool family = false;   // the yield ratio lies in one of the two families
  std::size_t lo = 0;    // lower ductility node
  std::size_t hi = 1;    // upper ductility node
  bool bracket = false;  // the ductility ratio lies in one of the brackets
  bool on_grid() const { return family && bracket; }
};

GridPlace PlaceOnGrid(double yr, double dr) {
  GridPlace g;
  // Upper family 0.8 < yr <= 1.0, lower family 0.6 <= yr <= 0.8 (0.8 itself
  // falls here).
  if (yr > kYieldRatioNodes[1] && yr <= kYieldRatioNodes[0]) {
    g = {.high = 0, .low = 1, .family = true};
  } else if (yr >= kYieldRatioNodes[2] && yr <= kYieldRatioNodes[1]) {
    g = {.high = 1, .low = 2, .family = true};
  }
  // The ductility bracket [lo, hi): the last one is closed at 1.0.
  for (std::size_t j = 0; j + 1 < kDuctilityRatioNodes.size(); ++j) {
    const bool last = j + 2 == kDuctilityRatioNodes.size();
    if (dr >= kDuctilityRatioNodes[j] &&
        (last ? dr <= kDuctilityRatioNodes[j + 1]
              : dr < kDuctilityRatioNodes[j + 1])) {
      g.lo = j;
      g.bracket = true;
      break;
    }
  }
  g.hi = g.lo + 1;
  return g;
}

// One of the four curves the interpolation reads.
struct UsedCurve {
  std::size_t yield_index;
  std::size_t ductility_index;
  bool upper_node;     // on the upper yield node (drawn blue, else orange)
  bool upper_bracket;  // at the upper ductility node (open circles)
};

std::array<UsedCurve, 4> UsedCurves(const GridPlace& g) {
  return {{{g.high, g.hi, true, true},
           {g.high, g.lo, true, false},
           {g.low, g.hi, false, true},
           {g.low, g.lo, false, false}}};
}

// The dash of a grid curve by its yield node: solid, dashed, dotted.
std::string_view Dash(double yield_node) {
  return yield_node == kYieldRatioNodes[0]   ? "dash-10"
         : yield_node == kYieldRatioNodes[1] ? "dash-08"
                                             : "dash-06";
}

std::string UsedClass(const UsedCurve& u) {
  return std::string(u.upper_node ? "used-high " : "used-low ") +
         std::string(Dash(kYieldRatioNodes[u.yield_index]));
}

Shape NodeShape(const UsedCurve& u) {
  return u.upper_bracket ? Shape::kHigh : Shape::kLow;
}

// The readings at D/W of the four curves, and their blends in the ductility
// ratio for the upper and the lower yield node.
struct GridReadings {
  double f[4] = {0, 0, 0, 0};
  double k_high = 0.0;
  double k_low = 0.0;
};

GridReadings ReadGrid(double x, double dr, const GridPlace& g) {
  GridReadings read;
  const std::array<UsedCurve, 4> used = UsedCurves(g);
  for (int i = 0; i < 4; ++i) {
    read.f[i] = CurveValue(
        x, TensionCurve(used[i].yield_index, used[i].ductility_index));
  }
  read.k_high =
      LinearBetween(kDuctilityRatioNodes[g.hi], kDuctilityRatioNodes[g.lo],
                    read.f[0], read.f[1], dr);
  read.k_low =
      LinearBetween(kDuctilityRatioNodes[g.hi], kDuctilityRatioNodes[g.lo],
                    read.f[2], read.f[3], dr);
  return read;
}

// The 21 curves in grey, and over them the four the interpolation reads
// with their points, clipped to the data rectangle.
void DrawTensionCurves(SvgWriter& w, const Plot& plot, const GridPlace& g) {
  plot.OpenClipped(w);
  for (const auto& grid : kTensionCurves) {
    plot.DrawCurve(w, grid.points,
                   "family " + std::string(Dash(grid.yield_node)));
  }
  if (g.on_grid()) {
    for (const UsedCurve& u : UsedCurves(g)) {
      const Curve c = TensionCurve(u.yield_index, u.ductility_index);
      plot.DrawCurve(w, c, UsedClass(u));
      for (const auto& point : c) {
        DrawShape(w, plot.At(point.x, point.y), NodeShape(u));
      }
    }
  }
  w.Close();
}

// The four readings and the two blends on the vertical line at D/W.
void MarkGridReadings(SvgWriter& w, const Plot& plot, double x,
                      const GridPlace& g, const GridReadings& read) {
  if (!std::isfinite(x)) return;
  const double x_at = std::clamp(x, plot.x().min, plot.x().max);
  const Pt low = plot.At(x_at, plot.y().min);
  const Pt high = plot.At(x_at, plot.y().max);
  Line(w, low, high, "readout");
  plot.room().AddLine(low, high);
  const std::array<UsedCurve, 4> used = UsedCurves(g);
  for (int i = 0; i < 4; ++i) {
    DrawShape(w, plot.At(x_at, read.f[i]), NodeShape(used[i]));
  }
  DrawShape(w, plot.At(x_at, read.k_high), Shape::kBlend);
  DrawShape(w, plot.At(x_at, read.k_low), Shape::kBlend);
}

// The library's net-tension factor for the record's material at its D/W,
// with the percentage `pct` and without the caller's factor.
double TensionReading(const LugRecord& r, double pct) {
  return LugBearTarvex::KTension(
      r.d_over_w, r.ftu, r.fty, pct, r.width, r.hole_dia, r.thickness,
      r.ductility_k1, r.ductility_k2, 1.0, 1.0, TARVEX_LUG_KTENSION_FACTOR,
      TARVEX_LUG_FACTORS_FROM_CURVES, 0.0);
}

// The factor used, and beside it the curve reading when they differ.
void MarkTensionFactor(SvgWriter& w, const Plot& plot, const LugRecord& r,
                       bool caller_factors, double reading, Notes& notes) {
  const double x = r.d_over_w;
  const double k = r.kt;
  const double adjusted = TensionReading(r, r.kt_adjust_pct);
  SvgWriter top;  // the design point, on top of the marker beside it
  Pt at{};
  if (Mark(top, plot, x, k, Shape::kDesign, "design-point-tension",
           "net-tension design point", notes, &at)) {
    PointLabel(
        w, plot, at,
        {"K = " + Value(k) + " at D/W = " + Value(x),
         FactorOrigin(k, reading, adjusted, r.kt_adjust_pct, caller_factors)},
        -10.0);
  }
  if (!Same(k, reading) && std::isfinite(reading) && std::isfinite(x)) {
    Pt curve_at{};
    if (Mark(w, plot, x, reading, Shape::kSquare, {},
             "interpolated curve factor", notes, &curve_at)) {
      PointLabel(w, plot, curve_at, {"interpolated " + Value(reading)}, 16.0);
    }
  }
  w.Raw(top.Finish());
}

// Lines of text down a box, each at its left edge plus 10 px.
struct TextColumn {
  SvgWriter& w;
  double left;
  double y;
  void Text(const std::string& text, std::string_view cls = "small") {
    Label(w, {left + 10, y}, text, Anchor::kStart, cls);
    y += 16;
  }
};

// The material's ratios, its yield family and its ductility bracket.
void LegendMaterial(TextColumn& col, const LugRecord& r, const GridPlace& g) {
  col.Text("Material on the grid", "panel-title");
  col.y += 4;
  col.Text("yield ratio fty/ftu = " + Value(r.yield_ratio) +
           " (clamped to 0.6 .. 1.0)");
  col.Text("ductility ratio ftu/(k1\u00B7k2) = " + Value(r.ductility_ratio));
  if (g.family) {
    col.Text(std::string(g.high == 0 ? "upper" : "lower") +
             " family: yield nodes " + Value(kYieldRatioNodes[g.high]) +
             " and " + Value(kYieldRatioNodes[g.low]));
  } else {
    col.Text("yield ratio outside 0.6 .. 1.0: no family");
  }
  if (g.bracket) {
    col.Text("ductility bracket " + Value(kDuctilityRatioNodes[g.lo]) + " .. " +
             Value(kDuctilityRatioNodes[g.hi]));
  } else {
    col.Text("ductility ratio outside 0 .. 1: no bracket");
  }
  col.y += 8;
}

// A legend row: a marker (and the line of its curve) with its text.
void LegendRow(TextColumn& col, std::string_view line_cls, Shape shape,
               const std::string& text) {
  const Pt swatch{col.left + 12, col.y - 4};
  if (!line_cls.empty()) Line(col.w, swatch, swatch + Pt{34, 0}, line_cls);
  DrawShape(col.w, swatch + Pt{17, 0}, shape);
  Label(col.w, {col.left + 54, col.y}, text, Anchor::kStart, "small");
  col.y += 18;
}

// The four readings, the two blends in the ductility ratio and the blend in
// the yield ratio, which is the curve factor.
void LegendReadings(TextColumn& col, const LugRecord& r, const GridPlace& g,
                    const GridReadings& read, double reading) {
  col.Text("Curves read at D/W = " + Value(r.d_over_w), "panel-title");
  col.y += 4;
  const std::array<UsedCurve, 4> used = UsedCurves(g);
  for (int i = 0; i < 4; ++i) {
    const UsedCurve& u = used[i];
    LegendRow(col, UsedClass(u), NodeShape(u),
              "yield " + Value(kYieldRatioNodes[u.yield_index]) +
                  ", ductility " +
                  Value(kDuctilityRatioNodes[u.ductility_index]) + ":  " +
                  Value(read.f[i]));
  }
  col.y += 4;
  LegendRow(col, {}, Shape::kBlend,
            "blended in ductility, yield node " +
                Value(kYieldRatioNodes[g.high]) + ":  " + Value(read.k_high));
  LegendRow(col, {}, Shape::kBlend,
            "blended in ductility, yield node " +
                Value(kYieldRatioNodes[g.low]) + ":  " + Value(read.k_low));
  LegendRow(col, {}, Shape::kDesign,
            "blended in yield ratio:  " + Value(reading) +
                (Same(r.kt, reading) ? "" : ";  K used " + Value(r.kt)));
  col.y += 6;
}

// How the other curves of the grid and the coloured ones are told apart.
void LegendKey(TextColumn& col) {
  col.Text("Grey: the other curves of the grid, by yield node:", "small");
  const std::string_view nodes_cls[3] = {"family dash-10", "family dash-08",
                                         "family dash-06"};
  const std::string_view dash_words[3] = {" (solid)", " (dashed)", " (dotted)"};
  for (std::size_t i = 0; i < kYieldRatioNodes.size(); ++i) {
    const Pt swatch{col.left + 12, col.y - 4};
    Line(col.w, swatch, swatch + Pt{34, 0}, nodes_cls[i]);
    Label(col.w, {col.left + 54, col.y},
          "yield ratio " + Value(kYieldRatioNodes[i]) +
              std::string(dash_words[i]),
          Anchor::kStart, "small");
    col.y += 16;
  }
  col.Text(
      "Coloured: upper yield node blue, lower orange; points of the upper");
  col.Text("ductility curve open circles, of the lower filled squares.");
}

// Beside the plot: the material, the four curves, the blend.
void DrawTensionLegend(SvgWriter& w, const LugRecord& r, const GridPlace& g,
                       const GridReadings& read, double reading, Box box) {
  w.Open("g", {{"id", "tension-legend"}});
  TextColumn col{w, box.left, box.top + 20};
  LegendMaterial(col, r, g);
  if (g.on_grid()) LegendReadings(col, r, g, read, reading);
  LegendKey(col);
  w.Close();
}

}  // namespace

void DrawTensionPlot(SvgWriter& w, const LugRecord& r, bool caller_factors,
                     Box panel, Box legend_box, Notes& notes) {
  const GridPlace g = PlaceOnGrid(r.yield_ratio, r.ductility_ratio);

  double x_lo = 0.0, x_hi = 1.0, y_lo = 0.0, y_hi = 1.0;
  Extend(y_lo, y_hi, {r.kt}, 0.0, 2.0);
  Extend(x_lo, x_hi, {r.d_over_w}, 0.0, 1.5);
  const Plot plot(DataArea(panel), NiceAxis(x_lo, x_hi, 10),
                  NiceAxis(y_lo, y_hi, 10));
  Title(w, panel, "Net-tension factor K over D/W",
        "21 curves on a grid of yield ratio (fty/ftu) and ductility ratio "
        "(ftu / (k1\u00B7k2)); the four around the material in colour.");
  plot.Open(w, "plot-tension", "D/W  (hole diameter / lug width)",
            "net-tension factor K");
  DrawTensionCurves(w, plot, g);

  GridReadings read;
  if (g.on_grid()) {
    read = ReadGrid(r.d_over_w, r.ductility_ratio, g);
    MarkGridReadings(w, plot, r.d_over_w, g, read);
  } else {
    notes.Add("the material lies outside the curve grid (yield ratio " +
              Value(r.yield_ratio) + ", ductility ratio " +
              Value(r.ductility_ratio) + "): the curve factor is 0");
  }
  const double reading = TensionReading(r, 0.0);
  MarkTensionFactor(w, plot, r, caller_factors, reading, notes);
  w.Close();  // plot-tension

  DrawTensionLegend(w, r, g, read, reading, legend_box);
}

}  // namespace tarvex_svg
