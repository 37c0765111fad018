#pragma once
// Support for the window tests of the application shell: a program's worth of state, windows
// and diagnostics in a fresh start-up directory, with message boxes answered from a script.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/State.h"
#include "post/records/gui/RecordWindows.h"
#include "shell/gui/QtDiagnostics.h"
#include "shell/gui/Startup.h"
#include "shell/gui/TMainForm.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui::test {

struct AskedBox {
    platform::MessageKind Kind;
    std::string Text;
    platform::Button Answer;
};

// One started program. The start-up directory is folder (made current while it starts).
struct Program {
    State state;
    QtDiagnostics diagnostics{state};
    WindowRegistry registry;
    std::unique_ptr<TMainForm> main;
    std::vector<AskedBox> boxes;
    std::deque<platform::Button> answers;  // then the default answer
    std::vector<std::string> batchLog;

    // registerMore registers windows of the layers above the shell (the record windows are
    // always there, as in the program).
    explicit Program(const QString& folder,
                     const std::function<void(WindowRegistry&, State&, QtDiagnostics&)>& registerMore = {}) {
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

// The sample wall's input-data text, with LF line ends as the editor holds it.
inline QString SampleWallText() {
    QFile file(QStringLiteral(FENTO_TEST_DATA_DIR "/../../examples/wall-with-thermal-bridge.dat"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).remove('\r');
}

// Puts a desktop file that is not applied into folder, so that the first start asks nothing.
inline const QTemporaryDir& WithQuietDesktopFile(const QTemporaryDir& folder) {
    QFile file(folder.filePath("FENTO.DES"));
    if (file.open(QIODevice::WriteOnly)) file.write("FENTO 6.03 \r\n3921\r\n0 (x)\r\n");
    return folder;
}

}  // namespace fento::gui::test
