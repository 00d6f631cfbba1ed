/*
 * Checks ACurveClass as a drawing entity: its records, regeneration, links, picking, editing,
 * names and copies. Many tests start from one of two stock curves, a control-point curve and a
 * helix, which the fixture builds and regenerates. The record tests write to a scratch stream,
 * rewind it and read into a fresh curve, in mode 1 and in mode 2; several put the marker 4242
 * behind the record to prove where reading stopped. Geometry is compared by distance from a
 * reference curve, so two curves may differ in form and still agree. Tests of linked curves insert
 * their entities into thelist, because regeneration replaces entities there.
 */
#include "foundation/base/safemalloc.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/curves/acurve.h"
#include "model/curves/curverecord.h"
#include "model/curves/tests/freeform_fixture.h"
#include "model/modeler/gei_binding.h"

#include <cmath>

namespace {

class ACurveTest : public CurveEntityTest {
protected:
    // A control-point curve: a clamped cubic of five points with uneven weights.
    ACurveClass* Nurbs() {
        auto* d = new NURBCurveClass();
        d->m_degree = 3;
        d->m_rational = 1;
        // The arrays below must match these counts: five points and five weights, and 5 + 3 + 1 =
        // 9 knots for degree 3.
        d->m_numPoints = 5;
        d->m_points = reinterpret_cast<Pt3D*>(SafeMalloc(5 * sizeof(Pt3D), 1));
        d->m_weights = reinterpret_cast<double*>(SafeMalloc(5 * sizeof(double), 1));
        const Pt3D p[5] = {{0, 0, 0}, {1, 2, 0}, {3, 2.5, 0}, {4, 0, 0}, {6, 1, 0}};
        const double w[5] = {1, 0.8, 1.3, 1, 1};
        for (int i = 0; i < 5; ++i) {
            d->m_points[i] = p[i];
            d->m_weights[i] = w[i];
        }
        d->m_numKnots = 9;
        d->m_knots = reinterpret_cast<double*>(SafeMalloc(9 * sizeof(double), 1));
        // Four equal knots at each end clamp the cubic to its first and last control points; the
        // single inner knot at 0.4 divides it into two spans of unequal length.
        const double k[9] = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
        for (int i = 0; i < 9; ++i)
            d->m_knots[i] = k[i];
        d->m_paramStart = 0;
        d->m_paramEnd = 1;
        // The curve has to hold its own copy of the data, since d is deleted on the next line
        // while the tests go on reading m_nurbs.
        auto* c = Own(new ACurveClass(d));
        delete d;
        c->AssignPts(p, 5);
        EXPECT_EQ(c->Regen(), 1);
        return c;
    }
    ACurveClass* Helix() {
        auto* c = Own(new ACurveClass());
        c->m_flags.SetSubType(ACURVE_HELIX);
        // The axis is 3 long, in agreement with the height set in R4 below.
        const Pt3D pts[2] = {{0, 0, 0}, {0, 0, 3}};
        c->AssignPts(pts, 2);
        c->R1 = 1.0;
        c->R2 = 2.0;
        c->R4 = 3.0;
        c->S1 = 1;
        EXPECT_EQ(c->Regen(), 1);
        return c;
    }
};

TEST_F(ACurveTest, VersionThreeRecordsRoundTrip) {
    ACurveClass* n = Nurbs();
    // PId and R6 get values unlike the defaults, so a field lost on the way shows up. 0.375 is
    // exact in binary, and the doubles are expected back bit for bit.
    n->PId = 77;
    n->R6 = 0.375;
    for (char mode : {char(1), char(2)}) {
        ACurveClass back;
        ExpectRoundTrip(n, &back, mode);
        EXPECT_EQ(back.m_flags.subtype, ACURVE_NURBS);
        EXPECT_EQ(back.PId, 77);
        EXPECT_EQ(back.R6, 0.375);
        ASSERT_NE(back.m_nurbs, nullptr);
        EXPECT_EQ(back.m_nurbs->m_numPoints, 5);
        EXPECT_EQ(back.m_nurbs->m_weights[2], 1.3);
        EXPECT_EQ(back.m_nurbs->m_knots[4], 0.4);
        // The stored fields alone do not prove the shape: the curve is rebuilt from what was read
        // and then measured against the source.
        ASSERT_EQ(back.Regen(), 1);
        EXPECT_LT(DistanceFromCurve(&back, n), 1e-9);
    }
    ACurveClass* h = Helix();
    for (char mode : {char(1), char(2)}) {
        ACurveClass back;
        ExpectRoundTrip(h, &back, mode);
        EXPECT_EQ(back.R2, 2.0);
        // Helix assigns two points only; the third was added by the curve itself and has to
        // survive the round trip.
        EXPECT_EQ(back.NumDefPts, 3);
    }
}

TEST_F(ACurveTest, ModelerDataTravelsInTheRecordAndDamagedDataIsSkipped) {
    ACurveClass* h = Helix();
    ASSERT_NE(GEI_GetEntity(h), nullptr);
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        ScratchStream st;
        ASSERT_EQ(h->WriteOther(st.Handle(), mode, kCurrentFlavour), ENT_READ_KEEP);
        // Taken before the marker is written, so it is the exact position at which ReadOther must
        // stop.
        const long end = st.Tell();
        FILEIO_write_short(st.Handle(), mode, 4242);
        st.Rewind();
        ACurveClass back;
        ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(st.Tell(), end);
        ASSERT_NE(GEI_GetEntity(&back), nullptr);
        EXPECT_EQ(back.m_modelerStatus, 0);
        EXPECT_LT(DistanceFromCurve(&back, h), 1e-9);

        // One byte of the modeler data changed: the curve is read without its object.
        std::vector<unsigned char> bytes = st.Bytes();
        // XOR with a non-zero value changes the byte whatever it held. Eight bytes before the
        // record's end lies within the modeler data, so the curve's own fields stay intact.
        bytes[static_cast<size_t>(end - 8)] ^= 0x5A;
        ScratchStream damaged;
        std::FILE* f = FILEIO_File(damaged.Handle());
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        damaged.Rewind();
        ACurveClass hurt;
        // Damage to the modeler data costs only the modeler object: the entity is kept, and status
        // 3 tells it from the 0 of a whole record.
        ASSERT_EQ(hurt.ReadOther(damaged.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(GEI_GetEntity(&hurt), nullptr);
        EXPECT_EQ(hurt.m_modelerStatus, 3);
        EXPECT_EQ(FILEIO_read_short(damaged.Handle(), mode), 4242) << "at the record's end";
    }
}

// The fields of a version 1 or 2 record up to the modeler pointer, then tail, then the block
// ends.
void WriteOldRecord(long f, char mode, short version, uint32_t key, double r4,
                    std::function<void()> const& tail = {}) {
    // The frame encloses everything written below and is finished last, so that a reader can skip
    // the whole record by its size.
    CurveRecordWriter frame(f, mode);
    FILEIO_write_short(f, mode, version);
    FILEIO_write_start(f, mode, "ACurve");
    FILEIO_write_start(f, mode, "PId, S1..S4");
    FILEIO_write_long(f, mode, 0);
    for (int i = 0; i < 4; ++i)
        FILEIO_write_short(f, mode, 0);
    FILEIO_write_end(f, mode);
    FILEIO_write_start(f, mode, "R1..R7");
    // Seven values for R1 to R7, with r4 in the fourth place; the callers pass 0 to stand for a
    // helix without a stored height.
    for (double v : {1.0, 1.5, 0.0, r4, 0.0, 0.0, 0.0})
        FILEIO_write_double(f, mode, v);
    FILEIO_write_end(f, mode);
    FILEIO_write_start(f, mode, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    FILEIO_write_char(f, mode, 0);
    FILEIO_write_char(f, mode, 0);
    FILEIO_write_pointer(f, mode, key);
    // The tail goes in before the third block is closed, directly after the modeler pointer, where
    // the NURBS pointer and its data are read.
    if (tail) tail();
    FILEIO_write_end(f, mode);
    FILEIO_write_end(f, mode);
    frame.Finish();
}

TEST_F(ACurveTest, OldRecordsKeepTheirModelerPointerAsAKey) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream st;
        WriteOldRecord(st.Handle(), mode, 1, 0xDEADBEEFu, 0.0);
        st.Rewind();
        ACurveClass back;
        // No header is written here, so the subtype and the axis are set by hand. ReadOther needs
        // both to fill in the height: the axis runs from z = 0 to z = 4, which gives R4 = 4.
        back.m_flags.SetSubType(ACURVE_HELIX);
        const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 4}};
        back.AssignPts(axis, 2);
        ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(back.m_modelerKey, 0xDEADBEEFu);
        EXPECT_EQ(GEI_GetEntity(&back), nullptr) << "a key, never an address";
        // A version 1 helix without a height takes its axis length and is right-handed.
        EXPECT_EQ(back.R4, 4.0);
        EXPECT_EQ(back.S1, 1);
    }
}

