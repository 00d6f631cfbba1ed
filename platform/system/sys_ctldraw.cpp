// Drawing the native controls of dialogs into their windows with Cairo and the layer's glyphs,
// and the geometry that drawing and hit-testing share (parts of sliders, lists and tabs).

#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_images.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_pict.h"
#include "platform/system/sys_textfont.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

namespace {

// Colours are written 0xRRGGBB, the order in which Color and Text take them apart.
constexpr uint32_t kBack = 0xECECEC;
constexpr uint32_t kFace = 0xFAFAFA;
constexpr uint32_t kFacePressed = 0xB9CDEB;
constexpr uint32_t kEdge = 0x7A7A7A;
constexpr uint32_t kDark = 0x202020;
constexpr uint32_t kDisabled = 0x9A9A9A;
constexpr uint32_t kSelect = 0x3875D7;
constexpr uint32_t kFocus = 0x5A8AD8;
// Both the length of a scroll bar's arrow boxes and the width of a list's bar, so those boxes come
// out square in a list. Drawing and hit-testing both use it, which keeps what is seen and what is
// pressed in step.
constexpr short kArrow = 15;
// The thumb's length along the track. Being odd it has a middle pixel, and SYSDLG_SliderValueAt
// takes kThumb / 2 = 5 as the distance from that pixel to either end.
constexpr short kThumb = 11;
constexpr short kTabHeight = 20;

void Color(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Inclusive rectangles to Cairo.
void Fill(cairo_t* cr, const kvoRect& r, uint32_t rgb) {
    // Edges are inclusive, so left == right is still one pixel wide; only right < left is empty.
    if (r.right < r.left || r.bottom < r.top) return;
    Color(cr, rgb);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    cairo_fill(cr);
}

// Outlines the outermost pixels of the rectangle. The half-pixel shift puts the one-pixel line on
// pixel centres: for edges 10 and 20 the path runs from 10.5 to 20.5 and fills exactly columns 10
// and 20. Without it the line would blur over two columns.
void Frame(cairo_t* cr, const kvoRect& r, uint32_t rgb) {
    if (r.right < r.left || r.bottom < r.top) return;
    Color(cr, rgb);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left, r.bottom - r.top);
    cairo_stroke(cr);
}

// Moves every edge inwards by d; a negative d grows the rectangle, which is how the rings and
// frames outside a control are made.
kvoRect Inset(kvoRect r, short d) {
    r.left = static_cast<short>(r.left + d);
    r.top = static_cast<short>(r.top + d);
    r.right = static_cast<short>(r.right - d);
    r.bottom = static_cast<short>(r.bottom - d);
    return r;
}

// A square counts as vertical.
bool Horizontal(const kvoRect& r) {
    return r.right - r.left > r.bottom - r.top;
}

// Writes the control's font into the window's port and leaves it there, so measuring and drawing
// use the same settings. A caller that must not disturb the port has to save it first, as
// SYS_CaptionOverflow does.
void UseFont(SysWindow* w, const ControlClass* c) {
    w->port.txFont = c->fontNumber;
    w->port.txSize = c->fontSize;
    w->port.txFace = 0;
    w->port.txMode = 1; // srcOr
}

// Draws one line in the control's font. Port colours have 16 bits a channel, hence the factor 257,
// which maps 0xFF to 65535. The foreground ends as black and not as it was before.
void Text(SysWindow* w, const ControlClass* c, int x, int baseline, const std::string& s,
          uint32_t rgb) {
    if (s.empty()) return;
    UseFont(w, c);
    w->port.foreColor[0] = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    w->port.foreColor[1] = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    w->port.foreColor[2] = static_cast<unsigned short>((rgb & 0xFF) * 257);
    sys2d::DrawText(w, x, baseline, s);
    w->port.foreColor[0] = w->port.foreColor[1] = w->port.foreColor[2] = 0;
}

int Width(SysWindow* w, const ControlClass* c, const std::string& s) {
    UseFont(w, c);
    return sys2d::TextWidth(w, s);
}

// The baseline that centres one line of the control's font in a rectangle.
int Baseline(SysWindow* w, const ControlClass* c, const kvoRect& r) {
    // For a rectangle 20 pixels high and metrics of 9 and 3, the spare 8 pixels are halved and the
    // baseline lies at top + 4 + 9 = top + 13.
    UseFont(w, c);
    int ascent = 9, descent = 3;
    sys2d::FontMetrics(w, &ascent, &descent);
    const int h = r.bottom - r.top + 1;
    return r.top + (h - (ascent + descent)) / 2 + ascent;
}

// The thumb's rectangle of a slider or scroll bar.
kvoRect ThumbOf(const ControlClass* c) {
    // The thumb moves between lo and hi, the first and last pixels it may start on. A vertical
    // scroll bar from 0 to 99 has lo = 15 and hi = 74; with a range of 0 to 100 the value 50 gives
    // 15 + 59 * 50 / 100 = 44, so the thumb covers 44 to 54.
    const kvoRect& r = c->native;
    const bool across = Horizontal(r);
    const int lo = (across ? r.left : r.top) + (c->scrollBar ? kArrow : 0);
    const int hi = (across ? r.right : r.bottom) - (c->scrollBar ? kArrow : 0) - kThumb + 1;
    // The shorts hold unsigned 16-bit values, so they are widened as unsigned; a maximum of 40000
    // would otherwise count as negative.
    const int span =
        static_cast<unsigned short>(c->maximum) - static_cast<unsigned short>(c->minimum);
    // The upper bound is kept at 0 or more because std::clamp needs ordered bounds, also when the
    // maximum lies below the minimum.
    const int v = std::clamp<int>(static_cast<unsigned short>(c->value) -
                                      static_cast<unsigned short>(c->minimum),
                                  0, std::max(span, 0));
    // With no range, or a track too short for the thumb to move, the thumb rests at the start and
    // the division by span is skipped.
    const int at = span > 0 && hi > lo ? lo + (hi - lo) * v / span : lo;
    if (across)
        return kvoRect{static_cast<short>(at), r.top, static_cast<short>(at + kThumb - 1),
                       r.bottom};
    return kvoRect{r.left, static_cast<short>(at), r.right, static_cast<short>(at + kThumb - 1)};
}

// Fills an arrow head 8 pixels wide and 4 deep, centred on (cx, cy). Each row of the tables holds
// the three corner offsets of one direction, the tip last.
void Triangle(cairo_t* cr, double cx, double cy, int direction, uint32_t rgb) {
    // direction: 0 up, 1 down, 2 left, 3 right
    static const double dx[4][3] = {{-4, 4, 0}, {-4, 4, 0}, {2, 2, -2}, {-2, -2, 2}};
    static const double dy[4][3] = {{2, 2, -2}, {-2, -2, 2}, {-4, 4, 0}, {-4, 4, 0}};
    Color(cr, rgb);
    cairo_move_to(cr, cx + dx[direction][0], cy + dy[direction][0]);
    cairo_line_to(cr, cx + dx[direction][1], cy + dy[direction][1]);
    cairo_line_to(cr, cx + dx[direction][2], cy + dy[direction][2]);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws the track and the two arrow boxes but not the thumb. The caller adds the thumb afterwards,
// from ThumbOf for a slider and from ListThumb for a list.
void ScrollBar(cairo_t* cr, const ControlClass* c, const kvoRect& r, bool active) {
    Fill(cr, r, 0xD8D8D8);
    Frame(cr, r, kEdge);
    const bool across = Horizontal(r);
    kvoRect a = r, b = r;
    if (across) {
        a.right = static_cast<short>(r.left + kArrow - 1);
        b.left = static_cast<short>(r.right - kArrow + 1);
    } else {
        a.bottom = static_cast<short>(r.top + kArrow - 1);
        b.top = static_cast<short>(r.bottom - kArrow + 1);
    }
    Fill(cr, a, c->hilite == kCtlUp ? kFacePressed : kFace);
    Frame(cr, a, kEdge);
    Fill(cr, b, c->hilite == kCtlDown ? kFacePressed : kFace);
    Frame(cr, b, kEdge);
    const uint32_t ink = active ? kDark : kDisabled;
    // The added 1 accounts for the inclusive edges: a box from 0 to 14 has its centre at 7.5.
    Triangle(cr, (a.left + a.right + 1) / 2.0, (a.top + a.bottom + 1) / 2.0, across ? 2 : 0, ink);
    Triangle(cr, (b.left + b.right + 1) / 2.0, (b.top + b.bottom + 1) / 2.0, across ? 3 : 1, ink);
}

// Lends the list's bar to ThumbOf through a temporary slider record, so both kinds of bar share
// one calculation. The range is the number of rows that do not fit: 30 rows with 10 visible give 0
// to 20, and a scrollTop of 20 puts the thumb at the very end.
kvoRect ListThumb(const ControlClass* c) {
    const kvoRect bar = SYSDLG_ListBar(c);
    ControlClass fake(nullptr, 0, true, kCtlSlider);
    fake.native = bar;
    fake.scrollBar = true;
    fake.minimum = 0;
    fake.maximum = static_cast<short>(
        std::max<int>(0, static_cast<int>(c->rows.size()) - SYSDLG_ListVisibleRows(c)));
    fake.value = c->scrollTop;
    return ThumbOf(&fake);
}

bool ListScrolls(const ControlClass* c) {
    return static_cast<int>(c->rows.size()) > SYSDLG_ListVisibleRows(c);
}

// The value counts menu items from 1, so 0 means no choice. That, a value past the last item or a
// missing menu gives an empty label, which Text then skips.
std::string DropLabel(const ControlClass* c) {
    const SysMenu* m = SYS_MenuRecord(c->flagsOrMenu);
    if (!m || c->value < 1 || c->value > static_cast<short>(m->items.size())) return std::string();
    return m->items[c->value - 1].text;
}

// Paints one control in two passes: shapes through a Cairo context, then glyphs through the port
// once that context is ended. It neither clears the background nor sets a clip; the callers do
// both. If no context can be opened, the text is left out too.
void Draw(SysWindow* w, ControlClass* c, bool focused) {
    if (!c->control || !c->nativeVisible) return;
    const kvoRect r = c->native;
    const bool on = c->nativeActive;
    const uint32_t ink = on ? kDark : kDisabled;
    cairo_t* cr = WM_BeginDraw(w);
    if (!cr) return;
    switch (c->kind) {
    case kCtlText:
        break;
    case kCtlEdit: {
        // The frame lies 3 pixels outside the edit rectangle and the focus ring one more. Around
        // has to cover this reach, or a repaint would leave traces of the ring.
        const kvoRect frame = Inset(r, -3);
        Fill(cr, frame, 0xFFFFFF);
        Frame(cr, frame, focused ? kFocus : kEdge);
        if (focused) Frame(cr, Inset(frame, -1), kFocus);
        break;
    }
    case kCtlRadioBtn: {
        const double cy = (r.top + r.bottom + 1) / 2.0;
        Color(cr, kFace);
        cairo_arc(cr, r.left + 7, cy, 6, 0, 6.2832);
        // The path is kept so that the stroke below outlines the same circle.
        cairo_fill_preserve(cr);
        Color(cr, c->hilite ? kFocus : kEdge);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (c->value == 1) {
            Color(cr, ink);
            cairo_arc(cr, r.left + 7, cy, 3, 0, 6.2832);
            cairo_fill(cr);
        }
        break;
    }
    case kCtlCheckBtn: {
        const int top = (r.top + r.bottom + 1) / 2 - 6;
        const kvoRect box{static_cast<short>(r.left + 1), static_cast<short>(top),
                          static_cast<short>(r.left + 12), static_cast<short>(top + 11)};
        Fill(cr, box, kFace);
        Frame(cr, box, c->hilite ? kFocus : kEdge);
        Color(cr, ink);
        cairo_set_line_width(cr, 2);
        // A value of 1 draws the tick, -1 the dash of a mixed state, and other values leave the
        // box empty.
        if (c->value == 1) {
            cairo_move_to(cr, box.left + 3, top + 6);
            cairo_line_to(cr, box.left + 5, top + 9);
            cairo_line_to(cr, box.left + 9, top + 3);
            cairo_stroke(cr);
        } else if (c->value == -1) {
            cairo_move_to(cr, box.left + 3, top + 6);
            cairo_line_to(cr, box.left + 9, top + 6);
            cairo_stroke(cr);
        }
        break;
    }
    case kCtlPushBtn:
    case kCtlDropList: {
        Fill(cr, r, c->hilite ? kFacePressed : kFace);
        Frame(cr, r, kEdge);
        // This ring lies one pixel outside the button, within the 2 pixels that Around allows for.
        if (c->defaultRing) Frame(cr, Inset(r, -1), kDark);
        if (c->kind == kCtlDropList)
            Triangle(cr, r.right - 8, (r.top + r.bottom + 1) / 2.0, 1, ink);
        break;
    }
    case kCtlGroupBox:
    case kCtlBox: {
        kvoRect f = r;
        // The top edge is lowered by 6 pixels so that it runs through the title's line instead of
        // above it.
        if (c->kind == kCtlGroupBox && !c->title.empty()) f.top = static_cast<short>(r.top + 6);
        Frame(cr, f, 0xB4B4B4);
        // A patch of background interrupts the frame behind the title. The title is drawn from
        // left + 8, so the patch begins two pixels before it and ends just after it.
        if (c->kind == kCtlGroupBox && !c->title.empty()) {
            const int tw = Width(w, c, c->title);
            Fill(cr,
                 kvoRect{static_cast<short>(r.left + 6), r.top,
                         static_cast<short>(r.left + 10 + tw), static_cast<short>(r.top + 12)},
                 kBack);
        }
        break;
    }
    case kCtlList: {
        Fill(cr, r, 0xFFFFFF);
        Frame(cr, Inset(r, -1), focused ? kFocus : kEdge);
        const short rows = SYSDLG_ListVisibleRows(c);
        const kvoRect bar = SYSDLG_ListBar(c);
        for (short i = 0; i < rows; ++i) {
            // A negative sum turns into a huge size_t and ends the loop at the test below, like a
            // row past the end.
            const size_t row = static_cast<size_t>(c->scrollTop + i);
            if (row >= c->rows.size()) break;
            if (c->rows[row].selected)
                Fill(cr,
                     kvoRect{r.left, static_cast<short>(r.top + i * kListRowHeight),
                             static_cast<short>(bar.left - 1),
                             static_cast<short>(r.top + (i + 1) * kListRowHeight - 1)},
                     kSelect);
        }
        if (ListScrolls(c)) {
            ScrollBar(cr, c, bar, on);
            const kvoRect t = ListThumb(c);
            Fill(cr, t, kFace);
            Frame(cr, t, kEdge);
        }
        break;
    }
    case kCtlBitmap: {
        // The picture at its own size from the control's top-left corner.
        int32_t pw = 0, ph = 0;
        std::vector<uint32_t> px;
        // A picture id of 0 means none. Leaving the switch here still reaches WM_EndDraw below.
        const PicHandle pic = c->pictId ? SYS_GetPicture(c->pictId) : PicHandle();
        if (!pic || !SYS_PictureToPixels(pic, &pw, &ph, &px)) break;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            // Cairo requires a flush before its pixels are written directly and mark_dirty
            // afterwards. Rows are stepped by the stride, which Cairo chooses and which may exceed
            // the picture's width.
            cairo_surface_flush(image);
            unsigned char* data = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int32_t y = 0; y < ph; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
                for (int32_t x = 0; x < pw; ++x) {
                    const uint32_t p = px[size_t(y) * size_t(pw) + size_t(x)];
                    // Swaps the lowest and third bytes, since Cairo's RGB24 keeps red in the
                    // third: 0x0000FF becomes 0xFF0000.
                    row[x] = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
                }
            }
            cairo_surface_mark_dirty(image);
            cairo_set_source_surface(cr, image, c->extra1, c->extra2);
            cairo_rectangle(cr, c->extra1, c->extra2, pw, ph);
            cairo_fill(cr);
        }
        cairo_surface_destroy(image);
        break;
    }
    case kCtlTabSet: {
        // The content frame goes first because its top line shares a pixel row with the bottom of
        // the tabs. The current tab then paints that row white between its sides, so it looks open
        // to the content.
        const kvoRect content = SYSDLG_TabContent(c);
        Frame(cr, content, 0xB4B4B4);
        // Both limits count: maximum says how many tabs there are, and the label list may be
        // shorter.
        for (int t = 1; t <= c->maximum && t <= static_cast<int>(c->tabs.size()); ++t) {
            const kvoRect tr = SYSDLG_TabRect(c, t);
            Fill(cr, tr, t == c->value ? 0xFFFFFF : 0xDCDCDC);
            Frame(cr, tr, kEdge);
            if (t == c->value)
                Fill(cr,
                     kvoRect{static_cast<short>(tr.left + 1), tr.bottom,
                             static_cast<short>(tr.right - 1), tr.bottom},
                     0xFFFFFF);
        }
        break;
    }
    case kCtlSlider: {
        // A scroll bar has a track with arrows, a plain slider only a thick groove. The thumb
        // comes after either, so it lies on top.
        if (c->scrollBar) {
            ScrollBar(cr, c, r, on);
        } else {
            Color(cr, kEdge);
            cairo_set_line_width(cr, 3);
            if (Horizontal(r)) {
                const double y = (r.top + r.bottom + 1) / 2.0;
                cairo_move_to(cr, r.left + 2, y);
                cairo_line_to(cr, r.right - 1, y);
            } else {
                const double x = (r.left + r.right + 1) / 2.0;
                cairo_move_to(cr, x, r.top + 2);
                cairo_line_to(cr, x, r.bottom - 1);
            }
            cairo_stroke(cr);
        }
        const kvoRect t = ThumbOf(c);
        Fill(cr, t, c->hilite == kCtlThumb ? kFacePressed : kFace);
        Frame(cr, t, on ? kEdge : kDisabled);
        break;
    }
    default:
        break;
    }
    WM_EndDraw(w, cr);

