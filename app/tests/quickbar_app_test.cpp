// Typing into the quick bar while a tool waits for its next point: keys typed with the pointer
// still over the drawing, Tab between fields, clicks into a field, Return; what is typed stays
// in its field and Return hands every field to the tool.
#include "app/tests/solidtools_app.h"

#include "interaction/dialogs/desexplorer.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/tball.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dialogs/modeless.h"
#include "model/solids/primitives.h"
#include "platform/system/sys_textedit.h"

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

class QuickBarApp : public SolidToolsApp {
protected:
    // Keys as the keyboard sends them, one press and release each; '\x19' is Shift+Tab.
    void TypeKeys(const std::string& keys) {
        for (char c : keys) {
            auto ch = static_cast<unsigned char>(c);
            unsigned short mods = 0;
            if (ch == 0x19) ch = '\t', mods = kModShift;
            const unsigned char vkey = ch == '\t' ? 0x30 : ch == '\r' ? 0x24 : 0;
            script.PostKeyDown(ch, vkey, mods);
            script.PostKeyUp(ch, vkey, mods);
        }
    }
    static std::vector<EntData*> Live(unsigned char type) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == type)
                out.push_back(e->Data());
        return out;
    }
    static std::string FieldText(short i) {
        char text[256] = {};
        if (gQBar && gQBar->edits[i]) SYS_GetEditBox(gQBar->edits[i], text, sizeof text);
        return text;
    }
    // A click inside quick-bar field i where the status window shows it, and its text chosen
    // (the click itself puts the caret where it lands).
    void ClickField(short i) {
        SysTextBox* box = SYS_TextBox(gQBar->edits[i]);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(box && status);
        const short x = static_cast<short>(status->content.left + box->dest.left + 5);
        const short y = static_cast<short>(status->content.top + box->dest.top + 5);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
        script.PostKeyDown('a', 0, kModCmd);
        script.PostKeyUp('a', 0, kModCmd);
    }
    static void FreePoints() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
};

constexpr short kLength = 6, kAngle = 7;
constexpr double kAsShown = -1000; // the direction the rubber band shows

