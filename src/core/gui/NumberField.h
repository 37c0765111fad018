#pragma once
// A numeric entry field: the text is read with the program's number grammar ('.' always), and a
// text that does not convert or lies outside the field's range marks the field as in error (red,
// with the range as its tool tip). Windows refuse to close while an enabled field is in error.

#include <QLineEdit>

namespace fento::gui {

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Real, Integer };

    // decimals: fraction digits shown for a value set by SetValue (trailing zeros dropped).
    NumberField(Kind kind, double low, double high, int decimals, QWidget* parent = nullptr);

    // The text converts and lies within the range.
    bool IsValid() const;
    // The value of a valid text (the low end of the range otherwise).
    double Value() const;
    // Shows value with at most the field's decimals.
    void SetValue(double value);

    // The fields of window that are enabled and in error; the first gets the focus.
    static bool AllEnabledValid(const QWidget& window);

private:
    void ShowState();

    Kind kind_;
    double low_, high_;
    int decimals_;
};

// value with at most decimals fraction digits, trailing zeros and a trailing point dropped.
QString FormatFieldNumber(double value, int decimals);

}  // namespace fento::gui
