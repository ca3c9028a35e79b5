// Many analyses over strided columns of inputs, on several threads: the
// engine behind the module's vectorised call. Knows nothing of Python; the
// caller holds the arrays alive and has released the interpreter lock.
#ifndef TARVEX_PYTHON_BATCH_H
#define TARVEX_PYTHON_BATCH_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tarvex/lug_c.h"

namespace tarvex_python {

// One input read from an array: element (i0, i1, ...) of the broadcast
// shape lies at data + i0 * strides[0] + i1 * strides[1] + ... (bytes; a
// broadcast dimension has stride 0). The element is a double, or an int32
// for a switch.
struct InputColumn {
  std::size_t input = 0;  // index into kInputs
  const char* data = nullptr;
  std::vector<std::ptrdiff_t> strides;
};

// A batch entry of the library: tarvex_lug_analyze_batch or the like,
// writing `count` results of `size` bytes each.
using BatchEntry = std::size_t (*)(const tarvex_lug_inputs* inputs, void* results,
                                   std::size_t count);

// One field copied out of each result: `size` bytes at `offset` in result k
// go to data + k * size.
struct FieldOutput {
  std::size_t offset = 0;
  std::size_t size = 0;
  char* data = nullptr;
};

struct BatchPlan {
  tarvex_lug_inputs base{};          // the inputs that are the same for all
  std::vector<InputColumn> columns;  // the inputs that vary
  std::vector<std::size_t> shape;    // broadcast shape; empty: one analysis
  BatchEntry entry = nullptr;
  std::size_t result_size = 0;       // bytes of one result
  void* results = nullptr;           // one per element, in C order
  // When not empty, results is not read: each call's results go to a block
  // of the thread's own and only these fields are copied out of it.
  std::vector<FieldOutput> fields;
};

// Runs the batch entry on every element of the shape: result k is that of
// the inputs of element k. Runs on at most `threads` threads
// (the calling one among them), fewer when the work is small or a thread
// cannot be started. Never throws.
void AnalyzeBatch(const BatchPlan& plan, unsigned threads) noexcept;

}  // namespace tarvex_python

#endif  // TARVEX_PYTHON_BATCH_H
