#include "preproc/gui/PreprocWindows.h"

#include <QAction>
#include <QKeySequence>

#include "preproc/gui/BCWindows.h"
#include "preproc/gui/TPreNumMeshForm.h"
#include "preproc/gui/TPreprocForm.h"
#include "preproc/gui/TPrescalefactform.h"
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
    registry.Register(OrderPreNumMeshForm, QStringLiteral("PreNumMeshForm"), [&](QWidget* main) {
        return new TPreNumMeshForm(model.Settings(), state, diagnostics, main);
    });
    registry.Register(OrderPreprocForm, QStringLiteral("PreprocForm"), [&](QWidget* main) {
        auto* form = new TPreprocForm(model, main);
        form->SetMeshDialog(registry.Get<TPreNumMeshForm>(QStringLiteral("PreNumMeshForm")),
                            &state.Flags.ProjectSaved);
        if (auto* mainForm = qobject_cast<TMainForm*>(main)) {
            QObject::connect(mainForm, &TMainForm::UserInterfaceLocked, form,
                             &TPreprocForm::UpdateSimulationLock);
            form->SetCommandKeyHandler([mainForm](int key) { TriggerMainCommand(*mainForm, key); });
        }
        return form;
    });
    registry.Register(OrderPrescalefactform, QStringLiteral("Prescalefactform"), [&](QWidget* main) {
        auto* dialog = new TPrescalefactform(model.Settings(), main);
        if (auto* form = registry.Get<TPreprocForm>(QStringLiteral("PreprocForm"))) form->SetScaleDialog(dialog);
        return dialog;
    });
    RegisterBCWindows(registry, model, state, diagnostics);
}

}  // namespace fento::gui
