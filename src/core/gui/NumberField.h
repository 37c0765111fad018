#pragma once
// A numeric entry field: the text is read with the program's number grammar ('.' always), and a
// text that does not convert or lies outside the field's range marks the field as in error (red,
// with the range as its tool tip). A window's OK or Apply refuses to store while an enabled
// field is in error and says why in words.

#include <QLineEdit>

class QLabel;

namespace fento::gui {

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Real, Integer };

    // decimals: fraction digits shown for a value set by SetValue (trailing zeros dropped).
    NumberField(Kind kind, double low, double high, int decimals, QWidget* parent = nullptr);

    // The text converts and lies within the range.
    bool IsValid() const;
    // The number the text holds, whether it lies within the range or not; false when the text
    // does not convert.
    bool TextNumber(double& value) const;
    // The value of a valid text (the low end of the range otherwise).
    double Value() const;
    // Shows value with at most the field's decimals.
    void SetValue(double value);
    // Shows a single-precision value with the digits a single holds (six significant), so that
    // a length summed in singles reads as the person typed it: 0.365, not 0.36500004.
    void SetValue(float value);
    void SetValue(int value) { SetValue(static_cast<double>(value)); }
    // The text holds a valid value above limit by more than 1e-6 and above the number that
    // SetValue(limit) shows: a limit put into the field is never refused as beyond itself.
    bool ValueAbove(float limit) const;

    // Why the text is refused, in words, with the field's accessible name as its caption
    // ("Omega (1.0-2.0): enter a number from 1 to 2."); empty when the text is valid.
    QString RefusalText() const;

    // The fields of window that are enabled and in error; the first gets the focus.
    static bool AllEnabledValid(const QWidget& window);
    // As AllEnabledValid; the refusal of the first field in error is shown in label, which is
    // hidden when every field is valid. A refusal that is shown follows the fields as they are
    // typed or disabled: it names the first field still in error, and goes once none is.
    static bool ExplainFirstInvalid(const QWidget& window, QLabel* label);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowState();

    Kind kind_;
    double low_, high_;
    int decimals_;
};

// The label of a window in which a refused entry is explained (object name "Refusal"); hidden.
// The window's fields keep it up to date while it is shown.
QLabel* NewRefusalLabel(QWidget* window);

// value with at most decimals fraction digits, trailing zeros and a trailing point dropped.
QString FormatFieldNumber(double value, int decimals);
// As FormatFieldNumber, rounded besides to six significant digits (no fewer than the integer
// part has).
QString FormatSingleFieldNumber(float value, int decimals);

}  // namespace fento::gui
