#pragma once
// Fetches one address into memory for the update check, with a time-out and a size limit.
// Redirects are followed only to addresses at least as safe (never from HTTPS to HTTP), at most
// three times. The call returns when the transfer has ended; window events go on meanwhile.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

namespace fento::gui {

struct DownloadResult {
    bool Ok = false;
    QByteArray Bytes;
    int ErrorCode = 0;  // the HTTP status when there was one, else the network error number
    QString ErrorText;
};

class UpdateDownloader {
public:
    // timeoutMs: longest pause in a transfer, and a quarter of the longest whole transfer.
    explicit UpdateDownloader(int timeoutMs) : timeoutMs_(timeoutMs) {}

    // Fetches url; a response longer than maxBytes is broken off and refused.
    DownloadResult Fetch(const QUrl& url, qint64 maxBytes);

private:
    QNetworkAccessManager manager_;
    int timeoutMs_;
};

}  // namespace fento::gui
