// Doubles as ordered integer keys: neighbouring doubles have neighbouring
// keys, so a bisection on keys narrows any bracket to two neighbours in at
// most 64 steps, however many binades it spans. -0 and +0 share the key 0.
#ifndef TARVEX_STUDY_DOUBLE_KEYS_H
#define TARVEX_STUDY_DOUBLE_KEYS_H

#include <bit>
#include <cstdint>

namespace Tarvex::study_detail {

inline std::int64_t KeyOf(double x) noexcept {
  const auto u = std::bit_cast<std::uint64_t>(x);
  const auto magnitude = static_cast<std::int64_t>(u & 0x7FFFFFFFFFFFFFFFu);
  return (u >> 63) != 0 ? -magnitude : magnitude;
}

inline double DoubleOf(std::int64_t key) noexcept {
  if (key >= 0) return std::bit_cast<double>(static_cast<std::uint64_t>(key));
  return std::bit_cast<double>(static_cast<std::uint64_t>(-key) |
                               0x8000000000000000u);
}

// Keys between a and b (b - a as an unsigned count; a <= b).
inline std::uint64_t KeyDistance(double a, double b) noexcept {
  return static_cast<std::uint64_t>(KeyOf(b)) -
         static_cast<std::uint64_t>(KeyOf(a));
}

// The double halfway between a and b in key order (a < b, not neighbours).
inline double KeyMidpoint(double a, double b) noexcept {
  const std::int64_t ka = KeyOf(a);
  return DoubleOf(ka + static_cast<std::int64_t>(KeyDistance(a, b) / 2));
}

}  // namespace Tarvex::study_detail

#endif  // TARVEX_STUDY_DOUBLE_KEYS_H
