// The pre-processor window's part in the material windows: the Materials menu, the material
// panel of its status row, the "obj" button, and what the pick list, the material editor and
// the object inspector do to the drawing.

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include "core/NumberText.h"
#include "preproc/materials/DrawnMaterials.h"
#include "preproc/materials/MaterialSelection.h"
#include "preproc/drawing/ProgramObjects.h"
#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "core/gui/GuiText.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

namespace {


// Runs a function after every mouse-button release on the watched widget, once the widget has
// handled the release itself.
class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QObject* parent, std::function<void()> after) : QObject(parent), after_(std::move(after)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) QTimer::singleShot(0, this, after_);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> after_;
};

}  // namespace

void PreprocessorWindow::BuildMaterialHooks() {
    auto* materials = new QMenu(QStringLiteral("&Materials"), this);
    materials->setObjectName(QStringLiteral("Materials1"));
    // Tab reaches it through the drawing's command keys (see RegisterPreprocWindows).
    materials->addAction(QStringLiteral("Pick list\tTab"), this, &PreprocessorWindow::Picklist1Click)
        ->setObjectName(QStringLiteral("Picklist1"));
    materials->addAction(QStringLiteral("Edit materials"), this, &PreprocessorWindow::Editmaterials1Click)
        ->setObjectName(QStringLiteral("Editmaterials1"));
    // Between the Edit and the Settings menu.
    QAction* before = nullptr;
    for (QAction* action : menuBar()->actions())
        if (action->text() == QStringLiteral("&Settings")) before = action;
    menuBar()->insertMenu(before, materials);

    // The object-inspector button beside the material panel.
    auto* row = qobject_cast<QBoxLayout*>(MatLab->parentWidget()->layout());
    ObjBtn = new QToolButton(MatLab->parentWidget());
    ObjBtn->setObjectName(QStringLiteral("ObjBtn"));
    ObjBtn->setText(QStringLiteral("obj"));
    ObjBtn->setToolTip(QStringLiteral("Object inspector (for shortcut double click on object)"));
    ObjBtn->setFocusPolicy(Qt::NoFocus);
    connect(ObjBtn, &QToolButton::clicked, this, &PreprocessorWindow::ObjBtnClick);
    if (row) row->addWidget(ObjBtn);
    cdDrawbox1->installEventFilter(new ReleaseWatcher(this, [this] { UpdateObjectInspector(); }));
}

void PreprocessorWindow::SetMaterialWindows(MaterialEditorWindow* editor, MaterialPickListWindow* pickList, ObjectPropertiesWindow* inspector,
                                      State& state, platform::Diagnostics& diagnostics) {
    matEditForm_ = editor;
    matListForm_ = pickList;
    objEditor_ = inspector;
    materialState_ = &state;
    materialDiagnostics_ = &diagnostics;
    if (matListForm_) {
        connect(matListForm_, &MaterialPickListWindow::MaterialClicked, this, &PreprocessorWindow::ApplyMaterialToSelection);
        connect(matListForm_, &MaterialPickListWindow::EditRequested, this, &PreprocessorWindow::Editmaterials1Click);
        // New boxes get the pick list's current entry, however it became current.
        connect(matListForm_->ListBox1, &QListWidget::currentRowChanged, this,
                [this](int row) { editor_->CurrentMaterial = row; });
        editor_->CurrentMaterial = matListForm_->CurrentMaterial();
        connect(matListForm_, &MaterialPickListWindow::RefillDone, this, [this](int index) {
            if (index >= 0 && index < model_.Materials().Count())
                ShowMaterialPanel(model_.Materials()[index].Name.Raw(), index);
        });
    }
    if (objEditor_) {
        connect(objEditor_, &ObjectPropertiesWindow::StartTemperatureApplied, this, [this](float temperature) {
            if (SetSelectionStartTemperature(model_, temperature, materialState_->Flags.ProjectSaved) ==
                SelectionEditResult::Changed)
                cdDrawbox1->Redraw();
            AfterSelectionEdit(true, false);
        });
        connect(objEditor_, &ObjectPropertiesWindow::HeatSourceApplied, this, [this](float watts) {
            if (SetSelectionHeatSource(model_, watts, materialState_->Flags.ProjectSaved) ==
                SelectionEditResult::Changed)
                cdDrawbox1->Redraw();
            AfterSelectionEdit(false, false);
        });
        connect(objEditor_, &ObjectPropertiesWindow::VisibilityApplied, this, [this](bool hidden) {
            if (SetSelectionHidden(model_, hidden, materialState_->Flags.ProjectSaved) == SelectionEditResult::Changed)
                cdDrawbox1->Redraw();
            AfterSelectionEdit(false, true);
        });
    }
    RefreshMaterialPickList();
}

void PreprocessorWindow::AfterSelectionEdit(bool resetTemperatures, bool keepTemperatures) {
    if (keepTemperatures) materialState_->Flags.KeepTemperatures = 1;
    if (autoUpdateGeometry_) autoUpdateGeometry_();
    if (keepTemperatures) materialState_->Flags.KeepTemperatures = 0;
    if (resetTemperatures && resetTemperatures_) resetTemperatures_();
}

