/*
 * Draws text lines onto a QPrinter page by page in a fixed-pitch font, and reports any failure of
 * the print job once through diagnostics.
 */
#include "core/gui/PrintStrings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QString>

namespace fento::gui {

namespace {
constexpr int LeadingEmptyLines = 6;
const QString Indent(16, QLatin1Char(' '));
}  // namespace

bool PrintStrings(const std::vector<std::string>& lines, QPrinter& printer,
                  platform::Diagnostics& diagnostics) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        diagnostics.Notify(platform::MessageKind::Error, "Error Printing text.");
        return false;
    }
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), painter.device());
    const int lineHeight = metrics.lineSpacing();
    const int pageBottom = painter.viewport().height() - lineHeight;

    // The first page starts six lines down. y is advanced before each draw because drawText places
    // the text's baseline at y.
    int y = lineHeight * LeadingEmptyLines;
    bool ok = true;
    for (const std::string& line : lines) {
        // A line that would pass the page bottom starts a new page at y = 0, so later pages carry
        // no leading blank lines.
        if (y > pageBottom) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            y = 0;
        }
        y += lineHeight;
        painter.drawText(0, y, Indent + QString::fromStdString(line));
    }
    if (!painter.end()) ok = false;
    // A failed begin, newPage or end, or a printer left in its error state, all end in the same
    // message.
    if (!ok || printer.printerState() == QPrinter::Error) {
        diagnostics.Notify(platform::MessageKind::Error, "Error Printing text.");
        return false;
    }
    return true;
}

bool PrintStrings(const std::vector<std::string>& lines, platform::Diagnostics& diagnostics) {
    QPrinter printer;
    return PrintStrings(lines, printer, diagnostics);
}

}  // namespace fento::gui
