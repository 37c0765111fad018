/*
 * A modal dialog with one radio button per climate layout name; OK accepts and Cancel rejects, and
 * the caller reads the choice through ItemIndex once exec returns Accepted.
 */
#include "core/gui/ClimateImportDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/files/ClimateImport.h"
#include "core/gui/WidgetHelpers.h"

namespace fento::gui {

ClimateImportDialog::ClimateImportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import climate data"));
    setObjectName(QStringLiteral("ImportClimForm"));
    setModal(true);
    auto* note = new QLabel(QStringLiteral("(Time and temperatures will be extracted from files.)"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    ClimGroup = AddRadioGroup(this, layout, ClimateLayoutNames);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is pressed by Enter.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
}

// QButtonGroup gives -1 when no button is checked; FunctionStepsWindow rejects any index outside
// the layout names.
int ClimateImportDialog::ItemIndex() const { return ClimGroup->checkedId(); }

}  // namespace fento::gui
