// The line-curve window on the solved sample wall: the typed line T0 without any drawing, a
// drawn temperature line read from the drawing (the same line gives the same curve), a number
// without a line, no drawing measured yet, and nothing calculated.

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <QTextDocument>
#include <QtTest>

#include <functional>

#include "../../Post3DTestSupport.h"
#include "core/gui/NumberField.h"
#include "post/probes/gui/LineCurveWindow.h"
#include "preproc/drawing/Generators.h"
#include "preproc/drawing/ProgramObjects.h"

using namespace fento;
using namespace fento::gui;

namespace {

// The line along x through the sample wall at y = 0.1 m, z = 0.5 m, from x = 0 to 0.365 m. The
// ends are ordered x1, y1, z1, x2, y2, z2, as the end point text shows.
const LineEnds ThroughTheWall{0, 0.1f, 0.5f, 0.365f, 0.1f, 0.5f};

// Member order matters: form is built from wall.state, preproc and wall.diagnostics, so those
// members must be declared before it.
struct CurveWindow {
    testing::SampleWall wall;
    PreprocModel preproc;
    LineCurveWindow form{wall.state, preproc, wall.diagnostics};

    explicit CurveWindow(bool solved = true) {
        if (solved) {
            wall.Solve();
            wall.state.Run.SetFlowsAvailable = 1;  // as the solve window's loop has it
        }
        wall.state.LineCurve.TempLineNumber = 0;
        for (int n = 0; n < 6; ++n) wall.state.LineCurve.ManualEnds[n] = ThroughTheWall[n];
    }
    // QVERIFY inside this helper returns only from Show on failure; the failure is still recorded
    // for the test.
    void Show() {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // The series points are copied out, so comparisons still hold after later redraws replace
    // them.
    std::vector<QPointF> Points() const {
        const QList<QPointF> list = form.Series1()->points();
        return {list.begin(), list.end()};
    }
    // The wall drawn at 1 mm per drawing unit in the (x,y) view, with line n through it.
    void DrawLine(int n) {
        // At 1 mm per drawing unit these limits give the wall's 0.365 m x 1.2 m x 1 m. The line
        // drawn at y = 1100 is expected to read as y = 0.1 m, the same line as ThroughTheWall.
        PreprocGeometry& geometry = preproc.Geometry();
        geometry.DrawingMinX = 0, geometry.DrawingMaxX = 365;
        geometry.DrawingMinY = 0, geometry.DrawingMaxY = 1200;
        geometry.DrawingMinZ = 0, geometry.DrawingMaxZ = 1000;
        geometry.Mesh[1].Lines = {1200, 0};
        preproc.Settings().DrawingScaleFactor = 10;
        auto& line = preproc.Document().AddNew<TTempLineObj>(Creator::LineDependsTemp1);
        line.LineNumber = n;
        line.X = 0, line.EndX = 365, line.Y = line.EndY = 1100;
        line.Z1 = line.Z2 = 500;
    }
};

}  // namespace

class LineCurveWindowTest : public QObject {
    Q_OBJECT
private slots:
    void TypedLineIsSampledAndTheDisplayAndPointsFollowTheMenus() {
        CurveWindow window;
        window.Show();
        LineCurveWindow& form = window.form;
        QCOMPARE(form.LineLabelText(), QStringLiteral("Line T0"));
        QCOMPARE(form.EndPointText(), QStringLiteral("Post-proc.:"));
        QVERIFY(form.ManualField(0)->isVisible());
        QVERIFY(form.SpeedButton1()->isVisible());
        // 51 points means 50 intervals. Setting UpDown2 to 100 later gives 101 points and stores
        // 100 in Intervals.
        QCOMPARE(form.Series1()->count(), 51);
        QCOMPARE(form.TitleLines().size(), std::size_t(2));
        QCOMPARE(form.TitleLines()[0], QString::fromUtf8("TEMPERATURE ALONG LINE T0 [°C]"));
        QVERIFY(form.TitleLines()[1].startsWith(QStringLiteral("Min: ")));
        // The chart shows the line as written, its runs of blanks kept ("°C   Max: ").
        QTextDocument shown;
        // The chart title is HTML. Its plain text joins the lines with a newline and carries
        // non-breaking spaces, which are replaced so the three blanks before "Max" compare equal.
        shown.setHtml(form.Chart()->title());
        QCOMPARE(shown.toPlainText().replace(QChar::Nbsp, QLatin1Char(' ')),
                 form.TitleLines()[0] + QLatin1Char('\n') + form.TitleLines()[1]);
        QVERIFY(form.TitleLines()[1].contains(QString::fromUtf8("°C   Max: ")));
        QVERIFY(qAbs(window.Points().back().x() - 0.365) < 1e-6);

        form.Action("ShowQ")->trigger();
        QCOMPARE(form.TitleLines()[0], QString::fromUtf8("HEAT FLOW abs(q) PERPENDICULAR TO LINE T0 [W/m²]"));
        QVERIFY(form.TitleLines()[1].startsWith(QStringLiteral("Net heat flow through whole line: ")));
        form.Action("Showqx")->trigger();  // a line along x does not cross qx
        QCOMPARE(form.TitleLines().size(), std::size_t(1));
        // A display the line does not cross gives no points and only the heading line.
        QCOMPARE(form.Series1()->count(), 0);

        form.Action("ShowT")->trigger();
        form.UpDown2()->setValue(100);
        QCOMPARE(form.Series1()->count(), 101);
        QCOMPARE(window.wall.state.LineCurve.Intervals, 100);

        // A new typed end takes effect with Redraw.
        form.ManualField(3)->setText(QStringLiteral("0.25"));
        // SpeedButton1 is the Redraw button; the typed 0.25 reaches the curve and ManualEnds[3]
        // only through this click.
        form.SpeedButton1()->click();
        QVERIFY(qAbs(window.Points().back().x() - 0.25) < 1e-6);
        QCOMPARE(window.wall.state.LineCurve.ManualEnds[3], 0.25f);
    }