    // The glyphs come after the shapes.
    switch (c->kind) {
    case kCtlText: {
        // Static texts wrap at word ends inside their rectangle.
        TextData font;
        font.fontId = c->fontNumber;
        font.pixelSize = c->fontSize;
        // SYS_DrawBoxText is given a writable pointer, so it works on a copy and the record's
        // title stays as it is.
        std::string text = c->title;
        w->port.foreColor[0] = static_cast<unsigned short>(((ink >> 16) & 0xFF) * 257);
        w->port.foreColor[1] = static_cast<unsigned short>(((ink >> 8) & 0xFF) * 257);
        w->port.foreColor[2] = static_cast<unsigned short>((ink & 0xFF) * 257);
        w->port.txMode = 1;
        WM_SetPort(w);
        // The box's right and bottom are exclusive, hence the added 1. The top is moved down a
        // pixel as well, and SYS_CaptionOverflow measures against this same box.
        SYS_DrawBoxText(-1, font, c->alignRight ? 2 : 0, r.left, static_cast<short>(r.top + 1),
                        static_cast<short>(r.right + 1), static_cast<short>(r.bottom + 1),
                        text.data());
        w->port.foreColor[0] = w->port.foreColor[1] = w->port.foreColor[2] = 0;
        break;
    }
    case kCtlEdit:
        if (SysTextBox* b = SYS_TextBox(c->edit)) {
            // The text box is drawn with the window's background colour, so that colour is white
            // for the call, to match the field's fill, and is put back afterwards.
            const unsigned short saved[3] = {w->backColor[0], w->backColor[1], w->backColor[2]};
            w->backColor[0] = w->backColor[1] = w->backColor[2] = 65535;
            b->active = focused;
            SYS_TextBoxDraw(c->edit);
            std::copy(saved, saved + 3, w->backColor);
        }
        break;
    case kCtlRadioBtn:
    case kCtlCheckBtn:
        // The caption starts 18 pixels in, clear of the circle or box; SYS_CaptionOverflow counts
        // the same 18.
        Text(w, c, r.left + 18, Baseline(w, c, r), c->title, ink);
        break;
    case kCtlPushBtn: {
        const int tw = Width(w, c, c->title);
        // Centres the title: edges 10 and 89 with a title 40 wide give (10 + 90 - 40) / 2 = 30,
        // leaving 20 pixels on either side.
        Text(w, c, (r.left + r.right + 1 - tw) / 2, Baseline(w, c, r), c->title, ink);
        break;
    }
    case kCtlDropList:
        Text(w, c, r.left + 6, Baseline(w, c, r), DropLabel(c), ink);
        break;
    case kCtlGroupBox:
        Text(w, c, r.left + 8, r.top + 10, c->title, ink);
        break;
    case kCtlList: {
        const short rows = SYSDLG_ListVisibleRows(c);
        for (short i = 0; i < rows; ++i) {
            // Rows are chosen and placed exactly as in the shape pass, so each text falls on its
            // own highlight.
            const size_t row = static_cast<size_t>(c->scrollTop + i);
            if (row >= c->rows.size()) break;
            const kvoRect rr{r.left, static_cast<short>(r.top + i * kListRowHeight), r.right,
                             static_cast<short>(r.top + (i + 1) * kListRowHeight - 1)};
            Text(w, c, r.left + 3, Baseline(w, c, rr), c->rows[row].text,
                 c->rows[row].selected ? 0xFFFFFF : ink);
        }
        break;
    }
    case kCtlTabSet:
        for (int t = 1; t <= c->maximum && t <= static_cast<int>(c->tabs.size()); ++t) {
            const kvoRect tr = SYSDLG_TabRect(c, t);
            Text(w, c, tr.left + 8, Baseline(w, c, tr), c->tabs[t - 1], ink);
        }
        break;
    default:
        break;
    }
}

