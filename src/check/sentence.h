// What the findings of the check and of the joint share: a finding's name,
// severity and meaning, and the sentence about it written into a caller's
// buffer as snprintf writes.
#ifndef TARVEX_SRC_CHECK_SENTENCE_H
#define TARVEX_SRC_CHECK_SENTENCE_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "tarvex/lug_check.h"

namespace Tarvex::detail {

struct FindingInfo {
  const char* name;
  tarvex_lug_severity severity;
  const char* meaning;
};

inline constexpr tarvex_lug_severity kInvalid = TARVEX_LUG_SEVERITY_INVALID_INPUT;
inline constexpr tarvex_lug_severity kOutside = TARVEX_LUG_SEVERITY_OUTSIDE_METHOD;
inline constexpr tarvex_lug_severity kWarning = TARVEX_LUG_SEVERITY_WARNING;
inline constexpr tarvex_lug_severity kNote = TARVEX_LUG_SEVERITY_NOTE;

// A sentence written into the caller's buffer as snprintf writes, with the
// length of the whole sentence counted even where the buffer is full.
class Sentence {
 public:
  Sentence(char* buf, std::size_t n) noexcept : buf_(buf), n_(n) {
    if (buf_ != nullptr && n_ > 0) buf_[0] = '\0';
  }

  [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...) noexcept {
    std::va_list args;
    va_start(args, format);
    const bool room = buf_ != nullptr && length_ < n_;
    const int written = std::vsnprintf(room ? buf_ + length_ : nullptr,
                                       room ? n_ - length_ : 0, format, args);
    va_end(args);
    if (written > 0) length_ += static_cast<std::size_t>(written);
  }

  std::size_t length() const noexcept { return length_; }

 private:
  char* buf_;
  std::size_t n_;
  std::size_t length_ = 0;
};

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CHECK_SENTENCE_H
