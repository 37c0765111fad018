/*
 * Builds and paints the printed report. BuildReport runs ReportOptions and CollectSources through
 * BuildReportContent, then stamps the time and takes pictures of the 3-D and 2-D windows.
 * PaintReport measures the report fonts on the target device, lets PaginateReport place items in
 * millimetres and paints them page by page. The same PaintReport serves the print preview, which
 * calls it on each paint request, and ExportPdf. content_, stamp_ and the two pictures are shared
 * by these calls, so BuildReport must run before any painting.
 */
#include "post/gui/ReportWindow.h"
#include "platform/FileIO.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

#include "core/gui/WindowDirectory.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/gui/PrintPreviewSize.h"
#include "post/gui/ReportOptionsWindow.h"
#include "post/probes/gui/SetsWindow.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "preproc/drawing/DrawingRenderer.h"
#include "preproc/materials/MaterialTableMemo.h"
#include "preproc/drawing/ViewSwitch.h"
#include "preproc/drawing/gui/QtDrawingPainter.h"
#include "shell/messages/gui/ProjectNotesWindow.h"

namespace fento::gui {

namespace {

// Empty text gives no lines, not one empty line. Otherwise it splits at '\n' and drops '\r':
// "a\r\nb" gives "a" and "b". A trailing newline leaves a final empty line.
std::vector<std::string> Lines(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString clean = line;
        clean.remove(QLatin1Char('\r'));
        lines.push_back(clean.toStdString());
    }
    return lines;
}

// The report's fonts: labels and titles in a sans-serif face, the texts fixed-pitch, since
// they are aligned in columns (sizes at 96 pixels per inch: title 16 px, labels 13 px, texts
// 12 px).
QFont ReportFontOf(ReportFont kind) {
    if (kind == ReportFont::Memo) {
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPointSizeF(9);
        return font;
    }
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kind == ReportFont::Title ? 12 : 9.75);
    font.setBold(kind == ReportFont::Title);
    return font;
}

// The line heights and the fixed-pitch width of the fonts on device, mm.
ReportPageGeometry MeasuredPage(QPaintDevice& device) {
    // Converts pixels to millimetres at the device's vertical resolution: at 96 dpi one pixel is
    // about 0.265 mm.
    const double mmPerPixel = 25.4 / device.logicalDpiY();
    const auto height = [&](ReportFont kind) { return QFontMetricsF(ReportFontOf(kind), &device).lineSpacing() * mmPerPixel; };
    ReportPageGeometry page;
    // Title and label lines get 20% and 15% extra height; text lines are set at the font's own
    // spacing.
    page.TitleLineHeight = height(ReportFont::Title) * 1.2;
    page.LabelLineHeight = height(ReportFont::Label) * 1.15;
    page.MemoLineHeight = height(ReportFont::Memo);
    // The advance of '0' in the fixed-pitch font is the width of one text column, taken at the
    // horizontal resolution.
    page.MemoCharWidth = QFontMetricsF(ReportFontOf(ReportFont::Memo), &device).horizontalAdvance(QLatin1Char('0')) *
                         25.4 / device.logicalDpiX();
    return page;
}

// Hides the named children of window while a picture of it is taken, and shows them again.
class HiddenForPicture {
public:
    HiddenForPicture(QWidget* window, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (auto* child = window->findChild<QWidget*>(QString::fromLatin1(name)); child && child->isVisible()) {
                child->hide();
                hidden_.push_back(child);
            }
        // Twice, so that the window lays itself out and repaints without them.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    ~HiddenForPicture() {
        for (QWidget* child : hidden_) child->show();
    }

private:
    std::vector<QWidget*> hidden_;
};

}  // namespace

// options may be null; BuildReport then uses a default-constructed ReportOptions.
ReportWindow::ReportWindow(State& state, PreprocModel& preproc, platform::Diagnostics& diagnostics,
                 const WindowDirectory& windows, ReportOptionsWindow* options, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), preproc_(preproc), diagnostics_(diagnostics), windows_(windows),
      options_(options) {
    setObjectName(QStringLiteral("QRForm"));
    setWindowTitle(QStringLiteral("QRForm"));
}

