#pragma once
// The Arrow Sizes dialog: one pen's arrowhead in five linked fields (dot or slash size, length,
// height, side and angle) over its two stored numbers; typing into one rewrites the others.
// The pen is edited in place and given back as it was on Cancel.

#include "interaction/ui/dialogc.h"
#include "model/entities/pen.h"

#include <functional>

class kvoArrowSizeDlgC : public kvoDialog {
public:
    enum : unsigned { kDot = 101, kLength = 102, kHeight = 103, kSide = 104, kAngle = 105 };
    kvoArrowSizeDlgC(pwLineFont* pen, const char* titlePrefix, unsigned userValue, unsigned flags);
    ~kvoArrowSizeDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Field id's value in inches (degrees for the angle); id 0 reads nothing and succeeds.
    short _ReadControlValue(unsigned id, double* value) const;
    // Applies field id to the pen and rewrites the fields it changed (0: the first fill).
    void _SyncEdits(unsigned id);

private:
    void Write(unsigned id);

    pwLineFont* m_pen;
    pwLineFont m_saved;
    short m_updating = 0;
    bool m_built = false;
};

// The dialog on a working copy of a pen (arrow-size flags 1 and 2 mark lengths and widths that
// differ across the selection); 1 after OK with the pen's sizes edited. A flag still set after
// OK says the user left that size as it was on each entity.
short DLG_ArrowSize(pwLineFont* pen, const char* titlePrefix);

// A test's script in place of the modal loop: handed the shown dialog, nonzero is OK.
using DLG_ArrowSizeResponder = std::function<short(kvoArrowSizeDlgC& dialog)>;
DLG_ArrowSizeResponder& DLG_ArrowSizeResponderSlot();
