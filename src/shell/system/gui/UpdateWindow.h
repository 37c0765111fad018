#pragma once
// "Updates": fetches the update information file from the update folder, says whether a newer
// version exists and downloads its package on request. The folder's address is the setting
// Updates/Folder, empty by default: with no address nothing is fetched. Only HTTPS is used; a
// package is saved only when its SHA-256 matches the information file's, atomically, into a
// folder that the person chooses. Nothing downloaded is run, unpacked or made executable.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/system/UpdateCheck.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSettings;

namespace fento::gui {

struct UpdateCheckSettings {
    QString Folder;                  // the update folder's address (setting Updates/Folder)
    bool AllowLoopbackHttp = false;  // plain HTTP to 127.0.0.1; set by tests only, never read
    int TimeoutMs = 30000;
};

class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    UpdateWindow(State& state, platform::Diagnostics& diagnostics, UpdateCheckSettings settings,
                QWidget* parent = nullptr);

    // The settings of the update check as the settings file holds them.
    static UpdateCheckSettings ReadSettings(const QSettings& settings);
    static constexpr const char* FolderKey = "Updates/Folder";

    // The checked address of the updates folder of the settings.
    UpdateAddress Address() const;
    // Fetches and shows the update information; shows the window when a newer version exists.
    UpdateVerdict CheckForUpdates();
    // Fetches the package of the last check, checks it and saves it; true when saved.
    bool DownloadUpdate();

    // Asks for the folder that receives the package (empty: cancelled). Replaceable for tests.
    std::function<QString(const QString& startFolder)> ChooseFolder;

    QString PackageName;  // the package of the last successful check
    QLabel* Link = nullptr;
    QPushButton* BtnCheck = nullptr;
    QPushButton* BtnDownLoad = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    void ClearMemo();
    void AddLines(const std::vector<std::string>& lines);

    State& state_;
    platform::Diagnostics& diagnostics_;
    UpdateCheckSettings settings_;
    UpdateInfo info_;
    std::string folder_;
    QStringList memoLines_;  // the checked address of the last check
};

}  // namespace fento::gui
