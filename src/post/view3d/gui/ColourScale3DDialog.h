#pragma once
// The colour-scale dialog of the 3-D view ("Temp 3D" for temperatures, "Flows" for heat
// flux): the range, the number of legend bars, lightness, saturation and number of colours,
// the grey scale, and "Get current range". Closing is refused while min ≥ max.

#include <QDialog>

#include "platform/Diagnostics.h"
#include "post/view3d/Post3DView.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace fento::gui {

class NumberField;

class ColourScale3DDialog : public QDialog {
    Q_OBJECT
public:
    ColourScale3DDialog(platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // Fills the dialog from the view (its range by the display shown).
    void Load(const Post3DView& view);
    // Reads the dialog back into the view.
    void Store(Post3DView& view) const;
    // "Get current range": the shown range of the view's last drawing.
    void PickCurrentRange(const Post3DView& view);

    NumberField *Temp_Min, *Temp_Max, *MaxNum_bars, *Light, *Satur, *Num_Col;
    QCheckBox *ShowScale, *GrayScale, *InvertGrayScale, *AbsFlows;
    QPushButton *GetRange, *Apply;

    void done(int result) override;

private:
    void GrayScaleClick();

    platform::Diagnostics& diagnostics_;
    const Post3DView* view_ = nullptr;
};

}  // namespace fento::gui
