/*
 * Builds the modal "Print options" dialog. Its two combo boxes write pen widths straight into
 * integers the caller owns, "Printer setup" opens page setup on the caller's printer, and Print or
 * Cancel accept or reject. The lambdas keep references to those integers and to the printer, so
 * both must outlive the dialog. Each box opens on "Thin" whatever width is currently stored.
 */
#include "post/view2d/gui/PrintOptionsDialog.h"

#include "core/gui/WindowRoles.h"

#include <QComboBox>

#include <algorithm>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace fento::gui {

namespace {

// Combo index 0, 1 and 2 ("Thin", "Medium", "Thick") map to these pen widths.
constexpr int PenWidths[3] = {1, 3, 7};

// Only QComboBox::activated writes the width, and it fires on a user's choice, not on
// setCurrentIndex. The initial index 0 therefore leaves the caller's value untouched. The clamp
// keeps the index inside PenWidths; index 2 gives 7.
QComboBox* WidthBox(QWidget* parent, const char* name, int& width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QStringLiteral("Thin"), QStringLiteral("Medium"), QStringLiteral("Thick")});
    box->setCurrentIndex(0);
    QObject::connect(box, &QComboBox::activated, parent,
                     [&width](int index) { width = PenWidths[std::clamp(index, 0, 2)]; });
    return box;
}

}  // namespace

PrintOptionsDialog::PrintOptionsDialog(int& printPenWidth, int& arrowPenWidth, QPrinter& printer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Print options"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    penBox_ = WidthBox(this, "PenBox", printPenWidth);
    arrowBox_ = WidthBox(this, "qArrbox", arrowPenWidth);
    arrowLabel_ = new QLabel(QStringLiteral("Q arrays thickness:"), this);
    form->addRow(QStringLiteral("Pen thickness:"), penBox_);
    form->addRow(arrowLabel_, arrowBox_);
    layout->addLayout(form);
    auto* setup = new QPushButton(QStringLiteral("Printer setup"), this);
    setup->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(setup);
    // Page setup changes the same printer object that is later handed to the print dialog and to
    // PrintTo.
    connect(setup, &QPushButton::clicked, this, [this, &printer] {
        QPageSetupDialog dialog(&printer, this);
        dialog.exec();
    });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Print..."), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtn1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The label and the box are hidden together, so the whole form row disappears.
void PrintOptionsDialog::SetArrowsShown(bool shown) {
    arrowBox_->setVisible(shown);
    arrowLabel_->setVisible(shown);
}

}  // namespace fento::gui
