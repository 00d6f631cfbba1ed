#pragma once
// LEAST FORM of the dimension standards dialog, until the dimension dialogs are built: the
// dialog is not shown and is cancelled, unless a responder (a test's script) answers for it.

#include "modeling/dimensions/dimenstruct.h"

#include <functional>

// The modal dimension standards dialog on a copy of a record; it edits the table of standards
// (gDimStdDefs) and refreshes the Dimension menu's marks after deleting or saving as.
class kvoDimensionStdDlgC {
public:
    kvoDimensionStdDlgC(DimenStruct* record, short mode, long flags)
        : record(record), mode(mode), flags(flags) {}
    // Non-zero when confirmed.
    short Manage();

    DimenStruct* record;
    short mode;
    long flags;
};

// Answers the dialog: edits the record and the table and returns 1 to confirm, 0 to cancel.
using DLG_DimensionStdResponder = std::function<short(kvoDimensionStdDlgC& dialog)>;

inline DLG_DimensionStdResponder& DLG_DimensionStdResponderSlot() {
    static DLG_DimensionStdResponder responder;
    return responder;
}

inline short kvoDimensionStdDlgC::Manage() {
    DLG_DimensionStdResponder& responder = DLG_DimensionStdResponderSlot();
    return responder && responder(*this) ? 1 : 0;
}
