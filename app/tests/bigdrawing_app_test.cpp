// A drawing of some thousands of lines saved, opened again and painted in the running
// application; the read's progress only moves forward.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/curves/circle.h"
#include "model/entities/entdata.h"
#include "model/entities/entlistextents.h"
#include "model/views/dsp.h"
#include "model/views/viewscope.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class BigDrawing : public RunningApp {};

struct Report {
    long total, done;
};
std::vector<Report> reports;
void (*shown)(short, const char*, long, long, long) = nullptr;
void Record(short kind, const char* text, long total, long step, long done) {
    if (kind == 1) reports.push_back({total, done});
    if (shown) shown(kind, text, total, step, done);
}

TEST_F(BigDrawing, ADrawingOfThousandsOfLinesOpensAndIsPainted) {
    constexpr long kLines = 3000;
    const std::string path = root + "docs/lines.vq3";
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (long i = 0; i < kLines; ++i) {
            const short x = static_cast<short>(r[0] + 10 + (i % 60) * 8);
            const short y = static_cast<short>(r[1] + 10 + (i / 60) * 8);
            Line(Model(x, y), Model(short(x + 6), short(y + 3)));
        }
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        shown = promptHooks.showStatus;
        promptHooks.showStatus = Record;
        reports.clear();
        Reopen(path, 2);
        promptHooks.showStatus = shown;
        ASSERT_EQ(Entities(), kLines);
        ENTLIST_UpdateWindowExtents(1);
    });
    Step([&] {
        // Each progress total's reports in the order shown: never back.
        std::map<long, long> last;
        long shownCount = 0;
        for (Report const& rep : reports) {
            auto it = last.find(rep.total);
            if (it != last.end()) {
                EXPECT_GE(rep.done, it->second) << "of " << rep.total;
            }
            last[rep.total] = rep.done;
            ++shownCount;
        }
        EXPECT_GT(shownCount, 3) << "the read showed its progress";
        // The window shows the lines: many pixels differ from the paper's colour.
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = PresentedShot(CurrentId(), &w, &h);
        ASSERT_FALSE(shot.empty());
        std::map<uint32_t, long> colours;
        for (uint32_t p : shot)
            ++colours[p];
        long paper = 0;
        for (auto const& [colour, n] : colours)
            paper = std::max(paper, n);
        EXPECT_GT(long(shot.size()) - paper, kLines) << "the lines are painted";
    });
    EXPECT_EQ(Run(), 0);
}

// A page of the horizontal scroll bar is on the screen before the press is sampled again: the
// wait for the next sample (a tick) does not hold the page back.
TEST_F(BigDrawing, APageOfTheScrollBarShowsBeforeThePressIsSampledAgain) {
    std::vector<uint32_t> before, atWait;
    Pt3D viewed;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (int i = 0; i < 200; ++i) {
            const short x = static_cast<short>(r[0] + 10 + (i % 20) * 20);
            const short y = static_cast<short>(r[1] + 10 + (i / 20) * 20);
            Line(Model(x, y), Model(short(x + 12), short(y + 7)));
        }
    });
    Step([&] {
        int w = 0, h = 0;
        before = PresentedShot(CurrentId(), &w, &h);
        viewed = curDrawView->viewMin;
        short ww = 0, wh = 0;
        SYS_GetWinWidthHeight(CurrentId(), &ww, &wh);
        // The first wait with the button down comes after the page.
        script.onWait = [&] {
            if (!atWait.empty() || !script.Button()) return;
            int sw = 0, sh = 0;
            atWait = PresentedShot(CurrentId(), &sw, &sh);
        };
        // The count lives in the hook: this step has returned long before the press ends.
        script.holding = [samples = 0]() mutable { return ++samples < 3; };
        short x = static_cast<short>(ww - VIEW_SCROLL_BAND - 30);
        short y = static_cast<short>(wh - VIEW_SCROLL_BAND / 2);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
    });
    Step([&] {
        script.onWait = nullptr;
        EXPECT_NE(curDrawView->viewMin.x, viewed.x) << "the page moved the view";
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(atWait.size(), before.size()) << "the press was sampled again";
        EXPECT_TRUE(atWait != before) << "the page was shown by then";
    });
    EXPECT_EQ(Run(), 0);
}

