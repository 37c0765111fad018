/*
 * Builds CreatorMapper tables from a drawing stream's creator table or from a map file's text, and
 * maps IDs through them. Map scans the entries in insertion order, so the first entry for an old
 * ID wins and an unknown ID passes through unchanged. The binary reader copies exactly the
 * announced table bytes into a second reader. Entries therefore cannot read past the table, and
 * the outer reader ends right after it even when parsing fails later. The text reader finds the
 * map*** line, then parses name, old and new ID per line.
 */
#include "preproc/drawing/CreatorMapper.h"

#include <limits>

#include "core/NumberText.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/StreamText.h"
#include "platform/TextLines.h"

namespace fento {

std::int16_t CreatorMapper::Map(std::int16_t id) const {
    // The new ID is narrowed to 16 bits on return.
    for (const Entry& entry : Entries_)
        if (entry.OldId == id) return static_cast<std::int16_t>(entry.NewId);
    return id;
}

std::optional<CreatorMapper> MapperFromCreatorTable(platform::BinaryReader& reader,
                                                    bool utf16Names) {
    try {
        const std::int32_t length = reader.ReadI32();
        // A negative length, or one beyond the bytes left, is refused before anything is read.
        if (length < 0 || static_cast<std::size_t>(length) > reader.Remaining())
            return std::nullopt;
        const std::string table = reader.ReadBytes(static_cast<std::size_t>(length));
        platform::BinaryReader entries(table);
        CreatorMapper mapper;
        while (!entries.AtEnd()) {
            const std::int32_t nameLength = entries.ReadI32();
            CreatorMapper::Entry entry;
            // The name length is read from the table itself; utf16Names selects how
            // ReadStreamChars decodes the name.
            entry.Name = ReadStreamChars(entries, nameLength, utf16Names);
            entry.OldId = entries.ReadI32();
            const Generator* generator = FindGeneratorByName(entry.Name);
            // A single unknown generator name rejects the whole table, not just that entry.
            if (!generator) return std::nullopt;
            entry.NewId = generator->CreatorId;
            mapper.Add(std::move(entry));
        }
        return mapper;
    } catch (const platform::BinaryReadError&) {
        return std::nullopt;
    }
}

namespace {

// Splits on spaces and tabs and drops empty pieces: " a\tb  c " gives a, b, c.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
        if (pos > start) words.push_back(line.substr(start, pos - start));
    }
    return words;
}

bool ParseId(std::string_view word, std::int32_t& id) {
    int value = 0;
    // IDs must fit in 16 bits: 40000 is refused, while -5 is accepted.
    if (!TryParseInt(word, value) || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return false;
    id = value;
    return true;
}

}  // namespace

std::optional<CreatorMapper> MapperFromMapText(std::string_view text, std::string& error) {
    const std::vector<std::string> lines = platform::SplitLines(text);
    std::size_t index = 0;
    while (index < lines.size() && !lines[index].starts_with("map***")) ++index;
    if (index == lines.size()) {
        error = "map not found";
        return std::nullopt;
    }
    CreatorMapper mapper;
    for (++index; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        // An empty line ends the map; a line of blanks alone is not empty, yields no words and
        // fails as malformed.
        if (line.empty() || line.starts_with("end***")) break;
        const std::vector<std::string_view> words = SplitBlanks(line);
        CreatorMapper::Entry entry;
        if (words.size() != 3 || !ParseId(words[1], entry.OldId) ||
            !ParseId(words[2], entry.NewId)) {
            // index+1 turns the vector index into the 1-based line number of the text.
            error = "Map file line " + std::to_string(index + 1) +
                    " does not hold a name and two creator IDs.";
            return std::nullopt;
        }
        // Names keep only their first 20 bytes.
        entry.Name = std::string(words[0].substr(0, 20));
        mapper.Add(std::move(entry));
    }
    return mapper;
}

}  // namespace fento
