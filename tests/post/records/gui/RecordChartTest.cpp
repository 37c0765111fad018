// The record chart as a person meets it: it opens beside the record window, an unreadable line
// of the record is pointed out in the record, a year on the time-string axis and a flat signal
// read plainly at the chart's first size, "Blue panel" shades the chart or leaves it white, and
// its print preview holds the whole chart; "Edit chart" changes titles, ranges and series.
// read plainly at the chart's first size, a ten-day record after "Clear" or a steady record asks
// for few ticks, also zoomed out, "Blue panel" shades the chart or leaves it white, and its print
// preview holds the whole chart. Values however small are read off their own axis; "Edit chart"
// opens beside the chart, keeps what it set through "Draw" and "Reset axis", and refuses a range
// the chart cannot show.

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QValueAxis>
#include <QScreen>
#include <QtTest>

#include <charconv>
#include <cmath>

#include "../../../shell/gui/ShellTestSupport.h"
#include "core/gui/WindowRoles.h"
#include "core/Helpers.h"
#include "post/records/gui/RecordChartWindow.h"
#include "post/records/gui/RecordWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::ShownProgram;

namespace {

struct ChartProgram : ShownProgram {
    using ShownProgram::ShownProgram;
    RecordWindow* Record() { return registry.Get<RecordWindow>("RecordForm1"); }
    RecordChartWindow* Chart() { return registry.Get<RecordChartWindow>("Chart1form"); }
    // Types text into the record and opens the chart with "&Chart".
    void ShowRecord(const QString& text) {
        Record()->show();
        Record()->Editor()->setPlainText(text);
        Record()->Editor()->moveCursor(QTextCursor::Start);
        Record()->Graphics1Click();
    }
};

// A transient record of one year, one line every ten days, in time strings.
QString YearRecord(double (*value)(double seconds)) {
    QString text = QString::fromUtf8("% Time\t\tT [\u00BAC]\n");
    for (double t = 0; t <= 3.1536e7; t += 864000)
        text += QString::fromStdString(SecondsToTimeStr(t)) + QStringLiteral("\t") +
                QString::number(value(t), 'g', 10) + QStringLiteral("\n");
    return text;
}

// A transient record of ten days, one line every 30 minutes, in time strings.
QString TenDayRecord() {
    QString text = QString::fromUtf8("% Time\t\tT [\u00BAC]\n");
    for (double t = 0; t <= 864000; t += 1800)
        text += QString::fromStdString(SecondsToTimeStr(t)) + QStringLiteral("\t\t%1\n").arg(20 - t / 86400);
    return text;
}

// The most ticks that any axis of a chart was set up to draw, read whenever an axis changes its
// range or ticks. Qt Charts builds the ticks of a new range at once, after it has told of the
// new minimum and maximum: an axis that asks for too many is put to fixed ticks there, so that
// the test ends and fails rather than building them.
struct TickWatch {
    double Most = 0;
    explicit TickWatch(QChart& chart) {
        for (QAbstractAxis* abstract : chart.axes())
            if (auto* axis = qobject_cast<QValueAxis*>(abstract)) {
                const auto read = [this, axis] {
                    const double ticks = axis->tickType() == QValueAxis::TicksDynamic
                                             ? (axis->max() - axis->min()) / axis->tickInterval() + 1
                                             : axis->tickCount();
                    Most = std::max(Most, std::isfinite(ticks) ? ticks : 1e300);
                    if (!(ticks <= 1000)) axis->setTickType(QValueAxis::TicksFixed);
                };
                QObject::connect(axis, &QValueAxis::minChanged, axis, read);
                QObject::connect(axis, &QValueAxis::maxChanged, axis, read);
                QObject::connect(axis, &QValueAxis::tickIntervalChanged, axis, read);
                QObject::connect(axis, &QValueAxis::tickTypeChanged, axis, read);
                QObject::connect(axis, &QValueAxis::tickCountChanged, axis, read);
            }
    }
};

// The box around the pixels of image darker than light grey.
QRect InkBox(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// What a person reads on the chart's left axis as drawn: the labels that are numbers, with the
// height (in the scene) at which each stands, and the other texts (the title).
struct LeftAxisReading {
    std::vector<std::pair<double, double>> Labels;  // value, height; from the top down
    QStringList Texts;
    // The value read off the axis at a height, between the first and the last label.
    double ValueAt(double height) const {
        const auto& [v1, y1] = Labels.front();
        const auto& [v2, y2] = Labels.back();
        return v1 + (height - y1) * (v2 - v1) / (y2 - y1);
    }
};

LeftAxisReading ReadLeftAxis(RecordChartWindow* chart) {
    QTest::qWait(30);  // the labels of a new range are laid out when events run
    LeftAxisReading reading;
    const QRectF plot = chart->Chart()->mapRectToScene(chart->Chart()->plotArea());
    for (QGraphicsItem* item : chart->Chart()->scene()->items()) {
        auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->effectiveOpacity() <= 0) continue;
        const QRectF box = text->sceneBoundingRect();
        if (box.right() > plot.left() + 1 || box.center().y() < plot.top() - 2 || box.center().y() > plot.bottom() + 2)
            continue;
        const std::string label = text->toPlainText().toStdString();
        double value = 0;
        const auto read = std::from_chars(label.data(), label.data() + label.size(), value);
        if (!label.empty() && read.ec == std::errc() && read.ptr == label.data() + label.size())
            reading.Labels.emplace_back(value, box.center().y());
        else
            reading.Texts.append(text->toPlainText().trimmed());
    }
    std::sort(reading.Labels.begin(), reading.Labels.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return reading;
}

// A steady record of one column of heat flows with these values.
QString FlowRecord(const std::vector<double>& values) {
    QString text = QStringLiteral("% Iter\t\tQ [W]\n");
    for (std::size_t n = 0; n < values.size(); ++n)
        text += QStringLiteral("%1\t\t%2\n").arg(n + 1).arg(values[n], 0, 'g', 6);
    return text;
}

// The field of the open chart editor with the object name, set to text as a person types it and
// Return pressed, which applies what the range fields hold; or, without Return, only the text.
void TypeInto(QWidget* editor, const char* name, const QString& text, bool pressReturn = true) {
    auto* field = editor->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(field);
    if (!pressReturn) {
        field->setText(text);
        return;
    }
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

double FieldNumber(QWidget* editor, const char* name) {
    return editor->findChild<QLineEdit*>(QString::fromLatin1(name))->text().toDouble();
}

}  // namespace

class RecordChartTest : public QObject {
    Q_OBJECT
private slots:
    // The chart opens level with the record window's top, at its right edge as far as the
    // screen allows (its whole frame stays on the screen); a line it cannot read is named in
    // the record's status bar and the caret goes to the end of that line.
    void ChartOpensBesideTheRecordAndPointsOutAnUnreadableLine() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        RecordWindow* record = program.Record();
        record->show();
        const QPoint topRight(record->x() + record->frameGeometry().width(), record->y());
        program.ShowRecord(QStringLiteral("% Time\t\tQ [W]\n0\t\t1\n60\t\t2\n120 word\n180\t\t4\n"));
        RecordChartWindow* chart = program.Chart();
        QVERIFY(chart->isVisible());
        const QRect screen = chart->screen()->availableGeometry();
        QCOMPARE(chart->y(), topRight.y());
        QCOMPARE(chart->x(), std::min(topRight.x(), screen.right() + 1 - chart->frameGeometry().width()));
        QVERIFY(screen.contains(chart->frameGeometry()));
        QCOMPARE(chart->DefaultSeries()->count(), 3);
        QCOMPARE(record->StatusText(), QStringLiteral(" Error: time and value(s) expected"));
        const QTextCursor caret = record->Editor()->textCursor();
        QCOMPARE(caret.blockNumber(), 3);
        QVERIFY(caret.atBlockEnd());
    }

    // At the chart's first size a year on the time-string axis shows its title and whole
    // labels side by side, and a flat temperature gets plain ticks, not its last digits.
    void TimeAxisAndFlatSignalReadPlainly() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        program.ShowRecord(YearRecord([](double t) { return 18.492896 + 1e-7 * t / 3.1536e7; }));
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QCOMPARE(chart->DefaultSeries()->count(), 37);
        QTest::qWait(50);
        auto* timeAxis = qobject_cast<QCategoryAxis*>(chart->Chart()->axes(Qt::Horizontal).at(1));
        QVERIFY(timeAxis->isVisible());
        int shownBottomAxes = 0;
        for (const QAbstractAxis* axis : chart->Chart()->axes(Qt::Horizontal))
            if (axis->isVisible()) {
                ++shownBottomAxes;
                QCOMPARE(axis->titleText(), QStringLiteral("t"));
            }
        QCOMPARE(shownBottomAxes, 1);
        const QStringList labels = timeAxis->categoriesLabels();
        QVERIFY(labels.size() >= 2);
        const QFontMetrics metrics(timeAxis->labelsFont());
        for (int n = 1; n < labels.size(); ++n) {
            const double room = chart->Chart()->mapToPosition(QPointF(timeAxis->endValue(labels[n]), 0)).x() -
                                chart->Chart()->mapToPosition(QPointF(timeAxis->endValue(labels[n - 1]), 0)).x();
            const int width = std::max(metrics.horizontalAdvance(labels[n]), metrics.horizontalAdvance(labels[n - 1]));
            QVERIFY2(room > width, qPrintable(labels[n - 1] + " / " + labels[n]));
        }
        auto* left = qobject_cast<QValueAxis*>(chart->Chart()->axes(Qt::Vertical).first());
        QVERIFY2(left->max() - left->min() > 0.01, qPrintable(QString::number(left->max() - left->min())));
    }

