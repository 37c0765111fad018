#pragma once
// ReplaceDialog: the replace dialog "Replace Text" of the input-data editor. "&OK" and "Replace &All"
// both go through the occurrences, each confirmed on its own.

#include <QDialog>

#include "shell/inputdata/gui/EditorSearch.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace fento::gui {

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // The result of exec() besides Rejected.
    enum Result { ReplaceOne = QDialog::Accepted, ReplaceAll = 2 };

    explicit ReplaceDialog(QWidget* parent = nullptr);

    SearchOptions Options() const;
    QString Replacement() const;

    QLineEdit* FindText = nullptr;
    QLineEdit* ReplaceText = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QCheckBox* Global = nullptr;
    QRadioButton* Forward = nullptr;
    QRadioButton* Backward = nullptr;
};

}  // namespace fento::gui
