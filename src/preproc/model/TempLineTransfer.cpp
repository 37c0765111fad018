/*
 * Converts a numbered temperature line of the drawing into two sets of end coordinates in metres.
 * One set is the model frame, measured from the drawing's low x and its largest y and z; the other
 * is the pre-processor frame, measured from the reference mark. TempLinesConvertible must hold
 * first, because the model frame relies on the extents and mesh set by a geometry update.
 */
#include "preproc/model/TempLineTransfer.h"

#include "preproc/drawing/ProgramObjects.h"

namespace fento {

const TTempLineObj* FindTempLine(const DrawingContent& drawing, int n) {
    // Every object is visited, but only the first line with the number is kept, so a duplicate
    // number later in the drawing is ignored.
    const TTempLineObj* found = nullptr;
    drawing.ForEachObject([&](TcdObject& object) {
        const auto* line = dynamic_cast<const TTempLineObj*>(&object);
        if (line && !found && line->LineNumber == n) found = line;
    });
    return found;
}

bool TempLinesConvertible(const PreprocModel& model) {
    const PreprocGeometry& geometry = model.Geometry();
    // The extents start at MinX 10000 and MaxX -10000, so MinX ≤ MaxX holds only after an update
    // has measured at least one box.
    return geometry.Mesh[1].LineCount() > 0 && geometry.DrawingMinX <= geometry.DrawingMaxX;
}

TempLineEnds TransferTempLine(const PreprocModel& model, const TTempLineObj& line) {
    const PreprocGeometry& geometry = model.Geometry();
    const PreprocSettings& settings = model.Settings();
    // Metres per drawing unit are the length factor divided by 10000.
    const double metres = static_cast<double>(model.LengthFactor()) / 10000;
    const bool viewXY = settings.View == DrawingView::XY;
    // Both ends along each axis, drawing units.
    const double x[2] = {static_cast<double>(line.X), static_cast<double>(line.EndX)};
    // In the XY view y is drawn and z comes from the line's stored extents; in the other view the
    // drawn vertical coordinate is z, and y comes from the stored extents.
    const double y[2] = {static_cast<double>(viewXY ? line.Y : line.Y1),
                         static_cast<double>(viewXY ? line.EndY : line.Y2)};
    const double z[2] = {static_cast<double>(viewXY ? line.Z1 : line.Y),
                         static_cast<double>(viewXY ? line.Z2 : line.EndY)};
    TempLineEnds ends;
    for (int end = 0; end < 2; ++end) {
        ends.Post[3 * end + 0] = static_cast<float>((x[end] - geometry.DrawingMinX) * metres);
        // y and z are counted downward from the largest drawn coordinate, so a point at
        // DrawingMaxY has model y = 0.
        ends.Post[3 * end + 1] = static_cast<float>((geometry.DrawingMaxY - y[end]) * metres);
        ends.Post[3 * end + 2] = static_cast<float>((geometry.DrawingMaxZ - z[end]) * metres);
        ends.Pre[3 * end + 0] = static_cast<float>((x[end] - settings.RefMarkX) * metres);
        // In the pre-processor frame y and z grow upward from the reference mark, so a point below
        // the mark has a positive value.
        ends.Pre[3 * end + 1] = static_cast<float>((settings.RefMarkY - y[end]) * metres);
        ends.Pre[3 * end + 2] = static_cast<float>((settings.RefMarkZ - z[end]) * metres);
    }
    return ends;
}

}  // namespace fento
