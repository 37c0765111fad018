#include "platform/FileIO.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fento::platform {

namespace fs = std::filesystem;

namespace {
std::string SystemError(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// "wall.dat: cannot be read (Permission denied)": the file and what was wrong with it.
std::string ReadError(const fs::path& path, const std::string& why) {
    return path.string() + ": cannot be read (" + why + ")";
}
}  // namespace

std::string UnreadableEntry(const fs::path& folder, std::string_view name) {
    const fs::path base = folder.empty() ? fs::path(".") : folder;
    fs::path entry = base / fs::path(std::string(name));
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0) {
        std::vector<fs::path> matches;
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
            if (EqualsIgnoringCase(it->path().filename().string(), name)) matches.push_back(it->path());
        if (matches.empty()) return {};
        std::sort(matches.begin(), matches.end());
        entry = matches.front();
    }
    if (folder.empty()) entry = entry.lexically_relative(base);
    const FileResult readable = CheckReadableFile(entry);
    return readable ? std::string() : readable.Error;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Upper-casing keeps the length of every name, so names of other lengths differ.
    return a.size() == b.size() && Utf8ToUpper(a) == Utf8ToUpper(b);
}

namespace {

// What a walk along a path's symbolic links found: the file they lead to (a link whose target is
// missing leads to where the target would be), and why they are not followed, as words that
// follow the path's name ("is a symbolic link that leads round in a loop"); empty when they are.
struct LinkWalk {
    fs::path Target;
    std::string Refusal;
};

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

LinkWalk FollowLinks(const fs::path& path) {
    LinkWalk walk;
    walk.Target = path;
    // As many links as the system itself follows; more is a loop.
    constexpr int MaxLinks = 40;
    for (int hop = 0; hop <= MaxLinks; ++hop) {
        struct stat status {};
        if (::lstat(walk.Target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return walk;
        const bool first = walk.Target == path;
        // A link that another user put in a folder everybody may write (/tmp) could send a
        // save onto any file the job may write, or a read onto a file the person never named:
        // the system's protection follows such a link only for the folder's owner or the link's
        // own, and so does the program, whether or not the system has that protection on.
        const fs::path folder = FolderOf(walk.Target);
        struct stat folderStatus {};
        if (::stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) &&
            (folderStatus.st_mode & S_IWOTH) && status.st_uid != folderStatus.st_uid &&
            status.st_uid != ::geteuid()) {
            walk.Refusal = (first ? std::string("is") : "leads through " + walk.Target.string() + ", which is") +
                           " a symbolic link of another user (uid " + std::to_string(status.st_uid) +
                           ") in the world-writable folder " + folder.string() +
                           "; such a link is followed only for the folder's owner or its own";
            return walk;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(walk.Target, ec);
        if (ec) {
            walk.Refusal = "is a symbolic link that cannot be read (" + ec.message() + ")";
            return walk;
        }
        walk.Target = next.is_absolute() ? next : folder / next;
    }
    walk.Refusal = "is a symbolic link that leads round in a loop";
    return walk;
}

// Opens a regular file for reading, never waiting (the open of a FIFO would wait for a writer,
// where no stop signal could end the job, and a device never ends); -1 with result set to the
// reason otherwise.
int OpenForReading(const fs::path& path, FileResult& result) {
    if (const LinkWalk walk = FollowLinks(path); !walk.Refusal.empty()) {
        // "it is a symbolic link ..." reads as the reason of the other refusals.
        result = FileResult::Failure(ReadError(path, "it " + walk.Refusal));
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result = FileResult::Failure(ReadError(path, std::strerror(errno)));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int statusErrno = errno;
        ::close(fd);
        if (S_ISDIR(status.st_mode)) {
            result = FileResult::Failure(ReadError(path, std::strerror(EISDIR)));
        } else {
            result = FileResult::Failure(
                ReadError(path, status.st_mode == 0 ? std::strerror(statusErrno) : "it is not a regular file"));
        }
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result = {};
    return fd;
}

// Reads up to maxBytes from fd (closed after); tooLarge when there is more.
FileResult ReadOpenFile(int fd, const fs::path& path, std::uintmax_t maxBytes, std::string& bytes, bool& tooLarge) {
    tooLarge = false;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int openErrno = errno;
        ::close(fd);
        return FileResult::Failure(ReadError(path, std::strerror(openErrno)));
    }
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (content.size() + got > maxBytes) {
            content.append(buffer, static_cast<std::size_t>(maxBytes - content.size()));
            tooLarge = true;
            break;
        }
        content.append(buffer, got);
    }
    const bool readError = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (readError) return FileResult::Failure(ReadError(path, std::strerror(readErrno)));
    bytes = std::move(content);
    return {};
}

}  // namespace

FileResult CheckReadableFile(const fs::path& path) {
    FileResult result;
    const int fd = OpenForReading(path, result);
    if (fd >= 0) ::close(fd);
    return result;
}

FileResult ReadFileBytes(const fs::path& path, std::string& bytes, std::uintmax_t maxBytes) {
    FileResult result;
    const int fd = OpenForReading(path, result);
    if (fd < 0) return result;
    std::string content;
    bool tooLarge = false;
    if (result = ReadOpenFile(fd, path, maxBytes, content, tooLarge); !result) return result;
    if (tooLarge) return FileResult::Failure(ReadError(path, "the file is too large"));
    bytes = std::move(content);
    return {};
}

FileResult ReadFileStart(const fs::path& path, std::uintmax_t byteCount, std::string& bytes,
                         std::uintmax_t& fileSize) {
    FileResult result;
    const int fd = OpenForReading(path, result);
    if (fd < 0) return result;
    struct stat status {};
    fileSize = ::fstat(fd, &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
    bool tooLarge = false;
    return ReadOpenFile(fd, path, byteCount, bytes, tooLarge);
}

AtomicFile::~AtomicFile() { Abandon(); }

bool IsWriteProtected(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;  // not there: a new file
    // No write bit at all is a write-protected file, also for a user whom the system would let
    // write anyway (root): a save must not replace what the person protected.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

FileResult CheckNotWriteProtected(const fs::path& path) {
    if (IsWriteProtected(path))
        return FileResult::Failure("Cannot write " + path.string() + ": the file is write-protected");
    return {};
}

namespace {

// Why a file of this type is not written, as words that follow its name; empty for a regular
// file or a character device.
std::string TypeRefusal(mode_t mode) {
    if (S_ISREG(mode) || S_ISCHR(mode)) return {};
    const char* kind = S_ISFIFO(mode)   ? "a FIFO (named pipe)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISDIR(mode)  ? "a folder"
                                        : "a special file";
    return std::string("is ") + kind + ", not a regular file";
}

// "." + name + ".tmp" + six digits fits within NAME_MAX.
constexpr std::size_t MaxTemporaryStem = NAME_MAX - 11;

FileResult Refused(const fs::path& path, const std::string& refusal) {
    return FileResult::Failure("Cannot write " + path.string() + ": it " + refusal);
}

}  // namespace

WriteTarget ResolveWriteTarget(const fs::path& path) {
    WriteTarget result;
    const LinkWalk walk = FollowLinks(path);
    result.Target = walk.Target;
    if (!walk.Refusal.empty()) {
        result.Refusal = walk.Refusal;
        return result;
    }
    struct stat status {};
    if (::lstat(result.Target.c_str(), &status) != 0) return result;  // a new file
    result.Device = S_ISCHR(status.st_mode);
    result.Refusal = TypeRefusal(status.st_mode);
    if (!result.Refusal.empty() && result.Target != path)
        result.Refusal = "leads to " + result.Target.string() + ", which " + result.Refusal;
    return result;
}

FileResult CheckWriteTarget(const fs::path& path) {
    const WriteTarget target = ResolveWriteTarget(path);
    if (!target.Refusal.empty()) return Refused(path, target.Refusal);
    return CheckNotWriteProtected(target.Target);
}

FileResult CheckCanBeWritten(const fs::path& path) {
    if (FileResult allowed = CheckWriteTarget(path); !allowed) return allowed;
    const WriteTarget target = ResolveWriteTarget(path);
    if (target.Device) return {};
    const auto cannot = [&path](const std::string& why) {
        return FileResult::Failure("Cannot write " + path.string() + ": " + why);
    };
    // A file is saved through a temporary file beside it, renamed over it: its folder must be
    // there and take new files, whether or not the file is.
    const fs::path folder = FolderOf(target.Target);
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0)
        return cannot("its folder " + folder.string() + " cannot be reached (" + std::strerror(errno) + ")");
    if (!S_ISDIR(folderStatus.st_mode)) return cannot(folder.string() + " is not a folder");
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return cannot("no file can be made in its folder " + folder.string() + " (" + std::strerror(errno) + ")");
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (target.Target.filename().string().size() > static_cast<std::size_t>(nameMax > 0 ? nameMax : NAME_MAX))
        return cannot(std::string(std::strerror(ENAMETOOLONG)) + " (more than " +
                      std::to_string(nameMax > 0 ? nameMax : NAME_MAX) + " bytes)");
    return {};
}

std::FILE* OpenFileForWriting(const fs::path& path, const char* mode, FileResult& result) {
    // Root could open a write-protected file; what the person protected stays as it is.
    result = CheckWriteTarget(path);
    if (!result) return nullptr;
    // The resolved file itself: a link put in its place meanwhile is not followed, and a FIFO
    // put there does not make the open wait for a reader.
    const fs::path target = ResolveWriteTarget(path).Target;
    const int flags = O_WRONLY | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (mode[0] == 'a' ? O_APPEND : O_TRUNC);
    const int fd = ::open(target.c_str(), flags, 0666);
    if (fd < 0) {
        result = FileResult::Failure(SystemError("Cannot open", path));
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !TypeRefusal(status.st_mode).empty()) {
        result = Refused(path, TypeRefusal(status.st_mode));
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        result = FileResult::Failure(SystemError("Cannot open", path));
        ::close(fd);
    }
    return file;
}

FileResult AtomicFile::Open(const fs::path& requested) {
    Abandon();
    // The temporary file goes beside the file that is replaced: renaming it over a link would
    // put a plain file in the link's place.
    const WriteTarget resolved = ResolveWriteTarget(requested);
    const fs::path path = resolved.Target;
    target_ = path;
    if (!resolved.Refusal.empty()) return Refused(requested, resolved.Refusal);
    // The rename would replace a write-protected file as if it were writable.
    if (FileResult allowed = CheckNotWriteProtected(path); !allowed) return allowed;
    failed_ = false;
    error_.clear();
    inPlace_ = resolved.Device;
    if (inPlace_) {
        // A device is written as a shell's redirection writes it: a file renamed over it would
        // take the place of /dev/null.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return FileResult::Failure(SystemError("Cannot write", path));
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || !(file_ = ::fdopen(fd, "wb"))) {
            ::close(fd);
            return FileResult::Failure("Cannot write " + path.string() + ": the device cannot be opened");
        }
        return {};
    }
    const fs::path folder = FolderOf(path);
    std::random_device random;
    for (int attempt = 0; attempt < 20 && !file_; ++attempt) {
        // The temporary name keeps within the longest name the folder takes, whatever the
        // length of the file's own.
        std::string stem = path.filename().string();
        if (stem.size() > MaxTemporaryStem) stem.resize(MaxTemporaryStem);
        temporary_ = folder / ("." + stem + ".tmp" + std::to_string(random() % 1000000));
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return FileResult::Failure(SystemError("Cannot write", path));
        }
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(temporary_.c_str());
            return FileResult::Failure(SystemError("Cannot write", path));
        }
    }
    if (!file_) return FileResult::Failure("Cannot create a temporary file for " + path.string());
    // Keep the permissions of the file being replaced.
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!ec && fs::exists(status)) fs::permissions(temporary_, status.permissions(), ec);
    return {};
}

