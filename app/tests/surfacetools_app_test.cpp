// The surface tools in the running application: palette picks run their families, the
// primitives are made by clicks and typed values, each one undo command, and they survive
// saving and reopening.
#include "app/tests/running_app.h"

#include "modeling/acis/gei_measure.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/native_save.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/linkuio.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/cad_entities/surfaces/surfmenus.h"
#include "modeling/cad_entities/surfaces/surfprim_uio.h"
#include "modeling/cad_entities/surfaces/surfuio_create.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_header.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/entsel.h"
#include "modeling/misc/inst/inst.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; spline geometry of bodies taken back is left out as the solid tools'
// tests do.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

// What a drawing holds, as the checks after save and reopen, undo and redo compare it.
struct Census {
    long curves = 0, surfaces = 0, instances = 0, groups = 0;
    double area = 0;
    bool operator==(Census const& o) const {
        return curves == o.curves && surfaces == o.surfaces && instances == o.instances &&
               groups == o.groups && std::fabs(area - o.area) <= 1e-6 * (1 + std::fabs(area));
    }
};
std::ostream& operator<<(std::ostream& os, Census const& c) {
    return os << c.curves << " curves, " << c.surfaces << " surfaces, " << c.instances
              << " instances, " << c.groups << " groups, area " << c.area;
}

