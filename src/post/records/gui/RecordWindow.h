#pragma once
// The record window "Record": the record text (a view of the Recorder, editable between runs),
// the switch "Record enabled", the column table, the chart column controls, validation and the
// record file commands. The recorder appends a header at the start of every run and a line at
// every display refresh while recording is on.

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/gui/SolveWindow.h"
#include "core/State.h"
#include "platform/Diagnostics.h"
#include "post/records/BatchRecordFile.h"
#include "post/records/Recorder.h"
#include "shell/run/gui/RecordWindowLink.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace fento::gui {

class WindowRegistry;

class RecordWindow : public QWidget, public RunRefreshListener, public RecordWindowLink {
    Q_OBJECT
public:
    RecordWindow(State& state, platform::Diagnostics& diagnostics, WindowRegistry& registry,
                 QWidget* parent = nullptr);

    Recorder& recorder() { return recorder_; }

    // "Record enabled": ticking it clears ProjectSaved, shows the main window's "Rec" bar and,
    // during a run, appends a header at once.
    bool RecordEnabled() const override;
    bool RecordHasLines() const override { return !recorder_.Text().Empty(); }
    void SetRecordEnabled(bool enabled);

    void AddRecordHeader();
    void AddRecordLine();
    // Empties the record (after asking when ask is set); nothing happens to an empty record.
    void ClearRecord(bool ask) override;
    // May the program close? Asks to save a modified record; a batch run saves it to its
    // record file without asking, and a save that fails sets batchFailure to the reason.
    bool QuerySaveRecord(std::string& batchFailure) override;
    void SetRecordFileName(const std::string& name);
    void LockRecordEditing();
    void UnlockRecordEditing();
    // "&Chart": shows or hides the chart.
    void Graphics1Click();
    bool ValidateRecord();
    // A reading error of the chart: " Error: " and the message in the status bar, and the
    // caret at the end of the line (1-based) where it was found.
    void ShowReadingError(const QString& message, int line);
    // Batch keyword "r": recording on into recordFile, loaded first when it exists.
    bool StartBatchRecord(const std::filesystem::path& recordFile, std::string& reason) override;
    // Columns of kind 1 whose list gives no valid surface (1-based); the window shows itself
    // and says so for the first.
    std::vector<int> ColumnsWithoutSurfaces() override;
    void ProblemReset() override { ShowProblemColumns(); }

    void Open1Click();
    bool Save1Click();
    bool SaveAs1Click();
    void Clearall1Click();
    void EditColumnSurfaceList(int n);
    void SetColumnCount(int count);
    void SetChartColumn(int column);

    // The file dialogs (replaced by tests): a chosen name, or empty when cancelled.
    std::function<QString(bool save, const QString& start)> AskFileName;

    QPlainTextEdit* Editor() const { return editor_; }
    QTableWidget* Table() const { return table_; }
    QString StatusText() const;
    QString TempOkText() const;
    QAction* Action(const QString& name) const;

    void RunStarting(State& state) override;
    void RunRefresh(State& state) override;

signals:
    void RecordingSwitched(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus(QMenu* file, QMenu* edit, QMenu* actions);
    QWidget* BuildOptionPanel();
    QWidget* BuildTablePanel();
    // The column table, the column count, the chart column and the caption as the problem
    // holds them: what the recorder writes.
    void ShowProblemColumns();
    void FillTable();
    void FillRow(int row);
    void KindChanged(int row, int kind);
    void CellEdited(int row, int column);
    void LayOut();
    void EditorChanged();
    void ModelChanged(std::string_view appended);
    void ShowStatus(const QString& text);
    void MarkLine(int line);
    void RefreshVisibleChart();
    bool WriteRecord(const std::filesystem::path& path);
    std::filesystem::path DefaultRecordPath(const char* extension) const;
    class RecordChartWindow* Chart() const;

    State& state_;
    platform::Diagnostics& diagnostics_;
    WindowRegistry& registry_;
    Recorder recorder_;
    bool syncing_ = false;
    BatchRecordFile batchRecord_;

    QPlainTextEdit* editor_;
    QCheckBox* enabled_;
    QSpinBox *columnCount_, *chartColumn_;
    QLabel *maxRec_, *tempOk_, *status_;
    QTableWidget* table_;
    QWidget *optPanel_, *tablePanel_;
    QMenu* fileMenu_;
    QAction *validate_, *showOptions_, *timeString_;
};

}  // namespace fento::gui
