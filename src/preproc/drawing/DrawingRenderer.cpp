/*
 * Paints the pre-processor drawing onto a canvas and finds which object lies under a pixel.
 * RenderDrawing clears the canvas and draws each visible layer's objects in list order through
 * DrawObject. It then puts handles on every selected object, so the handles lie on top. HitTest
 * walks the same layers and objects backwards and returns the first whose outline lies within the
 * tolerance, so the object painted last wins. Both map drawing units to pixels through the
 * DrawingViewport, and both use LayerShown, which treats a layer with no entry in LayerVisible as
 * visible.
 */
#include "preproc/drawing/DrawingRenderer.h"

#include <algorithm>
#include <cmath>

#include "preproc/PreprocModel.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento {

namespace {

// A box whose material is not in the list is painted black: the geometry update sends the
// person to the rectangles "marked with black".
constexpr std::uint32_t UnknownMaterialColor = 0x000000;
constexpr std::uint32_t ExpansionPointColor = 0x0000FF;
constexpr std::uint32_t TempLineColor = 0x800000;
// Half-width of a handle square: it reaches 3 pixels to each side of the point, 6 pixels across.
constexpr double HandleSize = 3;
constexpr double PointRadius = 4;

struct PixelRect {
    double Left, Top, Right, Bottom;
};

// Orders the corners, so Left <= Right and Top <= Bottom whichever corner the box was drawn from.
PixelRect BoxPixels(const DrawingViewport& viewport, const TLineObj& box) {
    const PixelPoint a = viewport.ToPixels(box.X, box.Y);
    const PixelPoint b = viewport.ToPixels(box.EndX, box.EndY);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// These classes get four corner handles and are hit on their rectangle outline; other lines are
// treated as segments.
bool IsBox(ObjectClass kind) {
    return kind == ObjectClass::Pipe || kind == ObjectClass::BoundaryCondition ||
           kind == ObjectClass::CutOut || kind == ObjectClass::Picture;
}

CanvasBrush MaterialBrush(const PreprocModel& model, const TPipeObj& box) {
    const MaterialList& materials = model.Materials();
    int index = box.MaterialIndex;
    // The stored index is used only when it is in range and names the same material as the box;
    // otherwise the box's name is looked up, and a name that is not found gives the black brush.
    if (index < 0 || index >= materials.Count() || materials[index].Name.Raw() != box.Name.Raw())
        index = materials.IndexOf(box.Name.Raw());
    if (index < 0) return {CanvasBrush::Kind::Solid, UnknownMaterialColor, 0};
    const TMaterialRecord& record = materials[index];
    // Only the low 24 bits are kept, so a color of -1 becomes 0xFFFFFF.
    const auto color = static_cast<std::uint32_t>(record.Color) & 0xFFFFFF;
    // Brush style 1 gives the default brush, styles 2 to 7 a hatch that carries the style number,
    // and any other style a solid fill.
    if (record.BrushStyle == 1) return {};
    if (record.BrushStyle >= 2 && record.BrushStyle <= 7)
        return {CanvasBrush::Kind::Hatch, color, record.BrushStyle};
    return {CanvasBrush::Kind::Solid, color, 0};
}

void DrawHandles(DrawingCanvas& canvas, const DrawingViewport& viewport, const TcdObject& object) {
    const CanvasPen pen{DrawingPenColor};
    const CanvasBrush brush{CanvasBrush::Kind::Solid, DrawingPenColor, 0};
    const auto handle = [&](std::int32_t x, std::int32_t y) {
        const PixelPoint p = viewport.ToPixels(x, y);
        canvas.Rectangle(p.X - HandleSize, p.Y - HandleSize, p.X + HandleSize, p.Y + HandleSize, pen,
                         brush);
    };
    handle(object.X, object.Y);
    // Objects that are not lines get just the handle at their first point; lines add their end,
    // and boxes also their two other corners.
    if (const auto* line = dynamic_cast<const TLineObj*>(&object)) {
        handle(line->EndX, line->EndY);
        if (IsBox(object.Class())) handle(line->X, line->EndY), handle(line->EndX, line->Y);
    }
}

void DrawObject(const PreprocModel& model, const DrawingViewport& viewport, DrawingCanvas& canvas,
                const RenderOptions& options, const TcdObject& object) {
    // Every class below places itself from this first point in pixels.
    const PixelPoint at = viewport.ToPixels(object.X, object.Y);
    switch (object.Class()) {
    case ObjectClass::Pipe: {
        const auto& box = static_cast<const TPipeObj&>(object);
        const PixelRect r = BoxPixels(viewport, box);
        canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom, {DrawingPenColor}, MaterialBrush(model, box));
        break;
    }
    case ObjectClass::BoundaryCondition: {
        const PixelRect r = BoxPixels(viewport, static_cast<const TLineObj&>(object));
        // BC boxes and the cut-out get the default brush; the cut-out's dashed pen is 2 wide and
        // takes the highlight color when the options ask for it.
        canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom, {DrawingPenColor, PenStyle::Dotted}, {});
        break;
    }
    case ObjectClass::CutOut: {
        const PixelRect r = BoxPixels(viewport, static_cast<const TLineObj&>(object));
        const std::uint32_t color = options.CutOutHighlight ? CutOutHighlightColor : CutOutColor;
        canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom, {color, PenStyle::Dashed, 2}, {});
        break;
    }
    case ObjectClass::Line:
    case ObjectClass::DimensionLine:
    case ObjectClass::TempLine: {
        const auto& line = static_cast<const TLineObj&>(object);
        const PixelPoint end = viewport.ToPixels(line.EndX, line.EndY);
        const std::uint32_t color =
            object.Class() == ObjectClass::TempLine ? TempLineColor : DrawingPenColor;
        canvas.Line(at.X, at.Y, end.X, end.Y, {color, PenStyle::Solid, 2});
        break;
    }
    case ObjectClass::Point:
        canvas.Circle(at.X, at.Y, PointRadius, {TempLineColor}, {});
        break;
    case ObjectClass::ReferencePoint:
        // A cross 16 pixels wide and high, centred on the point.
        canvas.Line(at.X - 8, at.Y, at.X + 8, at.Y, {DrawingPenColor, PenStyle::Solid, 2});
        canvas.Line(at.X, at.Y - 8, at.X, at.Y + 8, {DrawingPenColor, PenStyle::Solid, 2});
        break;
    case ObjectClass::ExpansionPoint: {
        const auto& point = static_cast<const TexpObj&>(object);
        canvas.Circle(at.X, at.Y, PointRadius, {ExpansionPointColor},
                      {CanvasBrush::Kind::Solid, ExpansionPointColor, 0});
        // A text, if any, sits 6 pixels to the right of and above the point.
        if (!point.Text.empty()) canvas.Text(at.X + 6, at.Y - 6, point.Text, ExpansionPointColor);
        break;
    }
    case ObjectClass::Label:
        canvas.Text(at.X, at.Y, static_cast<const TLabelObj&>(object).Text, DrawingPenColor);
        break;
    case ObjectClass::Text:
    case ObjectClass::TextWithBreaks:
        canvas.Text(at.X, at.Y, static_cast<const TTextObj&>(object).Text, DrawingPenColor);
        break;
    case ObjectClass::Picture: {
        const auto& picture = static_cast<const TPicObj&>(object);
        const PixelRect r = BoxPixels(viewport, picture);
        canvas.Image(r.Left, r.Top, r.Right, r.Bottom, picture.GetPicture().Bytes);
        break;
    }
    default:
        break;  // text labels and polygons are not drawn by the program's tools
    }
}

