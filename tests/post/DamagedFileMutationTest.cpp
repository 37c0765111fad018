// Damaged project, field and record files, as a person's disk or editor may leave them: bytes
// flipped, overwritten, inserted, removed or cut off. Each file is read whole or refused with
// nothing changed; what is read holds only values the program can use; and a record that is
// saved again keeps every block it had. Run under the sanitizers (make test-asan), the same
// cases also show that no reader reads or writes out of bounds.

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "../ScratchFolder.h"
#include "../preproc/DrawingBuilder.h"
#include "core/SettingLimits.h"
#include "core/files/TemperatureFieldFile.h"
#include "post/records/BatchRecordFile.h"
#include "post/records/RecordReading.h"
#include "preproc/project/ProjectFile.h"

namespace fento {
namespace {

// Flips, overwrites, inserts, removes or cuts a few bytes; the values favour lengths, counts and
// the bytes of NaN and infinities.
std::string Damage(std::string bytes, std::mt19937& random) {
    // Each damaged copy gets one to three edits.
    const int edits = 1 + static_cast<int>(random() % 3);
    // The loop stops once a cut empties the text, so the modulo below never divides by zero.
    for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
        const std::size_t at = random() % bytes.size();
        static constexpr unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xC0, 0xFF, 0x0A, 0x0D};
        switch (random() % 5) {
        // This flips a single bit.
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1u << (random() % 8))); break;
        case 1: bytes[at] = static_cast<char>(values[random() % std::size(values)]); break;
        // This inserts one to four copies of one random byte.
        case 2: bytes.insert(at, 1 + random() % 4, static_cast<char>(random())); break;
        // Erasing past the end only removes what is there.
        case 3: bytes.erase(at, 1 + random() % 8); break;
        // Cutting at a position below the size always loses at least one byte.
        default: bytes.resize(at); break;
        }
    }
    return bytes;
}

using DamagedFiles = testing::ScratchFolder;

// A small fixed project: two boxes of different materials, one boundary, an expansion point, notes
// with recording on, a chart column and a stop time of one day.
struct Project {
    State state;
    PreprocModel model;
    ProjectSettingsHost host;
    platform::RecordingDiagnostics diagnostics;
    Project() {
        test::DrawingBuilder d(model);
        d.Box({0, 100, 0, 200, 0, 300}, "Brick", 10);
        d.Box({100, 200, 0, 200, 0, 300}, "Concrete", 10);
        d.BC({0, 100, 0, 200, 0, 300}, 2, {1, 0, 0, 0, 0, 0});
        d.ExpansionPoint(50, 100, 150);
        ProjectWindowSettings windows;
        windows.Notes = "north wall, 3 layers";
        windows.RecordingOn = true;
        host.ApplyWindowSettings(windows);
        state.Problem.ChartColumn = 1;
        state.Solver.StopTime = 86400;
    }
    std::string Bytes() { return ProjectFileBytes(state, model, host, false); }
};

TEST_F(DamagedFiles, ProjectsAreReadWholeWithUsableSettingsOrRefused) {
    const std::string valid = Project().Bytes();
    const auto path = folder / "damaged.q7p";
    // A fixed seed makes each failing trial number reproducible.
    std::mt19937 random(45);
    int loaded = 0, refused = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        Put("damaged.q7p", Damage(valid, random));
        Project project;
        // The untouched project's bytes are taken first, so a refused load can be checked to have
        // changed nothing.
        const std::string before = project.Bytes();
        if (LoadProjectFile(path, project.state, project.model, project.host, project.diagnostics) ==
            ProjectLoadResult::Refused) {
            ++refused;
            ASSERT_EQ(project.Bytes(), before) << trial;
            continue;
        }
        ++loaded;
        const SolverSettings& solver = project.state.Solver;
        // Every loaded setting must lie within the ranges the program accepts, whatever bytes the
        // file held.
        EXPECT_TRUE(solver.StopTime >= MinStopTime && solver.StopTime <= MaxFileTime) << trial;
        EXPECT_TRUE(solver.ScreenUpdateCpuSeconds >= 1 && solver.ScreenUpdateCpuSeconds <= 100) << trial;
        EXPECT_TRUE(solver.ScreenUpdateIterations >= 1 && solver.ScreenUpdateIterations <= 10000) << trial;
        EXPECT_TRUE(solver.ScreenUpdateMode >= 0 && solver.ScreenUpdateMode <= 2) << trial;
        EXPECT_TRUE(project.state.Problem.ChartColumn >= 1 && project.state.Problem.ChartColumn <= 25);
        const ProjectWindowSettings windows = project.host.WindowSettings();
        EXPECT_TRUE(windows.TempLineNumber >= 0 && windows.TempLineNumber <= 99) << trial;
        EXPECT_TRUE(windows.TempLinePoints >= 10 && windows.TempLinePoints <= 500) << trial;
        // What was read is saved as read: saved and opened again, it has the same settings.
        Put("again.q7p", project.Bytes());
        Project again;
        ASSERT_EQ(LoadProjectFile(folder / "again.q7p", again.state, again.model, again.host,
                                  again.diagnostics),
                  ProjectLoadResult::Loaded)
            << trial;
        EXPECT_TRUE(GatherProjectSettings(again.state, again.model, again.host) ==
                    GatherProjectSettings(project.state, project.model, project.host))
            << trial;
    }
    std::cout << "projects: " << loaded << " read, " << refused << " refused\n";
    // Both outcomes must occur, or the damage is not exercising both paths.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

