/*
 * Works out where the parts of a window's frame and its scroll bars lie, tells which bar part a
 * point hits, and paints all of it with cairo. The frame geometry starts from the insets around
 * the content: outer rectangle, then box, then title strip, then the boxes in the strip. Frame
 * rectangles share the coordinates of the window's content rectangle, while control bounds count
 * from the content's top-left corner, so the paint functions shift their origin to suit. Nothing
 * is cached; positions are computed anew from the window or control at each call.
 */
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cairo.h>

namespace {

constexpr short kBoxSize = 9;
constexpr short kBoxInset = 6;
constexpr short kArrow = 16;
constexpr short kGrow = 15;

// Splits a 0xRRGGBB value into its three bytes and scales them to cairo's 0 to 1 range; 0xFF0000
// becomes 1, 0, 0.
void SetColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// The frame's outline box: the outer rectangle without its shadow pixel.
Rect BoxRect(const SysWindow* w) {
    Rect r = WM_OuterRect(w);
    if (w->style.kind != SysFrameKind::Plain) {
        --r.right;
        --r.bottom;
    }
    return r;
}

bool HasStrip(const SysWindow* w) {
    return w->style.kind == SysFrameKind::Document || w->style.kind == SysFrameKind::Floating;
}

SysFrameInsets InsetsOf(const SysWindow* w) {
    return SYS_FrameInsetsOf(w->style, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
}

void FillRect(cairo_t* cr, const Rect& r, uint32_t rgb) {
    SetColor(cr, rgb);
    cairo_rectangle(cr, r.left, r.top, SYS_RectWidth(r), SYS_RectHeight(r));
    cairo_fill(cr);
}

// A 1-pixel frame just inside r.
void FrameRect(cairo_t* cr, const Rect& r, uint32_t rgb) {
    SetColor(cr, rgb);
    cairo_set_line_width(cr, 1.0);
    // cairo centres a stroke on its path, so the half-pixel shift makes the line cover whole
    // pixels. For r from 10 to 20 the path runs from 10.5 to 19.5 and fills pixels 10 and 19.
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, SYS_RectWidth(r) - 1.0, SYS_RectHeight(r) - 1.0);
    cairo_stroke(cr);
}

bool Horizontal(const SysControl& c) {
    // A square control counts as vertical.
    return SYS_RectWidth(c.bounds) > SYS_RectHeight(c.bounds);
}

// The thumb's rectangle inside the bar (local), empty when the bar is too short for one.
Rect ThumbRect(const SysControl& c) {
    const bool across = Horizontal(c);
    const int length = across ? SYS_RectWidth(c.bounds) : SYS_RectHeight(c.bounds);
    // The thumb's travel is the length less two arrows and the thumb itself, all kArrow long. A
    // bar of 148 leaves 100; with range 0 to 50 and value 25 the offset is 16 + 25 * 100 / 50 =
    // 66, so the thumb covers 66 to 82. At value 50 it ends at 132, where the last arrow begins.
    const int track = length - 3 * kArrow;
    // An empty range is refused here because the offset below divides by it. A track of exactly 0
    // still gives a thumb, fixed between the arrows.
    if (track < 0 || c.maximum <= c.minimum) return Rect();
    const int value = std::clamp<int>(c.value, c.minimum, c.maximum);
    const int offset = kArrow + (value - c.minimum) * track / (c.maximum - c.minimum);
    if (across)
        return SYS_MakeRect(c.bounds.left + offset, c.bounds.top, c.bounds.left + offset + kArrow,
                            c.bounds.bottom);
    return SYS_MakeRect(c.bounds.left, c.bounds.top + offset, c.bounds.right,
                        c.bounds.top + offset + kArrow);
}

void DrawArrow(cairo_t* cr, const Rect& r, int direction, bool pressed) {
    FillRect(cr, r, pressed ? kWMBoxPressed : kWMScrollPart);
    FrameRect(cr, r, kWMOutline);
    const double cx = r.left + SYS_RectWidth(r) / 2.0;
    const double cy = r.top + SYS_RectHeight(r) / 2.0;
    SetColor(cr, pressed ? kWMBox : kWMOutline);
    // direction: 0 up, 1 down, 2 left, 3 right
    const double dx[4][3] = {{-4, 4, 0}, {-4, 4, 0}, {2, 2, -2}, {-2, -2, 2}};
    const double dy[4][3] = {{2, 2, -2}, {-2, -2, 2}, {-4, 4, 0}, {-4, 4, 0}};
    cairo_move_to(cr, cx + dx[direction][0], cy + dy[direction][0]);
    cairo_line_to(cr, cx + dx[direction][1], cy + dy[direction][1]);
    cairo_line_to(cr, cx + dx[direction][2], cy + dy[direction][2]);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawControl(cairo_t* cr, const SysControl& c) {
    if (!c.visible || SYS_EmptyRect(c.bounds)) return;
    FillRect(cr, c.bounds, kWMScrollTrack);
    FrameRect(cr, c.bounds, kWMOutline);
    // An inactive bar shows just its framed track, in step with WM_ControlPartAt, which finds no
    // part in it.
    if (!c.active) return;
    const bool across = Horizontal(c);
    const Rect first =
        across ? SYS_MakeRect(c.bounds.left, c.bounds.top, c.bounds.left + kArrow, c.bounds.bottom)
               : SYS_MakeRect(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.top + kArrow);
    const Rect last = across ? SYS_MakeRect(c.bounds.right - kArrow, c.bounds.top, c.bounds.right,
                                            c.bounds.bottom)
                             : SYS_MakeRect(c.bounds.left, c.bounds.bottom - kArrow, c.bounds.right,
                                            c.bounds.bottom);
    DrawArrow(cr, first, across ? 2 : 0, c.hilite == kCtlUp);
    DrawArrow(cr, last, across ? 3 : 1, c.hilite == kCtlDown);
    const Rect thumb = ThumbRect(c);
    if (!SYS_EmptyRect(thumb)) {
        FillRect(cr, thumb, c.hilite == kCtlThumb ? kWMBoxPressed : kWMScrollPart);
        FrameRect(cr, thumb, kWMOutline);
    }
}

} // namespace

// Kinds and boxes follow from the window's procID: 8 is the one with a grow box, 8 and 1989 have a
// zoom box. A number without a case gets a document frame with neither.
SysFrameStyle SYS_FrameStyleOf(short procID) {
    SysFrameStyle s;
    switch (procID) {
    case 8:
        s.kind = SysFrameKind::Document;
        s.zoomBox = true;
        s.growBox = true;
        break;
    case 1985:
    case 1993:
    case 2144:
        s.kind = SysFrameKind::Floating;
        break;
    case 1989:
        s.kind = SysFrameKind::Floating;
        s.zoomBox = true;
        break;
    case 2:
    case 3:
        s.kind = SysFrameKind::Plain;
        break;
    default:
        s.kind = SysFrameKind::Document;
        break;
    }
    return s;
}

SysFrameInsets SYS_FrameInsetsOf(const SysFrameStyle& style, short width, short height) {
    SysFrameInsets in;
    if (style.kind == SysFrameKind::None) return in;
    if (style.kind == SysFrameKind::Plain) {
        in.left = in.top = in.right = in.bottom = 1;
        return in;
    }
    // The right and bottom sides are 6 pixels of frame and 1 of shadow.
    in.right = 7;
    in.bottom = 7;
    // A floating window wider than it is high carries its strip on the left, a square or taller
    // one on top. The strip side is 13 and the opposite choice 6.
    in.sideStrip = style.kind == SysFrameKind::Floating && width > height;
    in.left = in.sideStrip ? 13 : 6;
    in.top = in.sideStrip ? 6 : 13;
    return in;
}

Rect WM_OuterRect(const SysWindow* w) {
    const SysFrameInsets in = InsetsOf(w);
    return SYS_MakeRect(w->content.left - in.left, w->content.top - in.top,
                        w->content.right + in.right, w->content.bottom + in.bottom);
}

// The strip fills the box on one side, inside its outline and short of the line around the
// content. A document with content 100,100 to 300,200 has the outer rectangle 94,87 to 307,207,
// the box 94,87 to 306,206 and the strip 95,88 to 305,99.
Rect WM_StripRect(const SysWindow* w) {
    if (!HasStrip(w)) return Rect();
    const Rect box = BoxRect(w);
    if (InsetsOf(w).sideStrip)
        return SYS_MakeRect(box.left + 1, box.top + 1, w->content.left - 1, box.bottom - 1);
    return SYS_MakeRect(box.left + 1, box.top + 1, box.right - 1, w->content.top - 1);
}

// Empty without a strip or a goAway flag, which makes the painting skip it. In a strip from 95,88
// to 305,99 the box is 101,89 to 110,98: 6 pixels from the end and one from each long edge.
Rect WM_CloseBoxRect(const SysWindow* w) {
    if (!w->goAway || !HasStrip(w)) return Rect();
    const Rect strip = WM_StripRect(w);
    if (InsetsOf(w).sideStrip)
        return SYS_MakeRect(strip.left + 1, strip.top + kBoxInset, strip.left + 1 + kBoxSize,
                            strip.top + kBoxInset + kBoxSize);
    return SYS_MakeRect(strip.left + kBoxInset, strip.top + 1, strip.left + kBoxInset + kBoxSize,
                        strip.top + 1 + kBoxSize);
}

// Mirrors the close box at the strip's other end: the right end of a top strip, the bottom end of
// a side strip.
Rect WM_ZoomBoxRect(const SysWindow* w) {
    if (!w->style.zoomBox || !HasStrip(w)) return Rect();
    const Rect strip = WM_StripRect(w);
    if (InsetsOf(w).sideStrip)
        return SYS_MakeRect(strip.left + 1, strip.bottom - kBoxInset - kBoxSize,
                            strip.left + 1 + kBoxSize, strip.bottom - kBoxInset);
    return SYS_MakeRect(strip.right - kBoxInset - kBoxSize, strip.top + 1, strip.right - kBoxInset,
                        strip.top + 1 + kBoxSize);
}

// Lies inside the content's bottom-right corner, unlike the boxes in the strip, so it takes room
// from the content.
Rect WM_GrowBoxRect(const SysWindow* w) {
    if (!w->style.growBox) return Rect();
    return SYS_MakeRect(w->content.right - kGrow, w->content.bottom - kGrow, w->content.right,
                        w->content.bottom);
}

short WM_ControlPartAt(const SysControl& c, Point p) {
    if (!c.visible || !c.active || !SYS_PtInRect(p, c.bounds)) return 0;
    const bool across = Horizontal(c);
    const int at = across ? p.h - c.bounds.left : p.v - c.bounds.top;
    const int length = across ? SYS_RectWidth(c.bounds) : SYS_RectHeight(c.bounds);
    // The arrows come before the thumb, so they still answer on a bar too short for a thumb. In a
    // bar of 148 with its thumb at 66, positions 0 to 15 are up, 16 to 65 page up, 82 to 131 page
    // down and 132 on down.
    if (at < kArrow) return kCtlUp;
    if (at >= length - kArrow) return kCtlDown;
    const Rect thumb = ThumbRect(c);
    if (SYS_EmptyRect(thumb)) return 0;
    if (SYS_PtInRect(p, thumb)) return kCtlThumb;
    const int thumbAt = across ? thumb.left - c.bounds.left : thumb.top - c.bounds.top;
    return at < thumbAt ? kCtlPageUp : kCtlPageDown;
}

// The inverse of ThumbRect for a point taken as the thumb's middle. With length 148 and range 0 to
// 50, a point at 74 gives 74 - 16 - 8 = 50 and then (50 * 50 + 50) / 100 = 25. Half the track is
// added to round to the nearest value, and points beyond the ends are clamped to the range.
short WM_ThumbValueAt(const SysControl& c, Point p) {
    const bool across = Horizontal(c);
    const int length = across ? SYS_RectWidth(c.bounds) : SYS_RectHeight(c.bounds);
    const int track = length - 3 * kArrow;
    // A track of 0 is refused as well, since the value is found by dividing by it; the current
    // value is returned instead.
    if (track <= 0 || c.maximum <= c.minimum) return c.value;
    const int at = (across ? p.h - c.bounds.left : p.v - c.bounds.top) - kArrow - kArrow / 2;
    const int value = c.minimum + (at * (c.maximum - c.minimum) + track / 2) / track;
    return static_cast<short>(std::clamp<int>(value, c.minimum, c.maximum));
}

// Draws the frame on the window's surface (whose origin is the outer rectangle's top-left).
void WM_PaintFrame(SysWindow* w) {
    if (!w->surface || w->style.kind == SysFrameKind::None) return;
    const Rect outer = WM_OuterRect(w);
    cairo_t* cr = cairo_create(w->surface);
    cairo_translate(cr, -outer.left, -outer.top);
    // Everything but the content.
    cairo_rectangle(cr, outer.left, outer.top, SYS_RectWidth(outer), SYS_RectHeight(outer));
    cairo_rectangle(cr, w->content.left, w->content.top, SYS_RectWidth(w->content),
                    SYS_RectHeight(w->content));
    // With two nested rectangles the even-odd rule leaves the inner one out, so neither the
    // clearing nor the painting below touches the content.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // SOURCE replaces pixels instead of blending, so this clears the old frame to transparent.
    // Without it the translucent shadow would grow darker with each repaint.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    const Rect box = BoxRect(w);
    if (w->style.kind != SysFrameKind::Plain) {
        // The shadow pixel along the right and bottom.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_rectangle(cr, box.left + 1, box.bottom, SYS_RectWidth(box), 1);
        cairo_rectangle(cr, box.right, box.top + 1, 1, SYS_RectHeight(box));
        cairo_fill(cr);
        FillRect(cr, box, kWMBorder);
    }
    FrameRect(cr, box, kWMOutline);
    // The one-pixel outline is the whole of a plain frame; the context is released on this path
    // too.
    if (w->style.kind == SysFrameKind::Plain) {
        cairo_destroy(cr);
        return;
    }
    // The line around the content.
    FrameRect(cr,
              SYS_MakeRect(w->content.left - 1, w->content.top - 1, w->content.right + 1,
                           w->content.bottom + 1),
              kWMOutline);

    const Rect strip = WM_StripRect(w);
    const bool side = InsetsOf(w).sideStrip;
    FillRect(cr, strip, w->hilited ? kWMStripActive : kWMStripInactive);
    const Rect boxes[2] = {WM_CloseBoxRect(w), WM_ZoomBoxRect(w)};
    const short parts[2] = {kPartGoAway, kPartZoomOut};
    for (int i = 0; i < 2; ++i) {
        if (SYS_EmptyRect(boxes[i])) continue;
        FillRect(cr, boxes[i], w->pressedBox == parts[i] ? kWMBoxPressed : kWMBox);
        FrameRect(cr, boxes[i], kWMOutline);
    }
    if (!w->title.empty()) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 9.0);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, w->title.c_str(), &ext);
        // Keep the title clear of the boxes.
        const double room = (side ? SYS_RectHeight(strip) : SYS_RectWidth(strip)) -
                            2.0 * (kBoxInset + kBoxSize + 6);
        // room is the strip's length less 42 pixels, 21 at each end, whether or not the window has
        // boxes, so the title stays centred. A strip of 210 leaves 168; one of 42 or less shows no
        // title.
        if (room > 0) {
            cairo_save(cr);
            cairo_rectangle(cr, strip.left, strip.top, SYS_RectWidth(strip), SYS_RectHeight(strip));
            cairo_clip(cr);
            SetColor(cr, w->hilited ? kWMTitleActive : kWMTitleInactive);
            const double length = std::min(ext.x_advance, room);
            if (side) {
                cairo_translate(cr, strip.left + 9.5,
                                strip.top + (SYS_RectHeight(strip) + length) / 2.0);
                // A quarter turn makes the title read upwards, which is why its start lies half
                // its length below the strip's middle. The save and restore around it undo the
                // turn and the clip.
                cairo_rotate(cr, -1.5707963267948966);
                cairo_move_to(cr, 0, 0);
            } else {
                cairo_move_to(cr, strip.left + (SYS_RectWidth(strip) - length) / 2.0,
                              strip.bottom - 2.0);
            }
            cairo_show_text(cr, w->title.c_str());
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
}

