// Constraint records, geometry nodes, variables and the equations block: record bytes and round
// trips in both forms, damaged and hostile records, copies that own their clues, display names,
// node lists, comparison operators and default dimension names.
#include "foundation/base/entedithooks.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsolve.h"
#include "model/annotations/dcmupkeep.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/text.h"
#include "model/annotations/varequation.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes constraint records, variables and equation blocks to scratch streams and reads them back
// whole, spoilt and cut short; then ties curves together with such records and solves, copies,
// deletes and turns them. Bytes rewinds before and after reading, so a stream can be inspected and
// still be read as a record. Much of the state is global: the variable list, the entity list, the
// evaluator and the refresh hooks are set by a test and put back or cleared at its end. Entities
// and records know each other through links, which are removed before these objects go out of
// scope.
std::vector<unsigned char> Bytes(ScratchStream& s) {
    s.Rewind();
    std::vector<unsigned char> out;
    unsigned char b[256];
    long n;
    while ((n = FILEIO_read_rawdata(s.Handle(), 4, b, sizeof b)) > 0)
        out.insert(out.end(), b, b + n);
    s.Rewind();
    return out;
}

// The caller owns the record. The fields have different values so that two swapped ones show in a
// round trip, and the doubles are exact in binary, so they can be compared with EXPECT_EQ.
DCMClass* Sample() {
    auto* d = new DCMClass(DCM_TANGENT);
    d->value = 0.5;
    d->firstParam = 0.25;
    d->secondParam = 0.75;
    d->point = Pt3D(1, 2, 3);
    d->firstSubId = 11;
    d->secondSubId = 12;
    d->firstEndId = -3;
    d->secondEndId = -10;
    return d;
}

TEST(DcmRecord, BinaryBytesFollowTheRecordTable) {
    std::unique_ptr<DCMClass> d(Sample());
    ScratchStream s;
    ASSERT_EQ(d->WriteOther(s.Handle(), 2, 10), 101);
    const std::vector<unsigned char> b = Bytes(s);
    // size, version, kind, three doubles, the point, shown, five longs, two clue flags.
    ASSERT_EQ(b.size(), 4u + 2 + 2 + 24 + 24 + 2 + 20 + 8);
    EXPECT_EQ((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3], 86) << "the size counts itself";
    EXPECT_EQ((b[4] << 8) | b[5], 1) << "version";
    // The number of the kind is part of the stored record: DCM_TANGENT has to stay 18 for old
    // records to keep their meaning.
    EXPECT_EQ((b[6] << 8) | b[7], 18) << "kind";
    EXPECT_EQ(b[8], 0x3F) << "value 0.5, big-endian";
    EXPECT_EQ(b[9], 0xE0);
    EXPECT_EQ((b[56] << 8) | b[57], 1) << "shown";
    // The five longs start at byte 58, after 8 bytes of head, 48 of doubles and 2 for shown. The
    // first sub-id therefore ends at byte 61 and the first end id at byte 69, where -3, stored as
    // FF FF FF FD, has its low byte.
    EXPECT_EQ(b[61], 11) << "first sub-id";
    EXPECT_EQ(b[69], 0xFD) << "first end id -3";
    EXPECT_EQ(b[81], 0) << "no first clues";
}

TEST(DcmRecord, FieldsAndClueRecordsRoundTripInBothForms) {
    for (char mode : {char(1), char(2)}) {
        // The counter is a pair of bits: 1 gives the record first clues, 2 second clues, 3 both
        // and 0 none, so each clue flag is tried with the other one set and unset.
        for (int clues = 0; clues < 4; ++clues) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " clues " + std::to_string(clues));
            std::unique_ptr<DCMClass> a(Sample());
            if (clues & 1) {
                a->firstClues = std::make_unique<FeatureClues>();
                a->firstClues->id = 7;
                a->firstClues->pointB = Pt3D(0, 0, 1);
            }
            if (clues & 2) {
                a->secondClues = std::make_unique<FeatureClues>();
                a->secondClues->value = 2.5;
            }
            ScratchStream s;
            ASSERT_EQ(a->WriteOther(s.Handle(), mode, 10), 101);
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            DCMClass b;
            ASSERT_EQ(b.ReadOther(s.Handle(), mode), 101);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "in step after the record";
            EXPECT_EQ(b.kind, DCM_TANGENT);
            EXPECT_EQ(b.value, 0.5);
            EXPECT_EQ(b.firstParam, 0.25);
            EXPECT_EQ(b.secondParam, 0.75);
            EXPECT_EQ(b.point.z, 3);
            EXPECT_EQ(b.secondSubId, 12);
            EXPECT_EQ(b.firstEndId, -3);
            EXPECT_EQ(b.secondEndId, -10);
            // Both directions are checked: clues that were written must come back, and clues that
            // were not must stay null. The reads below are guarded so that a lost record fails
            // here and does not crash the run.
            EXPECT_EQ(b.firstClues != nullptr, (clues & 1) != 0);
            EXPECT_EQ(b.secondClues != nullptr, (clues & 2) != 0);
            if (b.firstClues) {
                EXPECT_EQ(b.firstClues->id, 7);
            }
            if (b.firstClues) {
                EXPECT_EQ(b.firstClues->pointB.z, 1);
            }
            if (b.secondClues) {
                EXPECT_EQ(b.secondClues->value, 2.5);
            }
        }
    }
}

TEST(DcmRecord, DamagedRecordsFailAndLeaveTheRecordAsItWas) {
    for (char mode : {char(2), char(1)}) {
        std::unique_ptr<DCMClass> a(Sample());
        a->firstClues = std::make_unique<FeatureClues>();
        ScratchStream full;
        a->WriteOther(full.Handle(), mode, 10);
        const std::vector<unsigned char> bytes = Bytes(full);
        // Cut short at every length: never a crash, never a half-read record.
        for (size_t cut = 0; cut + 1 < bytes.size(); cut += (mode == 1 ? 7 : 3)) {
            ScratchStream s;
            FILEIO_write_rawdata(s.Handle(), 4, bytes.data(), long(cut));
            s.Rewind();
            // The object starts with a kind and a value that Sample does not use, so even one
            // field stored before the failure would show.
            DCMClass b(DCM_FIXED);
            b.value = -1;
            EXPECT_NE(b.ReadOther(s.Handle(), mode), 101) << "cut at " << cut;
            EXPECT_EQ(b.kind, DCM_FIXED);
            EXPECT_EQ(b.value, -1);
            EXPECT_EQ(b.firstClues, nullptr);
        }
    }
    // A clue flag whose record is not there, within a size that says it is.
    ScratchStream s;
    const long at = FILEIO_GetDataPos(s.Handle(), 2);
    FILEIO_write_short(s.Handle(), 2, 1);
    FILEIO_write_short(s.Handle(), 2, 20);
    for (int i = 0; i < 6; ++i)
        FILEIO_write_double(s.Handle(), 2, 0);
    FILEIO_write_short(s.Handle(), 2, 1);
    for (int i = 0; i < 5; ++i)
        FILEIO_write_long(s.Handle(), 2, 0);
    // A nonzero flag promises a clue record behind the fixed part, and the zero after it says that
    // there are no second clues. The size is closed right after the two flags, so the promised
    // record cannot lie inside it.
    FILEIO_write_pointer(s.Handle(), 2, 0x12345678u);
    FILEIO_write_pointer(s.Handle(), 2, 0);
    FILEIO_SetDataSize(s.Handle(), 2, at);
    // What follows the record is not its clue record.
    FILEIO_write_short(s.Handle(), 2, 1);
    s.Rewind();
    DCMClass b;
    // The failure must be complete: kind 20 was read without trouble before the clues were tried,
    // yet the object keeps its default kind 0.
    EXPECT_EQ(b.ReadOther(s.Handle(), 2), ENT_READ_FAILED);
    EXPECT_EQ(b.firstClues, nullptr);
    EXPECT_EQ(b.kind, 0);
}