TEST_F(ACurveTest, ANurbRecordOfAnotherVersionOrWithImpossibleCountsIsNotRead) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream st;
        WriteOldRecord(st.Handle(), mode, 2, 1, 0.0, [&] {
            FILEIO_write_pointer(st.Handle(), mode, 1);
            FILEIO_write_short(st.Handle(), mode, 2); // a NurbDataClass record of version 2
            FILEIO_write_double(st.Handle(), mode, 1.0);
        });
        FILEIO_write_short(st.Handle(), mode, 4242);
        st.Rewind();
        ACurveClass back;
        // An unknown version of the NURBS data drops this one entity, and the marker shows that
        // the next record can still be read.
        EXPECT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(back.m_nurbs, nullptr);
        EXPECT_EQ(FILEIO_read_short(st.Handle(), mode), 4242) << "skipped by its size";

        ScratchStream big;
        WriteOldRecord(big.Handle(), mode, 2, 1, 0.0, [&] {
            FILEIO_write_pointer(big.Handle(), mode, 1);
            FILEIO_write_short(big.Handle(), mode, 1);
            FILEIO_write_start(big.Handle(), mode, "NurbDataClass");
            // The two counts of 32000 promise far more data than the two doubles that follow. This
            // has to end in ENT_READ_FAILED with no NURBS data attached, unlike the plain drop
            // above.
            for (short v : {short(0), short(0), short(3), short(1), short(32000), short(32000)})
                FILEIO_write_short(big.Handle(), mode, v);
            FILEIO_write_double(big.Handle(), mode, 0.0);
            FILEIO_write_double(big.Handle(), mode, 1.0);
            FILEIO_write_end(big.Handle(), mode);
        });
        big.Rewind();
        ACurveClass huge;
        EXPECT_EQ(huge.ReadOther(big.Handle(), mode), ENT_READ_FAILED);
        EXPECT_EQ(huge.m_nurbs, nullptr);
    }
}

