// View > Surface Analysis > Curvature and Draft Angle in the running application: the dialog
// opens beside the drawing on the selected bodies, colours them by the modeler's curvatures,
// recolours at once for a typed range and repaints at the next timer check, marks a band black,
// and keeps its range in the window and the drawing file. The dialog's look is compared with
// tests/golden/curvature_dialog.png (QM_UPDATE_GOLDEN=1 rewrites it: look at it, then commit).
// The curvature settings redraw the combs, and the blend tool's options dialog sets the tangent
// chain of the next picked edge.
#include "app/tests/dialog_typing.h"
#include "app/tests/running_app.h"
#include "app/tests/solidtools_app.h"
#include "foundation/toolstore/families.h"

#include "display/views/falsecolor.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "interaction/dialogs/curvatureoptsdlg.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "interaction/dialogs/zebradlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/curves/circle.h"
#include "model/entities/surfanal.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_curve_services.h"
#include "model/solids/blendsolid.h"
#include "model/solids/primitives.h"
#include "model/solids/sphere.h"
#include "model/surfaces/facelist.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/viewlist.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_timer.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/solidfilletuio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

template <class Dialog> Dialog* OpenDialog() {
    for (kvoDialog* d : DLGC_ActiveDialogs())
        if (auto* found = dynamic_cast<Dialog*>(d); found && found->IsManaged()) return found;
    return nullptr;
}

struct Vertices {
    long n = 0;
    DPt3D* points = nullptr;
    DPt3D* normals = nullptr;
};

Vertices Of(EntData* e) {
    Vertices v;
    FacetStruct* f = nullptr;
    long nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, &f, &v.n, &nf, &nn, &v.points, &v.normals, 2);
    return v;
}

// How many of the body's vertices carry that colour.
long Coloured(SolidClass* s, RGB8 colour, bool draft = false) {
    const RGB8* c = draft ? s->data.Analysis.m_draftColors : s->data.Analysis.m_curvatureColors;
    long n = 0;
    for (long i = 0; c && i < s->data.Analysis.m_count; ++i)
        n += c[i] == colour;
    return n;
}

// For each of the body's vertices (in its facet list's order), whether it is a corner of a face
// lying in one height: the flat ends of an upright cylinder.
std::vector<bool> OnFlatFaces(SolidClass* s) {
    std::vector<bool> flat;
    FaceListClass* list = s->GetFaceList();
    for (long f = 0; list && f < list->NumFaces(); ++f) {
        const PerFaceInfo* face = list->FaceAt(f);
        if (!face) continue;
        bool level = true;
        for (const DPt3D& v : face->verts)
            level = level && std::fabs(v.z - face->verts.front().z) < 1e-5;
        flat.insert(flat.end(), face->verts.size(), level);
    }
    return flat;
}

// The polylines the display primitives draw, in window pixels or model points alike.
class PolylineRecorder : public DspOutput {
public:
    void MoveTo(short, short) override { lines.push_back(1); }
    void LineTo(short, short) override {
        if (lines.empty()) lines.push_back(1);
        ++lines.back();
    }
    void Poly(short, const short*, const short*, short) override {}
    void Triangle(RGB8 const&, short, short, short, short, short, short) override {}
    void Oval(short, short, short, short, short) override {}
    void ShowPoint(short, short) override {}
    void HilitePoint(short, short, short) override {}
    void Colour(RGB8 const&) override {}
    void ColourIndex(short) override {}
    void Line3D(const Pt3D*, long count) override { lines.push_back(count); }
    void Point3D(short, Pt3D const&) override {}
    // Combs drawn: a run of n teeth (two points each) closed by the line through their n tips.
    std::vector<long> Combs() const {
        std::vector<long> combs;
        long teeth = 0;
        for (long n : lines) {
            if (n == 2) {
                ++teeth;
                continue;
            }
            if (teeth > 2 && n == teeth) combs.push_back(n);
            teeth = 0;
        }
        return combs;
    }
    std::vector<long> lines; // the points of each polyline
};

class AnalysisApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        RenderOptions = RenderClass{};
    }
    void TearDown() override {
        SYS_UseSystemClock();
        RunningApp::TearDown();
    }
    void Scene(std::vector<SolidClass*> const& bodies) {
        ASSERT_EQ(globals->m_has3D, 1);
        for (SolidClass* s : bodies) {
            ASSERT_EQ(s->Regen(), 1);
            s->m_flags.selected = 1;
            thelist->Insert(s);
        }
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-12, -8, -4), Pt3D(12, 8, 6));
        RenderOptions.staticMode = RenderOptions.renderMode = 4;
        // The timer checks come when the test moves the clock.
        SYS_UseManualClock(SYS_Timer(nullptr));
    }
    // A click at a client point of a dialog.
    void ClickIn(kvoDialog& d, short x, short y, unsigned short mods = 0) {
        kvoPoint p(x, y);
        d.ClientToScreen(p);
        script.PostMove(p.x, p.y, mods);
        script.PostMouseDown(p.x, p.y, mods);
        script.PostMouseUp(p.x, p.y, mods);
    }
    // The close box, as the dialog window reports it.
    void ClickCloseBox(kvoDialog& d) {
        kvoEventDlg close(259);
        close.m_fromSysObj = d.GetSysObj();
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, close);
        // The command's wait ends with the next event.
        script.PostMove(5, 300);
    }
    std::vector<uint32_t> DialogShot(kvoDialog& d, int* w, int* h) {
        std::vector<uint32_t> screen, out;
        int sw = 0, sh = 0;
        const std::string path = root + "dialog.png";
        WindowRef win = SYS_GetDialogPort(d.GetSysObj());
        if (!win || !SYS_WriteScreenshot(path.c_str()) ||
            !SYS_ReadPNG(path.c_str(), &screen, &sw, &sh))
            return out;
        *w = win->content.right - win->content.left;
        *h = win->content.bottom - win->content.top;
        for (int y = win->content.top; y < win->content.bottom; ++y)
            for (int x = win->content.left; x < win->content.right; ++x)
                out.push_back(x >= 0 && y >= 0 && x < sw && y < sh
                                  ? screen[size_t(y) * size_t(sw) + size_t(x)] | 0xFF000000u
                                  : 0u);
        return out;
    }
};

