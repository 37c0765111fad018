#include "core/files/ClimateImport.h"

#include <cmath>
#include <string>

#include "core/solver/FunctionSteps.h"
#include "core/Helpers.h"
#include "core/NumberText.h"
#include "platform/FileIO.h"

namespace fento {

namespace {

// Reads a text file the way the climate layouts are laid out: fixed-column fields within a
// line, and free-format numbers that may run across line ends.
class ClimateReader {
public:
    explicit ClimateReader(std::string_view text) : text_(text) {}

    bool Eof() const { return position_ >= text_.size(); }

    // Passes over the rest of the line and its line end (CR LF, LF or CR).
    void SkipLine() {
        while (!Eof() && !AtLineEnd()) ++position_;
        if (Eof()) return;
        if (text_[position_++] == '\r' && !Eof() && text_[position_] == '\n') ++position_;
    }

    // The next count characters of the line, fewer at its end.
    std::string_view Chars(int count) {
        const std::size_t start = position_;
        for (; count > 0 && !Eof() && !AtLineEnd(); --count) ++position_;
        return text_.substr(start, position_ - start);
    }

    bool FixedReal(int count, double& value) { return TryParseReal(Trim(Chars(count)), value); }
    bool FixedInt(int count, int& value) { return TryParseInt(Trim(Chars(count)), value); }

    // The next free-format number; blanks, tabs and line ends separate numbers. Past the end
    // of the text a number reads as 0.
    bool Free(double& value) {
        while (!Eof() && IsSeparator(text_[position_])) ++position_;
        value = 0;
        if (Eof()) return true;
        const std::size_t start = position_;
        while (!Eof() && !IsSeparator(text_[position_])) ++position_;
        return TryParseReal(text_.substr(start, position_ - start), value);
    }

    bool FreeInt(int& value) {
        double number = 0;
        if (!Free(number) || number != std::trunc(number) || std::fabs(number) > 2147483647.0)
            return false;
        value = static_cast<int>(number);
        return true;
    }

    // Reads count free-format numbers into values[0..count-1].
    bool FreeNumbers(double* values, int count) {
        for (int n = 0; n < count; ++n)
            if (!Free(values[n])) return false;
        return true;
    }

private:
    bool AtLineEnd() const { return text_[position_] == '\r' || text_[position_] == '\n'; }
    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view text_;
    std::size_t position_ = 0;
};

// Day of the year counted from 0, in a year of 365 days; false for a month outside 1..12.
bool DayOfYear(int day, int month, int& dayOfYear) {
    static constexpr int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12) return false;
    dayOfYear = day - 1 + daysBefore[month - 1];
    return true;
}

std::string HourText(int hour) { return std::to_string(hour) + "h"; }
std::string DayHourText(int day, int hour) { return std::to_string(day) + "d" + HourText(hour); }

// One record: its time text and value, or nothing to add.
struct ClimateRecord {
    bool Add = true;
    std::string Time;
    float Value = 0;
};

class ClimateParser {
public:
    ClimateParser(std::string_view text, ClimateLayout layout) : reader_(text), layout_(layout) {}

    void ReadHeader() {
        if (layout_ == ClimateLayout::Trnsys)
            for (int n = 0; n < 2 && !reader_.Eof(); ++n) reader_.SkipLine();
        if (layout_ == ClimateLayout::Tmy2 && !reader_.Eof()) reader_.SkipLine();
        if (layout_ == ClimateLayout::Match) hourCounter_ = 1;
    }

    bool Eof() const { return reader_.Eof(); }

    bool ReadRecord(ClimateRecord& record) {
        bool ok = false;
        switch (layout_) {
        case ClimateLayout::Trnsys: ok = ReadTrnsys(record); break;
        case ClimateLayout::MeteonormStandard: ok = ReadMeteonorm(record); break;
        case ClimateLayout::Helios: ok = ReadHelios(record); break;
        case ClimateLayout::Doe: ok = ReadDoe(record); break;
        case ClimateLayout::Tmy2: ok = ReadTmy2(record); break;
        case ClimateLayout::Suncode: ok = ReadTenths(8, record); break;
        case ClimateLayout::Match: ok = ReadTenths(4, record); break;
        }
        firstRecord_ = false;
        return ok;
    }

private:
    // The time text of TRNSYS and TMY2: the hour alone on the first day of the year.
    static bool YearHourText(int day, int month, int hour, std::string& text) {
        int dayOfYear = 0;
        if (!DayOfYear(day, month, dayOfYear)) return false;
        text = dayOfYear == 0 ? HourText(hour) : DayHourText(dayOfYear, hour);
        return true;
    }

