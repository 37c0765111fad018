/*
 * Gathers text about the operating system, processor, memory and locale for a system-information
 * display. Files such as os-release, cpuinfo and meminfo are read beneath the root directory given
 * to SystemFacts. The parsing is done by free functions (OSTextFrom, ProcessorTextFrom,
 * MemoryFrom) that take the file text, so they work on any contents passed in. The OS and
 * processor texts are read once, at construction; memory is read afresh on each ReadMemory call.
 * Locale facts come from a locale object built from the environment, never from the program's own
 * locale.
 */
#include "shell/system/SystemFacts.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "core/NumberText.h"
#include "platform/FileIO.h"

namespace fento {

namespace {

// A small text file of the system, empty when it cannot be read.
std::string ReadSystemFile(const std::string& root, const char* path) {
    std::string bytes;
    // A limit of 1 MiB (1u << 20 bytes) is passed to the read. Any failure gives an empty text,
    // which every parser here treats as having no fields.
    if (!platform::ReadFileBytes(std::filesystem::path(root) / path, bytes, 1u << 20)) return {};
    return bytes;
}

// The value after "key" and a colon (or "=") on the first line that starts with key.
std::string FieldValue(const std::string& text, const std::string& key, char separator) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines without the separator are skipped. The key is compared after trimming, so a line
        // "MemTotal:  2048 kB" matches the key "MemTotal" and gives "2048 kB".
        const auto cut = line.find(separator);
        if (cut == std::string::npos) continue;
        if (Trim(std::string_view(line).substr(0, cut)) != key) continue;
        return std::string(Trim(std::string_view(line).substr(cut + 1)));
    }
    return {};
}

std::string Unquoted(std::string value) {
    // Removes only a matching pair of outer quotes: "My OS 1" becomes My OS 1, while a value
    // starting with ' and ending with " is kept as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// A "<number> kB" value of /proc/meminfo in bytes, saturated rather than wrapped.
std::uint64_t KilobyteField(const std::string& meminfo, const std::string& key, bool& present) {
    const std::string value = FieldValue(meminfo, key, ':');
    present = !value.empty();
    std::uint64_t kilobytes = 0;
    // Reads digits up to the first non-digit, so "16314028 kB" gives 16314028.
    for (const char c : value) {
        if (c < '0' || c > '9') break;
        // Stops before kilobytes * 10 + 9 could wrap, and saturates instead.
        if (kilobytes > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
            kilobytes = std::numeric_limits<std::uint64_t>::max();
            break;
        }
        kilobytes = kilobytes * 10 + std::uint64_t(c - '0');
    }
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    // The multiplication by 1024 saturates in the same way; for example, 2048 kB gives 2097152
    // bytes.
    return kilobytes > Max / 1024 ? Max : kilobytes * 1024;
}

// The first character of a UTF-8 text (all its bytes).
std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return {};
    std::size_t length = 1;
    // Continuation bytes have 10 as their top bits (masked with 0xC0 they equal 0x80), so this
    // takes the lead byte and every continuation byte after it.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

LocaleFacts FactsOfLocale(locale_t locale) {
    LocaleFacts facts;
    facts.Country = nl_langinfo_l(_NL_IDENTIFICATION_TERRITORY, locale);
    facts.Language = nl_langinfo_l(_NL_IDENTIFICATION_LANGUAGE, locale);
    facts.DecimalPoint = FirstCharacter(nl_langinfo_l(RADIXCHAR, locale));
    facts.ThousandsSeparator = FirstCharacter(nl_langinfo_l(THOUSEP, locale));
    // The currency text starts with a sign that says where the symbol stands.
    std::string currency = nl_langinfo_l(CRNCYSTR, locale);
    if (!currency.empty() && (currency[0] == '-' || currency[0] == '+' || currency[0] == '.'))
        currency.erase(0, 1);
    facts.CurrencySymbol = FirstCharacter(currency);
    facts.DateSeparator = SeparatorOfFormat(nl_langinfo_l(D_FMT, locale));
    facts.TimeSeparator = SeparatorOfFormat(nl_langinfo_l(T_FMT, locale));
    // The week's first day: counted from Sunday 1997-11-30 or Monday 1997-12-01 as the locale
    // says, 1 standing for that day.
    const auto weekStart = static_cast<unsigned>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale)));
    // This item's value is a small number read through the returned pointer.
    const int firstWeekday = *nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale);
    const int base = weekStart == 19971201u ? 1 : 0;
    // Example: with a Monday base (1) and a first weekday of 1, (1+1-1)%7 gives 1, Monday; with a
    // Sunday base (0) and 1, it gives 0, Sunday. The added 7 keeps the result between 0 and 6.
    const int day = ((base + firstWeekday - 1) % 7 + 7) % 7;  // 0 Sunday
    // DAY_1 is Sunday's full name, so adding day gives the locale's name for the first day of the
    // week.
    facts.FirstDayOfWeek = nl_langinfo_l(static_cast<nl_item>(DAY_1 + day), locale);
    return facts;
}

}  // namespace

SystemFacts::SystemFacts(const std::string& root) : root_(root) {
    // Both texts are fixed for the object's lifetime; memory is not read here because it changes.
    ReadOSVersion();
    ReadProcessor();
}

void SystemFacts::ReadOSVersion() {
    utsname names{};
    // If uname fails, the system stays "Linux" and the release stays empty.
    std::string system = "Linux", release;
    if (uname(&names) == 0) {
        system = names.sysname;
        release = names.release;
    }
    std::string osRelease = ReadSystemFile(root_, "etc/os-release");
    // The os-release file under etc is preferred; the one under usr/lib is the fallback.
    if (osRelease.empty()) osRelease = ReadSystemFile(root_, "usr/lib/os-release");
    osText_ = OSTextFrom(system, release, osRelease);
}

