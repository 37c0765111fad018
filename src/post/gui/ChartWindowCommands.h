#pragma once
// What the post-processor windows share: menu items named for their commands; and the File
// commands of the two chart windows (record chart, curve along a line): save as SVG, print
// preview on a white panel, page setup.

#include <QColor>
#include <QPageLayout>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPainter;
class QRectF;
class QWidget;

namespace fento {
struct State;
}

class QChart;

namespace fento::gui {

// A colour 0x00BBGGRR as Qt's.
inline QColor FromBgr(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The chart windows' background: with bluePanel a gradient from white at the top to blue at the
// bottom, else white; the plot area is white either way.
void PaintChartBackground(QChart& chart, bool bluePanel);

// A menu item with the object name the window's tests and commands find it by.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                     bool checked = false);

// Asks for a file name in the start folder and writes view there as an SVG picture (".svg" added
// when the name has no such extension).
void SaveWidgetAsSvg(QWidget& owner, QWidget& view, State& state);

// Paints view scaled to fit into page (device pixels of painter's device), keeping its
// proportions, at the top of the page and centred across it.
void PaintWidgetOnPage(QPainter& painter, QWidget& view, const QRectF& page);

// Shows the print preview of view, scaled to the page. Before the preview, whitePanel(true) gives the chart a white
// panel for paper; whitePanel(false) puts the window's own panel back afterwards.
void PreviewWidgetPrint(QWidget& owner, QWidget& view, State& state, QPageLayout::Orientation orientation,
                        const std::function<void(bool)>& whitePanel);

// The page setup dialog.
void RunPageSetup(QWidget& owner, State& state);

}  // namespace fento::gui
