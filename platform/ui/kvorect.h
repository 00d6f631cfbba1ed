#pragma once
// The toolkit's integer point and rectangle, in which all dialog and control geometry is given.
// Header-only so that the platform layer can use them without linking the toolkit.

// A position in pixels, or a size (x the width, y the height).
struct kvoPoint {
    short x = 0;
    short y = 0;

    constexpr kvoPoint() = default;
    constexpr kvoPoint(short px, short py) : x(px), y(py) {}
    constexpr bool operator==(const kvoPoint&) const = default;
};

// Left, top, right, bottom; valid when right >= left and bottom >= top. Every rectangle starts
// empty, (0, 0, -1, -1); widths and heights are right - left + 1 and bottom - top + 1.
struct kvoRect {
    short left = 0;
    short top = 0;
    short right = -1;
    short bottom = -1;

    constexpr kvoRect() = default;
    constexpr kvoRect(short l, short t, short r, short b) : left(l), top(t), right(r), bottom(b) {}

    constexpr bool IsValid() const { return right >= left && bottom >= top; }
    constexpr short Width() const { return static_cast<short>(right - left + 1); }
    constexpr short Height() const { return static_cast<short>(bottom - top + 1); }

    kvoRect& OffsetBy(short dx, short dy) {
        left = static_cast<short>(left + dx);
        right = static_cast<short>(right + dx);
        top = static_cast<short>(top + dy);
        bottom = static_cast<short>(bottom + dy);
        return *this;
    }
    kvoRect& OffsetBy(const kvoPoint& d) { return OffsetBy(d.x, d.y); }
    kvoRect& OffsetTo(short x, short y) {
        return OffsetBy(static_cast<short>(x - left), static_cast<short>(y - top));
    }
    kvoRect& OffsetTo(const kvoPoint& p) { return OffsetTo(p.x, p.y); }

    // With clamp, an axis that became inverted collapses onto its midpoint.
    kvoRect& InsetBy(short dx, short dy, short clamp) {
        left = static_cast<short>(left + dx);
        right = static_cast<short>(right - dx);
        top = static_cast<short>(top + dy);
        bottom = static_cast<short>(bottom - dy);
        if (clamp) {
            if (right < left) left = right = static_cast<short>((left + right) / 2);
            if (bottom < top) top = bottom = static_cast<short>((top + bottom) / 2);
        }
        return *this;
    }
    kvoRect& InsetBy(kvoPoint& d, short clamp) { return InsetBy(d.x, d.y, clamp); }

    constexpr bool operator==(const kvoRect&) const = default;

    // Adds the other rectangle's values one by one.
    kvoRect& operator+(const kvoRect& o) {
        left = static_cast<short>(left + o.left);
        top = static_cast<short>(top + o.top);
        right = static_cast<short>(right + o.right);
        bottom = static_cast<short>(bottom + o.bottom);
        return *this;
    }
    kvoRect& operator|=(const kvoRect& o) {
        if (IsValid() && o.IsValid()) {
            if (o.left < left) left = o.left;
            if (o.top < top) top = o.top;
            if (o.right > right) right = o.right;
            if (o.bottom > bottom) bottom = o.bottom;
        } else if (o.IsValid()) {
            *this = o;
        }
        return *this;
    }
    kvoRect operator|(const kvoRect& o) const {
        if (!IsValid() && !o.IsValid()) return kvoRect();
        kvoRect r = *this;
        r |= o;
        return r;
    }

    // The point forms always keep the rectangle ordered; the short forms only with keepOrdered.
    kvoRect& SetLeftTop(short x, short y, short keepOrdered) {
        left = x;
        top = y;
        if (keepOrdered) {
            if (right < left) right = left;
            if (bottom < top) bottom = top;
        }
        return *this;
    }
    kvoRect& SetRightBottom(short x, short y, short keepOrdered) {
        right = x;
        bottom = y;
        if (keepOrdered) {
            if (left > right) left = right;
            if (top > bottom) top = bottom;
        }
        return *this;
    }
    kvoRect& SetLeftBottom(short x, short y, short keepOrdered) {
        left = x;
        bottom = y;
        if (keepOrdered) {
            if (right < left) right = left;
            if (top > bottom) top = bottom;
        }
        return *this;
    }
    kvoRect& SetRightTop(short x, short y, short keepOrdered) {
        right = x;
        top = y;
        if (keepOrdered) {
            if (left > right) left = right;
            if (bottom < top) bottom = top;
        }
        return *this;
    }
    kvoRect& SetLeftTop(const kvoPoint& p, short) { return SetLeftTop(p.x, p.y, 1); }
    kvoRect& SetRightBottom(const kvoPoint& p, short) { return SetRightBottom(p.x, p.y, 1); }
    kvoRect& SetLeftBottom(const kvoPoint& p, short) { return SetLeftBottom(p.x, p.y, 1); }
    kvoRect& SetRightTop(const kvoPoint& p, short) { return SetRightTop(p.x, p.y, 1); }

    // Edges included.
    constexpr bool Contains(const kvoPoint& p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
};
