/*
 * Builds the start-up splash window: a false-colour picture is painted once into an image at
 * construction and drawn at the window's top-left by paintEvent. Below the picture, a label naming
 * the program and its version sits above a progress bar. Step moves the bar on by one, and the
 * start-up calls it as it creates its windows.
 */
#include "shell/gui/SplashScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "core/State.h"

namespace fento::gui {

namespace {
// The window's fixed size and the layout's top margin are both derived from these, so the label
// and bar stay beneath the picture whatever the size.
constexpr int PictureWidth = 420, PictureHeight = 180;

// A wall section in false colours, warm inside, cold outside, with a cooler thermal bridge.
QImage SplashPicture() {
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wall(0, 0, PictureWidth, 0);
    wall.setColorAt(0.0, QColor(200, 30, 30));
    wall.setColorAt(0.5, QColor(240, 220, 40));
    wall.setColorAt(1.0, QColor(30, 60, 200));
    painter.fillRect(image.rect(), wall);
    QLinearGradient bridge(0, 0, PictureWidth, 0);
    bridge.setColorAt(0.0, QColor(230, 120, 30));
    bridge.setColorAt(1.0, QColor(40, 120, 220));
    // The bridge band is 24 pixels high and centred: with a height of 180 it runs from y 78 to
    // 102.
    painter.fillRect(QRect(0, PictureHeight / 2 - 12, PictureWidth, 24), bridge);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("FENTO"));
    return image;
}
}  // namespace

SplashScreen::SplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(SplashPicture()) {
    label1_ = new QLabel(QStringLiteral("Starting FENTO ") + QString::fromLatin1(ProgramVersion),
                         this);
    label1_->setObjectName(QStringLiteral("Label1"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    // Each Step adds one. QProgressBar ignores a value outside its range, so calls past 52 leave
    // the bar full.
    progress_->setRange(0, 52);
    progress_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    // A top margin of PictureHeight + 8 = 188 leaves the picture area free of widgets.
    layout->setContentsMargins(8, PictureHeight + 8, 8, 8);
    layout->addWidget(label1_);
    layout->addWidget(progress_);
    // This gives 420 by 250, leaving 62 pixels under the picture for the label and bar.
    setFixedSize(PictureWidth, PictureHeight + 70);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString SplashScreen::Label1Text() const { return label1_->text(); }

void SplashScreen::Step() { progress_->setValue(progress_->value() + 1); }

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace fento::gui
