// The symbol entity: instance matrices by points, rotation, scale and mirror; the record (a
// definition reads with identity matrices); extents through the matrix; the list model and its
// scrolling; the exit button's bounds; names, look-ups and moves.
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/annotations/symbol.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// These are non-fatal checks for each coordinate, so a failure names the axis that is off and the
// remaining cases still run.
void ExpectNear(Pt3D const& a, Pt3D const& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

class Symbols : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each one starts with an empty list, reached by
    // the code under test through the global.
    void SetUp() override {
        saved = thelist;
        thelist = &list;
    }
    void TearDown() override { thelist = saved; }
    // The single point is the base that instances subtract. Inserting the definition by hand,
    // without SYMBOL_NewSymbol, lets a test create duplicate names at will.
    SymbolClass* Definition(const char* name, Pt3D base = Pt3D(0, 0, 0)) {
        auto* d = new SymbolClass;
        d->m_flags.SetSubType(kSymbolDefinition);
        d->AssignPts(&base, 1);
        std::strcpy(d->m_symbolName, name);
        list.Insert(d);
        return d;
    }
    // The instance is regenerated after insertion, so callers can read its matrices at once. The
    // angle turns about Z only, and a null definition is allowed, giving an orphan.
    SymbolClass* Instance(SymbolClass* def, std::vector<Pt3D> pts, Pt3D scale = Pt3D(1, 1, 1),
                          double angle = 0, unsigned char mirror = 0) {
        SymbolClass* s = SYMBOL_CreateInstance(def, long(pts.size()), pts.data(), mirror, scale,
                                               Pt3D(0, 0, angle));
        list.Insert(s);
        s->Regen();
        return s;
    }
    EntListClass list;
    EntListClass* saved = nullptr;
};

