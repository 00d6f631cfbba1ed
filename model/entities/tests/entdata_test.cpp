/*
 * Pins down how a base entity handles its flags, names, points, selection and rarely held data,
 * and checks a block pool against a model of its hand-out order. The entity tests run on a fixture
 * that installs fresh globals, layers and an entity list and resets the id counter, so literal ids
 * such as 1 and 2 hold. New entities read those globals, so pen, layer and active view are set
 * before an entity is made. The pool test needs no document: it takes the pool and the model
 * through the same random steps and compares their answers.
 */
#include "foundation/base/blockpool.h"
#include "foundation/base/safemalloc.h"
#include "foundation/geometry/matrix4.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entsnap.h"
#include "model/entities/layers.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using EntDataTest = EntityTest;

// Copying flags draws an id just as constructing an entity does: a takes 1, b takes 2 and the
// copied flags take 3. After the reset the count starts at 1 again, even though entities with low
// ids still exist.
TEST_F(EntDataTest, IdsComeFromOneCounter) {
    EntData a, b;
    EXPECT_EQ(a.m_flags.entityId, 1);
    EXPECT_EQ(b.m_flags.entityId, 2);
    FlagData copy = ENTU_CopyFlags(&b.m_flags);
    EXPECT_EQ(copy.entityId, 3);
    ENTU_ResetCurId();
    EntData c;
    EXPECT_EQ(c.m_flags.entityId, 1);
}

TEST_F(EntDataTest, NewEntitiesTakeTheCurrentPenLayerAndDisplayBits) {
    globals->m_linePen.SetRGB(RGB8(9, 8, 7)).SetWidth(3);
    globals->m_showPoints = ENT_SHOW_POINTS;
    const unsigned short layer = layerlist->AddLayerUser("Walls", 0, 0);
    // The work layer must be set before the entity is made, because the layer is taken at
    // construction.
    layerlist->SetWork(layer);
    EntData e;
    EXPECT_TRUE(e.m_flags.pen.GetRGB() == RGB8(9, 8, 7));
    EXPECT_FLOAT_EQ(e.m_flags.pen.GetWidth(), 3);
    EXPECT_EQ(e.m_flags.layerId, layer);
    EXPECT_EQ(e.m_flags.displayBits, ENT_SHOW_POINTS);
    EXPECT_EQ(e.m_flags.shown, 1);
    EXPECT_EQ(e.m_flags.redrawMark, 1);
    EXPECT_EQ(e.m_flags.resolution, 2);
    EXPECT_EQ(e.m_flags.ownerViewId, 0);

    // The view carries entity flags and an id of its own, and an entity made while it is active
    // records that id as its owner. With no active view the owner is 0, as checked above.
    AuxViewClass view;
    globals->m_activeAuxView = &view;
    EntData inView;
    EXPECT_EQ(inView.m_flags.ownerViewId, view.m_flags.entityId);
    // The view is local to this test while the globals last until teardown, so the pointer is
    // cleared before the view goes out of scope.
    globals->m_activeAuxView = nullptr;
}

TEST_F(EntDataTest, CopiedFlagsAreNeverSelected) {
    EntData e;
    e.m_flags.selected = 1;
    e.m_flags.subtype = 9;
    FlagData f = ENTU_CopyFlags(&e.m_flags);
    EXPECT_EQ(f.selected, 0);
    EXPECT_EQ(f.subtype, 9);
    EXPECT_NE(f.entityId, e.m_flags.entityId);
}

