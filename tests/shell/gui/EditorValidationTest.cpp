// The input-data editor: every edit runs the reader; a valid text says " Validation OK", an
// error shows " Error: " with the message on red and marks its line.

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include "../inputdata/ProblemTextFixture.h"
#include "ShellTestSupport.h"

using namespace fento;
using namespace fento::gui;
using fento::gui::test::JoinLines;
using fento::gui::test::PasteOverEditor;
using fento::gui::test::Program;

class EditorValidationTest : public QObject {
    Q_OBJECT
private slots:
    void AValidTextIsValidatedAsItArrives() {
        QTemporaryDir folder;
        Program program(folder.path());
        // Pasting a known-good problem runs the reader; a box count of 3 and the InputChanged flag
        // show the text was read into the state, not only checked.
        PasteOverEditor(*program.main, JoinLines(ProblemTextLines()));
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        QVERIFY(!program.main->StatusIsError());
        QCOMPARE(program.state.Problem.BoxCount, 3);
        QVERIFY(program.state.Flags.InputChanged);
    }

    void AnErrorIsShownOnRedWithItsLineMarked() {
        QTemporaryDir folder;
        Program program(folder.path());
        PasteOverEditor(*program.main, JoinLines(EditedProblemText({{24, "2  12.5"}})));
        QCOMPARE(program.main->StatusText(),
                 QStringLiteral(" Error: Type defined by '0' for heat flow, or '1' for temperature, "
                                "or '3' for function"));
        QVERIFY(program.main->StatusIsError());
        // The marker and the caret both sit on the faulty line, counted from 1.
        QCOMPARE(program.main->Marker1Line(), 24);
        QCOMPARE(program.main->CaretLine(), 24);

        // Mending the line clears the mark and validates again.
        QTextCursor cursor(program.main->Editor1()->document()->findBlockByNumber(23));
        cursor.deleteChar();
        cursor.insertText("0");
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
        // A marker line of 0 means that no line is marked.
        QCOMPARE(program.main->Marker1Line(), 0);
    }

    void ATextEndingInDataGetsItsLineBreakAndIsThenValidated() {
        QTemporaryDir folder;
        Program program(folder.path());
        std::vector<std::string> lines = ProblemTextLines();
        lines.pop_back();  // the text now ends with the heat-source line
        PasteOverEditor(*program.main, JoinLines(lines));
        // The editor has one more line than was pasted, because it appends the missing final line
        // break.
        QCOMPARE(program.main->LineCount(), static_cast<int>(lines.size()) + 1);
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
    }

    void WithoutValidationOnChangeTheTextWaitsForValidate() {
        QTemporaryDir folder;
        Program program(folder.path());
        // Both items are toggled before the paste; afterwards the status asks for validation
        // instead of validating, and only the Validate item brings back " Validation OK".
        program.main->Action("LinkQ7VIEW")->trigger();
        program.main->Action("Validateonchange1")->trigger();
        PasteOverEditor(*program.main, JoinLines(ProblemTextLines()));
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Press 'validate' to check input"));
        program.main->Action("Validateinputineditor1")->trigger();
        QCOMPARE(program.main->StatusText(), QStringLiteral(" Validation OK"));
    }
};

QTEST_MAIN(EditorValidationTest)
#include "EditorValidationTest.moc"
