#pragma once
// The message window ("Message window"): one line per event of the program — start-up tips,
// files read, unexpected errors, the pre-processor's update reports. The lines stay until
// "Clear".

#include <QWidget>

#include <string_view>

class QPlainTextEdit;

namespace fento::gui {

class MessageWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    void AddLine(std::string_view line);
    void ClearMessages();
    // Accepts a diagnostic text and discards it: only lines added with AddLine are shown.
    void WriteMessage(std::string_view text) { (void)text; }
    QString Text() const;
    // Scrolls the last error report ("ERROR:" and its lines) into view, its first line at the
    // top as far as the lines after it allow; lines added later do not scroll it away until
    // the person scrolls to the end again.
    void ShowLastError();
    QPlainTextEdit* Memo1() const { return memo_; }

private:
    QPlainTextEdit* memo_;
};

}  // namespace fento::gui
