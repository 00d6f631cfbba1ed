// The group entity: its record in both forms and versions, damaged records, member walks over
// nested and damaged (circular) member chains, transforms, copies and the forwarded pen.
#include "foundation/filestream/fileio.h"
#include "model/annotations/group.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the pointers in list order, so that one comparison checks both which entities are present
// and their order. The entities are not owned by the result.
std::vector<EntData*> Items(kvoList const& list) {
    std::vector<EntData*> out;
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

// Gives a new[] copy with room for the terminator. The test hands it to a group's firstText and
// does not delete it itself.
char* Dup(const char* s) {
    char* d = new char[std::strlen(s) + 1];
    std::strcpy(d, s);
    return d;
}

// Writes one filled group in each of the four pairs of mode and level, reads it into a fresh group
// and compares. Fields the level leaves out must show the fresh group's defaults.
TEST(GroupRecord, FieldsRoundTripInBothFormsAndVersionOneStopsAfterTheCode) {
    for (char mode : {char(1), char(2)}) {
        for (short level : {short(2), short(3)}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            GroupClass a;
            GroupInfo& i = a.Info();
            i.points[2] = Pt3D(1, 2, 3);
            std::strcpy(i.name, "Bracket");
            std::strcpy(i.code, "AB");
            i.layerCheck = 1;
            i.firstText = Dup("first");
            i.value = 42;
            // Row 3, column 0 is the shift along x, the same entry the transform test below sets
            // to move a group.
            i.instance(3, 0) = 7;
            ScratchStream s;
            ASSERT_EQ(a.WriteOther(s.Handle(), mode, level), ENT_READ_KEEP);
            // A known number right behind the record: if ReadOther took too few or too many bytes,
            // the next read would not give 777.
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            GroupClass b;
            ASSERT_EQ(b.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "aligned after the record";
            EXPECT_STREQ(b.Info().name, "Bracket");
            EXPECT_STREQ(b.Info().code, "AB");
            EXPECT_EQ(b.Info().points[2].y, 2);
            // A level 2 record ends after the code, so the rest is only compared from level 3 on.
            // secondText was never set and has to come back as null, not as an empty string.
            if (level >= 3) {
                EXPECT_EQ(b.Info().layerCheck, 1);
                ASSERT_NE(b.Info().firstText, nullptr);
                EXPECT_STREQ(b.Info().firstText, "first");
                EXPECT_EQ(b.Info().secondText, nullptr);
                EXPECT_EQ(b.Info().value, 42);
                EXPECT_EQ(b.Info().instance(3, 0), 7);
            } else {
                EXPECT_EQ(b.Info().layerCheck, 0);
                EXPECT_EQ(b.Info().firstText, nullptr);
                EXPECT_EQ(b.Info().value, 0);
            }
        }
    }
}

// The fields of a version-2 record, written by hand so that they can be spoilt.
struct Fields {
    // The defaults make a sound record. firstLength counts the terminator, so "abc" needs 4; a
    // case that changes one of the two alone makes them disagree.
    short version = 2;
    long firstLength = 4;
    std::string first = "abc";
};

// The order and widths here must follow what ReadOther expects: version, four points, name, code
// and, from version 2 on, the flag, both texts, the value and the matrix.
void WriteRecord(long file, char mode, Fields const& f) {
    // Taken before the first field and handed to FILEIO_SetDataSize after the last, so that the
    // stored size spans the whole record, however it was spoilt.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, f.version);
    for (int i = 0; i < 4; ++i)
        Pt3D(i, 0, 0).Write(file, mode);
    char name[80] = "g", code[6] = "c";
    FILEIO_write_string(file, mode, name, 80);
    FILEIO_write_string(file, mode, code, 6);
    if (f.version >= 2) {
        FILEIO_write_short(file, mode, 0);
        // The length is written as the case gives it, not worked out from the text. A record can
        // thus claim 1 << 30 or -2 characters while the same four bytes follow.
        FILEIO_write_long(file, mode, int32_t(f.firstLength));
        if (!f.first.empty())
            FILEIO_write_string(file, mode, f.first.c_str(), long(f.first.size()) + 1);
        // The second text has length 0 and so no characters behind it; the 5 that follows is the
        // value the sound case checks.
        FILEIO_write_long(file, mode, 0);
        FILEIO_write_long(file, mode, 5);
        Matrix4().Write(file, mode);
    }
    FILEIO_SetDataSize(file, mode, at);
}

// A declined record must do two things: leave the group's text untouched, and leave the stream
// behind the record so that whatever comes next can still be read.
TEST(GroupRecord, DamagedRecordsAreDeclinedAndTheStreamReadsOn) {
    struct Case {
        const char* name;
        std::function<void(Fields&)> spoil;
        short result;
    };
    const std::vector<Case> cases = {
        {"sound", [](Fields&) {}, ENT_READ_KEEP},
        {"version 0", [](Fields& f) { f.version = 0; }, ENT_READ_DROP},
        {"negative version", [](Fields& f) { f.version = -3; }, ENT_READ_DROP},
        {"text beyond the record", [](Fields& f) { f.firstLength = 1 << 30; }, ENT_READ_DROP},
        {"negative text length", [](Fields& f) { f.firstLength = -2; }, ENT_READ_DROP},
    };
    for (char mode : {char(1), char(2)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            Fields f;
            // Each case changes one field of an otherwise sound record, so a wrong result points
            // to that field. Versions 0 and -3 also make WriteRecord leave out the tail, since
            // both are below 2.
            c.spoil(f);
            ScratchStream s;
            WriteRecord(s.Handle(), mode, f);
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            GroupClass b;
            EXPECT_EQ(b.ReadOther(s.Handle(), mode), c.result);
            // Checked for kept and declined records alike: the reader has to end at the record's
            // end even when it gave up on the first field.
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
            if (c.result == ENT_READ_KEEP) {
                ASSERT_NE(b.Info().firstText, nullptr);
                EXPECT_STREQ(b.Info().firstText, "abc");
                EXPECT_EQ(b.Info().value, 5);
            } else {
                EXPECT_EQ(b.Info().firstText, nullptr) << "left as it was";
            }
        }
    }
    GroupClass g;
    // Mode 4 is neither of the two forms, 1 and 2, used above, and the record is declined.
    EXPECT_EQ(g.ReadOther(1, 4), ENT_READ_DROP);
}

// Holds every line and group that Line and Group make until the test body is over, so the tests
// can pass raw pointers about. Entities made in other ways, such as the members of a copied group,
// have to be added to owned by the test.
class Groups : public ::testing::Test {
protected:
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        owned.emplace_back(l);
        l->Regen();
        return l;
    }
    // The list is only needed for the call; the group keeps its members through links. Members
    // keep their own entry in owned, so each entity is deleted once. An empty member list would
    // give a null group.
    GroupClass* Group(std::vector<EntData*> members) {
        kvoList list;
        for (EntData* e : members)
            list.Add(e);
        GroupClass* g = GROUP_CreateFromList(&list);
        owned.emplace_back(g);
        return g;
    }
    std::vector<std::unique_ptr<EntData>> owned;
};

// The owners list runs parallel to the members: entry i is the group that directly holds member i.
// In the nested case a belongs to outer, while b and c belong to inner, although the walk began at
// outer.
TEST_F(Groups, ExpandNamesEachMembersOwnerAndNonGroupsGiveNothing) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass* c = Line(Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    GroupClass* inner = Group({b, c});
    GroupClass* outer = Group({a, inner});
    struct Case {
        const char* name;
        short recurse;
        std::vector<EntData*> members, owners;
    } const cases[] = {
        {"flat", 0, {a, inner}, {outer, outer}},
        {"nested", 1, {a, b, c}, {outer, inner, inner}},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        kvoList out, owners;
        EXPECT_EQ(GROUP_Expand(outer, &out, k.recurse, &owners), 1);
        EXPECT_EQ(Items(out), k.members);
        EXPECT_EQ(Items(owners), k.owners);
    }
    kvoList none;
    // A line has no members to give, and without an output list there is nowhere to put them; both
    // return 0, and the output list stays empty.
    EXPECT_EQ(GROUP_Expand(a, &none, 1, nullptr), 0);
    EXPECT_EQ(none.Qty(), 0);
    EXPECT_EQ(GROUP_Expand(outer, nullptr, 1, nullptr), 0);
}

TEST_F(Groups, TheBoxIsTheMembersAndATransformMovesThemWhole) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(2, 3, 1));
    GroupClass* g = Group({a, b});
    // The eight points are the corners of the box around all members. The lines span 0 to 2 in x,
    // 0 to 3 in y and 0 to 1 in z, so point 0 is the low corner and point 6 has y 3 and z 1.
    ASSERT_EQ(g->NumDefPts, 8);
    EXPECT_EQ(g->m_pts[0].x, 0);
    EXPECT_EQ(g->m_pts[6].y, 3);
    EXPECT_EQ(g->m_pts[6].z, 1);
    Matrix4 m;
    m(3, 0) = 5;
    // The entry was written directly, so the matrix is told by hand that it is a translation.
    m.Type(MAT_TYPE_TRANSLATE);
    g->Modify(2, m, nullptr);
    // Members and box move by the same 5: the start of a goes from 0 to 5, the end of b from 2 to
    // 7 and the low corner of the box from 0 to 5.
    EXPECT_NEAR(a->m_pts[0].x, 5, 1e-12);
    EXPECT_NEAR(b->m_pts[1].x, 7, 1e-12);
    EXPECT_NEAR(g->m_pts[0].x, 5, 1e-12);
    EXPECT_NEAR(g->Info().instance(3, 0), 5, 1e-12) << "the transforms are kept";

    // A copy gets copies of the members, linked to it and not to the original.
    std::unique_ptr<EntData> copy(g->Copy(m));
    ASSERT_NE(copy, nullptr);
    const std::vector<EntData*> copies = GROUP_Members(copy.get());
    ASSERT_EQ(copies.size(), 2u);
    // The copied members are entities of their own and need an owner; the copied group is held by
    // its own pointer.
    for (EntData* e : copies)
        owned.emplace_back(e);
    EXPECT_NE(copies[0], a);
    // The copy is moved by m once more, from the already moved original: 0 + 5 + 5 = 10.
    EXPECT_NEAR(copies[0]->m_pts[0].x, 10, 1e-12);
    EXPECT_EQ(GROUP_Members(g).size(), 2u);
}