TEST_F(AnalysisApp, TheCurvaturePlotColoursRecoloursMarksAndKeepsItsRange) {
    auto* sphere = new SphereClass(Pt3D(-6, 0, 0), 2.0);
    auto* cylinder = new CylinderClass(Pt3D(5, 0, -3), 4.0, 4.0, 6.0);
    long repaints = 0;
    Step([&] { Scene({sphere, cylinder}); });
    Step([] { menuBar->Action(204u * 256 + 6); });
    Step([&] {
        auto* d = OpenDialog<kvoCrvPlotSettingsDlgC>();
        ASSERT_NE(d, nullptr) << "the dialog beside the drawing";
        // At the right edge of the drawing window, centred on it.
        kvoRect bounds, window;
        d->GetBounds(bounds, 0);
        WindowRef drawing = SYS_WindowOfId(CurrentId());
        ASSERT_NE(drawing, nullptr);
        EXPECT_GE(bounds.right, drawing->content.right - 2);
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0,
                    (drawing->content.top + drawing->content.bottom) / 2.0, 40);
        // The modeler's curvatures, kept per vertex: the sphere's 1/2 and 1/2.
        const double* k = sphere->data.Analysis.m_curvatures;
        ASSERT_NE(k, nullptr);
        for (long i = 0; i < sphere->data.Analysis.m_count; ++i) {
            ASSERT_NEAR(std::fabs(k[2 * i]), 0.5, 1e-9) << i;
            ASSERT_NEAR(std::fabs(k[2 * i + 1]), 0.5, 1e-9) << i;
        }
        // The cylinder's side 1/4 and 0, its flat ends 0 and 0 up to their rims.
        const double* kc = cylinder->data.Analysis.m_curvatures;
        ASSERT_NE(kc, nullptr);
        const std::vector<bool> flat = OnFlatFaces(cylinder);
        ASSERT_EQ(long(flat.size()), cylinder->data.Analysis.m_count);
        for (long i = 0; i < cylinder->data.Analysis.m_count; ++i) {
            const double a = std::fabs(kc[2 * i]), b = std::fabs(kc[2 * i + 1]);
            ASSERT_NEAR(std::max(a, b), flat[size_t(i)] ? 0.0 : 0.25, 1e-9) << i;
            ASSERT_NEAR(std::min(a, b), 0.0, 1e-9) << i;
        }
        EXPECT_EQ(d->Kind(), 0) << "Gaussian";
        EXPECT_NEAR(d->ShownMax(), 0.25, 1e-9);
        EXPECT_NEAR(d->ShownMin(), 0.0, 1e-9);
        EXPECT_EQ(sphere->data.Analysis.m_curvaturePlot, 1);
        const long ns = Of(sphere).n, nc = Of(cylinder).n;
        ASSERT_GT(ns, 0);
        ASSERT_GT(nc, 0);
        EXPECT_EQ(Coloured(sphere, d->ColorTable().back()), ns);
        EXPECT_EQ(Coloured(cylinder, d->ColorTable().front()), nc);
        int w = 0, h = 0;
        const std::vector<uint32_t> shot = DialogShot(*d, &w, &h);
        ASSERT_FALSE(shot.empty());
        ExpectGoldenImage(shot, w, h, "curvature_dialog.png");
        // A typed maximum recolours at once; the views wait for the next check.
        repaints = curview->RepaintCount();
        TypeInto(*d, kvoFalseColorDlgC::kMaxEdit, "0.5");
        EXPECT_EQ(Coloured(sphere, d->ColorTable()[82]), ns);
        EXPECT_EQ(d->RepaintPending(), 1);
        EXPECT_EQ(curview->RepaintCount(), repaints);
        SYS_AdvanceManualClock(61);
    });
    Step([&] {
        auto* d = OpenDialog<kvoCrvPlotSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->RepaintPending(), 0);
        EXPECT_GT(curview->RepaintCount(), repaints) << "repainted by the timer's check";
        // A click on the sphere's band turns its vertices black.
        const kvoRect bar = d->BarRect();
        ClickIn(*d, short(bar.left + 2), short(bar.bottom - 82));
    });
    Step([&] {
        auto* d = OpenDialog<kvoCrvPlotSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->MarkedBand(), 82);
        EXPECT_EQ(Coloured(sphere, RGB8(0, 0, 0)), Of(sphere).n);
        ClickCloseBox(*d);
    });
    Step([&] {
        EXPECT_EQ(OpenDialog<kvoCrvPlotSettingsDlgC>(), nullptr) << "the close box ends it";
        EXPECT_EQ(globals->m_menuId, 100) << "the select tool follows";
        DrawingSettings* s = WINDOW_CurrentSettings();
        ASSERT_NE(s, nullptr);
        EXPECT_DOUBLE_EQ(s->surfAnal.maximum[0], 0.5);
        EXPECT_NEAR(s->surfAnal.minimum[0], 0.0, 1e-9);
        s->surfAnal.setMinMax(3, -2, 3);
        s->surfAnal.setMinMax(4, -7, 8);
        s->surfAnal.SetCurvatureKind(3);
    });
    // Saved and reopened in both forms: the ranges and the kind come back.
    for (char mode : {char(2), char(1)}) {
        Step([this, mode] {
            const DrawingSettings kept = *WINDOW_CurrentSettings();
            SaveAndReopen(root + (mode == 2 ? "analysis.qm" : "analysis.txt"), mode);
            DrawingSettings* back = WINDOW_CurrentSettings();
            ASSERT_NE(back, nullptr);
            // The window's record holds ranges 0, 1, 2 and 4; the second principal curvature's
            // range is found again from the bodies.
            for (int k = 0; k < 5; ++k) {
                const bool held = k != 3;
                EXPECT_EQ(back->surfAnal.minimum[k], held ? kept.surfAnal.minimum[k] : 1e12)
                    << int(mode) << k;
                EXPECT_EQ(back->surfAnal.maximum[k], held ? kept.surfAnal.maximum[k] : -1e12)
                    << int(mode) << k;
            }
            EXPECT_EQ(back->surfAnal.curvatureKind, 3);
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// The mean curvature of a cylinder standing on its end: the side's 1/8 (its sign the surface's)
// at one end of the plot's range and the two flat ends, rims and all, in the colour of none at
// the other.
TEST_F(AnalysisApp, TheMeanCurvaturePlotPaintsACylindersEndsInTheColourOfNone) {
    auto* cylinder = new CylinderClass(Pt3D(0, 0, -3), 4.0, 4.0, 6.0);
    Step([&] {
        Scene({cylinder});
        WINDOW_CurrentSettings()->surfAnal.SetCurvatureKind(kMean);
    });
    Step([] { menuBar->Action(204u * 256 + 6); });
    Step([&] {
        auto* d = OpenDialog<kvoCrvPlotSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->Kind(), kMean);
        // Zero is one end of the range, the side's curvature the other.
        const bool noneAtTop = std::fabs(d->ShownMax()) < 1e-9;
        EXPECT_NEAR(std::fabs(noneAtTop ? d->ShownMin() : d->ShownMax()), 0.125, 1e-9);
        EXPECT_NEAR(noneAtTop ? d->ShownMax() : d->ShownMin(), 0.0, 1e-9);
        const RGB8 none = noneAtTop ? d->ColorTable().back() : d->ColorTable().front();
        const RGB8 side = noneAtTop ? d->ColorTable().front() : d->ColorTable().back();
        const std::vector<bool> flat = OnFlatFaces(cylinder);
        const RGB8* colours = cylinder->data.Analysis.m_curvatureColors;
        ASSERT_NE(colours, nullptr);
        ASSERT_EQ(long(flat.size()), cylinder->data.Analysis.m_count);
        long ends = 0;
        for (size_t i = 0; i < flat.size(); ++i) {
            SCOPED_TRACE(i);
            const RGB8 want = flat[i] ? none : side;
            EXPECT_EQ(colours[i], want);
            ends += flat[i] ? 1 : 0;
            if (colours[i] != want) break; // one is enough
        }
        EXPECT_GT(ends, 0);
        ClickCloseBox(*d);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AnalysisApp, TheDraftAngleOfABlockIsNinetyOnTopNoneOnTheSidesAndMinusNinetyBelow) {
    auto* block = new BlockClass(Pt3D(-2, -2, 0), 4, 4, 4);
    Step([&] { Scene({block}); });
    Step([] { menuBar->Action(204u * 256 + 7); });
    Step([&] {
        auto* d = OpenDialog<kvoDraftAnglePlotSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        // Without a stored range -1 to 1 degrees; the table runs red at index 0.
        EXPECT_DOUBLE_EQ(d->ShownMin(), -1.0);
        EXPECT_DOUBLE_EQ(d->ShownMax(), 1.0);
        const Vertices v = Of(block);
        ASSERT_GT(v.n, 0);
        ASSERT_NE(v.normals, nullptr);
        const RGB8* c = block->data.Analysis.m_draftColors;
        ASSERT_NE(c, nullptr);
        const int last = d->Bands() - 1;
        long top = 0, side = 0, bottom = 0;
        for (long j = 0; j < v.n; ++j) {
            SCOPED_TRACE(j);
            const double nz = v.normals[j].z;
            if (nz > 0.99) {
                EXPECT_EQ(c[j], d->ColorTable()[size_t(last)]) << "90 degrees";
                ++top;
            } else if (nz < -0.99) {
                EXPECT_EQ(c[j], d->ColorTable()[0]) << "-90 degrees";
                ++bottom;
            } else {
                EXPECT_EQ(c[j], d->ColorTable()[size_t(last / 2)]) << "0 degrees";
                ++side;
            }
        }
        EXPECT_GT(top, 0);
        EXPECT_GT(side, 0);
        EXPECT_GT(bottom, 0);
        ClickCloseBox(*d);
    });
    Step([] {
        EXPECT_EQ(OpenDialog<kvoDraftAnglePlotSettingsDlgC>(), nullptr);
        EXPECT_DOUBLE_EQ(WINDOW_CurrentSettings()->surfAnal.maximum[4], 1.0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Each row of the analysis sub-menu, in the View menu and in the Verify menu, names what its item
// runs: 8 the environment map's settings, 6 the curvature plot, 7 the draft angle, 5 the
// normals, 1 the zebra stripes.
TEST_F(AnalysisApp, TheAnalysisRowsNameWhatTheyRun) {
    struct Case {
        unsigned item;
        const char* names;
    };
    const Case cases[] = {
        {8, "Environment Map"}, {6, "Curvature"}, {7, "Draft Angle"}, {5, "Normals"}, {1, "Zebra"}};
    Step([&] {
        for (unsigned holder : {132u, 137u}) {
            SCOPED_TRACE(holder);
            kvoMenu* menu = menuBar->Menu()->FindMenu(holder);
            ASSERT_NE(menu, nullptr);
            kvoMenu* analysis = menu->FindMenu(204);
            ASSERT_NE(analysis, nullptr);
            ASSERT_EQ(analysis->CountItems(), int(std::size(cases)));
            for (int i = 1; i <= analysis->CountItems(); ++i) {
                const Case& c = cases[i - 1];
                SCOPED_TRACE(c.names);
                kvoMenuItem* row = analysis->ItemAt(i);
                EXPECT_EQ(row->Cmd(), 204u * 256 + c.item);
                const std::string label = row->Label() ? row->Label() : "";
                EXPECT_NE(label.find(c.names), std::string::npos) << label;
            }
        }
    });
    EXPECT_EQ(Run(), 0);
}

// With nothing selected the curvature and draft-angle plots colour every body in view, and
// Recalculate and Recalculate All colour them again: a sphere at the top of the curvature range
// and a block at its bottom; the block's top at one end of the draft-angle bar.
TEST_F(AnalysisApp, WithNothingSelectedThePlotsColourEveryBody) {
    auto* sphere = new SphereClass(Pt3D(-6, 0, 0), 2.0);
    auto* block = new BlockClass(Pt3D(3, -2, -2), 4, 4, 4);
    Step([&] {
        Scene({sphere, block});
        sphere->m_flags.selected = block->m_flags.selected = 0;
    });
    for (unsigned kind : {6u, 7u}) {
        const bool draft = kind == 7;
        Step([kind] { menuBar->Action(204u * 256 + kind); });
        for (unsigned button :
             {0u, unsigned(kvoFalseColorDlgC::kRecalc), unsigned(kvoFalseColorDlgC::kRecalcAll)}) {
            Step([&, draft, button] {
                SCOPED_TRACE(std::to_string(int(draft)) + " " + std::to_string(button));
                kvoFalseColorDlgC* d =
                    draft ? static_cast<kvoFalseColorDlgC*>(
                                OpenDialog<kvoDraftAnglePlotSettingsDlgC>())
                          : static_cast<kvoFalseColorDlgC*>(OpenDialog<kvoCrvPlotSettingsDlgC>());
                ASSERT_NE(d, nullptr);
                if (button) {
                    // The colours go first, so that the button is seen to make them again.
                    sphere->data.Analysis.cleanUp();
                    block->data.Analysis.cleanUp();
                    kvoEventPushBtn click(0x500);
                    kvoDialog::SysDispatchEvent(d, button, click);
                }
                const long ns = Of(sphere).n, nb = Of(block).n;
                ASSERT_GT(ns, 0);
                ASSERT_GT(nb, 0);
                if (draft) {
                    // Every vertex takes an end or the middle of the bar, the top's end among them.
                    const auto& table = d->ColorTable();
                    EXPECT_EQ(Coloured(block, table.front(), true) +
                                  Coloured(block, table[(table.size() - 1) / 2], true) +
                                  Coloured(block, table.back(), true),
                              nb);
                    EXPECT_GT(Coloured(block, table.back(), true), 0);
                    EXPECT_GT(Coloured(sphere, table.back(), true), 0);
                } else {
                    EXPECT_EQ(Coloured(sphere, d->ColorTable().back()), ns);
                    EXPECT_EQ(Coloured(block, d->ColorTable().front()), nb);
                }
            });
        }
        Step([this, draft] {
            kvoDialog* d =
                draft ? static_cast<kvoDialog*>(OpenDialog<kvoDraftAnglePlotSettingsDlgC>())
                      : static_cast<kvoDialog*>(OpenDialog<kvoCrvPlotSettingsDlgC>());
            ASSERT_NE(d, nullptr);
            ClickCloseBox(*d);
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// One analysis after another from the menu, nothing selected: the normals' stripes give way to
// the zebra stripes and their settings, and the end of the stripes repaints the drawing shaded.
TEST_F(AnalysisApp, TheZebraStripesFollowTheNormalsAndTheirEndRepaintsTheShading) {
    auto* block = new BlockClass(Pt3D(-2, -2, -2), 4, 4, 4);
    long repaints = 0;
    Step([&] {
        Scene({block});
        block->m_flags.selected = 0;
    });
    Step([] { menuBar->Action(204u * 256 + 5); });
    Step([] {
        kvoZebraSettingsDlgC* d = OpenDialog<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(RenderOptions.staticMode, 34);
        menuBar->Action(204u * 256 + 1);
    });
    Step([&] {
        kvoZebraSettingsDlgC* d = OpenDialog<kvoZebraSettingsDlgC>();
        ASSERT_NE(d, nullptr) << "the zebra's settings";
        char title[64] = {};
        d->GetText(title, sizeof title);
        EXPECT_STREQ(title, SS_Text(3553).c_str());
        EXPECT_EQ(RenderOptions.staticMode, 33);
        repaints = curview->RepaintCount();
        ClickCloseBox(*d);
    });
    Step([&] {
        EXPECT_EQ(OpenDialog<kvoZebraSettingsDlgC>(), nullptr);
        EXPECT_EQ(RenderOptions.staticMode, 4);
        EXPECT_GT(curview->RepaintCount(), repaints) << "painted shaded again";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The drawing the surface analysis journeys open: a ball of radius 1, a block 2 x 2 x 2 and an
// upright cylinder of radius 1 side by side, kept in the source tree in the binary form
// (QM_UPDATE_GOLDEN writes it anew); the kept file must open with them.
TEST_F(AnalysisApp, TheJourneysDrawingOpensWithItsThreeBodies) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/analysis.vq3";
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            EntData* made[3] = {new SphereClass(Pt3D(-3.5, 0, 1), 1.0),
                                new BlockClass(Pt3D(0, 0, 0), 2, 2, 2),
                                new CylinderClass(Pt3D(3.5, 0, 0), 1.0, 1.0, 2.0)};
            for (EntData* e : made) {
                thelist->Insert(e);
                ASSERT_EQ(e->Regen(), 1);
            }
            VIEW_SetCurview(1, 7, nullptr);
            ENTLIST_UpdateWindowExtents(1);
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        long solids = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            solids +=
                el->Data() && !el->Data()->m_flags.deleted && el->Data()->m_flags.type == ENT_SOLID;
        EXPECT_EQ(solids, 3);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Verify > Curvature Settings: OK stays off for 9 evaluations, then 100 and a scale of 2 are
// kept by a click on OK, which redraws the comb of a selected circle with 100 teeth.
TEST_F(AnalysisApp, CurvatureSettingsKeepTheCombsEvaluationsAndScale) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.0, 0, 360);
    PolylineRecorder drawn;
    DspOutput* output = nullptr;
    Step([&] {
        ASSERT_EQ(circle->Regen(), 1) << "with its modeler edge";
        thelist->Insert(circle);
        circle->m_flags.selected = 1;
        VIEW_SetCurview(1, 1, nullptr);
        curDrawView->UpdateExtents(Pt3D(-6, -6, -1), Pt3D(6, 6, 1));
        // Verify > Curvature shows its comb, of the 40 teeth the settings start with.
        output = DSP_SetOutput(&drawn);
        menuBar->Action(137u * 256 + 13);
        DSP_SetOutput(output);
    });
    Step([&] {
        ASSERT_NE(circle->m_flags.displayBits & ENT_SHOW_CURVATURE, 0);
        ASSERT_DOUBLE_EQ(globals->m_curvatureSamples, 40);
        EXPECT_EQ(drawn.Combs(), std::vector<long>{40});
        drawn.lines.clear();
        menuBar->Action(137u * 256 + 14);
    });
    Step([&] {
        auto* d = OpenDialog<kvoCurvatureOptsDlgC>();
        ASSERT_NE(d, nullptr) << "the modal dialog";
        auto enabled = [d](unsigned id) {
            const ControlClass* c = SYS_ControlRecord(d->FindCtl(id)->GetSysObj());
            return c && c->nativeActive;
        };
        for (const char* bad : {"9", "4001"}) {
            TypeInto(*d, kvoCurvatureOptsDlgC::kEvaluations, bad);
            EXPECT_FALSE(enabled(kvoIdOK)) << bad;
        }
        TypeInto(*d, kvoCurvatureOptsDlgC::kEvaluations, "100");
        TypeInto(*d, kvoCurvatureOptsDlgC::kScale, "2");
        EXPECT_TRUE(enabled(kvoIdOK));
        kvoRect ok;
        ASSERT_TRUE(d->GetControlBounds(kvoIdOK, ok));
        kvoPoint p(short((ok.left + ok.right) / 2), short((ok.top + ok.bottom) / 2));
        d->ClientToScreen(p);
        // The last repaint was a drag's; OK redraws the view as it is at rest.
        RenderOptions.staticMode = 1;
        RenderOptions.renderMode = 3;
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
        output = DSP_SetOutput(&drawn);
    });
    Step([&] {
        DSP_SetOutput(output);
        EXPECT_EQ(OpenDialog<kvoCurvatureOptsDlgC>(), nullptr) << "OK closes it";
        EXPECT_EQ(RenderOptions.renderMode, 16) << "the static mode, with the status line";
        EXPECT_DOUBLE_EQ(globals->m_curvatureSamples, 100);
        EXPECT_DOUBLE_EQ(globals->m_curvatureScale, 2);
        const std::vector<long> combs = drawn.Combs();
        ASSERT_FALSE(combs.empty()) << "OK redraws the view";
        for (long teeth : combs)
            EXPECT_EQ(teeth, 100);
        circle->m_flags.selected = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The fixed-width blend tool's Option tap opens Advanced Blend Options with the tool's tangent
// chain ticked; unticked and OK, the next picked edge is blended without its tangent chain. The
// dialog opened again shows what OK kept, and Cancel after ticking it keeps that.
class BlendOptionsApp : public SolidToolsApp {
protected:
    void TearDown() override {
        STORE_Families().solids.gVarFilletType = 0;
        STORE_Families().solids.gGetTangents = 1;
        SolidToolsApp::TearDown();
    }
    static kvoAdvBlendOptsDlgC* Options() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* o = dynamic_cast<kvoAdvBlendOptsDlgC*>(d); o && o->IsManaged()) return o;
        return nullptr;
    }
    static short Ticked(kvoDialog& d, unsigned id) {
        auto* box = dynamic_cast<kvoCheckBtnControl*>(d.FindCtl(id));
        return box ? box->IsChecked() : -1;
    }
    void Press(kvoDialog& d, unsigned id) {
        kvoRect r;
        ASSERT_TRUE(d.GetControlBounds(id, r)) << id;
        kvoPoint p(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
        d.ClientToScreen(p);
        script.PostMove(p.x, p.y);
        script.PostMouseDown(p.x, p.y);
        script.PostMouseUp(p.x, p.y);
    }
};

TEST_F(BlendOptionsApp, TangentChainUntickedAndOkLeavesTheNextEdgeWithoutItsChain) {
    ASSERT_FALSE(DLG_AdvBlendOptsResponderSlot()) << "the dialog itself runs";
    SolidClass* block = nullptr;
    Pt3D lo, hi;
    Step([] { STORE_Families().solids.gVarFilletType = 3; });
    BlockFromTheTool();
    Step([&] {
        const std::vector<SolidClass*> blocks = Live(120);
        ASSERT_EQ(blocks.size(), 1u);
        block = blocks[0];
        ASSERT_EQ(block->CheckDisplayStatus(), 1);
        lo = Pt3D(1e30, 1e30, 1e30);
        hi = Pt3D(-1e30, -1e30, -1e30);
        for (SolidEdgeCurve const& c : block->data.EdgeCurves)
            for (double t : {0.0, 1.0}) {
                Pt3D p, tangent;
                ASSERT_EQ(GEI_CurveEvalPoint(c.curve, t, &p, &tangent), 1);
                lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(lo - Pt3D(2, 2, 2), hi + Pt3D(2, 2, 2));
        ENTLIST_UpdateWindowExtents(1);
    });
    Choose(features_popup, 2, 0);
    Step([] {
        EXPECT_EQ(STORE_Families().solids.gGetTangents, 1)
            << "the tool starts with the tangent chain";
    });
    OptionTap();
    Step([this] {
        kvoAdvBlendOptsDlgC* d = Options();
        ASSERT_NE(d, nullptr) << "the Option tap opened the dialog";
        EXPECT_EQ(d->Kind(), 0) << "the fillet tools' form";
        EXPECT_EQ(Ticked(*d, kvoAdvBlendOptsDlgC::kTangents), 1);
        Press(*d, kvoAdvBlendOptsDlgC::kTangents);
        Press(*d, kvoIdOK);
    });
    Step([this] {
        EXPECT_EQ(Options(), nullptr) << "OK closed it";
        EXPECT_EQ(STORE_Families().solids.gGetTangents, 0);
    });
    // The vertical edge nearest the eye, a quarter up.
    ClickAt({{[&] { return Pt3D(hi.x, lo.y, lo.z + (hi.z - lo.z) / 4); }}});
    Step([&] {
        const std::vector<SolidClass*> made = Live(235);
        ASSERT_EQ(made.size(), 1u) << "the pick made a blend";
        SolidClass* blend = made[0];
        ASSERT_EQ(blend->MiscCount(), 1) << "the picked edge alone";
        short chain = -1;
        ASSERT_EQ(BlendSolidClass::GetEdgeProperties(*blend, blend->MiscAt(0)->Id, nullptr, nullptr,
                                                     nullptr, &chain),
                  1);
        EXPECT_EQ(chain, 0) << "without its tangent chain";
    });
    OptionTap();
    Step([this] {
        kvoAdvBlendOptsDlgC* d = Options();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Ticked(*d, kvoAdvBlendOptsDlgC::kTangents), 0) << "as OK kept it";
        Press(*d, kvoAdvBlendOptsDlgC::kTangents);
    });
    Step([this] {
        kvoAdvBlendOptsDlgC* d = Options();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Ticked(*d, kvoAdvBlendOptsDlgC::kTangents), 1) << "ticked again";
        Press(*d, kvoIdCancel);
    });
    Step([this] {
        EXPECT_EQ(Options(), nullptr) << "Cancel closed it";
        EXPECT_EQ(STORE_Families().solids.gGetTangents, 0) << "Cancel kept the settings";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
