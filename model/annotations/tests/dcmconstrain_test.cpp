// Constraint records made from geometry: where a connection lies on its two curves, which pairs
// the list passes and the automatic constraints find, and that a connection which cannot be
// placed makes no record.
#include "model/annotations/dcmconstrain.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmsketch.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test works on its own drawing. The global thelist points at the fixture's list while a test
// runs, so records made by the functions under test can be found by Records(). The old pointer is
// put back in TearDown, which runs before the members are destroyed, so thelist is not left
// pointing at a dead list.
class DcmConstrain : public ::testing::Test {
protected:
    void SetUp() override {
        saved = thelist;
        thelist = &list;
    }
    void TearDown() override { thelist = saved; }

    // Puts the entity both in the drawing and in the pick list that the list passes and
    // DCM_AutoConstrain take. Records a test adds through here are therefore picked too.
    template <class T> T* Add(T* e) {
        list.Insert(e);
        picked.Add(e);
        return e;
    }
    LineClass* Line(Pt3D a, Pt3D b) { return Add(new LineClass(a, b)); }
    CircleClass* Circle(Pt3D c, double r) { return Add(new CircleClass(c, r, Pt3D(0, 0, 1))); }
    // An arc of radius 1 leaving the origin at `degrees` from +X (counter-clockwise).
    CircleClass* ArcLeavingOrigin(double degrees) {
        // The centre lies one radius to the left of the leaving direction, and the start angle is
        // 90 less than that direction, which brings the start point back to the origin. For 90 the
        // centre is (-1, 0) and the sweep runs from 0 to 90 degrees, from (0, 0) to (-1, 1).
        const double t = degrees * kPi / 180;
        const Pt3D centre(-std::sin(t), std::cos(t), 0);
        return Add(
            new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, degrees - 90, degrees));
    }
    // Walks the whole drawing in list order and does not look at the deleted flag, so records
    // marked deleted are still counted.
    std::vector<DCMClass*> Records(short kind = DCM_ANY_KIND) const {
        std::vector<DCMClass*> out;
        for (EntListElement* el = list.GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DCMClass*>(el->Data()))
                if (kind == DCM_ANY_KIND || d->kind == kind) out.push_back(d);
        return out;
    }
    // Follows the record's own link chain and keeps the targets of its parent constraint links, in
    // chain order. Tests compare the result with an ordered vector, so swapping the two entities
    // of a record makes them fail.
    static std::vector<EntData*> Tied(DCMClass* d) {
        std::vector<EntData*> out;
        for (const SmartStruct* r = d->m_links; r; r = r->next)
            if (r->direction == LINK_DIR_PARENT && r->kind == LINK_CONSTRAINTS)
                out.push_back(r->target);
        return out;
    }

    EntListClass list;
    EntListClass* saved = nullptr;
    kvoList picked;
};

