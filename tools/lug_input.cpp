// What the JSON and the CSV reader share: names, numbers and the rules of
// a complete case.
#include "lug_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace tarvex_cli {

namespace {

// Edit distance (insertions, deletions, substitutions and swaps of two
// neighbouring letters), letters compared without case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  };
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                   at(i - 1, j - 1) + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        best = std::min(best, at(i - 2, j - 2) + 1);
      }
      at(i, j) = best;
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

// An integral value in the int32 range (NaN fails the range test).
bool IntegralSwitch(double real, std::int32_t& value) {
  if (!(real >= std::numeric_limits<std::int32_t>::min() &&
        real <= std::numeric_limits<std::int32_t>::max()) ||
      real != std::trunc(real)) {
    return false;
  }
  value = static_cast<std::int32_t>(real);
  return true;
}

bool IsLoadInput(std::size_t i) {
  return i == kLoadMagnitude || i == kLoadAngle || i == kLoadAxial ||
         i == kLoadTransverse;
}

// The inputs without a default: tarvex_lug_default_inputs() leaves them NaN.
bool IsRequired(std::size_t i) {
  static const tarvex_lug_inputs defaults = tarvex_lug_default_inputs();
  const InputField& f = kInputs[i];
  return !f.IsSwitch() && std::isnan(defaults.*f.real);
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return fmt::format("\"{}...\"", text.substr(0, kShown));
  return fmt::format("\"{}\"", text);
}

std::string UnknownName(std::string_view what, std::string_view name) {
  return fmt::format("unknown {} {} (did you mean \"{}\"?)", what, Quoted(name),
                     NearestInputName(name));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view NearestInputName(std::string_view name) {
  std::string_view best = kInputs[0].name;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (const InputField& f : kInputs) {
    const std::size_t d = EditDistance(name, f.name);
    if (d < best_distance) {
      best_distance = d;
      best = f.name;
    }
  }
  return best;
}

bool ParseReal(std::string_view text, double& value) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return false;
  }
  if (digits.empty()) return false;
  const char* first = digits.data();
  const char* last = first + digits.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (end != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // Well formed but too small or too large for a double: a magnitude below
    // the smallest subnormal rounds toward 0, as strtod rounds it; one above
    // the largest double is refused, as the JSON reader refuses it.
    const std::string copy(digits);
    value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value);
  }
  return ec == std::errc();
}

bool ParseSwitch(std::string_view text, std::int32_t& value) {
  double real = 0;
  return ParseReal(text, real) && IntegralSwitch(real, value);
}

void CompleteCase(Case& c, const std::string& where,
                  std::span<const std::size_t> column) {
  auto missing = [&](std::size_t i, std::string_view why) {
    const InputField& f = kInputs[i];
    if (!column.empty() && column[i] != 0) {
      return BadInput(fmt::format("{}, column {} ({}): empty cell: {} is required{}",
                                  where, column[i], f.name, f.name, why));
    }
    return BadInput(fmt::format("{}: missing required input \"{}\"{}: {}", where,
                                f.name, why, f.meaning));
  };
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (!IsLoadInput(i) && IsRequired(i) && !c.given[i]) throw missing(i, "");
  }

  if (!c.given[kLoadMode]) {
    const bool polar = c.given[kLoadMagnitude] || c.given[kLoadAngle];
    const bool components = c.given[kLoadAxial] || c.given[kLoadTransverse];
    if (polar && components) {
      throw BadInput(fmt::format(
          "{}: the load is given both as magnitude and angle and as components: "
          "give load_mode (0 magnitude and angle, 1 components)", where));
    }
    if (!polar && !components) {
      throw BadInput(fmt::format(
          "{}: no load given: give load_magnitude_in and load_angle_in, or "
          "load_axial_in and load_transverse_in (or load_mode other than 0 and 1 "
          "for no load)", where));
    }
    c.inputs.load_mode = polar ? 0 : 1;
  }
  const char* why = c.given[kLoadMode] ? "" : " (the load form given sets load_mode)";
  if (c.inputs.load_mode == 0) {
    for (std::size_t i : {kLoadMagnitude, kLoadAngle}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 0{}", why));
    }
  } else if (c.inputs.load_mode == 1) {
    for (std::size_t i : {kLoadAxial, kLoadTransverse}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 1{}", why));
    }
  }
}

}  // namespace tarvex_cli