void PreprocessorWindow::RefreshMaterialPickList() {
    if (matListForm_) matListForm_->Refill();
}

void PreprocessorWindow::MaterialListChanged() {
    if (RebindMaterials(model_.Document().Content(), model_.Materials()) > 0 && materialDiagnostics_)
        materialDiagnostics_->StatusText("Could not find material (Setindex)");
    RefreshMaterialPickList();
    cdDrawbox1->Redraw();
    UpdateObjectInspector();
}

void PreprocessorWindow::ChangeMaterialList(const std::function<void()>& change) {
    const std::vector<DrawnMaterial> before = DrawnMaterials(model_.Document().Content(), model_.Materials());
    change();
    MaterialListChanged();
    if (DrawnMaterials(model_.Document().Content(), model_.Materials()) == before) return;
    model_.SetGeometryUpToDate(false);
    editor_->AutoUpdate();
}

void PreprocessorWindow::Editmaterials1Click() {
    if (!matEditForm_) return;
    model_.Document().ClearSelection();
    cdDrawbox1->Redraw();
    int chosen = -1;
    ChangeMaterialList(
        [&] { chosen = matEditForm_->ShowModalAt(matListForm_ ? matListForm_->CurrentMaterial() : -1); });
    if (matListForm_ && chosen >= 0 && chosen < model_.Materials().Count()) {
        matListForm_->SetCurrentMaterial(chosen);
        ShowMaterialPanel(model_.Materials()[chosen].Name.Raw(), chosen);
    }
}

void PreprocessorWindow::Picklist1Click() {
    if (!matListForm_) return;
    if (matListForm_->isVisible()) {
        matListForm_->hide();
        return;
    }
    ShowPickListBesideDrawing();
}

void PreprocessorWindow::ShowPickListBesideDrawing() {
    // The list is shown and raised without being made active: a list asked to be active, when
    // it is mapped only now, becomes so after the drawing has asked for the focus back.
    const bool quiet = matListForm_->testAttribute(Qt::WA_ShowWithoutActivating);
    matListForm_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (matListForm_->isMinimized()) matListForm_->showNormal();
    else matListForm_->show();
    matListForm_->raise();
    matListForm_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    activateWindow();
    if (cdDrawbox1) cdDrawbox1->setFocus();
}

void PreprocessorWindow::ObjBtnClick() {
    if (!objEditor_) return;
    if (objEditor_->isVisible()) {
        objEditor_->hide();
        return;
    }
    const QRect drawing = FrameRect(this);
    PlaceOnScreen(objEditor_, QRect(QPoint(drawing.left(), drawing.bottom() + 1), QSize()));
    objEditor_->show();
    UpdateObjectInspector();
}

void PreprocessorWindow::UpdateObjectInspector() {
    if (!objEditor_ || !objEditor_->isVisible()) return;
    const MaterialSelectionSummary summary = SummarizeMaterialSelection(model_.Document());
    if (summary.Total() > 0)
        objEditor_->ShowSummary(summary, model_.Materials());
    else
        objEditor_->ShowEmpty();
}

void PreprocessorWindow::ApplyMaterialToSelection() {
    if (!matListForm_) return;
    const int index = matListForm_->CurrentMaterial();
    if (index < 0 || index >= model_.Materials().Count()) return;
    const bool showPanel = SelectionShowsMaterial(model_.Document());
    // The editor's command: it also leaves the BC tool for the material tool, so that the next
    // box drawn is one of the material just clicked.
    editor_->ApplyMaterialToSelection(index);
    UpdateObjectInspector();
    if (showPanel) ShowMaterialPanel(model_.Materials()[index].Name.Raw(), index);
}

int PreprocessorWindow::PickListMaterial() const { return matListForm_ ? matListForm_->CurrentMaterial() : -1; }

void PreprocessorWindow::SetPickListMaterial(int index) {
    if (matListForm_) matListForm_->SetCurrentMaterial(index);
}

void PreprocessorWindow::OnMaterialPicked(int materialIndex) {
    SetPickListMaterial(materialIndex);
    if (materialIndex >= 0 && materialIndex < model_.Materials().Count())
        ShowMaterialPanel(model_.Materials()[materialIndex].Name.Raw(), materialIndex);
    // The pick list comes to the front beside the drawing, which keeps the focus.
    if (matListForm_ && matListForm_->isVisible()) {
        matListForm_->raise();
        activateWindow();
        cdDrawbox1->setFocus();
    }
}

void PreprocessorWindow::ShowMaterialPanel(const std::string& rawName, int index) {
    (void)index;  // the name decides: an index may be stale after the list changed
    editor_->ShowMaterialPanel(rawName);
    const int found = model_.Materials().IndexOf(rawName);
    if (found >= 0 && matListForm_) matListForm_->SetColorPanel(model_.Materials()[found].Color);
}

}  // namespace fento::gui