// An arc between two tangent curves is a fillet, the curve it starts on first; anything short
// of exactly two live tangents to other curves is not, nor is a whole circle.
TEST_F(DcmConstrain, AnArcTangentToTwoCurvesIsAFilletStartingOnTheFirst) {
    CircleClass* arc = ArcLeavingOrigin(90); // (0, 0) round to (-1, 1)
    LineClass* atStart = Line(Pt3D(0, -1, 0), Pt3D(0, 0, 0));
    LineClass* atEnd = Line(Pt3D(-1, 1, 0), Pt3D(-2, 1, 0));
    CircleClass* whole = Circle(Pt3D(5, 5, 0), 1);
    // Links the record to both curves by hand, without SetConnection, so the fillet test has only
    // the links and the curves' geometry to go by.
    auto tangent = [&](EntData* a, EntData* b) {
        auto* r = Add(new DCMClass(DCM_TANGENT));
        LINK_AddPCLink(a, r, LINK_CONSTRAINTS, 0, 1);
        LINK_AddPCLink(b, r, LINK_CONSTRAINTS, 0, 1);
        return r;
    };
    CurveClass *first = nullptr, *second = nullptr;
    EXPECT_EQ(DCM_IsFillet(arc, &first, &second), 0) << "no tangents";
    tangent(arc, atEnd); // listed first: the start decides the order, not the list
    EXPECT_EQ(DCM_IsFillet(arc, &first, &second), 0) << "one tangent";
    DCMClass* toStart = tangent(arc, atStart);
    ASSERT_EQ(DCM_IsFillet(arc, &first, &second), 1);
    EXPECT_EQ(first, atStart);
    EXPECT_EQ(second, atEnd);
    // Only the flag changes and both links stay in place, so counting links alone would still find
    // two tangents here.
    toStart->m_flags.deleted = 1;
    EXPECT_EQ(DCM_IsFillet(arc, &first, &second), 0) << "a deleted tangent does not count";
    // The circle gets two live tangents to two different curves, so being a full circle is the one
    // thing left that can rule it out.
    tangent(whole, atStart);
    tangent(whole, atEnd);
    EXPECT_EQ(DCM_IsFillet(whole, &first, &second), 0) << "a whole circle";
    EXPECT_EQ(DCM_IsFillet(nullptr, &first, &second), 0);
}

TEST_F(DcmConstrain, AConnectionSitsAtTheSharedEndOrTheClosestPoints) {
    struct Case {
        Pt3D a0, a1, b0, b1;
        double firstParam, secondParam;
        int32_t firstEnd, secondEnd;
    };
    // Parameters run from 0 to 1 along a line. In the fourth case the point of a nearest to (99,
    // 1) is x = 99, parameter 0.99, which is 0.01 from the end and so becomes 1 with an end id. In
    // the fifth, x = 1 gives 0.01, which becomes 0.
    const Case cases[] = {
        // Sharing the start points, then a's end with b's start.
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0, 0, kDCMEndStart, kDCMEndStart},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, 1, 0, kDCMEndEnd, kDCMEndStart},
        // Crossing in the middle: interior on both.
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0.5, 0.5, kDCMEndInterior, kDCMEndInterior},
        // Apart, closest near an end: parameters within 0.015 of an end snap to it.
        {{0, 0, 0}, {100, 0, 0}, {99, 1, 0}, {99, 5, 0}, 1, 0, kDCMEndEnd, kDCMEndStart},
        {{0, 0, 0}, {100, 0, 0}, {1, -5, 0}, {1, -1, 0}, 0, 1, kDCMEndStart, kDCMEndEnd},
    };
    for (Case const& c : cases) {
        LineClass* a = Line(c.a0, c.a1);
        LineClass* b = Line(c.b0, c.b1);
        DCMClass record(DCM_COINCIDENT);
        // With null for both pick points, the geometry alone decides where the connection lies.
        ASSERT_EQ(SetConnection(&record, a, b, nullptr, nullptr, kDCMConnectTolerance), 1);
        EXPECT_NEAR(record.firstParam, c.firstParam, 0.01) << c.b0.x;
        EXPECT_NEAR(record.secondParam, c.secondParam, 0.01) << c.b0.x;
        EXPECT_EQ(record.firstEndId, c.firstEnd) << c.b0.x;
        EXPECT_EQ(record.secondEndId, c.secondEnd) << c.b0.x;
    }
}

