/*
 * A modal dialog that lets the person pick one climate file layout from radio buttons built from
 * ClimateLayoutNames. After it closes, ItemIndex gives the position of the chosen name in that
 * list.
 */
#include "core/gui/TImportClimForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/files/ClimateImport.h"

namespace fento::gui {

TImportClimForm::TImportClimForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import climate data"));
    setObjectName(QStringLiteral("ImportClimForm"));
    setModal(true);
    auto* note = new QLabel(QStringLiteral("(Time and temperatures will be extracted from files.)"), this);
    auto* group = new QGroupBox(this);
    auto* column = new QVBoxLayout(group);
    ClimGroup = new QButtonGroup(this);
    int index = 0;
    for (const char* name : ClimateLayoutNames) {
        auto* button = new QRadioButton(QString::fromLatin1(name), group);
        // Each button's id is its position in ClimateLayoutNames.
        ClimGroup->addButton(button, index++);
        column->addWidget(button);
    }
    // The first layout starts checked, and the exclusive group lets no click uncheck it, so a
    // layout is always chosen.
    ClimGroup->button(0)->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

int TImportClimForm::ItemIndex() const { return ClimGroup->checkedId(); }

}  // namespace fento::gui
