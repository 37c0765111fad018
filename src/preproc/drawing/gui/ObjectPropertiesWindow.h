#pragma once
// ObjectPropertiesWindow: the object inspector, a small window kept above the main window below
// the pre-processor. It sums up the selected material boxes (ShowSummary) and sets their start
// temperature (°C), heat-source power (W) and visibility in the post-processors. It keeps no
// pointer to a drawn object: each summary copies what it shows.

#include <QWidget>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialSelection.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fento::gui {

class ObjectPropertiesWindow : public QWidget {
    Q_OBJECT
public:
    ObjectPropertiesWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // ShowSummary or ShowEmpty, as the summary says.
    void ShowSummary(const MaterialSelectionSummary& summary, const MaterialList& list);
    void ShowEmpty();
    void TempBtnClick();
    void QbtnClick();
    void VisBoxClick();
    // During a run the controls that change the drawing are disabled.
    void SetRunLock(bool running);

    QLabel* Label1 = nullptr;
    QGroupBox* MaterialPanel = nullptr;
    QLabel* MatLab = nullptr;
    QLabel* TC = nullptr;
    QLabel* MyLambX = nullptr;
    QLabel* HC = nullptr;
    QLabel* MyCap = nullptr;
    QCheckBox* VisBox = nullptr;
    QLabel* NumStr = nullptr;
    QLabel* TLab = nullptr;
    QLineEdit* _Ti = nullptr;
    QPushButton* TempBtn = nullptr;
    QGroupBox* HSPanel = nullptr;
    QLabel* QLab = nullptr;
    QLineEdit* _Q = nullptr;
    QPushButton* Qbtn = nullptr;

signals:
    void StartTemperatureApplied(float temperature);
    void HeatSourceApplied(float watts);
    void VisibilityApplied(bool hidden);

private:
    void Show(const ObjectInspectorView& view);
    void FitHeight();

    State& state_;
    platform::Diagnostics& diagnostics_;
    int boxes_ = 0;
    int heatSources_ = 0;
    bool settingVisBox_ = false;
};

}  // namespace fento::gui
