// The splitter control: its two subviews, the band between them and its dragging.

#include "interaction/dialogs/splitter.h"

#include "interaction/ui/treec.h"
#include "platform/system/sys_draw2d.h"

#include <algorithm>

namespace {
// Stacks two subviews and lets the user move the band between them. m_split, the band's offset
// from the control's top, is the shared state: ResizeSubviews lays out the views from it, _OnPaint
// draws the band at it and _OnMouseMove changes it. Dragging is switched by clicks, not by holding
// the button: _OnMouseBtn starts or ends it and passes clicks outside the band to the view they
// fall on.
short S(int v) {
    return static_cast<short>(v);
}
} // namespace

kvoSplitterCC::kvoSplitterCC(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect)
    : kvoOwnerDrawControl(dialog, id, flags, "", rect), m_split((rect.bottom - rect.top) / 2) {
    // The children keep the upper half of the parent's id and add their own numbers to it: id
    // 0x30007 gives 0x40064 and 0x50065.
    const unsigned high = id & 0xFFFF0000u;
    m_views[0] = new kvoTreeControl(
        dialog, high + 0x10064, 0,
        kvoRect(S(rect.left + 5), S(rect.top + 5), S(rect.right - 5), S(m_split - 5)));
    m_views[1] = new kvoTreeControl(
        dialog, high + 0x20065, 0,
        kvoRect(S(rect.left + 5), S(m_split + 5), S(rect.right - 5), S(rect.bottom - 5)));
    if (dialog) {
        for (kvoControl* view : m_views)
            dialog->AddControl(view);
    }
    // Replaces the rectangles given to the constructors above with ones worked out from the
    // control's actual bounds.
    ResizeSubviews();
}

short kvoSplitterCC::SetSubview(int index, kvoControl* control) {
    if (index != 0 && index != 1) return 0;
    // Only the pointer is stored. The former view is neither deleted nor hidden, and the new one
    // gets its rectangle at the next ResizeSubviews.
    m_views[index] = control;
    return 1;
}

void kvoSplitterCC::SetBounds(kvoRect& rect) {
    // New bounds put the split back in the middle, dropping any dragged position: a height of 200
    // gives 100.
    m_split = (rect.bottom - rect.top) / 2;
    kvoControl::SetBounds(rect, 0, 0);
    ResizeSubviews();
}

void kvoSplitterCC::ShowSubviews(short show) {
    for (kvoControl* view : m_views)
        if (view) view->Show(show);
}

void kvoSplitterCC::ResizeSubviews() {
    kvoRect r;
    if (!GetBounds(r, 1)) return;
    if (m_views[0])
        m_views[0]->SetBounds(kvoRect(r.left, r.top, r.right, S(r.top + m_split)), 0, 0);
    // With top 10 and split 100 the upper view ends at 110, the band runs from 110 to 115 and this
    // view starts at 118.
    if (m_views[1])
        m_views[1]->SetBounds(kvoRect(r.left, S(r.top + m_split + kLowerGap), r.right, r.bottom), 0,
                              0);
}

short kvoSplitterCC::_OnPaint(kvoDialog*, kvoEventOwnerDraw& event) {
    kvoRect r;
    GetBounds(r, 1);
    const int width = r.right - r.left;
    G2D_setRGBcolor(RGB8(255, 255, 255));
    G2D_rect(2, r.left, r.top, S(r.right + 1), S(r.bottom + 1), 1);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    G2D_rect(5, S(r.left - 1), S(r.top + m_split), S(r.left + width), S(r.top + m_split + kBand),
             1);
    G2D_setRGBcolor(RGB8(235, 235, 235));
    G2D_rect(2, S(r.left + 1), S(r.top + m_split + 1), S(r.left + width - 1),
             S(r.top + m_split + kBand - 1), 1);
    // Skipped during a drag, when each mouse move asks for a repaint.
    if (!m_tracking)
        for (kvoControl* view : m_views)
            if (auto* drawn = dynamic_cast<kvoOwnerDrawControl*>(view)) drawn->UpdateScrollBars(1);
    event.SetHandled();
    return 1;
}

short kvoSplitterCC::_OnMouseBtn(kvoDialog* dialog, kvoEvent& event) {
    if (!(event.m_metaFlags & kvoEvtLeftDown)) {
        event.SetHandled();
        return 1;
    }
    kvoPoint p = event.m_pos;
    if (dialog) dialog->ScreenToClient(p);
    kvoRect r;
    GetBounds(r, 1);
    const int band = r.top + m_split;
    if (p.y >= band && p.y <= band + kBand) {
        // One click on the band starts the drag and the next ends it. A click anywhere else ends
        // it too, in the branch below.
        m_tracking = m_tracking ? 0 : 1;
        m_lastY = p.y;
    } else {
        m_tracking = 0;
        kvoControl* view = m_views[p.y < band ? 0 : 1];
        if (dialog) dialog->DispatchEvent(view ? view->GetId() : static_cast<unsigned>(-1), event);
    }
    // Moves during a drag change only m_split, so the subviews take up the new position here, at
    // the click that ends it.
    ResizeSubviews();
    event.SetHandled();
    return 1;
}

short kvoSplitterCC::_OnMouseMove(kvoDialog* dialog, kvoEvent& event) {
    if (m_tracking) {
        kvoPoint p = event.m_pos;
        if (dialog) dialog->ScreenToClient(p);
        // The height limits the drag: at 200 the split stays between 0 and 192, as kLowerGap is
        // reserved under it.
        kvoRect r;
        GetBounds(r, 1);
        // Kept inside the control, so neither subview is ever given a rectangle upside down.
        m_split =
            std::clamp(m_split + (p.y - m_lastY), 0, std::max(0, r.bottom - r.top - kLowerGap));
        m_lastY = p.y;
        InvalidateRect(1);
    }
    event.SetHandled();
    return 1;
}
