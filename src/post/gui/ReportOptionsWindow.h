#pragma once
// The window "Report options": the boxes that choose the sections of the printed report. Its
// settings live only in its controls; each preview reads them.

#include <QWidget>

#include "shell/report/ReportContent.h"

class QCheckBox;
class QRadioButton;

namespace fento::gui {

class ReportOptionsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportOptionsWindow(QWidget* parent = nullptr);

    ReportOptions Options() const;
    QCheckBox* Box(const char* name) const;
    QRadioButton* SizeButton(int n) const { return sizes_[n]; }  // 0..4, small to large

private:
    QRadioButton* sizes_[5];
};

}  // namespace fento::gui
