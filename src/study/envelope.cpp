// The critical case of each lug of a table, accumulated one case at a time.
// The memory held grows with the number of lugs (and the kept names of
// their not-checked cases), never with the number of cases.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tarvex/lug_study.h"

namespace {

// Folds check results into one running entry per lug, so a result can be dropped once it has been
// added. An add finds the lug's entry through a map from name to position, updates its worst case
// and counters, and marks the ranking as stale. Reading a row or a kept name sorts the positions
// first if needed, so many adds followed by many reads cost one sort. Ranks are therefore only
// stable between adds, with rank 0 the worst lug.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct LugEntry {
  std::string key;
  std::string critical_case;
  bool has_critical = false;
  double margin = kNaN;
  int32_t governing = TARVEX_LUG_GOVERNING_NONE;
  // Findings of the critical case only, not gathered over all the lug's cases.
  uint64_t findings = 0;
  uint64_t cases = 0;
  uint64_t below_target = 0;
  uint64_t not_checked = 0;
  std::vector<std::string> not_checked_names;
};

}  // namespace

struct tarvex_lug_envelope {
  double target_margin;
  std::size_t keep_not_checked;
  std::vector<LugEntry> lugs;  // in the order first seen
  // Maps a lug's name to its position in lugs. Positions stay valid when the vector grows, where
  // pointers would not.
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::size_t> ranking;  // worst first, rebuilt after an add
  bool ranked = true;

  // Worst first: no checked case, then least margin; stable, so ties keep
  // the order the lugs were first seen.
  void Rank() {
    if (ranked) return;
    ranking.resize(lugs.size());
    for (std::size_t i = 0; i < ranking.size(); ++i) ranking[i] = i;
    std::stable_sort(ranking.begin(), ranking.end(),
                     [this](std::size_t a, std::size_t b) {
                       const LugEntry& la = lugs[a];
                       const LugEntry& lb = lugs[b];
                       // Lugs without a checked case come first and tie with each other, so their
                       // NaN margins never decide the order. Margins A 0.2, B none, C 0.1, D 0.2
                       // rank as B, C, A, D.
                       if (la.has_critical != lb.has_critical) {
                         return !la.has_critical;
                       }
                       return la.has_critical && la.margin < lb.margin;
                     });
    ranked = true;
  }
};

extern "C" {

tarvex_lug_envelope* tarvex_lug_envelope_create(double target_margin,
                                                size_t keep_not_checked) {
  return new (std::nothrow) tarvex_lug_envelope{
      target_margin, keep_not_checked, {}, {}, {}, true};
}

void tarvex_lug_envelope_destroy(tarvex_lug_envelope* envelope) {
  delete envelope;
}

int tarvex_lug_envelope_add(tarvex_lug_envelope* envelope, const char* lug,
                            const char* case_name,
                            const tarvex_lug_check_result* result) {
  if (envelope == nullptr || lug == nullptr || case_name == nullptr ||
      result == nullptr) {
    return 0;
  }
  tarvex_lug_envelope& e = *envelope;
  // Everything that may run out of memory happens before the entry changes.
  try {
    std::size_t at = 0;
    std::string key(lug);
    const auto found = e.index.find(key);
    const bool is_new = found == e.index.end();
    if (is_new) {
      // Room for the ranking is taken here, so the resize in Rank need not allocate.
      e.ranking.reserve(e.lugs.size() + 1);
      e.lugs.emplace_back();
      // If the map cannot grow, the new entry is removed again, which keeps lugs and index in
      // step.
      try {
        e.index.emplace(key, e.lugs.size() - 1);
      } catch (...) {
        e.lugs.pop_back();
        throw;
      }
      at = e.lugs.size() - 1;
      e.lugs[at].key = std::move(key);
    } else {
      at = found->second;
    }
    LugEntry& entry = e.lugs[at];
    const bool checked = result->status == TARVEX_LUG_STATUS_CHECKED;
    // The first checked case is taken whatever its margin, as a comparison with the initial NaN
    // would be false. Later only a strictly smaller margin wins, so of equal margins the earliest
    // case stays.
    if (checked && (!entry.has_critical || result->margin < entry.margin)) {
      std::string name(case_name);
      entry.critical_case.swap(name);
      entry.has_critical = true;
      entry.margin = result->margin;
      entry.governing = result->governing;
      entry.findings = result->findings;
    }
    // Only the first names are kept, but the counter goes on: with a limit of 2 and five such
    // cases, not_checked is 5 and two names are held.
    if (!checked && entry.not_checked_names.size() < e.keep_not_checked) {
      entry.not_checked_names.emplace_back(case_name);
    }
    ++entry.cases;
    if (checked && result->margin < e.target_margin) ++entry.below_target;
    if (!checked) ++entry.not_checked;
    e.ranked = false;
    return 1;
  } catch (...) {
    return 0;
  }
}

size_t tarvex_lug_envelope_lugs(const tarvex_lug_envelope* envelope) {
  return envelope != nullptr ? envelope->lugs.size() : 0;
}

// The strings in the row belong to the envelope. Copy them before the next add, which may move or
// replace them, and before the destroy.
int tarvex_lug_envelope_row_at(tarvex_lug_envelope* envelope, size_t rank,
                               tarvex_lug_envelope_row* row) {
  if (envelope == nullptr || row == nullptr || rank >= envelope->lugs.size()) {
    return 0;
  }
  try {
    envelope->Rank();
  } catch (...) {
    return 0;
  }
  const LugEntry& entry = envelope->lugs[envelope->ranking[rank]];
  row->lug = entry.key.c_str();
  row->critical_case = entry.has_critical ? entry.critical_case.c_str() : nullptr;
  row->margin = entry.margin;
  row->governing = entry.governing;
  row->findings = entry.findings;
  row->cases = entry.cases;
  row->below_target = entry.below_target;
  row->not_checked = entry.not_checked;
  row->not_checked_kept = entry.not_checked_names.size();
  return 1;
}

const char* tarvex_lug_envelope_not_checked_case(tarvex_lug_envelope* envelope,
                                                 size_t rank, size_t i) {
  if (envelope == nullptr || rank >= envelope->lugs.size()) return nullptr;
  try {
    envelope->Rank();
  } catch (...) {
    return nullptr;
  }
  const LugEntry& entry = envelope->lugs[envelope->ranking[rank]];
  return i < entry.not_checked_names.size()
             ? entry.not_checked_names[i].c_str()
             : nullptr;
}

}  // extern "C"