// The line tool after its first click, the pointer moved on: what is typed, with or without a
// click into the field first, makes the line.
TEST_F(QuickBarApp, TypedLengthsAndAnglesMakeTheLineWhereverTheTypingStarted) {
    struct Case {
        const char* what;
        short clickField; // -1: typing starts with the pointer over the drawing
        const char* keys;
        double length, angle;
    };
    const Case cases[] = {
        {"a decimal length typed over the drawing", -1, "2.5\r", 2.5, kAsShown},
        {"a two-digit length typed over the drawing", -1, "25\r", 25, kAsShown},
        {"a length, Tab, an angle", -1, "3\t90\r", 3, 90},
        {"an expression for the length", -1, "2*3\r", 6, kAsShown},
        {"a length typed after a click into its field", kLength, "1.75\r", 1.75, kAsShown},
        {"an angle after a click into its field, Shift+Tab, a length", kAngle,
         "45\x19"
         "4\r",
         4, 45},
    };
    PickTool(1);
    Step([this] {
        // Between two steps the tool waits as for a person who pauses.
        script.waitForSteps = true;
        MoveLocal(250, 250);
    });
    // The steps run after the loop: each case's state lives as long as they do.
    struct State {
        size_t before = 0;
        Pt3D start, shown;
    };
    std::array<State, std::size(cases)> states;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        State* const st = &states[i];
        Step([&, c, st] {
            st->before = Live(ENT_LINE).size();
            FreePoints();
            RunningApp::ClickLocal(200, 200);
            MoveLocal(320, 260);
        });
        if (c.clickField >= 0) Step([this, c] { ClickField(c.clickField); });
        Step([&, c, st] {
            const std::string keys = c.keys;
            TypeKeys(keys.substr(0, keys.size() - 1));
        });
        Step([&, c, st] {
            SCOPED_TRACE(c.what);
            // The first point as the tool took it, and the rubber band's offset from it.
            st->start = Pt3D(gQBar->values[0], gQBar->values[1], gQBar->values[2]);
            st->shown = Pt3D(gQBar->values[3], gQBar->values[4], gQBar->values[5]);
            EXPECT_NEAR((st->start - Model(200, 200)).length(), 0, 0.1) << "the first click";
            TypeKeys("\r");
        });
        Step([&, c, st] {
            SCOPED_TRACE(c.what);
            const std::vector<EntData*> lines = Live(ENT_LINE);
            ASSERT_EQ(lines.size(), st->before + 1) << "one line made";
            auto* line = static_cast<LineClass*>(lines.back());
            const Pt3D d = line->m_pts[1] - line->m_pts[0];
            EXPECT_NEAR(d.length(), c.length, 1e-9);
            EXPECT_NEAR((line->m_pts[0] - st->start).length(), 0, 1e-9) << "from the first point";
            const double want =
                c.angle == kAsShown ? std::atan2(st->shown.y, st->shown.x) * 180 / M_PI : c.angle;
            EXPECT_NEAR(std::atan2(d.y, d.x) * 180 / M_PI, want, 1e-6);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// A circle by its centre and the cylinder by its base (one point) or its two centres: sizes
// and places typed after the click, into the field the tool offers or into one clicked first.
TEST_F(QuickBarApp, TypedSizesAndPlacesMakeTheCircleAndTheCylinder) {
    enum Tool { kCircleByCentre, kCylinderByBase, kCylinderByCentres };
    struct Case {
        const char* what;
        Tool tool;
        short clickField;
        const char* keys;
        std::function<void(EntData*, Pt3D const& first)> check;
        // Whether the screen changes: a cylinder over one made before, seen from above, shows
        // nothing new.
        bool shows = true;
    };
    const Case cases[] = {
        {"a circle's diameter typed over the drawing", kCircleByCentre, -1, "3\r",
         [](EntData* e, Pt3D const&) {
             EXPECT_NEAR(static_cast<CircleClass*>(e)->Radius(), 1.5, 1e-9);
         }},
        {"a circle's diameter typed after a click into its field", kCircleByCentre, 3, "2.25\r",
         [](EntData* e, Pt3D const&) {
             EXPECT_NEAR(static_cast<CircleClass*>(e)->Radius(), 1.125, 1e-9);
         }},
        {"a cylinder's height typed over the drawing", kCylinderByBase, -1, "3.5\r",
         [](EntData* e, Pt3D const&) {
             EXPECT_NEAR(static_cast<SolidClass*>(e)->data.D4, 3.5, 1e-9);
         }},
        {"a cylinder's diameter typed after a click into its field", kCylinderByBase, 3, "1.5\r",
         [](EntData* e, Pt3D const&) {
             EXPECT_NEAR(static_cast<SolidClass*>(e)->data.D1, 0.75, 1e-9);
         }},
        {"a cylinder's X typed after a click into its field", kCylinderByCentres, 0, "4\r",
         [](EntData* e, Pt3D const& first) {
             EXPECT_NEAR(e->m_pts[0].x, 4, 1e-9);
             EXPECT_NEAR(e->m_pts[0].y, first.y, 1e-9) << "the other fields as shown";
         }},
        {"a cylinder's dZ typed after a click into its field", kCylinderByCentres, 5, "2.5\r",
         [](EntData* e, Pt3D const&) {
             EXPECT_NEAR(static_cast<SolidClass*>(e)->data.D4, 2.5, 1e-9);
         },
         false},
    };
    Step([this] {
        script.waitForSteps = true;
        MoveLocal(250, 250);
    });
    struct State {
        long before = 0;
        Pt3D first;
        std::vector<uint32_t> shown;
    };
    std::array<State, std::size(cases)> states;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        State* const st = &states[i];
        if (c.tool == kCircleByCentre) {
            Step([] { POPUP_SetSubOption(100, 3, 0); });
            PickTool(3);
        } else {
            Choose(primitives_popup, 0, 3);
            ClickPromptField(c.tool == kCylinderByBase ? 0 : 1);
        }
        // The tools that take the size after a first point get it; the two-centre cylinder
        // takes its whole input from the bar.
        if (c.tool == kCircleByCentre)
            Step([this, st] {
                st->before = Entities();
                FreePoints();
                RunningApp::ClickLocal(200, 200);
                MoveLocal(260, 230);
            });
        else
            Step([st] { st->before = Entities(); });
        if (c.clickField >= 0) Step([this, c] { ClickField(c.clickField); });
        Step([this, c] {
            const std::string keys = c.keys;
            TypeKeys(keys.substr(0, keys.size() - 1));
        });
        Step([this, st] {
            st->first = Pt3D(gQBar->values[0], gQBar->values[1], gQBar->values[2]);
            int w = 0, h = 0;
            st->shown = PresentedShot(CurrentId(), &w, &h);
            TypeKeys("\r");
        });
        Step([&, c, st] {
            SCOPED_TRACE(c.what);
            int w = 0, h = 0;
            if (c.shows) {
                EXPECT_NE(PresentedShot(CurrentId(), &w, &h), st->shown)
                    << "what Return made is drawn";
            }
            ASSERT_EQ(Entities(), st->before + 1) << "one object made";
            EntData* made = thelist->GetLast() ? thelist->GetLast()->Data() : nullptr;
            ASSERT_NE(made, nullptr);
            c.check(made, st->first);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// With the pointer resting on a palette (the trackball, the tools palette, the design explorer)
// what is typed still goes to the tool: the line is as long as typed, also when the pointer
// went there straight from the first click, before the rubber band had a direction.
TEST_F(QuickBarApp, TypedValuesReachTheToolWhileThePointerRestsOnAPalette) {
    enum Palette { kTrackball, kToolsPalette, kExplorer };
    struct Case {
        const char* what;
        Palette palette;
        bool straight; // from the click straight onto the palette
        const char* keys;
        double length;
    };
    const Case cases[] = {
        {"over the trackball", kTrackball, false, "40", 40},
        {"straight onto the trackball", kTrackball, true, "40", 40},
        {"over the tools palette", kToolsPalette, false, "4.5", 4.5},
        {"straight onto the tools palette", kToolsPalette, true, "4.5", 4.5},
        {"over the design explorer", kExplorer, false, "12", 12},
        {"straight onto the design explorer", kExplorer, true, "12", 12},
    };
    // The explorer's object tree clicked first, so that it takes the keys it knows.
    const auto explorerMiddle = [] {
        kvoRect bounds;
        _pTheDesExplDlg->GetBounds(bounds, 1);
        kvoPoint p(short((bounds.right - bounds.left) / 2),
                   short((bounds.bottom - bounds.top) / 2));
        _pTheDesExplDlg->ClientToScreen(p);
        return p;
    };
    Step([] { DLG_DesExplorer(1, 0); });
    Step([&] {
        ASSERT_NE(_pTheDesExplDlg, nullptr);
        const kvoPoint p = explorerMiddle();
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    });
    PickTool(1);
    Step([this] {
        script.waitForSteps = true;
        MoveLocal(250, 250);
    });
    struct State {
        size_t before = 0;
        Pt3D start;
    };
    std::array<State, std::size(cases)> states;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        State* const st = &states[i];
        Step([&, c, st] {
            st->before = Live(ENT_LINE).size();
            FreePoints();
            RunningApp::ClickLocal(200, 200);
            if (!c.straight) MoveLocal(320, 260);
        });
        Step([&, c] {
            short l = 0, t = 0, r = 0, b = 0;
            if (c.palette == kTrackball) {
                ASSERT_TRUE(TrackBall && TrackBall->window >= 0);
                SYS_getwininfo(TrackBall->window, &l, &t, &r, &b, 0);
            } else if (c.palette == kToolsPalette) {
                ASSERT_NE(tools_popup, nullptr);
                SYS_getwininfo(tools_popup->GetWindowID(), &l, &t, &r, &b, 0);
            } else {
                ASSERT_NE(_pTheDesExplDlg, nullptr);
                const kvoPoint p = explorerMiddle();
                l = r = p.x;
                t = b = p.y;
            }
            script.PostMove(short((l + r) / 2), short((t + b) / 2));
        });
        Step([&, c, st] {
            st->start = Pt3D(gQBar->values[0], gQBar->values[1], gQBar->values[2]);
            TypeKeys(std::string(c.keys) + "\r");
        });
        Step([&, c, st] {
            SCOPED_TRACE(c.what);
            const std::vector<EntData*> lines = Live(ENT_LINE);
            ASSERT_EQ(lines.size(), st->before + 1) << "one line made";
            auto* line = static_cast<LineClass*>(lines.back());
            EXPECT_NEAR((line->m_pts[1] - line->m_pts[0]).length(), c.length, 1e-9);
            EXPECT_NEAR((line->m_pts[0] - st->start).length(), 0, 1e-9) << "from the first point";
            MoveLocal(250, 250);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
