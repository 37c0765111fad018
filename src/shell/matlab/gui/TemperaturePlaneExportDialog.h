#pragma once
// "Temperature plane": writes the temperatures of one plane of cells (closest cell or
// interpolated at the cut) as a matrix file NAME.z with its coordinate vectors NAME.x and
// NAME.y, and optionally the loader script NAME.M, in the folder the person chose.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/State.h"
#include "platform/Diagnostics.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QWidget;

namespace fento::gui {

class NumberField;

class TemperaturePlaneExportDialog : public QDialog {
    Q_OBJECT
public:
    TemperaturePlaneExportDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // The save dialog: the chosen path, or nothing when cancelled. A file dialog by default.
    std::function<std::optional<QString>(const QString& startName)> ChooseFile;
    // "Update graphics": the 3-D view shows the plane. Set by the window that owns the view.
    std::function<void()> ShowPlaneInView;

    // Both write buttons: asks for the file and writes (with the script when script is set).
    void WriteFilesClick(bool script);
    // Writes the files for the chosen path: asks before overwriting, snaps the plane to a cell
    // and says how many temperatures were written. False when nothing was written.
    bool WriteFiles(const QString& path, bool script);
    // Leaving the cut field: a cut beyond the model is refused; a valid one is stored.
    void CutFieldExit();

    QButtonGroup* Opt1 = nullptr;  // 0 interpolation, 1 closest cell
    QButtonGroup* Opt2 = nullptr;  // 0 x, 1 y, 2 z normal
    QLabel* CutLabel = nullptr;
    NumberField* L_cutat = nullptr;
    QPushButton *UpdateGraphics = nullptr, *WriteWithScript = nullptr, *WriteWithoutScript = nullptr,
                *CloseButton = nullptr;
    QWidget* helppanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NormalChanged(int id);
    void ShowCut();
    // False when a file to be written exists and the person cancels the overwrite.
    bool OverwriteAllowed(const std::filesystem::path& chosen, bool script);

    State& state_;
    platform::Diagnostics& diagnostics_;
};

}  // namespace fento::gui
