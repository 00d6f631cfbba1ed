// Sketch state, state colours and switches, and the sketch queries: the first free sketch
// number, colours and switches answering what they had, the constraint layer following its
// switch, the sketch behind each kind of entity, the profile curves a sketch hands on and the
// pick filter of sketch mode.
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmcolors.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/sketchdata.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Installs a layer table in the global layerlist for one scope. The destructor clears the global
// before the table member is freed, and only then resets sketchData, so that Reset runs without a
// layer tree and no test leaves a sketch number or a sketch pointer behind.
struct Layers {
    Layers() : table(std::make_unique<LayerClass>(1, nullptr)) { layerlist = table.get(); }
    ~Layers() {
        layerlist = nullptr;
        sketchData.Reset();
    }
    // Owns the table; layerlist merely borrows it.
    std::unique_ptr<LayerClass> table;
};

// The lowest gap is taken, not the highest number plus one: with "Sketch 1" and "Sketch 3" present
// the answer is 2, and with "Sketch 2" alone it is 1.
TEST(SketchState, ResetChoosesTheFirstFreeSketchNumber) {
    sketchData.Reset();
    EXPECT_EQ(sketchData.sketchNumber, 1) << "no layer tree";
    const struct {
        std::vector<const char*> present;
        short expected;
    } cases[] = {
        {{}, 1},
        {{"Sketch 1", "Sketch 2"}, 3},
        {{"Sketch 2"}, 1},
        {{"Sketch 1", "Sketch 3"}, 2},
    };
    for (auto const& c : cases) {
        // A fresh table per row, so layers of one case cannot take numbers in the next.
        Layers layers;
        const unsigned short parent = layers.table->AddLayerUser("Parts", 0, 0);
        for (const char* name : c.present)
            layers.table->AddLayerUser(name, parent, 0); // found below another layer too
        // Has to come after the layers are added, since the number is chosen during Reset from the
        // names present at that moment.
        sketchData.Reset();
        EXPECT_EQ(sketchData.sketchNumber, c.expected) << c.present.size();
    }
}

