// Writes the sample wall as a project, WALL.Q7P, and its material file WALL.MTL into a folder:
// the project that the batch test opens.
//   fento_make_sample_wall_project <folder>

#include <cstdio>
#include <filesystem>

#include "../preproc/SampleWall.h"
#include "platform/Diagnostics.h"
#include "preproc/MaterialFile.h"
#include "preproc/ProjectFile.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    fento::State state;
    fento::PreprocModel model;
    fento::test::BuildSampleWall(state, model);
    // The criterion at which the drawn mesh gives the text's flows within a part in a thousand.
    state.Solver.FlowCriterion = 1e-6f;
    state.Files.MaterialFileName = "WALL.MTL";
    fento::platform::RecordingDiagnostics diagnostics;
    fento::ProjectSettingsHost host;
    if (!fento::SaveMaterialFile(folder / "WALL.MTL", model.Materials(), diagnostics) ||
        !fento::SaveProjectFile(folder / "WALL.Q7P", state, model, host, diagnostics)) {
        std::fprintf(stderr, "could not write the sample wall project into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
