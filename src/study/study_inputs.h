// The inputs a study may vary: their names, rules and whether the analysis
// reads them in a lug's modes.
#ifndef TARVEX_STUDY_STUDY_INPUTS_H
#define TARVEX_STUDY_STUDY_INPUTS_H

#include <cstdint>

#include "tarvex/lug_c.h"

namespace Tarvex::study_detail {

// The member of tarvex_lug_inputs at position `input` of the input list when
// it may be studied, else nullptr.
double tarvex_lug_inputs::*StudiedMember(std::int32_t input) noexcept;

// Whether the analysis reads the input in the lug's load and geometry modes.
bool InputRead(const tarvex_lug_inputs& lug, std::int32_t input) noexcept;

// Both: studied and read.
inline bool InputUsable(const tarvex_lug_inputs& lug,
                        std::int32_t input) noexcept {
  return StudiedMember(input) != nullptr && InputRead(lug, input);
}

}  // namespace Tarvex::study_detail

#endif  // TARVEX_STUDY_STUDY_INPUTS_H
