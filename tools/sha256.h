// SHA-256 (FIPS 180-4) of a byte string, for the identity of an input file
// in a calculation sheet's title block.
#ifndef TARVEX_TOOLS_SHA256_H
#define TARVEX_TOOLS_SHA256_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvex_cli {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// The same of bytes given a piece at a time (a file read in blocks).
class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  std::string Hex();  // once, after the last Add

 private:
  std::array<std::uint32_t, 8> h_;
  std::array<unsigned char, 64> block_{};
  std::size_t held_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_SHA256_H
