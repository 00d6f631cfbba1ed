// The toolkit's point and rectangle: insetting, unions and corner setting.

#include "platform/ui/kvorect.h"

#include <gtest/gtest.h>

// The default rectangle has its right and bottom edges at -1, one less than left and top, and that
// is the state IsValid refuses.
TEST(KvoRect, StartsEmptyAndInvalid) {
    const kvoRect r;
    EXPECT_EQ(r, kvoRect(0, 0, -1, -1));
    EXPECT_FALSE(r.IsValid());
    // Both edges count as inside: 10 to 19 is 19 - 10 + 1 = 10 wide.
    EXPECT_EQ(kvoRect(10, 20, 19, 29).Width(), 10);
}

TEST(KvoRect, InsetClampsACrossedAxisToItsMidpoint) {
    kvoRect r(0, 0, 6, 6);
    // Insetting 0 to 6 by 5 crosses the edges to 5 and 1. With the flag both become the midpoint,
    // 3; without it they stay crossed.
    r.InsetBy(5, 0, 1);
    EXPECT_EQ(r, kvoRect(3, 0, 3, 6));
    kvoRect s(0, 0, 6, 6);
    s.InsetBy(5, 0, 0);
    EXPECT_EQ(s, kvoRect(5, 0, 1, 6));
}

TEST(KvoRect, UnionsTakeOnlyValidRectangles) {
    const kvoRect a(0, 0, 10, 10), b(5, 5, 20, 30), invalid;
    EXPECT_EQ(a | b, kvoRect(0, 0, 20, 30));
    EXPECT_EQ(invalid | invalid, kvoRect());
    EXPECT_EQ(invalid | b, b);
    kvoRect c = a;
    c |= invalid;
    EXPECT_EQ(c, a);
    kvoRect d = invalid;
    d |= a;
    EXPECT_EQ(d, a);
}

TEST(KvoRect, CornerFormsKeepOrderOnlyWhenAsked) {
    kvoRect p(0, 0, 5, 5);
    p.SetLeftTop(kvoPoint(10, 10), 0);
    EXPECT_EQ(p, kvoRect(10, 10, 10, 10)) << "the point form always keeps the rectangle ordered";
    kvoRect s(0, 0, 5, 5);
    s.SetLeftTop(10, 10, 0);
    EXPECT_EQ(s, kvoRect(10, 10, 5, 5));
    kvoRect t(0, 0, 5, 5);
    // The new right edge -3 lies left of 0, so the ordered form pulls left to -3 as well.
    t.SetRightBottom(-3, 2, 1);
    EXPECT_EQ(t, kvoRect(-3, 0, -3, 2));
}

TEST(KvoRect, OffsetsMoveAllFourEdges) {
    kvoRect r(1, 2, 3, 4);
    r.OffsetBy(10, 20);
    EXPECT_EQ(r, kvoRect(11, 22, 13, 24));
    r.OffsetTo(0, 0);
    EXPECT_EQ(r, kvoRect(0, 0, 2, 2));
    kvoRect sum(1, 1, 1, 1);
    // The result is dropped on purpose: this operator changes its left operand.
    sum + kvoRect(1, 2, 3, 4);
    EXPECT_EQ(sum, kvoRect(2, 3, 4, 5));
}
