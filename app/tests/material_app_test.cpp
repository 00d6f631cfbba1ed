// Render materials in the running application: a modeler surface wearing a material from the
// user's library, copy-dragged with Alt held, gives its copy a material of its own; Ctrl+Z takes
// the copy and its render properties away, Ctrl+Y gives both back, and Copy Without History from
// the surface's own menu does the same; both file forms bring the materials back live, and the
// reopened drawing writes the same render-properties records. A picture a material names that is
// missing from the textures folder is asked about once per reading, and a picked file is copied
// there.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/skiptexturesdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popupmenu.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/enttypes.h"
#include "model/entities/generic.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/modeler/gei_binding.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderutils.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

const char* kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                   "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                   "[Reflectance]\nClass=Reflectance\nType=mirror\nmirror factor=0.2\n"
                   "[TextureSpace]\nClass=TextureSpace\nType=auto axis\nscale=2\n"
                   "[EditReflectivity]\nArgName=mirror factor\nArgShClass=Reflectance\n"
                   "ArgShType=mirror\n"
                   "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nArgShType=auto axis\n";

// The entity menu answers the item of this label, as if picked.
std::string gPick;
bool gPickShown = false;
bool PickByLabel(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    *menuId = 0;
    *item = 0;
    kvoMenu* m = menu.Menu();
    for (long p = 1; p <= m->Records(); ++p) {
        if (m->SubmenuAt(static_cast<int>(p))) continue;
        kvoMenuItem* it = m->ItemAt(static_cast<int>(p));
        if (it && it->Label() && gPick == it->Label()) {
            *menuId = m->Cmd() / 256;
            *item = static_cast<int>(it->Cmd() & 0xFF);
            gPickShown = true;
        }
    }
    return true;
}

class MaterialApp : public RunningApp {
protected:
    // A flat sheet over the window pixels x0..x1, y0..y1 in the work plane, drawn.
    static ASurfClass* Sheet(short x0, short y0, short x1, short y1) {
        const Pt3D a = Model(x0, y1), b = Model(x1, y0);
        FACE* face = nullptr;
        EXPECT_TRUE(api_face_plane(SPAposition(std::min(a.x, b.x), std::min(a.y, b.y), 0),
                                   std::fabs(b.x - a.x), std::fabs(b.y - a.y), nullptr, face)
                        .ok());
        BODY* body = nullptr;
        EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &face, body).ok());
        auto* s = new ASurfClass();
        GEI_AssignBody(s, body, 0);
        thelist->Insert(s);
        s->Regen();
        s->DrawAllWindows(kDrawNormal);
        return s;
    }
    static std::vector<ASurfClass*> Sheets() {
        std::vector<ASurfClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (ASurfClass* s = ASURF_Cast(e->Data());
                s && !s->m_flags.deleted && !s->m_flags.membership)
                out.push_back(s);
        return out;
    }
    static double MinX(EntData* e) {
        e->CalcExtents(0);
        return e->m_extents ? e->m_extents->modelMin.x : 0;
    }
    // Live render properties, and the records of type 34 the reader kept raw.
    static long LiveProps(long* raw = nullptr) {
        long n = 0;
        if (raw) *raw = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            EntData* d = e->Data();
            n += d->m_flags.type == ENT_RENDERPROPS && d->m_flags.deleted == 0 &&
                 dynamic_cast<kvoRenderProps*>(d) != nullptr;
            if (auto* g = dynamic_cast<GenericClass*>(d); g && raw && g->m_sourceType == 34) ++*raw;
        }
        return n;
    }
    // The entity's main render properties, wearing Wood.Oak as the file says.
    static kvoRenderProps* ExpectOak(EntData* e) {
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* m = nullptr;
        EXPECT_EQ(RENU_GetEntMainRenderProps(e, &props, &m, nullptr), 1);
        if (!m) return nullptr;
        double v = 0;
        EXPECT_TRUE(m->GetReflectivity(v));
        EXPECT_NEAR(v, 0.2, 1e-6);
        EXPECT_TRUE(m->GetScale(v));
        EXPECT_NEAR(v, 2.0, 1e-6);
        RGB8 c;
        EXPECT_TRUE(m->Color() && m->Color()->GetColor(c));
        EXPECT_EQ(c, RGB8(150, 100, 50));
        return props;
    }
    // The records of the drawing's render properties, in drawing order, as the current file
    // version writes them.
    static std::vector<std::string> Records(char mode) {
        std::vector<std::string> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            auto* p = dynamic_cast<kvoRenderProps*>(e->Data());
            if (!p || p->m_flags.deleted) continue;
            std::FILE* f = std::tmpfile();
            if (!f) continue;
            asc_Start = 0;
            p->WriteOther(FILEIO_Handle(f), mode, 10);
            std::fflush(f);
            const long size = std::ftell(f);
            std::string bytes(size_t(size > 0 ? size : 0), '\0');
            std::rewind(f);
            if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
                bytes.clear();
            std::fclose(f);
            asc_Start = 0;
            out.push_back(bytes);
        }
        return out;
    }
    // Presses at the local pixel, moves in steps to the other and lets go there, with the
    // modifiers held throughout.
    void Drag(short x, short y, short x2, short y2, unsigned short mods) {
        Step([=, this] {
            SYS_SetCurrentWindow(CurrentId(), 0);
            short gx = x, gy = y, hx = x2, hy = y2;
            SYS_LocalToGlobal(CurrentId(), &gx, &gy);
            SYS_LocalToGlobal(CurrentId(), &hx, &hy);
            script.PostMove(gx, gy, mods);
            script.PostMouseDown(gx, gy, mods);
            for (int i = 1; i <= 4; ++i)
                script.PostMove(short(gx + (hx - gx) * i / 4), short(gy + (hy - gy) * i / 4), mods);
            script.PostMouseUp(hx, hy, mods);
        });
    }
    static kvoSkipUnexistedTexturesDlg* Question() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* q = dynamic_cast<kvoSkipUnexistedTexturesDlg*>(d); q && q->IsManaged())
                return q;
        return nullptr;
    }
    // A real click on a control of a dialog.
    void ClickIn(kvoDialog* d, unsigned id) {
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void Key(unsigned char key, short code) {
        Step([this, key, code] {
            script.PostKeyDown(key, code, kModCmd);
            script.PostKeyUp(key, code, kModCmd);
        });
    }
};

