// The value of one input at which the checked margin meets a target.
//
// The range is scanned first; between neighbouring scan points the margin
// either changes side of the target (a bracket) or not. Where a scan point
// is not checked, the edge of the checked region next to it is found by
// bisection and taken as a bracket end instead, so that a crossing close to
// the edge of the method is not lost. Each bracket is narrowed with
// TOMS 748 and then bisected down to two neighbouring doubles; the one on
// the target's side (margin at or above it) is the crossing's value. A
// point that is not checked inside a bracket splits it into the checked
// parts on either side: a crossing is only ever taken between two checked
// points, so a value the method does not cover is never a solution.
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "study/double_keys.h"
#include "study/study_inputs.h"
#include "tarvex/lug_study.h"

namespace {

using namespace Tarvex::study_detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kDefaultScanPoints = 64;
constexpr std::uintmax_t kToms748Steps = 100;
// How often a bracket may be split around points that are not checked.
constexpr int kMaxSplitDepth = 16;
// A step of the margin between neighbouring doubles larger than this
// (relative to 1 + |target|) is a jump, not rounding.
constexpr double kJumpTolerance = 1e-9;

// The margin less the target at one value; safe: at or above the target.
struct Probe {
  double x;
  bool checked;
  double g;
  // Within the method: a margin is claimed but a warning set the point
  // aside.
  bool set_aside = false;
  bool safe() const noexcept { return g >= 0.0; }
};

// The warnings among a result's findings.
std::uint64_t Warnings(std::uint64_t findings) noexcept {
  std::uint64_t warnings = 0;
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    if ((findings & TARVEX_LUG_FINDING_BIT(code)) != 0 &&
        tarvex_lug_finding_severity(f) == TARVEX_LUG_SEVERITY_WARNING) {
      warnings |= TARVEX_LUG_FINDING_BIT(code);
    }
  }
  return warnings;
}

class Evaluator {
 public:
  Evaluator(const tarvex_lug_inputs& lug, double tarvex_lug_inputs::*member,
            const tarvex_lug_solve_request& request) noexcept
      : lug_(lug),
        member_(member),
        target_(request.target_margin),
        within_method_(request.within_method != 0),
        options_(request.check_options) {}

  tarvex_lug_check_result Check(double x) noexcept {
    lug_.*member_ = x;
    ++evaluations_;
    return tarvex_lug_check_with(&lug_, &options_);
  }
  // A point counts as checked when a margin is claimed there and, within
  // the method, no warning is raised: a warned point is then searched
  // around as a region the method does not cover.
  Probe At(double x) noexcept {
    const tarvex_lug_check_result r = Check(x);
    bool checked = r.status == TARVEX_LUG_STATUS_CHECKED;
    bool set_aside = false;
    if (checked && within_method_) {
      const std::uint64_t warnings = Warnings(r.findings);
      set_aside_ |= warnings;
      set_aside = warnings != 0;
      checked = !set_aside;
    }
    return {x, checked, checked ? r.margin - target_ : kNaN, set_aside};
  }
  bool within_method() const noexcept { return within_method_; }
  int32_t evaluations() const noexcept { return evaluations_; }
  double target() const noexcept { return target_; }
  std::uint64_t set_aside() const noexcept { return set_aside_; }

 private:
  tarvex_lug_inputs lug_;
  double tarvex_lug_inputs::*member_;
  double target_;
  bool within_method_;
  tarvex_lug_check_options options_;
  int32_t evaluations_ = 0;
  std::uint64_t set_aside_ = 0;
};

// One crossing: neighbouring doubles on either side of the target.
struct Crossing {
  Probe below;  // the lesser value
  Probe above;  // the greater value
  int32_t iterations;
  // The crossing is the lower edge of the region within the method: the
  // margin is met there, and below it only where a warning is raised.
  bool method_edge = false;
  double value() const noexcept { return below.safe() ? below.x : above.x; }
};

