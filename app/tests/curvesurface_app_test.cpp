// The curve tools on modeler surfaces in the running application, driven by clicks at the event
// seam: Simple Trim splits a picked sheet along a selected line and keeps the pieces away from
// the pick, one undo bringing the sheet back.
#include "app/tests/running_app.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/acis/kernel/api_project.h"
#include "modeling/acis/kernel/topology.h"
#include "modeling/cad_entities/curves/curvetools.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class CurveSurfaceApp : public RunningApp {
protected:
    // A click at a local pixel of the drawing window.
    void ClickLocal(short x, short y, unsigned short mods = 0) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    static Pt3D Model(short x, short y) {
        Pt3D p;
        curview->WinToMod(x, y, &p.x, &p.y, &p.z);
        return p;
    }
    // The tools palette's button of item n.
    void PickTool(short item) {
        Step([this, item] {
            script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
        });
    }
    // A flat sheet over the window pixels x0..x1, y0..y1 in the work plane, drawn.
    static ASurfClass* Sheet(short x0, short y0, short x1, short y1) {
        const Pt3D a = Model(x0, y1), b = Model(x1, y0);
        FACE* face = nullptr;
        EXPECT_TRUE(api_face_plane(SPAposition(std::min(a.x, b.x), std::min(a.y, b.y), 0),
                                   std::fabs(b.x - a.x), std::fabs(b.y - a.y), nullptr, face)
                        .ok());
        BODY* body = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &face, body).ok());
        auto* s = new ASurfClass();
        GEI_AssignBody(s, body, 0);
        thelist->Insert(s);
        s->Regen();
        s->DrawAllWindows(1);
        return s;
    }
    // The live modeler surfaces that are not set aside.
    static std::vector<ASurfClass*> Shown() {
        std::vector<ASurfClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (ASurfClass* s = ASURF_Cast(e->Data());
                s && !s->m_flags.deleted && !s->m_flags.membership)
                out.push_back(s);
        return out;
    }
    static double Area(EntData* e) {
        double a = 0;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
};

TEST_F(CurveSurfaceApp, SimpleTrimSplitsAPickedSheetAlongASelectedLineInOneUndoStep) {
    ASurfClass* sheet = nullptr;
    double whole = 0, right = 0;
    long before = 0;
    Step([&] {
        // Face snapping on, so that a click inside the sheet picks it.
        SmartCursor->SetFilterOption(SNAP_FACE, 1, 0);
        sheet = Sheet(60, 100, 360, 250);
        whole = Area(sheet);
        // The line crosses the whole sheet at x = 260, two thirds of the way along.
        auto* line = new LineClass(Model(260, 60), Model(260, 290));
        thelist->Insert(line);
        line->Regen();
        line->DrawAllWindows(1);
        gSelect->SelectOne(line, 0, 1, 0);
        right = whole * 100.0 / 300.0;
        before = Entities();
    });
    PickTool(10);
    Step([&] {
        ASSERT_EQ(globals->m_menuItem, 10);
        ASSERT_NE(trim_popup, nullptr);
        short option = -1, sub = 0;
        trim_popup->GetCurOption(&option, &sub);
        EXPECT_EQ(option, 0) << "Simple Trim";
        ClickLocal(120, 175); // inside the sheet, left of the line
    });
    Step([&] {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.back().text);
        std::vector<ASurfClass*> left = Shown();
        ASSERT_EQ(left.size(), 1u) << "one piece stays: the one away from the pick";
        EXPECT_NE(left[0], sheet);
        EXPECT_NEAR(Area(left[0]), right, 1e-6 * whole);
        EXPECT_EQ(sheet->m_flags.membership, 1) << "the sheet is set aside";
        EXPECT_EQ(Entities(), before + 1) << "the piece under the pick is not kept anywhere";
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        std::vector<ASurfClass*> left = Shown();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], sheet) << "one undo brings the whole sheet back";
        EXPECT_NEAR(Area(sheet), whole, 1e-9 * whole);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
