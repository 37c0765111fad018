#pragma once
// The material legend of the 2-D view (SolidScalePanel): a title (SolidLabel), one coloured
// bar per material of the cut with its name, conductivity or heat capacity beside it (entry
// 1 at the top), and the buttons "<" (larger) and ">" (smaller) at the foot, which widen or
// narrow the panel by 10 pixels. A click on the panel opens the material dialog.

#include <QWidget>

#include "post/view2d/MaterialLegend2D.h"

class QLabel;
class QPainter;
class QToolButton;

namespace fento::gui {

class SolidLegend2D : public QWidget {
    Q_OBJECT
public:
    // legend and colours are the view's; the panel reads them when it lays itself out.
    SolidLegend2D(const MaterialLegend2D& legend, const std::array<Colour, 16>& colours,
                  QWidget* parent = nullptr);

    static constexpr int DefaultWidth = 150, MinimumWidth = 60, MaximumWidth = 600;

    // Lays the entries out again from the legend and the panel's height.
    void Rebuild();
    const MaterialLegendLayout2D& Layout() const { return layout_; }
    QString Title() const;
    // Height of a label, from which the layout spaces the entries.
    int LabelHeight() const;
    // Paints the bars and labels into a rectangle of a painter's page (the widget, a printed
    // page); the layout scales with the rectangle's height.
    void PaintOn(QPainter& painter, const QRect& rect, bool withTitle = true) const;
    // "<" and ">": the panel 10 pixels wider or narrower.
    void Widen(int pixels);

    QToolButton* LargerButton() const { return larger_; }
    QToolButton* SmallerButton() const { return smaller_; }

signals:
    // A click on the panel or on a label: the material dialog.
    void OptionsRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    const MaterialLegend2D& legend_;
    const std::array<Colour, 16>& colours_;
    MaterialLegendLayout2D layout_;
    QLabel* title_ = nullptr;
    QToolButton* larger_ = nullptr;
    QToolButton* smaller_ = nullptr;
    bool pressed_ = false;
};

}  // namespace fento::gui
