/*
 * Builds the About dialog: product name, purpose, version, grid limit, memory need and a support
 * note. It also has a button that opens the update window and runs its check. The dialog does not
 * own the update window; it only keeps the pointer it was given. When that pointer is null, the
 * update button stays disabled.
 */
#include "shell/system/gui/AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/Grid.h"
#include "core/ProgramVersion.h"
#include "core/State.h"
#include "shell/system/gui/UpdateWindow.h"

namespace fento::gui {

QString AboutVersionText() {
    const std::uint32_t v = ApplicationVersion;
    const QString numbers = QStringLiteral("%1.%2.%3.%4")
                                .arg(v >> 24)
                                .arg((v >> 16) & 0xFF)
                                .arg((v >> 8) & 0xFF)
                                .arg(v & 0xFF);
    return QStringLiteral("Version ") + QString::fromLatin1(ProgramVersion) + QStringLiteral("  (") +
           numbers + QStringLiteral(".A)  March 22, 2012");
}

// 1LL makes the product 64-bit. For n = 100 it gives "Max number of nodes: 1000000 (100x100x100)".
// In int it would overflow once n passes 1290.
QString MaxNodesText(int n) {
    const long long nodes = 1LL * n * n * n;
    return QStringLiteral("Max number of nodes: %1 (%2x%2x%2)").arg(nodes).arg(n);
}

// memoryEstimate is shown as given. updateForm_ is used only by CheckUpdatesBtnClick.
AboutBox::AboutBox(const std::string& memoryEstimate, UpdateWindow* updateForm,
                             QWidget* parent)
    : QDialog(parent), updateForm_(updateForm) {
    setWindowTitle(QStringLiteral("About"));
    setObjectName(QStringLiteral("AboutBoxForm"));
    ProductName = new QLabel(QStringLiteral("FENTO"), this);
    QFont font = ProductName->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    ProductName->setFont(font);
    auto* purpose = new QLabel(
        QStringLiteral("Three-dimensional heat conduction in solids built from boxes"), this);
    Version = new QLabel(AboutVersionText(), this);
    MaxLabel = new QLabel(MaxNodesText(MaxCells), this);
    Memreq = new QLabel(QStringLiteral("Memory requirement: ") + QString::fromStdString(memoryEstimate),
                        this);
    auto* support = new QLabel(
        QStringLiteral("Developed by the FENTO developers. For support, send the text of "
                       "Info > System info with your question."),
        this);
    support->setWordWrap(true);
    CheckUpdatesBtn = new QPushButton(QStringLiteral("Check for updates"), this);
    // With no update window the button cannot be pressed; CheckUpdatesBtnClick still guards
    // against null.
    CheckUpdatesBtn->setEnabled(updateForm_ != nullptr);
    connect(CheckUpdatesBtn, &QPushButton::clicked, this, &AboutBox::CheckUpdatesBtnClick);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list one element type, QWidget*, so the labels are added top to
    // bottom in this order.
    for (QWidget* widget : {static_cast<QWidget*>(ProductName), static_cast<QWidget*>(purpose),
                            static_cast<QWidget*>(Version), static_cast<QWidget*>(MaxLabel),
                            static_cast<QWidget*>(Memreq), static_cast<QWidget*>(support)})
        layout->addWidget(widget);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckUpdatesBtn);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

// The window is shown before the check starts, so its memo lines are visible while the fetch runs.
void AboutBox::CheckUpdatesBtnClick() {
    if (updateForm_ == nullptr) return;
    updateForm_->show();
    updateForm_->CheckForUpdates();
}

}  // namespace fento::gui