TEST_F(MaterialApp, AnAltDraggedSurfaceCopyWearsItsOwnMaterialThroughUndoAndBothFileForms) {
    const std::string folder = root + "user/PhotoRender/Materials/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "WoodOak.pwm") << kOak;
    ASurfClass* sheet = nullptr;
    long commands = 0;
    Step([&] {
        // Face snapping on, so that a press inside the sheet picks it.
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->SetFilterOption(SNAP_FACE, 1, 0);
        SmartCursor->UpdateInternalMasks();
        sheet = Sheet(100, 100, 300, 250);
        kvoMaterialSpec oak((folder + "WoodOak.pwm").c_str());
        ASSERT_EQ(RENU_SetEntMaterial(sheet, oak, nullptr), 1);
        ASSERT_NE(ExpectOak(sheet), nullptr);
        gSelect->SelectOne(sheet, 0, 1, 0);
        commands = undo->UndoCount();
    });
    Drag(100, 175, 400, 175, kModOption);
    ASurfClass* copy = nullptr;
    Step([&] {
        const std::vector<ASurfClass*> sheets = Sheets();
        ASSERT_EQ(sheets.size(), 2u) << "Alt made a copy";
        copy = sheets[0] == sheet ? sheets[1] : sheets[0];
        EXPECT_GT(MinX(copy), MinX(sheet) + 1e-6) << "the copy went with the pointer";
        kvoRenderProps* own = ExpectOak(sheet);
        kvoRenderProps* copied = ExpectOak(copy);
        EXPECT_NE(own, copied) << "render properties of its own";
        EXPECT_EQ(LINK_CountLinks(copy, LINK_DIR_CHILD, LINK_RENDER_PROPS), 1);
        EXPECT_EQ(LiveProps(), 2);
        EXPECT_EQ(undo->UndoCount(), commands + 1) << "one command";
    });
    Key('z', 6);
    Step([&] {
        ASSERT_EQ(Sheets().size(), 1u);
        EXPECT_EQ(Sheets()[0], sheet);
        EXPECT_EQ(LiveProps(), 1) << "the copy's went with it";
        ExpectOak(sheet);
    });
    Key('y', 16);
    Step([&] {
        ASSERT_EQ(Sheets().size(), 2u);
        EXPECT_EQ(LiveProps(), 2);
        for (ASurfClass* s : Sheets())
            ExpectOak(s);
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(int(mode));
            const std::string first = root + "docs/worn" + std::to_string(int(mode)) + ".vq3";
            const std::vector<std::string> written = Records(mode);
            ASSERT_EQ(written.size(), 2u);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(first, mode));
            long raw = -1;
            EXPECT_EQ(LiveProps(&raw), 2);
            EXPECT_EQ(raw, 0) << "no record of type 34 is kept raw";
            const std::vector<ASurfClass*> back = Sheets();
            ASSERT_EQ(back.size(), 2u);
            for (ASurfClass* s : back)
                ExpectOak(s);
            // A new assignment reuses the reopened child.
            kvoMaterialSpec oak((folder + "WoodOak.pwm").c_str());
            ASSERT_EQ(RENU_SetEntMaterial(back[0], oak, nullptr), 1);
            EXPECT_EQ(LINK_CountLinks(back[0], LINK_DIR_CHILD, LINK_RENDER_PROPS), 1);
            EXPECT_EQ(Records(mode), written) << "the reopened records save the same bytes";
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Copy Without History from a modeler surface's own menu (Control and a click on its edge)
// gives the copy a material of its own in the same step; Ctrl+Z takes both away.
TEST_F(MaterialApp, CopyWithoutHistoryFromASurfacesMenuCarriesItsMaterial) {
    const std::string folder = root + "user/PhotoRender/Materials/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "WoodOak.pwm") << kOak;
    ASurfClass* sheet = nullptr;
    long commands = 0;
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        sheet = Sheet(100, 100, 300, 250);
        kvoMaterialSpec oak((folder + "WoodOak.pwm").c_str());
        ASSERT_EQ(RENU_SetEntMaterial(sheet, oak, nullptr), 1);
        commands = undo->UndoCount();
        gPick = SS_Text(5274);
        gPickShown = false;
        SMARTPOP_menuObserver = &PickByLabel;
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(100, 175, kModControl);
    });
    Step([&] {
        SMARTPOP_menuObserver = nullptr;
        EXPECT_TRUE(gPickShown) << "the surface's menu offers the copy";
        const std::vector<ASurfClass*> sheets = Sheets();
        ASSERT_EQ(sheets.size(), 2u);
        ASurfClass* copy = sheets[0] == sheet ? sheets[1] : sheets[0];
        EXPECT_NE(ExpectOak(copy), ExpectOak(sheet));
        EXPECT_EQ(LiveProps(), 2);
        EXPECT_EQ(undo->UndoCount(), commands + 1) << "one command";
    });
    Key('z', 6);
    Step([&] {
        ASSERT_EQ(Sheets().size(), 1u);
        EXPECT_EQ(LiveProps(), 1);
    });
    Key('y', 16);
    Step([&] {
        ASSERT_EQ(Sheets().size(), 2u);
        EXPECT_EQ(LiveProps(), 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The question's size follows its message's longest line and its number of lines, within limits.
TEST(MissingPictureQuestion, SizeFollowsTheMessage) {
    struct Case {
        const char* what;
        std::string message;
        short width, height;
    };
    std::string tall;
    for (int i = 0; i < 99; ++i)
        tall += "line\r";
    tall += "line";
    const Case cases[] = {
        {"short", "Where is it?", 225, 86},
        {"fifty characters", std::string(50, 'x'), 295, 86},
        {"two lines", std::string(40, 'x') + "\r" + std::string(10, 'x'), 245, 98},
        {"wide", std::string(400, 'x'), 825, 86},
        {"a hundred lines", tall, 225, 638},
    };
    for (const Case& c : cases) {
        const kvoRect r = kvoSkipUnexistedTexturesDlg::Bounds(c.message);
        EXPECT_EQ(r.right - r.left, c.width) << c.what;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.what;
    }
}

// Two sheets whose materials name one picture that is not in the textures folder: reading the
// drawing asks once, in its dialog; Yes and a picked file copy it into the folder under the
// stored name, and the message says where it went. Reading it again asks again; Cancel stops
// the questions for that reading.
TEST_F(MaterialApp, AMissingPictureIsAskedOnceAndAPickedFileIsCopiedIntoTheFolder) {
    const std::string picked = root + "elsewhere/stone.png";
    const std::string path = root + "docs/pictures.vq3";
    const std::string copied = root + "user/PhotoRender/Textures/stone.png";
    std::filesystem::create_directories(root + "elsewhere");
    std::ofstream(picked) << "picked bytes";
    Step([&] {
        for (short x : {short(100), short(400)}) {
            ASurfClass* s = Sheet(x, 100, short(x + 150), 250);
            kvoRenderMaterial m;
            ASSERT_EQ(m.EnsureEngineMaterial(), 1);
            m.Edit(4).Enable = 1;
            ASSERT_TRUE(m.SetTextureFile("/far/away/stone.png"));
            ASSERT_EQ(RENU_SetEntMaterial(s, m, nullptr), 1);
        }
        ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), 2, 0), 1);
        SYS_FileDialogResponder().openFile = [picked](FileNameSpec* f, short) {
            *f = FileNameSpec(picked.c_str());
            return short(1);
        };
        // Modal: the next step runs inside the question.
        ASSERT_NO_FATAL_FAILURE(Reopen(path, 2));
        EXPECT_EQ(Sheets().size(), 2u) << "the drawing is read whole";
        std::ifstream in(copied, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, "picked bytes");
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text.rfind(SS_Text(5265), 0), 0u) << boxes.back().text;
        EXPECT_NE(boxes.back().text.find(copied), std::string::npos) << boxes.back().text;
    });
    Step([&] {
        kvoSkipUnexistedTexturesDlg* q = Question();
        ASSERT_NE(q, nullptr) << "the missing picture is asked about";
        char shown[512] = "";
        ASSERT_TRUE(q->GetControlText(kvoSkipUnexistedTexturesDlg::kMessage, shown, sizeof shown));
        const std::string message = shown;
        EXPECT_NE(message.find("stone.png"), std::string::npos) << message;
        EXPECT_NE(message.find(SS_Text(5263)), std::string::npos) << message;
        ClickIn(q, kvoSkipUnexistedTexturesDlg::kYes);
    });
    Step([&] {
        if (kvoSkipUnexistedTexturesDlg* q = Question()) {
            ADD_FAILURE() << "asked a second time in one reading";
            ClickIn(q, kvoSkipUnexistedTexturesDlg::kCancel);
            return;
        }
        // Without the picture again, the next reading asks again.
        std::filesystem::remove(copied);
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Reopen(path, 2));
        EXPECT_TRUE(boxes.empty()) << "Cancel copies nothing";
        EXPECT_FALSE(std::filesystem::exists(copied));
    });
    Step([&] {
        kvoSkipUnexistedTexturesDlg* q = Question();
        ASSERT_NE(q, nullptr) << "a new reading asks again";
        ClickIn(q, kvoSkipUnexistedTexturesDlg::kCancel);
    });
    Step([&] {
        EXPECT_EQ(Question(), nullptr);
        SYS_FileDialogResponder() = {};
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The journeys' drawing of a sheet whose material names a picture missing from the textures
// folder, in the binary form (QM_UPDATE_GOLDEN writes it anew): reading it asks about the
// picture, and No reads the drawing whole with the name kept as stored.
TEST_F(MaterialApp, TheJourneysDrawingAsksAboutItsMissingPicture) {
    const std::string kept = std::string(QM_JOURNEY_DATA) + "/picture.vq3";
    Step([&] {
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASurfClass* s = Sheet(150, 120, 450, 320);
            kvoRenderMaterial m;
            ASSERT_EQ(m.EnsureEngineMaterial(), 1);
            m.Edit(4).Enable = 1;
            ASSERT_TRUE(m.SetTextureFile("/far/away/stone.png"));
            ASSERT_EQ(RENU_SetEntMaterial(s, m, nullptr), 1);
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        // Modal: the next step runs inside the question.
        ASSERT_NO_FATAL_FAILURE(Reopen(kept, 2));
        const std::vector<ASurfClass*> sheets = Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        kvoRenderProps* props = nullptr;
        kvoRenderMaterial* m = nullptr;
        ASSERT_EQ(RENU_GetEntMainRenderProps(sheets[0], &props, &m, nullptr), 1);
        char picture[256] = "";
        EXPECT_TRUE(m->GetTextureFile(picture, sizeof picture));
        EXPECT_STREQ(picture, "stone.png");
        EXPECT_TRUE(boxes.empty()) << "No tells nothing";
    });
    Step([&] {
        kvoSkipUnexistedTexturesDlg* q = Question();
        ASSERT_NE(q, nullptr);
        ClickIn(q, kvoSkipUnexistedTexturesDlg::kNo);
    });
    Step([&] {
        EXPECT_EQ(Question(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
