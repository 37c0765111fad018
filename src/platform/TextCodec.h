#pragma once
// The Windows-1252 code page of the program's text files, to and from UTF-8 (the text in
// memory). The five bytes that the code page leaves undefined map to the C1 controls of the
// same value, as the system's converter does, so that every byte value round-trips.

#include <string>
#include <string_view>

namespace fento::platform {

// Bytes in Windows-1252 to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes replacement.
// Malformed UTF-8 bytes are taken as Windows-1252 bytes of their own.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

// A UTF-8 text with every small letter in capitals, not the ASCII ones only ("été" gives
// "ÉTÉ"; "œuvre" "ŒUVRE"), as the system upper-cases a file name: the letters of the code page,
// the rest of the Latin alphabets, Greek (its accented letters too), Cyrillic and Armenian.
// Bytes that are no UTF-8 stay as they are.
std::string Utf8ToUpper(std::string_view text);

// A text file's bytes to UTF-8, read by their byte-order mark: UTF-8, UTF-16 little- or
// big-endian (a pair of surrogates that does not match, or an odd last byte, gives U+FFFD);
// without a mark, Windows-1252. The mark itself is not part of the text.
std::string DecodeTextBytes(std::string_view bytes);

// Number of characters of a UTF-8 text (code points).
std::size_t Utf8Length(std::string_view text);

}  // namespace fento::platform
