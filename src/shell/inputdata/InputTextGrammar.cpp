/*
 * Carries out the token grammar that the input-data reader walks. NextDataLine moves a line cursor
 * held in InputTextState past blank and comment lines. The Read*Token functions each consume one
 * token from the returned line, which the caller passes back in for the next token. Lines are cut
 * to MaxInputLineLength characters, counted by UTF-8 lead bytes, so a multibyte character counts
 * once.
 */
#include "shell/inputdata/InputTextGrammar.h"

#include <cmath>
#include <limits>

#include "core/NumberText.h"
#include "core/State.h"
#include "shell/inputdata/InputEditor.h"

namespace fento {

namespace {

// A byte of the form 10xxxxxx continues a UTF-8 sequence and starts no character.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Trims line and cuts off its first token. The remainder keeps the blank that ended the token;
// tokenText, when given, receives the token with that blank.
std::string CutToken(std::string& line, std::string* tokenText) {
    const std::string_view trimmed = Trim(line);
    const std::size_t blank = trimmed.find(' ');
    std::string token(trimmed.substr(0, blank));
    // With no blank, npos as the length takes the whole token with nothing after it.
    if (tokenText) *tokenText = std::string(trimmed.substr(0, blank == std::string_view::npos ? blank : blank + 1));
    // Example: "  12 3.5 x" gives the token "12" and the remainder " 3.5 x", whose leading blank
    // the next cut trims away.
    line = blank == std::string_view::npos ? std::string() : std::string(trimmed.substr(blank));
    return token;
}

bool ConvertReal(const std::string& token, float& value) {
    double parsed = 0;
    if (!TryParseReal(token, parsed)) return false;
    // A number that single precision cannot hold is refused rather than turned into infinity.
    if (std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace

std::string_view CutToCharacters(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (IsContinuationByte(text[pos])) continue;
        // The cut falls at the lead byte of the character numbered count, so a multibyte character
        // is never split.
        if (characters == count) return text.substr(0, pos);
        ++characters;
    }
    return text;
}

bool IsDataLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '%';
}

std::string NextDataLine(InputTextState& reader, const InputEditor& editor) {
    // A cursor below 1 is moved to the first line, so a fresh state reads from the start.
    if (reader.InputLineCursor < 1) reader.InputLineCursor = 1;
    std::string line;
    while (reader.InputLineCursor <= editor.LineCount()) {
        line = std::string(CutToCharacters(editor.LineText(reader.InputLineCursor), MaxInputLineLength));
        ++reader.InputLineCursor;
        // The cursor has already moved past this line, so the next call starts after it whether or
        // not it was data.
        if (IsDataLine(line)) break;
    }
    return line;
}

bool ReadIntToken(int& value, std::string& line) {
    return TryParseInt(CutToken(line, nullptr), value);
}

bool ReadRealToken(float& value, std::string& line) {
    return ConvertReal(CutToken(line, nullptr), value);
}

bool ReadRealTokenText(float& value, std::string& line, std::string& tokenText) {
    return ConvertReal(CutToken(line, &tokenText), value);
}

}  // namespace fento
