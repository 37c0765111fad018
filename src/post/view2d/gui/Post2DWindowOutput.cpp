// The 2-D window's overlay options, printing, preview frame and images.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <algorithm>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QToolButton>

#include <filesystem>

#include "platform/FileIO.h"
#include "platform/Diagnostics.h"
#include "post/view2d/gui/QtCanvas2D.h"
#include "post/view2d/gui/SolidLegend2D.h"
#include "post/view2d/gui/PrintOptionsDialog.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/HeatFlowArrowDialog.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "post/view2d/gui/IsothermDialog.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {


}  // namespace

// Copies the isotherm button's checked state into ShowIsotherms and redraws with RedrawCode. Only
// switching on sets OverlayOnly; switching off leaves it as it was.
void Post2DWindow::ShowisoNewClick() {
    view_.ShowIsotherms = Button("isoBtn")->isChecked();
    // Going down, the isotherms are added to the picture as it stands.
    if (view_.ShowIsotherms) view_.OverlayOnly = true;
    DrawView(RedrawCode);
}

// Copies the Qarrbtn state into ShowArrows and clears DrawBusy2D. Switching off hides the arrow
// dialog; switching on sets OverlayOnly. The legend is rebuilt either way, because the arrows can
// add or remove a legend beside the area.
void Post2DWindow::QarrbtnClick() {
    view_.ShowArrows = Button("Qarrbtn")->isChecked();
    view_.Field.DrawBusy2D = false;
    if (!view_.ShowArrows) arrowDialog_->hide();
    else view_.OverlayOnly = true;
    // The area's size is taken before the legend changes, so that the comparison below can tell
    // whether the layout moved.
    const QSize before = area_->size();
    rebuildLegend();
    // Runs the layout and resize events that the legend change caused, so that area_->size() below
    // is the final size.
    QCoreApplication::processEvents();
    // A legend that appeared or went narrows the area: the resize has drawn everything.
    if (area_->size() == before) DrawView(RedrawCode);
    else view_.OverlayOnly = false;
}

void Post2DWindow::Optionsforisotherms1Click() {
    IsoSettings& iso = view_.Iso.Settings;
    if (iso.AutomaticRange || !iso.IsoSettingsSet) IsoAutoRange(iso, state_);
    if (!iso.IsoSettingsSet) iso.IsoStep = (iso.IsoMax - iso.IsoMin) / 10;
    if (iso.IsoStep == 0) {
        IsoAutoRange(iso, state_);
        iso.IsoStep = 1;
    }
    iso.IsoLevelCount = IsoLevelCountOf(iso);
    isoDialog_->Fill(iso, state_.Display.IsoPixelStep, state_.Display.IsoLabelConfig);
    // On cancel the prepared range and step stay written into iso, but IsoSettingsSet stays as it
    // was and nothing is redrawn.
    if (isoDialog_->exec() != QDialog::Accepted) return;
    // After acceptance the settings count as set, so the next opening keeps them unless
    // AutomaticRange is on. Isotherms are then switched on and fully redrawn.
    iso.IsoSettingsSet = true;
    isoDialog_->Read(iso, state_.Display.IsoPixelStep, state_.Display.IsoLabelConfig);
    iso.IsoLevelCount = IsoLevelCountOf(iso);
    Button("isoBtn")->setChecked(true);
    view_.ShowIsotherms = true;
    view_.Field.DrawBusy2D = false;
    Redraw1Click();
}

// Brings the arrow dialog forward and switches arrows on. The legend is rebuilt only when arrows
// were off before, the one case in which the legend beside the area can change.
void Post2DWindow::OptionsQarr1Click() {
    ShowInFront(arrowDialog_);
    view_.Iso.Settings.IsoSettingsSet = true;
    const bool wasShown = view_.ShowArrows;
    Button("Qarrbtn")->setChecked(true);
    view_.ShowArrows = true;
    view_.Field.DrawBusy2D = false;
    if (!wasShown) rebuildLegend();
    Redraw1Click();
}

