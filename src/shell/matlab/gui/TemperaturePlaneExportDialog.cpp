/*
 * Runs the non-modal "Temperature plane" dialog, which picks interpolated or closest-cell
 * temperatures, the plane's normal axis and the cut position along it, all kept in State::Display.
 * The cut field is checked against the model extent along the normal when left, when the normal
 * changes and before a write. Writing asks for a .Z file through ChooseFile and then poses its own
 * overwrite question in OverwriteAllowed, covering every companion file. It snaps the cut to a
 * cell layer with SnapPlaneToCell and calls WritePlaneFiles, with DialogOpen set through both
 * choosing and writing.
 */
#include "shell/matlab/gui/TemperaturePlaneExportDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/Helpers.h"
#include "core/gui/NumberField.h"
#include "shell/matlab/MatlabExport.h"
#include "core/gui/GuiText.h"
#include "core/gui/WidgetHelpers.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

namespace {

// Extent along the plane normal: PlaneNormal 2 gives Y, 3 gives Z and any other value X.
float NormalExtent(const State& state) {
    const NumericalGrid& g = state.Grid;
    switch (state.Display.PlaneNormal) {
    case 2: return g.ModelExtentY;
    case 3: return g.ModelExtentZ;
    default: return g.ModelExtentX;
    }
}

}  // namespace