// The kinds that other controls may lie inside. SYSDLG_PaintControl needs this to know what its
// clearing has damaged.
bool IsContainer(const ControlClass* c) {
    return c->kind == kCtlGroupBox || c->kind == kCtlBox || c->kind == kCtlTabSet;
}

// Edges are inclusive, so rectangles that share a single column or row overlap.
bool Overlap(const kvoRect& a, const kvoRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The control's rectangle widened by everything Draw may put outside it: 5 pixels for an edit
// field, whose ring reaches 4, and 2 or 1 for the others. Any new decoration outside a control
// must fit in here.
kvoRect Around(const ControlClass* c) {
    kvoRect r = c->kind == kCtlEdit ? Inset(c->native, -5) : Inset(c->native, -2);
    if (c->kind == kCtlTabSet || c->kind == kCtlGroupBox) r = Inset(c->native, -1);
    return r;
}

} // namespace

// ---- Painting

void SYSDLG_DrawNative(ControlClass* d) {
    // Draws in creation order, so later controls lie over earlier ones. Child handles whose record
    // is gone are skipped.
    if (!d || !WM_IsWindow(d->window)) return;
    SysWindow* w = d->window;
    for (uint32_t h : d->children)
        if (ControlClass* c = SYS_ControlRecord(h)) Draw(w, c, d->focus == h);
}

