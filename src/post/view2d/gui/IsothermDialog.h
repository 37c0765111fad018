#pragma once
// The "Isotherms" dialog of the 2-D window: range (automatic or typed, or the range of the
// present cut temperatures), temperature step, label position, sampling step, the sample
// points, labels, their box and the isotherm colour. "Apply" keeps the dialog open while an
// entry is invalid, the maximum is not above the minimum or the step is not positive.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fento {
struct IsoSettings;
}
namespace fento::platform {
class Diagnostics;
}

namespace fento::gui {

class IsothermDialog : public QDialog {
    Q_OBJECT
public:
    IsothermDialog(platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // The range of the present cut temperatures (min, max), asked for by "Range current temp.".
    std::function<bool(float&, float&)> CutTemperatureRange;

    // The fields from the settings (range, step, label position, sampling step).
    void Fill(const IsoSettings& iso, int pixelStep, int labelConfig);
    // The settings from the fields; false while a field is invalid.
    bool Read(IsoSettings& iso, int& pixelStep, int& labelConfig) const;
    void RangeCurrtempClick();
    void automaticrangeClick();

    QLineEdit* Field(const char* name) const;
    QCheckBox* Check(const char* name) const;

    void done(int result) override;

private:
    bool validate();
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
