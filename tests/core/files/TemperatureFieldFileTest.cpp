/*
 * Checks the binary temperature field. WriteTemperatureFile stores a leading record, the
 * temperatures of material cells in i, j, k order and a trailer of time, iteration count and
 * accumulated flow, all as 4-byte floats, and ReadTemperatureFile reads them back. Further tests
 * cover files of the wrong size, out-of-range trailer values, and failing reads and writes.
 */
#include "core/files/TemperatureFieldFile.h"

#include <cstring>
#include <limits>

#include "../../ScratchFolder.h"
#include "platform/BinaryStream.h"

namespace fento {
namespace {

// A grid of nx × ny × nz cells, all interior material, with temperatures 0.5, 1.5, 2.5 … in
// file order.
void MakeGrid(State& state, int nx, int ny, int nz) {
    NumericalGrid& grid = state.Grid;
    grid.Nx = nx, grid.Ny = ny, grid.Nz = nz;
    grid.AllocateCellArrays(false);
    double t = 0.5;
    for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j)
            for (int k = 1; k <= nz; ++k) {
                grid.CellKind(i, j, k) = CellInterior;
                // k runs fastest, so in a 1×1×4 grid cell (1,1,2) holds 1.5 and cell (1,1,4) holds
                // 3.5.
                grid.CellTemp(i, j, k) = t++;
            }
    state.Run.ComputationalCellCount = nx * ny * nz;
}

std::string Records(std::initializer_list<float> values) {
    platform::BinaryWriter writer;
    // Each value becomes one 4-byte float record, so tests can build files of any content.
    for (float v : values) writer.WriteF32(v);
    return writer.TakeBytes();
}

using TemperatureField = testing::ScratchFolder;

TEST_F(TemperatureField, ThousandCellsGiveTheExactRecords) {
    State state;
    MakeGrid(state, 10, 10, 10);
    state.Run.CurrentTime = 7200;
    state.Run.IterationCount = 123;
    state.Run.AccumulatedFlow = -2.25f;
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(WriteTemperatureFile(state, folder / "A.IJK", diagnostics));
    const std::string bytes = Read(folder / "A.IJK");
    // 4016 bytes are 4 × (1 + 1000 + 3): one leading record, one per cell and three trailer
    // records. The status text rounds this to ca 4 kB.
    ASSERT_EQ(bytes.size(), 4016u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x00\x00\x80\x40\x00\x00\x00\x3f\x00\x00\xc0\x3f", 12));
    // The trailer starts right after the last temperature, at offset 4 × 1001.
    EXPECT_EQ(bytes.substr(4004), Records({7200.0f, 123.0f, -2.25f}));
    EXPECT_EQ(bytes, TemperatureFieldBytes(state.Grid, state.Run));
    EXPECT_EQ(diagnostics.StatusTexts.back(),
              " Temperatures have been written to file (file size: ca 4 kB)");
}

TEST_F(TemperatureField, OnlyMaterialCellsAreStoredAndReadBack) {
    State state;
    MakeGrid(state, 3, 2, 2);
    state.Grid.CellKind(1, 1, 2) = CellVoid;
    state.Grid.CellKind(2, 2, 1) = CellSurface;
    state.Grid.CellKind(3, 2, 2) = CellTempBoundary;
    state.Run.CurrentTime = 60;
    state.Run.IterationCount = 9;
    platform::RecordingDiagnostics diagnostics;
    ASSERT_TRUE(WriteTemperatureFile(state, folder / "B.IJK", diagnostics));
    // Ten temperatures are stored out of twelve cells. The void cell and the temperature-boundary
    // cell are left out, while the surface cell (2,2,1) is stored, as its value read back below
    // shows.
    EXPECT_EQ(Read(folder / "B.IJK").size(), 4u * (1 + 10 + 3));

    State loaded;
    MakeGrid(loaded, 3, 2, 2);
    // The reader gets the same kinds, so it skips the same cells as the writer; -1 then marks any
    // cell it leaves alone.
    loaded.Grid.CellKind = state.Grid.CellKind;
    loaded.Grid.CellTemp.Fill(-1);
    ASSERT_TRUE(ReadTemperatureFile(loaded, folder / "B.IJK", diagnostics));
    EXPECT_EQ(loaded.Grid.CellTemp(1, 1, 2), -1);  // void: not in the file
    EXPECT_EQ(loaded.Grid.CellTemp(2, 2, 1), state.Grid.CellTemp(2, 2, 1));
    EXPECT_EQ(loaded.Grid.CellTemp(3, 2, 1), state.Grid.CellTemp(3, 2, 1));
    EXPECT_EQ(loaded.Run.CurrentTime, 60);
    EXPECT_EQ(loaded.Run.IterationCount, 9);
    EXPECT_EQ(loaded.Flags.TemperaturesFromFile, 1);
    EXPECT_EQ(loaded.Flags.TemperaturesValid, 1);
    EXPECT_TRUE(diagnostics.Boxes.empty());
}

TEST_F(TemperatureField, FileOfAnotherSizeFillsWhatItCanAndTakesNoTrailer) {
    struct Case {
        const char* name;
        std::string bytes;
        double cell2, cell4;  // temperatures of the second and the last cell afterwards
        const char* warning;
    } cases[] = {
        // Written for a mesh of six cells: the trailer positions hold temperatures.
        {"many", Records({4, 10, 11, 12, 13, 14, 15, 1e6f, 77, 5}), 11, 13, "too many"},
        {"few", Records({4, 10, 11}), 11, -1, "too few"},
        {"trailer cut", Records({4, 10, 11, 12, 13, 3600}), 11, 13, "too few"},
        {"ragged", Records({4, 10, 11, 12, 13, 3600, 8, 2}) + "xy", 11, 13, "too many"},
        {"empty", "", -1, -1, "too few"},
    };
    // Four cells need 8 records, 32 bytes. Any other size still returns true with one warning.
    // Temperatures are filled in file order as far as they reach, the time becomes 0, and the
    // count and flow keep their values. "ragged" has 8 records plus 2 bytes and counts as too
    // many; "trailer cut" fills all four cells but takes no time.
    for (const Case& c : cases) {
        const auto path = Put(std::string(c.name) + ".ijk", c.bytes);
        State state;
        MakeGrid(state, 1, 1, 4);
        state.Grid.CellTemp.Fill(-1);
        state.Run.CurrentTime = 500;
        state.Run.IterationCount = 40;
        state.Run.AccumulatedFlow = 3;
        platform::RecordingDiagnostics diagnostics;
        ASSERT_TRUE(ReadTemperatureFile(state, path, diagnostics)) << c.name;
        EXPECT_EQ(state.Grid.CellTemp(1, 1, 2), c.cell2) << c.name;
        EXPECT_EQ(state.Grid.CellTemp(1, 1, 4), c.cell4) << c.name;
        EXPECT_EQ(state.Run.CurrentTime, 0) << c.name;
        EXPECT_EQ(state.Run.IterationCount, 40) << c.name;
        EXPECT_EQ(state.Run.AccumulatedFlow, 3) << c.name;
        ASSERT_EQ(diagnostics.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(diagnostics.Boxes[0].Kind, platform::MessageKind::Warning);
        EXPECT_NE(diagnostics.Boxes[0].Text.find(c.warning), std::string::npos) << c.name;
    }
}

TEST_F(TemperatureField, UnreadableFileChangesNothingAndFailedWriteKeepsTheOldFile) {
    State state;
    MakeGrid(state, 2, 2, 2);
    platform::RecordingDiagnostics diagnostics;
    // A missing file returns false and changes neither the flag nor the temperatures.
    EXPECT_FALSE(ReadTemperatureFile(state, folder / "none.ijk", diagnostics));
    EXPECT_EQ(state.Flags.TemperaturesFromFile, 0);
    EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 0.5);
    EXPECT_FALSE(WriteTemperatureFile(state, folder / "no-folder" / "x.ijk", diagnostics));
    // One box for each failure makes two, and the write failure is reported as an error.
    ASSERT_EQ(diagnostics.Boxes.size(), 2u);
    EXPECT_EQ(diagnostics.Boxes[1].Kind, platform::MessageKind::Error);
}

// A run counts on from the stored iteration count: one that is no number, negative or so near
// the top of the counter's range that the run would overflow it is named, and the run counts
// from 0; the temperatures and the time are taken.
TEST_F(TemperatureField, IterationCountOutOfRangeIsNamedAndTheRunCountsFromZero) {
    const struct {
        float stored;
        int expected;
        bool named;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0, true},
                 {2147483520.0f, 0, true},  // the float next below INT_MAX
                 {-5, 0, true},
                 {1e9f, 1000000000, false},
                 {123, 123, false}};
    for (const auto& c : cases) {
        State state;
        MakeGrid(state, 1, 1, 1);
        state.Run.IterationCount = 5;
        // One cell gives the leading record, temperature 20, time 100, the stored count and flow
        // 1, so only the count varies between cases.
        const auto path = Put("count.ijk", Records({4, 20, 100, c.stored, 1}));
        platform::RecordingDiagnostics diagnostics;
        ASSERT_TRUE(ReadTemperatureFile(state, path, diagnostics)) << c.stored;
        EXPECT_EQ(state.Run.CurrentTime, 100) << c.stored;
        EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 20) << c.stored;
        // The count set before the read never survives: it becomes the stored value or 0. For
        // example, 123 stays 123 and -5 becomes 0.
        EXPECT_EQ(state.Run.IterationCount, c.expected) << c.stored;
        ASSERT_EQ(diagnostics.Boxes.size(), c.named ? 1u : 0u) << c.stored;
        if (c.named) {
            EXPECT_EQ(diagnostics.Boxes[0].Text.rfind("The iteration count in the temperature file " + path.string() + " (", 0), 0u)
                << diagnostics.Boxes[0].Text;
        }
    }
}

