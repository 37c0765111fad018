/*
 * Builds the export tables from the geometry of the last update, then either writes the input-data
 * text or copies the model into the solver tables. BuildExportTables takes the numerical mesh,
 * lengths converted with LengthFactor/10000, the material, empty and heat-source boxes from the
 * drawn boxes, and boundary-condition surfaces from the drawing's objects. ExportModel then copies
 * segment sizes, model lengths and used ranges into the state and marks the input as changed. It
 * hands the tables to WriteInputText or TransferPreprocessorModel. The cut-out bounds are derived
 * from the drawing extents kept in PreprocGeometry, which RefreshCutOutBounds recomputes from pipe
 * objects.
 */
#include "preproc/model/ModelExport.h"

#include <algorithm>

#include "preproc/model/PreprocMesh.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/model/InputDataWriter.h"

namespace fento {

namespace {

using platform::MessageKind;

// The warnings for material texts that are not numbers.
void CheckMaterialTexts(const TMaterialRecord& material, platform::Diagnostics& diagnostics) {
    // Only whether each text parses matters; the parsed value is thrown away, and each failing
    // field gives its own warning.
    double value = 0;
    if (!ParseMaterialNumber(material.ConductivityX.Raw(), value))
        diagnostics.Notify(MessageKind::Warning, "Invalid value for lambdax");
    if (!ParseMaterialNumber(material.ConductivityY.Raw(), value))
        diagnostics.Notify(MessageKind::Warning, "Invalid value for lambday");
    if (!ParseMaterialNumber(material.Capacity.Raw(), value))
        diagnostics.Notify(MessageKind::Warning, "Invalid value for heat capacity");
}

TMeshRange RangeOf(const TDrawnBoxRecord& box) {
    TMeshRange range;
    range.I1 = box.I1, range.J1 = box.J1, range.K1 = box.K1;
    range.I2 = box.I2, range.J2 = box.J2, range.K2 = box.K2;
    return range;
}

// Overlap of a box's index pair (a, b) with the used range of an axis.
bool Overlaps(int a, int b, const MeshAxis& axis) {
    // True when at least one end lies below MaxUsed and at least one lies above MinUsed. With
    // MinUsed 2 and MaxUsed 6, pair (0,3) overlaps, while (6,8) does not, since neither end is
    // below 6.
    return (a < axis.MaxUsed || b < axis.MaxUsed) && (a > axis.MinUsed || b > axis.MinUsed);
}

// AddBCSurfaces for one boundary-condition box: its indices, then one surface per ticked side
// whose plane lies within the used range while the box overlaps it on the other two axes.
void AddBCSurfaces(TBCObj& box, const PreprocGeometry& g, std::vector<TBCSurfaceRecord>& surfaces) {
    // A coordinate that is not a mesh line (IndexOf below 0) keeps the index the box already
    // holds.
    const auto set = [](const MeshAxis& axis, double c, std::int32_t& index) {
        if (const int i = axis.IndexOf(c); i >= 0) index = i;
    };
    set(g.Mesh[0], std::min(box.X, box.EndX), box.I1);
    set(g.Mesh[0], std::max(box.X, box.EndX), box.I2);
    set(g.Mesh[1], std::max(box.Y1, box.Y2), box.J1);
    set(g.Mesh[1], std::min(box.Y1, box.Y2), box.J2);
    set(g.Mesh[2], std::max(box.Z1, box.Z2), box.K1);
    set(g.Mesh[2], std::min(box.Z1, box.Z2), box.K2);
    const int lo[3] = {box.I1, box.J1, box.K1}, hi[3] = {box.I2, box.J2, box.K2};
    for (int side = 0; side < 6; ++side) {
        if (!box.Sides[static_cast<std::size_t>(side)]) continue;
        const int axis = side / 2;
        // Sides come in pairs per axis: even sides lie on the low index and odd sides on the high
        // index of axis side/2.
        const int plane = side % 2 == 0 ? lo[axis] : hi[axis];
        const MeshAxis& normal = g.Mesh[static_cast<std::size_t>(axis)];
        // A side outside the used range gives no surface, and neither does a box that misses the
        // used range on either other axis.
        if (plane < normal.MinUsed || plane > normal.MaxUsed) continue;
        bool overlaps = true;
        for (int other = 0; other < 3; ++other)
            if (other != axis && !Overlaps(lo[other], hi[other], g.Mesh[static_cast<std::size_t>(other)]))
                overlaps = false;
        if (!overlaps) continue;
        TBCSurfaceRecord surface;
        surface.I1 = box.I1, surface.J1 = box.J1, surface.K1 = box.K1;
        surface.I2 = box.I2, surface.J2 = box.J2, surface.K2 = box.K2;
        int* pair[3][2] = {{&surface.I1, &surface.I2}, {&surface.J1, &surface.J2}, {&surface.K1, &surface.K2}};
        *pair[axis][0] = *pair[axis][1] = plane;
        surface.BCType = box.BCType;
        surface.Area = 1.0f;
        surfaces.push_back(surface);
    }
}

bool HasCutOutBox(const DrawingContent& content) {
    bool found = false;
    // Scans every object, even after a match.
    content.ForEachObject([&](TcdObject& object) { found = found || object.Class() == ObjectClass::CutOut; });
    return found;
}

// The cut-out bounds in metres, y and z measured down from the top of the material boxes; the
// last cut-out box drawn wins.
void SetCutOutBounds(const DrawingContent& content, const PreprocGeometry& g, float factor,
                     DisplaySettings& display) {
    int count = 0;
    // Drawing coordinates become metres with the same LengthFactor/10000 conversion as the mesh
    // lengths.
    const double scale = factor / 10000.0;
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::CutOut) return;
        const auto& box = static_cast<const TCutOutObj&>(object);
        ++count;
        // Every cut-out overwrites the bounds, so the last one visited remains. With no cut-out,
        // the bounds are left as they were.
        display.CutOutXMin = static_cast<float>((std::min(box.X, box.EndX) - g.DrawingMinX) * scale);
        display.CutOutXMax = static_cast<float>((std::max(box.X, box.EndX) - g.DrawingMinX) * scale);
        display.CutOutYMin = static_cast<float>((g.DrawingMaxY - std::max(box.Y1, box.Y2)) * scale);
        display.CutOutYMax = static_cast<float>((g.DrawingMaxY - std::min(box.Y1, box.Y2)) * scale);
        display.CutOutZMin = static_cast<float>((g.DrawingMaxZ - std::max(box.Z1, box.Z2)) * scale);
        display.CutOutZMax = static_cast<float>((g.DrawingMaxZ - std::min(box.Z1, box.Z2)) * scale);
    });
    display.CutOutCount = count;
    // Mode 2 when at least one cut-out exists, 1 otherwise; count includes every cut-out, not only
    // the one whose bounds are kept.
    display.CutOutMode = count > 0 ? 2 : 1;
}

}  // namespace

