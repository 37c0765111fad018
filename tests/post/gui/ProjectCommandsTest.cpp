// The project commands of the main window's File menu as a person reaches them: a drawn
// project is saved, renewed and opened again with its settings and the record window's
// "Enabled" box, and an edit followed by another Open asks whether to save first.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QtTest>

#include "../../preproc/DrawingBuilder.h"
#include "../../shell/gui/ShellTestSupport.h"
#include "post/gui/PostWindows.h"
#include "post/records/gui/RecordWindows.h"
#include "post/gui/ProjectWindowLink.h"
#include "post/records/gui/RecordWindow.h"
#include "preproc/gui/PreprocWindows.h"
#include "shell/gui/MainFileCommands.h"

using namespace fento;
using namespace fento::gui;

namespace {

// A started program with the pre-processor and the post-processors, whose file dialogs answer
// with the paths the test puts in.
struct ProjectProgram {
    State state;
    QtDiagnostics diagnostics{state};
    WindowRegistry registry;
    PreprocModel model;
    std::unique_ptr<TMainForm> main;
    std::deque<platform::Button> answers;
    std::vector<std::string> asked;
    std::deque<std::string> chosen;

    explicit ProjectProgram(const QString& folder) {
        diagnostics.SetAsker([this](platform::MessageKind, std::string_view text, unsigned,
                                    platform::Button defaultButton) {
            asked.emplace_back(text);
            if (answers.empty()) return defaultButton;
            const platform::Button answer = answers.front();
            answers.pop_front();
            return answer;
        });
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder);
        RegisterShellWindows(registry, state, diagnostics);
        RegisterPreprocWindows(registry, model, state, diagnostics);
        RegisterRecordWindows(registry, state, diagnostics);
        RegisterPostWindows(registry, state, diagnostics);
        main = CreateWindows(state, diagnostics, registry, nullptr);
        LinkProjectFiles(*main, model);
        QDir::setCurrent(previous);
        const auto next = [this](const FileDialogRequest&) -> std::optional<std::string> {
            if (chosen.empty()) return std::nullopt;
            std::string path = chosen.front();
            chosen.pop_front();
            return path;
        };
        main->fileCommands().AskOpenFileName = next;
        main->fileCommands().AskSaveFileName = next;
    }
    ~ProjectProgram() {
        main.reset();
        diagnostics.SetMessageSink({});
        diagnostics.SetInfoLogSink({});
    }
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
        QCOMPARE(program.asked.back(), std::string("Pre-processor is empty - nothing to save."));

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
        program.asked.clear();
        program.answers.push_back(platform::ButtonCancel);
        program.chosen.push_back(path.toStdString());
        program.Press("Open1");
        QCOMPARE(program.asked.front(), std::string("Save current data?"));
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