TEST(DcmRecord, ACopyOwnsCopiesOfTheCluesAndIgnoresTransforms) {
    std::unique_ptr<DCMClass> a(Sample());
    a->firstClues = std::make_unique<FeatureClues>();
    a->firstClues->id = 5;
    Pt3D p(1, 1, 0);
    a->AssignPts(&p, 1);
    // If the copy took this shift, its point would come out at x = 11 and not at 1.
    Matrix4 shift;
    shift(3, 0) = 10;
    std::unique_ptr<EntData> c(a->Copy(shift));
    // The unique_ptr keeps the ownership; d is only a typed view of the same object, and it has to
    // be cast back because Copy returns the base type.
    auto* d = dynamic_cast<DCMClass*>(c.get());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->firstClues, nullptr);
    EXPECT_NE(d->firstClues.get(), a->firstClues.get());
    EXPECT_EQ(d->firstClues->id, 5);
    EXPECT_EQ(d->kind, a->kind);
    EXPECT_EQ(d->m_pts[0].x, 1) << "a transform leaves a constraint as it is";
    EXPECT_NE(d->m_flags.entityId, a->m_flags.entityId);
    EXPECT_EQ(d->m_flags.type, ENT_DCM);
    a.reset(); // the copy's clues outlive the source
    EXPECT_EQ(d->firstClues->id, 5);
    EXPECT_EQ(d->EntSelect(SelectStruct{}, nullptr, nullptr), 0);
    EXPECT_EQ(d->Regen(), 1);
}

// A constraint draws nothing of its own, but a selected one shows its selection handles like
// any entity; handles give way to selection by colour.
TEST(DcmRecord, ASelectedRecordShowsItsHandles) {
    struct Case {
        const char* name;
        unsigned char selected;
        short mode;
        int ends;
    } cases[] = {
        {"selected", 1, 1, 1},
        {"highlighted", 0, 10, 1},
        {"plain", 0, 1, 0},
        {"erased", 0, 4, 0},
    };
    // The services are shared by the whole program, so a copy is taken here and put back at the
    // end. The counter is static because the lambda captures nothing.
    const EntSelectServices saved = ENTSEL_Services();
    static int ends = 0;
    ENTSEL_Services().drawEnds = [](EntData*, short) { ++ends; };
    DCMClass d(DCM_OFFSET);
    Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
    d.AssignPts(pts, 2);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        d.m_flags.SetSelected(c.selected);
        ends = 0;
        d.Draw(c.mode);
        EXPECT_EQ(ends, c.ends);
    }
    ENTSEL_Services() = saved;
}

TEST(DcmRecord, SubNamesFollowTheKindTable) {
    struct Case {
        short kind;
        short withId;
        short len;
        const char* want; // without string tables every kind's text is empty
    };
    // DCM_FIXED has an empty text here, so only the "_42" of the id is left. Kind 7 is not in the
    // table and reads " 0". The length counts the terminator: 1 leaves room for nothing else, and
    // 3 holds " 0" but none of the id.
    const Case cases[] = {
        {DCM_FIXED, 1, 64, "_42"}, {DCM_FIXED, 0, 64, ""}, {7, 0, 64, " 0"},
        {7, 1, 64, " 0_42"},       {7, 1, 1, ""},          {7, 1, 3, " 0"},
    };
    for (Case const& c : cases) {
        DCMClass d(c.kind);
        d.m_flags.entityId = 42;
        // The buffer starts filled, so a call that left it untouched would not pass for one that
        // gives an empty name.
        char buf[64] = "garbage";
        EXPECT_STREQ(d.GetSubName(buf, c.len, c.withId), c.want) << c.kind << " " << c.len;
    }
    EXPECT_EQ(DCM_KindNameId(DCM_FIXED), 5131u);
    EXPECT_EQ(DCM_KindNameId(44), 5223u);
    EXPECT_EQ(DCM_KindNameId(7), 0u);
}

TEST(DcmNode, ChildListsAnswerByIndexAndTheLastOne) {
    // Child i lies at x = i and has the handle 100 + i, so either answer tells which child was
    // taken.
    DCMGEIClass node;
    for (int i = 0; i < 7; ++i) {
        auto* c = new DCMGEIClass(short(8));
        c->position = Pt3D(i, 0, 0);
        c->handle = 100 + i;
        node.AddChild(c);
    }
    EntData spline;
    spline.m_flags.SetType(ENT_BSPL);
    spline.m_flags.SetSubType(1);
    std::vector<Pt3D> pts(7);
    spline.AssignPts(pts.data(), 7);
    EntData other;
    other.m_flags.SetType(ENT_LINE);
    struct Case {
        long index;
        EntData* e;
        short pt;  // PtFromList answer
        double x;  // position read
        long node; // NodeFromList answer
    };
    // The index 9999 asks for the last child, which is number 6. For a spline of subtype 1
    // NodeFromList goes back two more and gives child 4, hence 104, while PtFromList is not told
    // the entity and still reads child 6. Indices 7 and -1 are out of range and answer 0.
    const Case cases[] = {
        {0, &other, 1, 0, 100},     {6, &other, 1, 6, 106}, {9999, &other, 1, 6, 106},
        {9999, &spline, 1, 6, 104}, {7, &other, 0, -1, 0},  {-1, &other, 0, -1, 0},
    };
    for (Case const& c : cases) {
        // The -1 is a mark: an index out of range must leave the point as it was passed in.
        Pt3D p(-1, 0, 0);
        EXPECT_EQ(node.PtFromList(c.index, p), c.pt) << c.index;
        EXPECT_EQ(p.x, c.x) << c.index;
        EXPECT_EQ(node.NodeFromList(c.index, c.e), c.node) << c.index;
    }
    EXPECT_EQ(DCM_GetDCMClass(nullptr), nullptr);
    // The first call creates the node and ties it to the entity; a later call returns the same
    // one. Null gives null and creates nothing.
    DCMGEIClass* made = DCM_GetDCMClass(&other);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entity, &other);
    EXPECT_EQ(made->nodeKind, 0);
    EXPECT_EQ(DCM_GetDCMClass(&other), made) << "made once";
}

TEST(DcmNode, ARegisteredSplineTakesItsPointsFromItsChildren) {
    EntData spline;
    spline.m_flags.SetType(ENT_BSPL);
    spline.m_flags.SetSubType(3);
    std::vector<Pt3D> pts(3);
    spline.AssignPts(pts.data(), 3);
    DCMGEIClass* node = DCM_GetDCMClass(&spline);
    for (int i = 0; i < 3; ++i) {
        auto* c = new DCMGEIClass(short(8));
        // The children lie at (0, 0), (1, 2) and (2, 4), so the last spline point has y = 4 once
        // they are taken over.
        c->position = Pt3D(i, 2 * i, 0);
        node->AddChild(c);
    }
    node->UpdateSpline(&spline);
    EXPECT_EQ(spline.m_pts[2].y, 0) << "not registered: unchanged";
    // A node counts as registered when its handle is not 0. Before that its children's positions
    // must not reach the spline.
    node->handle = 1;
    node->UpdateSpline(&spline);
    EXPECT_EQ(spline.m_pts[2].y, 4);
}

