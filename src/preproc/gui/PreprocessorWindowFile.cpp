// The pre-processor's File menu (drawing files, clipboard image, printer), its Layers menu and
// the Settings items that belong to the canvas.

#include "preproc/gui/PreprocessorWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>

#include "preproc/project/PreprocFileCommands.h"
#include "preproc/drawing/gui/DrawingArea.h"

namespace fento::gui {

namespace {

// Creates a menu action with an object name. The caller connects it.
QAction* AddItem(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Example: a PDF output format, or a printer with no name, gives "&Print to current printer
// (PDF)"; otherwise the printer's name is used.
QString PrintCaption(const QPrinter& printer) {
    const QString name = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()
                             ? QStringLiteral("PDF")
                             : printer.printerName();
    return QStringLiteral("&Print to current printer (") + name + QStringLiteral(")");
}

}  // namespace

// Every item except Exit connects its triggered signal to a slot through item. Exit closes the
// window. Print1 is kept so that PrintSetup1Click can change its caption.
void PreprocessorWindow::BuildFileMenu(QMenu* file) {
    const auto item = [&](const char* name, const QString& text, void (PreprocessorWindow::*slot)()) {
        QAction* action = AddItem(file, name, text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item("New1", QStringLiteral("&New"), &PreprocessorWindow::New1Click);
    file->addSeparator();
    item("Open1", QStringLiteral("&Import geometry from Q7P"), &PreprocessorWindow::Open1Click);
    item("Importandadd1", QStringLiteral("Import geometry from Q7P and add"), &PreprocessorWindow::Importandadd1Click);
    item("SaveAs1", QStringLiteral("Export Q7P"), &PreprocessorWindow::SaveAs1Click);
    file->addSeparator();
    item("ImportQ6P1", QStringLiteral("&Import geometry from Q6P (MORVA)"), &PreprocessorWindow::ImportQ6P1Click);
    item("ImportQ6Pandadd1", QStringLiteral("Import geometry from Q6P (MORVA) and add"),
         &PreprocessorWindow::ImportQ6Pandadd1Click);
    file->addSeparator();
    item("Cutimagetoclipboard1", QStringLiteral("Cut image to clipboard"), &PreprocessorWindow::Cutimagetoclipboard1Click);
    file->addSeparator();
    item("PrintSetup1", QStringLiteral("P&rint setup..."), &PreprocessorWindow::PrintSetup1Click);
    Print1 = item("Print1", QStringLiteral("&Print to current printer"), &PreprocessorWindow::Print1Click);
    file->addSeparator();
    connect(AddItem(file, "Exit1", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
}

// ---- Drawing files --------------------------------------------------------------------------

void PreprocessorWindow::SetFileCommands(std::function<ProblemFileHost*()> files,
                                   std::function<ProjectFileHost*()> project) {
    // Stored as getters, so the hosts are looked up each time a command runs, not when this is
    // set.
    problemFiles_ = std::move(files);
    projectFiles_ = std::move(project);
}

bool PreprocessorWindow::RunFileCommand(const std::function<bool(PreprocFileContext&)>& command) {
    // Both getters must be set and return non-null; otherwise the command is not run and the
    // result is false. The context only holds references for the length of the call.
    ProblemFileHost* files = problemFiles_ ? problemFiles_() : nullptr;
    ProjectFileHost* project = projectFiles_ ? projectFiles_() : nullptr;
    if (!files || !project) return false;
    PreprocFileContext context{state_, model_, diagnostics_, *files, *project};
    return command(context);
}

void PreprocessorWindow::New1Click() {
    // The follow-up steps run only when the command returns true. The divisor is reset to that of
    // position 10.
    if (!RunFileCommand([](PreprocFileContext& context) { return ClearPreprocessor(context); })) return;
    cdDrawbox1->Viewport().SetDivisor(DrawingViewport::DivisorForPosition(10));
    DrawingChanged();
    UpdateScale();
    UpdateObjectInspector();
}

void PreprocessorWindow::Open1Click() {
    // The project side redraws and fits the drawing after a load.
    RunFileCommand([](PreprocFileContext& context) {
        return ImportGeometry(context, GeometrySource::Project, false);
    });
}

void PreprocessorWindow::ImportQ6P1Click() {
    RunFileCommand([](PreprocFileContext& context) {
        return ImportGeometry(context, GeometrySource::Morva, false);
    });
}

void PreprocessorWindow::Importandadd1Click() {
    // The add variants redraw and refresh the inspector here themselves once the import succeeds.
    if (!RunFileCommand([](PreprocFileContext& context) {
            return ImportGeometry(context, GeometrySource::Project, true);
        }))
        return;
    DrawingChanged();
    UpdateObjectInspector();
}

void PreprocessorWindow::ImportQ6Pandadd1Click() {
    if (!RunFileCommand([](PreprocFileContext& context) {
            return ImportGeometry(context, GeometrySource::Morva, true);
        }))
        return;
    DrawingChanged();
    UpdateObjectInspector();
}

void PreprocessorWindow::SaveAs1Click() {
    RunFileCommand([](PreprocFileContext& context) { return ExportProject(context); });
}

// ---- Clipboard and printer ------------------------------------------------------------------

void PreprocessorWindow::Cutimagetoclipboard1Click() {
    // The drawing alone, rendered as the canvas shows it: without the panels and the zoom bar.
    cdDrawbox1->Redraw();
    QGuiApplication::clipboard()->setImage(cdDrawbox1->Image());
}

void PreprocessorWindow::PrintSetup1Click() {
    // A new printer is made each time, taking the name, format and file name of the previous one.
    // A cancelled dialog discards it, so the previous settings stay in effect.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer_) {
        printer->setPrinterName(printer_->printerName());
        printer->setOutputFormat(printer_->outputFormat());
        printer->setOutputFileName(printer_->outputFileName());
    }
    // Set for the whole time the modal dialog is open.
    state_.Flags.DialogOpen = 1;
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Print setup"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    state_.Flags.DialogOpen = 0;
    if (!accepted) return;
    printer_ = std::move(printer);
    Print1->setText(PrintCaption(*printer_));
}

// ---- Layers ---------------------------------------------------------------------------------

void PreprocessorWindow::BuildLayersMenu() {
    Layers1 = menuBar()->addMenu(QStringLiteral("Layers"));
    Layers1->setObjectName(QStringLiteral("Layers1"));
    // The drawing's layers change with every load: the items are made when the menu opens.
    connect(Layers1, &QMenu::aboutToShow, this, &PreprocessorWindow::RebuildLayersMenu);
    RebuildLayersMenu();
}

void PreprocessorWindow::RebuildLayersMenu() {
    // Rebuilt from scratch each time. Layers are numbered from 1, and unnamed ones get "Layer N".
    // The tick is set before connecting, so it does not call SetLayerVisible.
    Layers1->clear();
    const auto& layers = model_.Document().Content().Layers;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        const QString name = layers[index].Name.empty() ? QStringLiteral("Layer %1").arg(number)
                                                        : QString::fromStdString(layers[index].Name);
        QAction* action = Layers1->addAction(name);
        action->setObjectName(QStringLiteral("Layer%1").arg(number));
        action->setCheckable(true);
        action->setChecked(LayerVisible(number));
        connect(action, &QAction::toggled, this, [this, number](bool shown) { SetLayerVisible(number, shown); });
    }
}

bool PreprocessorWindow::LayerVisible(int layer) const {
    const std::vector<bool>& visible = cdDrawbox1->Options().LayerVisible;
    const auto index = static_cast<std::size_t>(layer - 1);
    // A layer below 1, or beyond the end of the vector, counts as visible, so the vector may be
    // shorter than the list of layers.
    return layer < 1 || index >= visible.size() || visible[index];
}

void PreprocessorWindow::SetLayerVisible(int layer, bool visible) {
    if (layer < 1) return;
    std::vector<bool>& shown = cdDrawbox1->Options().LayerVisible;
    const auto index = static_cast<std::size_t>(layer - 1);
    // Grown with true so the layers in between stay visible. Example: hiding layer 5 when the size
    // is 2 gives size 5, with entries 3 and 4 true and entry 5 false.
    if (index >= shown.size()) shown.resize(index + 1, true);
    shown[index] = visible;
    if (!visible) {
        // A hidden object cannot be seen, so it must not stay selected for the next command.
        DrawingDocument& document = model_.Document();
        // Iterates over a copy, because Unselect changes the selection during the loop.
        const std::vector<TcdObject*> selection = document.Selection();
        for (TcdObject* object : selection)
            if (document.Content().LayerOf(*object) == layer) document.Unselect(*object);
        ShowCoordinates();
        UpdateObjectInspector();
    }
    cdDrawbox1->Redraw();
}

// ---- Settings of the canvas -----------------------------------------------------------------

void PreprocessorWindow::BuildCanvasSettingsItems(QMenu* settings) {
    // In the order of the menu: after "Update text editor upon changes", before "Show length
    // input panel".
    QAction* before = nullptr;
    for (QAction* action : settings->actions())
        if (action->objectName() == QStringLiteral("Showlengthinputpanel1")) before = action;
    Snaptogrid1 = new QAction(QStringLiteral("Snap to grid"), settings);
    Snaptogrid1->setObjectName(QStringLiteral("Snaptogrid1"));
    Snaptogrid1->setCheckable(true);
    connect(Snaptogrid1, &QAction::triggered, this, &PreprocessorWindow::Snaptogrid1Click);
    Showmaterialpanel1 = new QAction(QStringLiteral("Show material panel"), settings);
    Showmaterialpanel1->setObjectName(QStringLiteral("Showmaterialpanel1"));
    Showmaterialpanel1->setCheckable(true);
    connect(Showmaterialpanel1, &QAction::triggered, this, &PreprocessorWindow::Showmaterialpanel1Click);
    settings->insertAction(before, Snaptogrid1);
    settings->insertAction(before, Showmaterialpanel1);
    // A project load sets these settings: the ticks follow when the menu opens.
    const auto showTicks = [this] {
        const QSignalBlocker snap(Snaptogrid1), panel(Showmaterialpanel1);
        Snaptogrid1->setChecked(model_.Settings().SnapToGrid);
        Showmaterialpanel1->setChecked(model_.Settings().ShowMaterialPanel);
    };
    connect(settings, &QMenu::aboutToShow, this, showTicks);
    // Sets the ticks once now for the first showing.
    showTicks();
}

void PreprocessorWindow::Snaptogrid1Click(bool ticked) {
    // Turning snapping off asks for confirmation; any answer but Yes keeps it on. The tick is then
    // set to the final state with signals blocked.
    if (!ticked &&
        diagnostics_.MessageBox(platform::MessageKind::Confirmation,
                                "Turning off snap to grid can make it difficult to align material boundaries. "
                                "Do you really want to turn this off?",
                                platform::ButtonYes | platform::ButtonCancel,
                                platform::ButtonCancel) != platform::ButtonYes)
        ticked = true;
    model_.Settings().SnapToGrid = ticked;
    const QSignalBlocker blocker(Snaptogrid1);
    Snaptogrid1->setChecked(ticked);
}

void PreprocessorWindow::Showmaterialpanel1Click(bool ticked) {
    model_.Settings().ShowMaterialPanel = ticked;
    // The panel is found by its object name "Panel4", given in BuildMaterialPanel.
    if (QWidget* panel = findChild<QWidget*>(QStringLiteral("Panel4"))) panel->setVisible(ticked);
    const QSignalBlocker blocker(Showmaterialpanel1);
    Showmaterialpanel1->setChecked(ticked);
}

}  // namespace fento::gui