namespace {

// The number of batches now open; they may be nested.
int g_paintBatch = 0;
// The dialogs (by handle) that asked to be painted while a batch was open.
std::vector<uint32_t> g_batchedDialogs;

} // namespace

SysPaintBatch::SysPaintBatch() {
    ++g_paintBatch;
}

SysPaintBatch::~SysPaintBatch() {
    // An inner batch only lowers the count. At 0 the paint calls below really paint instead of
    // being noted again.
    if (--g_paintBatch > 0) return;
    std::vector<uint32_t> dialogs;
    // The list is emptied before painting, so a request noted during these paints goes into a
    // fresh list and does not disturb the loop.
    dialogs.swap(g_batchedDialogs);
    SysWindow* port = WM_GetPort();
    // Dialogs are kept by handle because one may be destroyed while the batch is open; its lookup
    // then gives null and SYSDLG_Paint returns at once.
    for (uint32_t h : dialogs)
        SYSDLG_Paint(SYS_ControlRecord(h), nullptr, true);
    // Each paint makes its own window the port, so the earlier one is set again if it still
    // exists.
    if (port && WM_IsPort(port)) WM_SetPort(port);
}

// Paints the native controls first and the toolkit's own drawing over them, clipped to area or,
// when that is null, to the whole content. The window stays the current port afterwards.
void SYSDLG_Paint(ControlClass* d, const Rect* area, bool erase) {
    if (!d || !WM_IsWindow(d->window)) return;
    if (g_paintBatch > 0) {
        // Each dialog is noted once. The area and erase arguments are dropped, since the batch
        // ends with a full, erased repaint.
        if (std::find(g_batchedDialogs.begin(), g_batchedDialogs.end(), d->handle) ==
            g_batchedDialogs.end())
            g_batchedDialogs.push_back(d->handle);
        return;
    }
    SysWindow* w = d->window;
    // The clip is in local coordinates, so the content rectangle is moved to start at 0, 0.
    const Rect all = SYS_MakeRect(0, 0, SYS_RectWidth(w->content), SYS_RectHeight(w->content));
    const Rect saved = w->clip;
    w->clip = area ? *area : all;
    WM_SetPort(w);
    if (erase)
        if (cairo_t* cr = WM_BeginDraw(w)) {
            Fill(cr, SYSDLG_Kvo(w->clip), kBack);
            WM_EndDraw(w, cr);
        }
    SYSDLG_DrawNative(d);
    if (d->data && RefreshOurStuff(w)) {
        // A focused edit field stays on top of what the toolkit drew.
        if (ControlClass* f = SYS_ControlRecord(d->focus);
            f && f->kind == kCtlEdit && f->nativeVisible)
            Draw(w, f, true);
    }
    w->clip = saved;
}

