#pragma once
// The line-curve window "Temperature/heat flow curve along line": the temperature, the heat-flux
// magnitude or one flux component along a line as a chart against the distance from its first
// end. The line is a temperature line drawn in the pre-processor (number n > 0, read from the
// drawing) or the typed line T0 (end points in metres from the reference point), which needs no
// drawing. The window follows a run at every display refresh and the pre-processor's updates.

#include <QWidget>

#include <vector>

#include "core/gui/SolveWindow.h"
#include "core/State.h"
#include "platform/Diagnostics.h"
#include "post/probes/LineCurve.h"
#include "preproc/PreprocModel.h"

class QAction;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QMenuBar;
class QSpinBox;
class QToolButton;

namespace fento::gui {

class NumberField;

class LineCurveWindow : public QWidget, public RunRefreshListener, private PreprocModelListener {
    Q_OBJECT
public:
    LineCurveWindow(State& state, PreprocModel& preproc, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);
    ~LineCurveWindow() override;

    // Stores both coordinate sets of line n and makes it the line shown.
    void SetLineEndPoints(int n, const LineEnds& post, const LineEnds& pre);
    // The typed end points become the line; the line shown is T0.
    void ReadManualEndPoints();
    void UpdateEndPointPanel();
    // Samples the line shown and plots it.
    void DrawLineCurve();
    // Makes line n current: a drawn line is converted from the drawing, T0 read from the
    // fields; the curve is drawn when the window is visible.
    void ShowTempLine(int n);
    // Another problem was begun or opened: the curve of the one before goes, and the title
    // keeps only its first line until the next run.
    void ClearCurve();
    // The temperatures changed without a refresh of the run: a run that ended (a stopped run
    // gets no final refresh) or a field replaced without a run. The curve shows the field
    // that is left.
    void ShowFieldLeft();

    void RunRefresh(State& state) override;

    QChart* Chart() const { return chart_; }
    QLineSeries* Series1() const { return series_; }
    const std::vector<QString>& TitleLines() const { return title_; }
    QString EndPointText() const;
    QString LineLabelText() const;
    QSpinBox* UpDown1() const { return lineNumber_; }
    QSpinBox* UpDown2() const { return intervals_; }
    NumberField* ManualField(int n) const { return manual_[n]; }  // x1, y1, z1, x2, y2, z2
    QToolButton* SpeedButton1() const { return redraw_; }
    QAction* Action(const char* name) const;
    const LineEnds& PostLineEnds() const { return post_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus(QMenuBar* bar);
    QWidget* BuildPanel();
    void SetTitle(const std::vector<std::string>& lines);
    void ApplyBackground();
    // The axes span the curve: the values with 2 % to spare, the line from its first end.
    void FitAxes();
    LineCurveDisplay Display() const;
    void SyncFromSettings();
    void OnGeometryUpToDateChanged(bool upToDate) override;
    void OnDrawingObjectsInvalidated() override;

    State& state_;
    PreprocModel& preproc_;
    platform::Diagnostics& diagnostics_;
    LineEnds post_{}, pre_{};
    std::vector<QString> title_;
    QChartView* view_;
    QChart* chart_;
    QLineSeries* series_;
    QLabel *lineLabel_, *labelN_, *endPoints_;
    QSpinBox *lineNumber_, *intervals_;
    NumberField* manual_[6];
    QLabel* manualLabels_[6];
    QToolButton* redraw_;
    QAction *showT_, *showQ_, *showQx_, *showQy_, *showQz_, *preCoordinates_, *bluePanel_;
    bool syncing_ = false;
};

}  // namespace fento::gui