TEST_F(DcmConstrain, APointConnectsToALineWhicheverIsPickedFirst) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* point = Add(new PointClass(Pt3D(2, 0, 0)));
    struct Case {
        EntData *a, *b;
        double lineParam;
        bool lineFirst;
    };
    // The point is at x = 2 on a line of length 2, so the line's parameter is 1 whichever side of
    // the record the line is on. Swapping the arguments swaps the first and second fields, and the
    // checks below read the line's side.
    const Case cases[] = {{line, point, 1, true}, {point, line, 1, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.lineFirst ? "line first" : "point first");
        DCMClass record(DCM_COINCIDENT);
        ASSERT_EQ(SetConnection(&record, c.a, c.b, nullptr, nullptr, kDCMConnectTolerance), 1);
        EXPECT_NEAR(c.lineFirst ? record.firstParam : record.secondParam, c.lineParam, 1e-9);
        EXPECT_EQ(c.lineFirst ? record.firstEndId : record.secondEndId, kDCMEndEnd);
    }
    // A point is no curve for the other side: something that is neither still makes nothing.
    auto* notACurve = Add(new DCMClass(DCM_FIXED));
    DCMClass record(DCM_COINCIDENT);
    EXPECT_EQ(SetConnection(&record, point, notACurve, nullptr, nullptr, kDCMConnectTolerance), 0);
}

TEST_F(DcmConstrain, APickAtACircleCentreConnectsTheLineThere) {
    CircleClass* circle = Circle(Pt3D(5, 5, 0), 2);
    LineClass* line = Line(Pt3D(5, 5, 0), Pt3D(9, 9, 0));
    // The pick on the line is 0.0005 from the circle's centre, while the circle's own pick is on
    // its rim. By closest points the line would meet the rim near (6.41, 6.41), so it is the pick
    // at the centre that makes the circle's end id the centre. Each pick is passed in the same
    // position as its entity.
    Pt3D onCircle(7, 5, 0), atCentre(5.0005, 5, 0);
    DCMClass record(DCM_COINCIDENT);
    ASSERT_EQ(SetConnection(&record, circle, line, &onCircle, &atCentre, kDCMConnectTolerance), 1);
    EXPECT_EQ(record.firstEndId, kDCMEndCentre);
    DCMClass other(DCM_COINCIDENT);
    ASSERT_EQ(SetConnection(&other, line, circle, &atCentre, &onCircle, kDCMConnectTolerance), 1);
    EXPECT_EQ(other.secondEndId, kDCMEndCentre);
}

TEST_F(DcmConstrain, EntitiesThatDoNotQualifyMakeNoRecord) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* notACurve = Add(new DCMClass(DCM_FIXED));
    DCMClass record(DCM_COINCIDENT);
    // An arbitrary mark: finding it unchanged afterwards shows that a failed call does not write
    // the end id.
    record.firstEndId = 7;
    EXPECT_EQ(SetConnection(&record, line, notACurve, nullptr, nullptr, kDCMConnectTolerance), 0);
    EXPECT_EQ(record.firstEndId, 7);
    EXPECT_EQ(SetConnection(&record, line, nullptr, nullptr, nullptr, kDCMConnectTolerance), 0);
    // The single forms then leave the drawing as it was and answer null.
    const std::size_t before = Records().size();
    EXPECT_EQ(AddPerpConstraint(line, notACurve, 0, 0), nullptr);
    EXPECT_EQ(AddTangentConstraint(notACurve, line, 0, 0), nullptr);
    EXPECT_EQ(Records().size(), before);
}

TEST_F(DcmConstrain, PerpendicularIsKind22BetweenTwoLinesElse34) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    CircleClass* arc = ArcLeavingOrigin(90);
    struct Case {
        EntData* first;
        EntData* second;
        short kind;
    };
    // The single form does not test the angle. The arc leaves the origin along +Y, the same way as
    // b, yet that pair still gets a record. Only the types of the two entities choose the kind,
    // and one arc on either side is enough for the second kind.
    for (Case const& c : {Case{a, b, DCM_PERPENDICULAR}, Case{a, arc, DCM_PERPENDICULAR_OTHER},
                          Case{arc, b, DCM_PERPENDICULAR_OTHER}}) {
        DCMClass* d = AddPerpConstraint(c.first, c.second, 0, 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(Tied(d), (std::vector<EntData*>{c.first, c.second}));
        EXPECT_EQ(d->m_flags.selected, 1);
    }
}

