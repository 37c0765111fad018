#pragma once
// What the option windows ask of the solve window while a run goes on. The solve window
// implements it; every call does nothing by default, so the option windows work while no solve
// window exists (batch runs, tests, start-up).

#include <string_view>

namespace fento {

class SolveWindowLink {
public:
    virtual ~SolveWindowLink() = default;
    // Turns the solve window's CPU-time refresh timer on (update mode 1).
    virtual void StartUpdateTimer() {}
    // Turns that timer off (update modes 0 and 2).
    virtual void StopUpdateTimer() {}
    // Shows the time-step text ("dt=" and a time string) in the solve window.
    virtual void ShowTimeStep(std::string_view text) { (void)text; }
    // Shows the time function's present value text.
    virtual void ShowFunctionValue(std::string_view text) { (void)text; }
    // Repaints the solve window when it is visible.
    virtual void RepaintIfVisible() {}
};

}  // namespace fento
