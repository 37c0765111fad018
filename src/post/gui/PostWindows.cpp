#include "post/gui/PostWindows.h"

#include "core/gui/WindowRoles.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <QPlainTextEdit>

#include <algorithm>

#include "core/gui/SolveWindow.h"
#include "preproc/PreprocModel.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "post/probes/gui/LineCurveWindow.h"
#include "post/view3d/gui/Post3DWindow.h"
#include "post/gui/ReportWindow.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/gui/ReportOptionsWindow.h"
#include "post/view3d/gui/MaterialLegend3DDialog.h"
#include "post/view3d/gui/ColourScale3DDialog.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The 3-D and 2-D windows follow the solve window's refreshes.
template <class Form, void (Form::*Refresh)()>
class PostRefresh : public RunRefreshListener {
public:
    explicit PostRefresh(Form* form) : form_(form) {}
    void RunRefresh(State&) override { (form_->*Refresh)(); }

private:
    Form* form_;
};

template <class Form, void (Form::*Refresh)()>
void FollowRuns(WindowRegistry& registry, Form* form) {
    if (auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm"))) {
        auto* refresh = new PostRefresh<Form, Refresh>(form);
        QObject::connect(form, &QObject::destroyed, [refresh] { delete refresh; });
        solve->AddRefreshListener(refresh);
    }
}

// The open cut-out dialog shows the limits in force.
void ReloadVisibleCutOutDialog(const WindowRegistry& registry) {
    if (auto* box = registry.Get<CutOutDialog>(QStringLiteral("BoxForm")); box && box->isVisible()) box->LoadCutOutBox();
}

}  // namespace

void RegisterPostWindows(WindowRegistry& registry, State& state, platform::Diagnostics& diagnostics) {
    registry.Register(OrderTempform1, QStringLiteral("Tempform1"),
                      [&](QWidget* main) { return new ColourScale3DDialog(diagnostics, main); });
    registry.Register(OrderSolidForm, QStringLiteral("SolidForm"),
                      [](QWidget* main) { return new MaterialLegend3DDialog(main); });
    registry.Register(OrderBoxForm, QStringLiteral("BoxForm"),
                      [&](QWidget* main) { return new CutOutDialog(state, diagnostics, main); });
    registry.Register(OrderShortcutsform, QStringLiteral("Shortcutsform"),
                      [](QWidget* main) { return new ShortcutsWindow(main); });
    registry.Register(OrderPostform, QStringLiteral("Postform"), [&](QWidget* main) {
        auto* form = new Post3DWindow(state, diagnostics, registry.Get<ColourScale3DDialog>(QStringLiteral("Tempform1")),
                                   registry.Get<MaterialLegend3DDialog>(QStringLiteral("SolidForm")), main);
        FollowRuns<Post3DWindow, &Post3DWindow::RunRefresh>(registry, form);
        form->SetCutOutDialog(registry.Get<CutOutDialog>(QStringLiteral("BoxForm")));
        form->SetShortcutsWindow(registry.Find(QStringLiteral("Shortcutsform")));
        form->SetFirstPlacement([&registry, main] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen) return QRect();
            // Beside the pre-processor and below the pick list where they stand or, not shown
            // (a start with a problem), would stand: never over the message window below them.
            const auto frame = [&registry](const char* name) {
                const QWidget* window = registry.Find(QString::fromLatin1(name));
                return window ? FrameRect(window) : QRect();
            };
            const QWidget* bar = main ? main->findChild<QWidget*>(QStringLiteral("MessBar")) : nullptr;
            // Below the main menu bar from the start: a window moved down off it afterwards
            // would reach over the main status bar.
            QRect available = screen->availableGeometry();
            if (const QRect menu = MainMenuArea(); !menu.isEmpty()) available.setTop(std::max(available.top(), menu.bottom() + 1));
            return Post3DWindow::FirstPlacement(available, frame("PreprocForm"), frame("MatListForm"),
                                             bar ? bar->height() : 0);
        });
        if (auto* mainForm = qobject_cast<MainWindow*>(main)) {
            QObject::connect(mainForm, &MainWindow::InputValidated, form, &Post3DWindow::InputValidated);
            // Reset or read temperatures are shown at once, not at the next redraw.
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, form, &Post3DWindow::FormResize);
        }
        if (auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm")))
            QObject::connect(solve, &SolveWindow::CalculationEnded, form, &Post3DWindow::CalculationEnded);
        form->SetBCTypesShower([&registry] { registry.ShowAndRaise(QStringLiteral("BCform")); });
        form->SetDrawingToFront([&registry] {
            QWidget* drawing = registry.Find(QStringLiteral("PreprocForm"));
            if (drawing && drawing->isVisible()) ShowInFront(drawing);
        });
        form->SetCutOutHighlighter([&registry](bool on) {
            auto* drawing = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"));
            if (!drawing || !drawing->cdDrawbox1 || drawing->cdDrawbox1->Options().CutOutHighlight == on) return;
            drawing->cdDrawbox1->Options().CutOutHighlight = on;
            drawing->cdDrawbox1->Redraw();
        });
        return form;
    });
    registry.Register(OrderQ7post2dForm, QStringLiteral("Q7post2dForm"), [&](QWidget* main) {
        auto* form = new Post2DWindow(state, diagnostics, main);
        FollowRuns<Post2DWindow, &Post2DWindow::RunRefresh>(registry, form);
        if (auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm")))
            QObject::connect(solve, &SolveWindow::CalculationEnded, form, &Post2DWindow::CalculationEnded);
        // Every validated model (a typed text, an export of the drawing after an edit, a
        // deletion or a change of the cut-out boxes) gets its own cut.
        if (auto* mainForm = qobject_cast<MainWindow*>(main)) {
            QObject::connect(mainForm, &MainWindow::InputValidated, form, &Post2DWindow::ModelChanged);
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, form, &Post2DWindow::FormResize);
        }
        form->SetShortcutsWindow(registry.Find(QStringLiteral("Shortcutsform")));
        // The post-processors follow the cut-out box of the drawing.
        if (auto* drawing = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))) {
            // A geometry update measures the cut-out limits from the moved model anew: the
            // open dialog shows the limits in force.
            drawing->SetGeometryFollower([&registry] { ReloadVisibleCutOutDialog(registry); });
            drawing->SetCutOutFollower([&registry, &state, view2D = QPointer<Post2DWindow>(form)](bool deleted) {
                ReloadVisibleCutOutDialog(registry);
                if (!deleted && state.Display.CutOutCount <= 0) return;
                auto* view3D = registry.Get<Post3DWindow>(QStringLiteral("Postform"));
                const auto defaultCut = [&] {
                    if (view2D && view2D->CutDialog()) view2D->CutDialog()->SetDefaultCutCoordinate();
                };
                if (deleted) defaultCut();
                if (view3D) view3D->FormResize();
                if (!deleted) {
                    defaultCut();
                    state.Flags.Post2DDataReady = 0;
                }
                if (view2D) view2D->FormResize();
            });
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QWidget* pickList = registry.Find(QStringLiteral("MatListForm"));
            const QRect available = screen->availableGeometry();
            form->PlaceAtCreation(
                Post2DWindow::FirstPlacement(available, pickList ? FrameRect(pickList).top() : available.top()));
        }
        return form;
    });
    // The 2-D view's cut dialog is made with the view; registered under its own name, the
    // desktop file finds it as it finds the other windows.
    registry.Register(OrderBox2DForm, QStringLiteral("Box2DForm"), [&registry](QWidget*) -> QWidget* {
        auto* view = registry.Get<Post2DWindow>(QStringLiteral("Q7post2dForm"));
        return view ? view->CutDialog() : nullptr;
    });
}

