// The owner-drawn canvas: scroll-bar layout from the canvas size, event routing to the painting
// hooks, and the delayed in-place edit field.

#include "interaction/ui/OwnerDrawCC.h"

#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "interaction/ui/popup.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
// Keeps a canvas, its two scroll bars and an in-place edit field in step. A new size goes through
// _SetFullWdHt to _UpdateScrollGUIFlags, which works out which bars are needed and shown;
// UpdateScrollBars then creates, places and ranges them from those flags. Events enter through
// _HandleEvent, which gathers repaint requests until the outermost event is done. Scrolling,
// resizing, showing or enabling closes an open edit and applies its text. The canvas and its parts
// hold plain pointers to each other, which ForgetPart and ForgetCanvas cut when one side is
// destroyed.
constexpr const char* kUnit = "modeling/ui/OwnerDrawCC";
constexpr short kBar = 16;
constexpr short kInset = 3; // the client area inside the control's edge
} // namespace

// ---- Scroll bars

kvoODSliderControl::kvoODSliderControl(kvoDialog* dialog, kvoOwnerDrawControl* canvas, unsigned id,
                                       unsigned flags)
    : kvoSliderControl(dialog, id, flags | 0x1, kvoRect(0, 0, 10, 10)), m_canvas(canvas) {}

kvoODSliderControl::~kvoODSliderControl() {
    // Clears the canvas's pointer to this bar, which would dangle if the bar is destroyed first.
    if (m_canvas) m_canvas->ForgetPart(this);
}

short kvoODSliderControl::_HandleEvent(kvoDialog*, kvoEvent& event) {
    if (event.m_reason >= 2304 && event.m_reason <= 2309 && m_canvas) {
        // The value carried by a slider event is preferred; any other event type in the range
        // makes the bar read its own value.
        unsigned short v = 0;
        if (auto* s = dynamic_cast<kvoEventSlider*>(&event))
            v = s->m_value;
        else
            GetValue(v);
        // Flag 0x2 marks the vertical bar; UpdateScrollBars passes it for that bar and 0 for the
        // horizontal one.
        if (GetFlags(0x2))
            m_canvas->SetVScroll(static_cast<short>(v));
        else
            m_canvas->SetHScroll(static_cast<short>(v));
    }
    // Marked handled even when the reason is outside the range or the canvas is gone, so bar
    // events end here.
    event.SetHandled();
    return 1;
}

// ---- The in-place edit field and its delay

kvoIPEditControl::kvoIPEditControl(kvoDialog* dialog, kvoOwnerDrawControl* canvas, unsigned id)
    : kvoEditControl(dialog, id, 0x4, "", kvoRect(0, 0, 20, 20)), m_canvas(canvas) {}

kvoIPEditControl::~kvoIPEditControl() {
    // ForgetPart also clears the editing flag, so a later EndInPlaceEdit won't touch the destroyed
    // field.
    if (m_canvas) m_canvas->ForgetPart(this);
}

short kvoIPEditControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    switch (event.m_reason) {
    case 257:
        event.SetHandled();
        POPUP_HideToolTip(1);
        return 1;
    case 2:
        POPUP_HideToolTip(1);
        event.SetHandled();
        return 1;
    case 3:
        POPUP_HideToolTip(1);
        // Key 7 ends the edit and applies the text, key 5 ends it and drops the text. Other keys
        // return 0 and stay unhandled.
        if (event.m_key == 5 || event.m_key == 7) {
            m_canvas->EndInPlaceEdit(event.m_key == 7);
            event.SetHandled();
            return 1;
        }
        return 0;
    case 2048:
        POPUP_HideToolTip(1);
        // The field's own handling runs first, so the canvas sees the event after the field has
        // dealt with it.
        kvoEditControl::_HandleEvent(dialog, event);
        return m_canvas->HandleEvent(dialog, event);
    case 2049:
        event.SetHandled();
        return 1;
    case 2050:
        m_canvas->EndInPlaceEdit(1);
        event.SetHandled();
        return 1;
    default:
        return 0;
    }
}

