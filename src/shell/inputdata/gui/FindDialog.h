#pragma once
// FindDialog: the find dialog "Find" of the input-data editor: the text, the direction, "Match
// Case" and "Global Search" (from the start of the text rather than from the caret).

#include <QDialog>

#include "shell/inputdata/gui/EditorSearch.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace fento::gui {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    SearchOptions Options() const;

    QLineEdit* Edit1 = nullptr;
    QRadioButton* Forward = nullptr;
    QRadioButton* Backward = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* GlobalSearch = nullptr;
};

}  // namespace fento::gui
