/*
 * Draws the colour legend beside the 2-D view, and lets a click switch colour bands off and on. It
 * shares the view's ColourField2D: it reads the display, scale and palette, and writes the band
 * switches and the bar count. After a click it emits BandsChanged, which the form answers with a
 * redraw. Bars are numbered from 1 at the bottom up to the bar count at the top; they start 30
 * pixels down and are each barHeight() tall.
 */
#include "post/gui/TempLegend2D.h"

#include <QMouseEvent>
#include <QPainter>

#include "post/PointReadout2D.h"
#include "post/gui/QtCanvas2D.h"

namespace fento::gui {

TempLegend2D::TempLegend2D(ColourField2D& field, QWidget* parent) : QWidget(parent), field_(field) {
    setObjectName(QStringLiteral("TempScalePanel"));
    setFont(QFont(QStringLiteral("Times New Roman"), 9));
    setMinimumWidth(95);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Click a bar to switch its band off or on; right click: all bands"));
}

QString TempLegend2D::Header() const {
    return field_.Display == Display2D::Temperature ? QStringLiteral("Temp [\u00B0C]")
                                                    : QStringLiteral("q [W/m\u00B2]");
}

void TempLegend2D::Rebuild() {
    // The bar count comes from the height left after 60 pixels, the label height, MaxBars2D and
    // the palette's colour count; the form calls this on show, on resize and on a change of
    // display.
    const int labelHeight = fontMetrics().height() - 4;
    field_.Bands.BarCount2D =
        LegendBarCount(height() - 60, labelHeight, MaxBars2D, field_.Scale.ColourCount);
    update();
}

// A bar is at least one pixel tall, and a bar count of 0 counts as 1, so BarAt never divides by
// zero.
int TempLegend2D::barHeight() const { return std::max((height() - 60) / std::max(BarCount(), 1), 1); }

int TempLegend2D::BarAt(QPoint point) const {
    const int n = BarCount(), h = barHeight();
    // Only the 20-pixel-wide bar column below the header counts; 0 means no bar. Example: n = 10,
    // h = 20 and y = 75 give fromTop 2, which is bar 8.
    if (point.x() < 2 || point.x() >= 22 || point.y() < 30) return 0;
    const int fromTop = (point.y() - 30) / h;
    return fromTop < n ? n - fromTop : 0;
}

void TempLegend2D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::black);
    p.drawText(QRect(2, 4, width() - 4, 20), Qt::AlignLeft | Qt::AlignVCenter, Header());
    const int n = BarCount(), h = barHeight();
    const bool temperature = field_.Display == Display2D::Temperature;
    const double min = temperature ? field_.Scale.TScaleMin : field_.Scale.QScaleMin;
    const double max = temperature ? field_.Scale.TScaleMax : field_.Scale.QScaleMax;
    const QFontMetrics metrics = fontMetrics();
    for (int b = 1; b <= n; ++b) {
        const QRect bar(2, (n - b) * h + 30, 20, h);
        const int entry = LegendBarColourIndex(b, n, field_.Scale.ColourCount);
        // A band that is off is drawn as a raised blank button marked x; AllBandsOn2D overrides
        // the switches of the single bands.
        const bool off = !field_.Bands.AllBandsOn2D && field_.Bands.Off[static_cast<std::size_t>(b)];
        if (off) {
            p.fillRect(bar, palette().button());
            p.setPen(Qt::white);
            p.drawLine(bar.topLeft(), bar.topRight());
            p.drawLine(bar.topLeft(), bar.bottomLeft());
            p.setPen(Qt::darkGray);
            p.drawLine(bar.bottomLeft(), bar.bottomRight());
            p.drawLine(bar.topRight(), bar.bottomRight());
            p.setPen(Qt::black);
            p.drawText(bar, Qt::AlignCenter, QStringLiteral("x"));
        } else {
            p.fillRect(bar, ToQColor(field_.Scale.Palette[static_cast<std::size_t>(entry)]));
            p.setPen(Qt::darkGray);
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        }
        // Labels run evenly from the scale minimum at bar 1 to the maximum at bar n. Example: min
        // 0, max 100 and n = 11 give 50 at bar 6.
        const double value = min + static_cast<double>(b - 1) / (n - 1) * (max - min);
        // The label is centred on its bar when the font fits; otherwise it starts 2 pixels above
        // the bar.
        const int top = metrics.height() < h ? (h - metrics.height()) / 2 + (n - b) * h + 30 : (n - b) * h + 28;
        p.setPen(Qt::black);
        p.drawText(QRect(25, top, width() - 27, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(NumberText2D(value)));
    }
}

void TempLegend2D::mousePressEvent(QMouseEvent* event) {
    // Clicks are ignored while a drawing runs.
    if (field_.DrawBusy2D) return;
    const int b = BarAt(event->position().toPoint());
    if (b == 0) return;
    // A left click switches that bar; any other button switches all bands.
    if (event->button() == Qt::LeftButton) field_.Bands.Toggle(b);
    else field_.Bands.ToggleAll();
    update();
    emit BandsChanged();
}

}  // namespace fento::gui