TEST(Variables, ComparisonOperatorsChooseTheirBranch) {
    const double nan = std::nan("");
    struct Case {
        short op;
        double l, r;
        bool taken;
    };
    // 101 is equal and 102 not equal, 103 and 104 compare for greater and less, 105 needs both
    // sides nonzero and 106 one of them. 107 and 108 are false for equal sides. With a NaN they
    // come out true, as the negations of <= and >= would, so rewriting them as plain > and <
    // changes the result. 109 is no operator and gives false.
    const Case cases[] = {
        {101, 1, 1, true},  {101, 1, 2, false},  {102, 1, nan, true}, {102, 2, 2, false},
        {103, 2, 1, true},  {103, 1, 2, false},  {104, 1, 2, true},   {104, 2, 1, false},
        {105, 1, 2, true},  {105, 0, 2, false},  {106, 0, 2, true},   {106, 0, 0, false},
        {107, 2, 1, true},  {107, 1, 1, false},  {107, nan, 1, true}, {108, 1, 2, true},
        {108, 2, 2, false}, {108, 1, nan, true}, {109, 1, 1, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(VAR_Compare(c.op, c.l, c.r), c.taken) << c.op << " " << c.l << " " << c.r;

    // A conditional node evaluates the chosen branch; a linear one its negated constant.
    VarEquation cond(107), l, r, yes, no;
    // State 5 marks the conditional node and state 1 the linear ones. The constants are stored
    // negated: the left side is 2 and the right side 1, 2 > 1 holds, and the true branch gives 10.
    cond.state = 5;
    l.state = r.state = yes.state = no.state = 1;
    l.constant = -2;
    r.constant = -1;
    yes.constant = -10;
    no.constant = -20;
    cond.left = &l;
    cond.right = &r;
    cond.trueBranch = &yes;
    cond.falseBranch = &no;
    EXPECT_EQ(cond.EvaluateEquation(0), 10);
    // Now both sides are 1, so the condition fails and the false branch gives 20. The case after
    // it relies on this too: it must still take the false branch to reach itself.
    l.constant = -1;
    EXPECT_EQ(cond.EvaluateEquation(0), 20);
    // A node whose branch is itself ends instead of recursing for ever.
    cond.falseBranch = &cond;
    EXPECT_EQ(cond.EvaluateEquation(0), 0);
}

// The document's variables for one test, put back afterwards.
struct Vars {
    // The old list is saved by this initialiser before the constructor sets varList to null. The
    // destructor first frees what the test has left and then puts the old list back, so two of
    // these in one function must end in the reverse order of their creation.
    kvoList* saved = varList;
    Vars() { varList = nullptr; }
    ~Vars() {
        VAR_FreeList(varList);
        varList = saved;
    }
    static VarEquation* Add(const char* name, const char* expr, double value) {
        // The list is made by the first variable, so a test that adds none keeps varList null and
        // can check that a failed read does not create one.
        if (!varList) varList = new kvoList();
        auto* v = new VarEquation(5);
        std::strcpy(v->name, name);
        std::strcpy(v->expression, expr);
        v->value = value;
        // None of the stored fields is left at 0 here, so that one lost on the way through a
        // record is noticed.
        v->dimensionId = 9;
        v->state = 2;
        v->locked = 1;
        v->units = 1;
        varList->Add(v);
        return v;
    }
    static VarEquation* At(long i) { return static_cast<VarEquation*>(varList->Data(i)); }
};

TEST(Equations, RecordBytesCountTheTerminators) {
    Vars vars;
    VarEquation* v = Vars::Add("W", "D1*2", 3.0);
    ScratchStream s;
    ASSERT_EQ(v->WriteOther(s.Handle(), 2, 10), 101);
    // The fixed part takes 26 bytes: 4 for the size, 2, 4, 2, 2, 8 and 2 for the numbers, and one
    // for each boolean. The name's length is at 26, "W" and its terminator at 28 and 29, the
    // expression's length at 30, and "D1*2" fills 32 to 35 with its terminator at 36.
    const std::vector<unsigned char> b = Bytes(s);
    // size, version, id, state, type, value, reserved, two booleans, 2 + 2, 2 + 5.
    ASSERT_EQ(b.size(), 4u + 2 + 4 + 2 + 2 + 8 + 2 + 1 + 1 + 2 + 2 + 2 + 5);
    EXPECT_EQ((b[4] << 8) | b[5], 1);
    EXPECT_EQ(b[9], 9) << "dimension id";
    EXPECT_EQ(b[24], 'T') << "units";
    EXPECT_EQ(b[25], 'T') << "locked";
    EXPECT_EQ((b[26] << 8) | b[27], 2) << "name length + 1";
    EXPECT_EQ(b[28], 'W');
    EXPECT_EQ(b[29], 0);
    EXPECT_EQ((b[30] << 8) | b[31], 5);
    EXPECT_EQ(b[36], 0) << "the expression's terminator";
}

TEST(Equations, TheBlockCarriesTheVariablesAndAnInsertAddsOnlyNewNames) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        ScratchStream s;
        {
            // These variables are gone when this scope ends, so what the later scopes find can
            // only come from the stream.
            Vars vars;
            Vars::Add("Width", "4", 4.0);
            Vars::Add("Height", "Width/2", 2.0);
            ASSERT_EQ(DCM_WriteEquations(s.Handle(), mode, 10), 101);
            FILEIO_write_short(s.Handle(), mode, 4321);
        }
        {
            Vars vars;
            s.Rewind();
            // The list is null before this call; the reader has to create it before it can add the
            // two variables.
            ASSERT_EQ(DCM_ReadEquations(s.Handle(), mode, nullptr), 101);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 4321);
            ASSERT_NE(varList, nullptr);
            ASSERT_EQ(varList->Qty(), 2);
            EXPECT_STREQ(Vars::At(1)->name, "Height");
            EXPECT_STREQ(Vars::At(1)->expression, "Width/2");
            EXPECT_EQ(Vars::At(1)->value, 2.0);
            EXPECT_EQ(Vars::At(1)->dimensionId, 9);
            EXPECT_EQ(Vars::At(1)->state, 2);
            EXPECT_EQ(Vars::At(1)->type, 5);
            EXPECT_EQ(Vars::At(1)->locked, 1);
        }
        {
            Vars vars;
            Vars::Add("width", "7", 7.0);
            s.Rewind();
            ASSERT_EQ(DCM_ReadEquations(s.Handle(), mode, nullptr), 101);
            // Names are compared without regard to case: "Width" from the stream meets the "width"
            // already there and is left out with its value 4. Only Height is added, behind the one
            // that was there.
            ASSERT_EQ(varList->Qty(), 2) << "the drawing's own width stays";
            EXPECT_EQ(Vars::At(0)->value, 7.0);
            EXPECT_STREQ(Vars::At(1)->name, "Height");
        }
    }
    // An empty document writes the count 0 alone.
    Vars vars;
    ScratchStream s;
    DCM_WriteEquations(s.Handle(), 2, 10);
    EXPECT_EQ(Bytes(s).size(), 2u);
}

