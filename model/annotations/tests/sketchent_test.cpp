// Making a sketch with its plane surface, axis lines and layers, and finding it again.
#include "foundation/base/kvolist.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchent.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/undo/undo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A layer tree and an entity list of the test's own.
struct Drawing {
    // Both globals are saved before they are replaced, so that everything the test calls works on
    // this layer tree and entity list and the destructor can put the former ones back.
    Drawing() : table(std::make_unique<LayerClass>(1, nullptr)) {
        savedLayers = layerlist;
        savedList = thelist;
        layerlist = table.get();
        thelist = &list;
    }
    // sketchData goes first, while the entities it may point at (the support, for one) still
    // exist. The globals are restored before the members are destroyed, so neither is left
    // pointing at a dead list or tree. The list is declared after the table and is therefore
    // destroyed before it.
    ~Drawing() {
        sketchData.Reset();
        thelist = savedList;
        layerlist = savedLayers;
    }
    // The text is copied into a std::string before the local buffer goes away, so a test can
    // compare it by content with ==.
    std::string Name(unsigned short id) const {
        char buffer[256] = {};
        return table->GetName(id, buffer, sizeof buffer);
    }
    std::unique_ptr<LayerClass> table;
    EntListClass list;
    LayerClass* savedLayers = nullptr;
    EntListClass* savedList = nullptr;
};

long Count(EntListClass const& list) {
    long n = 0;
    for (EntListElement* el = list.GetFirst(); el; el = el->Next())
        ++n;
    return n;
}

// Compares the distance between the points, not each coordinate, with a strict limit of 1e-9.
bool Near(Pt3D const& a, Pt3D const& b) {
    return (a - b).length() < 1e-9;
}

TEST(SketchLayers, FiveLayersUnderTheMasterLayerAndATakenNameGetsTheCounter) {
    // The second case occupies "Sketch 3" beforehand, and the new names must then end in a blank
    // and the value of CurId: with a CurId of 12 that is "Sketch 3 12". CurId is read once, before
    // any layer is made, so the expectation also requires that making layers leaves the counter
    // alone.
    const struct {
        bool taken;
        std::string suffix;
    } cases[] = {{false, ""}, {true, " " + std::to_string(long(CurId))}};
    for (auto const& c : cases) {
        Drawing d;
        unsigned short earlier = LAYER_NONE;
        if (c.taken) earlier = d.table->AddLayerUser("Sketch 3", 0, 0);
        unsigned short sketch, curve, constraint, third, reference;
        const unsigned short master =
            DCM_CreateSketchLayers(3, sketch, curve, constraint, third, reference);
        ASSERT_NE(master, LAYER_NONE);
        EXPECT_EQ(d.Name(master), "Sketches");
        EXPECT_EQ(d.table->GetParent(master), 0) << "under the root";
        EXPECT_EQ(GetMasterLayer(), master) << "found, not made again";
        EXPECT_EQ(d.table->GetParent(sketch), master);
        // When no name was taken, earlier is still LAYER_NONE, so this line also checks that the
        // sketch layer was made at all.
        EXPECT_NE(sketch, earlier);
        const struct {
            unsigned short id;
            const char* name;
        } subs[] = {{curve, "Profile 3"},
                    {constraint, "Constraints 3"},
                    {third, "Dimensions 3"},
                    {reference, "Construction Lines 3"}};
        EXPECT_EQ(d.Name(sketch), "Sketch 3" + c.suffix);
        for (auto const& s : subs) {
            ASSERT_NE(s.id, LAYER_NONE) << s.name;
            EXPECT_TRUE(d.table->IsTypeUser(s.id)) << s.name;
            EXPECT_EQ(d.table->GetParent(s.id), sketch) << s.name;
            // The suffix goes on all four sublayers although only the name of the sketch layer was
            // taken, which keeps the names of one sketch alike.
            EXPECT_EQ(d.Name(s.id), s.name + c.suffix);
        }
        // Each sketch gets its own branch under the one master layer.
        unsigned short next[5];
        // Number 4 is free in both cases, so "Sketch 4" carries no suffix even after the pass in
        // which "Sketch 3" was taken.
        EXPECT_EQ(DCM_CreateSketchLayers(4, next[0], next[1], next[2], next[3], next[4]), master);
        EXPECT_EQ(d.Name(next[0]), "Sketch 4");
        EXPECT_NE(next[1], curve);
    }
}

