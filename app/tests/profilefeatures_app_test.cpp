// Profiles of the solid feature tools in the running application: a text thickened from the
// Utils palette into letters of its outline's area, and leaning lines added onto a block in one
// undo step with the faces it made selected.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/ssurf.h"
#include "platform/system/sys_fonts.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofiletools.h"

#include <cstring>
#include <set>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// No leak report here: telling Open CASCADE's lost spline geometry from ours needs the slow
// unwinder, which deadlocks with the GL driver's loader that these tests reach. The profile and
// text regeneration tests check the same operations for leaks.
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

class ProfileFeaturesApp : public SolidToolsApp {
protected:
    // "IO" two units high at the origin in the top plane, put into the drawing ready for picks;
    // the area of its outline's faces.
    static TextClass* AddText(double* area) {
        auto* text = new TextClass(Pt3D(0, 0, 0));
        text->m_flags.SetSubType(2);
        std::strcpy(text->m_text, "IO");
        text->SetHeight(2.0f, 1);
        text->SetTextType(SYS_GetFontNumber("DejaVu Sans"));
        EXPECT_TRUE(text->IsTrueType()) << "DejaVu Sans is an outline font";
        thelist->Insert(text);
        text->CalcExtents(17); // its box, for the pick, as a placed text has
        text->DrawAllWindows(kDrawNormal);
        kvoList curves;
        EXPECT_GT(TEXT_ToCurveList(text, &curves, nullptr), 0);
        ASurfClass face;
        EXPECT_GT(GEI_CurveToFaces(&curves, &face), 0);
        EXPECT_EQ(GEI_SurfaceArea(&face, area), 1);
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        return text;
    }
    // A square leaning over x = 3 .. 3.5, beside the 2 x 2 x 1 block, between z 0.2 and 0.8.
    static const Pt3D& Leaning(int i) {
        static const Pt3D q[4] = {{3, -0.5, 0.2}, {3, 0.5, 0.2}, {3.5, 0.5, 0.8}, {3.5, -0.5, 0.8}};
        return q[i % 4];
    }
    // The block and the leaning square's lines in the drawing, add-on settings plain.
    static SolidClass* BlockBesideLeaningSquare() {
        FreeSnapping();
        solids.LastProtrudeSelect = 0;
        solids.gAddOnDraftAngle = 0;
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 2, 2, 1);
        for (int i = 0; i < 4; ++i)
            Line(Leaning(i), Leaning(i + 1));
        ENTLIST_UpdateWindowExtents(1);
        return block;
    }
    // One run of the add-on tool: the block, each line at its middle with Shift held, then the
    // vector from x 5 to x 1.75.
    void AddOnLeaningSquare() {
        Choose(profiles_popup, 1, 4);
        Step([&] {
            PostClickAt(Pt3D(0, 0, 1));
            for (int i = 0; i < 4; ++i) {
                const Pt3D& a = Leaning(i);
                const Pt3D& b = Leaning(i + 1);
                PostClickAt(Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), kModShift);
            }
            PostClickAt(Pt3D(5, 0, 0));
            PostClickAt(Pt3D(1.75, 0, 0));
        });
    }
    // The kind 6 sub-objects selected on a solid.
    static std::set<long> SelectedFaces(EntData const* s) {
        std::set<long> ids;
        for (int32_t i = 0; i < s->m_numSelectPIds; ++i)
            if (s->SelectPIds()[i].kind == 6) ids.insert(s->SelectPIds()[i].id);
        return ids;
    }
    static std::set<long> FeatureFaces(SolidClass* s) {
        kvoList ids(sizeof(int32_t), 16);
        SOLIDU_GetFeatureFaceIds(s, &ids);
        std::set<long> out;
        for (long i = 0; i < ids.Qty(); ++i)
            out.insert(*static_cast<const int32_t*>(ids.Data(i)));
        return out;
    }
};

