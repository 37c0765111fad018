/*
 * Shows a chart of one sampled quantity along a line, with a panel for choosing the line and a
 * menu for the display, the coordinate text, printing and chart editing. ShowTempLine makes a line
 * current: a drawn line n > 0 is converted from the pre-processor drawing into both coordinate
 * sets, and T0 takes the typed fields. DrawLineCurve then samples post_ through SampleLineCurve
 * and plots it, and FitAxes fits the axes to the points. The line number, the interval count and
 * the typed ends live in state_.LineCurve, which the window shares with the settings. syncing_
 * stops the spin boxes' handlers while their values are set from code. Run refreshes and the
 * pre-processor's notifications send the window back through ShowTempLine.
 */
#include "post/probes/gui/LineCurveWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "core/gui/NumberField.h"
#include "post/gui/ChartAxisSetup.h"
#include "post/gui/ChartEditorDialog.h"
#include "post/gui/ChartWindowCommands.h"
#include "preproc/model/TempLineTransfer.h"

namespace fento::gui {

LineCurveWindow::LineCurveWindow(State& state, PreprocModel& preproc, platform::Diagnostics& diagnostics, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), preproc_(preproc),
      diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("GraphTForm"));
    setWindowTitle(QStringLiteral("Temperature/heat flow curve along line"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    chart_ = new QChart;
    chart_->legend()->setVisible(false);
    auto* axisX = new QValueAxis;
    axisX->setObjectName(QStringLiteral("BottomAxis"));
    axisX->setTitleText(QStringLiteral("Distance from the first end [m]"));
    auto* axisY = new QValueAxis;
    axisY->setObjectName(QStringLiteral("LeftAxis"));
    // FitAxes later finds these two as the chart's first vertical and first horizontal axis.
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);
    KeepTicksFew(*axisX);
    KeepTicksFew(*axisY);
    series_ = new QLineSeries;
    series_->setName(QStringLiteral("Series1"));
    QPen pen(Qt::red);
    pen.setWidth(2);
    series_->setPen(pen);
    series_->setPointsVisible(true);
    series_->setMarkerSize(4);
    chart_->addSeries(series_);
    series_->attachAxis(axisX);
    series_->attachAxis(axisY);
    // This title stays only until the first draw, clear or unused-line case replaces it.
    SetTitle({"Test"});

    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("Chart1"));
    view_->setRubberBand(QChartView::RectangleRubberBand);
    view_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view_, 1);
    layout->addWidget(BuildPanel());
    BuildMenus(bar);
    // ApplyBackground reads bluePanel_, which exists only once BuildMenus has run.
    ApplyBackground();
    resize(820, 420);
    // The listener is added after the chart, panel and menus are built, because its callbacks
    // reach ShowTempLine, which uses them; the destructor removes it.
    preproc_.AddListener(this);
}

LineCurveWindow::~LineCurveWindow() { preproc_.RemoveListener(this); }

// Finds a child action by its object name, or null when no child has that name.
QAction* LineCurveWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