// The checked point next to the edge of the checked region between a
// checked probe and an unchecked value.
Probe CheckedEdge(Evaluator& ev, Probe checked, double unchecked) noexcept {
  while (KeyDistance(std::fmin(checked.x, unchecked),
                     std::fmax(checked.x, unchecked)) > 1) {
    const double mid = KeyMidpoint(std::fmin(checked.x, unchecked),
                                   std::fmax(checked.x, unchecked));
    const Probe p = ev.At(mid);
    if (p.checked) {
      checked = p;
    } else {
      unchecked = mid;
    }
  }
  return checked;
}

// Keeps the count of crossings and the one the rule prefers.
class Crossings {
 public:
  explicit Crossings(tarvex_lug_solve_rule rule) noexcept : rule_(rule) {}
  void Add(const Crossing& c) noexcept {
    ++count_;
    if (!has_best_ || Better(c.value(), best_.value())) {
      best_ = c;
      has_best_ = true;
    }
  }
  int32_t count() const noexcept { return count_; }
  const Crossing* best() const noexcept { return has_best_ ? &best_ : nullptr; }

 private:
  bool Better(double x, double than) const noexcept {
    if (rule_ == TARVEX_LUG_SOLVE_NEAREST_ZERO &&
        std::fabs(x) != std::fabs(than)) {
      return std::fabs(x) < std::fabs(than);
    }
    return x < than;
  }
  tarvex_lug_solve_rule rule_;
  int32_t count_ = 0;
  bool has_best_ = false;
  Crossing best_{};
};

using IgnoreErrors = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<
        boost::math::policies::ignore_error>>;

// Narrows [a, b] (both checked, on opposite sides of the target, a.x < b.x)
// to neighbouring doubles, adding the crossings found to `out`.
void Refine(Evaluator& ev, Probe a, Probe b, int depth, Crossings& out) noexcept;

// A point inside [a, b] that is not checked: the crossings of the checked
// parts on either side.
void SplitAround(Evaluator& ev, Probe a, Probe b, double unchecked, int depth,
                 Crossings& out) noexcept {
  if (depth >= kMaxSplitDepth) return;
  const Probe left = CheckedEdge(ev, a, unchecked);
  if (left.safe() != a.safe()) Refine(ev, a, left, depth + 1, out);
  const Probe right = CheckedEdge(ev, b, unchecked);
  if (right.safe() != b.safe()) Refine(ev, right, b, depth + 1, out);
  // Otherwise the margin passes the target only where the method does not
  // apply: no crossing there.
}

