// Editing meshes: transforms and the winding check, moved vertices, copies, reversal and normal
// smoothing.

#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/curves/line.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/document_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using MeshEditTest = DocumentTest;

// Only the sign matters to WindingAgrees: positive means that the two directions are less than 90
// degrees apart.
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Whether every facet's stored normal agrees with the normal of its winding.
bool WindingAgrees(MeshClass const& m) {
    // Only the normal at the first corner of each facet is compared. A product of 0 counts as
    // disagreement, and a mesh without facets passes.
    for (FacetStruct const& f : m.m_facets) {
        const Pt3D g = V3TriNormal(Pt3D(m.m_vertices[size_t(f.vertex[0])]),
                                   Pt3D(m.m_vertices[size_t(f.vertex[1])]),
                                   Pt3D(m.m_vertices[size_t(f.vertex[2])]));
        if (Dot(g, Pt3D(m.m_normals[size_t(f.normal[0])])) <= 0) return false;
    }
    return true;
}

// Two triangles of a tilted strip, appended facet by facet.
void Strip(MeshClass& m) {
    // The fourth point differs from the first, so this appends two triangles and six vertices,
    // with vertices 2 and 3 on the point (2, 1, 0.5) and vertices 0 and 5 on the origin.
    m.AddFacet(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0.5), Pt3D(0, 1, 0.5));
}

