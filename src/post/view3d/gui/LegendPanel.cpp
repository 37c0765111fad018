/*
 * Paints one legend column from a LegendLayout held by value, and turns mouse presses into bar
 * hits. SetLayout replaces the layout, retitles the flat title button, shows or hides the panel
 * and schedules a repaint; paintEvent then draws each bar's fill, bevel, caption and one or two
 * labels. A press on a bar sets barPressed_, so the following release emits BarReleased. A press
 * elsewhere emits PanelPressed, and its release emits nothing.
 */
#include "post/view3d/gui/LegendPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "post/view3d/gui/QtCanvas3D.h"

namespace fento::gui {

LegendPanel::LegendPanel(QWidget* parent) : QWidget(parent), title_(new QPushButton(this)) {
    setAutoFillBackground(true);
    title_->setFlat(true);
    // The title is kept 2 px inside each edge: it is placed at x 2 and given the width minus 4,
    // both here and on every resize.
    title_->move(2, 2);
    QFont labels(QStringLiteral("Times New Roman"));
    labels.setPixelSize(13);
    setFont(labels);
}

void LegendPanel::SetLayout(const LegendLayout& layout) {
    layout_ = layout;
    title_->setText(QString::fromStdString(layout.Title));
    title_->resize(width() - 4, title_->sizeHint().height());
    setVisible(layout.Visible);
    update();
}

void LegendPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    title_->resize(width() - 4, title_->sizeHint().height());
}

int LegendPanel::BarAt(const QPoint& point) const {
    for (std::size_t n = 0; n < layout_.Bars.size(); ++n) {
        const LegendBar& bar = layout_.Bars[n];
        // Bars are tested in layout order and the first hit wins. The result is the index plus 1
        // so that 0 can mean no bar; for example, the third bar gives 3.
        if (QRect(bar.Left, bar.Top, bar.Width, bar.Height).contains(point)) return static_cast<int>(n) + 1;
    }
    return 0;
}

void LegendPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (const LegendBar& bar : layout_.Bars) {
        const QRect rect(bar.Left, bar.Top, bar.Width, bar.Height);
        painter.fillRect(rect, ColourOf(bar.Color));
        // A bevel: dark above and left when lowered (the band is on), light when raised.
        const QColor dark(64, 64, 64), light(255, 255, 255);
        // Top and left edges take one colour and bottom and right the other, so swapping them on
        // Lowered turns a raised bar into a pressed one.
        painter.setPen(bar.Lowered ? dark : light);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bar.Lowered ? light : dark);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        if (!bar.Caption.empty()) {
            painter.setPen(Qt::black);
            painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(bar.Caption));
        }
        painter.setPen(Qt::black);
        // drawText takes a baseline y, so adding the ascent puts the label's top at LabelTop.
        painter.drawText(LabelLeft, bar.LabelTop + metrics.ascent(), QString::fromStdString(bar.Label));
        if (bar.Label2Visible)
            painter.drawText(LabelLeft, bar.Label2Top + metrics.ascent(), QString::fromStdString(bar.Label2));
    }
}

void LegendPanel::mousePressEvent(QMouseEvent* event) {
    const int bar = BarAt(event->position().toPoint());
    // Recorded at the press so that the release, which may land off the bar, still knows whether a
    // bar press is being ended.
    barPressed_ = bar != 0;
    if (bar != 0) emit BarPressed(bar, event->button());
    else emit PanelPressed();
}

void LegendPanel::mouseReleaseEvent(QMouseEvent* event) {
    (void)event;
    if (barPressed_) emit BarReleased();
    barPressed_ = false;
}

}  // namespace fento::gui
