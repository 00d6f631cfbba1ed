// Dialog placement: settings sections, saved positions and collapse modes in the dialogs
// settings file, size limits, edge snapping, collapsing, placing against the screen.

#include "foundation/inicache/iniutils.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_screen.h"

#include <string>

namespace {

// A real kvoDialog whose bounds-setting step is intercepted: the collapse code computes a
// rectangle, and the test reads it back from lastSet. The default rectangle, reported as (100, 50,
// 400, 350), is the start position the tests rely on unless they pass their own.
class Palette : public kvoDialog {
public:
    Palette(const char* title, const char* ini, unsigned flags = 0,
            kvoRect r = kvoRect(100, 50, 400, 350))
        : kvoDialog(kvoIdDialog, title, r, flags, 0, ini) {}
    kvoRect lastSet;

protected:
    // Records the request and reports 0 without calling the base implementation, so a check on
    // lastSet concerns the arithmetic of the collapse alone. It holds the latest request only; an
    // earlier one is overwritten.
    short _SetBounds(kvoRect& r, short, short) override {
        lastSet = r;
        return 0;
    }
};

using Placement = DialogTest;

// The result is copied into a std::string before buf goes out of scope, so callers never hold a
// pointer into the local buffer.
std::string Section(const kvoDialog& d) {
    char buf[80];
    return d.QueryIniSection(buf, sizeof buf);
}

} // namespace

// The three palettes take away one source of the name at a time: an ini name beats a title, a null
// ini name falls back to the title, and an empty title as well leaves "Dlg" followed by the
// dialog's id.
TEST_F(Placement, TheSectionIsTheIniNameElseTheTitleElseTheId) {
    Palette a("Ignored", "Preferences"), b("Layers", nullptr), c("", nullptr);
    EXPECT_EQ(Section(a), "Preferences");
    EXPECT_EQ(Section(b), "Layers");
    EXPECT_EQ(Section(c), "Dlg100");
}

// Only the first character counts, in either case. "LEFT" as a top/bottom mode gives 0 although it
// ends in T, because L is not allowed there; "right" gives 'R'.
TEST_F(Placement, CollapseModesAreReadByTheirFirstAllowedLetter) {
    struct Case {
        const char* lr;
        const char* tb;
        char lrMode, tbMode;
    } cases[] = {{"right", "LEFT", 'R', 0},
                 {"Left", "bottom", 'L', 'B'},
                 {"NONE", "top", 0, 'T'},
                 {nullptr, nullptr, 0, 0}};
    const std::string file = FILE_BuildIniFile(2, 1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A section of its own for each case keeps an earlier case's keys from being read by a
        // later one.
        const std::string section = "Modes" + std::to_string(n++);
        {
            IniFile ini(file, true);
            // A null entry writes no key at all, so the last case covers a missing key, as
            // distinct from a value such as "NONE" that is present but not allowed.
            if (c.lr) ini.PutStr(section.c_str(), "LRCollapseMode", c.lr);
            if (c.tb) ini.PutStr(section.c_str(), "TBCollapseMode", c.tb);
        }
        Palette p("", section.c_str());
        p.RestorePosition(0, 0);
        EXPECT_EQ(p.LRCollapseMode(), c.lrMode);
        EXPECT_EQ(p.TBCollapseMode(), c.tbMode);
    }
}

// The values must travel through the file: p is gone before q exists, and q starts at the default
// (100, 50), so 123 and 77 can only come from what p saved.
TEST_F(Placement, PositionsRoundTripThroughTheSettingsFile) {
    {
        Palette p("", "RoundTrip");
        // The qualified name selects kvoUserObj's Move, which takes a point, and calls it without
        // virtual dispatch. The dialog's Move that takes placement flags is a different one, used
        // in PlacingAgainstTheScreenArea.
        p.kvoUserObj::Move(kvoPoint(123, 77), 0);
        p.SetCollapseModes('L', 'B');
        p.AllowCollapse(0);
        EXPECT_EQ(p.SavePosition(), 1);
    }
    Palette q("", "RoundTrip");
    q.RestorePosition(0x10000000u, 0);
    kvoRect r;
    ASSERT_TRUE(q.GetBounds(r, 0));
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 77);
    EXPECT_EQ(q.LRCollapseMode(), 'L');
    EXPECT_EQ(q.TBCollapseMode(), 'B');
    EXPECT_EQ(q.CollapseAllowed(), 0);
}

