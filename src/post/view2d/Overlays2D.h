#pragma once
// The line work of the 2-D view: outlines between different boxes, the numerical mesh, the
// two axes with their letters, the numbering of the input mesh and of segment lengths along
// the axes, and the page frame of the print preview. All of it goes through the view's
// transform onto the painter's canvas. Tick lengths and text offsets of the numbering are
// multiples of a unit e: the window's pen width (1, or 2 with "Thick pen") grown with the text
// height, so that a printed page keeps the proportions of the window.

#include <functional>

#include "post/view2d/CutPainter2D.h"
#include "post/view2d/Cut2D.h"

namespace fento {

// The length items of the numbering; at most one is checked.
enum class LengthNumbers2D { None, NumberOfCells, LengthsM, LengthsMm, AbsoluteM, AbsoluteMm };

struct Overlay2DColours {
    Colour Axis = 0;      // AxisColor2D: axes, outlines, ticks
    Colour Label = 255;   // LabelColor2D
    Colour Mesh = 0;      // MeshColor2D
    Colour Font = 0x800000;  // colour of the canvas font: axis letters and numbers
};

// Box outlines: only the parts of a box's sides where the box number changes across them.
void DrawOutlines2D(CutPainter2D& painter, const Cut2D& cut, Colour pen);
// The outline of the rectangle of cells i1..i2 × j1..j2.
void DrawCellRange2D(CutPainter2D& painter, const Cut2D& cut, int i1, int i2, int j1, int j2, Colour pen);
// The numerical mesh: every other material cell and the cells at the material's border, so
// that each inner edge is drawn once. interrupt is asked now and then (events may run); true
// stops the mesh. False when stopped.
bool DrawCutMesh(CutPainter2D& painter, const Cut2D& cut, Colour pen, const std::function<bool()>& interrupt = {});
// Both axes with their heads and letters; the letter of an axis that shows on the page is kept
// on the page.
void DrawAxes2D(CutPainter2D& painter, const Cut2D& cut, const Overlay2DColours& colours);

struct Numbering2D {
    bool OnAxes = false;   // "Input mesh coordinates on axes"
    bool AtEdges = false;  // "Input mesh coordinates"
    LengthNumbers2D Lengths = LengthNumbers2D::None;
    int PenWidth = 1;      // 1, 2 with "Thick pen"; e is this at a screen text, more at larger text
    int BottomBar = 0;     // height of the lower tool bar inside the page, pixels
};
// The input-mesh line numbers at their positions along the axes.
void DrawInputMeshNumbers(CutPainter2D& painter, const Cut2D& cut, const Numbering2D& numbering,
                          const Overlay2DColours& colours);
// Segment lengths at the middle of each segment, absolute lengths at its end, or cell counts.
void DrawLengthNumbers(CutPainter2D& painter, const Cut2D& cut, const Numbering2D& numbering,
                       const Overlay2DColours& colours);
// The one-pixel green frame of an upright page in a window of the given client size: 0.8 of
// the width less 20, lowered with its width to fit a view that is too low for it.
void DrawPreviewFrame(Canvas2D& canvas, int clientWidth, int clientHeight);

}  // namespace fento
