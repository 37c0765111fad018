#pragma once
// The line grammar of the input-data text: data lines and the tokens on them.
//
// A line is taken with at most MaxInputLineLength characters. A line is ignored when nothing but
// blanks and control characters (codes up to 32) stand on it, or when its first other character
// is ';' or '%'; every other line is a data line. Before a token is taken the rest of the line is
// trimmed of codes up to 32 at both ends; the token then runs up to the first blank, and the
// remainder keeps that blank. A tab is no separator: a token holding one does not convert.
// A token is consumed whether or not it converts.

#include <string>
#include <string_view>

namespace fento {

class InputEditor;
struct InputTextState;

inline constexpr int MaxInputLineLength = 2001;  // characters

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::string_view CutToCharacters(std::string_view text, std::size_t count);

// True when the line is neither empty, blank nor a comment line.
bool IsDataLine(std::string_view line);

// From reader.InputLineCursor on, reads lines and moves the cursor past each until it has read a
// data line, which it returns. When the text runs out it returns the last line read, or an empty
// line when none was left.
std::string NextDataLine(InputTextState& reader, const InputEditor& editor);

// Trims line, cuts off its first token and converts it as an integer (decimal, optional sign,
// 32-bit range). True and value set on success; false and value untouched on failure.
bool ReadIntToken(int& value, std::string& line);

// As ReadIntToken for a real number, converted to single precision. A number beyond the single
// range does not convert.
bool ReadRealToken(float& value, std::string& line);

// As ReadRealToken; tokenText receives the token with the blank that ended it (none at the end).
bool ReadRealTokenText(float& value, std::string& line, std::string& tokenText);

}  // namespace fento