// Repaints a single control at once, even while a paint batch is open. Clearing its surroundings
// also wipes parts of the group boxes or tab sets it lies in, so those are redrawn with it.
void SYSDLG_PaintControl(ControlClass* c) {
    if (!c || !c->control || !WM_IsWindow(c->window)) return;
    ControlClass* d = SYSDLG_DialogOf(c);
    if (!d) return;
    SysWindow* w = c->window;
    SysWindow* port = WM_GetPort();
    const kvoRect area = Around(c);
    const Rect saved = w->clip;
    // The clip confines the redrawing to the cleared area, so a large container drawn again does
    // not cover the other controls inside it.
    w->clip = SYSDLG_Rect(area);
    if (cairo_t* cr = WM_BeginDraw(w)) {
        Fill(cr, area, kBack);
        WM_EndDraw(w, cr);
    }
    // What shares the area is drawn again in creation order: containers first.
    for (uint32_t h : d->children) {
        ControlClass* o = SYS_ControlRecord(h);
        if (!o || !o->control || !o->nativeVisible) continue;
        // A plain control brings back only the containers it touches. A container also brings back
        // every visible native control that touches it, because clearing it wiped them all.
        if (o == c || (IsContainer(o) && Overlap(Around(o), area)) ||
            (IsContainer(c) && Overlap(Around(o), area)))
            Draw(w, o, d->focus == h);
    }
    w->clip = saved;
    if (port && WM_IsPort(port)) WM_SetPort(port);
}

