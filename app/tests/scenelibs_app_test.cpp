// The render libraries the application ships, in the running application: all five load, a
// background from the library becomes the drawing's with undo and stays through saving, and a
// decal made from the library's decal lies on a block's face.
#include "app/tests/solidtools_app.h"

#include "model/entities/linkmgr.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_projectpt.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/scenelibs.h"
#include "model/solids/solidhist.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Adds null-tolerant shader readers to the solid tools fixture, so a missing background shows up
// as a failed comparison and not as a crash that would end the whole test run.
class SceneLibsApp : public SolidToolsApp {
protected:
    static std::string Type(kvoShader* s) { return s && s->GetTypeName() ? s->GetTypeName() : ""; }
    // A null shader gives the default-constructed RGB8, so the caller's comparison decides the
    // outcome.
    static RGB8 Colour(kvoShader* s, const char* arg) {
        RGB8 c;
        if (s) s->GetArg(arg, c);
        return c;
    }
};

TEST_F(SceneLibsApp, TheShippedLibrariesLoadAndABackgroundAppliesWithUndo) {
    // Step only queues the lambda; it runs later inside Run, with the application up and waiting
    // for input.
    Step([] {
        kvoRenderMaterialDB materials(1);
        kvoBackgroundSpecDB backgrounds(1);
        kvoForegroundSpecDB foregrounds(1);
        kvoDecalSpecDB decals(1);
        kvoEnvMapSpecDB envMaps(1);
        // The list type is spelled out because the five pointers have different types, from which
        // the loop could deduce no common element type.
        for (kvoRenderSpecDB* db : std::initializer_list<kvoRenderSpecDB*>{
                 &materials, &backgrounds, &foregrounds, &decals, &envMaps}) {
            EXPECT_NE(db->FindSpec("<None>", "<None>"), nullptr) << db->GetName();
        }
        EXPECT_NE(materials.FindSpec("Misc", "Plain"), nullptr);
        EXPECT_NE(decals.FindSpec("Basic", "Red Patch"), nullptr);
        // This one is an ASSERT because the spec is dereferenced below. A failed ASSERT leaves
        // only this lambda, and the steps queued after it still run.
        ASSERT_NE(backgrounds.FindSpec("Sky", "Dawn"), nullptr);
        kvoShaderBGround* before = RENU_GetBackground(1);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(RENU_GetIsDefaultBackground(), 1) << "from the colour preferences";
        // Apply runs between InitList and CloseList, so the change is recorded for the undo and
        // redo steps that follow.
        undo->InitList("Dawn", 1);
        EXPECT_EQ(backgrounds.FindSpec("Sky", "Dawn")->Apply(nullptr), 1);
        undo->CloseList();
        EXPECT_EQ(Type(RENU_GetBackground(0)), "graduated");
        EXPECT_EQ(Colour(RENU_GetBackground(0), "top colour"), RGB8(70, 110, 190));
        EXPECT_EQ(RENU_GetIsDefaultBackground(), 0);
    });
    Undo();
    Step([] {
        EXPECT_NE(Type(RENU_GetBackground(0)), "graduated") << "Ctrl+Z gives the older one back";
    });
    Redo();
    Step([this] {
        EXPECT_EQ(Type(RENU_GetBackground(0)), "graduated");
        // Mode 2 is the binary form. An ASSERT that fails in the helper returns only from the
        // helper, so the checks below still run on whichever drawing is then current.
        SaveAndReopen(root + "docs/dawn.vq3", 2);
        EXPECT_EQ(Type(RENU_GetBackground(0)), "graduated") << "the reopened drawing keeps it";
        EXPECT_EQ(Colour(RENU_GetBackground(0), "bottom colour"), RGB8(250, 200, 160));
        // Marked unchanged so that quitting raises no question about saving.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The shipped decal (planar, a colour logo) laid on the top face of a block shows its outline
// and axes there.
TEST_F(SceneLibsApp, TheShippedDecalLiesOnABlocksTopFace) {
    // Static, so that both steps can reach it without capturing it.
    static kvoRenderDecal* shown = nullptr;
    Step([] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        kvoDecalSpecDB decals(1);
        kvoRenderSpec* spec = decals.FindSpec("Basic", "Red Patch");
        ASSERT_NE(spec, nullptr);
        auto* decal = new kvoRenderDecal(spec->FileName());
        EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_PLANAR);
        EXPECT_EQ(decal->GetLogoAsColor(), RGB8(220, 30, 30));
        Pt3D hit[2], normal;
        double u = 0, v = 0;
        long face = -1;
        // Looks straight down from (0.5, 0.5, 10) and meets the top of the 2 high block at z = 2,
        // the height the decal's location must have after Regen.
        ASSERT_EQ(GEI_ProjectPt(block, 1, Pt3D(0, 0, -1), Pt3D(0.5, 0.5, 10), 0.001, hit, &normal,
                                &u, &v, &face),
                  1);
        // The decal gets its face and the u, v on it before it is inserted, linked and
        // regenerated.
        decal->EditData().faceId = int32_t(face);
        decal->EditData().u = u;
        decal->EditData().v = v;
        thelist->Insert(decal);
        LINK_AddPCLink(SOLIDU_GetHistoryContainer(block, 1), decal, LINK_RENDER_DECAL, 0,
                       LINK_CLASS_NORMAL);
        ASSERT_EQ(decal->Regen(hit[0], normal, 0, 0, 0), 1);
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6);
        EXPECT_EQ(decal->m_numDPts, 8 + 6) << "its outline and axes";
        EXPECT_EQ(decal->GetWidth(), 1);
        decal->DrawAllWindows(kDrawNormal);
        shown = decal;
    });
    // On the screen: the outline's sides in the decal's own colour, nothing of it inside.
    Step([this] {
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        ASSERT_FALSE(shot.empty());
        const RGB8 pen = shown->Color();
        // Window pixels index the shot directly, since both count from the content's top left
        // corner. The 3 by 3 search absorbs rounding: for pixel (100, 50) it covers 99 to 101 by
        // 49 to 51. A channel may be off by 39 but not by 40, and a point outside the window
        // counts as not drawn.
        auto drawn = [&](const Pt3D& p) {
            short x = 0, y = 0;
            curview->ModToWin(p, &x, &y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const uint32_t c = shot[size_t(py) * size_t(w) + size_t(px)];
                    if (std::abs(int((c >> 16) & 0xFF) - pen.red) < 40 &&
                        std::abs(int((c >> 8) & 0xFF) - pen.green) < 40 &&
                        std::abs(int(c & 0xFF) - pen.blue) < 40)
                        return true;
                }
            return false;
        };
        const Pt3D centre = shown->GetLocation();
        // With a width of 1 the sides lie 0.5 from the centre. Each sample sits 0.25 along its
        // side, away from the side's middle.
        for (const Pt3D& side : {Pt3D(-0.5, 0.25, 0), Pt3D(0.25, -0.5, 0)})
            EXPECT_TRUE(drawn(centre + side)) << side.x << "," << side.y;
        // This point is 0.25 in from both sampled sides, so it finds the decal's colour only if
        // something is drawn within the outline.
        EXPECT_FALSE(drawn(centre + Pt3D(-0.25, -0.25, 0))) << "inside the outline";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
