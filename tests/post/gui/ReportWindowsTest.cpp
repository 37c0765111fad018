// The printed report of the saved and solved sample wall, opened with F2 from the main window:
// title, flows and types as the sets window and the problem have them, both pictures when their
// boxes are ticked, the preview's pages, and the PDF (its pages rendered and its text read
// back with the poppler tools, where they are installed).

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <deque>

#include "../../preproc/DrawingBuilder.h"
#include "core/Helpers.h"
#include "post/gui/PostWindows.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/gui/ReportWindow.h"
#include "post/gui/ReportOptionsWindow.h"
#include "post/records/gui/RecordWindows.h"
#include "post/probes/gui/SetsWindow.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "preproc/PreprocModel.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/gui/Startup.h"
#include "shell/gui/MainWindow.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/gui/WindowRegistry.h"

using namespace fento;
using namespace fento::gui;

namespace {

// The program with its post-processor and report windows, started in folder beside a copy of
// the sample wall saved as wall.dat.
struct ReportProgram {
    State state;
    QtDiagnostics diagnostics{state};
    WindowRegistry registry;
    PreprocModel preproc;
    std::unique_ptr<MainWindow> main;
    std::deque<platform::Button> answers;  // then the default answer

    explicit ReportProgram(const QTemporaryDir& folder) {
        // Questions the program asks are answered from the front of answers, one per question, and
        // the default button is returned once the queue is empty, so a test only queues the
        // answers it cares about.
        diagnostics.SetAsker([this](platform::MessageKind, std::string_view, unsigned, platform::Button defaultButton) {
            if (answers.empty()) return defaultButton;
            const platform::Button answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The FENTO.DES file is written into the temporary folder before the windows are created,
        // because window creation below runs with that folder as the current directory.
        QFile desktop(folder.filePath("FENTO.DES"));
        if (desktop.open(QIODevice::WriteOnly)) desktop.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
        desktop.close();
        const QString wall = folder.filePath("wall.dat");
        QFile::copy(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"), wall);
        // The current directory is switched only around registration and window creation, and the
        // previous one is restored right after so the rest of the test is unaffected.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        RegisterShellWindows(registry, state, diagnostics);
        RegisterRecordWindows(registry, state, diagnostics);
        RegisterPostWindows(registry, state, diagnostics);
        RegisterLineAndReportWindows(registry, state, preproc, diagnostics);
        main = CreateWindows(state, diagnostics, registry, nullptr);
        QDir::setCurrent(previous);
        main->show();
        main->FirstActivation();
        QFile file(wall);
        // The editor gets the copied wall's text decoded as Latin-1 with carriage returns removed;
        // if the file cannot be opened the editor keeps its own text.
        if (file.open(QIODevice::ReadOnly)) main->Editor1()->setPlainText(QString::fromLatin1(file.readAll()).remove('\r'));
        // The current file name is the wall's path, which is where the report's title WALL and its
        // WALL.DAT input line come from in the checks below.
        state.Files.CurrentFileName = wall.toStdString();
        // The solver's screen-update settings are fixed here, before any test triggers a run, so
        // every run starts from the same settings.
        state.Solver.ScreenUpdateMode = 0;
        state.Solver.ScreenUpdateIterations = 50;
    }
    // The main window is destroyed first, while diagnostics still exists; only then are the
    // message and info-log sinks replaced by empty ones.
    ~ReportProgram() {
        main.reset();
        diagnostics.SetMessageSink({});
        diagnostics.SetInfoLogSink({});
    }
    QAction* Item(const char* name) const { return main->findChild<QAction*>(QString::fromLatin1(name)); }
    // Both windows are looked up in the registry by their registered names; the lookup's result
    // for a missing name is not checked here.
    ReportWindow* Report() const { return registry.Get<ReportWindow>("QRForm"); }
    ReportOptionsWindow* Options() const { return registry.Get<ReportOptionsWindow>("ReportOptionsForm"); }
};

// Returns the lines of the first section whose caption matches exactly, or an empty vector when no
// section has that caption.
std::vector<std::string> SectionLines(const ReportContent& report, const std::string& caption) {
    for (const ReportSection& section : report.Sections)
        if (section.Caption == caption) return section.Lines;
    return {};
}

// Counts the items of one kind over all pages: each bool comparison adds 0 or 1, so two matching
// items on different pages give 2.
int ItemsOfKind(const std::vector<ReportPage>& pages, ReportItemKind kind) {
    int count = 0;
    for (const ReportPage& page : pages)
        for (const ReportItem& item : page.Items) count += item.Kind == kind;
    return count;
}

}  // namespace

// Drives the real windows through their actions and registry, then checks the report's content,
// its pages, its preview and its PDF output.
class ReportWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Solves the wall, shows both post-processors with temperatures, ticks both picture boxes,
    // then opens the preview with F2 and exports a PDF.
    void F2PreviewsTheReportOfTheSolvedWallAndThePdfReadsBack() {
        QTemporaryDir folder;
        ReportProgram program(folder);
        // Start1 runs the solver on the editor's text, which leaves the set flows available for
        // the report.
        program.Item("Start1")->trigger();
        QVERIFY(program.state.Run.SetFlowsAvailable);
        auto* post3d = program.registry.Get<Post3DWindow>("Postform");
        post3d->resize(900, 600);
        post3d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post3d));
        post3d->Tool("Tempbtn")->click();
        QVERIFY(post3d->findChild<QWidget*>("Increasebtn")->isVisible());
        auto* post2d = program.registry.Get<Post2DWindow>("Q7post2dForm");
        post2d->show();
        QVERIFY(QTest::qWaitForWindowExposed(post2d));
        // The button is clicked only when it is not already checked, because a click on a checked
        // button would turn the temperatures off.
        if (!post2d->Button("Tempbtn")->isChecked()) post2d->Button("Tempbtn")->click();
        QVERIFY(post2d->Legend()->isVisible());
        // A short wait lets pending paint events run before the report grabs the windows as
        // pictures.
        QTest::qWait(50);
        program.Options()->Box("post3d")->setChecked(true);
        program.Options()->Box("post2d")->setChecked(true);