// An opened drawing makes no snap points until the snap search comes near an entity: then that
// entity's are made, its midpoint is found, and the search's cells are not laid again for it.
TEST_F(BigDrawing, AnOpenedDrawingMakesSnapPointsOnlyWhereTheSearchComesNear) {
    const std::string path = root + "docs/snaps.vq3";
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (int i = 0; i < 300; ++i) {
            const short x = static_cast<short>(r[0] + 20 + (i % 20) * 20);
            const short y = static_cast<short>(r[1] + 20 + (i / 20) * 20);
            Line(Model(x, y), Model(short(x + 12), short(y + 7)));
        }
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        Reopen(path, 2);
        long made = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            made += el->Data() && el->Data()->SnapCache();
        EXPECT_EQ(made, 0) << "no snap points made by the open";
        ENTLIST_UpdateWindowExtents(1);
        const unsigned char toolSnaps = SmartCursor->toolSnapsOn;
        SmartCursor->toolSnapsOn = 1;
        SmartCursor->SetFilterOption(9, 0, 1); // no grid: the entities' own points
        // As a tool asking for a point snaps, not the select tool's wait.
        const unsigned char filter = SmartCursor->entFilter;
        SmartCursor->entFilter = 0;
        long builds = -1;
        int found = 0;
        long k = 0;
        for (EntListElement* el = thelist->GetFirst(); el && found < 5; el = el->Next(), ++k) {
            EntData* e = el->Data();
            if (!e || e->m_flags.type != ENT_LINE || k % 37) continue;
            Pt3D const &a = e->m_pts[0], &b = e->m_pts[1];
            const Pt3D middle((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            short x = 0, y = 0;
            curview->ModToWin(middle, &x, &y);
            x = static_cast<short>(x + 1);
            SCData::ClearOldLocations();
            SmartCursor->CheckCursorSnaps(&x, &y, 0, '~');
            if (builds < 0) builds = SNAPINDEX_Builds();
            EXPECT_EQ(SmartCursor->cur.kind, SNAP_MIDPOINT) << k;
            EXPECT_EQ(SmartCursor->cur.point, middle) << k;
            EXPECT_NE(e->SnapCache(), nullptr) << k;
            ++found;
        }
        EXPECT_EQ(found, 5);
        EXPECT_EQ(SNAPINDEX_Builds(), builds) << "the cells were laid once";
        made = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            made += el->Data() && el->Data()->SnapCache();
        EXPECT_LT(made, 60) << "only near the pointer";
        SmartCursor->toolSnapsOn = toolSnaps;
        SmartCursor->entFilter = filter;
    });
    EXPECT_EQ(Run(), 0);
}

// Notches of the wheel that wait together zoom the view once by all of them, and the frame is
// on the screen before the application sleeps again.
TEST_F(BigDrawing, ABurstOfWheelNotchesZoomsOnceAndShowsBeforeTheNextSleep) {
    std::vector<uint32_t> before, atSleep;
    double width = 0;
    long repaints = 0;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (int i = 0; i < 200; ++i) {
            const short x = static_cast<short>(r[0] + 10 + (i % 20) * 20);
            const short y = static_cast<short>(r[1] + 10 + (i / 20) * 20);
            Line(Model(x, y), Model(short(x + 12), short(y + 7)));
        }
    });
    Step([&] {
        int w = 0, h = 0;
        before = PresentedShot(CurrentId(), &w, &h);
        width = curDrawView->viewMax.x - curDrawView->viewMin.x;
        repaints = curDrawView->RepaintCount();
        script.onSleep = [&] {
            int sw = 0, sh = 0;
            if (atSleep.empty()) atSleep = PresentedShot(CurrentId(), &sw, &sh);
        };
        short r[4];
        curDrawView->WinRect(r);
        short x = static_cast<short>((r[0] + r[2]) / 2), y = static_cast<short>((r[1] + r[3]) / 2);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        for (int i = 0; i < 3; ++i)
            script.PostWheel(1, x, y);
    });
    Step([&] {
        script.onSleep = nullptr;
        EXPECT_EQ(curDrawView->RepaintCount() - repaints, 1) << "one frame for the three";
        EXPECT_NEAR((curDrawView->viewMax.x - curDrawView->viewMin.x) / width,
                    1 / (0.8 * 0.8 * 0.8), 1e-9);
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(atSleep.size(), before.size());
        EXPECT_TRUE(atSleep != before) << "the zoom was on the screen at the first sleep";
    });
    EXPECT_EQ(Run(), 0);
}

