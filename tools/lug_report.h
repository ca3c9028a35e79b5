// Writing analysis results: the text report a stress engineer reads and
// files, and the full record as JSON or CSV for other programs.
#ifndef TARVEX_TOOLS_LUG_REPORT_H
#define TARVEX_TOOLS_LUG_REPORT_H

#include <string>
#include <string_view>

#include "lug_input.h"
#include "lug_text.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_readings.h"

namespace tarvex_cli {

enum class Format { kText, kJson, kCsv };

// (Numbers in JSON and CSV, RoundTrip and JsonNumber: lug_text.h.)

// A text as a JSON string, in quotes, with a quote, a backslash or a control
// character escaped (\u00XX); appended to `out`, or returned.
inline void AppendJsonString(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto u = static_cast<unsigned char>(ch);
    if (u >= 0x80) {
      // Well-formed UTF-8 as it is; a byte that starts none as U+FFFD, so
      // that the document stays valid JSON.
      const std::size_t n = Utf8Length(text.substr(i));
      if (n == 0) {
        out += "\\ufffd";
      } else {
        out.append(text.substr(i, n));
        i += n - 1;
      }
      continue;
    }
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
}
inline std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

// What goes before the first case, after each case and after the last. A
// batch is the result of several cases (a CSV table, a JSON array): JSON then
// writes an array, text a report per case under a heading. A case's text
// depends on nothing but the case, so cases may be formatted on any thread.
// Every output shows the check of the case (lug_check.h): its record, then
// the status, governing mode, reserve factor and findings. `raw` writes the
// analysis record of the inputs as given instead (`r.record` must hold it),
// nothing added, as legacy hosts read it.
void AppendPrologue(std::string& out, Format format, bool batch, bool raw);
// `readings`, when given, are those of the analysis the record comes from
// (Tarvex::CheckWithReadings), and the text report draws them instead of
// reading the factors again.
void AppendCase(std::string& out, Format format, bool batch, const Case& c,
                const tarvex_lug_check_result& r, bool raw, std::string_view source,
                const Tarvex::LugReadings* readings = nullptr);
void AppendEpilogue(std::string& out, Format format, bool batch);

// The result that AppendCase shows: the check, or with `raw` the check with
// the analysis record of the inputs as given in place of its own.
tarvex_lug_check_result CaseResult(const Case& c, bool raw);

// The table of inputs with their defaults, for --help.
std::string InputsHelp();

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_REPORT_H
