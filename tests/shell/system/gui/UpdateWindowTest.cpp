// The update window end to end against a plain-HTTP server that the test starts on 127.0.0.1.
// The server answers a bounded number of requests; every transfer has a short time-out.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <map>

#include "shell/system/gui/AboutBox.h"
#include "shell/system/gui/UpdateWindow.h"

using namespace fento;
using namespace fento::gui;

namespace {

// Cap on the requests the server answers: once Requests holds this many, each further complete
// request is aborted unanswered, so a client that keeps asking stops getting replies.
constexpr int MaxRequests = 8;
// Path prefix that every route uses; FolderAddress appends it to the loopback host and port, so
// the window's requests land under it.
const QByteArray Folder = "/UpdateInfo/FENTO/6/";

// Minimal HTTP/1.1 server: each connection sends one request, gets one reply chosen by exact path
// from Routes, and is closed. Tests fill Routes before the window asks and read Requests
// afterwards.
class LoopbackHttpServer : public QTcpServer {
public:
    struct Response {
        int Status = 200;
        QByteArray Body;
    };
    // Keyed by the raw request path including Folder; a path missing here gets a 404.
    std::map<QByteArray, Response> Routes;
    // Every answered path in arrival order; requests aborted past MaxRequests are not recorded.
    QList<QByteArray> Requests;

