/*
 * Carries one toolkit event from the code that builds it to the handler that answers it. The base
 * class holds a group (which kind of control), a reason (what happened there) and the pointer
 * position, while derived classes add the data of their kind. Apart from the position, which is
 * read on construction, the common fields start at neutral values and the creator fills them in
 * before passing the event on. Handlers report back through the event itself, by its handled mark.
 * The tracing text comes from a virtual method that derived classes may replace, and EvtDesc wraps
 * it and settles where the text is stored.
 */
#pragma once
// The toolkit's events: what happened to a dialog or a control, where, with which modifiers,
// from which platform object. Header-only: the platform layer builds them when it turns its own
// events into toolkit events.

#include "interaction/ui/uobj.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_toolkit.h"
#include "platform/ui/kvorect.h"

#include <cstdio>
#include <cstring>

// Modifier bits of an event.
enum : unsigned {
    kvoEvtLeftDown = 0x1,
    kvoEvtRightDown = 0x2,
    // Two bits, either of which counts. Test with & against 0, as CtrlDown does: comparing for
    // equality with 0x18 would miss an event that has only 0x10 set. Shift and double click are
    // pairs too.
    kvoEvtCtrl = 0x8 | 0x10,
    kvoEvtShift = 0x20 | 0x40,
    kvoEvtButtonUp = 0x80,
    kvoEvtRightUp = 0x100,
    kvoEvtDoubleClick = 0x400 | 0x1000,
    kvoEvtOnEdge = 0x2000,
    kvoEvtWheelUp = 0x4000,
    kvoEvtWheelDown = 0x8000,
    // The top bit of 32, which is why the enumeration and m_metaFlags are unsigned. On a mouse
    // move it selects the "MOUSEMOVE(SETCURSOR)" description.
    kvoEvtSetCursor = 0x80000000u,
};

class kvoEvent {
public:
    // Reason comes before group, and both are short, so swapped arguments compile without
    // complaint. The position is that of the pointer when the object is built, not when the
    // platform's own event arose.
    kvoEvent(short reason, short group, kvoControl* control)
        : m_group(group), m_reason(reason), m_control(control) {
        // Events are made while dialogs paint: the window under the pointer must not become
        // the port their controls draw into.
        SYS_PeekMousePos(m_pos, nullptr);
    }
    // Virtual because derived events may own memory: deleting a kvoEventToolTip through a kvoEvent
    // pointer has to free its text.
    virtual ~kvoEvent() = default;

    short Group() const { return m_group; }
    short Reason() const { return m_reason; }
    void SetReason(short r) { m_reason = r; }
    bool CtrlDown() const { return (m_metaFlags & kvoEvtCtrl) != 0; }
    bool ShiftDown() const { return (m_metaFlags & kvoEvtShift) != 0; }
    bool IsHandled() const { return m_handled != 0; }
    // The default marks the event as handled; SetHandled(0) takes the mark back.
    void SetHandled(short h = 1) { m_handled = h; }

    // A one-line description for tracing; copied into buffer when one is given.
    const char* EvtDesc(char* buffer, unsigned size) {
        // Descriptions are written here first, so they are limited to 255 characters even when the
        // caller's buffer is larger.
        char work[256];
        const char* d = _EvtDesc(work, sizeof work);
        // Null means that this event has no description; the caller's buffer is then left
        // untouched.
        if (!d) return nullptr;
        if (buffer && size) {
            std::snprintf(buffer, size, "%s", d);
            return buffer;
        }
        // One buffer is shared by all events, so the returned text lasts only until the next call
        // without a buffer. Copy it before describing a second event, and do not use this form
        // from several threads at once.
        std::snprintf(s_desc, sizeof s_desc, "%s", d);
        return s_desc;
    }

    // While set, events of the other groups are described by their numbers.
    static inline bool s_describeUnknown = true;

