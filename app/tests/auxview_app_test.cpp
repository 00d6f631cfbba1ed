// Drawing views in the running application: a drawing holding a Front view of a 4 x 2 x 1
// block at half scale, opened through File > Open, shows the block's 2 x 0.5 outline in the
// view's frame with the "(1:2)" label under it and no ink elsewhere in the frame; the view's
// generated lines come back from the file linked below it. A section through the block's middle
// shows its outline and one hatch, kept when the line moves, two blocks hatched 45 degrees apart; a
// detail at scale 2 holds only the lines inside its circle, cut at it.
#include "app/tests/running_app.h"
#include "app/tests/solidtools_app.h"

#include "display/views/viewrepaint.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/toolstore/families.h"
#include "interaction/ui/menuhelp.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/dimensions/ndimcentre.h"
#include "model/drafting/auxview.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_data.h"
#include "model/views/view.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_windows.h"
#include "platform/system/testing/pdf_pixels.h"
#include "platform/ui/menubar.h"
#include "tools/solids/soliduio_quickbar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// LeakSanitizer asks this hook for its start-up options when the program is built with it.
// leak_check_at_exit=0 turns off the scan at process exit, so memory still held when the tests end
// does not change the exit status.
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

// The File menu's Print Window row (separators count).
constexpr short kPrintWindowRow = 19;

// A packed pixel counts as ink when its three low bytes are all at most 110. All three are tested
// alike, so the channel order does not matter, and the top byte is ignored. 0x6E6E6E (110 each) is
// dark; the 160 grey of the rendered view's picture is not.
bool Dark(uint32_t p) {
    for (int sh : {0, 8, 16})
        if (int((p >> sh) & 255) > 110) return false;
    return true;
}

