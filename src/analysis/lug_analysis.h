// The complete analysis into the C record, for the C entries: the same
// analysis as LugBearTarvex::main, each record made where the caller wants it.
#ifndef TARVEX_SRC_ANALYSIS_LUG_ANALYSIS_H
#define TARVEX_SRC_ANALYSIS_LUG_ANALYSIS_H

#include <cstddef>

#include "tarvex/lug_c.h"

namespace Tarvex::detail {

// The record of one lug.
tarvex_lug_result AnalyzeInputs(const tarvex_lug_inputs& in) noexcept;

// results[i] = AnalyzeInputs(inputs[i]) for i below count, written in place.
void AnalyzeBatch(const tarvex_lug_inputs* inputs, tarvex_lug_result* results,
                  std::size_t count) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_ANALYSIS_LUG_ANALYSIS_H