        // F2: the preview opens maximised on the report's pages, zoomed so that a whole page is
        // seen; it is closed once they are there.
        int previewPages = -1;
        bool maximised = false;
        QSize restored;
        QImage shownPages, restoredPages;
        // The handler must be connected before F2 is triggered: the preview runs its own event
        // loop, so the 300 ms timer fires inside it, and trigger only returns after the timer
        // rejects the preview.
        QObject::connect(program.Report(), &ReportWindow::PreviewOpened, [&](QPrintPreviewDialog* preview) {
            // The size is read when the signal is emitted, before maximising; the check below
            // expects 800 by 600, the size showNormal returns to.
            restored = preview->size();
            QTimer::singleShot(300, preview, [&, preview] {
                auto* pages = preview->findChild<QPrintPreviewWidget*>();
                previewPages = pages->pageCount();
                maximised = preview->isMaximized();
                shownPages = pages->grab().toImage();
                // processEvents lets the restored layout be laid out and painted before the second
                // grab is taken.
                preview->showNormal();
                QCoreApplication::processEvents();
                restoredPages = pages->grab().toImage();
                // Rejecting closes the dialog, which ends its event loop and lets f2->trigger()
                // return.
                preview->reject();
            });
        });
        QAction* f2 = program.Item("Previewreport1");
        QCOMPARE(f2->shortcut(), QKeySequence(Qt::Key_F2));
        f2->trigger();
        ReportWindow* report = program.Report();
        QCOMPARE(previewPages, static_cast<int>(report->Pages().size()));
        QVERIFY(previewPages >= 2);
        QVERIFY(maximised);
        QCOMPARE(restored, QSize(800, 600));
        // The first page whole, maximised and restored: white paper in the middle, the preview's
        // grey above and below it.
        for (const QImage& shown : {shownPages, restoredPages}) {
            QVERIFY(!shown.isNull());
            // Along the middle row more than a quarter of the pixels must be white paper, e.g.
            // over 250 of 1000, while the middle column near the top (row 2) and the bottom
            // (height minus 3) must be the grey around the page.
            const int middle = shown.width() / 2;
            int paper = 0;
            for (int x = 0; x < shown.width(); ++x) paper += QColor(shown.pixel(x, shown.height() / 2)) == QColor(Qt::white);
            QVERIFY(paper > shown.width() / 4);
            QVERIFY(QColor(shown.pixel(middle, 2)) != QColor(Qt::white));
            QVERIFY(QColor(shown.pixel(middle, shown.height() - 3)) != QColor(Qt::white));
        }

