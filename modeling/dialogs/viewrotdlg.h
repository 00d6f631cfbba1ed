#pragma once
// LEAST FORM of the view rotation dialog, until the view dialogs are built: the dialog is not
// shown and is cancelled, unless a responder (a test's script) answers for it.

#include "modeling/math/pt3d.h"

#include <functional>

// The trackball's settings: rotation mode (1 model axes, 2 screen axes), origin mode (1 the
// stored origin, 2 the objects' centre), the origin in display units, the angle and the display
// mode.
class kvoViewRotationDlgC {
public:
    kvoViewRotationDlgC(short rotation, short originKind, Pt3D const& at, double degrees,
                        short display)
        : rotationMode(rotation), originMode(originKind), origin(at), angle(degrees),
          displayMode(display) {}
    // 1 when confirmed, 0 when cancelled.
    short Manage();

    short rotationMode, originMode;
    Pt3D origin;
    double angle;
    short displayMode;
};

using DLG_ViewRotationResponder = std::function<short(kvoViewRotationDlgC& dialog)>;

inline DLG_ViewRotationResponder& DLG_ViewRotationResponderSlot() {
    static DLG_ViewRotationResponder responder;
    return responder;
}

inline short kvoViewRotationDlgC::Manage() {
    DLG_ViewRotationResponder& responder = DLG_ViewRotationResponderSlot();
    return responder && responder(*this) ? 1 : 0;
}
