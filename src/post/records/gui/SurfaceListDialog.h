#pragma once
// The dialog "List of BC surfaces": edits the surface list of one record column. Every change
// of the list is parsed into the column at once; the label counts the valid surfaces.

#include <QDialog>

#include "core/State.h"

class QLabel;
class QLineEdit;

namespace fento::gui {

class SurfaceListDialog : public QDialog {
    Q_OBJECT
public:
    SurfaceListDialog(State& state, QWidget* parent = nullptr);

    // Shows the list of column n modally and stores the text back into it.
    void EditColumnSurfaceList(int n);
    // Makes column n current and shows its list (without running the dialog).
    void SetColumn(int n);

    QLineEdit* Field() const { return field_; }
    QString CountText() const;

private:
    void FieldChanged();

    State& state_;
    int column_ = 1;
    QLineEdit* field_;
    QLabel* count_;
};

}  // namespace fento::gui
