#pragma once
// The views' shift state of a key or mouse event: the bits ShiftBit, AltBit and CtrlBit.

#include <Qt>

#include "post/view3d/Post3DView.h"

namespace fento::gui {

inline int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? ShiftBit : 0) | (modifiers & Qt::AltModifier ? AltBit : 0) |
           (modifiers & Qt::ControlModifier ? CtrlBit : 0);
}

}  // namespace fento::gui