    // "Edit chart" shows the curve's title line by line; a title, a fixed distance range and a
    // series width set there show in the chart, and the next drawing of the curve sets the
    // window's own title and ranges again.
    void EditChartEditsTheCurveUntilItIsDrawnAgain() {
        CurveWindow window;
        window.Show();
        LineCurveWindow& form = window.form;
        const QString drawnTitle = form.Chart()->title();
        auto* bottom = qobject_cast<QValueAxis*>(form.Chart()->axes(Qt::Horizontal).front());
        const double drawnMax = bottom->max();
        QString shownTitle;
        // trigger blocks in the modal editor's event loop, so a zero-delay timer is what lets this
        // lambda run while the editor is open and found as the active modal widget.
        QTimer::singleShot(0, [&] {
            QWidget* editor = QApplication::activeModalWidget();
            QVERIFY(editor);
            auto* title = editor->findChild<QPlainTextEdit*>(QStringLiteral("ChartTitle"));
            shownTitle = title->toPlainText();
            title->setPlainText(QStringLiteral("Through the wall"));
            // Index 1 picks the distance axis, the horizontal one whose maximum is checked below.
            editor->findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(1);
            editor->findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->setChecked(false);
            auto* maximum = editor->findChild<QLineEdit*>(QStringLiteral("AxisMaximum"));
            maximum->setText(QStringLiteral("0.2"));
            // setText does not emit editingFinished, so it is emitted by hand to apply the
            // maximum.
            emit maximum->editingFinished();
            editor->findChild<QSpinBox*>(QStringLiteral("SeriesWidth"))->setValue(4);
            // The editor is rejected, yet the checks below expect its edits to show, so they apply
            // as they are made.
            static_cast<QDialog*>(editor)->reject();
        });
        form.Action("Editchart")->trigger();
        QCOMPARE(shownTitle, form.TitleLines()[0] + QLatin1Char('\n') + form.TitleLines()[1]);
        QCOMPARE(form.Chart()->title(), QStringLiteral("Through the wall"));
        QCOMPARE(bottom->max(), 0.2);
        QCOMPARE(form.Series1()->pen().width(), 4);

        // Redrawing puts back the window's own title and the automatic distance range.
        form.SpeedButton1()->click();
        QCOMPARE(form.Chart()->title(), drawnTitle);
        QCOMPARE(bottom->max(), drawnMax);
    }