TEST_F(EntDataTest, FlagQueries) {
    EntData e;
    e.m_flags.SetType(ENT_LINE);
    e.m_flags.SetSubType(7);
    // A match returns the type itself rather than 1, and ENT_ANY matches whatever type is stored.
    // A mismatch returns 0.
    EXPECT_EQ(e.m_flags.IsType(ENT_ANY), ENT_LINE);
    EXPECT_EQ(e.m_flags.IsType(ENT_LINE), ENT_LINE);
    EXPECT_EQ(e.m_flags.IsType(ENT_CIRCLE), 0);
    // For subtypes 255 is the wildcard, and a match again returns the stored value, here 7.
    EXPECT_EQ(e.m_flags.IsSubType(255), 7);
    EXPECT_EQ(e.m_flags.IsSubType(7), 7);
    EXPECT_EQ(e.m_flags.IsSubType(0), 0);
    e.m_flags.SetBitFlag(0x3);
    // The second argument picks the rule: 1 wants all bits of the mask, 0 is content with one.
    // With 0x3 stored, mask 0x5 shares bit 0x1 but lacks 0x4, so it fails the first rule and
    // passes the second.
    EXPECT_TRUE(e.m_flags.ChkBitFlag(0x1, 1));
    EXPECT_FALSE(e.m_flags.ChkBitFlag(0x5, 1));
    EXPECT_TRUE(e.m_flags.ChkBitFlag(0x5, 0));
    e.m_flags.ClrBitFlag(0x1);
    EXPECT_FALSE(e.m_flags.ChkBitFlag(0x1, 0));
    e.m_flags.SetDeleted(2);
    // Here the wildcard returns the stored value 2, but an exact match returns 1, unlike the
    // subtype query, which returns the value in both cases.
    EXPECT_EQ(e.m_flags.IsDeleted(255), 2);
    EXPECT_EQ(e.m_flags.IsDeleted(2), 1);
}

// The objects are plain base entities given a type by flag, so the class type must follow from the
// flag and not from the C++ class. Lines, B-splines and ACURVE entities share class type 1.
TEST_F(EntDataTest, ClassTypes) {
    struct Case {
        EntType type;
        short classType;
    };
    for (Case c : {Case{ENT_POINT, 8}, Case{ENT_BSPL, 1}, Case{ENT_LINE, 1}, Case{ENT_ACURVE, 1},
                   Case{ENT_SOLID, 4}, Case{ENT_TEXT, 5}}) {
        EntData e;
        e.m_flags.SetType(c.type);
        EXPECT_EQ(e.ClassType(), c.classType) << c.type;
    }
}

TEST_F(EntDataTest, Names) {
    EntData e;
    e.m_flags.SetType(ENT_LINE);
    // A blank or empty string counts as no name: the call returns null and nothing is stored.
    EXPECT_EQ(e.SetName(" "), nullptr);
    EXPECT_EQ(e.StoredName(), nullptr);
    EXPECT_EQ(e.SetName(""), nullptr);
    EXPECT_EQ(e.StoredName(), nullptr);
    char buf[32];
    // Without a string table the type name is empty; the id follows it.
    EXPECT_STREQ(e.GetName(buf, sizeof buf), ("_" + std::to_string(e.m_flags.entityId)).c_str());
    ASSERT_NE(e.SetName("Kitchen wall"), nullptr);
    // A buffer of 8 holds seven characters and the terminator, so "Kitchen wall" is cut to
    // "Kitchen". With no buffer at all the next call returns the full name.
    EXPECT_STREQ(e.GetName(buf, 8), "Kitchen");
    EXPECT_STREQ(e.GetName(nullptr, 0), "Kitchen wall");
    EXPECT_STREQ(e.GetPartName(buf, sizeof buf), "Kitchen wall");
    e.SetName(nullptr);
    EXPECT_EQ(e.StoredName(), nullptr);
}

// An index outside the points must never reach real ones. Pointer access answers null, reading by
// value gives the origin, writing by value is dropped and writing by reference lands in a dummy
// point, so both real points are unchanged at the end.
TEST_F(EntDataTest, PointAccessOutOfRange) {
    EntData e;
    EXPECT_EQ(e.AccessPts(0), nullptr);
    EXPECT_EQ(e.AccessPts(-99), nullptr);
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    e.AssignPts(pts, 2);
    EXPECT_TRUE(e.GetPts(1) == Pt3D(4, 5, 6));
    EXPECT_TRUE(e.GetPts(2) == Pt3D(0, 0, 0));
    EXPECT_EQ(e.AccessPts(2), nullptr);
    e.RefPts(5) = Pt3D(7, 7, 7); // the dummy point takes it
    e.SetPts(2, Pt3D(9, 9, 9));
    EXPECT_TRUE(e.GetPts(0) == Pt3D(1, 2, 3));
    EXPECT_TRUE(e.GetPts(1) == Pt3D(4, 5, 6));
    EXPECT_FALSE(e.CheckRange(-1));
}

