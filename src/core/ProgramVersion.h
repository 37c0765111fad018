#pragma once
// The program's version as a number, as file headers and the about box give it: major·2^24 +
// minor·2^16 + release·2^8 + build, here 6.0.3.0 (ProgramVersion "6.03" in State.h).

#include <cstdint>

namespace fento {

inline constexpr std::uint32_t ApplicationVersion = (6u << 24) | (0u << 16) | (3u << 8) | 0u;

}  // namespace fento
