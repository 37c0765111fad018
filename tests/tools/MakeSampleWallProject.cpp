// Writes the sample wall as a project, WALL.Q7P, and its material file WALL.MTL into a folder:
// the project that the batch test opens. With a number of iterations, every steady run of the
// project makes exactly that many (the iteration stop criterion), so that a run lasts long
// enough to be stopped while it goes on. With an output file name, the project's runs write
// their output file under that name.
//   fento_make_sample_wall_project <folder> [iterations [output file]]

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "../preproc/SampleWall.h"
#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/project/ProjectFile.h"

int main(int argc, char* argv[]) {
    int iterations = 0;
    const bool usage = argc < 2 || argc > 4 ||
                       (argc >= 3 && (std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), iterations).ec !=
                                          std::errc() ||
                                      iterations < 1));
    if (usage) {
        std::fprintf(stderr, "usage: %s <folder> [iterations [output file]]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    fento::State state;
    fento::PreprocModel model;
    fento::test::BuildSampleWall(state, model);
    // The criterion at which the drawn mesh gives the text's flows within a part in a thousand.
    state.Solver.FlowCriterion = 1e-6f;
    if (iterations > 0) {
        state.Solver.StopOnFlows = 0;
        state.Solver.StopOnIterations = 1;
        state.Solver.MaxIterations = iterations;
    }
    if (argc == 4) {
        state.Solver.WriteToFile = 1;
        state.Files.OutputFileName = argv[3];
    }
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