        const ReportContent& content = report->Content();
        QCOMPARE(content.Title, std::string("FENTO report: WALL"));
        // rfind with position 0 only matches at the start, so this is a prefix test; the date
        // after the prefix is not compared.
        QVERIFY(content.InputFileLine.rfind("WALL.DAT, last saved on ", 0) == 0);
        auto* sets = program.registry.Get<SetsWindow>("Setsform");
        // The boundary-flows section must match the sets window's text in its first line and in
        // its number of lines.
        QCOMPARE(QString::fromStdString(SectionLines(content, "Boundary flows:").front()),
                 sets->Text().split('\n').front());
        QCOMPARE(static_cast<qsizetype>(SectionLines(content, "Boundary flows:").size()), sets->Text().split('\n').size());
        QCOMPARE(SectionLines(content, "Boundary conditions:"),
                 (std::vector<std::string>{"3 types", "1: q=0 W/m²", "2: T=20°C, R=0.13 m²·K/W",
                                           "3: T=-10°C, R=0.04 m²·K/W"}));
        QCOMPARE(SectionLines(content, "Materials:").size(), std::size_t(7));  // two header lines, five materials
        // Both pictures exist because their boxes were ticked, and each appears on exactly one
        // page item.
        QVERIFY(!report->Picture3D().isNull());
        QVERIFY(!report->Picture2D().isNull());
        QCOMPARE(ItemsOfKind(report->Pages(), ReportItemKind::Picture3D), 1);
        QCOMPARE(ItemsOfKind(report->Pages(), ReportItemKind::Picture2D), 1);
        // The 3-D window got its controls back.
        QVERIFY(post3d->findChild<QWidget*>("Increasebtn")->isVisible());
        // The 2-D picture has its temperature scale without the scale's four buttons, which
        // are still there on screen.
        const QImage& picture2d = report->Picture2D();
        TempLegend2D* legend = post2d->Legend();
        // Each legend button must still be visible on screen while its area in the picture differs
        // from the button's own grab, so the picture shows no button.
        for (const char* name : {"Increasebtn", "Decreasebtn", "scaleupbtn", "ScaleDownBtn"}) {
            auto* button = legend->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(button->isVisible(), name);
            // The picture holds the legend at its right edge: the button's offset in the legend is
            // shifted right by the picture width minus the legend width, e.g. 900 minus 120 gives
            // 780.
            const QRect place(button->mapTo(legend, QPoint(0, 0)) + QPoint(picture2d.width() - legend->width(), 0),
                              button->size());
            QVERIFY(picture2d.rect().contains(place));
            QVERIFY2(picture2d.copy(place) != button->grab().toImage().convertToFormat(picture2d.format()), name);
        }

        const QString pdf = folder.filePath("report.pdf");
        // A successful export starts with the PDF signature; exporting into a folder that does not
        // exist must return false.
        QVERIFY(report->ExportPdf(pdf));
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
        QVERIFY(!report->ExportPdf(folder.filePath("missing/report.pdf")));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // QSKIP ends the test here when either tool is missing; the checks above still count.
        if (pdftotext.isEmpty() || pdftoppm.isEmpty()) QSKIP("pdftotext and pdftoppm are not installed");
        QProcess text;
        // -layout keeps the page layout, and "-" sends the text to standard output, which is read
        // back below.
        text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        // Compatibility forms, so that a ligature glyph ("ﬂ") reads as its letters.
        const auto plain = [](const QString& text) { return text.normalized(QString::NormalizationForm_KC); };
        const QString extracted = plain(QString::fromUtf8(text.readAllStandardOutput()));
        for (const char* expected : {"FENTO report: WALL", "Boundary flows:", "Net heat flow through sets:",
                                     "Boundary conditions:", "2: T=20°C, R=0.13 m²·K/W", "Materials:",
                                     "Mineral wool", "Steady-state simulation,", "3D post-processor:"})
            QVERIFY2(extracted.contains(plain(QString::fromUtf8(expected))), expected);
        // Both placeholders take the page count, so with 3 pages this looks for "Page 3 of 3", the
        // footer of the last page.
        QVERIFY(extracted.contains(QStringLiteral("Page %1 of %1").arg(report->Pages().size())));

