/*
 * Shows the temperature and flux at three typed coordinates in four labels, filled by ShowResults
 * from PointProbeLines. A user edit, a run's refresh, the window being shown and a 500 ms timer
 * outside a run all lead to ShowResults. The timer runs only between showEvent and hideEvent.
 */
#include "post/probes/gui/PointProbeWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/gui/NumberField.h"
#include "post/probes/PointProbe.h"

namespace fento::gui {

PointProbeWindow::PointProbeWindow(State& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setWindowTitle(QStringLiteral("Temp at point"));
    auto* layout = new QVBoxLayout(this);
    auto* coordinates = new QGroupBox(QStringLiteral("Coordinates"), this);
    auto* form = new QFormLayout(coordinates);
    const char* names[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        fields_[a] = new NumberField(NumberField::Kind::Real, 0, 1e8, 6, coordinates);
        fields_[a]->setObjectName(QString::fromLatin1(names[a]));
        fields_[a]->SetValue(0);
        form->addRow(QString::fromLatin1(names[a]) + QStringLiteral(" ="), fields_[a]);
        // textEdited fires only on the person's edits, not on SetValue, so setting the fields from
        // code neither marks the project unsaved nor evaluates.
        connect(fields_[a], &QLineEdit::textEdited, this, &PointProbeWindow::xChange);
    }
    layout->addWidget(coordinates);
    auto* resultsBox = new QGroupBox(QStringLiteral("Results"), this);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    const char* labels[4] = {"TempLab", "Label1", "Label2", "Label3"};
    for (int n = 0; n < 4; ++n) {
        results_[n] = new QLabel(resultsBox);
        results_[n]->setObjectName(QString::fromLatin1(labels[n]));
        results_[n]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        resultsLayout->addWidget(results_[n]);
    }
    layout->addWidget(resultsBox);
    // Outside a run the results change with the input (an edit, a reset, a new problem): the
    // window follows them while it is shown.
    follow_ = new QTimer(this);
    follow_->setInterval(500);
    connect(follow_, &QTimer::timeout, this, [this] {
        if (!state_.Flags.CalculationRunning) ShowResults();
    });
    resize(260, 230);
}

QString PointProbeWindow::ResultLine(int n) const { return results_[n]->text(); }

// While any field holds an invalid entry, the earlier lines stay shown.
void PointProbeWindow::ShowResults() {
    for (NumberField* field : fields_)
        if (!field->IsValid()) return;
    const auto lines = PointProbeLines(state_, static_cast<float>(fields_[0]->Value()),
                                       static_cast<float>(fields_[1]->Value()),
                                       static_cast<float>(fields_[2]->Value()));
    for (int n = 0; n < 4; ++n) {
        const QString text = QString::fromStdString(lines[static_cast<std::size_t>(n)]);
        // Only changed labels are set, so timer ticks with the same results leave the labels
        // untouched.
        if (results_[n]->text() != text) results_[n]->setText(text);
    }
}

void PointProbeWindow::xChange() {
    // Any edit of the coordinates marks the project as unsaved.
    state_.Flags.ProjectSaved = 0;
    // During a run events may run inside a sweep: the point waits for the run's next refresh.
    if (!state_.Flags.CalculationRunning) ShowResults();
}

void PointProbeWindow::RunRefresh(State&) {
    if (isVisible()) ShowResults();
}

void PointProbeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!state_.Flags.CalculationRunning) ShowResults();
    follow_->start();
}

// The window will not close while an enabled field holds an invalid entry.
void PointProbeWindow::closeEvent(QCloseEvent* event) {
    if (!NumberField::AllEnabledValid(*this)) {
        event->ignore();
        return;
    }
    event->accept();
}

// The timer is stopped while the window is hidden; showEvent starts it again.
void PointProbeWindow::hideEvent(QHideEvent* event) {
    follow_->stop();
    QWidget::hideEvent(event);
}

}  // namespace fento::gui
