#pragma once
// Renders the pre-processor's drawing through a DrawingCanvas: layer by layer in drawing order,
// material boxes in their materials' colours and brushes, boundary-condition boxes dotted and
// empty, the cut-out box dashed (silver, or blue while highlighted), temperature lines with
// their end circles, the reference point as a cross, expansion points and labels as text, and
// small handles on the corners of selected objects. The same renderer serves the canvas,
// printing and the clipboard image.

#include <cstdint>
#include <vector>

#include "preproc/drawing/DrawingCanvas.h"
#include "preproc/drawing/DrawingViewport.h"

namespace fento {

class PreprocModel;
class TcdObject;

struct RenderOptions {
    bool CutOutHighlight = false;
    // Visibility of the drawing's layers by position (0: the first layer); a layer past the
    // end is shown. Hidden layers are neither drawn nor hit.
    std::vector<bool> LayerVisible = std::vector<bool>(8, true);
};

// Colours, 0x00BBGGRR.
inline constexpr std::uint32_t DrawingBackground = 0xFFFFFF;
inline constexpr std::uint32_t DrawingPenColor = 0x000000;
inline constexpr std::uint32_t CutOutColor = 0xC0C0C0;
inline constexpr std::uint32_t CutOutHighlightColor = 0xFF0000;

void RenderDrawing(const PreprocModel& model, const DrawingViewport& viewport,
                   DrawingCanvas& canvas, const RenderOptions& options = {});

// The front-most visible object with an outline (or its point) within tolerance pixels of
// pixel, or nullptr.
TcdObject* HitTest(const PreprocModel& model, const DrawingViewport& viewport, PixelPoint pixel,
                   const RenderOptions& options = {}, double tolerance = 8);

}  // namespace fento
