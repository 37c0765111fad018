#pragma once
// "Insert mesh point": splits one input-mesh segment of the editor's text in two (or adds a
// first segment) and renumbers the mesh indices behind it. "Undo insert" puts back the text as
// it was before the insertions made since the dialog was shown.

#include <QDialog>
#include <QString>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fento::gui {

class MainWindow;

class InsertMeshPointDialog : public QDialog {
    Q_OBJECT
public:
    explicit InsertMeshPointDialog(MainWindow& main);

    // Axis 1 x, 2 y, 3 z, as the radio group shows it.
    int MeshInsertAxis() const;
    void BitBtn1Click();
    void UndoInsClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int SegmentCount(int axis) const;
    void RadioGroup1Click();

    MainWindow& main_;
    QRadioButton* directions_[3] = {};
    QSpinBox* insertbefore_ = nullptr;
    QPushButton* undoIns_ = nullptr;
    // The text before the first insertion since the dialog was shown or last undone.
    QString textBeforeInsert_;
    bool meshInsertUndoReady_ = false;
};

}  // namespace fento::gui
