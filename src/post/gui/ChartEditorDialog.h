#pragma once
// "Edit chart": a compact editor of a chart window's chart (the record chart, the curve along a
// line). It edits the chart's title, its legend and background, each axis's title and range
// (the window's automatic range or a fixed one), and each series' visibility, colour, line
// width and point markers. Every change shows in the chart at once; the window's next rebuild
// of its chart (a refresh, a new curve) sets its own titles and ranges again (a series hidden
// here stays hidden). A range the chart cannot show is refused with the reason, and the range
// fields go back to what the chart shows. The editor opens beside the chart's window, off its
// plot where the screen has room.

#include <QDialog>
#include <QRect>

#include <functional>

class QAbstractAxis;
class QChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QXYSeries;

namespace fento {
struct State;
}

namespace fento::gui {

class NumberField;

// What the editor asks of the chart's window.
struct ChartEditorHooks {
    // Gives the axes the window's own automatic ranges.
    std::function<void()> FitAxes;
    // After an axis range was set by hand: axes the window derives from it follow.
    std::function<void()> AxesChanged;
    // Shows [low, high] (in the numbers its labels read) on the left axis, with the plotted
    // values scaled so that any range ChartRangeRefusal lets through for a scalable axis shows.
    // Without it the editor sets the range on the left axes as they stand.
    std::function<void(double low, double high)> ShowValueRange = {};
};

class ChartEditorDialog : public QDialog {
    Q_OBJECT
public:
    ChartEditorDialog(QChart& chart, ChartEditorHooks hooks, QWidget* parent = nullptr);

    // Runs the editor modally over owner, with DialogOpen set meanwhile. It opens beside the
    // owner's frame (right, left, below or above it, where it covers least of the plot).
    static void Run(QWidget& owner, QChart& chart, State& state, ChartEditorHooks hooks);
    // The frame the editor of size frameSize takes first beside the window frame owner, kept
    // inside available and off keepFree: the first of right, left, below, above that covers
    // none of plot, else the one that covers least of it. Screen pixels.
    static QRect FirstPlace(const QSize& frameSize, const QRect& owner, const QRect& plot, const QRect& available,
                            const QRect& keepFree);

    // The chart's title as lines of plain text, and the title those lines make.
    static QString TitleLines(const QString& chartTitle);
    static QString TitleOf(const QString& lines);

private:
    enum class Side { Left, Bottom };

    QWidget* BuildChartBox();
    QWidget* BuildAxisBox();
    QWidget* BuildSeriesBox();
    // The chart's axes of side; the first visible one leads (its title and range are shown).
    QList<QAbstractAxis*> Axes(Side side) const;
    Side ChosenSide() const;
    QXYSeries* ChosenSeries() const;
    void ShowAxis();
    // The range fields show the leading axis's range, in the numbers its labels read.
    void ShowRangeFields();
    void ApplyAxisTitle();
    void ApplyAxisRange();
    void ShowSeries();
    void ApplySeriesPen(const QColor& color);

    QChart& chart_;
    ChartEditorHooks hooks_;
    bool showing_ = false;  // the fields are being filled from the chart
    QPlainTextEdit* title_;
    QCheckBox* legend_;
    QPushButton* background_;
    QComboBox* axis_;
    QLineEdit* axisTitle_;
    QCheckBox* automatic_;
    NumberField *minimum_, *maximum_;
    QLabel* refusal_;
    QComboBox* series_;
    QCheckBox *seriesVisible_, *markers_;
    QPushButton* colour_;
    QSpinBox* width_;
};

}  // namespace fento::gui