// A hand-made "Equation" record whose lengths and version can be spoilt.
void WriteEquation(long s, char mode, short version, short nameLength, const char* name,
                   short exprLength, bool framed = true) {
    const long at = framed ? FILEIO_GetDataPos(s, mode) : 0;
    FILEIO_write_short(s, mode, version);
    FILEIO_write_start(s, mode, "Equation");
    FILEIO_write_long(s, mode, 0);
    FILEIO_write_short(s, mode, 0);
    FILEIO_write_short(s, mode, 1);
    FILEIO_write_double(s, mode, 1.5);
    FILEIO_write_short(s, mode, 0);
    FILEIO_write_bool(s, mode, true);
    FILEIO_write_bool(s, mode, false);
    // The lengths are written as they are given, while the strings are written at their true size.
    // A length that does not fit is thus a false claim about sound data, and the reader has to
    // catch it before it copies.
    FILEIO_write_short(s, mode, nameLength);
    FILEIO_write_string(s, mode, name, long(std::strlen(name)) + 1);
    FILEIO_write_short(s, mode, exprLength);
    FILEIO_write_string(s, mode, "1", 2);
    FILEIO_write_end(s, mode);
    if (framed) FILEIO_SetDataSize(s, mode, at);
}

TEST(Equations, HostileRecordsFailTheBlockAndAddNothing) {
    struct Case {
        const char* name;
        short count;
        short version;
        short nameLength;
        short exprLength;
        short want;
        long added;
    };
    // Another version is no failure: the record is passed over by its size, the block answers 101
    // and nothing is added. A bad length or count fails the whole block with 102. The name length
    // 200 is refused for reaching past the end of the record, unlike 300, which is too long for
    // the field itself.
    const Case cases[] = {
        {"sound", 1, 1, 2, 2, 101, 1},
        {"another version is skipped by its size", 1, 2, 2, 2, 101, 0},
        {"a name length beyond its field", 1, 1, 300, 2, 102, 0},
        {"an expression length beyond its field", 1, 1, 2, 258, 102, 0},
        {"a zero name length", 1, 1, 0, 2, 102, 0},
        {"a negative length", 1, 1, -5, 2, 102, 0},
        {"a length past the record", 1, 1, 200, 2, 102, 0},
        {"a count beyond the data", 3000, 1, 2, 2, 102, 0},
        {"a negative count", -1, 1, 2, 2, 102, 0},
    };
    for (char mode : {char(2), char(1)})
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            Vars vars;
            // A variable that is there beforehand shows that a failed block takes back only its
            // own additions and leaves the list otherwise as it was.
            Vars::Add("Keep", "1", 1.0);
            ScratchStream s;
            FILEIO_write_short(s.Handle(), mode, c.count);
            WriteEquation(s.Handle(), mode, c.version, c.nameLength, "N", c.exprLength);
            s.Rewind();
            EXPECT_EQ(DCM_ReadEquations(s.Handle(), mode, nullptr), c.want);
            EXPECT_EQ(varList->Qty(), 1 + c.added);
            EXPECT_STREQ(Vars::At(0)->name, "Keep");
        }
    // Cut short anywhere: a failure, nothing added.
    ScratchStream full;
    FILEIO_write_short(full.Handle(), 2, 2);
    // With two records a cut inside B comes after A has been read completely. A must not be added
    // then either, so variables may join the list only when the whole block has been read.
    WriteEquation(full.Handle(), 2, 1, 2, "A", 2);
    WriteEquation(full.Handle(), 2, 1, 2, "B", 2);
    const std::vector<unsigned char> bytes = Bytes(full);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Vars vars;
        ScratchStream s;
        FILEIO_write_rawdata(s.Handle(), 4, bytes.data(), long(cut));
        s.Rewind();
        EXPECT_EQ(DCM_ReadEquations(s.Handle(), 2, nullptr), 102) << cut;
        EXPECT_EQ(varList, nullptr) << cut;
    }
}

TEST(Equations, DefaultDimensionNamesTakeTheLargestNumberPlusOne) {
    struct Case {
        std::vector<const char*> names;
        const char* want;
    };
    // A number counts when it follows a single letter, whichever it is: X12 beats D3 and gives
    // D13. "Width" has no number and "7" no letter, so neither counts, and the numbering starts at
    // D1.
    const Case cases[] = {
        {{"D1", "D7", "Width"}, "D8"},
        {{"Width", "Height"}, "D1"},
        {{}, "D1"},
        {{"X12", "D3"}, "D13"},
        {{"7"}, "D1"},
    };
    for (Case const& c : cases) {
        EntListClass list;
        EntListClass* saved = thelist;
        // DCM_SetDimenName is given no list, so the names to look through must be in the current
        // one. It is put back at the end of each case, before the local list is destroyed.
        thelist = &list;
        for (const char* n : c.names) {
            auto* e = new EntData();
            e->m_flags.SetType(ENT_DIMEN);
            e->SetName(n);
            list.Insert(e);
        }
        auto* fresh = new EntData();
        fresh->m_flags.SetType(ENT_DIMEN);
        list.Insert(fresh);
        DCM_SetDimenName(fresh);
        char buf[64] = {};
        EXPECT_STREQ(fresh->GetName(buf, sizeof buf), c.want);
        thelist = saved;
    }
}

// A stand-in for the expression evaluator the shell installs: "a*b" or a plain number.
short Product(char const* text, double* value) {
    double a = 0, b = 0;
    char tail = 0;
    // The extra %c catches text left over. "2*3" converts two items and is taken, "2*3x" converts
    // three and is refused, and "5" converts one and goes on to the second form. On failure *value
    // is not written.
    if (std::sscanf(text, "%lf*%lf%c", &a, &b, &tail) == 2) {
        *value = a * b;
        return 1;
    }
    if (std::sscanf(text, "%lf%c", &a, &tail) == 1) {
        *value = a;
        return 1;
    }
    return 0;
}

TEST(Equations, SimplifyingReplacesOnlyWhatEvaluates) {
    const struct {
        const char* text;
        bool evaluator;
        const char* want;
    } cases[] = {
        {"2*3", true, "6.000000"},
        {"Width+1", true, "Width+1"},
        {"", true, ""},
        {"2*3", false, "2*3"},
    };
    for (auto const& c : cases) {
        DIMEN_EvaluateProc = c.evaluator ? Product : nullptr;
        char text[255] = {};
        std::snprintf(text, sizeof text, "%s", c.text);
        DCM_Simplify(text);
        EXPECT_STREQ(text, c.want) << c.text;
    }
    // The evaluator is global, so it is cleared here; other tests count on having none.
    DIMEN_EvaluateProc = nullptr;
}

TEST(Equations, AVariableIsReadiedForTheSolver) {
    // Without a parser the state is "none" and the constant 0: modes 2 and 3 store it, mode 1
    // keeps what the node had.
    for (short mode : {short(1), short(2), short(3)}) {
        VarEquation v(6);
        std::snprintf(v.expression, sizeof v.expression, "%s", "2*3");
        v.state = 2;
        v.constant = 5;
        // The terms are allocated here and freed by AddOneEquation, so the test has nothing to
        // delete afterwards.
        v.terms.Add(new VarEquation());
        v.terms.Add(new VarEquation());
        EXPECT_EQ(AddOneEquation(0, &v, nullptr, mode), 0);
        EXPECT_EQ(v.terms.Qty(), 0) << "the old terms are freed";
        EXPECT_EQ(v.state, 0);
        EXPECT_EQ(v.constant, mode == 1 ? 5.0 : 0.0) << mode;
        EXPECT_STREQ(v.expression, "2*3") << "the work text is not kept";
    }
    // Without an expression the value comes from the dimension, whose flags are restored.
    DimenClass dim;
    // The flags start at 0 so that a bit set for the time of the evaluation and not taken back
    // would be seen below.
    dim.dimData.dimFlags = 0;
    VarEquation v(1);
    v.value = 4;
    AddOneEquation(0, &v, &dim, 2);
    EXPECT_EQ(v.value, dim.GetDimValue());
    EXPECT_EQ(dim.dimData.dimFlags, 0);
    // Without a variable there is nothing to store the result in, and the call answers 0.
    EXPECT_EQ(AddOneEquation(0, nullptr, &dim, 2), 0);
}