// ---- Geometry

kvoRect SYSDLG_TabRect(const ControlClass* c, int tab) {
    // Tabs sit side by side along the top edge, as wide as their labels.
    SysWindow* w = WM_IsWindow(c->window) ? c->window : nullptr;
    // A tab is its label plus 16 pixels wide, and the next starts 17 on, leaving a one-pixel gap.
    // With native.left at 10 and labels 40 and 30 wide, the first tab covers 14 to 69 and the
    // second 71 to 116. Without a live window to measure in, 6 pixels a character are assumed.
    int x = c->native.left + 4;
    for (int t = 1; t < tab && t <= static_cast<int>(c->tabs.size()); ++t)
        x += (w ? Width(w, c, c->tabs[t - 1]) : 6 * static_cast<int>(c->tabs[t - 1].size())) + 17;
    // A tab number past the last label gets width 0, which makes right one less than left: an
    // empty rectangle.
    const int wdt =
        tab <= static_cast<int>(c->tabs.size())
            ? (w ? Width(w, c, c->tabs[tab - 1]) : 6 * static_cast<int>(c->tabs[tab - 1].size())) +
                  16
            : 0;
    return kvoRect{static_cast<short>(x), c->native.top, static_cast<short>(x + wdt - 1),
                   static_cast<short>(c->native.top + kTabHeight - 1)};
}

