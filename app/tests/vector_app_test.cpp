// File > Export "*.EPS", "*.CGM" and "*.AI" and File > Import "*.AI" in the running
// application: ghostscript renders the EPS where the window shows the drawing, the metafile's
// elements read back by an independent decoder, the Illustrator file renders after a prelude
// of its operators and reads back into the same entities, and failed writes keep old files.

#include "app/tests/running_app.h"

#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/cgmwrite.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndimlinear.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/postscript.h"
#include "model/exchange/tests/cgm_decoder.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_screenshot.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Lets the EPS checks search for patterns ending in "\n" whether a line ends in CR LF or LF. The
// Illustrator checks go the other way: they erase "\n" and match on "\r".
std::string WithoutCR(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// Binary mode keeps the line ends as they are on disk. A file that can't be opened gives an empty
// string, so a check that expects some content then fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without ghostscript the rendering checks are skipped, while the checks on the files' text still
// run.
bool HaveGhostscript() {
    return std::system("gs --version >/dev/null 2>&1") == 0;
}

// Runs a command with its error output joined to its normal output. The result is the status from
// pclose, which is 0 when the command exits with 0, or -1 when no pipe could be opened. The pipe
// is read to its end before pclose, so a command with much to say does not stall on a full pipe.
int Shell(const std::string& command, std::string* output = nullptr) {
    std::string text;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        text.append(buf, n);
    if (output) *output = text;
    return pclose(p);
}

// The tests queue their work with Step and Exchange, and Run at the end carries it out in that
// order. Locals of a test are captured by reference and filled by one step for a later one, so
// they must be declared in the test's body, outside the steps.
class VectorApp : public RunningApp {
protected:
    // Gives the dialog while it is managed and null otherwise, so callers assert on the result
    // before using it.
    static kvoImportExportDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoImportExportDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    // PickFromMenu wants a position, while the tests know item numbers. The menu finds an item by
    // one packed number: item 10 of menu 129 is 129 * 256 + 10 = 33034. An item that isn't found
    // gives 0.
    static short PositionOf(short menuId, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    // Clicks the centre of the OK button through posted mouse events, so the dialog handles it as
    // it would a user's click. The asserts end the helper before anything is posted if the dialog
    // or the button is absent.
    void ClickOK() {
        kvoImportExportDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(kvoIdOK);
        ASSERT_NE(c, nullptr);
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // File > Export (item 10) or Import (item 9), the row of the tag line, the file chosen.
    void Exchange(bool import, const char* tagLine, const std::string& path,
                  std::function<void(kvoImportExportDlgC*)> check = nullptr) {
        // Exchange does nothing at once: it queues three steps, one to open the dialog, one to
        // choose the format and one to press OK. Each needs the result of the one before.
        Step([this, import] {
            PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, import ? 9 : 10));
        });
        // The arguments of Exchange are gone when this step runs, so they are captured by value.
        // For tagLine that copies the pointer alone: the text must live until Run ends, as a
        // string literal does.
        Step([tagLine, path, import, check] {
            kvoImportExportDlgC* d = Dialog();
            ASSERT_NE(d, nullptr) << "the dialog opens";
            ASSERT_TRUE(d->Choose(tagLine)) << tagLine;
            // The check runs with the format chosen and OK not yet pressed, so it can read that
            // format's controls or set them for this exchange.
            if (check) check(d);
            // The responder stands in for the file dialog and must be in place before OK is
            // clicked. It gives the path and returns 1 for a file chosen. The two kinds take their
            // parameters in opposite order.
            if (import)
                SYS_FileDialogResponder().openFile = [path](FileNameSpec* f, short) {
                    *f = FileNameSpec(path.c_str());
                    return short(1);
                };
            else
                SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                    *f = FileNameSpec(path.c_str());
                    return short(1);
                };
        });
        Step([this] { ClickOK(); });
    }
    // Counts what the drawing shows to hold: an element can stay in the list with its entity
    // marked deleted, and such entities are left out. Counts taken before and after an import or
    // an undo can therefore be compared.
    static long Live() {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) ++n;
        return n;
    }
};

// The progress reports of kind 1, recorded beside the bar's own hook.
struct StatusReport {
    // A copy of the caption, so that a report does not depend on the caller's buffer after the
    // call.
    std::string text;
    long total, done;
};
// Kept outside the fixture because the hook is a plain function pointer and can't carry a
// reference to a test's locals.
std::vector<StatusReport> statusReports;
// The hook found in place when recording starts. RecordStatus passes calls on to it, and the test
// puts it back afterwards.
void (*barShowStatus)(short, const char*, long, long, long) = nullptr;
// Records reports of kind 1, with a null caption stored as an empty one, then hands reports of all
// kinds to the former hook, so the progress bar goes on working while the test listens.
void RecordStatus(short kind, const char* text, long total, long step, long done) {
    if (kind == 1) statusReports.push_back({text ? text : "", total, done});
    if (barShowStatus) barShowStatus(kind, text, total, step, done);
}
// The reports under one caption, in order.
std::vector<StatusReport> ReportsOf(const std::string& caption) {
    std::vector<StatusReport> out;
    for (const StatusReport& r : statusReports)
        if (r.text == caption) out.push_back(r);
    return out;
}

