#pragma once
// One legend panel at the right of the 3-D window: a title (a button in the scale legend),
// bars with their colours, bevels and captions, and labels, as the view model lays them out.
// A press on a bar reports the bar and button; a release redraws; a press elsewhere on the
// panel opens the legend's options.

#include <QPushButton>
#include <QWidget>

#include "post/view3d/Legend3D.h"

namespace fento::gui {

class LegendPanel : public QWidget {
    Q_OBJECT
public:
    // Where the labels beside the bars start, pixels from the left.
    static constexpr int LabelLeft = 25;

    explicit LegendPanel(QWidget* parent = nullptr);

    void SetLayout(const LegendLayout& layout);
    const LegendLayout& Layout() const { return layout_; }
    QPushButton* Title() const { return title_; }
    // Height of the title, from which the layout spaces the labels.
    int TitleHeight() const { return title_->sizeHint().height(); }
    // Bar (1-based) at a point of the panel, 0 for none.
    int BarAt(const QPoint& point) const;

signals:
    void BarPressed(int bar, Qt::MouseButton button);
    void BarReleased();
    void PanelPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LegendLayout layout_;
    QPushButton* title_;
    bool barPressed_ = false;
};

}  // namespace fento::gui
