// The quadrilateral panel export: the framed patch file against a fixture typed from the format,
// the sections of each kind of mesh, the grid layout, the selection and the failures.

#include "foundation/basics/replacefile.h"
#include "interaction/exchange/meshfilter.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The exporting tests write to one path, out.qm, so a second export in a test replaces the first
// and only the returned text still holds the earlier result.
class MeshExport : public FilterTest {
protected:
    // A mesh made from sections curves: sections x points vertices, linked to section curves.
    MeshClass* SectionMesh(int sections, int points, int curves) {
        auto* mesh = new MeshClass();
        mesh->m_flags.subtype = MESH_CURVES_LENGTH;
        // Vertices run section by section, so vertex j * points + k is point k of section j. With
        // 10 points per section, vertex 13 is point 3 of section 1, at (1.5, 2, -0.75).
        for (int j = 0; j < sections; ++j)
            for (int k = 0; k < points; ++k)
                mesh->m_vertices.push_back(DPt3D(k * 0.5f, j * 2.0f, -0.25f * k));
        thelist->Insert(mesh);
        // The number of curves is passed apart from the sections because the filter takes the
        // section count of this subtype from the links, not from the vertices.
        for (int c = 0; c < curves; ++c)
            LINK_AddPCLink(AddLine(c), mesh, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        mesh->SetName("Wing");
        return mesh;
    }
    std::string Export(kvoMeshFilterC& f) {
        FileNameSpec target(Path("out.qm").c_str());
        EXPECT_EQ(f.Export(target), 1);
        return Read(Path("out.qm"));
    }
};

TEST_F(MeshExport, FramedPatchesMatchTheTypedFixture) {
    SectionMesh(3, 10, 3);
    kvoMeshFilterC f(nullptr, 0, nullptr);
    f.QuadFormat = 2;
    f.CMARCHdrFtr = 1;
    EXPECT_EQ(Export(f), Read(std::string(QM_TEST_DATA) + "/three_sections.qm"));
}

TEST_F(MeshExport, SectionsAndPointsOfEachKindOfMesh) {
    struct Case {
        const char* what;
        unsigned char subtype;
        // For meshes made of curves the linked curves give the sections and a division gives the
        // points: 31 vertices over 3 curves make 3 x 10 with one vertex over. A grid's counts are
        // cut to whole numbers, so 3.9 x 4.2 is 3 x 4 and fits 12 vertices, while 4 x 4 needs 16
        // and is refused, and 0.5 leaves no points.
        int vertices, curves;
        double numCurves, numSamples;
        bool written;
        long s, p;
    };
    // Converting NaN to an integer is undefined in C++, so such a count has to be refused before
    // it is cut to a whole number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {
             Case{"four points", MESH_OWN, 4, 0, 0, 0, true, 2, 2},
             Case{"three points", MESH_OWN, 3, 0, 0, 0, false, 0, 0},
             Case{"curves, 31 vertices", MESH_CURVES_LENGTH, 31, 3, 0, 0, true, 3, 10},
             Case{"curves, none linked", MESH_CURVES_LENGTH, 30, 0, 0, 0, false, 0, 0},
             Case{"curves, fewer vertices than curves", MESH_CURVES_LENGTH, 2, 3, 0, 0, false, 0,
                  0},
             Case{"grid", MESH_CURVES_COPY, 12, 0, 3.9, 4.2, true, 3, 4},
             Case{"grid past the vertices", MESH_CURVES_COPY, 12, 0, 4, 4, false, 0, 0},
             Case{"grid not finite", MESH_CURVES_COPY, 12, 0, nan, 4, false, 0, 0},
             Case{"grid of no points", MESH_CURVES_COPY, 12, 0, 3, 0.5, false, 0, 0},
             Case{"extruded", MESH_EXTRUDED, 12, 0, 3, 4, false, 0, 0},
         }) {
        SCOPED_TRACE(c.what);
        auto* mesh = new MeshClass();
        mesh->m_flags.subtype = c.subtype;
        mesh->m_vertices.assign(size_t(c.vertices), DPt3D(0, 0, 0));
        mesh->m_numCurves = c.numCurves;
        mesh->m_numSamples = c.numSamples;
        thelist->Insert(mesh);
        for (int k = 0; k < c.curves; ++k)
            LINK_AddPCLink(AddLine(k), mesh, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        long s = 0, p = 0;
        EXPECT_EQ(QM_MeshSections(mesh, &s, &p), c.written);
        if (c.written) {
            EXPECT_EQ(s, c.s);
            EXPECT_EQ(p, c.p);
        }
    }
}