TEST_F(ACurveTest, OldFlavoursWriteAControlPointCurveAsSubtypeZero) {
    ACurveClass* n = Nurbs();
    for (char mode : {char(1), char(2)}) {
        ScratchStream st;
        ASSERT_EQ(n->WriteHeader(st.Handle(), mode, 2), ENT_READ_KEEP);
        EXPECT_EQ(n->m_flags.subtype, ACURVE_NURBS) << "kept in memory";
        st.Rewind();
        ACurveClass back;
        ASSERT_EQ(back.ReadHeader(st.Handle(), mode), ENT_READ_KEEP);
        // The subtype was replaced while writing, in the stream only, so a curve read back from
        // flavour 2 no longer says that it is a control-point curve.
        EXPECT_EQ(back.m_flags.subtype, 0);
    }
}

TEST_F(ACurveTest, RegenerationReportsEveryFailure) {
    auto* c = Own(new ACurveClass());
    c->m_flags.SetSubType(ACURVE_CUBIC);
    const Pt3D one[1] = {{0, 0, 0}};
    c->AssignPts(one, 1);
    // One point is too few for a cubic, so the call fails and leaves its mark in m_displayMethod.
    EXPECT_EQ(c->Regen(), 0);
    EXPECT_EQ(c->m_displayMethod & ACURVE_REGEN_FAILED, ACURVE_REGEN_FAILED);
    EXPECT_EQ(c->Regen(), 0) << "a second failure is still a failure";
    // Three through-points, then the two end slope points. A slope point that coincides with its
    // end point leaves that slope free.
    const Pt3D pts[5] = {{0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
    c->AssignPts(pts, 5);
    EXPECT_EQ(c->Regen(), 1);
    // A success must clear the mark, or the curve would go on counting as failed after its points
    // were mended.
    EXPECT_EQ(c->m_displayMethod & ACURVE_REGEN_FAILED, 0);
}

// While a modeler alert or an interrupt question is up, regeneration waits: nothing is done
// and nothing is reported as failed.
TEST_F(ACurveTest, RegenerationWaitsWhileItIsSwitchedOff) {
    auto* c = Own(new ACurveClass());
    c->m_flags.SetSubType(ACURVE_CUBIC);
    const Pt3D one[1] = {{0, 0, 0}};
    c->AssignPts(one, 1);
    globals->m_linkRegen = 0;
    // One point cannot give a curve, so the result 1 proves that no work was attempted.
    EXPECT_EQ(c->Regen(), 1);
    EXPECT_EQ(c->m_displayMethod & ACURVE_REGEN_FAILED, 0);
    // Puts the shared switch back for later tests, and the failure that follows shows that the
    // same curve was only waiting.
    globals->m_linkRegen = 1;
    EXPECT_EQ(c->Regen(), 0);
}

// A space spline is a hidden controller: each regeneration replaces the curve it shows by the
// crossing of its two parents' extrusions, which takes over that curve's links.
TEST_F(ACurveTest, ASpaceSplineShowsTheCrossingOfItsParentsExtrusions) {
    // Seen from above the two lines cross at (1, 0), so their extrusions along z meet in the
    // vertical line x = 1, y = 0. Both ends of the new curve are checked against it.
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* b = new LineClass(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    auto* shown = new LineClass(Pt3D(9, 9, 0), Pt3D(10, 9, 0));
    auto* spline = new ACurveClass();
    spline->m_flags.SetSubType(ACURVE_SPACE);
    spline->S4 = 1;
    spline->R3 = 5;
    spline->R6 = 5;
    for (EntData* e : std::initializer_list<EntData*>{a, b, spline, shown})
        thelist->Insert(e);
    // Both parents link to the spline and the spline links to the curve it shows; regeneration
    // finds its input and the curve to replace through these links.
    ASSERT_EQ(LINK_AddPCLink(a, spline, LINK_SPACE_SPLINE, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(b, spline, LINK_SPACE_SPLINE, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(spline, shown, LINK_SPACE_SPLINE, 0, 1), 1);
    ASSERT_EQ(spline->Regen(), 1);
    // The replaced curve is only flagged as deleted, which is why its pointer can still be read
    // here.
    EXPECT_EQ(shown->m_flags.deleted, 1);
    EntData* fresh = nullptr;
    // The spline's own link must now lead to the new curve, or the next regeneration would replace
    // the wrong one.
    ASSERT_TRUE(LINK_GetCLink(spline->m_links, LINK_SPACE_SPLINE, 1, &fresh) && fresh);
    ASSERT_NE(fresh, shown);
    auto* curve = dynamic_cast<CurveClass*>(fresh);
    ASSERT_NE(curve, nullptr);
    for (double t : {0.0, 1.0}) {
        const Pt3D p = curve->CalcOnePoint(t);
        EXPECT_NEAR(p.x, 1.0, 1e-7);
        EXPECT_NEAR(p.y, 0.0, 1e-7);
    }
    EXPECT_EQ(spline->m_flags.regenDue, 0);
    // Parents whose extrusions never cross: a failure, the curve shown stays.
    b->AssignPts(std::vector<Pt3D>{Pt3D(0, 3, 0), Pt3D(2, 3, 0)}.data(), 2);
    // The lines are now parallel, a at y = 0 and b at y = 3. The parent is regenerated before the
    // spline that depends on it.
    b->Regen();
    EXPECT_EQ(spline->Regen(), 0);
    // The old curve may be deleted only once a new one exists, so a failure leaves the drawing as
    // it was.
    EXPECT_EQ(fresh->m_flags.deleted, 0);
}

// Hidden handles are no pick: a NURBS curve's control points and a cubic's slope points.
TEST_F(ACurveTest, HiddenHandlesAreNotPicked) {
    ACurveClass* nurbs = Nurbs();
    auto* cubic = Own(new ACurveClass());
    cubic->m_flags.SetSubType(ACURVE_CUBIC);
    cubic->R1 = 0.5;
    const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0, 0, 0}, {4, 0, 0}};
    cubic->AssignPts(pts, 5);
    // Regeneration moves the free slope points 0.5 away from the ends. It has to run before the
    // table below copies m_pts[3], which would otherwise still coincide with a through-point that
    // is always a pick.
    ASSERT_EQ(cubic->Regen(), 1);
    struct Case {
        const char* name;
        ACurveClass* curve;
        Pt3D at;
        unsigned char shown;
        bool hit;
    } cases[] = {
        {"a control point", nurbs, Pt3D(1, 2, 0), 0, false},
        {"a control point, shown", nurbs, Pt3D(1, 2, 0), 1, true},
        {"a through-point", cubic, Pt3D(2, 1, 0), 0, true},
        {"the start slope point", cubic, cubic->m_pts[3], 0, false},
        {"the start slope point, shown", cubic, cubic->m_pts[3], 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.curve->m_flags.displayBits = c.shown;
        SelectStruct request;
        // Only points are tested; with segments on, the curve itself could pass through the box
        // and hide a wrong result.
        request.testPoints = 1;
        request.testSegments = 0;
        SelectInfoStruct info;
        ASSERT_TRUE(ENTSEL_NewRecord(&info));
        // A half-width of 0.05 is a tenth of the handle length, so a box around the slope point
        // does not reach the end point.
        double box[4] = {c.at.x - 0.05, c.at.y - 0.05, c.at.x + 0.05, c.at.y + 0.05};
        const int32_t before = c.curve->NumDefPts;
        EXPECT_EQ(c.curve->EntSelect(request, box, &info) != 0, c.hit);
        // Leaving the hidden handles out of the pick must not change the curve's own number of
        // points.
        EXPECT_EQ(c.curve->NumDefPts, before);
        ENTSEL_FreeRecord(&info);
        c.curve->m_flags.displayBits = 0;
    }
}

TEST_F(ACurveTest, EachKindHasItsName) {
    struct Case {
        unsigned char subtype;
        const char* name;
    } cases[] = {
        {ACURVE_MODELER, "NURB Curve"}, {ACURVE_CUBIC, "NURB Curve"}, {ACURVE_NURBS, "NURB Curve"},
        {ACURVE_EDGE, "Edge Curve"},    {ACURVE_HELIX, "Helix"},      {7, "Solid 7"},
    };
    // A subtype without a name of its own falls back to the string for a solid and its number, as
    // in "Solid 7", so that string is needed too.
    TestStringTable strings(
        {{2171, "NURB Curve"}, {3609, "Solid"}, {3637, "Helix"}, {4477, "Edge Curve"}});
    ACurveClass c;
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.subtype));
        c.m_flags.SetSubType(k.subtype);
        EXPECT_STREQ(c.GetSubName(nullptr, 0, 0), k.name);
    }
    c.m_flags.SetSubType(ACURVE_HELIX);
    c.m_flags.entityId = 12;
    // Six bytes hold "Helix" and its terminator exactly, so the suffix "_12" is cut off without
    // overrunning the buffer. The null buffer below gives the full name.
    char shortBuf[6];
    EXPECT_STREQ(c.GetSubName(shortBuf, sizeof shortBuf, 1), "Helix");
    EXPECT_STREQ(c.GetSubName(nullptr, 0, 1), "Helix_12");
}

TEST_F(ACurveTest, HandlesOfACubicThroughPoints) {
    auto* c = Own(new ACurveClass());
    c->m_flags.SetSubType(ACURVE_CUBIC);
    c->R1 = 0.5;
    const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {0, 0, 0}, {4, 0, 0}};
    c->AssignPts(pts, 5);
    ASSERT_EQ(c->Regen(), 1);
    // Free end slopes sit on the end tangents at the handle length.
    EXPECT_NEAR((c->m_pts[3] - c->m_pts[0]).length(), 0.5, 1e-9);
    // A pick along the curve is inserted before the first through-point beyond it.
    Pt3D p = At(c, 0.2);
    // The middle through-point (2, 1, 0) lies halfway along this symmetric curve, beyond 0.2. The
    // new point therefore takes index 1 and the middle one moves up to index 2.
    c->AddOnePoint(&p);
    ASSERT_EQ(c->NumDefPts, 6);
    EXPECT_LT((c->m_pts[1] - p).length(), 1e-9);
    EXPECT_PT_NEAR(c->m_pts[2], 2, 1, 0, 0);
    // Removal needs five points and an exact match.
    c->RemovePoint(Pt3D(2, 1 + 2e-6, 0));
    EXPECT_EQ(c->NumDefPts, 6);
    c->RemovePoint(Pt3D(2, 1, 0));
    EXPECT_EQ(c->NumDefPts, 5);
}

