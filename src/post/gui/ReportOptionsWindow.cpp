/*
 * Builds the "Report options" window in code: a column of named check boxes, one per report
 * section, and a row of five radio buttons for the size of the geometry picture. The controls are
 * the only store of the settings. Options looks each box up again by its object name, so a name
 * given in the constructor and the name read in Options must match.
 */
#include "post/gui/ReportOptionsWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fento::gui {

ReportOptionsWindow::ReportOptionsWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ReportOptionsForm"));
    setWindowTitle(QStringLiteral("Report options"));
    auto* column = new QVBoxLayout(this);
    // Creates, names, presets and appends one box; boxes appear in the order of the calls, and the
    // lambda returns the box so the caller can wire it.
    const auto box = [this, column](const char* name, const char* caption, bool on) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), this);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(on);
        column->addWidget(check);
        return check;
    };
    box("c1", "Project info", true);
    box("c3", "Heat flows", true);
    box("IncludeCEN", "Automatic mesh and L3D form", true);
    box("c4", "Calculation info", true);
    box("c6", "Boundary conditions", true);
    box("Page", "---- Page break ---", true);
    // Kept so that the size buttons can follow it.
    QCheckBox* geometry = box("c7", "Pre-processor geometry", true);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Size: small <---> large"), this));
    for (int n = 0; n < 5; ++n) {
        sizes_[n] = new QRadioButton(this);
        sizes_[n]->setObjectName(QStringLiteral("size%1").arg(n));
        // The middle of the five buttons is preselected. The buttons share one parent, so Qt's
        // auto-exclusive radio buttons keep at most one checked.
        sizes_[n]->setChecked(n == 2);
        sizeRow->addWidget(sizes_[n]);
        // Unchecking "Pre-processor geometry" disables the size buttons. The box starts checked
        // and no toggle fires during construction, so they start enabled.
        connect(geometry, &QCheckBox::toggled, sizes_[n], &QWidget::setEnabled);
    }
    sizeRow->addStretch(1);
    column->addLayout(sizeRow);
    box("c8", "Material properties", true);
    box("post3d", "3D post-processor", false);
    box("post2d", "2D post-processor", false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    column->addWidget(close, 0, Qt::AlignRight);
    // layout() is the column created above, since it was given this window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns null for a name no box carries; Options asks only for names created in the constructor.
QCheckBox* ReportOptionsWindow::Box(const char* name) const { return findChild<QCheckBox*>(QString::fromLatin1(name)); }

ReportOptions ReportOptionsWindow::Options() const {
    ReportOptions options;
    options.ProjectInfo = Box("c1")->isChecked();
    options.HeatFlows = Box("c3")->isChecked();
    options.AutoMesh = Box("IncludeCEN")->isChecked();
    options.CalculationInfo = Box("c4")->isChecked();
    options.BoundaryConditions = Box("c6")->isChecked();
    options.PageBreak = Box("Page")->isChecked();
    options.Geometry = Box("c7")->isChecked();
    for (int n = 0; n < 5; ++n)
        if (sizes_[n]->isChecked()) options.GeometrySize = n;
    options.Materials = Box("c8")->isChecked();
    options.Post3D = Box("post3d")->isChecked();
    options.Post2D = Box("post2d")->isChecked();
    return options;
}

}  // namespace fento::gui
