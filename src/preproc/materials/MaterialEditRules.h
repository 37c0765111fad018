#pragma once
// The rules of the material editor that carry no window: how the edit fields become a record,
// how an edited record goes back into the list, and the jump to a name by its first letter.
// Texts from the fields are UTF-8; names in the list are Windows-1252 bytes.

#include <string_view>

#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialList.h"

namespace fento {

// What the edit page holds: nothing, a new entry, or the selected entry under change.
enum class MaterialEditMode { None = 0, Inserting = 1, Modifying = 2 };

// A decimal number with '.' that is greater than 0 (the three value fields).
bool IsPositiveDecimal(std::string_view text);

// Storing the fields: each text trimmed and cut to its field (name 50, values 10 characters).
// An empty name becomes "X", a value that is not a decimal number above 0 becomes "1.0"; each
// replacement is told (information) in the order name, λx, λy, capacity.
TMaterialRecord StoreMaterialFields(std::string_view name, std::string_view conductivityX,
                                    std::string_view conductivityY, std::string_view capacity,
                                    std::int32_t color, std::uint8_t brushStyle,
                                    platform::Diagnostics& diagnostics);

// Puts an edited record into the list. Inserting: added unless its name is taken ("… already
// exists. This will not be replaced."). Modifying entry `selected`: the entry is replaced by
// the record; a name that another entry has is refused with the same message and both entries
// stay as they were. Returns the record's index in the list, or -1 when it was refused.
int CommitMaterialEdit(MaterialList& list, const TMaterialRecord& record, MaterialEditMode mode,
                       int selected, platform::Diagnostics& diagnostics);

// The entry that a typed letter selects: the next one after `selected` whose name begins with
// the letter (letters compared without case), continuing from the first entry after the last;
// -1 when no name begins with it. `selected` may be -1 (nothing selected).
int NextIndexByLetter(const MaterialList& list, int selected, char letter);

}  // namespace fento
