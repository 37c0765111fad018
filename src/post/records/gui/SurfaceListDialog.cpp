/*
 * Edits the surface text of one record column in a modal dialog. The dialog holds a line edit
 * capped at MaxRecordSurfaces characters, a label with the valid count, and a Close button that
 * accepts. Each text change writes the text into State's column and parses it again with
 * ParseColumnSurfaceList, whose result becomes the "(n valid)" label. EditColumnSurfaceList
 * selects the column, runs the dialog, hands focus back to the parent and stores the final text.
 */
#include "post/records/gui/SurfaceListDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "post/records/Recorder.h"
#include "shell/messages/gui/WindowDiagnostics.h"

namespace fento::gui {

SurfaceListDialog::SurfaceListDialog(State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog), state_(state) {
    setWindowTitle(QStringLiteral("List of BC surfaces"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sets: "), this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("L_Boundstring"));
    field_->setMaxLength(MaxRecordSurfaces);
    row->addWidget(field_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("Num"));
    row->addWidget(count_);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Example: \"1-3 5 7-9\" gives 1 2 3 5 7 8 9"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Check item BC:s/Surfaces in the post-processor to view numbers."), this));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(field_, &QLineEdit::textChanged, this, &SurfaceListDialog::FieldChanged);
}

QString SurfaceListDialog::CountText() const { return count_->text(); }

void SurfaceListDialog::SetColumn(int n) {
    // RecordColumns is indexed from 1, so a column number outside 1..MaxRecordColumns is clamped;
    // 0 selects column 1 and a too-large number selects the last column.
    column_ = std::clamp(n, 1, MaxRecordColumns);
    field_->setText(QString::fromStdString(state_.Problem.RecordColumns[column_].SurfaceText));
    // The call is made here so that the column's parse and the label always follow the newly
    // selected column, without depending on a textChanged signal from setText.
    FieldChanged();  // parses once
    field_->setFocus();
}

void SurfaceListDialog::EditColumnSurfaceList(int n) {
    SetColumn(n);
    exec();
    HandFocusBack(parentWidget());
    // The text is stored once more after exec so that the column keeps whatever was showing when
    // the dialog closed; FieldChanged has already parsed that text.
    state_.Problem.RecordColumns[column_].SurfaceText = field_->text().toStdString();
}

void SurfaceListDialog::FieldChanged() {
    TRecordColumn& column = state_.Problem.RecordColumns[column_];
    column.SurfaceText = field_->text().toStdString();
    const int count = ParseColumnSurfaceList(state_.Problem, column_);
    count_->setText(QStringLiteral("(") + QString::number(count) + QStringLiteral(" valid)"));
}

}  // namespace fento::gui
