// SHA-256 (FIPS 180-4) of a byte string, for the identity of an input file
// in a calculation sheet's title block.
#ifndef TARVEX_TOOLS_SHA256_H
#define TARVEX_TOOLS_SHA256_H

#include <string>
#include <string_view>

namespace tarvex_cli {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_SHA256_H