void kvoIPETimer::Enable(kvoOwnerDrawControl* canvas) {
    // A null canvas neither starts the timer nor replaces the canvas set before.
    if (!canvas) return;
    m_canvas = canvas;
    kvoTimer::Enable(1);
}

void kvoIPETimer::Trigger(unsigned code) {
    if (code == 2) {
        // Switched off before the edit opens, so that one delay opens one edit. The 0 passed on
        // means "open now"; a delayed call would only arm the timer again.
        enabled = 0;
        if (m_canvas) m_canvas->BeginInPlaceEdit(0);
    }
}

// ---- The canvas

kvoOwnerDrawControl::kvoOwnerDrawControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                         const char*, const kvoRect& rect)
    : kvoControl(dialog, kvoTypeOwnerDraw, id, flags),
      m_fullWd(static_cast<short>(rect.right - rect.left + 1)),
      m_fullHt(static_cast<short>(rect.bottom - rect.top + 1)), m_dialog(dialog) {
    // Without a dialog no system object is made, and the methods that test m_sysObj, such as
    // InvalidateRect, then return 0.
    if (!dialog) return;
    m_sysObj = SYS_CreateOwnerDraw(dialog->GetSysObj(), id, rect, flags, 0);
    if (m_sysObj) {
        G2D_GetShadeColor(1, &m_bg);
        _SetFullWdHt(m_fullWd, m_fullHt);
    }
}

kvoOwnerDrawControl::~kvoOwnerDrawControl() {
    // Must come first, while the field and timer pointers still stand: it stops a pending delay,
    // drops unsaved text and gives the dialog its collapse setting back.
    EndInPlaceEdit(0);
    // The bars and the field were added to the dialog, so they are told to forget the canvas and
    // not deleted here.
    if (m_vBar) m_vBar->ForgetCanvas();
    if (m_hBar) m_hBar->ForgetCanvas();
    if (m_ipeField) m_ipeField->ForgetCanvas();
    // Taken off the shared timer list before it is deleted, or the list would keep a dangling
    // pointer.
    if (m_ipeTimer) kvoTimer::_Timers.DropTimer(m_ipeTimer);
    delete m_ipeTimer;
}

void kvoOwnerDrawControl::ForgetPart(const kvoControl* part) {
    if (part == m_vBar) m_vBar = nullptr;
    if (part == m_hBar) m_hBar = nullptr;
    if (part == m_ipeField) {
        m_ipeField = nullptr;
        m_editing = 0;
    }
}

// Reports the full size with the bars' strips included, keeping the caller's left and top. Edges
// are inclusive: left 0 and width 100 give right 99.
short kvoOwnerDrawControl::_GetBounds(kvoRect& rect, short) const {
    rect.right = static_cast<short>(rect.left + m_fullWd - 1);
    rect.bottom = static_cast<short>(rect.top + m_fullHt - 1);
    return 1;
}

// Stores the full size, then shrinks the caller's rectangle to the painted part. With a vertical
// bar, 0 to 99 across becomes 0 to 83. Returns 1 when something was cut off.
short kvoOwnerDrawControl::_SetBounds(kvoRect& rect, short, short) {
    _SetFullWdHt(static_cast<short>(rect.right - rect.left + 1),
                 static_cast<short>(rect.bottom - rect.top + 1));
    short cut = 0;
    if (m_guiFlags & kvoODVBarShown) {
        rect.right = static_cast<short>(rect.right - kBar);
        cut = 1;
    }
    if (m_guiFlags & kvoODHBarShown) {
        rect.bottom = static_cast<short>(rect.bottom - kBar);
        cut = 1;
    }
    return cut;
}

short kvoOwnerDrawControl::_NotifyBounds(const kvoRect&, short, short) {
    EndInPlaceEdit(1);
    // No recompute is asked for, because _SetBounds already refreshed the flags through
    // _SetFullWdHt.
    UpdateScrollBars(0);
    return 1;
}

