#pragma once
// Facts about the machine for support questions: operating system, processor, memory and the
// person's locale settings, read from the Linux sources (/proc, uname, sysconf, /etc/os-release
// and the locale named by the environment). Each reader has a pure form over the source text so
// that it can be checked without the machine.

#include <cstdint>
#include <string>
#include <vector>

namespace fento {

// Memory figures in bytes.
struct MemoryFacts {
    std::uint64_t TotalPhysical = 0;
    std::uint64_t AvailablePhysical = 0;
    std::uint64_t AvailablePageFile = 0;  // memory that can still be committed: RAM and swap
};

// Locale settings as the system information window lists them (UTF-8).
struct LocaleFacts {
    std::string Country, Language;  // English names
    std::string DecimalPoint, ThousandsSeparator, CurrencySymbol;  // first character each
    std::string DateSeparator, TimeSeparator;                       // first character each
    std::string FirstDayOfWeek;  // the weekday's name in the locale
};

class SystemFacts {
public:
    // Reads the operating system and the processor once (from the machine, or from a folder that
    // stands for the file-system root, for tests).
    explicit SystemFacts(const std::string& root = "/");

    void ReadOSVersion();
    void ReadProcessor();

    const std::string& OSText() const { return osText_; }
    const std::string& ProcessorText() const { return processorText_; }
    // Read each time they are asked for, as the figures change.
    std::uint64_t TotalPhysicalMemory() const { return ReadMemory().TotalPhysical; }
    std::uint64_t AvailablePhysicalMemory() const { return ReadMemory().AvailablePhysical; }
    std::uint64_t AvailablePageFile() const { return ReadMemory().AvailablePageFile; }

private:
    MemoryFacts ReadMemory() const;

    std::string root_, osText_, processorText_;
};

// "<system>, version <release>", then " (" + the distribution's PRETTY_NAME + ")" when
// osRelease names one.
std::string OSTextFrom(const std::string& system, const std::string& release,
                       const std::string& osRelease);

// The processor's name from /proc/cpuinfo ("model name", else "Hardware", "cpu model",
// "Processor" or "cpu"), else machine; followed by ", " + n + " logical processors" when n > 1.
std::string ProcessorTextFrom(const std::string& cpuinfo, const std::string& machine,
                              long logicalProcessors);

// The figures of /proc/meminfo; values that are missing count as 0 (free memory stands in for
// a missing MemAvailable).
MemoryFacts MemoryFrom(const std::string& meminfo);

// "%.2f KB" of bytes / 1024 up to 1048576 bytes, else "%.2f MB" of bytes / 1048576.
std::string FormatMemorySize(std::uint64_t bytes);

// The settings of the locale that the environment names (the C locale when it names none that
// is installed).
LocaleFacts ReadLocaleFacts();
// The settings of a named locale; false when it is not installed.
bool ReadLocaleFacts(const std::string& localeName, LocaleFacts& facts);

// The first separator character of a date or time format such as "%d.%m.%Y" ("." here).
std::string SeparatorOfFormat(const std::string& format);

// The memo of the system information window.
std::vector<std::string> SysInfoMemoLines(const LocaleFacts& locale, const std::string& currentDir);

}  // namespace fento
