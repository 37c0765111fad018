/*
 * Shows the flows and temperatures of the sets as read-only text from DisplaySetsText, with a
 * Details check box and a copy button. WriteSetsText rewrites the text when a run refreshes, when
 * Details is clicked and on a 500 ms timer outside a run. The timer runs only while the window is
 * shown. showEvent sizes the window to the number of sets once per problem, using the
 * SetsFormSized flag in the shared state.
 */
#include "post/probes/gui/SetsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/gui/TextEdit.h"
#include "post/probes/DisplayEvaluation.h"
#include "core/results/SetsText.h"

namespace fento::gui {

SetsWindow::SetsWindow(State& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setWindowTitle(QStringLiteral("Flows and temperatures for sets (F11)"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    details_ = new QCheckBox(QStringLiteral("Details"), this);
    details_->setObjectName(QStringLiteral("CheckBoxdetails"));
    copy_ = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    copy_->setObjectName(QStringLiteral("Button1"));
    top->addWidget(details_);
    top->addStretch(1);
    top->addWidget(copy_);
    layout->addLayout(top);
    memo_ = new TextEdit(this, TextEdit::Pastes::Nothing);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    memo_->setFont(font);
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    memo_->setPalette(palette);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo_, 1);
    connect(details_, &QCheckBox::clicked, this, [this] {
        // During a run the text follows at the next refresh.
        if (!state_.Flags.CalculationRunning) WriteSetsText();
    });
    connect(copy_, &QPushButton::clicked, this, &SetsWindow::Button1Click);
    follow_ = new QTimer(this);
    follow_->setInterval(500);
    connect(follow_, &QTimer::timeout, this, [this] {
        if (!state_.Flags.CalculationRunning) WriteSetsText();
    });
    resize(520, 200);
}

QString SetsWindow::Text() const { return memo_->toPlainText(); }

// The lines are joined with line breaks and no trailing one. The text is replaced only when it
// differs, so an idle tick leaves the cursor and the scroll position alone.
void SetsWindow::WriteSetsText() {
    const std::vector<std::string> lines = DisplaySetsText(state_, details_->isChecked());
    QString text;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0) text += QLatin1Char('\n');
        text += QString::fromStdString(lines[n]);
    }
    if (text != memo_->toPlainText()) memo_->setPlainText(text);
}

// Everything is selected so the person sees what was copied; the whole text is copied.
void SetsWindow::Button1Click() {
    memo_->selectAll();
    QApplication::clipboard()->setText(memo_->toPlainText());
}

void SetsWindow::RunRefresh(State&) {
    if (isVisible()) WriteSetsText();
}

void SetsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fitted to the sets once per problem; later the height the person gave it stays.
    if (!state_.Run.SetFlowsAvailable) {
        resize(width(), 200);
    } else if (!state_.Flags.SetsFormSized) {
        int withArea = 0;
        for (int s = 1; s <= std::min(state_.Problem.SetCount, MaxSets); ++s)
            if (state_.Problem.Sets[s].Area > 1e-20f) ++withArea;
        resize(width(), 200 + 20 * withArea);
        state_.Flags.SetsFormSized = 1;
    }
    if (!state_.Flags.CalculationRunning) WriteSetsText();
    follow_->start();
}

// The timer is stopped while the window is hidden; showEvent starts it again.
void SetsWindow::hideEvent(QHideEvent* event) {
    follow_->stop();
    QWidget::hideEvent(event);
}

}  // namespace fento::gui