kvoRect SYSDLG_TabContent(const ControlClass* c) {
    kvoRect r = c->native;
    // Starts on the tabs' last pixel row, not below it; Draw relies on this shared row to join the
    // current tab to its content.
    r.top = static_cast<short>(c->native.top + kTabHeight - 1);
    return r;
}

short SYSDLG_ListVisibleRows(const ControlClass* c) {
    // Only whole rows count, but at least 1 is reported, even for a list lower than one row.
    return static_cast<short>(std::max(1, (c->native.bottom - c->native.top + 1) / kListRowHeight));
}

kvoRect SYSDLG_ListBar(const ControlClass* c) {
    kvoRect r = c->native;
    // The strip is computed whether or not the list scrolls; ListScrolls decides if it is shown
    // and takes presses.
    r.left = static_cast<short>(r.right - kArrow + 1);
    return r;
}

// The reverse of ThumbOf, taking the point as the thumb's middle; lo and hi are therefore 5 pixels
// in from where the thumb's ends can reach. A vertical scroll bar from 0 to 99 with range 0 to 100
// has lo = 20 and hi = 79, and y = 50 gives (30 * 100 + 29) / 59 = 51.
short SYSDLG_SliderValueAt(const ControlClass* c, short x, short y) {
    const kvoRect& r = c->native;
    const bool across = Horizontal(r);
    const int lo = (across ? r.left : r.top) + (c->scrollBar ? kArrow : 0) + kThumb / 2;
    const int hi = (across ? r.right : r.bottom) - (c->scrollBar ? kArrow : 0) - kThumb / 2;
    const int span =
        static_cast<unsigned short>(c->maximum) - static_cast<unsigned short>(c->minimum);
    // Without a usable track or range the answer is the minimum, which also keeps the division
    // below from having a zero divisor.
    if (hi <= lo || span <= 0) return c->minimum;
    const int at = std::clamp<int>(across ? x : y, lo, hi);
    // Half the divisor is added to round to the nearest value. Results above 32767 come back as
    // negative shorts and must be read as unsigned, as ThumbOf does.
    return static_cast<short>(static_cast<unsigned short>(c->minimum) +
                              ((at - lo) * span + (hi - lo) / 2) / (hi - lo));
}

