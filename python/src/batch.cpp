#include "batch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <thread>

#include "tables.h"

namespace tarvex_python {

namespace {

// Elements a thread takes at a time, and elements passed to one call of
// tarvex_lug_analyze_batch: small enough that the inputs of a call stay in
// the first-level cache. The records go straight to their place.
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kCall = 64;

std::size_t Count(const std::vector<std::size_t>& shape) {
  std::size_t count = 1;
  for (std::size_t n : shape) count *= n;
  return count;
}

// Walks the elements of the shape in C order, keeping the byte offset of
// the current element in every column.
class Cursor {
 public:
  Cursor(const BatchPlan& plan, std::size_t flat)
      : plan_(plan), index_(plan.shape.size()), offset_(plan.columns.size(), 0) {
    for (std::size_t d = plan.shape.size(); d-- > 0;) {
      index_[d] = flat % plan.shape[d];
      flat /= plan.shape[d];
    }
    for (std::size_t c = 0; c < plan.columns.size(); ++c) {
      for (std::size_t d = 0; d < index_.size(); ++d) {
        offset_[c] += static_cast<std::ptrdiff_t>(index_[d]) * plan.columns[c].strides[d];
      }
    }
  }

  // Sets the varying inputs of `in` to those of the current element.
  void Read(tarvex_lug_inputs& in) const {
    for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
      const InputColumn& column = plan_.columns[c];
      const InputField& f = kInputs[column.input];
      const char* at = column.data + offset_[c];
      // memcpy: a strided view need not be aligned.
      if (f.IsSwitch()) {
        std::memcpy(&(in.*f.integer), at, sizeof(std::int32_t));
      } else {
        std::memcpy(&(in.*f.real), at, sizeof(double));
      }
    }
  }

  void Next() {
    for (std::size_t d = index_.size(); d-- > 0;) {
      for (std::size_t c = 0; c < offset_.size(); ++c) {
        offset_[c] += plan_.columns[c].strides[d];
      }
      if (++index_[d] < plan_.shape[d]) return;
      for (std::size_t c = 0; c < offset_.size(); ++c) {
        offset_[c] -= static_cast<std::ptrdiff_t>(plan_.shape[d]) * plan_.columns[c].strides[d];
      }
      index_[d] = 0;
    }
  }

 private:
  const BatchPlan& plan_;
  std::vector<std::size_t> index_;
  std::vector<std::ptrdiff_t> offset_;
};

// Takes blocks of elements from `next` until none are left.
void Work(const BatchPlan& plan, std::size_t count, std::atomic<std::size_t>& next) {
  std::vector<tarvex_lug_inputs> in(kCall, plan.base);
  // operator new's alignment serves any result struct.
  std::vector<char> block(plan.fields.empty() ? 0 : kCall * plan.result_size);
  for (;;) {
    const std::size_t begin = next.fetch_add(kBlock);
    if (begin >= count) return;
    const std::size_t end = std::min(count, begin + kBlock);
    Cursor cursor(plan, begin);
    for (std::size_t k = begin; k < end; k += kCall) {
      const std::size_t n = std::min(kCall, end - k);
      for (std::size_t j = 0; j < n; ++j) {
        cursor.Read(in[j]);
        cursor.Next();
      }
      if (plan.fields.empty()) {
        plan.entry(in.data(), static_cast<char*>(plan.results) + k * plan.result_size, n);
        continue;
      }
      plan.entry(in.data(), block.data(), n);
      for (const FieldOutput& f : plan.fields) {
        char* to = f.data + k * f.size;
        const char* from = block.data() + f.offset;
        for (std::size_t j = 0; j < n; ++j, to += f.size, from += plan.result_size) {
          std::memcpy(to, from, f.size);
        }
      }
    }
  }
}

}  // namespace

void AnalyzeBatch(const BatchPlan& plan, unsigned threads) noexcept {
  const std::size_t count = Count(plan.shape);
  if (count == 0) return;
  const std::size_t blocks = (count + kBlock - 1) / kBlock;
  const std::size_t helpers =
      std::min<std::size_t>(blocks, std::max(1u, threads)) - 1;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) {
    try {
      pool.emplace_back([&] { Work(plan, count, next); });
    } catch (const std::exception&) {
      break;  // no more threads: those started and this one do the rest
    }
  }
  Work(plan, count, next);
  for (std::thread& thread : pool) thread.join();
}

}  // namespace tarvex_python
