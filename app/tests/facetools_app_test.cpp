// The face operation tools in the running application: a face picked at the platform's event
// seam is offset and the quick bar changes the offset in an undo command of its own, the draft
// direction comes from the work plane, an edge or a face and is shown as a preview only, a
// match on the solid itself links the solid once, failed operations leave the source as it
// was, and a loop drawn round a block from the block tool is its parting line.
#include "app/tests/solidtools_app.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/spa_transf.h"
#include "model/entities/cplane.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_counts.h"
#include "model/preferences/prefs.h"
#include "model/solids/solidhist.h"
#include "model/solids/tapersolid.h"
#include "tools/solids/solidlocalfaceuio.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

class FaceToolsApp : public SolidToolsApp {
protected:
    // The 2-cube standing on the origin, seen from the top.
    void Cube() {
        Step([this] {
            FreeSnapping();
            // A click on a face takes the front one rather than asking.
            prefs->m_select->m_ambPopup = 0;
            cube = AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
            commands = undo->UndoCount();
        });
    }
    void ChooseFaceTool(short item) { Choose(local_popup, 4, item); }
    // The tools palette's button of item n.
    void ChooseTool(short item) {
        Step([this, item] {
            script.PostMouseDown(2 + 17, short(76 + item * 24 + 12));
            script.PostMouseUp(2 + 17, short(76 + item * 24 + 12));
        });
    }
    static long Entities(int32_t type) {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == type) ++n;
        return n;
    }
    static long AllSolids(unsigned char subtype) {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && e->Data()->m_flags.type == ENT_SOLID &&
                e->Data()->m_flags.subtype == subtype)
                ++n;
        return n;
    }

    SolidClass* cube = nullptr;
    long commands = 0;
};