class SurfaceToolsApp : public RunningApp {
protected:
    static Census Count() {
        Census c;
        if (!thelist) return c;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            if (e->ClassType() == ENT_CLASS_CURVE) ++c.curves;
            if (e->m_flags.type == ENT_GROUP) ++c.groups;
            ASurfClass* s = ASURF_Cast(e);
            if (!s) continue;
            if (INST_IsInstance(s)) {
                ++c.instances;
                continue;
            }
            ++c.surfaces;
            double a = 0;
            if (!s->m_body) s->Regen();
            if (GEI_SurfaceArea(s, &a)) c.area += a;
        }
        return c;
    }
    void ClickLocal(short x, short y) { ClickLocal({{x, y}}); }
    void ClickLocal(std::vector<std::pair<short, short>> points) {
        Step([this, points] {
            for (auto [x, y] : points) {
                short gx = x, gy = y;
                SYS_LocalToGlobal(CurrentId(), &gx, &gy);
                script.PostMove(gx, gy);
                script.PostMouseDown(gx, gy);
                script.PostMouseUp(gx, gy);
            }
        });
    }
    void Escape() {
        Step([this] {
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    void NoSnaps() {
        Step([] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
        });
    }
    // Undoing every command empties the drawing, redoing them all gives it back; saving it and
    // reading it into a window of its own gives the same drawing again.
    void CheckUndoRedoAndReopen(std::string const& name, Census base = {}) {
        Step([this, name, base] {
            const Census made = Count();
            long commands = 0;
            while (undo && !undo->UndoStackIsEmpty()) {
                UNDO_UndoCmd(0);
                ++commands;
            }
            EXPECT_EQ(Count(), base) << "all undone";
            while (commands-- > 0)
                UNDO_RedoCmd(0);
            EXPECT_EQ(Count(), made) << "all redone";

            const std::string path = root + "docs/" + name;
            ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
            WINDOW_SetFileChanged(0);
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            double version = FILEIO_PROGRAM_VERSION;
            FileNameSpec spec(path.c_str());
            spec.stream = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
            ASSERT_NE(spec.stream, 0);
            FileFlags flags;
            ASSERT_EQ(readdatabase(spec, 2, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
                << NATIVE_LastReadReport();
            EXPECT_EQ(Count(), made) << "read back";
            WINDOW_SetFileChanged(0);
        });
    }
    // The child palette's item, then the surface palette's button of that family.
    void Choose(short family, short item) {
        Step([this, family, item] {
            ASSERT_NE(surface_popup, nullptr);
            const short child = surface_popup->GetChildID(family);
            ASSERT_GE(child, 0);
            POPUP_SetCurOption(child, item);
            POPUP_Display(120, 600, 200, 1);
            short x = 0, y = 0;
            surface_popup->GetItemPos(family, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
    }
};

TEST_F(SurfaceToolsApp, APalettePickRunsItsFamilyAndTool) {
    struct Case {
        short family, item;
    };
    for (Case const& c : {Case{3, 6}, Case{4, 1}, Case{0, 3}}) {
        Choose(c.family, c.item);
        Step([c] {
            SCOPED_TRACE(c.family);
            ASSERT_TRUE(globals);
            EXPECT_EQ(globals->m_menuId, 120);
            EXPECT_EQ(globals->m_menuItem, c.family);
            EXPECT_EQ(SURF_CurrentOption(surface_popup), c.family);
            PopUpClass* child = nullptr;
            ASSERT_TRUE(POPUP_GetPopup(surface_popup->GetChildID(c.family), &child));
            EXPECT_EQ(SURF_CurrentOption(child), c.item);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceToolsApp, TwoClicksMakeACylinderOfSurfacesAfterTheBlockToolGaveWay) {
    NoSnaps();
    Choose(0, 2);
    Step([] {
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->fieldCount, 8) << "the block's fields";
    });
    // Picking the cylinder while the block tool waits for points runs the cylinder tool.
    Choose(0, 3);
    Step([] {
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->fieldCount, 7) << "the cylinder's fields";
    });
    ClickLocal(300, 300);
    ClickLocal(300, 200);
    Step([this] {
        const Census c = Count();
        EXPECT_EQ(c.curves, 2);
        EXPECT_EQ(c.surfaces, 3);
        EXPECT_EQ(c.instances, 3);
        EXPECT_EQ(c.groups, 1);
        EntData* group = SURFPRIM_LastMade();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_flags.type, ENT_GROUP);
        EXPECT_EQ(QBAR_ModifyEnt(1), group);
        ASSERT_TRUE(undo && undo->TopUndoCmd());
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(3709));
        EXPECT_EQ(undo->UndoCount(), 1);
    });
    Escape();
    CheckUndoRedoAndReopen("cylinder.vq3");
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceToolsApp, ARuledSurfaceFromTwoPickedLinesFollowsAMovedLine) {
    NoSnaps();
    // Two lines across the window, the second higher up.
    Step([] {
        Pt3D a, b, c, d;
        curview->WinToMod(short(150), short(300), &a.x, &a.y, &a.z);
        curview->WinToMod(short(350), short(300), &b.x, &b.y, &b.z);
        curview->WinToMod(short(150), short(150), &c.x, &c.y, &c.z);
        curview->WinToMod(short(350), short(150), &d.x, &d.y, &d.z);
        for (auto [p, q] : {std::pair{a, b}, std::pair{c, d}}) {
            auto* line = new LineClass(p, q);
            thelist->Insert(line);
            line->Regen();
            line->DrawAllWindows(1);
        }
        ENTLIST_UpdateWindowExtents(1);
    });
    Choose(1, 0);
    // Both picks in one go: a selection that runs out of events ends as it stands.
    ClickLocal({{250, 300}, {250, 150}});
    Step([this] {
        const Census c = Count();
        ASSERT_EQ(c.surfaces, 1);
        ASurfClass* ruled = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* s = ASURF_Cast(el->Data())) ruled = s;
        ASSERT_NE(ruled, nullptr);
        EXPECT_EQ(ruled->m_flags.subtype, 11);
        EXPECT_EQ(LINK_CountLinks(ruled, LINK_DIR_PARENT, LINK_RULED_SURF), 2);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(4709));
        // Moving the upper line away from the other stretches the surface.
        EntData* upper = nullptr;
        LINK_GetPLink(ruled->m_links, LINK_RULED_SURF, 2, &upper);
        ASSERT_NE(upper, nullptr);
        const double before = c.area;
        Matrix4 away;
        away.translate(0, 0, 5);
        upper->Modify(0, away, nullptr);
        LINK_SetRegenDue(0, upper);
        LINKUIO_RegenAll(0);
        EXPECT_GT(Count().area, before * 1.2);
    });
    Escape();
    // The lines were drawn outside the undo history.
    Census lines;
    lines.curves = 2;
    CheckUndoRedoAndReopen("ruled.vq3", lines);
    EXPECT_EQ(Run(), 0);
}

} // namespace
