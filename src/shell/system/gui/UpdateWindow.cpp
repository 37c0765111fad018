/*
 * Runs the update check and download inside a dialog. CheckForUpdates fetches the info file from
 * the configured folder, parses it with ReadUpdateInfo and shows the memo. It keeps the parsed
 * info and the folder for a later DownloadUpdate. DownloadUpdate fetches the package from that
 * same folder, checks it against the digest, asks for a target folder and saves it. Both lock the
 * check button and show a busy cursor while fetching, and report failures through diagnostics.
 */
#include "shell/system/gui/UpdateWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/gui/TextEdit.h"
#include "shell/system/gui/UpdateDownloader.h"

namespace fento::gui {

namespace {

// Busy cursor for the life of the object, and the check button disabled meanwhile.
class BusyScope {
public:
    // The button and cursor are restored in the destructor, so every return path, including early
    // ones, undoes them.
    explicit BusyScope(QPushButton* button) : button_(button) {
        button_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope() {
        QApplication::restoreOverrideCursor();
        button_->setEnabled(true);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPushButton* button_;
};

}  // namespace

// The settings are copied in and not reread, so the link and address reflect the settings at
// construction.
UpdateWindow::UpdateWindow(State& state, platform::Diagnostics& diagnostics,
                         UpdateCheckSettings settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      state_(state),
      diagnostics_(diagnostics),
      settings_(std::move(settings)) {
    setWindowTitle(QStringLiteral("Updates"));
    setObjectName(QStringLiteral("UpdateForm"));
    // DownloadUpdate calls ChooseFolder with a starting folder; an empty result means nothing was
    // chosen.
    ChooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Save the update in"), start);
    };

    // The link leads to the update folder; without an address it is there but leads nowhere,
    // and says where the address is set.
    Link = new QLabel(this);
    Link->setObjectName(QStringLiteral("Link"));
    Link->setOpenExternalLinks(true);
    const UpdateAddress address = Address();
    if (address.Ok) {
        // The folder is escaped before it goes into the HTML attribute, so characters such as '&'
        // do not break the link.
        Link->setText(QStringLiteral("<a href=\"%1\">Update info on web site</a>")
                          .arg(QString::fromStdString(address.Folder).toHtmlEscaped()));
    } else {
        Link->setText(QStringLiteral("Update info on web site"));
        Link->setEnabled(false);
        Link->setToolTip(QStringLiteral("The update folder's address is the setting ") +
                         QString::fromLatin1(FolderKey) + QLatin1Char('.'));
    }
    BtnCheck = new QPushButton(QStringLiteral("Check for updates"), this);
    BtnDownLoad = new QPushButton(QStringLiteral("Download"), this);
    // The place of Download is kept while it is hidden: "Check for updates" never moves.
    QSizePolicy keepPlace = BtnDownLoad->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    BtnDownLoad->setSizePolicy(keepPlace);
    BtnDownLoad->hide();
    connect(BtnCheck, &QPushButton::clicked, this, [this] { CheckForUpdates(); });
    connect(BtnDownLoad, &QPushButton::clicked, this, [this] { DownloadUpdate(); });
    Memo1 = new TextEdit(this, TextEdit::Pastes::Nothing);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Link);
    buttons->addStretch();
    buttons->addWidget(BtnCheck);
    buttons->addWidget(BtnDownLoad);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Memo1);
}

// Only Folder comes from the settings store; TimeoutMs and AllowLoopbackHttp keep their defaults.
UpdateCheckSettings UpdateWindow::ReadSettings(const QSettings& settings) {
    UpdateCheckSettings result;
    result.Folder = settings.value(QString::fromLatin1(FolderKey)).toString();
    return result;
}

UpdateAddress UpdateWindow::Address() const {
    return CheckUpdateFolderAddress(settings_.Folder.toStdString(), settings_.AllowLoopbackHttp);
}

// Both the list and the editor are cleared, as AddLines rebuilds the editor from the list.
void UpdateWindow::ClearMemo() {
    memoLines_.clear();
    Memo1->clear();
}

void UpdateWindow::AddLines(const std::vector<std::string>& lines) {
    // Kept as a list: an editor cannot tell an empty memo from one that holds one empty line.
    for (const std::string& line : lines) memoLines_.append(QString::fromStdString(line));
    // The whole memo is rebuilt from memoLines_ on each call.
    Memo1->setPlainText(memoLines_.join(QLatin1Char('\n')));
    // The memo shows its newest lines, as a log does.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->ensureCursorVisible();
    // Resets horizontal scrolling so long lines show from their start.
    Memo1->horizontalScrollBar()->setValue(0);
}

UpdateVerdict UpdateWindow::CheckForUpdates() {
    const BusyScope busy(BtnCheck);
    ClearMemo();
    BtnDownLoad->hide();
    // Resetting info_ first means a failed check leaves nothing that CanDownload would accept.
    info_ = UpdateInfo{};
    const UpdateAddress address = Address();
    if (!address.Ok) {
        AddLines({"", " - " + address.Error,
                  std::string(" - The update folder's https address is the setting ") +
                      FolderKey + "."});
        return UpdateVerdict::None;
    }
    AddLines(ConnectingLines(address.Host));
    // Lets the "Connecting" line paint before the fetch starts, with clicks excluded.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    UpdateDownloader downloader(settings_.TimeoutMs);
    const DownloadResult result = downloader.Fetch(
        QUrl(QString::fromStdString(address.Folder + UpdateInfoFileName)), MaxUpdateInfoBytes);
    // A failed fetch clears the memo; the error goes only to diagnostics.
    if (!result.Ok) {
        ClearMemo();
        diagnostics_.Notify(platform::MessageKind::Error, result.ErrorText.toStdString());
        return UpdateVerdict::None;
    }
    // The folder the info came from is kept, so the package is fetched from the same place.
    folder_ = address.Folder;
    info_ = ReadUpdateInfo(std::string_view(result.Bytes.constData(), result.Bytes.size()));
    ClearMemo();
    AddLines(info_.MemoLines);
    // PackageName is updated only when the file could be read; on None it keeps the earlier value.
    if (info_.Verdict != UpdateVerdict::None) PackageName = QString::fromStdString(info_.PackageName);
    if (info_.Verdict == UpdateVerdict::Newer) {
        // Download appears only for a newer version with a plain name and a digest. A hidden
        // window, as with a start-up check, is shown only for a newer version.
        BtnDownLoad->setVisible(info_.CanDownload());
        if (isHidden()) show();
    }
    return info_.Verdict;
}

bool UpdateWindow::DownloadUpdate() {
    if (!info_.CanDownload()) return false;
    // folder_ passed the same check before, so this rejects only a folder_ never set by a
    // successful check.
    const UpdateAddress address = CheckUpdateFolderAddress(folder_, settings_.AllowLoopbackHttp);
    if (!address.Ok) return false;
    AddLines(DownloadingLines(address.Host, info_.PackageName));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    DownloadResult result;
    {
        // The busy scope ends with this block, so the cursor is normal again before the folder
        // dialog opens.
        const BusyScope busy(BtnCheck);
        UpdateDownloader downloader(settings_.TimeoutMs);
        const QString url = QString::fromStdString(address.Folder + info_.PackageName);
        result = downloader.Fetch(QUrl(url), qint64(MaxPackageBytes));
        if (!result.Ok) {
            diagnostics_.Notify(platform::MessageKind::Error,
                                QStringLiteral("Cannot download current version.\nError: %1 %2")
                                    .arg(result.ErrorCode)
                                    .arg(url + QLatin1Char(' ') + result.ErrorText)
                                    .toStdString());
            return false;
        }
    }
    const std::string_view bytes(result.Bytes.constData(), result.Bytes.size());
    // Nothing is written unless size and SHA-256 both match.
    if (const std::string refusal = CheckPackage(bytes, info_.Sha256); !refusal.empty()) {
        diagnostics_.Notify(platform::MessageKind::Error, refusal);
        return false;
    }
    // Starts the folder dialog in the program's start folder, or the current folder when none is
    // set.
    const QString start = QString::fromStdString(
        state_.Files.StartDir.empty() ? QDir::currentPath().toStdString() : state_.Files.StartDir);
    const QString folder = ChooseFolder(start);
    if (folder.isEmpty()) {
        AddLines({" - Nothing was saved."});
        return false;
    }
    std::filesystem::path saved;
    const platform::FileResult written =
        SaveUpdatePackage(folder.toStdString(), info_.PackageName, bytes, saved);
    if (!written) {
        diagnostics_.Notify(platform::MessageKind::Error, written.Error);
        return false;
    }
    // parent_path of the saved file is the canonical folder, which may differ from the one chosen
    // when it contains links.
    AddLines(DownloadedLines(info_.PackageName, saved.parent_path().string()));
    return true;
}

}  // namespace fento::gui
