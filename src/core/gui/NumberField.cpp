/*
 * Converts between field text and numbers, and keeps each field and its window's refusal label in
 * step with the text. A text change runs ShowState and an enable change runs changeEvent, and both
 * end in FollowRefusal. A refusal label made by NewRefusalLabel is first shown by
 * ExplainFirstInvalid. From then on FollowRefusal names the first enabled field still in error,
 * and hides the label once none is.
 */
#include "core/gui/NumberField.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/NumberText.h"

namespace fento::gui {

// The point check keeps the zeros of a whole number, since "%.0f" gives "10" with 0 decimals. With
// 2 decimals, 2.0 prints "2.00", then loses "00" and ".", giving "2". A non-finite value gives an
// empty text.
QString FormatFieldNumber(double value, int decimals) {
    if (!std::isfinite(value)) return QString();
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative prints as "-0.00" and is cut to "-0", which then shows as "0".
    if (text == "-0") text = "0";
    return QString::fromStdString(text);
}

QString FormatSingleFieldNumber(float value, int decimals) {
    constexpr int SingleDigits = 6;
    const double v = value;
    if (!std::isfinite(v) || v == 0) return FormatFieldNumber(v, decimals);
    // Zero skips this step because log10(0) is minus infinity. Example: 0.36500004f has 0 integer
    // digits, so 6 decimals are clamped to the field's 4 and "0.3650" ends as "0.365". 1234567f
    // has 7 integer digits and keeps no decimals.
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
    return FormatFieldNumber(v, std::clamp(SingleDigits - integerDigits, 0, std::max(decimals, 0)));
}

NumberField::NumberField(Kind kind, double low, double high, int decimals, QWidget* parent)
    : QLineEdit(parent), kind_(kind), low_(low), high_(high), decimals_(decimals) {
    connect(this, &QLineEdit::textChanged, this, [this] { ShowState(); });
    ShowState();
}

// An integer field takes only what TryParseInt accepts, so "2.5" does not convert there.
bool NumberField::TextNumber(double& value) const {
    const std::string text = this->text().toStdString();
    if (kind_ == Kind::Integer) {
        int integer = 0;
        if (!TryParseInt(Trim(text), integer)) return false;
        value = integer;
        return true;
    }
    return TryParseReal(Trim(text), value);
}

bool NumberField::IsValid() const {
    double value = 0;
    return TextNumber(value) && value >= low_ && value <= high_;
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

void NumberField::SetValue(float value) {
    if (kind_ == Kind::Integer) SetValue(static_cast<double>(value));
    else setText(FormatSingleFieldNumber(value, decimals_));
}

bool NumberField::ValueAbove(float limit) const {
    // Example: limit 0.1f with 4 decimals is 0.10000000149 as a double and shows "0.1". A field
    // holding "0.1" is above neither 0.10000100149 nor 0.1, so the limit is not refused.
    double shown = limit;
    const QString text = kind_ == Kind::Integer ? FormatFieldNumber(std::trunc(static_cast<double>(limit)), 0)
                                                : FormatSingleFieldNumber(limit, decimals_);
    TryParseReal(text.toStdString(), shown);
    return IsValid() && Value() > std::max(static_cast<double>(limit) + 1e-6, shown);
}

namespace {
QString RangeText(double low, double high, bool integer) {
    return QStringLiteral("Enter %1 from %2 to %3")
        .arg(integer ? QStringLiteral("a whole number") : QStringLiteral("a number"),
             QString::number(low, 'g', 6), QString::number(high, 'g', 6));
}

// The refusal shown in window follows its fields: the first enabled field in error, or none.
// Only a label made by NewRefusalLabel follows: a window may explain other refusals (a range
// its chart cannot show) in a label of its own, which its fields know nothing of.
constexpr const char* FollowsFieldsProperty = "fentoRefusalFollowsFields";

// A hidden label stays hidden, so typing alone never brings up a refusal; only ExplainFirstInvalid
// shows it. When several labels are marked, the last one found is used.
void FollowRefusal(const QWidget& window) {
    QLabel* label = nullptr;
    for (QLabel* candidate : window.findChildren<QLabel*>(QStringLiteral("Refusal")))
        if (candidate->property(FollowsFieldsProperty).toBool()) label = candidate;
    if (!label || label->isHidden()) return;
    for (NumberField* field : window.findChildren<NumberField*>()) {
        if (field->isEnabled() && !field->IsValid()) {
            label->setText(field->RefusalText());
            return;
        }
    }
    label->clear();
    label->hide();
}
}  // namespace

void NumberField::ShowState() {
    const bool valid = IsValid();
    setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: #ffb0b0; }"));
    setToolTip(valid ? QString() : RangeText(low_, high_, kind_ == Kind::Integer));
    FollowRefusal(*window());
}

// Disabling a field in error takes it out of the shown refusal, and enabling one can bring it in.
void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) FollowRefusal(*window());
}

QString NumberField::RefusalText() const {
    if (IsValid()) return {};
    const QString range = RangeText(low_, high_, kind_ == Kind::Integer);
    const QString caption = accessibleName();
    // With a caption, the range is lowercased to follow it: "Omega: enter a number from 1 to 2."
    return caption.isEmpty() ? range + QStringLiteral(".")
                             : caption + QStringLiteral(": ") + range.toLower() + QStringLiteral(".");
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

// label is used on both paths and must not be null. Showing it here is what lets FollowRefusal
// update it later.
bool NumberField::ExplainFirstInvalid(const QWidget& window, QLabel* label) {
    for (NumberField* field : window.findChildren<NumberField*>()) {
        if (field->isEnabled() && !field->IsValid()) {
            field->setFocus();
            label->setText(field->RefusalText());
            label->show();
            return false;
        }
    }
    label->clear();
    label->hide();
    return true;
}

// The property marks the label for FollowRefusal; other labels named "Refusal" are left alone.
QLabel* NewRefusalLabel(QWidget* window) {
    auto* label = new QLabel(window);
    label->setObjectName(QStringLiteral("Refusal"));
    label->setProperty(FollowsFieldsProperty, true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

}  // namespace fento::gui
