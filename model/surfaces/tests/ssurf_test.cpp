// The modeler-backed surface: display settings, names, undo snapshots, facet reversal and the
// flat facet block, regeneration by kind and the file record of every version.

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/testing/teststrings.h"
#include "interaction/selection/entsel.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/surfaces/surfutil.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Sheet() gives most tests their surface: a flat square in the plane z = 0 whose area, extents and
// normal are easy to work out by hand. Tests needing a shape or link of their own start from a
// bare ASurfClass.
class SurfaceTest : public CurveEntityTest {
protected:
    // A flat bilinear sheet over [x0, x0 + w] x [0, w].
    ASurfClass* Sheet(double w = 10.0, double x0 = 0.0, unsigned char kind = 225) {
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(kind);
        TestNet d;
        d.degreeU = d.degreeV = 1;
        d.countU = d.countV = 2;
        // The V index runs fastest: the first two points share x0 and differ in y. U therefore
        // runs along x and V along y. With the default w = 10 and x0 = 0 the sheet covers 0 to 10
        // both ways, area 100.
        d.points = {{x0, 0, 0}, {x0, w, 0}, {x0 + w, 0, 0}, {x0 + w, w, 0}};
        // Each direction needs count + degree + 1 knots, here 2 + 1 + 1 = 4. The doubled end knots
        // make the sheet reach its corner points, with parameters from 0 to 1.
        d.knotsU = d.knotsV = {0, 0, 1, 1};
        // An ASSERT_ macro returns without a value, so it cannot stand in a function that returns
        // a pointer; a failed build is reported here and the test runs on.
        EXPECT_EQ(MakeSurface(d, s), 1);
        return s;
    }
};

TEST_F(SurfaceTest, DisplayMethodKeepsThePreciseOffset) {
    ASurfClass s;
    // The field holds the method plus 100 while precise facets are on, and DisplayMethod() gives
    // the method without that offset. Here 2 becomes 102 and still reads as 2.
    s.m_displayMethod = 2;
    s.UsePreciseFacets(1);
    EXPECT_EQ(s.m_displayMethod, 102);
    EXPECT_EQ(s.DisplayMethod(), 2);
    // Adding the offset blindly would give 202 here, so the call has to see that it is already
    // set.
    s.UsePreciseFacets(1);
    EXPECT_EQ(s.m_displayMethod, 102) << "no change when already precise";
    // Setting a method must carry the offset over: 102 becomes 101, not 1. Switching precise
    // facets off then leaves the newly chosen 1.
    s.DisplayMethod(1);
    EXPECT_EQ(s.m_displayMethod, 101);
    s.UsePreciseFacets(0);
    EXPECT_EQ(s.m_displayMethod, 1);
}

TEST_F(SurfaceTest, ConstructionStartsFromTheDocumentedDefaults) {
    ASurfClass s;
    EXPECT_EQ(s.m_flags.type, ENT_ASURF);
    EXPECT_EQ(s.m_intA, 0);
    EXPECT_EQ(s.m_intB, -1);
    EXPECT_EQ(s.m_constructDoubles[6], 1e-6);
    EXPECT_EQ(s.m_facetsDue, 1);
    EXPECT_EQ(s.DisplayMethod(), 2);
    // A new surface has a facet list with no faces, not a null one. The two states differ:
    // SURFU_GetFacetPtr() fills an empty list but leaves a missing one alone.
    ASSERT_NE(s.FacetList(), nullptr);
    EXPECT_EQ(s.FacetList()->NumFaces(), 0);
    EXPECT_EQ(s.ControlNet(), nullptr);
}

// A new surface takes the surface display defaults as they stand when it is made.
TEST_F(SurfaceTest, ConstructionTakesTheSurfaceDisplayPreferences) {
    // This is a reference into the shared preferences, so the assignments below change what every
    // later surface would start from until the kept copy is put back.
    PREFDISPLAY_DATAtag& record = PREFS_DisplayPrefs().m_records[kvoDisplayPrefsGroup::kSurfaces];
    const PREFDISPLAY_DATAtag kept = record;
    record.isoU = 4;
    record.isoV = 6;
    record.silhouette = 1;
    record.resolution = 5;
    record.transparent = 1;
    ASurfClass s;
    // The record goes back before the checks, so the values seen below must have been copied by
    // the constructor and cannot be read from the preferences later.
    record = kept;
    EXPECT_EQ(s.m_isoU, 4);
    EXPECT_EQ(s.m_isoV, 6);
    // A surface made under the standing preferences reads 2 here, so 1 shows that the changed
    // record reached the display method.
    EXPECT_EQ(s.DisplayMethod(), 1);
    EXPECT_EQ(s.m_flags.resolution, 5);
    EXPECT_EQ(s.m_transparent, 1);
    EXPECT_EQ(s.m_flags.pen.GetArrowStart(), 0);
    EXPECT_EQ(s.m_flags.pen.GetArrowEnd(), 0);
}

TEST_F(SurfaceTest, SubNamesFitTheCallersBuffer) {
    ASurfClass s;
    s.m_flags.SetSubType(200); // a kind without a name of its own
    // A buffer of one byte has room for the terminator alone, so the name must come out empty and
    // nothing may be written past it.
    char one[1] = {'x'};
    EXPECT_STREQ(s.GetSubName(one, 1, 0), "");
    // Without a buffer the name comes back in storage that is not the caller's; copying it into a
    // string at once keeps it whatever later calls do.
    const std::string withId = s.GetSubName(nullptr, 0, 1);
    const std::string tail = "_" + std::to_string(long(s.m_flags.entityId));
    ASSERT_GE(withId.size(), tail.size());
    EXPECT_EQ(withId.substr(withId.size() - tail.size()), tail);
    // Four bytes hold three characters and the terminator, so even a name with its id appended
    // must be cut to three.
    char small[4];
    EXPECT_LE(std::strlen(s.GetSubName(small, 4, 1)), 3u);
}

