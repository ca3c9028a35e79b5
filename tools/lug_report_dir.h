// --report-dir: a calculation sheet per case and an index of them all.
#ifndef TARVEX_TOOLS_LUG_REPORT_DIR_H
#define TARVEX_TOOLS_LUG_REPORT_DIR_H

#include <cstdint>
#include <functional>
#include <memory>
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
  bool given_only = false;  // --given-only: the sheets list the inputs given
};

// Writes one HTML sheet (with its picture) per case of the cases that
// `open_cases` gives (called twice: checked whole first, then written),
// named by the case's name made safe for a file name and unique, and
// index.html listing every case with its status, margin, reserve factor,
// governing mode and findings, worst margin first (cases with no margin
// before any margin), each linking to its page. The pages are made a chunk
// at a time on `jobs` threads (memory bounded by the chunk, and a few bytes
// per case for the index's order) in a temporary directory beside the
// target, which is exchanged into place once complete: the directory
// appears complete or not at all. The directory carries a marker,
// .tarvex-lug-report, listing the files it holds; an existing directory is
// replaced only when it carries that marker and holds nothing else (and
// neither an input of the run nor the current directory); anything else at
// the path is refused and left as it was. A symbolic link is followed to
// the directory it names. When the free space is plainly too small for the
// pages, nothing is started. Returns the exit status: 3 with `strict` when a
// case fails the check, else 0.
int WriteReportDir(const std::function<std::unique_ptr<CaseSource>()>& open_cases,
                   const ReportDirOptions& options);

// File names for the cases' pages: the letters, digits, '.', '-' and '_' of
// a case's name, other runs of characters as one '_', at most 80 bytes,
// never empty ("case-N"), never "index", and unique among the names given
// before (compared without regard to case; "-N" appended, N the case
// number, when it is not).
class PageNames {
 public:
  PageNames();
  std::string Name(std::string_view case_name, std::uint64_t number);

 private:
  std::unordered_set<std::uint64_t> taken_;  // hashes of the lower-case names
};

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_REPORT_DIR_H
