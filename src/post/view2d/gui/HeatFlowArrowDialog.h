#pragma once
// The "Heat flow arrays" dialog of the 2-D window, open beside it: arrow length, head, density
// and offsets as scroll bars, cross pattern, filled heads, normalisation on the visible part
// with its "Max Q=" label, and the arrow colour. Every change asks the window for a redraw;
// while a bar is dragged only the arrows follow, with the last normalisation.

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace fento {
struct ArrowSettings;
}

namespace fento::gui {

class HeatFlowArrowDialog : public QDialog {
    Q_OBJECT
public:
    HeatFlowArrowDialog(ArrowSettings& settings, QWidget* parent = nullptr);

    QScrollBar* Bar(const char* name) const;
    QCheckBox* Check(const char* name) const;
    QRadioButton* ColourItem(int item) const;  // 0 "Color coded", 1 "Background opposite", 2 "Defined"
    QLabel* Qlabel() const { return qlabel_; }
    void SetNormText(const QString& text);

signals:
    // Redraw the view (RefreshView).
    void RefreshRequested();
    // The colour mode changed: the legend follows "Color coded".
    void ColourModeChanged();

private:
    void barChanged();
    void barReleased();
    ArrowSettings& settings_;
    QLabel* qlabel_ = nullptr;
};

}  // namespace fento::gui
