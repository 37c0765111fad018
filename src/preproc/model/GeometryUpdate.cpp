/*
 * Turns the drawing into the table of drawn boxes and the input mesh held in the model's
 * PreprocGeometry, then hands over to the model export. UpdateGeometry works in a fixed order:
 * zero-size objects, collection of material and boundary-condition boxes, material binding, kind
 * counts and records, mesh lines, limit checks, mesh indices and expansion points, export. A
 * failing step sets UpdateFailed with its reason in UpdateFailure and returns an empty result
 * before the later steps run. The drawn vertical extent of every object is first copied into its y
 * or z extent, because the record and mesh code reads only those stored extents.
 */
#include "preproc/model/GeometryUpdate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "preproc/model/ModelExport.h"
#include "preproc/model/PreprocMesh.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

using platform::MessageKind;

// The drawn vertical extent of a box, ordered.
std::pair<std::int32_t, std::int32_t> Vertical(const TLineObj& box) {
    // For example, Y 40 and EndY 10 give (10, 40), whichever way the box was drawn.
    return std::minmax(box.Y, box.EndY);
}

}  // namespace

bool IsZeroSizeObject(const TcdObject& object) {
    switch (object.Class()) {
        case ObjectClass::Pipe:
        case ObjectClass::BoundaryCondition:
        case ObjectClass::CutOut: {
            const auto& box = static_cast<const TLineObj&>(object);
            // Only the drawn X and Y are compared. For example, a box from X 5 to EndX 5 is
            // zero-size whatever its vertical extent.
            return box.EndX == box.X || box.EndY == box.Y;
        }
        default: return false;
    }
}

