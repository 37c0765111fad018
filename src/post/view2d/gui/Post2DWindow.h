#pragma once
// The 2-D post-processor window: one plane cut through the model coloured by material,
// temperature or heat flux, with isotherms, heat-flow arrows, outlines, mesh and numbering,
// the point readout of the upper tool panel, the temperature legend, the cut dialog and the
// isotherm and arrow dialogs; printing, the print preview frame and the images. Every action
// ends in DrawView with a command code (virtual-key codes, 27 a plain redraw); a command that
// arrives while a drawing lets events run only applies itself and the outermost drawing
// repeats.

#include <QPointer>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "post/view2d/Post2DView.h"

class QLabel;
class QMenuBar;
class QPainter;
class QPrinter;
class QScrollBar;
class QTimer;
class QToolButton;
class QActionGroup;
class QHBoxLayout;
class QAction;

namespace fento {
}
namespace fento::platform {
class Diagnostics;
}

namespace fento::gui {

class SolidLegend2D;
class CutPlaneDialog;
class MaterialLegend2DDialog;
class PrintOptionsDialog;
class HeatFlowArrowDialog;
class ColourScale2DDialog;
class TempLegend2D;
class IsothermDialog;
class ViewArea2D;

class Post2DWindow : public QWidget {
    Q_OBJECT
public:
    // The command code of a plain redraw of the view.
    static constexpr int RedrawCode = 27;

    Post2DWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);
    ~Post2DWindow() override;

    // Applies a command code and draws the picture again.
    void DrawView(int code);
    // The model or the results changed, or the size: the cut is built again and drawn.
    void FormResize();
    // The model changed (an export of the drawing, a validated input text): the plane takes
    // its default coordinate, and the cut is built again and drawn when the window shows.
    void ModelChanged();
    // Redraw during a calculation, and for the arrow dialog.
    void RefreshView();
    // A refresh of a running calculation: drawn when "Update figure on solve" is ticked.
    void RunRefresh();
    // The calculation has ended (by itself or stopped): the caption drops its solving text, and
    // a view that follows the run draws the field a stopped run left (it gets no final refresh).
    void CalculationEnded(bool stoppedByUser);
    // The Redraw command: stops a drawing in progress and draws again.
    void Redraw1Click();
    // The main window's "Post-2D" command: shows the window and the cut dialog, or closes it.
    // Invokable, so that the main window reaches it by name without the post-processor's headers.
    Q_INVOKABLE void ToggleFromMainWindow();
    // The main window's "Post-2D" on a view that is shown but minimised or covered: the view
    // and its cut dialog, and the arrow options when they are open, come back (whatever of them
    // was minimised), the cut dialog active over the view.
    Q_INVOKABLE void BringToFront();
    // "CUT": the cut dialog in front and active, also when it (or the view with it) had been
    // minimised.
    void ShowCutDialogInFront();
    // The cut dialog's first place: right of the view's frame, level with its top; left of it
    // when there is no room on the right. Frames in screen pixels.
    static QRect CutDialogFirstPlace(const QRect& viewFrame, const QSize& dialogFrame, const QRect& screen);
    // The arrow dialog's first place, wholly on screen and off keepFree (the main menu bar): off
    // the view's frame and the cut dialog's (cutFrame, null when the cut dialog is not shown)
    // where the screen has room, below the cut dialog when that is, else beside the view, below
    // it or above; else where it covers least of them. Frames in screen pixels.
    static QRect ArrowDialogFirstPlace(const QRect& viewFrame, const QRect& cutFrame, const QSize& dialogFrame,
                                       const QRect& screen, const QRect& keepFree = {});
    // The cut and arrow dialogs moved off the view's frame (and the arrow dialog off the cut
    // dialog) where they cover it, as at their first places: after the view moved.
    void KeepDialogsBeside(const QRect& viewFrame);
    // Fills the readout labels for the last mouse position.
    void UpdatePointReadout();

    // "Isotherm options" and "Heat flow array options".
    void Optionsforisotherms1Click();
    void OptionsQarr1Click();
    // The scale dialog ("Scale options").
    void TempformshowClick();
    // The material dialog ("Material scale options").
    void SolidformshowClick();
    // The material legend list built again for the legend mode, and laid out.
    void RefreshMaterialLegend();
    // Shows or hides the material legend (material display and "Show scale ") and lays it out.
    void BuildMaterialLegend2D();
    // The "Mouse and keyboard commands" window that "Help shortcuts" shows.
    void SetShortcutsWindow(QWidget* shortcuts) { shortcutsForm_ = shortcuts; }
    // True while the left mouse button is held and this window is the active one.
    bool LeftButtonDownAndActive() const;

    // The first place of the window: half the screen high, 0.45 of its width less 10 pixels
    // wide, 8 pixels from the right edge, 50 pixels below the top of the material pick list;
    // kept on the screen and never smaller than MinimumPlace.
    static QRect FirstPlacement(const QRect& screen, int pickListTop);
    static constexpr QSize MinimumPlace{360, 300};
    // Takes the first place at creation, and again when first shown (another window may have
    // moved it meanwhile); a loaded desktop's places take precedence.
    void PlaceAtCreation(const QRect& place);
    // The "Iso" and "Qarr" buttons.
    void ShowisoNewClick();
    void QarrbtnClick();