TEST_F(ProfileFeaturesApp, AThickenedTextIsItsOutlineAreaTimesTheThickness) {
    TextClass* text = nullptr;
    double area = 0;
    Step([&] {
        FreeSnapping();
        text = AddText(&area);
        solids.gThickness = 0.25;
    });
    Choose(utils_popup, 3, 6);
    Step([&] {
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0, 0, 0), &x, &y);
        PostClickLocal(x, y);
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(242);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_GT(area, 0.5);
        EXPECT_NEAR(Volume(made[0]), 0.25 * area, 1e-6);
        EXPECT_EQ(made[0]->data.Status, 0);
        EntData* parent = nullptr;
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_THICKEN, 1, &parent));
        EXPECT_EQ(parent, text);
        EXPECT_TRUE(Shown(text)) << "the text stays shown";
        EXPECT_EQ(TopUndo(), SS_Text(1055));
        // A thicker text: the solid is rebuilt from the text again.
        made[0]->data.D1 = 0.5;
        EXPECT_EQ(made[0]->Regen(), 1);
        EXPECT_NEAR(Volume(made[0]), 0.5 * area, 1e-6);
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(242).empty());
        EXPECT_TRUE(Shown(text));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProfileFeaturesApp, AnAddOnOfLeaningLinesJoinsTheBarOutsideTheBlockInOneUndo) {
    SolidClass* block = nullptr;
    long before = 0;
    Step([&] {
        block = BlockBesideLeaningSquare();
        before = undo->UndoCount();
    });
    AddOnLeaningSquare();
    Step([&] {
        const std::vector<SolidClass*> made = Live(219);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* s = made[0];
        EXPECT_NEAR(s->data.D1, 3.25, 1e-9);
        // The block and the part of the bar outside it: x from 1 to the leaning square.
        EXPECT_NEAR(Volume(s), 4 + 0.6 * 2 + 0.5 * 0.6 / 2, 1e-6);
        EntData* profile = nullptr;
        ASSERT_TRUE(LINK_GetPLink(s->m_links, LINK_SOLID_ADDON, 2, &profile));
        EXPECT_EQ(profile->m_flags.type, ENT_ASURF);
        EXPECT_EQ(profile->m_flags.subtype, 36) << "the lines' profile, not a face of the block";
        EXPECT_FALSE(Shown(block)) << "the target is hidden";
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1049));
        EXPECT_TRUE(boxes.empty());
    });
    Escape();
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(219).empty());
        EXPECT_TRUE(Shown(block)) << "shown again by the same step";
        EXPECT_NE(RedoItem().find(SS_Text(1049)), std::string::npos) << "Redo offers the add-on";
    });
    // Ctrl+Y joins the bar again, its profile with it.
    Redo();
    Step([&] {
        const std::vector<SolidClass*> made = Live(219);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), 4 + 0.6 * 2 + 0.5 * 0.6 / 2, 1e-6);
        EntData* profile = nullptr;
        ASSERT_TRUE(LINK_GetPLink(made[0]->m_links, LINK_SOLID_ADDON, 2, &profile));
        EXPECT_EQ(profile->m_flags.deleted, 0);
        EXPECT_FALSE(Shown(block));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The faces an add-on made, selected on its solid, stay its selected faces whether the solid
// was selected before or not.
TEST_F(ProfileFeaturesApp, TheFacesAnAddOnMadeStaySelectedOnItsSolid) {
    Step([] { BlockBesideLeaningSquare(); });
    AddOnLeaningSquare();
    Escape();
    Step([this] {
        ASSERT_EQ(Live(219).size(), 1u);
        SolidClass* s = Live(219)[0];
        const std::set<long> made = FeatureFaces(s);
        ASSERT_FALSE(made.empty());
        struct Case {
            const char* name;
            bool selectedBefore;
        } cases[] = {{"the solid not selected", false}, {"the solid selected whole", true}};
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            gSelect->DeSelect(1);
            if (c.selectedBefore) gSelect->SelectOne(s, 1, 1, 1);
            s->SetSelectFaces();
            EXPECT_EQ(s->m_flags.selected, 1);
            EXPECT_EQ(SelectedFaces(s), made) << "the feature's faces, and only they";
            EXPECT_EQ(ENTSEL_GetFlagCount(0), 1) << "the solid alone is selected";
        }
        gSelect->DeSelect(1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
