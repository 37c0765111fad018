#include "post/records/gui/RecordChartWindow.h"

#include "core/gui/WindowRoles.h"

#include <QActionGroup>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QLegend>
#include <QLineSeries>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/Helpers.h"
#include "post/records/RecordChartAxes.h"
#include "post/gui/ChartAxisSetup.h"
#include "post/gui/ChartEditorDialog.h"
#include "post/gui/ChartWindowCommands.h"
#include "post/records/Recorder.h"

namespace fento::gui {

namespace {

// Colours of the column series (0x00BBGGRR); columns from 9 on are black.
int ColumnColor(int column) {
    static const int colors[8] = {255, 0x8000, 0x800080, 0xFFFF00, 0, 0xFF00FF, 0x808000, 0xFFFF};
    return column >= 1 && column <= 8 ? colors[column - 1] : 0;
}

constexpr int LastPoints = 20;
// About this many intervals between the labels of the left axis.
constexpr int ValueIntervals = 4;
constexpr int ManyPoints = 100;

}  // namespace

RecordChartWindow::RecordChartWindow(State& state, const Recorder& recorder, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), recorder_(recorder),
      columnSeries_(MaxRecordColumns, nullptr) {
    setWindowTitle(QStringLiteral("Chart for record"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    chart_ = new QChart;
    chart_->legend()->setVisible(true);
    chart_->legend()->setAlignment(Qt::AlignRight);
    auto* axisX = new QValueAxis;
    axisX->setObjectName(QStringLiteral("BottomAxis"));
    axisX->setGridLineVisible(false);
    auto* timeAxis = new QCategoryAxis;
    timeAxis->setObjectName(QStringLiteral("TimeAxis"));
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setGridLineVisible(false);
    timeAxis->setVisible(false);
    // The left axis's labels are the window's own: nice values with the digits that tell them
    // apart, placed where the (possibly scaled) values are plotted.
    auto* axisY = new QCategoryAxis;
    axisY->setObjectName(QStringLiteral("LeftAxis"));
    axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(timeAxis, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);
    // A zoom out keeps whole iteration ticks, fewer of them.
    KeepTicksFew(*axisX, [](double min, double max) { return IterationTickStep(min, max, 8); });
    KeepTicksFew(*timeAxis);
    // A zoom, or a range set in the chart editor, labels the new range.
    connect(axisY, &QValueAxis::rangeChanged, this, [this] { LabelValueAxis(); }, Qt::QueuedConnection);
    default_ = new QLineSeries;
    default_->setName(QStringLiteral("Default"));
    QPen pen(Qt::black);
    pen.setWidth(2);
    default_->setPen(pen);
    default_->setPointsVisible(true);
    default_->setMarkerSize(4);
    chart_->addSeries(default_);
    default_->attachAxis(axisX);
    default_->attachAxis(timeAxis);
    default_->attachAxis(axisY);

    // The number of time labels follows the width of the plot.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { LabelTimeAxis(); }, Qt::QueuedConnection);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("Chart1"));
    view_->setRubberBand(QChartView::RectangleRubberBand);
    layout->addWidget(view_);
    BuildMenus(bar);
    ApplyBackground();
    resize(560, 380);
}

QAction* RecordChartWindow::Action(const QString& name) const { return findChild<QAction*>(name); }

void RecordChartWindow::BuildMenus(QMenuBar* bar) {
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(AddMenuItem(file, "Copy1", QStringLiteral("&Copy to clipboard as image")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setPixmap(view_->grab()); });
    connect(AddMenuItem(file, "Save1", QStringLiteral("Save to file (*.svg)...")), &QAction::triggered, this,
            [this] { SaveWidgetAsSvg(*this, *view_, state_); });
    connect(AddMenuItem(file, "PrintPreview1", QStringLiteral("Print Preview...")), &QAction::triggered, this, [this] {
        const bool blue = bluePanel_->isChecked();
        PreviewWidgetPrint(*this, *view_, state_, QPageLayout::Portrait, [this, blue](bool white) {
            bluePanel_->setChecked(!white && blue);
            ApplyBackground();
            if (!white) RefreshChart();
        });
    });
    connect(AddMenuItem(file, "PrintSetup1", QStringLiteral("Print Setup...")), &QAction::triggered, this,
            [this] { RunPageSetup(*this, state_); });
    connect(AddMenuItem(file, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    showLast_ = AddMenuItem(options, "Showlast", QStringLiteral("Show only 20 last point"), true, false);
    showPoints_ = AddMenuItem(options, "Showpoints1", QStringLiteral("Show points"), true, true);
    hidePoints_ = AddMenuItem(options, "Points1", QStringLiteral("Hide points if more than 100 "), true, true);
    for (QAction* action : {showLast_, showPoints_, hidePoints_})
        connect(action, &QAction::triggered, this, [this] {
            chart_->zoomReset();
            RefreshChart();
        });
    connect(AddMenuItem(options, "Resetaxis1", QStringLiteral("Reset axis (undo zoom)")), &QAction::triggered, this, [this] {
        chart_->zoomReset();
        FitAxes();
    });
    showLegends_ = AddMenuItem(options, "Showlegends1", QStringLiteral("Show legends"), true, true);
    connect(showLegends_, &QAction::toggled, this, [this](bool on) { chart_->legend()->setVisible(on); });
    connect(AddMenuItem(options, "Showallseries1", QStringLiteral("Show all series (columns)")), &QAction::triggered, this,
            &RecordChartWindow::AddAllColumnSeries);
    connect(AddMenuItem(options, "Clearallseries1", QStringLiteral("Clear all series except current")), &QAction::triggered,
            this, &RecordChartWindow::ClearExtraSeries);
    options->addSeparator();
    auto* units = new QActionGroup(this);
    for (std::size_t u = 0; u < ChartTimeUnits.size(); ++u) {
        QAction* action = AddMenuItem(options, u == 0 ? "Usetimestring1" : "Usetimeunit", QString::fromUtf8(ChartTimeUnits[u].Caption),
                              true, u == 0);
        if (u > 0) action->setObjectName(QStringLiteral("Usetimeunit%1").arg(u));
        units->addAction(action);
        connect(action, &QAction::triggered, this, [this, u] {
            timeUnit_ = static_cast<int>(u);
            chart_->zoomReset();
            RefreshChart();
        });
    }
    options->addSeparator();
    connect(AddMenuItem(options, "Editchart1", QStringLiteral("Edit chart")), &QAction::triggered, this, [this] {
        ChartEditorHooks hooks{[this] { FitAxes(); }, [this] { LabelTimeAxis(); },
                               [this](double low, double high) { ShowValueRange(low, high, false); }};
        ChartEditorDialog::Run(*this, *chart_, state_, std::move(hooks));
        const QSignalBlocker quiet(showLegends_);
        showLegends_->setChecked(chart_->legend()->isVisible());
    });
    bluePanel_ = AddMenuItem(options, "Blue1", QStringLiteral("Blue panel"), true, true);
    connect(bluePanel_, &QAction::triggered, this, &RecordChartWindow::ApplyBackground);
}

void RecordChartWindow::ApplyBackground() {
    PaintChartBackground(*chart_, bluePanel_->isChecked());
}

double RecordChartWindow::XOf(double x) const {
    return xIsIterations_ ? x : x / ChartTimeUnits[static_cast<std::size_t>(timeUnit_)].Seconds;
}

QString RecordChartWindow::BottomTitle() const {
    return chart_->axes(Qt::Horizontal).first()->titleText();
}

QString RecordChartWindow::LeftTitle() const { return chart_->axes(Qt::Vertical).first()->titleText(); }

void RecordChartWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshChart();
}

void RecordChartWindow::RefreshChart() {
    // A rebuilt chart has the window's own ranges again.
    for (QAbstractAxis* axis : chart_->axes()) SetFixedRange(*axis, std::nullopt);
    const ProblemTables& problem = state_.Problem;
    const int column = problem.ChartColumn;
    default_->setName(QStringLiteral("Default (%1)").arg(column));
    default_->clear();
    xValues_.clear();
    const bool running = state_.Flags.CalculationRunning;
    const int kind = column >= 1 && column <= MaxRecordColumns ? problem.RecordColumns[column].Kind : -1;
    const ChartAxes axes = RecordChartAxes(recorder_.Text().Lines(), column, kind, running,
                                           state_.Solver.AnalysisIsSteady);
    xIsIterations_ = axes.XIsIterations;
    chart_->axes(Qt::Vertical).first()->setTitleText(QString::fromStdString(axes.LeftTitle));
    chart_->axes(Qt::Horizontal).first()->setTitleText(
        xIsIterations_ ? QStringLiteral("Iterations")
                       : QString::fromUtf8(ChartTimeUnits[static_cast<std::size_t>(timeUnit_)].Title));
    default_->setPointsVisible(showPoints_->isChecked());
    if (running && column > problem.RecordColumnCount) {
        FitAxes();
        return;
    }
    const auto& lines = recorder_.Text().Lines();
    if (hidePoints_->isChecked() && !showLast_->isChecked() && lines.size() > 99) default_->setPointsVisible(false);
    RecordError error;
    std::vector<RecordPoint> points = ReadChartPoints(lines, column, error);
    if (showLast_->isChecked() && points.size() > LastPoints)
        points.erase(points.begin(), points.end() - LastPoints);
    // The series keeps its points in the order of X: a record of several runs, each starting
    // again at its first iteration or time, is not joined backwards from one run to the next.
    std::stable_sort(points.begin(), points.end(),
                     [](const RecordPoint& a, const RecordPoint& b) { return a.Time < b.Time; });
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const RecordPoint& point : points) {
        list.append(QPointF(XOf(point.Time), Plotted(point.Value)));
        xValues_.push_back(point.Time);
    }
    default_->replace(list);
    if (error.Count > 0) emit ReadingError(QString::fromStdString(error.Message), error.Line);
    FitAxes();
}

void RecordChartWindow::AddChartPoint(double x, double value) {
    if (hidePoints_->isChecked() && !showLast_->isChecked() && recorder_.Text().LineCount() == ManyPoints)
        default_->setPointsVisible(false);
    if (showLast_->isChecked() && default_->count() > LastPoints) {
        default_->remove(0);
        if (!xValues_.empty()) xValues_.erase(xValues_.begin());
    }
    xIsIterations_ = state_.Solver.AnalysisIsSteady;
    // In the order of X, after the points of the same X.
    const auto at = std::upper_bound(xValues_.begin(), xValues_.end(), x);
    default_->insert(static_cast<int>(at - xValues_.begin()), QPointF(XOf(x), Plotted(value)));
    xValues_.insert(at, x);
    FitAxes();
}

double RecordChartWindow::Plotted(double value) const {
    return std::clamp(value * valueScale_, -PlottedLimit, PlottedLimit);
}

void RecordChartWindow::FitAxes() {
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    bool any = false;
    for (QAbstractSeries* series : chart_->series())
        for (const QPointF& point : static_cast<QLineSeries*>(series)->points()) {
            const double y = point.y() / valueScale_;
            if (!any) {
                xMin = xMax = point.x();
                yMin = yMax = y;
                any = true;
            }
            xMin = std::min(xMin, point.x()), xMax = std::max(xMax, point.x());
            yMin = std::min(yMin, y), yMax = std::max(yMax, y);
        }
    if (xMax <= xMin) xMax = xMin + 1;
    // The record holds values with 5 significant digits: a signal that moves by less than a
    // thousandth of its size is flat to the eye, and gets the span of a flat one rather than
    // ticks of its last digits. However small the values, the axis spans them.
    if (yMax - yMin <= std::max(std::fabs(yMin), std::fabs(yMax)) * 1e-3) {
        const double middle = (yMin + yMax) / 2;
        const double pad = middle != 0 ? std::fabs(middle) * 0.01 : 1e-6;
        yMin = middle - pad, yMax = middle + pad;
    }
    // Below the least span a chart shows (denormal values), the span widens to it.
    if (!ChartRangeRefusal(yMin, yMax, true).isEmpty() && std::isfinite(yMin) && std::isfinite(yMax)) {
        const double middle = (yMin + yMax) / 2;
        const double pad = std::max({std::fabs(middle) * 1e-3, static_cast<double>(std::numeric_limits<float>::min())});
        yMin = middle - pad, yMax = middle + pad;
    }
    auto* axisX = static_cast<QValueAxis*>(chart_->axes(Qt::Horizontal).at(0));
    auto* timeAxis = static_cast<QCategoryAxis*>(chart_->axes(Qt::Horizontal).at(1));
    auto* axisY = static_cast<QValueAxis*>(chart_->axes(Qt::Vertical).first());
    // An axis keeps a range fixed in the chart editor (new points, "Reset axis").
    const bool bottomFixed = HasFixedRange(*axisX) || HasFixedRange(*timeAxis);
    if (!HasFixedRange(*axisY)) ShowValueRange(yMin, yMax, true);
    if (bottomFixed) return;
    // Iterations are whole numbers: ticks at whole steps from 0, labelled without a fraction.
    // Whatever the axes showed before (a cleared chart, a steady record, a zoom), the tick
    // mode is put in order before the range changes.
    if (xIsIterations_) {
        SetUpValueAxis(*axisX, xMin, xMax, IterationTickStep(xMin, xMax, 8), 0);
        axisX->setLabelFormat(QStringLiteral("%.0f"));
    } else {
        SetUpValueAxis(*axisX, xMin, xMax);
        axisX->setLabelFormat(QString());
    }
    UseTimeStringAxis(!xIsIterations_ && timeUnit_ == 0);
    SetUpValueAxis(*timeAxis, xMin, xMax);
    LabelTimeAxis();
}

void RecordChartWindow::ShowValueRange(double low, double high, bool widenToTicks) {
    if (!ChartRangeRefusal(low, high, true).isEmpty()) return;
    if (widenToTicks) {
        // Out to whole ticks, as far as the least span of a chart allows.
        const double step = NiceTickStep(low, high, ValueIntervals);
        const double wideLow = std::floor(low / step) * step, wideHigh = std::ceil(high / step) * step;
        if (ChartRangeRefusal(wideLow, wideHigh, true).isEmpty()) low = wideLow, high = wideHigh;
    }
    // Values are plotted scaled so that the plotted span is never one that the chart takes for
    // none; the labels read the values themselves.
    const double scale = ValueScaleFor(low, high);
    auto* axisY = static_cast<QValueAxis*>(chart_->axes(Qt::Vertical).first());
    if (scale != valueScale_) {
        const double factor = scale / valueScale_;
        valueScale_ = scale;
        for (QAbstractSeries* series : chart_->series()) {
            auto* line = static_cast<QLineSeries*>(series);
            QList<QPointF> points = line->points();
            for (QPointF& point : points) point.setY(std::clamp(point.y() * factor, -PlottedLimit, PlottedLimit));
            line->replace(points);
        }
    }
    SetAxisValueScale(*axisY, valueScale_);
    axisY->setRange(low * valueScale_, high * valueScale_);
    LabelValueAxis();
}

void RecordChartWindow::LabelValueAxis() {
    auto* axisY = static_cast<QCategoryAxis*>(chart_->axes(Qt::Vertical).first());
    const double low = axisY->min() / valueScale_, high = axisY->max() / valueScale_;
    const auto ticks = ValueAxisTicks(low, high, NiceTickStep(low, high, ValueIntervals));
    QStringList present = axisY->categoriesLabels();
    bool same = present.size() == static_cast<qsizetype>(ticks.size());
    for (std::size_t n = 0; same && n < ticks.size(); ++n)
        same = present[static_cast<qsizetype>(n)] == QString::fromStdString(ticks[n].second) &&
               axisY->endValue(present[static_cast<qsizetype>(n)]) == ticks[n].first * valueScale_;
    if (same) return;
    for (const QString& label : present) axisY->remove(label);
    axisY->setStartValue(axisY->min());
    for (const auto& [value, label] : ticks) axisY->append(QString::fromStdString(label), value * valueScale_);
}

void RecordChartWindow::LabelTimeAxis() {
    auto* timeAxis = static_cast<QCategoryAxis*>(chart_->axes(Qt::Horizontal).at(1));
    if (!timeAxis->isVisible()) return;
    const double xMin = timeAxis->min(), xMax = timeAxis->max();
    // Each label names the time string of its position: round times, at most seven along the
    // axis, and no more than stand side by side with a gap at the present width of the plot.
    const QFontMetrics metrics(timeAxis->labelsFont());
    const double width = chart_->plotArea().width();
    std::vector<std::pair<QString, double>> labels;
    for (int most = 7; most >= 1; --most) {
        labels.clear();
        int widest = 0;
        std::vector<double> ticks = TimeAxisTicks(xMin, xMax, most);
        if (ticks.empty()) ticks.push_back(xMin);
        for (double x : ticks) {
            labels.emplace_back(QString::fromStdString(SecondsToTimeStr(x)), x);
            widest = std::max(widest, metrics.horizontalAdvance(labels.back().first));
        }
        const double room = labels.size() > 1 ? width * (ticks[1] - ticks[0]) / (xMax - xMin) : width;
        if (width <= 0 || room > widest + 2 * metrics.averageCharWidth()) break;
    }
    QStringList present = timeAxis->categoriesLabels();
    bool same = present.size() == static_cast<qsizetype>(labels.size());
    for (std::size_t n = 0; same && n < labels.size(); ++n)
        same = present[static_cast<qsizetype>(n)].trimmed() == labels[n].first &&
               timeAxis->endValue(present[static_cast<qsizetype>(n)]) == labels[n].second;
    if (same) return;  // a change of the plot's size that keeps the labels
    for (const QString& label : present) timeAxis->remove(label);
    timeAxis->setStartValue(xMin);
    for (auto& [label, x] : labels) {
        // Category labels must differ: a blank per repeat keeps equal texts apart.
        while (timeAxis->categoriesLabels().contains(label)) label += QLatin1Char(' ');
        timeAxis->append(label, x);
    }
}

void RecordChartWindow::UseTimeStringAxis(bool on) {
    // One bottom axis shows, with the title: the time-string axis or the value axis.
    auto* axisX = chart_->axes(Qt::Horizontal).at(0);
    auto* timeAxis = chart_->axes(Qt::Horizontal).at(1);
    timeAxis->setTitleText(axisX->titleText());
    axisX->setVisible(!on);
    timeAxis->setVisible(on);
}

void RecordChartWindow::ClearExtraSeries() {
    for (QLineSeries*& series : columnSeries_)
        if (series) {
            chart_->removeSeries(series);
            delete series;
            series = nullptr;
        }
    FitAxes();
}

void RecordChartWindow::AddColumnSeries() {
    const int n = state_.Problem.ChartColumn;
    if (n < 1 || n > MaxRecordColumns) return;
    QLineSeries*& slot = columnSeries_[static_cast<std::size_t>(n - 1)];
    if (slot) {
        chart_->removeSeries(slot);
        delete slot;
        slot = nullptr;
    }
    RefreshChart();
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Col %1").arg(n));
    QPen pen(FromBgr(ColumnColor(n)));
    pen.setWidth(2);
    series->setPen(pen);
    series->setPointsVisible(default_->pointsVisible());
    series->replace(default_->points());
    chart_->addSeries(series);
    for (QAbstractAxis* axis : chart_->axes()) series->attachAxis(axis);
    slot = series;
    FitAxes();
}

void RecordChartWindow::AddAllColumnSeries() {
    const int count = std::clamp(state_.Problem.RecordColumnCount, 1, MaxRecordColumns);
    for (int n = 1; n <= count; ++n) {
        state_.Problem.ChartColumn = n;
        AddColumnSeries();
    }
}

}  // namespace fento::gui
