// The Construction Line dialog's two points: through the work-plane point at the angle from the
// plane's X axis, moved left of the direction by the offset, on tilted planes too; a field that
// cannot be read keeps the value the dialog showed.

#include "interaction/dialogs/constlinedlg.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/cplane.h"
#include "model/entities/testing/workplane.h"

#include <string>

namespace {

// The dialog works on the current plane, the global cp, which each case points at plane_. TearDown
// clears it before the fixture and its plane are gone, so no later test finds a dangling pointer.
class ConstLine : public DialogTest {
protected:
    void TearDown() override {
        cp = nullptr;
        DialogTest::TearDown();
    }
    // The text is put in first and the edit event follows, so the dialog finds the new text when
    // it hears of the change.
    static void Type(kvoDialog& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        kvoEventEdit typed(0x800, c);
        kvoDialog::SysDispatchEvent(&d, id, typed);
    }
    CPClass plane_;
};

// With angle a, the direction is (cos a, sin a) and left of it is (-sin a, cos a). The first point
// is (x, y) plus offset times left, the second one unit further on. For 90 degrees, offset 1 and x
// 2, left is (-1, 0), so the points are (1, 0) and (1, 1).
TEST_F(ConstLine, ThePointsFollowTheAngleTheOffsetAndThePlane) {
    struct Case {
        const char* name;
        // In the tilted case the plane's Y axis is normal cross X, which is world +Z. The point
        // (1, 1) moved left by 1 is (1, 2) in the plane, and from the origin (1, 2, 3) that is (2,
        // 2, 5).
        Pt3D origin, xAxis, normal;
        const char *angle, *offset, *x, *y;
        Pt3D p, q;
    } cases[] = {
        {"along x through the origin",
         {},
         {1, 0, 0},
         {0, 0, 1},
         "0",
         "0",
         "0",
         "0",
         {0, 0, 0},
         {1, 0, 0}},
        {"offset to the left, +y",
         {},
         {1, 0, 0},
         {0, 0, 1},
         "0",
         "1",
         "0",
         "0",
         {0, 1, 0},
         {1, 1, 0}},
        {"a negative offset goes right",
         {},
         {1, 0, 0},
         {0, 0, 1},
         "0",
         "-1",
         "0",
         "0",
         {0, -1, 0},
         {1, -1, 0}},
        {"upwards, moved left",
         {},
         {1, 0, 0},
         {0, 0, 1},
         "90",
         "1",
         "2",
         "0",
         {1, 0, 0},
         {1, 1, 0}},
        {"a tilted plane",
         {1, 2, 3},
         {1, 0, 0},
         {0, -1, 0},
         "0",
         "1",
         "1",
         "1",
         {2, 2, 5},
         {3, 2, 5}},
        {"an unreadable angle keeps 0",
         {},
         {1, 0, 0},
         {0, 0, 1},
         "abc",
         "0",
         "0",
         "0",
         {0, 0, 0},
         {1, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The plane is set up and made current before the dialog is built on it.
        CP_TestFrame(plane_, c.origin, c.xAxis, c.normal);
        cp = &plane_;
        kvoConstLineDlgC d(0, kvoFlagModal);
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
        Type(d, kvoConstLineDlgC::kAngle, c.angle);
        Type(d, kvoConstLineDlgC::kOffset, c.offset);
        Type(d, kvoConstLineDlgC::kX, c.x);
        Type(d, kvoConstLineDlgC::kY, c.y);
        Pt3D p, q;
        d._LinePoints(&p, &q);
        // Compared with a tolerance, as the cosine of 90 degrees does not come out as exactly 0 in
        // doubles.
        EXPECT_NEAR(p.x, c.p.x, 1e-9);
        EXPECT_NEAR(p.y, c.p.y, 1e-9);
        EXPECT_NEAR(p.z, c.p.z, 1e-9);
        EXPECT_NEAR(q.x, c.q.x, 1e-9);
        EXPECT_NEAR(q.y, c.q.y, 1e-9);
        EXPECT_NEAR(q.z, c.q.z, 1e-9);
        cp = nullptr;
    }
}

} // namespace
