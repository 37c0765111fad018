/*
 * Lays the report's sections out on pages: PaginateReport feeds each section in order to a
 * Paginator, which wraps text to the memo column count, moves a caption with its first line or box
 * to a new page when they do not fit, and shrinks boxes larger than the body. Finish runs last,
 * once every page exists, so it can stamp each page with title, rules and a "Page n of count"
 * footer.
 */
#include "shell/report/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace fento {

namespace {

// Report pixels are 1/96 inch and an inch is 25.4 mm, so one pixel is about 0.265 mm.
constexpr double MmPerReportPixel = 25.4 / 96;
constexpr double PictureBoxWidth = 558, PictureBoxHeight = 282;  // report pixels

// The code points of a UTF-8 text, each as its bytes.
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone sets the length; continuation or stray bytes count as one point
        // each, and a sequence cut short at the end is clipped.
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        length = std::min(length, text.size() - i);
        points.push_back(text.substr(i, length));
        i += length;
    }
    return points;
}

std::string Join(const std::vector<std::string>& points, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += points[i];
    return text;
}

// Places sections from top to bottom, opening pages as they fill.
class Paginator {
public:
    Paginator(const ReportPageGeometry& page) : page_(page) {
        top_ = page.MarginTop + page.TitleLineHeight + 2;
        bottom_ = page.PageHeight - page.MarginBottom - page.LabelLineHeight - 2;
        width_ = page.PageWidth - page.MarginLeft - page.MarginRight;
        // With a width of 180, an indent of 10 and a character width of 2 this gives 85 columns; a
        // narrow page still gets 8.
        columns_ = std::max(8, static_cast<int>((width_ - page.MemoIndent) / page.MemoCharWidth));
        NewPage();
    }

    double Body() const { return bottom_ - top_; }
    double Width() const { return width_; }

    void Text(const ReportSection& section) {
        std::vector<std::string> lines;
        for (const std::string& line : section.Lines)
            for (std::string& piece : WrapLine(line, columns_)) lines.push_back(std::move(piece));
        // The caption and the first wrapped line must fit together, so a caption is never left
        // alone at the foot of a page.
        const double first = page_.LabelLineHeight + (lines.empty() ? 0 : page_.MemoLineHeight);
        if (y_ + first > bottom_) NewPage();
        Caption(section.Caption);
        for (const std::string& line : lines) {
            if (y_ + page_.MemoLineHeight > bottom_) NewPage();
            // An empty line adds no item but still takes its height, which keeps the blank lines
            // of the text.
            if (!line.empty())
                Add({ReportItemKind::Text, page_.MarginLeft + page_.MemoIndent, y_, width_ - page_.MemoIndent,
                     page_.MemoLineHeight, ReportFont::Memo, false, line});
            y_ += page_.MemoLineHeight;
        }
        y_ += page_.SectionGap;
    }

    // A caption and a box of width × height mm, centred; moved whole to a new page when it
    // does not fit, and made smaller when it is larger than a page.
    void Box(ReportItemKind kind, const std::string& caption, double width, double height, bool newPage) {
        // Scaling keeps the aspect ratio: a 180 × 300 box with a limit of 200 becomes 120 × 200;
        // the width step then catches a box still wider than the body.
        const double limit = Body() - page_.LabelLineHeight;
        if (height > limit) {
            width *= limit / height;
            height = limit;
        }
        if (width > width_) {
            height *= width_ / width;
            width = width_;
        }
        // Empty means nothing has been placed below top_, so a requested break on a fresh page
        // adds no blank page.
        if ((newPage && !Empty()) || y_ + page_.LabelLineHeight + height > bottom_) NewPage();
        Caption(caption);
        Add({kind, page_.MarginLeft + (width_ - width) / 2, y_, width, height, ReportFont::Memo, false, {}});
        y_ += height + page_.SectionGap;
    }