TemperaturePlaneExportDialog::TemperaturePlaneExportDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("Matlab2dForm"));
    setWindowTitle(QStringLiteral("Temperature plane"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // Id 0 interpolates at the cut; id 1 takes the closest cell, which also moves the cut to that
    // cell's centre when writing.
    Opt1 = AddRadioGroup(this, layout, {"Interpolation", "Closest cell"});
    // Ids 0 to 2 are the normal's axis; PlaneNormal stores them plus one.
    Opt2 = AddRadioGroup(this, layout,
                         {"Plane with normal in x-direction", "Plane with normal in y-direction",
                          "Plane with normal in z-direction"});
    auto* cut = new QHBoxLayout;
    CutLabel = new QLabel(QStringLiteral("Cut at x="), this);
    L_cutat = new NumberField(NumberField::Kind::Real, -1e7, 3.4e38, 6, this);
    L_cutat->setObjectName(QStringLiteral("L_cutat"));
    L_cutat->setAccessibleName(QStringLiteral("Cut"));
    cut->addWidget(CutLabel);
    cut->addWidget(L_cutat);
    layout->addLayout(cut);
    // The wait label stays hidden until WriteFiles shows it, so the fixed size below leaves no
    // room for it.
    helppanel = new QLabel(QStringLiteral("Please wait"), this);
    helppanel->hide();
    layout->addWidget(helppanel);
    UpdateGraphics = new QPushButton(QStringLiteral("&Update graphics"), this);
    WriteWithScript = new QPushButton(QStringLiteral("Write files ( .X  .Y  .Z  .M  )"), this);
    WriteWithScript->setToolTip(QStringLiteral("Writes also Matlab M-file"));
    WriteWithoutScript = new QPushButton(QStringLiteral("Write files ( .X  .Y  .Z )        "), this);
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {UpdateGraphics, WriteWithScript, WriteWithoutScript, CloseButton}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    setFixedSize(sizeHint());

    connect(Opt2, &QButtonGroup::idClicked, this, &TemperaturePlaneExportDialog::NormalChanged);
    connect(L_cutat, &QLineEdit::editingFinished, this, &TemperaturePlaneExportDialog::CutFieldExit);
    connect(UpdateGraphics, &QPushButton::clicked, this, [this] {
        // The typed cut goes to PlaneCut, capped at the extent, before the view shows the plane;
        // an out-of-range text leaves PlaneCut as stored.
        CutFieldExit();
        {
            const MessageBoxOpener opener(this);
            if (ShowPlaneInView) ShowPlaneInView();
        }
        // The redrawn view does not cover the dialog that asked for it.
        ShowInFront(this);
    });
    connect(WriteWithScript, &QPushButton::clicked, this, [this] { WriteFilesClick(true); });
    connect(WriteWithoutScript, &QPushButton::clicked, this, [this] { WriteFilesClick(false); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // DialogOpen is left to WriteFilesClick, which keeps it set through the write as well as the
    // file dialog.
    ChooseFile = [this](const QString& startName) -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("Write temp plane"), QString(), QStringLiteral("Temperature plane (*.Z)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("Z"));
        // The overwrite question comes from the dialog itself, naming the companion files.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(startName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first();
    };
}

void TemperaturePlaneExportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DisplaySettings& d = state_.Display;
    // An unknown normal becomes x, so the button index and AxisNames index below stay within 0 to
    // 2.
    if (d.PlaneNormal < 1 || d.PlaneNormal > 3) d.PlaneNormal = 1;
    Opt2->button(d.PlaneNormal - 1)->setChecked(true);
    CutLabel->setText(QStringLiteral("Cut at ") + QString::fromLatin1(AxisNames[d.PlaneNormal - 1]) + QStringLiteral("="));
    // A cut beyond the model is lowered to its extent.
    d.PlaneCut = std::min(d.PlaneCut, NormalExtent(state_));
    ShowCut();
}

void TemperaturePlaneExportDialog::ShowCut() { L_cutat->SetValue(state_.Display.PlaneCut); }

void TemperaturePlaneExportDialog::NormalChanged(int id) {
    // The new normal is stored first so CutFieldExit checks the typed cut against this axis; e.g.
    // a cut of 1.0 after switching to an axis of extent 0.5 shows 0.5 with an error and leaves
    // PlaneCut at 1.0 until a later check stores the field.
    state_.Display.PlaneNormal = id + 1;
    CutLabel->setText(QStringLiteral("Cut at ") + QString::fromLatin1(AxisNames[id]) + QStringLiteral("="));
    CutFieldExit();
}

void TemperaturePlaneExportDialog::CutFieldExit() {
    // An out-of-range text returns without storing, so PlaneCut keeps its last value; only the
    // field's own range bounds the cut from below.
    if (!L_cutat->IsValid()) return;
    const float extent = NormalExtent(state_);
    // As the box fields of the 3-D export: what the field shows of the extent stands for it.
    if (L_cutat->ValueAbove(extent)) {
        L_cutat->SetValue(extent);
        L_cutat->setFocus();
        diagnostics_.Notify(platform::MessageKind::Error, "Max value of " +
                                                              std::string(AxisNames[state_.Display.PlaneNormal - 1]) +
                                                              " is " + FormatValue(extent, true));
        return;
    }
    state_.Display.PlaneCut = std::min(static_cast<float>(L_cutat->Value()), extent);
}

void TemperaturePlaneExportDialog::WriteFilesClick(bool script) {
    // Its questions and messages open over this dialog, which keeps the focus afterwards.
    const MessageBoxOpener opener(this);
    // The interpolation choice is stored before the file is chosen; WriteFiles reads it again for
    // direct calls.
    state_.Display.MatlabInterpolate = Opt1->checkedId() == 0 ? 1 : 0;
    const QString start = QFileInfo(QString::fromStdString(state_.Files.CurrentFileName)).completeBaseName().toUpper() +
                          QStringLiteral(".z");
    // The suggested name is the model's upper-cased base name plus ".z", e.g. "WALL.z" for
    // "Wall.dat"; DialogOpen stays 1 through the file dialog and the whole write, and is cleared
    // after a cancel too.
    state_.Flags.DialogOpen = 1;
    const std::optional<QString> path = ChooseFile ? ChooseFile(start) : std::nullopt;
    if (path && !path->isEmpty()) WriteFiles(*path, script);
    state_.Flags.DialogOpen = 0;
}

bool TemperaturePlaneExportDialog::OverwriteAllowed(const std::filesystem::path& chosen, bool script) {
    // The files are written under the upper-case name, which on Linux may differ from the
    // name chosen, and the script may have the name of a 3-D script written before: any of
    // them that exists is asked about.
    const std::vector<std::filesystem::path> files = PlaneFilePaths(chosen, script);
    // PlaneFilePaths puts the script first when asked for, so the .Z matrix is at index 1 with a
    // script and at index 0 without.
    const std::filesystem::path& matrix = files[script ? 1 : 0];
    // Joins names as "A, and B" for two and "A, B, and C" for three; a single name stands alone.
    const auto names = [](const std::vector<std::filesystem::path>& paths) {
        std::string text;
        for (std::size_t n = 0; n < paths.size(); ++n)
            text += (n == 0 ? "" : n + 1 == paths.size() ? ", and " : ", ") + paths[n].filename().string();
        return text;
    };
    std::string shown;
    std::vector<std::filesystem::path> others;
    // When the chosen name or the upper-case matrix file exists, the chosen name is shown
    // upper-cased and every other file, the script included, is listed after it.
    if (std::filesystem::exists(chosen) || std::filesystem::exists(matrix)) {
        shown = chosen.filename().string();
        for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& file : files)
            if (file != matrix) others.push_back(file);
    } else {
        // Otherwise the first existing file in write order is named and the rest are listed; when
        // none exists nothing is asked.
        const auto existing = std::find_if(files.begin(), files.end(),
                                           [](const std::filesystem::path& file) { return std::filesystem::exists(file); });
        if (existing == files.end()) return true;
        shown = existing->filename().string();
        for (const auto& file : files)
            if (file != *existing) others.push_back(file);
    }
    // Yes is the default button; Cancel or any other answer refuses the write.
    return diagnostics_.MessageBox(platform::MessageKind::Confirmation,
                                   shown + " already exists. Do you want to overwrite the file (and also " +
                                       names(others) + ") ?",
                                   platform::ButtonYes | platform::ButtonCancel,
                                   platform::ButtonYes) == platform::ButtonYes;
}

bool TemperaturePlaneExportDialog::WriteFiles(const QString& path, bool script) {
    DisplaySettings& d = state_.Display;
    // Reads the controls again so a direct call writes what they show; the cut is stored before
    // the overwrite question.
    d.MatlabInterpolate = Opt1->checkedId() == 0 ? 1 : 0;
    CutFieldExit();
    const std::filesystem::path chosen(path.toStdString());
    // A refusal returns before the cut is snapped, so PlaneCut keeps the typed position.
    if (!OverwriteAllowed(chosen, script)) return false;
    // Both modes fill PlaneCellIndex; closest cell also moves PlaneCut to that layer's centre,
    // which ShowCut then puts in the field.
    SnapPlaneToCell(state_, diagnostics_, d.MatlabInterpolate == 0);
    ShowCut();
    helppanel->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One processEvents pass, user input excluded, lets the wait label and cursor paint before
    // WritePlaneFiles blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const MatlabExportResult result = WritePlaneFiles(state_, diagnostics_, chosen, script);
    QApplication::restoreOverrideCursor();
    helppanel->hide();
    if (!result.Ok) {
        diagnostics_.Notify(platform::MessageKind::Error,
                            "The plane files could not be written: " + result.Error);
        return false;
    }
    // Count is the number of temperatures written.
    diagnostics_.Notify(platform::MessageKind::Information, std::to_string(result.Count) + " temperatures written");
    return true;
}

}  // namespace fento::gui
