/*
 * Turns the lines of a material text file into material records and adds them to a MaterialList.
 * MergeMaterialText reads the whole file and hands each line to MaterialFromTextLine. That
 * function splits the text after column 40 into blank-separated words, checks the numbers of the
 * chosen format and draws missing colours from the caller's generator. Each record it returns goes
 * to AddCurrentRecord with the caller's report.
 */
#include "preproc/materials/MaterialTextMerge.h"

#include <cmath>
#include <vector>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

using platform::MessageKind;

namespace {

// Splits at runs of blanks and tabs, so leading, trailing and repeated separators give no empty
// words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
        if (pos > start) words.push_back(text.substr(start, pos - start));
    }
    return words;
}

// False both when the word is missing and when it does not parse; callers treat the two alike.
bool Number(const std::vector<std::string_view>& words, std::size_t index, double& value) {
    return index < words.size() && TryParseReal(words[index], value);
}

bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

std::optional<TMaterialRecord> MaterialFromTextLine(std::string_view line, int format,
                                                    std::mt19937& random) {
    // Lines of 5 characters or fewer, and lines whose first 40 characters are blank, are skipped.
    if (line.size() <= 5) return std::nullopt;
    const std::string_view name = Trim(line.substr(0, 40));
    if (name.empty()) return std::nullopt;
    const std::vector<std::string_view> words =
        Words(line.size() > 40 ? line.substr(40) : std::string_view());
    double capacity = 0, conductivityX = 0, conductivityY = 0;
    int color = 0;
    if (format == 1) {
        if (!Number(words, 0, capacity) || !Number(words, 1, conductivityX)) return std::nullopt;
        // A missing or unreadable λy takes λx. The colour can only be the fourth word, after λy,
        // and one that is absent, unreadable or outside 0..0xFFFFFF is drawn at random.
        if (!Number(words, 2, conductivityY)) conductivityY = conductivityX;
        if (words.size() < 4 || !TryParseInt(words[3], color) || color < 0 || color > 0xFFFFFF)
            color = RandomColor(random);
    } else {
        double density = 0, specificHeat = 0;
        if (!Number(words, 0, density) || !Number(words, 1, specificHeat) ||
            !Number(words, 2, conductivityX))
            return std::nullopt;
        // ρ·cp in J/(m³·K) divided by 10^6 gives MJ/(m³·K): 7850 kg/m³ and 460 J/(kg·K) give
        // 3.611.
        capacity = density * specificHeat / 1000000;
        conductivityY = conductivityX;
        color = RandomColor(random);
    }
    // The editor accepts only values above zero; a merge holds to the same rule.
    if (!Positive(capacity) || !Positive(conductivityX) || !Positive(conductivityY))
        return std::nullopt;
    TMaterialRecord record;
    // The name keeps its bytes as read; only the numbers are re-formatted.
    record.Name.SetRaw(name);
    record.ConductivityX.SetText(FormatValue(conductivityX, true));
    record.ConductivityY.SetText(FormatValue(conductivityY, true));
    record.Capacity.SetText(FormatValue(capacity, true));
    record.Color = color;
    return record;
}

int MergeMaterialText(const std::filesystem::path& path, int format, MaterialList& list,
                      std::mt19937& random, MaterialAddReport& report,
                      platform::Diagnostics& diagnostics) {
    std::error_code error;
    // With error passed, exists reports a failure as false instead of throwing, so a path that
    // cannot be checked is reported as not found.
    if (!std::filesystem::exists(path, error)) {
        diagnostics.Notify(MessageKind::Information, "File was not found: " + path.string());
        return -1;
    }
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes, std::uintmax_t(1) << 28)) {
        diagnostics.Notify(MessageKind::Information, "Error reading file " + path.string());
        return -1;
    }
    int accepted = 0;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Drops the '\r' of a CRLF line end so that it is not read as part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto record = MaterialFromTextLine(line, format, random)) {
            // Counts every line that parsed, whatever AddCurrentRecord then does with a name
            // already in the list; both the message and the result give this count.
            ++accepted;
            AddCurrentRecord(list, *record, false, report, diagnostics);
        }
        // A last line without '\n' is still parsed before the loop ends, and an empty file reports
        // 0.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    diagnostics.Notify(MessageKind::Information, std::to_string(accepted) + " valid items added.");
    return accepted;
}

}  // namespace fento