TEST(SketchLayers, AMasterLayerAnywhereIsTheOne) {
    Drawing d;
    const unsigned short parts = d.table->AddLayerUser("Parts", 0, 0);
    // The layer lies below Parts, so a search through the root's direct children alone would miss
    // it.
    const unsigned short deep = d.table->AddLayerUser("Sketches", parts, 0);
    EXPECT_EQ(GetMasterLayer(), deep);
    // Only the global is cleared. The table still owns the tree, and the destructor restores the
    // saved pointer as usual.
    layerlist = nullptr;
    EXPECT_EQ(GetMasterLayer(), LAYER_NONE) << "no layer tree";
    unsigned short a, b, c, e, f;
    EXPECT_EQ(DCM_CreateSketchLayers(1, a, b, c, e, f), LAYER_NONE);
    // The variable was never initialised, so the failing call itself must have written LAYER_NONE
    // to it.
    EXPECT_EQ(a, LAYER_NONE);
}

TEST(SketchEntity, ASketchWithItsPlaneSurfaceAxisLinesAndSupport) {
    for (bool withSupport : {false, true}) {
        // Each pass has its own Drawing, whose destructor resets sketchData, so the offset and
        // support of one pass cannot leak into the next.
        Drawing d;
        auto* support = new SolidClass();
        d.list.Insert(support);
        // The offset and the support are not arguments of Create2DSketchEntity: it takes them from
        // sketchData, so they must be set before the call. The offset comes back as data.D1, face
        // 17 as data.L1 and faceV as data.D3; the last two are 0 without a support.
        sketchData.planeOffset = 0.5;
        if (withSupport) {
            sketchData.support = support;
            sketchData.faceId = 17;
            sketchData.faceU = 0.25;
            sketchData.faceV = 0.75;
        }
        const Pt3D origin(1, 2, 3);
        // Both vectors are changed in place by the call, so they cannot be const. Lengths 2 and 3
        // make the normalising visible.
        Pt3D normal(0, 0, 2), xAxis(3, 0, 0);
        // A non-null start value shows that the call writes the output itself. It is no real
        // entity and must have been replaced before the dynamic_cast below looks at it.
        EntData* surface = reinterpret_cast<EntData*>(1);
        EntData* made = Create2DSketchEntity(origin, normal, xAxis, &surface);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(Near(normal, Pt3D(0, 0, 1)) && Near(xAxis, Pt3D(1, 0, 0))) << "normalised";
        auto* sketch = dynamic_cast<SolidClass*>(made);
        ASSERT_NE(sketch, nullptr);
        EXPECT_EQ(sketch->m_flags.subtype, kSolidSketch);
        EXPECT_EQ(sketch->m_flags.membership, 1) << "internal";
        EXPECT_DOUBLE_EQ(sketch->data.D1, 0.5);
        Pt3D n, x, o;
        // The results come as normal, X axis and origin, whereas Create2DSketchEntity takes the
        // origin first.
        ASSERT_EQ(DCM_GetAxis(sketch, n, x, o), 1);
        EXPECT_TRUE(Near(n, Pt3D(0, 0, 1)) && Near(x, Pt3D(1, 0, 0)) && Near(o, origin));

        auto* plane = dynamic_cast<SurfClass*>(surface);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->m_flags.subtype, 73);
        ASSERT_EQ(plane->NumDefPts, 3);
        // Y is taken before the normal and X axis are made unit: 2 x 3 long.
        EXPECT_TRUE(Near(plane->m_pts[1], origin + Pt3D(1, 0, 0)));
        // (0,0,2) x (3,0,0) is (0,6,0), so this point is (1,8,3), while the X point above is only
        // one unit from the origin, at (2,2,3).
        EXPECT_TRUE(Near(plane->m_pts[2], origin + Pt3D(0, 6, 0)));
        EXPECT_TRUE(Near(plane->normal, Pt3D(0, 0, 1)));
        EXPECT_EQ(DCM_GetSketchSurface(plane), sketch);
        EntData* first = nullptr;
        // Parents of one link type are counted from 1. The same numbering gives the X axis line as
        // 1 and the Y axis line as 2 under LINK_SKETCH_AXIS below.
        ASSERT_TRUE(LINK_GetPLink(sketch->m_links, LINK_SKETCH, 1, &first));
        EXPECT_EQ(first, plane) << "the plane surface is the first sketch parent";
        EntData* below = nullptr;
        // The support is a parent of the plane surface, not its child: support, plane and sketch
        // form a chain. The return value is not checked because without a support there is no link
        // to find, and below must then be null.
        LINK_GetPLink(plane->m_links, LINK_SKETCH, 1, &below);
        EXPECT_EQ(below, withSupport ? support : nullptr);
        EXPECT_EQ(sketch->data.L1, withSupport ? 17 : 0);
        EXPECT_DOUBLE_EQ(sketch->data.D3, withSupport ? 0.75 : 0);

        // Both lines are one unit long, also the Y line, although the Y point of the plane surface
        // is six units away.
        const struct {
            long n;
            Pt3D end;
            RGB8 color;
        } axes[] = {{1, origin + Pt3D(1, 0, 0), RGB8(255, 0, 0)},
                    {2, origin + Pt3D(0, 1, 0), RGB8(0, 0, 255)}};
        for (auto const& a : axes) {
            EntData* line = nullptr;
            ASSERT_TRUE(LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, a.n, &line) && line);
            ASSERT_EQ(line->m_flags.type, ENT_LINE);
            EXPECT_TRUE(Near(line->m_pts[0], origin) && Near(line->m_pts[1], a.end)) << a.n;
            EXPECT_EQ(line->m_flags.pen.GetRGB(), a.color) << a.n;
            EXPECT_EQ(line->m_flags.locked, 1);
            EXPECT_EQ(line->m_flags.membership, 1);
            EXPECT_EQ(DCM_ValidSelect(line, 1), 1) << "pickable outside sketch mode";
        }
        // Create2DSketchEntity has already made both lines, so the count taken here would grow if
        // a repeated call inserted anything.
        const long count = Count(d.list);
        DCM_AddAxis(sketch);
        EXPECT_EQ(Count(d.list), count) << "no third axis line";
    }
}

