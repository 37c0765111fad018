/*
 * Tests the helpers that build the system information text. Each helper is fed literal text in
 * place of live system files: memory sizes, meminfo and cpuinfo text, os-release text, date and
 * time formats, and the C locale. SystemFacts is also read from a test folder laid out as a file
 * system root, so its results don't depend on the machine.
 */
#include <gtest/gtest.h>

#include "shell/system/SystemFacts.h"

using namespace fento;

// Sizes up to 1048576 bytes show in KB with two decimals, and one byte more switches to MB. For
// example, 8192000000 / 1048576 = 7812.5 MB.
TEST(SystemInfo, MemorySizesInKilobytesUpToOneMegabyte) {
    const struct {
        std::uint64_t Bytes;
        const char* Text;
    } cases[] = {{0, "0.00 KB"}, {1536, "1.50 KB"}, {1048576, "1024.00 KB"},
                 {1048577, "1.00 MB"}, {8192000000ull, "7812.50 MB"}};
    for (const auto& c : cases) EXPECT_EQ(FormatMemorySize(c.Bytes), c.Text) << c.Bytes;
}

// kB figures are multiplied by 1024. Available physical memory is MemAvailable when present, else
// MemFree. The page-file figure adds SwapFree to that, e.g. 2000 + 750 = 2750 kB. A count too
// large for 64 bits saturates at the maximum, and empty text gives 0.
TEST(SystemInfo, MemoryFiguresFromMeminfo) {
    const MemoryFacts facts = MemoryFrom(
        "MemTotal:  8000 kB\nMemFree:  500 kB\nMemAvailable:  2000 kB\nSwapFree:  750 kB\n");
    EXPECT_EQ(facts.TotalPhysical, 8000u * 1024);
    EXPECT_EQ(facts.AvailablePhysical, 2000u * 1024);
    EXPECT_EQ(facts.AvailablePageFile, 2750u * 1024);

    const MemoryFacts old = MemoryFrom("MemTotal: 8000 kB\nMemFree: 500 kB\n");
    EXPECT_EQ(old.AvailablePhysical, 500u * 1024);
    EXPECT_EQ(old.AvailablePageFile, 500u * 1024);

    const MemoryFacts huge = MemoryFrom("MemTotal: 99999999999999999999999 kB\n");
    EXPECT_EQ(huge.TotalPhysical, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(MemoryFrom("").TotalPhysical, 0u);
}

// A model name gives the name plus the logical processor count. In the board case with count 1,
// the Hardware line is given alone. With neither line, the machine name is used with the count,
// and with nothing at all the text is "Unknown CPU " with its trailing space.
TEST(SystemInfo, ProcessorNameFromCpuinfo) {
    const struct {
        const char* Cpuinfo;
        const char* Machine;
        long Count;
        const char* Text;
    } cases[] = {
        {"processor\t: 0\nmodel name\t: AMD EPYC 7302\n", "x86_64", 16,
         "AMD EPYC 7302, 16 logical processors"},
        {"Processor\t: ARMv7 Processor rev 4 (v7l)\nHardware\t: BCM2835\n", "armv7l", 1, "BCM2835"},
        {"processor\t: 0\nBogoMIPS\t: 50.00\n", "aarch64", 4, "aarch64, 4 logical processors"},
        {"", "", 0, "Unknown CPU "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorTextFrom(c.Cpuinfo, c.Machine, c.Count), c.Text) << c.Cpuinfo;
}

// PRETTY_NAME, without its quotes, is added in parentheses. Without os-release text, only the
// system name and release are given.
TEST(SystemInfo, OperatingSystemWithTheDistributionName) {
    EXPECT_EQ(OSTextFrom("Linux", "6.1.0-13-amd64", "NAME=Debian\nPRETTY_NAME=\"Debian 12\"\n"),
              "Linux, version 6.1.0-13-amd64 (Debian 12)");
    EXPECT_EQ(OSTextFrom("Linux", "5.15.0", ""), "Linux, version 5.15.0");
}

// The facts come from fixed files under the test data folder rather than the running machine. The
// page-file figure follows the same available-plus-swap rule as MemoryFrom.
TEST(SystemInfo, ReadsFromTheFileSystemRoot) {
    const SystemFacts info(FENTO_TEST_DATA_DIR "/sysinfo");
    EXPECT_EQ(info.ProcessorText().rfind("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", 0), 0u);
    EXPECT_NE(info.OSText().find(", version "), std::string::npos);
    EXPECT_NE(info.OSText().find("(Debian GNU/Linux 12 (bookworm))"), std::string::npos);
    EXPECT_EQ(info.TotalPhysicalMemory(), 8000000ull * 1024);
    EXPECT_EQ(info.AvailablePhysicalMemory(), 2000000ull * 1024);
    EXPECT_EQ(info.AvailablePageFile(), 2750000ull * 1024);
}

// The separator is the literal text between the first two conversions, and a multi-byte sequence
// is kept whole. A format with a single conversion such as %F, or an empty one, gives no
// separator.
TEST(SystemInfo, SeparatorOfADateOrTimeFormat) {
    const struct {
        const char* Format;
        const char* Separator;
    } cases[] = {{"%m/%d/%y", "/"}, {"%d.%m.%Y", "."}, {"%Y-%m-%d", "-"}, {"%H:%M:%S", ":"},
                 {"%Ey\xE5\xB9\xB4%m", "\xE5\xB9\xB4"}, {"%F", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(SeparatorOfFormat(c.Format), c.Separator) << c.Format;
}

// The C locale gives "." as decimal point, no thousands separator, "/" and ":" as separators and
// Sunday as first day. An unknown locale name makes ReadLocaleFacts return false. SysInfoMemoLines
// puts the current folder on the line after its heading.
TEST(SystemInfo, LocaleSettingsOfTheCLocale) {
    LocaleFacts facts;
    ASSERT_TRUE(ReadLocaleFacts("C", facts));
    EXPECT_EQ(facts.DecimalPoint, ".");
    EXPECT_EQ(facts.ThousandsSeparator, "");
    EXPECT_EQ(facts.DateSeparator, "/");
    EXPECT_EQ(facts.TimeSeparator, ":");
    EXPECT_EQ(facts.FirstDayOfWeek, "Sunday");
    EXPECT_FALSE(ReadLocaleFacts("xx_NOWHERE.UTF-8", facts));

    const auto lines = SysInfoMemoLines(facts, "/home/user/problems");
    EXPECT_EQ(lines[2], "Decimal point is .");
    EXPECT_EQ(lines[7], "First day of week is called  Sunday");
    EXPECT_EQ(lines[8], "Current dir:");
    EXPECT_EQ(lines[9], "/home/user/problems");
}
