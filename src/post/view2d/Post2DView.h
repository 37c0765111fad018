#pragma once
// The 2-D post-processor's view model: the cut, the view, the colour field, the isotherms,
// the heat-flow arrows, the line work and the options, the command codes of keys and buttons
// (virtual-key codes, 27 a plain redraw) and the drawing of the whole picture in its fixed
// order onto a canvas (the window's image or a printer page). The window forwards its events
// here and paints the image.

#include <array>
#include <optional>
#include <string>

#include "post/view2d/Arrows2D.h"
#include "post/view2d/ColourField2D.h"
#include "post/view2d/Cut2D.h"
#include "post/view2d/Isotherms2D.h"
#include "post/view2d/MaterialLegend2D.h"
#include "post/view2d/Overlays2D.h"
#include "post/view2d/View2D.h"

namespace fento {


enum class DrawMethod2D { CellByCell, PixelByPixel, Fastest };

struct CommandResult2D {
    bool Draw = false;              // the picture is drawn again
    bool ZoomLimitMessage = false;  // tell "Zoom limit reached!"
    bool FontDialog = false;        // the window asks for a font (C)
};

// The duration text of the simulated time: the time string, or for less than half a second
// the seconds themselves ("0.25s").
std::string DurationText2D(double seconds);

class Post2DView {
public:
    Post2DView();

    Cut2D Cut;
    View2D View;
    ColourField2D Field;
    Isotherms2D Iso;
    Arrows2D Arrows;
    MaterialLegend2D MatLegend;

    // The cut dialog: the selected item and the three override fields (m).
    int CutItem = 0;
    std::array<float, 3> CutOverride{};  // L_x, L_y, L_z

    DrawMethod2D Method = DrawMethod2D::PixelByPixel;
    bool ShowAxes = true;
    bool MaximizeScale = false;
    bool WhiteBackground = true;
    bool ShowIsotherms = false;  // "Iso"
    bool ShowArrows = false;     // "Qarr"
    bool OutlineMaterials = true;
    bool ShowSimulationTime = false;
    bool UpdateOnSolve = true;
    bool PreviewFrame = false;   // "Preview print..."
    bool ThickPen = false;
    Numbering2D Numbering;
    Colour BackgroundColor2D = 0xFFFFFF, AxisColor2D = 0, LabelColor2D = 255, MeshColor2D = 0;
    // The colour of the view's text (axis letters, numbers): the font's navy, the mesh colour
    // once the mesh was drawn, until a restore of the view or "Initialize settings".
    static constexpr Colour FontDialogColor2D = 0x800000;
    Colour FontColor2D = FontDialogColor2D;
    int BackgroundIndex2D = 15, MeshColorIndex2D = 14, AxisColorIndex2D = 14;
    // The window's own table of the 16 legend colours (colour steps, material legend).
    std::array<Colour, 16> LegendColors2D{};
    int PrintPenWidth = 0, ArrowPenWidth = 0;  // printer pens; 0 the thinnest
    bool Printing2D = false;
    bool OverlayOnly = false;  // the next drawing adds isotherms or arrows over the picture
    bool RunUpdate2D = false;  // the drawing refreshes a running calculation
    int ClientWidth2D = 1, ClientHeight2D = 1;  // of the window's drawing area
    std::string ArrowNormText;                  // "Max Q=…" of the last arrow drawing
    bool TScale2DReady = false, QScale2DReady = false;
    bool DragAbort2D = false, KeyAbort2D = false;
    bool MeshBusy2D = false;
    int ShiftState2D = 0;  // 1 Shift, 2 Alt, 4 Ctrl
    int LastCommand2D = 0;
    std::string CaptionBase2D, CaptionText2D;
    // The left mouse button as the window sees it when a drawing starts: held anywhere in the
    // program, and held while this window is the active one.
    bool LeftButtonDown2D = false, LeftButtonDownAndActive2D = false;
    // A quick cell picture stands in for the pixel picture while the left button is held in
    // another window; the exact picture follows the release.
    bool ExactPicturePending = false;

    // The override field of the plane normal of the selected item.
    float& PlaneCoordinate() { return CutOverride[static_cast<std::size_t>(CutAxesOf(CutItem).P - 1)]; }
    // Selects a cut item: all fields 0, then the default coordinate of its plane.
    void SelectCutItem(const State& state, int item);

    // Prepares the model for display when the 2-D data are not ready, builds the cut and the
    // caption base, and on first use resets the view to the page of width × height pixels.
    void PrepareCut(State& state, platform::Diagnostics& diagnostics, int width, int height);
    // New page size: the window is set again; the view matrix stays.
    void Resize(int width, int height);
    // Identity view, then the initial framing.
    void RestoreView();
    // The defaults of colours and indices.
    void SetDefaultColours2D();
    // "Initialize settings": colours, scales, isotherm range and legend table to the defaults.
    void InitializeSettings();
    // The material legend list of the boxes for the material display, in the legend mode, each
    // entry in the colour the field shows its boxes in.
    void CollectMaterialLegend(const State& state);
    // Clears the busy flags of the field, the mesh, the isotherms and the arrows.
    void ClearBusyFlags();

    // Applies a command code to the view state.
    CommandResult2D ApplyCommand(int code);
    // After a drawing (also when nothing was drawn).
    void CommandDone(int code) { LastCommand2D = code; }

    // The whole picture in its fixed order: background, preview frame, axes, mesh, outlines,
    // then (unless a stop flag is set) simulated time, field, arrows and isotherms, outlines
    // again, numbering and axes. topLimit: rows hidden under the tool panel. Sets the caption
    // text. While Printing2D the page is a printer page: no background, field cell by cell.
    void Draw(State& state, platform::Diagnostics& diagnostics, Canvas2D& canvas, int topLimit = 0,
              const DrawInterrupt& interrupt = {});
    // "Post-2D (x,y) " + caption text + mode text (+ solving text).
    std::string Caption(const State& state) const;
    std::string ModeText() const;
    std::string SolvingText(const State& state) const;

    // "Pick current range": the extremes of the last field drawing of the shown display, or of
    // the last arrow pass when arrows are shown, limited, with max = min + 1 when they meet.
    void PickCurrentRange2D(float& min, float& max) const;
    // The legend's range buttons on the range of the shown display (temperature with "T",
    // else heat flux); the palette is built again.
    void ApplyRangeButton2D(RangeButton button);

    // Sets the automatic range of the shown display when it was not set yet.
    void EnsureScaleRange(State& state);
    void DrawAxes2D(Canvas2D& canvas);
    // Whether a colour field is drawn by this drawing.
    bool FieldDrawable() const { return fieldShown() && !Arrows.Settings.ArrowBarDragging && !OverlayOnly; }
    bool FieldShown() const { return fieldShown(); }
    // The colours of the line work of this drawing.
    Overlay2DColours OverlayColours() const { return {AxisColor2D, LabelColor2D, MeshColor2D, FontColor2D}; }

private:
    bool fieldShown() const { return Field.Display != Display2D::None; }
    void drawOverlays(State& state, platform::Diagnostics& diagnostics, CutPainter2D& painter,
                      bool pixelBranch, const DrawInterrupt& interrupt);
    void clearBackground(State& state, Canvas2D& canvas);
    // The numerical mesh; the text after it takes the mesh colour.
    void drawMesh(CutPainter2D& painter, const DrawInterrupt& interrupt);
};

}  // namespace fento
