#pragma once
// The record chart "Chart for record": record columns as line series over iterations or
// simulated time. The default series shows the chart column (ChartColumn); extra series keep
// other columns in fixed colours. It is rebuilt from the record text when shown and when its
// options change, and grows point by point while a run records.

#include <QWidget>

#include <functional>
#include <vector>

#include "core/State.h"
#include "post/records/RecordReading.h"

class QAction;
class QChart;
class QChartView;
class QLineSeries;
class QMenuBar;

namespace fento {
class Recorder;
}

namespace fento::gui {

class RecordChartWindow : public QWidget {
    Q_OBJECT
public:
    RecordChartWindow(State& state, const Recorder& recorder, QWidget* parent = nullptr);

    void RefreshChart();
    // A new record line's value of the chart column while a run records.
    void AddChartPoint(double x, double value);
    // Keeps only the default series.
    void ClearExtraSeries();
    // Adds the chart column as an extra series, and every column.
    void AddColumnSeries();
    void AddAllColumnSeries();

    QChart* Chart() const { return chart_; }
    QLineSeries* DefaultSeries() const { return default_; }
    QAction* Action(const QString& name) const;
    QString BottomTitle() const;
    QString LeftTitle() const;

signals:
    // The first reading error of a refresh: the record window shows it and marks the line.
    void ReadingError(const QString& message, int line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus(QMenuBar* bar);
    void ApplyBackground();
    void FitAxes();
    // Shows [low, high] on the left axis, out to whole ticks when widenToTicks, with the
    // values plotted at the scale that range needs.
    void ShowValueRange(double low, double high, bool widenToTicks);
    // The labels of the left axis for its range.
    void LabelValueAxis();
    // A value as the series plot it.
    double Plotted(double value) const;
    // X of a point in the present unit.
    double XOf(double x) const;
    void UseTimeStringAxis(bool on);
    // The labels of the time-string axis for its range and the plot's width.
    void LabelTimeAxis();

    State& state_;
    const Recorder& recorder_;
    QChartView* view_;
    QChart* chart_;
    QLineSeries* default_;
    std::vector<QLineSeries*> columnSeries_;  // [0..24], null until added
    int timeUnit_ = 0;                        // index into ChartTimeUnits
    bool xIsIterations_ = true;
    std::vector<double> xValues_;             // of the default series, in seconds or iterations
    double valueScale_ = 1;                   // the series plot each value × valueScale_
    static constexpr double PlottedLimit = 1e300;
    QAction *showLast_, *showPoints_, *hidePoints_, *showLegends_, *bluePanel_;
};

}  // namespace fento::gui
