#include "core/files/TemperatureFieldFile.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "platform/BinaryStream.h"
#include "platform/FileIO.h"

namespace fento {

namespace {

constexpr int ProgressInterval = 10000;
constexpr std::uintmax_t RecordBytes = 4;

bool IsFieldCell(std::uint8_t kind) { return kind == CellInterior || kind == CellSurface; }

// Calls visit(i, j, k) for every cell of kind 1 or 2 in file order.
template <class Visit>
void ForEachFieldCell(const NumericalGrid& grid, Visit visit) {
    if (grid.CellKind.Empty()) return;
    for (int i = 1; i <= grid.Nx; ++i)
        for (int j = 1; j <= grid.Ny; ++j)
            for (int k = 1; k <= grid.Nz; ++k)
                if (IsFieldCell(grid.CellKind(i, j, k))) visit(i, j, k);
}

std::string FileSizeText(int count) {
    return std::to_string(static_cast<long long>(std::nearbyint(count * 4.0 / 1000))) + " kB)";
}

void WriteTrailer(platform::BinaryWriter& writer, const RunState& run) {
    writer.WriteF32(static_cast<float>(run.CurrentTime));
    writer.WriteF32(static_cast<float>(run.IterationCount));
    writer.WriteF32(run.AccumulatedFlow);
}

}  // namespace

int FieldCellCount(const NumericalGrid& grid) {
    int count = 0;
    ForEachFieldCell(grid, [&](int, int, int) { ++count; });
    return count;
}

std::string TemperatureFieldBytes(const NumericalGrid& grid, const RunState& run) {
    platform::BinaryWriter writer;
    writer.WriteF32(4.0f);
    ForEachFieldCell(grid, [&](int i, int j, int k) {
        writer.WriteF32(static_cast<float>(grid.CellTemp(i, j, k)));
    });
    WriteTrailer(writer, run);
    return writer.TakeBytes();
}

bool WriteTemperatureFile(const State& state, const std::filesystem::path& path,
                          platform::Diagnostics& diagnostics, const ProgressPause& pause) {
    const NumericalGrid& grid = state.Grid;
    const int count = FieldCellCount(grid);
    platform::AtomicFile file;
    if (auto opened = file.Open(path); !opened) {
        diagnostics.Notify(platform::MessageKind::Error,
                           "Could not write temperature file " + path.string() + ": " + opened.Error);
        return false;
    }
    diagnostics.StatusText(" Writing temperatures to file");
    platform::BinaryWriter writer;
    writer.WriteF32(4.0f);
    int written = 0;
    ForEachFieldCell(grid, [&](int i, int j, int k) {
        writer.WriteF32(static_cast<float>(grid.CellTemp(i, j, k)));
        if (++written % ProgressInterval == 0) {
            file.Write(writer.TakeBytes());
            diagnostics.StatusText(" " + std::to_string(written) + " of " + std::to_string(count) +
                                   " temperatures written (file size: ca " + FileSizeText(count));
            if (pause) pause(written);
        }
    });
    WriteTrailer(writer, state.Run);
    file.Write(writer.TakeBytes());
    if (auto committed = file.Commit(); !committed) {
        diagnostics.StatusText(" Temperatures were not written");
        diagnostics.Notify(platform::MessageKind::Error, "Could not write temperature file " +
                                                             path.string() + ": " + committed.Error);
        return false;
    }
    diagnostics.StatusText(" Temperatures have been written to file (file size: ca " +
                           FileSizeText(count));
    return true;
}

bool ReadTemperatureFile(State& state, const std::filesystem::path& path,
                         platform::Diagnostics& diagnostics, const ProgressPause& pause) {
    NumericalGrid& grid = state.Grid;
    const int count = FieldCellCount(grid);
    const std::uintmax_t fittingSize = RecordBytes * (static_cast<std::uintmax_t>(count) + 4);
    std::uintmax_t fileSize = 0;
    std::string bytes;
    // Only a regular file is read, and no link another user put in a world-writable folder.
    if (const platform::FileResult result = platform::ReadFileStart(path, fittingSize, bytes, fileSize); !result) {
        diagnostics.Notify(platform::MessageKind::Error, "Could not read temperature file " + result.Error);
        return false;
    }

    // A run would start from the stored time: one that is no number or lies far beyond any run
    // would make a transient run go on for ever. Such a file is not used at all.
    if (fileSize == fittingSize) {
        platform::BinaryReader trailer(bytes);
        trailer.Seek(static_cast<std::size_t>(RecordBytes * (static_cast<std::uintmax_t>(count) + 1)));
        if (const double time = trailer.ReadF32(); !IsUsableTime(time)) {
            diagnostics.Notify(platform::MessageKind::Error,
                               "The temperature file " + path.string() + " holds no usable time (" +
                                   FormatValue(time, true) + " s). The file was not used.");
            return false;
        }
        // The accumulated flow is carried on by the run and written back with the next field:
        // one that is no number would spoil every later sum.
        trailer.ReadF32();  // the iteration count, held within its range below
        if (const float flow = trailer.ReadF32(); !std::isfinite(flow)) {
            diagnostics.Notify(platform::MessageKind::Error,
                               "The temperature file " + path.string() +
                                   " holds no usable accumulated flow (" + FormatValue(flow, true) +
                                   "). The file was not used.");
            return false;
        }
    }

    diagnostics.StatusText(" Reading temperatures from file");
    state.Flags.TemperaturesFromFile = 1;
    platform::BinaryReader reader(bytes);
    if (reader.Remaining() >= RecordBytes) reader.Skip(RecordBytes);
    int read = 0;
    ForEachFieldCell(grid, [&](int i, int j, int k) {
        if (reader.Remaining() < RecordBytes) return;
        grid.CellTemp(i, j, k) = reader.ReadF32();
        if (++read % ProgressInterval == 0) {
            diagnostics.StatusText(" " + std::to_string(read) + " of " + std::to_string(count) +
                                   " temperatures read");
            if (pause) pause(read);
        }
    });
    // The trailer counts only when the file fits the model: in a file of another size those
    // records are temperatures of another mesh or missing.
    if (fileSize == fittingSize) {
        state.Run.CurrentTime = reader.ReadF32();
        // A run counts on from the stored count: one near the top of the counter's range would
        // overflow it. Such a count is named and the run counts from 0.
        double iterations = std::nearbyint(reader.ReadF32());
        KeepInRange(iterations, 0, MaxFileIterationCount, 0, "iteration count",
                    "the temperature file " + path.string(), diagnostics);
        state.Run.IterationCount = static_cast<int>(iterations);
        state.Run.AccumulatedFlow = reader.ReadF32();
    }
    state.Flags.TemperaturesValid = 1;
    // The field read brings its own time and iteration count (or time 0 when it did not fit).
    state.Run.StartFieldPlaced = 0;
    // The set flows were those of the field replaced; the read one has none until a run.
    state.Run.SetFlowsAvailable = 0;
    diagnostics.StatusText(" Temperatures have been read");
    const char* advice =
        " Always save temperatures with corresponding problem (e.g. when numerical mesh changes).";
    if (fileSize < fittingSize) {
        diagnostics.Notify(platform::MessageKind::Warning,
                           std::string("File contains too few temperatures (but these are used "
                                       "anyway).") + advice);
        state.Run.CurrentTime = 0;
    } else if (fileSize > fittingSize) {
        diagnostics.Notify(platform::MessageKind::Warning,
                           std::string("File contains too many temperatures (but some of them are "
                                       "used anyway).") + advice);
        state.Run.CurrentTime = 0;
    }
    return true;
}

}  // namespace fento
