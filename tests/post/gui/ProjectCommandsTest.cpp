// The project commands of the main window's File menu as a person reaches them: a drawn
// project is saved, renewed and opened again with its settings and the record window's
// "Enabled" box, and an edit followed by another Open asks whether to save first.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QtTest>

#include "../../preproc/DrawingBuilder.h"
#include "PostTestSupport.h"
#include "post/records/gui/RecordWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::PreprocPostProgram;

namespace {

// A program with the pre-processor and the post-processors, whose file dialogs answer with the
// paths the test puts in.
struct ProjectProgram : PreprocPostProgram {
    using PreprocPostProgram::PreprocPostProgram;
    void Press(const char* item) { main->Action(item)->trigger(); }
    int Boxes() const {
        int count = 0;
        model.Document().Content().ForEachObject([&](TcdObject& object) {
            count += dynamic_cast<TPipeObj*>(&object) != nullptr;
        });
        return count;
    }
    RecordWindow* Record() { return registry.Get<RecordWindow>(QStringLiteral("RecordForm1")); }
};

}  // namespace

class ProjectCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void ProjectIsSavedRenewedAndOpenedAgain() {
        QTemporaryDir folder;
        ProjectProgram program(folder.path());
        QCOMPARE(program.main->Action("Open1")->text(), QStringLiteral("&Open project (Q7P)..."));
        QCOMPARE(program.main->Action("Save1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

        program.Press("Save1");  // nothing drawn: refused
        QCOMPARE(program.boxes.back().Text, std::string("Pre-processor is empty - nothing to save."));

        fento::test::DrawingBuilder(program.model).Box({0, 100, 0, 100, 0, 100}, "Brick");
        program.state.Flags.DrawingHasObjects = 1;
        program.state.Solver.RelaxationCoeff = 1.6f;
        program.Record()->SetRecordEnabled(true);
        const QString path = folder.filePath("Plate.q7p");
        program.chosen.push_back(path.toStdString());
        program.Press("Save1");  // untitled: asks where
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(program.state.Flags.ProjectSaved, std::uint8_t{1});
        QCOMPARE(program.state.Files.OutputFileName, std::string("PLATE.OUT"));

        program.Press("New1");
        QCOMPARE(program.Boxes(), 0);
        QCOMPARE(program.state.Files.CurrentFileName, std::string("UNTITLED.Q7P"));
        program.state.Solver.RelaxationCoeff = 1.9f;
        program.Record()->SetRecordEnabled(false);

        program.chosen.push_back(path.toStdString());
        program.answers.push_back(platform::ButtonNo);  // the record window's change is not saved
        program.Press("Open1");
        QCOMPARE(program.Boxes(), 1);
        QCOMPARE(program.state.Solver.RelaxationCoeff, 1.6f);
        QVERIFY(program.Record()->RecordEnabled());
        QCOMPARE(program.state.Files.CurrentFileName, path.toStdString());
        QVERIFY(program.registry.Find(QStringLiteral("PreprocForm"))->isVisible());
        QVERIFY(program.main->windowTitle().contains(QStringLiteral("PLATE"), Qt::CaseInsensitive));

        // An edit, then Open of another project: Cancel keeps everything.
        fento::test::DrawingBuilder(program.model).Box({100, 200, 0, 100, 0, 100}, "Brick");
        program.state.Flags.ProjectSaved = 0;
        program.boxes.clear();
        program.answers.push_back(platform::ButtonCancel);
        program.chosen.push_back(path.toStdString());
        program.Press("Open1");
        QCOMPARE(program.boxes.front().Text, std::string("Save current data?"));
        QCOMPARE(program.Boxes(), 2);
        QCOMPARE(program.chosen.size(), std::size_t{1});  // no dialog was shown
        QCOMPARE(program.state.Flags.ProjectSaved, std::uint8_t{0});

        // The recent list holds the project once (the list also keeps entries of earlier runs).
        int entries = 0;
        for (QAction* action : program.main->Action("File2")->menu()->actions())
            entries += action->text().endsWith(' ' + path);
        QCOMPARE(entries, 1);
    }
};

QTEST_MAIN(ProjectCommandsTest)
#include "ProjectCommandsTest.moc"
