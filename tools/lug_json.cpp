// Reading lugs from JSON: one object of inputs, or an array of them.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "lug_input.h"

namespace tarvex_cli {

namespace {

using nlohmann::json;

std::string_view JsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}

// The value of one input from a JSON value; false for a wrong type.
bool JsonInput(const json& v, const InputField& f, tarvex_lug_inputs& in,
               std::string& problem) {
  if (f.IsSwitch()) {
    std::int32_t value = 0;
    bool ok = false;
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      const auto n = v.get<std::int64_t>();
      ok = n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
      value = static_cast<std::int32_t>(n);
    } else if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      ok = n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
      value = static_cast<std::int32_t>(n);
    } else if (v.is_number_float()) {
      const double real = v.get<double>();
      if (real != std::trunc(real)) {
        problem = fmt::format("must be an integer, got {}", v.dump());
        return false;
      }
      ok = IntegralSwitch(real, value);
    } else {
      problem = fmt::format("must be an integer, got {}", JsonTypeName(v));
      return false;
    }
    if (!ok) {
      problem = fmt::format("must be an integer in the 32-bit range, got {}", v.dump());
      return false;
    }
    in.*f.integer = value;
    return true;
  }
  if (v.is_number()) {
    in.*f.real = v.get<double>();
    return true;
  }
  // JSON has no NaN or infinity: they come as the strings the tool writes.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    double value = 0;
    if (ParseReal(s, value) && !std::isfinite(value)) {
      in.*f.real = value;
      return true;
    }
    problem = fmt::format(
        "must be a number, got the string {} (only \"NaN\", \"Infinity\" and "
        "\"-Infinity\" are read from strings)", Quoted(s));
    return false;
  }
  problem = fmt::format("must be a number, got {}", JsonTypeName(v));
  return false;
}

Case JsonCase(const json& object, const std::string& where) {
  Case c;
  c.inputs = tarvex_lug_default_inputs();
  for (const auto& [key, value] : object.items()) {
    const std::size_t i = InputIndex(key);
    if (i == kInputs.size()) {
      throw BadInput(fmt::format("{}: {}", where, UnknownName("key", key)));
    }
    std::string problem;
    if (!JsonInput(value, kInputs[i], c.inputs, problem)) {
      throw BadInput(fmt::format("{}: \"{}\" {}", where, key, problem));
    }
    c.given.set(i);
  }
  CompleteCase(c, where);
  return c;
}

// The parser reads -0 as the integer 0 and loses the sign, which matters to
// the analysis (an axial component of -0 turns the load angle from +90 to
// -90 degrees). Written -0.0 outside strings, it stays a negative zero.
// `shifted` gets the offset in `text` of each -0 so rewritten.
std::string KeepNegativeZero(const std::string& text, std::vector<std::size_t>& shifted) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    out += ch;
    if (in_string) {
      if (ch == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (ch == '"') {
        in_string = false;
      }
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '-' && i + 1 < text.size() && text[i + 1] == '0' &&
               (i + 2 == text.size() ||
                std::string_view("0123456789.eE").find(text[i + 2]) == std::string_view::npos)) {
      out += "0.0";
      shifted.push_back(i);
      ++i;
    }
  }
  return out;
}

// "line 3, column 5: syntax error ..." for a parse error, with the line and
// column in the text as written.
std::string JsonParseProblem(const json::parse_error& e, const std::string& text,
                             const std::vector<std::size_t>& shifted) {
  std::string_view what = e.what();
  const auto column = what.find("column ");
  const auto colon = column == std::string_view::npos ? column : what.find(": ", column);
  if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  // e.byte counts from 1 in the rewritten text, two more for each -0 before it.
  std::size_t offset = e.byte == 0 ? 0 : e.byte - 1;
  for (const std::size_t at : shifted) {
    if (at < offset) offset = offset >= 2 ? offset - 2 : 0;
  }
  offset = std::min(offset, text.size());
  const std::size_t line = 1 + static_cast<std::size_t>(
                                   std::count(text.begin(), text.begin() + offset, '\n'));
  const std::size_t line_start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t col =
      line_start == std::string::npos || offset == 0 ? offset + 1 : offset - line_start;
  return fmt::format("line {}, column {}: {}", line, col, what);
}

}  // namespace

JsonLugs ReadJson(const std::string& text, const std::string& source) {
  // The parser keeps the last of two equal keys; a lug file with a key twice
  // is a mistake, so the keys of each object are collected on the way.
  std::vector<std::set<std::string>> keys;
  std::size_t lug = 0;
  std::string duplicate;
  std::size_t duplicate_lug = 0;
  const json::parser_callback_t watch = [&](int depth, json::parse_event_t event,
                                            json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        if (depth == 1) ++lug;
        keys.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty()) {
          duplicate = parsed.get<std::string>();
          duplicate_lug = lug;
        }
        break;
      default:
        break;
    }
    return true;
  };
  json document;
  std::vector<std::size_t> shifted;
  try {
    document = json::parse(KeepNegativeZero(text, shifted), watch);
  } catch (const json::parse_error& e) {
    throw BadInput(fmt::format("{}: malformed JSON at {}", source,
                               JsonParseProblem(e, text, shifted)));
  } catch (const json::out_of_range& e) {
    // A number beyond the range of a double, such as 1e400.
    std::string_view what = e.what();
    const auto colon = what.find("] ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    throw BadInput(fmt::format(
        "{}: {}: beyond the range of a double (write \"Infinity\" for an infinite value)",
        source, what));
  }

  JsonLugs lugs;
  auto where = [&](std::size_t n) {
    return lugs.batch ? fmt::format("{}: lug {}", source, n) : source;
  };
  if (document.is_object()) {
    lugs.batch = false;
  } else if (document.is_array()) {
    lugs.batch = true;
  } else {
    throw BadInput(fmt::format(
        "{}: expected an object (one lug) or an array of objects, got {}", source,
        JsonTypeName(document)));
  }
  if (!duplicate.empty()) {
    throw BadInput(fmt::format("{}: key \"{}\" is given twice",
                               where(duplicate_lug), duplicate));
  }
  if (!lugs.batch) {
    lugs.cases.push_back(JsonCase(document, where(1)));
    lugs.cases.back().number = 1;
    return lugs;
  }
  std::uint64_t n = 0;
  for (const json& element : document) {
    ++n;
    if (!element.is_object()) {
      throw BadInput(fmt::format("{}: expected an object, got {}", where(n),
                                 JsonTypeName(element)));
    }
    lugs.cases.push_back(JsonCase(element, where(n)));
    lugs.cases.back().number = n;
  }
  return lugs;
}

bool VectorSource::Read(Chunk& chunk, std::size_t max) {
  chunk.Clear();
  chunk.first = next_ + 1;
  chunk.count = std::min(max, cases_.size() - next_);
  next_ += chunk.count;
  return chunk.count > 0;
}

void VectorSource::Get(const Chunk& chunk, std::size_t i, Case& c) const {
  c = cases_[chunk.first - 1 + i];
}

}  // namespace tarvex_cli
