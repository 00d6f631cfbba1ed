#pragma once
// LEAST FORM of the drawing and editing tools' palettes, until the tool families build their
// own: each builder registers a placeholder fly-out with the family's menu id, kind, layout and
// place under its item of the tools palette, one picture item per variant.

#include "modeling/ui/popup.h"

namespace toolpalettes_detail {
inline void FlyOut(short item, short firstPicture, short count, const char* keyName) {
    POPUP_MakePictPalette(2, POPUP_SKINS, 0, 0, MONO_ROW, firstPicture, count, item, 100, item,
                          keyName);
}
} // namespace toolpalettes_detail

inline void LINE_menu() {
    toolpalettes_detail::FlyOut(1, 400, 4, "Line:");
}
// The point tools: a picture palette of its own, without a menu id.
inline void POINT_menu() {
    POPUP_MakePictPalette(2, POPUP_PICTS, 0, 0, MONO_ROW, 1, 4, 0, -1, 0, "Point:");
}
inline void CIRCLE_menu() {
    toolpalettes_detail::FlyOut(3, 501, 4, "Circle:");
}
inline void ARC_menu() {
    toolpalettes_detail::FlyOut(2, 506, 4, "Arc:");
}
inline void CONIC_menu() {
    toolpalettes_detail::FlyOut(4, 600, 3, "Ellipse:");
}
inline void SPLINE_menu() {
    toolpalettes_detail::FlyOut(6, 705, 3, "Spline:");
}
inline void CORNER_menu() {
    toolpalettes_detail::FlyOut(9, 1300, 2, "Fillet:");
}
inline void OFFSET_menu() {
    toolpalettes_detail::FlyOut(11, 1800, 3, "CrvUtils:");
}
inline void TRIM_menu() {
    toolpalettes_detail::FlyOut(10, 207, 3, "Trim:");
}
inline void XFORM_menu() {
    toolpalettes_detail::FlyOut(12, 1500, 4, "Xforms:");
}
inline void POLY_menu() {
    toolpalettes_detail::FlyOut(5, 1400, 3, "Polygon:");
}
