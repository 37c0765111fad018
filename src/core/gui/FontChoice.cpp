#include "core/gui/FontChoice.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace fento::gui {

namespace {

constexpr QFontDialog::FontDialogOptions ScalingFilter = QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts;
constexpr QFontDialog::FontDialogOptions SpacingFilter = QFontDialog::MonospacedFonts | QFontDialog::ProportionalFonts;

// Whether the dialog, with these options, lists the family: one of the two options of a pair
// leaves out the families that the font database does not count as such.
bool DialogLists(const QString& family, QFontDialog::FontDialogOptions options) {
    const QFontDialog::FontDialogOptions scaling = options & ScalingFilter;
    if (scaling && scaling != ScalingFilter &&
        bool(options & QFontDialog::ScalableFonts) != QFontDatabase::isSmoothlyScalable(family))
        return false;
    const QFontDialog::FontDialogOptions spacing = options & SpacingFilter;
    if (spacing && spacing != SpacingFilter &&
        bool(options & QFontDialog::MonospacedFonts) != QFontDatabase::isFixedPitch(family))
        return false;
    return true;
}

}  // namespace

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
    // The face a window shows is not always one the filtered list holds: a monospaced font
    // named after a family that is not installed is drawn in whatever the font system falls
    // back to, and some monospaced faces are not marked as such. The dialog then lists every
    // face, so that it opens on the one shown and OK keeps it.
    if (!DialogLists(preset.family(), options)) options &= ~(ScalingFilter | SpacingFilter);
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