TEST_F(EntDataTest, AssignPointsReusesLargeEnoughArrays) {
    EntData e;
    std::vector<Pt3D> eight(8, Pt3D(1, 1, 1));
    e.AssignPts(eight.data(), 8);
    Pt3D* array = e.m_pts;
    // A null source changes only the count. Five points fit the array made for eight, so the same
    // array stays in place.
    e.AssignPts(nullptr, 5);
    EXPECT_EQ(e.m_pts, array);
    EXPECT_EQ(e.NumDefPts, 5);
    e.AssignPts(nullptr, 6);
    EXPECT_EQ(e.NumDefPts, 6);
    // A count of zero gives the array up and leaves a null pointer.
    e.AssignPts(nullptr, 0);
    EXPECT_EQ(e.m_pts, nullptr);
    EXPECT_EQ(e.NumDefPts, 0);
}

TEST_F(EntDataTest, AssignPointsFromItsOwnArray) {
    // An array larger than its count (reused before) is the source of a larger assignment: the
    // points must be copied before the old array goes.
    EntData e;
    std::vector<Pt3D> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(i, 2 * i, 3 * i);
    e.AssignPts(pts.data(), 8);
    // Only the count drops to 5; points 5 to 7 stay in the array beyond it. The next call asks for
    // 7 from that same array, which is more than the count, and expects points 5 and 6 to have
    // survived.
    e.AssignPts(nullptr, 5);
    ASSERT_EQ(e.AssignPts(e.m_pts, 7), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(e.GetPts(i) == Pt3D(i, 2 * i, 3 * i)) << i;
    // And an overlapping shift within a reused array.
    e.AssignPts(e.m_pts + 1, 3);
    // The source began one point into the array, so each point moves down by one: old point 1 is
    // now point 0 and old point 3, (3, 6, 9), is point 2. A copy that overwrote points before
    // reading them would fail here.
    EXPECT_TRUE(e.GetPts(0) == Pt3D(1, 2, 3));
    EXPECT_TRUE(e.GetPts(2) == Pt3D(3, 6, 9));
}

TEST_F(EntDataTest, DisplayPointsAreSinglePrecision) {
    EntData e;
    Pt3D pts[3] = {Pt3D(0.1, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2)};
    ASSERT_EQ(e.AssignDPts(pts, 1, 3), 1);
    EXPECT_EQ(e.m_numDPts, 3);
    EXPECT_EQ(e.m_dptKind, 1);
    EXPECT_FLOAT_EQ(e.m_dpts[0].x, 0.1f);
    // A count of zero releases the display points but leaves the kind alone: it stays 1 although 6
    // is passed.
    e.AssignDPts(nullptr, 6, 0);
    EXPECT_EQ(e.m_dpts, nullptr);
    EXPECT_EQ(e.m_dptKind, 1);
}

TEST_F(EntDataTest, ModifyMovesOnlySelectedPointsByTheTranslation) {
    EntData e;
    std::vector<Pt3D> pts = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0)};
    e.AssignPts(pts.data(), 3);
    long ids[2] = {0, 2};
    // The ids are point indices, so the first and last points are selected and the middle one must
    // stay put.
    e.SetSelectPIds(2, ids, ENT_PID_POINT);
    Matrix4 m(3, 90); // a rotation the point move ignores
    m.translate(0, 0, 5);
    e.Modify(1, m, nullptr);
    EXPECT_TRUE(e.GetPts(0) == Pt3D(0, 0, 5));
    EXPECT_TRUE(e.GetPts(1) == Pt3D(1, 0, 0));
    // Had the rotation been applied, this point would have left the x axis; it keeps x = 2 and
    // gains only the z offset of 5.
    EXPECT_TRUE(e.GetPts(2) == Pt3D(2, 0, 5));

    // Without selected points the whole entity is transformed.
    e.SetSelectPIds(0, nullptr, ENT_PID_POINT);
    // A default matrix is the identity, so this one is a pure move by (1, 1, 1). It takes point 1,
    // unselected before, from (1, 0, 0) to (2, 1, 1).
    Matrix4 t;
    t.translate(1, 1, 1);
    e.Modify(1, t, nullptr);
    EXPECT_TRUE(e.GetPts(1) == Pt3D(2, 1, 1));
    ASSERT_NE(e.m_extents, nullptr) << "Regen computes the extents";
}

