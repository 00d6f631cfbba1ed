#pragma once
// LEAST FORM of the hot button (entity type 28), until the drafting objects are built: a button
// in the drawing that a click can run; this form accepts no click.

#include "modeling/cad_entities/core/entdata.h"

class HotButtonClass : public EntData {
public:
    HotButtonClass() { m_flags.SetType(ENT_HOTBUTTON); }
    // Offered a click at window pixel (x, y): 1 when the button takes it.
    short Action(short x, short y) {
        (void)x;
        (void)y;
        return 0;
    }
};

// The quick-bar handler of hot-button points (three coordinates): in this form a typed
// position moves nothing; the buttons' own fields come with the drafting objects.
inline void HOTBTN_QBCreate(char values[][255], unsigned char const* types, unsigned char field,
                            short live) {
    (void)values;
    (void)types;
    (void)field;
    (void)live;
}
