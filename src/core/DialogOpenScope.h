#pragma once
// DialogOpen is set while a command's questions and dialogs are open, and cleared however the
// command ends.

#include "core/State.h"

namespace fento {

class DialogOpenScope {
public:
    explicit DialogOpenScope(State& state) : state_(state) { state_.Flags.DialogOpen = 1; }
    ~DialogOpenScope() { state_.Flags.DialogOpen = 0; }
    DialogOpenScope(const DialogOpenScope&) = delete;
    DialogOpenScope& operator=(const DialogOpenScope&) = delete;

private:
    State& state_;
};

}  // namespace fento
