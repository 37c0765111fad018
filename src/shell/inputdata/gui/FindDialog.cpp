/*
 * Builds the Find dialog and turns its controls into SearchOptions for FindInEditor. All widgets
 * are children of the dialog, so Qt deletes them with it. Options reads the controls' state at the
 * moment it is called.
 */
#include "shell/inputdata/gui/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fento::gui {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDlg"));
    setWindowTitle(QStringLiteral("Find"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    Forward = new QRadioButton(QStringLiteral("Search &Forward"), direction);
    Backward = new QRadioButton(QStringLiteral("Search &Backward"), direction);
    // Forward starts checked. Both radio buttons share one parent, so Qt makes them exclusive, and
    // Options needs to read only Backward.
    Forward->setChecked(true);
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(Forward);
    directionLayout->addWidget(Backward);
    MatchCase = new QCheckBox(QStringLiteral("&Match Case"), this);
    GlobalSearch = new QCheckBox(QStringLiteral("&Global Search"), this);
    // Global starts ticked, as in the SearchOptions default, so a search begins at the edge of the
    // text unless it is unticked.
    GlobalSearch->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Text to find:"), Edit1);
    layout->addLayout(form);
    layout->addWidget(direction);
    layout->addWidget(MatchCase);
    layout->addWidget(GlobalSearch);
    layout->addWidget(buttons);
}

SearchOptions FindDialog::Options() const {
    // WholeWord has no control here and stays at its default, false.
    SearchOptions options;
    options.Text = Edit1->text();
    options.Backward = Backward->isChecked();
    options.MatchCase = MatchCase->isChecked();
    options.Global = GlobalSearch->isChecked();
    return options;
}

}  // namespace fento::gui
