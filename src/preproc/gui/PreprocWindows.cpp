#include "preproc/gui/PreprocWindows.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

#include "core/State.h"
#include "core/gui/WindowRoles.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/drawing/ProgramObjects.h"

#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/materials/gui/MaterialPickListWindow.h"
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"
#include "preproc/automesh/gui/AutoMeshWindows.h"
#include "preproc/model/gui/BCWindows.h"
#include "preproc/model/gui/BCBoxWindow.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "preproc/model/gui/NumericalMeshDialog.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/ScaleFactorDialog.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/report/gui/PrintProgressWindow.h"
#include "shell/settings/gui/DefaultMaterialDialog.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The main window's command behind a key of the drawing, found by its shortcut.
void TriggerMainCommand(MainWindow& main, int key) {
    const QKeySequence sequence(key);
    for (QAction* action : main.findChildren<QAction*>())
        if (action->shortcut() == sequence && action->isEnabled()) {
            action->trigger();
            return;
        }
}

// The main window's height above its client area (title, frame and menu bar) and the height of
// its status bar. Before the main window is shown its frame is the one the window manager is
// expected to give it.
std::pair<int, int> MainWindowBars(const QWidget* main) {
    if (!main) return {0, 0};
    const QMargins margins = FrameMargins(main);
    int frame = margins.top() + margins.bottom();
    if (const auto* window = qobject_cast<const QMainWindow*>(main); window && window->menuWidget())
        frame += window->menuWidget()->sizeHint().height();
    const auto* status = main->findChild<QWidget*>(QStringLiteral("MessBar"));
    return {frame, status ? status->sizeHint().height() : 0};
}

// Puts a window's frame (top-left corner at topLeft, around a client area of size) wholly on
// the screen and off the main window's menu bar. Returns the frame given to the window (before
// the window is shown, its position is not yet that of its frame).
QRect PlaceFrame(QWidget* window, QPoint topLeft, QSize size, const QRect& screen) {
    if (!window) return {};
    const QMargins margins = FrameMargins(window);
    const QRect placed =
        KeepFrameOnScreen(QRect(topLeft, size.grownBy(margins)), screen, MainMenuArea());
    // Placed through the layer, which knows how the window system takes a point before the
    // window has a frame.
    PlaceOnScreenWithin(window, placed);
    return placed;
}

// The object inspector widens with what it shows (a material's values, a long name). The
// boundary-condition box window stands right of it; when the inspector grows under it, or it
// is shown over the inspector, it moves right of the inspector as the inspector now is, so
// that neither covers the other's values and buttons.
class BesideInspector : public QObject {
public:
    BesideInspector(QWidget* inspector, QWidget* boxWindow)
        : QObject(boxWindow), inspector_(inspector), boxWindow_(boxWindow) {
        inspector->installEventFilter(this);
        boxWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool widened = watched == inspector_ && event->type() == QEvent::Resize &&
                             static_cast<QResizeEvent*>(event)->size().width() >
                                 static_cast<QResizeEvent*>(event)->oldSize().width();
        const bool shown = watched == boxWindow_ && event->type() == QEvent::Show;
        // Once the show or the new size has been handed to the window system.
        if (widened || shown) QTimer::singleShot(0, this, [this] { KeepBeside(); });
        return false;
    }

private:
    void KeepBeside() {
        if (!inspector_ || !boxWindow_ || !inspector_->isVisible() || !boxWindow_->isVisible()) return;
        const QRect inspector = FrameRect(inspector_);
        const QRect box = FrameRect(boxWindow_);
        if (!inspector.intersects(box) || box.left() <= inspector.left()) return;
        PlaceOnScreen(boxWindow_, QRect(QPoint(inspector.right() + 1, box.top()), QSize()));
    }

    QPointer<QWidget> inspector_;
    QPointer<QWidget> boxWindow_;
};

}  // namespace