// The counterpart of _SetBounds for a bare size: the full size is stored, the caller's is reduced
// by 16 for each shown bar.
short kvoOwnerDrawControl::_SetSize(kvoPoint& size) {
    _SetFullWdHt(size.x, size.y);
    short cut = 0;
    if (m_guiFlags & kvoODVBarShown) {
        size.x = static_cast<short>(size.x - kBar);
        cut = 1;
    }
    if (m_guiFlags & kvoODHBarShown) {
        size.y = static_cast<short>(size.y - kBar);
        cut = 1;
    }
    return cut;
}

short kvoOwnerDrawControl::_NotifySize(const kvoPoint&) {
    EndInPlaceEdit(1);
    UpdateScrollBars(0);
    return 1;
}

short kvoOwnerDrawControl::_NotifyShow(short show) {
    auto one = [&](kvoODSliderControl* bar, unsigned shownBit, short position) {
        if (!bar) return;
        const bool on = show && (m_guiFlags & shownBit);
        // The position is set before the bar appears, so it doesn't show an old value first.
        if (on && !bar->IsVisible()) bar->SetValue(static_cast<unsigned short>(position));
        bar->Show(on ? 1 : 0);
    };
    one(m_vBar, kvoODVBarShown, m_vScroll);
    one(m_hBar, kvoODHBarShown, m_hScroll);
    if (m_ipeField) {
        m_ipeField->Show(show && m_editing ? 1 : 0);
        EndInPlaceEdit(1);
    }
    return 1;
}

short kvoOwnerDrawControl::_NotifyEnable(short enable) {
    auto one = [&](kvoODSliderControl* bar, unsigned neededBit, short position) {
        if (!bar) return;
        // Tests the "needed" bit, not the "shown" one: a bar that is shown although the canvas
        // fits stays disabled.
        const bool on = enable && (m_guiFlags & neededBit);
        if (on && bar->IsVisible()) bar->SetValue(static_cast<unsigned short>(position));
        bar->Enable(on ? 1 : 0);
    };
    one(m_vBar, kvoODVScrollNeeded, m_vScroll);
    one(m_hBar, kvoODHScrollNeeded, m_hScroll);
    if (m_ipeField) {
        m_ipeField->Enable(enable && m_editing ? 1 : 0);
        EndInPlaceEdit(1);
    }
    return 1;
}

short kvoOwnerDrawControl::_HandleEvent(kvoDialog* dialog, kvoEvent& event) {
    // A depth count, since handling one event can lead to another on the same canvas. Repaint
    // requests are held while it is above zero, and only the outermost call sends them.
    ++m_batch;
    const short r = RouteEvent(dialog, event);
    if (--m_batch == 0) FlushInvalidations();
    return r;
}

short kvoOwnerDrawControl::RouteEvent(kvoDialog* dialog, kvoEvent& event) {
    switch (event.m_reason) {
    case 1:
        return _OnMouseMove(dialog, event);
    case 2:
        return _OnMouseBtn(dialog, event);
    case 3: {
        const short r = _OnKeyDown(dialog, event);
        // Arrow keys never travel on to the dialog.
        if (!event.IsHandled() && event.m_key >= 0x80 && event.m_key <= 0x83) event.SetHandled();
        return r;
    }
    case 4:
        return _OnMouseWheel(dialog, event);
    case 3072:
        // Reason 3072 alone isn't enough: an event that isn't a kvoEventOwnerDraw has no paint
        // data for the hook and gives 0.
        if (auto* paint = dynamic_cast<kvoEventOwnerDraw*>(&event)) return _OnPaint(dialog, *paint);
        return 0;
    default:
        return 0;
    }
}

// Refuses the text with a beep. The 0 becomes the result of EndInPlaceEdit.
short kvoOwnerDrawControl::_ipeSetText(char*) {
    SYS_Beep(0);
    return 0;
}

short kvoOwnerDrawControl::_SetFullWdHt(short width, short height) {
    // A zero or negative size is ignored and the last good one kept; the result is 1 either way.
    if (width > 0 && height > 0) {
        m_fullWd = width;
        m_fullHt = height;
        _UpdateScrollGUIFlags();
    }
    return 1;
}

