// The feature palette's tools in the running application: offsets of picked solid faces, blends
// between curves, drafts from surface edges and fillets between sheets, each made by clicks, one
// undo command, edited by typed bar values, and surviving undo, redo, saving and reopening; a
// bar edit that cannot be rebuilt is taken back.
#include "app/tests/surftools_app.h"

#include "modeling/acis/gei_picking.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/surfaces/ssurf_regen_fit.h"
#include "modeling/cad_entities/surfaces/surfuio_feature.h"
#include "modeling/preferences/prefs.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The feature palette's items.
enum : short { kOffset = 0, kBlend, kDraft, kFillet };

class SurfFeatureApp : public SurfToolsApp {
protected:
    void SetUp() override {
        SurfToolsApp::SetUp();
        Step([] {
            FreeSnapping();
            // A click on a face takes the front one rather than asking.
            prefs->m_select->m_ambPopup = 0;
            surfuio::gOffsetRadius = 0.25;
            surfuio::gFilletRadius = 0.25;
            surffeature::gBulge = 1;
        });
    }
    // A flat sheet covering the corners, its edges in the drawing; all outside the undo history.
    static ASurfClass* Sheet(std::vector<Pt3D> const& c) {
        auto* s = new ASurfClass();
        s->m_flags.SetSubType(14);
        for (size_t i = 0; i < c.size(); ++i) {
            auto* edge = Put(new LineClass(c[i], c[(i + 1) % c.size()]));
            LINK_AddPCLink(edge, s, LINK_COONS_SURF, 0, LINK_CLASS_NORMAL);
        }
        EXPECT_TRUE(s->Regen());
        thelist->Insert(s);
        s->DrawAllWindows(1);
        return s;
    }
    SurfCensus before; // the drawing before the tool ran
};

// A 2 x 2 x 2 block seen from the front right above: its top, front and right faces picked
// with shift held make three flat offsets in one command; a typed distance moves all three.
TEST_F(SurfFeatureApp, OffsetsOfThreeShiftPickedSolidFacesAreOneCommandAndOneEdit) {
    Step([this] {
        AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
        VIEW_SetCurview(1, 7, nullptr);
        Fit(Pt3D(-4, -4, -3), Pt3D(4, 4, 5));
        before = Count();
    });
    Choose(2, kOffset);
    // The offsets made, then a distance typed while the tool waits for more faces.
    ShiftClicks({Pt3D(0.2, 0.2, 2), Pt3D(0.2, -1, 1), Pt3D(1, 0.2, 1)}, {{0, "0.5"}});
    Step([this] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 3u);
        // Each lies half a unit outside the face clicked, not behind it: flat across one axis.
        int across[3] = {0, 0, 0};
        for (ASurfClass* s : made) {
            EXPECT_EQ(s->m_constructDoubles[0], 0.5);
            EXPECT_NEAR(Area(s), 4, 1e-6);
            Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
            GEI_GetExtents(s, 0, &lo, &hi);
            if (std::fabs(hi.z - lo.z) < 1e-6 && std::fabs(lo.z - 2.5) < 1e-6) ++across[2];
            if (std::fabs(hi.y - lo.y) < 1e-6 && std::fabs(lo.y + 1.5) < 1e-6) ++across[1];
            if (std::fabs(hi.x - lo.x) < 1e-6 && std::fabs(lo.x - 1.5) < 1e-6) ++across[0];
        }
        EXPECT_EQ(across[0], 1) << "the right face";
        EXPECT_EQ(across[1], 1) << "the front face";
        EXPECT_EQ(across[2], 1) << "the top face";
        EXPECT_EQ(TopUndo(), SS_Text(1433));
        EXPECT_EQ(Commands(), 2);
    });
    Undo();
    Step([] {
        const std::vector<ASurfClass*> made = Made(223);
        ASSERT_EQ(made.size(), 3u);
        for (ASurfClass* s : made)
            EXPECT_EQ(s->m_constructDoubles[0], 0.25);
        EXPECT_EQ(TopUndo(), SS_Text(1445)) << "the three offsets are one command";
    });
    Escape();
    CheckUndoRedoAndReopen("offsets.vq3", &before);
    EXPECT_EQ(Run(), 0);
}

} // namespace