// What the kept extents and the kept snap cells answer after zooms, pans, turns and edits is
// what a computation from nothing answers: each entity's view box and pixels, the drawing's view
// extents, and the snap found at pixels all over the window, with and without the cells.
class KeptExtents : public RunningApp {
protected:
    struct Copy {
        Pt3D viewMin, viewMax;
        short winRect[4];
    };
    static std::vector<Copy> Extents() {
        std::vector<Copy> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->m_extents || e->m_flags.deleted || !e->m_flags.shown) continue;
            Copy c{e->m_extents->viewMin, e->m_extents->viewMax, {}};
            std::memcpy(c.winRect, e->m_extents->winRect, sizeof c.winRect);
            out.push_back(c);
        }
        return out;
    }
    static std::vector<double> DrawingBox() {
        std::vector<double> b(6);
        ENTLIST_Extents(2, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 1);
        return b;
    }
    struct Found {
        short kind;
        Pt3D point;
        EntData* entity;
    };
    // Near the middles of a fifth of the entities, snapped as a tool asking for a point snaps.
    static std::vector<Found> Snaps(bool index) {
        SNAPINDEX_Use(index);
        const unsigned char toolSnaps = SmartCursor->toolSnapsOn;
        SmartCursor->toolSnapsOn = 1;
        std::vector<Found> out;
        short l = 0, t = 0, r = 0, b = 0;
        WINDOW_GetDrawLimits(CurrentId(), &l, &t, &r, &b);
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || n++ % 5 || e->NumDefPts < 2) continue;
            short x = 0, y = 0;
            curview->ModToWin((e->GetPts(0) + e->GetPts(e->NumDefPts - 1)) * 0.5, &x, &y);
            x = static_cast<short>(x + n % 4 - 1), y = static_cast<short>(y + n % 3 - 1);
            if (x < l || x > r || y < t || y > b) continue;
            SCData::ClearOldLocations();
            SmartCursor->CheckCursorSnaps(&x, &y, 0, '~');
            out.push_back(
                {SmartCursor->cur.kind, SmartCursor->cur.point, SmartCursor->GetSnapEntity()});
        }
        SNAPINDEX_Use(true);
        SmartCursor->toolSnapsOn = toolSnaps;
        return out;
    }
    // The step that compares, named by what came before it.
    void Check(std::string what) {
        Step([what] {
            SCOPED_TRACE(what);
            ENTLIST_UpdateWindowExtents(0);
            const std::vector<Found> plain = Snaps(false), kept = Snaps(true);
            ASSERT_EQ(plain.size(), kept.size());
            int snapped = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(kept[i].kind, plain[i].kind);
                EXPECT_EQ(kept[i].point, plain[i].point);
                EXPECT_EQ(kept[i].entity, plain[i].entity);
                snapped += plain[i].kind != 0;
            }
            EXPECT_GT(snapped, 10) << "the pixels meet the drawing";
            const std::vector<Copy> before = Extents();
            const std::vector<double> box = DrawingBox();
            // Every view box made anew in the current frame.
            ENTLIST_NoteViewBox(nullptr);
            ENTLIST_UpdateWindowExtents(1);
            const std::vector<Copy> fresh = Extents();
            ASSERT_EQ(before.size(), fresh.size());
            for (size_t i = 0; i < fresh.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(before[i].viewMin, fresh[i].viewMin);
                EXPECT_EQ(before[i].viewMax, fresh[i].viewMax);
                EXPECT_EQ(std::memcmp(before[i].winRect, fresh[i].winRect, sizeof fresh[i].winRect),
                          0);
            }
            EXPECT_EQ(box, DrawingBox());
        });
    }
    void View(short item) {
        Step([item] { menuBar->Action(132 * 256 + item); });
    }
};

