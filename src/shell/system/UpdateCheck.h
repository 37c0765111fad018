#pragma once
// The update check: the address of the update folder, the update information file and its
// verdict, the check of a downloaded package and where it is saved. Downloads themselves are
// done by the window; everything it fetches passes through here before it is used.
//
// The update information file (Windows-1252 text, one item per line):
//   line 1   not read
//   line 2   the available version, a decimal number with '.' (e.g. 6.04)
//   line 3   the package's file name (blanks around it removed)
//   line 4…  text for the person; a line "sha256=" + 64 hexadecimal digits gives the package's
//            SHA-256 and is not shown. When the version is not newer, only the text from the
//            first line that holds '#' on is shown.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/State.h"
#include "platform/FileIO.h"

namespace fento {

inline constexpr const char* UpdateInfoFileName = "UpdateInfo.txt";
inline constexpr double ThisVersion = 6.03;
inline constexpr double NewerThan = 6.0301;  // a file version above this is newer
inline constexpr std::size_t MaxUpdateInfoBytes = 64 * 1024;
inline constexpr std::uint64_t MaxPackageBytes = 512ull * 1024 * 1024;
inline constexpr std::size_t MinPackageBytes = 101;  // 100 bytes or less is not a package
inline constexpr const char* WrongPackageText = "Wrong version file received.";

// The update folder's address, checked: HTTPS only, no user name or password, no query or
// fragment. allowLoopbackHttp lets plain HTTP to 127.0.0.1 through (tests only).
struct UpdateAddress {
    bool Ok = false;
    std::string Folder;  // with a trailing '/'
    std::string Host;
    std::string Error;
};
UpdateAddress CheckUpdateFolderAddress(std::string_view text, bool allowLoopbackHttp);

// Whether the main window may offer the check at start-up: an address is set and valid, and
// neither a batch run nor a calculation is going on.
bool OfferUpdateCheckAtStartup(const UpdateAddress& address, const SharedFlags& flags);

enum class UpdateVerdict { None, NotNewer, Newer };

struct UpdateInfo {
    UpdateVerdict Verdict = UpdateVerdict::None;  // None: the file could not be read
    double Version = 0;
    std::string PackageName;             // as given, trimmed
    bool PackageNameSafe = false;        // a bare file name of safe characters
    std::string Sha256;                  // lower-case hex, empty when not given or malformed
    std::vector<std::string> MemoLines;  // what the update window shows (UTF-8)
    // A newer version whose package can be fetched and checked.
    bool CanDownload() const {
        return Verdict == UpdateVerdict::Newer && PackageNameSafe && !Sha256.empty();
    }
};
UpdateInfo ReadUpdateInfo(std::string_view fileBytes);

// A name made only of letters, digits, '.', '_' and '-', not starting with '.', at most 100
// characters: it can only name a file in the chosen folder.
bool IsSafePackageName(std::string_view name);

// Empty when bytes are a package that matches sha256Hex; otherwise the reason it is refused.
std::string CheckPackage(std::string_view bytes, std::string_view sha256Hex);

// Writes a checked package atomically as folder/name; savedPath is the real path written.
platform::FileResult SaveUpdatePackage(const std::filesystem::path& folder, const std::string& name,
                                       std::string_view bytes, std::filesystem::path& savedPath);

// Memo lines of the steps of the check and the download.
std::vector<std::string> ConnectingLines(const std::string& host);
std::vector<std::string> DownloadingLines(const std::string& host, const std::string& package);
std::vector<std::string> DownloadedLines(const std::string& package, const std::string& folder);

}  // namespace fento
