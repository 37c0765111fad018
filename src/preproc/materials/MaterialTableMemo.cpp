/*
 * Builds the printed report's material table as text lines. BoxMaterials collects the material
 * indices of the drawing's first 500 material boxes. The widest shortened name sets the name
 * column, and each distinct material then gives one line, in the order its first box appears.
 */
#include "preproc/materials/MaterialTableMemo.h"

#include <algorithm>
#include <set>

#include "platform/TextCodec.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

constexpr std::size_t MaxTableBoxes = 500;

// The entries named by the first 500 material boxes, in drawing order (repeats included).
std::vector<int> BoxMaterials(const DrawingContent& drawing, const MaterialList& list) {
    std::vector<int> indices;
    std::size_t boxes = 0;
    drawing.ForEachObject([&](TcdObject& object) {
        const auto* box = dynamic_cast<const TPipeObj*>(&object);
        // A box is counted before its index is checked, so a box whose index lies outside the list
        // still uses one of the 500 places.
        if (!box || boxes >= MaxTableBoxes) return;
        ++boxes;
        if (box->MaterialIndex >= 0 && box->MaterialIndex < list.Count())
            indices.push_back(box->MaterialIndex);
    });
    return indices;
}

// The name without its leading characters of code 64 ('@') or below, while two remain.
std::string ShortName(std::string name) {
    // Always leaves at least one character: "01 Steel" becomes "Steel", "12" becomes "2", and an
    // empty name stays empty.
    std::size_t cut = 0;
    while (name.size() - cut >= 2 && static_cast<unsigned char>(name[cut]) <= 64) ++cut;
    return name.substr(cut);
}

std::string LeftAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::vector<std::string> FillMaterialTableMemo(const DrawingContent& drawing,
                                               const MaterialList& list) {
    const std::vector<int> indices = BoxMaterials(drawing, list);
    std::size_t width = 0;
    for (int index : indices) width = std::max(width, ShortName(list[index].Name.Raw()).size());
    // The name column is 10 to 48 characters plus 2 blanks: a longest name of 5 gives 12, and one
    // of 60 gives 50.
    width = std::clamp<std::size_t>(width, 10, 48) + 2;

    std::vector<std::string> lines;
    // One blank wider than the name column, so the headers start over the conductivity. "Lambda"
    // plus five blanks spans the 7-character value and its 4-blank gap, which puts "C" over the
    // capacity.
    const std::string indent(width + 1, ' ');
    lines.push_back(indent + "Lambda     C");
    lines.push_back(indent + "[W/(m·K)]  [MJ/(m³·K)]");
    std::set<std::string> shown;
    for (int index : indices) {
        const TMaterialRecord& record = list[index];
        // Repeats are recognised by raw name, and only the first box of a material gives a line.
        if (!shown.insert(record.Name.Raw()).second) continue;
        const std::string line = LeftAligned(ShortName(record.Name.Raw()), width) + " " +
                                 LeftAligned(record.ConductivityX.Raw(), 7) + "    " +
                                 LeftAligned(record.Capacity.Raw(), 7);
        // The line is assembled in Windows-1252, where each character is one byte, so the padding
        // counts characters; it is converted only afterwards.
        lines.push_back(platform::Cp1252ToUtf8(line));
    }
    return lines;
}

}  // namespace fento
