#pragma once
// The scale dialog of the 2-D window ("Temp 2D" or "Flows"): the range of the shown display,
// the largest number of legend bars, the legend's visibility, lightness, saturation and
// number of colours of the palette, and the grey scale. "Apply" keeps the dialog open with
// max set to min + 1 while max is not above min.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace fento {
class Post2DView;
}
namespace fento::platform {
class Diagnostics;
}

namespace fento::gui {

class ColourScale2DDialog : public QDialog {
    Q_OBJECT
public:
    ColourScale2DDialog(Post2DView& view, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // Fills the fields from the view, runs the dialog and on "Apply" writes them back and
    // builds the palette again. True when applied.
    bool Run();

    QLineEdit* Field(const char* name) const;
    QCheckBox* Check(const char* name) const;
    void done(int result) override;

private:
    bool temperature() const;
    void greyScaleClick();
    Post2DView& view_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
