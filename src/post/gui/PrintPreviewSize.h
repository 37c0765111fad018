#pragma once
// The size a print preview opens at: maximised, 800 × 600 pixels when restored, and the first
// zoom fitted to the window, so that a whole page is seen at once whatever the window's size.

class QPrintPreviewDialog;

namespace fento::gui {

// Sets the preview's restored size, maximises it and fits its zoom to the window; call before
// the preview is shown.
void SizePrintPreview(QPrintPreviewDialog& preview);

}  // namespace fento::gui