namespace {

// Stores the drawn vertical extents of every object as the extents of the axis shown.
void SynchroniseShownAxis(DrawingContent& content, DrawingView view) {
    // In the XY view the drawn vertical is y, otherwise z; the extent of the other axis is left as
    // an earlier view stored it.
    const bool xy = view == DrawingView::XY;
    content.ForEachObject([&](TcdObject& object) {
        const auto store = [&](auto& box, std::int32_t a1, std::int32_t a2) {
            if (xy) box.Y1 = a1, box.Y2 = a2;
            else box.Z1 = a1, box.Z2 = a2;
        };
        switch (object.Class()) {
            case ObjectClass::Pipe: {
                auto& box = static_cast<TPipeObj&>(object);
                const auto v = Vertical(box);
                store(box, v.first, v.second);
                break;
            }
            case ObjectClass::BoundaryCondition: {
                auto& box = static_cast<TBCObj&>(object);
                const auto v = Vertical(box);
                store(box, v.first, v.second);
                break;
            }
            case ObjectClass::CutOut: {
                auto& box = static_cast<TCutOutObj&>(object);
                const auto v = Vertical(box);
                store(box, v.first, v.second);
                break;
            }
            case ObjectClass::TempLine: {
                auto& line = static_cast<TTempLineObj&>(object);
                // A temperature line keeps the order in which it was drawn, unlike the boxes,
                // whose extents are stored low first.
                store(line, line.Y, line.EndY);
                break;
            }
            case ObjectClass::ReferencePoint: {
                auto& point = static_cast<TRefObj&>(object);
                (xy ? point.PointY : point.PointZ) = point.Y;
                break;
            }
            case ObjectClass::ExpansionPoint: {
                auto& point = static_cast<TexpObj&>(object);
                (xy ? point.PointY : point.PointZ) = point.Y;
                break;
            }
            default: break;
        }
    });
}

// Low and high corner of a synchronised box.
template <class Box>
std::pair<CornerPoint, CornerPoint> Corners(const Box& box) {
    // Expects SynchroniseShownAxis to have run, since it reads the stored Y1/Y2 and Z1/Z2 rather
    // than the drawn Y.
    const auto [x1, x2] = std::minmax(box.X, box.EndX);
    const auto [y1, y2] = std::minmax(box.Y1, box.Y2);
    const auto [z1, z2] = std::minmax(box.Z1, box.Z2);
    return {{x1, y1, z1}, {x2, y2, z2}};
}

void Untick(PreprocModel& model, platform::Diagnostics& diagnostics, const char* text) {
    // The notice comes only when the setting is still on, so repeated failures show it once until
    // the item is ticked again.
    if (!model.Settings().UpdateOnChanges) return;
    diagnostics.Notify(MessageKind::Information, text);
    model.SetUpdateOnChanges(false);
}

// Unknown materials: re-binds every box to the list by name and reports those not found. A
// batch job has no message window to look at: there the notice carries the lines itself.
bool CheckMaterials(PreprocModel& model, platform::Diagnostics& diagnostics,
                    const std::vector<TPipeObj*>& boxes, bool batch, std::string& failure) {
    int unknown = 0;
    std::string lines;
    std::vector<std::string> names;
    for (TPipeObj* box : boxes) {
        // Every box is bound again on each update, so a box whose name is now in the list recovers
        // without other action.
        box->MaterialIndex = model.Materials().IndexOf(box->Name.Raw());
        if (box->MaterialIndex >= 0) continue;
        ++unknown;
        // unknown counts boxes, names counts distinct names. For example, three boxes named X and
        // one named Y give unknown 4 and "the materials X, Y are not in the material list".
        if (std::find(names.begin(), names.end(), box->Name.Text()) == names.end())
            names.push_back(box->Name.Text());
        std::string line = "! Material not found in material file: " + box->Name.Text();
        // Each message line is cut to 89 characters.
        if (line.size() > 89) line.resize(89);
        diagnostics.MessageLine(line);
        lines += "\n" + line;
    }
    if (unknown == 0) return true;
    failure = names.size() == 1 ? "the material " : "the materials ";
    for (std::size_t n = 0; n < names.size(); ++n) failure += (n == 0 ? "" : ", ") + names[n];
    failure += names.size() == 1 ? " is not in the material list" : " are not in the material list";
    std::string notice =
        unknown == 1
            ? "One rectangle (marked with black) has an invalid material name. See message "
              "window! Make sure the material list contains the material names before loading "
              "the Q7P file. You can either load the correct material file and press "
              "<Update...>, or pick a material for the black rectangle now."
            : std::to_string(unknown) +
                  " rectangles (marked with black) have invalid material names. See message "
                  "window! Make sure the material list contains the material names before "
                  "loading the Q7P file. You can either load the correct material file and press "
                  "<Update...>, or pick a material for the black rectangles now.";
    if (batch) notice += lines;
    // The notice sends the person to the message window: it comes to the front first.
    diagnostics.ShowWindow("Debug");
    diagnostics.Notify(MessageKind::Information, notice);
    Untick(model, diagnostics, "Item \"Settings/Update on changes\" will be disabled.");
    return false;
}

// The first limit that the drawing breaks, in the order of the checks; empty when none.
std::string LimitMessage(const PreprocGeometry& g) {
    // The checks run in the order listed, and only the first broken limit is reported. A count
    // equal to its limit passes.
    struct Check {
        int Count;
        int Limit;
        const char* Piece;
    };
    const Check checks[] = {
        {g.Mesh[0].LineCount() - 1, MaxMeshLines - 1,
         "Maximum number of input mesh coordinates in the x-direction ("},
        {g.Mesh[1].LineCount() - 1, MaxMeshLines - 1,
         "Maximum number of input mesh coordinates in the y-direction ("},
        {g.Mesh[2].LineCount() - 1, MaxMeshLines - 1,
         "Maximum number of input mesh coordinates in the z-direction ("},
        {g.DrawnModBoxCount, MaxModBoxes, "Maximum number of internal modification areas ("},
        {g.DrawnEmptyBoxCount, MaxDrawnEmptyBoxes, "Maximum number of empty boxes ("},
        {g.DrawnBCBoxCount, MaxBCBoxes, "Maximum number of BC boxes ("},
        {g.DrawnHeatSourceCount, MaxDrawnHeatSources, "Maximum number of heat sources ("},
    };
    for (const Check& check : checks)
        if (check.Count > check.Limit)
            return std::string(check.Piece) + std::to_string(check.Limit) +
                   ") is exceeded! Please reduce it.There are now " + std::to_string(check.Count) + ".";
    return {};
}

// The input-mesh indices of the drawn boxes and the used range of every axis.
void IndexBoxes(PreprocGeometry& g) {
    // MinUsed starts high and MaxUsed at 0, so the first indexed corner replaces both.
    for (MeshAxis& axis : g.Mesh) axis.MinUsed = 10000, axis.MaxUsed = 0;
    const auto index = [](MeshAxis& axis, double first, double second, std::uint8_t& i1,
                          std::uint8_t& i2) {
        // An index below 0 (the coordinate is not a line) leaves the record's index and the used
        // range unchanged. The first of each pair feeds MinUsed and the second MaxUsed.
        const int a = axis.IndexOf(first), b = axis.IndexOf(second);
        // Every corner is a line and the line count was checked: both fit in 8 bits.
        if (a >= 0) i1 = static_cast<std::uint8_t>(a), axis.MinUsed = std::min(axis.MinUsed, a);
        if (b >= 0) i2 = static_cast<std::uint8_t>(b), axis.MaxUsed = std::max(axis.MaxUsed, b);
    };
    for (TDrawnBoxRecord& box : g.DrawnBoxes) {
        index(g.Mesh[0], box.X1, box.X2, box.I1, box.I2);
        index(g.Mesh[1], box.Y1, box.Y2, box.J1, box.J2);
        index(g.Mesh[2], box.Z1, box.Z2, box.K1, box.K2);
    }
    for (MeshAxis& axis : g.Mesh)
        axis.UsedExtent = static_cast<float>(axis.Distance(axis.MinUsed, axis.MaxUsed));
}

// Every expansion point's indices where its coordinates meet lines; the last one decides.
void LocateExpansionPoints(PreprocGeometry& g, const DrawingContent& content) {
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::ExpansionPoint) return;
        auto& point = static_cast<TexpObj&>(object);
        // A coordinate that is not a line keeps the point's earlier index. The geometry takes the
        // values of the last point visited.
        if (const int i = g.Mesh[0].IndexOf(point.X); i >= 0) point.I = i;
        if (const int j = g.Mesh[1].IndexOf(point.PointY); j >= 0) point.J = j;
        if (const int k = g.Mesh[2].IndexOf(point.PointZ); k >= 0) point.K = k;
        g.ExpansionPointI = point.I, g.ExpansionPointJ = point.J, g.ExpansionPointK = point.K;
    });
}