// The axis lines are put back onto the sketch's frame after the frame moved; a sketch without
// them is left alone.
TEST(SketchEntity, TheAxisLinesFollowTheSketchsFrame) {
    Drawing d;
    Pt3D normal(0, 0, 1), xAxis(1, 0, 0);
    EntData* surface = nullptr;
    auto* sketch =
        dynamic_cast<SolidClass*>(Create2DSketchEntity(Pt3D(1, 2, 3), normal, xAxis, &surface));
    ASSERT_NE(sketch, nullptr);
    // Writing the fields moves the frame alone; the lines follow only with the update call. The
    // new frame is a quarter turn about Z at (5,5,5), so X must end at (5,6,5) and Y at (4,5,5).
    sketch->m_pts[0] = Pt3D(5, 5, 5);
    sketch->data.XAxis = Pt3D(0, 1, 0);
    sketch->data.YAxis = Pt3D(-1, 0, 0);
    EXPECT_EQ(DCM_UpdateAxisFromSketch(sketch), 1);
    EntData *xLine = nullptr, *yLine = nullptr;
    ASSERT_TRUE(LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 1, &xLine));
    ASSERT_TRUE(LINK_GetPLink(sketch->m_links, LINK_SKETCH_AXIS, 2, &yLine));
    EXPECT_TRUE(Near(xLine->m_pts[0], Pt3D(5, 5, 5)) && Near(xLine->m_pts[1], Pt3D(5, 6, 5)));
    EXPECT_TRUE(Near(yLine->m_pts[0], Pt3D(5, 5, 5)) && Near(yLine->m_pts[1], Pt3D(4, 5, 5)));
    // This sketch is in no list and has no links. The update answers 1 for it and for null too, so
    // 1 does not mean that lines were moved.
    SolidClass bare;
    bare.m_flags.SetSubType(kSolidSketch);
    EXPECT_EQ(DCM_UpdateAxisFromSketch(&bare), 1) << "no axis lines";
    EXPECT_EQ(DCM_UpdateAxisFromSketch(nullptr), 1);
}

