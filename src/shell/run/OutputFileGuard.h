#pragma once
// The output file must never be one of the files a run reads or writes besides it: writing it
// from the start would replace the problem text, the project, the options or another file of
// the job with the run's report. The same holds for the field and the record a batch job writes
// at its close. Before a run opens its output file, each is compared with the job's files as
// the file system sees it: the same file under another path (a symbolic link, a
// hard link, "./" or "..") is the same file.

#include <filesystem>
#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

// A file of the job and what it is to the job ("problem text", "options file", ...).
struct JobFile {
    std::string Role;
    std::filesystem::path Path;
};

// The files the job reads or writes besides its output file, as their readers and writers
// find them: the problem text, the project, the options file, the desktop file, the material
// files (the problem's and the one in force at start-up), the record files (the recorder's, the
// job's and the problem's own), the temperature fields, the function-steps file and, in a batch
// run, the batch log. Files without a name are left out.
std::vector<JobFile> JobFiles(const State& state);

// True when a and b name the same file: the same existing file, the same place once links and
// "." and ".." are resolved, or names in one folder that differ only in case.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// In a batch job: the reason the field named by "y" or the record named by "r" must not be
// written, naming both files, when it is one of JobFiles of another kind, or naming it and
// what it is when it is no file to write (platform::ResolveWriteTarget: a FIFO, socket, block
// device, folder, a loop of links, a link of another user in a world-writable folder), or
// naming it and why it cannot be made (platform::CheckCanBeWritten: write-protected, its folder
// missing or read-only, its name too long); empty otherwise. Both are written at the close,
// after the run: they are checked before it starts.
std::string BatchFileClash(const State& state);

// With "Write to file": the reason the output file must not be written, naming both files, when
// it is one of JobFiles, or naming it and what it is, as for the field; empty otherwise.
std::string OutputFileClash(const State& state);

}  // namespace fento