// Draws the whole view through a QtCanvas2D on the caller's active painter, sized to the page.
// Printing2D is true only while Draw runs. Page size and window stay set to the page, so the
// caller must restore them, as PrintTo does afterwards.
void Post2DWindow::renderPage(QPainter& painter, const QRect& page, bool printing) {
    ensureCurrentCut();
    QtCanvas2D canvas(painter, page, viewFont_);
    view_.Printing2D = printing;
    // The page shows the whole picture whatever the mouse does meanwhile.
    view_.LeftButtonDown2D = view_.LeftButtonDownAndActive2D = false;
    view_.View.SetPageSize(page.width(), page.height());
    view_.View.SetWindow2D(printing);
    view_.ClearBusyFlags();
    view_.Draw(state_, diagnostics_, canvas);
    view_.Printing2D = false;
}

// Uses the wait cursor, and names the print job after the file's name alone, upper-cased:
// ".../wall.fnt" becomes "Post-2D - WALL.FNT ". The on-screen page size and window are restored
// whether or not the painter started.
void Post2DWindow::PrintTo(QPrinter& printer) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string name = std::filesystem::path(state_.Files.CurrentFileName).filename().string();
    printer.setDocName(QStringLiteral("Post-2D - %1 ").arg(QString::fromStdString(name).toUpper()));
    QPainter painter;
    if (painter.begin(&printer)) {
        const QRect page(0, 0, printer.width(), printer.height());
        renderPage(painter, page, true);
        // The legend of the field or the coloured arrows at the right edge of the page.
        const int width = page.width() / 8;
        if (legend_->isVisible())
            legend_->PaintOn(painter, QRect(page.right() - width, page.height() / 10, width, page.height() * 6 / 10));
        // The material legend keeps the proportions of its panel.
        if (solidLegend_->isVisible()) {
            const int height = page.height() * 6 / 10;
            // The panel's width is scaled by the same ratio as its height. A 150×400 panel printed
            // 3000 high is 1125 wide. std::max guards against a zero height. The panel sits left
            // of the temperature legend when that is shown.
            const int solidWidth = solidLegend_->width() * height / std::max(solidLegend_->height(), 1);
            const int right = legend_->isVisible() ? page.right() - width : page.right();
            solidLegend_->PaintOn(painter, QRect(right - solidWidth, page.height() / 10, solidWidth, height));
        }
        painter.end();
    } else {
        diagnostics_.Notify(platform::MessageKind::Error, "The printer could not be started.");
    }
    QGuiApplication::restoreOverrideCursor();
    view_.View.SetPageSize(area_->width(), area_->height());
    view_.View.SetWindow2D(false);
}

// Two dialogs in a row: first the print options, whose arrow row shows only while arrows are
// drawn, then the system print dialog on printer_. Cancelling either one prints nothing.
void Post2DWindow::Print1Click() {
    printDialog_->SetArrowsShown(view_.ShowArrows);
    if (printDialog_->exec() != QDialog::Accepted) return;
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(*printer_);
}

// The menu item's check state sets PreviewFrame. When it is on, the window leaves maximised state
// and its width becomes 0.8 of its height (900 high gives 720 wide), centred on the available
// screen including its frame. A fixed rectangle stands in when there is no screen. When it is off,
// nothing is resized. The view is redrawn in both cases.
void Post2DWindow::Printpreview1Click() {
    QAction* item = Action("Printpreview1");
    view_.PreviewFrame = item->isChecked();
    if (view_.PreviewFrame) {
        showNormal();
        const int newWidth = static_cast<int>(std::nearbyint(0.8 * height()));
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1400, 1000);
        // Centred with its frame, which stays on the screen and off the main menu bar.
        const QMargins frame = FrameMargins(this);
        const QSize outer(newWidth + frame.left() + frame.right(), height() + frame.top() + frame.bottom());
        const QRect placed = PlaceOnScreen(this, QRect(QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                                              screen.y() + (screen.height() - outer.height()) / 2),
                                                       QSize(newWidth, height())));
        // The dialogs that stood beside the view where it was do not cover its menus and
        // buttons where it is now.
        KeepDialogsBeside(placed);
        // Lets the move and resize take effect before the redraw.
        QCoreApplication::processEvents();
    }
    DrawView(RedrawCode);
}