// The distance counts on both sides of the edge: 7 inside and 9 outside snap to 0, while 10 is
// already too far. An event that does not snap must stay unhandled with its rectangle unchanged.
TEST_F(Placement, MovesNearTheScreenEdgeSnapToIt) {
    struct Case {
        short left;
        bool snapped;
    } cases[] = {{7, true}, {-9, true}, {10, false}};
    Palette p("", "Snap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        kvoEventDlg move(263);
        move.m_moveRect = kvoRect(c.left, 200, static_cast<short>(c.left + 100), 300);
        kvoDialog::SysDispatchEvent(&p, p.GetId(), move);
        EXPECT_EQ(move.IsHandled(), c.snapped);
        EXPECT_EQ(move.m_moveRect.left, c.snapped ? 0 : c.left);
    }
}

// Rectangles here include their last pixel, so 150 to 299 is 150 wide. With the minimum at 200,
// dragging the left edge gives left = 300 - 200 + 1 = 101, and dragging the right edge gives right
// = 150 + 200 - 1 = 349. The opposite edge must not move.
TEST_F(Placement, SizeLimitsMoveTheEdgeThatIsDragged) {
    struct Case {
        unsigned edges;
        kvoRect expect;
    } cases[] = {{0x1, kvoRect(101, 10, 300, 100)}, {0x2 | 0x8, kvoRect(150, 10, 349, 100)}};
    Palette p("", "Limits", kvoFlagSizable);
    p.m_minWidth = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edges);
        kvoEventDlg sizing(261);
        sizing.m_edges = c.edges;
        sizing.m_sizeRect = kvoRect(150, 10, 299, 100); // 150 wide
        if (c.edges == 0x1) sizing.m_sizeRect = kvoRect(151, 10, 300, 100);
        kvoDialog::SysDispatchEvent(&p, p.GetId(), sizing);
        EXPECT_TRUE(sizing.IsHandled());
        EXPECT_EQ(sizing.m_sizeRect, c.expect);
    }
}

// Mode 'R' keeps the right 30 pixels at full height: remembered bounds of (100, 50, 399, 349)
// leave the strip (369, 50, 399, 349). Adding 'T' also cuts the height, to top + 20.
TEST_F(Placement, CollapsingKeepsAStripAtTheChosenEdges) {
    // Reported bounds run one past the last pixel: (100, 50, 399, 349) is remembered for a
    // dialog reported at (100, 50, 400, 350).
    Palette p("", "Collapse");
    p.Manage();
    kvoRect before;
    ASSERT_TRUE(p.GetBounds(before, 0));
    const kvoRect rem(before.left, before.top, static_cast<short>(before.right - 1),
                      static_cast<short>(before.bottom - 1));
    p.SetCollapseModes('R', 0);
    ASSERT_EQ(p.Collapse(), 1);
    EXPECT_EQ(p.RememberedBounds(), rem);
    EXPECT_EQ(p.lastSet,
              kvoRect(static_cast<short>(rem.right - 30), rem.top, rem.right, rem.bottom));
    EXPECT_EQ(p.Collapse(), 0) << "already collapsed";
    ASSERT_EQ(p.UnCollapse(), 1);
    EXPECT_EQ(p.lastSet, rem);
    // Empty remembered bounds mark the dialog as not collapsed, so uncollapsing has to clear them
    // as well as restore the position.
    EXPECT_EQ(p.RememberedBounds(), kvoRect());
    p.SetCollapseModes('R', 'T');
    ASSERT_EQ(p.Collapse(), 1);
    const kvoRect rem2 = p.RememberedBounds();
    EXPECT_EQ(p.lastSet, kvoRect(static_cast<short>(rem2.right - 30), rem2.top, rem2.right,
                                 static_cast<short>(rem2.top + 20)));
    // The dialog is unrolled before its modes are cleared, so the refusal that follows is due to
    // the missing mode and not to an earlier collapse.
    p.UnCollapse();
    p.SetCollapseModes(0, 0);
    EXPECT_EQ(p.Collapse(), 0) << "no mode, no collapse";
    p.Unmanage();
    EXPECT_EQ(p.UnCollapse(), 0);
}

// The tolerances absorb the difference between a last pixel and one past it, and for the centring
// also the odd pixel left when the free height is halved.
TEST_F(Placement, PlacingAgainstTheScreenArea) {
    Palette p("", "Place", 0, kvoRect(10, 100, 110, 200));
    ASSERT_EQ(p.Move(0x10000080u, 0), 1);
    short l = 0, t = 0, r = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, r, b, ok, 1, 1);
    kvoRect d;
    p.GetBounds(d, 0);
    EXPECT_NEAR(d.right, r, 1) << "the right edge on the screen area's right edge";
    EXPECT_NEAR(d.top - t, b - d.bottom, 2) << "centred vertically";
}