    // Output commands. The file or printer commands ask their dialogs; the To forms take the
    // target directly.
    void Print1Click();
    void PrintTo(QPrinter& printer);
    void Printpreview1Click();
    void CutThisClick();
    void Saveimageasbitmap1Click();
    bool SaveImageTo(const QString& fileName, int command);
    void Printform1Click();
    // The window's picture with its legend, as the images take it.
    QImage FormImage();

    Post2DView& View() { return view_; }
    ViewArea2D* Area() const { return area_; }
    TempLegend2D* Legend() const { return legend_; }
    SolidLegend2D* SolidLegend() const { return solidLegend_; }
    MaterialLegend2DDialog* SolidDialog() const { return solidDialog_; }
    // The last finished picture, which the view shows while the left button is held in
    // another window and the view draws again.
    const QImage& Snapshot() const;
    CutPlaneDialog* CutDialog() const { return cutDialog_; }
    IsothermDialog* IsoDialog() const { return isoDialog_; }
    HeatFlowArrowDialog* ArrowDialog() const { return arrowDialog_; }
    PrintOptionsDialog* PrintDialog() const { return printDialog_; }
    ColourScale2DDialog* ScaleDialog() const { return scaleDialog_; }
    QWidget* ToolPanel() const { return toolPanel_; }
    QWidget* ToolBar() const { return toolBar_; }
    QLabel* ReadoutLabel(const char* name) const;
    QToolButton* Button(const char* name) const;
    QAction* Action(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PlaceClientArea(const QRect& client);
    // The view in front and active, its open cut and arrow dialogs above it.
    void TakeFrontWithDialogs();
    void createMenus(QMenuBar* bar);
    void createFileMenu(QMenuBar* bar);
    void createOptionsMenu(QMenuBar* bar);
    void createSettingsMenu(QMenuBar* bar);
    void createToolPanel();
    // The tool panel in one row, or with the point readout in a second row when the window is
    // too narrow for one.
    void arrangeToolPanel();
    // The width the rotate, move and zoom groups need side by side, and any one group alone.
    int toolPanelWidth(std::initializer_list<QWidget*> groups) const;
    QWidget* createToolBar();
    // The lower tool bar's buttons in as many rows as the window's width asks for.
    void arrangeToolBar();
    // Never smaller than what is shown needs at the present width (tool panel and tool bar
    // rows, legends), so that no caption, scroll bar or readout is squeezed.
    void updateMinimumSize();
    void setDisplay(Display2D display);
    void render();
    // The whole picture onto a painter's page (the window image, a printer page).
    void renderPage(QPainter& painter, const QRect& page, bool printing);
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void scrollBarChanged(int bar, int position);
    // The end of a scroll: the whole picture after the quick ones of its changes.
    void scrollEnded();
    bool fieldOrOverlayShown() const;
    void rebuildLegend();
    void prepareCut();
    // Builds the cut again when the model changed since it was built, so that no drawing shows
    // an old cut over a new model.
    void ensureCurrentCut();
    bool leftButtonDown() const;
    void exactPictureTimeout();
    void chooseFont();
    void animate();

    State& state_;
    platform::Diagnostics& diagnostics_;
    Post2DView view_;
    ViewArea2D* area_ = nullptr;
    TempLegend2D* legend_ = nullptr;
    SolidLegend2D* solidLegend_ = nullptr;
    MaterialLegend2DDialog* solidDialog_ = nullptr;
    QTimer* exactPictureTimer_ = nullptr;  // the pixel picture after a quick cell picture
    QRect savedPlace_;                      // the first place, while it is still to be taken
    CutPlaneDialog* cutDialog_ = nullptr;
    IsothermDialog* isoDialog_ = nullptr;
    HeatFlowArrowDialog* arrowDialog_ = nullptr;
    bool arrowDialogToReturn_ = false;  // the arrow dialog was open when the view closed
    PrintOptionsDialog* printDialog_ = nullptr;
    ColourScale2DDialog* scaleDialog_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    std::array<QHBoxLayout*, 3> toolRows_{};
    std::array<QWidget*, 5> toolGroups_{};  // rotate, move, zoom, coordinates, values
    QWidget* toolBar_ = nullptr;
    std::vector<QWidget*> toolBarButtons_;
    std::vector<QHBoxLayout*> toolBarRows_;
    QAction* upperToolbar_ = nullptr;
    QTimer* animateTimer_ = nullptr;
    QPointer<QWidget> shortcutsForm_;
    std::unique_ptr<QPrinter> printer_;
    QFont viewFont_;
    int lastScrollPos_[7] = {};
    bool paintBusy_ = false, redrawPending_ = false;
    bool rendering_ = false;  // a painter is on the view's image
    bool mouseMoved_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragLast_, mousePosition_;
};

}  // namespace fento::gui
