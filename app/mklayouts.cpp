// Writes the layouts the drawing wizard ships ("Layouts/" of the installation data) through the
// drawing file's record writer: a B-size sheet with a title block holding the texts "Company
// Name" and "Drawing Title", and front, top, right and isometric drawing views clear of it.
//   qm_mklayouts FOLDER
#include "interaction/selection/entsel.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The standard view the isometric drawing view looks along.
constexpr int kIsometricViewId = 7;

void Line(double x0, double y0, double x1, double y1) {
    auto* l = new LineClass(Pt3D(x0, y0, 0), Pt3D(x1, y1, 0));
    thelist->Insert(l);
}

// A text lying on the sheet, its letters height inches high: it scales with the sheet, as a
// screen text (whose size is in pixels) would not.
void Text(double x, double y, double height, const char* s) {
    auto* t = new TextClass(Pt3D(x, y, 0));
    t->m_flags.SetSubType(TEXT_SUB_PLANE);
    t->SetHeight(float(height), 1);
    std::snprintf(t->m_text, sizeof t->m_text, "%s", s);
    thelist->Insert(t);
}

// A drawing view of the model, its frame between two sheet corners, its lines from the exact
// hidden-line removal.
AuxViewClass* View(ViewClass& sheet, const char* name, double x0, double y0, double x1, double y1) {
    Pt3D corners[2] = {Pt3D(x0, y1, 0), Pt3D(x1, y0, 0)};
    auto* v = new AuxViewClass(&sheet, corners, 1.0);
    v->m_flags.SetSubType(kAuxViewModelToSheet);
    v->OwnView()->SetName(name);
    v->SetName(name);
    AuxViewData& d = v->Data();
    d.winXMin = -1, d.winXMax = 1, d.winYMin = -1, d.winYMax = 1;
    d.scale = 1.0;
    d.wireframeMode = d.displayMode = 7;
    thelist->Insert(v);
    return v;
}

// One seen from eye.
void View(ViewClass& sheet, Pt3D const& eye, Pt3D const& up, const char* name, double x0, double y0,
          double x1, double y1) {
    View(sheet, name, x0, y0, x1, y1)->OwnView()->MakeView(eye, Pt3D(0, 0, 0), up);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_mklayouts FOLDER\n");
        return 2;
    }
    PREFS_Init();
    auto app = std::make_unique<GlobalClass>();
    globals = app.get();
    ENTSEL_Startup();
    auto list = std::make_unique<EntListClass>();
    thelist = list.get();
    auto layers = std::make_unique<LayerClass>(1, nullptr);
    layerlist = layers.get();
    ViewClass sheet;
    sheet.MakeView(Pt3D(0, 0, 500), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    sheet.SetWinLimits(0, 0, 1100, 850);
    curview = curDrawView = &sheet;
    CPClass plane;
    cp = &plane;

    // The sheet's border, 17 x 11 inches, and the title block in its lower right corner, its
    // texts inside their rows.
    Line(0, 0, 17, 0), Line(17, 0, 17, 11), Line(17, 11, 0, 11), Line(0, 11, 0, 0);
    Line(11, 0, 11, 2), Line(11, 2, 17, 2), Line(11, 1, 17, 1);
    Text(11.2, 1.35, 0.3, "Company Name");
    Text(11.2, 0.3, 0.4, "Drawing Title");
    // The front and right views side by side above the title block's height, the top view above
    // the front one and the isometric view above the right one: a view shows only what its frame
    // holds, so none reaches the title block.
    View(sheet, Pt3D(0, -500, 0), Pt3D(0, 0, 1), "Front", 1, 2.5, 8, 6);
    View(sheet, Pt3D(0, 0, 500), Pt3D(0, 1, 0), "Top", 1, 6.5, 8, 10.5);
    View(sheet, Pt3D(500, 0, 0), Pt3D(0, 0, 1), "Right", 9, 2.5, 16, 6);
    // The isometric view at three quarters: a body seen corner on needs more room.
    AuxViewClass* iso = View(sheet, "Isometric", 9, 6.5, 16, 10.5);
    iso->OwnView()->MakeView(kIsometricViewId, 0);
    iso->Data().scale = 0.75;

    const std::string path = std::string(argv[1]) + "/Standard B Size.qm";
    const short ok = NATIVE_SaveDrawing(path.c_str(), 2, 0);
    list->FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    curview = curDrawView = nullptr;
    cp = nullptr;
    ENTSEL_Shutdown();
    globals = nullptr;
    app.reset();
    PREFS_CleanUp();
    if (!ok) {
        std::fprintf(stderr, "qm_mklayouts: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
