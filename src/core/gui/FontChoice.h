#pragma once
// The font dialog on a font as it is drawn. The dialog lists the installed families only, so a
// font named after a family that is not installed (or given in pixels) would open the dialog on
// some other face: it is preset with the family, style and point size that the font resolves
// to; a face the asked-for filter (monospaced, say) would leave out of the list is listed all
// the same. OK without a change keeps the font as it was.

#include <QFont>
#include <QFontDialog>
#include <QString>

#include <optional>

class QWidget;

namespace fento::gui {

// The font the dialog opens on for font.
QFont FontDialogPreset(const QFont& font);

// Runs the modal dialog above parent. The chosen font after OK (font itself when nothing was
// changed), nothing after Cancel.
std::optional<QFont> ChooseFont(const QFont& font, QWidget* parent, const QString& title = {},
                                QFontDialog::FontDialogOptions options = {});

}  // namespace fento::gui
