#pragma once
// The two painters of bevelled button faces, by style number and by bit set, drawn into the
// current port with the 2D drawing calls. Header-only: the platform's own button drawing uses
// them without linking the toolkit.

#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_rgb.h"
#include "platform/ui/kvorect.h"

namespace btnface_detail {

// Drawing is never suppressed while a face is painted, even inside a 3D repaint.
class DrawOn {
public:
    DrawOn() {
        const SysAppStateRefs* s = SYS_AppState();
        m_flag = s ? s->draw3D : nullptr;
        if (m_flag) {
            m_saved = *m_flag;
            *m_flag = 0;
        }
        G2D_pendrawmode(1, 1, 1);
    }
    ~DrawOn() {
        if (m_flag) *m_flag = m_saved;
    }
    DrawOn(const DrawOn&) = delete;
    DrawOn& operator=(const DrawOn&) = delete;

private:
    short* m_flag = nullptr;
    short m_saved = 0;
};

inline RGB8 Shade(short n) {
    RGB8 c;
    G2D_GetShadeColor(n, &c);
    return c;
}

inline void Line(const RGB8& c, int x1, int y1, int x2, int y2) {
    G2D_setRGBcolor(c);
    G2D_line2d(static_cast<short>(x1), static_cast<short>(y1), static_cast<short>(x2),
               static_cast<short>(y2));
}

inline void Fill(const RGB8& c, int l, int t, int r, int b) {
    G2D_setRGBcolor(c);
    G2D_rect(2, static_cast<short>(l), static_cast<short>(t), static_cast<short>(r),
             static_cast<short>(b), 1);
}

inline void Frame(const RGB8& c, int l, int t, int r, int b) {
    G2D_setRGBcolor(c);
    G2D_rect(5, static_cast<short>(l), static_cast<short>(t), static_cast<short>(r),
             static_cast<short>(b), 1);
}

inline void Triangle(const RGB8& c, int x1, int y1, int x2, int y2, int x3, int y3) {
    G2D_DrawTriangle(c, static_cast<short>(x1), static_cast<short>(y1), static_cast<short>(x2),
                     static_cast<short>(y2), static_cast<short>(x3), static_cast<short>(y3));
}

} // namespace btnface_detail

// A face by style: 0 plain, 1 with a small right arrowhead, 2 with a small down arrowhead,
// 3 and 4 with a large left and right arrowhead; 10, 11 and 15 are pressed looks.
inline void POPUP_DrawButton(short x1, short y1, short x2, short y2, short style) {
    using namespace btnface_detail;
    DrawOn on;
    const int l = x1 < x2 ? x1 : x2, r = x1 < x2 ? x2 : x1;
    const int t = y1 < y2 ? y1 : y2, b = y1 < y2 ? y2 : y1;
    const bool dark = style == 10 || style == 11 || style == 15;
    Fill(dark ? RGB8{128, 128, 128} : RGB8{192, 192, 192}, l, t, r - 1, b);
    Frame(Shade(2), l, t, r, b);
    const RGB8 light = (style == 10 || style == 11) ? Shade(0) : Shade(1);
    Line(light, l + 1, t + 1, l + 1, b - 2);
    Line(light, l + 1, t + 1, r - 2, t + 1);
    Line(Shade(0), l + 2, b - 2, r - 2, b - 2);
    Line(Shade(0), r - 2, t + 2, r - 2, b - 2);
    switch (style) {
    case 1:
    case 11:
        Triangle(style == 11 ? RGB8{0, 0, 0} : RGB8{90, 90, 90}, r - 7, b - 7, r - 3, b - 5, r - 7,
                 b - 3);
        break;
    case 2:
        Triangle(RGB8{90, 90, 90}, r - 9, b - 7, r - 4, b - 7, r - 6, b - 3);
        break;
    case 3:
        Triangle(RGB8{60, 60, 60}, l + 4, (t + b) / 2, r - 4, t + 4, r - 4, b - 4);
        break;
    case 4:
        Triangle(RGB8{60, 60, 60}, l + 4, t + 4, r - 4, (t + b) / 2, l + 4, b - 4);
        break;
    default:
        break;
    }
}

// A face by bits: 0x1 no bevel, 0x2 one ring, 0x8 pressed, 0x20 / 0x40 light / dark face,
// 0x100 outer frame, 0x200 / 0x400 / 0x800 glyphs, 0x2000 small glyphs, 0x4000 no lines.
inline void POPUP_DrawButtonEx(const kvoRect& rect, unsigned bits) {
    using namespace btnface_detail;
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    DrawOn on;
    int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const bool lines = !(bits & 0x4000);
    const bool pressed = (bits & 0x8) != 0;
    if (bits & 0x100) {
        if (lines) Frame(Shade(2), l, t, r, b);
        ++l, ++t, --r, --b;
    }
    const auto ring = [&](const RGB8& tl, const RGB8& br) {
        if (lines) {
            Line(tl, l, t, l, b);
            Line(tl, l, t, r, t);
            Line(br, r, b, r, t);
            Line(br, r, b, l, b);
        }
        ++l, ++t, --r, --b;
    };
    if (!(bits & 0x1)) {
        if (bits & 0x2) {
            pressed ? ring(Shade(5), Shade(7)) : ring(Shade(7), Shade(5));
        } else if (pressed) {
            ring(Shade(4), Shade(7));
            ring(Shade(5), Shade(6));
        } else {
            ring(Shade(7), Shade(4));
            ring(Shade(6), Shade(5));
        }
    }
    const RGB8 face = (bits & 0x40)   ? RGB8{128, 128, 128}
                      : (bits & 0x20) ? RGB8{192, 192, 192}
                                      : Shade(8);
    Fill(face, l, t, r + 1, b + 1);
    const bool small = (bits & 0x2000) != 0;
    if (bits & 0x800) {
        if (small) Triangle(RGB8{90, 90, 90}, r - 9, b - 7, r - 4, b - 7, r - 6, b - 3);
    } else if (bits & 0x400) {
        if (!small) Triangle(RGB8{60, 60, 60}, l + 4, (t + b) / 2, r - 4, t + 4, r - 4, b - 4);
    } else if (bits & 0x200) {
        if (small)
            Triangle(pressed ? RGB8{0, 0, 0} : RGB8{90, 90, 90}, r - 7, b - 7, r - 3, b - 5, r - 7,
                     b - 3);
        else
            Triangle(RGB8{60, 60, 60}, l + 4, t + 4, r - 4, (t + b) / 2, l + 4, b - 4);
    }
}

inline void POPUP_DrawButtonEx(short left, short top, short right, short bottom, unsigned bits) {
    POPUP_DrawButtonEx(kvoRect(left, top, right, bottom), bits);
}
