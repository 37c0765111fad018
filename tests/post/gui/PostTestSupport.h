#pragma once
// Support for the post-processors' window tests: the program started with the post-processors'
// windows, and with the pre-processor's besides for the project commands.

#include <deque>
#include <string>

#include "../../preproc/gui/PreprocTestSupport.h"
#include "../../shell/gui/ShellTestSupport.h"
#include "post/gui/PostWindows.h"
#include "post/gui/ProjectWindowLink.h"

namespace fento::gui::test {

// Registers the post-processors' windows, without the pre-processor's model.
inline void WithPostWindows(WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
    RegisterPostWindows(registry, state, diagnostics);
}

// A program with the pre-processor's and the post-processors' windows, not shown: its project
// commands work on the pre-processor's drawing and its file dialogs answer with the paths in
// chosen.
struct PreprocPostProgram : PreprocModelFirst, Program {
    std::deque<std::string> chosen;

    explicit PreprocPostProgram(const QString& folder)
        : Program(folder, [this](WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
              RegisterPreprocWindows(registry, model, state, diagnostics);
              RegisterPostWindows(registry, state, diagnostics);
          }) {
        LinkProjectFiles(*main, model);
        AnswerFileDialogs(*main, chosen);
    }
};

}  // namespace fento::gui::test
