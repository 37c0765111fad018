#pragma once
// The temperature or heat-flux legend of the 2-D view: a header, up to 21 coloured bars with
// their values (lowest at the bottom), each band switched off by a left click (shown raised
// with "x") and all bands by a right or middle click.

#include <QWidget>

class QPainter;

#include "post/view2d/ColourField2D.h"

namespace fento::gui {

class TempLegend2D : public QWidget {
    Q_OBJECT
public:
    TempLegend2D(ColourField2D& field, QWidget* parent = nullptr);

    // Lays the bars out again for the present display, range and height.
    void Rebuild();
    int BarCount() const { return field_.Bands.BarCount2D; }
    // The bar under a point, 0 for none.
    int BarAt(QPoint point) const;
    QString Header() const;
    // Paints the legend into a rectangle of a painter's page (the widget, a printed page); the
    // layout scales with the rectangle's height.
    void PaintOn(QPainter& painter, const QRect& rect, bool withHeader = true) const;

    // The header button and the four range buttons at the foot.
    QWidget* RangeButtons() const { return rangeButtons_; }

signals:
    // Bands were switched (after the button's release).
    void BandsChanged();
    // A range button of the foot.
    void RangeButtonClicked(fento::RangeButton button);
    // The header: "Pick current range".
    void PickRangeClicked();
    // A click beside the bars: the scale options.
    void OptionsRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int barHeight() const;
    ColourField2D& field_;
    QWidget* rangeButtons_ = nullptr;
    bool bandsPending_ = false;  // bands switched by a press; the view draws on the release
};

}  // namespace fento::gui