void SystemFacts::ReadProcessor() {
    utsname names{};
    const std::string machine = uname(&names) == 0 ? names.machine : "";
    // The processor count is shown only when it is above 1, so a sysconf error (-1) adds nothing
    // to the text.
    processorText_ = ProcessorTextFrom(ReadSystemFile(root_, "proc/cpuinfo"), machine,
                                       sysconf(_SC_NPROCESSORS_ONLN));
}

MemoryFacts SystemFacts::ReadMemory() const {
    MemoryFacts facts = MemoryFrom(ReadSystemFile(root_, "proc/meminfo"));
    // When meminfo gives no total, the total is the page count times the page size from sysconf,
    // and only when both are positive.
    if (facts.TotalPhysical == 0) {
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0) facts.TotalPhysical = std::uint64_t(pages) * pageSize;
    }
    return facts;
}

std::string OSTextFrom(const std::string& system, const std::string& release,
                       const std::string& osRelease) {
    // Example: system "Linux", release "6.1" and PRETTY_NAME "X 12" give "Linux, version 6.1 (X
    // 12)".
    std::string text = system + ", version " + release;
    const std::string pretty = Unquoted(FieldValue(osRelease, "PRETTY_NAME", '='));
    if (!pretty.empty()) text += " (" + pretty + ")";
    return text;
}

std::string ProcessorTextFrom(const std::string& cpuinfo, const std::string& machine,
                              long logicalProcessors) {
    std::string name;
    // Keys are tried in this order, and the first one with a non-empty value wins.
    for (const char* key : {"model name", "Hardware", "cpu model", "Processor", "cpu"}) {
        name = FieldValue(cpuinfo, key, ':');
        if (!name.empty()) break;
    }
    if (name.empty()) name = machine.empty() ? "Unknown CPU " : machine;
    // Example: no name in cpuinfo, machine "x86_64" and 8 processors give "x86_64, 8 logical
    // processors".
    if (logicalProcessors > 1)
        name += ", " + std::to_string(logicalProcessors) + " logical processors";
    return name;
}

MemoryFacts MemoryFrom(const std::string& meminfo) {
    MemoryFacts facts;
    bool present = false, availablePresent = false;
    facts.TotalPhysical = KilobyteField(meminfo, "MemTotal", present);
    facts.AvailablePhysical = KilobyteField(meminfo, "MemAvailable", availablePresent);
    // When MemAvailable is missing, MemFree stands in for it.
    if (!availablePresent) facts.AvailablePhysical = KilobyteField(meminfo, "MemFree", present);
    const std::uint64_t swapFree = KilobyteField(meminfo, "SwapFree", present);
    // Adds free swap to the available memory. If the sum wraps around, it comes out below the
    // first term, and the maximum is returned instead.
    facts.AvailablePageFile = facts.AvailablePhysical + swapFree < facts.AvailablePhysical
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : facts.AvailablePhysical + swapFree;
    return facts;
}

std::string FormatMemorySize(std::uint64_t bytes) {
    char buffer[64];
    // Sizes up to exactly 1 MiB are shown in KB and larger ones in MB: 1048576 gives "1024.00 KB"
    // and 1048577 gives "1.00 MB".
    if (bytes <= 1048576)
        std::snprintf(buffer, sizeof buffer, "%.2f KB", double(bytes) / 1024);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f MB", double(bytes) / 1048576);
    return buffer;
}

std::string SeparatorOfFormat(const std::string& format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Skips conversions such as %d or %Ey and takes the first other character. For example,
        // "%d.%m.%y" gives "." and "%H:%M:%S" gives ":".
        if (format[i] == '%') {
            ++i;  // the conversion letter, after an optional E or O modifier
            if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
            continue;
        }
        return FirstCharacter(format.substr(i));
    }
    // A format made only of conversions gives an empty separator.
    return {};
}

bool ReadLocaleFacts(const std::string& localeName, LocaleFacts& facts) {
    locale_t locale = newlocale(LC_ALL_MASK, localeName.c_str(), locale_t(nullptr));
    // A locale name that cannot be built gives false and leaves facts untouched.
    if (locale == locale_t(nullptr)) return false;
    facts = FactsOfLocale(locale);
    // Freed only after the facts are copied into strings, because the texts from nl_langinfo_l
    // belong to this locale object.
    freelocale(locale);
    return true;
}

LocaleFacts ReadLocaleFacts() {
    LocaleFacts facts;
    // "" takes the locale that LC_ALL, LC_* and LANG name, without touching the program's own.
    if (!ReadLocaleFacts("", facts)) ReadLocaleFacts("C", facts);
    return facts;
}

std::vector<std::string> SysInfoMemoLines(const LocaleFacts& locale,
                                          const std::string& currentDir) {
    // Ten lines in a fixed order: eight locale facts, then the label "Current dir:" and the
    // directory on a line of its own.
    return {"Country = " + locale.Country,
            "Language is " + locale.Language,
            "Decimal point is " + locale.DecimalPoint,
            "Thousands Separator is " + locale.ThousandsSeparator,
            "Currency Symbol is " + locale.CurrencySymbol,
            "Date field separator is " + locale.DateSeparator,
            "Time field separator is " + locale.TimeSeparator,
            "First day of week is called  " + locale.FirstDayOfWeek,
            "Current dir:",
            currentDir};
}

}  // namespace fento