// Grabs the union of the drawing area and whichever legends are visible, all in window
// coordinates, so any window content lying between them is in the image too.
QImage Post2DWindow::FormImage() {
    QRect rect = area_->geometry();
    if (legend_->isVisible()) rect = rect.united(legend_->geometry());
    if (solidLegend_->isVisible()) rect = rect.united(solidLegend_->geometry());
    return grab(rect).toImage();
}

// Copies the picture to the clipboard. The white-background question is asked only when the
// background is not already white; a yes redraws with command 52. The legend buttons are hidden so
// they stay out of the image, and bars are hidden only on a yes. Afterwards only the bars that
// were shown come back.
void Post2DWindow::CutThisClick() {
    if (!view_.WhiteBackground &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to have white background?",
                                platform::ButtonYes | platform::ButtonNo, platform::ButtonYes) == platform::ButtonYes)
        DrawView(52);
    legend_->RangeButtons()->hide();
    solidLegend_->LargerButton()->hide();
    solidLegend_->SmallerButton()->hide();
    const bool barShown = toolBar_->isVisible(), panelShown = toolPanel_->isVisible();
    if ((barShown || panelShown) &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to hide toolbars?",
                                platform::ButtonYes | platform::ButtonNo, platform::ButtonYes) == platform::ButtonYes) {
        toolBar_->hide();
        toolPanel_->hide();
    }
    // The window lays out and draws again without the bars before its image is taken.
    QCoreApplication::processEvents();
    QApplication::clipboard()->setImage(FormImage());
    if (barShown) toolBar_->show();
    if (panelShown) toolPanel_->show();
    legend_->RangeButtons()->show();
    solidLegend_->LargerButton()->show();
    solidLegend_->SmallerButton()->show();
}

// Draws with the given command and lets the drawing settle before the grab. A "png" suffix in any
// letter case saves PNG; any other suffix saves BMP. QSaveFile replaces the target only on commit,
// so a failed write leaves an existing file as it was. A write-protected file is refused before
// anything is opened.
bool Post2DWindow::SaveImageTo(const QString& fileName, int command) {
    DrawView(command);
    QCoreApplication::processEvents();
    const QImage image = FormImage();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const char* format = suffix == QLatin1String("png") ? "PNG" : "BMP";
    QSaveFile file(fileName);
    if (platform::IsWriteProtected(fileName.toStdString()) || !file.open(QIODevice::WriteOnly) ||
        !image.save(&file, format) || !file.commit()) {
        diagnostics_.Notify(platform::MessageKind::Error, "Could not write " + fileName.toStdString());
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// The white-background answer chooses command 52 instead of RedrawCode. A name without a suffix
// gets one from the chosen filter: "plot" with "PNG images" becomes "plot.png"; with the bitmap
// filter it becomes "plot.bmp".
void Post2DWindow::Saveimageasbitmap1Click() {
    int command = RedrawCode;
    if (!view_.WhiteBackground &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation, "Do you want to have white background?",
                                platform::ButtonYes | platform::ButtonNo, platform::ButtonYes) == platform::ButtonYes)
        command = 52;
    QString selected;
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save image as bitmap"), QString(),
                                                QStringLiteral("Bitmaps (*.bmp);;PNG images (*.png)"), &selected);
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty()) name += selected.startsWith(QLatin1String("PNG")) ? ".png" : ".bmp";
    SaveImageTo(name, command);
}

// Prints a grab of the whole window on a separate high-resolution printer, so the setup made on
// printer_ does not apply. The image is scaled to fit, keeping its proportions, at the top left:
// 1200×800 on a 4800×6600 page becomes 4800×3200.
void Post2DWindow::Printform1Click() {
    const QImage image = grab().toImage();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRect page(0, 0, printer.width(), printer.height());
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
}

}  // namespace fento::gui