TEST_F(EntDataTest, SelectedSubObjects) {
    EntData e;
    e.AddSelectPId(4, ENT_PID_POINT);
    e.AddSelectPId(4, ENT_PID_POINT);
    e.AddSelectPId(4, ENT_PID_EDGE);
    e.AddSelectPId(7, ENT_PID_POINT);
    // An entry is identified by id and kind together: the repeated point 4 is dropped, while edge
    // 4 counts as a separate entry.
    ASSERT_EQ(e.m_numSelectPIds, 3);
    e.RemoveSelectPId(4, ENT_PID_POINT);
    ASSERT_EQ(e.m_numSelectPIds, 2);
    // Removal keeps the remaining entries in order, so edge 4 moves to the front and point 7
    // follows. Once the last one goes the array is null, not merely empty.
    EXPECT_EQ(e.SelectPIds()[0].kind, ENT_PID_EDGE);
    EXPECT_EQ(e.SelectPIds()[1].id, 7);
    e.RemoveSelectPId(4, ENT_PID_EDGE);
    e.RemoveSelectPId(7, ENT_PID_POINT);
    EXPECT_EQ(e.m_numSelectPIds, 0);
    EXPECT_EQ(e.SelectPIds(), nullptr);
}

// The parts few entities hold share one block made on first write: each written alone leaves
// every other reading as on a fresh entity, and each let go reads as fresh again.
TEST_F(EntDataTest, EachRarelyHeldPartReadsAsFreshUntilItIsWritten) {
    // Each part supplies a way to write it, a way to let it go and a test for the untouched state.
    // The lambdas capture nothing, which lets them convert to these plain function pointers.
    struct Part {
        char const* name;
        void (*write)(EntData&);
        void (*clear)(EntData&);
        bool (*fresh)(EntData const&);
    };
    const Part parts[] = {
        {"name", [](EntData& e) { e.SetName("Rail"); }, [](EntData& e) { e.SetName(nullptr); },
         [](EntData const& e) { return e.StoredName() == nullptr; }},
        {"misc bytes", [](EntData& e) { e.AllocateMiscData(6); },
         [](EntData& e) {
             // The block is freed before pointer and length are cleared together, so no stale
             // pointer remains for the second write or the delete that follows.
             SafeFree(reinterpret_cast<long*>(e.MiscBytes()));
             e.MiscBytes(nullptr, 0);
         },
         [](EntData const& e) { return e.MiscBytes() == nullptr && e.MiscLength() == 0; }},
        {"selected sub-objects", [](EntData& e) { e.AddSelectPId(3, ENT_PID_POINT); },
         [](EntData& e) { e.RemoveSelectPId(3, ENT_PID_POINT); },
         [](EntData const& e) { return e.SelectPIds() == nullptr && e.m_numSelectPIds == 0; }},
        {"snap cache", [](EntData& e) { SC_EntityCache(&e, 1); },
         [](EntData& e) {
             SC_FreeSCData(e.SnapCache());
             e.SnapCache(nullptr);
         },
         [](EntData const& e) { return e.SnapCache() == nullptr; }},
        {"rotated box", [](EntData& e) { e.EditBBox().exists = 1; },
         [](EntData& e) { e.EditBBox().exists = 0; },
         [](EntData const& e) { return !e.BBox().exists && !e.HasBBox(); }},
        {"display list", [](EntData& e) { e.DisplayList(12); },
         [](EntData& e) { e.DisplayList(0); },
         [](EntData const& e) { return e.DisplayList() == 0; }},
    };
    for (Part const& written : parts) {
        SCOPED_TRACE(written.name);
        // A group carries a rotated box, so HasBBox answers from the box alone.
        auto* e = new EntData();
        e->m_flags.SetType(ENT_GROUP);
        for (Part const& p : parts)
            EXPECT_TRUE(p.fresh(*e)) << p.name << " on a fresh entity";
        written.write(*e);
        EXPECT_FALSE(written.fresh(*e));
        for (Part const& p : parts)
            if (&p != &written) {
                EXPECT_TRUE(p.fresh(*e)) << p.name;
            }
        written.clear(*e);
        for (Part const& p : parts)
            EXPECT_TRUE(p.fresh(*e)) << p.name << " after the part was let go";
        // The part is written once more so that the entity is deleted while holding it, which
        // takes the destructor through the release of each kind of part in turn.
        written.write(*e);
        delete e; // releases what it holds
    }
}

