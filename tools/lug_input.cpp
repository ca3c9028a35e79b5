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

// The length of the well-formed UTF-8 sequence (2 to 4 bytes) that starts
// `text`, or 1 when it is none.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 1;
  if (length == 1 || text.size() < length) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
  }
  const auto second = static_cast<unsigned char>(text[1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 1;  // overlong, a surrogate, or beyond U+10FFFF
  }
  return length;
}

// The words for NaN and the infinities, in any case: nan, inf, infinity.
// False when `text` starts with no letter; `value` then is untouched.
// `negative` and `signed_word`: the word had a minus, or any sign, before
// it; NaN takes none.
bool NonFiniteWord(std::string_view text, bool negative, bool signed_word, bool& ok,
                   double& value) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  std::string word(text);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  ok = false;
  if (word == "inf" || word == "infinity") {
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    ok = true;
  } else if (word == "nan" && !signed_word) {
    value = std::numeric_limits<double>::quiet_NaN();
    ok = true;
  }
  return true;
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

// Text for a message: control characters, stray bytes and the C1 controls
// of UTF-8 escaped, so that no name taken from a file can move the cursor,
// clear the screen or retitle the terminal.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;  // characters
  std::string out = "\"";
  std::size_t shown = 0;
  std::size_t i = 0;
  for (; i < text.size() && shown < kShown; ++shown) {
    const auto ch = static_cast<unsigned char>(text[i]);
    const std::size_t length = ch < 0x80 ? 1 : Utf8Length(text.substr(i));
    if (length > 1) {
      const bool c1 = ch == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
      out += c1 ? fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]))
                : std::string(text.substr(i, length));
      i += length;
      continue;
    }
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch < 0x20 || ch >= 0x7F) {
      out += fmt::format("\\x{:02x}", ch);
    } else {
      out += static_cast<char>(ch);
    }
    ++i;
  }
  if (i < text.size()) out += "...";
  out += '"';
  return out;
}

std::string UnknownName(std::string_view what, std::string_view name) {
  const std::string_view nearest = NearestInputName(name);
  if (nearest.empty()) return fmt::format("unknown {} {} (see --help)", what, Quoted(name));
  return fmt::format("unknown {} {} (did you mean \"{}\"?)", what, Quoted(name), nearest);
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view NearestInputName(std::string_view name) {
  // Far longer than any input name: nothing is near it, and the distance
  // would cost time and memory in proportion to its length.
  constexpr std::size_t kLongest = 48;
  if (name.size() > kLongest) return {};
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
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) {
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return false;
  }
  if (digits.empty()) return false;
  // Only the words, without a payload (from_chars would take nan(123)) and
  // without a sign on NaN.
  const bool negative = digits.front() == '-';
  bool word_ok = false;
  if (NonFiniteWord(negative ? digits.substr(1) : digits, negative, negative || plus, word_ok,
                    value)) {
    return word_ok;
  }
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

void CompleteCase(Case& c, const Where& where, std::span<const std::size_t> column) {
  ResolveEdge(c, where);
  auto missing = [&](std::size_t i, std::string_view why) {
    const InputField& f = kInputs[i];
    if (!column.empty() && column[i] != 0) {
      return BadInput(fmt::format("{}, column {} ({}): empty cell: {} is required{}",
                                  where(), column[i], f.name, f.name, why));
    }
    return BadInput(fmt::format("{}: missing required input \"{}\"{}: {}", where(),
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
          "give load_mode (0 magnitude and angle, 1 components)", where()));
    }
    if (!polar && !components) {
      throw BadInput(fmt::format(
          "{}: no load given: give load_magnitude_in and load_angle_in, or "
          "load_axial_in and load_transverse_in (or load_mode other than 0 and 1 "
          "for no load)", where()));
    }
    c.inputs.load_mode =
        polar ? TARVEX_LUG_LOAD_BY_MAGNITUDE : TARVEX_LUG_LOAD_BY_COMPONENTS;
  }
  const char* why = c.given[kLoadMode] ? "" : " (the load form given sets load_mode)";
  if (c.inputs.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    for (std::size_t i : {kLoadMagnitude, kLoadAngle}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 0{}", why));
    }
  } else if (c.inputs.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    for (std::size_t i : {kLoadAxial, kLoadTransverse}) {
      if (!c.given[i]) throw missing(i, fmt::format(" in load_mode 1{}", why));
    }
  }
}

}  // namespace tarvex_cli