TEST_F(Groups, LineWeightMultipliesMembersAndColourReachesThem) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    a->m_flags.pen.SetWidth(0.5f);
    GroupClass* inner = Group({b});
    GroupClass* g = Group({a, inner});
    g->SetLineWeight(2);
    // For a plain member the weight is a factor, 0.5 * 2 = 1.0, whereas the nested group takes 2
    // as its own width.
    EXPECT_FLOAT_EQ(a->m_flags.pen.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(inner->m_flags.pen.GetWidth(), 2.0f) << "a member group takes the width";
    g->Color(RGB8(200, 10, 10));
    // b is only reachable through the inner group, so this shows the colour going down more than
    // one level.
    EXPECT_EQ(b->Color(), RGB8(200, 10, 10));
}

TEST_F(Groups, AMemberChainLeadingBackToItselfEndsEveryWalk) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    GroupClass* first = Group({a});
    GroupClass* second = Group({first});
    // A damaged file: the outer group is also a member of the inner one.
    GROUP_AddMember(first, second);
    // The chain runs from second to first, then to a and back to second. The walk has to notice a
    // group it is already in; a is then given once and neither group appears.
    kvoList out;
    GROUP_Expand(second, &out, 1, nullptr);
    EXPECT_EQ(Items(out), std::vector<EntData*>({a}));
    Pt3D lo, hi;
    SetGroupExtents(17, second, &lo, &hi);
    // The line a is the only geometry in the loop, and its end at x = 1 sets the extent.
    EXPECT_EQ(hi.x, 1);
    // Drawing and setting the resolution have no result to compare: the check is that the calls
    // return at all.
    second->Draw(1);
    second->SetResolution(3);
    second->Color(RGB8(1, 2, 3));
    EXPECT_EQ(a->Color(), RGB8(1, 2, 3));
}

