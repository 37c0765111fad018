#pragma once
// AutoMeshWindow: the window "Automatic mesh and L3D". Its tool panel chooses the largest change of
// the boundary flows between two meshes (" Max diff:  ") and the growth of the mesh density per
// level ("Mesh factor: "), starts a sequence ("Start calc") or starts afresh ("Reset"); the
// Options menu asks for the coupling matrix L3D instead. Everything the calculation says goes
// into the memo (fixed-pitch font, no wrapping), which the Editor menu copies, clears, prints
// and sets the font of.

#include <QWidget>

#include <memory>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/automesh/AutoMesh.h"
#include "preproc/PreprocModel.h"
#include "preproc/automesh/gui/ProgramAutoMeshDriver.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace fento::gui {

class MainWindow;
class WindowRegistry;

class AutoMeshWindow : public QWidget {
    Q_OBJECT
public:
    AutoMeshWindow(State& state, PreprocModel& model, platform::Diagnostics& diagnostics, MainWindow& main,
             WindowRegistry& registry, QWidget* parent = nullptr);
    ~AutoMeshWindow() override;

    QComboBox* ComboBox1 = nullptr;  // " Max diff:  "
    QComboBox* ComboBox2 = nullptr;  // "Mesh factor: "
    QPushButton* AnalyzeBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QCheckBox* useoldT = nullptr;
    QLabel* CENRel = nullptr;  // progress of the internal-flow criterion during a level
    QPlainTextEdit* Memo1 = nullptr;
    QAction* CalculateL3D1 = nullptr;
    QAction* GetBCTemperatures1 = nullptr;

    AutoMesh& Sequence() { return *sequence_; }
    // How the last "Start calc" ended.
    AutoMeshEnd LastEnd() const { return lastEnd_; }

public slots:
    void AnalyzeBtnClick();
    void ResetBtnClick();
    void WriteL3DReport();
    // Gives "Start calc" back (also after an error that ended a sequence).
    void EnableStart() { SetStartEnabled(true); }

private:
    class WindowDriver;
    void CreateMenus(QMenuBar& bar);
    void SetStartEnabled(bool enabled);
    void GetBCTemperaturesClick();
    void PrintSetupClick();
    void PrintClick();
    void FontClick();

    State& state_;
    platform::Diagnostics& diagnostics_;
    WindowRegistry& registry_;
    std::unique_ptr<WindowDriver> driver_;
    std::unique_ptr<AutoMesh> sequence_;
    std::unique_ptr<QPrinter> printer_;
    AutoMeshEnd lastEnd_ = AutoMeshEnd::NotRun;
};

}  // namespace fento::gui