void RegisterLineAndReportWindows(WindowRegistry& registry, State& state, PreprocModel& preproc,
                                  platform::Diagnostics& diagnostics) {
    registry.Register(OrderReportOptionsForm, QStringLiteral("ReportOptionsForm"),
                      [](QWidget* main) { return new ReportOptionsWindow(main); });
    registry.Register(OrderQRForm, QStringLiteral("QRForm"), [&](QWidget* main) {
        return new ReportWindow(state, preproc, diagnostics, registry,
                           registry.Get<ReportOptionsWindow>(QStringLiteral("ReportOptionsForm")), main);
    });
    registry.Register(OrderGraphTForm, QStringLiteral("GraphTForm"), [&](QWidget* main) {
        auto* form = new LineCurveWindow(state, preproc, diagnostics, main);
        // Right of the drawing, level with its top, as wide as the rest of the screen and a
        // third of the screen high (frames included).
        const QWidget* drawing = registry.Find(QStringLiteral("PreprocForm"));
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && drawing) {
            const QRect available = screen->availableGeometry();
            const QRect beside = FrameRect(drawing);
            const QMargins frame = FrameMargins(form);
            const QSize size(available.right() - beside.right() - frame.left() - frame.right(),
                             available.height() / 3 - frame.top() - frame.bottom());
            PlaceOnScreen(form, QRect(QPoint(beside.right() + 1, beside.top()), size.expandedTo(QSize(100, 100))));
        }
        if (auto* solve = registry.Get<SolveWindow>(QStringLiteral("solvefm"))) {
            solve->AddRefreshListener(form);
            QObject::connect(solve, &SolveWindow::CalculationEnded, form, &LineCurveWindow::ShowFieldLeft);
        }
        if (auto* mainForm = qobject_cast<MainWindow*>(main)) {
            QObject::connect(mainForm, &MainWindow::ProblemReset, form, &LineCurveWindow::ClearCurve);
            QObject::connect(mainForm, &MainWindow::ResultsReplaced, form, &LineCurveWindow::ShowFieldLeft);
        }
        // A temperature line clicked in the drawing becomes the line shown; a double-click also
        // shows the window, whose showing draws the curve.
        if (auto* drawing = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm")))
            drawing->SetTempLineViewer([curve = QPointer<LineCurveWindow>(form)](int n, bool show) {
                if (!curve) return;
                curve->ShowTempLine(n);
                if (show && !curve->isVisible()) curve->show();
            });
        return form;
    });
}

}  // namespace fento::gui
