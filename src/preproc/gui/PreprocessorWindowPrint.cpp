// The pre-processor's printout: the drawing on one page, with the printing window showing the
// progress and its "Abort".

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <algorithm>

#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/drawing/RecordedDrawing.h"
#include "preproc/drawing/ViewSwitch.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "shell/report/gui/PrintProgressWindow.h"

namespace fento::gui {

namespace {

// Primitives played onto the printer between two looks at "Abort".
constexpr std::size_t PrimitivesPerPart = 200;

// While it lives, the printing window is shown above the program and is the only window that
// takes input, so that nothing changes the drawing or the printer while the page is painted;
// a second after it ends the window goes, and until then it keeps the input.
class PrintingWindowScope {
public:
    PrintingWindowScope(PrintProgressWindow* window, QTimer* hideTimer, const QString& printer)
        : window_(window), hideTimer_(hideTimer) {
        if (!window_) return;
        hideTimer_->stop();
        // Modality changes only while the window is hidden. It stays modal until it goes: a window
        // hidden and shown again at once may never come back under some window managers.
        if (window_->windowModality() != Qt::ApplicationModal) {
            window_->hide();
            window_->setWindowModality(Qt::ApplicationModal);
        }
        window_->SetDocument(QStringLiteral("Drawing"), printer);
        window_->SetProgress(0, QStringLiteral("Page 1"));
        window_->show();
        window_->raise();
    }
    ~PrintingWindowScope() {
        if (window_) hideTimer_->start();
    }
    PrintingWindowScope(const PrintingWindowScope&) = delete;
    PrintingWindowScope& operator=(const PrintingWindowScope&) = delete;

private:
    PrintProgressWindow* window_;
    QTimer* hideTimer_;
};

QString PrinterText(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName();
    return printer.printerName();
}

}  // namespace

bool PreprocessorWindow::PrintDrawing(QPrinter& printer) {
    if (!printTimer_) {
        printTimer_ = new QTimer(this);
        printTimer_->setSingleShot(true);
        printTimer_->setInterval(1000);
        connect(printTimer_, &QTimer::timeout, this, [this] {
            if (!printDlg_) return;
            // The printout was asked for here: the input comes back here, not to whichever
            // window the window manager takes next.
            const bool active = printDlg_->isActiveWindow();
            printDlg_->hide();
            if (active && isVisible()) {
                raise();
                activateWindow();
            }
        });
    }
    state_.Shell.PrintAbortRequested = 0;
    const PrintingWindowScope window(printDlg_, printTimer_, PrinterText(printer));
    printer.setFullPage(true);
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The drawing fitted into a page of 800 pixels' width, scaled up to the printer's.
    constexpr int PageWidth = 800;
    const double scale = static_cast<double>(page.width()) / PageWidth;
    DrawingViewport viewport;
    viewport.SetSize(PageWidth, static_cast<int>(page.height() / scale));
    if (const auto bounds = DrawingExtents(model_.Document().Content())) viewport.Fit(*bounds);
    RecordedDrawing drawing;
    RenderDrawing(model_, viewport, drawing, cdDrawbox1->Options());

    painter.scale(scale, scale);
    QtDrawingPainter canvas(painter, viewport.Width(), viewport.Height());
    bool aborted = false;
    for (std::size_t from = 0; from < drawing.Count(); from += PrimitivesPerPart) {
        if (printDlg_) {
            printDlg_->SetProgress(static_cast<int>(from * 100 / drawing.Count()), QStringLiteral("Page 1"));
            // The window paints, and a press on "Abort" comes through.
            QCoreApplication::processEvents();
        }
        if (state_.Shell.PrintAbortRequested) {
            aborted = true;
            break;
        }
        drawing.Play(canvas, from, std::min(drawing.Count(), from + PrimitivesPerPart));
    }
    if (aborted) {
        printer.abort();
        painter.end();
        // A half page in a file is no printout of the drawing.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        if (printDlg_) printDlg_->SetProgress(0, QStringLiteral("Aborted"));
        return false;
    }
    painter.end();
    if (printDlg_) printDlg_->SetProgress(100, QStringLiteral("Page 1"));
    return true;
}

void PreprocessorWindow::Print1Click() {
    if (printer_) {
        PrintDrawing(*printer_);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // No printer on this machine: the drawing goes to a PDF file.
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF"), QString(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    PrintDrawing(printer);
}

}  // namespace fento::gui