short kvoOwnerDrawControl::_UpdateScrollGUIFlags() {
    kvoODCanvasInfo info;
    // When the canvas can't describe itself, the flags stay as they were.
    if (!_QryCanvasInfo(info)) return 0;
    // Only the four computed bits are cleared. The style bits, such as kvoODNoVBar, must survive
    // because they are read below.
    unsigned f =
        m_guiFlags & ~(kvoODVBarShown | kvoODVScrollNeeded | kvoODHBarShown | kvoODHScrollNeeded);
    short w = m_fullWd;
    const short h = m_fullHt;
    // Height is tested first because a vertical bar narrows the width. In a 100 by 100 control, a
    // canvas 90 wide and 150 high needs the vertical bar, which leaves 84 across, and 84 < 90 then
    // calls for the horizontal bar too.
    if (h < info.m_height) {
        f |= kvoODVScrollNeeded;
        w = static_cast<short>(w - kBar);
    }
    if (w < info.m_width) {
        f |= kvoODHScrollNeeded;
        // The horizontal bar's strip can make the canvas too tall.
        if (!(f & kvoODVScrollNeeded) && h - kBar < info.m_height) f |= kvoODVScrollNeeded;
    }
    // The "no bar" style wins over need. Otherwise a bar is shown when needed, or permanently
    // unless the "if needed" style is set.
    if (f & kvoODNoVBar)
        f &= ~(kvoODVBarShown | kvoODVScrollNeeded);
    else if ((f & kvoODVScrollNeeded) || !(f & kvoODVBarIfNeeded))
        f |= kvoODVBarShown;
    if (f & kvoODNoHBar)
        f &= ~(kvoODHBarShown | kvoODHScrollNeeded);
    else if ((f & kvoODHScrollNeeded) || !(f & kvoODHBarIfNeeded))
        f |= kvoODHBarShown;
    m_guiFlags = f;
    return 1;
}

short kvoOwnerDrawControl::ApplyBar(kvoODSliderControl* bar, bool vertical, const kvoRect& rect,
                                    const kvoODCanvasInfo& info, bool controlVisible) {
    const unsigned shownBit = vertical ? kvoODVBarShown : kvoODHBarShown;
    const unsigned neededBit = vertical ? kvoODVScrollNeeded : kvoODHScrollNeeded;
    // A reference into the canvas, so the corrections below change m_vScroll or m_hScroll itself.
    short& position = vertical ? m_vScroll : m_hScroll;
    bar->Enable((m_guiFlags & neededBit) ? 1 : 0);
    bar->Show((m_guiFlags & shownBit) && controlVisible ? 1 : 0);
    // With no bar the user couldn't scroll back, so the canvas returns to its start.
    if (!(m_guiFlags & shownBit)) {
        position = 0;
        bar->SetValue(static_cast<unsigned short>(0));
        return 1;
    }
    kvoRect place = rect;
    short page;
    int maximum;
    // The range ends where the canvas's last pixel reaches the client area's last, so that the
    // last row can be scrolled into view whole (the client is the painted area inset by 3).
    if (vertical) {
        place.left = static_cast<short>(rect.right + 1);
        place.right = static_cast<short>(rect.right + 17);
        page = static_cast<short>(rect.bottom - rect.top + 1);
        // For a canvas 300 high and a painted height of 100, the client is 94 and the maximum 206,
        // which brings rows 206 to 299 into view.
        maximum = info.m_height - (page - 2 * kInset);
    } else {
        place.top = static_cast<short>(rect.bottom + 1);
        place.bottom = static_cast<short>(rect.bottom + 17);
        page = static_cast<short>(rect.right - rect.left + 1);
        maximum = info.m_width - (page - 2 * kInset);
    }
    bar->SetBounds(place, 1, 0);
    // A bar shown while its canvas fits keeps a one-step range; it is disabled then.
    const unsigned short top = static_cast<unsigned short>(std::max(maximum, 1));
    bar->SetMinMax(static_cast<unsigned short>(0), top);
    const short step = vertical ? info.m_vStep : info.m_hStep;
    // Steps are held within the range: a step of 20 with a range of 1 becomes 1.
    if (step > 0) bar->SetStepIncr(static_cast<unsigned short>(std::min<int>(step, top)));
    if (page > 0) bar->SetPageIncr(static_cast<unsigned short>(std::min<int>(page, top)));
    // A canvas that shrank pulls the position back. At 206, a new maximum of 56 gives 56, and a
    // canvas that now fits gives 0.
    if (maximum < position) position = static_cast<short>(std::max(maximum, 0));
    bar->SetValue(static_cast<unsigned short>(position));
    return 1;
}