        QProcess render;
        // pdftoppm writes one PNG per page at 20 dpi, named from the "page" prefix; the file count
        // must equal the report's page count.
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf,
                                folder.filePath("page")});
        QVERIFY(render.waitForFinished(60000));
        const QStringList images = QDir(folder.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QCOMPARE(images.size(), static_cast<qsizetype>(report->Pages().size()));
        for (const QString& name : images) {
            const QImage page(folder.filePath(name));
            QVERIFY(!page.isNull());
            int dark = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
            QVERIFY2(dark > 50, qPrintable(name));
        }
    }

    // The geometry page of a drawn model: the boundary-condition numbers beside the boxes are
    // printed at the size of a small label, inside the page, as pdftotext finds them.
    void GeometryPageKeepsTheBoundaryNumbersSmall() {
        // The test is skipped before anything is built when pdftotext is missing.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
        QTemporaryDir folder;
        ReportProgram program(folder);
        fento::test::DrawingBuilder drawing(program.preproc);
        // One brick box is drawn, and boundary-condition boxes of types 7 and 9 sit at its two
        // ends along x, 0 to 100 and 2900 to 3000; each gets a label showing its type number at
        // the box's X and Y.
        drawing.Box({0, 3000, 0, 1500, 0, 1000}, "Brick");
        for (const int type : {7, 9}) {
            TBCObj& bc = drawing.BC({type == 7 ? 0 : 2900, type == 7 ? 100 : 3000, 0, 1500, 0, 1000}, type);
            auto& label = program.preproc.Document().AddNew<TLabelObj>(Creator::cdLabelsBC1);
            label.Text = std::to_string(type);
            label.X = bc.X, label.Y = bc.Y;
        }
        ReportWindow* report = program.Report();
        // The report is built directly without the preview, so only the geometry page is checked
        // here.
        report->BuildReport();
        const QString pdf = folder.filePath("geometry.pdf");
        QVERIFY(report->ExportPdf(pdf));
        QCOMPARE(ItemsOfKind(report->Pages(), ReportItemKind::Geometry), 1);
        QProcess text;
        // -bbox writes each page's size and every word's box in points, which the expressions
        // below read.
        text.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString boxes = QString::fromUtf8(text.readAllStandardOutput());
        const QRegularExpression pageSize(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
        const QRegularExpressionMatch page = pageSize.match(boxes);
        QVERIFY(page.hasMatch());
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([79])</word>"));
        int found = 0;
        // found is incremented by the loop step for each matched word, and only the words "7" and
        // "9" match.
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++found) {
            const QRegularExpressionMatch m = it.next();
            // A label's height is yMax minus yMin and must lie between 4 and 14 points, and its
            // right edge may not pass the page width.
            const double height = m.captured(4).toDouble() - m.captured(2).toDouble();  // points
            const QString where = QStringLiteral("label %1: %2 pt high").arg(m.captured(5)).arg(height);
            QVERIFY2(height > 4 && height < 14, qPrintable(where));
            QVERIFY2(m.captured(3).toDouble() <= page.captured(1).toDouble(), qPrintable(where));
        }
        // Exactly two matches are expected: one label for each of the two boundary types.
        QCOMPARE(found, 2);
    }

    // The report describes the problem on the screen. After the solved wall, another text
    // opened reports its own types and materials and, until a model of it is prepared, no cell
    // count; a new problem reports the types it was given, no materials, no cells and no time
    // step: nothing of the wall (its Nx, its types, its materials).
    void ReportOfAProblemNotYetRunGivesNothingOfTheProblemBefore() {
        QTemporaryDir folder;
        ReportProgram program(folder);
        program.Item("Start1")->trigger();
        // The wall's run leaves more than 16 cells and a positive time step, values that would be
        // told apart from the small problem's in the checks below.
        QVERIFY(program.state.Run.ComputationalCellCount > 16);
        QVERIFY(program.state.Run.TimeStep > 0);
        const QString small = folder.filePath("small.dat");
        QFile file(small);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The small problem, per the checks below, gives 16 cells with Nx=4 Ny=2 Nz=2, one
        // material named Brick and one boundary type.
        file.write("% \\VERSION 6.03 (internal info)\r\n1\r\n4\r\n1\r\n0.4\r\n1\r\n2\r\n1\r\n0.2\r\n1\r\n2\r\n1\r\n"
                   "0.2\r\n1 material boxes\r\n0 0 0 1 1 1 1.0 1e6 10 2 Brick\r\n0 empty boxes\r\n1 boundary conditions\r\n"
                   "0 0 adiabatic\r\n0 BC surfaces\r\n0 resistance planes\r\n0 sets\r\n0 heat sources\r\n");
        file.close();
        // The report is rebuilt on each call, so every section read reflects the problem as it is
        // at that moment.
        const auto section = [&](const std::string& caption) {
            program.Report()->BuildReport();
            return SectionLines(program.Report()->Content(), caption);
        };
        using Lines = std::vector<std::string>;

        program.main->fileCommands().OpenInputDataFile(small.toStdString());
        Lines calculation = section("Calculation:");
        // Opening may or may not prepare a model: with a cell count the section has 3 lines and
        // the third gives the small problem's cells, otherwise 2.
        QCOMPARE(calculation.size(), std::size_t(program.state.Run.ComputationalCellCount > 0 ? 3 : 2));
        QCOMPARE(calculation[1], std::string("Stable time step: 0 s"));
        if (calculation.size() == 3)
            QCOMPARE(calculation[2], std::string("Number of computational cells=16, Nx=4 Ny=2 Nz=2"));
        QCOMPARE(section("Boundary conditions:"), (Lines{"1 types", "1: q=0 W/m²"}));
        const Lines materials = section("Materials:");
        QCOMPARE(materials.size(), std::size_t(3));
        QVERIFY2(materials[2].starts_with("Brick "), materials[2].c_str());

        // The queued No answers the question about saving the wall, so it is dropped; any later
        // question gets its default answer.
        program.answers = {platform::ButtonNo};  // not saved
        program.Item("New2")->trigger();  // the editor's New (File > New resets the problem alike)
        QCOMPARE(QString::fromStdString(program.state.Files.CurrentFileName), QStringLiteral("UNTITLED.DAT"));
        // A new problem reports transient with 0 iterations, a zero time step and the three
        // default boundary types, and nothing of the wall.
        QCOMPARE(section("Calculation:"), (Lines{"Transient simulation, 0 iterations", "Stable time step: 0 s"}));
        QCOMPARE(section("Boundary conditions:"),
                 (Lines{"3 types", "1: q=0 W/m²", "2: T=1°C, R=0.13 m²·K/W", "3: T=0°C, R=0.04 m²·K/W"}));
        QCOMPARE(section("Materials:").size(), std::size_t(2));  // the two header lines
    }

    // A transient run that reaches its end time shortens its last step to end there: the
    // report gives the model's stable time step, not that last step.
    void ReportGivesTheStableStepAfterATransientReachesItsEnd() {
        QTemporaryDir folder;
        ReportProgram program(folder);
        program.Item("Start1")->trigger();
        // The stable step comes from the wall's steady run and must be positive before the
        // transient run is timed from it.
        const float stable = program.state.Run.StableTimeStep;
        QVERIFY2(stable > 0, qPrintable(QString::number(stable)));
        // A stop time of 3.5 steps forces a shortened last step: with a 10 s stable step the run
        // stops at 35 s and the last step is 5 s, below 0.9 of the stable step.
        program.state.Solver.StopTime = 3.5 * stable;
        program.Item("Starttransientanalysis1")->trigger();
        // The end time is compared with a relative tolerance of one millionth to allow for
        // rounding.
        QVERIFY(program.state.Run.CurrentTime >= 3.5 * stable * (1 - 1e-6));
        QCOMPARE(program.state.Run.StableTimeStep, stable);
        QVERIFY(program.state.Run.TimeStep < 0.9f * stable);
        program.Report()->BuildReport();
        const std::vector<std::string> lines = SectionLines(program.Report()->Content(), "Calculation:");
        QCOMPARE(lines.size(), std::size_t(3));
        // The expected line uses the same formatting helpers, adding the time-string form only
        // when the step is over 60 s.
        std::string expected = "Stable time step: " + FormatValue(stable, true) + " s";
        if (stable > 60) expected += " <=> " + SecondsToTimeStr(stable);
        QCOMPARE(lines[1], expected);
    }

    // A standalone options window starts with heat flows and geometry on, both pictures off and
    // geometry size 2.
    void OptionsChooseTheSections() {
        ReportOptionsWindow options;
        ReportOptions chosen = options.Options();
        QVERIFY(chosen.HeatFlows && chosen.Geometry && !chosen.Post3D && !chosen.Post2D);
        QCOMPARE(chosen.GeometrySize, 2);
        // Unticking c3 turns heat flows off; after c7 is unticked, geometry is off and the size
        // buttons are disabled, yet the size 4 chosen before is kept.
        options.Box("c3")->setChecked(false);
        options.Box("post2d")->setChecked(true);
        options.SizeButton(4)->setChecked(true);
        options.Box("c7")->setChecked(false);
        QVERIFY(!options.SizeButton(4)->isEnabled());
        chosen = options.Options();
        QVERIFY(!chosen.HeatFlows && chosen.Post2D && !chosen.Geometry);
        QCOMPARE(chosen.GeometrySize, 4);
    }
};

// QTEST_MAIN supplies main with the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
