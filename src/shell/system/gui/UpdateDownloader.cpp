/*
 * Fetches one URL into memory by running a local event loop until the reply finishes or is
 * aborted. Three abort paths exist: a declared or received size over the limit, a transfer
 * time-out for pauses, and a deadline for the whole transfer. The result carries either all the
 * bytes or an error code and text, never partial data.
 */
#include "shell/system/gui/UpdateDownloader.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace fento::gui {

DownloadResult UpdateDownloader::Fetch(const QUrl& url, qint64 maxBytes) {
    QNetworkRequest request(url);
    // NoLessSafeRedirectPolicy refuses a redirect from HTTPS to HTTP; combined with the limit, at
    // most three hops are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setTransferTimeout(timeoutMs_);
    // The reply is owned here and deleted on return, after the loop and every connection using it
    // have finished.
    std::unique_ptr<QNetworkReply> reply(manager_.get(request));

    DownloadResult result;
    bool tooLarge = false;
    QEventLoop loop;
    // Aborts on a declared Content-Length over the limit, or when kept bytes plus waiting bytes
    // would exceed it; tooLarge stays set after abort.
    const auto abortWhenTooLarge = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) tooLarge = true;
        if (result.Bytes.size() + reply->bytesAvailable() > maxBytes) tooLarge = true;
        if (tooLarge) reply->abort();
    };
    // Checking headers as soon as they arrive stops an oversize body before any of it is read.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, abortWhenTooLarge);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        abortWhenTooLarge();
        if (!tooLarge) result.Bytes += reply->readAll();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out covers pauses; this covers a server that trickles forever.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    // For example, a 10000 ms timeout caps the whole transfer at 40 s.
    deadline.start(4 * timeoutMs_);
    // Waits only while the reply is still running. Excluding user input lets the window repaint
    // but ignores clicks during the fetch.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Collects bytes that arrived after the last readyRead; skipped once the size limit tripped.
    if (!tooLarge && reply->error() == QNetworkReply::NoError) result.Bytes += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge) {
        result.ErrorCode = -1;
        result.ErrorText = QStringLiteral("The response is larger than %1 bytes.").arg(maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        // Prefers the HTTP status (e.g. 404) when the server sent one, otherwise the network error
        // enum's value.
        result.ErrorCode = status.isValid() ? status.toInt() : int(reply->error());
        result.ErrorText = reply->errorString();
    } else {
        result.Ok = true;
        return result;
    }
    // Failed results never carry partial data.
    result.Bytes.clear();
    return result;
}

}  // namespace fento::gui