// Counters for the refresh hooks. They are outside the test because the hook lambdas capture
// nothing.
int gExplorer = 0, gEquations = 0, gEdit = 0;

TEST(Equations, RenamingADimensionRenamesItsVariable) {
    kvoList* savedVars = varList;
    kvoList vars;
    varList = &vars;
    auto* width = new VarEquation(1);
    std::snprintf(width->name, sizeof width->name, "%s", "D3");
    vars.Add(width);
    DCM_RefreshHooks() = {[] { ++gExplorer; }, [] { ++gEquations; }};
    auto* savedEdit = DLG_EntEditHooks().update;
    DLG_EntEditHooks().update = [](short) { ++gEdit; };
    EntData dim;
    dim.m_flags.SetType(ENT_DIMEN);
    // The cases build on each other: the variable keeps the name the previous case gave it, so
    // "width" meets "Width" and "depth" meets "Depth". Context 1 refreshes the explorer and the
    // equations, 2 the equations and the edit dialog, and 3 all three. Reordering the cases breaks
    // the matches.
    const struct {
        const char* before;
        short context;
        const char* newName;
        const char* dimAfter;
        const char* varAfter;
        int explorer, equations, edit;
    } cases[] = {
        {"d3", 1, "Width", "Width", "Width", 1, 1, 0}, // matched whatever the case
        {"width", 2, "Depth", "Depth", "Depth", 0, 1, 1},
        {"depth", 3, "Height", "Height", "Height", 1, 1, 1},
        {"Other", 3, "Tall", "Other", "Height", 0, 0, 0}, // no variable of that name: nothing
    };
    for (auto const& c : cases) {
        dim.SetName(c.before);
        // Set back for each case, so the counts below belong to a single rename.
        gExplorer = gEquations = gEdit = 0;
        DCM_UpdateDimenName(&dim, c.newName, c.context);
        char buf[64] = {};
        EXPECT_STREQ(dim.GetName(buf, sizeof buf), c.dimAfter) << c.before;
        EXPECT_STREQ(width->name, c.varAfter) << c.before;
        EXPECT_EQ(gExplorer, c.explorer) << c.before;
        EXPECT_EQ(gEquations, c.equations) << c.before;
        EXPECT_EQ(gEdit, c.edit) << c.before;
    }
    // Only a dimension is renamed.
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The line has the very name of the variable, so only its type can keep the variable from
    // being renamed.
    line.SetName("Height");
    DCM_UpdateDimenName(&line, "Line", 3);
    EXPECT_STREQ(width->name, "Height");
    DCM_RefreshHooks() = {};
    DLG_EntEditHooks().update = savedEdit;
    delete width;
    varList = savedVars;
}

} // namespace

namespace {

// The order of the links decides the roles: a becomes the first entity of the record and b the
// second, matching firstEndId and secondEndId. In these tests -1 is a line's start, -3 its end and
// -4 a centre, and 0 is passed where the constraint concerns the whole line. The caller owns the
// record and has to remove its links.
DCMClass* Tie(short kind, EntData* a, EntData* b, int32_t endA, int32_t endB) {
    auto* d = new DCMClass(kind);
    d->firstEndId = endA;
    d->secondEndId = endB;
    LINK_AddPCLink(a, d, LINK_CONSTRAINTS, 0, 1);
    if (b) LINK_AddPCLink(b, d, LINK_CONSTRAINTS, 0, 1);
    return d;
}

TEST(DcmBinding, EllipsesAndSplinesFollowTheLineTheyAreTiedTo) {
    // The curves already satisfy the ties: the ellipse's centre is at the line's end (2, 0) and
    // the spline begins at the line's start (0, 0).
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EllipseClass ellipse(Pt3D(2, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2, 0.5, 0, 360, 1);
    const Pt3D through[4] = {Pt3D(0, 0, 0), Pt3D(-1, 1, 0), Pt3D(-2, 1, 0), Pt3D(-3, 0, 0)};
    BSplClass spline(through, 4, 3);
    std::unique_ptr<DCMClass> records[] = {
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &line, &ellipse, -3, -4)),
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &line, &spline, -1, -1))};
    DCMSketchSolve solve;
    // Build is given the line alone and reaches the other two through the records, which makes
    // three members.
    ASSERT_TRUE(solve.Build(&line));
    ASSERT_EQ(solve.Members().size(), 3u);
    kvoList among;
    among.Add(&ellipse);
    EntData* picked = nullptr;
    int32_t end = 0;
    // Only entities in among can be picked, although the line's end lies at the same place as the
    // ellipse's centre.
    ASSERT_TRUE(solve.Nearest(among, Pt3D(2.1, 0.1, 0), &picked, &end));
    EXPECT_EQ(picked, &ellipse);
    EXPECT_EQ(end, -4) << "an ellipse is taken by its centre";
    // The line's end dragged to (3, 1): the ellipse's centre goes with it; the start to (0, 1):
    // the spline's first point follows.
    ASSERT_EQ(solve.Solve(&line, -3, Pt3D(3, 1, 0), false), 1);
    EXPECT_NEAR(ellipse.Center().x, line.GetPts(1).x, 1e-9);
    EXPECT_NEAR(ellipse.Center().y, line.GetPts(1).y, 1e-9);
    EXPECT_NEAR(line.GetPts(1).x, 3, 1e-6);
    EXPECT_NEAR(line.GetPts(1).y, 1, 1e-6);
    EXPECT_NEAR(ellipse.MajorRadius() / ellipse.MinorRadius(), 2, 1e-6) << "still an ellipse";
    // The same solve object is used again without another Build, so it has to go on from the
    // positions which the first drag left.
    ASSERT_EQ(solve.Solve(&line, -1, Pt3D(0, 1, 0), false), 1);
    EXPECT_NEAR(spline.GetPts(0).x, line.GetPts(0).x, 1e-9);
    EXPECT_NEAR(spline.GetPts(0).y, line.GetPts(0).y, 1e-9);
    EXPECT_NEAR(line.GetPts(0).y, 1, 1e-6);
    EXPECT_NEAR(spline.GetPts(3).x, -3, 1e-9) << "its free points stay";
    // The links go first, because the records are destroyed before the curves they point to and no
    // curve may keep a link to a dead record.
    for (auto& r : records)
        r->RemoveLinks(0, 0);
}

// A driving dimension on measured entities, its typed value the text given.
std::unique_ptr<DimenClass> Driving(unsigned char subtype, const char* typed, EntData* first,
                                    EntData* second) {
    auto d = std::make_unique<DimenClass>();
    d->m_flags.SetSubType(subtype);
    d->dimData.dimFlags |= kDimFlagSketch;
    // The value is kept as text and evaluated later, so an evaluator must be installed before the
    // solve. This is also why "2*3" can stand for a diameter.
    d->SetTextStr(kDimTextValue, typed);
    LINK_AddPCLink(first, d.get(), LINK_DIMENSION, 0, 1);
    if (second) LINK_AddPCLink(second, d.get(), LINK_DIMENSION, 0, 1);
    return d;
}

