#pragma once
// LEAST FORM of the eyedropper's filter dialog, until the utility dialogs are built: a modeless
// dialog whose four check boxes (control ids 101 to 104) write the four filter flags; it is shown
// and hidden, and its message box is the toolkit's message box.

#include "modeling/dialogs/msgbox.h"

// The eyedropper's filters, in the order of the check boxes: pen (line style, width, scale,
// arrows and the dimension settings), colour, a third flag that only counts in the test whether
// any flag is set, layer.
struct kvoEyeDropFlags {
    short pen = 1;
    short color = 1;
    short third = 1;
    short layer = 1;

    bool AnySet() const { return pen || color || third || layer; }
};

class kvoEyeDropperFiltersDlgC {
public:
    kvoEyeDropperFiltersDlgC(kvoEyeDropFlags& flags, unsigned, unsigned) : m_flags(flags) {}

    void Manage() { m_shown = true; }
    void Unmanage() { m_shown = false; }
    bool IsShown() const { return m_shown; }

    // A click on check box 101 to 104 sets its flag.
    void SetCheck(short control, short on) {
        short* flag = nullptr;
        switch (control) {
        case 101:
            flag = &m_flags.pen;
            break;
        case 102:
            flag = &m_flags.color;
            break;
        case 103:
            flag = &m_flags.third;
            break;
        case 104:
            flag = &m_flags.layer;
            break;
        default:
            break;
        }
        if (flag) *flag = on ? 1 : 0;
    }

    // A message box in front of the dialog.
    short ShowMsgBox(short kind, const char* text, const char* title) {
        return DLG_MessageBox(text ? text : "", title, kind);
    }

private:
    kvoEyeDropFlags& m_flags;
    bool m_shown = false;
};