// Corner points, drawing extent and expansion points, then the lines of every axis.
void BuildInputMesh(PreprocGeometry& g, const DrawingContent& content,
                    const std::vector<TPipeObj*>& boxes, const std::vector<TBCObj*>& bcBoxes) {
    // The start values sit outside any drawing, so the first material box sets both bounds.
    g.DrawingMinX = g.DrawingMinY = g.DrawingMinZ = 10000;
    g.DrawingMaxX = g.DrawingMaxY = g.DrawingMaxZ = -10000;
    g.CornerPoints.clear();
    g.ExpansionPointCount = 0;
    for (const TPipeObj* box : boxes) {
        const auto [low, high] = Corners(*box);
        g.CornerPoints.push_back(low);
        g.CornerPoints.push_back(high);
        g.DrawingMinX = std::min(g.DrawingMinX, low.X), g.DrawingMaxX = std::max(g.DrawingMaxX, high.X);
        g.DrawingMinY = std::min(g.DrawingMinY, low.Y), g.DrawingMaxY = std::max(g.DrawingMaxY, high.Y);
        g.DrawingMinZ = std::min(g.DrawingMinZ, low.Z), g.DrawingMaxZ = std::max(g.DrawingMaxZ, high.Z);
    }
    // Boundary-condition boxes add mesh lines but do not widen the drawing extent used to filter
    // expansion points below.
    for (const TBCObj* box : bcBoxes) {
        const auto [low, high] = Corners(*box);
        g.CornerPoints.push_back(low);
        g.CornerPoints.push_back(high);
    }
    content.ForEachObject([&](TcdObject& object) {
        if (object.Class() != ObjectClass::ExpansionPoint) return;
        const auto& point = static_cast<const TexpObj&>(object);
        // Bounds are inclusive: a point on the edge of the material extent adds lines and counts,
        // and one outside is left out entirely.
        if (point.X >= g.DrawingMinX && point.X <= g.DrawingMaxX && point.PointY >= g.DrawingMinY &&
            point.PointY <= g.DrawingMaxY && point.PointZ >= g.DrawingMinZ && point.PointZ <= g.DrawingMaxZ) {
            g.CornerPoints.push_back({point.X, point.PointY, point.PointZ});
            ++g.ExpansionPointCount;
        }
    });
    std::array<std::vector<double>, 3> coordinates;
    for (auto& list : coordinates) list.reserve(g.CornerPoints.size());
    for (const CornerPoint& p : g.CornerPoints) {
        coordinates[0].push_back(p.X);
        coordinates[1].push_back(p.Y);
        coordinates[2].push_back(p.Z);
    }
    g.Mesh[0].Lines = BuildMeshLines(std::move(coordinates[0]), false);
    g.Mesh[1].Lines = BuildMeshLines(std::move(coordinates[1]), true);
    g.Mesh[2].Lines = BuildMeshLines(std::move(coordinates[2]), true);
}