    short m_group;
    short m_reason;
    // The starting value until SYS_PeekMousePos in the constructor writes the position.
    kvoPoint m_pos{-1, -1};
    unsigned char m_key = 0;
    unsigned m_metaFlags = 0;
    short m_handled = 0;
    unsigned m_fromSysObj = 0;
    unsigned m_reserved = 0;
    // May be null, and is not owned: destroying the event leaves the control alone.
    kvoControl* m_control;

protected:
    virtual const char* _EvtDesc(char* buffer, unsigned size);

private:
    static inline char s_desc[256];
};

// Gives 0 for an event without a control, so that it can still be described.
inline unsigned kvoEvent_ControlHandle(const kvoControl* control) {
    return control ? control->GetSysObj() : 0;
}

// Group 0 is described by name and the other groups by number. An unknown reason in group 0
// returns null even while s_describeUnknown is set.
inline const char* kvoEvent::_EvtDesc(char* buffer, unsigned size) {
    if (!buffer || !size) return nullptr;
    const unsigned ctl = kvoEvent_ControlHandle(m_control);
    if (m_group == 0) {
        const char* name = nullptr;
        switch (m_reason) {
        case 0:
            name = "NIL";
            break;
        case 1:
            name = (m_metaFlags & kvoEvtSetCursor) ? "MOUSEMOVE(SETCURSOR)" : "MOUSEMOVE";
            break;
        case 2:
            name = "MOUSEBTN";
            break;
        case 3:
            name = "KEYDOWN";
            break;
        default:
            return nullptr;
        }
        std::snprintf(buffer, size, "kvoEvent:%s FromSysObj=0x%08lX CtrlSysObj=0x%08lX", name,
                      static_cast<unsigned long>(m_fromSysObj), static_cast<unsigned long>(ctl));
        return buffer;
    }
    if (!s_describeUnknown) return nullptr;
    // The shorts pass through unsigned short first so that a negative value keeps four digits: -1
    // prints as 0xFFFF, where a direct widening would extend the sign.
    std::snprintf(buffer, size,
                  "Group=0x%04lX Reason=0x%04lX  FromSysObj=0x%08lX CtrlSysObj=0x%08lX",
                  static_cast<unsigned long>(static_cast<unsigned short>(m_group)),
                  static_cast<unsigned long>(static_cast<unsigned short>(m_reason)),
                  static_cast<unsigned long>(m_fromSysObj), static_cast<unsigned long>(ctl));
    return buffer;
}

// Group 1: the dialog itself.
class kvoEventDlg : public kvoEvent {
public:
    // Reasons carry their group in the high byte: 261 is 0x105 for group 1, just as 0x502 belongs
    // to group 5 and 0x801 to group 8.
    explicit kvoEventDlg(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 1, control) {}
    short m_focusSet = 0;
    // The bits combine, so the top left corner is 0x1 | 0x4 = 0x5.
    unsigned m_edges = 0; // 0x1 left, 0x2 right, 0x4 top, 0x8 bottom
    kvoRect m_sizeRect;   // 261: the proposed client rectangle
    kvoRect m_moveRect;   // 263: the proposed bounds
    short m_height = 0;   // 262: the new client size
    short m_width = 0;
};

class kvoEventTabSet : public kvoEvent {
public:
    explicit kvoEventTabSet(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 3, control) {}
    unsigned m_word = 0;
};

class kvoEventPushBtn : public kvoEvent {
public:
    explicit kvoEventPushBtn(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 5, control) {}
    kvoRect m_bounds;     // 0x502: the button's bounds
    unsigned m_state = 0; // 0x502: 2 pressed, 8 normal drawing
};

class kvoEventCheckBtn : public kvoEvent {
public:
    explicit kvoEventCheckBtn(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 6, control) {}
};

class kvoEventRadioBtn : public kvoEvent {
public:
    explicit kvoEventRadioBtn(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 7, control) {}
};

class kvoEventEdit : public kvoEvent {
public:
    explicit kvoEventEdit(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 8, control) {}

protected:
    // Replaces the base description entirely, so s_describeUnknown and the system object numbers
    // play no part here.
    const char* _EvtDesc(char* buffer, unsigned size) override {
        if (!buffer || !size) return nullptr;
        const char* name = m_reason == kEvTextChange  ? "TEXTCHANGE"
                           : m_reason == 0x801        ? "SETFOCUS"
                           : m_reason == kEvKillFocus ? "KILLFOCUS"
                                                      : nullptr;
        if (name) std::snprintf(buffer, size, "kvoEventEdit:%s", name);
        return buffer;
    }
};