void Refine(Evaluator& ev, Probe a, Probe b, int depth,
            Crossings& out) noexcept {
  int32_t iterations = 0;
  // Checks x inside the bracket and keeps it as the end on its side of the
  // target. False when the check claims no margin at x: the bracket is then
  // split around it and this refinement is over.
  const auto narrow = [&](double x, Probe& p) {
    p = ev.At(x);
    ++iterations;
    if (!p.checked) {
      SplitAround(ev, a, b, x, depth, out);
      return false;
    }
    (p.safe() == a.safe() ? a : b) = p;
    return true;
  };
  // TOMS 748 on the margin where both ends are finite. The function gives 0
  // at a point that is not checked, which ends the solver there at once;
  // the point is then split around.
  if (std::isfinite(a.g) && std::isfinite(b.g) && a.g != 0.0 &&
      KeyDistance(a.x, b.x) > 1) {
    bool hit_unchecked = false;
    double unchecked = kNaN;
    auto f = [&](double x) noexcept {
      const Probe p = ev.At(x);
      if (!p.checked) {
        hit_unchecked = true;
        unchecked = x;
        return 0.0;
      }
      // Zero counts as the safe side: keep the solver going on the sign.
      return p.g;
    };
    auto close = [](double u, double v) noexcept {
      return KeyDistance(std::fmin(u, v), std::fmax(u, v)) <= 4;
    };
    std::uintmax_t steps = kToms748Steps;
    std::pair<double, double> r{a.x, b.x};
    try {
      r = boost::math::tools::toms748_solve(f, a.x, b.x, a.g, b.g, close,
                                            steps, IgnoreErrors());
    } catch (...) {
      r = {a.x, b.x};
    }
    iterations += static_cast<int32_t>(steps);
    if (hit_unchecked) {
      SplitAround(ev, a, b, unchecked, depth, out);
      return;
    }
    // The solver's bracket and the neighbours of its ends, each kept where
    // it still brackets the side of the target. An exact zero ends the
    // solver on one point, and a neighbour then usually ends the search.
    const double lower = std::fmin(r.first, r.second);
    const double upper = std::fmax(r.first, r.second);
    for (const double x :
         {lower, upper, std::nextafter(lower, -kInf), std::nextafter(upper, kInf)}) {
      if (!(x > a.x && x < b.x)) continue;
      Probe p;
      if (!narrow(x, p)) return;
    }
  }
  // A margin exactly on the target for some doubles: gallop out from the
  // end on it, doubling the step, to the first one off it.
  for (std::uint64_t step = 2; KeyDistance(a.x, b.x) > step;) {
    const bool from_a = a.g == 0.0;
    if (!from_a && b.g != 0.0) break;
    const double x = from_a ? DoubleOf(KeyOf(a.x) + static_cast<std::int64_t>(step))
                            : DoubleOf(KeyOf(b.x) - static_cast<std::int64_t>(step));
    Probe p;
    if (!narrow(x, p)) return;
    if (p.g != 0.0) break;
    step *= 2;
  }
  // Bisection on the side of the target, down to neighbouring doubles.
  while (KeyDistance(a.x, b.x) > 1) {
    Probe p;
    if (!narrow(KeyMidpoint(a.x, b.x), p)) return;
  }
  out.Add({a, b, iterations});
}

// Scan point k of n over [lo, hi], both ends exact.
double ScanPoint(double lo, double hi, int32_t k, int32_t n) noexcept {
  if (k == 0) return lo;
  if (k == n - 1) return hi;
  const double s = static_cast<double>(k) / static_cast<double>(n - 1);
  const bool one_sign = (lo > 0.0 && hi > 0.0) || (lo < 0.0 && hi < 0.0);
  if (one_sign && hi / lo > 16.0) {
    return lo * std::pow(hi / lo, s);
  }
  if (one_sign && lo / hi > 16.0) {
    return hi * std::pow(lo / hi, 1.0 - s);
  }
  return lo + (hi - lo) * s;
}

// The crossings between two neighbouring scan points.
void ScanStep(Evaluator& ev, tarvex_lug_solve_rule rule, const Probe& p,
              const Probe& q, Crossings& out) noexcept {
  if (p.checked && q.checked) {
    if (p.safe() != q.safe()) Refine(ev, p, q, 0, out);
  } else if (p.checked) {
    const Probe edge = CheckedEdge(ev, p, q.x);
    if (edge.safe() != p.safe()) Refine(ev, p, edge, 0, out);
  } else if (q.checked) {
    const Probe edge = CheckedEdge(ev, q, p.x);
    if (edge.safe() != q.safe()) {
      Refine(ev, edge, q, 0, out);
    } else if (ev.within_method() && rule == TARVEX_LUG_SOLVE_LEAST_VALUE &&
               edge.safe()) {
      // The margin meets the target at the lower edge of the region within
      // the method, and just below it a margin is claimed only with a
      // warning: the least value that meets the target within the method
      // is the edge, wherever the margin crosses the target beyond it.
      const Probe beyond = ev.At(std::nextafter(edge.x, -kInf));
      if (beyond.set_aside) {
        Crossing c{beyond, edge, 0};
        c.method_edge = true;
        out.Add(c);
      }
    }
  }
}

