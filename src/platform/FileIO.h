#pragma once
// Files: whole-file reading, atomic saving (a temporary file in the same folder renamed over
// the target, so a failed save leaves the old file), and lookup of an existing file whatever
// the case of its name. Paths are UTF-8.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fento::platform {

// The outcome of a file operation: ok, or a message that says what failed.
struct FileResult {
    bool Ok = true;
    std::string Error;
    explicit operator bool() const { return Ok; }
    static FileResult Failure(std::string message) { return {false, std::move(message)}; }
};

// Reads a whole regular file. maxBytes guards against files too large for the purpose. A failure
// says which file and why: "wall.dat: cannot be read (Permission denied)"; a FIFO or a device is
// not read (never waited on): "SINK: cannot be read (it is not a regular file)".
// A symbolic link that another user put in a sticky world-writable folder is not followed (as
// for writing, below): "x.ijk: cannot be read (it is a symbolic link of another user ...)".
FileResult ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                         std::uintmax_t maxBytes = std::uintmax_t(1) << 34);

// As ReadFileBytes, the first byteCount bytes at most (fewer when the file is shorter), and the
// file's size.
FileResult ReadFileStart(const std::filesystem::path& path, std::uintmax_t byteCount, std::string& bytes,
                         std::uintmax_t& fileSize);

// Whether path could be read by ReadFileBytes (without reading it): ok, or the failure that
// ReadFileBytes would give. Tells a file that is there but no file to read (a FIFO, a device, a
// folder, a loop of links) from one that is not there ("No such file or directory").
FileResult CheckReadableFile(const std::filesystem::path& path);

// True when path names an existing file that is not to be written: one without any write
// permission bit (as a read-only attribute, whoever runs the program), or one the present user
// may not write.
bool IsWriteProtected(const std::filesystem::path& path);

// The rule every writer follows before it touches a file: a failure naming the file when it is
// write-protected (IsWriteProtected), else ok.
FileResult CheckNotWriteProtected(const std::filesystem::path& path);

// What a write of path reaches once the program has resolved its symbolic links itself, and
// whether it may be written. Target is path, or the file its links lead to (a link whose target
// is missing leads to where the target would be). A link in a sticky world-writable folder
// (/tmp) is followed only when it belongs to the folder's owner or to the present user, as the
// system's own protection of such links does; a loop of links is not followed at all. A
// character device (/dev/null) is written in place, never replaced; a FIFO, socket, block
// device or folder is not written. Refusal is empty when the file may be written, else why not,
// as words that follow the file's name: "is a FIFO (named pipe), not a regular file".
struct WriteTarget {
    std::filesystem::path Target;
    bool Device = false;  // a character device: written in place
    std::string Refusal;
};
WriteTarget ResolveWriteTarget(const std::filesystem::path& path);

// The rule every writer follows before it opens a file: a failure naming the file when its
// target is refused (ResolveWriteTarget) or write-protected (IsWriteProtected), else ok.
FileResult CheckWriteTarget(const std::filesystem::path& path);

// CheckWriteTarget, and whether the file can be made where it is to go: its folder is there and
// takes new files (the save's temporary file goes there), and its name is not too long. A
// failure names the file and why: "Cannot write nowhere/x.rec: its folder nowhere cannot be
// reached (No such file or directory)".
FileResult CheckCanBeWritten(const std::filesystem::path& path);

// Opens path with the stdio mode ("wb" to rewrite, "ab" to append) after CheckWriteTarget;
// null with result set to the reason when it cannot be written. The open never waits (a FIFO
// put in the file's place meanwhile is refused, not waited on); a regular file or a character
// device is opened.
std::FILE* OpenFileForWriting(const std::filesystem::path& path, const char* mode, FileResult& result);

// Writes bytes to path atomically. A write-protected target is left as it is and the save fails.
// A symbolic link stays a link: its target is replaced. A character device is written in place;
// a target refused by ResolveWriteTarget fails the save and stays as it is.
FileResult SaveFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A file written piece by piece and put in place by Commit; until then the old file stays.
// Destroying an uncommitted AtomicFile removes the temporary file.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileResult Open(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    // Appends bytes; a failure is remembered and reported by Commit.
    void Write(std::string_view bytes);
    // Flushes, syncs and renames over the target (a device: flushes and closes it).
    FileResult Commit();
    // Drops the temporary file; the target is left as it was.
    void Abandon();

private:
    std::filesystem::path target_, temporary_;
    std::FILE* file_ = nullptr;
    bool inPlace_ = false;  // a character device, written directly
    bool failed_ = false;
    std::string error_;
};

// An exclusive advisory lock on an existing file or folder, held until Release or destruction.
// Acquire waits until other holders have released it. A file that is replaced by renaming
// another over it is locked through its folder, which stays.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    FileResult Acquire(const std::filesystem::path& lockFile);
    void Release();

private:
    int fd_ = -1;
};

// An existing file named name in folder: the exact name first, else the only or first
// (in directory order sorted by name) entry whose name equals it without regard to case.
std::optional<std::filesystem::path> FindFileCaseInsensitive(const std::filesystem::path& folder,
                                                             std::string_view name);

// When folder holds an entry named name (exactly, else without regard to case) that is no file
// to read (a FIFO, a device, a folder, a loop of links, a file without read permission), why:
// "DEFAULT.MTL: cannot be read (it is not a regular file)", as ReadFileBytes says it; empty when
// there is no such entry or it can be read. For a reader whose FindFileCaseInsensitive found
// nothing, this tells "not there" from "there, but not to be read".
std::string UnreadableEntry(const std::filesystem::path& folder, std::string_view name);

// Comparison of two UTF-8 names without regard to case (Utf8ToUpper): "éTé.rec" is "ÉTÉ.REC".
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace fento::platform
