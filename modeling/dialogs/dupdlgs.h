#pragma once
// LEAST FORM of the duplicate dialogs (linear array, and the counts of the others), until the
// utility dialogs are built: the values go to a responder (a test's script) that may change
// them; without one the message box asks whether to go on with the values as they are.

#include "modeling/dialogs/msgbox.h"
#include "modeling/math/pt3d.h"

#include <cstdio>
#include <functional>

struct LinearDupValues {
    long cols = 5, rows = 3;
    Pt3D deltaCol, deltaRow;
    short assoc = 0;
    short assocEnabled = 1;
};

// 1 when confirmed (the values then as the user left them), 0 when cancelled.
using LinearDupResponder = std::function<short(LinearDupValues& values)>;
inline LinearDupResponder& DLG_LinearDupResponderSlot() {
    static LinearDupResponder responder;
    return responder;
}

inline short DLG_LinearDuplicate(LinearDupValues& v) {
    if (LinearDupResponder& responder = DLG_LinearDupResponderSlot()) return responder(v);
    char text[200];
    std::snprintf(text, sizeof text, "%ld columns by (%g, %g, %g), %ld rows by (%g, %g, %g)",
                  v.cols, v.deltaCol.x, v.deltaCol.y, v.deltaCol.z, v.rows, v.deltaRow.x,
                  v.deltaRow.y, v.deltaRow.z);
    return DLG_MessageBox(text, "Linear Duplicate", 2);
}
