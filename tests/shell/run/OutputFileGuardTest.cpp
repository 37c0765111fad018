#include "shell/run/OutputFileGuard.h"

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "../../ScratchFolder.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

namespace fs = std::filesystem;

// The output file is named as the person or a settings file names it: a bare name, taken in the
// current directory, which opening a problem makes the problem's folder.
class OutputFileGuard : public testing::ScratchFolder {
protected:
    fs::path launchDirectory;
    void SetUp() override {
        ScratchFolder::SetUp();
        launchDirectory = fs::current_path();
        fs::current_path(folder);
        Put("wall.dat", "% wall\r\n");
        Put("WALL.OPT", "\\VERSION=6.03");
        Put("WALL.Q7P", "drawing");
        Put("DEFAULT.MTL", "materials");
    }
    void TearDown() override {
        fs::current_path(launchDirectory);
        ScratchFolder::TearDown();
    }
    State Problem(const std::string& file, const std::string& output) {
        State state;
        SetCurrentFileName(state.Files, (folder / file).string());
        state.Files.StartDir = folder.string() + "/";
        state.Files.OutputFileName = output;
        state.Solver.WriteToFile = 1;
        return state;
    }
};

TEST_F(OutputFileGuard, RefusesAnOutputFileThatIsOneOfTheJobsFiles) {
    fs::create_symlink("wall.dat", folder / "report.txt");
    struct Case {
        const char* problem;
        const char* output;
        std::function<void(State&)> setup;
        const char* role;
        const char* other;  // the file name the reason names beside the output file
    };
    const Case cases[] = {
        {"wall.dat", "wall.dat", {}, "problem text", "wall.dat"},
        {"WALL.Q7P", "WALL.Q7P", {}, "project", "WALL.Q7P"},
        {"WALL.Q7P", "wall.dat", {}, "problem text", "wall.dat"},  // the text the update writes
        {"wall.dat", "WALL.OPT", {}, "options file", "WALL.OPT"},
        {"wall.dat", "FENTO.DES", {}, "desktop file", "FENTO.DES"},
        {"wall.dat", "DEFAULT.MTL", [](State& s) { s.Files.MaterialFileName = "DEFAULT.MTL"; },
         "material file", "DEFAULT.MTL"},
        {"wall.dat", "WALL.REC", [](State& s) { s.Flags.BatchRecordFile = "WALL.REC"; },
         "record file", "WALL.REC"},
        // The problem's own record, also in a run that does not record.
        {"wall.dat", "WALL.REC", {}, "record file", "WALL.REC"},
        {"wall.dat", "runs.rec", [this](State& s) { s.Files.RecordFileName = (folder / "runs.rec").string(); },
         "record file", "runs.rec"},
        {"wall.dat", "WALL.IJK", {}, "temperature field", "WALL.IJK"},
        {"wall.dat", "end.ijk",
         [this](State& s) { s.Flags.BatchOutTemperatureFile = (folder / "end.ijk").string(); },
         "temperature field", "end.ijk"},
        // The material file the program started with, whatever material file the project loads.
        {"WALL.Q7P", "DEFAULT.MTL",
         [](State& s) {
             s.Files.InitialMaterialFile = "DEFAULT.MTL";
             s.Files.MaterialFileName = "WALL.MTL";
         },
         "material file", "DEFAULT.MTL"},
        {"wall.dat", "steps.fun", [](State& s) { s.Files.FunctionFileName = "steps.fun"; },
         "function steps file", "steps.fun"},
        // The list that names the material file of every start, there or not yet.
        {"wall.dat", "Default_MTL_Filename.txt", {}, "default-material list", "Default_MTL_Filename.txt"},
        {"wall.dat", "default_mtl_filename.TXT",
         [this](State&) { Put("Default_MTL_Filename.txt", "DEFAULT.MTL\r\n"); }, "default-material list",
         "Default_MTL_Filename.txt"},
        {"wall.dat", "BatchLog.txt", [](State& s) { s.Flags.BatchMode = 1; }, "batch log",
         "BatchLog.txt"},
        // The same file under another name: a link, or the file appending finds in any case; a
        // new file whose name differs only in case would be read in place of the job's file.
        {"wall.dat", "report.txt", {}, "problem text", "wall.dat"},
        {"wall.dat", "wall.opt", [](State& s) { s.Solver.OutputFileAction = 1; }, "options file",
         "WALL.OPT"},
        {"wall.dat", "Wall.Opt", {}, "options file", "WALL.OPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        State state = Problem(c.problem, c.output);
        if (c.setup) c.setup(state);
        const std::string reason = OutputFileClash(state);
        EXPECT_EQ(reason.rfind(std::string("The output file ") + c.output + " is the " + c.role + " ", 0),
                  0u) << reason;
        EXPECT_NE(reason.find(std::string("/") + c.other + ":"), std::string::npos) << reason;
        EXPECT_TRUE(reason.ends_with("The calculation was not started.")) << reason;
    }
}

TEST_F(OutputFileGuard, LetsOtherFilesBeWritten) {
    struct Case {
        const char* output;
        bool writeToFile;
        int action;  // 0 rewrite, 1 append
    };
    const Case cases[] = {
        {"WALL.OUT", true, 0},
        {"WALL.OUT", true, 1},
        {"wall.dat", false, 0},  // nothing is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        State state = Problem("wall.dat", c.output);
        state.Solver.WriteToFile = c.writeToFile;
        state.Solver.OutputFileAction = static_cast<std::uint8_t>(c.action);
        state.Files.MaterialFileName = "DEFAULT.MTL";
        EXPECT_EQ(OutputFileClash(state), "");
    }
}

// The field ("y") and the record ("r") that a batch job writes at its close are checked as the
// output file is, each against the job's files of another kind.
TEST_F(OutputFileGuard, RefusesABatchFieldOrRecordThatIsOneOfTheJobsFiles) {
    Put("BatchLog.txt", "\r\nWALL.DAT S\r\n");
    Put("START.REC", "field");
    Put("WALL.REC", "record");
    fs::create_symlink("WALL.REC", folder / "end.rec");
    struct Case {
        const char* problem;
        const char* field;   // "y", in the folder; none when empty
        const char* record;  // "r"; none when empty
        const char* start;   // "x"; none when empty
        const char* written; // the file the message names first
        const char* role;
        const char* other;   // the job's file it names
    };
    const Case cases[] = {
        {"wall.dat", "wall.dat", "", "", "wall.dat", "problem text", "wall.dat"},
        {"WALL.Q7P", "WALL.Q7P", "", "", "WALL.Q7P", "project", "WALL.Q7P"},
        {"wall.dat", "WALL.OPT", "", "", "WALL.OPT", "options file", "WALL.OPT"},
        {"wall.dat", "FENTO.DES", "", "", "FENTO.DES", "desktop file", "FENTO.DES"},
        {"wall.dat", "DEFAULT.MTL", "", "", "DEFAULT.MTL", "material file", "DEFAULT.MTL"},
        {"wall.dat", "BatchLog.txt", "", "", "BatchLog.txt", "batch log", "BatchLog.txt"},
        {"wall.dat", "Default_MTL_Filename.txt", "", "", "Default_MTL_Filename.txt", "default-material list",
         "Default_MTL_Filename.txt"},
        // A name that differs only in case would be found in place of the job's file.
        {"wall.dat", "default.mtl", "", "", "default.mtl", "material file", "DEFAULT.MTL"},
        {"wall.dat", "Wall.Opt", "", "", "Wall.Opt", "options file", "WALL.OPT"},
        {"wall.dat", "./sub/../WALL.REC", "WALL.REC", "", "./sub/../WALL.REC", "record file", "WALL.REC"},
        {"wall.dat", "end.rec", "WALL.REC", "", "end.rec", "record file", "WALL.REC"},  // a link
        // The problem's own record in a job that does not record ("y" without "r").
        {"wall.dat", "WALL.REC", "", "", "WALL.REC", "record file", "WALL.REC"},
        {"wall.dat", "wall.rec", "", "", "wall.rec", "record file", "WALL.REC"},
        {"wall.dat", "end.ijk", "START.REC", "START.REC", "START.REC", "temperature field", "START.REC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.record);
        State state = Problem(c.problem, "WALL.OUT");
        state.Flags.BatchMode = 1;
        state.Files.InitialMaterialFile = "DEFAULT.MTL";
        if (*c.field) state.Flags.BatchOutTemperatureFile = (folder / c.field).string();
        if (*c.record) state.Flags.BatchRecordFile = c.record;
        if (*c.start) state.Flags.BatchInTemperatureFile = (folder / c.start).string();
        const std::string reason = BatchFileClash(state);
        const std::string written = (folder / c.written).string();
        const std::string kind = *c.field && written == (folder / c.field).string() ? "temperature field" : "record file";
        EXPECT_EQ(reason.rfind("The " + kind + " " + written + " is the " + c.role + " ", 0), 0u) << reason;
        EXPECT_NE(reason.find(std::string("/") + c.other + ":"), std::string::npos) << reason;
        EXPECT_TRUE(reason.ends_with("The calculation was not started.")) << reason;
    }
}

// A field may replace the job's other fields (a start field advanced in place, the problem's own
// field), and outside a batch job nothing is written at the close.
TEST_F(OutputFileGuard, LetsABatchJobWriteItsFieldsAndRecord) {
    Put("start.ijk", "field");
    struct Case {
        const char* field;
        const char* record;
        const char* start;  // "x"
        bool batch;
    };
    const Case cases[] = {
        {"WALL.IJK", "WALL.REC", "", true},
        {"start.ijk", "WALL.REC", "start.ijk", true},
        {"end.ijk", "", "", true},
        {"wall.dat", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        State state = Problem("wall.dat", "WALL.OUT");
        state.Flags.BatchMode = c.batch;
        state.Files.InitialMaterialFile = "DEFAULT.MTL";
        state.Flags.BatchOutTemperatureFile = (folder / c.field).string();
        state.Flags.BatchRecordFile = c.record;
        if (*c.start) state.Flags.BatchInTemperatureFile = (folder / c.start).string();
        EXPECT_EQ(BatchFileClash(state), "");
    }
}

// The output file, the field and the record are refused before the run when they are no file to
// write: a FIFO, socket, block device or folder, a loop of links, named with what it is. A
// character device is written in place ("y /dev/null" discards the field).
TEST_F(OutputFileGuard, RefusesToWriteWhatIsNoFileAndLetsADeviceBeWrittenInPlace) {
    fs::create_directory(folder / "FOLDER.IJK");
    ASSERT_EQ(::mkfifo((folder / "PIPE").c_str(), 0666), 0);
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    const bool device = ::mknod((folder / "SINK").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!device) std::printf("  the character device cases are skipped: no device can be made here\n");
    struct Case {
        const char* kind;  // "y", "r" or "output"
        const char* name;
        const char* why;   // empty: may be written
    };
    const Case cases[] = {
        {"y", "PIPE", "is a FIFO (named pipe), not a regular file"},
        {"r", "PIPE", "is a FIFO (named pipe), not a regular file"},
        {"output", "PIPE", "is a FIFO (named pipe), not a regular file"},
        {"y", "FOLDER.IJK", "is a folder, not a regular file"},
        {"y", "loop1", "is a symbolic link that leads round in a loop"},
        {"output", "loop2", "is a symbolic link that leads round in a loop"},
        {"y", "SINK", ""},
        {"r", "SINK", ""},
        {"output", "SINK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.name);
        if (std::string(c.name) == "SINK" && !device) continue;
        State state = Problem("wall.dat", "WALL.OUT");
        state.Flags.BatchMode = 1;
        const std::string kind = c.kind;
        std::string reason, what, named;
        if (kind == "output") {
            state.Files.OutputFileName = c.name;
            reason = OutputFileClash(state);
            what = "output file";
            named = c.name;
        } else {
            if (kind == "y") state.Flags.BatchOutTemperatureFile = (folder / c.name).string();
            if (kind == "r") state.Flags.BatchRecordFile = c.name;
            reason = BatchFileClash(state);
            what = kind == "y" ? "temperature field" : "record file";
            named = (folder / c.name).string();
        }
        if (!*c.why)
            EXPECT_EQ(reason, "");
        else
            EXPECT_EQ(reason, "The " + what + " " + named + " " + c.why + ". The calculation was not started.");
    }
}

}  // namespace
}  // namespace fento
