// The profile tools in the running application: four lines drawn with the line tool, extruded
// from the Profiles palette with a length typed into the quick bar, undone, redone, and the
// solid with its profile read back from text and binary drawings; a text picked as the profile,
// and a typed "O8" extruded into one solid with its counters as holes.
#include "app/tests/solidtools_app.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/strings/istring.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/menuids.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/spline.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_planar_faces.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"
#include "tools/annotations/texttools.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidextrudeuio.h"
#include "tools/solids/solidprofile_select.h"
#include "tools/solids/solidprofiletools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/modeler_leaks.h"

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& sizes = STORE_Families().solids;
} // namespace

namespace {

class ProfileToolsApp : public SolidToolsApp {
protected:
    // A press at a local pixel of the drawing window, the drag through the way points and the
    // release at the last: local to the current port, or to the window given (a palette
    // clicked last is the port then).
    void DragLocal(std::vector<std::pair<short, short>> way, short window = -1) {
        short l = 0, t = 0, r = 0, b = 0;
        if (window >= 0) SYS_getwininfo(window, &l, &t, &r, &b, 0);
        for (auto& [x, y] : way)
            if (window >= 0)
                x = short(x + l), y = short(y + t);
            else
                SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(way.front().first, way.front().second);
        script.PostMouseDown(way.front().first, way.front().second);
        for (auto const& [x, y] : way)
            script.PostMove(x, y);
        script.PostMouseUp(way.back().first, way.back().second);
    }
    void ClickModel(Pt3D const& p) {
        short x = 0, y = 0;
        curview->ModToWin(p, &x, &y);
        DragLocal({{x, y}});
    }
    void Key(unsigned char ch, unsigned char code, unsigned short mods) {
        script.PostKeyDown(ch, code, mods);
        script.PostKeyUp(ch, code, mods);
    }
    // A Command shortcut, then Command let go: held on, it would start a mouse stroke that
    // takes the next click.
    void CommandKey(unsigned char ch, unsigned char code) {
        Key(ch, code, kModCmd);
        script.PostMove(script.Mouse().h, script.Mouse().v, 0);
    }
    static std::vector<EntData*> Live(EntType type, short subtype = -1) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type &&
                                        (subtype < 0 || d->m_flags.subtype == subtype))
                out.push_back(d);
        return out;
    }
    // The extrusion, its hidden profile and the profile's four source links.
    static void ExpectExtrusion(const char* when) {
        SCOPED_TRACE(when);
        const std::vector<EntData*> solids = Live(ENT_SOLID, 4);
        ASSERT_EQ(solids.size(), 1u);
        auto* s = static_cast<SolidClass*>(solids[0]);
        if (!s->data.Body) {
            EXPECT_EQ(s->Regen(), 1);
        }
        EXPECT_NEAR(Volume(s), 24, 1e-6);
        EntData* profile = nullptr;
        ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->m_flags.type, ENT_ASURF);
        EXPECT_EQ(profile->m_flags.subtype, 36);
        EXPECT_EQ(profile->m_flags.membership, 1) << "hidden";
        EXPECT_EQ(profile->m_flags.deleted, 0);
        EXPECT_EQ(LINK_CountLinks(profile, LINK_DIR_PARENT, LINK_PROFILE), 4);
    }
};

