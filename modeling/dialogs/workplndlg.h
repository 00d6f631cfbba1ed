#pragma once
// LEAST FORM of the work plane dialog, until the view and work-plane dialogs are built: the
// dialog is not shown and is cancelled, unless a responder (a test's script) answers for it.

#include "modeling/math/pt3d.h"

#include <cstring>
#include <functional>

// The work plane dialog: a name (flag 1 shows it, 2 makes it read-only), the origin in display
// units and the x and y axes; flag 4 gives it the alternative title (string 5220, else 2517).
class kvoWorkPlnDlgC {
public:
    kvoWorkPlnDlgC(short flags, const char* planeName, Pt3D const& at, Pt3D const& x, Pt3D const& y)
        : flags(flags), origin(at), xAxis(x), yAxis(y) {
        if (planeName) std::strncpy(name, planeName, sizeof name - 1);
    }
    // 1 when confirmed (the axes then normalised), 0 when cancelled.
    short Manage();
    unsigned TitleId() const { return flags & 4 ? 5220u : 2517u; }

    short flags;
    char name[128] = {};
    Pt3D origin, xAxis, yAxis;
};

// Answers the dialog: edits its fields and returns 1 to confirm, 0 to cancel.
using DLG_WorkPlnResponder = std::function<short(kvoWorkPlnDlgC& dialog)>;

inline DLG_WorkPlnResponder& DLG_WorkPlnResponderSlot() {
    static DLG_WorkPlnResponder responder;
    return responder;
}

inline short kvoWorkPlnDlgC::Manage() {
    DLG_WorkPlnResponder& responder = DLG_WorkPlnResponderSlot();
    if (!responder || !responder(*this)) return 0;
    xAxis = xAxis.normal();
    yAxis = yAxis.normal();
    return 1;
}