// A planar profile becomes a sketch on its plane with its curves as members and its dependants,
// in one undo command; anything else makes nothing and records nothing.
TEST(SketchEntity, AProfileBecomesASketchOnItsPlaneInOneUndoStep) {
    Drawing d;
    // The global is pointed at a local list so that the checks below see only what this test
    // records.
    UndoList history;
    UndoList* savedUndo = undo;
    undo = &history;
    // The centre is kept off the Z axis so that the expected origin (0,0,2), which is the world
    // origin projected onto the plane z = 2, cannot be confused with the centre (3,4,2).
    auto* ring = new CircleClass(Pt3D(3, 4, 2), 1, Pt3D(0, 0, 1));
    d.list.Insert(ring);
    auto* profile = new ASurfClass;
    profile->m_flags.SetSubType(kASurfProfile);
    d.list.Insert(profile);
    // The parent comes first in these calls: the ring feeds the profile, and the profile feeds the
    // dependant. The conversion has to carry over both ends of that chain.
    LINK_AddPCLink(ring, profile, LINK_PROFILE, 0, 1);
    auto* dependant = new EntData;
    d.list.Insert(dependant);
    LINK_AddPCLink(profile, dependant, 3, 0, 1);
    auto* other = new ASurfClass;
    d.list.Insert(other);

    // The refusals, a surface that is no profile and a plain curve, come before the valid call,
    // because only then must the undo stack still be empty.
    EXPECT_EQ(DCM_ProfileToSketch(other), 0);
    EXPECT_EQ(DCM_ProfileToSketch(ring), 0);
    EXPECT_TRUE(history.UndoStackIsEmpty()) << "nothing recorded";
    ASSERT_EQ(DCM_ProfileToSketch(profile), 1);
    EXPECT_EQ(history.UndoCount(), 1);
    // The profile is marked and not freed, so its flags can still be read here.
    EXPECT_EQ(profile->m_flags.deleted, 2);
    auto* sketch = dynamic_cast<SolidClass*>(DCM_GetSketchSurface(ring));
    ASSERT_NE(sketch, nullptr) << "the curve is a member";
    Pt3D n, x, o;
    ASSERT_EQ(DCM_GetAxis(sketch, n, x, o), 1);
    // The sign is left open, as either direction of the normal describes the same plane.
    EXPECT_NEAR(std::abs(n.z), 1, 1e-9);
    EXPECT_TRUE(Near(o, Pt3D(0, 0, 2))) << "the world origin on the profile's plane";
    EXPECT_EQ(ring->m_flags.layerId, sketch->data.S1) << "on the sketch's curve layer";
    kvoList children;
    LINK_GetLinks(children, sketch, LINK_DIR_CHILD, 3);
    EXPECT_TRUE(children.Find(dependant)) << "the profile's dependant hangs on the sketch";
    undo = savedUndo;
    // The sketch's feature update takes a bare entity, which no feature can rebuild, out of the
    // drawing: the test still owns it.
    if (!d.list.Find(dependant)) {
        // The links are cut before the delete, so that no entity keeps a link to freed memory.
        LINK_RemoveLinks(dependant, 0, 0);
        delete dependant;
    }
}

// The records take sketch mode's show switch, and the view is repainted once.
TEST(SketchEntity, RecordsShowOrHideWithTheSwitch) {
    Drawing d;
    // Being static, the counter can be used by the lambda without a capture. It also keeps its
    // value between runs of the test, hence the separate reset.
    static int repaints = 0;
    repaints = 0;
    SKETCH_RepaintProc = [] { ++repaints; };
    auto* a = new DCMClass(DCM_TANGENT);
    auto* b = new DCMClass(DCM_FIXED);
    d.list.Insert(a);
    d.list.Insert(b);
    // Hiding comes before showing, so each pass asks for the opposite of the one before it.
    for (short show : {short(0), short(1)}) {
        sketchData.showRecords = show;
        DCM_ShowHide();
        EXPECT_EQ(a->shown, show);
        EXPECT_EQ(b->shown, show);
    }
    // Two calls with two records each must give 2; a repaint for each record would give 4.
    EXPECT_EQ(repaints, 2);
    // Both settings are global, so they are put back for the tests that follow.
    SKETCH_RepaintProc = nullptr;
    sketchData.showRecords = 1;
}

