/*
 * Shows the system information window and checks what it fills in: operating system, processor and
 * memory labels, and a ten-line memo whose last two lines name the current folder. It then checks
 * that clicking BitBtn1 hides the window.
 */
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "shell/system/gui/SystemInfoWindow.h"

using namespace fento::gui;

class SystemInfoWindowTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheMachineAndTheCurrentFolder() {
        SystemInfoWindow form;
        form.show();
        QVERIFY(form.OSLabel->text().startsWith(QStringLiteral("OS: Linux, version ")));
        QVERIFY(form.CPULabel->text().size() > QStringLiteral("Processor: ").size());
        // Accepts a number with exactly two decimals and a K or M unit, such as "Physical memory:
        // 15.52 MB"; a G unit would fail the match.
        const QRegularExpression size(QStringLiteral("^Physical memory: \\d+\\.\\d\\d [KM]B$"));
        QVERIFY(size.match(form.TotPhysMemLabel->text()).hasMatch());
        QVERIFY(form.FreePhysMemLabel->text().startsWith("Memory left in current segment: "));
        QVERIFY(form.TotalFreeMemLabel->text().startsWith("Available virtual memory: "));
        const QStringList memo = form.Memo1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(memo.size(), 10);
        QVERIFY(memo[0].startsWith(QStringLiteral("Country = ")));
        QCOMPARE(memo[8], QStringLiteral("Current dir:"));
        // Compared as QDir rather than as text, so differences in spelling the same path, such as
        // a trailing slash, do not matter.
        QCOMPARE(QDir(memo[9]), QDir::current());
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(SystemInfoWindowTest)
#include "SystemInfoWindowTest.moc"
