#include "shell/batch/BatchLogFile.h"

#include <cstdio>
#include <string>

#include "platform/TextCodec.h"

namespace fento {

platform::FileResult AppendBatchLogLine(const std::filesystem::path& folder,
                                        std::string_view line) {
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(BatchLogName)
                                                      : folder / BatchLogName;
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
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed)
        return platform::FileResult::Failure("Could not write " + path.string());
    return {};
}

void BatchLogFile::AppendBatchLog(std::string_view line) {
    if (auto result = AppendBatchLogLine(folder_, line); !result)
        diagnostics_.MessageLine("ERROR: " + result.Error);
}

}  // namespace fento
