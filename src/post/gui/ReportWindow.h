#pragma once
// The printed report: filled just before each preview from the report options, the present
// state and the other windows (sets text, project notes, automatic-mesh text, the pre-processor
// drawing and material table, the pictures of the 3-D and 2-D windows), laid out on A4 pages by
// the paginator and painted onto a printer or a PDF file. "Report preview" shows it in a
// print-preview window, from which it is printed or saved as PDF. The form itself is never
// shown.

#include <QImage>
#include <QWidget>

#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"
#include "shell/report/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;
class QPrintPreviewDialog;

namespace fento::gui {

class ReportOptionsWindow;
class WindowDirectory;

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    ReportWindow(State& state, PreprocModel& preproc, platform::Diagnostics& diagnostics,
            const WindowDirectory& windows, ReportOptionsWindow* options, QWidget* parent = nullptr);

    // "Report preview": builds the report and shows it until the preview window is closed.
    Q_INVOKABLE void Previewreport1Click();
    // BuildReport: the content and the pictures from the options and the present state.
    void BuildReport();
    // Lays the report out for device (A4, no margins of its own) and paints every page; false
    // when the device cannot be painted on.
    bool PaintReport(QPagedPaintDevice& device);
    // Builds the report and writes it as a PDF file, replacing the file only when the whole
    // report was written.
    bool ExportPdf(const QString& path);

    const ReportContent& Content() const { return content_; }
    const std::vector<ReportPage>& Pages() const { return pages_; }
    const QImage& Picture3D() const { return picture3D_; }
    const QImage& Picture2D() const { return picture2D_; }

signals:
    // The preview window is open (before it runs its own event loop).
    void PreviewOpened(QPrintPreviewDialog* preview);

private:
    ReportSources CollectSources() const;
    QImage PostWindowImage();
    QImage Post2DWindowImage();
    void PaintDrawing(QPainter& painter, const QRectF& rect);
    void SavePdfFromPreview(QWidget* preview);

    State& state_;
    PreprocModel& preproc_;
    platform::Diagnostics& diagnostics_;
    const WindowDirectory& windows_;
    ReportOptionsWindow* options_;
    ReportContent content_;
    ReportStamp stamp_;
    QImage picture3D_, picture2D_;
    std::vector<ReportPage> pages_;
};

}  // namespace fento::gui