TEST(DcmBinding, DrivingDimensionsJoinTheSolve) {
    DIMEN_EvaluateProc = Product;
    LineClass base(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), side(Pt3D(3, 0, 0), Pt3D(4, 2, 0));
    CircleClass circle(Pt3D(8, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360);
    circle.Radius(1);
    std::unique_ptr<DCMClass> records[] = {
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &base, &side, -3, -1)),
        std::unique_ptr<DCMClass>(Tie(DCM_HORIZONTAL, &base, nullptr, 0, 0)),
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &base, &circle, -1, -4))};
    // Together these ask for a base 5 long, a side at a right angle to it that rises by 3, and a
    // circle of diameter 2 * 3 = 6, which is checked below as radius 3. At the start the base is 3
    // long, the side rises by 2 and the radius is 1.
    const std::unique_ptr<DimenClass> dims[] = {
        Driving(kDimSubParallel, "5", &base, nullptr),
        Driving(kDimSubAngular, "90", &base, &side),
        Driving(kDimSubDiameter, "2*3", &circle, nullptr),
        Driving(kDimSubVertical, "3", &side, nullptr),
    };
    DCMSketchSolve solve;
    ASSERT_TRUE(solve.Build(&base));
    // No entity is dragged here: the dimensions alone pull the curves into place.
    ASSERT_EQ(solve.Solve(nullptr, 0, Pt3D(), true), 1);
    EXPECT_NEAR((base.GetPts(1) - base.GetPts(0)).length(), 5, 1e-9) << "distance";
    const Pt3D a = base.GetPts(1) - base.GetPts(0), b = side.GetPts(1) - side.GetPts(0);
    EXPECT_NEAR((a.x * b.x + a.y * b.y) / (a.length() * b.length()), 0, 1e-9) << "angle";
    // A right angle can be reached by turning the side either way. At the start the cross product
    // is 3 * 2 - 0 * 1 = 6, so it has to stay positive, or the sketch would have flipped over.
    EXPECT_GT(a.x * b.y - a.y * b.x, 0) << "the turn it had";
    EXPECT_NEAR(b.y, 3, 1e-9) << "vertical distance";
    ASSERT_GE(circle.NumDefPts, 2);
    EXPECT_NEAR((circle.GetPts(1) - circle.GetPts(0)).length(), 3, 1e-9) << "diameter";
    DIMEN_EvaluateProc = nullptr;
    for (auto& r : records)
        r->RemoveLinks(0, 0);
    for (auto const& d : dims)
        d->RemoveLinks(0, 0);
}

TEST(DcmBinding, CirclesAndArcsFollowTheirConstraintsWhenACentreIsDragged) {
    CircleClass circle(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 360);
    CircleClass arc(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2, 0, 90);
    // The line begins at (2, 0), where the arc of radius 2 begins too, so the tie between them
    // holds before the drag.
    LineClass line(Pt3D(2, 0, 0), Pt3D(5, 0, 0));
    // Without the modeler here a circle's regeneration fails: its data is set as it would be.
    circle.Radius(1);
    arc.Radius(2);
    arc.Angle(90);
    arc.EndAngle(90);
    std::unique_ptr<DCMClass> records[] = {
        std::unique_ptr<DCMClass>(Tie(DCM_CONCENTRIC, &circle, &arc, -4, -4)),
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &line, &arc, -1, -1)),
        std::unique_ptr<DCMClass>(Tie(DCM_HORIZONTAL, &line, nullptr, 0, 0))};
    DCMSketchSolve solve;
    ASSERT_TRUE(solve.Build(&circle));
    EXPECT_EQ(solve.Members().size(), 3u) << "tied together by their records";
    kvoList among;
    among.Add(&circle);
    EntData* dragged = nullptr;
    int32_t end = 0;
    ASSERT_TRUE(solve.Nearest(among, Pt3D(0.1, 0, 0), &dragged, &end));
    EXPECT_EQ(dragged, &circle);
    EXPECT_EQ(end, -4);
    // Only the circle's centre is dragged to (1, 1). The arc follows as its concentric partner,
    // and the line follows the arc's start.
    ASSERT_EQ(solve.Solve(&circle, -4, Pt3D(1, 1, 0), true), 1);
    // The circles are held by their points now (without the modeler here they are not
    // regenerated): centre first, then a point on the circle or the arc's ends.
    ASSERT_EQ(circle.NumDefPts, 2);
    ASSERT_EQ(arc.NumDefPts, 3);
    EXPECT_NEAR(circle.GetPts(0).x, 1, 1e-9);
    EXPECT_NEAR(circle.GetPts(0).y, 1, 1e-9);
    EXPECT_NEAR((circle.GetPts(1) - circle.GetPts(0)).length(), 1, 1e-6);
    EXPECT_NEAR(arc.GetPts(0).x, 1, 1e-9);
    EXPECT_NEAR(arc.GetPts(0).y, 1, 1e-9);
    const double r = (arc.GetPts(1) - arc.GetPts(0)).length();
    // An arc is held by its centre and two ends, which could drift apart in a solve; both ends
    // must stay at one radius. The radius itself is not pinned to 2.
    EXPECT_NEAR((arc.GetPts(2) - arc.GetPts(0)).length(), r, 1e-9);
    // The line's start stays on the arc's start, the line horizontal.
    EXPECT_NEAR(line.GetPts(0).x, arc.GetPts(1).x, 1e-9);
    EXPECT_NEAR(line.GetPts(0).y, arc.GetPts(1).y, 1e-9);
    EXPECT_NEAR(line.GetPts(1).y, line.GetPts(0).y, 1e-9);
    // The line's far end is tied to nothing but the level of its start, so it can still slide
    // along x.
    EXPECT_EQ(DCM_GetConstrState(&line), kConstrUnderDefined);
    for (auto& r : records) {
        r->RemoveLinks(0, 0);
    }
}

// The drag entry point takes the member point nearest the target; a set it cannot solve moves
// nothing.
TEST(DcmBinding, DraggingMovesTheNearestPointAndRefusesAConflict) {
    LineClass base(Pt3D(0, 0, 0), Pt3D(4, 0, 0)), side(Pt3D(4, 0, 0), Pt3D(4, 2, 0));
    std::unique_ptr<DCMClass> records[] = {
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &base, &side, -3, -1)),
        std::unique_ptr<DCMClass>(Tie(DCM_HORIZONTAL, &base, nullptr, 0, 0)),
        std::unique_ptr<DCMClass>(Tie(DCM_VERTICAL, &side, nullptr, 0, 0))};
    kvoList list;
    list.Add(&side);
    // The nearest point of the side is its end (4, 2), about 1.4 away, and not its start (4, 0),
    // about 3.2 away. The base is not in the list, but it is joined to the side and stretches to x
    // = 5 with it.
    Pt3D to(5, 3, 0);
    ASSERT_EQ(DCMDrag(nullptr, list, to), 1);
    EXPECT_NEAR(side.GetPts(1).x, 5, 1e-9);
    EXPECT_NEAR(side.GetPts(1).y, 3, 1e-9);
    EXPECT_NEAR(side.GetPts(0).x, 5, 1e-9) << "still vertical";
    EXPECT_NEAR(base.GetPts(1).x, side.GetPts(0).x, 1e-9) << "still joined";
    EXPECT_NEAR(base.GetPts(1).y, base.GetPts(0).y, 1e-9) << "still horizontal";
    // The base held where it is and the side's start also tied to a held line elsewhere: no
    // solution, so nothing moves.
    LineClass far(Pt3D(10, 0, 0), Pt3D(12, 0, 0));
    // After the drag the base ends at x = 5, where it is now held, and far is held with its start
    // at x = 10. The side's start would have to be at both places.
    std::unique_ptr<DCMClass> conflict[] = {
        std::unique_ptr<DCMClass>(Tie(DCM_FIXED, &base, nullptr, 0, 0)),
        std::unique_ptr<DCMClass>(Tie(DCM_FIXED, &far, nullptr, 0, 0)),
        std::unique_ptr<DCMClass>(Tie(DCM_COINCIDENT, &side, &far, -1, -1))};
    conflict[0]->value = conflict[1]->value = -1; // the whole line
    // Taken after the first drag, so this is the point (5, 3), and a refused drag has to leave it
    // exactly there.
    const Pt3D before = side.GetPts(1);
    Pt3D elsewhere(7, 7, 0);
    EXPECT_EQ(DCMDrag(nullptr, list, elsewhere), 0);
    EXPECT_EQ(side.GetPts(1).x, before.x);
    EXPECT_EQ(side.GetPts(1).y, before.y);
    for (auto& r : conflict)
        r->RemoveLinks(0, 0);
    for (auto& r : records)
        r->RemoveLinks(0, 0);
}

} // namespace

