// The boundary-condition types window and the BC box window in the program: F6 shows the
// table, a new type is defined, made active and given to a box of the drawing, and the export
// carries it; the number of types is refused below the highest type in use and above ten; an
// invalid number stops a start; an edit left open at a start asks to unlock with Lock down; a
// value confirmed with Enter is the one the next run uses, and with the automatic update off
// the run warns until an update takes it in; the BC box window's sides change the drawing and
// mark it unsaved and out of date.

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "../../../shell/gui/ShellTestSupport.h"
#include "core/results/SetsText.h"
#include "../../DrawingBuilder.h"
#include "preproc/model/gui/BCWindows.h"
#include "preproc/gui/PreprocWindows.h"
#include "preproc/model/gui/BCBoxWindow.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "shell/messages/gui/MessageWindow.h"
#include "shell/messages/gui/WarningWindow.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::Program;
using fento::test::DrawingBuilder;

namespace {

// A program with the pre-processor's windows and a drawing of one brick box with a
// boundary-condition strip of type 3 on each side.
struct DrawnProgram {
    QTemporaryDir folder;
    PreprocModel model;
    std::unique_ptr<Program> program;
    TBCObj* left = nullptr;
    TBCObj* right = nullptr;

    DrawnProgram() {
        DrawingBuilder builder(model);
        builder.Material("Brick", "0.8", "1.5", 0x2040C0);
        builder.Box({0, 1000, 0, 1000, 0, 1000}, "Brick");
        left = &builder.BC({-100, 0, 0, 1000, 0, 1000}, 2);
        right = &builder.BC({1000, 1100, 0, 1000, 0, 1000}, 3);
        program = std::make_unique<Program>(folder.path(), [this](WindowRegistry& registry, State& state,
                                                                  QtDiagnostics& diagnostics) {
            RegisterPreprocWindows(registry, model, state, diagnostics);
        });
        program->state.Input.ValidateAndUpdateGraphicsOnChange = 1;
    }
    State& state() { return program->state; }
    BCTypesWindow& Form() { return *program->registry.Get<BCTypesWindow>("BCform"); }
    BCBoxWindow& Editor() { return *program->registry.Get<BCBoxWindow>("BCEditor"); }
    void SetCount(int count) {
        Form().L_NumOfAreas->setText(QString::number(count));
        emit Form().L_NumOfAreas->editingFinished();
    }
    // Types a text into a number cell and presses Enter.
    void TypeInto(int row, int column, const QString& text) {
        QTableWidget* table = Form().OvcTable1;
        table->setCurrentCell(row - 1, column);
        table->editItem(table->item(row - 1, column));
        auto* edit = qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();  // the table takes the value after the key
    }
    void ChooseType(int row, int typeIndex) {
        QTableWidget* table = Form().OvcTable1;
        table->setCurrentCell(row - 1, 1);
        table->editItem(table->item(row - 1, 1));
        auto* combo = qobject_cast<QComboBox*>(table->indexWidget(table->currentIndex()));
        QVERIFY(combo);
        combo->setCurrentIndex(typeIndex);
        emit combo->activated(typeIndex);
    }
    QString Cell(int row, int column) { return Form().OvcTable1->item(row - 1, column)->text(); }
};

}  // namespace

class BCTypesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void ANewTypeIsDefinedMadeActiveGivenToABoxAndExported() {
        DrawnProgram p;
        p.program->main->Action("BCform1")->trigger();  // F6
        QVERIFY(p.Form().isVisible());
        QCOMPARE(p.Form().windowTitle(), QStringLiteral("Boundary conditions (F6)"));
        QCOMPARE(p.Form().OvcTable1->rowCount(), 3);
        p.SetCount(4);
        QCOMPARE(p.Form().OvcTable1->rowCount(), 4);
        QCOMPARE(int(p.state().Problem.BCTypeDefCount), 4);
        QCOMPARE(p.state().Flags.ProjectSaved, std::uint8_t(0));

        p.ChooseType(4, 1);
        QCOMPARE(p.Cell(4, 1), QStringLiteral("T=const"));
        p.TypeInto(4, 3, QStringLiteral("20"));
        // Enter moved on to R.
        QCOMPARE(p.Form().ActiveColumn(), 4);
        p.TypeInto(4, 4, QStringLiteral("0.13"));
        // From the last column of the last row Enter wraps to the first row.
        QCOMPARE(p.Form().ActiveRow(), 1);
        QCOMPARE(p.Form().ActiveColumn(), 0);
        QVERIFY(p.Cell(4, 2).isEmpty());