    // Title, rules and footer on every page.
    std::vector<ReportPage> Finish(const ReportContent& report, const ReportStamp& stamp) {
        // Runs after all sections are placed, since the footer needs the page count; the
        // constructor opened the first page, so count is at least 1.
        const int count = static_cast<int>(pages_.size());
        const double footer = page_.PageHeight - page_.MarginBottom - page_.LabelLineHeight;
        for (int n = 0; n < count; ++n) {
            std::vector<ReportItem>& items = pages_[n].Items;
            items.push_back({ReportItemKind::Text, page_.MarginLeft, page_.MarginTop, width_, page_.TitleLineHeight,
                             ReportFont::Title, false, report.Title});
            items.push_back({ReportItemKind::Rule, page_.MarginLeft, page_.MarginTop + page_.TitleLineHeight + 1,
                             width_, 0, ReportFont::Label, false, {}});
            items.push_back({ReportItemKind::Rule, page_.MarginLeft, footer - 1, width_, 0, ReportFont::Label, false, {}});
            items.push_back({ReportItemKind::Text, page_.MarginLeft, footer, width_ * 0.75, page_.LabelLineHeight,
                             ReportFont::Label, false,
                             "Report generated " + stamp.Generated + "   " + report.FooterLabel});
            items.push_back({ReportItemKind::Text, page_.MarginLeft + width_ * 0.75, footer, width_ * 0.25,
                             page_.LabelLineHeight, ReportFont::Label, true,
                             "Page " + std::to_string(n + 1) + " of " + std::to_string(count)});
        }
        return std::move(pages_);
    }

private:
    bool Empty() const { return y_ <= top_; }
    void NewPage() {
        pages_.emplace_back();
        y_ = top_;
    }
    void Add(ReportItem item) { pages_.back().Items.push_back(std::move(item)); }
    void Caption(const std::string& caption) {
        if (caption.empty()) return;
        Add({ReportItemKind::Text, page_.MarginLeft, y_, width_, page_.LabelLineHeight, ReportFont::Label, false,
             caption});
        y_ += page_.LabelLineHeight;
    }

    // Held by reference: the geometry must outlive the paginator, as it does inside
    // PaginateReport.
    const ReportPageGeometry& page_;
    std::vector<ReportPage> pages_;
    double top_ = 0, bottom_ = 0, width_ = 0, y_ = 0;
    int columns_ = 80;
};

}  // namespace

PictureSize ReportPictureSize(int width, int height) {
    // A missing or degenerate picture gets size zero, which PaginateReport then skips.
    if (width <= 0 || height <= 0) return {};
    // The picture is scaled into the picture box keeping its shape: 1116 × 282 gives scale 0.5, so
    // 558 × 141 report pixels, about 147.6 × 37.3 mm.
    const double scale = std::min(PictureBoxWidth / width, PictureBoxHeight / height);
    return {width * scale * MmPerReportPixel, height * scale * MmPerReportPixel};
}

std::vector<std::string> WrapLine(const std::string& line, int columns) {
    const std::vector<std::string> points = CodePoints(line);
    columns = std::max(columns, 1);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (points.size() - start > static_cast<std::size_t>(columns)) {
        std::size_t end = start + columns;
        std::size_t blank = end;
        while (blank > start && points[blank] != " ") --blank;
        if (blank > start) end = blank;
        std::size_t last = end;
        while (last > start + 1 && points[last - 1] == " ") --last;
        pieces.push_back(Join(points, start, last));
        start = end;
        while (start < points.size() && points[start] == " ") ++start;
    }
    // The remainder is always added, so an empty line yields one empty piece.
    pieces.push_back(Join(points, start, points.size()));
    return pieces;
}

std::vector<ReportPage> PaginateReport(const ReportContent& report, const ReportPageGeometry& page,
                                       const ReportStamp& stamp, PictureSize picture3D,
                                       PictureSize picture2D) {
    Paginator paginator(page);
    for (const ReportSection& section : report.Sections) {
        switch (section.Kind) {
            case ReportSectionKind::Text: paginator.Text(section); break;
            case ReportSectionKind::Geometry:
                // Geometry takes the full body width; Box shrinks it only when it is taller than
                // the page allows.
                paginator.Box(ReportItemKind::Geometry, section.Caption, paginator.Width(),
                              section.Height * MmPerReportPixel, section.NewPage);
                break;
            case ReportSectionKind::Picture3D:
            case ReportSectionKind::Picture2D: {
                const bool solid = section.Kind == ReportSectionKind::Picture3D;
                const PictureSize size = solid ? picture3D : picture2D;
                // A picture with no size is dropped, caption and all; pictures never force a new
                // page.
                if (size.Width <= 0 || size.Height <= 0) break;
                paginator.Box(solid ? ReportItemKind::Picture3D : ReportItemKind::Picture2D, section.Caption,
                              size.Width, size.Height, false);
                break;
            }
        }
    }
    return paginator.Finish(report, stamp);
}

}  // namespace fento