// Tells which part of a control lies under a point, 0 for none. Hidden controls answer 0, but
// nativeActive is not consulted, so a disabled control still reports its parts.
short SYSDLG_PartAt(const ControlClass* c, short x, short y) {
    if (!c || !c->control || !c->nativeVisible || !SYSDLG_In(c->native, x, y)) return 0;
    switch (c->kind) {
    case kCtlEdit:
        return 1;
    case kCtlList: {
        // The strip counts as a bar only while the list scrolls; otherwise a press there is a
        // press on the rows, part 11.
        if (ListScrolls(c) && SYSDLG_In(SYSDLG_ListBar(c), x, y)) {
            const kvoRect bar = SYSDLG_ListBar(c);
            if (y <= bar.top + kArrow - 1) return kCtlUp;
            if (y >= bar.bottom - kArrow + 1) return kCtlDown;
            const kvoRect t = ListThumb(c);
            if (y < t.top) return kCtlPageUp;
            if (y > t.bottom) return kCtlPageDown;
            return kCtlThumb;
        }
        return 11;
    }
    case kCtlTabSet:
        // Tab t answers 100 + t and the rest of the set 99. Tabs are tried first, so the pixel row
        // they share with the content belongs to the tab.
        for (int t = 1; t <= c->maximum && t <= static_cast<int>(c->tabs.size()); ++t)
            if (SYSDLG_In(SYSDLG_TabRect(c, t), x, y)) return static_cast<short>(100 + t);
        return 99;
    case kCtlSlider: {
        const kvoRect& r = c->native;
        const bool across = Horizontal(r);
        const int p = across ? x : y;
        // Only scroll bars have arrow boxes; on a plain slider everything before or after the
        // thumb is a page part.
        if (c->scrollBar) {
            if (p <= (across ? r.left : r.top) + kArrow - 1) return kCtlUp;
            if (p >= (across ? r.right : r.bottom) - kArrow + 1) return kCtlDown;
        }
        const kvoRect t = ThumbOf(c);
        if (p < (across ? t.left : t.top)) return kCtlPageUp;
        if (p > (across ? t.right : t.bottom)) return kCtlPageDown;
        return kCtlThumb;
    }
    default:
        return 10;
    }
}

SysToolkitHooks& SYS_ToolkitHooks() {
    // One shared set of hooks, created on the first call. Callers get a reference, so what they
    // change holds for everyone.
    static SysToolkitHooks hooks;
    return hooks;
}

// ---- Layout

short SYS_CaptionOverflow(uint32_t control) {
    ControlClass* c = SYS_ControlRecord(control);
    if (!c || !c->control || !WM_IsWindow(c->window)) return 0;
    SysWindow* w = c->window;
    SysWindow* port = WM_GetPort();
    WM_SetPort(w);
    // Measuring writes the control's font into the port, so its state is saved here and put back
    // at the end, before the previous port is set again.
    const SysPortState saved = w->port;
    const kvoRect& r = c->native;
    const int width = r.right - r.left + 1;
    int over = 0;
    switch (c->kind) {
    case kCtlText: {
        // As Draw lays it out: the box (left, top + 1, right + 1, bottom + 1); a line shows
        // when its letters (descenders aside) lie inside the box.
        TextData font;
        font.fontId = c->fontNumber;
        font.pixelSize = c->fontSize;
        short widest = 0;
        const short height =
            SYS_BoxTextHeight(font, static_cast<short>(width), c->title.c_str(), &widest);
        if (height > 0) {
            UseFont(w, c);
            int ascent = 9, descent = 3;
            sys2d::FontMetrics(w, &ascent, &descent);
            // The line count is recovered from the total height; the divisor is kept at 1 or more.
            const int lines = height / std::max(ascent + descent, 1);
            // The last line needs only its ascent. With metrics 9 and 3 and a height of 36 there
            // are 3 lines, which need 2 * 12 + 9 = 33 pixels; a rectangle from 0 to 30 has 30, so
            // 3 are missing.
            const int needed = (lines - 1) * (ascent + descent) + ascent;
            // A left-aligned line starts one pixel in; a right-aligned one may fill the box.
            const int room = c->alignRight ? width : width - 1;
            // The larger of the two shortfalls is reported, not their sum.
            over = std::max({0, needed - (r.bottom - r.top), widest - room});
        }
        break;
    }
    case kCtlCheckBtn:
    case kCtlRadioBtn:
        // A caption 70 pixels wide in a control 80 wide gives 18 + 70 - 80 = 8.
        if (!c->title.empty()) over = std::max(0, 18 + Width(w, c, c->title) - width);
        break;
    case kCtlPushBtn:
        // Asks for 4 pixels beyond the title, so it keeps 2 clear on each side when centred.
        if (!c->title.empty()) over = std::max(0, Width(w, c, c->title) + 4 - width);
        break;
    case kCtlGroupBox:
        if (!c->title.empty()) over = std::max(0, 16 + Width(w, c, c->title) - width);
        break;
    case kCtlTabSet:
        if (!c->tabs.empty())
            over = std::max(0, SYSDLG_TabRect(c, static_cast<int>(c->tabs.size())).right -
                                   c->native.right);
        break;
    default:
        break;
    }
    w->port = saved;
    if (port && WM_IsPort(port)) WM_SetPort(port);
    // Capped so that a very long caption cannot wrap to a negative short.
    return static_cast<short>(std::min(over, 32767));
}