// Helpers that build views in the current drawing and send mouse input to them. They work on the
// application's globals (thelist, curDrawView), so the tests call them inside Step bodies, which
// are carried out under Run(). Locals that a step captures by reference therefore have to live
// until Run() returns.
class AuxViewApp : public RunningApp {
protected:
    // Stands in for the user in the open dialog: the responder fills in the path and returns 1, as
    // a confirmed choice. The lambda holds its own copy of the path because it is called after the
    // step that installed it has ended.
    static void Answer(const std::string& path) {
        SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    }
    // Clears only the drawing's changed mark, so that nothing counts as unsaved when the
    // application ends. It does not stop the running steps itself.
    static void Quit() { WINDOW_SetFileChanged(0); }
    // Walks the current drawing's list in order, passing over other entities and views marked
    // deleted. The result is null when no view is left, and it belongs to whichever drawing is
    // current, so it has to be asked for again after a file is opened.
    static AuxViewClass* FirstView() {
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (AuxViewClass* v = AUXVIEW_Cast(e->Data()); v && !v->m_flags.deleted) return v;
        return nullptr;
    }
    // The cuboid is centred on the origin: x runs from -2 to 2, y from -1 to 1 and z from -0.5 to
    // 0.5. The corner coordinates in the tests below rest on these ranges.
    static SolidClass* MakeBlock(double z = 0) {
        BODY* body = nullptr;
        EXPECT_TRUE(api_make_cuboid(4, 2, 1, body).ok());
        auto* block = new SolidClass;
        GEI_AssignBody(block, body, 0);
        // Only a raised block needs the transform. With z = 3 the second block spans 2.5 to 3.5,
        // which leaves a gap of 2 above the first, so a section through both cuts two separate
        // outlines.
        if (z != 0) {
            Matrix4 m;
            m.translate(0, 0, z);
            block->Modify(2, m, nullptr);
        }
        block->Color(RGB8(0, 0, 0));
        thelist->Insert(block);
        block->m_flags.shown = 0; // the sheet shows the view only
        return block;
    }
    // A 4 x 2 x 1 block and a Front view of it at scale 0.5, name and scale shown, in a frame
    // around the middle of the window (a second block 3 above the first with two).
    static void MakeDrawing(int blocks = 1) {
        // The frame is laid out in window pixels about the view's centre, 240 wide and 140 high.
        // In a view of 0..800 by 0..600 the centre is (400, 300) and the frame runs from (280,
        // 230) to (520, 370).
        const short cx = short((curDrawView->SMinX + curDrawView->SMaxX) / 2);
        const short cy = short((curDrawView->SMinY + curDrawView->SMaxY) / 2);
        AuxViewClass* view = NewView(kAuxViewModelToSheet, short(cx - 120), short(cy - 70),
                                     short(cx + 120), short(cy + 70));
        // The blocks are linked as the view's parents before Regen, because Regen makes the view's
        // lines from the linked parents. The link order also fixes the block order that the hatch
        // test relies on.
        for (int i = 0; i < blocks; ++i)
            LINK_AddPCLink(MakeBlock(3.0 * i), view, LINK_AUXVIEW_PARENT, 0, 2);
        // A failed ASSERT leaves only this helper; the step that called it still runs on.
        ASSERT_EQ(view->Regen(), 1);
    }
    // Takes the frame as window pixels and turns it into the view's first two definition points.
    // The view is inserted but has no parents and no lines yet: the caller adds links, and points
    // for a section or detail, and then calls Regen.
    static AuxViewClass* NewView(unsigned char subtype, short l, short t, short r, short b) {
        Pt3D corners[2] = {Model(l, t), Model(r, b)};
        // Both corners are put at z = 0 so that the frame lies flat on the sheet, whatever depth
        // the conversion from pixels gives.
        corners[0].z = corners[1].z = 0;
        auto* view = new AuxViewClass(curDrawView, corners, 1.0);
        view->m_flags.SetSubType(subtype);
        // The eye stands at y = -100 and looks at the origin with z up, so model x runs across the
        // view and model z runs up it. The 4 x 2 x 1 block then shows its 4 x 1 face, which is 2 x
        // 0.5 on the sheet at scale 0.5.
        view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        view->OwnView()->SetName("Front");
        // Data() gives a reference, so these assignments change the view itself. shadedMode 0
        // keeps it a view of lines; MakeRendered sets 17 afterwards for the tests with a picture.
        AuxViewData& d = view->Data();
        d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
        d.wireframeMode = 20;
        d.shadedMode = 0;
        view->Scale(0.5);
        view->DrawName(1);
        view->DrawScale(1);
        view->SetName("Front");
        view->Color(RGB8(0, 0, 0));
        thelist->Insert(view);
        return view;
    }
    // A section of the source along the vertical line x = at, framed in the window's left part.
    static AuxViewClass* MakeSection(AuxViewClass* source, double at) {
        // The section hangs below another view, not below the blocks: its parent link goes to the
        // source view. It is returned without Regen, so the caller has to regenerate it before
        // looking for its hatches.
        AuxViewClass* sec =
            NewView(kAuxViewSection, short(curDrawView->SMinX + 20), short(curDrawView->SMinY + 20),
                    short(curDrawView->SMinX + 200), short(curDrawView->SMinY + 160));
        sec->SetName("Section");
        sec->Data().sectionHatch = 1;
        SetLine(sec, at);
        LINK_AddPCLink(source, sec, LINK_AUXVIEW_PARENT, 0, 2);
        return sec;
    }
    // Points 0 and 1 are the frame's corners and points 2 and 3 the section line. AssignPts
    // replaces the whole set, so the corners are passed in again; leaving them out would lose the
    // frame. Both positions used, x = 0 and x = 1, lie within the block's -2 to 2.
    static void SetLine(AuxViewClass* v, double x) {
        Pt3D pts[4] = {v->m_pts[0], v->m_pts[1], Pt3D(x, 0, -3), Pt3D(x, 0, 3)};
        v->AssignPts(pts, 4);
    }
    // Collects the live entities linked below v by one kind of link, in link order. A type of -1
    // accepts every entity type; otherwise only that type is kept.
    static std::vector<EntData*> Kids(EntData* v, short kind, short type = -1) {
        std::vector<EntData*> out;
        EntData* e = nullptr;
        // Links are counted from 1 and the loop ends at the first number that has none. e goes
        // back to null before the next lookup, so a link that fills in nothing is not taken for
        // the entity before it.
        for (long n = 1; LINK_GetCLink(v->m_links, kind, n, &e); ++n) {
            if (e && !e->m_flags.deleted && (type < 0 || e->m_flags.type == type)) out.push_back(e);
            e = nullptr;
        }
        return out;
    }
    // Posts a drag that starts 20 pixels outside one corner of the frame and ends 20 pixels
    // outside the opposite one, so that the whole frame lies within it. The events are only queued
    // here; their effect has to be checked in a later step.
    void Marquee(AuxViewClass* view) {
        // Brings the frame's window coordinates up to date first, since SMinX to SMaxY are read
        // from the view right after.
        AUXVIEW_UpdateWindowFrame(view);
        ViewClass* own = view->OwnView();
        short x0 = short(own->SMinX - 20), y0 = short(own->SMinY - 20);
        short x1 = short(own->SMaxX + 20), y1 = short(own->SMaxY + 20);
        SYS_LocalToGlobal(globals->m_curWindow, &x0, &y0);
        SYS_LocalToGlobal(globals->m_curWindow, &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        script.PostMove(x0, y0);
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    }
};

TEST_F(AuxViewApp, AFrontViewOpensWithTheBlocksOutlineAndItsScale) {
    script.waitForSteps = true;
    const std::string path = root + "docs/views.qm";
    Step([&] {
        MakeDrawing();
        // Mode 2 writes the binary form of the drawing; mode 1, used further down, writes text.
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
        Answer(path);
    });
    CommandKey('o');
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_flags.subtype, kAuxViewModelToSheet);
        EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        EXPECT_EQ(lines.Qty(), 4) << "the front face's edges, linked below the view";
        // The windows are only marked for repainting here. The shot is taken in the next step, so
        // that the application gets to draw in between.
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        Matrix4 m;
        ASSERT_TRUE(AUXVIEW_ModelToSheet(view, &m));
        // The outline's corners on the window, then in the shot.
        short ox = 0, oy = 0;
        // The local point (0, 0) is turned into a global one, and taking off the window's content
        // corner leaves the offset of the drawing area inside the shot. A local pixel plus (dx,
        // dy) is then its place in the shot.
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const double dx = ox - win->content.left, dy = oy - win->content.top;
        double px[2], py[2];
        // Two opposite corners of the front face, y = -1. The 4 wide and 1 high face must come out
        // as 2 by 0.5 at the view's scale of 0.5.
        const Pt3D a = Pt3D(-2, -1, -0.5) * m, b = Pt3D(2, -1, 0.5) * m;
        EXPECT_NEAR(std::fabs(b.x - a.x), 2, 1e-6);
        EXPECT_NEAR(std::fabs(b.y - a.y), 0.5, 1e-6);
        curDrawView->ModToWin(a.x, a.y, 0, &px[0], &py[0]);
        curDrawView->ModToWin(b.x, b.y, 0, &px[1], &py[1]);
        // The corners are sorted because model z runs up while window y runs down: the corner that
        // is lower in the model has the larger y in the window.
        const double x0 = std::min(px[0], px[1]) + dx, x1 = std::max(px[0], px[1]) + dx;
        const double y0 = std::min(py[0], py[1]) + dy, y1 = std::max(py[0], py[1]) + dy;
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        // QM_AUXVIEW_SHOT=file keeps the shot to look at.
        if (const char* keep = std::getenv("QM_AUXVIEW_SHOT"))
            SYS_WritePNG(keep, pixels.data(), w, h);
        // A pixel outside the shot counts as blank, so probes near the border need no check of
        // their own. The row is widened to size_t before the multiplication.
        auto dark = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && Dark(pixels[size_t(y) * w + x]);
        };
        // Looks at the 5 x 5 pixels around the rounded point, which allows for line placement that
        // differs by up to two pixels from the computed position.
        auto inkNear = [&](double x, double y) {
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i)
                    if (dark(int(std::lround(x)) + i, int(std::lround(y)) + j)) return true;
            return false;
        };
        // The probes sit at a quarter, a half and three quarters along each edge and not at the
        // corners, where the ink of a neighbouring edge could stand in for a missing one.
        for (double t : {0.25, 0.5, 0.75}) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(inkNear(x0 + (x1 - x0) * t, y0)) << "top edge";
            EXPECT_TRUE(inkNear(x0 + (x1 - x0) * t, y1)) << "bottom edge";
            EXPECT_TRUE(inkNear(x0, y0 + (y1 - y0) * t)) << "left edge";
            EXPECT_TRUE(inkNear(x1, y0 + (y1 - y0) * t)) << "right edge";
        }
        // Nothing else in the frame above its label band.
        ViewClass* own = view->OwnView();
        const int L = own->SMinX + int(dx), R = own->SMaxX + int(dx), T = own->SMinY + int(dy),
                  B = own->SMaxY + int(dy);
        long astray = 0;
        // The scan keeps 3 pixels away from the top and sides, where the frame's own border may be
        // drawn, and stops 20 above the bottom, which leaves out the label rows B - 16 to B - 2
        // counted below.
        for (int y = T + 3; y < B - 20; ++y)
            for (int x = L + 3; x < R - 3; ++x) {
                if (!dark(x, y)) continue;
                // Ink belongs to the outline when it is within 3 pixels of one of the four edge
                // lines and also inside the outline's box grown by 3. Without the second
                // condition, a line running on past a corner would pass as part of the edge.
                const bool onOutline = (std::fabs(x - x0) <= 3 || std::fabs(x - x1) <= 3 ||
                                        std::fabs(y - y0) <= 3 || std::fabs(y - y1) <= 3) &&
                                       x >= x0 - 3 && x <= x1 + 3 && y >= y0 - 3 && y <= y1 + 3;
                if (!onOutline) ++astray;
            }
        EXPECT_EQ(astray, 0) << "ink only along the outline";
        // The name and "(1:2)" sit just above the frame's bottom, centred.
        long label = 0;
        // Counts dark pixels in a band of 15 rows by 141 columns around the frame's middle. The
        // threshold asks only for a fair amount of ink, so the test does not depend on the exact
        // shape of the letters.
        for (int y = B - 16; y <= B - 2; ++y)
            for (int x = (L + R) / 2 - 60; x <= (L + R) / 2 + 80; ++x)
                if (dark(x, y)) ++label;
        EXPECT_GT(label, 20) << "the name and scale labels";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A Front view of an upright cylinder whose seam lies on one side's silhouette: both sides show