TEST_F(MeshEditTest, TransformsKeepNormalsAndWindingInAgreement) {
    Matrix4 mirror;
    // Negating x makes the determinant negative, which turns the winding of every triangle around.
    // The indices must then be swapped, or the facets would face against their normals. A rotation
    // keeps the winding, so its indices must stay as they are.
    mirror(0, 0) = -1;
    Matrix4 rotation;
    MAT_RotateArbAxis(Pt3D(0, 0, 0), Pt3D(0, 1, 1), 70, &rotation);
    struct Case {
        const char* name;
        Matrix4 m;
        bool swapped;
    } const cases[] = {{"mirror", mirror, true}, {"rotation", rotation, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = new MeshClass();
        thelist->Insert(m);
        Strip(*m);
        ASSERT_TRUE(WindingAgrees(*m));
        // The first index is noted before the transform, since a swap shows up as a change in this
        // slot.
        const int32_t first = m->m_facets[0].vertex[0];
        m->Modify(2, c.m, nullptr);
        EXPECT_TRUE(WindingAgrees(*m));
        EXPECT_EQ(m->m_facets[0].vertex[0] != first, c.swapped);
        EXPECT_TRUE(m->m_triangles.verts.empty()) << "the display cache is dropped";
    }
}

TEST_F(MeshEditTest, ModifyFlagsTheChildren) {
    struct Case {
        const char* name;
        short type;
        bool selected;
        unsigned char childDue;
    } const cases[] = {
        {"type 2", 2, false, 1},
        {"type 3 without selected points acts as 2", 3, false, 1},
        {"type 1 with a selected point", 1, true, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto* m = new MeshClass();
        thelist->Insert(m);
        Strip(*m);
        TestEnt* child = Ent();
        LINK_AddPCLink(m, child, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        // The mark is cleared after the link is made, so a mark found at the end can only come
        // from Modify.
        LINK_SetDueMark(child, 0);
        long id = 0;
        if (c.selected) m->SetSelectPIds(1, &id, 1);
        Matrix4 move;
        // Row 3 of the matrix holds the translation, so this moves the mesh by 1 along x.
        move(3, 0) = 1;
        m->Modify(c.type, move, nullptr);
        EXPECT_EQ(child->m_flags.regenDue, c.childDue);
    }
}

TEST_F(MeshEditTest, MovingOneVertexMovesOneCornerOfAnAppendedMesh) {
    auto* m = new MeshClass();
    thelist->Insert(m);
    Strip(*m); // facets (0, 1, 2) and (3, 4, 5); vertices 2 and 3 lie on one point
    // The mesh has six vertices, so id 99 names none of them. It must be passed over without
    // disturbing the move of vertex 2.
    long ids[2] = {2, 99};
    m->SetSelectPIds(2, ids, 1);
    Matrix4 move;
    move(3, 2) = 1;
    m->Modify(1, move, nullptr);
    // Vertex 2 starts at z = 0.5 and moves up by 1.
    EXPECT_FLOAT_EQ(m->m_vertices[2].z, 1.5f);
    EXPECT_FLOAT_EQ(m->m_vertices[3].z, 0.5f) << "the other facet keeps its corner";
    // The expected normal is worked out from the corners after the move, so a normal left over
    // from before would not match.
    const Pt3D flat =
        V3TriNormal(Pt3D(m->m_vertices[0]), Pt3D(m->m_vertices[1]), Pt3D(m->m_vertices[2]));
    EXPECT_NEAR(m->m_normals[0].z, flat.z, 1e-6) << "the moved facet's normals follow";
    // The facet that did not move still has one flat normal shared by its corners.
    EXPECT_NEAR(m->m_normals[3].z, m->m_normals[5].z, 1e-6);
}

TEST_F(MeshEditTest, CopiesOfCurveMeshesStopFollowingTheirCurves) {
    auto* m = new MeshClass();
    thelist->Insert(m);
    m->m_flags.SetSubType(MESH_CURVES_LENGTH);
    m->m_spacingKind = 2;
    // Three lines become the parents of the mesh, which is built from them in Regen. With 25
    // samples on each, that makes 3 * 25 = 75 vertices.
    for (int i = 0; i < 3; ++i) {
        auto* line = new LineClass(Pt3D(0, i, i * i), Pt3D(5, i, 0));
        thelist->Insert(line);
        LINK_AddPCLink(line, m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
    }
    // The sample count has to be set before Regen, which uses it to size the mesh.
    m->m_numSamples = 25;
    m->m_transparent = 1;
    m->Regen();
    ASSERT_EQ(m->NumVertices(), 75);
    Matrix4 move;
    move(3, 0) = 10;
    // The copy belongs to the caller and is not in the list, so the smart pointer frees it. The
    // cast below only looks at it and takes no ownership.
    std::unique_ptr<EntData> copy(m->Copy(move));
    auto* c = dynamic_cast<MeshClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy has no links to the curves, so it gets a subtype of its own. The curve and sample
    // counts are kept, while the spacing kind goes from 2 back to 0.
    EXPECT_EQ(c->m_flags.subtype, MESH_CURVES_COPY);
    EXPECT_EQ(c->m_numCurves, 3);
    EXPECT_EQ(c->m_numSamples, 25);
    EXPECT_EQ(c->m_spacingKind, 0);
    EXPECT_EQ(c->m_transparent, 1);
    EXPECT_EQ(c->m_links, nullptr);
    EXPECT_NE(c->m_flags.entityId, m->m_flags.entityId);
    EXPECT_FLOAT_EQ(c->m_vertices[0].x, m->m_vertices[0].x + 10);
    ASSERT_EQ(c->NumFacets(), m->NumFacets());
    // Had the copy still been treated as a mesh of curves, this call would have tried to rebuild
    // it without any parents.
    c->Regen();
    EXPECT_EQ(c->NumVertices(), 75) << "a copy rebuilds nothing";
}

TEST_F(MeshEditTest, AnEmptyMeshHasNoCopy) {
    MeshClass m;
    // A null result is the answer for a mesh with no data, so callers have to check for it before
    // using the copy.
    EXPECT_EQ(m.Copy(Matrix4()), nullptr);
}

// Reversal negates the normals and turns the corner order around. A triangle (0, 1, 2, -1) then
// starts with its old corner 2 and a quadrilateral with its old corner 3; the -1 of a triangle has
// to stay in the fourth slot.
TEST_F(MeshEditTest, ChangingDirectionTwiceGivesTheMeshBack) {
    MeshClass m;
    Strip(m);
    Pt3D quad[4] = {Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    MeshClass q(quad, 4);
    for (MeshClass* mesh : {&m, &q}) {
        const MeshStruct before = *mesh;
        mesh->ChangeDirection();
        EXPECT_EQ(mesh->m_reversed, 1);
        EXPECT_EQ(mesh->m_normals[0].z, -before.m_normals[0].z);
        EXPECT_EQ(mesh->m_facets[0].vertex[0], before.m_facets[0].vertex[mesh == &q ? 3 : 2]);
        mesh->ChangeDirection();
        EXPECT_EQ(mesh->m_reversed, 0);
        // All four slots are compared, so the triangle mark must also survive both reversals.
        for (size_t i = 0; i < before.m_facets.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(mesh->m_facets[i].vertex[k], before.m_facets[i].vertex[k]);
                EXPECT_EQ(mesh->m_facets[i].normal[k], before.m_facets[i].normal[k]);
            }
        for (size_t i = 0; i < before.m_normals.size(); ++i)
            EXPECT_EQ(mesh->m_normals[i].z, before.m_normals[i].z);
    }
}

TEST_F(MeshEditTest, SmoothingAveragesOnlyNormalsWithinTheAngle) {
    struct Case {
        const char* name;
        // The second triangle's normal points along (rise, 0, 1) and the first one's along z, so
        // the angle between them has the tangent rise: about 5.7 degrees for 0.1 and 71.6 degrees
        // for 3. The limit of 20 lies between the two.
        double rise; // of the second triangle, whose edge (0,0)-(0,1) is shared
        bool averaged;
    } const cases[] = {{"a slight fold", 0.1, true}, {"a sharp fold", 3, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass m;
        m.AddFacet(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0));
        m.AddFacet(Pt3D(0, 1, 0), Pt3D(-1, 0, c.rise), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        // Both normals are copied before smoothing overwrites them. Index 3 is the first corner of
        // the second facet.
        const DPt3D own = m.m_normals[0], other = m.m_normals[3];
        m.SmoothNormals(20);
        // After smoothing each vertex has a normal of its own, so the normal indices equal the
        // vertex indices, including the -1 of a triangle.
        ASSERT_EQ(m.NumNormals(), m.NumVertices());
        for (FacetStruct const& f : m.m_facets)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(f.normal[k], f.vertex[k]);
        const DPt3D n = m.m_normals[0]; // vertex 0 at the origin, shared by both
        if (c.averaged) {
            // The sum of two unit normals points along their average and only needs scaling back
            // to length 1.
            Pt3D mean = Pt3D(own) + Pt3D(other);
            mean.normalize();
            EXPECT_NEAR(n.x, mean.x, 1e-5);
            EXPECT_NEAR(n.z, mean.z, 1e-5);
        } else {
            EXPECT_NEAR(n.x, own.x, 1e-5);
            EXPECT_NEAR(n.z, own.z, 1e-5);
        }
        EXPECT_NEAR(m.m_normals[1].z, 1, 1e-6) << "a corner of one facet keeps its normal";
    }
}

} // namespace
