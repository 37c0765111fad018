/*
 * Parses the readable material table into a MaterialList line by line and stops at the first bad
 * line, with an error that names it. Fields splits a line at '|', PositiveText and ParseColour
 * check the value fields, and each good line becomes one record added to the list. The table has
 * one conductivity, which fills both λx and λy.
 */
#include "preproc/materials/MaterialSourceTable.h"

#include <cmath>
#include <vector>

#include "core/NumberText.h"
#include "platform/TextCodec.h"

namespace fento {

namespace {

// Splits at every '|' and trims each piece. A line without '|' gives one field and a trailing '|'
// gives a last empty field, so "a|b|c|d" yields four fields and "a|b|c|d|" yields five.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t bar = line.find('|');
        fields.push_back(Trim(line.substr(0, bar)));
        if (bar == std::string_view::npos) return fields;
        line.remove_prefix(bar + 1);
    }
}

// At most 10 characters, the length the editor's value fields allow, and the parsed value must be
// finite and above 0; text that parses to 0 or a negative value fails.
bool PositiveText(std::string_view text) {
    double value = 0;
    return text.size() <= 10 && TryParseReal(text, value) && std::isfinite(value) && value > 0;
}

// "0xRRGGBB" or a decimal 0x00BBGGRR value.
bool ParseColour(std::string_view text, std::int32_t& colour) {
    // The hex form must be exactly "0x" plus six digits. Its bytes are swapped into the stored
    // 0x00BBGGRR order, so "0x112233" becomes 0x332211.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        if (text.size() != 8) return false;
        unsigned long rgb = 0;
        for (char c : text.substr(2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            rgb = rgb * 16 + static_cast<unsigned long>(digit);
        }
        colour = static_cast<std::int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
        return true;
    }
    // Otherwise the text is a decimal already in the stored order, from 0 to 16777215.
    int value = 0;
    if (!TryParseInt(text, value) || value < 0 || value > 0xFFFFFF) return false;
    colour = value;
    return true;
}

}  // namespace

std::optional<MaterialList> ReadMaterialSourceTable(std::string_view text, std::string& error) {
    MaterialList list;
    // Counts every line, blank and '#' lines too, so the error names the line as it stands in the
    // text.
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // Drops the line and its '\n'; a last line without '\n' empties text and ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "Line " + std::to_string(lineNumber) + ": ";
        const std::vector<std::string_view> fields = Fields(line);
        std::int32_t colour = 0;
        if (fields.size() != 4 || fields[0].empty()) {
            error = where + "expected name | conductivity | capacity | colour";
            return std::nullopt;
        }
        // The 50-character limit is counted in Windows-1252, one byte per character, as in the
        // editor's name field.
        if (platform::Utf8ToCp1252(fields[0]).size() > 50) {
            error = where + "the name is longer than 50 characters";
            return std::nullopt;
        }
        if (!PositiveText(fields[1]) || !PositiveText(fields[2]) || !ParseColour(fields[3], colour)) {
            error = where + "conductivity and capacity must be numbers above 0 of at most 10 "
                            "characters, the colour 0xRRGGBB";
            return std::nullopt;
        }
        // The single conductivity goes into both the x and the y field. A negative result of Add
        // is reported as a repeated name, and the whole read fails.
        if (list.Add(MakeMaterialRecord(fields[0], fields[1], fields[1], fields[2], colour)) < 0) {
            error = where + "the name is already in the table";
            return std::nullopt;
        }
    }
    return list;
}

}  // namespace fento