TDrawnBoxRecord DrawnBoxOf(const TPipeObj& box, const MaterialList& materials) {
    TDrawnBoxRecord record;
    const auto [low, high] = Corners(box);
    record.X1 = low.X, record.X2 = high.X;
    // X1 takes the smaller x, but Y1 and Z1 take the larger y and z, so J1 and K1 index the larger
    // coordinate.
    record.Y1 = high.Y, record.Y2 = low.Y;
    record.Z1 = high.Z, record.Z2 = low.Z;
    record.MaterialIndex = box.MaterialIndex;
    record.Visible = box.Hidden ? 0 : 1;
    record.StartTemp = box.StartTemp;
    record.HeatSource = box.HeatSource;
    // The kind follows the name that the (case-blind) material list holds for the box, so
    // that the counts and the exported records agree whatever the case of the box's own name.
    if (box.MaterialIndex >= 0 && box.MaterialIndex < materials.Count())
        record.Kind = BoxKindOfName(materials[box.MaterialIndex].Name.Raw());
    else
        record.Kind = BoxKindOfName(box.Name.Raw());
    return record;
}

}  // namespace

GeometryUpdateResult UpdateGeometry(PreprocModel& model, State& state,
                                    platform::Diagnostics& diagnostics, bool writeText) {
    // Returns before any reset, so the geometry and the state keep what the last update left.
    if (state.Flags.CalculationRunning) return {};
    const bool dragging = !writeText;
    PreprocGeometry& g = model.Geometry();
    DrawingDocument& document = model.Document();
    const DrawingView view = model.Settings().View;
    // These are reset first, so every early return below leaves no box count, no y line count and
    // no old failure text.
    state.Mesh.MeshLineCountY = 0;
    g.DrawnBoxCount = 0;
    g.UpdateFailed = false;
    g.UpdateFailure.clear();

    // Zero-size objects: deleted after an edit; left out while a drag goes on.
    std::vector<TcdObject*> zeroSize;
    document.Content().ForEachObject([&](TcdObject& object) {
        if (IsZeroSizeObject(object)) zeroSize.push_back(&object);
    });
    // After an edit, the zero-size objects become the selection and are deleted. Clearing the list
    // then lets every remaining object count. During a drag the list stays and only filters them
    // out.
    if (!zeroSize.empty() && !dragging) {
        document.ClearSelection();
        for (TcdObject* object : zeroSize) document.Select(*object);
        document.DeleteSelected(false);
        zeroSize.clear();
    }
    const auto counted = [&](TcdObject& object) {
        return std::find(zeroSize.begin(), zeroSize.end(), &object) == zeroSize.end();
    };

    std::vector<TPipeObj*> boxes;
    std::vector<TBCObj*> bcBoxes;
    document.Content().ForEachObject([&](TcdObject& object) {
        if (!counted(object)) return;
        if (object.Class() == ObjectClass::Pipe) boxes.push_back(static_cast<TPipeObj*>(&object));
        else if (object.Class() == ObjectClass::BoundaryCondition) bcBoxes.push_back(static_cast<TBCObj*>(&object));
    });

    // A failure has already turned off "Update on changes" and left the message lines; the boxes
    // keep MaterialIndex negative where no name matched.
    if (!CheckMaterials(model, diagnostics, boxes, state.Flags.BatchMode != 0, g.UpdateFailure)) {
        g.UpdateFailed = true;
        return {};
    }
    if (boxes.empty()) {
        // A value of -1 tells an empty drawing apart from the 0 set at the start.
        g.DrawnBoxCount = -1;
        g.UpdateFailed = true;
        g.UpdateFailure = "it holds no material box";
        return {};
    }

    // Internal modification areas go to the front of the drawing, and last into the table.
    g.DrawnBoxCount = static_cast<int>(boxes.size());
    std::vector<TDrawnBoxRecord> records;
    // Records stop at MaxDrawnBoxes, while the kind counts and DrawnBoxCount cover all boxes, so
    // the limit message can report the true numbers.
    records.reserve(std::min<std::size_t>(boxes.size(), MaxDrawnBoxes));
    g.DrawnModBoxCount = g.DrawnEmptyBoxCount = g.DrawnHeatSourceCount = 0;
    // Must precede DrawnBoxOf, whose corners read the stored y and z extents.
    SynchroniseShownAxis(document.Content(), view);
    for (TPipeObj* box : boxes) {
        const TDrawnBoxRecord record = DrawnBoxOf(*box, model.Materials());
        if (record.Kind == DrawnBoxKind::Modification) ++g.DrawnModBoxCount;
        if (record.Kind == DrawnBoxKind::Empty) ++g.DrawnEmptyBoxCount;
        if (record.Kind == DrawnBoxKind::HeatSource) ++g.DrawnHeatSourceCount;
        if (records.size() < static_cast<std::size_t>(MaxDrawnBoxes)) records.push_back(record);
    }
    if (g.DrawnModBoxCount > 0) {
        // Moves modification records to the end and keeps the order within each group. For
        // example, kinds [Mod, A, Mod, B] become [A, B, Mod, Mod].
        std::stable_partition(records.begin(), records.end(), [](const TDrawnBoxRecord& r) {
            return r.Kind != DrawnBoxKind::Modification;
        });
        // Only after an edit: the selection is cleared and the modification boxes are raised.
        // Indexing the list by MaterialIndex relies on CheckMaterials having bound every box.
        if (!dragging) {
            document.ClearSelection();
            for (TPipeObj* box : boxes)
                if (BoxKindOfName(model.Materials()[box->MaterialIndex].Name.Raw()) == DrawnBoxKind::Modification)
                    document.BringToFront(*box);
        }
    }
    g.DrawnBoxes = std::move(records);
    g.DrawnBCBoxCount = static_cast<int>(bcBoxes.size());

    // The lines are cleared even when too many boxes skip BuildInputMesh, so no mesh from an
    // earlier update remains.
    for (MeshAxis& axis : g.Mesh) axis.Lines.clear();
    if (g.DrawnBoxCount <= MaxDrawnBoxes) BuildInputMesh(g, document.Content(), boxes, bcBoxes);

    std::string failure = LimitMessage(g);
    // The box limit is checked after the other limits, so it is reported only when none of them
    // fails.
    if (failure.empty() && g.DrawnBoxCount > MaxDrawnBoxes)
        failure = "Maximum number of boxes (" + std::to_string(MaxDrawnBoxes) +
                  ") is exceeded! You have now " + std::to_string(g.DrawnBoxCount) + ". ";
    if (!failure.empty()) {
        diagnostics.Notify(MessageKind::Warning, failure);
        g.UpdateFailed = true;
        g.UpdateFailure = "it breaks a limit: " + failure;
        while (g.UpdateFailure.back() == ' ') g.UpdateFailure.pop_back();
        Untick(model, diagnostics,
               "Item \"Settings/Update on changes\" in the pre-processor will be disabled. Fix "
               "the error and turn the menu item on again for updating.");
        return {};
    }

    // Runs only after the limit checks, which the 8-bit index casts in IndexBoxes depend on.
    IndexBoxes(g);
    if (g.ExpansionPointCount > 0) LocateExpansionPoints(g, document.Content());
    // Set only on success, so after a failure the y line count stays 0.
    state.Mesh.MeshLineCountY = g.Mesh[1].LineCount();

    model.SetGeometryUpToDate(true);
    GeometryUpdateResult result = ExportModel(model, state, diagnostics, writeText);
    // InputChanged is raised only when UpdateFailed is still clear after the export.
    if (!g.UpdateFailed) state.Flags.InputChanged = 1;
    return result;
}

