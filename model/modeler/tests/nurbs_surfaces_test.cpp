// NURBS data exchange: records read from faces and rebuilt into sheets, the checks on
// incoming data, collapsed rows, normalised and squared nets, and one sheet per face.

#include <cmath>
#include <set>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_spline_face.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_stitch.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"

namespace {

// Sends NURBS nets through the modeler in both directions and compares what comes back with what
// went in. A net starts as a TestNet, becomes a body through MakeSurface or a NurbSurfClass record
// through ToRecord, and returns through ReadSurface or FromRecord, so a round trip can be checked
// number by number. Points are stored with u outermost: point (i, j) sits at i * countV + j, which
// makes index 4 of a 3 x 3 net its middle. Messages collect in the inherited boxes, so a test that
// provokes several clears it between calls.
class NurbsExchange : public gei_test::GeiTest {
protected:
    ASurfClass* Surface() { return Make<ASurfClass>(); }
};

// A biquadratic net, flat but for its middle point at height 0.5. Three points at degree 2 take 3
// + 2 + 1 = 6 knots, here with no inner one, so a test can spoil a single value and know which
// rule it breaks.
TestNet Patch() {
    TestNet s;
    s.degreeU = 2;
    s.degreeV = 2;
    s.countU = 3;
    s.countV = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s.points.emplace_back(i, j, i == 1 && j == 1 ? 0.5 : 0.0);
    s.knotsU = {0, 0, 0, 1, 1, 1};
    s.knotsV = {0, 0, 0, 1, 1, 1};
    return s;
}

// A bicubic 4 x 5 patch with an inner knot in v, raised unevenly.
TestNet Bicubic() {
    // The two directions differ in point count, 4 against 5, and in knot count, 4 + 3 + 1 = 8
    // against 5 + 3 + 1 = 9, so a reader that swapped u and v could not pass.
    TestNet s;
    s.degreeU = s.degreeV = 3;
    s.countU = 4;
    s.countV = 5;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            s.points.emplace_back(1.5 * i, 1.25 * j, std::sin(0.7 * i + 0.3 * j));
    s.knotsU = {0, 0, 0, 0, 1, 1, 1, 1};
    s.knotsV = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    return s;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Compares degrees, counts, points and knots, but not weights. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectSameNet(const TestNet& a, const TestNet& b, double tol) {
    EXPECT_EQ(a.degreeU, b.degreeU);
    EXPECT_EQ(a.degreeV, b.degreeV);
    // Sizes are asserted before the loops below, because those index both nets by the size of the
    // first. The degrees above index nothing, so a mismatch there need not stop the comparison.
    ASSERT_EQ(a.countU, b.countU);
    ASSERT_EQ(a.countV, b.countV);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i)
        EXPECT_LT(Distance(a.points[i], b.points[i]), tol) << i;
    ASSERT_EQ(a.knotsU.size(), b.knotsU.size());
    ASSERT_EQ(a.knotsV.size(), b.knotsV.size());
    for (std::size_t i = 0; i < a.knotsU.size(); ++i)
        EXPECT_NEAR(a.knotsU[i], b.knotsU[i], tol);
    for (std::size_t i = 0; i < a.knotsV.size(); ++i)
        EXPECT_NEAR(a.knotsV[i], b.knotsV[i], tol);
}

// Gives null when the entity's body has no faces. The face still belongs to that body, so callers
// must not delete it.
FACE* FirstFace(EntData* e) {
    ENTITY_LIST faces;
    api_get_faces(GEI_GetEntity(e), faces);
    return faces.count() ? static_cast<FACE*>(faces[0]) : nullptr;
}

} // namespace

