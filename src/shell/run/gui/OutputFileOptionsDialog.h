#pragma once
// "Output file options": whether a run writes the output file, how often it writes the set
// report, whether a start rewrites or appends, and the file's name. The controls edit the
// settings in State (WriteToFile, OutputFileAction, OutputStep, OutputFileName).

#include <QWidget>
#include <functional>
#include <optional>

#include "core/State.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class OutputFileOptionsDialog : public QWidget {
    Q_OBJECT
public:
    explicit OutputFileOptionsDialog(State& state, QWidget* parent = nullptr);

    // The save dialog: returns the chosen path, or nothing when cancelled. A file dialog by
    // default; tests put their own.
    std::function<std::optional<QString>(const QString& startName)> ChooseFile;

    QCheckBox* L_updatetofile;
    QLineEdit* L_iterupdate;
    QGroupBox* Fileact;
    QButtonGroup* FileactButtons;
    QLabel* Label2;
    QPushButton* changebtn;
    QPushButton* BitBtn1;
    QLabel* Refusal;  // why OK refused the iteration count

    void L_updatetofileClick();
    void changebtnClick();
    // OK: stores the iteration count and closes; a count outside 1 … 1000000 is explained in
    // Refusal instead, and the window stays. Closing the window otherwise stores no count.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    State& state_;
};

}  // namespace fento::gui
