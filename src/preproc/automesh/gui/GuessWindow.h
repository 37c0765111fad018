#pragma once
// GuessWindow: the window "Guess". It applies the mesh extrapolations to values typed by the
// user: up to three cell counts N1..N3 with their values v1..v3 give the two-level estimates
// of 1+2 and 2+3 and the three-level estimate of 1+2+3.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class GuessWindow : public QDialog {
    Q_OBJECT
public:
    explicit GuessWindow(QWidget* parent = nullptr);

    QLineEdit* N1 = nullptr;
    QLineEdit* N2 = nullptr;
    QLineEdit* N3 = nullptr;
    QLineEdit* v1 = nullptr;
    QLineEdit* v2 = nullptr;
    QLineEdit* v3 = nullptr;
    QLabel* G1 = nullptr;
    QLabel* G2 = nullptr;
    QLabel* G3 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // "&Guess"

public slots:
    void BitBtn2Click();
};

}  // namespace fento::gui