// Surfaces are named by their construction, never as solids or by a bare kind number.
TEST_F(SurfaceTest, SurfacesAreNamedAfterTheirConstruction) {
    const TestStringTable strings({{3609, "Solid"},
                                   {3611, "Surface"},
                                   {4707, "Ruled"},
                                   {4812, "Branched Surface"},
                                   {3821, "Bend"},
                                   {5215, "Bend Along Curve"},
                                   {3808, "Hold Line Fillet"}});
    struct Case {
        unsigned char kind;
        const char* name;
    } const cases[] = {{11, "Ruled"},
                       {69, "Branched Surface"},
                       {70, "Bend"},
                       {71, "Bend Along Curve"},
                       {61, "Hold Line Fillet"},
                       {72, "Surface 72"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ASurfClass s;
        s.m_flags.SetSubType(c.kind);
        EXPECT_STREQ(s.GetSubName(nullptr, 0, 0), c.name);
    }
}

TEST_F(SurfaceTest, FlippedFacetsKeepEachVertexWithItsNormal) {
    struct Case {
        const char* name;
        FacetStruct in, out;
    };
    // A fourth index of -1 marks a triangle, and it must stay in the last place: 1, 2, 3, -1 turns
    // into 3, 2, 1, -1. Reversing all four slots would put the -1 first. Normals are reversed in
    // the same way, so vertex 1 keeps normal 4.
    const Case cases[] = {
        {"triangle",
         {{1, 2, 3, -1}, {4, 5, 6, -1}, 0, nullptr},
         {{3, 2, 1, -1}, {6, 5, 4, -1}, 0, nullptr}},
        {"quad",
         {{1, 2, 3, 4}, {5, 6, 7, 8}, 0, nullptr},
         {{4, 3, 2, 1}, {8, 7, 6, 5}, 0, nullptr}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // FlipFacets() works in place, so it gets a copy and the table stays intact for the
        // comparisons.
        FacetStruct f = c.in;
        FlipFacets(1, &f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f.vertex[k], c.out.vertex[k]);
            EXPECT_EQ(f.normal[k], c.out.normal[k]);
        }
        // A second flip must undo the first, for triangles as well as quads.
        FlipFacets(1, &f);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f.vertex[k], c.in.vertex[k]);
    }
}