QWidget* LineCurveWindow::BuildPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    lineLabel_ = new QLabel(QStringLiteral("Line T1"), panel);
    lineLabel_->setObjectName(QStringLiteral("LineLabel"));
    lineNumber_ = new QSpinBox(panel);
    lineNumber_->setObjectName(QStringLiteral("UpDown1"));
    // Value 0 stands for the typed line T0, and 1 to 99 for drawn temperature lines.
    lineNumber_->setRange(0, 99);
    lineNumber_->setValue(1);
    lineNumber_->setToolTip(QStringLiteral("Line number"));
    labelN_ = new QLabel(QStringLiteral("N=50"), panel);
    labelN_->setObjectName(QStringLiteral("LabelN"));
    intervals_ = new QSpinBox(panel);
    intervals_->setObjectName(QStringLiteral("UpDown2"));
    // SyncFromSettings clamps stored values into these same ranges before it sets them.
    intervals_->setRange(10, 500);
    intervals_->setSingleStep(10);
    intervals_->setValue(50);
    intervals_->setToolTip(QStringLiteral("Number of points for line"));
    endPoints_ = new QLabel(panel);
    endPoints_->setObjectName(QStringLiteral("x1_"));
    row->addWidget(lineLabel_);
    row->addWidget(lineNumber_);
    row->addSpacing(8);
    row->addWidget(labelN_);
    row->addWidget(intervals_);
    row->addSpacing(8);
    row->addWidget(endPoints_);
    static const char* const names[6] = {"vx1", "vy1", "vz1", "vx2", "vy2", "vz2"};
    static const char* const captions[6] = {"x1:", "y1:", "z1:", "x2:", "y2:", "z2:"};
    for (int n = 0; n < 6; ++n) {
        manualLabels_[n] = new QLabel(QString::fromLatin1(captions[n]), panel);
        manual_[n] = new NumberField(NumberField::Kind::Real, 0, 100000, 6, panel);
        manual_[n]->setObjectName(QString::fromLatin1(names[n]));
        // The accessible name is the caption without its colon, so "x1:" becomes "x1".
        manual_[n]->setAccessibleName(QString::fromLatin1(captions[n]).chopped(1));
        manual_[n]->setMaximumWidth(70);
        manual_[n]->SetValue(0);
        row->addWidget(manualLabels_[n]);
        row->addWidget(manual_[n]);
    }
    redraw_ = new QToolButton(panel);
    redraw_->setObjectName(QStringLiteral("SpeedButton1"));
    redraw_->setText(QStringLiteral("Redraw"));
    redraw_->setToolTip(QStringLiteral("Redraw"));
    row->addWidget(redraw_);
    row->addStretch(1);

    // syncing_ keeps DrawLineCurve and SyncFromSettings, which set this value themselves, from
    // re-entering ShowTempLine. The switch is also refused while any enabled field holds an
    // invalid entry.
    connect(lineNumber_, &QSpinBox::valueChanged, this, [this](int n) {
        if (syncing_ || !NumberField::AllEnabledValid(*this)) return;
        state_.LineCurve.TempLineNumber = n;
        ShowTempLine(n);
    });
    // A new N is stored and the current line is resampled at once, with no validity check because
    // the typed fields are not read here.
    connect(intervals_, &QSpinBox::valueChanged, this, [this](int n) {
        if (syncing_) return;
        state_.LineCurve.Intervals = n;
        DrawLineCurve();
    });
    // Redraw makes the typed ends the current line T0, but only when every enabled field is valid.
    connect(redraw_, &QToolButton::clicked, this, [this] {
        if (!NumberField::AllEnabledValid(*this)) return;
        ReadManualEndPoints();
        DrawLineCurve();
    });
    return panel;
}