TEST_F(DcmConstrain, OneAxisConstraintPerLineAndNoPreviousSeesOnlyLiveShared) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    ASSERT_NE(AddHorizontalConstraint(a), nullptr);
    EXPECT_EQ(AddHorizontalConstraint(a), nullptr);
    EXPECT_EQ(Records(DCM_HORIZONTAL).size(), 1u);
    EXPECT_EQ(Records(DCM_HORIZONTAL)[0]->point.x, 1.0);
    // A constraint on a single line is looked up with null as the second entity.
    EXPECT_EQ(NoPreviousConstraint(a, nullptr, DCM_HORIZONTAL), 0);
    EXPECT_EQ(NoPreviousConstraint(b, nullptr, DCM_HORIZONTAL), 1);
    DCMClass* perp = AddPerpConstraint(a, b, 0, 0);
    ASSERT_NE(perp, nullptr);
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_PERPENDICULAR), 0);
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_TANGENT), 1);
    // The record stays linked to both lines, so the answer changes only because deleted records
    // are passed over.
    perp->m_flags.deleted = 1;
    EXPECT_EQ(NoPreviousConstraint(a, b, DCM_PERPENDICULAR), 1);
}

TEST_F(DcmConstrain, TangentPairsAreWithinFifteenDegreesAndNeverTwoLines) {
    struct Case {
        double degrees;
        std::size_t made;
    };
    // The line reaches the origin along +X, so the arc's angle is the angle between the two. 170
    // passes because sense is ignored: it is 10 degrees from -X. 20 is outside the limit of 15.
    for (Case c : {Case{10, 1}, Case{-10, 1}, Case{20, 0}, Case{170, 1}}) {
        // The drawing and the pick list are emptied together, otherwise picked would still hold
        // the entities of the case before.
        list.FreeList(1);
        picked.Reset();
        Line(Pt3D(-1, 0, 0), Pt3D(0, 0, 0));
        ArcLeavingOrigin(c.degrees);
        AddTangentList(picked, 0);
        EXPECT_EQ(Records(DCM_TANGENT).size(), c.made) << c.degrees;
    }
    list.FreeList(1);
    picked.Reset();
    Line(Pt3D(-1, 0, 0), Pt3D(0, 0, 0));
    // The two lines differ by about 0.57 degrees, well inside the limit, so only the rule against
    // two lines keeps this at zero.
    Line(Pt3D(0, 0, 0), Pt3D(1, 0.01, 0));
    EXPECT_EQ(AddTangentList(picked, 0), 0);
}