// Whether the image has a dark pixel within two pixels of (x, y).
bool InkNear(const std::vector<uint32_t>& px, int w, int h, double x, double y) {
    // The five by five square allows for rounding and for a thin line falling on a neighbouring
    // pixel.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int X = int(std::lround(x)) + dx, Y = int(std::lround(y)) + dy;
            // A point near the edge is judged by the part of its square that lies inside the
            // image; one wholly outside gives false.
            if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
            const uint32_t c = px[size_t(Y) * size_t(w) + size_t(X)];
            // Dark means a channel average below 160, a sum below 480. White has 765 and does not
            // count, while pure blue has 255 and does, so coloured lines are found as well as
            // black ones.
            const int sum = int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
            if (sum < 3 * 160) return true;
        }
    return false;
}

TEST_F(VectorApp, ExportsRenderWhereTheWindowShowsTheDrawing) {
    script.waitForSteps = true;
    const std::string eps = root + "docs/drawing.eps", cgm = root + "docs/drawing.cgm",
                      ai = root + "docs/drawing.ai";
    // The mode is global to the program, so it is kept here and put back in the last step, once
    // the exports are done.
    const unsigned char staticMode = RenderOptions.staticMode;
    std::string family;
    int textHeight = 0;
    std::vector<std::pair<Pt3D, Pt3D>> probes; // model point, its window point
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        auto* circle = new CircleClass(Pt3D(2, 2, 0), 1.0);
        thelist->Insert(circle);
        circle->Regen();
        auto* tilted = new CircleClass(Pt3D(6, 3, 0), 0.5);
        // A normal halfway between x and z turns the circle out of the drawing plane. It can't be
        // written as a plain circle, which is why the metafile is expected to hold one CIRCLE
        // although the drawing has two.
        Pt3D n(1, 0, 1);
        n.normalize();
        tilted->Normal(n);
        thelist->Insert(tilted);
        tilted->Regen();
        auto* ellipse =
            new EllipseClass(Pt3D(8, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 1.0, 0.5, 0, 360, 1);
        thelist->Insert(ellipse);
        ellipse->Regen();
        auto* poly = new PolyClass();
        poly->m_flags.SetSubType(POLY_ARBITRARY);
        // The fifth corner repeats the first and so closes the square.
        const Pt3D corners[5] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0),
                                 Pt3D(5, 0, 0)};
        poly->AssignPts(corners, 5);
        poly->m_fillPattern = 1;
        poly->m_fillColor = RGB8{0, 0, 255};
        thelist->Insert(poly);
        poly->Regen();
        auto* text = new TextClass(Pt3D(0, 3, 0), "Courier text");
        text->SetTextType(TEXT_GetFontID("Courier"));
        thelist->Insert(text);
        text->Regen();
        // The font asked for may come out as another family on a given machine, so later checks
        // use the family the text really has.
        family = TEXT_GetFamilyName(text->GetTextType(), nullptr, 0);
        // PostScript takes single lines: a text of two lines is left out of it.
        auto* twoLines = new TextClass(Pt3D(0, 4, 0), "first\\Psecond");
        twoLines->SetTextType(text->GetTextType());
        thelist->Insert(twoLines);
        twoLines->Regen();
        auto* block = new SolidClass();
        // The subtype, corner, sizes and axes are the input of GEI_BlockSolid, so they are set
        // before it is called, and the block goes into the list once it is built.
        block->m_flags.SetSubType(120);
        const Pt3D corner(1, -3, 0);
        block->AssignPts(&corner, 1);
        for (int i = 0; i < 3; ++i)
            SOLIDU_Dim(block->data, i) = 1;
        block->data.XAxis = Pt3D(1, 0, 0);
        block->data.YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(GEI_BlockSolid(block), 1);
        thelist->Insert(block);
        block->Regen();
        block->CalcExtents(31);
        RenderOptions.staticMode = 3;
        curview->Change(25);
        // Whole window units, cut rather than rounded, as the metafile check further down computes
        // from this number.
        textHeight = int(std::fabs(text->GetHeight(nullptr, 1)) * curDrawView->xScale);
        // Two points lie on the line, where y is a quarter of x: 0.5 gives 0.125 and 3.5 gives
        // 0.875. The other three are the lowest, leftmost and rightmost points of the circle of
        // radius 1 around (2, 2). Their window points are taken after the view change above, with
        // the view that the exports use.
        for (Pt3D p : {Pt3D(0.5, 0.125, 0), Pt3D(3.5, 0.875, 0), Pt3D(2, 1, 0), Pt3D(1, 2, 0),
                       Pt3D(3, 2, 0)}) {
            double wx = 0, wy = 0;
            curview->ModToWin(p.x, p.y, p.z, &wx, &wy);
            probes.push_back({p, Pt3D(wx, wy, 0)});
        }
    });
    Exchange(false, "*.EPS", eps);
    Step([&] {
        // If the file is absent, the first message box is printed, as it is the likeliest to give
        // the reason.
        ASSERT_TRUE(std::filesystem::exists(eps)) << (boxes.empty() ? "" : boxes[0].text);
        // The export dialog's line ends (CR LF) replace the writer's.
        const std::string text = WithoutCR(ReadFile(eps));
        EXPECT_NE(text.find(" arc\n"), std::string::npos) << "the face-on circle";
        EXPECT_NE(text.find("fill stroke\n"), std::string::npos) << "the block's triangles";
        // The polygon's fill colour 0, 0, 255 as fractions of 255, followed at once by the fill.
        EXPECT_NE(text.find("0.000 0.000 1.000 setrgbcolor\nfill\n"), std::string::npos);
        EXPECT_NE(text.find(std::string("/") + PS_FontName(family.c_str(), 0) + " findfont"),
                  std::string::npos)
            << family;
        EXPECT_NE(text.find("(Courier text) show"), std::string::npos);
        EXPECT_EQ(text.find("second"), std::string::npos) << "a text of two lines";
        // Ends this step alone: the rendering and window comparisons below are skipped and the
        // later exports still run.
        if (!HaveGhostscript()) return;
        const std::string png = root + "docs/eps.png";
        // -dEPSCrop cuts the page to the bounding box and -r72 makes a point one pixel, so a pixel
        // of the image is a point's distance from the box's corner.
        ASSERT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m "
                        "-sOutputFile=" +
                        png + " " + eps),
                  0);
        std::vector<uint32_t> rendered;
        int gw = 0, gh = 0;
        ASSERT_TRUE(SYS_ReadPNG(png.c_str(), &rendered, &gw, &gh));
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const size_t at = text.find("%%BoundingBox:");
        ASSERT_EQ(
            std::sscanf(text.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &x0, &y0, &x1, &y1),
            4);
        // The file's frame is the view's, scaled: each probe is inked in the rendering where
        // the box's corner puts it, and in the window at its window point.
        const ViewClass* v = curDrawView;
        int window = 0, w = 0, h = 0;
        const std::vector<uint32_t> shot = WindowShot(&w, &h);
        for (const auto& [model, win] : probes) {
            // ModToView changes the point it is given, so it gets a copy and the model point stays
            // usable in the message.
            Pt3D view = model;
            v->ModToView(1, &view, 0);
            // PostScript counts y upwards and image rows run downwards, so the row is measured
            // from the top of the box. With a box from 0 to 100, a point at y 30 belongs on row
            // 70.
            const double px = v->xScale * view.x - x0, py = y1 - v->yScale * view.y;
            EXPECT_TRUE(InkNear(rendered, gw, gh, px, py)) << model.x << ", " << model.y;
            // No window picture may be available; the probes are then checked in the rendering
            // alone.
            if (!shot.empty()) window += InkNear(shot, w, h, win.x, win.y);
        }
        if (!shot.empty()) {
            EXPECT_EQ(window, int(probes.size())) << "the window shows them too";
        }
        // Distances between probes are the window's.
        for (size_t i = 1; i < probes.size(); ++i) {
            // Differences from the first probe cancel any fixed offset between the view and the
            // window, leaving scale and direction to compare. The minus sign for y is there
            // because window rows run downwards; two pixels of rounding are allowed.
            Pt3D a = probes[0].first, b = probes[i].first;
            v->ModToView(1, &a, 0);
            v->ModToView(1, &b, 0);
            EXPECT_NEAR(v->xScale * (b.x - a.x), probes[i].second.x - probes[0].second.x, 2);
            EXPECT_NEAR(-v->yScale * (b.y - a.y), probes[i].second.y - probes[0].second.y, 2);
        }
    });
    // A second EPS export in the same run, to show that the prolog is written again and not just
    // the first time.
    Exchange(false, "*.EPS", eps + "2");
    Step([&] {
        for (const std::string& path : {eps, eps + "2"})
            EXPECT_NE(WithoutCR(ReadFile(path))
                          .find("\n/pat39 <0000000000000000> def\n4 setmiterlimit\n"),
                      std::string::npos)
                << "each export has its prolog: " << path;
    });
    long waitsBefore = 0;
    // Read in a step of its own so that the count is taken after the EPS exports and right before
    // the metafile's. Read directly in the test body, it would be taken before anything has run.
    Step([&] { waitsBefore = promptStatus.waitSteps; });
    Exchange(false, "*.CGM", cgm);
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(cgm)) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_GE(promptStatus.waitSteps - waitsBefore, Live())
            << "the wait cursor turns once an entity written";
        std::vector<CgmElement> list;
        ASSERT_TRUE(CGM_Decode(ReadFile(cgm), &list));
        std::vector<std::string> names;
        // An element of class 0 and id 0 is a no-op in a metafile, used as filling, and is left
        // out of the names.
        for (const CgmElement& e : list)
            if (e.cls || e.id) names.push_back(CGM_Name(e));
        // Must be an assert, since the first and last names are used next.
        ASSERT_GE(names.size(), 12u);
        EXPECT_EQ(names[0], "BEGIN METAFILE");
        EXPECT_EQ(names.back(), "END METAFILE");
        const auto count = [&](const char* n) { return std::count(names.begin(), names.end(), n); };
        EXPECT_GE(count("COLOUR TABLE"), 9);
        EXPECT_EQ(count("CIRCLE"), 1) << "the face-on circle";
        EXPECT_EQ(count("ELLIPSE"), 1) << "the face-on full ellipse";
        EXPECT_GE(count("POLYLINE"), 2) << "the line and the tilted circle";
        EXPECT_EQ(count("POLYGON"), 1);
        // Finds the last interior style set before the polygon and the first one set after it. The
        // polygon has to be drawn solid, 1, and the style then goes back to hollow, 0, so that
        // later shapes are not filled. The start value -1 makes either check fail if no style is
        // found.
        int before = -1, after = -1;
        bool polygonSeen = false;
        for (const CgmElement& e : list) {
            if (CGM_Name(e) == "POLYGON") polygonSeen = true;
            if (CGM_Name(e) != "INTERIOR STYLE") continue;
            if (!polygonSeen)
                before = e.I16(0);
            else if (after < 0)
                after = e.I16(0);
        }
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 0);
        const int font = cgm_FontIndex(family.c_str());
        for (const CgmElement& e : list) {
            if (CGM_Name(e) == "TEXT FONT INDEX") {
                EXPECT_EQ(e.I16(0), font) << family;
            }
            if (CGM_Name(e) == "CHARACTER HEIGHT") {
                // The character height is a share of the text height that depends on the font's
                // index, cut to a whole number. A height of 24 gives 18 at 0.75, and 14 at 0.6.
                EXPECT_EQ(e.I16(0), int(textHeight * (font >= 9 ? 0.6 : 0.75)));
            }
        }
        // The index can be named outright when the machine really supplied a Courier family;
        // otherwise the check above against cgm_FontIndex has to do.
        if (family.find("Courier") != std::string::npos) {
            EXPECT_EQ(font, 9);
        }
    });
    Exchange(false, "*.AI", ai);
    Step([&] {
        RenderOptions.staticMode = staticMode;
        ASSERT_TRUE(std::filesystem::exists(ai)) << (boxes.empty() ? "" : boxes[0].text);
        // The dialog may have rewritten the line ends; the writer's carriage returns stay.
        std::string text = ReadFile(ai);
        std::erase(text, '\n');
        EXPECT_NE(text.find("%AI5_NumLayers: 1\r"), std::string::npos);
        EXPECT_NE(text.find("\rb\r"), std::string::npos) << "the filled polygon";
        std::string said;
        if (HaveGhostscript()) {
            // The prelude goes first on the command line because it defines the operators that the
            // Illustrator file uses. The nullpage device draws nothing, so this shows that the
            // file runs without an error, not how it looks.
            EXPECT_EQ(Shell(std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage ") +
                                QM_AI_PRELUDE + " " + ai,
                            &said),
                      0)
                << said;
        }
        answers.push_back(2);
    });
    // Everything above has been queued up to here; this runs it, and 0 means that the program
    // ended normally.
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, AnIllustratorExportReadsBackOnItsLayersInOneUndoStep) {
    script.waitForSteps = true;
    const std::string ai = root + "docs/round.ai";
    // What a line must come back with. The values are copied, because the entities themselves are
    // freed before the import.
    struct Kept {
        Pt3D a, b;
        RGB8 colour;
        std::string layer;
    };
    std::vector<Kept> lines;
    double sx = 1, sy = 1, s = 1, x0 = 0, y0 = 0;
    long before = 0;
    Step([&] {
        // The parentheses are there on purpose: they delimit strings in the file, so the writer
        // must escape them and the reader must undo it.
        pw_layerCreate("Walls (outer)", 1, 0, RGB8(0, 0, 0));
        pw_layerCreate("Notes", 1, 0, RGB8(0, 0, 0));
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        a->Color(RGB8(200, 10, 30));
        pw_layerEntity(a, "Walls (outer)");
        LineClass* b = Line(Pt3D(1, 2, 0), Pt3D(3, 5, 0));
        b->Color(RGB8(0, 128, 0));
        pw_layerEntity(b, "Notes");
        auto* poly = new PolyClass();
        poly->m_flags.SetSubType(POLY_ARBITRARY);
        const Pt3D corners[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 0, 0)};
        poly->AssignPts(corners, 4);
        poly->m_fillPattern = 1;
        poly->m_fillColor = RGB8{0, 0, 255};
        thelist->Insert(poly);
        poly->Regen();
        // The text is a (b) \c, with both kinds of character that need a backslash in the file,
        // where it becomes a \(b\) \\c.
        auto* text = new TextClass(Pt3D(0, 3, 0), "a (b) \\c");
        thelist->Insert(text);
        text->Regen();
        pw_layerEntity(text, "Notes");
        for (LineClass* l : {a, b}) {
            char name[128] = {};
            layerlist->GetFullName(l->LayerId(), name, sizeof name);
            lines.push_back({l->m_pts[0], l->m_pts[1], l->Color(), name});
        }
        // The scales, the resolution factor and the corner of the extents are noted while the
        // exported drawing is still there; the comparison after the import needs them to turn file
        // positions back into model points. At 96 dots per inch s is 0.75.
        sx = curDrawView->xScale;
        sy = curDrawView->yScale;
        s = 72.0 / float(SYS_GetScreenDPI());
        double z0, x1, y1, z1;
        ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        statusReports.clear();
        // The former hook has to be saved before it is replaced. In the other order RecordStatus
        // would be handed itself and call itself without end.
        barShowStatus = promptHooks.showStatus;
        promptHooks.showStatus = RecordStatus;
    });
    Exchange(false, "*.AI", ai);
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(ai)) << (boxes.empty() ? "" : boxes[0].text);
        // Two lines, a polygon and a text: the bar runs 0 to 5 and stops at 4, one an entity.
        const std::vector<StatusReport> writing = ReportsOf(SS_Text(3993));
        ASSERT_EQ(writing.size(), 5u) << "the writing shows its progress";
        for (size_t i = 0; i < writing.size(); ++i) {
            EXPECT_EQ(writing[i].total, 5);
            EXPECT_EQ(writing[i].done, long(i));
        }
        statusReports.clear();
        EXPECT_NE(ReadFile(ai).find("(Walls \\(outer\\)) Ln\r"), std::string::npos);
        EXPECT_NE(ReadFile(ai).find("(a \\(b\\) \\\\c) Tx\r"), std::string::npos);
        // A drawing of its own, then the file read into it.
        thelist->FreeList(1);
        // With the history emptied, whatever undo command is found after the import was made by
        // it.
        if (undo) undo->ClearUndo();
        before = Live();
    });
    Exchange(true, "*.AI", ai, [](kvoImportExportDlgC* d) {
        for (unsigned id : {3201u, 3202u, 3203u}) {
            auto* box = dynamic_cast<kvoCheckBtnControl*>(d->FindCtl(id));
            ASSERT_NE(box, nullptr) << "the import page's box " << id;
            EXPECT_TRUE(box->IsChecked()) << id << " is on by default";
        }
    });
    Step([&] {
        // Done before the first assert, since a failing assert leaves the step and the recorder
        // would stay installed.
        promptHooks.showStatus = barShowStatus;
        // The reading counts the file's characters, a line at a time, to its end.
        const std::vector<StatusReport> reading = ReportsOf(SS_Text(3992));
        const long size = long(std::filesystem::file_size(ai));
        ASSERT_GT(reading.size(), 10u) << "the reading shows its progress";
        // Starts at 1 because each report is compared with the one before it; the first is checked
        // on its own below.
        for (size_t i = 1; i < reading.size(); ++i) {
            EXPECT_EQ(reading[i].total, size);
            EXPECT_GE(reading[i].done, reading[i - 1].done);
        }
        EXPECT_EQ(reading.front().done, 0);
        EXPECT_GT(reading.back().done, size / 2) << "reports that cover a drawn pixel are dropped";
        EXPECT_LE(reading.back().done, size);
        std::vector<EntData*> in;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted) in.push_back(el->Data());
        int found = 0, polygons = 0, texts = 0;
        for (EntData* e : in) {
            polygons += e->m_flags.type == ENT_POLY;
            if (auto* t = dynamic_cast<TextClass*>(e)) {
                ++texts;
                EXPECT_STREQ(t->m_text, "a (b) \\c");
            }
            // What remains from here on is lines with both end points, the entities that can be
            // matched with the kept ones.
            if (e->m_flags.type != ENT_LINE || e->NumDefPts < 2) continue;
            // Undo the export's mapping: points / 72 * 72 / s / scale + the extents' corner.
            const auto back = [&](Pt3D p) {
                // For example, with a scale of 96 and s of 0.75, a point one unit right of the
                // corner is written at 72 points and read as 1 inch. Here 1 * 72 / (0.75 * 96)
                // gives 1 again, and x0 moves it back to its place.
                return Pt3D(p.x * 72 / (s * sx) + x0, p.y * 72 / (s * sy) + y0, 0);
            };
            for (const Kept& k : lines) {
                const Pt3D a = back(e->m_pts[0]), b = back(e->m_pts[1]);
                // Start is compared with start and end with end, so a line that came back reversed
                // would not be counted as found.
                if (std::fabs(a.x - k.a.x) > 1e-4 || std::fabs(a.y - k.a.y) > 1e-4 ||
                    std::fabs(b.x - k.b.x) > 1e-4 || std::fabs(b.y - k.b.y) > 1e-4)
                    continue;
                ++found;
                char name[128] = {};
                layerlist->GetFullName(e->LayerId(), name, sizeof name);
                EXPECT_EQ(name, k.layer);
                const RGB8 c = e->Color();
                // One step of difference is allowed in each channel, since a colour may be rounded
                // on its way through the file.
                EXPECT_LE(std::abs(c.red - k.colour.red), 1);
                EXPECT_LE(std::abs(c.green - k.colour.green), 1);
                EXPECT_LE(std::abs(c.blue - k.colour.blue), 1);
            }
        }
        EXPECT_EQ(found, 2) << "both lines, where they were";
        EXPECT_EQ(polygons, 1);
        EXPECT_EQ(texts, 1);
        // A top command with nothing after it means that lines, polygon, text and layers came in
        // as a single step. The undo below relies on it: one key press must take back the whole
        // import.
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    });
    CommandKey('z');
    Step([&] {
        EXPECT_EQ(Live(), before) << "undo removes the import";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// An Illustrator file cut short before its trailer: what it held up to there comes in, and one
// alert says the file ends early; the whole file says nothing.
TEST_F(VectorApp, AnIllustratorFileCutShortBringsWhatItHoldsAndSaysSo) {
    script.waitForSteps = true;
    const std::string ai = root + "docs/lines.ai", cut = root + "docs/cut.ai";
    Step([&] {
        // Six lines give the file enough body for a cut in the middle to leave some before it and
        // some after.
        for (int i = 0; i < 6; ++i)
            Line(Pt3D(0, i, 0), Pt3D(4, i + 0.5, 0));
    });
    Exchange(false, "*.AI", ai);
    long whole = 0;
    size_t shown = 0;
    Step([&] {
        const std::string bytes = ReadFile(ai);
        const size_t body = bytes.find("%%EndSetup");
        const size_t trailer = bytes.find("%%PageTrailer");
        // Both marks must be found, as the place of the cut is computed from their positions.
        ASSERT_NE(body, std::string::npos);
        ASSERT_NE(trailer, std::string::npos);
        // The cut falls halfway between the end of the setup and the page trailer: with these at
        // 2000 and 3000, the first 2500 bytes are kept. The stream is a temporary, so the file is
        // written and closed when this statement ends, before the import opens it.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, (body + trailer) / 2);
        thelist->FreeList(1);
        // Boxes are counted from here on, so that the next two imports can be told apart by how
        // many they add.
        shown = boxes.size();
    });
    Exchange(true, "*.AI", ai);
    Step([&] {
        EXPECT_EQ(boxes.size(), shown) << "a whole file says nothing";
        whole = Live();
        // Emptied again, so that the next count holds the cut file's entities alone.
        thelist->FreeList(1);
    });
    Exchange(true, "*.AI", cut);
    Step([&] {
        EXPECT_GT(Live(), 0) << "what the file holds up to the cut";
        EXPECT_LT(Live(), whole);
        ASSERT_EQ(boxes.size(), shown + 1) << "one alert";
        // A search from the end that is limited to position 0 tests whether the text begins with
        // these words.
        EXPECT_EQ(boxes.back().text.rfind("The file ends early", 0), 0u) << boxes.back().text;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// The search goes on one character after the last match, so matches that share a character count
// separately: "\rb\rb\r" holds "\rb\r" twice.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(VectorApp, CurvesAreWrittenAsCubicPiecesAndAnEmptyHatchLeavesTheBoxAlone) {
    // A cubic B-spline of seven control points is four Bezier pieces, a tilted circle four
    // quarter turns: the EPS and Illustrator files write them as such (curveto, c), smooth at
    // any zoom. A hatch with nothing to show adds nothing to the drawing's box.
    script.waitForSteps = true;
    const std::string eps = root + "docs/curves.eps", ai = root + "docs/curves.ai";
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        Pt3D ctrl[7];
        for (int k = 0; k < 7; ++k)
            ctrl[k] = Pt3D(0.5 * k, 2 + std::sin(k * 1.3), 0);
        // Degree 3 with seven control points leaves 7 - 3 = 4 spans, each written as one Bezier
        // piece.
        auto* spline = new BSplClass(ctrl, 7, 3);
        thelist->Insert(spline);
        spline->Regen();
        auto* tilted = new CircleClass(Pt3D(6, 3, 0), 0.5);
        Pt3D n(1, 0, 1);
        n.normalize();
        tilted->Normal(n);
        thelist->Insert(tilted);
        tilted->Regen();
        auto* empty = new HatchClass();
        thelist->Insert(empty);
        empty->Regen();
        curview->Change(25);
    });
    Exchange(false, "*.EPS", eps);
    Exchange(false, "*.AI", ai);
    Step([&] {
        const std::string text = WithoutCR(ReadFile(eps));
        // Four pieces from the spline and four from the circle; the straight line must add none.
        EXPECT_EQ(Occurrences(text, " curveto\n"), 8u) << "the B-spline's and the circle's pieces";
        const size_t at = text.find("%%BoundingBox:");
        ASSERT_NE(at, std::string::npos);
        double box[4] = {0, 0, 0, 0};
        ASSERT_EQ(std::sscanf(text.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &box[0],
                              &box[1], &box[2], &box[3]),
                  4);
        // An empty hatch whose extents were counted at some huge start value would push a side of
        // the box past this limit. The two checks after the loop reject a box that is empty or
        // turned inside out.
        for (double v : box)
            EXPECT_LT(std::fabs(v), 1e5) << "the drawing's own box";
        EXPECT_LT(box[0], box[2]);
        EXPECT_LT(box[1], box[3]);
        if (HaveGhostscript()) {
            std::string said;
            EXPECT_EQ(
                Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=nullpage " + eps, &said),
                0)
                << said;
        }
        std::string illustrator = ReadFile(ai);
        std::erase(illustrator, '\n');
        EXPECT_EQ(Occurrences(illustrator, " c\r"), 8u);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, AnEmptyDrawingGivesTheFramesOfEachFormat) {
    script.waitForSteps = true;
    const std::string ai = root + "docs/empty.ai", cgm = root + "docs/empty.cgm";
    Exchange(false, "*.AI", ai);
    Exchange(false, "*.CGM", cgm);
    Step([&] {
        std::string text = ReadFile(ai);
        std::erase(text, '\n');
        EXPECT_NE(text.find("%AI5_NumLayers: 0\r%AI5_OpenViewLayers: \r%%EndComments\r"),
                  std::string::npos);
        EXPECT_EQ(text.find("%AI5_BeginLayer"), std::string::npos);
        EXPECT_NE(text.find("%%PageTrailer\r"), std::string::npos);
        std::vector<CgmElement> list;
        ASSERT_TRUE(CGM_Decode(ReadFile(cgm), &list));
        // The colour entries are left out of the names and counted further down, so the frame can
        // be compared as an exact sequence.
        std::vector<std::string> names;
        for (const CgmElement& e : list)
            if ((e.cls || e.id) && CGM_Name(e) != "COLOUR TABLE") names.push_back(CGM_Name(e));
        const std::vector<std::string> frame = {"BEGIN METAFILE",
                                                "METAFILE VERSION",
                                                "METAFILE DESCRIPTION",
                                                "COLOUR PRECISION",
                                                "COLOUR INDEX PRECISION",
                                                "MAXIMUM COLOUR INDEX",
                                                "METAFILE ELEMENT LIST",
                                                "FONT LIST",
                                                "BEGIN PICTURE",
                                                "COLOUR SELECTION MODE",
                                                "VDC EXTENT",
                                                "BEGIN PICTURE BODY",
                                                "END PICTURE",
                                                "END METAFILE"};
        EXPECT_EQ(names, frame) << "nine colours and an empty picture";
        int colours = 0;
        for (const CgmElement& e : list)
            colours += CGM_Name(e) == "COLOUR TABLE";
        EXPECT_EQ(colours, 9);
        for (const CgmElement& e : list)
            if (CGM_Name(e) == "METAFILE DESCRIPTION") {
                // The pattern stops right after "Date: ", because what follows differs from run to
                // run.
                EXPECT_NE(e.Str(0).find("''Build:9.07''Platform:Linux''Date: "), std::string::npos)
                    << e.Str(0);
            }
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, TheSelectionAloneIsWrittenOnItsOwnLayer) {
    script.waitForSteps = true;
    const std::string ai = root + "docs/selected.ai", cgm = root + "docs/selected.cgm";
    Step([&] {
        pw_layerCreate("First", 1, 0, RGB8(0, 0, 0));
        pw_layerCreate("Second", 1, 0, RGB8(0, 0, 0));
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        pw_layerEntity(a, "First");
        LineClass* b = Line(Pt3D(1, 2, 0), Pt3D(3, 5, 0));
        pw_layerEntity(b, "Second");
        // The line on "Second" is selected and the one on "First" is not, which lets the layer
        // names in the file show what was written.
        b->m_flags.SetSelected(1);
        auto* text = new TextClass(Pt3D(0, 3, 0), "turned");
        // The text is selected too, so its absence from both files comes from its angle and not
        // from the selection.
        text->m_angle = 30;
        thelist->Insert(text);
        text->Regen();
        text->m_flags.SetSelected(1);
        pw_layerEntity(text, "Second");
    });
    // Passed to Exchange as the check, so the box is ticked after the format is chosen and before
    // OK. It is passed for both exports and does not rely on the setting being remembered.
    const auto selectedOnly = [](kvoImportExportDlgC* d) {
        auto* box =
            dynamic_cast<kvoCheckBtnControl*>(d->FindCtl(kvoImportExportDlgC::kSelectedOnly));
        ASSERT_NE(box, nullptr);
        box->SetChecked(1);
    };
    Exchange(false, "*.AI", ai, selectedOnly);
    Exchange(false, "*.CGM", cgm, selectedOnly);
    Step([&] {
        std::string text = ReadFile(ai);
        std::erase(text, '\n');
        // Of the two layers made above, the one with nothing selected on it is not counted either.
        EXPECT_NE(text.find("%AI5_NumLayers: 1\r"), std::string::npos);
        EXPECT_NE(text.find("(Second) Ln\r"), std::string::npos);
        EXPECT_EQ(text.find("(First) Ln"), std::string::npos) << "nothing of it is selected";
        EXPECT_EQ(text.find("Tx\r"), std::string::npos) << "a turned text is left out";
        std::vector<CgmElement> list;
        ASSERT_TRUE(CGM_Decode(ReadFile(cgm), &list));
        int polylines = 0, texts = 0;
        for (const CgmElement& e : list) {
            polylines += CGM_Name(e) == "POLYLINE";
            texts += CGM_Name(e) == "TEXT";
        }
        EXPECT_EQ(polylines, 1) << "the selected line";
        EXPECT_EQ(texts, 0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, DimensionsAreWrittenAsTheirPiecesWithArrowheads) {
    script.waitForSteps = true;
    const std::string ai = root + "docs/dimension.ai";
    Step([&] {
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        auto* d = new HVPDim(&gDimenData, kDimSubHorizontal);
        d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->dimData.valueInText = 1;
        d->dimData.witnessStart = d->dimData.witnessEnd = 1;
        // The two ends of the line being measured, then a point one unit above its middle.
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, 1, 0)};
        d->AssignPts(pts, 3);
        d->parentPointId1 = -1;
        d->parentPointId2 = -3;
        LINK_AddPCLink(line, d, kDimLinkLinear, 0, 0);
        thelist->Insert(d);
        d->Regen();
        line->m_flags.SetSelected(0);
    });
    Exchange(false, "*.AI", ai);
    Step([&] {
        std::string text = ReadFile(ai);
        std::erase(text, '\n');
        size_t filled = 0, strokes = 0;
        // Consecutive operators share a carriage return, so the search moves on by one character;
        // skipping the whole match would miss every second one of "\rb\rb\r".
        for (size_t at = text.find("\rb\r"); at != std::string::npos;
             at = text.find("\rb\r", at + 1))
            ++filled;
        for (size_t at = text.find("\rS\r"); at != std::string::npos;
             at = text.find("\rS\r", at + 1))
            ++strokes;
        EXPECT_EQ(filled, 2u) << "the two arrowheads, outlined and filled\n"
                              << text.substr(text.find("%%EndSetup"));
        // One for the line, two for the witness lines and one for the dimension line make four.
        // More are accepted, as a dimension line may be written in several pieces.
        EXPECT_GE(strokes, 4u) << "the line, the witness lines and the dimension line";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, LargeDrawingsFitTheirFormatsAndEmptyFilesSaySo) {
    script.waitForSteps = true;
    const std::string cgm = root + "docs/large.cgm", ai = root + "docs/large.ai",
                      bodiless = root + "docs/bodiless.ai";
    double width = 0, height = 0;
    long before = 0;
    Step([&] {
        // At 2000 units long and 10 high, the line is far too wide for 16-bit coordinates at the
        // window's scale.
        Line(Pt3D(0, 0, 0), Pt3D(2000, 10, 0));
        // It starts like a PostScript file and has path operators, but none of the setup and page
        // sections of an Illustrator file, so the import must refuse it with a message.
        std::ofstream(bodiless) << "%!PS-Adobe-3.0\n100 200 m\n172 200 L\nS\n";
    });
    Exchange(false, "*.CGM", cgm);
    Exchange(false, "*.AI", ai);
    Step([&] {
        const double s = 72.0 / float(SYS_GetScreenDPI());
        double x0, y0, z0, x1, y1, z1;
        ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        // The size in points, rounded up so that the whole drawing lies inside the box. With a
        // scale of 96 and s of 0.75, extents of 2000 by 10 give 144000 by 720.
        width = std::ceil(curDrawView->xScale * s * (x1 - x0));
        height = std::ceil(curDrawView->yScale * s * (y1 - y0));
        // Makes sure that the case is a real one: if the drawing fitted without scaling, the
        // checks below would prove nothing.
        ASSERT_GT(curDrawView->xScale * 1.2 * (x1 - x0), 32767) << "beyond the 16-bit range";
        std::vector<CgmElement> list;
        ASSERT_TRUE(CGM_Decode(ReadFile(cgm), &list));
        int extentX = 0;
        for (const CgmElement& e : list) {
            // I16 takes an offset in bytes: two corners of 16-bit numbers put the second x at byte
            // 4. The same holds for the two points of the polyline below.
            if (CGM_Name(e) == "VDC EXTENT") extentX = e.I16(4);
            if (CGM_Name(e) == "POLYLINE") {
                // A coordinate that overflowed would wrap, as 40000 does to -25536, and the end
                // would then lie left of the start.
                EXPECT_GE(e.I16(4), e.I16(0)) << "the line runs left to right, unwrapped";
                EXPECT_LE(e.I16(4), extentX);
                EXPECT_GT(e.I16(4), extentX / 2);
            }
        }
        // The upper limit is 32767, so this also rules out a drawing scaled down much further than
        // needed.
        EXPECT_GT(extentX, 30000) << "scaled down to fit, not wrapped";
        char box[96];
        std::snprintf(box, sizeof box, "%%%%BoundingBox: 0 0 %d %d\r", int(width), int(height));
        EXPECT_NE(ReadFile(ai).find(box), std::string::npos) << "the drawing's own box " << box;
        // Counted just before the import that must fail, so an equal count afterwards means that
        // nothing came in.
        before = Live();
    });
    Exchange(true, "*.AI", bodiless);
    Step([&] {
        EXPECT_EQ(Live(), before) << "nothing read";
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find("bodiless.ai\" holds no Illustrator drawing"),
                  std::string::npos)
            << boxes.back().text;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VectorApp, FailedWritesSayWhichFileAndKeepTheOldOne) {
    script.waitForSteps = true;
    const char* const tags[3] = {"*.EPS", "*.CGM", "*.AI"};
    const std::string old = root + "docs/kept";
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        for (int i = 0; i < 3; ++i)
            std::ofstream(old + std::to_string(i)) << "old";
        // The probe refuses the write, which makes an export to a good path fail. It is set in the
        // first step and so covers all the exports queued below.
        FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    });
    // First the three paths that already hold a file, then three in a folder that does not exist.
    // The order matters, because the message boxes are matched to the exports by position.
    for (int i = 0; i < 3; ++i)
        Exchange(false, tags[i], old + std::to_string(i));
    for (int i = 0; i < 3; ++i)
        Exchange(false, tags[i], root + "docs/no/such/folder/x");
    Step([&] {
        // The probe outlives the test, so it is removed before the first check that could end this
        // step.
        FILE_ReplacingWriteProbe() = nullptr;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReadFile(old + std::to_string(i)), "old") << tags[i];
        // One box for each failed export: 0 to 2 belong to the existing files and 3 to 5 to the
        // absent folder, which is why the loop reads i and i + 3.
        ASSERT_EQ(boxes.size(), 6u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(boxes[size_t(i)].text.find(old + std::to_string(i)), std::string::npos)
                << boxes[size_t(i)].text;
            EXPECT_NE(boxes[size_t(i) + 3].text.find("no/such/folder/x"), std::string::npos);
        }
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