void LineCurveWindow::BuildMenus(QMenuBar* bar) {
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(AddMenuItem(file, "copy", QStringLiteral("&Copy to clipboard...")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setPixmap(view_->grab()); });
    connect(AddMenuItem(file, "SaveAs1", QStringLiteral("Save to *.SVG...")), &QAction::triggered, this,
            [this] { SaveWidgetAsSvg(*this, *view_, state_); });
    // The preview's callback turns the blue panel off for a white printout. Otherwise it restores
    // the state the check had before the preview, e.g. blue on, then a white preview, then back to
    // blue.
    connect(AddMenuItem(file, "Print1", QStringLiteral("&Print preview...")), &QAction::triggered, this, [this] {
        const bool blue = bluePanel_->isChecked();
        PreviewWidgetPrint(*this, *view_, state_, QPageLayout::Landscape, [this, blue](bool white) {
            bluePanel_->setChecked(!white && blue);
            ApplyBackground();
        });
    });
    connect(AddMenuItem(file, "PrintSetup1", QStringLiteral("P&rint Setup...")), &QAction::triggered, this,
            [this] { RunPageSetup(*this, state_); });
    connect(AddMenuItem(file, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    // In this exclusive group exactly one display is checked, and Display() reads it.
    auto* display = new QActionGroup(this);
    showT_ = AddMenuItem(options, "ShowT", QStringLiteral("Show T"), true, true);
    showQ_ = AddMenuItem(options, "ShowQ", QStringLiteral("Show qx, qy, qz"), true);
    showQx_ = AddMenuItem(options, "Showqx", QStringLiteral("Show qx"), true);
    showQy_ = AddMenuItem(options, "Showqy", QStringLiteral("Show qy"), true);
    showQz_ = AddMenuItem(options, "Showqz", QStringLiteral("Show qz"), true);
    for (QAction* action : {showT_, showQ_, showQx_, showQy_, showQz_}) {
        display->addAction(action);
        connect(action, &QAction::triggered, this, &LineCurveWindow::DrawLineCurve);
    }
    options->addSeparator();
    // Manual coordinates turn the typed fields into line T0 and draw it when the window is
    // visible.
    connect(AddMenuItem(options, "Manualcoordinates", QStringLiteral("Manual coordinates (Line T0)")), &QAction::triggered,
            this, [this] {
                state_.LineCurve.TempLineNumber = 0;
                ShowTempLine(0);
            });
    options->addSeparator();
    auto* coordinates = new QActionGroup(this);
    // This choice changes only the end-point text in UpdateEndPointPanel; sampling always uses the
    // post-processor ends in post_.
    preCoordinates_ = AddMenuItem(options, "Preprocessorcoordinates", QStringLiteral("Pre-processor coordinates"), true);
    QAction* postCoordinates =
        AddMenuItem(options, "Postprocessorcoordinates", QStringLiteral("Post-processor coordinates"), true, true);
    for (QAction* action : {preCoordinates_, postCoordinates}) {
        coordinates->addAction(action);
        connect(action, &QAction::triggered, this, &LineCurveWindow::DrawLineCurve);
    }
    options->addSeparator();
    connect(AddMenuItem(options, "Undozoom", QStringLiteral("Undo zoom")), &QAction::triggered, this,
            [this] { chart_->zoomReset(); });
    bluePanel_ = AddMenuItem(options, "Bluepanel", QStringLiteral("Blue panel"), true, true);
    connect(bluePanel_, &QAction::triggered, this, &LineCurveWindow::ApplyBackground);
    connect(AddMenuItem(options, "Editchart", QStringLiteral("Edit chart")), &QAction::triggered, this,
            [this] { ChartEditorDialog::Run(*this, *chart_, state_, {[this] { FitAxes(); }, {}}); });
}

void LineCurveWindow::ApplyBackground() {
    PaintChartBackground(*chart_, bluePanel_->isChecked());
}

// The lines are kept in title_ for TitleLines() and shown joined with line breaks; an empty list
// leaves both empty.
void LineCurveWindow::SetTitle(const std::vector<std::string>& lines) {
    title_.clear();
    QStringList text;
    for (const std::string& line : lines) {
        title_.push_back(QString::fromStdString(line));
        text.append(title_.back());
    }
    chart_->setTitle(ChartEditorDialog::TitleOf(text.join(QLatin1Char('\n'))));
}

// The flux actions are tested first, and Temperature is the result when none of them is checked.
LineCurveDisplay LineCurveWindow::Display() const {
    if (showQ_->isChecked()) return LineCurveDisplay::FluxMagnitude;
    if (showQx_->isChecked()) return LineCurveDisplay::FluxX;
    if (showQy_->isChecked()) return LineCurveDisplay::FluxY;
    if (showQz_->isChecked()) return LineCurveDisplay::FluxZ;
    return LineCurveDisplay::Temperature;
}

QString LineCurveWindow::EndPointText() const { return endPoints_->text(); }
QString LineCurveWindow::LineLabelText() const { return lineLabel_->text(); }

// Stores the ends without drawing; the caller decides whether to draw.
void LineCurveWindow::SetLineEndPoints(int n, const LineEnds& post, const LineEnds& pre) {
    post_ = post;
    pre_ = pre;
    state_.LineCurve.TempLineNumber = n;
}

// The typed values go both to post_ and to the settings, so SyncFromSettings can restore them when
// the window is shown again. pre_ is left as it was.
void LineCurveWindow::ReadManualEndPoints() {
    for (int n = 0; n < 6; ++n) {
        post_[n] = static_cast<float>(manual_[n]->Value());
        state_.LineCurve.ManualEnds[static_cast<std::size_t>(n)] = post_[n];
    }
    state_.LineCurve.TempLineNumber = 0;
}

// Line T0 shows the six fields and the Redraw button under a bare "Post-proc.:" label. A drawn
// line hides them and shows its ends in the coordinates the Options menu selects.
void LineCurveWindow::UpdateEndPointPanel() {
    const bool typed = state_.LineCurve.TempLineNumber == 0;
    for (int n = 0; n < 6; ++n) {
        manual_[n]->setVisible(typed);
        manualLabels_[n]->setVisible(typed);
    }
    redraw_->setVisible(typed);
    if (typed) endPoints_->setText(QStringLiteral("Post-proc.:"));
    else if (preCoordinates_->isChecked())
        endPoints_->setText(QString::fromStdString(LineEndPointText("Pre-proc.: ", pre_)));
    else
        endPoints_->setText(QString::fromStdString(LineEndPointText("Post-proc.: ", post_)));
}

// The heading, the panel and the line label are updated before the results check, so a window
// without results still names the line and the display.
void LineCurveWindow::DrawLineCurve() {
    const int n = state_.LineCurve.TempLineNumber;
    labelN_->setText(QStringLiteral("N=%1").arg(intervals_->value()));
    UpdateEndPointPanel();
    const LineCurveDisplay display = Display();
    SetTitle({LineCurveHeading(display, n)});
    // syncing_ keeps this setValue from firing the spin box handler, which would call ShowTempLine
    // again.
    syncing_ = true;
    lineNumber_->setValue(n);
    syncing_ = false;
    lineLabel_->setText(QStringLiteral("Line T%1").arg(n));
    if (!LineCurveResultsAvailable(state_)) {
        // No curve of results that are not (or no longer) those of the model.
        series_->clear();
        diagnostics_.WriteMessage("Nothing calculated...");
        return;
    }
    series_->clear();
    // The zoom is reset so the refitted axes are not hidden by an earlier rubber-band zoom.
    chart_->zoomReset();
    const LineCurve curve = SampleLineCurve(state_, post_, n, intervals_->value(), display);
    SetTitle(curve.Title);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(curve.Points.size()));
    for (const LineCurvePoint& point : curve.Points) points.append(QPointF(point.Distance, point.Value));
    series_->replace(points);
    // Point markers are drawn only up to 100 points: with N = 50 at most 51 points carry markers,
    // while with N = 100 and every point inside the body, 101 points are drawn without them.
    series_->setPointsVisible(points.size() <= 100);
    FitAxes();
}

// Scans the plotted points for the lowest and highest value and the largest distance. An empty
// series leaves all three at 0.
void LineCurveWindow::FitAxes() {
    double low = 0, high = 0, length = 0;
    const QList<QPointF> points = series_->points();
    for (qsizetype i = 0; i < points.size(); ++i) {
        low = i == 0 ? points[i].y() : std::min(low, points[i].y());
        high = i == 0 ? points[i].y() : std::max(high, points[i].y());
        length = std::max(length, points[i].x());
    }
    // The left axis spans the values with 2 % to spare at either end.
    const double spare = std::max((high - low) * 0.02 / 0.96, 1e-6);
    auto* left = static_cast<QValueAxis*>(chart_->axes(Qt::Vertical).front());
    auto* bottom = static_cast<QValueAxis*>(chart_->axes(Qt::Horizontal).front());
    SetUpValueAxis(*left, low - spare, high + spare);
    left->applyNiceNumbers();
    // Without points the bottom axis falls back to 0 to 1.
    SetUpValueAxis(*bottom, 0, length > 0 ? length : 1);
    bottom->applyNiceNumbers();
}

// For n > 0, when the drawing cannot be converted, a message is written and the current line and
// curve stay as they were. A negative n does nothing.
void LineCurveWindow::ShowTempLine(int n) {
    if (n > 0) {
        if (!TempLinesConvertible(preproc_)) {
            diagnostics_.MessageLine("Cannot draw temp line");
            return;
        }
        if (const TTempLineObj* line = FindTempLine(preproc_.Document().Content(), n)) {
            const TempLineEnds ends = TransferTempLine(preproc_, *line);
            SetLineEndPoints(n, ends.Post, ends.Pre);
            if (isVisible()) DrawLineCurve();
            return;
        }
        // A number with no drawn line still becomes current, but its curve and title are emptied
        // and its ends read "not in use".
        state_.LineCurve.TempLineNumber = n;
        UpdateEndPointPanel();
        lineLabel_->setText(QStringLiteral("Line T%1").arg(n));
        endPoints_->setText(QStringLiteral("not in use"));
        SetTitle({});
        series_->clear();
    } else if (n == 0) {
        ReadManualEndPoints();
        if (isVisible()) DrawLineCurve();
    }
}

// The heading is rebuilt from the current display and line number, so the title keeps one line.
void LineCurveWindow::ClearCurve() {
    series_->clear();
    chart_->zoomReset();
    SetTitle({LineCurveHeading(Display(), state_.LineCurve.TempLineNumber)});
}

// syncing_ blocks the spin boxes' handlers, so restoring the settings neither draws nor changes
// the stored line number.
void LineCurveWindow::SyncFromSettings() {
    syncing_ = true;
    const LineCurveSettings& settings = state_.LineCurve;
    lineNumber_->setValue(std::clamp(settings.TempLineNumber, 0, 99));
    intervals_->setValue(std::clamp(settings.Intervals, 10, 500));
    for (int n = 0; n < 6; ++n) manual_[n]->SetValue(settings.ManualEnds[static_cast<std::size_t>(n)]);
    syncing_ = false;
}

// Settings are synced first so that ShowTempLine sees the stored line and interval count. The
// window is visible by then, so the curve is drawn.
void LineCurveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SyncFromSettings();
    ShowTempLine(state_.LineCurve.TempLineNumber);
}

// Each refresh goes through ShowTempLine again, so a drawn line is converted anew before it is
// sampled.
void LineCurveWindow::RunRefresh(State&) {
    if (isVisible()) ShowTempLine(state_.LineCurve.TempLineNumber);
}

// During a run RunRefresh already redraws, so only the field left outside a run is drawn here.
void LineCurveWindow::ShowFieldLeft() {
    if (isVisible() && !state_.Flags.CalculationRunning) ShowTempLine(state_.LineCurve.TempLineNumber);
}

// Only drawn lines depend on the drawing; T0 is left alone.
void LineCurveWindow::OnGeometryUpToDateChanged(bool upToDate) {
    if (upToDate && isVisible() && state_.LineCurve.TempLineNumber > 0) ShowTempLine(state_.LineCurve.TempLineNumber);
}

void LineCurveWindow::OnDrawingObjectsInvalidated() {
    if (isVisible() && state_.LineCurve.TempLineNumber > 0) ShowTempLine(state_.LineCurve.TempLineNumber);
}

}  // namespace fento::gui
