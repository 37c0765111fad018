#pragma once
// "System info": operating system, processor, memory, locale settings and the current folder,
// for support questions. Kept above the main window.

#include <QDialog>

#include "shell/system/SystemFacts.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fento::gui {

class SystemInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit SystemInfoWindow(QWidget* parent = nullptr);

    // Fills the labels and the memo with the present figures.
    void FormShow();

    QLabel* OSLabel = nullptr;
    QLabel* CPULabel = nullptr;
    QLabel* TotPhysMemLabel = nullptr;
    QLabel* FreePhysMemLabel = nullptr;
    QLabel* TotalFreeMemLabel = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SystemFacts SysInfo;
};

}  // namespace fento::gui
