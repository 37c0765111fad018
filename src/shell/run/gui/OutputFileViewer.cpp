/*
 * A read-only, non-wrapping tool window that reloads the output file each time it is shown with
 * EditOutMode 1. The file is resolved in the problem folder, and the caption names the file in
 * upper case. With any other mode it keeps the text and caption it already had. Its Copy menu item
 * copies the editor's selection.
 */
#include "shell/run/gui/OutputFileViewer.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <filesystem>

#include "core/gui/TextEdit.h"
#include "shell/inputdata/InputTextFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento::gui {

OutputFileViewer::OutputFileViewer(State& state, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), state_(state) {
    Editor1 = new TextEdit(this, TextEdit::Pastes::Nothing);
    Editor1->setReadOnly(true);
    Editor1->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(Editor1);
    auto* copy = menuBar()->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &OutputFileViewer::CopyClick);
}

void OutputFileViewer::CopyClick() { Editor1->copy(); }

void OutputFileViewer::showEvent(QShowEvent* event) {
    if (state_.Flags.EditOutMode == 1) {
        const std::string& name = state_.Files.OutputFileName;
        const std::string fileName = std::filesystem::path(name).filename().string();
        setWindowTitle(QStringLiteral("Output file ") + QString::fromStdString(UpperCaseAscii(fileName)));
        std::string text;
        // When the load fails, the editor shows the error text, so the text of an earlier file
        // does not stay on view.
        const auto loaded = LoadInputText(ResolveInProblemFolder(state_.Files, name), text);
        Editor1->setPlainText(loaded ? QString::fromStdString(text)
                                     : QString::fromStdString(loaded.Error));
    }
    QMainWindow::showEvent(event);
}

}  // namespace fento::gui
