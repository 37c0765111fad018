#include "shell/batch/BatchLogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>

#include "platform/TextCodec.h"

namespace fento {

platform::FileResult AppendBatchLogLine(const std::filesystem::path& folder,
                                        std::string_view line) {
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(BatchLogName)
                                                      : folder / BatchLogName;
    // Lines are appended to a file only: a device would swallow them, and a FIFO would hold the
    // job until someone reads it, where no stop signal could end it.
    if (const platform::WriteTarget target = platform::ResolveWriteTarget(path); target.Device)
        return platform::FileResult::Failure("Cannot write " + path.string() +
                                             ": it is a character device, not a regular file");
    platform::FileResult opened;
    std::FILE* file = platform::OpenFileForWriting(path, "ab", opened);
    if (file == nullptr) return opened;
    // A message of several lines keeps the file's CR LF line ends.
    std::string bytes;
    for (const char c : platform::Utf8ToCp1252(line)) {
        if (c == '\r') continue;
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    bytes += "\r\n";
    // Unbuffered, so that nothing of a failed line is left in a buffer for the close to write.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // A line that does not fit (a full disk) is taken back whole: the log ends with its last
    // complete line, never with part of one.
    const bool sized = std::fseek(file, 0, SEEK_END) == 0;
    const long before = sized ? std::ftell(file) : -1;
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    // Why it failed ("No space left on device"), before anything else sets errno.
    int failure = !written || !flushed ? errno : 0;
    if ((!written || !flushed) && before >= 0) {
        std::clearerr(file);
        if (ftruncate(fileno(file), static_cast<off_t>(before)) != 0) {
            // Nothing more can be done: the failure is reported below.
        }
    }
    const bool closed = std::fclose(file) == 0;
    if (closed == false && failure == 0) failure = errno;
    if (!written || !flushed || !closed)
        return platform::FileResult::Failure("Could not write " + path.string() +
                                             (failure != 0 ? std::string(": ") + std::strerror(failure) : ""));
    return {};
}

void BatchLogFile::AppendBatchLog(std::string_view line) {
    if (auto result = AppendBatchLogLine(folder_, line); !result)
        diagnostics_.MessageLine("ERROR: " + result.Error);
}

}  // namespace fento
