#pragma once
// The "Print options" dialog of the 2-D window: the printer pen of the drawing and of the
// heat-flow arrows ("Thin", "Medium", "Thick": 1, 3, 7 device pixels). A width is set only
// when its entry is chosen; until then it stays 0, the thinnest line of the printer.

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;

namespace fento::gui {

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // printer: the window's printer, which "Printer setup" sets up.
    PrintOptionsDialog(int& printPenWidth, int& arrowPenWidth, QPrinter& printer, QWidget* parent = nullptr);

    // The arrow box is shown only while arrows are drawn.
    void SetArrowsShown(bool shown);
    QComboBox* PenBox() const { return penBox_; }
    QComboBox* ArrowBox() const { return arrowBox_; }

private:
    QComboBox* penBox_ = nullptr;
    QComboBox* arrowBox_ = nullptr;
    QLabel* arrowLabel_ = nullptr;
};

}  // namespace fento::gui
