// The floor of a table run: the least a program must do to turn a CSV table
// of load cases into the table of records, on one thread.
//
//   tarvex_table_floor cases.csv records.csv
//
// It reads the whole file, parses each cell once with std::from_chars into
// the named input (an empty cell keeps the default), analyses the row and
// writes the case number and the 65 fields with std::to_chars (shortest
// round trip) into one buffer, written out in large blocks. It checks
// nothing and handles no NaN or infinity in the input: it is the yardstick
// the tool's own run (bench/README.md) is measured against, not a tool.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.hpp"

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarvex_table_floor cases.csv records.csv\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;

  // The header: the input of each column.
  std::string_view rest = table;
  const std::string_view header = rest.substr(0, rest.find('\n'));
  rest.remove_prefix(header.size() + 1);
  std::vector<const Tarvex::InputEntry*> columns;
  for (std::size_t start = 0; start <= header.size();) {
    std::size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    const std::size_t position = Tarvex::InputPosition(header.substr(start, end - start));
    columns.push_back(&Tarvex::kInputEntries[position]);
    start = end + 1;
  }

  const tarvex_lug_inputs defaults = tarvex_lug_default_inputs();
  std::string text = "case";
  for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
    text += ',';
    text += f.name;
  }
  text += '\n';
  char buffer[32];
  std::uint64_t number = 0;
  const char* p = rest.data();
  const char* const end = rest.data() + rest.size();
  while (p < end) {
    tarvex_lug_inputs lug = defaults;
    for (const Tarvex::InputEntry* column : columns) {
      if (*p != ',' && *p != '\n') {
        if (column->real != nullptr) {
          p = std::from_chars(p, end, lug.*column->real).ptr;
        } else {
          p = std::from_chars(p, end, lug.*column->integer).ptr;
        }
      }
      ++p;  // the comma or the line break
    }
    const tarvex_lug_result r = tarvex_lug_analyze_inputs(&lug);
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, ++number).ptr);
    for (const Tarvex::RecordEntry& f : Tarvex::kRecordEntries) {
      text += ',';
      if (f.real != nullptr) {
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, r.*f.real).ptr);
      } else {
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, r.*f.integer).ptr);
      }
    }
    text += '\n';
    if (text.size() >= kFlushAt) {
      std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
