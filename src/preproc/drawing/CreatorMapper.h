#pragma once
// Maps the creator IDs of a drawing written by another program (or another version) to the
// creator IDs of this program's generators. Built from the stream's own creator table, or from
// a map file chosen by the person.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BinaryStream.h"

namespace fento {

class CreatorMapper {
public:
    struct Entry {
        std::string Name;
        std::int32_t OldId = 0;
        std::int32_t NewId = 0;
    };

    // The new ID of the first entry whose old ID is id; an ID without entry stays.
    std::int16_t Map(std::int16_t id) const;

    const std::vector<Entry>& Entries() const { return Entries_; }
    void Add(Entry entry) { Entries_.push_back(std::move(entry)); }

private:
    std::vector<Entry> Entries_;
};

// Reads the creator table that begins at the reader's position (i32 byte length L, then the
// entries) and maps each entry by its generator name (A to Z compared without case) to this
// program's creator ID. Leaves the reader after the table. Nothing when the table is damaged or
// names a generator that this program does not have.
std::optional<CreatorMapper> MapperFromCreatorTable(platform::BinaryReader& reader,
                                                    bool utf16Names);

// A map file, as text: lines up to and including one that begins with "map***" are skipped;
// then each line holds a name (up to 20 characters), an old and a new creator ID, separated by
// blanks, up to a line beginning with "end***", an empty line or the end. On failure error
// holds the message ("map not found" when the start line is missing).
std::optional<CreatorMapper> MapperFromMapText(std::string_view text, std::string& error);

}  // namespace fento