void RefreshCutOutBounds(PreprocModel& model, DisplaySettings& display) {
    PreprocGeometry& g = model.Geometry();
    // The extents start inverted (min 10000, max -10000) so that the first pipe object sets both
    // ends. Without any pipe object they stay inverted.
    g.DrawingMinX = g.DrawingMinY = g.DrawingMinZ = 10000;
    g.DrawingMaxX = g.DrawingMaxY = g.DrawingMaxZ = -10000;
    const DrawingContent& content = model.Document().Content();
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::Pipe) return;
        const auto& box = static_cast<const TPipeObj&>(object);
        g.DrawingMinX = std::min({g.DrawingMinX, box.X, box.EndX});
        g.DrawingMaxX = std::max({g.DrawingMaxX, box.X, box.EndX});
        g.DrawingMinY = std::min({g.DrawingMinY, box.Y1, box.Y2});
        g.DrawingMaxY = std::max({g.DrawingMaxY, box.Y1, box.Y2});
        g.DrawingMinZ = std::min({g.DrawingMinZ, box.Z1, box.Z2});
        g.DrawingMaxZ = std::max({g.DrawingMaxZ, box.Z1, box.Z2});
    });
    SetCutOutBounds(content, g, model.LengthFactor(), display);
}

ExportTables BuildExportTables(PreprocModel& model, const State& state,
                               platform::Diagnostics& diagnostics, bool coarse, bool warn) {
    const PreprocGeometry& g = model.Geometry();
    const float factor = model.LengthFactor();
    ExportTables tables;

    NumericalMeshInput input;
    input.Settings = &model.Settings();
    input.ManualExpansion = {state.Mesh.ExpansionX, state.Mesh.ExpansionY, state.Mesh.ExpansionZ};
    input.Geometry = &g;
    input.MaxCells = MaxCells;
    input.Coarse = coarse;
    const NumericalMesh mesh = BuildNumericalMesh(input);
    // A factor is shown for the axes whose factor the mesh chose; the others keep theirs.
    for (std::size_t a = 0; a < 3; ++a)
        if (!mesh.ChosenExpansionText[a].empty())
            model.Settings().ChosenExpansionText[a] = mesh.ChosenExpansionText[a];
    model.Geometry().AutoExpansionFactor = mesh.AutoExpansionFactor;
    model.Geometry().FirstCellWidth = mesh.FirstCellWidth;

    for (std::size_t a = 0; a < 3; ++a) {
        const AxisCells& cells = mesh.Axes[a];
        ExportedAxis& axis = tables.Axes[a];
        // Entry 0 of the mesh's per-segment arrays is skipped, so the exported vectors start with
        // segment 1.
        for (std::size_t s = 1; s < cells.Cells.size(); ++s) {
            axis.Cells.push_back(cells.Cells[s]);
            axis.Lengths.push_back(static_cast<float>(cells.Length[s] * factor / 10000));
            axis.Expansion.push_back(cells.Expansion[s]);
        }
        tables.ModelLength[a] = static_cast<float>(g.Mesh[a].UsedExtent * factor / 10000);
    }

    // "MOD:" boxes are the last entries and are not exported.
    const int exported = static_cast<int>(g.DrawnBoxes.size()) - g.DrawnModBoxCount;
    for (int n = 0; n < exported; ++n) {
        const TDrawnBoxRecord& box = g.DrawnBoxes[static_cast<std::size_t>(n)];
        if (box.Kind != DrawnBoxKind::Material) continue;
        TExportBoxRecord record;
        record.I1 = box.I1, record.J1 = box.J1, record.K1 = box.K1;
        record.I2 = box.I2, record.J2 = box.J2, record.K2 = box.K2;
        record.MaterialIndex = box.MaterialIndex;
        record.Visible = box.Visible;
        record.StartTemp = box.StartTemp;
        // Numbers run over exported material boxes only, so skipped empty and heat-source boxes
        // leave no gaps.
        record.BoxNumber = static_cast<int>(tables.Boxes.size()) + 1;
        tables.Boxes.push_back(record);
        // Warnings are given only for a valid index; an invalid index still exports and later
        // leaves the box without a material.
        if (warn && box.MaterialIndex >= 0 && box.MaterialIndex < model.Materials().Count())
            CheckMaterialTexts(model.Materials()[box.MaterialIndex], diagnostics);
    }
    // This loop scans all drawn boxes, the trailing "MOD:" entries included.
    for (const TDrawnBoxRecord& box : g.DrawnBoxes) {
        if (box.Kind == DrawnBoxKind::Empty) {
            TEmptyBoxRecord record;
            static_cast<TMeshRange&>(record) = RangeOf(box);
            tables.EmptyBoxes.push_back(record);
        } else if (box.Kind == DrawnBoxKind::HeatSource) {
            THeatSourceRecord record;
            static_cast<TMeshRange&>(record) = RangeOf(box);
            record.Power = box.HeatSource;
            tables.HeatSources.push_back(record);
        }
    }
    // Zero-size boxes are left in the drawing only while a drag goes on; they have no lines.
    model.Document().Content().ForEachObject([&](TcdObject& object) {
        if (object.Class() == ObjectClass::BoundaryCondition && !IsZeroSizeObject(object))
            AddBCSurfaces(static_cast<TBCObj&>(object), g, tables.BCSurfaces);
    });
    return tables;
}

