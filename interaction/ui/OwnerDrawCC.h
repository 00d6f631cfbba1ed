/*
 * Declares a control whose subclass paints a canvas, together with the scroll bars, the edit field
 * and the delay timer that serve it. Events reach the control through _HandleEvent, and a subclass
 * takes part by overriding the virtual hooks for painting, mouse, keys, canvas size and edit text.
 * The bars and the field point back at the canvas while the canvas points at them, so whichever
 * goes first has to be forgotten by the other side through ForgetCanvas or ForgetPart.
 */
#pragma once
// The scrolling owner-drawn canvas: a control painted by its subclass, with its own scroll bars
// when the canvas does not fit and a temporary edit field laid over part of it.

#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/pen.h"
#include "platform/system/sys_timer.h"

class kvoOwnerDrawControl;

// GUI flag bits: requests set by the subclass, and the bits worked out from the canvas size.
enum : unsigned {
    kvoODVBarIfNeeded = 0x00000001,
    kvoODHBarIfNeeded = 0x00000002,
    kvoODNoVBar = 0x00800000,
    kvoODVBarShown = 0x01000000,
    kvoODVScrollNeeded = 0x02000000,
    kvoODNoHBar = 0x20000000,
    kvoODHBarShown = 0x40000000,
    kvoODHScrollNeeded = 0x80000000u,
};

// What the subclass reports of its canvas.
class kvoODCanvasInfo {
public:
    short m_width = 0;
    short m_height = 0;
    short m_vStep = 0;
    short m_hStep = 0;
};

class kvoODSliderControl : public kvoSliderControl {
public:
    kvoODSliderControl(kvoDialog* dialog, kvoOwnerDrawControl* canvas, unsigned id, unsigned flags);
    // The dialog deletes its controls in any order: the bar and its canvas forget each other.
    ~kvoODSliderControl() override;
    void ForgetCanvas() { m_canvas = nullptr; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

private:
    kvoOwnerDrawControl* m_canvas;
};

class kvoIPEditControl : public kvoEditControl {
public:
    kvoIPEditControl(kvoDialog* dialog, kvoOwnerDrawControl* canvas, unsigned id);
    ~kvoIPEditControl() override;
    void ForgetCanvas() { m_canvas = nullptr; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

private:
    kvoOwnerDrawControl* m_canvas;
};

// The one-shot delay before an in-place edit opens.
class kvoIPETimer : public kvoTimer {
public:
    kvoIPETimer() : kvoTimer(nullptr, 0) { oneShot = 1; }
    using kvoTimer::Enable;
    void Trigger(unsigned code) override;
    // An Enable declared here would hide the base class's own, hence the using declaration above;
    // the argument type then decides which one runs.
    void Enable(kvoOwnerDrawControl* canvas);

private:
    kvoOwnerDrawControl* m_canvas = nullptr;
};

class kvoOwnerDrawControl : public kvoControl {
public:
    kvoOwnerDrawControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* text,
                        const kvoRect& rect);
    ~kvoOwnerDrawControl() override;

    short GetVScroll() const { return m_vScroll; }
    short GetHScroll() const { return m_hScroll; }
    short SetVScroll(short position);
    short SetHScroll(short position);
    short UpdateScrollBars(short recompute);
    // Hands out the flag word itself, so bits written through the pointer change at once and
    // without any call into the control; GUIFlagsValue gives a copy.
    unsigned* GUIFlags() { return &m_guiFlags; }
    unsigned GUIFlagsValue() const { return m_guiFlags; }
    void SetInPlaceEditDelay(unsigned tenths) { m_ipeDelay = tenths; }
    short BeginInPlaceEdit(short delayed);
    short EndInPlaceEdit(short apply);
    short InPlaceEditIsActive(kvoEditControl** field = nullptr) const;
    kvoEditControl* GetInPlaceEditCtrl(short* active = nullptr) const;
    short InvalidateRect(short erase);
    short InvalidateRect(const kvoRect& rect, short erase);
    short GetClientBounds(kvoRect& rect) const;
    short _SetFullWdHt(short width, short height);
    const RGB8& GetBGrnd() const { return m_bg; }
    RGB8 SetBGrnd(const RGB8& colour) {
        const RGB8 old = m_bg;
        m_bg = colour;
        return old;
    }
    kvoODSliderControl* VBar() const { return m_vBar; }
    kvoODSliderControl* HBar() const { return m_hBar; }
    kvoDialog* Dialog() const { return m_dialog; }
    // A bar or the edit field going before the canvas.
    void ForgetPart(const kvoControl* part);

protected:
    short _GetBounds(kvoRect& rect, short) const override;
    short _SetBounds(kvoRect& rect, short, short) override;
    short _NotifyBounds(const kvoRect&, short, short) override;
    short _SetSize(kvoPoint& size) override;
    short _NotifySize(const kvoPoint&) override;
    short _Move(kvoPoint&, short) override { return 0; }
    short _NotifyMove(const kvoPoint&, short) override { return 0; }
    short _NotifyShow(short show) override;
    short _NotifyEnable(short enable) override;
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