TEST_F(ACurveTest, ResolutionCounts) {
    auto* c = Own(new ACurveClass());
    // The points may all lie at the origin, as only their number matters here: at the same
    // resolution setting 10 points give 500 and 100 give 3998.
    std::vector<Pt3D> pts(100, Pt3D());
    c->m_flags.resolution = 2;
    c->AssignPts(pts.data(), 10);
    EXPECT_EQ(c->GetResolution(), 500);
    c->AssignPts(pts.data(), 100);
    EXPECT_EQ(c->GetResolution(), 3998);
    auto* none = Own(new ACurveClass());
    none->m_flags.resolution = 2;
    // A curve without points still gets a usable count, not zero.
    EXPECT_EQ(none->GetResolution(), 125);
    auto* spring = Own(new ACurveClass());
    spring->m_flags.SetSubType(ACURVE_HELIX);
    const Pt3D axis[3] = {{0, 0, 0}, {0, 0, 30}, {1, 0, 0}};
    spring->AssignPts(axis, 3);
    spring->R1 = 2;
    spring->m_flags.resolution = 3;
    // For a helix the axis and R1 enter as well as the resolution setting; the product is 1785.
    EXPECT_EQ(spring->GetResolution(), 85 * 7 * 3);
}

TEST_F(ACurveTest, BreakingAndReversingKeepTheCurve) {
    for (ACurveClass* c : {Nurbs(), Helix()}) {
        const Pt3D at = At(c, 0.45);
        // The break at 0.45 lies just past the inner knot at 0.4, so the control-point curve is
        // cut inside its second span. The source must stay unchanged, because both parts are
        // measured against it.
        c->EntBreak(1, 0.45, at);
        auto* a = dynamic_cast<CurveClass*>(EntList[0]);
        auto* b = dynamic_cast<CurveClass*>(EntList[1]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(DistanceFromCurve(a, c), 1e-9);
        EXPECT_LT(DistanceFromCurve(b, c), 1e-9);
        // Parts that lie on the source could still meet in the wrong place, so the end of the
        // first is compared with the break point.
        EXPECT_LT((At(a, 1) - at).length(), 1e-9);
    }
    // The control-point form reverses its points, weights and knots: the same curve.
    ACurveClass* n = Nurbs();
    // Direction works in place, so a second, identical curve serves as the reference.
    ACurveClass* ref = Nurbs();
    ASSERT_EQ(n->Direction(0), 1);
    EXPECT_LT(DistanceFromCurve(n, ref), 1e-9);
    // The distance check would also pass if nothing had been reversed; the swapped ends prove that
    // it happened.
    EXPECT_LT((At(n, 0) - At(ref, 1)).length(), 1e-9);
}

TEST_F(ACurveTest, CopiesOwnTheirData) {
    ACurveClass* n = Nurbs();
    Matrix4 move;
    move.translate(0, 0, 2);
    ACurveClass* copy = Own(n->Copy(move));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_nurbs, nullptr);
    // Shared NURBS data would let a change to one curve reach the other. The point compared at 0.3
    // shows that the copy's geometry took the move of 2 in z.
    EXPECT_NE(copy->m_nurbs, n->m_nurbs);
    EXPECT_LT((At(copy, 0.3) - (At(n, 0.3) + Pt3D(0, 0, 2))).length(), 1e-9);
}

} // namespace