    bool ReadTrnsys(ClimateRecord& record) {
        int day = 0, month = 0, hour = 0;
        double numbers[3];
        if (!reader_.FixedInt(3, day) || !reader_.FixedInt(3, month) || !reader_.FixedInt(3, hour) ||
            !reader_.FreeNumbers(numbers, 3))
            return false;
        reader_.SkipLine();
        record.Value = ToSingle(numbers[2]);
        return YearHourText(day, month, hour, record.Time);
    }

    // Ten numbers that may run across line ends; the rest of a line is not passed over.
    bool ReadMeteonorm(ClimateRecord& record) {
        double ignored[5];
        int hour = 0;
        double temperature = 0;
        if (!reader_.FreeNumbers(ignored, 3) || !reader_.FreeInt(hour) ||
            !reader_.FreeNumbers(ignored, 5) || !reader_.Free(temperature))
            return false;
        record.Add = firstRecord_ || hour > 0;
        record.Time = HourText(hour);
        record.Value = ToSingle(temperature);
        return true;
    }

    bool ReadHelios(ClimateRecord& record) {
        double ignored[8];
        int day = 0, hour = 0;
        double temperature = 0;
        if (!reader_.FreeNumbers(ignored, 1) || !reader_.FreeInt(day) ||
            !reader_.FreeNumbers(ignored, 2) || !reader_.FreeInt(hour) ||
            !reader_.FreeNumbers(ignored, 8) || !reader_.Free(temperature))
            return false;
        reader_.SkipLine();
        record.Add = firstRecord_ || hour > 0;
        record.Time = DayHourText(day, hour);
        record.Value = ToSingle(temperature);
        return true;
    }

    bool ReadDoe(ClimateRecord& record) {
        double fahrenheit = 0;
        int month = 0, day = 0, hour = 0, dayOfYear = 0;
        reader_.Chars(5);
        if (!reader_.FixedReal(4, fahrenheit)) return false;
        reader_.Chars(64);
        if (!reader_.FixedInt(2, month) || !reader_.FixedInt(2, day) || !reader_.FixedInt(2, hour))
            return false;
        reader_.SkipLine();
        if (!DayOfYear(day, month, dayOfYear)) return false;
        record.Time = DayHourText(dayOfYear, hour);
        record.Value = ToSingle((fahrenheit - 32) * 0.5555555555555556);
        return true;
    }

    bool ReadTmy2(ClimateRecord& record) {
        int month = 0, day = 0, hour = 0;
        double tenths = 0;
        reader_.Chars(3);
        if (!reader_.FixedInt(2, month) || !reader_.FixedInt(2, day) || !reader_.FixedInt(2, hour))
            return false;
        reader_.Chars(58);
        if (!reader_.FixedReal(4, tenths)) return false;
        reader_.SkipLine();
        record.Value = ToSingle(tenths / 10);
        return YearHourText(day, month, hour, record.Time);
    }

    // SUNCODE and MATCH: a temperature in tenths after `skipped` characters, hour by counting.
    bool ReadTenths(int skipped, ClimateRecord& record) {
        double tenths = 0;
        reader_.Chars(skipped);
        if (!reader_.FixedReal(4, tenths)) return false;
        reader_.SkipLine();
        record.Value = ToSingle(tenths / 10);
        if (layout_ == ClimateLayout::Suncode) {
            ++hourCounter_;
            record.Time = HourText(hourCounter_);
        } else {
            record.Time = HourText(hourCounter_);
            hourCounter_ += 4;
        }
        return true;
    }

    ClimateReader reader_;
    ClimateLayout layout_;
    bool firstRecord_ = true;
    int hourCounter_ = 0;
};

}  // namespace

bool ParseClimateText(std::string_view text, ClimateLayout layout, std::vector<std::string>& lines,
                      const ClimateProgress& progress) {
    ClimateParser parser(text, layout);
    parser.ReadHeader();
    long long lineCount = 0;
    while (!parser.Eof()) {
        ++lineCount;
        ClimateRecord record;
        if (!parser.ReadRecord(record)) return false;
        if (record.Add) lines.push_back(record.Time + "\t" + FormatValue(record.Value, true));
        if (progress && lineCount % 100 == 0)
            progress(static_cast<int>(std::nearbyint(static_cast<double>(lineCount) * 100 / 8760)));
    }
    return true;
}

bool ImportClimateFile(const std::filesystem::path& path, ClimateLayout layout,
                       std::vector<std::string>& lines, platform::Diagnostics& diagnostics,
                       const ClimateProgress& progress) {
    std::string bytes;
    // Hourly records of many years stay far below 1 GiB.
    if (!platform::ReadFileBytes(path, bytes, std::uintmax_t(1) << 30)) {
        diagnostics.Notify(platform::MessageKind::Information, "Error reading file " + path.string());
        return false;
    }
    lines.clear();
    if (ParseClimateText(bytes, layout, lines, progress)) return true;
    diagnostics.Notify(platform::MessageKind::Information, "Error in file!");
    return false;
}

}  // namespace fento