TEST_F(DcmConstrain, ConcentricAndEqualPairsFollowTheirTolerances) {
    CircleClass* a = Circle(Pt3D(0, 0, 0), 1.0);
    CircleClass* b = Circle(Pt3D(0.0005, 0, 0), 1.0005);
    // This circle is 0.002 from a and 0.0015 from b, both in centre and in radius, which is too
    // far for either pass. The first two differ by 0.0005 and make the only pair.
    Circle(Pt3D(0.002, 0, 0), 1.002);
    EXPECT_EQ(AddConcentricList(picked, 0), 1);
    ASSERT_EQ(Records(DCM_CONCENTRIC).size(), 1u);
    EXPECT_EQ(Tied(Records(DCM_CONCENTRIC)[0]), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(AddConcentricList(picked, 0), 0);
    // The existing concentric record does not block this one, since earlier constraints are looked
    // for by kind.
    EXPECT_EQ(AddEqualRadiiList(picked), 1);
    ASSERT_EQ(Records(DCM_EQUAL).size(), 1u);
    EXPECT_EQ(Tied(Records(DCM_EQUAL)[0]), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(Records(DCM_EQUAL)[0]->m_flags.selected, 0);
}

TEST_F(DcmConstrain, CoincidenceUsesAHundredthOfTheDiagonalByDefault) {
    // Extents 10 x 0: the default tolerance is 0.1.
    Line(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    Line(Pt3D(5.05, 0, 0), Pt3D(10, 0, 0));
    Line(Pt3D(10, 0, 0), Pt3D(0, 0, 0));
    EXPECT_NEAR(DCM_DefaultCoincidence(picked), 0.1, 1e-9);
    // The gaps are 0.05 between the first two lines and zero at the other two joins, so a
    // tolerance of 0.01 finds two. A negative tolerance asks for the default of 0.1, which adds
    // just the 0.05 join, as the other two already have records. After that nothing is left to
    // find.
    EXPECT_EQ(AddCoincidentList(picked, 0, 0.01), 2);
    EXPECT_EQ(AddCoincidentList(picked, 0, -1), 1);
    EXPECT_EQ(AddCoincidentList(picked, 0, -1), 0);
    for (DCMClass* d : Records(DCM_COINCIDENT)) {
        EXPECT_EQ(d->firstSubId, 0);
        EXPECT_NE(d->firstEndId, 0);
        EXPECT_NE(d->secondEndId, 0);
    }
}

TEST_F(DcmConstrain, AutoOnARectangleGivesCornersAndAxesOnly) {
    Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    Line(Pt3D(4, 0, 0), Pt3D(4, 3, 0));
    Line(Pt3D(4, 3, 0), Pt3D(0, 3, 0));
    Line(Pt3D(0, 3, 0), Pt3D(0, 0, 0));
    DCM_AutoConstrain(picked);
    EXPECT_EQ(Records(DCM_COINCIDENT).size(), 4u);
    EXPECT_EQ(Records(DCM_HORIZONTAL).size(), 2u);
    EXPECT_EQ(Records(DCM_VERTICAL).size(), 2u);
    // Four corners and four axis records make up the whole total, so no perpendicular records were
    // made even though every corner is square.
    EXPECT_EQ(Records().size(), 8u);
    // A second run finds everything already constrained.
    DCM_AutoConstrain(picked);
    EXPECT_EQ(Records().size(), 8u);
}

TEST_F(DcmConstrain, AutoMakesHorizontalOnlyWithinItsAngleAndNotOverAnOffset) {
    struct Case {
        double radians;
        bool withOffset;
        std::size_t horizontal;
    };
    // An angle of 0.00001 radians counts as horizontal and 0.001 does not. In the last case both
    // lines are exactly horizontal and both are picked, so the expected zero means the offset
    // holds back the record on each of them.
    for (Case c : {Case{0.00001, false, 1}, Case{0.001, false, 0}, Case{0, true, 0}}) {
        list.FreeList(1);
        picked.Reset();
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(std::cos(c.radians), std::sin(c.radians), 0));
        if (c.withOffset) {
            LineClass* other = Line(Pt3D(0, 5, 0), Pt3D(1, 5, 0));
            auto* offset = new DCMClass(DCM_OFFSET);
            DCM_AddRecord(offset, line, other);
        }
        DCM_AutoConstrain(picked);
        EXPECT_EQ(Records(DCM_HORIZONTAL).size(), c.horizontal) << c.radians;
    }
}

TEST_F(DcmConstrain, AutoMakesLinesMeetingSquareAtACornerPerpendicular) {
    // Neither line lies along a plane axis, so the corner gets a perpendicular record.
    const double s = std::sqrt(0.5);
    // The first line runs at 45 degrees and the second along (-s, s), so their dot product is -0.5
    // + 0.5 = 0. They share only (s, s), as their far ends are 2s apart, hence one coincident
    // record.
    Line(Pt3D(0, 0, 0), Pt3D(s, s, 0));
    Line(Pt3D(s, s, 0), Pt3D(0, 2 * s, 0));
    DCM_AutoConstrain(picked);
    EXPECT_EQ(Records(DCM_COINCIDENT).size(), 1u);
    EXPECT_EQ(Records(DCM_PERPENDICULAR).size(), 1u);
}

} // namespace
