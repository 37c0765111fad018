#pragma once
// Support for the window tests of the application shell: a program's worth of state, windows
// and diagnostics in a fresh start-up directory, with message boxes answered from a script.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/State.h"
#include "post/records/gui/RecordWindows.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/messages/gui/QtDiagnostics.h"
#include "shell/gui/Startup.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui::test {

struct AskedBox {
    platform::MessageKind Kind;
    std::string Text;
    platform::Button Answer;
};

// Registers the windows of the layers above the shell into a program being started.
using RegisterMore = std::function<void(WindowRegistry&, State&, QtDiagnostics&)>;

// One started program. The start-up directory is folder (made current while it starts).
struct Program {
    State state;
    QtDiagnostics diagnostics{state};
    WindowRegistry registry;
    std::unique_ptr<MainWindow> main;
    std::vector<AskedBox> boxes;
    std::deque<platform::Button> answers;  // then the default answer
    std::vector<std::string> batchLog;

    // registerMore registers windows of the layers above the shell (the record windows are
    // always there, as in the program).
    explicit Program(const QString& folder, const RegisterMore& registerMore = {}) {
        diagnostics.SetAsker([this](platform::MessageKind kind, std::string_view text, unsigned,
                                    platform::Button defaultButton) {
            platform::Button answer = defaultButton;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            boxes.push_back({kind, std::string(text), answer});
            return answer;
        });
        diagnostics.SetBatchLogSink([this](std::string_view line) { batchLog.emplace_back(line); });
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder);
        RegisterShellWindows(registry, state, diagnostics);
        RegisterRecordWindows(registry, state, diagnostics);
        if (registerMore) registerMore(registry, state, diagnostics);
        main = CreateWindows(state, diagnostics, registry, nullptr);
        QDir::setCurrent(previous);
    }
    ~Program() {
        main.reset();
        diagnostics.SetMessageSink({});
        diagnostics.SetInfoLogSink({});
    }
    bool Asked(const std::string& text) const {
        for (const AskedBox& box : boxes)
            if (box.Text == text) return true;
        return false;
    }
};

// Makes the main window's file dialogs answer with the paths in chosen, front first, and as
// cancelled once it is empty; dialogs, when given, counts the dialogs opened.
inline void AnswerFileDialogs(MainWindow& main, std::deque<std::string>& chosen, int* dialogs = nullptr) {
    const auto next = [&chosen, dialogs](const FileDialogRequest&) -> std::optional<std::string> {
        if (dialogs) ++*dialogs;
        if (chosen.empty()) return std::nullopt;
        std::string path = chosen.front();
        chosen.pop_front();
        return path;
    };
    main.fileCommands().AskOpenFileName = next;
    main.fileCommands().AskSaveFileName = next;
}

// The sample wall's input-data text, with LF line ends as the editor holds it.
inline QString SampleWallText() {
    QFile file(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).remove('\r');
}

// lines as one text with LF line ends, as the editor holds it.
inline QString JoinLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n) text += '\n';
        text += QString::fromStdString(lines[n]);
    }
    return text;
}

// Puts text in place of all of the editor's text, as a paste over a selection of all does.
inline void PasteOverEditor(MainWindow& main, const QString& text) {
    main.Editor1()->selectAll();
    main.Editor1()->insertPlainText(text);
}

// Puts a desktop file that is not applied into folder, so that the first start asks nothing.
inline const QTemporaryDir& WithQuietDesktopFile(const QTemporaryDir& folder) {
    QFile file(folder.filePath("FENTO.DES"));
    if (file.open(QIODevice::WriteOnly)) file.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
    return folder;
}

// A program as a person meets it: the first start asks nothing, and the main window is shown
// and has had its first activation.
struct ShownProgram : Program {
    explicit ShownProgram(const QTemporaryDir& folder, const RegisterMore& registerMore = {})
        : Program(WithQuietDesktopFile(folder).path(), registerMore) {
        main->show();
        main->FirstActivation();
    }
};

// A started program with text, the sample wall's unless given, typed into the editor.
struct SampleWallProgram : ShownProgram {
    explicit SampleWallProgram(const QTemporaryDir& folder, const RegisterMore& registerMore = {},
                               const QString& text = SampleWallText())
        : ShownProgram(folder, registerMore) {
        main->Editor1()->setPlainText(text);
    }
};

}  // namespace fento::gui::test
