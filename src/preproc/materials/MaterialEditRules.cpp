/*
 * Turns the editor's field texts into a record, puts an edited record back into a MaterialList,
 * and finds an entry by its first letter. Texts are trimmed and cut as Windows-1252 bytes and then
 * returned as UTF-8, so each limit counts single-byte characters. StoreMaterialFields reports each
 * replaced field through the diagnostics before building the record with MakeMaterialRecord.
 */
#include "preproc/materials/MaterialEditRules.h"

#include "core/NumberText.h"
#include "platform/TextCodec.h"
#include "preproc/materials/MaterialFile.h"

namespace fento {

using platform::MessageKind;

namespace {

// Trimmed and cut to `capacity` Windows-1252 characters, as UTF-8.
std::string FieldText(std::string_view text, std::size_t capacity) {
    // Converting before cutting makes `capacity` count Windows-1252 bytes, one per character, so
    // the cut never splits a UTF-8 sequence; a 60-character name keeps its first 50.
    std::string raw(Trim(platform::Utf8ToCp1252(text)));
    if (raw.size() > capacity) raw.resize(capacity);
    return platform::Cp1252ToUtf8(raw);
}

std::string ValueText(std::string_view text, const char* message, platform::Diagnostics& diagnostics) {
    std::string value = FieldText(text, 10);
    // A rejected value is replaced by "1.0", not by the text typed, and each replacement comes
    // with its message.
    if (IsPositiveDecimal(value)) return value;
    diagnostics.Notify(MessageKind::Information, message);
    return "1.0";
}

}  // namespace

bool IsPositiveDecimal(std::string_view text) {
    double value = 0;
    // Whatever TryParseReal accepts must also be above zero: "0" and "-2" fail, "0.5" passes.
    return TryParseReal(text, value) && value > 0;
}

TMaterialRecord StoreMaterialFields(std::string_view name, std::string_view conductivityX,
                                    std::string_view conductivityY, std::string_view capacity,
                                    std::int32_t color, std::uint8_t brushStyle,
                                    platform::Diagnostics& diagnostics) {
    std::string storedName = FieldText(name, 50);
    if (storedName.empty()) {
        diagnostics.Notify(MessageKind::Information,
                           "Name can not be empty. Material will be renamed to X.");
        storedName = "X";
    }
    const std::string x = ValueText(
        conductivityX, "Invalid thermal conductivity in x-dir. Value will be set to 1.", diagnostics);
    const std::string y = ValueText(
        conductivityY, "Invalid thermal conductivity in y-dir. Value will be set to 1.", diagnostics);
    const std::string c =
        ValueText(capacity, "Invalid heat capacity. Value will be set to 1.", diagnostics);
    return MakeMaterialRecord(storedName, x, y, c, color, brushStyle);
}

int CommitMaterialEdit(MaterialList& list, const TMaterialRecord& record, MaterialEditMode mode,
                       int selected, platform::Diagnostics& diagnostics) {
    MaterialAddReport report;
    if (mode == MaterialEditMode::Inserting)
        return AddCurrentRecord(list, record, true, report, diagnostics);
    // Any other mode, or a `selected` outside 0..Count-1, returns -1 without a message.
    if (mode != MaterialEditMode::Modifying || selected < 0 || selected >= list.Count()) return -1;
    // A rename onto another entry's name would lose the edited entry: refused, both kept.
    const int owner = list.IndexOf(record.Name.Raw());
    // The record goes to AddCurrentRecord in interactive mode, where Add turns down the taken
    // name; that path gives the message and -1 and leaves the list unchanged.
    if (owner >= 0 && owner != selected) return AddCurrentRecord(list, record, true, report, diagnostics);
    // The index returned is where Add places the record, which need not be `selected`.
    list.Remove(selected);
    return list.Add(record);
}

int NextIndexByLetter(const MaterialList& list, int selected, char letter) {
    const int count = list.Count();
    const unsigned char wanted = FoldMaterialNameCase(static_cast<unsigned char>(letter));
    for (int step = 1; step <= count; ++step) {
        // Starts at selected+1 and wraps with the modulo, so `selected` itself is the last
        // candidate: with 4 entries and selected 2 the order is 3, 0, 1, 2. With -1 the search
        // starts at 0, and an empty list never enters the loop, so no modulo by zero happens.
        const int index = ((selected < 0 ? -1 : selected) + step) % count;
        const std::string name = list[index].Name.Raw();
        if (!name.empty() && FoldMaterialNameCase(static_cast<unsigned char>(name[0])) == wanted)
            return index;
    }
    return -1;
}

}  // namespace fento
