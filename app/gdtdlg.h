#pragma once
// LEAST FORM of the feature control frame dialog, until the dialogs of the tolerance callout are
// built: the dialog is not shown and is cancelled, unless a responder (a test's script) answers
// for it by filling in the frame's data.

#include "modeling/dimensions/dimendefaults.h"
#include "modeling/dimensions/ndimgdt.h"

#include <functional>
#include <new>

// The modal feature control frame dialog: the callout's data, from data when given.
class kvoGDTDlgC {
public:
    kvoGDTDlgC(GDTDimData const* from, short mode, long flags) : mode(mode), flags(flags) {
        if (from) data = *from;
    }
    // Non-zero when confirmed.
    short Manage();
    // A new callout (subtype 104) from the tools' defaults, or from s, with the dialog's data;
    // null when it cannot be made.
    GDTDim* InitGDTEnt(DimenStruct* s) {
        auto* g = new (std::nothrow) GDTDim(s ? s : &gDimenData);
        if (!g) return nullptr;
        if (!g->dimData.gdtData) {
            delete g;
            return nullptr;
        }
        *g->dimData.gdtData = data;
        return g;
    }

    short mode;
    long flags;
    GDTDimData data;
};

// Answers the dialog: edits its data and returns 1 to confirm, 0 to cancel.
using DLG_GDTResponder = std::function<short(kvoGDTDlgC& dialog)>;

inline DLG_GDTResponder& DLG_GDTResponderSlot() {
    static DLG_GDTResponder responder;
    return responder;
}

inline short kvoGDTDlgC::Manage() {
    DLG_GDTResponder& responder = DLG_GDTResponderSlot();
    return responder && responder(*this) ? 1 : 0;
}
