// A thin extrusion of curves picked out of their chain's order: the tool walls them as one
// chain, and the wall follows a moved curve on regeneration as a fresh build of it would.
#include "app/tests/solidtools_app.h"
#include "foundation/toolstore/families.h"

#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "tools/solids/solidprofiletools.h"

#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

class ThinChainApp : public SolidToolsApp {
protected:
    // A thin solid made directly from the walls, linked in chain order, outside the drawing.
    static double FreshVolume(std::vector<LineClass*> const& chain, SolidClass const* like) {
        SolidClass* fresh = nullptr;
        CreateThinSolid(&fresh, Pt3D(like->data.D5, like->data.D6, like->data.D7), like->data.D2,
                        like->data.S1);
        EXPECT_NE(fresh, nullptr);
        if (!fresh) return -1;
        for (LineClass* l : chain)
            LINK_AddPCLink(l, fresh, LINK_SOLID_THIN, 0, LINK_CLASS_NORMAL);
        double v = -1;
        if (fresh->Regen() > 0 && fresh->data.Body) v = Volume(fresh);
        LINK_RemoveLinks(fresh, 0, 0);
        delete fresh;
        return v;
    }
    std::vector<LineClass*> chain_; // in chain order
};

TEST_F(ThinChainApp, CurvesPickedOutOfOrderWallAsOneChainAndRegenerateAsAFreshBuild) {
    Step([this] {
        FreeSnapping();
        // A zigzag in the drawing plane, its middle piece drawn backwards, walled along the
        // window's vertical.
        const short xs[4] = {100, 200, 300, 400}, ys[4] = {300, 250, 300, 250};
        for (int i = 0; i < 3; ++i)
            chain_.push_back(i == 1 ? Line(Model(xs[2], ys[2]), Model(xs[1], ys[1]))
                                    : Line(Model(xs[i], ys[i]), Model(xs[i + 1], ys[i + 1])));
        solids.gThinOffset = (Model(200, 300) - Model(100, 300)).length() / 50;
        solids.LastExtrudeSelect = 5;
    });
    Choose(profiles_popup, 1, 1);
    Step([this] {
        // The last piece, the first, then the middle one, with Shift held; then the vector.
        const short at[3][2] = {{350, 275}, {150, 275}, {250, 275}};
        for (auto const& p : at) {
            short x = p[0], y = p[1];
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            ExpectOnDrawing(x, y);
            script.PostMove(x, y, kModShift);
            script.PostMouseDown(x, y, kModShift);
            script.PostMouseUp(x, y, kModShift);
            script.PostMove(x, y, kModShift);
        }
        short x = 250, y = 275;
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y, 0);
        PostClickLocal(500, 300);
        PostClickLocal(500, 200);
    });
    Step([this] {
        const std::vector<SolidClass*> made = Live(241);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* thin = made[0];
        ASSERT_NE(thin->data.Body, nullptr);
        EXPECT_EQ(LINK_CountLinks(thin, LINK_DIR_PARENT, LINK_SOLID_THIN), 3);
        const double before = Volume(thin);
        EXPECT_NEAR(before, FreshVolume(chain_, thin), 1e-6);

        // The last piece turned about the chain's joint: the wall follows it.
        LineClass* last = chain_.back();
        last->SetPts(1, Model(450, 350));
        last->Regen();
        LINK_SetRegenDue(0, last);
        EXPECT_EQ(LINKUIO_RegenAll(0), 1);
        ASSERT_NE(thin->data.Body, nullptr);
        const double fresh = FreshVolume(chain_, thin);
        EXPECT_GT(fresh, before * 1.1) << "the last piece grew";
        EXPECT_NEAR(Volume(thin), fresh, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
