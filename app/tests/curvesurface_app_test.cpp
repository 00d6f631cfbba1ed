// The curve tools on modeler surfaces in the running application, driven by clicks at the event
// seam: Simple Trim splits a picked sheet along a selected line and keeps the pieces away from
// the pick, Offset carries a picked edge across its sheet, and Explode copies a silhouette line;
// one undo takes each back.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/topology.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/layers.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "tools/curves/curvetools.h"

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
        s->DrawAllWindows(kDrawNormal);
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
        line->DrawAllWindows(kDrawNormal);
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
        EXPECT_EQ(Entities(), before + 2) << "the piece under the pick stays, set aside";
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

TEST_F(CurveSurfaceApp, OffsetCarriesAPickedSheetEdgeAcrossTheSheetInOneUndoStep) {
    double lowY = 0, step = 0, lowX = 0, highX = 0;
    PickTool(11);
    Step([&] {
        ASSERT_EQ(globals->m_menuItem, 11);
        ASSERT_NE(off_popup, nullptr);
        Sheet(60, 100, 360, 250);
        lowY = Model(200, 250).y;
        lowX = Model(60, 250).x;
        highX = Model(360, 250).x;
        step = (Model(200, 250) - Model(200, 230)).length();
        Cur0ffset = step;
        ClickLocal(200, 250); // the sheet's lower edge
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u) << "the question whether to offset within the surface";
        EXPECT_EQ(boxes[0].text, "Offset the curve within the surface?");
        std::vector<CurveClass*> made;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->ClassType() == ENT_CLASS_CURVE)
                made.push_back(static_cast<CurveClass*>(d));
        ASSERT_EQ(made.size(), 1u);
        for (double t : {0.0, 0.5, 1.0}) {
            Pt3D p;
            made[0]->CalcOnePoint(1, t, &p, nullptr);
            EXPECT_NEAR(p.y, lowY + step, 1e-3 * step) << "inside the sheet, at t = " << t;
            EXPECT_GE(p.x, lowX - 1e-3 * step);
            EXPECT_LE(p.x, highX + 1e-3 * step);
        }
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        long curves = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->ClassType() == ENT_CLASS_CURVE)
                ++curves;
        EXPECT_EQ(curves, 0) << "one undo takes the offset back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CurveSurfaceApp, ExplodeCopiesAPickedSilhouetteOfASurfaceOntoTheWorkLayer) {
    ASurfClass* tube = nullptr;
    PickTool(11);
    Step([&] {
        ASSERT_NE(off_popup, nullptr);
        off_popup->SetCurSel(1);
        // The side of a cylinder lying along x; seen from above its silhouettes are the two
        // long sides.
        const Pt3D a = Model(80, 175), b = Model(340, 175);
        const double r = (Model(200, 175) - Model(200, 125)).length();
        BODY* cylinder = nullptr;
        ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(a.x, a.y, 0), SPAposition(b.x, b.y, 0), r,
                                            r, r, nullptr, cylinder)
                        .ok());
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(cylinder, faces).ok());
        FACE* side[1] = {static_cast<FACE*>(faces[0])};
        BODY* sheet = nullptr;
        ASSERT_TRUE(api_sheet_from_ff(1, side, sheet).ok());
        api_del_entity(cylinder);
        tube = new ASurfClass();
        GEI_AssignBody(tube, sheet, 0);
        thelist->Insert(tube);
        tube->DrawAllWindows(kDrawNormal);
    });
    // Choosing the tool again runs the palette's current option, Explode.
    PickTool(11);
    Step([&] {
        ASSERT_FALSE(tube->m_silCurves.empty()) << "the view shows its silhouettes";
        ClickLocal(150, 125); // on the upper silhouette, away from the iso lines and ends
    });
    Step([&] {
        std::vector<CurveClass*> made;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->ClassType() == ENT_CLASS_CURVE)
                made.push_back(static_cast<CurveClass*>(d));
        ASSERT_EQ(made.size(), 1u);
        const double y = Model(150, 125).y;
        Pt3D a, b;
        made[0]->CalcOnePoint(1, 0, &a, nullptr);
        made[0]->CalcOnePoint(1, 1, &b, nullptr);
        const double unit = (Model(0, 0) - Model(0, 1)).length();
        EXPECT_NEAR(a.y, y, 0.5 * unit);
        EXPECT_NEAR(b.y, y, 0.5 * unit);
        EXPECT_GT(std::fabs(b.x - a.x), 200 * unit) << "the whole silhouette";
        EXPECT_EQ(made[0]->m_flags.layerId, layerlist->GetWork());
        EXPECT_EQ(made[0]->m_flags.selected, 1) << "the new curve stays selected";
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        long curves = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data();
                d && !d->m_flags.deleted && d->ClassType() == ENT_CLASS_CURVE)
                ++curves;
        EXPECT_EQ(curves, 0) << "one undo takes the curve back";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