GeometryUpdateResult AutoUpdateGeometry(PreprocModel& model, State& state,
                                        platform::Diagnostics& diagnostics) {
    // Without the ticked setting, or while locked, nothing is reset and the result is empty.
    if (model.Locked() || !model.Settings().UpdateOnChanges) return {};
    return UpdateGeometry(model, state, diagnostics, true);
}

GeometryUpdateResult UpdateCommand(PreprocModel& model, State& state,
                                   platform::Diagnostics& diagnostics) {
    // An automatic mesh run releases the Lock without asking.
    if (state.Flags.AutoMeshRunning && model.Locked()) {
        model.SetLocked(false);
        return UpdateGeometry(model, state, diagnostics, true);
    }
    if (model.Locked()) {
        const auto answer = diagnostics.MessageBox(
            MessageKind::Confirmation,
            "Pre-processor is locked. Do you want to un-lock it and update the geometry (this "
            "will reset the temperature field)?",
            platform::ButtonYes | platform::ButtonNo, platform::ButtonYes);
        // Any answer but Yes leaves the Lock on and returns an empty result.
        if (answer != platform::ButtonYes) return {};
        model.SetLocked(false);
    }
    // This check comes after the unlocking, so an accepted unlock stays in force even when the
    // update is then refused.
    if (state.Flags.CalculationRunning) {
        diagnostics.Notify(MessageKind::Information, "Updating can not be made during calculation.");
        return {};
    }
    return UpdateGeometry(model, state, diagnostics, true);
}

}  // namespace fento
