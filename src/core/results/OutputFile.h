#pragma once
// The run's text output file: Windows-1252 bytes with CR LF line ends, written line by line
// while a run goes on. Texts handed in are UTF-8. The first write error is remembered and
// reported by Close; the file is closed at the latest when the object is destroyed.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileIO.h"

namespace fento {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    // A copy of the program state does not own the open file: copies start closed.
    OutputFile(const OutputFile&) {}
    OutputFile& operator=(const OutputFile&) { return *this; }

    // Opens path for writing from the start (append false) or at its end (append true).
    platform::FileResult Open(const std::filesystem::path& path, bool append);
    bool IsOpen() const { return file_ != nullptr; }

    // Text without a line end.
    void Write(std::string_view text);
    // Text followed by CR LF.
    void WriteLine(std::string_view text);

    // Flushes and closes; fails when any write since Open failed. Closing a closed file is ok.
    platform::FileResult Close();

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace fento
