/*
 * Qt Test cases that drive NumericalMeshDialog through its widgets, clicking its buttons and
 * filling its fields, and then check what it wrote into PreprocSettings, into
 * State.Flags.ProjectSaved and into the recorded diagnostics. Each case builds a fresh State,
 * settings and RecordingDiagnostics, constructs the dialog on them and calls show() before
 * clicking, so that isVisible() shows whether a click on BitBtn1 closed the dialog.
 */
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "preproc/model/gui/NumericalMeshDialog.h"

using namespace fento;
using namespace fento::gui;

class NumericalMeshDialogTest : public QObject {
    Q_OBJECT
private slots:
    // With the all-directions count chosen, a z count one over MaxCells still blocks the close:
    // the dialog stays open, shows exactly one box and stores nothing, so CellsInAllDir keeps its
    // default, the smaller of 20 and MaxCells, and ProjectSaved stays 1. The z field is then set
    // to MaxCells through Button4, after which the close succeeds.
    void RefusesTooManyCellsAndStoresOnlyAValidClose() {
        State state;
        PreprocSettings settings;
        platform::RecordingDiagnostics diagnostics;
        NumericalMeshDialog form(settings, state, diagnostics);
        form.show();
        QVERIFY(form.L_CellsInAllDir->isEnabled());
        QVERIFY(!form.L_CellsInZDir->isEnabled());
        QCOMPARE(form.Button4->text(), QStringLiteral("Get max (Nz=%1)").arg(MaxCells));
        // The z field counts even while the cells for all directions are chosen.
        form.L_CellsInZDir->setText(QString::number(MaxCells + 1));
        form.Button5->click();
        QCOMPARE(form.L_CellsInAllDir->text(), QStringLiteral("60"));
        form.BitBtn1->click();
        QVERIFY(form.isVisible());
        QCOMPARE(diagnostics.Boxes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(diagnostics.Boxes[0].Text),
                 QStringLiteral("Number of cells in z-dir must not be greater than %1").arg(MaxCells));
        QCOMPARE(settings.CellsInAllDir, MaxCells < 20 ? MaxCells : 20);
        QCOMPARE(state.Flags.ProjectSaved, std::uint8_t{1});

        // Button4 is clicked while UseMesh button 1 is chosen; switching back to button 0 before
        // closing is what makes the stored UseMesh 0.
        form.UseMesh->button(1)->click();
        form.Button4->click();
        form.UseMesh->button(0)->click();
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(settings.CellsInAllDir, 60);
        QCOMPARE(settings.CellsInZDir, MaxCells);
        QCOMPARE(settings.UseMesh, 0);
        // A successful close clears ProjectSaved, marking the project as changed.
        QCOMPARE(state.Flags.ProjectSaved, std::uint8_t{0});
    }

    // With a calculation running, BitBtn1 closes even on a count of 0, shows no box and leaves the
    // settings at their defaults.
    void ClosesWithoutChecksDuringARunAndKeepsTheSettings() {
        State state;
        state.Flags.CalculationRunning = 1;
        PreprocSettings settings;
        platform::RecordingDiagnostics diagnostics;
        NumericalMeshDialog form(settings, state, diagnostics);
        form.show();
        form.L_CellsInAllDir->setText(QStringLiteral("0"));
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QVERIFY(diagnostics.Boxes.empty());
        QCOMPARE(settings.CellsInAllDir, MaxCells < 20 ? MaxCells : 20);
    }

    // Factors already chosen show in the ExpL labels while the L_Exp fields are disabled; choosing
    // ExpGroup button 2 enables the fields and empties every label.
    void ManualExpansionClearsTheChosenFactors() {
        State state;
        PreprocSettings settings;
        settings.ChosenExpansionText = {"1.2", "1.1", "0.9"};
        platform::RecordingDiagnostics diagnostics;
        NumericalMeshDialog form(settings, state, diagnostics);
        form.show();
        QCOMPARE(form.ExpL[0]->text(), QStringLiteral("1.2"));
        QVERIFY(!form.L_Exp[0]->isEnabled());
        form.ExpGroup->button(2)->click();
        QVERIFY(form.L_Exp[0]->isEnabled());
        for (QLabel* label : form.ExpL) QVERIFY(label->text().isEmpty());
    }
};

// The moc include below is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(NumericalMeshDialogTest)
#include "NumericalMeshDialogTest.moc"
