/*
 * Builds a read-only warning window and fills it by kind. ShowWarning(1) puts the
 * stale-solver-data notice at the top while the geometry is not up to date. ShowWarning(2) adds
 * the note on the default boundary condition. Every call then shows and raises the window, even
 * one that added nothing. ClearWarning empties and hides it; AddLine appends single lines.
 */
#include "shell/messages/gui/WarningWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"

namespace fento::gui {

WarningWindow::WarningWindow(const State& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setWindowTitle(QStringLiteral("Warning"));
    memo_ = new TextEdit(this, TextEdit::Pastes::Nothing);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Base, QColor(0xF0, 0xCA, 0xA6));  // 10930928 = 0x00A6CAF0 as BGR
    memo_->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(460, 200);
}

void WarningWindow::ShowWarning(int kind) {
    // When the geometry is up to date, kind 1 adds nothing; the window still comes up with
    // whatever it already held.
    if (kind == 1 && !state_.Flags.GeometryUpToDate) {
        // The earlier text is kept aside so that the notice comes first and the old lines follow
        // it after a blank line.
        const QString said = memo_->toPlainText();
        memo_->clear();
        memo_->appendPlainText(QStringLiteral(
            "The content in the pre-processor has changed. Simulation is currently made using "
            "previous data."));
        memo_->appendPlainText(QString());
        memo_->appendPlainText(QStringLiteral(
            "Use menu item <CLICK TO UPDATE> in the pre-processor to update the solver data "
            "before starting a simulation."));
        if (!said.isEmpty()) {
            memo_->appendPlainText(QString());
            memo_->appendPlainText(said);
        }
    } else if (kind == 2) {
        // Kind 2 appends below what is already there without clearing it.
        for (const char* line :
             {"INFO: The default boundary condition type is non-adiabatic.",
              "  There might be a heat flow through surfaces that have this",
              "  boundary condition. The stop criterion for heat flow does not",
              "  take these surfaces into account (only explicitly given",
              "  surfaces (sets) are considered). It might be better to use a",
              "  stop criterion for temperatures instead of the one for heat flow."})
            memo_->appendPlainText(QString::fromUtf8(line));
    }
    show();
    raise();
}

void WarningWindow::ClearWarning() {
    memo_->clear();
    hide();
}

void WarningWindow::AddLine(std::string_view line) {
    memo_->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

QString WarningWindow::Text() const { return memo_->toPlainText(); }

}  // namespace fento::gui
