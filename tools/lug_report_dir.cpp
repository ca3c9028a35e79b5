// The report directory: pages made on all threads, published by one rename.
#include "lug_report_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "lug_check_output.h"
#include "lug_files.h"
#include "lug_sheet.h"
#include "tarvex/lug_check.h"

namespace tarvex_cli {

namespace {

// What the index says of one case.
struct Entry {
  std::uint64_t number = 0;
  std::uint64_t row = 0;
  std::string name;  // the case's name, or "" when it has none
  std::string lug;   // the lug it loads, or ""
  std::string page;  // file name of its sheet
  tarvex_lug_check_result check{};
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

[[noreturn]] void Failed(const std::string& what, int error) {
  throw IoFailure(fmt::format("cannot write {}: {}", what, std::strerror(error)));
}

void WriteFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) Failed(path, errno);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      close(fd);
      Failed(path, error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) Failed(path, errno);
}

// Removes a directory of plain files (a report directory); quietly, since it
// is only ever a temporary or a replaced copy.
void RemoveTree(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* e = readdir(dir)) {
      const std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      unlink((path + "/" + std::string(name)).c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// The temporary directory, removed unless published.
class TemporaryDir {
 public:
  explicit TemporaryDir(const std::string& target) : target_(target) {
    while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    const auto slash = target_.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    path_ = parent + "." + name + ".tarvex-lug-tmp-XXXXXX";
    if (!mkdtemp(path_.data())) {
      const int error = errno;
      path_.clear();
      Failed(target_, error);
    }
    chmod(path_.c_str(), 0777 & ~CurrentMask());
  }
  TemporaryDir(const TemporaryDir&) = delete;
  TemporaryDir& operator=(const TemporaryDir&) = delete;
  ~TemporaryDir() {
    if (!path_.empty()) RemoveTree(path_);
  }

  const std::string& path() const { return path_; }

  // Into place: a new name, or in exchange for an earlier report directory.
  void Publish() {
    struct stat info {};
    if (lstat(target_.c_str(), &info) != 0) {
      if (errno != ENOENT) Failed(target_, errno);
      if (rename(path_.c_str(), target_.c_str()) != 0) Failed(target_, errno);
      path_.clear();
      return;
    }
    // The old directory takes the temporary's name, then goes.
    const std::string old = path_ + ".old";
    if (rename(target_.c_str(), old.c_str()) != 0) Failed(target_, errno);
    if (rename(path_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      rename(old.c_str(), target_.c_str());
      Failed(target_, error);
    }
    path_.clear();
    RemoveTree(old);
  }

 private:
  static mode_t CurrentMask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
  }

  std::string target_;
  std::string path_;
};

// An existing path is replaced only when it is a report directory.
void RefuseForeign(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    throw BadInput(fmt::format("--report-dir {}: exists and is not a directory", target));
  }
  struct stat index {};
  if (stat((target + "/index.html").c_str(), &index) != 0) {
    throw BadInput(fmt::format(
        "--report-dir {}: exists and is not a report directory (no index.html): "
        "refusing to replace it", target));
  }
}

// Worst first: no margin claimed (invalid input, then outside the method),
// then the smallest margin; input order on a tie.
bool Worse(const Entry& a, const Entry& b) {
  if (a.check.status != b.check.status) return a.check.status > b.check.status;
  if (a.check.margin != b.check.margin && !std::isnan(a.check.margin) &&
      !std::isnan(b.check.margin)) {
    return a.check.margin < b.check.margin;
  }
  return a.number < b.number;
}

std::string Num(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+∞" : "−∞";
  return fmt::format("{:+.6g}", v);
}

std::string Plain(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "∞" : "−∞";
  return fmt::format("{:.6g}", v);
}

std::string Index(std::vector<const Entry*>& order, const ReportDirOptions& options) {
  // A column of lugs when the cases name theirs.
  const bool lugs = std::any_of(order.begin(), order.end(),
                                [](const Entry* e) { return !e->lug.empty(); });
  std::string out;
  const auto E = HtmlEscaped;
  fmt::format_to(std::back_inserter(out),
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<title>Lug cases: {}</title>\n<style>\n{}</style>\n</head>\n<body>\n"
                 "<h1>Lug cases, worst margin first</h1>\n"
                 "<table class=\"title-block\" id=\"title-block\">\n"
                 "<tr><th>Input file</th><td>{}</td></tr>\n"
                 "<tr><th>SHA-256 of the input</th><td>{}</td></tr>\n"
                 "<tr><th>Date</th><td>{}</td></tr>\n"
                 "<tr><th>Cases</th><td>{}</td></tr>\n</table>\n"
                 "<table class=\"index\" id=\"cases\">\n<thead><tr><th>#</th><th>Case</th>{}"
                 "<th>Status</th><th class=\"num\">Margin</th><th class=\"num\">RF</th>"
                 "<th>Governing</th><th>Findings</th></tr></thead>\n<tbody>\n",
                 E(options.source), SheetStyle(), E(options.source), options.sha256, SheetDate(),
                 order.size(), lugs ? "<th>Lug</th>" : "");
  for (const Entry* e : order) {
    std::string findings;
    for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
      const auto f = static_cast<tarvex_lug_finding>(code);
      if (!tarvex_lug_has_finding(&e->check, f)) continue;
      if (!findings.empty()) findings += ", ";
      findings += tarvex_lug_finding_name(f);
    }
    const std::string label = e->name.empty() ? fmt::format("case {}", e->number) : e->name;
    const bool negative = e->check.status == TARVEX_LUG_STATUS_CHECKED && e->check.margin < 0;
    fmt::format_to(std::back_inserter(out),
                   "<tr class=\"{}\"><td>{}</td><td><a href=\"{}\">{}</a></td>{}<td>{}</td>"
                   "<td class=\"num\">{}</td><td class=\"num\">{}</td><td>{}</td>"
                   "<td>{}</td></tr>\n",
                   e->check.status != TARVEX_LUG_STATUS_CHECKED ? "invalid_input"
                   : negative                                   ? "warning"
                                                                : "",
                   e->number, E(e->page), E(label),
                   lugs ? fmt::format("<td>{}</td>", E(e->lug)) : std::string(),
                   tarvex_lug_status_name(e->check.status),
                   Num(e->check.margin), Plain(e->check.reserve_factor),
                   tarvex_lug_governing_name(e->check.governing), E(findings));
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace

std::string PageName(std::string_view case_name, std::uint64_t number,
                     std::unordered_set<std::string>& taken) {
  std::string name;
  for (const char ch : case_name) {
    const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.';
    if (keep) {
      name += ch;
    } else if (name.empty() || name.back() != '_') {
      name += '_';
    }
  }
  // No hidden file, no "..", nothing at either end but a letter or digit.
  const auto trim = [](char ch) { return ch == '_' || ch == '.' || ch == '-'; };
  while (!name.empty() && trim(name.front())) name.erase(name.begin());
  if (name.size() > 80) name.resize(80);
  while (!name.empty() && trim(name.back())) name.pop_back();
  if (name.empty() || Lower(name) == "index") name = fmt::format("case-{}", number);
  if (!taken.insert(Lower(name)).second) {
    name = fmt::format("{}-{}", name, number);
    while (!taken.insert(Lower(name)).second) name += "_";
  }
  return name + ".html";
}

int WriteReportDir(CaseSource& cases, const ReportDirOptions& options) {
  RefuseForeign(options.directory);
  // Every case read and checked first: bad input leaves nothing behind.
  std::vector<Case> all;
  Chunk chunk;
  while (cases.Read(chunk, 4096)) {
    for (std::size_t i = 0; i < chunk.count; ++i) cases.Get(chunk, i, all.emplace_back());
  }
  std::vector<Entry> entries(all.size());
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < all.size(); ++i) {
    entries[i].number = all[i].number;
    entries[i].row = all[i].row;
    entries[i].name = all[i].edge.case_name;
    entries[i].lug = all[i].edge.lug;
    entries[i].page = PageName(all[i].edge.case_name, all[i].number, taken);
  }

  TemporaryDir temporary(options.directory);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  const auto work = [&] {
    try {
      for (std::size_t i = next++; i < all.size() && !stop; i = next++) {
        const Case& c = all[i];
        Entry& e = entries[i];
        e.check = CheckLug(c.inputs);
        SheetInfo info = SheetFor(c, options.source, options.units);
        info.source = c.row != 0 ? fmt::format("{}, row {}", options.source, c.row)
                                 : fmt::format("{}, lug {}", options.source, c.number);
        info.sha256 = options.sha256;
        WriteFile(temporary.path() + "/" + e.page,
                  CalculationSheet(SheetFormat::kHtml, c, e.check, info));
      }
    } catch (...) {
      stop = true;
      const std::lock_guard<std::mutex> lock(failure_mutex);
      if (!failure) failure = std::current_exception();
    }
  };
  const unsigned jobs = std::max(1u, std::min<unsigned>(options.jobs, all.size()));
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);

  std::vector<const Entry*> order;
  order.reserve(entries.size());
  for (const Entry& e : entries) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry* a, const Entry* b) { return Worse(*a, *b); });
  WriteFile(temporary.path() + "/index.html", Index(order, options));
  temporary.Publish();

  bool failed = false;
  for (const Entry& e : entries) failed = failed || FailsStrict(e.check);
  return options.strict && failed ? 3 : 0;
}

}  // namespace tarvex_cli
