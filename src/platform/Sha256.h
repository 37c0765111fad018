#pragma once
// SHA-256 digests (FIPS 180-4), for checking downloaded files against a published checksum.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fento::platform {

// The 32-byte digest of bytes.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace fento::platform
