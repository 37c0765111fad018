/*
 * Edits the six enabled faces of one boundary-condition box. LoadBox copies the box's faces into
 * the check boxes and shows its type colour, and a click writes the face back to the box, marks
 * the project unsaved and the geometry out of date, and runs the optional updater. The window
 * listens to the model so that it can drop a box that is no longer among the drawing's objects,
 * and it takes itself off the listener list when destroyed.
 */
#include "preproc/model/gui/BCBoxWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Helpers.h"
#include "preproc/drawing/ProgramObjects.h"

namespace fento::gui {

BCBoxWindow::BCBoxWindow(State& state, PreprocModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), model_(model) {
    setObjectName(QStringLiteral("BCEditor"));
    setWindowTitle(QStringLiteral("BC box"));

    ColorPanel = new QFrame(this);
    ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
    ColorPanel->setFixedSize(18, 18);
    ColorPanel->setFrameShape(QFrame::Panel);
    ColorPanel->setAutoFillBackground(true);
    auto* typeLabel = new QLabel(QStringLiteral("BC type"), this);
    typeLabel->setObjectName(QStringLiteral("Label2"));
    BCLab = new QLabel(this);
    BCLab->setObjectName(QStringLiteral("BCLab"));
    auto* top = new QHBoxLayout;
    top->addWidget(ColorPanel);
    top->addWidget(typeLabel);
    top->addWidget(BCLab);
    top->addStretch(1);

    auto* planes = new QGroupBox(QStringLiteral("Enabled planes"), this);
    auto* grid = new QGridLayout(planes);
    static constexpr const char* Captions[6] = {"x-", "x+", "y-", "y+", "z-", "z+"};
    for (int side = 0; side < 6; ++side) {
        auto* box = new QCheckBox(QString::fromLatin1(Captions[side]), planes);
        box->setObjectName(QStringLiteral("CheckBox") + QString::number(side + 1));
        grid->addWidget(box, side / 2, side % 2);
        connect(box, &QCheckBox::clicked, this, [this, side](bool ticked) { SideClicked(side, ticked); });
        CheckBoxes[static_cast<std::size_t>(side)] = box;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(planes);
    // Registering here is paired with RemoveListener in the destructor, so the model never calls a
    // destroyed window.
    model_.AddListener(this);
    // The window starts with no box: every face is unticked and disabled, and the panel is grey.
    LoadBox(nullptr);
}

BCBoxWindow::~BCBoxWindow() { model_.RemoveListener(this); }

void BCBoxWindow::LoadBox(TBCObj* box) {
    box_ = box;
    // The flag is set during loading so that a click handler reached in this span writes the face
    // without marking the drawing changed.
    loading_ = true;
    for (std::size_t side = 0; side < 6; ++side) {
        CheckBoxes[side]->setChecked(box && box->Sides[side] != 0);
        // A face can be changed only while a box is loaded and no calculation runs.
        CheckBoxes[side]->setEnabled(box != nullptr && !state_.Flags.CalculationRunning);
    }
    loading_ = false;
    const int color = box ? BCTypeColor(state_.Problem, box->BCType) : 0xC0C0C0;
    QPalette palette = ColorPanel->palette();
    // The colour is stored as 0x00BBGGRR, so the red byte is the lowest.
    palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    ColorPanel->setPalette(palette);
    BCLab->setText(box ? QString::number(box->BCType) : QString());
}

void BCBoxWindow::SideClicked(int side, bool ticked) {
    if (!box_) return;
    // The face is stored before the loading check, so the box always matches the tick.
    box_->Sides[static_cast<std::size_t>(side)] = ticked ? 1 : 0;
    if (loading_) return;
    // The drawing changed: it must be saved, and with Lock down it waits for "<Update>".
    state_.Flags.ProjectSaved = 0;
    model_.SetGeometryUpToDate(false);
    if (autoUpdate_) autoUpdate_();
}

void BCBoxWindow::UpdateSimulationLock(bool running) {
    // Lifting the lock leaves the faces disabled when no box is loaded.
    for (QCheckBox* box : CheckBoxes) box->setEnabled(!running && box_ != nullptr);
}

void BCBoxWindow::OnDrawingObjectsInvalidated() {
    // The box stays loaded only while it is still one of the drawing's objects (found by its
    // address, without touching what the pointer may no longer hold).
    bool present = false;
    // Only addresses are compared, so the stored pointer is never dereferenced while it may be
    // stale.
    model_.Document().Content().ForEachObject([&](TcdObject& object) {
        if (&object == box_) present = true;
    });
    if (!present) LoadBox(nullptr);
}

}  // namespace fento::gui