TEST_F(NurbsExchange, BicubicPatchReadAndRebuiltIsTheSameSurface) {
    ASurfClass* first = Surface();
    ASSERT_EQ(MakeSurface(Bicubic(), first), 1);
    NurbSurfClass read;
    ASSERT_EQ(GEI_SurfToArray(first, &read), 1);
    // A net that is not rational still comes with a filled weights array, so callers may read
    // weights without looking at the flag first.
    EXPECT_EQ(read.rationalU, 0);
    for (long i = 0; i < long(read.nU) * read.nV; ++i)
        EXPECT_EQ(read.weights[i], 1.0);
    ExpectSameNet(FromRecord(read), Bicubic(), 1e-12);

    ASurfClass* second = Surface();
    // The record just read is the input here, so this also shows that what GEI_SurfToArray writes
    // passes the checks on incoming data.
    ASSERT_EQ(GEI_ControlPtsToSurf(&read, second), 1);
    TestNet again;
    ASSERT_EQ(ReadSurface(second, again), 1);
    ExpectSameNet(again, Bicubic(), 1e-12);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NurbsExchange, ReadingLeavesTheBodyWhereItIs) {
    ASurfClass* s = Surface();
    ASSERT_EQ(MakeSurface(Patch(), s), 1);
    ASSERT_EQ(GEI_Translate(s, Pt3D(10, 0, 0)), 1);
    TestNet moved;
    ASSERT_EQ(ReadSurface(s, moved), 1);
    // Point 4 is the middle of the patch, built at x = 1, so the move by 10 puts it at 11: the net
    // is read where the body now lies.
    EXPECT_NEAR(moved.points[4].x, 11.0, 1e-12);
    // A second read finds it in the same place: the first moved nothing.
    TestNet again;
    ASSERT_EQ(ReadSurface(s, again), 1);
    EXPECT_NEAR(again.points[4].x, 11.0, 1e-12);
}

TEST_F(NurbsExchange, BadRecordsGiveZeroAndOneClearMessage) {
    struct Case {
        const char* name;
        // Breaks one rule in a fresh, valid record. The lambdas capture nothing, which lets them
        // convert to a plain function pointer.
        void (*spoil)(NurbSurfClass&);
    };
    const Case cases[] = {
        {"knot count", [](NurbSurfClass& n) { n.knotCountU = 5; }},
        {"decreasing knots", [](NurbSurfClass& n) { n.knotsV[3] = -2; }},
        {"zero weight",
         [](NurbSurfClass& n) {
             // Both directions are flagged rational so that the spoiled weight counts as part of
             // the data.
             n.rationalU = n.rationalV = 1;
             n.weights[4] = 0.0;
         }},
        {"degree 0", [](NurbSurfClass& n) { n.degreeU = 0; }},
        {"degree above the points", [](NurbSurfClass& n) { n.degreeV = 3; }},
        {"no points",
         [](NurbSurfClass& n) {
             // The array is released with std::free and the pointer cleared at once, so the record
             // is left without points rather than with a dangling pointer.
             std::free(n.points);
             n.points = nullptr;
         }},
        {"nan point", [](NurbSurfClass& n) { n.points[2].y = NAN; }},
        // Finite but far beyond any model: the modeler's face builder overflowed on it.
        {"huge point", [](NurbSurfClass& n) { n.points[2].x = 1.8e261; }},
        {"huge knot", [](NurbSurfClass& n) { n.knotsU[n.knotCountU - 1] = 1e300; }},
        {"tiny weight",
         [](NurbSurfClass& n) {
             n.rationalU = n.rationalV = 1;
             n.weights[4] = 1e-300;
         }},
    };
    ASurfClass* s = Surface();
    ASSERT_EQ(MakeSurface(Patch(), s), 1);
    // The surface already has a body, and this pointer is compared after each refusal: a bad
    // record must not cost the surface the body it had.
    ENTITY* before = GEI_GetEntity(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A new record for each case keeps one case's damage out of the next.
        std::unique_ptr<NurbSurfClass> net = ToRecord(Patch());
        c.spoil(*net);
        EXPECT_EQ(GEI_ControlPtsToSurf(net.get(), s), 0);
        EXPECT_EQ(GEI_GetEntity(s), before);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].message.find("NURBS"), std::string::npos) << boxes[0].message;
        boxes.clear();
        // The same bad record is refused here too, but silently: where GEI_ControlPtsToSurf gives
        // one message, GEI_SetSurfControlPoints gives the return value 0 and nothing else.
        EXPECT_EQ(GEI_SetSurfControlPoints(s, net.get()), 0);
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(GEI_ControlPtsToSurf(ToRecord(Patch()).get(), nullptr), 0);
    EXPECT_EQ(GEI_ControlPtsToSurf(nullptr, s), 0);
}

TEST_F(NurbsExchange, ControlPointsMoveTheBodyAndKeepItsIds) {
    ASurfClass* s = Surface();
    ASSERT_EQ(MakeSurface(Patch(), s), 1);
    // Taken before the change, to show below that the face keeps its id when its control points
    // move.
    const long id = GEI_GetId(FirstFace(s));
    std::unique_ptr<NurbSurfClass> net = ToRecord(Patch());
    net->points[4].z = 2.0;
    ASSERT_EQ(GEI_SetSurfControlPoints(s, net.get()), 1);
    TestNet back;
    ASSERT_EQ(ReadSurface(s, back), 1);
    EXPECT_NEAR(back.points[4].z, 2.0, 1e-12);
    EXPECT_EQ(GEI_GetId(FirstFace(s)), id);
    // A surface without a body has no control points to replace, so even a valid record gives 0.
    ASurfClass* bare = Surface();
    EXPECT_EQ(GEI_SetSurfControlPoints(bare, net.get()), 0);
}