    // The defaults for paint, mouse move, buttons and keys mark the event handled and return 1, so
    // it counts as consumed even when the subclass ignores it. An override has to call SetHandled
    // itself to keep that.
    virtual short _OnPaint(kvoDialog*, kvoEventOwnerDraw& event) {
        event.SetHandled();
        return 1;
    }
    virtual short _OnMouseMove(kvoDialog*, kvoEvent& event) {
        event.SetHandled();
        return 1;
    }
    virtual short _OnMouseBtn(kvoDialog*, kvoEvent& event) {
        event.SetHandled();
        return 1;
    }
    virtual short _OnKeyDown(kvoDialog*, kvoEvent& event) {
        event.SetHandled();
        return 1;
    }
    // The wheel default differs from the hooks above: it leaves the event unmarked and returns 0.
    virtual short _OnMouseWheel(kvoDialog*, kvoEvent&) { return 0; }
    virtual short _ipeGetBounds(kvoRect&) { return 0; }
    virtual short _ipeGetMaxText() { return 256; }
    // An empty string is the default text. The terminator is written only into a buffer with room
    // for it, and a null buffer comes back as null.
    virtual char* _ipeGetText(char* buffer, short size) {
        if (buffer && size > 0) *buffer = 0;
        return buffer;
    }
    virtual void _NotifyEditBegin() {}
    virtual short _ipeSetText(char* text);
    virtual void _NotifyEditEnd() {}
    // Returning 0 leaves the info as the caller passed it, which for a fresh kvoODCanvasInfo means
    // zero sizes and steps.
    virtual short _QryCanvasInfo(kvoODCanvasInfo&) { return 0; }

    short _UpdateScrollGUIFlags();

    short m_fullWd;
    short m_fullHt;
    short m_vScroll = 0;
    kvoODSliderControl* m_vBar = nullptr;
    short m_hScroll = 0;
    kvoODSliderControl* m_hBar = nullptr;
    kvoIPETimer* m_ipeTimer = nullptr;
    unsigned m_ipeDelay = 2;
    unsigned m_guiFlags = 0;
    kvoIPEditControl* m_ipeField = nullptr;
    short m_editing = 0;
    short m_savedCollapse = -1;
    RGB8 m_bg{255, 255, 255};
    kvoDialog* m_dialog;

    // While an event is handled, redraw requests are gathered and carried out once at its end.
    short m_batch = 0;
    bool m_pendingAll = false;
    short m_pendingErase = 0;
    kvoRect m_pending{0, 0, -1, -1};
    void FlushInvalidations();

private:
    short RouteEvent(kvoDialog* dialog, kvoEvent& event);
    // Keeps the upper 16 bits of the control's id and fills the lower 16: m_id 0x00120005 with low
    // 3 gives 0x00120003. low must stay below 0x10000, or it runs into the control's half.
    unsigned SubId(unsigned low) const { return (m_id & 0xFFFF0000u) | low; }
    short ApplyBar(kvoODSliderControl* bar, bool vertical, const kvoRect& rect,
                   const kvoODCanvasInfo& info, bool controlVisible);
};