// Draws the controls on the content of the window's surface.
void WM_PaintControls(SysWindow* w) {
    if (!w->surface || w->controls.empty()) return;
    const SysFrameInsets in = InsetsOf(w);
    cairo_t* cr = cairo_create(w->surface);
    // Control bounds are local to the content, so the origin moves past the left and top insets.
    // The clip keeps a control that sticks out from covering the frame.
    cairo_translate(cr, in.left, in.top);
    cairo_rectangle(cr, 0, 0, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
    cairo_clip(cr);
    for (const SysControl& c : w->controls)
        DrawControl(cr, c);
    cairo_destroy(cr);
}

void WM_PaintGrowIcon(SysWindow* w) {
    if (!w->surface || !w->style.growBox) return;
    const SysFrameInsets in = InsetsOf(w);
    cairo_t* cr = cairo_create(w->surface);
    // WM_GrowBoxRect answers in the window's coordinates, hence the subtraction of the content's
    // corner; this is the same shift that WM_PaintFrame makes with the outer rectangle.
    cairo_translate(cr, in.left - w->content.left, in.top - w->content.top);
    const Rect r = WM_GrowBoxRect(w);
    FillRect(cr, r, kWMScrollPart);
    // Framed on the bars' own frame lines (the outer ones past the content), so the box stays out
    // of the drawing area as they do.
    FrameRect(cr, SYS_MakeRect(r.left, r.top, r.right + 1, r.bottom + 1), kWMOutline);
    SetColor(cr, kWMOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, r.left + 3.5, r.top + 3.5, 6, 6);
    cairo_rectangle(cr, r.left + 5.5, r.top + 5.5, 7, 7);
    cairo_stroke(cr);
    cairo_destroy(cr);
}
