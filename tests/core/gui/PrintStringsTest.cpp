/*
 * Qt Test cases for gui::PrintStrings. Printing lines to a PDF printer yields a PDF file and no
 * box. A print job that cannot open its output returns false with one error box.
 */
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "core/gui/PrintStrings.h"

using namespace fento;

class PrintStringsTest : public QObject {
    Q_OBJECT
private slots:
    void PrintsLinesToThePrinter() {
        QTemporaryDir folder;
        QPrinter printer;
        // PDF output lets the test print without a real printer and then inspect the file it
        // wrote.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("text.pdf")));
        platform::RecordingDiagnostics diagnostics;
        std::vector<std::string> lines(200, "Level 3   Q = 12.5 W");
        QVERIFY(gui::PrintStrings(lines, printer, diagnostics));
        QVERIFY(diagnostics.Boxes.empty());
        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }

    void ReportsAFailedPrintJob() {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent-folder/for/text.pdf"));
        platform::RecordingDiagnostics diagnostics;
        QVERIFY(!gui::PrintStrings({"line"}, printer, diagnostics));
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
        QCOMPARE(diagnostics.Boxes[0].Text, std::string("Error Printing text."));
        QVERIFY(diagnostics.Boxes[0].Kind == platform::MessageKind::Error);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(PrintStringsTest)
#include "PrintStringsTest.moc"
