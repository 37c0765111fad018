#pragma once
// Support for the pre-processor's window tests: the window alone over a drawing, points of the
// drawing as pixels of its canvas, mouse drags over the canvas, and the program started with the
// pre-processor's windows.

#include <QCoreApplication>
#include <QPoint>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "../../shell/gui/ShellTestSupport.h"
#include "../DrawingBuilder.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "preproc/gui/PreprocWindows.h"
#include "preproc/gui/PreprocessorWindow.h"

namespace fento::gui::test {

// The pixel of form's canvas that shows the drawing's point (x, y).
inline QPoint CanvasPixel(const PreprocessorWindow& form, double x, double y) {
    const PixelPoint p = form.cdDrawbox1->Viewport().ToPixels(x, y);
    return {qRound(p.X), qRound(p.Y)};
}

// A drag with the left button over canvas from one pixel to another, by way of the middle.
inline void DragOver(QWidget* canvas, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(canvas, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, to);
}

// Shows form at size and waits until it is on the screen.
inline void ShowAtSize(PreprocessorWindow& form, QSize size) {
    form.resize(size);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qWarning("window not exposed");
}

// Two drawing units per pixel, the drawing's origin in the middle of the canvas.
inline void TwoUnitsPerPixelAroundTheOrigin(PreprocessorWindow& form) {
    form.TrackBar1->setValue(99);  // divisor 2
    form.cdDrawbox1->Viewport().SetCentre({0, 0});
    form.cdDrawbox1->Redraw();
}

// The pre-processor's window alone, over the drawing the test builds with draw.
struct PreprocWindowAlone {
    State state;
    PreprocModel model;
    platform::RecordingDiagnostics diagnostics;
    PreprocessorWindow form{model, state, diagnostics};
    fento::test::DrawingBuilder draw{model};

    QWidget* Canvas() { return form.cdDrawbox1; }
    QPoint At(double x, double y) const { return CanvasPixel(form, x, y); }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        DragOver(Canvas(), from, to, modifiers);
    }
};

// The pre-processor's model, made before the program's windows and gone after them.
struct PreprocModelFirst {
    PreprocModel model;
};

// A shown program with the pre-processor's windows.
struct ShownPreprocProgram : PreprocModelFirst, ShownProgram {
    explicit ShownPreprocProgram(const QTemporaryDir& folder)
        : ShownProgram(folder, [this](WindowRegistry& registry, State& state, QtDiagnostics& diagnostics) {
              RegisterPreprocWindows(registry, model, state, diagnostics);
          }) {}
};

}  // namespace fento::gui::test
