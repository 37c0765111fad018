#include "shell/run/OutputFileGuard.h"

#include "core/results/RunReport.h"
#include "platform/FileIO.h"
#include "shell/batch/BatchLogFile.h"
#include "shell/settings/DefaultMaterialList.h"
#include "shell/settings/DesktopFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace fs = std::filesystem;

namespace {

// The place a path names once links and "." and ".." are resolved, as far as it exists.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// A material file named without a folder is looked for in the start folder and then, as a
// project's material file is, beside the problem.
fs::path MaterialFilePath(const FileNames& files, const std::string& fileName) {
    const fs::path name(fileName);
    if (name.has_parent_path()) return name;
    const fs::path startDir(files.StartDir);
    if (auto found = platform::FindFileCaseInsensitive(startDir, fileName)) return *found;
    if (auto found = platform::FindFileCaseInsensitive(ProblemFolder(files), fileName)) return *found;
    return startDir / name;
}

// The reason the file that the run or job (writer) writes at path must not be written: the
// first of the job's files, other than those of the role it has itself, that it is.
std::string WrittenFileClash(const State& state, const std::string& what, const std::string& name,
                             const fs::path& path, const std::string& ownRole, const char* writer) {
    for (const JobFile& file : JobFiles(state))
        if (file.Role != ownRole && SameFile(path, file.Path))
            return "The " + what + " " + name + " is the " + file.Role + " " + file.Path.string() +
                   ": the " + writer + " would write over it. The calculation was not started.";
    return {};
}

// The reason the file that the run or job writes at path must not be written for what it is: a
// FIFO, socket, block device or folder, a loop of links, or a link another user put in a
// world-writable folder. A device is written in place, so "y /dev/null" discards the field.
std::string WriteTargetRefusal(const std::string& what, const std::string& name, const fs::path& path) {
    const platform::WriteTarget target = platform::ResolveWriteTarget(path);
    if (target.Refusal.empty()) return {};
    return "The " + what + " " + name + " " + target.Refusal + ". The calculation was not started.";
}

// The reason the file that the job writes at its close cannot be made there (write-protected,
// a folder that is missing or takes no files, a name too long): found before the run, not after
// it.
std::string NotWritable(const std::string& what, const std::string& name, const fs::path& path) {
    const platform::FileResult writable = platform::CheckCanBeWritten(path);
    if (writable) return {};
    const std::string prefix = "Cannot write " + path.string() + ": ";
    const std::string why =
        writable.Error.starts_with(prefix) ? writable.Error.substr(prefix.size()) : writable.Error;
    return "The " + what + " " + name + " cannot be written: " + why + ". The calculation was not started.";
}

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error) && !error) return true;
    const fs::path placeA = Resolved(a);
    const fs::path placeB = Resolved(b);
    if (placeA == placeB) return true;
    // The program finds its files whatever the case of their names, and an exact name first: a
    // file written beside one of the job's under a name that differs only in case would be read
    // in its place from the next start on.
    return placeA.parent_path() == placeB.parent_path() &&
           platform::EqualsIgnoringCase(placeA.filename().string(), placeB.filename().string());
}

std::vector<JobFile> JobFiles(const State& state) {
    const FileNames& files = state.Files;
    const SharedFlags& flags = state.Flags;
    std::vector<JobFile> job;
    const auto add = [&job](const char* role, const fs::path& path) {
        if (!path.empty()) job.push_back({role, path});
    };
    const bool project = UpperExtension(files.CurrentFileName) == ".Q7P";
    add(project ? "project" : "problem text", fs::path(files.CurrentFileName));
    add("problem text", EditorFilePath(files));
    add("project", CompanionFile(files, ".Q7P"));
    add("options file", CompanionFile(files, ".OPT"));
    const fs::path startDir(files.StartDir);
    add("desktop file", startDir / DesktopFileName);
    if (auto desktop = platform::FindFileCaseInsensitive(startDir, DesktopFileName))
        add("desktop file", *desktop);
    if (!files.MaterialFileName.empty()) add("material file", MaterialFilePath(files, files.MaterialFileName));
    // The material file in force at start-up stays the person's list whatever the problem loads.
    if (!files.InitialMaterialFile.empty())
        add("material file", MaterialFilePath(files, files.InitialMaterialFile));
    // The list that names the material file every start loads.
    add("default-material list", startDir / DefaultMaterialListName);
    if (auto list = platform::FindFileCaseInsensitive(startDir, DefaultMaterialListName))
        add("default-material list", *list);
    add("record file", fs::path(files.RecordFileName));
    // The problem's own record, which a later job's "r" extends, whether or not this job records.
    add("record file", CompanionFile(files, ".REC"));
    if (!flags.BatchRecordFile.empty())
        add("record file", ResolveInProblemFolder(files, flags.BatchRecordFile));
    add("temperature field", CompanionFile(files, ".IJK"));
    add("temperature field", fs::path(flags.BatchInTemperatureFile));
    add("temperature field", fs::path(flags.BatchOutTemperatureFile));
    if (!files.FunctionFileName.empty())
        add("function steps file", ResolveInProblemFolder(files, files.FunctionFileName));
    if (flags.BatchMode) add("batch log", ProblemFolder(files) / BatchLogName);
    return job;
}

std::string OutputFileClash(const State& state) {
    if (!state.Solver.WriteToFile) return {};
    const fs::path path = OutputFilePath(state);
    if (std::string clash = WrittenFileClash(state, "output file", state.Files.OutputFileName, path, {}, "run");
        !clash.empty())
        return clash;
    return WriteTargetRefusal("output file", state.Files.OutputFileName, path);
}

std::string BatchFileClash(const State& state) {
    const SharedFlags& flags = state.Flags;
    if (!flags.BatchMode) return {};
    // A field may replace another field (a start field advanced in place, the problem's own
    // field); a record another record.
    if (!flags.BatchOutTemperatureFile.empty()) {
        const std::string& field = flags.BatchOutTemperatureFile;
        std::string clash = WrittenFileClash(state, "temperature field", field, fs::path(field), "temperature field",
                                             "job");
        if (clash.empty()) clash = WriteTargetRefusal("temperature field", field, fs::path(field));
        if (clash.empty()) clash = NotWritable("temperature field", field, fs::path(field));
        if (!clash.empty()) return clash;
    }
    if (!flags.BatchRecordFile.empty()) {
        const fs::path record = ResolveInProblemFolder(state.Files, flags.BatchRecordFile);
        std::string clash = WrittenFileClash(state, "record file", record.string(), record, "record file", "job");
        if (clash.empty()) clash = WriteTargetRefusal("record file", record.string(), record);
        if (clash.empty()) clash = NotWritable("record file", record.string(), record);
        return clash;
    }
    return {};
}

}  // namespace fento