GeometryUpdateResult ExportModel(PreprocModel& model, State& state,
                                 platform::Diagnostics& diagnostics, bool writeText) {
    const PreprocGeometry& g = model.Geometry();
    const DrawingContent& content = model.Document().Content();
    const float factor = model.LengthFactor();
    // The text is written when asked for, or during a drag when the settings ask for text then.
    const bool text = writeText || model.Settings().WriteTextDuringDrag;
    // The coarse mesh is used only without text output and without a cut-out box.
    const bool coarse = !text && !HasCutOutBox(content);
    ExportTables tables = BuildExportTables(model, state, diagnostics, coarse, writeText);

    SetCutOutBounds(content, g, factor, state.Display);

    // The pre-processor's copies of the mesh and the shared sizes.
    InputMesh& mesh = state.Mesh;
    SegmentInts* cells[3] = {&mesh.IntervalCellsX, &mesh.IntervalCellsY, &mesh.IntervalCellsZ};
    SegmentFloats* lengths[3] = {&mesh.IntervalLengthX, &mesh.IntervalLengthY, &mesh.IntervalLengthZ};
    NumericalGrid& grid = state.Grid;
    float* modelLength[3] = {&grid.ModelLengthX, &grid.ModelLengthY, &grid.ModelLengthZ};
    float* modelExtent[3] = {&grid.ModelExtentX, &grid.ModelExtentY, &grid.ModelExtentZ};
    int* minUsed[3] = {&grid.MinUsedI, &grid.MinUsedJ, &grid.MinUsedK};
    int* maxUsed[3] = {&grid.MaxUsedI, &grid.MaxUsedJ, &grid.MaxUsedK};
    for (std::size_t a = 0; a < 3; ++a) {
        const ExportedAxis& axis = tables.Axes[a];
        // Copying stops at MaxSegments so that the fixed-size tables are not overrun; the
        // transfer's check refuses such a mesh anyway.
        for (int s = 1; s <= axis.SegmentCount() && s <= MaxSegments; ++s) {
            (*cells[a])[s] = axis.Cells[static_cast<std::size_t>(s - 1)];
            (*lengths[a])[s] = axis.Lengths[static_cast<std::size_t>(s - 1)];
        }
        *modelLength[a] = *modelExtent[a] = tables.ModelLength[a];
        *minUsed[a] = g.Mesh[a].MinUsed;
        *maxUsed[a] = g.Mesh[a].MaxUsed;
    }
    state.Flags.DrawingHasObjects = 1;
    state.Flags.InputChanged = 1;
    // Any earlier results are marked as not ready, since the input they came from has changed.
    state.Flags.PostDataReady = 0;
    state.Flags.Post2DDataReady = 0;

    GeometryUpdateResult result;
    result.Exported = true;
    // Exactly one of the two outputs is produced: the text, or the transfer with its error text.
    if (text) {
        result.Text = WriteInputText(state, tables, model.Materials());
        result.TextWritten = true;
    } else {
        result.Transferred = TransferPreprocessorModel(state, tables, model.Materials(), result.TransferError);
    }
    return result;
}

}  // namespace fento
