/*
 * Carries out the chart windows' shared File commands and their helpers. Each dialog runs inside a
 * DialogOpenScope on the shared State, so the state marks a dialog as open only while it shows.
 * SVG export and print preview both draw the widget through its own render into a painter. The
 * preview scales the widget onto the page with PaintWidgetOnPage, and whitePanel brackets the
 * preview so the chart's usual panel returns once it closes.
 */
#include "post/gui/ChartWindowCommands.h"

#include <QAction>
#include <QChart>
#include <QFileDialog>
#include <QLinearGradient>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>

#include "core/DialogOpenScope.h"
#include "core/State.h"
#include "post/gui/PrintPreviewSize.h"

namespace fento::gui {

void PaintChartBackground(QChart& chart, bool bluePanel) {
    constexpr int PanelColor = 16744448;  // the gradient's end colour, 0x00BBGGRR
    if (bluePanel) {
        QLinearGradient gradient(0, 0, 0, 1);
        // Bounding mode makes (0,0)-(0,1) span the chart's own height, so the gradient runs top to
        // bottom at any chart size.
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, FromBgr(PanelColor));
        chart.setBackgroundBrush(gradient);
    } else {
        chart.setBackgroundBrush(Qt::white);
    }
    chart.setPlotAreaBackgroundBrush(Qt::white);
    chart.setPlotAreaBackgroundVisible(true);
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, bool checkable, bool checked) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

void SaveWidgetAsSvg(QWidget& owner, QWidget& view, State& state) {
    QString name;
    {
        const DialogOpenScope dialog(state);
        name = QFileDialog::getSaveFileName(&owner, QString(), QString::fromStdString(state.Files.StartDir),
                                            QStringLiteral("Scalable vector graphics (*.svg)"));
    }
    if (name.isEmpty()) return;
    // The check ignores case, so "Plot.SVG" is kept as it is rather than becoming "Plot.SVG.svg".
    if (!name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) name += QStringLiteral(".svg");
    QSvgGenerator svg;
    svg.setFileName(name);
    svg.setSize(view.size());
    svg.setViewBox(view.rect());
    QPainter painter(&svg);
    view.render(&painter);
}

void PaintWidgetOnPage(QPainter& painter, QWidget& view, const QRectF& page) {
    if (view.width() <= 0 || view.height() <= 0 || page.isEmpty()) return;
    // The smaller ratio makes both sides fit: a 400x400 view on a 1600x800 page gives ratios 4 and
    // 2, so the scale is 2, the drawing is 800 wide and it is offset (1600-800)/2 = 400.
    const double scale = std::min(page.width() / view.width(), page.height() / view.height());
    painter.save();
    painter.translate(page.left() + (page.width() - view.width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    view.render(&painter);
    painter.restore();
}

void PreviewWidgetPrint(QWidget& owner, QWidget& view, State& state, QPageLayout::Orientation orientation,
                        const std::function<void(bool)>& whitePanel) {
    const DialogOpenScope dialog(state);
    whitePanel(true);
    QPrinter printer;
    printer.setPageOrientation(orientation);
    QPrintPreviewDialog preview(&printer, &owner);
    SizePrintPreview(preview);
    // Capturing view by reference holds because exec blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &owner, [&view](QPrinter* target) {
        QPainter painter(target);
        PaintWidgetOnPage(painter, view, QRectF(0, 0, target->width(), target->height()));
    });
    preview.exec();
    whitePanel(false);
}

void RunPageSetup(QWidget& owner, State& state) {
    const DialogOpenScope dialog(state);
    QPrinter printer;
    QPageSetupDialog setup(&printer, &owner);
    setup.exec();
}

}  // namespace fento::gui