TEST_F(EntDataTest, ApplyInverseScale) {
    struct Case {
        double a, b, scale;
    };
    // A zero is tried in either place: (2, 0) still gives a pen scale of 2, while (0, 5) leaves 1.
    // A new entity per case keeps one scale from carrying over into the next.
    for (Case c : {Case{2, 4, 2}, Case{2, 0, 2}, Case{1, 1, 1}, Case{0, 5, 1}}) {
        EntData e;
        EXPECT_EQ(e.ApplyInverseScale(c.a, c.b), 0);
        EXPECT_FLOAT_EQ(e.m_flags.pen.GetScale(), c.scale) << c.a << " " << c.b;
    }
}

TEST_F(EntDataTest, ResolutionTable) {
    struct Case {
        EntType type;
        unsigned char level;
        short expected;
    };
    for (Case c : {Case{ENT_CIRCLE, 2, 45}, Case{ENT_SPLINE, 4, 300}, Case{ENT_LINE, 9, 2},
                   Case{ENT_SOLID, 6, 0}, Case{ENT_TEXT, 2, 0}, Case{ENT_ELLIPSE, 0, 10}}) {
        EntData e;
        e.m_flags.SetType(c.type);
        // The level is written straight into the field because SetResolution does not store every
        // value: 6 becomes 2, as shown below, so the level 6 row could not be set up through it.
        e.m_flags.resolution = c.level;
        EXPECT_EQ(e.GetResolution(), c.expected) << c.type << "/" << int(c.level);
    }
    EntData e;
    e.SetResolution(4);
    EXPECT_EQ(e.m_flags.resolution, 4);
    // A level that is not accepted falls back to 2, the value a new entity starts with, and does
    // not keep the earlier 4.
    e.SetResolution(6);
    EXPECT_EQ(e.m_flags.resolution, 2);
}

TEST_F(EntDataTest, FlagCheckFollowsTheLayer) {
    EntData* e = Add(ENT_BASE);
    EXPECT_TRUE(e->CheckFlags());
    const unsigned short hidden = layerlist->AddLayerUser("Hidden", 0, 0);
    layerlist->SetLayerBit(hidden, 0, LAYER_VISIBLE);
    // Selected first, so that the deselection caused by the move can be seen.
    e->m_flags.selected = 1;
    e->ChangeLayer(hidden, e);
    EXPECT_FALSE(e->CheckFlags());
    EXPECT_EQ(e->m_flags.selected, 0) << "moved onto a hidden layer, it is deselected";
    e->ChangeLayer(layerlist->GetWork(), nullptr);
    EXPECT_TRUE(e->CheckFlags());
    // The unary plus turns each lambda into a function pointer; without it the three would have
    // different types and the list could not be deduced.
    for (auto set : {+[](FlagData& f) { f.shown = 0; }, +[](FlagData& f) { f.deleted = 2; },
                     +[](FlagData& f) { f.membership = 1; }}) {
        // The flags are saved and put back around each change, so each failure comes from one
        // field alone.
        FlagData saved = e->m_flags;
        set(e->m_flags);
        EXPECT_FALSE(e->CheckFlags());
        e->m_flags = saved;
    }
}

