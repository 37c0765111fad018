#pragma once
// The info log window: the model preparation's and the solver's report lines. A right click
// copies the whole text to the clipboard.

#include <QWidget>

#include <string_view>

class QPlainTextEdit;

namespace fento::gui {

class InfoLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit InfoLogWindow(QWidget* parent = nullptr);

    void AddLine(std::string_view line);
    void Clear();
    QString Text() const;

private:
    QPlainTextEdit* memo_;
};

}  // namespace fento::gui