TEST_F(NurbsExchange, CollapsedColumnsGoOnlyWhenAsked) {
    // A 4 x 5 biquadratic net whose first v column lies on the second in every row.
    TestNet n;
    // The counts fit degree 2: 4 + 2 + 1 = 7 knots in u and 5 + 2 + 1 = 8 in v. Losing a v column
    // must therefore take one v knot with it, leaving 4 points and 7 knots.
    n.degreeU = n.degreeV = 2;
    n.countU = 4;
    n.countV = 5;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            n.points.emplace_back(i, j == 0 ? 1 : j, 0.1 * i);
    n.knotsU = {0, 0, 0, 0.5, 1, 1, 1};
    n.knotsV = {0, 0, 0, 0.3, 0.6, 1, 1, 1};
    for (short drop : {0, 1}) {
        SCOPED_TRACE(drop);
        ASurfClass* s = Surface();
        // The call gets pointers into this copy, so the second pass starts from the same n
        // whatever happens to the arrays in the first.
        TestNet c = n;
        ASSERT_EQ(GEI_ControlPtsToSurf(c.degreeU, 0, c.countU, long(c.knotsU.size()),
                                       c.knotsU.data(), c.degreeV, 0, c.countV,
                                       long(c.knotsV.size()), c.knotsV.data(), c.points.data(),
                                       nullptr, s, drop),
                  1);
        TestNet back;
        ASSERT_EQ(ReadSurface(s, back), 1);
        EXPECT_EQ(back.countU, 4);
        EXPECT_EQ(back.countV, drop ? 4 : 5);
        // Knot degree + 1 (0.3 here) is the one that went.
        const std::vector<double> kept =
            drop ? std::vector<double>{0, 0, 0, 0.6, 1, 1, 1} : n.knotsV;
        ASSERT_EQ(back.knotsV.size(), kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_NEAR(back.knotsV[i], kept[i], 1e-12);
    }
    // Points missing: nothing.
    ASurfClass* s = Surface();
    EXPECT_EQ(GEI_ControlPtsToSurf(2, 0, 4, 7, n.knotsU.data(), 2, 0, 5, 8, n.knotsV.data(),
                                   nullptr, nullptr, s, 1),
              0);
}

TEST_F(NurbsExchange, FilledDataIsNormalisedAndWeighted) {
    TestNet n = Patch();
    // The knots run from 2 to 5, so normalising has something to do: (2 - 2) / 3 = 0 and (5 - 2) /
    // 3 = 1.
    n.knotsU = n.knotsV = {2, 2, 2, 5, 5, 5};
    n.rational = true;
    n.weights.assign(9, 1.0);
    n.weights[4] = 2.0;
    ASurfClass* s = Surface();
    ASSERT_EQ(MakeSurface(n, s), 1);
    NurbSurfClass net;
    SPAinterval u, v;
    ASSERT_EQ(FillNurbData(FirstFace(s), 5, nullptr, &net, &u, &v, 1), 1);
    // The intervals report the range before normalising, which a caller needs to map a parameter
    // from 0..1 back to the face's own.
    EXPECT_DOUBLE_EQ(u.start_pt(), 2.0);
    EXPECT_DOUBLE_EQ(v.end_pt(), 5.0);
    const double unit[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(net.knotsU[i], unit[i], 1e-15);
        EXPECT_NEAR(net.knotsV[i], unit[i], 1e-15);
    }
    // Weighted coordinates: the raised middle point times its weight.
    EXPECT_NEAR(net.points[4].z, 1.0, 1e-12);
    // With 0 as the last argument neither change is made: the knots stay at 2 and the middle point
    // keeps its height of 0.5 instead of 0.5 * 2 = 1. The two intervals may be null.
    NurbSurfClass raw;
    ASSERT_EQ(FillNurbData(FirstFace(s), 5, nullptr, &raw, nullptr, nullptr, 0), 1);
    EXPECT_DOUBLE_EQ(raw.knotsU[0], 2.0);
    EXPECT_NEAR(raw.points[4].z, 0.5, 1e-12);
}

TEST_F(NurbsExchange, PlaneNetIsSquaredAndWidened) {
    // A 2 x 4 rectangle: its net becomes the 4 x 4 square, widened to 5 x 5 about it.
    FACE* plane = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(0, 0, 0), 2, 4, nullptr, plane).ok());
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &plane, sheet).ok());
    BODY* spline = nullptr;
    ASSERT_TRUE(api_convert_to_spline(sheet, spline).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(spline, faces).ok());
    NurbSurfClass net;
    ASSERT_EQ(FillNurbData(static_cast<FACE*>(faces[0]), 1, nullptr, &net, nullptr, nullptr, 1), 1);
    ASSERT_EQ(net.nU * net.nV, 4);
    const Pt3D* p = net.points;

    // Two equal sides alone would also fit a rhombus; the diagonal of 5 * sqrt(2) is what makes
    // the corner a right angle.
    EXPECT_NEAR(Distance(p[0], p[1]), 5.0, 1e-9);
    EXPECT_NEAR(Distance(p[0], p[2]), 5.0, 1e-9);
    EXPECT_NEAR(Distance(p[0], p[3]), 5.0 * std::sqrt(2.0), 1e-9);
    // The rectangle's corner (0, 0) lies 10 % in from the widened corner.
    EXPECT_NEAR(p[0].x, -0.5, 1e-9);
    // The square grows from the rectangle's corner, not its middle: it spans 0 to 4 both ways, and
    // widening to 5 about its centre (2, 2) gives -0.5 to 4.5.
    EXPECT_NEAR(p[0].y, -0.5, 1e-9);
    // The conversion made a second body and left the sheet in being, so both are deleted.
    api_del_entity(spline);
    api_del_entity(sheet);
}