TEST_F(ProfileToolsApp, FourLinesExtrudedFromTheProfilesPaletteUndoRedoAndReopen) {
    const Pt3D corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    // The line tool, the grid pulling the clicks onto whole inches.
    Step([this] {
        SmartCursor->SetFilterOption(SNAP_GRID, 1, 0);
        SmartCursor->UpdateInternalMasks();
        STORE_Families().solids.LastExtrudeSelect = 2;
        script.PostMouseDown(2 + 17, short(76 + 1 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 1 * 24 + 12));
    });
    for (int i = 0; i < 4; ++i)
        Step([this, &corners, i] {
            ClickModel(corners[i]);
            ClickModel(corners[(i + 1) % 4]);
        });
    // Extrude: the Profiles palette's item 1, then the Solids palette's Profiles button.
    Step([] { ASSERT_EQ(Live(ENT_LINE).size(), 4u) << "four lines drawn"; });
    Choose(profiles_popup, 1, 1);
    // Entry 1 of the prompt bar's option field: its menu opens with the first entry under
    // the pointer.
    Step([this] {
        ASSERT_NE(Prompt, nullptr);
        ASSERT_EQ(Prompt->kind[0], kPromptOption);
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        const short x = short(l + Prompt->bounds[0][0] + 20), y = short(t + 20);
        script.PostMouseDown(x, y);
        script.PostMove(x, short(y + 3));
        script.PostMouseUp(x, short(y + 3));
    });
    // Length 4 typed into the quick bar's length field.
    Step([] { EXPECT_EQ(STORE_Families().solids.LastExtrudeSelect, 1); });
    TypeFields(3, {"4"});
    // The lines picked with a window around them.
    Step([this] {
        EXPECT_TRUE(Live(ENT_SOLID).empty()) << "nothing was selected to extrude at once";
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0, xm = 0, ym = 0;
        curview->ModToWin(Pt3D(-0.5, -0.5, 0), &x0, &y0);
        curview->ModToWin(Pt3D(1, 1.5, 0), &xm, &ym);
        curview->ModToWin(Pt3D(2.5, 3.5, 0), &x1, &y1);
        DragLocal({{x0, y0}, {xm, ym}, {x1, y1}});
    });
    Step([this] {
        ExpectExtrusion("made");
        EXPECT_EQ(TopUndo(), SS_Text(1031));
        Key('z', 6, kModCmd);
    });
    Step([this] {
        EXPECT_TRUE(Live(ENT_SOLID).empty()) << "Ctrl+Z removed the solid";
        EXPECT_TRUE(Live(ENT_ASURF).empty()) << "and its profile";
        EXPECT_EQ(Live(ENT_LINE).size(), 4u);
        Key('y', 16, kModCmd);
    });
    Step([this] {
        ExpectExtrusion("redone");
        Key(27, 53, 0);
    });
    Step([this] {
        for (auto [name, mode] :
             {std::pair<const char*, char>{"profile.asc", 1}, {"profile.vq3", 2}}) {
            const std::string path = root + "docs/" + name;
            SCOPED_TRACE(path);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            ExpectExtrusion(name);
            EXPECT_EQ(Live(ENT_LINE).size(), 4u);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProfileToolsApp, AFaceCopyProfileKeepsItsFaceAndSourceThroughBothFileForms) {
    Step([this] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        ASSERT_NE(block->data.Body, nullptr);
        thelist->Insert(block);
        ASSERT_TRUE(block->data.FaceIds && block->data.FaceIds->Qty() > 1);
        const long id = *static_cast<int32_t*>(block->data.FaceIds->Data(1));
        SelectInfoStruct r;
        ASSERT_TRUE(ENTSEL_NewRecord(&r));
        r.entity = block;
        r.kind = 6;
        r.pickIds[0] = static_cast<int32_t>(id);
        r.pickCount = 1;
        entsel_AddSelect(&r, 1, 0);
        ENTSEL_FreeRecord(&r);
        EntData* profile = nullptr;
        long faceId = 0;
        ASSERT_EQ(BuildProfile(&profile, &faceId, 0, 0), 1);
        ASSERT_EQ(faceId, id);
        gSelect->DeSelect(1);
        for (auto [name, mode] : {std::pair<const char*, char>{"face.asc", 1}, {"face.vq3", 2}}) {
            const std::string path = root + "docs/" + name;
            SCOPED_TRACE(path);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            const std::vector<EntData*> copies = Live(ENT_ASURF, 57);
            ASSERT_EQ(copies.size(), 1u);
            auto* copy = ASURF_Cast(copies[0]);
            EXPECT_EQ(copy->m_constructDoubles[0], double(id));
            EXPECT_EQ(copy->m_flags.membership, 1);
            EntData* source = nullptr;
            ASSERT_EQ(LINK_GetPLink(copy->m_links, LINK_COPY, 1, &source), 1);
            EXPECT_EQ(source, Live(ENT_SOLID)[0]);
            if (!GEI_GetEntity(copy)) {
                EXPECT_EQ(copy->Regen(), 1);
            }
            EXPECT_NE(GEI_GetEntity(copy), nullptr);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ProfileToolsApp, ATextPickedAfterExtrudeBecomesASolidOfItsOutline) {
    TextClass* text = nullptr;
    double area = 0;
    Step([&] {
        text = new TextClass(Pt3D(0, 0, 0));
        text->m_flags.SetSubType(2);
        std::strcpy(text->m_text, "IO");
        text->SetHeight(2.0f, 1);
        text->SetTextType(SYS_GetFontNumber("DejaVu Sans"));
        ASSERT_TRUE(text->IsTrueType()) << "DejaVu Sans is an outline font";
        ASSERT_EQ(thelist->Insert(text), 1);
        text->CalcExtents(17); // its box, for the pick, as a placed text has
        kvoList curves;
        ASSERT_GT(TEXT_ToCurveList(text, &curves, nullptr), 0);
        ASurfClass face;
        ASSERT_GT(GEI_CurveToFaces(&curves, &face), 0);
        ASSERT_EQ(GEI_SurfaceArea(&face, &area), 1);
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        // Extrude from the Profiles palette.
        POPUP_SetCurOption(profiles_popup->GetMenuID(), 1);
        POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
        short x = 0, y = 0;
        solids_popup->GetItemPos(1, &x, &y);
        script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
        script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
    });
    Step([this] {
        ASSERT_NE(Prompt, nullptr);
        ASSERT_EQ(Prompt->kind[0], kPromptOption);
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        const short x = short(l + Prompt->bounds[0][0] + 20), y = short(t + 20);
        script.PostMouseDown(x, y);
        script.PostMove(x, short(y + 3));
        script.PostMouseUp(x, short(y + 3));
    });
    // Length 4 typed into the quick bar.
    Step([this] {
        ASSERT_TRUE(gQBar && gQBar->active);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        SYS_SetEditBox(gQBar->edits[3], "4", 10500);
        SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
        ASSERT_TRUE(box);
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        Key('\r', 36, 0);
    });
    // The text picked at its point.
    Step([this] { ClickModel(Pt3D(0, 0, 0)); });
    Step([&] {
        const std::vector<EntData*> solids = Live(ENT_SOLID, 4);
        ASSERT_EQ(solids.size(), 1u);
        auto* s = static_cast<SolidClass*>(solids[0]);
        if (!s->data.Body) {
            EXPECT_EQ(s->Regen(), 1);
        }
        EXPECT_GT(area, 0.5);
        EXPECT_NEAR(Volume(s), 4 * area, 1e-6);
        EntData* profile = nullptr;
        ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
        EXPECT_EQ(profile, text);
        // Regenerated from the text again, as after a change of its parents.
        EXPECT_EQ(s->Regen(), 1);
        EXPECT_NEAR(Volume(s), 4 * area, 1e-6);
        Key(27, 53, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// "O8" typed with the text tool in DejaVu Sans and extruded with the extrude tool: one solid whose
// volume is the letters' area with their counters cut out, times the length.
TEST_F(ProfileToolsApp, ATypedO8ExtrudesIntoOneSolidWithItsCountersAsHoles) {
    Step([this] {
        script.waitForSteps = true;
        FreeSnapping();
        globals->m_textData.fontId = SYS_GetFontNumber("DejaVu Sans");
        globals->m_textData.style = 0;
        globals->m_textData.height = 2.0f;
        POPUP_SetCurOption(TEXT_Palette()->GetMenuID(), 0);
    });
    PickTool(7);
    Step([this] { ClickModel(Pt3D(0, 0, 0)); });
    Step([this] {
        for (unsigned char c : std::string("O8\r"))
            Key(c, c == '\r' ? 36 : 0, 0);
        Key(27, 53, 0); // the next line, started one lower, left empty
    });
    TextClass* text = nullptr;
    double area = 0, outer = 0, counters = 0;
    Step([&] {
        script.waitForSteps = false;
        const std::vector<EntData*> texts = Live(ENT_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        text = static_cast<TextClass*>(texts[0]);
        ASSERT_STREQ(text->m_text, "O8");
        ASSERT_TRUE(text->IsTrueType());
        kvoList curves;
        ASSERT_GT(TEXT_ToCurveList(text, &curves, nullptr), 0);
        ASurfClass face;
        ASSERT_GT(GEI_CurveToFaces(&curves, &face), 0);
        ASSERT_EQ(GEI_SurfaceArea(&face, &area), 1);
        for (long i = 0; i < curves.Qty(); ++i)
            delete static_cast<EntData*>(curves.Data(i));
        // The outer contours' and the counters' areas from the sampled outlines.
        TextClass plane(Pt3D(0, 0, 0));
        std::strcpy(plane.m_text, "O8");
        plane.SetTextType(text->GetTextType());
        plane.SetHeight(2.0f, 1);
        plane.m_flags.SetSubType(TEXT_SUB_PLANE);
        plane.CalcDisplayPts(1, 0);
        ASSERT_NE(plane.m_contours, nullptr);
        long holes = 0;
        for (short i = 0; i < plane.m_contourCount; ++i)
            for (int32_t k = 0; k < plane.m_contours[i].count; ++k) {
                Contour const& c = plane.m_contours[i].contours[k];
                const long n = TEXT_ContourPoints(c, false, true, 0);
                const DPt3D* p = TEXT_PointBuffer();
                double a = 0;
                for (long j = 0; j < n; ++j)
                    a += double(p[j].x) * p[(j + 1) % n].y - double(p[(j + 1) % n].x) * p[j].y;
                (c.inner ? counters : outer) += std::fabs(a) / 2;
                holes += c.inner ? 1 : 0;
            }
        EXPECT_EQ(holes, 3) << "one counter in the O, two in the 8";
        EXPECT_NEAR(area, outer - counters, 0.02 * area) << "the counters are cut out";
        POPUP_SetCurOption(profiles_popup->GetMenuID(), 1);
        POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
        short x = 0, y = 0;
        solids_popup->GetItemPos(1, &x, &y);
        script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
        script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
    });
    Step([this] {
        ASSERT_NE(Prompt, nullptr);
        ASSERT_EQ(Prompt->kind[0], kPromptOption);
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        const short x = short(l + Prompt->bounds[0][0] + 20), y = short(t + 20);
        script.PostMouseDown(x, y);
        script.PostMove(x, short(y + 3));
        script.PostMouseUp(x, short(y + 3));
    });
    Step([this] {
        ASSERT_TRUE(gQBar && gQBar->active);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_TRUE(status);
        SYS_SetEditBox(gQBar->edits[3], "4", 10500);
        SysTextBox* box = SYS_TextBox(gQBar->edits[3]);
        ASSERT_TRUE(box);
        const short h = static_cast<short>(status->content.left + box->dest.left + 3);
        const short v = static_cast<short>(status->content.top + box->dest.top + 3);
        script.PostMouseDown(h, v);
        script.PostMouseUp(h, v);
        Key('\r', 36, 0);
    });
    // The text picked inside its box.
    Step([&] {
        Pt3D box[5];
        text->GetCornerPoints(0, text->GetPts(0), box);
        ClickModel(Pt3D((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2, 0));
    });
    Step([&] {
        const std::vector<EntData*> solids = Live(ENT_SOLID, 4);
        ASSERT_EQ(solids.size(), 1u) << "one solid of both letters";
        auto* s = static_cast<SolidClass*>(solids[0]);
        if (!s->data.Body) {
            EXPECT_EQ(s->Regen(), 1);
        }
        EXPECT_NEAR(Volume(s), 4 * area, 1e-6);
        EntData* profile = nullptr;
        ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
        EXPECT_EQ(profile, text);
        Key(27, 53, 0);
    });
    EXPECT_EQ(Run(), 0);
}

// A closed shape of each kind, a rectangle polygon among them, hatched from the Pen menu, then
// extruded and revolved with the shape picked before the tool and again after it; each step
// undone before the next.
TEST_F(ProfileToolsApp, ClosedShapesOfEveryKindHatchExtrudeAndRevolvePickedBeforeOrAfter) {
    struct Shape {
        const char* name;
        std::vector<EntData*> parts;
        double area = 0, centreX = 0; // of the outline's samples, unless given
        Pt3D low, high;               // a box around it
    };
    constexpr size_t kShapes = 6;
    std::vector<Shape> shapes;
    LineClass* axis = nullptr;
    constexpr double kAxisX = -5.0;
    // The drawing window and where the axis is clicked in it, found before a palette is shown
    // (which changes the current window).
    short axisH = 0, axisV = 0, drawing = -1;
    Step([&] {
        FreeSnapping();
        auto put = [](EntData* e) {
            thelist->Insert(e);
            e->Regen();
            e->DrawAllWindows(kDrawNormal);
            return e;
        };
        axis = Line(Pt3D(kAxisX, -4, 0), Pt3D(kAxisX, 4, 0));
        auto* rect = new PolyClass();
        rect->m_flags.SetSubType(POLY_RECT_CORNERS);
        const Pt3D corners[2] = {{-3, 1, 0}, {-1, 2, 0}};
        rect->AssignPts(corners, 2);
        shapes.push_back({"rectangle polygon", {put(rect)}});
        shapes.push_back({"circle", {put(new CircleClass(Pt3D(1, 1.5, 0), 0.5, Pt3D(0, 0, 1)))}});
        shapes.push_back({"ellipse",
                          {put(new EllipseClass(Pt3D(4, 1.5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 1,
                                                0.5, 0, 360, 1))}});
        const Pt3D loop[5] = {
            {-3, -2.5, 0}, {-1, -2.5, 0}, {-0.8, -1.5, 0}, {-2.5, -1.3, 0}, {-3, -2.5, 0}};
        shapes.push_back({"closed spline", {put(new SplineClass(loop, 5, 0))}});
        const Pt3D sq[4] = {{1, -2.5, 0}, {2, -2.5, 0}, {2, -1.5, 0}, {1, -1.5, 0}};
        Shape lines{"four lines"};
        for (int i = 0; i < 4; ++i)
            lines.parts.push_back(Line(sq[i], sq[(i + 1) % 4]));
        shapes.push_back(lines);
        // A rounded rectangle's wire is made of its exact sides and corner arcs.
        auto* rounded = new PolyClass();
        rounded->m_flags.SetSubType(POLY_ROUNDED_RECT);
        rounded->m_cornerRadius = 0.2;
        const Pt3D around[2] = {{3, -2.6, 0}, {5, -1.6, 0}};
        rounded->AssignPts(around, 2);
        shapes.push_back({"rounded rectangle polygon", {put(rounded)}, 2 - (4 - M_PI) * 0.04, 4});
        ASSERT_EQ(shapes.size(), kShapes);
        // Area and centre from the outline's samples (shoelace).
        for (Shape& sh : shapes) {
            std::vector<Pt3D> pts;
            for (EntData* e : sh.parts) {
                if (auto* c = dynamic_cast<CurveClass*>(e)) {
                    for (int i = 0; i < 2000; ++i)
                        pts.push_back(c->CalcOnePoint(i / 2000.0));
                } else {
                    for (int32_t i = 0; i < e->m_numDPts; ++i)
                        pts.push_back(Pt3D(e->m_dpts[i].x, e->m_dpts[i].y, e->m_dpts[i].z));
                }
            }
            ASSERT_GT(pts.size(), 3u) << sh.name;
            double a = 0, cx = 0;
            sh.low = sh.high = pts[0];
            for (size_t i = 0; i < pts.size(); ++i) {
                const Pt3D p = pts[i], q = pts[(i + 1) % pts.size()];
                const double cross = p.x * q.y - q.x * p.y;
                a += cross;
                cx += (p.x + q.x) * cross;
                sh.low = Pt3D(std::min(sh.low.x, p.x), std::min(sh.low.y, p.y), 0);
                sh.high = Pt3D(std::max(sh.high.x, p.x), std::max(sh.high.y, p.y), 0);
            }
            if (sh.area == 0) {
                sh.area = std::fabs(a / 2);
                sh.centreX = cx / (3 * a);
            }
            short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            curview->ModToWin(sh.low - Pt3D(0.2, 0.2, 0), &x0, &y0);
            curview->ModToWin(sh.high + Pt3D(0.2, 0.2, 0), &x1, &y1);
            ASSERT_TRUE(x0 > 0 && y1 > 0 && x1 < curDrawView->SMaxX - curDrawView->SMinX &&
                        y0 < curDrawView->SMaxY - curDrawView->SMinY)
                << sh.name << " lies outside the window";
        }
        curview->ModToWin(Pt3D(kAxisX, 3, 0), &axisH, &axisV);
        drawing = CurrentId();
        SYS_LocalToGlobal(drawing, &axisH, &axisV);
        sizes.gLathe = 360;
        sizes.gLatheDraftAngle = 0;
        STORE_Families().solids.LastExtrudeSelect = 1;
        sizes.gExtrudeDX = sizes.gExtrudeDY = 0;
        sizes.gExtrudeDZ = 4;
    });
    // A window around the shape and a click on the axis, posted for the tool to find.
    auto windowAround = [&](size_t k) {
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curDrawView->ModToWin(shapes[k].low - Pt3D(0.2, 0.2, 0), &x0, &y0);
        curDrawView->ModToWin(shapes[k].high + Pt3D(0.2, 0.2, 0), &x1, &y1);
        DragLocal({{x0, y0}, {short((x0 + x1) / 2), short((y0 + y1) / 2)}, {x1, y1}}, drawing);
    };
    // The shape picked with the select tool's window.
    auto select = [&](size_t k) {
        // A click on empty paper first, as a person's first click in the drawing after a
        // palette makes the drawing the window that takes presses.
        Step([&] { DragLocal({{40, 40}}, drawing); });
        Step([&, k] { windowAround(k); });
        Step([&, k] {
            EXPECT_EQ(size_t(gSelect->count), shapes[k].parts.size()) << shapes[k].name;
            for (EntData* e : shapes[k].parts)
                EXPECT_TRUE(e->m_flags.selected) << shapes[k].name;
        });
    };
    auto onAxis = [&] {
        script.PostMove(axisH, axisV);
        script.PostMouseDown(axisH, axisV);
        script.PostMouseUp(axisH, axisV);
    };
    // The one solid made: the extrusion by 4 or the full turn (Pappus); then it is undone.
    auto expectSolid = [&](size_t k, unsigned char subtype, const char* what) {
        WaitUntil(what, [subtype] { return !Live(ENT_SOLID, subtype).empty(); });
        Step([&, k, subtype, what] {
            const double volume = subtype == 4
                                      ? 4 * shapes[k].area
                                      : 2 * M_PI * (shapes[k].centreX - kAxisX) * shapes[k].area;
            SCOPED_TRACE(std::string(shapes[k].name) + ": " + what);
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
            boxes.clear();
            const std::vector<EntData*> made = Live(ENT_SOLID, subtype);
            ASSERT_EQ(made.size(), 1u);
            if (!static_cast<SolidClass*>(made[0])->data.Body) {
                EXPECT_EQ(made[0]->Regen(), 1);
            }
            // A turn's faces of revolution measure less closely than a prism's.
            EXPECT_NEAR(Volume(made[0]), volume, (subtype == 4 ? 2e-3 : 1e-2) * volume);
        });
        // The select tool, so that the tool takes no later selection, then Ctrl+Z.
        PickTool(0);
        Step([this] { CommandKey('z', 6); });
        WaitUntil(std::string(what) + " undone", [] { return Live(ENT_SOLID).empty(); });
        Step([] { gSelect->DeSelect(1); });
    };
    for (size_t k = 0; k < kShapes; ++k) {
        // Pen > Hatch Selection.
        select(k);
        Step([this] {
            kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kPenMenu) * 256 + 13);
            ASSERT_TRUE(it && it->Menu());
            PickFromMenu(script, kPenMenu, short(it->Menu()->IndexOf(it)));
        });
        Step([&, k] {
            SCOPED_TRACE(std::string(shapes[k].name) + ": hatch");
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text);
            boxes.clear();
            EXPECT_EQ(Live(ENT_HATCH).size(), 1u);
            CommandKey('z', 6);
        });
        Step([] { EXPECT_TRUE(Live(ENT_HATCH).empty()); });
        // Extrude along the normal by 4, the shape picked before and then after the tool.
        select(k);
        Choose(profiles_popup, 1, 1);
        expectSolid(k, 4, "extruded, picked before");
        Choose(profiles_popup, 1, 1);
        WaitUntil("the extrude tool", [] { return gQBar && gQBar->callback == QBExtrusion; });
        Step([&, k] { windowAround(k); });
        expectSolid(k, 4, "extruded, picked after");
        // A full turn about the axis line.
        select(k);
        Choose(profiles_popup, 1, 0, onAxis);
        expectSolid(k, 1, "revolved, picked before");
        Choose(profiles_popup, 1, 0);
        WaitUntil("the lathe tool", [] { return gQBar && gQBar->callback == solidu_QBLathe; });
        Step([&, k] {
            windowAround(k);
            onAxis();
        });
        expectSolid(k, 1, "revolved, picked after");
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace

// With the extrusion given by two points, a length typed and confirmed once the profile is
// picked extrudes it along the bar's vector at once: no clicks needed.
TEST_F(ProfileToolsApp, ALengthTypedAfterTheProfilePickExtrudesItAtOnce) {
    Step([this] {
        FreeSnapping();
        STORE_Families().solids.LastExtrudeSelect = 2;
        sizes.gExtrudeDX = sizes.gExtrudeDY = 0;
        sizes.gExtrudeDZ = 1;
        // Two rectangles, 2 by 3 and 1 by 3, side by side.
        for (double x : {0.0, -3.0}) {
            const double w = x == 0 ? 2 : 1;
            const Pt3D corners[4] = {{x, 0, 0}, {x + w, 0, 0}, {x + w, 3, 0}, {x, 3, 0}};
            for (int i = 0; i < 4; ++i) {
                auto* line = new LineClass(corners[i], corners[(i + 1) % 4]);
                thelist->Insert(line);
                line->DrawAllWindows(kDrawNormal);
            }
        }
    });
    Choose(profiles_popup, 1, 1);
    // Each rectangle picked with a window around it, a length typed and Return.
    auto pickAndType = [this](double x0, double x1, const char* length) {
        Step([this, x0, x1] {
            // The tool waits for the next step as for a user who pauses.
            script.waitForSteps = true;
            short a = 0, b = 0, c = 0, d = 0, m = 0, n = 0;
            curview->ModToWin(Pt3D(x0, -0.5, 0), &a, &b);
            curview->ModToWin(Pt3D((x0 + x1) / 2, 1.5, 0), &m, &n);
            curview->ModToWin(Pt3D(x1, 3.5, 0), &c, &d);
            // In the drawing's terms: the quick bar typed into last is the current port.
            DragLocal({{a, b}, {m, n}, {c, d}}, globals->m_curWindow);
        });
        TypeFields(3, {length});
    };
    pickAndType(-0.5, 2.5, "4");
    Step([this] {
        const std::vector<EntData*> solids = Live(ENT_SOLID, 4);
        ASSERT_EQ(solids.size(), 1u) << "Return extruded the picked profile";
        EXPECT_NEAR(Volume(static_cast<SolidClass*>(solids[0])), 24, 1e-6);
        EXPECT_EQ(TopUndo(), SS_Text(1031));
    });
    // The next profile likewise: its own solid, the first one left as it is.
    pickAndType(-3.4, -1.6, "2");
    Step([this] {
        const std::vector<EntData*> solids = Live(ENT_SOLID, 4);
        ASSERT_EQ(solids.size(), 2u) << "Return extruded the second profile";
        std::vector<double> volumes;
        for (EntData* e : solids)
            volumes.push_back(Volume(static_cast<SolidClass*>(e)));
        std::sort(volumes.begin(), volumes.end());
        EXPECT_NEAR(volumes[0], 6, 1e-6);
        EXPECT_NEAR(volumes[1], 24, 1e-6);
        script.waitForSteps = false;
        Key(27, 53, 0);
    });
    EXPECT_EQ(Run(), 0);
}