// as outlines of the cylinder's full height, the seam adding no line of its own.
TEST_F(AuxViewApp, AFrontViewOfACylinderShowsBothSidesOutlines) {
    Step([&] {
        const short cx = short((curDrawView->SMinX + curDrawView->SMaxX) / 2);
        const short cy = short((curDrawView->SMinY + curDrawView->SMaxY) / 2);
        AuxViewClass* view = NewView(kAuxViewModelToSheet, short(cx - 120), short(cy - 70),
                                     short(cx + 120), short(cy + 70));
        BODY* body = nullptr;
        // The cylinder stands on the origin with radius 1 and reaches up to z = 2. Seen along y,
        // its silhouettes are the upright lines at x = -1 and x = 1.
        ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 2), 1, 1, 1,
                                            nullptr, body)
                        .ok());
        auto* cylinder = new SolidClass;
        GEI_AssignBody(cylinder, body, 0);
        thelist->Insert(cylinder);
        cylinder->m_flags.shown = 0;
        LINK_AddPCLink(cylinder, view, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(view->Regen(), 1);
        // The view's lines stand in model space, drawn through the view: the upright ones by
        // where they stand.
        const double height = 2;
        // Each sum collects the length of upright lines at one place. Adding lengths, not counting
        // lines, lets a side be made of several pieces, while a seam line doubled on a side would
        // give 4 instead of 2 and fail.
        double atLeft = 0, atRight = 0, elsewhere = 0;
        for (EntData* e : Kids(view, LINK_AUXVIEW_CHILD, ENT_LINE))
            for (long i = 0; i + 1 < e->NumDefPts; i += 2) {
                const Pt3D a = e->m_pts[i], b = e->m_pts[i + 1];
                // Segments that change in x or y, such as those of the top and bottom circles, are
                // not upright and are left out.
                if (std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6) continue;
                const double length = std::fabs(b.z - a.z);
                (std::fabs(a.x + 1) < 1e-3   ? atLeft
                 : std::fabs(a.x - 1) < 1e-3 ? atRight
                                             : elsewhere) += length;
            }
        EXPECT_NEAR(atLeft, height, 1e-3 * height);
        EXPECT_NEAR(atRight, height, 1e-3 * height);
        EXPECT_NEAR(elsewhere, 0, 1e-9) << "no seam line across the face";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, AMarqueeAroundTheFrameSelectsTheView) {
    script.waitForSteps = true;
    Step([&] { MakeDrawing(); });
    // The drag has a step to itself, so that its queued events are handled before the next step
    // looks at the selection.
    Step([&] { Marquee(FirstView()); });
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->m_flags.selected, 0) << "the marquee holds the frame's corners";
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        for (long i = 0; i < lines.Qty(); ++i)
            EXPECT_EQ(static_cast<EntData*>(lines.Data(i))->m_flags.selected, 0)
                << "the view's own lines belong to it, not to the sheet";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, ASelectedViewDraggedByItsFrameMovesInOneUndoStep) {
    script.waitForSteps = true;
    short frame[4] = {0, 0, 0, 0};
    // Compares the view's window frame with the saved one shifted by (dx, dy). One pixel of
    // tolerance covers the rounding between model points and whole window pixels.
    auto same = [](ViewClass const* own, short const* f, int dx, int dy) {
        EXPECT_NEAR(own->SMinX, f[0] + dx, 1);
        EXPECT_NEAR(own->SMinY, f[1] + dy, 1);
        EXPECT_NEAR(own->SMaxX, f[2] + dx, 1);
        EXPECT_NEAR(own->SMaxY, f[3] + dy, 1);
    };
    Step([&] {
        // Snapping is switched off before the drag, because a snap could pull the pointer away
        // from the posted position by more than the one pixel that the comparison allows.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        SmartCursor->EnableSnaps(0, 0);
        MakeDrawing();
    });
    Step([&] { Marquee(FirstView()); });
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->m_flags.selected, 0);
        ViewClass* own = view->OwnView();
        // The frame is copied into an array outside the steps, because the two later steps compare
        // the moved and the restored view with it.
        frame[0] = own->SMinX, frame[1] = own->SMinY, frame[2] = own->SMaxX, frame[3] = own->SMaxY;
        // A press on the frame's left side, away from its handles, dragged 40 right, 30 down.
        short x0 = frame[0], y0 = short(frame[1] + (frame[3] - frame[1]) / 4);
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x0, &y0);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        // Four moves lead to the final offset. The cast drops the half pixels, so the offsets are
        // (10, 7), (20, 15), (30, 22) and (40, 30), and the release comes at the last of them.
        for (int i = 1; i <= 4; ++i)
            script.PostMove(short(x0 + 10 * i), short(y0 + 7.5 * i));
        script.PostMouseUp(short(x0 + 40), short(y0 + 30));
    });
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        // The frame's window coordinates are worked out anew from the moved view; without this the
        // comparison could read those from before the drag.
        AUXVIEW_UpdateWindowFrame(view);
        same(view->OwnView(), frame, 40, 30);
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        EXPECT_EQ(lines.Qty(), 4) << "the view keeps its lines";
    });
    // A single Ctrl+Z has to bring the frame all the way back. If the drag had been recorded as
    // several commands, one undo would leave the view part of the way.
    CommandKey('z');
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        AUXVIEW_UpdateWindowFrame(view);
        same(view->OwnView(), frame, 0, 0);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, ASectionShowsItsOutlineAndOneHatchKeptWhenTheLineMoves) {
    script.waitForSteps = true;
    AuxViewClass* sec = nullptr;
    EntData* hatch = nullptr;
    Step([&] {
        MakeDrawing();
        sec = MakeSection(FirstView(), 0);
        ASSERT_EQ(sec->Regen(), 1);
        // Hatches hang below the section by a link kind of their own, apart from its lines, so a
        // search among the LINK_AUXVIEW_CHILD links would not be the one to use.
        const std::vector<EntData*> hatches = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
        ASSERT_EQ(hatches.size(), 1u);
        // The pointer is kept for the end of the test, where the hatch found after the line has
        // moved must be this same entity.
        hatch = hatches[0];
        EXPECT_GT(hatch->m_numDPts, 0) << "the shipped pattern fills the outline";
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        ASSERT_NE(sec, nullptr);
        Matrix4 m;
        ASSERT_TRUE(AUXVIEW_ModelToSheet(sec, &m));
        // The cut outline, 2 by 1 in the plane x = 0, at the view's half scale.
        const Pt3D a = Pt3D(0, -1, -0.5) * m, b = Pt3D(0, 1, 0.5) * m;
        // The section plane is x = 0, so model y runs across the view: 2 wide gives 1 on the
        // sheet, and 1 high gives 0.5.
        EXPECT_NEAR(std::fabs(b.x - a.x), 1, 1e-6);
        EXPECT_NEAR(std::fabs(b.y - a.y), 0.5, 1e-6);
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const double dx = ox - win->content.left, dy = oy - win->content.top;
        double px[2], py[2];
        curDrawView->ModToWin(a.x, a.y, 0, &px[0], &py[0]);
        curDrawView->ModToWin(b.x, b.y, 0, &px[1], &py[1]);
        const double x0 = std::min(px[0], px[1]) + dx, x1 = std::max(px[0], px[1]) + dx;
        const double y0 = std::min(py[0], py[1]) + dy, y1 = std::max(py[0], py[1]) + dy;
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        if (const char* keep = std::getenv("QM_AUXVIEW_SHOT"))
            SYS_WritePNG(keep, pixels.data(), w, h);
        auto dark = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && Dark(pixels[size_t(y) * w + x]);
        };
        auto inkNear = [&](double x, double y) {
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i)
                    if (dark(int(std::lround(x)) + i, int(std::lround(y)) + j)) return true;
            return false;
        };
        EXPECT_TRUE(inkNear((x0 + x1) / 2, y0)) << "top edge";
        EXPECT_TRUE(inkNear((x0 + x1) / 2, y1)) << "bottom edge";
        EXPECT_TRUE(inkNear(x0, (y0 + y1) / 2)) << "left edge";
        EXPECT_TRUE(inkNear(x1, (y0 + y1) / 2)) << "right edge";
        long inside = 0;
        // The scan starts 4 pixels inside each edge of the cut, so the outline's own ink is not
        // counted as hatching.
        for (int y = int(y0) + 4; y < int(y1) - 3; ++y)
            for (int x = int(x0) + 4; x < int(x1) - 3; ++x)
                if (dark(x, y)) ++inside;
        EXPECT_GT(inside, 20) << "the hatch's lines inside the outline";
        // The line moved: the same hatch, bounded by the new cut.
        SetLine(sec, 1);
        // At x = 1 the plane still meets the block, and the cut has the same 2 by 1 size, so the
        // hatch must again have something to fill. Regen has to update the existing hatch:
        // deleting it and making another would pass the count of one but not the pointer
        // comparison.
        ASSERT_EQ(sec->Regen(), 1);
        const std::vector<EntData*> again = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0], hatch);
        EXPECT_GT(hatch->m_numDPts, 0);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, TwoBlocksAreHatchedFortyFiveDegreesApart) {
    script.waitForSteps = true;
    Step([&] {
        // The blocks are 3 apart in z, so the plane x = 0 cuts each into an outline of its own,
        // and the section makes a hatch for each.
        MakeDrawing(2);
        AuxViewClass* sec = MakeSection(FirstView(), 0);
        ASSERT_EQ(sec->Regen(), 1);
        const std::vector<EntData*> hatches = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
        ASSERT_EQ(hatches.size(), 2u);
        // The order in which Kids returns the hatches decides the sign, so the second must be
        // turned by +45 from the first. The casts hold because Kids kept only entities of type
        // ENT_HATCH.
        EXPECT_NEAR(static_cast<HatchClass*>(hatches[1])->GetRotation() -
                        static_cast<HatchClass*>(hatches[0])->GetRotation(),
                    45, 1e-9);
        for (EntData* h : hatches)
            EXPECT_GT(h->m_numDPts, 0);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, ADetailAtScaleTwoHoldsOnlyTheLinesInsideItsCircle) {
    script.waitForSteps = true;
    Step([&] {
        MakeDrawing();
        AuxViewClass* front = FirstView();
        AuxViewClass* detail =
            NewView(kAuxViewDetail, short(curDrawView->SMinX + 20), short(curDrawView->SMinY + 20),
                    short(curDrawView->SMinX + 200), short(curDrawView->SMinY + 160));
        detail->Scale(2);
        // The circle is centred on the front face's upper right corner. With radius 0.8 it cuts
        // the top edge at x = 1.2 and the right edge at z = -0.3. The bottom edge is 1 away and
        // the left edge 4, so neither reaches in, and two lines remain.
        const Pt3D centre(2, -1, 0.5);
        const double radius = 0.8;
        // As in a section, points 0 and 1 are the frame; for a detail, points 2 and 3 are the
        // circle's centre and a point on its rim.
        Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(radius, 0, 0)};
        detail->AssignPts(pts, 4);
        LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
        // The note carries the same circle as its centre and a rim point straight above it, 0.8 up
        // in z. It is linked to the detail before Regen, so both descriptions of the circle agree
        // when the lines are cut.
        auto* note = new DetailDimen();
        Pt3D notePts[2] = {centre, centre + Pt3D(0, 0, radius)};
        note->AssignPts(notePts, 2);
        thelist->Insert(note);
        LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
        ASSERT_EQ(detail->Regen(), 1);
        const std::vector<EntData*> kept = Kids(detail, LINK_AUXVIEW_CHILD);
        ASSERT_EQ(kept.size(), 2u) << "the top and right edges reach into the circle";
        long onCircle = 0;
        for (EntData* e : kept)
            for (int32_t k = 0; k < e->NumDefPts; ++k) {
                // The distance is measured in x and z only, because the front view looks along y
                // and depth plays no part in the circle.
                const Pt3D d = e->m_pts[k] - centre;
                const double r = std::sqrt(d.x * d.x + d.z * d.z);
                EXPECT_LE(r, radius + 1e-6);
                // Each kept edge has one end at the centre (r = 0) and one on the rim (r = 0.8),
                // which makes two ends on the circle in all.
                if (std::fabs(r - radius) < 1e-6) ++onCircle;
            }
        EXPECT_EQ(onCircle, 2) << "each edge cut at the circle";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Print Window with the view shown: a PDF the outside readers accept, with ink along the
// view's outline where the window showed it, centred on the page by a whole factor.
// Saved as text and binary at the current file version, 8 and 5, the view comes back as a view
// of its own (not a raw record) with its frame, window, scale, name and lines; the older records
// lose what they do not hold.
TEST_F(AuxViewApp, AViewSavedAtEveryFileVersionReopensAsAView) {
    script.waitForSteps = true;
    struct Case {
        short version;
        char mode;
    } const cases[] = {{10, 1}, {10, 2}, {8, 1}, {8, 2}, {5, 1}, {5, 2}};
    Step([&] { MakeDrawing(); });
    for (Case const& c : cases) {
        // The step takes its own copy of c, so it does not depend on the loop, which only queues
        // the steps and has finished by the time they run.
        Step([&, c] {
            SCOPED_TRACE(testing::Message() << c.version << " " << int(c.mode));
            AuxViewClass* saved = FirstView();
            ASSERT_NE(saved, nullptr);
            // The points and the data are copied before the file is opened, so that the comparison
            // below does not read them from the view of the drawing that was open before.
            const Pt3D p0 = saved->m_pts[0], p1 = saved->m_pts[1];
            const AuxViewData was = saved->Data();
            const std::string path = root + "docs/views_" + std::to_string(c.version) + "_" +
                                     std::to_string(int(c.mode)) + ".qm";
            // The export version is a setting that outlasts the call. It goes back to 10 right
            // after the save and before the result is asserted, so a failed save cannot leave
            // later ones writing an old version.
            FILE_SetExportFlavor(c.version);
            const short ok = NATIVE_SaveDrawing(path.c_str(), c.mode, 0);
            FILE_SetExportFlavor(10);
            ASSERT_EQ(ok, 1);
            Reopen(path, c.mode);
            AuxViewClass* view = FirstView();
            ASSERT_NE(view, nullptr) << NATIVE_LastReadReport();
            // A different address shows that the view found is the one read from the file, not the
            // saved one still in the list.
            EXPECT_NE(view, saved);
            EXPECT_EQ(view->m_flags.subtype, kAuxViewModelToSheet);
            EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
            EXPECT_STREQ(view->StoredName(), "Front");
            AuxViewData const& d = view->Data();
            EXPECT_EQ(d.drawName, was.drawName);
            // Older records keep no scale label switch and derive the modes from the display
            // mode.
            const bool current = c.version >= 9;
            // The fixture turns the scale label on, so version 10 must bring it back on, while
            // versions 8 and 5 must give 0. The wireframe mode of the old records is likewise
            // expected to equal the saved display mode and not the 20 that was set.
            EXPECT_EQ(d.drawScale, current ? was.drawScale : 0);
            EXPECT_EQ(d.wireframeMode, current ? was.wireframeMode : was.displayMode);
            EXPECT_EQ(d.displayMode, was.displayMode);
            EXPECT_NEAR(d.winXMin, was.winXMin, 1e-9);
            EXPECT_NEAR(d.winXMax, was.winXMax, 1e-9);
            EXPECT_NEAR(d.winYMin, was.winYMin, 1e-9);
            EXPECT_NEAR(d.winYMax, was.winYMax, 1e-9);
            EXPECT_NEAR((view->m_pts[0] - p0).length(), 0, 1e-9);
            EXPECT_NEAR((view->m_pts[1] - p1).length(), 0, 1e-9);
            kvoList lines;
            view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
            EXPECT_EQ(lines.Qty(), 4) << "its lines linked below it";
            // The next case saves a fresh fixture of its own.
            WINDOW_SetFileChanged(0);
            // A fresh drawing with a view of its own lets the next step start from FirstView() as
            // this one did, untouched by what an older version dropped.
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            MakeDrawing();
        });
    }
    Step([&] { Quit(); });
    EXPECT_EQ(Run(), 0);
}

// A text drawing whose view's own view record is damaged: the reader names the damaged record,
// and the drawing that was open keeps its view, its lines and its file.
TEST_F(AuxViewApp, ADamagedViewRecordIsToldAndTheOpenDrawingKeepsItsView) {
    script.waitForSteps = true;
    Step([&] {
        MakeDrawing();
        const std::string whole = root + "docs/whole.qm", damaged = root + "docs/damaged.qm";
        ASSERT_EQ(NATIVE_SaveDrawing(whole.c_str(), 1, 0), 1);
        WINDOW_SetFileChanged(0);
        std::ifstream in(whole, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        std::string bytes = read.str();
        // The first row of the nested view's matrix, inside the view's record.
        const size_t record = bytes.find("# AuxView");
        ASSERT_NE(record, std::string::npos);
        const size_t row = bytes.find("# row 1", bytes.find("# View matrix", record));
        ASSERT_NE(row, std::string::npos);
        // The row's values stand on the line after its "# row 1" comment. Only the text between
        // the two newlines is replaced, so the rows after it stay on lines of their own and the
        // damage is confined to values that do not parse as numbers.
        const size_t from = bytes.find('\n', row) + 1, to = bytes.find('\n', from);
        bytes.replace(from, to - from, "      zz zz zz zz");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before it is opened for reading.
        std::ofstream(damaged, std::ios::binary) << bytes;
        // The window, the entity count and the view's address are noted before the read, to show
        // afterwards that the first drawing was not touched.
        const short first = CurrentId();
        const long entities = Entities();
        AuxViewClass* kept = FirstView();

        // The damaged file is read into a new, empty drawing, which becomes the current one while
        // the first stays open beside it.
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        // Opening the stream takes the version by address and may set it to the file's own;
        // readdatabase is then given the value found here.
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(damaged.c_str());
        spec.stream = FILEIO_open_file(1, FILEIO_READ, damaged.c_str(), &version, 1);
        ASSERT_NE(spec.stream, 0);
        FileFlags flags;
        EXPECT_EQ(readdatabase(spec, 1, flags, version, FILE_OPEN_NEW_WINDOW, 1), 0);
        EXPECT_NE(NATIVE_LastReadReport().find("entity type 31"), std::string::npos)
            << NATIVE_LastReadReport();
        std::ifstream again(damaged, std::ios::binary);
        std::stringstream reread;
        reread << again.rdbuf();
        EXPECT_EQ(reread.str(), bytes) << "the damaged file is as it was";

        // The changed mark is cleared while the failed drawing's window is still current. Only
        // then is the first window made current again, so that the checks below look at the first
        // drawing's list.
        WINDOW_SetFileChanged(0);
        WINDOW_Update(first, 1);
        ASSERT_EQ(CurrentId(), first);
        EXPECT_EQ(Entities(), entities);
        AuxViewClass* view = FirstView();
        ASSERT_EQ(view, kept) << "the open drawing keeps its view";
        EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        EXPECT_EQ(lines.Qty(), 4);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AuxViewApp, PrintWindowPrintsTheViewsOutline) {
    const std::string pdf = root + "docs/views.pdf";
    // The hook is set before Run(), so that the view services are in place when the application
    // has started and the steps begin.
    onStarted = [] { VIEW_InstallServices(); };
    // The print destination and the dialog's responder are shared by the whole process. They are
    // reset here and again after Run(), so that no test inherits another's settings.
    SYS_ResetPrinting();
    SysPrintDestination file;
    file.pdfPath = pdf;
    SYS_SetPrintDestination(file);
    // Returning 1 accepts the print dialog with its settings unchanged.
    SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    PrnWindowLayout layout;
    double corner[2][2] = {};
    Step([&] {
        MakeDrawing();
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        Matrix4 m;
        ASSERT_TRUE(AUXVIEW_ModelToSheet(view, &m));
        const Pt3D a = Pt3D(-2, -1, -0.5) * m, b = Pt3D(2, -1, 0.5) * m;
        curDrawView->ModToWin(a.x, a.y, 0, &corner[0][0], &corner[0][1]);
        curDrawView->ModToWin(b.x, b.y, 0, &corner[1][0], &corner[1][1]);
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(globals->m_curWindow, &w, &h);
        const int dots = 600;
        // Works out the page layout to compare the PDF with. The page is 612 x 792 points with an
        // 18 point margin on each side, which at 600 dots per inch leaves (612 - 36) * 600 / 72 =
        // 4800 by 6300 dots.
        layout = SYS_PrnWindowLayout(w, h, (612 - 36) * dots / 72, (792 - 36) * dots / 72);
        menuBar->Action(129, kPrintWindowRow);
        Quit();
    });
    ASSERT_EQ(Run(), 0);
    SYS_PrintDialogResponder() = {};
    SYS_ResetPrinting();
    // The outside check runs only where qpdf is installed; without it the test still goes on to
    // look at the rendered page.
    if (pdftest::Have("qpdf")) {
        auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
        EXPECT_EQ(rc, 0) << out;
    }
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 2, &page, 0));
    EXPECT_EQ(page.pages, 1);
    ASSERT_GE(layout.k, 1);
    const double dot = 72.0 / 600, margin = 18;
    // Turns a window pixel into points on the page: the pixel's centre times the whole factor k,
    // plus the layout's offset, both in dots, then scaled to points and moved by the margin. With
    // k = 6 and x0 = 0, pixel 100 gives 100.5 * 6 = 603 dots, or 72.36 points, and lands at 90.36.
    auto X = [&](double wx) { return margin + (layout.x0 + (wx + 0.5) * layout.k) * dot; };
    auto Y = [&](double wy) { return margin + (layout.y0 + (wy + 0.5) * layout.k) * dot; };
    const double x0 = std::min(corner[0][0], corner[1][0]),
                 x1 = std::max(corner[0][0], corner[1][0]);
    const double y0 = std::min(corner[0][1], corner[1][1]),
                 y1 = std::max(corner[0][1], corner[1][1]);
    for (double t : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(page.InkNear(X(x0 + (x1 - x0) * t), Y(y0), 2)) << "top edge";
        EXPECT_TRUE(page.InkNear(X(x0 + (x1 - x0) * t), Y(y1), 2)) << "bottom edge";
        EXPECT_TRUE(page.InkNear(X(x0), Y(y0 + (y1 - y0) * t), 2)) << "left edge";
        EXPECT_TRUE(page.InkNear(X(x1), Y(y0 + (y1 - y0) * t), 2)) << "right edge";
    }
    EXPECT_FALSE(page.InkNear(X((x0 + x1) / 2), Y((y0 + y1) / 2), 2)) << "nothing inside";
}

// A rendered (mode 17) Front view holding a mid-grey picture, as a drawing made where a
// rendering engine was would hold it; this machine has none to make a new one.
constexpr unsigned char kPictureGrey = 160;

// Each channel may differ by up to 24 from 160, so 136 to 184 passes. This range meets neither
// white nor what Dark accepts (at most 110), so picture, paper and lettering can be told apart.
bool PictureGrey(uint32_t p) {
    for (int sh : {0, 8, 16})
        if (std::abs(int((p >> sh) & 255) - kPictureGrey) > 24) return false;
    return true;
}

// Changes the given view in place and hands the same pointer back, so that a call can be wrapped
// around FirstView().
AuxViewClass* MakeRendered(AuxViewClass* view) {
    view->Data().shadedMode = 17;
    view->picture = new PictClass(kPictureGrey, kPictureGrey, kPictureGrey);
    // The picture is the view's current image: the screen does not render it again.
    view->Data().imageValid = 1;
    return view;
}

// The running application repaints a rendered view with its picture behind the contents, and
// the name and scale over it.
TEST_F(AuxViewApp, ARenderedViewShowsItsPictureInItsFrame) {
    script.waitForSteps = true;
    Step([&] {
        MakeDrawing();
        MakeRendered(FirstView());
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        AuxViewClass* view = FirstView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Data().displayMode, 7) << "the line pass came last";
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const int dx = ox - win->content.left, dy = oy - win->content.top;
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ViewClass* own = view->OwnView();
        const int L = own->SMinX + dx, R = own->SMaxX + dx, T = own->SMinY + dy,
                  B = own->SMaxY + dy;
        // Pixels outside the shot read as white, which is neither picture grey nor dark, so they
        // can only lower the counts below.
        auto at = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h ? pixels[size_t(y) * w + x] : 0xFFFFFFu;
        };
        long grey = 0, samples = 0;
        // Samples every fourth pixel in both directions. Asking for three quarters, not all,
        // leaves room for the block's lines, which are drawn over the picture.
        for (int y = T + 5; y < B - 20; y += 4)
            for (int x = L + 5; x < R - 5; x += 4, ++samples)
                if (PictureGrey(at(x, y))) ++grey;
        EXPECT_GT(grey, samples * 3 / 4) << "the picture fills the frame";
        EXPECT_FALSE(PictureGrey(at(L - 30, (T + B) / 2))) << "and nothing outside it";
        long label = 0;
        for (int y = B - 16; y <= B - 2; ++y)
            for (int x = (L + R) / 2 - 60; x <= (L + R) / 2 + 80; ++x)
                if (Dark(at(x, y))) ++label;
        EXPECT_GT(label, 20) << "the name and scale labels over the picture";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// File > Print Window with a rendered view: a PDF the outside readers accept, showing the view
// as its picture with its labels over it.
TEST_F(AuxViewApp, PrintWindowPrintsARenderedViewAsItsPicture) {
    // Without a renderer the print cannot render the view afresh: it prints the picture held.
    setenv("QM_POVRAY", (root + "missing/povray").c_str(), 1);
    const std::string pdf = root + "docs/rendered.pdf";
    onStarted = [] { VIEW_InstallServices(); };
    SYS_ResetPrinting();
    SysPrintDestination file;
    file.pdfPath = pdf;
    SYS_SetPrintDestination(file);
    SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    PrnWindowLayout layout;
    short frame[4] = {};
    Step([&] {
        MakeDrawing();
        AuxViewClass* view = MakeRendered(FirstView());
        // The frame's window coordinates are refreshed before they are copied out. The checks
        // after Run() use the copy, not the view itself.
        AUXVIEW_UpdateWindowFrame(view);
        ViewClass* own = view->OwnView();
        frame[0] = own->SMinX, frame[1] = own->SMinY, frame[2] = own->SMaxX, frame[3] = own->SMaxY;
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(globals->m_curWindow, &w, &h);
        const int dots = 600;
        layout = SYS_PrnWindowLayout(w, h, (612 - 36) * dots / 72, (792 - 36) * dots / 72);
        menuBar->Action(129, kPrintWindowRow);
        Quit();
    });
    // The result is held back so that the environment variable is removed first; an ASSERT on
    // Run() itself could leave the test with the variable still set for the tests after it.
    const int ran = Run();
    unsetenv("QM_POVRAY");
    ASSERT_EQ(ran, 0);
    SYS_PrintDialogResponder() = {};
    SYS_ResetPrinting();
    if (pdftest::Have("qpdf")) {
        auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
        EXPECT_EQ(rc, 0) << out;
    }
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 2, &page, 0));
    EXPECT_EQ(page.pages, 1);
    ASSERT_GE(layout.k, 1);
    const double dot = 72.0 / 600, margin = 18;
    auto X = [&](double wx) { return margin + (layout.x0 + (wx + 0.5) * layout.k) * dot; };
    auto Y = [&](double wy) { return margin + (layout.y0 + (wy + 0.5) * layout.k) * dot; };
    // Turns page points into pixels of the rendered page by its scale. A place off the page reads
    // as white and so counts as neither picture nor ink.
    auto pixel = [&](double x, double y) {
        const int px = int(std::lround(x * page.scale)), py = int(std::lround(y * page.scale));
        return px >= 0 && py >= 0 && px < page.width && py < page.height
                   ? page.pixels[size_t(py) * page.width + px]
                   : 0xFFFFFFu;
    };
    const double L = frame[0], T = frame[1], R = frame[2], B = frame[3];
    for (double t : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(t);
        // The probes lie 40% of the way down the frame, well clear of the labels at its bottom.
        EXPECT_TRUE(PictureGrey(pixel(X(L + (R - L) * t), Y(T + (B - T) * 0.4))))
            << "the picture inside the frame";
    }
    EXPECT_FALSE(page.InkNear(X(L - 30), Y((T + B) / 2), 2)) << "nothing left of the frame";
    long label = 0;
    for (double y = B - 16; y <= B - 2; y += 1)
        for (double x = (L + R) / 2 - 60; x <= (L + R) / 2 + 80; x += 1)
            if (Dark(pixel(X(x), Y(y)))) ++label;
    EXPECT_GT(label, 10) << "the name and scale labels";
}

// A block made with the block tool, its Front view at half scale, and the block's length typed
// in its quick bar: the view follows with as many lines, the rectangle 3 by 0.5.
class AuxViewBlockApp : public SolidToolsApp {};

TEST_F(AuxViewBlockApp, ABlockLengthTypedInItsQuickBarStretchesTheViewsRectangle) {
    AuxViewClass* view = nullptr;
    SolidClass* block = nullptr;
    Step([] {
        FreeSnapping();
        STORE_Families().solids.LastBlockSelect = 0;
    });
    // The block is made through the tool itself: choose it, click a place, type length, width and
    // height, and leave. It therefore stands wherever the click fell, so the checks below compare
    // sizes and not positions.
    Choose(primitives_popup, 0, 2);
    ClickLocal(300, 300);
    TypeFields(3, {"4", "2", "1"});
    Escape();
    // The sheet's rectangle of the view's lines: its width and height.
    auto box = [&](double* w, double* h) {
        // The lambda captures view by reference, because the view is made only in the later step.
        // On a failed ASSERT it returns early and leaves the caller's width and height at the 0
        // they started with.
        Matrix4 m;
        ASSERT_TRUE(AUXVIEW_ModelToSheet(view, &m));
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        // The limits start inside out, so the first point sets all four. With no lines at all the
        // width would come out as -2e9, which fails the comparison.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (long i = 0; i < lines.Qty(); ++i) {
            auto* e = static_cast<EntData*>(lines.Data(i));
            if (e->m_flags.deleted) continue;
            for (int32_t k = 0; k < e->NumDefPts; ++k) {
                const Pt3D p = e->m_pts[k] * m;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
        }
        *w = x1 - x0, *h = y1 - y0;
    };
    long before = 0;
    std::set<long> ids;
    Step([&] {
        std::vector<SolidClass*> blocks = Live(120);
        ASSERT_EQ(blocks.size(), 1u);
        block = blocks[0];
        const short cx = short((curDrawView->SMinX + curDrawView->SMaxX) / 2);
        const short cy = short((curDrawView->SMinY + curDrawView->SMaxY) / 2);
        Pt3D corners[2] = {Model(short(cx - 120), short(cy - 70)),
                           Model(short(cx + 120), short(cy + 70))};
        corners[0].z = corners[1].z = 0;
        view = new AuxViewClass(curDrawView, corners, 1.0);
        view->m_flags.SetSubType(kAuxViewModelToSheet);
        view->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        AuxViewData& d = view->Data();
        d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
        d.wireframeMode = 20;
        d.shadedMode = 0;
        view->Scale(0.5);
        thelist->Insert(view);
        LINK_AddPCLink(block, view, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(view->Regen(), 1);
        double w = 0, h = 0;
        box(&w, &h);
        EXPECT_NEAR(w, 2, 1e-6);
        EXPECT_NEAR(h, 0.5, 1e-6);
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        before = lines.Qty();
        EXPECT_EQ(before, 4);
        // The entity ids are noted as a set, so that the later comparison does not depend on the
        // order in which the lines are linked.
        for (long i = 0; i < lines.Qty(); ++i)
            ids.insert(static_cast<EntData*>(lines.Data(i))->m_flags.entityId);

        // The selected block's quick bar: length, width, height.
        gSelect->SelectOne(block, 1, 1, 1);
        // The bar is first activated with no entity and then filled for the block. Field 0 reading
        // 4 confirms that it shows this block's length before anything is typed.
        QBAR_Activate(nullptr, 1);
        SOLIDUIO_Quickbar(block);
        ASSERT_TRUE(gQBar->active);
        EXPECT_NEAR(gQBar->values[0], 4, 1e-12) << "the length field";
    });
    // Only field 0 is retyped. The length of 6 must give 6 * 0.5 = 3 across the sheet, while the
    // height stays at 0.5.
    TypeFieldsAt({{0, "6"}});
    Step([&] {
        ASSERT_EQ(Live(120).size(), 1u) << "the block changed, no second one";
        // The comparison is exact: 6 has an exact double value and the typed length must arrive
        // without any unit scaling.
        ASSERT_EQ(block->data.D1, 6.0);
        double w = 0, h = 0;
        // This step does not call Regen on the view. The new width can be there only because
        // editing the block also regenerated the view linked to it.
        box(&w, &h);
        EXPECT_NEAR(w, 3, 1e-6) << "the view followed its block";
        EXPECT_NEAR(h, 0.5, 1e-6);
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        EXPECT_EQ(lines.Qty(), before) << "as many lines, replaced not added";
        std::set<long> now;
        for (long i = 0; i < lines.Qty(); ++i)
            now.insert(static_cast<EntData*>(lines.Data(i))->m_flags.entityId);
        // The count alone would also match if the old lines had been deleted and four new ones
        // made. Equal ids show that each line was matched to its old one and updated.
        EXPECT_EQ(now, ids) << "the matched lines keep their ids";

        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