TEST_F(Placement, NothingIsSavedWhenThePreferenceIsOff) {
    PREFS_Init();
    prefs->m_general->m_saveDlgPos = 0;
    {
        // The palette is destroyed before the file is opened, so a section written by its
        // destructor would be noticed too.
        Palette p("", "NotSaved");
        EXPECT_EQ(p.SavePosition(), 0);
    }
    IniFile ini(FILE_BuildIniFile(2, 1), false);
    EXPECT_FALSE(ini.LookupSection("NotSaved"));
    PREFS_CleanUp();
}

TEST_F(Placement, ADialogOffTheScreenIsBroughtBack) {
    Palette p("", "Offscreen", 0, kvoRect(700, 100, 900, 200));
    ASSERT_EQ(p.ForceOnScreen(), 1);
    kvoRect r;
    p.GetBounds(r, 0);
    short l = 0, t = 0, rr = 0, b = 0, ok = 0;
    SYS_GetScreenSize(l, t, rr, b, ok, 2, 0);
    // Reported bounds run one past the last pixel, so a dialog flush with the screen's edge has
    // right equal to rr + 1.
    EXPECT_LE(r.right, rr + 1);
    EXPECT_EQ(r.right - r.left, 200) << "the size is kept when it fits";
}

// The two palettes have a mode on different axes, which shows that one mode of either kind is
// enough to collapse. The argument is the palette to spare; null spares none, so b follows on the
// second call.
TEST_F(Placement, ThePlatformCollapsesEveryPaletteButTheOneItSpares) {
    Palette a("", "CollapseA"), b("", "CollapseB", 0, kvoRect(450, 50, 700, 300));
    a.Manage();
    b.Manage();
    a.SetCollapseModes('L', 0);
    b.SetCollapseModes(0, 'T');
    DLGC_CollapseDialogs(&b);
    EXPECT_TRUE(a.IsCollapsed());
    EXPECT_FALSE(b.IsCollapsed());
    DLGC_CollapseDialogs(nullptr);
    EXPECT_TRUE(b.IsCollapsed());
    // A pointer move over a palette unrolls it.
    kvoEvent move(1, 0, nullptr);
    move.m_fromSysObj = a.GetSysObj();
    kvoDialog::SysDispatchEvent(&a, a.GetId(), move);
    EXPECT_FALSE(a.IsCollapsed());
    a.Unmanage();
    b.Unmanage();
}

// A control-click on a modeless palette's edge opens the flip menu with its flips disabled and
// its collapse rows checked as the palette's modes are; the row chosen switches that mode.
TEST_F(Placement, TheFlipMenuOnAPalettesEdgeSwitchesItsCollapseModes) {
    // The hook below captures nothing, so what it shares with the test has to be static.
    static DoFlipMenuData seen;
    static short choose = 0;
    // Plays the user's part in the menu. The data is copied before a row is toggled, so seen holds
    // what the dialog offered. For row 5 collapseRight is flipped but collapseLeft is left as it
    // was; the dialog itself must make the two exclusive.
    WINDOW_dialogFlipHook = [](DoFlipMenuData& data, short, short) -> short {
        seen = data;
        if (choose == 5) data.collapseRight = !data.collapseRight;
        if (choose == 6) data.collapseBottom = !data.collapseBottom;
        return choose;
    };
    Palette p("", "Flip");
    p.Manage();
    p.SetCollapseModes('L', 'T');
    struct Case {
        short row;
        char lr, tb;
    };
    // The cases build on each other and must stay in this order: L,T becomes R,T, then R,B, and
    // choosing the right row again switches that axis off, giving 0,B.
    const Case cases[] = {{5, 'R', 'T'}, {6, 'R', 'B'}, {5, 0, 'B'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const char lr = p.LRCollapseMode(), tb = p.TBCollapseMode();
        choose = c.row;
        kvoEvent click(2, 0, nullptr);
        click.m_metaFlags = kvoEvtOnEdge | kvoEvtRightDown;
        click.m_fromSysObj = p.GetSysObj();
        kvoDialog::SysDispatchEvent(&p, p.GetId(), click);
        EXPECT_TRUE(click.IsHandled());
        EXPECT_EQ(seen.flipAllowed, 0) << "a dialog is not flipped";
        EXPECT_EQ(seen.dialog, &p);
        EXPECT_EQ(seen.collapseLeft, lr == 'L');
        EXPECT_EQ(seen.collapseRight, lr == 'R');
        EXPECT_EQ(seen.collapseTop, tb == 'T');
        EXPECT_EQ(seen.collapseBottom, tb == 'B');
        EXPECT_EQ(p.LRCollapseMode(), c.lr);
        EXPECT_EQ(p.TBCollapseMode(), c.tb);
    }
    p.Unmanage();
    // The hook is global and would otherwise answer for dialogs in later tests.
    WINDOW_dialogFlipHook = nullptr;
}
