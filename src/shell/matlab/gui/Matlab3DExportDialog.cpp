/*
 * Runs the non-modal "Matlab 3D" dialog, whose radio groups and checkbox choose what the script
 * colours and whether it covers the whole model or a box, while six number fields edit the box
 * limits held in State::Display. The box fields are loaded from the settings on show and checked
 * against each other and the model extent when left. They are copied back before an update or
 * write, and reloaded after a write because the export snaps the box to whole cells. Writing
 * stores the settings, asks for a file through ChooseFile and maps the name with MatlabScriptPath.
 * It then calls fento::WriteMatlabFile, with DialogProgress showing the count while user input is
 * held back.
 */
#include "shell/matlab/gui/Matlab3DExportDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Helpers.h"
#include "core/gui/NumberField.h"
#include "shell/matlab/MatlabExport.h"
#include "core/gui/GuiText.h"
#include "core/gui/WidgetHelpers.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

namespace {

// Pointer to one of the six box limits in the display settings, so handlers write field and
// setting through the same index; axis must be 0 x, 1 y or 2 z, and upper picks the Max member,
// e.g. axis 1 with upper gives &d.MatlabYMax.
float* BoxLimit(DisplaySettings& d, int axis, bool upper) {
    float* limits[3][2] = {{&d.MatlabXMin, &d.MatlabXMax}, {&d.MatlabYMin, &d.MatlabYMax}, {&d.MatlabZMin, &d.MatlabZMax}};
    return limits[axis][upper ? 1 : 0];
}

// The look of a field in error (as NumberField shows a text out of its range).
const QString OutOfOrderStyle = QStringLiteral("QLineEdit { background: #ffb0b0; }");

// Model extent along axis: 0 gives X, 1 gives Y and any other value Z; upper box limits are capped
// at it.
float Extent(const NumericalGrid& g, int axis) {
    return axis == 0 ? g.ModelExtentX : axis == 1 ? g.ModelExtentY : g.ModelExtentZ;
}

// The progress label of a running export, with events let run.
class DialogProgress : public MatlabProgress {
public:
    explicit DialogProgress(QLabel* label) : label_(label) {}
    void FacesWritten(int count) override {
        label_->setText(QStringLiteral("Polygons written=") + QString::number(count));
        // Only the label's repaint and other non-input events run here; clicks and keys are held
        // back until the export returns, so the controls cannot change while WriteMatlabFile is
        // still writing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* label_;
};

}  // namespace

Matlab3DExportDialog::Matlab3DExportDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("Matlabform"));
    setWindowTitle(QStringLiteral("Matlab 3D"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // StoreSettings turns these button ids into MatlabExportKind and MatlabInterpolate.
    Opt1 = AddRadioGroup(this, layout,
                         {"Interpolated temperatures", "Non-interpolated temperatures", "Thermal conductivities"});
    Compcells = new QCheckBox(QStringLiteral("Show computational cells"), this);
    Compcells->setObjectName(QStringLiteral("Compcells"));
    Compcells->setChecked(true);
    layout->addWidget(Compcells);
    Opt2 = AddRadioGroup(this, layout, {"Whole volume", "Box"});
    BoxGroup = new QGroupBox(QStringLiteral("Box real coordinates"), this);
    auto* grid = new QGridLayout(BoxGroup);
    grid->addWidget(new QLabel(QStringLiteral("Lower"), BoxGroup), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Upper"), BoxGroup), 0, 2);
    for (int axis = 0; axis < 3; ++axis) {
        grid->addWidget(new QLabel(QString::fromLatin1(AxisNames[axis]) + QStringLiteral(":"), BoxGroup), axis + 1, 0);
        for (bool upper : {false, true}) {
            // Each field is kept in lower_ or upper_ under its axis, the index every handler uses;
            // its editingFinished runs the matching exit check below.
            auto* field = new NumberField(NumberField::Kind::Real, -1e7, 3.4e38, 6, BoxGroup);
            field->setObjectName(QStringLiteral("L_") + QString::fromLatin1(AxisNames[axis]) +
                                 (upper ? QStringLiteral("max") : QStringLiteral("min")));
            field->setAccessibleName(QString::fromLatin1(AxisNames[axis]) + (upper ? QStringLiteral(" upper") : QStringLiteral(" lower")));
            grid->addWidget(field, axis + 1, upper ? 2 : 1);
            (upper ? upper_ : lower_)[axis] = field;
            connect(field, &QLineEdit::editingFinished, this,
                    [this, axis, upper] { upper ? UpperFieldExit(axis) : LowerFieldExit(axis); });
            // An edit of either field of a pair marked the wrong way round takes the mark
            // from both (the field's own check marks a text out of its range again).
            connect(field, &QLineEdit::textChanged, this, [this, axis] {
                for (NumberField* pair : {lower_[axis], upper_[axis]})
                    if (pair && pair->styleSheet() == OutOfOrderStyle && pair->IsValid()) {
                        pair->setStyleSheet(QString());
                        pair->setToolTip(QString());
                    }
            });
        }
    }
    layout->addWidget(BoxGroup);
    helppanel = new QWidget(this);
    helppanel->setObjectName(QStringLiteral("helppanel"));
    auto* help = new QVBoxLayout(helppanel);
    help->addWidget(new QLabel(QStringLiteral("Please wait"), helppanel));
    ProgressLabel = new QLabel(helppanel);
    help->addWidget(ProgressLabel);
    // The wait panel stays hidden until WriteMatlabFile shows it, so the fixed size taken below is
    // that of the dialog without it.
    helppanel->hide();
    layout->addWidget(helppanel);
    auto* buttons = new QHBoxLayout;
    BitBtn3 = new QPushButton(QStringLiteral("&Update graphics"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Write file"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {BitBtn3, BitBtn1, BitBtn2}) {
        // With no button as default, Enter in a box field only finishes the edit and does not
        // press Write file.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    // Choosing whole volume or box enables the box fields and Update graphics only for the box.
    connect(Opt2, &QButtonGroup::idClicked, this, &Matlab3DExportDialog::EnableBox);
    connect(BitBtn1, &QPushButton::clicked, this, &Matlab3DExportDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        // The typed limits reach the settings before the view draws the box, even for a field not
        // yet left; an invalid field keeps the stored limit, and lower and upper are not compared
        // here.
        StoreBoxFields();
        {
            const MessageBoxOpener opener(this);
            if (ShowBoxInView) ShowBoxInView();
        }
        // The redrawn view does not cover the dialog that asked for it.
        ShowInFront(this);
    });
    // DialogOpen is 1 only while the file dialog runs; the start name is preselected and a name
    // typed without extension gets ".m".
    ChooseFile = [this](const QString& startName) -> std::optional<QString> {
        state_.Flags.DialogOpen = 1;
        QFileDialog dialog(this, QStringLiteral("Write Matlab 3D"), QString(),
                           QStringLiteral("Matlab M-file (*.m *.M)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("m"));
        dialog.selectFile(startName);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        state_.Flags.DialogOpen = 0;
        if (!chosen) return std::nullopt;
        return dialog.selectedFiles().first();
    };
    // Sets the box controls for the radio choice as built; showEvent sets them again from the
    // stored MatlabVolume.
    EnableBox();
}

void Matlab3DExportDialog::EnableBox() {
    // checkedId is -1 when no button is checked, which counts as whole volume.
    const bool box = Opt2->checkedId() == 1;
    BoxGroup->setEnabled(box);
    BitBtn3->setEnabled(box);
}

void Matlab3DExportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DisplaySettings& d = state_.Display;
    // Each show reloads all six fields from the settings, so limits changed elsewhere or snapped
    // by an earlier export appear; an upper limit above the extent is lowered in the settings too,
    // not only in its field.
    for (int axis = 0; axis < 3; ++axis) {
        // Upper limits beyond the model are lowered to it.
        float& upper = *BoxLimit(d, axis, true);
        upper = std::min(upper, Extent(state_.Grid, axis));
        lower_[axis]->SetValue(*BoxLimit(d, axis, false));
        upper_[axis]->SetValue(upper);
    }
    // MatlabVolume 2 selects Box; any other value selects whole volume.
    Opt2->button(d.MatlabVolume == 2 ? 1 : 0)->setChecked(true);
    EnableBox();
}

void Matlab3DExportDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Runs only when the dialog becomes active: a stored upper limit now above the model extent is
    // lowered in settings and field, while fields within range keep whatever text is typed in
    // them.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    for (int axis = 0; axis < 3; ++axis) {
        float& upper = *BoxLimit(state_.Display, axis, true);
        if (upper > Extent(state_.Grid, axis)) {
            upper = Extent(state_.Grid, axis);
            upper_[axis]->SetValue(upper);
        }
    }
}

void Matlab3DExportDialog::LowerFieldExit(int axis) {
    NumberField* lower = lower_[axis];
    // Nothing is compared or stored while either text is out of range; equal limits pass.
    if (!lower->IsValid() || !upper_[axis]->IsValid()) return;
    // Example: lower 2 with upper 1 resets the lower field to 0, keeps the focus there and, for
    // axis 0, leaves MatlabXMin as it was.
    if (lower->Value() > upper_[axis]->Value()) {
        lower->SetValue(0);
        lower->setFocus();
        const std::string name = AxisNames[axis];
        diagnostics_.Notify(platform::MessageKind::Error, "Lower " + name + " must be less than upper " + name);
        return;
    }
    *BoxLimit(state_.Display, axis, false) = static_cast<float>(lower->Value());
}

void Matlab3DExportDialog::UpperFieldExit(int axis) {
    NumberField* upper = upper_[axis];
    if (!upper->IsValid()) return;
    // Only the extent bounds the upper field here; its order against the lower limit is left to
    // BoxFieldsInOrder at write time, and the stored value is capped at the extent, so the shown
    // extent a little above the single-precision sum stores the sum itself.
    const float extent = Extent(state_.Grid, axis);
    // The extent summed in singles may lie just below the digits the field shows of it; what
    // the field shows of the extent is no refusal and stands for the extent itself.
    if (upper->ValueAbove(extent)) {
        // Example: extent 1.5 with 1.6 typed puts 1.5 in the field, keeps the focus and leaves the
        // stored upper limit unchanged.
        upper->SetValue(extent);
        upper->setFocus();
        diagnostics_.Notify(platform::MessageKind::Error,
                            "Max value of " + std::string(AxisNames[axis]) + " is " + FormatValue(extent, true));
        return;
    }
    *BoxLimit(state_.Display, axis, true) = std::min(static_cast<float>(upper->Value()), extent);
}

void Matlab3DExportDialog::StoreSettings() {
    DisplaySettings& d = state_.Display;
    // Conductivities (id 2) and no choice (-1) both give kind 2 and leave MatlabInterpolate as it
    // was.
    switch (Opt1->checkedId()) {
    case 0: d.MatlabExportKind = 1, d.MatlabInterpolate = 1; break;
    case 1: d.MatlabExportKind = 1, d.MatlabInterpolate = 0; break;
    default: d.MatlabExportKind = 2; break;
    }
    d.MatlabCompCells = Compcells->isChecked() ? 1 : 0;
    d.MatlabVolume = Opt2->checkedId() == 1 ? 2 : 1;
}

void Matlab3DExportDialog::StoreBoxFields() {
    for (int axis = 0; axis < 3; ++axis) {
        // An out-of-range text leaves that limit as stored; values are narrowed to float, the type
        // of the settings.
        if (lower_[axis]->IsValid()) *BoxLimit(state_.Display, axis, false) = static_cast<float>(lower_[axis]->Value());
        if (upper_[axis]->IsValid()) *BoxLimit(state_.Display, axis, true) = static_cast<float>(upper_[axis]->Value());
    }
}

bool Matlab3DExportDialog::BoxFieldsInOrder() {
    // Whole-volume exports ignore the box, so its fields are not checked.
    if (Opt2->checkedId() != 1) return true;
    for (int axis = 0; axis < 3; ++axis) {
        NumberField* lower = lower_[axis];
        NumberField* upper = upper_[axis];
        // Fields with out-of-range text are skipped, equal limits pass, and only the first axis
        // found the wrong way round is marked and reported.
        if (!lower->IsValid() || !upper->IsValid() || lower->Value() <= upper->Value()) continue;
        const std::string name = AxisNames[axis];
        const QString why = QString::fromStdString("Lower " + name + " must be less than upper " + name);
        for (NumberField* field : {lower, upper}) {
            field->setStyleSheet(OutOfOrderStyle);
            field->setToolTip(why);
        }
        lower->setFocus();
        diagnostics_.Notify(platform::MessageKind::Error, why.toStdString());
        return false;
    }
    return true;
}

void Matlab3DExportDialog::BitBtn1Click() {
    // Its questions and messages open over this dialog, which keeps the focus afterwards.
    const MessageBoxOpener opener(this);
    // A box typed the wrong way round would export another box: nothing is asked or written.
    if (!BoxFieldsInOrder()) return;
    StoreSettings();
    // Suggested name: the current model's name without directory and last extension, upper-cased,
    // plus ".m", e.g. "/data/Wall.dat" gives "WALL.m".
    const QString start = QFileInfo(QString::fromStdString(state_.Files.CurrentFileName)).completeBaseName().toUpper() +
                          QStringLiteral(".m");
    const std::optional<QString> chosen = ChooseFile ? ChooseFile(start) : std::nullopt;
    // Cancel or an empty choice ends here with the settings already stored but nothing written.
    if (!chosen || chosen->isEmpty()) return;
    // The save dialog asked about the name chosen; the file written may differ from it in the
    // case of its extension, and is asked about in the same words.
    const std::filesystem::path written = MatlabScriptPath(std::filesystem::path(chosen->toStdString()));
    // When MatlabScriptPath changes only the extension's case, e.g. "A.M" to "A.m", a file already
    // there under the new name is asked about, and any answer but Yes writes nothing.
    if (written != std::filesystem::path(chosen->toStdString()) && std::filesystem::exists(written) &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation,
                                written.filename().string() + " already exists.\nDo you want to replace it?",
                                platform::ButtonYes | platform::ButtonNo, platform::ButtonNo) != platform::ButtonYes)
        return;
    WriteMatlabFile(QString::fromStdString(written.string()));
}

bool Matlab3DExportDialog::WriteMatlabFile(const QString& path) {
    // Checks the order and stores the settings again, so a direct call, not only BitBtn1Click,
    // exports what the controls show.
    if (!BoxFieldsInOrder()) return false;
    StoreSettings();
    // A box export works on the box of the fields.
    if (state_.Display.MatlabVolume == 2) StoreBoxFields();
    // Write and Close stay disabled and the wait panel and cursor show for the whole export; the
    // single processEvents lets them paint before the write blocks.
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    helppanel->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    DialogProgress progress(ProgressLabel);
    const MatlabExportResult result =
        fento::WriteMatlabFile(state_, diagnostics_, std::filesystem::path(path.toStdString()), progress);
    QApplication::restoreOverrideCursor();
    helppanel->hide();
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    // The fields show the box as it was snapped to whole cells.
    for (int axis = 0; axis < 3; ++axis) {
        lower_[axis]->SetValue(*BoxLimit(state_.Display, axis, false));
        upper_[axis]->SetValue(*BoxLimit(state_.Display, axis, true));
    }
    // The fields were reloaded above whether or not the write succeeded; the error names the path
    // as passed in.
    if (!result.Ok) {
        diagnostics_.Notify(platform::MessageKind::Error,
                            "The file " + path.toStdString() + " could not be written: " + result.Error);
        return false;
    }
    // Count is the number of faces written, reported as polygons.
    diagnostics_.Notify(platform::MessageKind::Information, std::to_string(result.Count) + " polygons written");
    return true;
}

}  // namespace fento::gui
