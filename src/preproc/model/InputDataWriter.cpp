/*
 * Turns the exported model (mesh axes, material boxes, empty boxes, boundary-condition surfaces
 * and heat sources) into the input-data text, or, after range checks, copies it straight into the
 * mesh and problem tables. Both paths look up each box's material through MaterialOf, fill the
 * boundary-condition types through BCTypesFromDefs and number the boxes from 1. The problem tables
 * are indexed from 1 while the model's vectors start at 0, so each loop reads element k-1 into
 * slot k. TransferPreprocessorModel stores nothing unless CheckTransfer returns an empty message.
 * WriteInputText runs no checks and only caps the box count at MaxBoxes.
 */
#include "preproc/model/InputDataWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Helpers.h"
#include "shell/problemfiles/ProblemFileCommands.h"

namespace fento {

namespace {

// Strips every byte up to 32 (space and control characters) from both ends. The unsigned cast
// keeps UTF-8 bytes, which are 128 and above, inside the text.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

// Upper-cases ASCII letters only, so any multi-byte UTF-8 sequence passes through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

struct BoxMaterial {
    std::string Name;  // UTF-8, as the list holds it
    double Conductivity = 0;
    double Capacity = 0;  // J/(m³·K)
    int Color = 0;
};

// The material at the box's index; a box outside the list gets no name and zero values,
// which the reader's and the transfer's checks refuse.
BoxMaterial MaterialOf(const TExportBoxRecord& box, const MaterialList& materials) {
    BoxMaterial material;
    // A negative index or one past the list's end leaves the name empty and every number at zero.
    if (box.MaterialIndex < 0 || box.MaterialIndex >= materials.Count()) return material;
    const TMaterialRecord& record = materials[box.MaterialIndex];
    material.Name = record.Name.Text();
    // A text that does not parse gives 0, which CheckTransfer's lower bound of 1e-20 then refuses.
    if (!ParseMaterialNumber(record.ConductivityX.Raw(), material.Conductivity)) material.Conductivity = 0;
    if (!ParseMaterialNumber(record.Capacity.Raw(), material.Capacity)) material.Capacity = 0;
    // The list's capacity number is scaled by 1e6 into the field's J/(m³·K); for example, 1.8
    // becomes 1 800 000.
    material.Capacity *= 1e6;
    material.Color = record.Color;
    return material;
}

// Writes the low corner, the separator, then the high corner; for example, 0 0 0 and 2 3 4 with "
// " give "0 0 0   2 3 4".
std::string BoxIndices(const TMeshRange& box, const char* middle) {
    return std::to_string(box.I1) + " " + std::to_string(box.J1) + " " + std::to_string(box.K1) +
           middle + std::to_string(box.I2) + " " + std::to_string(box.J2) + " " +
           std::to_string(box.K2);
}

TMeshRange RangeOf(const TExportBoxRecord& box) {
    TMeshRange range;
    range.I1 = box.I1, range.J1 = box.J1, range.K1 = box.K1;
    range.I2 = box.I2, range.J2 = box.J2, range.K2 = box.K2;
    return range;
}

// Stores the writer's own items of box k: name, shape flags and colour.
void StoreBoxItems(TBoxRecord& box, const BoxMaterial& material) {
    std::string name = material.Name;
    // The stored name is cut to MaxMaterialNameLength bytes, but the shape flags below are
    // searched in the full, uncut name.
    if (name.size() > static_cast<std::size_t>(MaxMaterialNameLength))
        name.resize(static_cast<std::size_t>(MaxMaterialNameLength));
    box.MaterialName = name;
    const std::string upper = Upper(material.Name);
    box.CylZ = upper.find("*CYLZ") != std::string::npos;
    box.CylY = upper.find("*CYLY") != std::string::npos;
    box.CylX = upper.find("*CYLX") != std::string::npos;
    box.Sphere = upper.find("*SPHERE*") != std::string::npos;
    box.Color = material.Color;
}

// Writes four lines and a blank one: the segment count, then the cells of each segment with their
// total, then the expansion factors, then the segment lengths with the model length. For example,
// cells {3, 5} for x give "2" and then "3 5    Nx=8".
void WriteAxis(std::string& text, const ExportedAxis& axis, char letter, float modelLength) {
    const int segments = axis.SegmentCount();
    text += std::to_string(segments) + "\n";
    int sum = 0;
    for (int cells : axis.Cells) text += std::to_string(cells) + " ", sum += cells;
    text += std::string("   N") + letter + "=" + std::to_string(sum) + "\n";
    for (float factor : axis.Expansion) text += WriterValue(factor) + " ";
    text += "\n";
    for (float length : axis.Lengths) text += WriterValue(length) + " ";
    text += std::string("   L") + letter + "=" + WriterValue(modelLength) + "\n\n";
}

}  // namespace

bool ParseMaterialNumber(std::string_view text, double& value) {
    text = TrimBlanks(text);
    // std::from_chars does not accept a leading '+', so one is removed here; "++1" still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole trimmed text must be consumed, so "2,5" fails at the comma. The isfinite test
    // refuses "inf" and "nan", which from_chars accepts. On failure, value is left as it was.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string WriterValue(double x) { return FormatStoredValue(x); }

void BCTypesFromDefs(ProblemTables& problem) {
    // Only the first MaxBCTypes definitions are taken; the slots are 1-based, running from 1 to
    // count.
    const int count = std::min<int>(problem.BCTypeDefCount, MaxBCTypes);
    problem.BCTypeCount = count;
    for (int i = 1; i <= count; ++i) {
        const TBCTypeDef& def = problem.BCTypeDefs[i];
        TBCTypeRecord& type = problem.BCTypes[i];
        type.Value = static_cast<float>(def.Value);
        type.SurfaceResistance = def.SurfaceResistance;
        // Only value, resistance and kind are taken: the two floats after the value are the
        // definition's result flows, which a copy must not overwrite.
        type.Kind = def.FluxFlag ? BCKindHeatFlow
                                 : (def.ConstantFlag ? BCKindTemperature : BCKindTimeFunction);
    }
}

std::string WriteInputText(State& state, ExportTables& model, const MaterialList& materials) {
    ProblemTables& problem = state.Problem;
    // The sections follow in a fixed order: version line, the x, y and z axes, material boxes,
    // empty boxes, boundary-condition types, surfaces, resistance planes, sets and heat sources.
    std::string text = std::string(VersionLine) + "\n\n";
    static constexpr char Letters[3] = {'x', 'y', 'z'};
    for (std::size_t a = 0; a < 3; ++a) WriteAxis(text, model.Axes[a], Letters[a], model.ModelLength[a]);

    // Boxes past MaxBoxes are left out both of the text and of the tables.
    const int boxCount = std::min<int>(static_cast<int>(model.Boxes.size()), MaxBoxes);
    problem.ExportBoxCount = boxCount;
    text += std::to_string(boxCount) + " material boxes\n\n";
    for (int k = 1; k <= boxCount; ++k) {
        TExportBoxRecord& box = model.Boxes[static_cast<std::size_t>(k - 1)];
        // Renumbering writes back into the model, so each record's BoxNumber equals its line
        // position k.
        box.BoxNumber = k;
        problem.ExportBoxes[k] = box;
        const BoxMaterial material = MaterialOf(box, materials);
        StoreBoxItems(problem.Boxes[k], material);
        // An empty or all-blank name is written as "none", so every box line ends with a name
        // word.
        std::string name(TrimBlanks(material.Name));
        if (name.empty()) name = "none";
        text += BoxIndices(RangeOf(box), "   ") + "   " + WriterValue(material.Conductivity) + " " +
                WriterValue(material.Capacity) + " " + WriterValue(box.StartTemp) +
                (box.Visible ? "  " + std::to_string(k) : std::string("  0 ")) + " " + name + "\n";
    }

    text += "\n" + std::to_string(model.EmptyBoxes.size()) + " empty boxes\n";
    for (const TEmptyBoxRecord& box : model.EmptyBoxes) text += BoxIndices(box, "   ") + "\n";

    // The types are rebuilt from the definitions first, so the count written next is the clamped
    // definition count.
    BCTypesFromDefs(problem);
    text += "\n" + std::to_string(problem.BCTypeCount) + "\n";
    for (int i = 1; i <= problem.BCTypeCount; ++i) {
        const TBCTypeRecord& type = problem.BCTypes[i];
        // Kind codes are 0 for heat flow (value only), 1 for temperature (value and surface
        // resistance) and 3 for the time function (surface resistance only).
        if (type.Kind == BCKindHeatFlow) text += "0  " + WriterValue(type.Value);
        else if (type.Kind == BCKindTemperature)
            text += "1  " + WriterValue(type.Value) + " " + WriterValue(type.SurfaceResistance);
        else text += "3  " + WriterValue(type.SurfaceResistance);
        text += "\n";
    }

    const std::string surfaceCount = std::to_string(model.BCSurfaces.size());
    // The surface count is written twice, because each surface gets one set, written below.
    text += surfaceCount + " BC rect\n";
    for (const TBCSurfaceRecord& surface : model.BCSurfaces)
        text += BoxIndices(surface, "   ") + "     " + std::to_string(surface.BCType) + "\n";
    // No resistance planes are ever written.
    text += "0 Res planes\n";
    text += surfaceCount + " Sets...\n";
    // Each set line " 1 k" holds one surface, the k-th surface from 1.
    for (std::size_t k = 1; k <= model.BCSurfaces.size(); ++k) text += " 1 " + std::to_string(k) + "\n";

    // Each source line starts with its own line break, so the text ends without a final one.
    text += "\n" + std::to_string(model.HeatSources.size()) + " Heat sources";
    for (const THeatSourceRecord& source : model.HeatSources)
        text += "\n" + BoxIndices(source, " ") + "     " + WriterValue(source.Power) + " W";
    return text;
}

namespace {

// Both bounds are inclusive, and a NaN fails both comparisons and so is out of range.
bool InReal(double x, double lo, double hi) { return x >= lo && x <= hi; }

// The reader's checks of a box-like item: i1 0..n-1, i2 1..n, i1 < i2 on every axis.
bool BoxInMesh(const TMeshRange& box, const std::array<int, 3>& segments) {
    const int lo[3] = {box.I1, box.J1, box.K1}, hi[3] = {box.I2, box.J2, box.K2};
    for (int a = 0; a < 3; ++a)
        if (lo[a] < 0 || hi[a] > segments[static_cast<std::size_t>(a)] || lo[a] >= hi[a]) return false;
    return true;
}

// The reader's checks of a plane: indices 0..n, exactly one pair equal with the others ordered.
bool PlaneInMesh(const TMeshRange& plane, const std::array<int, 3>& segments) {
    const int lo[3] = {plane.I1, plane.J1, plane.K1}, hi[3] = {plane.I2, plane.J2, plane.K2};
    for (int a = 0; a < 3; ++a)
        if (lo[a] < 0 || hi[a] < 0 || lo[a] > segments[static_cast<std::size_t>(a)] ||
            hi[a] > segments[static_cast<std::size_t>(a)])
            return false;
    // The first axis whose pair is equal decides; a range equal on two axes then fails the
    // ordering test. For example, (2,0,0)-(2,3,4) passes.
    if (lo[0] == hi[0]) return lo[1] < hi[1] && lo[2] < hi[2];
    if (lo[1] == hi[1]) return lo[0] < hi[0] && lo[2] < hi[2];
    if (lo[2] == hi[2]) return lo[0] < hi[0] && lo[1] < hi[1];
    return false;
}

// Returns the first failing check's message, or an empty string when every check passes. The axes
// are checked first, because the box, plane and source checks need their segment counts.
std::string CheckTransfer(const ProblemTables& problem, const ExportTables& model,
                          const MaterialList& materials) {
    static constexpr const char* Axis[3] = {"x", "y", "z"};
    std::array<int, 3> segments{};
    for (std::size_t a = 0; a < 3; ++a) {
        const ExportedAxis& axis = model.Axes[a];
        const int n = axis.SegmentCount();
        segments[a] = n;
        // The three per-segment vectors must have the same length, since the loop below and
        // CopyAxis index all three by the same segment.
        if (n < 1 || n > MaxSegments || axis.Lengths.size() != axis.Cells.size() ||
            axis.Expansion.size() != axis.Cells.size())
            return std::string("Number of segments in ") + Axis[a] + "-dir out of range";
        // The sum is kept as long so that adding many large counts cannot overflow before the
        // comparison; the cell limit applies to each axis separately.
        long sum = 0;
        for (int s = 0; s < n; ++s) {
            const int cells = axis.Cells[static_cast<std::size_t>(s)];
            if (cells < 1 || cells > MaxCells) return std::string("Number of cells in ") + Axis[a] + "-dir out of range";
            sum += cells;
            if (!InReal(axis.Expansion[static_cast<std::size_t>(s)], 0.5, 2))
                return std::string("Expansion coefficient in ") + Axis[a] + "-dir out of range";
            if (!InReal(axis.Lengths[static_cast<std::size_t>(s)], 1e-20, 1e15))
                return std::string("Length in ") + Axis[a] + "-dir out of range";
        }
        if (sum > MaxCells)
            return "Too many cells (" + std::to_string(sum) + ") defined. Maximum is " +
                   std::to_string(MaxCells) + " in this version.";
    }
    // The box count is refused here, where WriteInputText would silently cut it to MaxBoxes.
    if (model.Boxes.size() > static_cast<std::size_t>(MaxBoxes)) return "Too many boxes";
    for (const TExportBoxRecord& box : model.Boxes) {
        if (!BoxInMesh(RangeOf(box), segments)) return "Box outside the mesh";
        const BoxMaterial material = MaterialOf(box, materials);
        if (!InReal(material.Conductivity, 1e-20, 1e15)) return "Invalid value for lambdax";
        if (!InReal(material.Capacity, 1e-20, 1e15)) return "Invalid value for heat capacity";
        if (!InReal(box.StartTemp, -1e15, 1e15)) return "Start temperature out of range";
    }
    if (model.EmptyBoxes.size() > static_cast<std::size_t>(MaxEmptyBoxes)) return "Too many empty boxes";
    for (const TEmptyBoxRecord& box : model.EmptyBoxes)
        if (!BoxInMesh(box, segments)) return "Empty box outside the mesh";
    const int typeCount = problem.BCTypeDefCount;
    if (typeCount < 1 || typeCount > MaxBCTypes) return "Number of boundary conditions out of range";
    for (int i = 1; i <= typeCount; ++i) {
        const TBCTypeDef& def = problem.BCTypeDefs[i];
        // The value is tested after narrowing to float, because the tables store it as float; a
        // double beyond float range turns infinite and is refused.
        if (!std::isfinite(static_cast<float>(def.Value))) return "Boundary condition value out of range";
        // A heat-flow type has no surface resistance, so only the other kinds test it.
        if (!def.FluxFlag && !InReal(def.SurfaceResistance, 0, 1e15))
            return "Surface resistance out of range";
    }
    if (model.BCSurfaces.size() > static_cast<std::size_t>(MaxBCSurfaces)) return "Too many BC surfaces";
    for (const TBCSurfaceRecord& surface : model.BCSurfaces) {
        if (!PlaneInMesh(surface, segments)) return "BC surface is not a plane of the mesh";
        // A surface's type must name one of the definitions, counted from 1.
        if (surface.BCType < 1 || surface.BCType > typeCount) return "BC surface of an undefined type";
    }
    if (model.HeatSources.size() > static_cast<std::size_t>(MaxHeatSources)) return "Too many heat sources";
    for (const THeatSourceRecord& source : model.HeatSources) {
        if (!BoxInMesh(source, segments)) return "Heat source outside the mesh";
        if (!InReal(source.Power, -1e15, 1e15)) return "Heat source power out of range";
    }
    return {};
}

// Fills 1-based slots 1..count from the 0-based vectors; CheckTransfer has already bounded count
// by MaxSegments.
void CopyAxis(const ExportedAxis& axis, int& count, SegmentInts& cells, SegmentFloats& lengths,
              SegmentFloats& expansion) {
    count = axis.SegmentCount();
    for (int s = 1; s <= count; ++s) {
        cells[s] = axis.Cells[static_cast<std::size_t>(s - 1)];
        lengths[s] = axis.Lengths[static_cast<std::size_t>(s - 1)];
        expansion[s] = axis.Expansion[static_cast<std::size_t>(s - 1)];
    }
}

}  // namespace

bool TransferPreprocessorModel(State& state, const ExportTables& model,
                               const MaterialList& materials, std::string& error) {
    ProblemTables& problem = state.Problem;
    // The checks run before any write, so a refused model leaves the state untouched.
    error = CheckTransfer(problem, model, materials);
    if (!error.empty()) return false;

    InputMesh& mesh = state.Mesh;
    CopyAxis(model.Axes[0], mesh.SegmentCountX, mesh.SegmentCellsX, mesh.SegmentLengthX, mesh.SegmentExpansionX);
    CopyAxis(model.Axes[1], mesh.SegmentCountY, mesh.SegmentCellsY, mesh.SegmentLengthY, mesh.SegmentExpansionY);
    CopyAxis(model.Axes[2], mesh.SegmentCountZ, mesh.SegmentCellsZ, mesh.SegmentLengthZ, mesh.SegmentExpansionZ);

    // The count needs no cap, since CheckTransfer has refused more than MaxBoxes.
    problem.BoxCount = static_cast<int>(model.Boxes.size());
    problem.ExportBoxCount = problem.BoxCount;
    for (int k = 1; k <= problem.BoxCount; ++k) {
        const TExportBoxRecord& source = model.Boxes[static_cast<std::size_t>(k - 1)];
        problem.ExportBoxes[k] = source;
        problem.ExportBoxes[k].BoxNumber = k;
        TBoxRecord& box = problem.Boxes[k];
        const TMeshRange range = RangeOf(source);
        box.I1 = range.I1, box.J1 = range.J1, box.K1 = range.K1;
        box.I2 = range.I2, box.J2 = range.J2, box.K2 = range.K2;
        box.StartTemp = source.StartTemp;
        const BoxMaterial material = MaterialOf(source, materials);
        std::string name = material.Name;
        if (name.size() > static_cast<std::size_t>(MaxMaterialNameLength))
            name.resize(static_cast<std::size_t>(MaxMaterialNameLength));
        box.MaterialName = name;
        // Conductivity and capacity (already scaled by 1e6) are narrowed to float here; the writer
        // instead prints them as text.
        box.Conductivity = static_cast<float>(material.Conductivity);
        box.Capacity = static_cast<float>(material.Capacity);
        box.Color = material.Color;
        box.ColorIndex = source.Visible ? k : 0;
    }
    problem.EmptyBoxCount = static_cast<int>(model.EmptyBoxes.size());
    for (int k = 1; k <= problem.EmptyBoxCount; ++k) problem.EmptyBoxes[k] = model.EmptyBoxes[static_cast<std::size_t>(k - 1)];
    problem.HeatSourceCount = static_cast<int>(model.HeatSources.size());
    for (int k = 1; k <= problem.HeatSourceCount; ++k) problem.HeatSources[k] = model.HeatSources[static_cast<std::size_t>(k - 1)];
    problem.BCSurfaceCount = static_cast<int>(model.BCSurfaces.size());
    for (int k = 1; k <= problem.BCSurfaceCount; ++k) problem.BCSurfaces[k] = model.BCSurfaces[static_cast<std::size_t>(k - 1)];

    // The surface types are checked against the definition count, so every BCType stored above
    // names a type filled here.
    BCTypesFromDefs(problem);
    problem.ResistancePlaneCount = 0;
    // As in the text, each surface becomes a set of its own, numbered like the surface.
    problem.SetCount = problem.BCSurfaceCount;
    for (int k = 1; k <= problem.SetCount; ++k) {
        problem.Sets[k].SurfaceCount = 1;
        problem.Sets[k].Surfaces[1] = k;
    }
    return true;
}

}  // namespace fento