short kvoOwnerDrawControl::UpdateScrollBars(short recompute) {
    // Pass 0 when the flags are known to be current, and 1 when the canvas's contents may have
    // changed size.
    if (recompute && !_UpdateScrollGUIFlags()) return 0;
    kvoODCanvasInfo info;
    if (!_QryCanvasInfo(info)) return 0;
    kvoRect rect;
    if (!GetBounds(rect, 1)) return 0;
    // Read before ApplyBar shows or hides the bars, because the test at the end needs the earlier
    // state.
    const bool vWasVisible = m_vBar && m_vBar->IsVisible();
    const bool hWasVisible = m_hBar && m_hBar->IsVisible();
    const bool visible = IsVisible();
    // A bar is made the first time it has to be shown and then kept. It starts hidden, and
    // ApplyBar decides whether it appears.
    if (!m_vBar && (m_guiFlags & kvoODVBarShown) && m_dialog) {
        m_vBar = new kvoODSliderControl(m_dialog, this, SubId(1000), 0x2);
        m_dialog->AddControl(m_vBar);
        m_vBar->ForceZOrder(0);
        m_vBar->Show(0);
    }
    if (!m_hBar && (m_guiFlags & kvoODHBarShown) && m_dialog) {
        m_hBar = new kvoODSliderControl(m_dialog, this, SubId(1001), 0);
        m_dialog->AddControl(m_hBar);
        m_hBar->ForceZOrder(0);
        m_hBar->Show(0);
    }
    // Both strips come off before either bar is placed, so each bar runs only along the painted
    // area and they don't cross in the corner.
    if (m_guiFlags & kvoODVBarShown) rect.right = static_cast<short>(rect.right - kBar);
    if (m_guiFlags & kvoODHBarShown) rect.bottom = static_cast<short>(rect.bottom - kBar);
    if (m_vBar) ApplyBar(m_vBar, true, rect, info, visible);
    if (m_hBar) ApplyBar(m_hBar, false, rect, info, visible);
    const bool vShown = (m_guiFlags & kvoODVBarShown) != 0;
    const bool hShown = (m_guiFlags & kvoODHBarShown) != 0;
    // The system object is resized only when a bar's visibility differed from its flag, since that
    // changes the painted area.
    if ((m_vBar && vWasVisible != vShown) || (m_hBar && hWasVisible != hShown))
        if (m_sysObj) SYS_SetBounds(m_sysObj, rect);
    return m_vBar || m_hBar ? 1 : 0;
}

short kvoOwnerDrawControl::SetVScroll(short position) {
    const short old = m_vScroll;
    // Without a visible bar the request is ignored and the position stays as it is. The old
    // position is returned in either case.
    if (m_vBar && m_vBar->IsVisible()) {
        unsigned short lo = 0, hi = 0;
        m_vBar->GetMinMax(lo, hi);
        const short p = std::clamp<short>(position, static_cast<short>(lo), static_cast<short>(hi));
        m_vScroll = p;
        m_vBar->SetValue(static_cast<unsigned short>(p));
    }
    // The field was placed for the old position and doesn't move with the canvas, so the edit is
    // closed.
    EndInPlaceEdit(1);
    // Compared after the edit has ended, since applying its text calls UpdateScrollBars, which can
    // move the position again.
    if (m_vScroll != old) InvalidateRect(0);
    return old;
}