TEST_F(Symbols, InstanceMatricesFollowPointsScaleRotationAndMirror) {
    SymbolClass* def = Definition("Bolt");
    const Pt3D at(10, 20, 0);
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        Pt3D scale;
        double angle;
        unsigned char mirror;
        Pt3D member, expected;
    };
    const double lengthOfTwo = 2;
    // All results are measured from (10,20,0). Mirror 1 takes (1,2,0) to (9,22,0), while mirrors 2
    // and 3 both take it to (11,18,0). In the last row the second point gives only a direction:
    // its distance of 5 does not stretch the unit vector, which ends at (10,21,0).
    const Case cases[] = {
        {"plain", {at}, Pt3D(1, 1, 1), 0, 0, Pt3D(1, 2, 0), at + Pt3D(1, 2, 0)},
        {"mirror in x", {at}, Pt3D(1, 1, 1), 0, 1, Pt3D(1, 2, 0), at + Pt3D(-1, 2, 0)},
        {"mirror in y", {at}, Pt3D(1, 1, 1), 0, 2, Pt3D(1, 2, 0), at + Pt3D(1, -2, 0)},
        {"mirror in z", {at}, Pt3D(1, 1, 1), 0, 3, Pt3D(1, 2, 0), at + Pt3D(1, -2, 0)},
        {"two points turn x onto the direction, rotation and mirror ignored",
         {at, at + Pt3D(0, 5, 0)},
         Pt3D(1, 1, 1),
         45,
         1,
         Pt3D(1, 0, 0),
         at + Pt3D(0, 1, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolClass* s = Instance(def, c.pts, c.scale, c.angle, c.mirror);
        Pt3D p = c.member;
        // The point is transformed in place, so the second call starts from the mapped point and
        // has to bring back the original.
        MAT_MultPts(1, &p, s->m_info.matrix);
        ExpectNear(p, c.expected, "mapped");
        MAT_MultPts(1, &p, s->m_info.inverse);
        ExpectNear(p, c.member, "and back");
    }
    // A quarter turn at scale 2 takes (1,0,0) to a vector of length 2 along the y axis.
    SymbolClass* turned = Instance(def, {at}, Pt3D(2, 2, 2), 90);
    Pt3D p(1, 0, 0);
    MAT_MultPts(1, &p, turned->m_info.matrix);
    // The sense of rotation is left open: both (10,22) and (10,18) pass.
    EXPECT_NEAR(std::fabs(p.y - at.y), lengthOfTwo, 1e-9);
    EXPECT_NEAR(p.x, at.x, 1e-9);
    // The definition's base point is taken off first.
    SymbolClass* based = Definition("Based", Pt3D(1, 1, 0));
    SymbolClass* s = Instance(based, {at});
    // This is the base point itself: less the base it becomes (0,0,0), which the insertion then
    // moves to (10,20,0).
    Pt3D q(1, 1, 0);
    MAT_MultPts(1, &q, s->m_info.matrix);
    ExpectNear(q, at, "the base lands on the insertion point");
}

TEST_F(Symbols, ExtentsPassThroughTheMatrixAndUnboundedMembersAreLeftOut) {
    SymbolClass* def = Definition("Bar");
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    list.Insert(line);
    line->Regen();
    SYMBOL_AddMember(def, line);
    EXPECT_EQ(line->m_flags.membership, 1);
    SymbolClass* s = Instance(def, {Pt3D(5, 5, 0)}, Pt3D(1, 1, 1), 90);
    // GetExtents widens the bounds it is given, so they start inverted. With ordinary start values
    // such as 0, the origin would be counted in.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    s->GetExtents(0, &lo, &hi);
    EXPECT_NEAR(lo.x, 5, 1e-9);
    EXPECT_NEAR(hi.x, 5, 1e-9);
    // The quarter turn stands the bar upright at x = 5. Only the height is checked, since the bar
    // may point up or down.
    EXPECT_NEAR(hi.y - lo.y, 2, 1e-9);
    // Without a definition: the bounds stay as preset and the matrix is the identity.
    SymbolClass* orphan = Instance(nullptr, {Pt3D(1, 1, 1)});
    Pt3D a(1e12, 1e12, 1e12), b(-1e12, -1e12, -1e12);
    orphan->GetExtents(0, &a, &b);
    EXPECT_EQ(a.x, 1e12);
    // Row 3 holds the translation, so a 0 here means that the insertion point (1,1,1) was not
    // applied.
    EXPECT_EQ(orphan->m_info.matrix(3, 0), 0);
    EXPECT_EQ(orphan->Copy(Matrix4()), nullptr) << "no copy without a definition";
}

TEST_F(Symbols, RecordsRoundTripAndADefinitionReadsWithIdentityMatrices) {
    SymbolClass* def = Definition("Valve");
    SymbolClass* s = Instance(def, {Pt3D(3, 4, 0)}, Pt3D(2, 3, 1), 30, 2);
    for (char mode : {char(1), char(2)}) {
        for (SymbolClass* written : {s, def}) {
            SCOPED_TRACE(std::string(mode == 1 ? "text " : "binary ") +
                         (written == def ? "definition" : "instance"));
            // For an instance the 9 must come back, which shows that its matrix is read from the
            // record and not rebuilt from its points.
            written->m_info.matrix(3, 1) = 9; // a definition's stored matrix is not trusted
            ScratchStream f;
            ASSERT_EQ(written->WriteOther(f.Handle(), mode, 10), ENT_READ_KEEP);
            // A marker behind the record: reading it back as 777 proves that ReadOther consumed
            // exactly what WriteOther had written.
            FILEIO_write_short(f.Handle(), mode, 777);
            f.Rewind();
            SymbolClass back;
            // The subtype has to be set before reading, because ReadOther treats the matrices of a
            // definition differently.
            back.m_flags.SetSubType(written->m_flags.subtype);
            ASSERT_EQ(back.ReadOther(f.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(f.Handle(), mode), 777);
            EXPECT_STREQ(back.m_symbolName, "Valve");
            EXPECT_EQ(back.m_mirror, written->m_mirror);
            ExpectNear(back.m_info.scale, written->m_info.scale, "scale");
            if (written == def) {
                EXPECT_EQ(back.m_info.matrix(3, 1), 0);
                EXPECT_EQ(back.m_flags.membership, 1);
            } else {
                EXPECT_EQ(back.m_info.matrix(3, 1), 9);
            }
            written->Regen();
        }
    }
    // Another version is declined and passed over.
    ScratchStream f;
    // A record built by hand. GetDataPos keeps the place for the size, and SetDataSize fills it in
    // after the body, here a version of 2 and one long. With that size the reader can skip a body
    // it does not know and land on the marker.
    const long at = FILEIO_GetDataPos(f.Handle(), 2);
    FILEIO_write_short(f.Handle(), 2, 2);
    FILEIO_write_long(f.Handle(), 2, 5);
    FILEIO_SetDataSize(f.Handle(), 2, at);
    FILEIO_write_short(f.Handle(), 2, 777);
    f.Rewind();
    SymbolClass other;
    EXPECT_EQ(other.ReadOther(f.Handle(), 2), ENT_READ_DROP);
    EXPECT_EQ(FILEIO_read_short(f.Handle(), 2), 777);
    // Mode 4 is neither text nor binary, and handle 1 belongs to no stream opened here, so the
    // mode must be refused on its own.
    EXPECT_EQ(other.ReadOther(1, 4), ENT_READ_DROP);
}

TEST_F(Symbols, NamesLookUpsAndMoves) {
    SymbolClass* gone = Definition("Pump");
    gone->m_flags.deleted = 2;
    SymbolClass* pump = Definition("Pump");
    // The deleted definition was inserted first and the search takes the first match. The next
    // line shows that case matters.
    EXPECT_EQ(SYMBOL_FindBlock("Pump"), gone) << "deleted definitions are not skipped";
    EXPECT_EQ(SYMBOL_FindBlock("pump"), nullptr);
    SymbolClass* s = Instance(pump, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    s->m_flags.entityId = 17;
    char buf[32];
    EXPECT_STREQ(s->GetSubName(buf, sizeof buf, 1), "Pump_17");
    EXPECT_STREQ(s->GetSubName(buf, sizeof buf, 0), "Pump");
    EXPECT_EQ(SYMBOL_CountInstances(pump), 1);
    SymbolClass* parent = nullptr;
    EXPECT_EQ(SYMBOL_GetParentFromInstance(s, &parent), 1);
    EXPECT_EQ(parent, pump);
    EXPECT_EQ(SYMBOL_GetParentFromInstance(pump, &parent), 0);

    // Moving an instance by its only picked point 0 moves both of its points.
    long id = 0;
    s->SetSelectPIds(1, &id, 0);
    Matrix4 m;
    m(3, 0) = 2;
    // The matrix carries its kind along with its values, so after the offset is written by hand
    // the kind is set to match.
    m.Type(MAT_TYPE_TRANSLATE);
    s->Modify(1, m, nullptr);
    ExpectNear(s->m_pts[0], Pt3D(2, 0, 0), "point 0");
    ExpectNear(s->m_pts[1], Pt3D(3, 0, 0), "point 1");

    // A copy is an instance of the same definition.
    std::unique_ptr<EntData> copy(s->Copy(m));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SYMBOL_CountInstances(pump), 2);
    EXPECT_EQ(pump->Copy(m), nullptr) << "definitions are never copied this way";
}

TEST_F(Symbols, ANewDefinitionStandsAtItsBaseUnderItsOwnOrItsDefaultName) {
    // Supplies the text from which the default name is made: with entity id 5 the name is
    // "Symbol_5".
    const TestStringTable strings({{3613, "Symbol"}});
    SymbolClass* named = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&named, Pt3D(1, 2, 3), "Bolt"), 1);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_flags.IsSubType(255), kSymbolDefinition);
    ASSERT_EQ(named->NumDefPts, 1);
    ExpectNear(named->GetPts(0), Pt3D(1, 2, 3), "base");
    EXPECT_STREQ(named->m_symbolName, "Bolt");
    SymbolClass* plain = nullptr;
    ASSERT_EQ(SYMBOL_NewSymbol(&plain, Pt3D(0, 0, 0), nullptr), 1);
    EXPECT_EQ(std::string(plain->m_symbolName),
              "Symbol_" + std::to_string(plain->m_flags.entityId));
    EXPECT_EQ(SYMBOL_FindBlock(&list, "Bolt"), named) << "inserted into the current list";
    EXPECT_EQ(list.GetLastData(), plain);
}

