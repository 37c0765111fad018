#pragma once
// "About": the program's version, the grid limit of this build and its memory need, and the
// way to the update check.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace fento::gui {

class UpdateWindow;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // memoryEstimate: the memory need of a full grid as the main window states it ("87 MB").
    // updateForm may be null; the update button is then disabled.
    AboutBox(const std::string& memoryEstimate, UpdateWindow* updateForm,
                  QWidget* parent = nullptr);

    // Shows the update window and runs the check.
    void CheckUpdatesBtnClick();

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* MaxLabel = nullptr;
    QLabel* Memreq = nullptr;
    QPushButton* CheckUpdatesBtn = nullptr;

private:
    UpdateWindow* updateForm_;
};

// "Version 6.03  (6.0.3.0.A)  March 22, 2012": the program's own version and release date.
QString AboutVersionText();
// "Max number of nodes: " + N³ + " (NxNxN)" for the grid limit n.
QString MaxNodesText(int n);

}  // namespace fento::gui
