#pragma once
// The pre-processor's settings: the numerical-mesh choices, the drawing's scale and unit, the
// current view, the reference mark and the ticks of the pre-processor's Settings menu. The
// project file stores them; the geometry update, the meshes and the model export read them.
// The manual expansion factors live in the program state (InputMesh::ExpansionX/Y/Z) beside the
// input mesh they shape.

#include <array>
#include <cstdint>
#include <string>

#include "core/model/Grid.h"

namespace fento {

// The plane the drawing shows: the vertical drawing axis is y in XY and z in XZ.
enum class DrawingView { XY, XZ };

// Drawing units of the unit button (DrawingUnit values).
enum class LengthUnit : std::int16_t { Metre = 0, Centimetre = 1, Millimetre = 2, Inch = 3,
                                       Yard = 4, Foot = 5 };

struct PreprocSettings {
    // Numerical-mesh choices. UseMesh 0: CellsInAllDir cells along the widest used extent and
    // the same density elsewhere; 1: CellsInXDir/YDir/ZDir cells per axis.
    int UseMesh = 0;
    // ExpGroup 0: factor chosen automatically, increasing away from the expansion point;
    // 1: automatic, decreasing; 2: the manual factors ExpansionX/Y/Z.
    int ExpGroup = 0;
    int CellsInAllDir = MaxCells < 20 ? MaxCells : 20;  // 1..N
    int CellsInXDir = MaxCells, CellsInYDir = MaxCells, CellsInZDir = MaxCells;  // 1..N
    // The factors the numerical mesh chose, as its dialog shows them per axis (x, y, z).
    std::array<std::string, 3> ChosenExpansionText{};

    // One drawing unit is DrawingScaleFactor / 10000 m (metric units), 0.0001..100000.
    float DrawingScaleFactor = 10;
    LengthUnit DrawingUnit = LengthUnit::Metre;
    DrawingView View = DrawingView::XY;
    // The reference point, origin of every displayed coordinate (drawing units).
    std::int32_t RefMarkX = 0, RefMarkY = 0, RefMarkZ = 0;

    // Settings menu ticks.
    bool SnapToGrid = true;
    bool UpdateOnChanges = true;      // "Update text editor upon changes"
    bool WriteTextDuringDrag = false; // "Update text editor also during drag/resize"
    bool ShowMaterialPanel = true;
    bool ShowLengthInputPanel = true;
    bool StickyObjects = false;       // "Use sticky objects"

    // The program tag a project file was written with (UTF-8, at most 10 characters): kept
    // for the project and written back when it is saved. The program's own files (desktop
    // file, record header) keep the program's tag.
    std::string ProgramTag = "FENTO";
};

// F of "metres = drawing units × F / 10000": the scale factor, times 25.4, 304.8 or 914.4 for
// inch, foot and yard.
float GetLengthFactor(const PreprocSettings& settings);

}  // namespace fento
