#include "post/gui/PrintPreviewSize.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace fento::gui {

void SizePrintPreview(QPrintPreviewDialog& preview) {
    preview.resize(800, 600);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // "Fit page" of the preview's own tool bar, so that its buttons show the zoom in force; the
    // zoom follows the window's size from then on.
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->objectName() == QLatin1String("fitPageAction") && action->isCheckable()) {
            action->trigger();
            return;
        }
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) pages->fitInView();
}

}  // namespace fento::gui
