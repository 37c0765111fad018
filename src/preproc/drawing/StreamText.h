#pragma once
// Texts of the drawing stream: UTF-16 little-endian characters, or 8-bit Windows-1252
// characters in files of old versions. In memory they are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/BinaryStream.h"

namespace fento {

// UTF-8 to UTF-16 code units; malformed bytes are read as Windows-1252 characters.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Reads count characters (UTF-16 or 8-bit) and returns them as UTF-8. The count is checked
// against the bytes that remain before anything is reserved.
std::string ReadStreamChars(platform::BinaryReader& reader, std::int64_t count, bool utf16);

// Writes text as UTF-16 code units, without a count and without a terminating zero.
void WriteUtf16Chars(platform::BinaryWriter& writer, std::u16string_view units);

}  // namespace fento