    // Each axis keeps its own state in "Edit chart": a distance range fixed there stays when the
    // temperature axis goes back to automatic, and the editor opened again shows the distance
    // axis fixed at its range and the temperature axis automatic.
    void EditChartKeepsEachAxisFixedOrAutomatic() {
        CurveWindow window;
        window.Show();
        LineCurveWindow& form = window.form;
        auto* bottom = qobject_cast<QValueAxis*>(form.Chart()->axes(Qt::Horizontal).front());
        auto* left = qobject_cast<QValueAxis*>(form.Chart()->axes(Qt::Vertical).front());
        const double drawnLeftMax = left->max();
        // steps is captured by reference; this holds because the timer's lambda runs while trigger
        // is still blocking inside edit.
        const auto edit = [&form](const std::function<void(QWidget&)>& steps) {
            QTimer::singleShot(0, [&steps] {
                QWidget* editor = QApplication::activeModalWidget();
                QVERIFY(editor);
                steps(*editor);
                static_cast<QDialog*>(editor)->reject();
            });
            form.Action("Editchart")->trigger();
        };
        const auto fixMaximum = [](QWidget& editor, int axis, const QString& maximum) {
            editor.findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(axis);
            editor.findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->setChecked(false);
            auto* field = editor.findChild<QLineEdit*>(QStringLiteral("AxisMaximum"));
            field->setText(maximum);
            emit field->editingFinished();
        };
        bool leftShownAutomatic = false;
        edit([&](QWidget& editor) {
            // The distance axis is fixed at 0.2 first. Switching to the temperature axis then
            // shows its own automatic state, and its fixed 40 is undone by checking automatic
            // again.
            fixMaximum(editor, 1, QStringLiteral("0.2"));
            auto* automatic = editor.findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"));
            editor.findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(0);
            leftShownAutomatic = automatic->isChecked();
            fixMaximum(editor, 0, QStringLiteral("40"));
            automatic->setChecked(true);
        });
        QVERIFY(leftShownAutomatic);
        // The temperature axis is back to automatic, so its drawn maximum stays, while the
        // distance axis keeps 0.2.
        QCOMPARE(left->max(), drawnLeftMax);
        QCOMPARE(bottom->max(), 0.2);

        bool bottomShownAutomatic = true, leftAutomatic = false;
        QString bottomMaximum;
        // The second opening only reads each axis's state back; nothing is changed.
        edit([&](QWidget& editor) {
            leftAutomatic = editor.findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->isChecked();
            editor.findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(1);
            bottomShownAutomatic = editor.findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->isChecked();
            bottomMaximum = editor.findChild<QLineEdit*>(QStringLiteral("AxisMaximum"))->text();
        });
        QVERIFY(leftAutomatic);
        QVERIFY(!bottomShownAutomatic);
        QCOMPARE(bottomMaximum.toDouble(), 0.2);
    }

    void DrawnLineIsReadFromTheDrawing() {
        CurveWindow window;
        window.Show();
        const std::vector<QPointF> typed = window.Points();
        LineCurveWindow& form = window.form;

        form.UpDown1()->setValue(2);  // nothing measured yet
        QCOMPARE(window.wall.diagnostics.MessageLines.back(), std::string("Cannot draw temp line"));

        window.DrawLine(2);
        // ShowTempLine reads the line's ends from the drawing. The field for typed ends then hides
        // and the ends appear in the end point text.
        form.ShowTempLine(2);
        QCOMPARE(form.LineLabelText(), QStringLiteral("Line T2"));
        QCOMPARE(form.EndPointText(), QStringLiteral("Post-proc.: x1,y1,z1=(0,0.1,0.5)   x2,y2,z2=(0.365,0.1,0.5)"));
        QVERIFY(!form.ManualField(0)->isVisible());
        QCOMPARE(form.TitleLines()[0], QString::fromUtf8("TEMPERATURE ALONG LINE T2 [°C]"));
        const std::vector<QPointF> drawn = window.Points();
        QCOMPARE(drawn.size(), typed.size());
        // The points must match exactly, since the drawn line reaches the same ends as the typed
        // one.
        for (std::size_t n = 0; n < drawn.size(); ++n) {
            QCOMPARE(drawn[n].x(), typed[n].x());
            QCOMPARE(drawn[n].y(), typed[n].y());
        }

        form.UpDown1()->setValue(5);  // no line 5
        QCOMPARE(form.EndPointText(), QStringLiteral("not in use"));
        QCOMPARE(form.LineLabelText(), QStringLiteral("Line T5"));
        QCOMPARE(form.Series1()->count(), 0);
        QVERIFY(form.TitleLines().empty());
    }

    void NothingCalculatedLeavesTheChartAlone() {
        CurveWindow window(false);
        window.Show();
        // Without results the window writes a message and draws no points, but still sets the
        // heading.
        QCOMPARE(window.wall.diagnostics.WrittenMessages.back(), std::string("Nothing calculated..."));
        QCOMPARE(window.form.Series1()->count(), 0);
        QCOMPARE(window.form.TitleLines()[0], QString::fromUtf8("TEMPERATURE ALONG LINE T0 [°C]"));
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(LineCurveWindowTest)
#include "LineCurveWindowTest.moc"
