// A decal laid on the top face of a block in the running application: it sits on the face,
// bends with the face's curvature, shows its outline and axes, and follows the block when the
// block moves and regenerates.
#include "app/tests/solidtools_app.h"

#include "app/tests/decal_spot.h"
#include "display/views/docwindow.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/entselect.h"
#include "model/entities/generic.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/gei_surface_eval.h"
#include "model/preferences/prefs.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/renderlibitem.h"
#include "model/solids/solidhist.h"
#include "model/solids/sphere.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

class DecalApp : public SolidToolsApp {
protected:
    // A 4 x 4 x 2 block from `corner` with a 1 x 1 decal placed on its top over (x, y), the spot
    // in *top; null when either cannot be made.
    static kvoRenderDecal* DecalOnABlock(Pt3D corner, double x, double y, FaceSpot* top) {
        SolidClass* block = AddBlock(corner, 4, 4, 2);
        kvoRenderDecal* decal =
            block && SpotBelow(block, x, y, *top) ? DecalAt(block, *top, 1, 1) : nullptr;
        return decal && decal->Regen(top->hit[0], top->normal, 0, 0, 0) == 1 ? decal : nullptr;
    }
    static void ReopenKeptDecal(const char* name, const std::function<void()>& make,
                                kvoRenderDecal** decal);
};

double Dist(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The drawing's decal (the last one in the list).
kvoRenderDecal* DrawingsDecal() {
    kvoRenderDecal* decal = nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* x = dynamic_cast<kvoRenderDecal*>(el->Data()); x && !x->m_flags.deleted)
            decal = x;
    return decal;
}

// A journeys' drawing kept in the checkout (app/journeys/data/`name`): with QM_UPDATE_GOLDEN
// `make` draws it and it is written anew. The kept file is then opened, and its decal, on its
// solid and regenerated there, is answered in `decal`.
void DecalApp::ReopenKeptDecal(const char* name, const std::function<void()>& make,
                               kvoRenderDecal** decal) {
    const std::string kept = std::string(QM_JOURNEY_DATA) + "/" + name;
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        FreeSnapping();
        make();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
    }
    Reopen(kept, 2);
    *decal = DrawingsDecal();
    ASSERT_NE(*decal, nullptr);
    ASSERT_NE((*decal)->_GetDisplayParent(), nullptr) << "on its solid";
    EXPECT_EQ((*decal)->Regen(), 1);
    WINDOW_SetFileChanged(0);
}

TEST_F(DecalApp, ADecalOnTheTopFaceFollowsItsBlock) {
    Step([] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_NE(block, nullptr);
        // The top face under a ray from above.
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 0.5, 0.5, spot));
        EXPECT_NEAR(spot.hit[0].z, 2, 1e-6);
        kvoRenderDecal* decal = DecalAt(block, spot, 1, 1);
        ASSERT_NE(decal, nullptr);
        // Placed as the render library's drop places it; then regenerated from its face.
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        ASSERT_EQ(decal->Regen(), 1) << "the face gives the point again";
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6);
        EXPECT_NEAR(decal->GetLocation().x, 0.5, 1e-6);
        EXPECT_NEAR(decal->Normal().z, 1, 1e-9);
        EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_PLANAR) << "a flat face";
        EXPECT_EQ(decal->m_numDPts, 8 + 6) << "its outline and axes";

        // The Move command carries the block up by 3 and to the side by 1; the decal follows
        // its face, and undo puts both back.
        gSelect->DeSelect(0);
        gSelect->SelectOne(block, 1, 1, 0);
        Update_gXFormQList();
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 3)};
        ASSERT_EQ(DoTranslate(0, pts, "Move"), 1);
        gSelect->DeSelect(0);
        EXPECT_NEAR(decal->GetLocation().z, 5, 1e-6) << "regenerated with its block";
        EXPECT_NEAR(decal->GetLocation().x, 1.5, 1e-6);
        UNDO_UndoCmd(1);
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6) << "undone with its block";
        EXPECT_NEAR(decal->GetLocation().x, 0.5, 1e-6);

        // Away from its block the decal keeps where it was.
        LINK_RemovePCLink(SOLIDU_GetHistoryContainer(block, 0), decal);
        const Pt3D kept = decal->GetLocation();
        EXPECT_EQ(decal->Regen(), 0);
        EXPECT_TRUE(decal->GetLocation() == kept);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The selection tool's drag of a decal's place, one step to where the pointer is: the decal
