// --report-dir: a calculation sheet per case and an index of them all.
#ifndef TARVEX_TOOLS_LUG_REPORT_DIR_H
#define TARVEX_TOOLS_LUG_REPORT_DIR_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lug_input.h"
#include "units.h"

namespace tarvex_cli {

struct ReportDirOptions {
  std::string directory;
  std::string source;     // the input's name
  std::string sha256;     // of the input
  unsigned jobs = 1;
  const UnitSystem* units = nullptr;  // --units
  bool strict = false;
};

// Writes one HTML sheet (with its picture) per case of `cases`, named by the
// case's name made safe for a file name and unique, and index.html listing
// every case with its status, margin, reserve factor, governing mode and
// findings, worst margin first (cases with no margin before any margin),
// each linking to its page. The pages are made on `jobs` threads in a
// temporary directory beside the target, which is renamed into place once
// complete: the directory appears complete or not at all. An existing
// directory is replaced only when it is itself a report directory (it holds
// index.html); anything else at the path is refused. Returns the exit
// status: 3 with `strict` when a case fails the check, else 0.
int WriteReportDir(CaseSource& cases, const ReportDirOptions& options);

// A file name for a case: the letters, digits, '.', '-' and '_' of its
// name, other runs of characters as one '_', at most 80 bytes, never empty
// ("case-N"), never "index", and unique among `taken` (compared without
// regard to case, `taken` holding lower-case names; "-N" appended, N the
// case number, when it is not).
std::string PageName(std::string_view case_name, std::uint64_t number,
                     std::unordered_set<std::string>& taken);

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_REPORT_DIR_H
