/*
 * Checks the update folder's address, reads the update information file and decides whether it
 * offers a newer version, then checks and saves a downloaded package. The window calls
 * CheckUpdateFolderAddress first and uses its Folder and Host. It passes the fetched info file to
 * ReadUpdateInfo, whose MemoLines it shows and whose CanDownload gates the download. It then
 * passes the package bytes to CheckPackage and only then to SaveUpdatePackage. The Connecting,
 * Downloading and Downloaded line lists fill the memo between these steps. Nothing here touches
 * the network or keeps state between calls.
 */
#include "shell/system/UpdateCheck.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "platform/Sha256.h"
#include "platform/TextCodec.h"
#include "platform/TextLines.h"

namespace fento {

namespace {

// Casts to unsigned char first, because std::tolower is undefined for negative char values such as
// bytes above 127.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// '@' and ':' are not host characters, so an authority such as "user:pw@host" is refused at the
// port check or here.
bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// '?' and '#' are left out, so an address with a query or a fragment is refused.
bool IsPathCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("/-._~%!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

// A "sha256=" line: its digest in lower case, or empty when it is malformed.
std::string DigestOfLine(std::string_view line) {
    // Skips the 7 characters of "sha256=" (any case, as IsDigestLine checked) and trims again, so
    // "SHA256= AB…" is accepted and lower-cased.
    const std::string value = Lower(Trim(line.substr(7)));
    if (value.size() != 64) return {};
    if (!std::all_of(value.begin(), value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return {};
    return value;
}

// rfind at position 0 is a starts-with test; it is done on the trimmed, lower-cased line.
bool IsDigestLine(std::string_view line) { return Lower(Trim(line)).rfind("sha256=", 0) == 0; }

}  // namespace

UpdateAddress CheckUpdateFolderAddress(std::string_view text, bool allowLoopbackHttp) {
    UpdateAddress address;
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        address.Error = "No address of an update folder is set.";
        return address;
    }
    const std::string lower = Lower(trimmed);
    std::size_t authorityStart = 0;
    bool plainHttp = false;
    if (lower.rfind("https://", 0) == 0) {
        authorityStart = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        authorityStart = 7;
        plainHttp = true;
    } else {
        address.Error = "The update address must start with https://.";
        return address;
    }
    std::string rest(trimmed.substr(authorityStart));
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string host = authority;
    // The last ':' separates the port, which must be 1 to 65535 with no sign; the sign check runs
    // only after TryParseInt succeeds.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        const std::string port = authority.substr(colon + 1);
        int number = 0;
        if (!TryParseInt(port, number) || number < 1 || number > 65535 || port[0] == '+' || port[0] == '-') {
            address.Error = "The update address has an invalid port.";
            return address;
        }
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter) ||
        !std::all_of(path.begin(), path.end(), IsPathCharacter)) {
        address.Error = "The update address is not a plain web address.";
        return address;
    }
    if (plainHttp && !(allowLoopbackHttp && host == "127.0.0.1")) {
        address.Error = "The update address must start with https://.";
        return address;
    }
    // A missing path became "/" above, so path is never empty here; the trailing '/' lets callers
    // append a file name directly.
    if (path.back() != '/') path += '/';
    address.Ok = true;
    address.Host = Lower(host);
    address.Folder = std::string(trimmed.substr(0, authorityStart)) + authority + path;
    return address;
}

bool OfferUpdateCheckAtStartup(const UpdateAddress& address, const SharedFlags& flags) {
    return address.Ok && !flags.BatchMode && !flags.CalculationRunning;
}

// Allows no '/' or '\\', and a leading '.' is refused, which excludes ".", ".." and hidden names.
bool IsSafePackageName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

UpdateInfo ReadUpdateInfo(std::string_view fileBytes) {
    UpdateInfo info;
    // The file is read as Windows-1252 and converted to UTF-8 before splitting.
    std::vector<std::string> lines = platform::SplitLines(platform::Cp1252ToUtf8(fileBytes));
    info.MemoLines = lines;  // what stays when the file cannot be read
    double version = 0;
    if (lines.size() < 3 || !TryParseReal(Trim(lines[1]), version)) return info;

    info.Version = version;
    info.PackageName = std::string(Trim(lines[2]));
    info.PackageNameSafe = IsSafePackageName(info.PackageName);
    lines.erase(lines.begin(), lines.begin() + 3);
    std::vector<std::string> text;
    for (const std::string& line : lines) {
        // The first well-formed digest line wins: a malformed one leaves Sha256 empty, so the next
        // one is tried. All digest lines are kept out of the text.
        if (IsDigestLine(line)) {
            if (info.Sha256.empty()) info.Sha256 = DigestOfLine(Trim(line));
        } else {
            text.push_back(line);
        }
    }

    // The negated test also treats a NaN version as not newer. NewerThan lies above ThisVersion,
    // so a file giving 6.03 is not newer while 6.04 is.
    if (!(version > NewerThan)) {
        info.Verdict = UpdateVerdict::NotNewer;
        const auto marked = std::find_if(text.begin(), text.end(), [](const std::string& line) {
            return line.find('#') != std::string::npos;
        });
        // With no '#' line the memo ends up empty and no banner is added.
        info.MemoLines.assign(marked, text.end());
        if (marked != text.end())
            info.MemoLines.insert(info.MemoLines.begin(),
                                  {"", " - Current version: " + FormatValue(ThisVersion, true),
                                   " - You have the most recent version", ""});
        return info;
    }

    info.Verdict = UpdateVerdict::Newer;
    info.MemoLines = {"", " - Newer version exists",
                      " - Your version: " + FormatValue(ThisVersion, false),
                      " - Available version: " + FormatValue(version, false),
                      " - File to download: " + info.PackageName};
    // The text after these lines is shown in full here, with no '#' filtering.
    if (!info.PackageNameSafe)
        info.MemoLines.push_back(" - The file name is not a plain file name; it cannot be downloaded.");
    else if (info.Sha256.empty())
        info.MemoLines.push_back(" - The update information gives no checksum; the file cannot be downloaded.");
    info.MemoLines.insert(info.MemoLines.end(), text.begin(), text.end());
    return info;
}

// The size limits are checked before hashing. 100 bytes or fewer gets WrongPackageText. An empty
// or wrong-length digest is refused, never compared.
std::string CheckPackage(std::string_view bytes, std::string_view sha256Hex) {
    if (bytes.size() < MinPackageBytes) return WrongPackageText;
    if (bytes.size() > MaxPackageBytes) return "The downloaded file is too large.";
    if (sha256Hex.size() != 64 || platform::Sha256Hex(bytes) != Lower(sha256Hex))
        return "The downloaded file does not match its checksum; it was not saved.";
    return {};
}

platform::FileResult SaveUpdatePackage(const std::filesystem::path& folder, const std::string& name,
                                       std::string_view bytes, std::filesystem::path& savedPath) {
    // The name is checked again here, so a caller that skipped CanDownload still cannot write
    // outside the folder.
    if (!IsSafePackageName(name)) return platform::FileResult::Failure("Not a plain file name: " + name);
    std::error_code error;
    // canonical resolves links and fails for a folder that does not exist, so target lies in the
    // real folder.
    const std::filesystem::path realFolder = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(realFolder, error))
        return platform::FileResult::Failure("Folder not found: " + folder.string());
    const std::filesystem::path target = realFolder / name;
    platform::FileResult result = platform::SaveFileAtomically(target, bytes);
    // savedPath is left untouched when the write fails.
    if (result) savedPath = target;
    return result;
}

// Each list starts with an empty line so that steps appended to the memo stay apart.
std::vector<std::string> ConnectingLines(const std::string& host) {
    return {"", " - Connecting to " + host + "..."};
}

std::vector<std::string> DownloadingLines(const std::string& host, const std::string& package) {
    return {"", " - Connecting to " + host, " - Downloading file " + package, " - Please wait..."};
}

std::vector<std::string> DownloadedLines(const std::string& package, const std::string& folder) {
    return {"",
            " - File downloaded: " + package,
            " - To directory: " + folder,
            "",
            " - Quit FENTO and extract the new files.",
            " - Replace the old files with the new ones."};
}

}  // namespace fento