// goes to the face of its body seen there along the view, or stays where it lay when the pointer
// is over an edge or off the body; undo puts it back on its first face.
TEST_F(DecalApp, DraggingTheDecalCarriesItOntoTheFaceUnderThePointer) {
    Step([] {
        FreeSnapping();
        VIEW_SetCurview(1, 7, nullptr);
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_NE(block, nullptr);
        FaceSpot top;
        ASSERT_TRUE(SpotBelow(block, 0.5, 0.5, top));
        kvoRenderDecal* decal = DecalAt(block, top, 1, 1);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->Regen(top.hit[0], top.normal, 0, 0, 0), 1);
        // The side of the block that faces the eye, and the spot in its middle.
        const Pt3D view = curview->refPt - curview->eyePt;
        const double sideX = view.x < 0 ? 2 : -2;
        FaceSpot side;
        ASSERT_TRUE(SpotAlong(block, Pt3D(sideX * 5, 0, 1), Pt3D(-sideX, 0, 0), side));
        ASSERT_NE(side.face, top.face);
        const Pt3D off = Pt3D(0, 0, 1) + curview->upPt * 20;
        struct Case {
            const char* what;
            Pt3D pointer;
            long face;
            Pt3D at, normal;
        };
        const Case cases[] = {
            {"across the top", Pt3D(-1, 1.5, 2), top.face, Pt3D(-1, 1.5, 2), Pt3D(0, 0, 1)},
            {"onto the side", Pt3D(sideX, 0.5, 1), side.face, Pt3D(sideX, 0.5, 1),
             Pt3D(sideX / 2, 0, 0)},
            {"over the edge between them", Pt3D(sideX, -0.5, 2), side.face, Pt3D(sideX, 0.5, 1),
             Pt3D(sideX / 2, 0, 0)},
            {"off the block", off, side.face, Pt3D(sideX, 0.5, 1), Pt3D(sideX / 2, 0, 0)},
        };
        const std::string before = TopUndo();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            gSelect->DeSelect(0);
            gSelect->SelectOne(decal, 1, 1, 0);
            if (decal->m_numSelectPIds == 0) decal->AddSelectPId(0, ENT_PID_POINT);
            kvoList list;
            list.Add(decal);
            const Pt3D from = decal->GetLocation();
            Pt3D current = c.pointer;
            short first = 1;
            modifyselects(&list, XFORM_Translation(c.pointer - from), &first, 1, &current, from);
            ModifyCleanUp(list);
            EXPECT_EQ(decal->Data().faceId, c.face);
            EXPECT_NEAR(Dist(decal->GetLocation(), c.at), 0, 1e-6);
            EXPECT_NEAR(Dist(decal->Normal(), c.normal), 0, 1e-6);
        }
        gSelect->DeSelect(0);
        // The two drags that moved it, undone.
        while (TopUndo() != before && undo->TopUndoCmd())
            UNDO_UndoCmd(1);
        EXPECT_EQ(decal->Data().faceId, top.face);
        EXPECT_NEAR(Dist(decal->GetLocation(), top.hit[0]), 0, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// An arrow key nudges the selected decal by the nudge distance across its face, as it nudges any
// other object, rather than sending it where the step would be as a point.
TEST_F(DecalApp, AnArrowKeyNudgesTheSelectedDecalAcrossItsFace) {
    Step([] {
        FreeSnapping();
        FaceSpot top;
        kvoRenderDecal* decal = DecalOnABlock(Pt3D(0, 0, 0), 0.5, 0.5, &top);
        ASSERT_NE(decal, nullptr);
        ASSERT_TRUE(prefs && prefs->m_general);
        const double saved = prefs->m_general->m_nudgeDistance;
        prefs->m_general->m_nudgeDistance = 0.25;
        gSelect->DeSelect(0);
        gSelect->SelectOne(decal, 1, 1, 0);
        if (decal->m_numSelectPIds == 0) decal->AddSelectPId(0, ENT_PID_POINT);
        const Pt3D at = decal->GetLocation();
        ModifyKeyHit(char(129)); // right
        EXPECT_EQ(decal->Data().faceId, top.face);
        EXPECT_NEAR(Dist(decal->GetLocation(), at + Pt3D(0.25, 0, 0)), 0, 1e-6);
        prefs->m_general->m_nudgeDistance = saved;
        gSelect->DeSelect(0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal whose face its body no longer has (an edit or a boolean took it) stays where it lay,
// on its body, rather than going to the world's origin; its face given back, it follows again.
TEST_F(DecalApp, ADecalWhoseFaceIsGoneStaysWhereItLay) {
    Step([] {
        FreeSnapping();
        FaceSpot spot;
        kvoRenderDecal* decal = DecalOnABlock(Pt3D(3, 3, 0), 3.5, 3.5, &spot);
        ASSERT_NE(decal, nullptr);
        const Pt3D at = decal->GetLocation(), normal = decal->Normal();
        const unsigned short wrap = decal->GetWrapMode();
        decal->EditData().faceId = 9999;
        EXPECT_EQ(decal->Regen(), 0);
        EXPECT_TRUE(decal->GetLocation() == at) << "not moved to the origin";
        EXPECT_TRUE(decal->Normal() == normal);
        EXPECT_EQ(decal->GetWrapMode(), wrap);
        decal->EditData().faceId = int32_t(spot.face);
        EXPECT_EQ(decal->Regen(), 1);
        EXPECT_NEAR(Dist(decal->GetLocation(), at), 0, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The signed angle about z from a to b, in degrees.
double TurnAboutZ(const Pt3D& a, const Pt3D& b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.0 / M_PI;
}

TEST_F(DecalApp, APictureTurnsWithTheBlockTheRotateCommandTurns) {
    Step([] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        ASSERT_NE(block, nullptr);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 0.5, 0.5, spot));
        kvoRenderDecal* decal = DecalAt(block, spot, 1, 1);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        Pt3D right0, up0;
        ASSERT_TRUE(decal->_CalcXYAxis(decal->Normal(), right0, up0));
        const Pt3D centre(2, 2, 0);
        const Pt3D offset0 = decal->GetLocation() - centre;

        gSelect->DeSelect(0);
        gSelect->SelectOne(block, 1, 1, 0);
        Update_gXFormQList();
        ASSERT_EQ(XFORM_ApplyRotate(centre, Pt3D(0, 0, 1), 30, 0), 1);
        gSelect->DeSelect(0);
        const double turned = TurnAboutZ(offset0, decal->GetLocation() - centre);
        ASSERT_NEAR(std::fabs(turned), 30, 1e-6) << "the decal followed its face";
        Pt3D right1, up1;
        ASSERT_TRUE(decal->_CalcXYAxis(decal->Normal(), right1, up1));
        EXPECT_NEAR(TurnAboutZ(right0, right1), turned, 1e-6) << "the picture turned with it";
        EXPECT_NEAR(std::fabs(decal->GetRotation()), 30, 1e-6);

        UNDO_UndoCmd(1);
        EXPECT_NEAR(decal->GetRotation(), 0, 1e-9) << "undone with its block";
        Pt3D right2, up2;
        ASSERT_TRUE(decal->_CalcXYAxis(decal->Normal(), right2, up2));
        EXPECT_NEAR(Dist(right2, right0), 0, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// On the screen: the decal's outline (a square inside the block's top) and its axes in its own
// colour.
TEST_F(DecalApp, ADecalShowsItsOutlineOnTheFace) {
    static kvoRenderDecal* decal = nullptr;
    Step([] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 0, 0, spot));
        decal = DecalAt(block, spot, 2, 2);
        ASSERT_NE(decal, nullptr);
        decal->Color(RGB8(230, 0, 0));
        decal->SetLogoAsColor();
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        decal->DrawAllWindows(kDrawNormal);
    });
    Step([this] {
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        ASSERT_FALSE(shot.empty());
        auto red = [&](const Pt3D& p) {
            short x = 0, y = 0;
            curview->ModToWin(p, &x, &y);
            int found = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const uint32_t c = shot[size_t(py) * size_t(w) + size_t(px)];
                    if (((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80)
                        found = 1;
                }
            return found;
        };
        // The middles of the four sides (the axes run from the centre, so the left and bottom
        // sides are the outline's alone), and none well inside the square.
        const Pt3D centre = decal->GetLocation();
        for (const Pt3D& side :
             {Pt3D(-1, 0.5, 0), Pt3D(0.5, -1, 0), Pt3D(1, -0.5, 0), Pt3D(-0.5, 1, 0)})
            EXPECT_TRUE(red(centre + side)) << side.x << "," << side.y;
        EXPECT_FALSE(red(centre + Pt3D(-0.5, -0.5, 0))) << "inside the outline";
        EXPECT_TRUE(red(centre + Pt3D(0.7, 0, 0)) || red(centre + Pt3D(0, 0.7, 0)))
            << "an axis from the centre";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A click on the decal's axis where it runs past the block picks the decal.
TEST_F(DecalApp, AClickOnItsAxisPicksTheDecal) {
    static kvoRenderDecal* decal = nullptr;
    Step([] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 1.5, 0, spot));
        decal = DecalAt(block, spot, 2, 1);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        decal->DrawAllWindows(kDrawNormal);
        gSelect->DeSelect(1);
    });
    // The right axis runs 2 from the centre at x 1.5, past the block's side at x 2.
    ClickAt({{[] { return decal->GetLocation() + Pt3D(1.5, 0, 0); }}});
    Step([] {
        EXPECT_NE(decal->m_flags.selected, 0) << "picked by its axis";
        EXPECT_EQ(gSelect->count, 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The journeys' drawing of a block with a red decal on its top face, in the binary form
// (QM_UPDATE_GOLDEN writes it anew); the kept file opens with the decal on the block's face.
TEST_F(DecalApp, TheJourneysDrawingOpensWithItsDecal) {
    Step([] {
        kvoRenderDecal* decal = nullptr;
        ReopenKeptDecal(
            "decal.vq3",
            [] {
                SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
                FaceSpot spot;
                ASSERT_TRUE(SpotBelow(block, 0, 0, spot));
                auto* d = DecalAt(block, spot, 2, 2);
                ASSERT_NE(d, nullptr);
                d->Color(RGB8(230, 0, 0));
                d->SetLogoAsColor();
                ASSERT_EQ(d->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
            },
            &decal);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6);
        EXPECT_EQ(decal->Color(), RGB8(230, 0, 0));
    });
    EXPECT_EQ(Run(), 0);
}

// The journeys' drawing of a block with a red decal whose texture space is "uv", off the middle
// of its top face (QM_UPDATE_GOLDEN writes it anew); the kept file opens with the decal's wrap
// mode and space, and its place in the face's parameters.
TEST_F(DecalApp, TheUvJourneysDrawingOpensWithItsDecalInFaceParameters) {
    Step([] {
        kvoRenderDecal* decal = nullptr;
        ReopenKeptDecal(
            "decaluv.vq3",
            [] {
                SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
                FaceSpot spot;
                ASSERT_TRUE(SpotBelow(block, 0.6, 0.6, spot));
                auto* d = DecalAt(block, spot, 1.6, 1.6);
                ASSERT_NE(d, nullptr);
                ASSERT_TRUE(d->SetWrapAsShader("uv"));
                d->EditData().autoWrap = 0;
                d->Color(RGB8(230, 0, 0));
                d->SetLogoAsColor();
                ASSERT_EQ(d->Regen(spot.hit[0], spot.normal, 0, 0, 1), 1);
            },
            &decal);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SHADER);
        char type[64] = "";
        ASSERT_TRUE(decal->TxSpace()->GetTypeName(type, sizeof type));
        EXPECT_STREQ(type, "uv");
        double height = 0, width = 0;
        EXPECT_TRUE(decal->TxSpace()->GetArg("u scale", height));
        EXPECT_TRUE(decal->TxSpace()->GetArg("v scale", width));
        EXPECT_DOUBLE_EQ(height, 1.6);
        EXPECT_DOUBLE_EQ(width, 1.6);
        EXPECT_NEAR(decal->GetLocation().x, 0.6, 1e-6);
        EXPECT_NEAR(decal->GetLocation().y, 0.6, 1e-6);
        EXPECT_NEAR(decal->GetLocation().z, 2, 1e-6);
    });
    EXPECT_EQ(Run(), 0);
}

// The journeys' drawing of a ball on a block with a green decal at the ball's top, wrapped
// about the ball as its curvatures say (QM_UPDATE_GOLDEN writes it anew); the kept file opens
// with the decal spherical on the ball.
TEST_F(DecalApp, TheBallJourneysDrawingOpensWithItsSphericalDecal) {
    Step([] {
        kvoRenderDecal* decal = nullptr;
        ReopenKeptDecal(
            "decalball.vq3",
            [] {
                SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
                auto* ball = new SphereClass(Pt3D(0, 0, 3.2), 1.2);
                thelist->Insert(ball);
                ball->DrawAllWindows(kDrawNormal);
                ENTLIST_UpdateWindowExtents(1);
                // The drawing's extents, which tell a ball from a flat face.
                ENTLIST_UpdateGlobalExtents(block);
                ENTLIST_UpdateGlobalExtents(ball);
                FaceSpot spot;
                ASSERT_TRUE(SpotBelow(ball, 0, 0, spot));
                double c1 = 0, c2 = 0;
                ASSERT_EQ(GEI_CurvatureAtUV(ball, spot.face, spot.u, spot.v, &c1, &c2), 1);
                auto* d = DecalAt(ball, spot, 1.6, 1.6);
                ASSERT_NE(d, nullptr);
                d->Color(RGB8(0, 200, 0));
                d->SetLogoAsColor();
                ASSERT_EQ(d->Regen(spot.hit[0], spot.normal, c1, c2, 0), 1);
                ASSERT_EQ(d->GetWrapMode(), DECAL_WRAP_SPHERICAL);
            },
            &decal);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL);
        EXPECT_NEAR(decal->GetLocation().z, 4.4, 1e-3);
        EXPECT_NEAR(decal->GetWrapRadius(), 1.2, 1e-3);
    });
    EXPECT_EQ(Run(), 0);
}

// A decal that wraps by itself, placed on the top of a ball standing on a block as the render
// library's drag places it (from the face's curvatures), and regenerated from its face: in a
// new drawing, whose extents no file read gathered, the ball is smaller than the drawing and the
// decal wraps about it, also after the Move command carries the ball; and so again when the
// drawing is made current after a smaller one whose extents were gathered last.
TEST_F(DecalApp, ADecalOnABallWrapsAboutItInANewDrawing) {
    Step([] {
        FreeSnapping();
        const short ballDrawing = CurrentId();
        AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        SolidClass* ball = new SphereClass(Pt3D(0, 0, 3.2), 1.2);
        thelist->Insert(ball);
        ball->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        auto place = [&](const char* what) {
            SCOPED_TRACE(what);
            FaceSpot spot;
            ASSERT_TRUE(SpotBelow(ball, 0, 0, spot, 20));
            double c1 = 0, c2 = 0;
            ASSERT_EQ(GEI_CurvatureAtUV(ball, spot.face, spot.u, spot.v, &c1, &c2), 1);
            // Placed as the drag places it, before it is linked.
            auto* decal = new kvoRenderDecal();
            decal->SetWidth(0.8);
            decal->SetHeight(0.8);
            decal->EditData().faceId = int32_t(spot.face);
            decal->EditData().u = spot.u;
            decal->EditData().v = spot.v;
            ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, c1, c2, decal->GetWrapRadius()), 1);
            EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL) << "the drag's placement";
            thelist->Insert(decal);
            ASSERT_EQ(LINK_AddPCLink(SOLIDU_GetHistoryContainer(ball, 1), decal, LINK_RENDER_DECAL,
                                     0, LINK_CLASS_NORMAL),
                      1);
            ASSERT_EQ(decal->Regen(), 1);
            EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL) << "regenerated from its face";
            EXPECT_NEAR(decal->GetWrapRadius(), 1.2, 1e-3);
            gSelect->DeSelect(0);
            gSelect->SelectOne(ball, 1, 1, 0);
            Update_gXFormQList();
            const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
            ASSERT_EQ(DoTranslate(0, pts, "Move"), 1);
            gSelect->DeSelect(0);
            EXPECT_NEAR(decal->GetLocation().z, spot.hit[0].z + 1, 1e-3) << "carried with its ball";
            EXPECT_EQ(decal->GetWrapMode(), DECAL_WRAP_SPHERICAL) << "after the move";
        };
        place("a new drawing");
        // Another drawing holding only a small block, its extents gathered as a command leaves
        // them; then the ball's drawing is current again.
        ASSERT_EQ(WINDOW_AddDrawing(0), 1);
        ASSERT_NE(CurrentId(), ballDrawing);
        AddBlock(Pt3D(0, 0, 0), 0.3, 0.3, 0.3);
        double box[6];
        ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
        ASSERT_LT(Dist(globals->m_extMax, globals->m_extMin), 1);
        WINDOW_SetFileChanged(0);
        kvoDrawWindowClass* back = nullptr;
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (auto* w = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(s));
                w && w->id == ballDrawing)
                back = w;
        ASSERT_NE(back, nullptr);
        back->UpdateGlobalPtrs(1);
        place("made current after a smaller drawing");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The union tool leaves the decal on the result's history container, on the same face at the
// same place.
TEST_F(DecalApp, TheUnionKeepsTheDecalOnItsFace) {
    static SolidClass* blocks[2] = {};
    static kvoRenderDecal* decal = nullptr;
    static Pt3D at;
    Step([] {
        FreeSnapping();
        blocks[0] = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        blocks[1] = AddBlock(Pt3D(2.5, 0, 0), 2, 2, 2);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(blocks[0], -1, 0.5, spot));
        decal = DecalAt(blocks[0], spot);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        at = decal->GetLocation();
    });
    Choose(utils_popup, 3, 0);
    ClickAt({{[] {
                 blocks[0]->CalcExtents(0);
                 const Pt3D a = blocks[0]->m_extents->modelMin, b = blocks[0]->m_extents->modelMax;
                 return Pt3D(a.x, 0.5 * (a.y + b.y), a.z);
             }},
             {[] {
                 blocks[1]->CalcExtents(0);
                 const Pt3D a = blocks[1]->m_extents->modelMin, b = blocks[1]->m_extents->modelMax;
                 return Pt3D(b.x, 0.5 * (a.y + b.y), a.z);
             }}});
    Step([this] {
        const std::vector<SolidClass*> unions = Live(200);
        ASSERT_EQ(unions.size(), 1u);
        SolidClass* container = SOLIDU_GetHistoryContainer(unions[0], 0);
        ASSERT_NE(container, nullptr);
        EXPECT_NE(LINK_GetLinkFromParent(container, decal, LINK_RENDER_DECAL), nullptr);
        EXPECT_EQ(decal->_GetDisplayParent(), container);
        ASSERT_EQ(decal->Regen(), 1) << "its face is on the result";
        EXPECT_NEAR(Dist(decal->GetLocation(), at), 0, 1e-6);
        Escape();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Records kept as they were read below a block's history (render properties of version 7, a
// decal of version 3: kinds their readers decline) are written back byte for byte, their
// entity headers too, though the block regenerates as the drawing opens.
TEST_F(DecalApp, KeptRecordsBelowABlocksHistorySaveAsTheyWereRead) {
    const std::string good = root + "docs/good.vq3", kept = root + "docs/kept.vq3";
    static long face = -1;
    Step([good] {
        FreeSnapping();
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 4, 4, 2);
        kvoMaterialSpec spec(QM_APP_DATA "PhotoRender/Materials/PlasticOpaqueRough.pwm");
        ASSERT_EQ(spec.Apply(block), 1);
        FaceSpot spot;
        ASSERT_TRUE(SpotBelow(block, 0, 0, spot));
        face = spot.face;
        kvoRenderDecal* decal = DecalAt(block, spot, 2, 2);
        ASSERT_NE(decal, nullptr);
        ASSERT_EQ(decal->Regen(spot.hit[0], spot.normal, 0, 0, 0), 1);
        ASSERT_EQ(NATIVE_SaveDrawing(good.c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each record's version follows its size: the render properties' 6 before their face -1,
    // the decal's 2 before its face.
    const std::string props = std::string("\0\x06\xff\xff\xff\xff", 6);
    std::string decalHead("\0\x02", 2);
    for (int i = 3; i >= 0; --i)
        decalHead += char((uint32_t(face) >> (8 * i)) & 0xFF);
    const size_t p = bytes.find(props), d = bytes.find(decalHead);
    ASSERT_NE(p, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    bytes[p + 1] = 7;
    bytes[d + 1] = 3;
    std::ofstream(kept, std::ios::binary) << bytes;
    script.steps.clear();
    // The bytes of a record and of the entity header before it.
    auto around = [](const std::string& file, size_t at) { return file.substr(at - 120, 160); };
    Step([this, kept] {
        long raw = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* g = dynamic_cast<GenericClass*>(el->Data())) {
                ++raw;
                EXPECT_EQ(g->m_flags.regenDue, 0) << "kept type " << int(g->m_sourceType);
            }
        EXPECT_EQ(raw, 2) << "both records are kept as they were read";
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/again.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run({kept}), 0);
    std::ifstream again(root + "docs/again.vq3", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(again)),
                            std::istreambuf_iterator<char>());
    for (size_t at : {p, d})
        EXPECT_NE(saved.find(around(bytes, at)), std::string::npos) << "the record at " << at;
}

} // namespace