TEST_F(SurfaceTest, SurfaceFacetsAndReversalTwiceRestoresThem) {
    ASurfClass* s = Sheet();
    ASSERT_EQ(s->CalcFacets(), 1);
    EXPECT_EQ(s->m_facetsDue, 0);
    long v = 0, f = 0;
    SURFU_GetFacetCounts(s, &v, &f);
    EXPECT_GT(v, 0);
    EXPECT_GT(f, 0);
    // This has to be a copy. SURFU_ReverseFacetPtr() changes the stored face, and a reference
    // would show the reversed data on both sides of each comparison.
    const PerFaceInfo before = *s->FacetList()->FaceAt(0);
    SURFU_ReverseFacetPtr(s);
    const PerFaceInfo& flipped = *s->FacetList()->FaceAt(0);
    // Reversal turns the normals round as well as the corner order, since shading and winding have
    // to agree on which side is the front.
    EXPECT_EQ(flipped.norms[0].z, -before.norms[0].z);
    SURFU_ReverseFacetPtr(s);
    const PerFaceInfo& again = *s->FacetList()->FaceAt(0);
    // The sizes must match before the loop below, which uses one index for both facet arrays.
    ASSERT_EQ(again.facets.size(), before.facets.size());
    for (size_t i = 0; i < again.facets.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(again.facets[i].vertex[k], before.facets[i].vertex[k]);
    EXPECT_EQ(again.norms[0].z, before.norms[0].z);
}

// The flat block with counts that the stream cannot hold, or indices outside the arrays.
TEST_F(SurfaceTest, FlatFacetBlocksAreCheckedAgainstTheirArrays) {
    struct Case {
        const char* name;
        long verts, norms, facets;
        int32_t corner; // written as every facet's first vertex index
        // Written as the fourth vertex index and the fourth normal index. -1 makes a triangle;
        // with only three vertices a fourth corner is impossible, so a 7 there is dropped and not
        // treated as out of range.
        int32_t fourth;
        short expected;
    };
    const Case cases[] = {
        {"sound triangles", 3, 3, 1, 0, -1, 1},
        {"fourth index ignored for three vertices", 3, 3, 1, 0, 7, 1},
        {"index past the array", 4, 4, 1, 9, -1, 0},
        {"negative index", 4, 4, 1, -2, -1, 0},
        {"count past the stream", 4, 4, 100000, 0, -1, 0},
        {"zero count", 0, 4, 1, 0, -1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is written and read in both stream modes, since the checks have to hold for
        // either encoding.
        for (char mode : {char(1), char(2)}) {
            ScratchStream st;
            // At least three vertices and three normals are written even when the count is lower.
            // In the zero count case 3 + 4 = 7 points are in the stream, so the refusal comes from
            // the count and not from a lack of data.
            const long nv = std::max(c.verts, 3L);
            for (long i = 0; i < nv + std::max(c.norms, 3L); ++i)
                DPt3D{float(i), 0, 1}.Write(st.Handle(), mode);
            // One facet is eight indices, four vertices and then four normals. Only one facet is
            // written whatever the count says, so a count of 100000 runs past the end of the
            // stream.
            for (int k = 0; k < 8; ++k)
                FILEIO_write_long(st.Handle(), mode,
                                  k == 0             ? c.corner
                                  : k == 3 || k == 7 ? c.fourth
                                                     : 1);
            st.Rewind();
            // The reader hands the arrays over to the caller. Starting from null keeps the free
            // calls below harmless if a refused block leaves a pointer unset.
            DPt3D *v = nullptr, *n = nullptr;
            FacetStruct* f = nullptr;
            EXPECT_EQ(
                SURFU_ReadFacetData(st.Handle(), mode, c.verts, c.norms, c.facets, &v, &n, &f),
                c.expected);
            if (c.expected) {
                EXPECT_EQ(f[0].vertex[3], -1);
            }
            std::free(v);
            std::free(n);
            std::free(f);
        }
    }
}

TEST_F(SurfaceTest, UndoSnapshotKeepsEveryConstructionValue) {
    ASurfClass* s = Sheet(10, 0, 13);
    s->m_intA = 1; // a skin's perpendicular option
    s->m_constructDoubles[2] = 4.5;
    // The assignment copies just the ASurfStruct part of the surface, which is the data handed to
    // the restore below, together with its size in bytes.
    ASurfStruct saved = *s;
    s->m_intA = 0;
    s->m_constructDoubles[2] = 0;
    ASSERT_EQ(RestoreSurfData(s, reinterpret_cast<long*>(&saved), long(sizeof saved)), 1);
    EXPECT_EQ(s->m_intA, 1);
    EXPECT_EQ(s->m_constructDoubles[2], 4.5);
    EXPECT_NE(s->m_body, nullptr) << "the body stays";
    // The restore leaves no facet list at all, unlike a new surface, whose list is present but
    // empty. The due mark checked below asks for a regeneration.
    EXPECT_EQ(s->FacetList(), nullptr) << "facets come again on demand";
    EXPECT_TRUE(s->m_flags.regenDue);
    // A snapshot must not be written into an entity of another class, and missing data must be
    // refused; both return 0.
    CPClass plane;
    EXPECT_EQ(RestoreSurfData(&plane, reinterpret_cast<long*>(&saved), long(sizeof saved)), 0);
    EXPECT_EQ(RestoreSurfData(s, nullptr, 0), 0);
}

TEST_F(SurfaceTest, RegenerationByKind) {
    // The switch off: nothing happens at all.
    {
        ASurfClass* s = Sheet(10, 0, 33);
        // With operands missing, a kind 33 surface fails to regenerate in the table below. Getting
        // 1 and untouched statuses here therefore shows that Regen() returned before trying.
        globals->m_linkRegen = 0;
        EXPECT_EQ(s->Regen(), 1);
        EXPECT_EQ(s->m_regenStatus, 0);
        EXPECT_EQ(s->m_displayStatus, 0);
        // The switch is global and has to be on again, or every case below would return 1 without
        // doing its work.
        globals->m_linkRegen = 1;
    }
    struct Case {
        const char* name;
        unsigned char kind;
        bool body;
        short result;
        // A face copy without a source turns from 57 into 29, a kind without a routine, so its
        // next Regen() succeeds with the body it has. The other kinds here stay as they were.
        unsigned char kindAfter;
    };
    const Case cases[] = {
        {"face copy without a source", 57, true, 0, 29},
        {"planar boolean with no operands", 33, true, 0, 33},
        {"plain surface with a body", 225, true, 1, 225},
        {"plain surface without a body", 225, false, 0, 225},
        {"kind without a routine", 29, true, 1, 29},
        {"kind whose routine comes later", 11, true, 0, 11},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* s = c.body ? Sheet(10, 0, c.kind) : Own(new ASurfClass());
        if (!c.body) {
            s->m_flags.SetSubType(c.kind);
        }
        ENTITY* body = s->m_body;
        // Without this mark the checks on regenDue below would pass even if Regen() never cleared
        // it.
        LINK_SetDueMark(s, 1);
        EXPECT_EQ(s->Regen(), c.result);
        EXPECT_EQ(s->m_flags.subtype, c.kindAfter);
        EXPECT_EQ(s->m_body, body) << "a failure keeps the old body";
        // Success leaves both statuses at 0; failure gives 3 for regeneration and 2 for display.
        // The due mark is cleared in both cases.
        EXPECT_EQ(s->m_regenStatus, c.result ? 0 : 3);
        EXPECT_EQ(s->m_displayStatus, c.result ? 0 : 2);
        EXPECT_EQ(s->m_flags.regenDue, 0);
        EXPECT_EQ(s->m_flags.membership, 0);
    }
}

TEST_F(SurfaceTest, FaceCopyFailsWhenNoFaceCanBeCopied) {
    // A line has no face to give, under either face id.
    auto* source = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // Unlike the face copy without a source in the table above, this one does have a link, but its
    // source is a line. The copy must fail with status 3 and hold on to its earlier body.
    ASurfClass* copy = Sheet(4, 20, 57);
    ENTITY* body = copy->m_body;
    LINK_AddPCLink(source, copy, LINK_COPY, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(copy->Regen(), 0);
    EXPECT_EQ(copy->m_regenStatus, 3);
    EXPECT_EQ(copy->m_body, body);
    LINK_RemoveLinks(copy, 0, 0);
}

TEST_F(SurfaceTest, KeptBodiesAreNotReversedAgain) {
    ASurfClass* s = Sheet(10, 0, 29);
    // Kind 29 has no routine, so Regen() succeeds with the body already there. The flag describes
    // that body as it stands and must not be applied to it once more.
    s->m_reversed = 1;
    Pt3D p, n0, n1;
    ASSERT_TRUE(GEI_SurfaceEvalPtNormal(s, 0.5, 0.5, &p, &n0, 0));
    ASSERT_EQ(s->Regen(), 1);
    ASSERT_EQ(s->Regen(), 1);
    ASSERT_TRUE(GEI_SurfaceEvalPtNormal(s, 0.5, 0.5, &p, &n1, 0));
    EXPECT_NEAR(n1.z, n0.z, 1e-9);
}

// Writes at a level, reads back in both forms.
struct RecordCase {
    const char* name;
    short level;
    bool compact;
    unsigned char kind;
    bool child;
    // Whether the body comes back from the record itself. A compact file leaves it out when the
    // surface has parents to be rebuilt from and no children, but writes it for a plain surface,
    // for one with a child, and for flavour 0. Levels 5 and 2 leave a placeholder to relink
    // instead.
    bool bodyBack;
    // Rows that give no flavour take 10, the same value the test sets again at its end.
    short flavour = 10; // the export flavour the file is written in
};

TEST_F(SurfaceTest, RecordsRoundTripByLevelAndCompactFile) {
    const RecordCase cases[] = {
        {"level 6 keeps the body", 6, false, 11, false, true},
        {"compact, parents and no children", 6, true, 11, false, false},
        {"compact, with a child", 6, true, 11, true, true},
        {"compact plain surface", 6, true, 225, false, true},
        {"compact, for the oldest flavour", 6, true, 11, false, true, 0},
        {"level 5 relinks by placeholder", 5, false, 225, false, false},
        {"level 2 relinks by placeholder", 2, false, 225, false, false},
    };
    UserPrefs own;
    // The global pointer is turned to a local object so that the compact setting does not touch
    // the shared preferences. It must point back before that object goes out of scope.
    UserPrefs* prefsBefore = prefs;
    prefs = &own;
    ASSERT_NE(prefs->m_filing, nullptr);
    for (RecordCase const& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->m_filing->m_compactFile = c.compact ? 1 : 0;
        FILE_SetExportFlavor(c.flavour);
        ASurfClass* s = Sheet(10, 0, c.kind);
        ASurfClass* parent = Sheet(3, 30, 225);
        ASurfClass* child = Sheet(3, 40, 225);
        // Kind 225 is the plain surface and stands alone, so it gets no parent. The parent decides
        // whether a compact record may leave the body out.
        if (c.kind != 225) LINK_AddPCLink(parent, s, LINK_SURFACE_SKIN, 0, LINK_CLASS_NORMAL);
        if (c.child) LINK_AddPCLink(s, child, LINK_SURFACE_SKIN, 0, LINK_CLASS_NORMAL);
        // The facets must exist before writing, as the levels that carry them are expected to
        // bring one face back.
        ASSERT_EQ(s->CalcFacets(), 1);
        // Distinct values, one of them negative, make a field that is skipped or read from the
        // wrong place show up in the checks below.
        s->m_intA = 7;
        s->m_s2 = -3;
        s->m_constructDoubles[3] = 2.25;
        s->m_xAxis = Pt3D(0, 1, 0);
        for (char mode : {char(1), char(2)}) {
            SCOPED_TRACE(int(mode));
            ScratchStream st;
            ASSERT_EQ(s->WriteOther(st.Handle(), mode, c.level), ENT_READ_KEEP);
            const long end = st.Tell();
            // A marker follows the record. The reader must stop exactly at the record's end, or
            // the short read afterwards will not be 4242 and a following record would be lost.
            FILEIO_write_short(st.Handle(), mode, 4242);
            st.Rewind();
            ASurfClass back;
            ASSERT_EQ(back.ReadOther(st.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(st.Tell(), end);
            EXPECT_EQ(FILEIO_read_short(st.Handle(), mode), 4242);
            EXPECT_EQ(back.m_intA, 7);
            EXPECT_EQ(back.m_s2, -3);
            EXPECT_EQ(back.m_constructDoubles[3], 2.25);
            EXPECT_EQ(back.m_xAxis.y, 1.0);
            EXPECT_EQ(back.m_body != nullptr, c.bodyBack);
            // A missing list counts as no faces. At level 5 the one face is back although the body
            // is not: facets and body are filed separately.
            const long faces = back.FacetList() ? back.FacetList()->NumFaces() : 0;
            // Version 1 steps over its flat block; compact files carry none.
            EXPECT_EQ(faces, c.level <= 2 || c.compact ? 0 : 1);
            if (c.bodyBack) {
                double area = 0;
                ASSERT_TRUE(GEI_SurfaceArea(&back, &area));
                EXPECT_NEAR(area, 100.0, 1e-6);
            }
        }
        LINK_RemoveLinks(s, 0, 0);
        LINK_RemoveLinks(child, 0, 0);
        LINK_RemoveLinks(parent, 0, 0);
        // Placeholders gathered by the reads must not stay for the next case, which makes new
        // surfaces of its own.
        GEI_ClearPlaceholders();
    }
    FILE_SetExportFlavor(10);
    prefs = prefsBefore;
}

TEST_F(SurfaceTest, DamagedBodyBlockLeavesStatusThreeAndTheNextRecordReads) {
    ASurfClass* s = Sheet();
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        ScratchStream st;
        ASSERT_EQ(s->WriteOther(st.Handle(), mode, 6), ENT_READ_KEEP);
        const long end = st.Tell();
        FILEIO_write_short(st.Handle(), mode, 4242);
        std::vector<unsigned char> bytes = st.Bytes();
        // Exclusive or with a non-zero value is certain to change the byte. It lies eight bytes
        // before the record's end, within the body block, so the record's length and the marker
        // behind it stay as written.
        bytes[static_cast<size_t>(end - 8)] ^= 0x5A;
        ScratchStream damaged;
        std::fwrite(bytes.data(), 1, bytes.size(), FILEIO_File(damaged.Handle()));
        damaged.Rewind();
        ASurfClass hurt;
        // The record as a whole is still accepted. Just the body is given up, with status 3, and
        // the stream is left at the marker so that reading can go on.
        ASSERT_EQ(hurt.ReadOther(damaged.Handle(), mode), ENT_READ_KEEP);
        EXPECT_EQ(hurt.m_body, nullptr);
        EXPECT_EQ(hurt.m_regenStatus, 3);
        EXPECT_EQ(FILEIO_read_short(damaged.Handle(), mode), 4242);
    }
}

TEST_F(SurfaceTest, TransformedCopyIsAPlainSurfaceAndLeavesTheSource) {
    ASurfClass* s = Sheet(10, 0, 11);
    // The source needs facets first: the copy is expected to have its own, already moved, without
    // being faceted here.
    ASSERT_EQ(s->CalcFacets(), 1);
    Matrix4 m;
    m.translate(5, 0, 0);
    m.Type(MAT_TYPE_TRANSLATE);
    auto* copy = static_cast<ASurfClass*>(s->Copy(m));
    // Copy() returns a new entity that belongs to the caller, so the fixture takes it over once it
    // is known not to be null.
    ASSERT_NE(copy, nullptr);
    Own(copy);
    EXPECT_EQ(copy->m_flags.subtype, 225);
    EXPECT_EQ(s->m_flags.subtype, 11);
    ASSERT_NE(copy->m_body, nullptr);
    EXPECT_NE(copy->m_body, s->m_body);
    Pt3D lo, hi;
    ASSERT_NE(copy->FacetList(), nullptr);
    ASSERT_GT(copy->FacetList()->NumFaces(), 0);
    // Facet vertices are floats, so the minimum is a float too and the tolerance is wider than for
    // points evaluated on the body.
    float minX = 1e9f;
    for (DPt3D const& v : copy->FacetList()->FaceAt(0)->verts)
        minX = std::min(minX, v.x);
    EXPECT_NEAR(minX, 5.0, 1e-5);
    // The source's own facets must still start at x = 0: moving them in place, or sharing them
    // with the copy, would give 5 here.
    float srcMin = 1e9f;
    for (DPt3D const& v : s->FacetList()->FaceAt(0)->verts)
        srcMin = std::min(srcMin, v.x);
    EXPECT_NEAR(srcMin, 0.0, 1e-5);
    (void)lo;
    (void)hi;
}

TEST_F(SurfaceTest, AProfileSurfaceFollowsItsCurves) {
    auto* s = Own(new ASurfClass());
    s->m_flags.SetSubType(36);
    std::vector<LineClass*> sides;
    const Pt3D c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    for (int i = 0; i < 4; ++i) {
        // Each line ends where the next begins, and the remainder brings the last one back to
        // corner 0. The closed loop is 4 by 3, which gives the area of 12 below.
        sides.push_back(Own(new LineClass(c[i], c[(i + 1) % 4])));
        LINK_AddPCLink(sides.back(), s, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
    }
    ASSERT_EQ(s->Regen(), 1);
    double area = 0;
    ASSERT_TRUE(GEI_SurfaceArea(s, &area));
    EXPECT_NEAR(area, 12.0, 1e-6);
    EXPECT_EQ(s->m_flags.deleted, 0);
    LINK_RemoveLinks(s, 0, 0);
    // The kind is set again so that the profile routine runs whatever the link removal left. A
    // plain surface with a body would simply succeed and never be marked for deletion.
    s->m_flags.SetSubType(36);
    EXPECT_EQ(s->Regen(), 1) << "no curves left";
    EXPECT_EQ(s->m_flags.deleted, 2) << "delete pending";
}

TEST_F(SurfaceTest, AnInterruptedTransformLeavesNoStaleCurvesOrFacets) {
    ASurfClass* s = Sheet();
    // Status 0 means the display curves are out of date, and CheckDisplayStatus() then builds
    // them. The tests on edge and iso curves below set it for the same reason.
    s->m_displayStatus = 0;
    ASSERT_EQ(s->CheckDisplayStatus(), 1);
    ASSERT_EQ(s->CalcFacets(), 1);
    ASSERT_FALSE(s->m_edgeCurves.empty());
    Matrix4 m;
    m.translate(1, 0, 0);
    m.Type(MAT_TYPE_TRANSLATE);
    // A non-zero error code standing before the call plays the interruption. Modify() still
    // returns 1, but drops everything derived from the old position. The code is global and is
    // cleared again right after.
    globals->m_errorCode = 333;
    EXPECT_EQ(s->Modify(2, m, nullptr), 1);
    globals->m_errorCode = 0;
    EXPECT_TRUE(s->m_edgeCurves.empty());
    // The list is emptied but not removed, so the next access can fill it again.
    EXPECT_EQ(s->FacetList()->NumFaces(), 0);
    EXPECT_EQ(s->m_facetsDue, 1);
    EXPECT_EQ(s->m_displayStatus, 0) << "rebuilt on the next display";
}

// A quarter cylinder of radius 2: its combs along the arc have teeth of length 0.5.
TEST_F(SurfaceTest, CurvatureCombsHaveAtLeastTwoAndAtMostFourThousandTeeth) {
    auto* s = Own(new ASurfClass());
    TestNet d;
    d.degreeU = 2;
    d.degreeV = 1;
    d.countU = 3;
    d.countV = 2;
    d.rational = true;
    d.points = {{2, 0, 0}, {2, 0, 5}, {2, 2, 0}, {2, 2, 5}, {0, 2, 0}, {0, 2, 5}};
    // This is the cosine of 45 degrees, the weight that makes the middle control points bend a
    // quadratic into an exact quarter circle. The radius is 2, so the curvature is 1 / 2 = 0.5,
    // the tooth length expected below.
    const double w = std::sqrt(0.5);
    d.weights = {1, 1, w, w, 1, 1};
    d.knotsU = {0, 0, 0, 1, 1, 1};
    d.knotsV = {0, 0, 1, 1};
    ASSERT_EQ(MakeSurface(d, s), 1);
    // The arc lies on the surface at height 2 and turns through the same 90 degrees, so each tooth
    // can be measured at a point of both.
    auto* arc = Own(new CircleClass(Pt3D(0, 0, 2), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0, 90));
    struct Case {
        long n, teeth;
    };
    // Fewer than two teeth give none at all, and 5000 are cut to 4000. The return value is the
    // number really made.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{50, 50}, Case{5000, 4000}}) {
        SCOPED_TRACE(c.n);
        // There are two parameters for each tooth and one vector. At least one tooth's room is
        // kept, so the pointers are usable even when n is 0.
        std::vector<double> params(size_t(std::max(c.n, 1L)) * 2);
        std::vector<Pt3D> vectors(size_t(std::max(c.n, 1L)));
        EXPECT_EQ(ASurfClass::DrawOneEdge(arc, s, c.n, params.data(), vectors.data()), c.teeth);
        if (c.n == 50) {
            for (long i = 0; i < 50; ++i)
                EXPECT_NEAR(vectors[size_t(i)].length(), 0.5, 0.01) << i;
        }
    }
}

TEST_F(SurfaceTest, AnEmptyFacetListIsFacetedOnFirstAccessAMissingOneIsNot) {
    ASurfClass* s = Sheet();
    for (short level : {short(0), short(2)}) {
        SCOPED_TRACE(level);
        // FreeFacets() empties the list and leaves it in place, so each round makes
        // SURFU_GetFacetPtr() build the facets anew at the given level.
        s->FreeFacets();
        FacetStruct* f = nullptr;
        long nv = 0, nf = 0, nn = 0;
        DPt3D *v = nullptr, *n = nullptr;
        EXPECT_GT(SURFU_GetFacetPtr(s, &f, &nv, &nf, &nn, &v, &n, level), 0);
        EXPECT_EQ(s->m_facetsDue, 0);
        EXPECT_NE(f, nullptr);
    }
    s->m_facets.Free(); // as an undo restore leaves it
    // With no list the call returns 0 and creates none. Callers may pass null for every result
    // they do not want.
    EXPECT_EQ(SURFU_GetFacetPtr(s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(s->FacetList(), nullptr);
}

TEST_F(SurfaceTest, RemovedLinksMakeAPlainSurface) {
    ASurfClass* s = Sheet(10, 0, 13);
    EXPECT_EQ(s->RemoveLinks(0, 0), 1);
    EXPECT_EQ(s->m_flags.subtype, 225);
}

// A quadrilateral with its fourth corner lifted and pulled out: two triangular faces on the
// diagonal, the second reaching outside the first one's box.
TEST_F(SurfaceTest, AWindowAroundOneFacePicksOnlyThatFace) {
    auto* s = Own(new ASurfClass());
    s->m_flags.SetSubType(225);
    // The lifted corner takes the four points out of one plane, so the mesh becomes two triangles.
    // Four sides and the shared diagonal make the five edge curves expected below.
    ASSERT_EQ(
        GEI_MeshToSurf(s, DPt3D{0, 0, 0}, DPt3D{10, 0, 0}, DPt3D{10, 10, 0}, DPt3D{-10, 10, 3}), 1);
    {
        kvoList ids(long(sizeof(int32_t)), 2);
        // The faces get ids 11 and 12, so the pick can tell which one it found.
        for (int32_t id : {11, 12})
            ids.Add(&id);
        GEI_SetEntityIds(s, 1, &ids);
    }
    s->m_displayStatus = 0;
    ASSERT_EQ(s->CheckDisplayStatus(), 1);
    ASSERT_GE(s->m_edgeCurves.size(), 5u);
    // The box of the first triangle (corners 0, 1, 2) in view coordinates, a little wider.
    Pt3D corners[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    curview->ModToView(3, corners, 0);
    // The box is smallest x, smallest y, largest x, largest y. It starts inside out so that the
    // first corner sets all four values.
    double box[4] = {1e9, 1e9, -1e9, -1e9};
    for (Pt3D const& c : corners) {
        box[0] = std::min(box[0], c.x - 0.5);
        box[1] = std::min(box[1], c.y - 0.5);
        box[2] = std::max(box[2], c.x + 0.5);
        box[3] = std::max(box[3], c.y + 0.5);
    }
    SelectStruct request;
    request.pickFlags = 4;
    SelectInfoStruct info;
    ASSERT_TRUE(ENTSEL_NewRecord(&info));
    // With singlePick off the box works as a window: a face counts when it lies wholly inside. The
    // second triangle reaches x = -10 and so stays out.
    info.singlePick = 0;
    EXPECT_EQ(s->EntSelect(request, box, &info), 1);
    EXPECT_EQ(info.pickCount, 1);
    ASSERT_EQ(s->m_numSelectPIds, 1);
    EXPECT_EQ(s->SelectPIds()[0].kind, 6);
    EXPECT_EQ(s->SelectPIds()[0].id, 11);
    ENTSEL_FreeRecord(&info);
}

TEST_F(SurfaceTest, QuickTransformRefusesNonUniformScales) {
    ASurfClass* s = Sheet();
    ASSERT_EQ(s->CalcFacets(), 1);
    Matrix4 m;
    m.scale(2, 2, 3);
    m.Type(MAT_TYPE_SCALE);
    // The recorded scale is 2 for both matrices, so the refusal has to come from the matrix
    // entries themselves, where z differs from x and y.
    m.Scale(2);
    EXPECT_EQ(SURFU_QuickModify(s, m, 0), 0);
    Matrix4 uniform;
    uniform.scale(2, 2, 2);
    uniform.Type(MAT_TYPE_SCALE);
    uniform.Scale(2);
    EXPECT_EQ(SURFU_QuickModify(s, uniform, 0), 1);
    float maxX = 0;
    for (DPt3D const& v : s->FacetList()->FaceAt(0)->verts)
        maxX = std::max(maxX, v.x);
    // The far side goes from 10 to 20. It would be beyond that if the refused call had already
    // scaled the facets.
    EXPECT_NEAR(maxX, 20.0, 1e-5);
}

TEST_F(SurfaceTest, AMovedControlPointRebuildsTheBody) {
    ASurfClass* s = Sheet();
    s->m_flags.displayBits = 1; // control points shown
    // The control net is made by Regen() while its display bit is on. Two by two points give the
    // four defining points, and Modify() needs them to move one.
    ASSERT_EQ(s->Regen(), 1);
    ASSERT_NE(s->ControlNet(), nullptr);
    ASSERT_EQ(s->NumDefPts, 4);
    ENTITY* before = s->m_body;
    s->SetSelectPIds(1, std::vector<long>{3}.data(), 1);
    Matrix4 m;
    m.translate(0, 0, 5);
    m.Type(MAT_TYPE_TRANSLATE);
    // The first argument is 1 here, which moves the selected points; the tests that move a whole
    // surface pass 2. The sheet passes through its corner points, so lifting any one by 5 raises
    // the top of its extents to 5.
    EXPECT_EQ(s->Modify(1, m, nullptr), 1);
    EXPECT_NE(s->m_body, before);
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    GEI_GetExtents(s, 0, &lo, &hi);
    EXPECT_NEAR(hi.z, 5.0, 1e-6);
}

// The height of a flat sheet's middle.
double MiddleZ(ASurfClass* s) {
    Pt3D p, n;
    EXPECT_TRUE(GEI_SurfaceEvalPtNormal(s, 0.5, 0.5, &p, &n, 0));
    return p.z;
}

// An instance is its source's body under the transform on its source link: regenerated it
// follows the source, moved it changes that transform and leaves the source where it is.
TEST_F(SurfaceTest, AnInstanceRebuildsFromItsSourceAndMovesByItsLink) {
    ASurfClass* source = Sheet();
    Matrix4 up;
    up.translate(0, 0, 5);
    up.Type(MAT_TYPE_TRANSLATE);
    up.Origin(Pt3D(0, 0, 5));
    EntData* made = nullptr;
    ASSERT_EQ(INST_MakeInstance(source, &made, up, 4, 0), 1);
    auto* inst = Own(ASURF_Cast(made));
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(inst->m_flags.subtype, kInstSurfaceSubtype);
    ENTITY* before = inst->m_body;
    ASSERT_EQ(inst->Regen(), 1);
    EXPECT_NE(inst->m_body, before) << "rebuilt from the source";
    EXPECT_EQ(inst->m_regenStatus, 0);
    EXPECT_NEAR(MiddleZ(inst), 5.0, 1e-9);
    Matrix4 more;
    more.translate(0, 0, 2);
    more.Type(MAT_TYPE_TRANSLATE);
    more.Origin(Pt3D(0, 0, 2));
    // The new move adds to the one already on the link, 5 + 2 = 7. If it changed the body alone,
    // the Regen() below would bring the instance back to 5.
    EXPECT_EQ(inst->Modify(2, more, nullptr), 1);
    EXPECT_NEAR(MiddleZ(inst), 7.0, 1e-9);
    ASSERT_EQ(inst->Regen(), 1);
    EXPECT_NEAR(MiddleZ(inst), 7.0, 1e-9) << "the move is kept on the link";
    EXPECT_NEAR(MiddleZ(source), 0.0, 1e-9);
    LINK_RemoveLinks(inst, 0, 0);
}

// The imprint surface is its target's body with the curves imprinted along the direction of
// its two defining points.
TEST_F(SurfaceTest, AnImprintSurfaceSplitsItsTargetByItsCurves) {
    ASurfClass* target = Sheet();
    // The line runs from y = -1 to 11, past the sheet on both sides, so its imprint cuts right
    // across. It lies at z = 2, and the two defining points give the way down to the sheet.
    auto* cut = Own(new LineClass(Pt3D(5, -1, 2), Pt3D(5, 11, 2)));
    auto* s = Own(new ASurfClass());
    s->m_flags.SetSubType(kASurfImprint);
    s->m_constructDoubles[0] = 2; // the curve swept onto the body
    const Pt3D ends[2] = {Pt3D(0, 0, 1), Pt3D(0, 0, 0)};
    s->AssignPts(ends, 2);
    EXPECT_EQ(s->Regen(), 0) << "no target";
    // Target and curve are linked with the same link type, so that type alone does not tell them
    // apart.
    LINK_AddPCLink(target, s, LINK_BODY_IMPRINT, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(cut, s, LINK_BODY_IMPRINT, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(s->Regen(), 1);
    long faces = 0, edges = 0;
    ASSERT_EQ(GEI_GetFaceEdgeQty(s, faces, edges), 1);
    EXPECT_EQ(faces, 2);
    ASSERT_EQ(GEI_GetFaceEdgeQty(target, faces, edges), 1);
    EXPECT_EQ(faces, 1) << "the target is left as it was";
    LINK_RemoveLinks(s, 0, 0);
}

// Over shaded faces the wireframe takes the preferred edge colour; picked edges show the others
// halfway between the background and the selection colour; the layer's colour use comes back.
TEST_F(SurfaceTest, WireframeCurvesTakeTheEdgeColourOrThePickedEdgesTint) {
    ASurfClass* s = Sheet();
    s->Color(RGB8(0, 128, 0));
    PREFDISPLAY_DATAtag& record = PREFS_DisplayPrefs().m_records[kvoDisplayPrefsGroup::kSurfaces];
    const PREFDISPLAY_DATAtag kept = record;
    record.edgeMode = 3;
    record.edgeColor = RGB8(200, 20, 20);
    const unsigned char render = RenderOptions.renderMode;
    layerlist->SetUseColor(s->m_flags.layerId, 1);
    struct Case {
        const char* name;
        unsigned char render;
        bool pickEdge;
        RGB8 expected;
    } const cases[] = {
        {"wireframe keeps the surface's colour", 1, false, RGB8(0, 128, 0)},
        {"shaded with edges: the edge colour", 4, false, RGB8(200, 20, 20)},
        {"a picked edge tints the curves", 1, true, RGB8(255, 127, 127)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RenderOptions.renderMode = c.render;
        // The curves are built afresh for each case, so no colour from the case before can stay on
        // them.
        s->m_displayStatus = 0;
        ASSERT_EQ(s->CheckDisplayStatus(), 1);
        ASSERT_FALSE(s->m_edgeCurves.empty());
        // The pick of an earlier case must be gone before the expected colour is compared.
        s->SetSelectPIds(0, nullptr, 0);
        if (c.pickEdge) s->AddSelectPId(s->m_edgeCurves[0].curve->EdgeId(), 5);
        s->Draw(1);
        for (SolidEdgeCurve const& e : s->m_edgeCurves)
            EXPECT_TRUE(e.curve->m_flags.pen.GetRGB() == c.expected);
        // Draw() may switch the layer's colour off to show its own, but must leave it on when it
        // returns, or later drawing would ignore the layer.
        short own = 0;
        EXPECT_EQ(layerlist->IsUseColor(s->m_flags.layerId, &own), 1);
    }
    s->SetSelectPIds(0, nullptr, 0);
    RenderOptions.renderMode = render;
    record = kept;
}

// An iso curve answers a pick only when the request asks for such curves too.
TEST_F(SurfaceTest, IsoCurvesArePickedOnlyWhenAskedFor) {
    ASurfClass* s = Sheet();
    s->m_isoU = 1;
    s->m_isoV = 1;
    s->m_displayStatus = 0;
    ASSERT_EQ(s->CheckDisplayStatus(), 1);
    ASSERT_FALSE(s->m_isoCurves.empty());
    // Where an iso curve crosses the sheet's middle, away from every edge.
    Pt3D at = s->m_isoCurves[0]->CalcOnePoint(0.3);
    curview->ModToView(1, &at, 0);
    // The box is 0.1 wide around the point, too small to reach an edge of the sheet. An edge would
    // answer the pick without being asked for as a second curve.
    double box[4] = {at.x - 0.05, at.y - 0.05, at.x + 0.05, at.y + 0.05};
    // The value serves as the request's flag and as the expected result: 0 finds nothing, 1 finds
    // the iso curve and reports kind 2.
    for (unsigned char asked : {0, 1}) {
        SCOPED_TRACE(int(asked));
        SelectStruct request;
        request.pickFlags = 2;
        request.alsoSecondCurves = asked;
        SelectInfoStruct info;
        ASSERT_TRUE(ENTSEL_NewRecord(&info));
        info.singlePick = 1;
        EXPECT_EQ(s->EntSelect(request, box, &info), asked);
        if (asked) {
            EXPECT_EQ(info.kind, 2);
        }
        ENTSEL_FreeRecord(&info);
    }
}

} // namespace
