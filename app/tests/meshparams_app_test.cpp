// The Mesh Parameters dialog of an STL export in the running application: Update shows the
// facet count the faceting returns for the typed tolerances, and the STL written with them
// holds the triangles of those facets (read back with assimp).

#include "app/tests/filter_dialog_app.h"

#include "foundation/geometry/facet.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/exchange/stlfilter.h"
#include "interaction/ui/ctrledit.h"
#include "model/solids/primitives.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/surfutil.h"
#include "platform/system/sys_filedialogs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// A facet whose fourth corner is -1 is a triangle, and one with four corners counts as two: 10
// quadrilaterals and 2 triangles make 22. When no facets are returned the result is 0.
long TrianglesOf(EntData* e) {
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nVerts = 0, nFacets = 0, nNorms = 0;
    SURFU_GetFacetPtr(e, &facets, &nVerts, &nFacets, &nNorms, &vertices, &normals, 2);
    long n = 0;
    for (long i = 0; facets && i < nFacets; ++i)
        n += facets[i].vertex[3] == -1 ? 1 : 2;
    return n;
}

// Returns -2 when the tool prints no "Faces:" line, a value that no triangle count can equal, so a
// failed read cannot pass for a match. The 6 skips the word and its colon, and stol skips the
// blanks before the number.
long AssimpFaces(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("assimp info '" + path + "' 2>&1").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    const size_t at = out.find("Faces:");
    return at == std::string::npos ? -2 : std::stol(out.substr(at + 6));
}

class MeshParamsApp : public FilterDialogApp {
protected:
    void TearDown() override {
        // Both slots are shared by the whole process and the script lambda refers to locals of the
        // test body, so they are emptied before a later test could call them.
        DLG_MeshParamsScriptSlot() = nullptr;
        SYS_FileDialogResponder() = SysFileDialogResponder{};
        RunningApp::TearDown();
    }
};

TEST_F(MeshParamsApp, UpdateShowsTheFacetsAndTheStlHoldsTheirTriangles) {
    if (std::system("command -v assimp > /dev/null 2>&1") != 0) GTEST_SKIP() << "no assimp";
    script.waitForSteps = true;
    const std::string path = root + "docs/cylinder.stl";
    CylinderClass* cylinder = nullptr;
    unsigned long shown = 0;
    // The third value repeats the "8" typed into the dialog's normal field; the two must change
    // together, or the facet counts compared at the end belong to different tolerances.
    double tolerances[5] = {0, 0, 8, 0, 0};
    DLG_MeshParamsScriptSlot() = [&](kvoMeshParamsDlgC& d) {
        kvoControl* normal = d.FindCtl(kvoMeshParamsDlgC::kNormalField);
        normal->SetText("8");
        normal->ClrAPISetText();
        kvoEventEdit typed(0x800, normal);
        // Setting the text alone sends no event. The edit event has to come before the Update
        // press, and the facet count is read after both.
        kvoDialog::SysDispatchEvent(&d, kvoMeshParamsDlgC::kNormalField, typed);
        kvoEventPushBtn update(0x500, d.FindCtl(kvoMeshParamsDlgC::kUpdate));
        kvoDialog::SysDispatchEvent(&d, kvoMeshParamsDlgC::kUpdate, update);
        shown = d.Facets();
        return short(1);
    };
    Step([&] {
        cylinder = new CylinderClass(Pt3D(0, 0, 0), 2, 2, 5);
        thelist->Insert(cylinder);
        cylinder->Regen();
        SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
        PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10));
    });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.STL"));
    });
    Step([this] { Click<kvoImportExportDlgC>(kvoSTLFilterC::kBinary); });
    Step([this] { Click<kvoImportExportDlgC>(kvoIdOK); });
    long triangles = 0, again = 0;
    Step([&] {
        // Counted before SOLIDU_CalcFacets runs on the same cylinder below.
        triangles = TrianglesOf(cylinder);
        // The same tolerances give the same facets the dialog showed.
        again = SOLIDU_CalcFacets(cylinder, tolerances, 0, 0);
        answers.push_back(2);
    });
    ASSERT_EQ(Run(), 0);
    // `shown` stays 0 when the dialog never opened and its script never ran, so this catches an
    // export that skipped it.
    ASSERT_GT(shown, 0u);
    EXPECT_EQ(long(shown), again);
    // A facet gives one triangle or two, so 10 facets mean 10 to 20 triangles and never fewer than
    // 10.
    EXPECT_GE(triangles, long(shown));
    EXPECT_EQ(AssimpFaces(path), triangles);
}

} // namespace
