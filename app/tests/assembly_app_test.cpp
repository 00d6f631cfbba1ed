// The assembly tools in the running application: face picks at the platform's event seam make
// mate and insert constraint solids (or, with Alt held, move an instance once), the offset typed
// into the quick bar reaches the constraint in inches, and Ctrl+Z takes a constraint back.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/toolstore/families.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_face_queries.h"
#include "model/preferences/prefs.h"
#include "model/solids/assembly.h"
#include "model/solids/primitives.h"
#include "model/solids/solidu_data.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_windows.h"
#include "tools/solids/assemblyuio.h"

#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using solidu::Dot;

class AssemblyApp : public RunningApp {
protected:
    // The fixed block 2 x 2 x 2 on the origin and the moving block 1 x 2 x 3 on (5, 0, 0), in
    // an isometric view that shows both.
    void TwoBlocks() {
        Step([this] {
            fixed = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
            moving = new BlockClass(Pt3D(5, 0, 0), 1, 2, 3);
            thelist->Insert(fixed);
            thelist->Insert(moving);
            VIEW_SetCurview(1, 7, nullptr);
            // A click on a face takes the nearest face the ray meets, without the pick list.
            prefs->m_select->m_ambPopup = 0;
            STORE_Families().solids.gAssemblyOffset =
                0; // as a new session starts, whatever an earlier test typed
            curDrawView->UpdateExtents(Pt3D(-4, -4, -4), Pt3D(8, 8, 8));
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    // The palette's option, chosen by a click on its button.
    void ChooseTool(short option) {
        Step([this, option] {
            ASSERT_NE(ASpopup, nullptr);
            POPUP_Display(201, 600, 200, 1);
            script.PostMouseDown(600 + 15, short(200 + option * 24 + 12));
            script.PostMouseUp(600 + 15, short(200 + option * 24 + 12));
        });
    }
    // Clicks on the model points, with modifiers, in one step: the scripted source runs dry
    // between steps, and a dry source ends a pick with nothing, as a tool's loop starts over.
    void ClickAt(std::vector<Pt3D> points, unsigned short mods = 0) {
        Step([this, points, mods] {
            for (Pt3D const& p : points) {
                short x = 0, y = 0;
                curDrawView->ModToWin(p, &x, &y);
                SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
                script.PostMove(x, y, mods);
                script.PostMouseDown(x, y, mods);
                script.PostMouseUp(x, y, mods);
            }
        });
    }
    // The offset typed into the quick bar's field and Return.
    void TypeOffset(const std::string& text) {
        Step([this, text] {
            ASSERT_TRUE(gQBar && gQBar->active);
            SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(box && status);
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            SYS_SetEditBox(gQBar->edits[0], "", 10500);
            for (unsigned char c : text + "\r") {
                script.PostKeyDown(c, c == '\r' ? 36 : 0);
                script.PostKeyUp(c, c == '\r' ? 36 : 0);
            }
        });
    }
    static std::vector<SolidClass*> Live(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype == subtype)
                out.push_back(s);
        return out;
    }
    static long FaceFacing(SolidClass* s, Pt3D n) {
        std::vector<long> ids;
        long count = 0;
        GEI_GetFaceType(s, -1, nullptr, nullptr, nullptr, nullptr, &count);
        for (long id = 1; id < 100000 && long(ids.size()) < count; ++id) {
            Pt3D p, normal;
            if (!GEI_SolidPtNorm(s, id, 1000.5, 1000.5, &p, &normal)) continue;
            ids.push_back(id);
            if (Dot(normal, n) > 0.999999) return id;
        }
        return -1;
    }

    SolidClass* fixed = nullptr;
    SolidClass* moving = nullptr;
};

TEST_F(AssemblyApp, AMateWithAnOffsetTypedInMillimetresLaysTheFaceOnTheFixedFace) {
    TwoBlocks();
    Step([] { prefs->m_units->m_unitType = 4; });
    ChooseTool(1);
    Step([] { EXPECT_EQ(globals->m_menuId, 201); });
    TypeOffset("25.4");
    Step([] {
        EXPECT_NEAR(STORE_Families().solids.gAssemblyOffset, 1.0, 1e-12)
            << "the quick bar hands inches over";
    });
    ClickAt({Pt3D(5, 0, 3), Pt3D(0, 0, 2)}); // the moving block's top, then the fixed block's
    Step([this] {
        const std::vector<SolidClass*> made = Live(45);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* a = made[0];
        EXPECT_EQ(a->data.S1, 1);
        EXPECT_NEAR(a->data.D1, 1.0, 1e-12);
        Pt3D pA, nA, pB, nB;
        ASSERT_EQ(GEI_SolidPtNorm(a, a->data.RefId1, a->data.D2, a->data.D3, &pA, &nA), 1);
        ASSERT_EQ(GEI_SolidPtNorm(fixed, a->data.RefId2, a->data.D4, a->data.D5, &pB, &nB), 1);
        EXPECT_NEAR(Dot(nA, nB), -1.0, 1e-9);
        EXPECT_NEAR(Dot(pA - pB, nB), 1.0, 1e-9);
        EXPECT_EQ(moving->m_flags.membership, 1) << "the moving solid is part of the assembly";
        EXPECT_EQ(QBAR_ModifyEnt(1), a) << "the quick bar edits the new constraint";
    });
    // A new offset edits the constraint.
    TypeOffset("12.7");
    Step([this] {
        const std::vector<SolidClass*> made = Live(45);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->data.D1, 0.5, 1e-12);
        Pt3D pA, nA;
        GEI_SolidPtNorm(made[0], made[0]->data.RefId1, made[0]->data.D2, made[0]->data.D3, &pA,
                        &nA);
        EXPECT_NEAR(pA.z, 2.5, 1e-9);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([this] {
        const std::vector<SolidClass*> made = Live(45);
        ASSERT_EQ(made.size(), 1u) << "the offset edit was one command";
        EXPECT_NEAR(made[0]->data.D1, 1.0, 1e-12);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([this] {
        EXPECT_TRUE(Live(45).empty()) << "Ctrl+Z took the mate back";
        EXPECT_EQ(moving->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AssemblyApp, WithAltHeldTheMateMovesAnInstanceAndMakesNoAssemblySolid) {
    TwoBlocks();
    ChooseTool(1);
    ClickAt({Pt3D(5, 0, 3), Pt3D(0, 0, 2)}, kModOption);
    Step([this] {
        EXPECT_TRUE(Live(45).empty());
        const std::vector<SolidClass*> instances = Live(220);
        ASSERT_EQ(instances.size(), 1u);
        SolidClass* moved = instances[0];
        const long top = FaceFacing(moving, Pt3D(0, 0, 1));
        Pt3D p, n;
        ASSERT_EQ(GEI_SolidPtNorm(moved, top, 1000.5, 1000.5, &p, &n), 1);
        EXPECT_NEAR(n.z, -1.0, 1e-9);
        EXPECT_NEAR(p.z, 2.0, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AssemblyApp, AnInsertWhoseFirstFaceIsAPlaneIsDroppedWithoutAnUndoCommand) {
    TwoBlocks();
    long commands = 0;
    Step([&] { commands = undo ? undo->UndoCount() : 0; });
    ChooseTool(3);
    ClickAt({Pt3D(5, 0, 3)}); // a plane where a cylinder belongs: passes the first check
    Step([this] {
        // The fixed solid's cylinder is asked for: a cylinder beside the blocks.
        auto* post = new CylinderClass(Pt3D(0, 5, 0), 1, 1, 2);
        thelist->Insert(post);
        post->DrawAllWindows(kDrawNormal);
    });
    // The cylinder's side, the moving block's top again (its planar face), the cylinder's top.
    ClickAt({Pt3D(1, 5, 1), Pt3D(5, 0, 3), Pt3D(0, 5, 2)});
    Step([&] {
        EXPECT_TRUE(Live(45).empty()) << "the insert could not align a plane with a cylinder";
        EXPECT_EQ(undo->UndoCount(), commands) << "no undo command for the dropped insert";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AssemblyApp, AnOffsetTypedInMillimetresReachesTheConstraintInInches) {
    TwoBlocks();
    AssemblyClass* a = nullptr;
    Step([&] {
        prefs->m_units->m_unitType = 4;
        a = new AssemblyClass;
        a->SetAsmType(1);
        a->SetFromFace(FaceFacing(moving, Pt3D(0, 0, -1)), 1000.5, 1000.5);
        a->SetToFace(FaceFacing(fixed, Pt3D(0, 0, 1)), 1000.5, 1000.5);
        thelist->Insert(a);
        LINK_AddPCLink(moving, a, LINK_ASSEMBLY, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(fixed, a, LINK_ASSEMBLY, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(a->Regen(), 1);
        QBAR_Hilite(a);
        OffsetLoadQB();
    });
    TypeOffset("25.4");
    Step([&] {
        EXPECT_NEAR(STORE_Families().solids.gAssemblyOffset, 1.0, 1e-12);
        EXPECT_NEAR(a->GetOffset(), 1.0, 1e-12) << "the quick bar's entity took the offset";
        Pt3D p, n;
        ASSERT_EQ(GEI_SolidPtNorm(a, a->data.RefId1, 1000.5, 1000.5, &p, &n), 1);
        EXPECT_NEAR(p.z, 3.0, 1e-9) << "one inch above the fixed top";
        QBAR_Activate(nullptr, 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
