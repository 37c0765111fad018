/*
 * Builds the Replace Text dialog and reads its controls back as SearchOptions and a replacement
 * text. It starts with Global checked and Forward selected. Its buttons end exec with ReplaceOne,
 * ReplaceAll or Rejected, which the editor commands use to decide whether to run the replacement.
 */
#include "shell/inputdata/gui/ReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fento::gui {

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplDlg"));
    setWindowTitle(QStringLiteral("Replace Text"));
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    ReplaceText = new QLineEdit(this);
    ReplaceText->setObjectName(QStringLiteral("ReplaceText"));
    MatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    WholeWord = new QCheckBox(QStringLiteral("Whole Word"), this);
    Global = new QCheckBox(QStringLiteral("Global"), this);
    // Global starts checked here, so by default the search runs from the start of the text rather
    // than from the caret.
    Global->setChecked(true);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    Forward = new QRadioButton(QStringLiteral("Forward"), direction);
    Backward = new QRadioButton(QStringLiteral("Backward"), direction);
    Forward->setChecked(true);
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(Forward);
    directionLayout->addWidget(Backward);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* all = new QPushButton(QStringLiteral("Replace &All"), this);
    all->setObjectName(QStringLiteral("ReplaceAllBtn"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // OK and Replace All close the dialog with their own result codes through done(); Cancel
    // rejects.
    connect(ok, &QPushButton::clicked, this, [this] { done(ReplaceOne); });
    connect(all, &QPushButton::clicked, this, [this] { done(ReplaceAll); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Text to find:"), FindText);
    form->addRow(QStringLiteral("Replace with:"), ReplaceText);
    auto* options = new QVBoxLayout;
    options->addWidget(MatchCase);
    options->addWidget(WholeWord);
    options->addWidget(Global);
    auto* middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addWidget(direction);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(all);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(middle);
    layout->addLayout(buttons);
}

// Unlike the find dialog, this one also fills WholeWord. Backward is read from its radio button,
// so Forward needs no separate field.
SearchOptions ReplaceDialog::Options() const {
    SearchOptions options;
    options.Text = FindText->text();
    options.Backward = Backward->isChecked();
    options.MatchCase = MatchCase->isChecked();
    options.WholeWord = WholeWord->isChecked();
    options.Global = Global->isChecked();
    return options;
}

// The replacement is passed apart from the options; an empty field means each confirmed match is
// replaced by nothing.
QString ReplaceDialog::Replacement() const { return ReplaceText->text(); }

}  // namespace fento::gui