    // A record of two steady runs, each counting its iterations from the start: the line goes
    // along X, never back from the end of one run to the start of the next, also for a point
    // added later; the iteration axis has whole ticks only.
    void RunsOfARecordAreDrawnAlongXWithWholeIterationTicks() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        QString text;
        for (const int last : {1623, 697}) {
            text += QString::fromUtf8("% Iter\t\tT [\u00BAC]\n");
            for (int i = 0; i <= last; i += 100) text += QStringLiteral("%1\t\t%2\n").arg(i).arg(20 - i / 100.0);
            text += QStringLiteral("%1\t\t%2\n").arg(last).arg(20 - last / 100.0);
        }
        program.ShowRecord(text);
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        chart->AddChartPoint(250, 15);
        const QList<QPointF> points = chart->DefaultSeries()->points();
        QCOMPARE(points.size(), 18 + 8 + 1);
        for (qsizetype n = 1; n < points.size(); ++n)
            QVERIFY2(points[n].x() >= points[n - 1].x(), qPrintable(QStringLiteral("%1 after %2").arg(points[n].x()).arg(points[n - 1].x())));
        auto* bottom = qobject_cast<QValueAxis*>(chart->Chart()->axes(Qt::Horizontal).at(0));
        QVERIFY(bottom->isVisible());
        QCOMPARE(bottom->titleText(), QStringLiteral("Iterations"));
        QCOMPARE(bottom->tickType(), QValueAxis::TicksDynamic);
        QVERIFY(bottom->tickInterval() >= 1 && bottom->tickInterval() == std::round(bottom->tickInterval()));
        QCOMPARE(bottom->tickAnchor(), 0.0);
        QCOMPARE(bottom->labelFormat(), QStringLiteral("%.0f"));
        QVERIFY((bottom->max() - bottom->min()) / bottom->tickInterval() <= 8);
    }

    // "Edit chart": a person gives the chart a title, fixes the left axis's range on an
    // iteration record, and makes the default series a thick red line without markers; the
    // chart shows each change while the editor is open, and the fixed range keeps a few dozen
    // ticks at most. "Automatic range" gives back the window's own range to its axis alone,
    // a rebuilt chart to both, and "Show legend" moves the menu's check mark with the legend.
    void EditChartChangesTitleRangeAndSeries() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        QString text = QString::fromUtf8("% Iter\t\tT [\u00BAC]\n");
        for (int i = 0; i <= 500; i += 50) text += QStringLiteral("%1\t\t%2\n").arg(i).arg(20 - i / 100.0);
        program.ShowRecord(text);
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        auto* left = qobject_cast<QValueAxis*>(chart->Chart()->axes(Qt::Vertical).first());
        auto* bottom = qobject_cast<QValueAxis*>(chart->Chart()->axes(Qt::Horizontal).at(0));
        const double fittedMin = left->min(), fittedMax = left->max();
        QString seenTitle;
        double seenMin = 0, seenMax = 0;
        bool edited = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QStringLiteral("Edit chart"));
            auto* title = editor->findChild<QPlainTextEdit*>(QStringLiteral("ChartTitle"));
            title->setFocus();
            QTest::keyClicks(title, QStringLiteral("Wall <1>"));
            QTest::keyClick(title, Qt::Key_Return);
            QTest::keyClicks(title, QStringLiteral("second line"));
            seenTitle = chart->Chart()->title();

            auto* axisChoice = editor->findChild<QComboBox*>(QStringLiteral("AxisChoice"));
            axisChoice->setCurrentIndex(0);
            editor->findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->setChecked(false);
            auto* axisTitle = editor->findChild<QLineEdit*>(QStringLiteral("AxisTitle"));
            axisTitle->selectAll();
            QTest::keyClicks(axisTitle, QStringLiteral("T inside"));
            for (const auto& [name, value] : {std::pair{"AxisMinimum", "-100"}, std::pair{"AxisMaximum", "1e6"}}) {
                auto* field = editor->findChild<QLineEdit*>(QString::fromLatin1(name));
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, QString::fromLatin1(value));
                QTest::keyClick(field, Qt::Key_Return);
            }
            seenMin = left->min(), seenMax = left->max();

            editor->findChild<QComboBox*>(QStringLiteral("SeriesChoice"))->setCurrentIndex(0);
            QTimer::singleShot(0, [] {
                auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                QVERIFY(colours);
                colours->setCurrentColor(Qt::red);
                colours->accept();
            });
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("SeriesColour")), Qt::LeftButton);
            editor->findChild<QSpinBox*>(QStringLiteral("SeriesWidth"))->setValue(5);
            for (const char* name : {"SeriesMarkers", "LegendVisible"}) {
                auto* box = editor->findChild<QCheckBox*>(QString::fromLatin1(name));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on its box
            }
            edited = true;
            editor->reject();
        });
        chart->Action(QStringLiteral("Editchart1"))->trigger();
        QVERIFY(edited);
        QCOMPARE(seenTitle, QStringLiteral("Wall &lt;1&gt;<br>second line"));
        QCOMPARE(chart->Chart()->title(), seenTitle);
        QCOMPARE(left->titleText(), QStringLiteral("T inside"));
        QCOMPARE(seenMin, -100.0);
        QCOMPARE(seenMax, 1e6);
        QCOMPARE(left->min(), -100.0);
        QCOMPARE(left->max(), 1e6);
        if (left->tickType() == QValueAxis::TicksDynamic)
            QVERIFY(left->tickInterval() * 50 >= left->max() - left->min());
        else
            QVERIFY(left->tickCount() <= 50);
        QCOMPARE(bottom->titleText(), QStringLiteral("Iterations"));
        QCOMPARE(chart->DefaultSeries()->pen().color(), QColor(Qt::red));
        QCOMPARE(chart->DefaultSeries()->pen().width(), 5);
        QVERIFY(!chart->DefaultSeries()->pointsVisible());
        QVERIFY(!chart->Chart()->legend()->isVisible());
        QVERIFY(!chart->Action(QStringLiteral("Showlegends1"))->isChecked());

        // A fixed bottom range far wider than the iteration ticks, then the automatic one back;
        // the left axis keeps the range fixed before.
        QTimer::singleShot(0, [&] {
            QWidget* editor = QApplication::activeModalWidget();
            QVERIFY(editor);
            editor->findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(1);
            auto* automatic = editor->findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"));
            automatic->setChecked(false);
            auto* maximum = editor->findChild<QLineEdit*>(QStringLiteral("AxisMaximum"));
            maximum->setText(QStringLiteral("864000"));
            emit maximum->editingFinished();
            QCOMPARE(bottom->max(), 864000.0);
            if (bottom->tickType() == QValueAxis::TicksDynamic)
                QVERIFY(bottom->tickInterval() * 50 >= bottom->max() - bottom->min());
            else
                QVERIFY(bottom->tickCount() <= 50);
            automatic->setChecked(true);
            static_cast<QDialog*>(editor)->reject();
        });
        chart->Action(QStringLiteral("Editchart1"))->trigger();
        QCOMPARE(bottom->max(), 500.0);
        QCOMPARE(left->min(), -100.0);
        QCOMPARE(left->max(), 1e6);
        // The chart rebuilt from the record has the window's own ranges again.
        chart->RefreshChart();
        QCOMPARE(left->min(), fittedMin);
        QCOMPARE(left->max(), fittedMax);
    }

    // Values however small are drawn against an axis of their own: every point read off the
    // axis's labels gives its recorded value, and the axis keeps its title. A converged net flow
    // of 1e-15 W kept the previous record's axis (−2e-09 … 4e-09), 0 … 1 without a title on a
    // fresh chart, ±1e39 after huge values.
    void TinyValuesAreReadOffTheirOwnAxis() {
        const struct {
            const char* Case;
            std::vector<std::vector<double>> Records;  // shown in turn; the last is read
        } cases[] = {
            {"1e-15 ... 3e-15 on a fresh chart", {{1e-15, 2e-15, 3e-15}}},
            {"1e-15 ... 3e-15 after 1e-9 ... 3e-9", {{1e-9, 2e-9, 3e-9}, {1e-15, 2e-15, 3e-15}}},
            {"1e-30 ... 3e-30 after +-1e39", {{-1e39, 1e39}, {1e-30, 2e-30, 3e-30}}},
            {"constant 2e-15", {{2e-15, 2e-15, 2e-15}}},
            {"constant 1e-30 after 1e-9 ... 3e-9", {{1e-9, 3e-9}, {1e-30, 1e-30}}},
            {"constant 0", {{0, 0}}},
            {"20 ... 21 after 1e-15 ... 3e-15", {{1e-15, 3e-15}, {20, 20.5, 21}}},
        };
        for (const auto& c : cases) {
            QTemporaryDir folder;
            ChartProgram program(folder);
            // The first record opens the chart; each later one is drawn with "Draw".
            for (const auto& record : c.Records)
                if (&record == &c.Records.front()) {
                    program.ShowRecord(FlowRecord(record));
                } else {
                    program.Record()->Editor()->setPlainText(FlowRecord(record));
                    QTest::mouseClick(program.Record()->findChild<QPushButton*>(QStringLiteral("Drawbtn")), Qt::LeftButton);
                }
            RecordChartWindow* chart = program.Chart();
            QVERIFY(QTest::qWaitForWindowExposed(chart));
            const LeftAxisReading axis = ReadLeftAxis(chart);
            QVERIFY2(axis.Labels.size() >= 2, c.Case);
            for (std::size_t n = 1; n < axis.Labels.size(); ++n)
                QVERIFY2(axis.Labels[n].first < axis.Labels[n - 1].first, c.Case);
            QVERIFY2(axis.Texts.contains(QStringLiteral("Q [W]")), qPrintable(QString::fromLatin1(c.Case) + ": " + axis.Texts.join('|')));
            const std::vector<double>& values = c.Records.back();
            const double span = axis.Labels.front().first - axis.Labels.back().first;
            const QRectF plot = chart->Chart()->plotArea();
            const QList<QPointF> points = chart->DefaultSeries()->points();
            QCOMPARE(points.size(), static_cast<qsizetype>(values.size()));
            for (qsizetype n = 0; n < points.size(); ++n) {
                const QPointF at = chart->Chart()->mapToPosition(points[n], chart->DefaultSeries());
                QVERIFY2(plot.adjusted(-1, -1, 1, 1).contains(at), c.Case);
                const double read = axis.ValueAt(chart->Chart()->mapToScene(at).y());
                QVERIFY2(std::fabs(read - values[static_cast<std::size_t>(n)]) <= 0.02 * span,
                         qPrintable(QStringLiteral("%1: point %2 reads %3").arg(QString::fromLatin1(c.Case)).arg(n).arg(read)));
            }
            // The axis spans the values closely: a flat signal within a few percent of its size.
            const double size = std::max(std::fabs(values.front()), std::fabs(values.back()));
            QVERIFY2(span <= std::max(4 * (values.back() - values.front()), 0.2 * size) || size == 0,
                     qPrintable(QStringLiteral("%1: labels span %2").arg(QString::fromLatin1(c.Case)).arg(span)));
        }
    }

    // "Edit chart" as a person uses it: the default series hidden there stays hidden through
    // "Draw"; a left range fixed there stays through "Reset axis (undo zoom)"; a range the chart
    // cannot show is refused with a message, the chart and the fields keep the range shown; a
    // narrow fixed range reads distinct labels, each with its own value.
    void EditChartKeepsWhatItSetAndRefusesWhatTheChartCannotShow() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        QString text = QString::fromUtf8("% Iter\t\tT [\u00BAC]\n");
        for (int i = 0; i <= 500; i += 50) text += QStringLiteral("%1\t\t%2\n").arg(i).arg(17 + i / 250.0);
        program.ShowRecord(text);
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const auto edit = [chart](const std::function<void(QWidget*)>& steps) {
            bool done = false;
            QTimer::singleShot(0, [&] {
                QWidget* editor = QApplication::activeModalWidget();
                QVERIFY(editor);
                steps(editor);
                done = true;
                static_cast<QDialog*>(editor)->reject();
            });
            chart->Action(QStringLiteral("Editchart1"))->trigger();
            QVERIFY(done);
        };
        const auto fixLeft = [](QWidget* editor, const QString& low, const QString& high) {
            editor->findChild<QComboBox*>(QStringLiteral("AxisChoice"))->setCurrentIndex(0);
            editor->findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->setChecked(false);
            TypeInto(editor, "AxisMinimum", low, false);
            TypeInto(editor, "AxisMaximum", high);
        };

        // Hidden in the editor, hidden after "Draw".
        edit([](QWidget* editor) {
            editor->findChild<QComboBox*>(QStringLiteral("SeriesChoice"))->setCurrentIndex(0);
            auto* visible = editor->findChild<QCheckBox*>(QStringLiteral("SeriesVisible"));
            QVERIFY(visible->isChecked());
            QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(6, visible->height() / 2));
        });
        QVERIFY(!chart->DefaultSeries()->isVisible());
        QTest::mouseClick(program.Record()->findChild<QPushButton*>(QStringLiteral("Drawbtn")), Qt::LeftButton);
        QCOMPARE(chart->DefaultSeries()->count(), 11);
        QVERIFY(!chart->DefaultSeries()->isVisible());

        // Fixed at 5 ... 25, zoomed in with the mouse, then "Reset axis (undo zoom)".
        edit([&](QWidget* editor) { fixLeft(editor, QStringLiteral("5"), QStringLiteral("25")); });
        LeftAxisReading axis = ReadLeftAxis(chart);
        QCOMPARE(axis.Labels.front().first, 25.0);
        QCOMPARE(axis.Labels.back().first, 5.0);
        chart->Chart()->zoomIn();
        chart->Action(QStringLiteral("Resetaxis1"))->trigger();
        axis = ReadLeftAxis(chart);
        QCOMPARE(axis.Labels.front().first, 25.0);
        QCOMPARE(axis.Labels.back().first, 5.0);

        // Refused, with the reason; the chart and the fields keep 5 ... 25.
        const struct {
            const char *Low, *High;
        } refused[] = {{"25", "25"}, {"0", "1e-300"}, {"0", "1e999"}, {"nan", "25"}, {"30", "20"}};
        for (const auto& range : refused)
            edit([&](QWidget* editor) {
                QVERIFY(!editor->findChild<QCheckBox*>(QStringLiteral("AxisAutomatic"))->isChecked());
                TypeInto(editor, "AxisMinimum", QString::fromLatin1(range.Low), false);
                TypeInto(editor, "AxisMaximum", QString::fromLatin1(range.High));
                auto* refusal = editor->findChild<QLabel*>(QStringLiteral("Refusal"));
                QVERIFY2(refusal && refusal->isVisible() && !refusal->text().isEmpty(), range.High);
                QCOMPARE(FieldNumber(editor, "AxisMinimum"), 5.0);
                QCOMPARE(FieldNumber(editor, "AxisMaximum"), 25.0);
            });
        axis = ReadLeftAxis(chart);
        QCOMPARE(axis.Labels.front().first, 25.0);
        QCOMPARE(axis.Labels.back().first, 5.0);

        // Narrow fixed ranges: labels differ, each stands where its value is, and the fields
        // read what the chart shows.
        for (const auto& [low, high] : {std::pair{17.0, 17.0001}, std::pair{1e-15, 3e-15}, std::pair{-2e-30, 2e-30}}) {
            const QString lowText = QString::number(low, 'g', 12), highText = QString::number(high, 'g', 12);
            edit([&](QWidget* editor) {
                fixLeft(editor, lowText, highText);
                const auto* refusal = editor->findChild<QLabel*>(QStringLiteral("Refusal"));
                QVERIFY(!refusal || refusal->isHidden());
                QCOMPARE(FieldNumber(editor, "AxisMinimum"), low);
                QCOMPARE(FieldNumber(editor, "AxisMaximum"), high);
            });
            axis = ReadLeftAxis(chart);
            QVERIFY2(axis.Labels.size() >= 3, qPrintable(highText));
            const QRectF plot = chart->Chart()->mapRectToScene(chart->Chart()->plotArea());
            for (std::size_t n = 0; n < axis.Labels.size(); ++n) {
                const auto& [value, height] = axis.Labels[n];
                QVERIFY2(n == 0 || value < axis.Labels[n - 1].first, qPrintable(highText));
                QVERIFY(value >= low && value <= high);
                // Where the label stands, by the range's own proportion.
                const double expected = plot.bottom() - (value - low) / (high - low) * plot.height();
                QVERIFY2(std::fabs(height - expected) < 2, qPrintable(QStringLiteral("%1 at %2, not %3").arg(value).arg(height).arg(expected)));
            }
        }
    }

    // "Edit chart" opens with its whole frame on the screen and off the main window's menu bar,
    // beside the chart, not over the plot whose change it shows, wherever the screen has room.
    // It opened centred over the plot, and placed by its size before it was shown it grew past
    // the screen's bottom.
    void ChartEditorOpensBesideTheChart() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        program.ShowRecord(FlowRecord({1, 2, 3}));
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const QRect screen = chart->screen()->availableGeometry();
        const struct {
            const char* Case;
            QRect Place;  // the chart's client area
            bool RoomBeside;
        } cases[] = {
            {"room at the right", QRect(screen.left() + 10, screen.top() + 60, 300, 220), true},
            {"room at the left", QRect(screen.right() - 330, screen.top() + 60, 300, 220), true},
            {"low on the screen", QRect(screen.left() + 10, screen.bottom() - 240, 300, 220), true},
            {"no room", QRect(screen.left() + 10, screen.top() + 40, screen.width() - 40, screen.height() - 80), false},
        };
        for (const auto& c : cases) {
            chart->setGeometry(c.Place);
            QTest::qWait(30);
            QRect frame, plot;
            QTimer::singleShot(0, [&] {
                QWidget* editor = QApplication::activeModalWidget();
                QVERIFY(editor);
                // The offscreen platform draws no frame but reports a stand-in of a few pixels,
                // which the program's placement rightly does not count: the frame it placed is
                // the window's size at the frame's corner.
                frame = QRect(editor->frameGeometry().topLeft(), editor->size());
                const QRectF inChart = chart->Chart()->mapRectToScene(chart->Chart()->plotArea());
                auto* view = chart->findChild<QChartView*>();
                const QRect inView = view->mapFromScene(inChart).boundingRect();
                plot = QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
                static_cast<QDialog*>(editor)->reject();
            });
            chart->Action(QStringLiteral("Editchart1"))->trigger();
            QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1: frame %2 %3 %4x%5").arg(QString::fromLatin1(c.Case))
                                                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
            QVERIFY2(!frame.intersects(MainMenuArea()), c.Case);
            if (c.RoomBeside) QVERIFY2(!frame.intersects(plot), c.Case);
        }
    }

    // A ten-day record at 30 minutes drawn after "Clear" pressed before the chart was ever
    // shown, or after a steady record: no axis set-up on the way asks for more than a few dozen
    // ticks. The empty chart's iteration axis kept its tick interval of 1 (a steady record's
    // its 20) while it took the range of ten days in seconds, and the program froze.
    void ATenDayRecordAfterClearOrASteadyRecordAsksForFewTicks() {
        QString steady = QString::fromUtf8("% Iter\t\tT [\u00BAC]\n");
        for (int i = 0; i <= 150; i += 10) steady += QStringLiteral("%1\t\t%2\n").arg(i).arg(20 - i / 100.0);
        for (const bool steadyFirst : {false, true}) {
            QTemporaryDir folder;
            ChartProgram program(folder);
            RecordWindow* record = program.Record();
            RecordChartWindow* chart = program.Chart();
            TickWatch watch(*chart->Chart());
            const auto press = [record](const char* name) {
                auto* button = record->findChild<QPushButton*>(QString::fromLatin1(name));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            };
            record->show();
            if (steadyFirst) {
                record->Editor()->setPlainText(steady);
                press("Drawbtn");
                QCOMPARE(chart->DefaultSeries()->count(), 16);
            } else {
                press("Button2");
            }
            record->Editor()->setPlainText(TenDayRecord());
            press("Drawbtn");
            QVERIFY(chart->isVisible());
            QCOMPARE(chart->DefaultSeries()->count(), 481);
            QVERIFY2(watch.Most <= 50, qPrintable(QStringLiteral("%1 ticks asked for").arg(watch.Most)));
            auto* timeAxis = qobject_cast<QCategoryAxis*>(chart->Chart()->axes(Qt::Horizontal).at(1));
            QVERIFY(timeAxis->isVisible());
            QCOMPARE(timeAxis->max(), 864000.0);
        }
    }

    // Each press of the right mouse button zooms the chart out to twice its range: the whole
    // iteration ticks of a steady record thin out instead of doubling with every press.
    void ZoomingOutKeepsTheIterationTicksFew() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        QString steady = QString::fromUtf8("% Iter\t\tT [\u00BAC]\n");
        for (int i = 0; i <= 150; i += 10) steady += QStringLiteral("%1\t\t%2\n").arg(i).arg(20 - i / 100.0);
        program.ShowRecord(steady);
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        TickWatch watch(*chart->Chart());
        QChartView* view = chart->findChild<QChartView*>();
        for (int press = 0; press < 16; ++press)
            QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, view->viewport()->rect().center());
        auto* bottom = qobject_cast<QValueAxis*>(chart->Chart()->axes(Qt::Horizontal).at(0));
        QVERIFY(bottom->max() - bottom->min() > 150 * 1000);
        QVERIFY2(watch.Most <= 50, qPrintable(QStringLiteral("%1 ticks asked for").arg(watch.Most)));
        QCOMPARE(bottom->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(bottom->tickInterval(), std::round(bottom->tickInterval()));
    }

    // "Blue panel" (on at first) shades the chart from white at the top to blue at the bottom;
    // switched off, the whole chart is white. The plot area stays white either way.
    void BluePanelShadesTheChartsBackground() {
        QTemporaryDir folder;
        ChartProgram program(folder);
        program.ShowRecord(QStringLiteral("% Iter\tT\n1\t2\n2\t3\n"));
        RecordChartWindow* chart = program.Chart();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        auto* view = chart->findChild<QChartView*>();
        QVERIFY(view);
        const auto shot = [&] {
            QTest::qWait(20);
            return view->grab().toImage();
        };
        const auto blue = [](QRgb c) { return qBlue(c) - qRed(c); };
        const QRectF plot = chart->Chart()->plotArea();
        const QPoint nearBottom(view->width() - 30, view->height() - 20), nearTop(view->width() - 30, 20);
        const QPoint plotInside = plot.center().toPoint() + QPoint(0, 7);
        QImage image = shot();
        QVERIFY2(blue(image.pixel(nearBottom)) > 100, qPrintable(QColor(image.pixel(nearBottom)).name()));
        QVERIFY(blue(image.pixel(nearTop)) < 30);
        QCOMPARE(QColor(image.pixel(plotInside)), QColor(Qt::white));
        QAction* bluePanel = chart->Action(QStringLiteral("Blue1"));
        QVERIFY(bluePanel && bluePanel->isChecked());
        bluePanel->trigger();
        image = shot();
        QCOMPARE(QColor(image.pixel(nearBottom)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(plotInside)), QColor(Qt::white));
    }

    // The print preview opens maximised at the zoom that shows the whole page, and scales the
    // chart to the page: a chart wider than the page keeps its proportions and its legend on
    // paper.
    void PrintPreviewHoldsTheWholeChart() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed");
        QTemporaryDir folder;
        ChartProgram program(folder);
        program.ShowRecord(YearRecord([](double t) { return 10 + 5 * t / 3.1536e7; }));
        RecordChartWindow* chart = program.Chart();
        chart->resize(1100, 500);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QTest::qWait(50);
        QImage onScreen;
        bool maximised = false, fitted = false;
        const QString pdf = folder.filePath("chart.pdf");
        QTimer::singleShot(300, chart, [&] {
            auto* preview = chart->findChild<QPrintPreviewDialog*>();
            QVERIFY(preview);
            // Opened maximised on a whole page, not as a strip of the preview's own size.
            maximised = preview->isMaximized();
            fitted = preview->findChild<QPrintPreviewWidget*>()->zoomMode() == QPrintPreviewWidget::FitInView;
            onScreen = chart->findChild<QChartView*>()->grab().toImage();  // with the white panel
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            preview->findChild<QPrintPreviewWidget*>()->print();
            preview->reject();
        });
        chart->Action(QStringLiteral("PrintPreview1"))->trigger();
        QVERIFY(maximised && fitted);
        QVERIFY(!onScreen.isNull());
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, folder.filePath("page")});
        QVERIFY(render.waitForFinished(60000));
        const QImage page(folder.filePath("page.png"));
        QVERIFY(!page.isNull());
        const QRect screenInk = InkBox(onScreen), pageInk = InkBox(page);
        QVERIFY(screenInk.isValid() && pageInk.isValid());
        const double screenShape = double(screenInk.width()) / screenInk.height();
        const double pageShape = double(pageInk.width()) / pageInk.height();
        QVERIFY2(std::fabs(pageShape / screenShape - 1) < 0.05,
                 qPrintable(QStringLiteral("%1 on screen, %2 on paper").arg(screenShape).arg(pageShape)));
        QVERIFY(page.rect().contains(pageInk));
    }
};

QTEST_MAIN(RecordChartTest)
#include "RecordChartTest.moc"