bool LayerShown(const RenderOptions& options, std::size_t layerIndex) {
    // Layers past the end of LayerVisible count as shown.
    return layerIndex >= options.LayerVisible.size() || options.LayerVisible[layerIndex];
}

double DistanceToSegment(PixelPoint p, PixelPoint a, PixelPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double lengthSquared = dx * dx + dy * dy;
    // t is the projection of p onto the segment, clamped to [0,1] so the nearest point stays
    // between the ends; a zero-length segment measures to a. With a=(0,0), b=(10,0) and p=(15,3),
    // t is 1.5, clamped to 1, and the distance is hypot(5, 3) ≈ 5.83.
    double t = lengthSquared > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

double DistanceToOutline(const DrawingViewport& viewport, const TcdObject& object, PixelPoint p) {
    const PixelPoint first = viewport.ToPixels(object.X, object.Y);
    const auto* line = dynamic_cast<const TLineObj*>(&object);
    if (!line) return std::hypot(p.X - first.X, p.Y - first.Y);
    if (!IsBox(object.Class()))
        return DistanceToSegment(p, first, viewport.ToPixels(line->EndX, line->EndY));
    const PixelRect r = BoxPixels(viewport, *line);
    const PixelPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom},
                                   {r.Left, r.Bottom}};
    // Starts with the closing edge from the last corner to the first, then the three others; only
    // the outline counts, so a press in the middle of a 100-pixel box is 50 pixels from it and
    // misses with a small tolerance.
    double best = DistanceToSegment(p, corners[3], corners[0]);
    for (int i = 0; i < 3; ++i) best = std::min(best, DistanceToSegment(p, corners[i], corners[i + 1]));
    return best;
}

}  // namespace

void RenderDrawing(const PreprocModel& model, const DrawingViewport& viewport,
                   DrawingCanvas& canvas, const RenderOptions& options) {
    canvas.Clear(DrawingBackground);
    const DrawingDocument& document = model.Document();
    const auto& layers = document.Content().Layers;
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        if (!LayerShown(options, layer)) continue;
        for (const auto& object : layers[layer].Objects) DrawObject(model, viewport, canvas, options, *object);
    }
    // Handles are drawn for every selected object, even one whose layer is hidden.
    for (const TcdObject* object : document.Selection()) DrawHandles(canvas, viewport, *object);
}

TcdObject* HitTest(const PreprocModel& model, const DrawingViewport& viewport, PixelPoint pixel,
                   const RenderOptions& options, double tolerance) {
    const auto& layers = model.Document().Content().Layers;
    // The layer-- > 0 form visits the last layer down to layer 0 without the unsigned index
    // wrapping.
    for (std::size_t layer = layers.size(); layer-- > 0;) {
        if (!LayerShown(options, layer)) continue;
        const auto& objects = layers[layer].Objects;
        // Within a layer the last object is tried first, matching the paint order, so the object
        // on top is found.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (DistanceToOutline(viewport, **it, pixel) <= tolerance) return it->get();
    }
    return nullptr;
}

}  // namespace fento