TEST_F(DamagedFiles, FieldsAreReadWithAUsableTimeOrRefused) {
    // Every cell is interior at temperature 7 and the time is 60, so any change made by a refused
    // read would show.
    const auto makeGrid = [](State& state) {
        NumericalGrid& grid = state.Grid;
        grid.Nx = 4, grid.Ny = 3, grid.Nz = 2;
        grid.AllocateCellArrays(false);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 2; ++k) grid.CellKind(i, j, k) = CellInterior;
        grid.CellTemp.Fill(7);
        state.Run.CurrentTime = 60;
    };
    State source;
    makeGrid(source);
    // The saved time, 7200, differs from the 60 that makeGrid sets, so a read that takes the time
    // can be told from one that does not.
    source.Run.CurrentTime = 7200;
    const std::string valid = TemperatureFieldBytes(source.Grid, source.Run);
    std::mt19937 random(4545);
    int read = 0, refused = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // Every other file is damaged in its trailer (time, iterations, flow) only.
        const std::size_t keep = trial % 2 ? valid.size() - 12 : 0;
        const auto path = Put("damaged.ijk", valid.substr(0, keep) + Damage(valid.substr(keep), random));
        State state;
        makeGrid(state);
        platform::RecordingDiagnostics diagnostics;
        if (!ReadTemperatureFile(state, path, diagnostics)) {
            ++refused;
            // A refusal must leave the time, the temperatures and the from-file flag as they were.
            ASSERT_EQ(state.Run.CurrentTime, 60) << trial;
            ASSERT_EQ(state.Grid.CellTemp(1, 1, 1), 7) << trial;
            ASSERT_EQ(state.Flags.TemperaturesFromFile, 0) << trial;
            continue;
        }
        ++read;
        EXPECT_TRUE(IsUsableTime(state.Run.CurrentTime)) << trial;
    }
    std::cout << "fields: " << read << " read, " << refused << " refused\n";
    // Only refusals are required here; reading is not.
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedFiles, RecordsAreReadAndSavedWithEveryBlock) {
    const std::string valid =
        "\r\n% FENTO 6.03, input file:WALL.DAT\r\n% Iter          Q [W]   T [\xBA" "C]\r\n"
        "1       12.5    3.25\r\n10      12.75   3.5\r\n\r\n\r\n% Time          Q [W]\r\n"
        "0       1\r\n1h      2\r\n2h      3";
    std::mt19937 random(454545);
    int saved = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // The record is damaged before every trial.
        const auto path = Put("DAMAGED.REC", Damage(valid, random));
        RecordText record;
        BatchRecordFile file;
        // Begin must accept every damaged record; records are never refused.
        ASSERT_TRUE(file.Begin(path, record)) << trial;
        const int lines = record.LineCount();
        RecordError error;
        // Validation and chart reading run on the damaged lines only to show that they cope with
        // them; their results are not checked.
        ValidateRecord(record.Lines());
        ReadChartPoints(record.Lines(), 2, error);
        // Two line breaks start a new block, which gets a header line and one row.
        record.LineBreak();
        record.LineBreak();
        record.Insert("% Iter job");
        record.LineBreak();
        record.Insert("1 2");
        record.LineBreak();
        ASSERT_TRUE(file.Save(record)) << trial;
        ++saved;
        RecordText back;
        ASSERT_TRUE(LoadRecordFile(path, back));
        // The saved record keeps at least the lines it had plus the two new ones.
        EXPECT_GE(back.LineCount(), lines + 2) << trial;
        // The new header is the next to last line, so the added block comes last in the file.
        EXPECT_EQ(back.Lines()[static_cast<std::size_t>(back.LineCount() - 2)], "% Iter job") << trial;
    }
    std::cout << "records: " << saved << " read and saved with their blocks\n";
}

}  // namespace
}  // namespace fento