#include "model/entities/linkmgr.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/solid.h"

namespace {

TEST_F(ACurveTest, EdgeCurvesFollowTheirSolidsEdge) {
    SolidClass* solid = MakeSolid("block", gei_test::Block(1, 2, 3));
    // The edge is remembered by its id, and the curves below are made from the solid and that id,
    // not from the edge pointer.
    EDGE* edge = GEI_EdgesOf(GEI_GetEntity(solid))[3];
    const long id = GEI_GetId(edge);
    ACurveClass* follower = Own(CURVE_EdgeToCurve(solid, id));
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->m_flags.shown, 0);
    EXPECT_NEAR(follower->GetCurveLength(0, 1), edge->length(), 1e-9);
    // The follower is itself a curve, so it is refused as a source even though the id is valid.
    EXPECT_EQ(CURVE_EdgeToCurve(follower, id), nullptr) << "only solids and modeler surfaces";

    // The exploded form: a visible curve kept up to date through the hidden edge curve.
    EntData* hidden = nullptr;
    EntData* shown = CURVE_EdgeToExplodedCurve(solid, &hidden, id);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_NE(thelist->Find(shown), nullptr);
    EXPECT_NE(thelist->Find(hidden), nullptr);
    EntData* child = nullptr;
    // The link runs from the hidden curve to the visible one, so the hidden curve can find and
    // replace what it shows.
    ASSERT_EQ(LINK_GetCLink(hidden->m_links, LINK_EDGE_SURF, 1, &child), 1);
    EXPECT_EQ(child, shown);
    ASSERT_EQ(hidden->Regen(), 1);
    EXPECT_EQ(shown->m_flags.deleted, 1) << "replaced by a fresh explosion";
    // The link is read again because child still points to the replaced curve; it must now lead to
    // a new entity in the list.
    ASSERT_EQ(LINK_GetCLink(hidden->m_links, LINK_EDGE_SURF, 1, &child), 1);
    EXPECT_NE(child, shown);
    EXPECT_NE(thelist->Find(child), nullptr);
    // The replacement has to trace the same edge, which its length confirms.
    EXPECT_NEAR(static_cast<CurveClass*>(child)->GetCurveLength(0, 1), edge->length(), 1e-9);
}

} // namespace