TEST_F(EntDataTest, ColourComesFromALayerThatUsesItsColour) {
    EntData e;
    e.Color(RGB8(1, 2, 3));
    EXPECT_TRUE(e.Color() == RGB8(1, 2, 3));
    // Giving the layer a colour makes it win over the entity's own, which stays in the pen.
    layerlist->SetColor(e.LayerId(), RGB8(200, 0, 0));
    EXPECT_TRUE(e.Color() == RGB8(200, 0, 0));
    // 300 is 256 + 44, so red becomes 44. The check reads the pen directly, since Color() now
    // answers with the layer's colour.
    e.Color(300, 2, 3); // the low bytes
    EXPECT_TRUE(e.m_flags.pen.GetRGB() == RGB8(44, 2, 3));
}

TEST_F(EntDataTest, MiscellaneousData) {
    EntData e;
    EXPECT_EQ(e.AllocateMiscData(10), 1);
    EXPECT_EQ(e.MiscLength(), 10);
    unsigned char* block = e.MiscBytes();
    // A smaller request keeps the block and also its recorded length of 10; only a larger one
    // raises the length.
    EXPECT_EQ(e.AllocateMiscData(4), 1);
    EXPECT_EQ(e.MiscBytes(), block);
    EXPECT_EQ(e.MiscLength(), 10);
    EXPECT_EQ(e.AllocateMiscData(20), 1);
    EXPECT_EQ(e.MiscLength(), 20);
}

TEST_F(EntDataTest, BaseBehaviours) {
    EntData e;
    EXPECT_EQ(e.Is3D(), 1);
    EXPECT_EQ(e.MiscSize(), 0);
    // Two overloads: the matrix form returns a pointer to a new entity, null here, and the entity
    // form returns a number, 0 here.
    EXPECT_EQ(e.Copy(Matrix4()), nullptr);
    EXPECT_EQ(e.Copy(&e), 0);
    EXPECT_EQ(e.getCursor(), 20);
    EXPECT_EQ(e.Scale(0), 1);
    EXPECT_EQ(e.GetFaceList(), nullptr);
    EXPECT_EQ(e.ReadHeader(1, 4), 100) << "stream mode 4 reads nothing";
    auto* heap = new EntData;
    EXPECT_GE(heap->ObjectSize(), long(sizeof(EntData)));
    delete heap;
}

// The order a pool hands out blocks in, as a pool that threads each new slab of 4096 blocks onto
// its free list at once gives it: given-back blocks last in first out, then the rest of the
// newest slab front to back. Blocks are named by slab and place.
class ThreadedPoolModel {
public:
    using Block = std::pair<int, int>;
    Block Take() {
        if (free_.empty()) {
            // Places are pushed from last to first because blocks are taken from the back: place 0
            // comes out first, then 1, and so on up to 4095.
            for (int i = 4095; i >= 0; --i)
                free_.push_back({slabs_, i});
            ++slabs_;
        }
        const Block b = free_.back();
        free_.pop_back();
        return b;
    }
    // A given-back block goes on top, so it is the next one taken, ahead of what is left of the
    // slab.
    void Give(Block b) { free_.push_back(b); }

private:
    std::vector<Block> free_;
    int slabs_ = 0;
};

