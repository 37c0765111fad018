#pragma once
// The 3-D post-processor window ("Post-3D"): the solved object turned, zoomed and coloured by
// material, temperature, heat flux or boundary-condition type, with its legends. Every
// action (menu, tool button, key, mouse drag, scroll bar, animation timer) becomes a numbered
// command of the view model (post/Post3DView.h) followed by one redraw into an image; the
// paint event only copies the last finished image.
//
// A command that arrives while a drawing lets events run only applies itself and marks a
// redraw as pending; the outermost drawing then draws again. Only one painter is ever active.

#include <QAction>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "post/view3d/Post3DView.h"
#include "shell/messages/gui/WindowDiagnostics.h"

class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace fento::gui {

class LegendPanel;
class CutOutDialog;
class MaterialLegend3DDialog;
class ColourScale3DDialog;

class Post3DWindow : public QMainWindow {
    Q_OBJECT
public:
    // The material legend can be made narrower down to this width (pixels).
    static constexpr int MinSolidLegendWidth = 30;
    // The material legend's width before the person sizes it: at least the default, wider for
    // long names up to the largest fitted width.
    static constexpr int DefaultSolidLegendWidth = 140, MaxFittedSolidLegendWidth = 320;

    Post3DWindow(State& state, platform::Diagnostics& diagnostics, ColourScale3DDialog* scaleDialog,
              MaterialLegend3DDialog* materialDialog, QWidget* parent = nullptr);
    ~Post3DWindow() override;

    // The one redraw path: applies command `code` and redraws the picture.
    void RunCommand(int code);
    // A refresh of the solve window: redraws when shown with temperatures or heat flux and
    // "Update figure on solve" checked.
    void RunRefresh();
    void RedrawWhileSolving();
    // The run has ended: a stopped run gets no final refresh, so the caption drops the run's
    // text here, and a view that follows the run draws the field the run left.
    void CalculationEnded(bool stoppedByUser);
    // Rebuilds the display data and redraws (the input or the window size changed).
    void FormResize();
    // The input was validated: a visible view rebuilds; a view never shown is shown once.
    void InputValidated();

    // The cut-out box dialog and the shortcuts window that the menus show.
    // The window's dialogs (these two, the scale and material dialogs) become its own, deleted
    // with it: they open over it, stay above it, and give the focus back to it.
    void SetCutOutDialog(CutOutDialog* boxForm);
    void SetShortcutsWindow(QWidget* shortcuts);
    // Shows the boundary-condition types window (a press on the BC legend).
    void SetBCTypesShower(std::function<void()> shower) { bcTypesShower_ = std::move(shower); }
    // Brings the drawing to the front (active) after a validated input showed the view for the
    // first time: the view opens beside the drawing, and the next click lands in the drawing.
    void SetDrawingToFront(std::function<void()> toFront) { drawingToFront_ = std::move(toFront); }
    // Marks the drawing's cut-out box (true) or shows it plain (false); every drawn solid
    // shows it plain.
    void SetCutOutHighlighter(std::function<void(bool)> highlighter) { cutOutHighlighter_ = std::move(highlighter); }
    // The place of the first showing (unless a desktop file placed the window): right of
    // the pre-processor, below the material pick list, down to above the main window's
    // message bar; a null rectangle leaves the window where it is.
    void SetFirstPlacement(std::function<QRect()> placement) { firstPlacement_ = std::move(placement); }
    // The first place from the screen's available area, the pre-processor's frame, the
    // pick list's frame (null when there is none) and the message bar's height; at least
    // 400 × 300 pixels and within the screen.
    static QRect FirstPlacement(const QRect& screen, const QRect& preproc, const QRect& pickList,
                                int messageBarHeight);

    // "Update graphics" of the export dialogs: which 1 the MATLAB box, 2 the temperature
    // plane. Checks the overlay's menu item (saying so when it was not checked) and redraws;
    // nothing while the window is hidden.
    Q_INVOKABLE void ShowExportOverlay(int which);

    // Saves the window's image (view and legends) as a bitmap; false when it cannot be written.
    bool SaveImage(const QString& path);
    // The window's image as the clipboard and the bitmap file take it.
    QImage WindowImage();

    Post3DView& View() { return view_; }
    const QImage& Image() const { return image_; }
    QWidget* ViewArea() const { return area_; }
    QAction* Action(const char* name) const;
    QToolButton* Tool(const char* name) const;
    LegendPanel* TempScalePanel() const { return tempPanel_; }
    bool Drawing() const { return drawing_; }
    int DrawingCount() const { return drawingCount_; }

    // The Qt key of a command key as its command code (0 for keys outside the table).
    static int CommandOfKey(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    QWidget* CreateToolPanel();
    QWidget* CreateLegends();
    // Lays the window out at once, so that a drawing gets the view area's size after a legend
    // was shown, hidden or made wider.
    void LayOutNow();
    void FormActivate();
    void DrawPicture();
    void ApplyEffects(const CommandEffects& effects);
    void SyncControls();
    void BuildLegends();
    void SetFillMode(FillMode mode, bool on);
    void ShowScaleDialog();
    void ShowMaterialDialog();
    void PickRangeClick();
    void SaveImageAsBitmapClick();
    void CutThisClick();
    void AnimateClick(QAction* clicked);
    void AnimationTick();
    bool LeftButtonDownAndActive() const;
    bool CaptionsAllowed() const;
    // The caption of the picture shown, for the state of now (a run going on or not).
    void ShowCaption();
    // Makes a dialog the window's own (its flags kept): the window deletes it.
    void AdoptDialog(QWidget* dialog);
    // A dialog of the window closed: the window becomes the active one again.
    void TakeFocusBack();
    void MouseEvent(QEvent* event);
    // The end of a scroll on the tool panel's bars: the full picture again.
    void EndScroll();

    State& state_;
    // Message boxes asked through the window open over it.
    WindowDiagnostics diagnostics_;
    QPointer<ColourScale3DDialog> scaleDialog_;
    QPointer<MaterialLegend3DDialog> materialDialog_;
    QPointer<CutOutDialog> boxForm_;
    QPointer<QWidget> shortcutsForm_;
    std::function<QRect()> firstPlacement_;
    bool windowPlaced_ = false;
    bool solidWidthChosen_ = false;  // the person widened or narrowed the material legend
    Post3DView view_;
    QImage image_;
    QFont font_;
    bool drawing_ = false, redrawPending_ = false, resizePending_ = false;
    int drawingCount_ = 0;
    // Mouse drag in the view.
    Qt::MouseButton mouseButton_ = Qt::NoButton;
    QPoint lastMouse_;
    bool mouseMoved_ = false;
    // A mouse button is held on one of the tool panel's scroll bars.
    bool scrollBarPressed_ = false;

    QWidget* area_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    QToolBar* toolBar1_ = nullptr;
    QScrollBar* scrollBars_[7]{};
    LegendPanel *tempPanel_ = nullptr, *solidPanel_ = nullptr, *bcPanel_ = nullptr;
    QWidget *legends_ = nullptr, *tempBox_ = nullptr, *solidBox_ = nullptr;
    std::function<void()> bcTypesShower_;
    std::function<void()> drawingToFront_;
    std::function<void(bool)> cutOutHighlighter_;
    QTimer* animateTimer_ = nullptr;
};

}  // namespace fento::gui
