/*
 * Keeps records sorted by CompareMaterialNames, so lookups and inserts can binary-search; Add
 * places each record where that order puts it and refuses a name already present. One reserved
 * table feeds both AddReservedEntries and ReservedMaterialNames.
 */
#include "preproc/materials/MaterialList.h"

#include <algorithm>
#include <array>

#include "platform/TextCodec.h"

namespace fento {

namespace {

struct Reserved {
    const char* Name;
    std::int32_t Color;
};

constexpr std::array<Reserved, 10> ReservedEntries = {{
    {"EMPTY BOX (FENTO)", 16777215},
    {"HEAT SOURCE (FENTO)", 255},
    {"Test_Mat_*CYLX", 8910072},
    {"Test_Mat_*CYLY", 2618378},
    {"Test_Mat_*CYLZ", 16017419},
    {"Test_Mat_*CYLX*CYLY", 14574714},
    {"Test_Mat_*CYLX*CYLZ", 14599455},
    {"Test_Mat_*CYLY*CYLZ", 8021023},
    {"Test_Mat_*CYLX*CYLY*CYLZ", 3615866},
    {"Test_Mat_*SPHERE*", 352378},
}};

}  // namespace

// lower_bound needs records_ sorted by this same comparison, which Add keeps. It finds the first
// entry not before rawName, and only an equal result counts as found: the same name with case
// folded.
int MaterialList::IndexOf(std::string_view rawName) const {
    const auto it = std::lower_bound(
        records_.begin(), records_.end(), rawName, [](const TMaterialRecord& record, std::string_view name) {
            return CompareMaterialNames(record.Name.Raw(), name) < 0;
        });
    if (it == records_.end() || CompareMaterialNames(it->Name.Raw(), rawName) != 0) return -1;
    return static_cast<int>(it - records_.begin());
}

int MaterialList::IndexOfText(std::string_view text) const {
    return IndexOf(platform::Utf8ToCp1252(text));
}

// Inserting shifts every later entry up by one, so an index kept from before an Add may afterwards
// name another record.
int MaterialList::Add(const TMaterialRecord& record) {
    const std::string name = record.Name.Raw();
    const auto it = std::lower_bound(
        records_.begin(), records_.end(), name, [](const TMaterialRecord& entry, const std::string& key) {
            return CompareMaterialNames(entry.Name.Raw(), key) < 0;
        });
    if (it != records_.end() && CompareMaterialNames(it->Name.Raw(), name) == 0) return -1;
    const auto position = it - records_.begin();
    records_.insert(it, record);
    return static_cast<int>(position);
}

// An index outside 0..Count()-1 is ignored.
void MaterialList::Remove(int index) {
    if (index >= 0 && index < Count()) records_.erase(records_.begin() + index);
}

void AddReservedEntries(MaterialList& list) {
    // A reserved name already in the list, in any letter case, keeps the record it has there.
    for (const Reserved& entry : ReservedEntries)
        if (list.IndexOfText(entry.Name) < 0)
            list.Add(MakeMaterialRecord(entry.Name, "1", "1", "1", entry.Color));
}

std::vector<std::string> ReservedMaterialNames() {
    std::vector<std::string> names;
    // In table order, not in list order.
    for (const Reserved& entry : ReservedEntries) names.emplace_back(entry.Name);
    return names;
}

}  // namespace fento