    LoopbackHttpServer() {
        // Port 0 lets the system choose a free port, which serverPort() then reports.
        QVERIFY(listen(QHostAddress::LocalHost, 0));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Loops because one newConnection signal can stand for several queued connections.
            while (QTcpSocket* socket = nextPendingConnection()) {
                // The socket is the context object, so this connection goes away when the socket
                // is deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                // Frees the socket once either side ends the connection, including after Answer's
                // disconnectFromHost.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString FolderAddress() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()) + QString::fromLatin1(Folder);
    }

private:
    // Runs on each readyRead. Data may arrive in pieces, so it collects them per socket and
    // answers only once the blank line that ends the headers has come.
    void Answer(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) return;
        if (Requests.size() >= MaxRequests) {
            socket->abort();
            return;
        }
        // The path is the second space-separated field of the request line, e.g. "GET
        // /UpdateInfo/FENTO/6/UpdateInfo.txt HTTP/1.1"; value(1) gives an empty path if there is
        // no such field.
        const QByteArray path = pending.split(' ').value(1);
        Requests.append(path);
        const auto route = Routes.find(path);
        // Unknown paths get a 404 with a short body, which AMissingInformationFileIsReported
        // relies on.
        const Response response = route != Routes.end() ? route->second : Response{404, "Not found"};
        // Content-Length and Connection: close tell the client where the body ends and that the
        // connection will not be reused.
        socket->write("HTTP/1.1 " + QByteArray::number(response.Status) + " X\r\nContent-Length: " +
                      QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n\r\n" +
                      response.Body);
        // Closes once the pending write has gone out; this emits disconnected and so schedules
        // deleteLater.
        socket->disconnectFromHost();
        // Drops the buffer so the socket pointer does not stay as a key after the socket is
        // deleted.
        buffers_.erase(socket);
    }
    // Unfinished request bytes for each open connection.
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// Builds the text of an update information file: a first line, the version, the package name, the
// lowercase hex SHA-256 of the given body, then free text. Passing a body other than the one the
// server serves for the package produces a checksum mismatch.
QByteArray InfoFile(const QByteArray& version, const QByteArray& package, const QByteArray& body) {
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    return "FENTO update\r\n" + version + "\r\n" + package + "\r\nsha256=" + digest +
           "\r\n# Changes\r\nFaster solver.\r\n";
}

// Settings that point the window at this server.
UpdateCheckSettings TestSettings(const LoopbackHttpServer& server) {
    UpdateCheckSettings settings;
    settings.Folder = server.FolderAddress();
    settings.AllowLoopbackHttp = true;
    settings.TimeoutMs = 5000;
    return settings;
}

// Memo text split into lines; an empty memo gives one empty string, not an empty list.
QStringList MemoLines(const UpdateWindow& form) {
    return form.Memo1->toPlainText().split(QLatin1Char('\n'));
}

}  // namespace

// Each test starts its own server and window, so no state carries over between slots.
class UpdateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void NewerVersionIsDownloadedCheckedAndSaved() {
        LoopbackHttpServer server;
        const QByteArray package(4096, 'z');
        // The package name is padded with spaces; the window must trim it to FENTO604.zip, as
        // PackageName and the memo show.
        server.Routes[Folder + "UpdateInfo.txt"] = {200, InfoFile("6.04", " FENTO604.zip ", package)};
        server.Routes[Folder + "FENTO604.zip"] = {200, package};
        QTemporaryDir target;
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, TestSettings(server));
        // Replaces the folder dialog, so the download goes to the temporary folder without user
        // input.
        form.ChooseFolder = [&](const QString&) { return target.path(); };
        form.resize(520, 220);
        form.show();
        // Waits until the window is mapped, so the geometry and visibility checks below see the
        // real layout.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Kept to check that showing the download button does not move the check button.
        const QRect checkPlace = form.BtnCheck->geometry();

        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::Newer);
        QVERIFY(form.isVisible());  // shown by the check
        QVERIFY(form.Link->isVisible());
        QVERIFY(form.Link->text().contains("href=\"" + server.FolderAddress() + "\">Update info on web site"));
        QVERIFY(form.BtnDownLoad->isVisible());
        QCOMPARE(form.PackageName, QStringLiteral("FENTO604.zip"));
        // Only the first five lines are fixed; the first is blank, and the build's own version is
        // 6.03.
        QCOMPARE(MemoLines(form).mid(0, 5),
                 (QStringList{"", " - Newer version exists", " - Your version:    6.03",
                              " - Available version:    6.04", " - File to download: FENTO604.zip"}));

        // Download appears beside "Check for updates", which stays where it was.
        QCOMPARE(form.BtnCheck->geometry(), checkPlace);
        QVERIFY(!form.BtnDownLoad->geometry().intersects(checkPlace));

        // A real mouse click, so the button must be visible and enabled on screen.
        QTest::mouseClick(form.BtnDownLoad, Qt::LeftButton);
        // No message box means the 4096-byte package matched its checksum and was saved.
        QVERIFY(diagnostics.Boxes.empty());
        // The memo shows its last line at its foot, not " - Please wait...".
        const QPoint foot(4, form.Memo1->viewport()->height() - 4);
        QCOMPARE(form.Memo1->cursorForPosition(foot).block().text(),
                 QStringLiteral(" - Replace the old files with the new ones."));
        QFile saved(target.filePath(QStringLiteral("FENTO604.zip")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), package);
        // The saved package must carry no execute bit for owner, group or others.
        QVERIFY(!(saved.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        const QStringList memo = MemoLines(form);
        QVERIFY(memo.contains(QStringLiteral(" - File downloaded: FENTO604.zip")));
        // Compared against the canonical path, since the window reports the folder in that form.
        QVERIFY(memo.contains(" - To directory: " + QDir(target.path()).canonicalPath()));
        QCOMPARE(memo.last(), QStringLiteral(" - Replace the old files with the new ones."));
        // Exactly two requests, the information file and then the package, with no retry or extra
        // fetch.
        QCOMPARE(server.Requests, (QList<QByteArray>{Folder + "UpdateInfo.txt", Folder + "FENTO604.zip"}));
    }

    // Two refusals: a 100-byte package, rejected as the wrong file even though its checksum
    // matches, and a 500-byte package whose SHA-256 differs from the published one.
    void RefusedPackagesAreNotSaved_data() {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("published");
        QTest::addColumn<QString>("message");
        const QByteArray good(500, 'g'), hundred(100, 'h');
        QTest::newRow("100 bytes") << hundred << hundred << "Wrong version file received.";
        QTest::newRow("checksum mismatch")
            << QByteArray(500, 'b') << good
            << "The downloaded file does not match its checksum; it was not saved.";
    }
    // Both refusals happen before the folder is asked for, so a refused package never reaches the
    // disk and no folder dialog appears.
    void RefusedPackagesAreNotSaved() {
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, published);
        QFETCH(QString, message);
        LoopbackHttpServer server;
        server.Routes[Folder + "UpdateInfo.txt"] = {200, InfoFile("7.0", "FENTO700.zip", published)};
        server.Routes[Folder + "FENTO700.zip"] = {200, served};
        QTemporaryDir target;
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, TestSettings(server));
        bool asked = false;
        form.ChooseFolder = [&](const QString&) { asked = true; return target.path(); };
        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::Newer);
        QVERIFY(!form.DownloadUpdate());
        QVERIFY(!asked);
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(diagnostics.Boxes[0].Text), message);
        // Nothing at all, not even a partial file, is left in the target folder.
        QVERIFY(QDir(target.path()).isEmpty());
    }

    // With no routes, UpdateInfo.txt gets a 404: the check reports None with one message box,
    // leaves the memo empty and the download button hidden, and keeps the check button usable.
    void AMissingInformationFileIsReported() {
        LoopbackHttpServer server;
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, TestSettings(server));
        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::None);
        QVERIFY(form.Memo1->toPlainText().isEmpty());
        // Uses isVisibleTo because the form itself is never shown, so isVisible would be false
        // regardless.
        QVERIFY(!form.BtnDownLoad->isVisibleTo(&form));
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
        QVERIFY(form.BtnCheck->isEnabled());
    }

    void AnOversizedInformationFileIsRefused() {
        LoopbackHttpServer server;
        // The header lines look valid; only the 70000-byte tail can cause the None verdict and the
        // message box.
        server.Routes[Folder + "UpdateInfo.txt"] = {200, "x\r\n6.04\r\nF.zip\r\n" + QByteArray(70000, '#')};
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, TestSettings(server));
        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::None);
        QCOMPARE(diagnostics.Boxes.size(), std::size_t(1));
    }

    // Same version as the build, 6.03: verdict NotNewer, the window stays hidden, downloading
    // refuses, and the memo shows the version and then the changes text that follows the sha256
    // line.
    void NoNewerVersionLeavesAHiddenWindowHidden() {
        LoopbackHttpServer server;
        server.Routes[Folder + "UpdateInfo.txt"] = {200, InfoFile("6.03", "FENTO603.zip", "x")};
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, TestSettings(server));
        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::NotNewer);
        QVERIFY(form.isHidden());
        QVERIFY(!form.DownloadUpdate());
        QCOMPARE(MemoLines(form), (QStringList{"", " - Current version: 6.03",
                                               " - You have the most recent version", "",
                                               "# Changes", "Faster solver."}));
        // Only the information file is requested, never the package.
        QCOMPARE(server.Requests.size(), qsizetype(1));
    }

    void PlainHttpOrNoAddressFetchesNothing_data() {
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("plain http without the test setting") << true;
        QTest::newRow("no address") << false;
    }
    // Without AllowLoopbackHttp an http address is not fetched, and without any address there is
    // nothing to fetch; both give None and a memo that names the Updates/Folder setting.
    void PlainHttpOrNoAddressFetchesNothing() {
        QFETCH(bool, withAddress);
        LoopbackHttpServer server;
        server.Routes[Folder + "UpdateInfo.txt"] = {200, InfoFile("9.0", "F.zip", "x")};
        UpdateCheckSettings settings = TestSettings(server);
        settings.AllowLoopbackHttp = false;
        if (!withAddress) settings.Folder.clear();
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow form(state, diagnostics, settings);
        QCOMPARE(form.CheckForUpdates(), UpdateVerdict::None);
        // Gives any stray connection time to arrive before Requests is checked.
        QTest::qWait(50);
        QVERIFY(server.Requests.isEmpty());
        QVERIFY(form.Memo1->toPlainText().contains(QStringLiteral("Updates/Folder")));
        // The link is there all the same, and says where the address is set.
        form.show();
        QVERIFY(form.Link->isVisible());
        // Plain text without an href, since there is no address to link to.
        QCOMPARE(form.Link->text(), QStringLiteral("Update info on web site"));
        QVERIFY(form.Link->toolTip().contains(QStringLiteral("Updates/Folder")));
    }

    // ReadSettings takes the address only from the INI file, with no default host, and ignores
    // AllowLoopbackHttp there, so only code such as these tests can turn plain http on.
    void AddressComesFromTheSettingsFileOnly() {
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("FENTO.ini")), QSettings::IniFormat);
        QVERIFY(UpdateWindow::ReadSettings(settings).Folder.isEmpty());  // no built-in host
        settings.setValue(QStringLiteral("Updates/Folder"), QStringLiteral("https://example.org/u/"));
        settings.setValue(QStringLiteral("Updates/AllowLoopbackHttp"), true);
        const UpdateCheckSettings read = UpdateWindow::ReadSettings(settings);
        QCOMPARE(read.Folder, QStringLiteral("https://example.org/u/"));
        QVERIFY(!read.AllowLoopbackHttp);
    }

    // AboutBox shows fixed build text and the memory figure it is given, and its check button
    // shows the update window and runs one check against the server.
    void AboutBoxShowsTheBuildAndOpensTheCheck() {
        LoopbackHttpServer server;
        server.Routes[Folder + "UpdateInfo.txt"] = {200, InfoFile("6.03", "F.zip", "x")};
        State state;
        platform::RecordingDiagnostics diagnostics;
        UpdateWindow updates(state, diagnostics, TestSettings(server));
        AboutBox about("87 MB", &updates);
        QCOMPARE(about.Version->text(), QStringLiteral("Version 6.03  (6.0.3.0.A)  March 22, 2012"));
        // MaxNodesText cubes the per-axis count: 130 gives 2197000 and 370 gives 50653000.
        QCOMPARE(MaxNodesText(130), QStringLiteral("Max number of nodes: 2197000 (130x130x130)"));
        QCOMPARE(MaxNodesText(370), QStringLiteral("Max number of nodes: 50653000 (370x370x370)"));
        QCOMPARE(about.Memreq->text(), QStringLiteral("Memory requirement: 87 MB"));
        about.CheckUpdatesBtn->click();
        QVERIFY(updates.isVisible());
        // One request, so the button triggers exactly one check.
        QCOMPARE(server.Requests.size(), qsizetype(1));
    }
};

// Generates main, which creates the application object the widgets need and runs every slot above.
QTEST_MAIN(UpdateWindowTest)
#include "UpdateWindowTest.moc"
