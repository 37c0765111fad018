#include "core/gui/NumberField.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/NumberText.h"

namespace fento::gui {

QString FormatFieldNumber(double value, int decimals) {
    if (!std::isfinite(value)) return QString();
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return QString::fromStdString(text);
}

NumberField::NumberField(Kind kind, double low, double high, int decimals, QWidget* parent)
    : QLineEdit(parent), kind_(kind), low_(low), high_(high), decimals_(decimals) {
    connect(this, &QLineEdit::textChanged, this, [this] { ShowState(); });
    ShowState();
}

bool NumberField::IsValid() const {
    const std::string text = this->text().toStdString();
    double value = 0;
    if (kind_ == Kind::Integer) {
        int integer = 0;
        if (!TryParseInt(Trim(text), integer)) return false;
        value = integer;
    } else if (!TryParseReal(Trim(text), value)) {
        return false;
    }
    return value >= low_ && value <= high_;
}

double NumberField::Value() const {
    if (!IsValid()) return low_;
    double value = 0;
    TryParseReal(Trim(text().toStdString()), value);
    return value;
}

void NumberField::SetValue(double value) {
    setText(kind_ == Kind::Integer ? FormatFieldNumber(std::trunc(value), 0)
                                   : FormatFieldNumber(value, decimals_));
}

void NumberField::ShowState() {
    const bool valid = IsValid();
    setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: #ffb0b0; }"));
    setToolTip(valid ? QString()
                     : QStringLiteral("Enter a number from %1 to %2")
                           .arg(QString::number(low_, 'g', 6), QString::number(high_, 'g', 6)));
}

bool NumberField::AllEnabledValid(const QWidget& window) {
    for (NumberField* field : window.findChildren<NumberField*>()) {
        if (field->isEnabled() && !field->IsValid()) {
            field->setFocus();
            return false;
        }
    }
    return true;
}

}  // namespace fento::gui