ReportSources ReportWindow::CollectSources() const {
    ReportSources sources;
    // A problem drawn over an opened text file is not that file: no save time of it is shown.
    const bool reportsCurrentFile = ReportedFileName(state_) == state_.Files.CurrentFileName;
    const QFileInfo file(QString::fromStdString(state_.Files.CurrentFileName));
    if (reportsCurrentFile && file.exists()) {
        const QDateTime saved = file.lastModified();
        sources.SavedTimeText = (QLocale().toString(saved.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                 QLocale().toString(saved.time(), QLocale::LongFormat))
                                    .toStdString();
    }
    // Each source is filled only when its window is found, and is otherwise left empty.
    if (auto* notes = qobject_cast<ProjectNotesWindow*>(windows_.Find(QStringLiteral("NotesForm"))))
        sources.Notes = Lines(notes->NotesText());
    if (auto* sets = qobject_cast<SetsWindow*>(windows_.Find(QStringLiteral("Setsform")))) {
        // The sets window writes its text first, so the report reads the sets as they are now.
        sets->WriteSetsText();
        sources.SetsText = Lines(sets->Text());
    }
    if (QWidget* autoMesh = windows_.Find(QStringLiteral("CENForm")))
        if (auto* memo = autoMesh->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            sources.AutoMeshText = Lines(memo->toPlainText());
    const DrawingContent& drawing = preproc_.Document().Content();
    sources.MaterialTable = FillMaterialTableMemo(drawing, preproc_.Materials());
    // A problem typed as text has no drawing: its own boxes name the materials (once its text
    // is read; before that the boxes are those of the problem before).
    if (sources.MaterialTable.size() <= 2 && !state_.Input.TextAheadOfTables)
        sources.MaterialTable = ProblemMaterialTable(state_.Problem);
    // The extent is set only for a drawing with objects and bounds: width Right − Left, height
    // Bottom − Top.
    if (drawing.HasObjects())
        if (const auto bounds = DrawingExtents(drawing))
            sources.DrawingExtent = {{static_cast<double>(bounds->Right - bounds->Left),
                                      static_cast<double>(bounds->Bottom - bounds->Top)}};
    return sources;
}

QImage ReportWindow::PostWindowImage() {
    auto* form = qobject_cast<Post3DWindow*>(windows_.Find(QStringLiteral("Postform")));
    // With no window or no picture the result is a null image, which the paginator gets as a 0 × 0
    // picture.
    if (!form || form->Image().isNull()) return {};
    // The controls come back when hidden is destroyed, after WindowImage has returned its copy.
    HiddenForPicture hidden(form, {"Increasebtn", "Decreasebtn", "ScaleupBtn", "Scaledownbtn", "ToolPanel"});
    return form->WindowImage();
}

QImage ReportWindow::Post2DWindowImage() {
    auto* form = qobject_cast<Post2DWindow*>(windows_.Find(QStringLiteral("Q7post2dForm")));
    if (!form || form->Area()->Image.isNull()) return {};
    const QImage& view = form->Area()->Image;
    TempLegend2D* legend = form->Legend();
    // Without a visible legend the view's image is returned as it is, with no controls hidden.
    if (!legend || !legend->isVisible()) return view;
    // The scale's range buttons are for the screen, not for paper.
    const HiddenForPicture hidden(form, {"Increasebtn", "Decreasebtn", "scaleupbtn", "ScaleDownBtn", "pilpanel"});
    const QImage scale = legend->grab().toImage();
    // The legend is placed to the right of the view on white. A 600 × 400 view and an 80 × 500
    // legend give 680 × 500.
    QImage image(view.width() + scale.width(), std::max(view.height(), scale.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, view);
    painter.drawImage(view.width(), 0, scale);
    return image;
}

void ReportWindow::BuildReport() {
    const ReportOptions options = options_ ? options_->Options() : ReportOptions{};
    // The content is rebuilt on each call, so a preview opened later reflects options changed
    // meanwhile.
    content_ = BuildReportContent(state_, options, CollectSources());
    const QDateTime now = QDateTime::currentDateTime();
    stamp_.Generated = (QLocale().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        QLocale().toString(now.time(), QLocale::LongFormat))
                           .toStdString();
    // Lets pending events run before the other windows are pictured.
    QApplication::processEvents();
    picture3D_ = options.Post3D ? PostWindowImage() : QImage();
    picture2D_ = options.Post2D ? Post2DWindowImage() : QImage();
}

void ReportWindow::PaintDrawing(QPainter& painter, const QRectF& rect) {
    // The drawing is fitted into a band 800 pixels wide, scaled up to the device's.
    constexpr int BandWidth = 800;
    // The device's rectangle is mapped onto an 800-wide band. A rect 2362 dots wide gives a scale
    // of about 2.95, and the band's height is the rect's height divided by it, at least 1.
    const double scale = rect.width() / BandWidth;
    DrawingViewport viewport;
    viewport.SetSize(BandWidth, std::max(1, static_cast<int>(rect.height() / scale)));
    // Without bounds the viewport is left unfitted.
    if (const auto bounds = DrawingExtents(preproc_.Document().Content())) viewport.Fit(*bounds);
    // save and restore keep the clip, transform and font from reaching the items painted after the
    // drawing.
    painter.save();
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    // The labels (boundary-condition numbers, texts) keep the size they have beside the
    // drawing on the screen: a font in pixels of the band, not the report's fonts in points,
    // which the band's scale would enlarge once more.
    QFont labelFont = QApplication::font();
    // The pixel size is taken from the actual application font and kept at 1 or more.
    labelFont.setPixelSize(std::max(QFontInfo(QApplication::font()).pixelSize(), 1));
    painter.setFont(labelFont);
    QtDrawingPainter canvas(painter, viewport.Width(), viewport.Height());
    RenderDrawing(preproc_, viewport, canvas);
    painter.restore();
}

bool ReportWindow::PaintReport(QPagedPaintDevice& device) {
    // A4 portrait with zero margins, so the paginator's millimetres are measured from the paper's
    // corner.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    // When the device cannot be painted on, false is returned before pages_ is touched.
    if (!painter.begin(&device)) return false;
    const ReportPageGeometry page = MeasuredPage(device);
    // The layout is redone on every paint, because line heights come from the device's resolution;
    // pages_ therefore holds the last device's layout.
    pages_ = PaginateReport(content_, page, stamp_, ReportPictureSize(picture3D_.width(), picture3D_.height()),
                            ReportPictureSize(picture2D_.width(), picture2D_.height()));
    // Dots per millimetre: at 300 dpi about 11.81, so an item 10 mm wide is about 118 dots.
    const double dotsX = device.logicalDpiX() / 25.4, dotsY = device.logicalDpiY() / 25.4;
    const auto rectOf = [&](const ReportItem& item) {
        return QRectF(item.X * dotsX, item.Y * dotsY, item.Width * dotsX, item.Height * dotsY);
    };
    for (std::size_t n = 0; n < pages_.size(); ++n) {
        // A new page is started between pages, never before the first.
        if (n > 0) device.newPage();
        for (const ReportItem& item : pages_[n].Items) {
            const QRectF rect = rectOf(item);
            switch (item.Kind) {
                case ReportItemKind::Text:
                    painter.setFont(ReportFontOf(item.Font));
                    // Fixed-pitch texts are painted in dark blue, all others in black.
                    painter.setPen(item.Font == ReportFont::Memo ? QColor(0, 0, 128) : QColor(Qt::black));
                    painter.drawText(rect, Qt::TextSingleLine | Qt::AlignVCenter | (item.AlignRight ? Qt::AlignRight : Qt::AlignLeft),
                                     QString::fromStdString(item.Text));
                    break;
                case ReportItemKind::Rule:
                    painter.setPen(QPen(Qt::black, 0.25 * dotsY));
                    painter.drawLine(rect.topLeft(), rect.topRight());
                    break;
                case ReportItemKind::Geometry: PaintDrawing(painter, rect); break;
                case ReportItemKind::Picture3D: painter.drawImage(rect, picture3D_); break;
                case ReportItemKind::Picture2D: painter.drawImage(rect, picture2D_); break;
            }
        }
    }
    return painter.end();
}

bool ReportWindow::ExportPdf(const QString& path) {
    // A write-protected target returns false before any file is opened.
    if (platform::IsWriteProtected(path.toStdString())) return false;
    // QSaveFile writes to a separate file and replaces the target only on commit; cancelWriting
    // discards what was written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter writer(&file);
        // The PDF is laid out at 300 dpi, so fonts are measured at that resolution.
        writer.setResolution(300);
        writer.setTitle(QString::fromStdString(content_.Title));
        writer.setCreator(QString::fromStdString(content_.FooterLabel));
        if (!PaintReport(writer)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

void ReportWindow::SavePdfFromPreview(QWidget* preview) {
    // DialogOpen is 1 only while the file dialog runs.
    state_.Flags.DialogOpen = 1;
    QString path = QFileDialog::getSaveFileName(preview, QStringLiteral("Save report as PDF"),
                                                QString::fromStdString(state_.Files.StartDir),
                                                QStringLiteral("PDF (*.pdf)"));
    state_.Flags.DialogOpen = 0;
    if (path.isEmpty()) return;
    // ".pdf" is added unless the name already ends with it in any case: "report" becomes
    // "report.pdf", "report.PDF" stays.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (!ExportPdf(path))
        diagnostics_.Notify(platform::MessageKind::Error, "The report could not be written to " + path.toStdString());
}

void ReportWindow::Previewreport1Click() {
    // The busy cursor covers building and setting up the preview and is restored before the
    // preview runs.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    BuildReport();
    QApplication::processEvents();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Report"));
    QPrintPreviewDialog preview(&printer, parentWidget(), Qt::Window);
    preview.setWindowTitle(QStringLiteral("Report"));
    SizePrintPreview(preview);
    // The preview asks again whenever it repaints, so PaintReport runs once per request.
    // setFullPage lets the zero margins reach the paper's edge.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        target->setFullPage(true);
        PaintReport(*target);
    });
    // The save action is added to the first tool bar found in the preview; without one there is no
    // PDF button.
    if (auto* tools = preview.findChild<QToolBar*>()) {
        tools->addSeparator();
        QAction* save = tools->addAction(QStringLiteral("Save as PDF..."));
        save->setObjectName(QStringLiteral("SavePdf"));
        // preview is captured by reference; it lives until exec returns in this function.
        connect(save, &QAction::triggered, &preview, [this, &preview] { SavePdfFromPreview(&preview); });
    }
    QApplication::restoreOverrideCursor();
    // Emitted before exec, so receivers can reach the dialog while it is open.
    emit PreviewOpened(&preview);
    state_.Flags.DialogOpen = 1;
    preview.exec();
    state_.Flags.DialogOpen = 0;
}

}  // namespace fento::gui