// A run would start from the stored time: NaN, an infinity or a time far beyond any run would
// make a transient run go on for ever (or end at once). Such a file is refused whole; usable
// times, negative ones included, are taken.
TEST_F(TemperatureField, FieldWithAnUnusableTimeIsRefusedWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float time;
        bool taken;
    } cases[] = {{nan, false}, {inf, false}, {-inf, false}, {-1e30f, false}, {2e15f, false},
                 {0, true},    {-3600, true}, {1e9f, true}};
    for (const auto& c : cases) {
        State state;
        MakeGrid(state, 1, 1, 2);
        state.Run.CurrentTime = 60;
        // Two cells make six records, the exact size, so only the time decides the outcome.
        const auto path = Put("t.ijk", Records({4, 20, 21, c.time, 7, 1}));
        platform::RecordingDiagnostics diagnostics;
        EXPECT_EQ(ReadTemperatureFile(state, path, diagnostics), c.taken) << c.time;
        if (c.taken) {
            EXPECT_EQ(state.Run.CurrentTime, c.time);
            EXPECT_EQ(state.Grid.CellTemp(1, 1, 2), 21);
            continue;
        }
        EXPECT_EQ(state.Run.CurrentTime, 60) << c.time;
        EXPECT_EQ(state.Grid.CellTemp(1, 1, 1), 0.5) << c.time;
        // On refusal nothing from the file is taken: the count stays at its initial 0 rather than
        // 7, and the temperatures and the time are unchanged.
        EXPECT_EQ(state.Run.IterationCount, 0);
        EXPECT_EQ(state.Flags.TemperaturesFromFile, 0);
        ASSERT_EQ(diagnostics.Boxes.size(), 1u);
        EXPECT_NE(diagnostics.Boxes[0].Text.find("holds no usable time"), std::string::npos);
    }
}

}  // namespace
}  // namespace fento
