#pragma once
// The 2-D post-processor's view model: the cut, the view, the colour field and the options,
// the command codes of keys and buttons (virtual-key codes, 27 a plain redraw) and the
// drawing of the whole picture in its fixed order onto a canvas. The window forwards its
// events here and paints the image.

#include <optional>
#include <string>

#include "post/ColourField2D.h"
#include "post/Cut2D.h"
#include "post/View2D.h"

namespace fento {

enum class DrawMethod2D { CellByCell, PixelByPixel, Fastest };

struct CommandResult2D {
    bool Draw = false;              // the picture is drawn again
    bool ZoomLimitMessage = false;  // tell "Zoom limit reached!"
};

class Post2DView {
public:
    Post2DView();

    Cut2D Cut;
    View2D View;
    ColourField2D Field;

    // The cut dialog: the selected item and the three override fields (m).
    int CutItem = 0;
    std::array<float, 3> CutOverride{};  // L_x, L_y, L_z

    DrawMethod2D Method = DrawMethod2D::PixelByPixel;
    bool ShowAxes = true;
    bool MaximizeScale = false;
    bool WhiteBackground = true;
    Colour BackgroundColor2D = 0xFFFFFF, AxisColor2D = 0, LabelColor2D = 255;
    bool TScale2DReady = false, QScale2DReady = false;
    bool DragAbort2D = false, KeyAbort2D = false;
    int ShiftState2D = 0;  // 1 Shift, 2 Alt, 4 Ctrl
    int LastCommand2D = 0;
    std::string CaptionBase2D, CaptionText2D;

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

    // Applies a command code to the view state.
    CommandResult2D ApplyCommand(int code);
    // After a drawing (also when nothing was drawn).
    void CommandDone(int code) { LastCommand2D = code; }

    // The whole picture: background, axes, the colour field by the method rule, axes again.
    // topLimit: rows hidden under the tool panel. Sets the caption text.
    void Draw(State& state, platform::Diagnostics& diagnostics, Canvas2D& canvas, int topLimit = 0,
              const DrawInterrupt& interrupt = {});
    // "Post-2D (x,y) " + caption text + mode text (+ solving text).
    std::string Caption(const State& state) const;

    // Sets the automatic range of the shown display when it was not set yet.
    void EnsureScaleRange(State& state);
    void DrawAxes2D(Canvas3D& canvas);

private:
    bool fieldShown() const { return Field.Display != Display2D::None; }
};

}  // namespace fento