        p.model.Document().Select(*p.right);
        p.Form().SetActiveCell(4, 0);
        QTest::mouseClick(p.Form().OvcTable1->viewport(), Qt::LeftButton, {},
                          p.Form().OvcTable1->visualRect(p.Form().OvcTable1->model()->index(3, 0)).center());
        QCOMPARE(p.right->BCType, 4);
        QCOMPARE(p.Form().ActiveRow(), 4);

        // The update exports the drawing: the problem has type 4 as defined, on the right side.
        p.Form().UpdatebtnClick();
        const ProblemTables& problem = p.state().Problem;
        QCOMPARE(problem.BCTypeDefs[4].KindLetter, 'B');
        QCOMPARE(problem.BCTypeCount, 4);
        QCOMPARE(problem.BCTypes[4].Kind, BCKindTemperature);
        QCOMPARE(problem.BCTypes[4].Value, 20.0f);
        QCOMPARE(problem.BCTypes[4].SurfaceResistance, 0.13f);
        bool typeFour = false;
        for (int s = 1; s <= problem.BCSurfaceCount; ++s) typeFour |= problem.BCSurfaces[s].BCType == 4;
        QVERIFY(typeFour);
        QVERIFY(p.program->main->LineCount() > 2);
        QVERIFY(!p.Form().TableChanged());
    }

    void TheNumberOfTypesStaysWithinTheTypesInUseAndTen() {
        DrawnProgram p;
        p.Form().show();
        p.SetCount(2);
        QVERIFY(p.program->Asked("BC type 3 is in use and cannot be deleted."));
        QCOMPARE(p.Form().L_NumOfAreas->text(), QStringLiteral("3"));
        QCOMPARE(int(p.state().Problem.BCTypeDefCount), 3);
        p.SetCount(12);
        QVERIFY(p.program->Asked("Max number of types is 10"));
        QCOMPARE(p.Form().L_NumOfAreas->text(), QStringLiteral("10"));
        QCOMPARE(p.Form().OvcTable1->rowCount(), 10);
        // The window grows with the types, up to its limit.
        QVERIFY(p.Form().height() <= 400 + p.Form().OvcTable1->horizontalHeader()->height());
    }

    void EachTypeShowsOnlyItsNumbers() {
        DrawnProgram p;
        p.Form().show();
        QCOMPARE(p.Cell(1, 1), QStringLiteral("Q=const"));
        QCOMPARE(p.Cell(1, 2), QStringLiteral("0"));
        QVERIFY(p.Cell(1, 3).isEmpty() && p.Cell(1, 4).isEmpty());
        QCOMPARE(p.Cell(2, 3), QStringLiteral("1"));
        QCOMPARE(p.Cell(2, 4), QStringLiteral("0.13"));
        QVERIFY(!p.Form().Funcbtn->isVisible());
        p.ChooseType(2, 2);
        QVERIFY(p.Cell(2, 3).isEmpty());
        QCOMPARE(p.Cell(2, 4), QStringLiteral("0.13"));
        QVERIFY(p.Form().Funcbtn->isVisible());
    }

    void ShowingAFunctionLetterChangesNothingOfTheProblem() {
        DrawnProgram p;
        p.state().Problem.BCTypeDefs[2].KindLetter = 'C';
        const auto before = p.state().Problem.BCTypeDefs[2];
        p.Form().show();
        QCOMPARE(p.Cell(2, 1), QStringLiteral("T(t)=funct"));
        QVERIFY(p.Form().Funcbtn->isVisible());
        QCOMPARE(p.state().Problem.BCTypeDefs[2].FluxFlag, before.FluxFlag);
        QCOMPARE(p.state().Problem.BCTypeDefs[2].ConstantFlag, before.ConstantFlag);
        // Closing without an edit updates nothing and stores nothing.
        p.Form().close();
        QCOMPARE(p.state().Problem.BCTypeDefs[2].KindLetter, 'C');
        QVERIFY(p.program->main->LineCount() < 2);
        // Stored, it becomes a function type.
        p.Form().show();
        p.Form().StoreTable();
        QCOMPARE(p.state().Problem.BCTypeDefs[2].KindLetter, 'D');
    }

    void AnInvalidNumberStopsAStart() {
        DrawnProgram p;
        p.Form().show();
        p.TypeInto(2, 3, QStringLiteral("-"));
        QVERIFY(p.Form().HasInvalidCell());
        p.program->main->Editor1()->setPlainText(QStringLiteral("x\ny\nz"));
        p.program->main->Action("Start1")->trigger();
        QVERIFY(p.program->Asked("Check boundary conditions!"));
        QCOMPARE(p.Form().ActiveRow(), 2);
        QCOMPARE(p.Form().ActiveColumn(), 3);
        QCOMPARE(p.state().Problem.BCTypeDefs[2].Value, 1.0);
    }

    // An edit still open when a run starts goes into the model as "&Update" does: with Lock
    // down the person is asked first.
    void AnEditOpenAtAStartAsksToUnlockWhileLocked() {
        for (const platform::Button answer : {platform::ButtonNo, platform::ButtonYes}) {
            DrawnProgram p;
            p.Form().show();
            p.model.SetLocked(true);
            p.Form().OvcTable1->setCurrentCell(1, 3);
            p.Form().OvcTable1->editItem(p.Form().OvcTable1->item(1, 3));
            auto* edit =
                qobject_cast<QLineEdit*>(p.Form().OvcTable1->indexWidget(p.Form().OvcTable1->currentIndex()));
            QVERIFY(edit);
            edit->setText(QStringLiteral("21"));
            p.program->boxes.clear();  // start-up messages (no material file here) are not the commit's
            p.program->answers.push_back(answer);
            QVERIFY(p.program->main->Preprocessor().CommitBCTable());
            QVERIFY(p.program->Asked("Pre-processor is locked. Do you want to un-lock it and update the "
                                     "geometry (this will reset the temperature field)?"));
            QCOMPARE(p.state().Problem.BCTypeDefs[2].Value, 21.0);
            QCOMPARE(p.model.Locked(), answer == platform::ButtonNo);
            QCOMPARE(p.program->main->LineCount() > 2, answer == platform::ButtonYes);
        }
    }

    // A value typed and confirmed with Enter (no cell is being edited any more) goes into the
    // next run, as it would if the window had been closed: the inside at 25 °C instead of 20 °C
    // gives 25/20 of the flow, and the sets text names 25.
    void AValueConfirmedWithEnterIsTheOneTheNextRunUses() {
        DrawnProgram p;
        ProblemTables& problem = p.state().Problem;
        problem.BCTypeDefs[2].KindLetter = 'B', problem.BCTypeDefs[2].Value = 20;
        problem.BCTypeDefs[3].KindLetter = 'B', problem.BCTypeDefs[3].Value = 0;
        p.program->main->Action("BCform1")->trigger();  // F6
        p.Form().UpdatebtnClick();
        p.program->main->Action("Start1")->trigger();
        QVERIFY(p.state().Run.SteadyInProgress);
        const float before = problem.BCTypeDefs[2].Q;
        QVERIFY(before != 0);
        QVERIFY(p.model.Locked());  // as a run leaves it

        p.TypeInto(2, 3, QStringLiteral("25"));
        QCOMPARE(p.Cell(2, 3), QStringLiteral("25"));
        QVERIFY(!p.Form().OvcTable1->indexWidget(p.Form().OvcTable1->currentIndex()));  // no edit open
        p.program->boxes.clear();
        p.program->main->Action("Start1")->trigger();
        // Committing the table asks to release the Lock (Yes, the default answer).
        QVERIFY(p.program->Asked("Pre-processor is locked. Do you want to un-lock it and update the "
                                 "geometry (this will reset the temperature field)?"));
        QCOMPARE(problem.BCTypes[2].Value, 25.0f);
        QVERIFY2(std::fabs(problem.BCTypeDefs[2].Q / before - 1.25f) < 1e-3f,
                 qPrintable(QString::number(problem.BCTypeDefs[2].Q)));
        bool named = false;
        for (const std::string& line : WriteSetsText(p.state(), false))
            if (line.rfind(" 2: ", 0) == 0) named = line.find("T=25") != std::string::npos;
        QVERIFY(named);
        QVERIFY(!p.Form().TableChanged());
    }

    // With "Update text editor upon changes" off, a changed table is an edit not yet updated:
    // the next run is of the last update's types and warns (five lines in the message window,
    // the warning window), and an update brings the typed value into the run after it.
    void AChangedTableNotUpdatedIsRunWithTheWarning() {
        DrawnProgram p;
        ProblemTables& problem = p.state().Problem;
        problem.BCTypeDefs[2].KindLetter = 'B', problem.BCTypeDefs[2].Value = 20;
        problem.BCTypeDefs[3].KindLetter = 'B', problem.BCTypeDefs[3].Value = 0;
        p.program->main->Action("BCform1")->trigger();  // F6
        p.Form().UpdatebtnClick();
        p.program->main->Action("Start1")->trigger();
        const float before = problem.BCTypeDefs[2].Q;
        QVERIFY(before != 0);
        p.model.SetUpdateOnChanges(false);

        p.TypeInto(2, 3, QStringLiteral("25"));
        p.program->main->Action("Start1")->trigger();  // Yes to releasing the Lock
        auto& messages = *p.program->registry.Get<MessageWindow>(QStringLiteral("Debug"));
        QVERIFY(messages.Text().contains(QStringLiteral(
            "WARNING\n  The content in the pre-processor has changed.\n"
            "  Simulation is currently made using previous data.")));
        QVERIFY(p.program->registry.Get<WarningWindow>(QStringLiteral("WarningForm"))->isVisible());
        QCOMPARE(problem.BCTypes[2].Value, 20.0f);
        QCOMPARE(p.state().Flags.GeometryUpToDate, std::uint8_t(0));

        // Another value, then "<CLICK TO UPDATE>" in the pre-processor (Yes to releasing the
        // Lock): the update took the table in, so the run is of it and does not warn.
        messages.ClearMessages();
        p.TypeInto(2, 3, QStringLiteral("26"));
        p.program->registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))->export1->trigger();
        QCOMPARE(p.state().Flags.GeometryUpToDate, std::uint8_t(1));
        p.program->main->Action("Start1")->trigger();
        QVERIFY(!messages.Text().contains(QStringLiteral("WARNING")));
        QCOMPARE(problem.BCTypes[2].Value, 26.0f);
        QVERIFY2(std::fabs(problem.BCTypeDefs[2].Q / before - 1.3f) < 1e-3f,
                 qPrintable(QString::number(problem.BCTypeDefs[2].Q)));
    }

    // A refused unlock leaves the model as it was, out of date (a run would warn), until Yes.
    void ARefusedUnlockLeavesEverythingAsItWas() {
        DrawnProgram p;
        p.Form().show();
        p.TypeInto(2, 3, QStringLiteral("5"));
        p.model.SetLocked(true);
        p.program->answers.push_back(platform::ButtonNo);
        p.Form().UpdatebtnClick();
        QVERIFY(p.program->Asked("Pre-processor is locked. Do you want to un-lock it and update the geometry "
                                 "(this will reset the temperature field)?"));
        QVERIFY(p.model.Locked());
        QVERIFY(p.Form().TableChanged());
        QVERIFY(p.program->main->LineCount() < 2);
        QCOMPARE(p.state().Flags.GeometryUpToDate, std::uint8_t(0));
        p.program->answers.push_back(platform::ButtonYes);
        p.Form().UpdatebtnClick();
        QVERIFY(!p.model.Locked());
        QVERIFY(!p.Form().TableChanged());
        QVERIFY(p.program->main->LineCount() > 2);
        QCOMPARE(p.state().Flags.GeometryUpToDate, std::uint8_t(1));
    }

    void TheRunLockDisablesTheTableAndTheSides() {
        DrawnProgram p;
        p.Editor().LoadBox(p.left);
        emit p.program->main->UserInterfaceLocked(true);
        QVERIFY(!p.Form().OvcTable1->isEnabled());
        QVERIFY(!p.Form().L_NumOfAreas->isEnabled());
        QVERIFY(!p.Form().UpDown1->isEnabled());
        QVERIFY(!p.Form().Updatebtn->isEnabled());
        QVERIFY(!p.Editor().CheckBoxes[5]->isEnabled());
        emit p.program->main->UserInterfaceLocked(false);
        QVERIFY(p.Form().OvcTable1->isEnabled() && p.Form().Updatebtn->isEnabled());
        QVERIFY(p.Editor().CheckBoxes[5]->isEnabled());
    }

    void UntickingASideChangesTheBoxAndMarksTheProjectUnsaved() {
        DrawnProgram p;
        p.model.SetLocked(true);  // the change waits for "<Update>"
        BCBoxWindow& editor = p.Editor();
        editor.show();
        editor.LoadBox(p.left);
        QCOMPARE(editor.BCLab->text(), QStringLiteral("2"));
        QVERIFY(editor.CheckBoxes[5]->isChecked());
        QCOMPARE(p.state().Flags.ProjectSaved, std::uint8_t(1));
        editor.CheckBoxes[5]->click();  // z+
        QCOMPARE(p.left->Sides[5], std::uint8_t(0));
        QCOMPARE(p.left->Sides[4], std::uint8_t(1));
        QCOMPARE(p.state().Flags.ProjectSaved, std::uint8_t(0));
        QVERIFY(!p.model.GeometryUpToDate());
        // A drawing that loses the box leaves the window without it.
        p.model.Document().Select(*p.left);
        p.model.Document().DeleteSelected();
        QVERIFY(!editor.LoadedBox());
        QVERIFY(!editor.CheckBoxes[5]->isEnabled());
    }

    // The pre-processor and the types table meet: a double-click on a box opens its window, and
    // the row made active is the type of the next box drawn.
    void ADoubleClickOpensTheBoxWindowAndTheActiveRowTypesNewBoxes() {
        DrawnProgram p;
        auto& preproc = *p.program->registry.Get<PreprocessorWindow>("PreprocForm");
        preproc.Editor().ObjectDoubleClicked(*p.right);
        QCOMPARE(p.Editor().LoadedBox(), p.right);
        QVERIFY(p.Editor().isVisible());
        QVERIFY(p.Form().isVisible());
        QCOMPARE(p.Form().ActiveColumn(), 0);
        p.Form().OvcTable1->setCurrentCell(2, 0);
        QCOMPARE(preproc.Editor().ActiveBCRow, 3);
        p.Form().OvcTable1->setCurrentCell(0, 3);
        QCOMPARE(preproc.Editor().ActiveBCRow, 1);
    }

    // The number cell of the active row is framed in the selection colour, whichever cell of
    // the row is current: the person sees the type that the next box gets.
    void TheActiveRowIsMarked() {
        DrawnProgram p;
        auto& preproc = *p.program->registry.Get<PreprocessorWindow>("PreprocForm");
        p.Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.Form()));
        QTableWidget* table = p.Form().OvcTable1;
        const QColor mark = table->palette().color(QPalette::Active, QPalette::Highlight);
        const auto marked = [&](int row) {
            const QImage shown = table->viewport()->grab().toImage();
            const QRect cell = table->visualRect(table->model()->index(row - 1, 0));
            return QColor(shown.pixel(cell.left() + 1, cell.center().y())) == mark &&
                   QColor(shown.pixel(cell.center().x(), cell.top() + 1)) == mark;
        };
        preproc.Editor().ObjectClicked(*p.right);
        QCOMPARE(p.Form().ActiveRow(), 3);
        QVERIFY(marked(3));
        QVERIFY(!marked(1) && !marked(2));
        p.Form().SetActiveCell(2, 3);
        QVERIFY(marked(2));
        QVERIFY(!marked(1) && !marked(3));
    }

    // A click on a box moves the shown windows to it; hidden ones stay hidden and keep their box.
    void AClickOnABoxMovesTheShownWindowsToIt() {
        DrawnProgram p;
        auto& preproc = *p.program->registry.Get<PreprocessorWindow>("PreprocForm");
        preproc.Editor().ObjectClicked(*p.right);
        QVERIFY(!p.Form().isVisible());
        QVERIFY(!p.Editor().isVisible());
        QVERIFY(!p.Editor().LoadedBox());
        p.Form().show();
        p.Editor().show();
        p.Form().SetActiveCell(1, 2);
        preproc.Editor().ObjectClicked(*p.right);
        QCOMPARE(p.Form().ActiveRow(), 3);
        QCOMPARE(p.Form().ActiveColumn(), 0);
        QCOMPARE(p.Editor().LoadedBox(), p.right);
        preproc.Editor().ObjectClicked(*p.left);
        QCOMPARE(p.Form().ActiveRow(), 2);
        QCOMPARE(p.Editor().LoadedBox(), p.left);
        QCOMPARE(preproc.Editor().ActiveBCRow, 2);
    }
};

QTEST_MAIN(BCTypesWindowTest)
#include "BCTypesWindowTest.moc"
