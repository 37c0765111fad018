#pragma once
// The paginator of the printed report: places the report's sections on A4 pages in
// millimetres. Every page has the title at its top and the footer ("Report generated …",
// the program label, "Page n of m") at its bottom; a text section is its caption and its
// fixed-pitch lines, wrapped at the page width and continued on the next page; a picture or
// the drawing is a box of fixed size that moves whole to the next page when it does not fit.
// Nothing is placed beyond the margins. The painter (in gui/) draws the items as they stand.

#include <string>
#include <vector>

#include "shell/report/ReportContent.h"

namespace fento {

// Page, margins and the measures of the fonts, mm.
struct ReportPageGeometry {
    double PageWidth = 210, PageHeight = 297;
    double MarginTop = 10, MarginBottom = 10, MarginLeft = 14, MarginRight = 14;
    double TitleLineHeight = 6;   // page header
    double LabelLineHeight = 5;   // captions and footer
    double MemoLineHeight = 4;    // fixed-pitch text
    double MemoCharWidth = 1.9;   // width of one fixed-pitch character
    double MemoIndent = 6;        // text lines start this far right of the captions
    double SectionGap = 3;        // between sections
};

enum class ReportFont { Title, Label, Memo };
enum class ReportItemKind { Text, Rule, Geometry, Picture3D, Picture2D };

struct ReportItem {
    ReportItemKind Kind = ReportItemKind::Text;
    double X = 0, Y = 0, Width = 0, Height = 0;  // mm from the page's top-left corner
    ReportFont Font = ReportFont::Memo;
    bool AlignRight = false;
    std::string Text;
};

struct ReportPage {
    std::vector<ReportItem> Items;
};

// The size of a picture as the report shows it: within 558 × 282 report pixels (1/96 inch),
// its aspect kept; width × height pixels of the picture. Zero for an empty picture.
struct PictureSize {
    double Width = 0, Height = 0;  // mm
};
PictureSize ReportPictureSize(int width, int height);

// The footer's left text, e.g. "Report generated 2026-12-14 01:40:00   FENTO version 6.03".
struct ReportStamp {
    std::string Generated;  // date and time
};

// Lays the report out. picture3D and picture2D are the pictures' pixel sizes (0 × 0 when the
// window has none).
std::vector<ReportPage> PaginateReport(const ReportContent& report, const ReportPageGeometry& page,
                                       const ReportStamp& stamp, PictureSize picture3D,
                                       PictureSize picture2D);

// Lines longer than columns characters broken into pieces of at most columns characters, at
// the last blank inside the limit where there is one (UTF-8 aware).
std::vector<std::string> WrapLine(const std::string& line, int columns);

}  // namespace fento