short kvoOwnerDrawControl::SetHScroll(short position) {
    const short old = m_hScroll;
    if (m_hBar && m_hBar->IsVisible()) {
        unsigned short lo = 0, hi = 0;
        m_hBar->GetMinMax(lo, hi);
        const short p = std::clamp<short>(position, static_cast<short>(lo), static_cast<short>(hi));
        m_hScroll = p;
        m_hBar->SetValue(static_cast<unsigned short>(p));
    }
    // As in SetVScroll, the edit closes before the comparison, so a position corrected on the way
    // is also repainted.
    EndInPlaceEdit(1);
    if (m_hScroll != old) InvalidateRect(1);
    return old;
}

short kvoOwnerDrawControl::InPlaceEditIsActive(kvoEditControl** field) const {
    // The field is handed out even when no edit is open, so callers must go by the result and not
    // by the pointer.
    if (field) *field = m_ipeField;
    return m_editing && m_ipeField ? 1 : 0;
}

kvoEditControl* kvoOwnerDrawControl::GetInPlaceEditCtrl(short* active) const {
    if (active) *active = m_editing && m_ipeField ? 1 : 0;
    return m_ipeField;
}

short kvoOwnerDrawControl::InvalidateRect(short erase) {
    if (!m_sysObj) return 0;
    if (m_batch) {
        // Overrides the gathered rectangles: the flush then repaints the whole canvas with one
        // call.
        m_pendingAll = true;
        // Erase requests add up: one caller asking for it makes the whole flush erase.
        m_pendingErase = static_cast<short>(m_pendingErase | erase);
        return 1;
    }
    return SYS_InvalidateRect(m_sysObj, erase);
}

short kvoOwnerDrawControl::InvalidateRect(const kvoRect& rect, short erase) {
    if (!m_sysObj) return 0;
    if (m_batch) {
        m_pending |= rect;
        m_pendingErase = static_cast<short>(m_pendingErase | erase);
        return 1;
    }
    return SYS_InvalidateRect(m_sysObj, rect, erase);
}

void kvoOwnerDrawControl::FlushInvalidations() {
    const bool all = m_pendingAll;
    const kvoRect rect = m_pending;
    const short erase = m_pendingErase;
    // Cleared ahead of the test for a system object, so nothing left from this batch reaches a
    // later one.
    m_pendingAll = false;
    // Right and bottom of -1 make the rectangle empty, which IsValid below tells from a real
    // request.
    m_pending = kvoRect(0, 0, -1, -1);
    m_pendingErase = 0;
    if (!m_sysObj) return;
    if (all)
        SYS_InvalidateRect(m_sysObj, erase);
    else if (rect.IsValid())
        SYS_InvalidateRect(m_sysObj, rect, erase);
}

short kvoOwnerDrawControl::GetClientBounds(kvoRect& rect) const {
    if (!m_sysObj) return 0;
    return SYS_GetOwnerDrawClient(m_sysObj, &rect);
}

namespace {

// The text buffer of an edit: on the stack up to 512 bytes, on the heap above.
class EditBuffer {
public:
    // Size never reports less than 512, even for a smaller maximum.
    explicit EditBuffer(short maximum) : m_size(maximum > 512 ? maximum : 512) {
        if (maximum > 512) {
            // One byte more than the maximum, for the closing zero: 600 characters take 601 bytes.
            // If memory runs out Get returns null, and callers must test for it.
            m_heap.reset(new (std::nothrow) char[static_cast<size_t>(maximum) + 1]);
            m_ptr = m_heap.get();
        }
        if (m_ptr) m_ptr[0] = 0;
    }
    char* Get() { return m_ptr; }
    short Size() const { return m_size; }

private:
    char m_local[513] = {};
    std::unique_ptr<char[]> m_heap;
    short m_size;
    char* m_ptr = m_local;
};

} // namespace