TEST_F(FaceToolsApp, TheTopFaceOffsetByHalfAndThenByOneFromTheQuickBar) {
    Cube();
    Step([] { solids.gOffsetFace = 0.5; });
    ChooseFaceTool(2);
    ClickAt({{[] { return Pt3D(0.3, 0.2, 2); }}});
    Step([this] {
        const std::vector<SolidClass*> made = Live(239);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), 10, 1e-6);
        EXPECT_FALSE(Shown(cube));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1173));
        EXPECT_EQ(made[0]->MiscCount(), 1);
        EXPECT_EQ(QBAR_ModifyEnt(1), made[0]) << "the result is the quick bar's";
    });
    TypeFields(0, {"1"});
    Step([this] {
        const std::vector<SolidClass*> made = Live(239);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), 12, 1e-6);
        EXPECT_EQ(made[0]->data.D1, 1.0);
        for (long i = 0; i < made[0]->MiscCount(); ++i)
            EXPECT_EQ(made[0]->MiscAt(i)->V1, 1.0);
        EXPECT_EQ(undo->UndoCount(), commands + 2) << "the change is one command";
        EXPECT_EQ(TopUndo(), SS_Text(1185));
        UNDO_UndoCmd(0);
        EXPECT_NEAR(Volume(made[0]), 10, 1e-6) << "undone, the first offset is back";
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, TheDraftDirectionIsAPreviewOfThePickOrTheWorkPlane) {
    struct Case {
        const char* name;
        Pt3D click;
        // The expected direction and start, or none for an edge (checked by its own rule).
        bool edge;
        Pt3D dir, from;
    };
    static const Case cases[] = {
        {"empty space", Pt3D(-3, -2, 0), false, Pt3D(0, 0, 1), Pt3D(0, 0, 0)},
        {"an edge", Pt3D(1, 0, 2), true, Pt3D(), Pt3D()},
    };
    Cube();
    ChooseFaceTool(0);
    // The steps run after this loop: each case's line count lives as long as the test.
    long lines[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        long* count = &lines[i];
        Step([count] { *count = Entities(ENT_LINE); });
        ClickAt({{[&c] { return c.click; }}});
        Step([this, &c, count] {
            SCOPED_TRACE(c.name);
            Pt3D from, to;
            bool showing = true;
            ASSERT_TRUE(SOLID_TaperArrow(&from, &to, &showing));
            EXPECT_FALSE(showing) << "the pass without faces took it off the screen";
            Pt3D dir = to - from;
            const double length = dir.length();
            EXPECT_NEAR(length, 0.1 * std::fabs(curview->viewMax.x - curview->viewMin.x), 1e-9);
            dir.normalize();
            if (!c.edge) {
                EXPECT_NEAR((dir - c.dir).length(), 0, 1e-9);
                EXPECT_NEAR((from - c.from).length(), 0, 1e-9);
            } else {
                // The edge x = 1 on the top: along y, from one of its ends.
                EXPECT_NEAR(std::fabs(dir.y), 1, 1e-9);
                EXPECT_NEAR(from.x, 1, 1e-9);
                EXPECT_NEAR(std::fabs(from.y), 1, 1e-9);
            }
            EXPECT_EQ(Entities(ENT_LINE), *count) << "no line entity stands for the arrow";
            EXPECT_EQ(undo->UndoCount(), commands);
        });
    }
    Escape();
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, ADraftAlongAPickedEdgeTiltsTheTopFaceAndTheQuickBarChangesIt) {
    Cube();
    ChooseFaceTool(0);
    // The front edge gives the direction, a click on the middle the top face, then the neutral
    // point on the work plane below the left edge.
    ClickAt({{[] { return Pt3D(0, -1, 2); }}, {[] { return Pt3D(0.3, 0.2, 2); }}, {[] {
                 return Pt3D(-1, 0, 0);
             }}});
    Step([this] {
        const std::vector<SolidClass*> made = Live(231);
        ASSERT_EQ(made.size(), 1u);
        auto* taper = dynamic_cast<TaperSolidClass*>(made[0]);
        ASSERT_NE(taper, nullptr);
        EXPECT_NEAR(std::fabs(taper->data.XAxis.x), 1, 1e-9) << "along the front edge";
        EXPECT_EQ(taper->data.D1, gTaper1);
        ASSERT_EQ(taper->MiscCount(), 1);
        EXPECT_EQ(taper->MiscAt(0)->Id, taper->data.RefId1);
        EXPECT_EQ(taper->MiscAt(0)->V1, gTaper1);
        EXPECT_NEAR(std::fabs(Volume(taper) - 8), 4 * std::tan(2 * M_PI / 180), 1e-6);
        EXPECT_FALSE(Shown(cube));
        EXPECT_EQ(TopUndo(), SS_Text(1172));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        bool showing = true;
        EXPECT_TRUE(SOLID_TaperArrow(nullptr, nullptr, &showing));
        EXPECT_FALSE(showing);
    });
    TypeFields(0, {"5"});
    Step([this] {
        const std::vector<SolidClass*> made = Live(231);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->data.D1, 5.0);
        EXPECT_EQ(made[0]->MiscAt(0)->V1, 5.0);
        EXPECT_NEAR(std::fabs(Volume(made[0]) - 8), 4 * std::tan(5 * M_PI / 180), 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1184));
        EXPECT_EQ(undo->UndoCount(), commands + 2);
        Escape();
    });
    Step([] {
        gTaper1 = -2;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, ThreeFloorsPickedWithShiftAreRemovedAsThreeRecords) {
    SolidClass* holed = nullptr;
    Step([&] {
        FreeSnapping();
        prefs->m_select->m_ambPopup = 0;
        // A 6 x 2 x 2 block with three blind holes of depth 1 from the top.
        SolidClass* block = AddBlock(Pt3D(0, 0, 0), 6, 2, 2);
        holed = new SolidClass;
        holed->m_flags.SetSubType(201);
        thelist->Insert(holed);
        LINK_AddPCLink(block, holed, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_FEATURE);
        for (double x : {-2.0, 0.0, 2.0}) {
            auto* pin = new CylinderClass(Pt3D(x, 0, 1), 0.4, 0.4, 2);
            thelist->Insert(pin);
            LINK_AddPCLink(pin, holed, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_NORMAL);
            pin->m_flags.membership = 1;
        }
        ASSERT_EQ(holed->Regen(), 1);
        block->m_flags.membership = 1;
        holed->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        commands = undo->UndoCount();
    });
    ChooseFaceTool(3);
    // Shift held through the three clicks adds each face to the pick.
    ClickAt({{[] { return Pt3D(-2.1, 0.1, 1); }, kModShift, kModShift},
             {[] { return Pt3D(0.1, 0.1, 1); }, kModShift, kModShift},
             {[] { return Pt3D(2.1, 0.1, 1); }, kModShift, 0}});
    Step([&] {
        const std::vector<SolidClass*> made = Live(233);
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(made[0]->MiscCount(), 3);
        std::vector<long> ids;
        for (long i = 0; i < 3; ++i)
            ids.push_back(made[0]->MiscAt(i)->Id);
        EXPECT_NE(std::find(ids.begin(), ids.end(), made[0]->data.RefId1), ids.end());
        EXPECT_NE(ids[0], ids[1]);
        EXPECT_NE(ids[1], ids[2]);
        EXPECT_NE(ids[0], ids[2]);
        EXPECT_FALSE(Shown(holed));
        EXPECT_EQ(TopUndo(), SS_Text(1169));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, MatchAndReplaceLinkTheSourceAndTheOtherFacesHolderOnce) {
    Step([this] {
        SolidClass* source = AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
        SolidClass* other = AddBlock(Pt3D(5, 0, 0), 2, 2, 2);
        SolidClass* container = SOLIDU_GetHistoryContainer(other, 1);
        ASSERT_NE(container, nullptr);
        struct Case {
            const char* name;
            bool replace;
            EntData* holder;
            EntData* linked;     // the second parent, or none
            unsigned char klass; // its link class
        } const cases[] = {
            {"a match on the source itself", false, source, nullptr, 0},
            {"a match on another solid", false, other, container, LINK_CLASS_NORMAL},
            {"a replace by another entity", true, other, other, LINK_CLASS_FEATURE},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            SolidClass* s = c.replace ? SOLIDU_ReplaceFaceSolid(source, 3, c.holder, 4)
                                      : SOLIDU_MatchFaceSolid(source, 3, c.holder, 4);
            kvoList parents;
            EXPECT_EQ(LINK_GetLinks(parents, s, LINK_DIR_PARENT, LINK_SOLID_REPLACE_FACE),
                      c.linked ? 2 : 1);
            SmartStruct* first = LINK_GetLinkFromParent(source, s, LINK_SOLID_REPLACE_FACE);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->linkClass, LINK_CLASS_FEATURE);
            if (c.linked) {
                SmartStruct* second = LINK_GetLinkFromParent(c.linked, s, LINK_SOLID_REPLACE_FACE);
                ASSERT_NE(second, nullptr);
                EXPECT_EQ(second->linkClass, c.klass);
            }
            EXPECT_EQ(s->m_flags.subtype, c.replace ? 243 : 225);
            EXPECT_EQ(s->data.RefId1, 3);
            EXPECT_EQ(s->data.RefId2, 4);
            EXPECT_EQ(s->data.S1, c.replace ? 0 : 1);
            LINK_RemoveLinks(s, 0, 0);
            delete s;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, FailedOperationsLeaveTheSourceShownAndNothingBehind) {
    struct Case {
        const char* name;
        short item;
        unsigned char subtype;
        std::vector<Pt3D> clicks;
    };
    // Removing the top face opens the block; twisting and stretching cannot be built
    // here.
    static const Case cases[] = {
        {"remove the top face", 3, 233, {Pt3D(0.3, 0.2, 2)}},
        {"twist", 6, 51, {Pt3D(1, 0, 2), Pt3D(0, 0, 0), Pt3D(0, 0, 3)}},
        {"stretch", 7, 52, {Pt3D(1, 0, 2), Pt3D(0, 0, 0), Pt3D(0, 0, 3)}},
    };
    Cube();
    for (Case const& c : cases) {
        Step([this] { boxes.clear(); });
        ChooseFaceTool(c.item);
        std::vector<Click> clicks;
        for (Pt3D p : c.clicks)
            clicks.push_back({[p] { return p; }});
        ClickAt(clicks);
        Step([this, &c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(boxes.size(), 1u) << "the modeler's one report";
            EXPECT_TRUE(Shown(cube));
            EXPECT_EQ(undo->UndoCount(), commands);
            EXPECT_TRUE(Live(c.subtype).empty());
            if (c.subtype == 51 || c.subtype == 52) {
                EXPECT_EQ(AllSolids(c.subtype), 0) << "never inserted, so deleted";
            }
            Escape();
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// Match Face through its menu item: the cube's top face, then the top of a taller block beside
// it, makes a solid whose top stands on the other top's plane; the cube is hidden under it.
TEST_F(FaceToolsApp, MatchingTheTopFaceToATallerBlocksTopRaisesItToThatPlane) {
    Cube();
    SolidClass* tall = nullptr;
    Step([&] { tall = AddBlock(Pt3D(3, 0, 0), 2, 2, 3); });
    ChooseFaceTool(1);
    ClickAt({{[] { return Pt3D(0.3, 0.2, 2); }}, {[] { return Pt3D(3.3, 0.2, 3); }}});
    Step([&] {
        const std::vector<SolidClass*> matched = Live(225);
        ASSERT_EQ(matched.size(), 1u);
        EXPECT_NEAR(Volume(matched[0]), 12, 1e-6) << "2 by 2, now 3 high";
        EXPECT_FALSE(Shown(cube));
        EXPECT_TRUE(Shown(tall));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        Escape();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Match Face onto a round: the cube's top, then the top of a drum of radius 3 lying along x
// beside it (its top at the cube's top), makes a solid whose top is the drum's round.
TEST_F(FaceToolsApp, MatchingTheTopFaceToADrumRoundsIt) {
    Cube();
    Step([&] {
        auto* drum = new CylinderClass(Pt3D(3, 0, -1), Pt3D(7, 0, -1), 3, 3);
        thelist->Insert(drum);
        drum->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
    });
    ChooseFaceTool(1);
    ClickAt({{[] { return Pt3D(0.3, 0.2, 2); }},
             {[] { return Pt3D(5, 0.2, -1 + std::sqrt(9 - 0.04)); }}});
    Step([&] {
        const std::vector<SolidClass*> matched = Live(225);
        ASSERT_EQ(matched.size(), 1u);
        // Over y in [-1, 1] the top stands at -1 + sqrt(9 - y^2) above the bottom at 0.
        const double volume = 2 * (-2 + std::sqrt(8.0) + 9 * std::asin(1.0 / 3));
        EXPECT_NEAR(Volume(matched[0]), volume, 1e-6);
        SPAbox box;
        ASSERT_TRUE(api_get_entity_box(GEI_GetEntity(matched[0]), box).ok());
        EXPECT_NEAR(box.high().z(), 2, 1e-6) << "the round's crown stays on the top";
        EXPECT_FALSE(Shown(cube));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        Escape();
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, TheFacesOfASelectionAreOnePerFaceHoweverItIsGrouped) {
    Step([this] {
        FreeSnapping();
        cube = AddBlock(Pt3D(0, 0, 0), 2, 2, 2);
        struct Case {
            const char* name;
            std::vector<std::vector<long>> items;
        };
        const Case cases[] = {
            {"one item with three faces", {{3, 5, 7}}},
            {"three items of one face", {{3}, {5}, {7}}},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            gSelect->DeSelect(0);
            for (auto const& ids : c.items) {
                SelectInfoStruct hit;
                ASSERT_TRUE(ENTSEL_NewRecord(&hit));
                for (long id : ids)
                    ENTSEL_AddPId(&hit, cube, id, Pt3D(), nullptr, 6);
                hit.entity = cube;
                entsel_AddSelect(&hit, 1, 1);
                ENTSEL_FreeRecord(&hit);
            }
            EXPECT_EQ(SOLIDU_SelectedFaces(), (std::vector<long>{3, 5, 7}));
        }
        gSelect->DeSelect(0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(FaceToolsApp, ALoopDrawnRoundABlockFromTheBlockToolIsItsPartingLine) {
    // The loop drawn with the line tool on the work plane, the grid taking the corners; then a
    // 2-cube from the Solids palette's block tool round it, 3 along x, placed by its body's
    // transform as the tools place every primitive.
    Step([] {
        prefs->m_select->m_ambPopup = 0;
        curDrawView->UpdateExtents(Pt3D(0, -3, -3), Pt3D(6, 3, 3));
        ENTLIST_UpdateWindowExtents(1);
        gTaper1 = 5;
        gTaper2 = 5;
    });
    const Pt3D ring[5] = {{2, -1, 0}, {4, -1, 0}, {4, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    ChooseTool(1);
    std::vector<Click> corners;
    for (int i = 0; i < 4; ++i)
        for (Pt3D p : {ring[i], ring[i + 1]})
            corners.push_back({[p] { return p; }});
    ClickAt(corners);
    Step([&ring] {
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            auto* line = dynamic_cast<LineClass*>(e->Data());
            if (!line || line->m_flags.deleted) continue;
            ASSERT_LT(n, 4);
            for (int end = 0; end < 2; ++end) {
                EXPECT_EQ(line->m_pts[end].x, ring[n + end].x);
                EXPECT_EQ(line->m_pts[end].y, ring[n + end].y);
                EXPECT_EQ(line->m_pts[end].z, ring[n + end].z);
            }
            ++n;
        }
        EXPECT_EQ(n, 4);
        FreeSnapping();
        LastBlockSelect = 0;
    });
    Choose(primitives_popup, 0, 2);
    TypeFields(0, {"3", "0", "-1", "2", "2", "2"});
    Escape();
    Step([this] {
        const std::vector<SolidClass*> blocks = Live(120);
        ASSERT_EQ(blocks.size(), 1u);
        cube = blocks[0];
        SPAtransf placed;
        GEI_GetXForm(GEI_GetEntity(cube), &placed);
        EXPECT_FALSE(placed.identity()) << "the block keeps its placement as its transform";
        EXPECT_NEAR(Volume(cube), 8, 1e-9);
        commands = undo->UndoCount();
        boxes.clear();
    });
    ChooseFaceTool(5);
    // The block by its top face, then the four lines, Shift held for all but the last.
    ClickAt({{[] { return Pt3D(3.3, 0.2, 1); }},
             {[] { return Pt3D(3, -1, 0); }, kModShift, kModShift},
             {[] { return Pt3D(4, 0, 0); }, kModShift, kModShift},
             {[] { return Pt3D(3, 1, 0); }, kModShift, kModShift},
             {[] { return Pt3D(2, 0, 0); }, kModShift, 0}});
    Step([this] {
        const std::vector<SolidClass*> made = Live(232);
        const std::string said = boxes.empty() ? "" : boxes[0].text;
        ASSERT_EQ(made.size(), 1u) << said;
        EXPECT_TRUE(boxes.empty()) << said;
        // Both sides drafted by 5 degrees away from the loop: two frustums.
        const double t = std::tan(5 * M_PI / 180);
        const double frustum = (4 + std::pow(2 + 2 * t, 2) + 2 * (2 + 2 * t)) / 3;
        EXPECT_NEAR(Volume(made[0]), 2 * frustum, 1e-5);
        EXPECT_FALSE(Shown(cube));
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1175));
        Escape();
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The twist and stretch tools: the cube picked, then an axis clicked beside it from x -1 to 3
// at y 1; the feature takes the cube's place in one undo command. A twist keeps the volume; a
// stretch by 1 over that axis makes the cube longer, by less than the whole distance.
class DeformToolsApp : public FaceToolsApp {
protected:
    void Deform(short item, unsigned char subtype, double least, double most) {
        Cube();
        Step([] {
            gTwistAng1 = 0;
            gTwistAng2 = 45;
            gStretchDist = 1;
        });
        ChooseFaceTool(item);
        ClickAt({{[] { return Pt3D(0.3, 0.2, 2); }}, {[] { return Pt3D(-1, 1, 0); }}, {[] {
                     return Pt3D(3, 1, 0);
                 }}});
        Step([this, subtype, least, most] {
            const std::vector<SolidClass*> made = Live(subtype);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
            EXPECT_GE(Volume(made[0]), least);
            EXPECT_LE(Volume(made[0]), most);
            long faces = 0;
            ASSERT_EQ(GEI_GetFaceCounts(made[0], &faces), 1);
            EXPECT_EQ(faces, 6) << "the faces are the cube's, deformed";
            EXPECT_FALSE(Shown(cube));
            EXPECT_EQ(undo->UndoCount(), commands + 1);
            Escape();
        });
        Undo();
        Step([this, subtype] {
            EXPECT_TRUE(Live(subtype).empty());
            EXPECT_TRUE(Shown(cube));
            WINDOW_SetFileChanged(0);
        });
        EXPECT_EQ(Run(), 0);
    }
};

TEST_F(DeformToolsApp, TheTwistToolTwistsTheCubeAndKeepsItsVolume) {
    Deform(6, 51, 8 - 1e-2, 8 + 1e-2);
}

TEST_F(DeformToolsApp, TheStretchToolMakesTheCubeLonger) {
    Deform(7, 52, 8.5, 12);
}

} // namespace
