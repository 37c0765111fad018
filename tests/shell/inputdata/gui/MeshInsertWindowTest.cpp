// "Insert mesh point" and the editor's "Insert mesh coordinate": the insertion goes into the
// editor and is validated there, "Undo insert" puts the earlier text back, and a text or an
// index that does not fit changes nothing.

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QtTest>

#include "../ProblemTextFixture.h"
#include "../../gui/ShellTestSupport.h"
#include "shell/inputdata/gui/InsertMeshPointDialog.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::JoinLines;
using fento::gui::test::PasteOverEditor;
using fento::gui::test::Program;

namespace {

const std::string NotValid =
    "Input data file is not OK. Data must be valid before inserting mesh coordinate is possible.";

QString Line(MainWindow& main, int line) {
    return main.Editor1()->document()->findBlockByNumber(line - 1).text();
}

struct Dialog {
    InsertMeshPointDialog* form;
    QSpinBox* field;
    QPushButton *insert, *undo;
    QRadioButton* direction(int axis) const {
        return form->findChildren<QRadioButton*>().at(axis - 1);
    }
};

Dialog OpenDialog(Program& program) {
    program.main->Action(QStringLiteral("Insertmeshcoordinate1"))->trigger();
    auto* form = program.registry.Get<InsertMeshPointDialog>(QStringLiteral("insertmeshform"));
    return {form, form->findChild<QSpinBox*>(QStringLiteral("insertbefore")),
            form->findChild<QPushButton*>(QStringLiteral("BitBtn1")),
            form->findChild<QPushButton*>(QStringLiteral("UndoIns"))};
}

}  // namespace

class MeshInsertWindowTest : public QObject {
    Q_OBJECT
private slots:
    void InsertSplitsASegmentInTheEditorAndUndoPutsTheTextBack() {
        QTemporaryDir folder;
        Program program(folder.path());
        const QString original = JoinLines(ProblemTextLines());
        PasteOverEditor(*program.main, original);
        Dialog dialog = OpenDialog(program);
        QVERIFY(dialog.form->isVisible());
        // Owned by the main window (kept above it), not above every window of the desktop.
        QCOMPARE(dialog.form->parentWidget(), static_cast<QWidget*>(program.main.get()));
        QVERIFY(!(dialog.form->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog.undo->isEnabled());

        // The third x segment has 5 cells: they become 2 and 3, the indices from 3 on go up.
        dialog.field->setValue(3);
        dialog.insert->click();
        QCOMPARE(Line(*program.main, 3), QStringLiteral("4"));
        QCOMPARE(Line(*program.main, 4), QStringLiteral("10 20 2 3   Nx=35"));
        QCOMPARE(Line(*program.main, 5), QStringLiteral("1 1.2 0.8 0.8"));
        QCOMPARE(Line(*program.main, 6), QStringLiteral("0.1 0.2 0.025 0.025   Lx=0.35"));
        QCOMPARE(Line(*program.main, 18), QStringLiteral("0 0 0   2 3 1   1.5 2e6 20  1 Brick wall"));
        QCOMPARE(Line(*program.main, 20),
                 QStringLiteral("1 2 1   4 5 5   0.04 1e5 -5.5  3 *CYLZ Insulation"));
        QCOMPARE(Line(*program.main, 29), QStringLiteral("4 0 0   4 5 5     2"));
        QCOMPARE(Line(*program.main, 32), QStringLiteral("2 0 0   2 5 5   0.5"));
        // The editor's change handling validated the new text.
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        QCOMPARE(program.state.Mesh.SegmentCountX, 4);
        QVERIFY(dialog.undo->isEnabled());

        // A second insertion; "Undo insert" takes both back to the text before the first.
        dialog.direction(2)->click();
        dialog.field->setValue(0);
        dialog.insert->click();
        QCOMPARE(Line(*program.main, 8), QStringLiteral("6"));
        dialog.undo->click();
        QCOMPARE(program.main->Editor1()->toPlainText(), original);
        QVERIFY(!dialog.undo->isEnabled());
        QCOMPARE(program.state.Mesh.SegmentCountX, 3);
        QCOMPARE(program.state.Mesh.SegmentCountY, 5);
        QVERIFY(program.boxes.empty());
    }

    void AnIndexOutsideTheSegmentsIsRefusedAndChangesNothing() {
        QTemporaryDir folder;
        Program program(folder.path());
        const QString original = JoinLines(ProblemTextLines());
        PasteOverEditor(*program.main, original);
        Dialog dialog = OpenDialog(program);
        dialog.field->setValue(4);
        dialog.insert->click();
        QVERIFY(program.Asked("Value must be between 0 and 3 in x-dir"));
        QCOMPARE(program.main->Editor1()->toPlainText(), original);
        QVERIFY(!dialog.undo->isEnabled());

        // The last segment may be split; the arrows keep to 0 … the chosen axis' segments.
        struct Case {
            int axis, value, steps, expected;
        };
        for (const Case& c : {Case{1, 9, 1, 3}, Case{1, 3, 1, 3}, Case{1, 0, -1, 0}, Case{2, 4, 1, 5}, Case{1, 9, -1, 2}}) {
            dialog.direction(c.axis)->click();
            dialog.field->setValue(c.value);
            dialog.field->stepBy(c.steps);
            QCOMPARE(dialog.field->value(), c.expected);
        }
        // Choosing an axis with fewer segments brings the field down to its count.
        dialog.direction(2)->click();
        dialog.field->setValue(5);
        dialog.direction(1)->click();
        QCOMPARE(dialog.field->value(), 3);
    }

    void AnInvalidTextGivesTheWarningAndNoDialog() {
        QTemporaryDir folder;
        Program program(folder.path());
        PasteOverEditor(*program.main, JoinLines(EditedProblemText({{24, "2  12.5"}})));
        program.main->Action(QStringLiteral("Insertmeshcoordinate1"))->trigger();
        QVERIFY(program.Asked(NotValid));
        QVERIFY(!program.registry.Find(QStringLiteral("insertmeshform"))->isVisible());

        // Refused while a calculation runs, even for a valid text.
        PasteOverEditor(*program.main, JoinLines(ProblemTextLines()));
        program.boxes.clear();
        program.state.Flags.CalculationRunning = 1;
        program.main->Action(QStringLiteral("Insertmeshcoordinate1"))->trigger();
        QVERIFY(!program.registry.Find(QStringLiteral("insertmeshform"))->isVisible());
        program.state.Flags.CalculationRunning = 0;

        // A text spoilt while the dialog is open: Insert warns and leaves it alone.
        Dialog dialog = OpenDialog(program);
        QVERIFY(dialog.form->isVisible());
        const QString spoilt = JoinLines(EditedProblemText({{24, "2  12.5"}}));
        PasteOverEditor(*program.main, spoilt);
        dialog.insert->click();
        QVERIFY(program.Asked(NotValid));
        QCOMPARE(program.main->Editor1()->toPlainText(), spoilt);
        QVERIFY(!dialog.undo->isEnabled());
    }
};

QTEST_MAIN(MeshInsertWindowTest)
#include "MeshInsertWindowTest.moc"
