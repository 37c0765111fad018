#pragma once
// MaterialList: the material database of the running program, sorted by name without regard
// to letter case, without duplicates. Names are compared by CompareMaterialNames; the list, the
// material file and every lookup use it.

#include <string>
#include <string_view>
#include <vector>

#include "preproc/materials/MaterialNameOrder.h"
#include "preproc/materials/MaterialRecord.h"

namespace fento {

class MaterialList {
public:
    int Count() const { return static_cast<int>(records_.size()); }
    bool Empty() const { return records_.empty(); }
    const TMaterialRecord& operator[](int index) const { return records_.at(index); }

    // Index of the entry named name (Windows-1252 bytes), or -1.
    int IndexOf(std::string_view rawName) const;
    // Index of the entry named text (UTF-8), or -1.
    int IndexOfText(std::string_view text) const;

    // Adds a copy of record in its sorted place; -1 when its name is already in the list.
    int Add(const TMaterialRecord& record);
    void Remove(int index);
    void Clear() { records_.clear(); }

    // GetMaterialRecord: a copy of entry index (0-based).
    TMaterialRecord GetMaterialRecord(int index) const { return records_.at(index); }

private:
    std::vector<TMaterialRecord> records_;
};

// The reserved entries that box kinds and shape tests rely on, each added when its name is
// not in the list yet (conductivities and capacity "1", brush 0).
void AddReservedEntries(MaterialList& list);

// The names of the reserved entries.
std::vector<std::string> ReservedMaterialNames();

}  // namespace fento