TEST(SketchEntity, FromAnEntityOrAPickToItsSketch) {
    Drawing d;
    sketchData.Reset();
    Pt3D normal(0, 0, 1), xAxis(1, 0, 0);
    EntData* surface = nullptr;
    EntData* sketch = Create2DSketchEntity(Pt3D(0, 0, 0), normal, xAxis, &surface);
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    d.list.Insert(member);
    // A member is a parent of the sketch, like the plane surface. Looking upward from it therefore
    // finds no sketch, and DCM_SketchFromSelect has to look among its children.
    LINK_AddPCLink(member, sketch, LINK_SKETCH, 0, 2);
    auto* loose = new LineClass(Pt3D(5, 0, 0), Pt3D(6, 0, 0));
    d.list.Insert(loose);
    // A modeler surface of subtype 36 made from what the sketch hangs on.
    auto* face = new EntData();
    face->m_flags.SetType(ENT_ASURF);
    face->m_flags.SetSubType(36);
    d.list.Insert(face);
    LINK_AddPCLink(surface, face, 3, 0, 1);
    auto* extrusion = new SolidClass();
    d.list.Insert(extrusion);
    LINK_AddPCLink(sketch, extrusion, 3, 0, 1);
    auto* fromFace = new SolidClass();
    d.list.Insert(fromFace);
    // No parent chain leads from here to the sketch. The way goes up to the face, up again to the
    // plane surface, and from there down to the sketch.
    LINK_AddPCLink(face, fromFace, 3, 0, 1);
    auto* dead = new SolidClass();
    dead->m_flags.SetSubType(kSolidSketch);
    // The link below is valid, so only this flag keeps the lookups from returning the sketch.
    dead->m_flags.deleted = 1;
    d.list.Insert(dead);
    auto* onDead = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    d.list.Insert(onDead);
    LINK_AddPCLink(dead, onDead, 3, 0, 1);

    const struct {
        EntData* e;
        EntData* parent;
        EntData* owner;
        const char* what;
    } cases[] = {
        {extrusion, sketch, sketch, "built on the sketch"},
        {surface, nullptr, sketch, "the plane surface leads to the sketch below it"},
        {fromFace, sketch, sketch, "through a parent surface of subtype 36"},
        {face, nullptr, nullptr, "the surface itself only hangs on the plane surface"},
        {member, nullptr, sketch, "a member is found from the sketch's side"},
        {loose, nullptr, nullptr, "a loose line"},
        {onDead, nullptr, nullptr, "a deleted sketch is skipped"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(GetSketchParent(c.e), c.parent) << c.what;
        // The non-null start value shows that a miss sets the output to null and does not leave it
        // as it was.
        EntData* found = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(DCM_SketchFromSelect(c.e, 0, &found), c.owner ? 1 : 0) << c.what;
        EXPECT_EQ(found, c.owner) << c.what;
    }

    kvoList list;
    EntData* found = reinterpret_cast<EntData*>(1);
    EXPECT_EQ(IsSketchEnt(list, &found), 0);
    EXPECT_EQ(found, nullptr) << "an empty list";
    list.Add(loose);
    EXPECT_EQ(IsSketchEnt(list, &found), 0);
    // The list now holds the loose line followed by the member, so the search must go on past an
    // entity without a sketch.
    list.Add(member);
    EXPECT_EQ(IsSketchEnt(list, &found), 1);
    EXPECT_EQ(found, sketch) << "the first entity that belongs to one";
    // A sketch in the list counts as its own result, with no link to follow.
    kvoList direct;
    direct.Add(sketch);
    EXPECT_EQ(IsSketchEnt(direct, &found), 1);
    EXPECT_EQ(found, sketch);
}

} // namespace