TEST_F(MeshExport, GridListWritesEveryVertexAndIgnoresTheFrame) {
    MeshClass* mesh = SectionMesh(3, 10, 3);
    mesh->m_vertices.push_back(DPt3D(1, 2, 3)); // 31: not a multiple of the sections
    kvoMeshFilterC f(nullptr, 0, nullptr);
    f.QuadFormat = 1;
    f.CMARCHdrFtr = 1;
    const std::string text = Export(f);
    // A result of 0 from rfind with start 0 means that the text begins with the string. The minus
    // in -0.00000000 comes from -0.25f * 0, a negative zero, which prints its sign.
    EXPECT_EQ(text.rfind("Wing\n3 10\n      0.00000000       0.00000000      -0.00000000\n", 0),
              0u);
    EXPECT_NE(text.find("\n      1.00000000       2.00000000       3.00000000\n"),
              std::string::npos);
    // The heading says 3 x 10, yet all 31 vertices follow its two lines, which makes 33 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 31);

    f.QuadFormat = 2;
    f.CMARCHdrFtr = 0;
    const std::string patches = Export(f);
    EXPECT_EQ(patches.find("BOILERPLATE"), std::string::npos);
    EXPECT_EQ(patches.find("   1.0000     2.0000     3.0000"), std::string::npos)
        << "patches write sections x points vertices";
}

TEST_F(MeshExport, DirectionSelectionAndHiddenLayers) {
    MeshClass* a = SectionMesh(2, 2, 2);
    MeshClass* b = SectionMesh(2, 2, 2);
    b->SetName("Second");
    kvoMeshFilterC f(nullptr, 0, nullptr);
    f.QuadFormat = 2;
    a->m_reversed = 1;
    std::string text = Export(f);
    EXPECT_NE(text.find("IREV = 0, MAKE"), std::string::npos);
    EXPECT_NE(text.find("IREV = -1, MAKE"), std::string::npos);

    b->m_flags.selected = 1;
    f._useSelection = 1;
    text = Export(f);
    EXPECT_EQ(text.find(" Wing\n"), std::string::npos);
    EXPECT_NE(text.find(" Second\n"), std::string::npos);
    EXPECT_EQ(b->m_flags.selected, 1) << "the selection comes back";

    f._useSelection = 0;
    a->m_flags.shown = 0;
    text = Export(f);
    EXPECT_EQ(text.find(" Wing\n"), std::string::npos) << "a hidden mesh is not written";
}

TEST_F(MeshExport, AFailedWriteKeepsTheOldFile) {
    SectionMesh(3, 10, 3);
    kvoMeshFilterC f(nullptr, 0, nullptr);
    f.QuadFormat = 2;
    WriteBytes(Path("out.qm"), "old file");
    // A probe returning false makes the write fail. It outlives the export, so it is reset below;
    // the check in between is an EXPECT, which does not return early and skip the reset.
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    FileNameSpec target(Path("out.qm").c_str());
    EXPECT_EQ(f.Export(target), 0);
    FILE_ReplacingWriteProbe() = nullptr;
    EXPECT_EQ(Read(Path("out.qm")), "old file");
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MeshExport, PageEnablesTheFrameOnlyForPatchesAndKeepsItsSettings) {
    {
        kvoMeshFilterC f(dialog.get(), 0, page.get());
        ASSERT_EQ(f.Activate(0), 1);
        EXPECT_EQ(f.QuadFormat, 1) << "fresh settings";
        EXPECT_FALSE(Enabled(page->FindControl(1703)));
        EXPECT_FALSE(Enabled(page->FindControl(1702)));
        static_cast<kvoRadioBtnControl*>(page->FindControl(1700))->SetChecked(0);
        static_cast<kvoRadioBtnControl*>(page->FindControl(1701))->SetChecked(1);
        // Both radio buttons must be in their new state before the event goes out, as the handler
        // decides from the choice whether control 1703 is enabled.
        kvoEvent radio = Event(0x700);
        f.DispatchEvent(1701, radio);
        EXPECT_TRUE(radio.IsHandled());
        EXPECT_TRUE(Enabled(page->FindControl(1703)));
        static_cast<kvoCheckBtnControl*>(page->FindControl(1703))->SetChecked(1);
        // The OK event carries the page's state into QuadFormat and CMARCHdrFtr, so it must come
        // before SaveSettings.
        kvoEvent ok = Event(0x500);
        f.DispatchEvent(98, ok);
        EXPECT_EQ(f.QuadFormat, 2);
        EXPECT_EQ(f.CMARCHdrFtr, 1);
        f.SaveSettings();
    }
    // A new page and a new filter hold none of the earlier control states, so the values can come
    // only from what SaveSettings kept. No radio event is sent here: Activate itself must enable
    // control 1703.
    kvoCtlPage second(dialog.get(), 2, "again", 0);
    kvoMeshFilterC g(dialog.get(), 0, &second);
    ASSERT_EQ(g.Activate(0), 1);
    EXPECT_EQ(g.QuadFormat, 2);
    EXPECT_EQ(g.CMARCHdrFtr, 1);
    EXPECT_TRUE(Enabled(second.FindControl(1703)));
}

} // namespace
