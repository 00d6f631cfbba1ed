// Display facets of solids and modeler surfaces: one facet-list entry per face id, outward
// triangles that agree with their vertex normals, model-space vertices, the maximum edge length
// of precise facets, repeated face ids, and an interrupted run.

#include "model/modeler/gei_facets.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/windows/freemem.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solid.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Faces;
using gei_test::Ids;

// The tolerances of a display resolution (aspect, surface, normal, edge) and whether they are
// precise, as the solids derive them from their extents' diagonal.
struct Tolerances {
    double t[4];
    short precise;
};
Tolerances ForResolution(int resolution, double diagonal) {
    switch (resolution) {
    case 1:
        return {{0, 0, 20, 0}, 0};
    case 2:
        return {{0, 0, 16, 0}, 0};
    case 3:
        return {{0, 0, 12, 0}, 0};
    case 4:
        return {{6, 0, 5, diagonal / 45}, 1};
    default:
        return {{7, 0, 7, diagonal / 10}, 1};
    }
}

struct D {
    double x, y, z;
};
D Of(const DPt3D& p) {
    return {p.x, p.y, p.z};
}
D Sub(D a, D b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(D a, D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D Cross(D a, D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Len(D a) {
    return std::sqrt(Dot(a, a));
}

constexpr double kAgree = -0.2;

class FacetsModeler : public gei_test::GeiTest {
protected:
    // Checks the facet list of the entity: one entry per face id of its body; triangles that
    // face away from `inside` (on a convex body) and agree with their vertex normals; edges within
    // `maxEdge` (when above 0); vertices within the box [lo, hi].
    void ExpectSound(EntData* e, D inside, double maxEdge, D lo, D hi, bool convex = true) {
        FaceListClass* list = e->GetFaceList();
        ASSERT_NE(list, nullptr);
        const std::vector<long> ids = Ids(Faces(GEI_GetEntity(e)));
        ASSERT_EQ(list->NumFaces(), long(ids.size()));
        std::set<long> seen;
        for (long i = 0; i < list->NumFaces(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list->GetFaceId(i), ids[size_t(i)]) << "entries follow the body's faces";
            seen.insert(list->GetFaceId(i));
            const DPt3D* v = list->VertPtrIndex(i);
            const DPt3D* n = list->NormPtrIndex(i);
            const FacetStruct* f = list->FacePtrIndex(i);
            ASSERT_GT(list->NumFacetsIndex(i), 0);
            EXPECT_EQ(list->NumVertsIndex(i), list->NumNormsIndex(i));
            for (long j = 0; j < list->NumVertsIndex(i); ++j) {
                EXPECT_GE(v[j].x, lo.x - 1e-4);
                EXPECT_GE(v[j].y, lo.y - 1e-4);
                EXPECT_GE(v[j].z, lo.z - 1e-4);
                EXPECT_LE(v[j].x, hi.x + 1e-4);
                EXPECT_LE(v[j].y, hi.y + 1e-4);
                EXPECT_LE(v[j].z, hi.z + 1e-4);
            }
            for (long j = 0; j < list->NumFacetsIndex(i); ++j) {
                const FacetStruct& t = f[j];
                EXPECT_EQ(t.vertex[3], -1);
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(t.normal[k], t.vertex[k]);
                const D a = Of(v[t.vertex[0]]), b = Of(v[t.vertex[1]]), c = Of(v[t.vertex[2]]);
                const D g = Cross(Sub(b, a), Sub(c, a));
                if (maxEdge > 0) {
                    EXPECT_LE(Len(Sub(b, a)), maxEdge * (1 + 1e-5));
                    EXPECT_LE(Len(Sub(c, b)), maxEdge * (1 + 1e-5));
                    EXPECT_LE(Len(Sub(a, c)), maxEdge * (1 + 1e-5));
                }
                if (Len(g) < 1e-9) continue;
                // Slivers at a pole lean against the pole's normal a little; a facet wound the
                // wrong way round is off by half a turn.
                for (int k = 0; k < 3; ++k)
                    EXPECT_GT(Dot(g, Of(n[t.normal[k]])) / Len(g), kAgree)
                        << "facet " << j << " corner " << k;
                const D m{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
                if (convex) {
                    EXPECT_GT(Dot(g, Sub(m, inside)), -1e-9) << "facet " << j << " faces inward";
                }
            }
        }
        EXPECT_EQ(seen.size(), ids.size()) << "one entry per face id";
    }
};

TEST_F(FacetsModeler, BodiesAreFacetedPerFaceIdAtEveryResolution) {
    BODY* box = gei_test::Block(2, 2, 2);
    BODY* cut = gei_test::Block(4, 4, 2);
    ASSERT_TRUE(api_subtract(gei_test::Cylinder(1, -2, 2), cut).ok());
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1.5, sphere).ok());
    struct Case {
        const char* name;
        BODY* body;
        D inside, lo, hi;
        bool convex;
    } cases[] = {
        {"box", box, {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}, true},
        {"cylinder", gei_test::Cylinder(1, 0, 3), {0, 0, 1.5}, {-1, -1, 0}, {1, 1, 3}, true},
        {"sphere", sphere, {0, 0, 0}, {-1.5, -1.5, -1.5}, {1.5, 1.5, 1.5}, true},
        {"box minus cylinder", cut, {0, 0, 0}, {-2, -2, -1}, {2, 2, 1}, false},
    };
    for (const Case& c : cases) {
        SolidClass* s = MakeSolid(c.name, c.body);
        const double diagonal = Len(Sub(c.hi, c.lo));
        for (int res = 1; res <= 5; ++res) {
            SCOPED_TRACE(std::string(c.name) + " at resolution " + std::to_string(res));
            Tolerances t = ForResolution(res, diagonal);
            long nodes = 0;
            const long facets = GEI_EntityMesh(s, t.t, 0, t.precise, &nodes);
            ASSERT_GT(facets, 0);
            EXPECT_GT(nodes, 0);
            long stored = 0;
            for (long i = 0; i < s->GetFaceList()->NumFaces(); ++i)
                stored += s->GetFaceList()->NumFacetsIndex(i);
            EXPECT_EQ(stored, facets);
            // The outward test from one inside point only holds for convex bodies.
            ExpectSound(s, c.inside, t.precise ? t.t[3] : 0.0, c.lo, c.hi, c.convex);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Each vertex keeps the parameters the faceting found it at: its face's surface there is the
// vertex, and no facet of a closed surface spans its seam (each side's copy of a seam vertex
// keeps its own side's parameters).
TEST_F(FacetsModeler, EachVertexKeepsItsParametersOnItsFace) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1.5, sphere).ok());
    const struct {
        const char* name;
        BODY* body;
    } cases[] = {{"box", gei_test::Block(2, 2, 2)},
                 {"cylinder", gei_test::Cylinder(1, 0, 3)},
                 {"sphere", sphere}};
    for (const auto& c : cases) {
        SolidClass* s = MakeSolid(c.name, c.body);
        for (int res : {2, 4}) {
            SCOPED_TRACE(std::string(c.name) + " at resolution " + std::to_string(res));
            Tolerances t = ForResolution(res, 5);
            ASSERT_GT(GEI_EntityMesh(s, t.t, 0, t.precise, nullptr), 0);
            const std::vector<ENTITY*> faces = Faces(GEI_GetEntity(s));
            FaceListClass* list = s->GetFaceList();
            ASSERT_EQ(list->NumFaces(), long(faces.size()));
            for (long i = 0; i < list->NumFaces(); ++i) {
                const PerFaceInfo& face = *list->FaceAt(i);
                ASSERT_EQ(face.uvs.size(), face.verts.size() * 2) << "face " << i;
                for (size_t j = 0; j < face.verts.size(); ++j) {
                    SPAposition p;
                    SPAunit_vector n;
                    ASSERT_TRUE(api_face_eval(static_cast<FACE*>(faces[size_t(i)]), face.uvs[j * 2],
                                              face.uvs[j * 2 + 1], false, p, n)
                                    .ok());
                    // Pieces cut flat near a pole keep their chord's points.
                    EXPECT_LT(Len(Sub({p.x(), p.y(), p.z()}, Of(face.verts[j]))),
                              t.precise ? 0.1 : 1e-3)
                        << "face " << i << " vertex " << j;
                }
                // The first parameter is the angle about a cylinder's or a sphere's axis (z);
                // at a pole, on the axis, it has no one value.
                auto onAxis = [&](int32_t k) {
                    return std::hypot(face.verts[size_t(k)].x, face.verts[size_t(k)].y) < 1e-4;
                };
                for (const FacetStruct& f : face.facets)
                    for (int k = 0; k < 3; ++k) {
                        const int32_t from = f.vertex[k], to = f.vertex[(k + 1) % 3];
                        if (onAxis(from) || onAxis(to)) continue;
                        EXPECT_LT(std::fabs(face.uvs[size_t(from) * 2] - face.uvs[size_t(to) * 2]),
                                  M_PI)
                            << "face " << i << " across a seam";
                    }
            }
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// Each facet's middle lies within the chord of a sphere of radius r about the origin.
double FarthestFromSphere(FaceListClass& list, double r) {
    double most = 0;
    for (long i = 0; i < list.NumFaces(); ++i) {
        const DPt3D* v = list.VertPtrIndex(i);
        for (long j = 0; j < list.NumFacetsIndex(i); ++j) {
            const FacetStruct& f = list.FacePtrIndex(i)[j];
            const D a = Of(v[f.vertex[0]]), b = Of(v[f.vertex[1]]), c = Of(v[f.vertex[2]]);
            most = std::max(most, r - Len({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3,
                                           (a.z + b.z + c.z) / 3}));
        }
    }
    return most;
}

// A picture's facets keep to the chord they were asked for and say so; the display's faceting
// that follows is the display's own, as it was before the picture's.
TEST_F(FacetsModeler, APicturesFacetsKeepTheirChordAndLeaveTheDisplaysAlone) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1.5, sphere).ok());
    SolidClass* s = MakeSolid("sphere", sphere);
    double t[4] = {0, 0, 20, 0};
    const long display = GEI_EntityMesh(s, t, 0, 0, nullptr);
    ASSERT_GT(display, 0);
    EXPECT_EQ(s->GetFaceList()->PictureChord(), 0);
    struct Case {
        double chord;
    } cases[] = {{0.05}, {0.01}, {0.002}};
    long before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        long nodes = 0;
        const long made = GEI_PictureMesh(s, c.chord, 90, &nodes);
        ASSERT_GT(made, 0);
        EXPECT_GT(nodes, 0);
        ExpectSound(s, {0, 0, 0}, 0, {-1.5, -1.5, -1.5}, {1.5, 1.5, 1.5});
        EXPECT_EQ(s->GetFaceList()->PictureChord(), c.chord);
        EXPECT_LE(FarthestFromSphere(*s->GetFaceList(), 1.5), c.chord * 1.05);
        EXPECT_GT(made, before) << "a finer chord makes more facets";
        before = made;
    }
    EXPECT_EQ(GEI_PictureMesh(s, 0, 90, nullptr), 0) << "a chord of nothing is refused";
    EXPECT_EQ(GEI_EntityMesh(s, t, 0, 0, nullptr), display);
    EXPECT_EQ(s->GetFaceList()->PictureChord(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FacetsModeler, AMovedBodyIsFacetedInModelSpace) {
    BODY* box = gei_test::Block(2, 2, 2);
    ASSERT_TRUE(api_apply_transf(box, translate_transf(SPAvector(10, 0, 5))).ok());
    SolidClass* s = MakeSolid("moved", box);
    double t[4] = {0, 0, 15, 0};
    ASSERT_GT(GEI_EntityMesh(s, t, 0, 0, nullptr), 0);
    ExpectSound(s, {10, 0, 5}, 0.0, {9, -1, 4}, {11, 1, 6});
}

TEST_F(FacetsModeler, FacesSharingAnIdShareOneEntry) {
    BODY* box = gei_test::Block(2, 2, 2);
    SolidClass* s = MakeSolid("box", box);
    const std::vector<ENTITY*> faces = Faces(box);
    // Faces 0 and 1 share id 50, faces 2 and 3 id 51.
    gei_test::SetIds(faces, {50, 50, 51, 51, 62, 63});
    ASSERT_EQ(GEI_GetId(faces[1]), 50);
    double t[4] = {0, 0, 15, 0};
    const long facets = GEI_EntityMesh(s, t, 0, 0, nullptr);
    ASSERT_GT(facets, 0);
    FaceListClass* list = s->GetFaceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NumFaces(), 4);
    const FaceListClass::Entry* shared = list->EntryOf(50);
    ASSERT_NE(shared, nullptr);
    const FaceListClass::Entry* lone = list->EntryOf(62);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(shared->facets.size(), 2 * lone->facets.size())
        << "the second face adds to the first one's entry";
    ASSERT_NE(list->EntryOf(51), nullptr);
    EXPECT_EQ(list->EntryOf(51)->facets.size(), 2 * lone->facets.size());
    long stored = 0;
    for (long i = 0; i < list->NumFaces(); ++i)
        stored += list->NumFacetsIndex(i);
    EXPECT_EQ(stored, facets) << "no facet is lost";
    // Every facet of the shared entry indexes its own vertices.
    for (const FacetStruct& f : shared->facets) {
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(f.vertex[k], long(shared->verts.size()));
    }
}

TEST_F(FacetsModeler, ReversedNormalsAreStoredNegated) {
    SolidClass* s = MakeSolid("box", gei_test::Block(2, 2, 2));
    s->data.Reversed = 1;
    double t[4] = {0, 0, 15, 0};
    ASSERT_GT(GEI_EntityMesh(s, t, 0, 0, nullptr), 0);
    FaceListClass* list = s->GetFaceList();
    // The winding follows the stored normals, so each facet now faces inward.
    for (long i = 0; i < list->NumFaces(); ++i) {
        const DPt3D* v = list->VertPtrIndex(i);
        const DPt3D* n = list->NormPtrIndex(i);
        for (long j = 0; j < list->NumVertsIndex(i); ++j)
            EXPECT_LT(Dot(Of(v[j]), Of(n[j])), 0.0) << "the normal points into the box";
    }
}

TEST_F(FacetsModeler, EscapeStopsTheRunWithoutAnAlert) {
    SolidClass* s = MakeSolid("box", gei_test::Block(2, 2, 2));
    SyncInterruptCheck();
    for (int i = 0; i < 74; ++i)
        ACISCheckInterrupt(nullptr); // the faceter's first check is a real one
    key = 27;
    answer = 1; // "stop"
    double t[4] = {0, 0, 15, 0};
    long nodes = 5;
    const long calls = keyCalls;
    EXPECT_EQ(GEI_EntityMesh(s, t, 0, 0, &nodes), 0);
    EXPECT_EQ(keyCalls, calls + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(nodes, 0);
    for (const gei_test::Box& b : boxes)
        EXPECT_EQ(b.title, "Interrupt") << "only the stop question: " << b.message;
    EXPECT_EQ(globals->m_errorCode, 333);
    EXPECT_EQ(s->data.Status, 0) << "an interrupt is no failed regeneration";
}

TEST_F(FacetsModeler, NothingToFacet) {
    double t[4] = {0, 0, 15, 0};
    long nodes = 5;
    EXPECT_EQ(GEI_EntityMesh(Make<SolidClass>(), t, 0, 0, &nodes), 0);
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(GEI_EntityMesh(nullptr, t, 0, 0, nullptr), 0);
    // Counting alone stores nothing, and leaves the free-memory box alone; faceting for the
    // display redraws it once.
    static int shown = 0;
    WINDOW_showFreeMemoryHook = [] { ++shown; };
    SolidClass* s = MakeSolid("box", gei_test::Block(1, 1, 1));
    EXPECT_GT(GEI_EntityMesh(s, t, 1, 0, &nodes), 0);
    EXPECT_GT(nodes, 0);
    EXPECT_EQ(s->GetFaceList(), nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_GT(GEI_EntityMesh(s, t, 0, 0, &nodes), 0);
    EXPECT_EQ(shown, 1);
    WINDOW_showFreeMemoryHook = nullptr;
}

TEST_F(FacetsModeler, TheEntityModelReachesTheFacetServices) {
    SolidClass* s = MakeSolid("box", gei_test::Block(2, 2, 2));
    double t[4] = {0, 0, 15, 0};
    ASSERT_GT(GEI_EntityMesh(s, t, 0, 0, nullptr), 0);
    ASSERT_NE(s->GetFaceList(), nullptr);
    s->SetResolution(3);
    EXPECT_EQ(s->GetFaceList(), nullptr) << "a new resolution drops the facets";
    EXPECT_EQ(s->data.FacetState, 1);

    // The top face of a 2 x 2 x 2 box as a modeler surface: its middle is (0, 0, 1).
    BODY* box = gei_test::Block(2, 2, 2);
    FACE* top = static_cast<FACE*>(Faces(box)[1]);
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, sheet).ok());
    ASurfClass* surface = Make<ASurfClass>();
    GEI_AssignBody(surface, sheet, 0);
    Pt3D p, n;
    ASSERT_NE(GEI_SurfaceEvalPtNormal(surface, 0.5, 0.5, &p, &n, 1), 0);
    EXPECT_NEAR((p - Pt3D(0, 0, 1)).length(), 0, 1e-9);
    EXPECT_NEAR((n - Pt3D(0, 0, 1)).length(), 0, 1e-9);
    EXPECT_EQ(GEI_SurfaceEvalPtNormal(Make<ASurfClass>(), 0.5, 0.5, &p, &n, 1), 0);
}

} // namespace
