/*
 * Checks that the scale factor dialog, each time it is shown, checks the group button matching the
 * settings' drawing scale factor, and that BitBtn1 writes the factor back into the same settings
 * object.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QtTest>

#include "preproc/drawing/gui/ScaleFactorDialog.h"

using namespace fento;
using namespace fento::gui;

class ScaleFactorDialogTest : public QObject {
    Q_OBJECT
private slots:
    void MatchesTheResolutionItemAndStoresTheFactorOnClose() {
        PreprocSettings settings;
        ScaleFactorDialog form(settings);
        // Each pair is a factor and the expected checked id; -1 is what checkedId reports with no
        // button checked, as for 5 and 0.5.
        const std::pair<float, int> cases[] = {{10, 1}, {5, -1}, {1000, 3}, {0.5f, -1}};
        for (const auto& [factor, item] : cases) {
            settings.DrawingScaleFactor = factor;
            form.show();
            QCOMPARE(form.ScaleFactorGroup->checkedId(), item);
            form.BitBtn1->click();
            QCOMPARE(settings.DrawingScaleFactor, factor);
        }
        form.show();
        form.ScaleFactorGroup->button(2)->click();
        QCOMPARE(form.L_scalefactor->value(), 100.0);
        form.L_scalefactor->setValue(7);
        // setValue does not emit editingFinished, so it is emitted by hand; 7 then matches no
        // button and the group unchecks.
        emit form.L_scalefactor->editingFinished();
        QCOMPARE(form.ScaleFactorGroup->checkedId(), -1);
        form.BitBtn1->click();
        QCOMPARE(settings.DrawingScaleFactor, 7.0f);
    }
};

QTEST_MAIN(ScaleFactorDialogTest)
#include "ScaleFactorDialogTest.moc"
