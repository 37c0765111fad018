/*
 * Shows the operating system, processor and memory figures in labels, and the locale settings and
 * current folder in a read-only memo. All of it is filled by FormShow, which runs on each
 * programmatic show. The SystemFacts member reads the operating system and processor once at
 * construction, while the memory figures and locale are read again on each fill.
 */
#include "shell/system/gui/SystemInfoWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "core/gui/TextEdit.h"

namespace fento::gui {

namespace {
QString Text(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

SystemInfoWindow::SystemInfoWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("System info"));
    setObjectName(QStringLiteral("SysInfoForm"));
    auto* layout = new QVBoxLayout(this);
    // Takes the address of each label member so that one loop creates all five in display order
    // and stores them.
    for (QLabel** label :
         {&OSLabel, &CPULabel, &TotPhysMemLabel, &FreePhysMemLabel, &TotalFreeMemLabel}) {
        *label = new QLabel(this);
        (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(*label);
    }
    // Pastes::Nothing with read-only keeps the memo as display text that can still be selected and
    // copied.
    Memo1 = new TextEdit(this, TextEdit::Pastes::Nothing);
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);
    layout->addLayout(buttonRow);
}

// Spontaneous show events, such as restoring from minimized, come from the window system and do
// not refill. Only a show() from the program does.
void SystemInfoWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

// The memory getters reread the figures on each call, so each show gives current values.
void SystemInfoWindow::FormShow() {
    OSLabel->setText(QStringLiteral("OS: ") + Text(SysInfo.OSText()));
    CPULabel->setText(QStringLiteral("Processor: ") + Text(SysInfo.ProcessorText()));
    TotPhysMemLabel->setText(QStringLiteral("Physical memory: ") +
                             Text(FormatMemorySize(SysInfo.TotalPhysicalMemory())));
    FreePhysMemLabel->setText(QStringLiteral("Memory left in current segment: ") +
                              Text(FormatMemorySize(SysInfo.AvailablePhysicalMemory())));
    TotalFreeMemLabel->setText(QStringLiteral("Available virtual memory: ") +
                               Text(FormatMemorySize(SysInfo.AvailablePageFile())));
    // On failure current_path leaves error set and returns an empty path, so the memo shows an
    // empty folder rather than throwing.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    Memo1->clear();
    // ReadLocaleFacts falls back to the C locale when the one the environment names is not
    // installed.
    for (const std::string& line : SysInfoMemoLines(ReadLocaleFacts(), current.string()))
        Memo1->appendPlainText(Text(line));
}

}  // namespace fento::gui
