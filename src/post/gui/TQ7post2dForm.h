#pragma once
// The 2-D post-processor window: one plane cut through the model coloured by material,
// temperature or heat flux, the point readout of the upper tool panel, the temperature legend
// and the cut dialog. Every action ends in DrawView with a command code (virtual-key codes,
// 27 a plain redraw); a command that arrives while a drawing lets events run only applies
// itself and the outermost drawing repeats.

#include <QWidget>

#include <memory>

#include "post/Post2DView.h"

class QLabel;
class QMenuBar;
class QToolButton;
class QActionGroup;
class QAction;

namespace fento::platform {
class Diagnostics;
}

namespace fento::gui {

class TBox2DForm;
class TempLegend2D;
class ViewArea2D;

class TQ7post2dForm : public QWidget {
    Q_OBJECT
public:
    TQ7post2dForm(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);
    ~TQ7post2dForm() override;

    // Applies a command code and draws the picture again.
    void DrawView(int code);
    // The model or the results changed, or the size: the cut is built again and drawn.
    void FormResize();
    // Redraw during a calculation.
    void RefreshView();
    // The main window's "Post-2D" command: shows the window and the cut dialog, or closes it.
    // Invokable, so that the main window reaches it by name without the post-processor's headers.
    Q_INVOKABLE void ToggleFromMainWindow();
    // Fills the readout labels for the last mouse position.
    void UpdatePointReadout();

    Post2DView& View() { return view_; }
    ViewArea2D* Area() const { return area_; }
    TempLegend2D* Legend() const { return legend_; }
    TBox2DForm* CutDialog() const { return cutDialog_; }
    QWidget* ToolPanel() const { return toolPanel_; }
    QLabel* ReadoutLabel(const char* name) const;
    QToolButton* Button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createMenus(QMenuBar* bar);
    void createToolPanel();
    QWidget* createToolBar();
    void setDisplay(Display2D display);
    void render();
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    bool fieldOrMeshShown() const;

    State& state_;
    platform::Diagnostics& diagnostics_;
    Post2DView view_;
    ViewArea2D* area_ = nullptr;
    TempLegend2D* legend_ = nullptr;
    TBox2DForm* cutDialog_ = nullptr;
    QWidget* toolPanel_ = nullptr;
    QWidget* toolBar_ = nullptr;
    QAction* upperToolbar_ = nullptr;
    bool paintBusy_ = false, redrawPending_ = false;
    bool mouseMoved_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint dragLast_, mousePosition_;
};

}  // namespace fento::gui
