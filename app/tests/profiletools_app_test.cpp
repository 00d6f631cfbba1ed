// The profile tools in the running application: four lines drawn with the line tool, extruded
// from the Profiles palette with a length typed into the quick bar, undone, redone, and the
// solid with its profile read back from text and binary drawings; a text picked as the profile,
// and a typed "O8" extruded into one solid with its counters as holes.
#include "app/tests/solidtools_app.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/gei_measure.h"
#include "modeling/acis/gei_planar_faces.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/native_save.h"
#include "modeling/base/istring/istring.h"
#include "modeling/base/store/tooloptions.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/misc/text.h"
#include "modeling/cad_entities/misc/texttools.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidcrvuio.h"
#include "modeling/cad_entities/solids/solidextrudeuio.h"
#include "modeling/cad_entities/solids/solidprofile_select.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_header.h"
#include "modeling/macfiles/sys_fonts.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/macfiles/sys_winmgr.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/tests/modeler_leaks.h"

namespace {

class ProfileToolsApp : public SolidToolsApp {
protected:
    // A press at a local pixel of the drawing window, the drag through the way points and the
    // release at the last.
    void DragLocal(std::vector<std::pair<short, short>> way) {
        for (auto& [x, y] : way)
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
        if (!s->data.Body) EXPECT_EQ(s->Regen(), 1);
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
        LastExtrudeSelect = 2;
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
    Step([] { EXPECT_EQ(LastExtrudeSelect, 1); });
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
            if (!GEI_GetEntity(copy)) EXPECT_EQ(copy->Regen(), 1);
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
        if (!s->data.Body) EXPECT_EQ(s->Regen(), 1);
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
        if (!s->data.Body) EXPECT_EQ(s->Regen(), 1);
        EXPECT_NEAR(Volume(s), 4 * area, 1e-6);
        EntData* profile = nullptr;
        ASSERT_EQ(LINK_GetPLink(s->m_links, LINK_SOLID_EXTRUDE_VEC, 1, &profile), 1);
        EXPECT_EQ(profile, text);
        Key(27, 53, 0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
