#include "preproc/gui/PreprocWindows.h"

#include <QAction>
#include <QKeySequence>

#include "core/State.h"
#include "preproc/GeometryUpdate.h"
#include "preproc/ProgramObjects.h"

#include "preproc/gui/TMatEditForm.h"
#include "preproc/gui/TMatListForm.h"
#include "preproc/gui/TObjEditor.h"
#include "preproc/gui/AutoMeshWindows.h"
#include "preproc/gui/BCWindows.h"
#include "preproc/gui/TBCEditor.h"
#include "preproc/gui/TBCform.h"
#include "preproc/gui/TPreNumMeshForm.h"
#include "preproc/gui/TPreprocForm.h"
#include "preproc/gui/TPrescalefactform.h"
#include "shell/gui/MainFileCommands.h"
#include "shell/gui/TDefaultmtlform.h"
#include "shell/gui/TMainForm.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The main window's command behind a key of the drawing, found by its shortcut.
void TriggerMainCommand(TMainForm& main, int key) {
    const QKeySequence sequence(key);
    for (QAction* action : main.findChildren<QAction*>())
        if (action->shortcut() == sequence && action->isEnabled()) {
            action->trigger();
            return;
        }
}

}  // namespace

void RegisterPreprocWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                            platform::Diagnostics& diagnostics) {
    registry.Register(OrderObjEditor, QStringLiteral("ObjEditor"), [&](QWidget* main) {
        auto* inspector = new TObjEditor(state, diagnostics, main);
        if (auto* mainForm = qobject_cast<TMainForm*>(main))
            QObject::connect(mainForm, &TMainForm::UserInterfaceLocked, inspector, &TObjEditor::SetRunLock);
        return inspector;
    });
    registry.Register(OrderMatListForm, QStringLiteral("MatListForm"), [&](QWidget* main) {
        auto* pickList = new TMatListForm(model, state, diagnostics, main);
        if (auto* mainForm = qobject_cast<TMainForm*>(main))
            QObject::connect(mainForm, &TMainForm::UserInterfaceLocked, pickList, &TMatListForm::SetRunLock);
        return pickList;
    });
    registry.Register(OrderMatEditForm, QStringLiteral("MatEditForm"), [&](QWidget* main) {
        auto* editor = new TMatEditForm(model, state, diagnostics, main);
        editor->LoadInitialMaterialFile();
        return editor;
    });
    registry.Register(OrderPreNumMeshForm, QStringLiteral("PreNumMeshForm"), [&](QWidget* main) {
        return new TPreNumMeshForm(model.Settings(), state, diagnostics, main);
    });
    registry.Register(OrderPreprocForm, QStringLiteral("PreprocForm"), [&](QWidget* main) {
        auto* form = new TPreprocForm(model, state, diagnostics, main);
        // A double-click on a boundary-condition box loads it into the BC box window and shows
        // that window and the types table.
        auto* bcEditor = registry.Get<TBCEditor>(QStringLiteral("BCEditor"));
        auto* bcForm = registry.Get<TBCform>(QStringLiteral("BCform"));
        form->SetObjectWindowOpener([bcEditor, bcForm](TcdObject& object) {
            auto* box = dynamic_cast<TBCObj*>(&object);
            if (!box) return;
            if (bcEditor) {
                bcEditor->LoadBox(box);
                bcEditor->show();
            }
            if (bcForm) {
                bcForm->SetActiveCell(bcForm->ActiveRow(), 0);
                bcForm->show();
            }
        });
        form->SetMeshDialog(registry.Get<TPreNumMeshForm>(QStringLiteral("PreNumMeshForm")),
                            &state.Flags.ProjectSaved);
        if (auto* mainForm = qobject_cast<TMainForm*>(main)) {
            QObject::connect(mainForm, &TMainForm::UserInterfaceLocked, form,
                             &TPreprocForm::UpdateSimulationLock);
            // Tab shows and hides the material pick list; the other keys are the main window's.
            form->SetCommandKeyHandler([mainForm, form](int key) {
                if (key == Qt::Key_Tab)
                    form->Picklist1Click();
                else
                    TriggerMainCommand(*mainForm, key);
            });
            form->SetUpdateSink([mainForm](const GeometryUpdateResult& result) {
                if (result.TextWritten) mainForm->WriteInputText(result.Text + "\n");
            });
            form->SetResetTemperatures([mainForm] { mainForm->fileCommands().ResetTemperatures(); });
        }
        auto* editor = registry.Get<TMatEditForm>(QStringLiteral("MatEditForm"));
        form->SetMaterialWindows(editor, registry.Get<TMatListForm>(QStringLiteral("MatListForm")),
                                 registry.Get<TObjEditor>(QStringLiteral("ObjEditor")), state, diagnostics);
        if (auto* defaults = registry.Get<TDefaultmtlform>(QStringLiteral("Defaultmtlform")); defaults && editor)
            defaults->SetMaterialFileLoader([editor, form](const std::string& path) {
                if (editor->LoadMaterialFile(path, false)) form->MaterialListChanged();
            });
        return form;
    });
    registry.Register(OrderPrescalefactform, QStringLiteral("Prescalefactform"), [&](QWidget* main) {
        auto* dialog = new TPrescalefactform(model.Settings(), main);
        if (auto* form = registry.Get<TPreprocForm>(QStringLiteral("PreprocForm"))) form->SetScaleDialog(dialog);
        return dialog;
    });
    RegisterBCWindows(registry, model, state, diagnostics);
    RegisterAutoMeshWindows(registry, model, state, diagnostics);
}

}  // namespace fento::gui