tarvex_lug_solve_result BadRequest(int32_t input) noexcept {
  tarvex_lug_solve_result r{};
  r.status = TARVEX_LUG_SOLVE_BAD_REQUEST;
  r.input = input;
  r.rule = tarvex_lug_solve_rule_of(input);
  r.value = r.margin = r.lo = r.hi = r.margin_lo = r.margin_hi = kNaN;
  r.check = tarvex_lug_check(nullptr);
  r.check.margin = r.check.reserve_factor = kNaN;
  return r;
}

}  // namespace

extern "C" {

tarvex_lug_solve_request tarvex_lug_solve_default_request(
    int32_t input, double target_margin) {
  tarvex_lug_solve_request q{};
  q.input = input;
  q.target_margin = target_margin;
  q.lo = kNaN;
  q.hi = kNaN;
  q.scan_points = 0;
  q.within_method = 0;
  q.check_options = tarvex_lug_default_check_options();
  return q;
}

tarvex_lug_solve_result tarvex_lug_solve(
    const tarvex_lug_inputs* lug, const tarvex_lug_solve_request* request) {
  if (lug == nullptr || request == nullptr) return BadRequest(-1);
  const int32_t input = request->input;
  if (!InputUsable(*lug, input) || !std::isfinite(request->target_margin)) {
    return BadRequest(input);
  }
  double lo = request->lo;
  double hi = request->hi;
  if (std::isnan(lo) && std::isnan(hi)) {
    tarvex_lug_study_default_range(lug, input, &lo, &hi);
  }
  const int32_t n =
      request->scan_points == 0 ? kDefaultScanPoints : request->scan_points;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi) || n < 2) {
    tarvex_lug_solve_result r = BadRequest(input);
    r.lo = lo;
    r.hi = hi;
    return r;
  }

  const auto rule = static_cast<tarvex_lug_solve_rule>(tarvex_lug_solve_rule_of(input));
  Evaluator ev(*lug, StudiedMember(input), *request);
  Crossings crossings(rule);
  Probe previous = ev.At(lo);
  for (int32_t k = 1; k < n; ++k) {
    const Probe p = ev.At(ScanPoint(lo, hi, k, n));
    ScanStep(ev, rule, previous, p, crossings);
    previous = p;
  }

  tarvex_lug_solve_result r{};
  r.input = input;
  r.rule = rule;
  r.crossings = crossings.count();
  r.lo = lo;
  r.hi = hi;
  r.set_aside_findings = ev.set_aside();
  const tarvex_lug_check_result at_lo = ev.Check(lo);
  const tarvex_lug_check_result at_hi = ev.Check(hi);
  r.margin_lo = at_lo.margin;
  r.margin_hi = at_hi.margin;
  r.status_lo = at_lo.status;
  r.status_hi = at_hi.status;

  const Crossing* best = crossings.best();
  if (best == nullptr) {
    r.status = TARVEX_LUG_SOLVE_NO_SOLUTION;
    r.value = kNaN;
    r.margin = kNaN;
    r.governing = TARVEX_LUG_GOVERNING_NONE;
    r.check = at_lo;
    r.evaluations = ev.evaluations();
    return r;
  }
  r.status = TARVEX_LUG_SOLVE_SOLVED;
  r.value = best->value();
  r.direction = best->above.safe() ? +1 : -1;
  const double step = std::fabs(best->above.g - best->below.g);
  r.jump = step > kJumpTolerance * (1.0 + std::fabs(ev.target())) ? 1 : 0;
  r.iterations = best->iterations;
  r.method_edge = best->method_edge ? 1 : 0;
  r.check = ev.Check(r.value);
  r.margin = r.check.margin;
  r.governing = r.check.governing;
  r.evaluations = ev.evaluations();
  return r;
}

const char* tarvex_lug_solve_status_name(int32_t status) {
  switch (status) {
    case TARVEX_LUG_SOLVE_SOLVED:
      return "solved";
    case TARVEX_LUG_SOLVE_NO_SOLUTION:
      return "no_solution";
    case TARVEX_LUG_SOLVE_BAD_REQUEST:
      return "bad_request";
    default:
      return nullptr;
  }
}

}  // extern "C"