class kvoEventSlider : public kvoEvent {
public:
    explicit kvoEventSlider(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 9, control) {}
    unsigned short m_value = 0;
    double m_dValue = 0.0;

protected:
    const char* _EvtDesc(char* buffer, unsigned size) override {
        static const char* const names[] = {"VALCHANGE",    "VALDRAG",     "STEP_LEFTUP",
                                            "STEP_RIGHTDN", "PAGE_LEFTUP", "PAGE_RIGHTDN",
                                            "PAGE_VALDROP", "VAL_MAX",     "VAL_MIN"};
        if (!buffer || !size) return nullptr;
        // The names follow the reason numbers from 0x900 on, so their order matters: 0x903 gives
        // index 3, "STEP_RIGHTDN".
        const int n = m_reason - 0x900;
        if (n >= 0 && n < 9) std::snprintf(buffer, size, "kvoEventSlider:%s", names[n]);
        return buffer;
    }
};

class kvoEventPopBox : public kvoEvent {
public:
    // Unlike the other control events, this one cannot be built without its command id.
    kvoEventPopBox(short reason, unsigned cmdId, kvoControl* control = nullptr)
        : kvoEvent(reason, 10, control), m_cmdId(cmdId) {}
    unsigned m_cmdId;
};

class kvoEventOwnerDraw : public kvoEvent {
public:
    explicit kvoEventOwnerDraw(short reason, kvoControl* control = nullptr)
        : kvoEvent(reason, 12, control) {}
    short m_erase = 0;
};

class kvoEventToolTip : public kvoEvent {
public:
    kvoEventToolTip(short reason, kvoControl* control) : kvoEvent(reason, 13, control) {}
    ~kvoEventToolTip() override { delete[] m_text; }
    // The event owns its text, and a plain copy would make two objects delete the same array.
    kvoEventToolTip(const kvoEventToolTip&) = delete;
    kvoEventToolTip& operator=(const kvoEventToolTip&) = delete;

    // Keeps a copy of its own, so the caller may free its text afterwards. The old copy is deleted
    // first, so text must not point into it. Null and "" both leave no text.
    void SetToolTipTxt(const char* text) {
        delete[] m_text;
        m_text = nullptr;
        if (text && *text) {
            m_text = new char[std::strlen(text) + 1];
            std::strcpy(m_text, text);
        }
    }
    // Without text, a caller that gives a buffer gets "", while one that gives none gets null. The
    // pointer returned without a buffer is valid until the next SetToolTipTxt or the end of the
    // event.
    const char* GetToolTipTxt(char* buffer, unsigned size) const {
        if (buffer && size) {
            std::snprintf(buffer, size, "%s", m_text ? m_text : "");
            return buffer;
        }
        return m_text;
    }

private:
    char* m_text = nullptr;
};

// Group 14: a list's selection; built on a list control it reads the current item at once.
class kvoEventBaseList : public kvoEvent {
public:
    kvoEventBaseList(short reason, kvoControl* control);
    short m_hasCurItem = 0;
    unsigned m_curItem = 0xFFFFFFFFu;
    short m_hasUserData = 0;
    unsigned m_userData = 0xFFFFFFFFu;
};

class kvoEventList : public kvoEventBaseList {
public:
    // Passes no group, since the base constructor settles it; kvoEventDropDown does the same.
    kvoEventList(short reason, kvoControl* control) : kvoEventBaseList(reason, control) {}
    unsigned m_word1 = 0, m_word2 = 0;
    unsigned m_word3 = 0xFFFFFFFFu;
    kvoRect m_rect;
    unsigned m_word4 = 0;
};

class kvoEventDropDown : public kvoEventBaseList {
public:
    kvoEventDropDown(short reason, kvoControl* control) : kvoEventBaseList(reason, control) {}
};