TEST(ExtentsBlockPool, HandsOutBlocksInTheOrderOfAPoolThreadedWhole) {
#ifdef QM_BLOCKPOOL_PLAIN
    GTEST_SKIP() << "every block is its own allocation here";
#else
    // The pool may use a larger block than asked for, so the address arithmetic below goes by
    // BlockSize() and not by the requested size.
    for (std::size_t size : {sizeof(EntExtents), std::size_t(8), std::size_t(24)}) {
        BlockPool pool(size, alignof(std::max_align_t));
        ThreadedPoolModel model;
        const std::uintptr_t span = pool.BlockSize() * 4096;
        std::vector<std::uintptr_t> bases; // the slabs as first met, in the model's numbering
        // Names of the malloc blocks now lying in the pool: an entry is added when such a block is
        // given and erased when it is taken out again.
        std::map<void*, ThreadedPoolModel::Block> live;
        // The blocks the test holds at present, from which the one to give back is drawn.
        std::vector<void*> order;
        std::vector<void*> foreign; // blocks from malloc given to the pool
        // Turns an address into slab and place. An address outside the known slabs is taken as the
        // start of a new one, which holds because the first block of a new slab is expected at
        // place 0. With 32-byte blocks, an address 96 bytes past a base is place 3.
        auto name = [&](void* p) {
            const auto a = reinterpret_cast<std::uintptr_t>(p);
            for (std::size_t k = 0; k < bases.size(); ++k)
                if (a >= bases[k] && a < bases[k] + span)
                    return ThreadedPoolModel::Block{int(k), int((a - bases[k]) / pool.BlockSize())};
            bases.push_back(a);
            return ThreadedPoolModel::Block{int(bases.size() - 1), 0};
        };
        // A fixed seed makes each run repeat the same steps, so a reported step number can be
        // reproduced.
        std::mt19937 random(static_cast<unsigned>(size));
        // Runs of takes and gives that cross slabs, and blocks from malloc given back.
        for (int step = 0; step < 30000; ++step) {
            // Takes outweigh gives by 70 to 30 in the first half, leaving about 6000 blocks held,
            // more than one slab's 4096. The second half shrinks the holding again and so
            // exercises reuse.
            const bool take = order.empty() || random() % 100 < (step < 15000 ? 70u : 40u);
            if (take) {
                void* p = pool.Take();
                ASSERT_NE(p, nullptr);
                const auto expected = model.Take();
                // This lookup must come before name(), which would otherwise record a malloc
                // address as the base of a new slab.
                const auto it = live.find(p);
                if (it != live.end()) {
                    // A given-back block that came from malloc.
                    ASSERT_EQ(it->second, expected) << "step " << step;
                    live.erase(it);
                } else {
                    ASSERT_EQ(name(p), expected) << "step " << step;
                }
                order.push_back(p);
            } else if (random() % 50 == 0) {
                void* p = std::malloc(pool.BlockSize());
                foreign.push_back(p);
                // Slab -1 with a number from 1 upwards keeps these names apart from those of real
                // slabs.
                const ThreadedPoolModel::Block b{-1, int(foreign.size())};
                live[p] = b;
                pool.Give(p);
                model.Give(b);
            } else {
                const std::size_t k = random() % order.size();
                void* p = order[k];
                // The last entry fills the gap, so removal costs the same however many blocks are
                // held.
                order[k] = order.back();
                order.pop_back();
                const auto a = reinterpret_cast<std::uintptr_t>(p);
                ThreadedPoolModel::Block b{-1, 0};
                bool mine = false;
                for (std::size_t s = 0; s < bases.size() && !mine; ++s)
                    if (a >= bases[s] && a < bases[s] + span) {
                        b = {int(s), int((a - bases[s]) / pool.BlockSize())};
                        mine = true;
                    }
                if (!mine) {
                    for (std::size_t f = 0; f < foreign.size(); ++f)
                        if (foreign[f] == p) b = {-1, int(f + 1)};
                    // A malloc block given back again keeps its first name, found by its position
                    // in the foreign list, and is entered anew so that the next take recognises
                    // it.
                    live[p] = b;
                }
                pool.Give(p);
                model.Give(b);
            }
        }
        EXPECT_GE(bases.size(), 2u) << "the run crossed into a second slab";
    }
#endif
}

} // namespace
