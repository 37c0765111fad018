/*
 * A tool window whose controls are loaded from State each time it is shown and write back as they
 * change. The checkbox sets WriteToFile, a radio click sets OutputFileAction, and a chosen file
 * sets OutputFileName, each at once. The iteration count reaches OutputStep only through OK, and
 * only after its validator accepts the text. L_updatetofileClick enables the count, the action
 * group and the change button only while writing is ticked.
 */
#include "shell/run/gui/OutputFileOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/gui/WindowRoles.h"
#include "shell/run/OutputFileChoice.h"

namespace fento::gui {

OutputFileOptionsDialog::OutputFileOptionsDialog(State& state, QWidget* parent)
    : QWidget(parent, Qt::Tool), state_(state) {
    setWindowTitle(QStringLiteral("Output file options"));
    L_updatetofile = new QCheckBox(QStringLiteral("Write to file"), this);
    // Starts disabled; showEvent enables it only while no calculation is running.
    L_updatetofile->setEnabled(false);
    L_iterupdate = new QLineEdit(this);
    // The validator lets partial or out-of-range text stay in the field while it is typed, so OK
    // checks hasAcceptableInput rather than trusting the text.
    L_iterupdate->setValidator(new QIntValidator(MinOutputStep, MaxOutputStep, L_iterupdate));
    L_iterupdate->setMaxLength(7);
    Fileact = new QGroupBox(QStringLiteral("When simulation starts... "), this);
    FileactButtons = new QButtonGroup(this);
    auto* fileactLayout = new QVBoxLayout(Fileact);
    for (const QString& caption : {QStringLiteral("Always rewrite file"),
                                   QStringLiteral("Append output to existing file")}) {
        auto* button = new QRadioButton(caption, Fileact);
        // The id is the count of buttons before this one, so "Always rewrite file" gets 0 and
        // "Append" gets 1. These ids are the values stored in OutputFileAction.
        FileactButtons->addButton(button, FileactButtons->buttons().size());
        fileactLayout->addWidget(button);
    }
    Label2 = new QLabel(this);
    changebtn = new QPushButton(QStringLiteral("Change output file"), this);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    Refusal = new QLabel(this);
    Refusal->setObjectName(QStringLiteral("Refusal"));
    Refusal->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    Refusal->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_updatetofile);
    auto* iterations = new QHBoxLayout;
    iterations->addWidget(new QLabel(QStringLiteral("Iterations between update: "), this));
    iterations->addWidget(L_iterupdate);
    layout->addLayout(iterations);
    layout->addWidget(Fileact);
    layout->addWidget(Label2);
    layout->addWidget(changebtn);
    layout->addWidget(Refusal);
    layout->addWidget(BitBtn1);

    // The default chooser: a save dialog that appends the OUT suffix to a name typed without one.
    // It returns nothing when the dialog is not accepted or no file is selected.
    ChooseFile = [this](const QString& startName) -> std::optional<QString> {
        QFileDialog dialog(this, QString(), startName, QStringLiteral("FENTO output file (*.out)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("OUT"));
        if (ExecOver(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };
    // toggled also fires when the box is set from code, which is why showEvent blocks signals
    // while it loads the tick.
    connect(L_updatetofile, &QCheckBox::toggled, this, [this](bool checked) {
        state_.Solver.WriteToFile = checked ? 1 : 0;
        L_updatetofileClick();
    });
    connect(FileactButtons, &QButtonGroup::idClicked, this,
            [this](int id) { state_.Solver.OutputFileAction = id; });
    // A corrected count takes its refusal away at once.
    connect(L_iterupdate, &QLineEdit::textChanged, this, [this] {
        if (L_iterupdate->hasAcceptableInput()) Refusal->hide();
    });
    connect(changebtn, &QPushButton::clicked, this, &OutputFileOptionsDialog::changebtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &OutputFileOptionsDialog::BitBtn1Click);
}

void OutputFileOptionsDialog::L_updatetofileClick() {
    const bool ticked = L_updatetofile->isChecked();
    L_iterupdate->setEnabled(ticked);
    Fileact->setEnabled(ticked);
    changebtn->setEnabled(ticked);
}

void OutputFileOptionsDialog::changebtnClick() {
    // DialogOpen is set only for the time the chooser runs, and is cleared whether or not a file
    // was chosen.
    state_.Flags.DialogOpen = 1;
    const std::optional<QString> chosen =
        ChooseFile(QString::fromStdString(state_.Files.OutputFileName));
    state_.Flags.DialogOpen = 0;
    // Saved or cancelled, the person goes on in this window, not in the main window that the
    // window manager may have chosen when the file dialog closed.
    activateWindow();
    if (!chosen) return;
    // The chosen path is stored as OutputFileNameFromChoice returns it. The label changes only
    // when a file was chosen.
    state_.Files.OutputFileName = OutputFileNameFromChoice(chosen->toStdString());
    Label2->setText(QStringLiteral("Output file=") +
                    QString::fromStdString(state_.Files.OutputFileName));
}

void OutputFileOptionsDialog::showEvent(QShowEvent* event) {
    {
        // The blocker keeps the loading from writing WriteToFile back into State through the
        // toggled handler.
        const QSignalBlocker blocker(L_updatetofile);
        L_updatetofile->setChecked(state_.Solver.WriteToFile != 0);
    }
    L_updatetofile->setEnabled(!state_.Flags.CalculationRunning);
    L_iterupdate->setText(QString::number(state_.Solver.OutputStep));
    // Any OutputFileAction other than 1 checks the rewrite button; for example, 2 shows "Always
    // rewrite file". State itself changes only when a button is clicked.
    if (auto* button = FileactButtons->button(state_.Solver.OutputFileAction == 1 ? 1 : 0))
        button->setChecked(true);
    Label2->setText(QStringLiteral("Output file=") +
                    QString::fromStdString(state_.Files.OutputFileName));
    // Enables the dependent controls to match the loaded tick, and hides a refusal left from an
    // earlier showing.
    L_updatetofileClick();
    Refusal->hide();
    QWidget::showEvent(event);
}

void OutputFileOptionsDialog::keyPressEvent(QKeyEvent* event) {
    // Return presses OK, as in a dialog; a button that has the focus is pressed itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return on a focused, enabled push button presses that button, so Return on "Change
        // output file" opens the file dialog instead of closing the window.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        else
            BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OutputFileOptionsDialog::BitBtn1Click() {
    if (!L_iterupdate->hasAcceptableInput()) {
        L_iterupdate->setFocus();
        Refusal->setText(QStringLiteral("Iterations between update: enter a whole number from %1 to %2.")
                             .arg(MinOutputStep)
                             .arg(MaxOutputStep));
        Refusal->show();
        return;
    }
    // The accepted text is converted and stored only here, just before the window closes.
    state_.Solver.OutputStep = L_iterupdate->text().toInt();
    close();
}

}  // namespace fento::gui
