// The mesh tools in the running application: the mesh palette shown from the Window menu, a
// tool picked on it and driven by clicks at the platform's event seam, and meshes with their
// links saved and reopened with their drawing.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/mesh.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "tools/entities/meshuio.h"
#include "tools/ui/toolsmenu.h"

#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class MeshToolsApp : public RunningApp {
protected:
    void ClickLocal(short x, short y) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Leaves out entities flagged as deleted, which can still be in the list, and keeps the list's
    // order.
    static std::vector<MeshClass*> Meshes() {
        std::vector<MeshClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == ENT_MESH)
                out.push_back(static_cast<MeshClass*>(d));
        return out;
    }
};

TEST_F(MeshToolsApp, TheWindowMenuShowsTheMeshPaletteWhoseToolsMakeMeshes) {
    short left = 0, top = 0;
    Step([&] {
        ASSERT_NE(mesh_popup, nullptr);
        const short id = mesh_popup->GetWindowID();
        EXPECT_FALSE(globals->InputWinIsVisible(2)) << "hidden until asked for";
        // Calls the menu command directly, without a click on the menu. The palette's position is
        // read after this, when its window is visible.
        instream_options(138, 2);
        WindowRef w = SYS_WindowOfId(id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->visible);
        left = w->content.left;
        top = w->content.top;
        // An offset from the corner of the palette's content, so the press follows the palette
        // wherever it stands: content at (10, 60) gives (25, 72).
        script.PostMouseDown(short(left + 15), short(top + 12));
        script.PostMouseUp(short(left + 15), short(top + 12));
    });
    Step([&] {
        // Shows that the press reached the palette and picked its tool before any click goes to
        // the drawing.
        EXPECT_EQ(globals->m_menuId, 110);
        EXPECT_EQ(globals->m_menuItem, 0);
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        // Away from the palette, which stands over the drawing's top left.
        ClickLocal(400, 300);
        // Three clicks that are not in one line complete a facet, so the next step expects one
        // mesh with 3 vertices.
        ClickLocal(500, 300);
        ClickLocal(450, 380);
    });
    Step([&] {
        const std::vector<MeshClass*> meshes = Meshes();
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_EQ(meshes[0]->m_flags.subtype, MESH_OWN);
        EXPECT_EQ(meshes[0]->NumFacets(), 1);
        EXPECT_EQ(meshes[0]->NumVertices(), 3);
        MENU_SetArrowTool();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(MeshToolsApp, MeshesKeepTheirFacetsAndLinksThroughBinaryAndTextFiles) {
    const std::string bin = root + "docs/meshes.vq3";
    const std::string text = root + "docs/meshes.asc";
    Step([&] {
        auto* low = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        auto* high = new LineClass(Pt3D(0, 1, 1), Pt3D(4, 1, 1));
        thelist->Insert(low);
        thelist->Insert(high);
        auto* m = new MeshClass();
        m->m_flags.SetSubType(MESH_CURVES_LENGTH);
        // The links are what make the lines the sections of the mesh. Both must be in place, and
        // m_numCurves must agree with them, before Regen builds the vertices.
        LINK_AddPCLink(low, m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(high, m, LINK_CMESH, 0, LINK_CLASS_NORMAL);
        m->m_numCurves = 2;
        m->m_numSamples = 6;
        m->Regen();
        thelist->Insert(m);
        auto* own = new MeshClass();
        own->AddFacet(Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0));
        own->Regen();
        thelist->Insert(own);
        // The second pass saves the drawing that the first one reopened, with its line already
        // moved, so the text file is checked on data that went through the binary one. The
        // pointers made above are not used after the first reopening.
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            // An ASSERT inside the helper ends the helper alone; this wrapper stops the step as
            // well, before the list is read.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            const std::vector<MeshClass*> read = Meshes();
            ASSERT_EQ(read.size(), 2u);
            // Tells the two meshes apart by subtype, so the test does not depend on their order in
            // the file.
            MeshClass* curves = read[0]->m_flags.subtype == MESH_CURVES_LENGTH ? read[0] : read[1];
            MeshClass* facets = curves == read[0] ? read[1] : read[0];
            // Two curves of 6 samples give 2 * 6 = 12 vertices, and the strip between them has 6 -
            // 1 = 5 facets.
            EXPECT_EQ(curves->NumVertices(), 12);
            EXPECT_EQ(curves->NumFacets(), 5);
            EXPECT_EQ(curves->m_numSamples, 6);
            EntData* parent = nullptr;
            // Asks for the second parent, so it succeeds only if more than the first link came
            // back.
            EXPECT_EQ(LINK_GetPLink(curves->m_links, LINK_CMESH, 2, &parent), 1);
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->m_flags.type, ENT_LINE);
            EXPECT_EQ(facets->NumFacets(), 2);
            // The four corners given to AddFacet were stored as two triangles, so the second facet
            // has no fourth corner.
            EXPECT_EQ(facets->m_facets[1].vertex[3], -1);
            // The mesh still follows its section after the round trip.
            Matrix4 lift;
            // This element is the shift along z, so the line rises by 2.
            lift(3, 2) = 2;
            parent->Modify(2, lift, nullptr);
            // The line is moved first and the linked entities are regenerated after it; the
            // comparison below needs both, in this order.
            LINKUIO_RegenAll(0);
            // Vertices 0 to 5 belong to the first curve, so vertex 6 is the first sample of the
            // second and must lie at the height of that line's start.
            EXPECT_NEAR(curves->m_vertices[6].z, parent->m_pts[0].z, 1e-5);
        }
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
