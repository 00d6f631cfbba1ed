#pragma once
// The running application with the Edit Object palette: its fields read and typed into, its
// tabs, its Apply and the Window menu item that opens it, for the solid feature pages' tests.

#include "app/tests/solidtools_app.h"

#include "foundation/kernel/kernapi.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"

#include "foundation/textformat/strformat.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditptlist.h"
#include "interaction/dialogs/enteditsolid.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/solids/blendsolid.h"
#include "model/solids/hole.h"
#include "model/solids/pyramid.h"
#include "model/solids/slab.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_data.h"
#include "model/solids/sphere.h"
#include "model/solids/tapersolid.h"
#include "model/solids/torus.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_screenshot.h"

#include <cstring>
#include <numbers>

#include <algorithm>
#include <cmath>

namespace solidpages_app {

constexpr double kPi = std::numbers::pi;

// The edge of the solid's body whose chord has its middle at (x, y, z).
inline EDGE* EdgeAt(EntData* solid, double x, double y, double z) {
    auto* b = static_cast<BODY*>(GEI_GetEntity(solid));
    if (!b) return nullptr;
    for (ENTITY* e : gei_test::Edges(b)) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos(), t = edge->end_pos();
        SPAposition m((s.x() + t.x()) / 2, (s.y() + t.y()) / 2, (s.z() + t.z()) / 2);
        if (b->transform()) m = m * *b->transform();
        if (std::fabs(m.x() - x) + std::fabs(m.y() - y) + std::fabs(m.z() - z) < 1e-6) return edge;
    }
    return nullptr;
}

// The id of the face of the solid's body whose box centre is (x, y, z); -1 when none.
inline long FaceIdAt(EntData* solid, double x, double y, double z) {
    auto* b = static_cast<BODY*>(GEI_GetEntity(solid));
    if (!b) return -1;
    for (ENTITY* f : gei_test::Faces(b)) {
        SPAbox box;
        if (!api_get_entity_box(f, box).ok()) continue;
        const SPAposition m = box.mid();
        if (std::fabs(m.x() - x) + std::fabs(m.y() - y) + std::fabs(m.z() - z) < 1e-6)
            return GEI_GetId(f);
    }
    return -1;
}

class SolidPagesApp : public SolidToolsApp {
protected:
    static kvoEntEditDlgC* Palette() { return pTheEntEditDlg; }
    static std::string Text(unsigned id) {
        char text[128] = {};
        if (pTheEntEditDlg) pTheEntEditDlg->GetControlText(id, text, sizeof text);
        return text;
    }
    // The number a field shows; NaN for an empty or unreadable one.
    static double Num(unsigned id) {
        const std::string t = Text(id);
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        return t.empty() || (end && *end) ? std::nan("") : v;
    }
    // The leading number of a field's text (an angle shows its degree sign); NaN when none.
    static double Lead(unsigned id) {
        const std::string t = Text(id);
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        return end == t.c_str() ? std::nan("") : v;
    }
    static std::vector<unsigned> TabIds() {
        std::vector<unsigned> out;
        if (pTheEntEditDlg)
            for (kvoEntEditCtlPage* p : pTheEntEditDlg->TabPages())
                out.push_back(p->GetId());
        return out;
    }
    static bool HasTab(unsigned id) {
        const std::vector<unsigned> tabs = TabIds();
        return std::find(tabs.begin(), tabs.end(), id) != tabs.end();
    }
    // A click on a control of the palette, posted at once.
    void PostClickOn(unsigned id) {
        ASSERT_NE(Palette(), nullptr);
        kvoControl* c = Palette()->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // The field emptied, clicked and typed into, as a person replaces its text.
    void PostTyping(unsigned id, const std::string& text) {
        if (kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr) c->SetText("");
        PostClickOn(id);
        for (char ch : text) {
            const unsigned char k = static_cast<unsigned char>(ch);
            script.PostKeyDown(k, 0);
            script.PostKeyUp(k, 0);
        }
    }
    void Apply() {
        Step([this] { PostClickOn(kvoIdApply); });
    }
    // Window > Edit Object, by its place in the menu.
    void WindowItem18() {
        Step([this] {
            kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kWindowMenu) * 256 + 18u);
            ASSERT_NE(it, nullptr);
            ASSERT_NE(it->Menu(), nullptr);
            PickFromMenu(script, kWindowMenu, short(it->Menu()->IndexOf(it)));
        });
    }
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 1);
        ENTEDIT_Update(0);
    }
    // e put into the drawing as one command of its own, drawn.
    template <class T> static T* Made(T* e) {
        undo->InitList("Draw", 1);
        thelist->Insert(e);
        EXPECT_EQ(e->Regen(), 1);
        e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
        e->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        return e;
    }
    // The live solids but the parts' history containers.
    static std::vector<SolidClass*> AllSolids() {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype != kSolidHistory)
                out.push_back(s);
        return out;
    }
    static void ExpectRelNear(double got, double want, double rel = 1e-6) {
        EXPECT_NEAR(got, want, rel * std::fabs(want)) << "want " << want;
    }
    // The palette as the screen shows it.
    void ExpectPaletteLooksLike(const std::string& name) {
        const std::string path = root + "palette.png";
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        ASSERT_TRUE(SYS_WriteScreenshot(path.c_str()) &&
                    SYS_ReadPNG(path.c_str(), &screen, &sw, &sh));
        kvoRect r;
        ASSERT_TRUE(Palette()->GetBounds(r, 0));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        ExpectGoldenImage(out, r.right - r.left, r.bottom - r.top, name);
    }
    static bool Enabled(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return r && r->nativeActive;
    }
    static bool Shown(unsigned id) {
        kvoControl* c = Palette() ? Palette()->FindCtl(id) : nullptr;
        return c && c->IsVisible();
    }
    size_t Alerts(unsigned message) const {
        const std::string text = SS_Text(message);
        return size_t(std::count_if(boxes.begin(), boxes.end(),
                                    [&](const AnsweredBox& b) { return b.text == text; }));
    }
};

} // namespace solidpages_app