TEST_F(NurbsExchange, AnalyticFacesAreConvertedBeforeTheyAreRead) {
    struct Case {
        const char* name;
        outcome (*make)(BODY*&);
    };
    const Case cases[] = {
        {"box", [](BODY*& b) { return api_make_cuboid(1, 2, 3, b); }},
        {"cylinder",
         [](BODY*& b) {
             return api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 2), 1, 1, 1,
                                            nullptr, b);
         }},
        {"sphere", [](BODY*& b) { return api_solid_sphere(SPAposition(0, 0, 0), 1, b); }},
        {"torus", [](BODY*& b) { return api_solid_torus(SPAposition(0, 0, 0), 3, 1, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = nullptr;
        ASSERT_TRUE(c.make(body).ok());
        ASurfClass* s = Surface();
        // The surface takes the body over, so the test does not delete it.
        GEI_AssignBody(s, body, 0);
        TestNet n;
        ASSERT_EQ(ReadSurface(s, n), 1);
        EXPECT_GE(n.countU, 2);
        // Holds for any valid net, so it can be checked without knowing how the modeler chose to
        // approximate or split the shape.
        EXPECT_EQ(n.knotsU.size(), std::size_t(n.countU + n.degreeU + 1));
    }
}

TEST_F(NurbsExchange, ExplodeGivesOneSheetPerFaceWithFreshIds) {
    struct Case {
        const char* name;
        unsigned char subtype;
        outcome (*make)(BODY*&);
        // The number of sheets expected; -1 stands for as many as the solid has faces.
        int sheets;
    };
    const Case cases[] = {
        {"box", 0, [](BODY*& b) { return api_make_cuboid(1, 2, 3, b); }, 6},
        {"torus", 150, [](BODY*& b) { return api_solid_torus(SPAposition(0, 0, 0), 3, 1, b); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = nullptr;
        ASSERT_TRUE(c.make(body).ok());
        SolidClass* solid = MakeSolid(c.name, body);
        solid->m_flags.SetSubType(c.subtype);
        // The move up by 7 is what tells the sheets' positions apart: unmoved, neither shape
        // reaches above z = 3, so a sheet that lost the move would fail the check against 5 below.
        ASSERT_EQ(GEI_Translate(solid, Pt3D(0, 0, 7)), 1);
        ENTITY_LIST own;
        api_get_faces(GEI_GetEntity(solid), own);
        // The solid's own face ids, gathered before the call. A sheet's face carrying one of them
        // would leave two faces answering to the same id.
        std::set<long> ids;
        for (int i = 0; i < own.count(); ++i)
            ids.insert(GEI_GetId(own[i]));
        kvoList sheets;
        ASSERT_EQ(GEI_ExplodeFaces(solid, &sheets), 1);
        EXPECT_EQ(sheets.Qty(), c.sheets > 0 ? c.sheets : own.count());
        for (long i = 0; i < sheets.Qty(); ++i) {
            // The list holds bodies, not drawing entities, and they belong to the caller, hence
            // the deletion at the end of the loop.
            auto* sheet = static_cast<BODY*>(sheets.Data(i));
            ENTITY_LIST faces;
            api_get_faces(sheet, faces);
            ASSERT_EQ(faces.count(), 1);
            EXPECT_EQ(ids.count(GEI_GetId(faces[0])), 0u);
            SPAbox box;
            ASSERT_TRUE(api_get_entity_box(sheet, box).ok());
            EXPECT_GT(box.high().z(), 5.0) << "the sheet lies where its face lies";
            api_del_entity(sheet);
        }
    }
}

TEST_F(NurbsExchange, GridsAreFittedAndInterpolated) {
    std::vector<Pt3D> grid;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            grid.emplace_back(i, j, 0.05 * i * j);
    ASurfClass* fit = Surface();
    ASurfClass* intp = Surface();
    ASSERT_EQ(GEI_FitFaceFromGrid(5, 4, 0.1, grid.data(), fit), 1);
    ASSERT_EQ(GEI_FaceFromGrid(5, 4, grid.data(), nullptr, nullptr, intp), 1);
    EXPECT_NE(GEI_GetEntity(fit), nullptr);
    // A grid needs at least two rows to span a face, so one row is refused.
    EXPECT_EQ(GEI_FitFaceFromGrid(1, 4, 0.1, grid.data(), Surface()), 0);
    EXPECT_EQ(GEI_FaceFromGrid(5, 4, nullptr, nullptr, nullptr, Surface()), 0);
    // Every point reaches the fit: it spans the grid, and a last point that is no number is
    // refused.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    GEI_GetExtents(fit, 0, &lo, &hi);
    EXPECT_NEAR(hi.x, 4, 1e-6);
    EXPECT_NEAR(hi.y, 3, 1e-6);
    // The top corner is 0.05 * 4 * 3 = 0.6. A fit may miss the heights by its tolerance of 0.1, so
    // z gets that much room while x and y are held tightly.
    EXPECT_NEAR(hi.z, 0.6, 0.1);
    grid.back().z = std::nan("");
    EXPECT_EQ(GEI_FitFaceFromGrid(5, 4, 0.1, grid.data(), Surface()), 0);
}

TEST_F(NurbsExchange, FacesSewIntoASolidOnlyWhenTheyClose) {
    // The six faces of a cube of side 1, each a bilinear patch.
    const Pt3D c[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                       Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    // Corners in net order, two rows of two, not round the face: {0, 1, 3, 2} runs 0 to 1 and then
    // 3 to 2. Listing them round as 0, 1, 2, 3 would cross the rows and twist the patch. The
    // bottom and top nets both have u x v along -z, so the faces do not come in all pointing
    // outward.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 4, 5},
                             {3, 2, 7, 6}, {0, 3, 4, 7}, {1, 2, 5, 6}};
    // Sized once, because the list keeps pointers to the elements and a vector that grew would
    // move them.
    std::vector<ASurfClass> surfaces(6);
    kvoList all;
    for (int f = 0; f < 6; ++f) {
        TestNet s;
        s.degreeU = s.degreeV = 1;
        s.countU = s.countV = 2;
        for (int k = 0; k < 4; ++k)
            s.points.push_back(c[quads[f][k]]);
        s.knotsU = s.knotsV = {0, 0, 1, 1};
        ASSERT_EQ(MakeSurface(s, &surfaces[std::size_t(f)]), 1) << f;
        all.Add(&surfaces[std::size_t(f)]);
    }
    // As the legacy import asks: kept when it closed (status 1).
    SolidClass solid;
    ASSERT_EQ(GEI_SolidFromFaces(&all, &solid, 0, 0, 0, 1, 0, 0.1, 0.1, 1), 1);
    // S3 carries the outcome of the sewing, and 1 means the faces closed.
    EXPECT_EQ(solid.data.S3, 1);
    EXPECT_NE(GEI_GetEntity(&solid), nullptr);
    SolidClass open;
    // Taking one face away leaves an open box from otherwise unchanged input. The return value is
    // not checked in this case, just the status, which must not be 1.
    all.Delete(all.Qty() - 1);
    GEI_SolidFromFaces(&all, &open, 0, 0, 0, 1, 0, 0.1, 0.1, 1);
    EXPECT_NE(open.data.S3, 1);
    // These objects are locals, not made through the fixture, so the test drops their bodies
    // itself.
    GEI_Delete(&open);
    GEI_Delete(&solid);
    for (ASurfClass& s : surfaces)
        GEI_Delete(&s);
}
