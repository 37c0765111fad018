// The project commands of the main window's File menu as a person reaches them: a drawn
// project is saved, renewed and opened again with its settings and the record window's
// "Enabled" box, and an edit followed by another Open asks whether to save first.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QtTest>

#include "shell/messages/gui/MessageWindow.h"
#include "../../preproc/DrawingBuilder.h"
#include "PostTestSupport.h"
#include "post/records/gui/RecordWindow.h"
#include "preproc/project/ProjectFile.h"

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

    // A drawing from another program whose creator table names a class this program does not
    // know: after Yes to the question the "Load Map File" dialog offers the map files, and the
    // chosen map makes the drawing readable. A name that is gone offers "File ... not found"
    // first, and the file chosen there is read in its place.
    void ForeignDrawingIsReadThroughAChosenMapFile() {
        QTemporaryDir folder;
        const QString foreign = folder.filePath("Foreign.q7p");
        {
            // The box's class is stored as 912, and its creator-table name is unknown here.
            State otherState;
            PreprocModel other;
            fento::test::DrawingBuilder(other).Box({0, 100, 0, 100, 0, 100}, "Brick").CreatorId = 912;
            ProjectSettingsHost host;
            QByteArray bytes = QByteArray::fromStdString(ProjectFileBytes(otherState, other, host, false));
            const auto wide = [](const char* text) {
                QByteArray out;
                for (const char* c = text; *c; ++c) out.append(*c).append('\0');
                return out;
            };
            QCOMPARE(bytes.count(wide("cdLines1")), 1);
            bytes.replace(wide("cdLines1"), wide("cdLinesQ"));
            QFile file(foreign);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QString map = folder.filePath("foreign.map");
        {
            QFile file(map);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Foreign map\r\nmap***\r\ncdLinesQ 912 112\r\nend***\r\n");
        }
        const QString gone = folder.filePath("Gone.q7p");
        struct Case {
            QString opened;
            QStringList titles;
        };
        const Case cases[] = {
            {foreign, {"Open FENTO project file", "Load Map File"}},
            {gone, {"Open FENTO project file", "File " + gone + " not found", "Load Map File"}},
        };
        for (const Case& c : cases) {
            ProjectProgram program(folder.path());
            QStringList titles;
            std::deque<QString> answers{c.opened, foreign, map};
            answers.erase(answers.begin() + 1, answers.begin() + 1 + (c.opened == foreign));
            program.main->fileCommands().AskOpenFileName =
                [&](const FileDialogRequest& request) -> std::optional<std::string> {
                titles << QString::fromStdString(request.Title);
                if (request.Title == "Load Map File" &&
                    !QString::fromStdString(request.Filter).contains(QStringLiteral("*.map")))
                    return std::nullopt;
                if (answers.empty()) return std::nullopt;
                const QString next = answers.front();
                answers.pop_front();
                return next.toStdString();
            };
            program.answers.push_back(platform::ButtonYes);  // "wrong file version - load map file?"
            program.Press("Open1");
            QCOMPARE(titles, c.titles);
            QVERIFY(program.Asked("wrong file version - load map file?"));
            QCOMPARE(program.Boxes(), 1);
            // The file read is the current one, in the messages and the recent list alike.
            QCOMPARE(QString::fromStdString(program.state.Files.CurrentFileName), foreign);
            QVERIFY(program.registry.Get<MessageWindow>("Debug")->Text().contains(QStringLiteral("File read: Foreign.q7p")));
            QCOMPARE(QString::fromStdString(program.main->fileCommands().RecentFiles().Paths().front()), foreign);
            program.model.Document().Content().ForEachObject([](TcdObject& object) {
                if (dynamic_cast<TPipeObj*>(&object)) QCOMPARE(object.CreatorId, std::int16_t{112});
            });
            QVERIFY(program.registry.Find(QStringLiteral("PreprocForm"))->isVisible());
        }
    }
};

QTEST_MAIN(ProjectCommandsTest)
#include "ProjectCommandsTest.moc"
