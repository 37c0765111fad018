/*
 * Qt Test cases drive the steady-state options, transient options and update-interval dialogs as a
 * person would: they type into fields, click buttons, press Escape or close the window. Then they
 * check what each dialog wrote into the shared State and which calls it made on the solve window
 * link. Each test builds its own State, link and dialog, so no case depends on another having run
 * first. Fields are replaced through the Type helper, which lets the dialogs react key by key.
 * Message boxes go to platform::RecordingDiagnostics, so their texts can be compared rather than
 * shown.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QtTest>

#include <functional>

#include "core/gui/NumberField.h"
#include "core/gui/SteadyStateOptionsDialog.h"
#include "core/gui/UpdateIntervalDialog.h"
#include "core/gui/TransientOptionsDialog.h"

using namespace fento;
using namespace fento::gui;

namespace {

// Records every call a dialog makes on the solve window link, in order, as a short word, so a test
// can compare the whole sequence with one vector compare.
struct RecordingSolveLink : SolveWindowLink {
    std::vector<std::string> Calls;
    void StartUpdateTimer() override { Calls.push_back("start timer"); }
    void StopUpdateTimer() override { Calls.push_back("stop timer"); }
    // The time text is stored as given, so a sequence can mix entries such as "dt=5m" with "stop
    // timer" and show both the value and the order.
    void ShowTimeStep(std::string_view text) override { Calls.emplace_back(text); }
    void RepaintIfVisible() override { Calls.push_back("repaint"); }
};

// Selects everything, deletes it with one Backspace and types the new text key by key. The field
// passes through empty and through every prefix, so handlers that follow each edit run as they
// would for a person typing.
void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Puts the State into a running transient calculation whose time step equals the stable step. A
// test can then see whether a dialog fits TimeStep below StableTimeStep and whether it later gives
// the stable step back.
void StartTransientRun(State& state, float stableStep) {
    state.Flags.CalculationRunning = 1;
    state.Solver.AnalysisIsSteady = 0;
    state.Run.StableTimeStep = stableStep;
    state.Run.TimeStep = stableStep;
}

}  // namespace

// Each private slot is one test case; a slot ending in _data supplies rows to the slot of the same
// name without that suffix.
class SolverOptionDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The flow criterion is held as a fraction but shown as a per cent. The radio buttons choose
    // which criterion field is enabled, and applying stores the stop flags with the values.
    void SteadyOptionsShowPerCentAndStoreFractions() {
        State state;
        RecordingSolveLink solve;
        state.Solver.FlowCriterion = 1e-4f;
        SteadyStateOptionsDialog form(state, solve);
        form.show();
        // 1e-4 as a per cent is 1e-4 × 100 = 0.01.
        QCOMPARE(form.L_critflow->text(), QStringLiteral("0.01"));
        QVERIFY(form.FlowButton->isChecked() && form.L_critflow->isEnabled());
        QVERIFY(!form.L_crittemp->isEnabled());

        Type(form.L_critflow, QStringLiteral("0.05"));
        QTest::mouseClick(form.QNormButton, Qt::LeftButton);
        // Choosing the QNorm criterion enables its field and disables the flow field.
        QVERIFY(form.L_QNormCrit->isEnabled() && !form.L_critflow->isEnabled());
        Type(form.L_QNormCrit, QStringLiteral("0.001"));
        Type(form.L_w, QStringLiteral("1.8"));
        form.BitBtn1->click();

        QVERIFY(!form.isVisible());
        // The typed 0.05 per cent is stored as 0.05 / 100 = 0.0005.
        QCOMPARE(state.Solver.FlowCriterion, 0.0005f);
        QCOMPARE(state.Solver.InternalFlowSumCriterion, 0.001f);
        QCOMPARE(state.Solver.RelaxationCoeff, 1.8f);
        QCOMPARE(int(state.Solver.StopOnInternalFlowSum), 1);
        QCOMPARE(int(state.Solver.StopOnFlows), 0);
        // Storing new solver settings marks the project as not saved.
        QCOMPARE(int(state.Flags.ProjectSaved), 0);
        // With no calculation running, no timer call is made; the link only gets one repaint.
        QCOMPARE(solve.Calls, std::vector<std::string>{"repaint"});
    }

    // "Apply" refuses a field in error and says why; so do Cancel, Escape and the close button,
    // which leave the window, storing nothing, once the field is put right.
    void AFieldInErrorKeepsTheWindowOpenUntilPutRight_data() {
        // Each row puts exactly one field in error: omega out of range, a comma in place of a
        // decimal point, flow above 100 per cent, or an empty flow field.
        QTest::addColumn<QString>("relaxation");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("omega above 2") << "2.5" << "0.01" << "Omega (1.0-2.0): enter a number from 1 to 2.";
        QTest::newRow("omega not a number") << "1,5" << "0.01" << "Omega (1.0-2.0): enter a number from 1 to 2.";
        QTest::newRow("flow above 100 %") << "1.9" << "100.5" << "Boundary flows: enter a number from 0 to 100.";
        QTest::newRow("flow empty") << "1.9" << "" << "Boundary flows: enter a number from 0 to 100.";
    }
    void AFieldInErrorKeepsTheWindowOpenUntilPutRight() {
        QFETCH(QString, relaxation);
        QFETCH(QString, flow);
        QFETCH(QString, refusal);
        // The three ways of leaving without storing: BitBtn2, Escape and the title bar's close
        // button.
        const std::function<void(SteadyStateOptionsDialog&)> ways[] = {
            [](SteadyStateOptionsDialog& form) { form.BitBtn2->click(); },
            [](SteadyStateOptionsDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); },
            [](SteadyStateOptionsDialog& form) { form.close(); },
        };
        // Each way gets a fresh State and dialog, so whatever one way leaves behind cannot hide a
        // failure in the next.
        for (const auto& leave : ways) {
            State state;
            RecordingSolveLink solve;
            // A copy of the settings taken before the dialog exists, so the end of the loop can
            // prove nothing was stored.
            const SolverSettings before = state.Solver;
            SteadyStateOptionsDialog form(state, solve);
            form.show();
            Type(form.L_w, relaxation);
            Type(form.L_critflow, flow);
            form.BitBtn1->click();
            QVERIFY(form.isVisible());
            QVERIFY(form.Refusal->isVisible());
            QCOMPARE(form.Refusal->text(), refusal);
            // The refusal is cleared by hand, so the check after leaving proves that leaving wrote
            // it again rather than that it simply stayed.
            form.Refusal->clear();
            leave(form);
            // Leaving while a field is in error does not close the window.
            QVERIFY(form.isVisible());
            QCOMPARE(form.Refusal->text(), refusal);
            Type(form.L_w, QStringLiteral("1.5"));
            Type(form.L_critflow, QStringLiteral("0.02"));
            // Both fields now hold valid values (1.5 and 0.02), so leaving closes the window, yet
            // neither value reaches the State.
            leave(form);
            QVERIFY(!form.isVisible());
            QCOMPARE(state.Solver.RelaxationCoeff, before.RelaxationCoeff);
            QCOMPARE(state.Solver.FlowCriterion, before.FlowCriterion);
            QVERIFY(solve.Calls.empty());
            form.show();  // shown again: the values in force, no refusal
            QVERIFY(!form.Refusal->isVisible());
            // The discarded 1.5 is gone, and the field shows again the relaxation held in the
            // State.
            QCOMPARE(form.L_w->text(), QStringLiteral("1.95"));
        }
    }

    // A refusal that "Apply" showed follows what the person does next: while a field is still
    // in error it is the one named, and the red text goes once no enabled field is, whether the
    // value was put right or the field left by choosing another criterion.
    void ARefusalGoesOnceTheFieldsArePutRight() {
        // Two fields start in error at once. Checking the refusal after each correction shows that
        // it always names the first field still in error, and that the red style leaves the fields
        // once they are valid.
        State state;
        RecordingSolveLink solve;
        SteadyStateOptionsDialog form(state, solve);
        form.show();
        Type(form.L_critflow, QStringLiteral("100.5"));
        Type(form.L_w, QStringLiteral("2.5"));
        form.BitBtn1->click();
        QVERIFY(form.Refusal->isVisible());
        // Both fields are wrong, yet the flow message is shown, so boundary flows is checked
        // before omega.
        QCOMPARE(form.Refusal->text(), QStringLiteral("Boundary flows: enter a number from 0 to 100."));
        Type(form.L_critflow, QStringLiteral("0.02"));
        QVERIFY(form.Refusal->isVisible());
        // With flow put right, the refusal moves on to omega without another Apply.
        QCOMPARE(form.Refusal->text(), QStringLiteral("Omega (1.0-2.0): enter a number from 1 to 2."));
        Type(form.L_w, QStringLiteral("1.5"));
        QVERIFY(!form.Refusal->isVisible());
        QVERIFY(form.L_w->styleSheet().isEmpty() && form.L_critflow->styleSheet().isEmpty());

        // 200 per cent is out of range again. Choosing the iteration criterion disables the flow
        // field, and a disabled field no longer counts as in error, so the refusal goes.
        Type(form.L_critflow, QStringLiteral("200"));
        form.BitBtn1->click();
        QVERIFY(form.Refusal->isVisible());
        QTest::mouseClick(form.IterButton, Qt::LeftButton);
        QVERIFY(!form.Refusal->isVisible());
        // Apply succeeds although the disabled flow field still holds 200, and stores the
        // iteration criterion with the 1.5 typed earlier.
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.StopOnIterations, std::uint8_t{1});
        QCOMPARE(state.Solver.RelaxationCoeff, 1.5f);

        // The transient options alike.
        TransientOptionsDialog transient(state, solve);
        transient.show();
        // A stop time of 0 seconds is below the transient range. Typing "1h" into the time string
        // rewrites the seconds field to a valid value, which removes the refusal on its own.
        Type(transient.L_SimTime, QStringLiteral("0"));
        transient.okbtn->click();
        QVERIFY(transient.Refusal->isVisible());
        Type(transient.StopTimeStr, QStringLiteral("1h"));
        QVERIFY(!transient.Refusal->isVisible());
    }

    // During a run, StopCriterionHits is kept when Apply changes nothing and is reset to 0 when
    // another criterion is chosen.
    void ChangingTheCriterionDuringARunRestartsItsHitCount() {
        State state;
        RecordingSolveLink solve;
        state.Flags.CalculationRunning = 1;
        SteadyStateOptionsDialog form(state, solve);
        form.show();
        // The count is set while the dialog is open, so it is the run's count at the moment of
        // Apply.
        state.Run.StopCriterionHits = 12;
        form.BitBtn1->click();  // nothing changed
        QCOMPARE(state.Run.StopCriterionHits, 12);

        // The dialog is shown again because Apply closed it.
        form.show();
        QTest::mouseClick(form.TempButton, Qt::LeftButton);
        form.BitBtn1->click();
        QCOMPARE(state.Run.StopCriterionHits, 0);
        QCOMPARE(int(state.Solver.StopOnTemps), 1);
    }

    // The Optimizew1 box writes OptimizeRelaxation on its own click. Leaving afterwards by
    // BitBtn2, which stores no fields, does not put the value back.
    void OptimizeBoxEditsTheStateAtOnce() {
        State state;
        RecordingSolveLink solve;
        SteadyStateOptionsDialog form(state, solve);
        form.show();
        form.Optimizew1->click();
        QCOMPARE(int(state.Solver.OptimizeRelaxation), 0);
        form.BitBtn2->click();
        QCOMPARE(int(state.Solver.OptimizeRelaxation), 0);
    }

    // Each time string and its seconds field follow one another as either is typed: "2d" gives 2 ×
    // 86400 = 172800, and 3600 gives "1h".
    void TransientFieldsFollowEachOther() {
        State state;
        RecordingSolveLink solve;
        TransientOptionsDialog form(state, solve);
        form.show();
        QCOMPARE(form.StopTimeStr->text(), QStringLiteral("1y"));
        Type(form.StopTimeStr, QStringLiteral("2d"));
        QCOMPARE(form.L_SimTime->text(), QStringLiteral("172800"));
        Type(form.L_CurTime, QStringLiteral("3600"));
        QCOMPARE(form.CurTimeStr->text(), QStringLiteral("1h"));
        // A stop time out of range is refused, but its time string still follows it.
        Type(form.L_SimTime, QStringLiteral("0"));
        QCOMPARE(form.StopTimeStr->text(), QStringLiteral("0s"));
        form.okbtn->click();
        // The 0 s stop time keeps the window open.
        QVERIFY(form.isVisible());
        // Putting the stop time right through its time string makes the seconds field valid again.
        Type(form.StopTimeStr, QStringLiteral("2d"));
        form.okbtn->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.StopTime, 172800.0);
        QCOMPARE(state.Run.CurrentTime, 3600.0);
    }

    // The window is wide enough for its title bar to show "Options transient calculation"
    // whole: the title in a bold face beside the frame's icon and three buttons, each at least
    // as wide as a line of that face is high, with some padding.
    void TheTransientTitleIsShownWhole() {
        // The width is checked against the bold title plus four blocks, each one line height plus
        // 6 pixels wide. The failure message reports the actual width.
        State state;
        RecordingSolveLink solve;
        TransientOptionsDialog form(state, solve);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Options transient calculation"));
        QFont bold = form.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Four blocks: one for the frame's icon and three for the buttons, as the comment above
        // describes.
        QVERIFY2(form.width() >= metrics.horizontalAdvance(form.windowTitle()) + 4 * (metrics.height() + 6),
                 QByteArray::number(form.width()).constData());
    }

    // The stop time reaches as far as a run can (1E15 s): a time string beyond it shows red with
    // its seconds and Apply refuses it, so that the start never refuses what the dialog took.
    void TransientStopTimeEndsWhereARunCanEnd() {
        // A stop time beyond 1E15 s must be refused in the dialog, so that only times a run can
        // reach are ever stored.
        State state;
        RecordingSolveLink solve;
        TransientOptionsDialog form(state, solve);
        form.show();
        const double before = state.Solver.StopTime;
        // "99999999999y" is beyond 1E15 s. The seconds field turns invalid, and the time string
        // takes the same red style sheet.
        Type(form.StopTimeStr, QStringLiteral("99999999999y"));
        QVERIFY(!form.L_SimTime->IsValid());
        QVERIFY(!form.L_SimTime->styleSheet().isEmpty());
        QCOMPARE(form.StopTimeStr->styleSheet(), form.L_SimTime->styleSheet());
        form.okbtn->click();
        QVERIFY(form.isVisible());
        // The refused Apply stores nothing.
        QCOMPARE(state.Solver.StopTime, before);
        // 1E15 s itself is a time a run can end at.
        Type(form.L_SimTime, QStringLiteral("1E15"));
        // 1E15 itself is in range, and the red style leaves the time string as well.
        QVERIFY(form.L_SimTime->IsValid());
        QVERIFY(form.StopTimeStr->styleSheet().isEmpty());
        form.okbtn->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.StopTime, 1e15);
    }

    // During a run the current-time fields are disabled, and Apply stores only the stop time.
    // CurrentTime keeps whatever the run has reached, not the value shown when the dialog opened.
    void TransientApplyDuringARunStoresTheStopTimeOnly() {
        State state;
        RecordingSolveLink solve;
        state.Flags.CalculationRunning = 1;
        state.Run.CurrentTime = 500;
        TransientOptionsDialog form(state, solve);
        form.show();
        QVERIFY(!form.L_CurTime->isEnabled() && !form.CurTimeStr->isEnabled());
        state.Run.CurrentTime = 9000;  // the run went on after the last refresh
        Type(form.L_SimTime, QStringLiteral("86400"));
        form.okbtn->click();
        QCOMPARE(state.Solver.StopTime, 86400.0);
        // 9000 is left in place; the 500 on screen is not written back.
        QCOMPARE(state.Run.CurrentTime, 9000.0);
        form.show();
        // ShowCurrentTime refreshes both current-time fields from the State.
        form.ShowCurrentTime();
        QCOMPARE(form.L_CurTime->text(), QStringLiteral("9000"));
        // 9000 s = 2 × 3600 + 30 × 60, shown as "2h30m".
        QCOMPARE(form.CurTimeStr->text(), QStringLiteral("2h30m"));
    }

    // Cancel after a refused stop time closes the window, puts the seconds field back to the
    // stored 31536000 and leaves the State untouched.
    void TransientCancelPutsTheStopTimeBack() {
        State state;
        RecordingSolveLink solve;
        TransientOptionsDialog form(state, solve);
        form.show();
        Type(form.L_SimTime, QStringLiteral("0"));  // below the range
        form.okbtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(form.Refusal->text(),
                 QStringLiteral("Simulation stop time in seconds: enter a number from 0.0001 to 1e+15."));
        form.CancelBtn->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.L_SimTime->text(), QStringLiteral("31536000"));
        QCOMPARE(state.Solver.StopTime, 3.1536e7);
    }

    // The next refresh is the first multiple of the interval that lies strictly after the current
    // time. With a 3600 s interval: 7200 → 10800, 7100 → 7200, and 0 → 3600.
    void ClosingInMode2PlacesTheNextRefresh_data() {
        QTest::addColumn<double>("currentTime");
        QTest::addColumn<double>("nextUpdate");
        QTest::newRow("on a multiple") << 7200.0 << 10800.0;
        QTest::newRow("before a multiple") << 7100.0 << 7200.0;
        QTest::newRow("at the start") << 0.0 << 3600.0;
    }
    // Mode 2 is chosen during a transient run with a 1h interval and a 300 s stable step. The
    // interval is longer than the step, so TimeStep stays 300 and no box appears.
    void ClosingInMode2PlacesTheNextRefresh() {
        QFETCH(double, currentTime);
        QFETCH(double, nextUpdate);
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        StartTransientRun(state, 300);
        state.Run.CurrentTime = currentTime;
        UpdateIntervalDialog form(state, solve, diagnostics);
        form.show();
        // button(2) is the radio button with id 2 in the Updateindex group.
        QTest::mouseClick(form.Updateindex->button(2), Qt::LeftButton);
        Type(form.TransTimeStr, QStringLiteral("1h"));
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.ScreenUpdateSimInterval, 3600.0);
        QCOMPARE(state.Solver.NextUpdateTime, nextUpdate);
        QCOMPARE(state.Run.TimeStep, 300.0f);
        QVERIFY(diagnostics.Boxes.empty());
        // The link first gets the step as text (300 s = "dt=5m") and then "stop timer"; the order
        // is part of the check.
        QCOMPARE(solve.Calls, (std::vector<std::string>{"dt=5m", "stop timer"}));
    }

    // An interval shorter than the stable step fits TimeStep down to it and warns once. The fit is
    // always measured against StableTimeStep, and it is undone by a longer interval or by leaving
    // mode 2.
    void AShortIntervalFitsTheTimeStepUntilItIsLeft() {
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        StartTransientRun(state, 300);
        UpdateIntervalDialog form(state, solve, diagnostics);
        // SetUpdateMode selects mode 2 before the window is shown, with no click.
        form.SetUpdateMode(2);
        form.show();
        Type(form.TransTimeStr, QStringLiteral("60"));
        form.BitBtn1->click();
        // 60 is below the stable 300, so the step is fitted to 60 and shown as "dt=1m".
        QCOMPARE(state.Run.TimeStep, 60.0f);
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
        QCOMPARE(diagnostics.Boxes[0].Text,
                 std::string("The simulation time interval ( 1m ) is less than the stable "
                             "time-step ( 5m ). The time-step will be fitted to the simulation "
                             "time interval which will slow down the transient calculation. "));
        QCOMPARE(solve.Calls.front(), std::string("dt=1m"));

        form.show();  // a longer interval gives the stable step back
        Type(form.TransTimeStr, QStringLiteral("1h"));
        form.BitBtn1->click();
        QCOMPARE(state.Run.TimeStep, 300.0f);
        form.show();  // compared with the stable step, not with the fitted one
        Type(form.TransTimeStr, QStringLiteral("60"));
        form.BitBtn1->click();
        form.show();
        Type(form.TransTimeStr, QStringLiteral("100"));
        form.BitBtn1->click();
        // The fit is measured against the stable 300, not the fitted 60. So 100 (< 300) still fits
        // the step to 100 instead of giving 300 back.
        QCOMPARE(state.Run.TimeStep, 100.0f);

        solve.Calls.clear();  // leaving mode 2 gives it back too
        form.show();
        QTest::mouseClick(form.Updateindex->button(1), Qt::LeftButton);
        form.BitBtn1->click();
        QCOMPARE(state.Run.TimeStep, 300.0f);
        // Leaving mode 2 restores the stable step and starts the update timer again, in that
        // order.
        QCOMPARE(solve.Calls, (std::vector<std::string>{"dt=5m", "start timer"}));
    }

    void Mode2IsRefusedOnlyDuringASteadyRun_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("steady");
        QTest::addColumn<int>("mode");
        // Mode 2 is refused only while a steady calculation is running; after the refusal the
        // expected mode is 1.
        QTest::newRow("steady run") << true << true << 1;
        QTest::newRow("transient run") << true << false << 2;
        QTest::newRow("idle, steady problem") << false << true << 2;
        QTest::newRow("idle, transient problem") << false << false << 2;
    }
    void Mode2IsRefusedOnlyDuringASteadyRun() {
        QFETCH(bool, running);
        QFETCH(bool, steady);
        QFETCH(int, mode);
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        state.Flags.CalculationRunning = running;
        state.Solver.AnalysisIsSteady = steady;
        // The mode starts at 0, so the 1 expected after a refusal shows that refusing selects mode
        // 1 rather than keeping the earlier mode.
        state.Solver.ScreenUpdateMode = 0;
        UpdateIntervalDialog form(state, solve, diagnostics);
        form.show();
        QTest::mouseClick(form.Updateindex->button(2), Qt::LeftButton);
        QCOMPARE(state.Solver.ScreenUpdateMode, mode);
        QCOMPARE(form.Updateindex->checkedId(), mode);
        // Only the selected mode's field is enabled: the time string in mode 2 and the CPU
        // interval in mode 1.
        QCOMPARE(form.TransTimeStr->isEnabled(), mode == 2);
        QCOMPARE(form.L_cputimeinterval->isEnabled(), mode == 1);
        QCOMPARE(diagnostics.Boxes.empty(), mode == 2);
        if (mode == 1)
            QCOMPARE(diagnostics.Boxes[0].Text,
                     std::string("This item is only valid for transient simulations."));
    }

    void ABadIntervalKeepsTheWindowOpen_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("message");
        // "1x" and an empty string both fail as time strings, while "0s" parses but is refused as
        // zero.
        QTest::newRow("not a time string") << "1x" << "Not a valid time string. Example: '1y2q3d4h5m6s'";
        QTest::newRow("zero") << "0s" << "Time must be greater than zero";
        QTest::newRow("empty") << "" << "Not a valid time string. Example: '1y2q3d4h5m6s'";
    }
    void ABadIntervalKeepsTheWindowOpen() {
        QFETCH(QString, interval);
        QFETCH(QString, message);
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        UpdateIntervalDialog form(state, solve, diagnostics);
        form.show();  // mode 1: the interval is checked in every mode
        QVERIFY(!form.TransTimeStr->isEnabled());
        // The time string field is disabled in mode 1, so the text is set directly instead of
        // typed.
        form.TransTimeStr->setText(interval);
        form.BitBtn1->click();
        QVERIFY(form.isVisible());
        QCOMPARE(diagnostics.Boxes.back().Text, message.toStdString());
        // A refused interval leaves the stored 3600 s in place.
        QCOMPARE(state.Solver.ScreenUpdateSimInterval, 3600.0);
    }

    // Escape and the title bar's close button close the interval window as OK does: what was
    // typed and chosen is applied, and only an entry in error keeps the window open.
    void EscapeAndTheCloseButtonApplyAsOKDoes_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }
    // An out-of-range CPU interval keeps the window open and changes nothing, whichever way the
    // person leaves. A valid one is applied, and because a run is going the update timer is
    // started.
    void EscapeAndTheCloseButtonApplyAsOKDoes() {
        QFETCH(bool, escape);
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        // The mode starts at 0, so the stored 1 at the end shows that leaving applied the click.
        state.Solver.ScreenUpdateMode = 0;
        state.Flags.CalculationRunning = 1;
        UpdateIntervalDialog form(state, solve, diagnostics);
        const auto leave = [&] {
            if (escape) QTest::keyClick(&form, Qt::Key_Escape);
            else form.close();
        };
        form.show();
        QTest::mouseClick(form.Updateindex->button(1), Qt::LeftButton);
        Type(form.L_cputimeinterval, QStringLiteral("0"));
        leave();
        QVERIFY(form.isVisible());
        QCOMPARE(form.Refusal->text(),
                 QStringLiteral("CPU-time interval in seconds: enter a whole number from 1 to 100."));
        // The refused 0 leaves the stored 5 seconds as it was.
        QCOMPARE(state.Solver.ScreenUpdateCpuSeconds, 5);
        QVERIFY(solve.Calls.empty());

        Type(form.L_cputimeinterval, QStringLiteral("7"));
        leave();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.ScreenUpdateMode, 1);
        QCOMPARE(state.Solver.ScreenUpdateCpuSeconds, 7);
        // Mode 1 during a run starts the update timer.
        QCOMPARE(solve.Calls, (std::vector<std::string>{"start timer"}));  // the run follows
        form.show();
        QCOMPARE(form.L_cputimeinterval->text(), QStringLiteral("7"));
        QCOMPARE(form.Updateindex->checkedId(), 1);
    }

    // The iteration count between updates must be a whole number from 1 to 10000. Here 10001 is
    // refused and 250 is stored.
    void IntervalFieldsAreStoredAndRanged() {
        State state;
        RecordingSolveLink solve;
        platform::RecordingDiagnostics diagnostics;
        state.Solver.ScreenUpdateMode = 0;
        UpdateIntervalDialog form(state, solve, diagnostics);
        form.show();
        Type(form.L_iterscreenupdate, QStringLiteral("10001"));
        form.BitBtn1->click();
        QVERIFY(form.isVisible());
        QCOMPARE(form.Refusal->text(),
                 QStringLiteral("iterations between update: enter a whole number from 1 to 10000."));
        Type(form.L_iterscreenupdate, QStringLiteral("250"));
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(state.Solver.ScreenUpdateIterations, 250);
        QVERIFY(solve.Calls.empty());  // no run: the solve window is left alone
    }
};

// QTEST_MAIN creates the application object and runs every private slot of the test class.
QTEST_MAIN(SolverOptionDialogsTest)
#include "SolverOptionDialogsTest.moc"
