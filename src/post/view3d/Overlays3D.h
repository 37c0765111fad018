#pragma once
// Line drawings of the 3-D view in model coordinates: box outlines, the boxes of the problem
// (the wireframe shown while the view is dragged), the axes, the rotation centre, the input-mesh
// ticks, the boundary-condition surfaces and sets with their labels, the temperature plane and
// the numerical mesh. Model points (m) are multiplied by ScaleX/Y/Z, transformed and mapped to
// pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/State.h"
#include "post/view3d/Canvas3D.h"
#include "post/ColourScale.h"
#include "post/view3d/ViewTransform.h"

namespace fento {

// Which plane view is chosen (the view buttons).
enum class ViewButton { XYZ, YZ, XZ, XY };

// Labels of the boundary-condition surfaces (radio items of the "BC:s" menu).
enum class SurfaceLabels { BCTypes, BCTypeValues, Surfaces, Sets };

// The occupancy projections of the display map: a position is set when some cell along the
// third axis is material (display kind 1 or 2). Indices 0..N+1 of the two axes.
struct MeshProjections {
    int SizeX = 0, SizeY = 0, SizeZ = 0;  // N + 2 per axis
    std::vector<std::uint8_t> XZ, YZ, XY;
    bool AtXZ(int i, int k) const { return XZ[static_cast<std::size_t>(i * SizeZ + k)] != 0; }
    bool AtYZ(int j, int k) const { return YZ[static_cast<std::size_t>(j * SizeZ + k)] != 0; }
    bool AtXY(int i, int j) const { return XY[static_cast<std::size_t>(i * SizeY + j)] != 0; }
};
// Fills the projections from PostCellKind.
void BuildProjections(const NumericalGrid& grid, MeshProjections& projections);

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

    // A text at a scaled point, only when the point falls inside the window.
    void TextIfInside(std::string_view text, double x, double y, double z, Colour colour);
    // "0" at the origin and the number of each input-mesh line along the three axes.
    void DrawInputMeshTicks(const State& state, Colour labelColour);
    // Dotted outlines of the surfaces with an exposed area, in the colour of their type, and
    // their labels.
    void DrawBCSurfaces(const State& state, SurfaceLabels labels);
    // Dotted outlines of the surfaces of every set, with the set number when setNumbers.
    void DrawSets(const State& state, bool setNumbers, Colour labelColour);
    // The outline of one surface (nothing for a surface with no equal index pair), and a text
    // at its centre.
    void DrawSurfaceOutline(const State& state, const TBCSurfaceRecord& surface);
    void DrawSurfaceLabel(const State& state, const TBCSurfaceRecord& surface, std::string_view text,
                          Colour colour);
    // The temperature plane over the model extents at PlaneCut, which is lowered to the extent
    // of its axis when beyond it.
    void DrawTempPlane(State& state, Colour labelColour);

    // The numerical mesh in the given view. Plane views draw one rectangle per occupied column
    // of the projection; the x,y,z view outlines the material cells, interior ones in a
    // checkerboard. pending is asked after every batch of cells whether to stop (the view or
    // the mesh button changed, or a key or button is held); returns false when it stopped.
    bool DrawMesh(const State& state, ViewButton button, const MeshProjections& projections,
                  Colour meshColour, const std::function<bool()>& pending);
    // The closed rectangle through cell ranges i1..i2, j1..j2, k1..k2 in the two axes other
    // than planeAxis (0 x, 1 y, 2 z), at the low face of the first cell along planeAxis.
    void DrawMeshRect(const NumericalGrid& grid, int i1, int i2, int j1, int j2, int k1, int k2,
                      int planeAxis);

private:
    ViewTransform& view_;
    Canvas3D& canvas_;
    int penX_ = 0, penY_ = 0;
};

}  // namespace fento
