#pragma once
// The running application set up for the surface tools: a child palette's item chosen with the
// surface palette's button, curves put into the drawing outside the undo history, the made
// surfaces and their areas read back, and the drawing compared after undoing and redoing
// everything and after saving and reopening it.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"

#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_measure.h"
#include "model/surfaces/ssurf.h"
#include "tools/surfaces/surfmenus.h"

#include <cmath>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

// What a drawing holds, as the checks after save and reopen, undo and redo compare it.
struct SurfCensus {
    long curves = 0, surfaces = 0, instances = 0, groups = 0, hidden = 0;
    double area = 0;
    bool operator==(SurfCensus const& o) const {
        return curves == o.curves && surfaces == o.surfaces && instances == o.instances &&
               groups == o.groups && hidden == o.hidden &&
               std::fabs(area - o.area) <= 1e-6 * (1 + std::fabs(area));
    }
};
inline std::ostream& operator<<(std::ostream& os, SurfCensus const& c) {
    return os << c.curves << " curves, " << c.surfaces << " surfaces (" << c.hidden << " hidden), "
              << c.instances << " instances, " << c.groups << " groups, area " << c.area;
}

class SurfToolsApp : public SolidToolsApp {
protected:
    using SolidToolsApp::Choose;

    // Item `item` of the surface palette's child `family`, then that family's button.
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
    // An entity put into the drawing outside the undo history, drawn.
    template <class T> static T* Put(T* e) {
        thelist->Insert(e);
        e->Regen();
        e->DrawAllWindows(kDrawNormal);
        return e;
    }
    // A flat sheet covering the corners (a cover of kind 14), its edges in the drawing; all
    // outside the undo history.
    static ASurfClass* Sheet(std::vector<Pt3D> const& c) {
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(14);
        for (size_t i = 0; i < c.size(); ++i) {
            auto* edge = Put(new LineClass(c[i], c[(i + 1) % c.size()]));
            LINK_AddPCLink(edge, s, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
        }
        EXPECT_TRUE(s->Regen());
        thelist->Insert(s);
        s->DrawAllWindows(kDrawNormal);
        return s;
    }
    // The same with half the box's size to spare on every side, so that clicks near its ends
    // land inside the window whatever its proportions.
    static void FitWide(Pt3D lo, Pt3D hi) {
        const Pt3D d(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
        Fit(Pt3D(lo.x - d.x / 2, lo.y - d.y / 2, lo.z - d.z / 2),
            Pt3D(hi.x + d.x / 2, hi.y + d.y / 2, hi.z + d.z / 2));
    }
    // The current view fitted around the box.
    static void Fit(Pt3D lo, Pt3D hi) {
        curDrawView->UpdateExtents(lo, hi);
        ENTLIST_UpdateWindowExtents(1);
    }
    // The live surfaces of a construction kind, in list order (instances left out).
    static std::vector<ASurfClass*> Made(unsigned char kind) {
        std::vector<ASurfClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (ASurfClass* s = ASURF_Cast(el->Data());
                s && !s->m_flags.deleted && !INST_IsInstance(s) && s->m_flags.subtype == kind)
                out.push_back(s);
        return out;
    }
    static double Area(ASurfClass* s) {
        double a = -1;
        if (s && !s->m_body) s->Regen();
        EXPECT_TRUE(s && GEI_SurfaceArea(s, &a)) << "no area";
        return a;
    }
    static SurfCensus Count() {
        SurfCensus c;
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
            if (s->m_flags.membership) {
                ++c.hidden;
                continue;
            }
            double a = 0;
            if (!s->m_body) s->Regen();
            if (GEI_SurfaceArea(s, &a)) c.area += a;
        }
        return c;
    }
    // Undoing every command gives the drawing as it was before (base), redoing them all gives
    // it back; saving it and reading it into a window of its own gives the same drawing again.
    void CheckUndoRedoAndReopen(std::string const& name, SurfCensus base = {}) {
        kept_.push_back(base);
        CheckUndoRedoAndReopen(name, &kept_.back());
    }
    // The same against a drawing counted by an earlier step.
    void CheckUndoRedoAndReopen(std::string const& name, SurfCensus const* before) {
        Step([this, name, before] {
            const SurfCensus base = *before;
            const SurfCensus made = Count();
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
            Reopen(path, 2);
            EXPECT_EQ(Count(), made) << "read back";
            WINDOW_SetFileChanged(0);
        });
    }
    // The drawing as it stands when the step runs, kept for a later comparison.
    void Remember(SurfCensus* into) {
        Step([into] { *into = Count(); });
    }
    using Typed = std::vector<std::pair<short, std::string>>;
    // Clicks at model points with shift held through all but the last (which ends the pick),
    // then the typed fields, all posted in one step.
    void ShiftClicks(std::vector<Pt3D> points, Typed typed = {}) {
        std::vector<Click> clicks;
        for (size_t i = 0; i < points.size(); ++i) {
            const Pt3D p = points[i];
            const bool last = i + 1 == points.size();
            clicks.push_back({[p] { return p; }, kModShift, last ? kNoMods : kModShift});
        }
        ClicksThenTyped(clicks, typed);
    }
    // Clicks at model points, then the typed fields, in one step: the tool makes its surface
    // and, still waiting, takes the typing into its bar.
    void ClicksThenTyped(std::vector<Pt3D> points, Typed typed = {}) {
        std::vector<Click> clicks;
        for (Pt3D const& p : points)
            clicks.push_back({[p] { return p; }});
        ClicksThenTyped(clicks, typed);
    }
    void Clicks(std::vector<Pt3D> points) { ClicksThenTyped(points); }
    void ClicksThenTyped(std::vector<Click> clicks, Typed typed) {
        Step([this, clicks, typed] {
            PostClicks(clicks);
            if (!typed.empty()) PostTyped(typed);
        });
    }
    // Typing into quick-bar fields as keys, posted at once after whatever the step posted
    // before (so that a tool still waiting after its pass takes them): each field clicked, its
    // text selected with Ctrl+A and typed over, then Return.
    void PostTyped(Typed const& fields) {
        ASSERT_TRUE(gQBar);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        for (auto const& [i, text] : fields) {
            SysTextBox* box = SYS_TextBox(gQBar->edits[i]);
            ASSERT_TRUE(box);
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            script.PostKeyDown('a', 0, kModCmd);
            script.PostKeyUp('a', 0, kModCmd);
            for (char ch : text) {
                script.PostKeyDown(static_cast<unsigned char>(ch), 0);
                script.PostKeyUp(static_cast<unsigned char>(ch), 0);
            }
        }
        script.PostKeyDown('\r', 36);
        script.PostKeyUp('\r', 36);
    }
    static constexpr unsigned short kNoMods = 0;
    static long Commands() { return undo ? undo->UndoCount() : 0; }

private:
    std::deque<SurfCensus> kept_;
};