namespace {

TEST(DcmUpkeep, DeletingACurveTakesItsRecordsAndASketchMarksWhatGoesWithIt) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    std::unique_ptr<DCMClass> tie(Tie(DCM_COINCIDENT, &a, &b, -3, -1));
    std::unique_ptr<DCMClass> flat(Tie(DCM_HORIZONTAL, &a, nullptr, 0, 0));
    // Every record on the deleted curve goes with it, including the one shared with b, since a tie
    // with one end means nothing.
    EXPECT_EQ(DCM_UpdateAfterDelete(&a, 1, 0), 1);
    EXPECT_EQ(tie->m_flags.deleted, 1);
    EXPECT_EQ(flat->m_flags.deleted, 1);

    // The sketch: a deleted with it, b live; a's records deleted too.
    EntData sketch;
    sketch.m_flags.SetType(ENT_SOLID);
    sketch.m_flags.SetSubType(kSolidSketch);
    LINK_AddPCLink(&a, &sketch, LINK_SKETCH, 0, 1);
    LINK_AddPCLink(&b, &sketch, LINK_SKETCH, 0, 1);
    // Set by hand: the sketch marks only members that are already deleted, so b, which is live,
    // stays at 0.
    a.m_flags.deleted = 1;
    DCM_UpdateAfterDelete(&sketch, 1, 0);
    // The mark 10 says "gone with the sketch" and differs from the plain 1. Restoring the sketch
    // looks for it and brings back only what carries it; flat got it as well, through a.
    EXPECT_EQ(a.m_flags.deleted, 10);
    EXPECT_EQ(tie->m_flags.deleted, 10);
    EXPECT_EQ(b.m_flags.deleted, 0) << "live members are left alone";
    // Restoring brings back exactly what went with the sketch.
    DCM_UpdateAfterDelete(&sketch, 0, 0);
    EXPECT_EQ(a.m_flags.deleted, 0);
    EXPECT_EQ(tie->m_flags.deleted, 0);
    EXPECT_EQ(flat->m_flags.deleted, 0) << "marked 10 by the sketch's deletion above";
    for (EntData* e :
         {static_cast<EntData*>(tie.get()), static_cast<EntData*>(flat.get()), &sketch})
        e->RemoveLinks(0, 0);
}

TEST(DcmUpkeep, RemovingConstraintsByKindMarksThemPending) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    std::unique_ptr<DCMClass> tie(Tie(DCM_COINCIDENT, &a, &b, -3, -1));
    std::unique_ptr<DCMClass> flat(Tie(DCM_HORIZONTAL, &a, nullptr, 0, 0));
    // With 0 as the third argument the record is marked 2, which is pending. The tie is of another
    // kind and is not touched.
    DCM_RemoveConstraints(&a, DCM_HORIZONTAL, 0);
    EXPECT_EQ(flat->m_flags.deleted, 2);
    EXPECT_EQ(tie->m_flags.deleted, 0);
    // Kind 0 takes records of whatever kind. The third argument is left to its default here, and
    // the mark becomes 1 in place of 2.
    DCM_RemoveConstraints(&a, 0);
    EXPECT_EQ(tie->m_flags.deleted, 1);
    tie->RemoveLinks(0, 0);
    flat->RemoveLinks(0, 0);
}

TEST(DcmUpkeep, CopiedCurvesGetCopiesOfTheirCoincidentRecords) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass ca(Pt3D(0, 5, 0), Pt3D(1, 5, 0)), cb(Pt3D(1, 5, 0), Pt3D(1, 6, 0));
    std::unique_ptr<DCMClass> tie(Tie(DCM_COINCIDENT, &a, &b, -3, -1));
    std::unique_ptr<DCMClass> flat(Tie(DCM_HORIZONTAL, &a, nullptr, 0, 0));
    kvoList sources, copies, out;
    sources.Add(&a);
    sources.Add(&b);
    copies.Add(&ca);
    // Sources and copies are matched by position, so lists of different lengths cannot be paired
    // and nothing is made.
    EXPECT_EQ(DCMCopyCoincidentList(sources, 0, copies, out), 0) << "two sources, one copy";
    copies.Add(&cb);
    // Position by position a becomes ca and b becomes cb, and the new record has to join these two
    // in the same order. The end ids are taken over unchanged, as a copied line keeps its start
    // and its end.
    ASSERT_EQ(DCMCopyCoincidentList(sources, 0, copies, out), 1) << "only the coincident one";
    auto* made = static_cast<DCMClass*>(out.Data(0));
    EntData *first = nullptr, *second = nullptr;
    ASSERT_TRUE(LINK_GetPLink(made->m_links, LINK_CONSTRAINTS, 1, &first));
    ASSERT_TRUE(LINK_GetPLink(made->m_links, LINK_CONSTRAINTS, 2, &second));
    EXPECT_EQ(first, &ca);
    EXPECT_EQ(second, &cb);
    EXPECT_EQ(made->firstEndId, -3);
    EXPECT_EQ(made->secondEndId, -1);
    made->RemoveLinks(0, 0);
    // The new record comes back in out and belongs to the caller, who removes its links before
    // deleting it.
    delete made;
    tie->RemoveLinks(0, 0);
    flat->RemoveLinks(0, 0);
}

} // namespace