TEST_F(Symbols, TheListScrollsTenRowsAndSkipsDeletedDefinitions) {
    struct Case {
        int count;
        short kind;
        double value;
        short start;
        double thumb;
    };
    // With ten rows shown, 25 names allow a start of at most 15. Kind 0 takes a fraction of the
    // count: 0.5 gives 12.5, rounded to 13, and 1.0 gives 25, cut to 15. Kind 1 takes rows, so 4.0
    // from the top gives 4. The result is start / count, but 1.0 at the very end, and 0 when the
    // names all fit or there are none.
    const Case cases[] = {
        {25, 0, 1.0, 15, 1.0},       {3, 1, 1.0, 0, 0.0}, {25, 1, 4.0, 4, 4.0 / 25},
        {25, 0, 0.5, 13, 13.0 / 25}, {0, 0, 0.5, 0, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " kind " + std::to_string(c.kind));
        list.FreeList(1);
        for (int i = 0; i < c.count; ++i)
            Definition(("S" + std::to_string(i)).c_str());
        Definition("deleted")->m_flags.deleted = 2;
        EXPECT_EQ(SYMBOL_CountNames(), c.count);
        // The start row is kept between calls, so each case goes back to the top first.
        SYMBOL_SetStart(0, 0);
        EXPECT_DOUBLE_EQ(SYMBOL_SetStart(c.kind, c.value), c.thumb);
        EXPECT_EQ(SYMBOL_GetStart(), c.start);
    }
    list.FreeList(1);
    Definition("A");
    SymbolClass* b = Definition("B");
    Instance(b, {Pt3D(0, 0, 0)});
    // Rows count from 0, so 1 is "B". The instance in the same list takes up no row.
    SYMBOL_SetCurSelect(1);
    SymbolClass* cur = nullptr;
    EXPECT_EQ(SYMBOL_GetCurPtr(&cur), 1);
    EXPECT_EQ(cur, b);
    char name[80], count[32];
    EXPECT_EQ(SYMBOL_GetInfo(1, name, count), 1);
    EXPECT_STREQ(name, "B");
    EXPECT_STREQ(count, "1  ");
    // A row past the end is accepted here and only shows up in the lookup, which must also clear
    // the pointer that still held "B".
    SYMBOL_SetCurSelect(5);
    EXPECT_EQ(SYMBOL_GetCurPtr(&cur), 0);
    EXPECT_EQ(cur, nullptr);
}

TEST(SymbolExitButton, TheLowerRightCornerHitsAndItsBandsDoNot) {
    const short w = 800, h = 600;
    struct Case {
        short x, y;
        bool hit;
    };
    // At 800 by 600, (732,585) hits while (730,580), two pixels further left, misses. The corner
    // point (w,h) itself still belongs to the button.
    const Case cases[] = {
        {short(w - 1), short(h - 1), true},
        {short(w - 80), short(h - 50), false},
        {short(w - 40), short(h - 40), true},
        {short(w - 68), short(h - 15), true},
        {short(w - 70), short(h - 20), false},
        {short(w - 106), short(h - 1), false},
        {w, h, true},
        {short(w + 1), h, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(SYMBOL_ExitButtonHit(c.x, c.y, w, h), c.hit);
    }
}

} // namespace
