#include "core/gui/FontChoice.h"

#include <QFontInfo>

namespace fento::gui {

QFont FontDialogPreset(const QFont& font) {
    const QFontInfo drawn(font);
    QFont preset = font;
    preset.setFamily(drawn.family());
    // The style by its name: a face whose plain style is not called "Normal" or "Regular" would
    // otherwise open on the dialog's first style of the family.
    preset.setStyleName(drawn.styleName());
    preset.setPointSizeF(drawn.pointSizeF());
    return preset;
}

std::optional<QFont> ChooseFont(const QFont& font, QWidget* parent, const QString& title,
                                QFontDialog::FontDialogOptions options) {
    const QFont preset = FontDialogPreset(font);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, preset, parent, title, options);
    if (!ok) return std::nullopt;
    // The dialog offers whole point sizes: a size is unchanged when it rounds to the drawn one.
    const QFontInfo before(font), after(chosen);
    if (after.family() == before.family() && after.styleName() == before.styleName() &&
        after.bold() == before.bold() && after.italic() == before.italic() &&
        qRound(after.pointSizeF()) == qRound(before.pointSizeF()) &&
        chosen.underline() == font.underline() && chosen.strikeOut() == font.strikeOut())
        return font;
    return chosen;
}

}  // namespace fento::gui