TEST_F(Groups, DissolvingFreesTheMembers) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    GroupClass* g = Group({a});
    EXPECT_EQ(a->m_flags.membership, 2);
    EXPECT_EQ(a->m_flags.groupKind, 1);
    // Dissolving clears the marks on the member and turns the group into a deleted entity without
    // members. The group object itself must survive the call, because it is read below and freed
    // by the fixture.
    EXPECT_EQ(g->RemoveLinks(0, 0), 1);
    EXPECT_EQ(a->m_flags.membership, 0);
    EXPECT_EQ(a->m_flags.groupKind, 0);
    EXPECT_EQ(g->m_flags.subtype, 0);
    EXPECT_EQ(g->m_flags.deleted, 2);
    EXPECT_TRUE(GROUP_Members(g).empty());
}

// A selected group's members follow its mark, whichever way the group came into the drawing.
TEST_F(Groups, ASelectedGroupsMembersFollowItHoweverItCameIntoTheDrawing) {
    struct Case {
        const char* how;
        std::function<void(EntListClass& drawing, EntData* group)> bring;
    };
    const Case cases[] = {
        {"appended", [](EntListClass& d, EntData* g) { d.Insert(g); }},
        {"taken from another list",
         [](EntListClass& d, EntData* g) {
             // This list ends with the lambda, so the group has to be fully taken over by the
             // drawing before then.
             EntListClass pasted;
             pasted.Insert(g);
             d.TakeAll(pasted);
         }},
        {"set in an element", [](EntListClass& d, EntData* g) { d.GetFirst()->SetData(g, false); }},
    };
    // GROUP_UpdateSelectFlags works on the global list, so each round points it at its own drawing
    // and puts the old one back before that drawing goes out of scope.
    EntListClass* const before = thelist;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.how);
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
        GroupClass* g = Group({a, b});
        EntListClass drawing;
        // A line goes in first so that the drawing has an element; the last case replaces that
        // element's data with the group.
        drawing.Insert(Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0)));
        thelist = &drawing;
        // Called while the drawing holds no group yet, so that a state kept from this call cannot
        // hide a group that arrives later by one of the three ways.
        GROUP_UpdateSelectFlags(1, 1);
        c.bring(drawing, g);
        g->m_flags.selected = 1;
        GROUP_UpdateSelectFlags(1, 1);
        EXPECT_EQ(a->m_flags.selected, 1);
        EXPECT_EQ(b->m_flags.selected, 1);
        // With 0 as the second argument the marks are taken off the members again, though the
        // group itself is still selected.
        GROUP_UpdateSelectFlags(1, 0);
        EXPECT_EQ(a->m_flags.selected, 0);
        EXPECT_EQ(b->m_flags.selected, 0);
        thelist = before;
        // The entities stay owned by the fixture, so this may only give up the list's elements and
        // not delete what they point to.
        drawing.FreeList(0);
    }
}

} // namespace
