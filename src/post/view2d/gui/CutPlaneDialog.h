#pragma once
// The "2D cut" dialog: the cut plane (six items), the three override fields of the plane
// coordinate (m, only the field of the plane normal enabled) and the button that applies the
// coordinate.

#include <QDialog>

#include <array>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace fento {
class Post2DView;
struct State;
}

namespace fento::gui {

class CutPlaneDialog : public QDialog {
    Q_OBJECT
public:
    CutPlaneDialog(State& state, Post2DView& view, QWidget* parent = nullptr);

    // The default coordinate of the selected plane into its field.
    void SetDefaultCutCoordinate();
    // Selects a cut item as a click on it does.
    void CutItemClick(int item);
    // The button beside the fields: the typed coordinate is applied.
    void UpbtnClick();

    QLineEdit* Field(int axis) const { return fields_[static_cast<std::size_t>(axis - 1)]; }
    QPushButton* Upbtn() const { return upbtn_; }

signals:
    // The cut was rebuilt: the 2-D window restores its view and redraws.
    void CutChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enableFields();
    void showFields();
    bool readField();

    State& state_;
    Post2DView& view_;
    QButtonGroup* items_ = nullptr;
    std::array<QLineEdit*, 3> fields_{};
    QPushButton* upbtn_ = nullptr;
};

}  // namespace fento::gui