void AtomicFile::Write(std::string_view bytes) {
    if (!file_ || failed_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
}

FileResult AtomicFile::Commit() {
    if (!file_) return FileResult::Failure("File " + target_.string() + " is not open");
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
    // A device has nothing to sync (/dev/null refuses it) and is not renamed over.
    if (!failed_ && !inPlace_ && ::fsync(fileno(file_)) != 0) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (!failed_ && closeFailed) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
    if (!failed_ && !inPlace_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
        error_ = SystemError("Cannot replace", target_);
    }
    if (failed_) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return FileResult::Failure(error_);
    }
    temporary_.clear();
    return {};
}

void AtomicFile::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

FileResult SaveFileAtomically(const fs::path& path, std::string_view bytes) {
    AtomicFile file;
    if (FileResult opened = file.Open(path); !opened) return opened;
    file.Write(bytes);
    return file.Commit();
}

FileLock::~FileLock() { Release(); }

FileResult FileLock::Acquire(const fs::path& lockFile) {
    Release();
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileResult::Failure(SystemError("Cannot lock", lockFile));
    int locked;
    do locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const FileResult failure = FileResult::Failure(SystemError("Cannot lock", lockFile));
        ::close(fd);
        return failure;
    }
    fd_ = fd;
    return {};
}

void FileLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::optional<fs::path> FindFileCaseInsensitive(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::path(".") : folder;
    const fs::path exact = base / fs::path(std::string(name));
    if (fs::is_regular_file(exact, ec)) return folder.empty() ? fs::path(std::string(name)) : exact;
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsIgnoringCase(entry, name) && it->is_regular_file(ec)) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return folder.empty() ? matches.front().filename() : matches.front();
}

}  // namespace fento::platform
