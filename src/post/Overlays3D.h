#pragma once
// Line drawings of the 3-D view in model coordinates: box outlines, the boxes of the problem
// (the wireframe shown while the view is dragged), the axes and the rotation centre. Model
// points (m) are multiplied by ScaleX/Y/Z, transformed and mapped to pixels.

#include <string_view>

#include "core/State.h"
#include "post/Canvas3D.h"
#include "post/ColourScale.h"
#include "post/ViewTransform.h"

namespace fento {

// Which plane view is chosen (the view buttons).
enum class ViewButton { XYZ, YZ, XZ, XY };

// Pen and text state of the overlays.
struct OverlayPens {
    Colour Pen = 0xFFFFFF;
    PenStyle Style = PenStyle::Solid;
    Colour Background = 0;
};

class Overlays3D {
public:
    Overlays3D(ViewTransform& view, Canvas3D& canvas) : view_(view), canvas_(canvas) {}

    OverlayPens Pens;

    // Pen moves and lines to scaled model points.
    void MoveTo3D(double x, double y, double z);
    void LineTo3D(double x, double y, double z);
    void TextOut3D(std::string_view text, double x, double y, double z, Colour colour);

    // Outline of an axis-parallel box (metres); drawn when a corner lies in the window, or
    // always; a box seen as a point is skipped, a very small one drawn as two segments.
    void DrawBox3D(bool always, double x1, double x2, double y1, double y2, double z1, double z2);
    // From the low face of the first cell to the high face of the last per axis.
    void DrawCellRangeBox(const NumericalGrid& grid, int i1, int i2, int j1, int j2, int k1,
                          int k2, bool always);
    // Boxes (coloured by their display colour, colour index 0 skipped), empty boxes (white,
    // black on a white background) and heat sources (red), each group when it is chosen.
    void DrawBoxes(const State& state, bool boxes, bool emptyBoxes, bool heatSources,
                   bool whiteBackground);
    // Axes from the reference point to the axis lengths, with barbs and letters by the view.
    void DrawAxes(const State& state, ViewButton button, Colour axisColour, Colour labelColour);
    // The "+" at the origin of the transformed plane.
    void DrawRotationCentre(Colour labelColour);

private:
    ViewTransform& view_;
    Canvas3D& canvas_;
    int penX_ = 0, penY_ = 0;
};

}  // namespace fento
