#pragma once
// The splash window: borderless, on top, centred; a picture, "Starting FENTO 6.03" and a
// progress bar that the start-up advances while it creates the windows.

#include <QImage>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace fento::gui {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    SplashScreen();

    QProgressBar* ProgressBar1() const { return progress_; }
    QString Label1Text() const;
    void Step();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QLabel* label1_;
    QProgressBar* progress_;
};

}  // namespace fento::gui