TEST_F(KeptExtents, ZoomsPansTurnsAndEditsAnswerAsAComputationFromNothing) {
    Pt3D viewed;
    Matrix4 turned;
    LineClass* moved = nullptr;
    LineClass* gone = nullptr;
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 16; ++j) {
                const short x = static_cast<short>(r[0] + 20 + i * 22),
                            y = static_cast<short>(r[1] + 20 + j * 22);
                LineClass* l = Line(Model(x, y), Model(short(x + 15), short(y + 9)));
                if (i == 5 && j == 5) moved = l;
                if (i == 9 && j == 3) gone = l;
            }
        for (int i = 0; i < 8; ++i) {
            const short x = static_cast<short>(r[0] + 40 + i * 60),
                        y = static_cast<short>(r[1] + 60);
            auto* c = new CircleClass(Model(x, y), 0.1 + 0.05 * i, Pt3D(0, 0, 1));
            thelist->Insert(c);
            c->Regen();
            c->DrawAllWindows(kDrawNormal);
        }
    });
    CommandKey('r');
    Check("the first paint");
    View(22);
    Check("a zoom in");
    // A page of the horizontal scroll bar, pressed.
    Step([&] {
        viewed = curDrawView->viewMin;
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(CurrentId(), &w, &h);
        ClickLocal(static_cast<short>(w - VIEW_SCROLL_BAND - 30),
                   static_cast<short>(h - VIEW_SCROLL_BAND / 2));
    });
    Step([&] { EXPECT_NE(curDrawView->viewMin.x, viewed.x) << "the page moved the view"; });
    Check("a pan");
    View(23);
    View(23);
    Check("two zooms out");
    View(3);
    Check("a turn to another standard view");
    View(5);
    View(22);
    Check("the top again and a zoom in");
    // Shift and an arrow key turn the view by a few degrees, then a zoom keeps the turn.
    Step([&] {
        turned = curDrawView->ViewMatrix();
        script.PostKeyDown(130, 126, kModShift);
        script.PostKeyUp(130, 126, kModShift);
    });
    Step([&] { EXPECT_NE(std::memcmp(&turned, &curDrawView->ViewMatrix(), sizeof turned), 0); });
    Check("a turn by an arrow key");
    View(23);
    Check("a zoom out of the turned view");
    View(5);
    // Edits between zooms: a line added, one moved, one deleted, and the deletion undone.
    Step([&] {
        short r[4];
        curDrawView->WinRect(r);
        Line(Model(short(r[0] + 100), short(r[1] + 100)),
             Model(short(r[0] + 300), short(r[1] + 140)));
        moved->SetPts(1, moved->GetPts(1) + Pt3D(0.3, 0.4, 0));
        moved->Regen();
        moved->DrawAllWindows(kDrawNormal);
    });
    View(23);
    Check("a line added and one moved, then a zoom out");
    Step([&] {
        gSelect->DeSelect(1);
        gSelect->SelectOne(gone, 1, 1, 1);
        script.PostKeyDown(8, 51);
        script.PostKeyUp(8, 51);
    });
    Step([&] { EXPECT_NE(gone->m_flags.deleted, 0) << "Delete took it away"; });
    View(22);
    Check("a line deleted, then a zoom in");
    // Turned while the line is deleted: it comes back in the turned frame.
    Step([&] {
        script.PostKeyDown(131, 125, kModShift);
        script.PostKeyUp(131, 125, kModShift);
    });
    View(22);
    CommandKey('z');
    Step([&] { EXPECT_EQ(gone->m_flags.deleted, 0) << "the undo brought it back"; });
    View(23);
    Check("the deletion undone, then a zoom out");
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
