/*
 * Shows the temperature or heat-flux legend panel and shares a ColourField2D with the view.
 * Rebuild writes BarCount2D into it, clicks on bars toggle its band flags, and signals carry the
 * header, range buttons, options and band changes to the window. Bars are 20 pixels wide from x =
 * 2 and start 30 pixels down, with 60 pixels in all reserved for the header and the range buttons.
 * PaintOn draws the same picture into the widget or onto a printed page.
 */
#include "post/view2d/gui/TempLegend2D.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "post/view2d/PointReadout2D.h"
#include "post/view2d/gui/QtCanvas2D.h"

namespace fento::gui {

TempLegend2D::TempLegend2D(ColourField2D& field, QWidget* parent) : QWidget(parent), field_(field) {
    setObjectName(QStringLiteral("TempScalePanel"));
    setFont(QFont(QStringLiteral("Times New Roman"), 9));
    // With a 15-pixel font line the minimum height is 105.
    setMinimumWidth(95);
    // The header, three bars and the range buttons.
    setMinimumHeight(60 + 3 * fontMetrics().height());
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Click a bar to switch its band off or on; right click: all bands"));
    auto* header = new QToolButton(this);
    header->setObjectName(QStringLiteral("TempLabelbtn"));
    header->setToolTip(QStringLiteral("Pick current range"));
    header->setAutoRaise(true);
    header->setGeometry(2, 4, 90, 20);
    header->setFocusPolicy(Qt::NoFocus);
    connect(header, &QToolButton::clicked, this, &TempLegend2D::PickRangeClicked);
    rangeButtons_ = new QWidget(this);
    auto* row = new QHBoxLayout(rangeButtons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Each entry gives a button its object name, its text and the RangeButton value its click
    // emits.
    const struct {
        const char* name;
        const char* text;
        RangeButton button;
    } ranges[] = {{"Increasebtn", "<>", RangeButton::Increase},
                  {"Decreasebtn", "><", RangeButton::Decrease},
                  {"scaleupbtn", "+", RangeButton::ScaleUp},
                  {"ScaleDownBtn", "-", RangeButton::ScaleDown}};
    for (const auto& r : ranges) {
        auto* tool = new QToolButton(rangeButtons_);
        tool->setObjectName(QString::fromLatin1(r.name));
        tool->setText(QString::fromLatin1(r.text));
        tool->setFocusPolicy(Qt::NoFocus);
        row->addWidget(tool);
        const RangeButton button = r.button;
        connect(tool, &QToolButton::clicked, this, [this, button] { emit RangeButtonClicked(button); });
    }
}

// The range buttons fill a 24-pixel row two pixels above the bottom, then the header and bar count
// follow the new size.
void TempLegend2D::resizeEvent(QResizeEvent*) {
    rangeButtons_->setGeometry(2, height() - 26, width() - 4, 24);
    if (auto* header = findChild<QToolButton*>(QStringLiteral("TempLabelbtn"))) header->setText(Header());
    Rebuild();
}

// Any display other than Temperature is labelled as heat flux.
QString TempLegend2D::Header() const {
    return field_.Display == Display2D::Temperature ? QStringLiteral("Temp [\u00B0C]")
                                                    : QStringLiteral("q [W/m\u00B2]");
}

// The bar count comes from the height left after the 60 reserved pixels, a label height 4 less
// than a font line, a maximum clamped to 2..MaxBars2D, and the palette's colour count. The result
// is stored in the shared field.
void TempLegend2D::Rebuild() {
    if (auto* header = findChild<QToolButton*>(QStringLiteral("TempLabelbtn"))) header->setText(Header());
    const int labelHeight = fontMetrics().height() - 4;
    field_.Bands.BarCount2D =
        LegendBarCount(height() - 60, labelHeight, std::clamp(field_.LegendMaxBars, 2, MaxBars2D), field_.Scale.ColourCount);
    update();
}

// An equal share of the bar height, never below 1: 460 high with 10 bars gives 40.
int TempLegend2D::barHeight() const { return std::max((height() - 60) / std::max(BarCount(), 1), 1); }

// Bars are numbered from 1 at the bottom. With h = 40 and n = 10, y = 75 gives fromTop 1 and bar
// 9. Anything left or right of the bar column, above y = 30 or below the last bar gives 0.
int TempLegend2D::BarAt(QPoint point) const {
    const int n = BarCount(), h = barHeight();
    if (point.x() < 2 || point.x() >= 22 || point.y() < 30) return 0;
    const int fromTop = (point.y() - 30) / h;
    return fromTop < n ? n - fromTop : 0;
}

void TempLegend2D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    PaintOn(p, rect(), false);  // the header is a button here
}

void TempLegend2D::PaintOn(QPainter& p, const QRect& area, bool withHeader) const {
    // The smaller of the two ratios: the text keeps to the area's width whatever the panel's
    // height (a tool panel shown above the view makes the panel low, the printed page does not
    // change), and the bars share the area's height.
    const double s = std::min(static_cast<double>(area.width()) / std::max(width(), 1),
                              static_cast<double>(area.height()) / std::max(height(), 1));
    auto scaled = [s](double v) { return static_cast<int>(std::lround(v * s)); };
    p.save();
    p.setBrush(Qt::NoBrush);
    QFont legendFont = font();
    // The legend font is a font line less 3, scaled and set in pixels, never below 1.
    legendFont.setPixelSize(std::max(scaled(QFontMetrics(font()).height() - 3), 1));
    p.setFont(legendFont);
    const QFontMetrics metrics(legendFont, p.device());
    p.setPen(Qt::black);
    if (withHeader)
        p.drawText(QRect(area.x() + scaled(2), area.y() + scaled(4), area.width() - scaled(4), scaled(20)),
                   Qt::AlignLeft | Qt::AlignVCenter, Header());
    const int n = BarCount();
    const int h = std::max((area.height() - scaled(60)) / std::max(n, 1), 1);
    const bool temperature = field_.Display == Display2D::Temperature;
    const double min = temperature ? field_.Scale.TScaleMin : field_.Scale.QScaleMin;
    const double max = temperature ? field_.Scale.TScaleMax : field_.Scale.QScaleMax;
    const int top0 = area.y() + scaled(30), left = area.x() + scaled(2), barWidth = scaled(20);
    // Bars lower than a line of text are labelled every few bars, from the lowest, and the
    // highest always: no label is written over another.
    const int labelStep = std::max(1, (metrics.height() + h - 1) / h);
    const auto labelled = [n, labelStep](int b) {
        return b == n || ((b - 1) % labelStep == 0 && n - b >= labelStep);
    };
    for (int b = 1; b <= n; ++b) {
        const QRect bar(left, (n - b) * h + top0, barWidth, h);
        const int entry = LegendBarColourIndex(b, n, field_.Scale.ColourCount);
        // Off indexes the same 1-based bar numbers; AllBandsOn2D overrides every flag.
        const bool off = !field_.Bands.AllBandsOn2D && field_.Bands.Off[static_cast<std::size_t>(b)];
        // An off band is drawn as a raised grey button marked "x" instead of its colour.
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
        if (!labelled(b)) continue;
        // Values are spaced evenly from min at bar 1 to max at bar n: min 0, max 20, n 5 gives 10
        // at bar 3.
        const double value = min + static_cast<double>(b - 1) / (n - 1) * (max - min);
        // A label is centred on a bar taller than the text; otherwise it starts 2 scaled pixels
        // above the bar's top.
        const int labelTop = metrics.height() < h ? (h - metrics.height()) / 2 + (n - b) * h + top0
                                                  : (n - b) * h + top0 - scaled(2);
        p.setPen(Qt::black);
        p.drawText(QRect(area.x() + scaled(25), labelTop, area.width() - scaled(27), metrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(NumberText2D(value)));
    }
    p.restore();
}

// Ignored while DrawBusy2D is set. A press off the bars asks for options. A left press toggles
// that band; any other button toggles all bands.
void TempLegend2D::mousePressEvent(QMouseEvent* event) {
    if (field_.DrawBusy2D) return;
    const int b = BarAt(event->position().toPoint());
    if (b == 0) {
        emit OptionsRequested();
        return;
    }
    if (event->button() == Qt::LeftButton) field_.Bands.Toggle(b);
    else field_.Bands.ToggleAll();
    update();
    // While the button is held the view would draw only its quick layers: the field follows
    // the release.
    bandsPending_ = true;
}

// BandsChanged is emitted only on the release that follows a toggling press.
void TempLegend2D::mouseReleaseEvent(QMouseEvent*) {
    if (!bandsPending_) return;
    bandsPending_ = false;
    emit BandsChanged();
}

}  // namespace fento::gui
