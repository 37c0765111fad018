/*
 * Buffers UTF-8 text as Windows-1252 bytes to one open file, keeping only the first write, flush
 * or close error, which Close reports and then clears nothing until the next Open.
 */
#include "core/results/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "platform/TextCodec.h"

namespace fento {

OutputFile::~OutputFile() { (void)Close(); }

platform::FileResult OutputFile::Open(const std::filesystem::path& path, bool append) {
    (void)Close();
    platform::FileResult opened;
    // Binary modes keep the CR LF that WriteLine adds from being translated.
    file_ = platform::OpenFileForWriting(path, append ? "ab" : "wb", opened);
    if (!file_) return opened;
    path_ = path;
    failed_ = false;
    error_.clear();
    return {};
}

void OutputFile::Write(std::string_view text) {
    // Skipping writes after a failure keeps error_ at the first error.
    if (!file_ || failed_) return;
    const std::string bytes = platform::Utf8ToCp1252(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        error_ = "Cannot write " + path_.string() + ": " + std::strerror(errno);
    }
}

void OutputFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

platform::FileResult OutputFile::Close() {
    if (!file_) return {};
    // A full disk often shows only when the buffer is flushed.
    if (std::fflush(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = "Cannot write " + path_.string() + ": " + std::strerror(errno);
    }
    if (std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = "Cannot close " + path_.string() + ": " + std::strerror(errno);
    }
    // The handle is dropped even when fclose fails, so a second Close returns success.
    file_ = nullptr;
    if (failed_) return platform::FileResult::Failure(error_);
    return {};
}

}  // namespace fento