void PlacePreprocessorWindows(QWidget& form, const WindowRegistry& registry, const QRect& screen,
                              int mainFrameHeight, int mainStatusHeight) {
    // Every place below is of a frame (title bar included), as the window manager draws it.
    const int left = screen.left() + 2;
    // Just below the main window's menu bar, never over it.
    const int top = std::max(screen.top() + mainFrameHeight - 6, MainMenuArea().bottom() + 1);
    // Never narrower or lower than its controls need: the windows beside it must not cover
    // them on a small screen.
    form.ensurePolished();  // the least size with the fonts and style it will be shown in
    const QSize least = form.minimumSizeHint();
    const int width = std::max(static_cast<int>(screen.width() * 0.55), least.width());
    const int height = std::max(static_cast<int>(screen.height() * 0.7), least.height());
    const QRect drawing = PlaceFrame(&form, {left, top}, {width, height}, screen);

    const int below = drawing.bottom() + 1;
    int messageTop = below;
    int besideInspector = left;
    if (auto* inspector = registry.Get<ObjectPropertiesWindow>(QStringLiteral("ObjEditor"))) {
        const QRect placed = PlaceFrame(inspector, {left, below},
                                        {inspector->width(), inspector->MaterialPanel->minimumHeight() + 2}, screen);
        messageTop = placed.bottom() + 1;
        besideInspector = placed.right() + 1;
    }
    if (QWidget* messages = registry.Find(QStringLiteral("Debug"))) {
        const QMargins frame = FrameMargins(messages);
        const int bottom = screen.top() + screen.height() - 35 - mainStatusHeight;
        // Its bottom keeps the main status bar free, where input errors are shown: on a screen
        // with too little room below the drawing for the least height of its menu and text, it
        // reaches up over the object inspector's place (that window opens on demand).
        messages->ensurePolished();
        const int least = messages->minimumSizeHint().height();
        int client = bottom - messageTop - frame.top() - frame.bottom();
        if (client < least) {
            client = least;
            messageTop = std::max(screen.top(), bottom - client - frame.top() - frame.bottom());
        }
        PlaceFrame(messages, {left, messageTop}, {messages->width(), std::max(1, client)}, screen);
    }
    if (QWidget* boxEditor = registry.Find(QStringLiteral("BCEditor")))
        PlaceFrame(boxEditor, {besideInspector, below}, boxEditor->size(), screen);

    const QPoint right(drawing.right() + 1, drawing.top());
    if (auto* pickList = registry.Get<MaterialPickListWindow>(QStringLiteral("MatListForm"))) {
        const QMargins pickFrame = FrameMargins(pickList);
        const int pickWidth =
            std::max(1, screen.left() + screen.width() - right.x() - pickFrame.left() - pickFrame.right());
        PlaceFrame(pickList, right, {pickWidth, pickList->height()}, screen);
        const int second = std::max(0, pickList->width() / 2 - 5);
        pickList->Splitter1->setSizes({second, std::max(0, pickList->width() - second)});
    }
    if (QWidget* bcWindow = registry.Find(QStringLiteral("BCform"))) PlaceFrame(bcWindow, right, bcWindow->size(), screen);
    if (QWidget* solve = registry.Find(QStringLiteral("solvefm")))
        PlaceFrame(solve, {drawing.left() + 20, drawing.top() - 10}, solve->size(), screen);
    if (QWidget* autoMesh = registry.Find(QStringLiteral("CENForm")))
        PlaceFrame(autoMesh, {right.x() + 20, drawing.top()}, autoMesh->size(), screen);
}

void RegisterPreprocWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                            platform::Diagnostics& diagnostics) {
    registry.Register(OrderObjEditor, QStringLiteral("ObjEditor"), [&](QWidget* main) {
        auto* inspector = new ObjectPropertiesWindow(state, diagnostics, main);
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, inspector, &ObjectPropertiesWindow::SetRunLock);
        return inspector;
    });
    registry.Register(OrderMatListForm, QStringLiteral("MatListForm"), [&](QWidget* main) {
        auto* pickList = new MaterialPickListWindow(model, state, diagnostics, main);
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, pickList, &MaterialPickListWindow::SetRunLock);
        return pickList;
    });
    registry.Register(OrderMatEditForm, QStringLiteral("MatEditForm"), [&](QWidget* main) {
        auto* editor = new MaterialEditorWindow(model, state, diagnostics, main);
        editor->LoadInitialMaterialFile();
        return editor;
    });
    registry.Register(OrderPreNumMeshForm, QStringLiteral("PreNumMeshForm"), [&](QWidget* main) {
        return new NumericalMeshDialog(model.Settings(), state, diagnostics, main);
    });
    registry.Register(OrderPreprocForm, QStringLiteral("PreprocForm"), [&](QWidget* main) {
        auto* form = new PreprocessorWindow(model, state, diagnostics, main);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const auto [frame, status] = MainWindowBars(main);
            PlacePreprocessorWindows(*form, registry, screen->geometry(), frame, status);
        }
        // A double-click on a boundary-condition box loads it into the BC box window and shows
        // that window and the types table.
        auto* bcEditor = registry.Get<BCBoxWindow>(QStringLiteral("BCEditor"));
        auto* bcForm = registry.Get<BCTypesWindow>(QStringLiteral("BCform"));
        form->SetBCBoxWindow(bcEditor);
        if (auto* inspector = registry.Get<ObjectPropertiesWindow>(QStringLiteral("ObjEditor")); inspector && bcEditor)
            new BesideInspector(inspector, bcEditor);
        form->SetObjectWindowOpener([bcEditor, bcForm](TcdObject& object) {
            auto* box = dynamic_cast<TBCObj*>(&object);
            if (!box) return;
            if (bcEditor) {
                bcEditor->LoadBox(box);
                ShowInFront(bcEditor);
            }
            if (bcForm) {
                bcForm->SetActiveCell(bcForm->ActiveRow(), 0);
                bcForm->show();
                bcForm->raise();
            }
        });
        // A click on one: the types table (when shown) makes the box's type its active row, the
        // BC box window (when shown) loads the box, and the drawing keeps the focus.
        form->SetBCBoxClickHandler([bcEditor, bcForm, form](TBCObj& box) {
            const bool tableShown = bcForm && bcForm->isVisible();
            if (tableShown) bcForm->SetActiveCell(box.BCType, 0);
            if (bcEditor && bcEditor->isVisible()) bcEditor->LoadBox(&box);
            if (tableShown) {
                bcForm->raise();
                form->activateWindow();
            }
        });
        if (bcForm) {
            // The types table chose its row before the drawing was there: new boxes take it.
            if (bcForm->ActiveRow() > 0) form->Editor().ActiveBCRow = bcForm->ActiveRow();
            form->SetBCTypesWindowOpener([bcForm] {
                bcForm->SetActiveCell(bcForm->ActiveRow(), 0);
                bcForm->show();
                bcForm->raise();
            });
            // A type given from the table goes through the drawing's command; with nothing
            // selected, a release on a type number arms the BC tool for that type.
            bcForm->SetTypeCommands([form](int type) { form->Editor().SetSelectionBCType(type); },
                                    [form] {
                                        if (form->Editor().ActiveTool() != ToolKind::BCBox)
                                            form->ActivateTool(ToolKind::BCBox);
                                    });
        }
        form->SetMeshDialog(registry.Get<NumericalMeshDialog>(QStringLiteral("PreNumMeshForm")),
                            &state.Flags.ProjectSaved);
        form->SetPrintProgressWindow(registry.Get<PrintProgressWindow>(QStringLiteral("PrintDlg")));
        if (auto* mainForm = qobject_cast<MainWindow*>(main)) {
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, form,
                             &PreprocessorWindow::UpdateSimulationLock);
            // Tab shows and hides the material pick list; the other keys are the main window's.
            form->SetCommandKeyHandler([mainForm, form](int key) {
                if (key == Qt::Key_Tab)
                    form->Picklist1Click();
                else
                    TriggerMainCommand(*mainForm, key);
            });
            form->SetUpdateSink([mainForm](const GeometryUpdateResult& result) {
                if (result.TextWritten) mainForm->WriteInputText(result.Text + "\n");
            });
            form->SetResetTemperatures([mainForm] { mainForm->fileCommands().ResetTemperatures(); });
            // The File menu's drawing files use the main window's dialogs and text, and the
            // same pre-processor side as its project commands (linked after creation).
            form->SetFileCommands([mainForm]() -> ProblemFileHost* { return &mainForm->fileCommands(); },
                                  [mainForm] { return mainForm->fileCommands().ProjectFiles(); });
        }
        auto* editor = registry.Get<MaterialEditorWindow>(QStringLiteral("MatEditForm"));
        form->SetMaterialWindows(editor, registry.Get<MaterialPickListWindow>(QStringLiteral("MatListForm")),
                                 registry.Get<ObjectPropertiesWindow>(QStringLiteral("ObjEditor")), state, diagnostics);
        if (auto* defaults = registry.Get<DefaultMaterialDialog>(QStringLiteral("Defaultmtlform")); defaults && editor)
            defaults->SetMaterialFileLoader([editor, form](const std::string& path) {
                form->ChangeMaterialList([&] { editor->LoadMaterialFile(path, false); });
            });
        return form;
    });
    registry.Register(OrderPrescalefactform, QStringLiteral("Prescalefactform"), [&](QWidget* main) {
        auto* dialog = new ScaleFactorDialog(model.Settings(), main);
        if (auto* form = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))) form->SetScaleDialog(dialog);
        return dialog;
    });
    RegisterBCWindows(registry, model, state, diagnostics);
    RegisterAutoMeshWindows(registry, model, state, diagnostics);
}

}  // namespace fento::gui