namespace {

TEST(DcmSetUp, StandInAxisLinesBelongToTheSetUpAndASketchsOwnAreUsed) {
    SolidClass sketch;
    sketch.m_flags.SetSubType(kSolidSketch);
    LineClass loose(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    // Gives the line a node left over from an earlier solve, which the set-up has to clear away.
    DCM_GetDCMClass(&loose);
    kvoList list;
    list.Add(&loose);
    EXPECT_EQ(DCM_GeomSetUp(&sketch, &list), 1);
    EXPECT_EQ(loose.DcmGeom(), nullptr) << "the list's nodes are destroyed";
    // The sketch has no axis lines, so the set-up makes its own, from the origin to (1, 0) and (0,
    // 1), and DCM_GeomRelease frees them.
    ASSERT_NE(DCMxAxis, nullptr);
    ASSERT_NE(DCMyAxis, nullptr);
    EXPECT_EQ(DCMxAxis->GetPts(1).x, 1);
    EXPECT_EQ(DCMyAxis->GetPts(1).y, 1);
    DCM_GeomRelease();
    EXPECT_EQ(DCMxAxis, nullptr) << "the stand-ins are freed after the solve";

    LineClass x(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), y(Pt3D(0, 0, 0), Pt3D(0, 2, 0));
    // The first linked axis line is taken as X and the second as Y, so these two calls must not be
    // swapped.
    LINK_AddPCLink(&x, &sketch, LINK_SKETCH_AXIS, 0, 1);
    LINK_AddPCLink(&y, &sketch, LINK_SKETCH_AXIS, 0, 1);
    DCM_GeomSetUp(&sketch, nullptr);
    EXPECT_EQ(DCMxAxis, &x);
    EXPECT_EQ(DCMyAxis, &y);
    DCM_GeomRelease();
    EXPECT_EQ(DCMxAxis, &x) << "a sketch's own axis lines are not the set-up's to free";
    sketch.RemoveLinks(0, 0);
    // The release leaves both globals pointing at x and y, which end with this test, so they are
    // cleared by hand.
    DCMxAxis = DCMyAxis = nullptr;
}

TEST(DcmSetUp, AnUprightSketchGoesOntoTheXYPlaneAndBack) {
    // The plane x = 1 through (1, 2, 3): sketch X along world Y, sketch Y along world Z.
    SolidClass sketch;
    sketch.m_flags.SetSubType(kSolidSketch);
    const Pt3D origin(1, 2, 3);
    sketch.AssignPts(const_cast<Pt3D*>(&origin), 1);
    // The normal is world Y cross world Z, which is world X. Going to the XY plane therefore sends
    // world Y to X, world Z to Y and world X to Z, and the origin (1, 2, 3) to zero.
    sketch.data.XAxis = Pt3D(0, 1, 0);
    sketch.data.YAxis = Pt3D(0, 0, 1);
    LineClass line(origin, origin + Pt3D(0, 0, 2));
    LineClass x(origin, origin + Pt3D(0, 1, 0)), y(origin, origin + Pt3D(0, 0, 1));
    LINK_AddPCLink(&x, &sketch, LINK_SKETCH_AXIS, 0, 2);
    LINK_AddPCLink(&y, &sketch, LINK_SKETCH_AXIS, 0, 2);
    DimenClass dim;
    dim.dimData.xAxis = Pt3D(0, 1, 0);
    dim.dimData.yAxis = Pt3D(0, 0, 1);
    dim.dimData.zAxis = Pt3D(1, 0, 0);
    LINK_AddPCLink(&dim, &sketch, LINK_SKETCH, 0, 2);
    kvoList list;
    list.Add(&line);
    Matrix4 t;
    // The line runs 2 along world Z, which is sketch Y, so its end comes to (0, 2, 0). The axis
    // lines and the dimension are not in the list and are reached through their links to the
    // sketch.
    ASSERT_EQ(DCM_ListToXY(&sketch, &list, t), 1);
    // The points pass through a turn and back, so they are compared within a small distance and
    // not for equality.
    auto near = [](Pt3D const& a, Pt3D const& b) { return (a - b).length() < 1e-12; };
    EXPECT_TRUE(near(line.GetPts(0), Pt3D(0, 0, 0)));
    EXPECT_TRUE(near(line.GetPts(1), Pt3D(0, 2, 0))) << "sketch Y becomes world Y";
    EXPECT_TRUE(near(x.GetPts(1), Pt3D(1, 0, 0))) << "the axis lines go with it";
    EXPECT_TRUE(near(y.GetPts(1), Pt3D(0, 1, 0)));
    EXPECT_TRUE(near(dim.dimData.xAxis, Pt3D(1, 0, 0))) << "the dimension's axes are turned";
    EXPECT_TRUE(near(dim.dimData.zAxis, Pt3D(0, 0, 1)));
    // The way back is not given t, so the caller need not keep the transform, and the list has to
    // return to where it was.
    ASSERT_EQ(DCM_XYToList(&sketch, &list), 1);
    EXPECT_TRUE(near(line.GetPts(0), origin));
    EXPECT_TRUE(near(line.GetPts(1), origin + Pt3D(0, 0, 2)));
    EXPECT_TRUE(near(x.GetPts(1), origin + Pt3D(0, 1, 0)));
    EXPECT_TRUE(near(dim.dimData.xAxis, Pt3D(0, 1, 0)));

    // A sketch without a normal moves nothing and leaves the transform.
    sketch.data.XAxis = sketch.data.YAxis = Pt3D(0, 0, 0);
    Matrix4 untouched;
    EXPECT_EQ(DCM_ListToXY(&sketch, &list, untouched), 1);
    EXPECT_EQ(untouched.Type(), MAT_TYPE_IDENTITY);
    EXPECT_TRUE(near(line.GetPts(0), origin));
    sketch.RemoveLinks(0, 0);
    DCMxAxis = DCMyAxis = nullptr;
}

} // namespace

namespace {

TEST(DcmBinding, ASketchStandingUprightIsSolvedInItsOwnFrame) {
    // The sketch's plane is y = 0: its X axis along x, its Y axis along z, from (0, 0, 5).
    SolidClass sketch;
    sketch.m_flags.SetSubType(kSolidSketch);
    const Pt3D origin(0, 0, 5);
    sketch.AssignPts(&origin, 1);
    sketch.data.XAxis = Pt3D(1, 0, 0);
    sketch.data.YAxis = Pt3D(0, 0, 1);
    // The corners of a rectangle 4 wide and 2 high. Line i runs from corner i to corner i + 1, and
    // the remainder by 4 brings the last line back to corner 0.
    const Pt3D c[4] = {Pt3D(0, 0, 5), Pt3D(4, 0, 5), Pt3D(4, 0, 7), Pt3D(0, 0, 7)};
    std::vector<std::unique_ptr<LineClass>> l;
    for (int i = 0; i < 4; ++i) {
        l.push_back(std::make_unique<LineClass>(c[i], c[(i + 1) % 4]));
        LINK_AddPCLink(l.back().get(), &sketch, LINK_SKETCH, 0, 1);
    }
    std::vector<std::unique_ptr<DCMClass>> r;
    // Each line's end is tied to the next line's start, and the last one to the first, so the
    // outline stays closed while it is dragged.
    for (int i = 0; i < 4; ++i)
        r.emplace_back(Tie(DCM_COINCIDENT, l[size_t(i)].get(), l[size_t(i + 1) % 4].get(), -3, -1));
    r.emplace_back(Tie(DCM_HORIZONTAL, l[0].get(), nullptr, 0, 0));
    r.emplace_back(Tie(DCM_HORIZONTAL, l[2].get(), nullptr, 0, 0));
    r.emplace_back(Tie(DCM_VERTICAL, l[1].get(), nullptr, 0, 0));
    r.emplace_back(Tie(DCM_VERTICAL, l[3].get(), nullptr, 0, 0));
    DCMSketchSolve solve;
    ASSERT_TRUE(solve.Build(l[2].get()));
    EXPECT_EQ(solve.Sketch(), &sketch);
    ASSERT_EQ(solve.Solve(l[1].get(), -3, Pt3D(5, 0, 8), true), 1);
    const Pt3D want[4] = {Pt3D(0, 0, 5), Pt3D(5, 0, 5), Pt3D(5, 0, 8), Pt3D(0, 0, 8)};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) {
            // Point k of line i is corner i + k, so each corner is checked twice, once from each
            // of the lines that meet there.
            const Pt3D p = l[size_t(i)]->GetPts(k), w = want[(i + k) % 4];
            EXPECT_NEAR(p.x, w.x, 1e-9) << i << " " << k;
            EXPECT_NEAR(p.y, 0, 1e-9) << "in the sketch's plane";
            EXPECT_NEAR(p.z, w.z, 1e-9) << i << " " << k;
        }
    // Four lines have 16 coordinates in the plane; the four joints take 2 each and the four
    // directions 1 each, which leaves 16 - 8 - 4 = 4: the place, the width and the height of the
    // rectangle.
    EXPECT_EQ(solve.DegreesOfFreedom(), 4);
    for (auto& d : r)
        d->RemoveLinks(0, 0);
    sketch.RemoveLinks(0, 0);
}

} // namespace