TEST(SketchState, ResetClearsTheSketchAndKeepsWhatWasSetAside) {
    LineClass support(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketchData.sketch = &support;
    sketchData.support = &support;
    // Every field gets a value different from the one Reset should leave, otherwise the checks
    // could pass without Reset doing anything. That is why keepVisibility is set to 0 here: its
    // reset value is 1, as windowId's is -1.
    sketchData.active = 1;
    sketchData.constraintLayer = 4;
    sketchData.faceId = 9;
    sketchData.windowId = 3;
    sketchData.keepVisibility = 0;
    sketchData.savedWorkLayer = 7;
    sketchData.savedShowAxis = 1;
    sketchData.Reset();
    EXPECT_EQ(sketchData.sketch, nullptr);
    EXPECT_EQ(sketchData.support, nullptr);
    EXPECT_EQ(sketchData.active, 0);
    EXPECT_EQ(DCMUIO_IsSketchActive(), 0);
    EXPECT_EQ(DCM_GetSketchEntity(), nullptr);
    EXPECT_EQ(sketchData.constraintLayer, 0);
    EXPECT_EQ(sketchData.faceId, 0);
    EXPECT_EQ(sketchData.windowId, -1);
    EXPECT_EQ(sketchData.keepVisibility, 1);
    EXPECT_EQ(sketchData.savedWorkLayer, 7) << "restored on leaving sketch mode";
    EXPECT_EQ(sketchData.savedShowAxis, 1);
    // Written through the DCMUIO name and read back through the query, which also followed
    // sketchData.active above.
    DCMUIO_sketchActive = 1;
    EXPECT_EQ(DCMUIO_IsSketchActive(), 1) << "one switch";
    EXPECT_EQ(DCMUIO_OkToAdd(&support), 1);
    // Turns sketch mode off again, because this state is global and outlives the test.
    sketchData.Reset();
}

TEST(StateColours, SettersAnswerWhatTheyHadAndRefuseUnknownStates) {
    EXPECT_EQ(DCM_GetColor(kConstrFixed), DefFixedRgb);
    // The setter answers the previous colour, so a caller can keep it and put it back, as is done
    // a few lines below. That restoring matters here too: the colours are globals that later
    // checks compare with their defaults.
    EXPECT_EQ(DCM_SetColor(kConstrFixed, RGB8(1, 2, 3)), DefFixedRgb);
    EXPECT_EQ(DCM_GetColor(kConstrFixed), RGB8(1, 2, 3));
    EXPECT_EQ(gFixedRgb, RGB8(1, 2, 3));
    EXPECT_EQ(DCM_SetColor(kConstrFixed, DefFixedRgb), RGB8(1, 2, 3));
    // Values on both sides of the known states. A refused call answers black and stores nothing,
    // and the getter answers black as well, so the 9, 9, 9 must not show up anywhere.
    for (int state : {0, 5, -1}) {
        EXPECT_EQ(DCM_SetColor(state, RGB8(9, 9, 9)), RGB8(0, 0, 0)) << state;
        EXPECT_EQ(DCM_GetColor(state), RGB8(0, 0, 0)) << state;
    }
    EXPECT_EQ(DCM_GetColor(kConstrOverDefined), DefOverRgb);
    EXPECT_EQ(DCM_GetColor(kConstrUnderDefined), DefUnderRgb);
    EXPECT_EQ(DCM_GetColor(kConstrFullyDefined), DefFullyRgb);

    // Each call answers the setting from before it: 0, then 1. Without an argument the call
    // reports the current setting.
    EXPECT_EQ(DCM_ShowVarNames(1), 0);
    EXPECT_EQ(DCM_ShowVarNames(0), 1);
    EXPECT_EQ(DCM_ShowVarNames(), 0);
}

TEST(StateColours, TheConstraintSwitchShowsTheActiveSketchsConstraintLayer) {
    Layers layers;
    const unsigned short constraints = layers.table->AddLayerUser("Constraints", 0, 0);
    // Hidden first, so that a layer made visible by the switch can be noticed.
    layers.table->SetVisible(constraints, 0);
    // Without an active sketch only the switch changes.
    EXPECT_EQ(DCM_ShowConstraints(1), 0);
    EXPECT_EQ(layers.table->IsVisible(constraints), 0);
    // Puts the switch back to 0, which the first check with a sketch below expects as the previous
    // value.
    DCM_ShowConstraints(0);

    SolidClass sketch;
    // The sketch pointer and the layer number are enough for the layer to follow the switch;
    // sketchData.active is not set here.
    sketchData.sketch = &sketch;
    sketchData.constraintLayer = constraints;
    EXPECT_EQ(DCM_ShowConstraints(1), 0);
    EXPECT_EQ(layers.table->IsVisible(constraints), 1);
    // Visibility is set from the argument and not flipped, so repeating the call leaves the layer
    // shown and just changes the answer to 1.
    EXPECT_EQ(DCM_ShowConstraints(1), 1) << "twice in a row";
    EXPECT_EQ(layers.table->IsVisible(constraints), 1);
    EXPECT_EQ(DCM_ShowConstraints(0), 1);
    EXPECT_EQ(layers.table->IsVisible(constraints), 0);
    EXPECT_EQ(DCM_ShowConstraints(), 0);
}

// A sketch with a plane surface and members; the test's entities unlink themselves.
struct SketchFixture {
    SketchFixture() {
        sketch.m_flags.SetSubType(kSolidSketch);
        plane.m_flags.SetType(ENT_SURF);
        plane.m_flags.SetSubType(73);
        dim.m_flags.SetType(ENT_DIMEN);
        LINK_AddPCLink(&plane, &sketch, LINK_SKETCH, 0, 1);
        for (LineClass* l : {&a, &b, &c, &dashed, &internal})
            LINK_AddPCLink(l, &sketch, LINK_SKETCH, 0, 2);
        // The axis hangs on its own link kind, which keeps it out of the member lists checked
        // below although it still leads to the sketch.
        LINK_AddPCLink(&axis, &sketch, LINK_SKETCH_AXIS, 0, 2);
        // The two odd members differ in how far they are left out: the dashed line is missing from
        // the profile curves but present in the working list, while the internal one is missing
        // from both.
        dashed.m_flags.pen.SetLineStyle(2);
        internal.m_flags.membership = 1;
    }
    // Removes the links while all the entities still exist, since members are destroyed one after
    // another and a link could otherwise refer to one already gone. The edge and the dimension are
    // included because tests link them later.
    ~SketchFixture() {
        for (EntData* e : std::initializer_list<EntData*>{&sketch, &plane, &dim, &a, &b, &c,
                                                          &dashed, &internal, &axis, &edge})
            e->RemoveLinks(0, 0);
    }
    SolidClass sketch;
    EntData plane, dim;
    // b then c then a make one chain from a's open start.
    LineClass a{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, c{Pt3D(1, 0, 0), Pt3D(1, 1, 0)},
        b{Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    LineClass dashed{Pt3D(5, 5, 0), Pt3D(6, 5, 0)}, internal{Pt3D(7, 5, 0), Pt3D(8, 5, 0)};
    LineClass axis{Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    EntData edge; // stands for a solid's edge: no curve
};

TEST(SketchQueries, EachKindOfEntityLeadsToItsSketch) {
    SketchFixture f;
    LineClass loose(Pt3D(3, 3, 0), Pt3D(4, 4, 0));
    std::unique_ptr<DCMClass> onEdge(new DCMClass(DCM_COINCIDENT));
    // The edge is linked first and has no sketch of its own, so the search must go on to the
    // record's second entity, b.
    LINK_AddPCLink(&f.edge, onEdge.get(), LINK_CONSTRAINTS, 0, 1);
    LINK_AddPCLink(&f.b, onEdge.get(), LINK_CONSTRAINTS, 0, 1);
    // The loose curve is linked before a, and here the first one decides: the dimension finds no
    // sketch even though a belongs to one. Reversing the two links would change the expected null.
    LINK_AddPCLink(&loose, &f.dim, LINK_DIMENSION, 0, 1);
    LINK_AddPCLink(&f.a, &f.dim, LINK_DIMENSION, 0, 1);
    const struct {
        EntData* e;
        EntData* expected;
        const char* what;
    } cases[] = {
        {&f.a, &f.sketch, "a member"},
        {&f.plane, &f.sketch, "the plane surface"},
        {&f.axis, &f.sketch, "an axis line"},
        {onEdge.get(), &f.sketch, "a record between an edge and a member"},
        {&f.dim, nullptr, "a dimension measuring a loose curve first"},
        {&loose, nullptr, "a loose curve"},
        {&f.sketch, nullptr, "the sketch itself"},
        {nullptr, nullptr, "null"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(DCM_GetSketchSurface(c.e), c.expected) << c.what;

    Pt3D n, x, o;
    EXPECT_EQ(DCM_GetAxis(&f.a, n, x, o), 1);
    EXPECT_NEAR(n.z, 1, 1e-12);
    EXPECT_NEAR(x.x, 1, 1e-12);
    EXPECT_EQ(DCM_GetAxis(&loose, n, x, o), 0);

    // Done last, because the lookups above need the sketch to be live.
    f.sketch.m_flags.deleted = 1;
    EXPECT_EQ(DCM_GetSketchSurface(&f.a), nullptr) << "a deleted sketch is not found";
    EXPECT_EQ(DCM_GetAxis(&f.a, n, x, o), 1) << "the frame query only asks for a solid";
    // The fixture unlinks just its own entities; whatever a test links in addition has to be
    // unlinked by the test.
    onEdge->RemoveLinks(0, 0);
    loose.RemoveLinks(0, 0);
}

TEST(SketchQueries, ProfileCurvesAreLiveSolidMembersInChainOrder) {
    SketchFixture f;
    LineClass gone(Pt3D(9, 9, 0), Pt3D(9, 8, 0));
    LINK_AddPCLink(&gone, &f.sketch, LINK_SKETCH, 0, 2);
    // The curve stays linked to the sketch, so it is the deleted flag that must keep it out of the
    // list.
    gone.m_flags.deleted = 1;
    kvoList curves;
    EXPECT_EQ(DCM_GetSketchCurves(&f.sketch, &curves), 1);
    ASSERT_EQ(curves.Qty(), 3) << "not the plane, the dashed, the internal, the deleted curve";
    std::vector<EntData*> order;
    for (long i = 0; i < curves.Qty(); ++i)
        order.push_back(static_cast<EntData*>(curves.Data(i)));
    // Members were linked as a, b, c, but a ends at (1, 0), c runs from there to (1, 1), and b
    // starts at (1, 1). With c in the middle the chain may be listed from either end, so only this
    // position is checked.
    EXPECT_EQ(order[1], &f.c) << "c joins a and b";
    kvoList again;
    // One of the three curves is in the list beforehand; the call must add the other two and skip
    // this one.
    again.Add(&f.c);
    DCM_GetSketchCurves(&f.sketch, &again);
    EXPECT_EQ(again.Qty(), 3) << "nothing appended twice";
    gone.RemoveLinks(0, 0);
}

TEST(SketchQueries, TheWorkingListHoldsTheLiveMembersFromAnyStart) {
    SketchFixture f;
    LineClass gone(Pt3D(9, 9, 0), Pt3D(9, 8, 0));
    LINK_AddPCLink(&gone, &f.sketch, LINK_SKETCH, 0, 2);
    gone.m_flags.deleted = 1;
    LINK_AddPCLink(&f.a, &f.dim, LINK_DIMENSION, 0, 1);
    // The sketch, a member and a dimension measuring a member must all give the same list; the
    // dimension gets to the sketch through a.
    for (EntData* start : {static_cast<EntData*>(&f.sketch), static_cast<EntData*>(&f.a),
                           static_cast<EntData*>(&f.dim)}) {
        kvoList list;
        EXPECT_EQ(DCM_DefaultSketchList(start, &list, 1), 1);
        // a, b, c and the dashed line; not the internal one, the deleted one or the plane.
        EXPECT_EQ(list.Qty(), 4);
        EXPECT_TRUE(list.Find(&f.dashed));
        EXPECT_FALSE(list.Find(&f.internal));
        EXPECT_FALSE(list.Find(&gone));
    }
    kvoList dims;
    // Given a sketch alone, dimensions are looked for among its members, and dim is linked to
    // curve a instead. Given a curve list, as below, they are found through the curves they
    // measure.
    DCM_GetDimensions(&f.sketch, nullptr, &dims);
    EXPECT_EQ(dims.Qty(), 0) << "the dimension is no member";
    kvoList curves;
    curves.Add(&f.a);
    DCM_GetDimensions(nullptr, &curves, &dims);
    ASSERT_EQ(dims.Qty(), 1) << "it measures a member";
    EXPECT_EQ(dims.Data(0), &f.dim);
    LineClass loose(Pt3D(3, 3, 0), Pt3D(4, 4, 0));
    kvoList none;
    EXPECT_EQ(DCM_DefaultSketchList(&loose, &none, 1), 0);
    // Starts at 7 so that the 0 checked below proves a write. With a null first argument, a plain
    // line is its own answer.
    short isEdge = 7;
    EXPECT_EQ(GetDimCurve(nullptr, &loose, 1, &isEdge), &loose);
    EXPECT_EQ(isEdge, 0);
    gone.RemoveLinks(0, 0);
}

TEST(SketchQueries, SketchModeRefusesLockedPicksButArrowKindFour) {
    LineClass axis(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), locked4(Pt3D(0, 0, 0), Pt3D(1, 0, 0)),
        free(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    axis.m_flags.locked = 1;
    locked4.m_flags.locked = 1;
    locked4.m_flags.pen.SetArrowEnd(4);
    // A pick is refused when sketch mode is active, mode is 1, the entity is locked and its arrow
    // end is not 4. The first row meets all four conditions; each of the others breaks one.
    const struct {
        short active, mode;
        EntData* e;
        short expected;
    } cases[] = {
        {1, 1, &axis, 0}, {1, 0, &axis, 1}, {0, 1, &axis, 1}, {1, 1, &locked4, 1}, {1, 1, &free, 1},
    };
    for (auto const& c : cases) {
        sketchData.active = c.active;
        EXPECT_EQ(DCM_ValidSelect(c.e, c.mode), c.expected) << c.active << c.mode;
    }
    // The flag is global, so it is cleared for the tests that follow.
    sketchData.active = 0;
}

} // namespace
