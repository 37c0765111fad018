#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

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

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

FileResult ReadFileBytes(const fs::path& path, std::string& bytes, std::uintmax_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FileResult::Failure(ReadError(path, std::strerror(errno)));
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (content.size() + got > maxBytes) {
            std::fclose(file);
            return FileResult::Failure(ReadError(path, "the file is too large"));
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

std::FILE* OpenFileForWriting(const fs::path& path, const char* mode, FileResult& result) {
    // Root could open a write-protected file; what the person protected stays as it is.
    result = CheckNotWriteProtected(path);
    if (!result) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) result = FileResult::Failure(SystemError("Cannot open", path));
    return file;
}

fs::path SaveTarget(const fs::path& path) {
    fs::path target = path;
    std::error_code ec;
    // As many links as the system itself follows; a loop ends there and fails at the write.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hop) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

FileResult AtomicFile::Open(const fs::path& requested) {
    Abandon();
    // The temporary file goes beside the file that is replaced: renaming it over a link would
    // put a plain file in the link's place.
    const fs::path path = SaveTarget(requested);
    target_ = path;
    // The rename would replace a write-protected file as if it were writable.
    if (FileResult allowed = CheckNotWriteProtected(path); !allowed) return allowed;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 20 && !file_; ++attempt) {
        temporary_ = folder / ("." + path.filename().string() + ".tmp" + std::to_string(random() % 1000000));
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
    failed_ = false;
    error_.clear();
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
    if (!failed_ && ::fsync(fileno(file_)) != 0) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (!failed_ && closeFailed) {
        failed_ = true;
        error_ = SystemError("Cannot write", target_);
    }
    if (!failed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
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
