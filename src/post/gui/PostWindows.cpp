#include "post/gui/PostWindows.h"

#include "core/gui/Tsolvefm.h"
#include "post/gui/TPostform.h"
#include "post/gui/TSolidForm.h"
#include "post/gui/TTempform1.h"
#include "shell/gui/TMainForm.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The 3-D window follows the solve window's refreshes.
class PostRefresh : public RunRefreshListener {
public:
    explicit PostRefresh(TPostform* form) : form_(form) {}
    void RunRefresh(State&) override { form_->RunRefresh(); }

private:
    TPostform* form_;
};

}  // namespace

void RegisterPostWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics) {
    registry.Register(OrderTempform1, QStringLiteral("Tempform1"),
                      [&](QWidget* main) { return new TTempform1(diagnostics, main); });
    registry.Register(OrderSolidForm, QStringLiteral("SolidForm"),
                      [](QWidget* main) { return new TSolidForm(main); });
    registry.Register(OrderPostform, QStringLiteral("Postform"), [&](QWidget* main) {
        auto* form = new TPostform(state, diagnostics, registry.Get<TTempform1>(QStringLiteral("Tempform1")),
                                   registry.Get<TSolidForm>(QStringLiteral("SolidForm")), main);
        if (auto* solve = registry.Get<Tsolvefm>(QStringLiteral("solvefm"))) {
            auto* refresh = new PostRefresh(form);
            QObject::connect(form, &QObject::destroyed, [refresh] { delete refresh; });
            solve->AddRefreshListener(refresh);
        }
        if (auto* mainForm = qobject_cast<TMainForm*>(main))
            QObject::connect(mainForm, &TMainForm::InputValidated, form, &TPostform::InputValidated);
        return form;
    });
}

}  // namespace fento::gui