short kvoOwnerDrawControl::BeginInPlaceEdit(short delayed) {
    // One field is made on first use and reused for later edits, hidden in between.
    if (!m_ipeField && m_dialog) {
        m_ipeField = new kvoIPEditControl(m_dialog, this, SubId(1002));
        m_dialog->AddControl(m_ipeField);
        const std::string tip = SS_Text(kStr4761_TypeNewNameReturn);
        m_ipeField->SetToolTipTxt(tip.c_str(), 0);
        m_ipeField->Show(0);
    }
    if (!m_ipeField) return 0;
    // A delayed start only arms the timer, and 1 means it was accepted, not that the field is
    // open. With a delay of 0 the edit opens at once.
    if (delayed && m_ipeDelay) {
        if (!m_ipeTimer) {
            m_ipeTimer = new kvoIPETimer;
            kvoTimer::_Timers.AddTimer(m_ipeTimer);
        }
        // The interval is set before the timer is enabled. A repeated request reuses the same
        // timer with the new interval.
        m_ipeTimer->Tenths(m_ipeDelay);
        m_ipeTimer->Enable(this);
        return 1;
    }
    if (m_editing) {
        MSGLOG_AddWarningMsg("DUPLICATE BeginInPlaceEdit()", kUnit, __LINE__);
        return 0;
    }
    short maximum = _ipeGetMaxText();
    if (maximum <= 0) maximum = 512;
    kvoRect rect(0, 0, -1, -1);
    // Bounds, buffer and text are all obtained before m_editing is set, so a failure here leaves
    // no half-open edit behind.
    if (!_ipeGetBounds(rect)) return 0;
    EditBuffer buffer(maximum);
    if (!buffer.Get()) return 0;
    // The returned pointer is what gets shown, so the hook may answer with text of its own instead
    // of filling the buffer.
    const char* text = _ipeGetText(buffer.Get(), maximum);
    if (!text) return 0;
    m_editing = 1;
    m_ipeField->Show(1);
    m_ipeField->SetBounds(rect, 1, 0);
    m_ipeField->ForceZOrder(0);
    m_ipeField->SetTextMax(maximum);
    m_ipeField->SetText(text);
    m_ipeField->SetFocus(true);
    m_ipeField->SelectAll();
    if (m_dialog) {
        // Collapsing is blocked while the edit is open. The old setting is kept for
        // EndInPlaceEdit, where -1 stands for "nothing saved".
        m_savedCollapse = m_dialog->CollapseAllowed();
        m_dialog->AllowCollapse(0);
        MSGLOG_AddInfoMsg("SetAllowCollapse (FALSE)", kUnit, __LINE__);
    }
    _NotifyEditBegin();
    return 1;
}

short kvoOwnerDrawControl::EndInPlaceEdit(short apply) {
    // Comes before the test for an open edit, so the call also cancels a delayed start that hasn't
    // fired yet.
    if (m_ipeTimer && m_ipeTimer->enabled) m_ipeTimer->Disable();
    if (!m_ipeField || !m_editing) return 0;
    // Cleared first, because the steps below can lead back here, for instance through a hook that
    // scrolls; the nested call then returns 0 at once.
    m_editing = 0;
    if (m_savedCollapse == -1) {
        MSGLOG_AddWarningMsg("-1 == _SaveDlgAllowCollapse in EndInPlaceEdit()", kUnit, __LINE__);
    } else if (!m_dialog) {
        MSGLOG_AddWarningMsg("NIL == GetParentDlg()", kUnit, __LINE__);
    } else {
        m_dialog->AllowCollapse(m_savedCollapse);
        m_savedCollapse = -1;
        MSGLOG_AddInfoMsg("SetAllowCollapse (_SaveDlgAllowCollapse)", kUnit, __LINE__);
    }
    short result = 0;
    if (apply) {
        short maximum = _ipeGetMaxText();
        if (maximum <= 0) maximum = 512;
        EditBuffer buffer(maximum);
        // The text is read only if the field still has its system object; otherwise nothing is
        // applied and the result is 0.
        if (buffer.Get() && m_ipeField->GetSysObj()) {
            // The length passed counts the closing zero: a maximum of 512 gives 513, just what the
            // buffer holds.
            m_ipeField->GetText(buffer.Get(), static_cast<short>(maximum + 1));
            result = _ipeSetText(buffer.Get());
            // New text can change the canvas's size, so the flags are recomputed along with the
            // bars.
            UpdateScrollBars(1);
        }
    }
    // The field is hidden only after its text has been read, and it stays in the dialog for the
    // next edit.
    m_ipeField->Show(0);
    _NotifyEditEnd();
    InvalidateRect(1);
    return result;
}
