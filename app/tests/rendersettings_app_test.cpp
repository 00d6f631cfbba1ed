// The drawing's render settings in the running application: a drawing whose settings were
// written by an older version opens with them live, and a save and a reopening keep them.
#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "model/filemgr/native_save.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/sunlight.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/ui/menubar.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RGB8 Colour(kvoShaderBGround* bg) {
    RGB8 c;
    if (bg) bg->GetArg("colour", c);
    return c;
}

// The settings' record behind its size: body version 6, whole object, shadows cast and
// received, no material; then the model part's version.
const std::string kBody = std::string("\0\x06\xff\xff\xff\xff\0\x01\x01\0\0\0\0\0\0", 15);

class RenderSettingsApp : public RunningApp {};

TEST_F(RenderSettingsApp, OlderSettingsOpenLiveAndSaveInTheNewForm) {
    // A drawing with a plain background, saved by the application; then the same drawing with
    // its settings record in the older form (model part 1: background and foreground only).
    Step([this] {
        auto* bg = new kvoShaderBGround("plain");
        bg->SetArg("colour", RGB8(10, 20, 30));
        ASSERT_EQ(RENU_SetBackground(bg, 0), 1);
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/now.vq3").c_str(), 2, 0), 1);
    });
    ASSERT_EQ(Run(), 0);
    std::string bytes = Bytes(root + "docs/now.vq3");
    const size_t at = bytes.find(kBody);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at + kBody.size() + 1], 3);
    auto be32 = [&](size_t i) {
        return uint32_t((unsigned char)bytes[i]) << 24 |
               uint32_t((unsigned char)bytes[i + 1]) << 16 |
               uint32_t((unsigned char)bytes[i + 2]) << 8 | uint32_t((unsigned char)bytes[i + 3]);
    };
    const uint32_t size = be32(at - 4);
    const size_t end = at - 4 + size;
    // Model part 3 ends with four absent settings: environment map, its reflectance, sun and
    // wire geometry.
    ASSERT_EQ(bytes.substr(end - 16, 16), std::string(16, '\0'));
    bytes.erase(end - 16, 16);
    const uint32_t older = size - 16;
    for (int i = 0; i < 4; ++i)
        bytes[at - 4 + i] = char(older >> (8 * (3 - i)));
    bytes[at + kBody.size() + 1] = 1;
    std::ofstream(root + "docs/older.vq3", std::ios::binary) << bytes;
    script.steps.clear();

    // File > Open of the older drawing: its background is live; a sun light set now and the
    // drawing saved.
    Step([this] {
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "older.vq3");
            return short(1);
        };
    });
    CommandKey('o');
    Step([this] {
        kvoModelRenderProps* model = _FindModelRenProps(0);
        ASSERT_NE(model, nullptr) << "the settings are live";
        EXPECT_EQ(Colour(RENU_GetBackground(0)), RGB8(10, 20, 30));
        EXPECT_EQ(model->SunLight(), nullptr) << "the older form has no sun";
        SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
        ASSERT_NE(sun, nullptr);
        sun->m_isOn = 1;
        sun->m_latitude = 47.5;
        sun->m_time = {2026, 6, 21, 12, 0, 0};
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/older.vq3").c_str(), 2, 0), 1);
    });
    ASSERT_EQ(Run(), 0);
    const std::string saved = Bytes(root + "docs/older.vq3");
    const size_t again = saved.find(kBody);
    ASSERT_NE(again, std::string::npos);
    EXPECT_EQ(saved[again + kBody.size() + 1], 3) << "saved in the new form";
    script.steps.clear();

    // Reopened: the background and the sun are there, and a second save writes the same bytes.
    Step([this] {
        EXPECT_EQ(Colour(RENU_GetBackground(0)), RGB8(10, 20, 30));
        SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(0);
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(sun->m_isOn, 1);
        EXPECT_EQ(sun->m_latitude, 47.5);
        EXPECT_TRUE((sun->m_time == SunDateTime{2026, 6, 21, 12, 0, 0}));
        ASSERT_NE(NATIVE_SaveDrawing((root + "docs/third.vq3").c_str(), 2, 0), 0);
    });
    ASSERT_EQ(Run({root + "docs/older.vq3"}), 0);
    const std::string third = Bytes(root + "docs/third.vq3");
    EXPECT_EQ(third.substr(111), saved.substr(111)) << "a second save is the same";
}

// A decal a drawing holds opens as a decal with its modes and placement, and saves as it was.
TEST_F(RenderSettingsApp, ADecalOpensLiveAndSavesAsItWas) {
    Step([this] {
        std::filesystem::create_directories(root + "user/PhotoRender/Textures");
        std::ofstream(root + "user/PhotoRender/Textures/Stripes.png") << "x";
        auto* d = new kvoRenderDecal();
        d->SetWidth(2);
        d->SetMaskAsStencil("Stripes.png");
        // A colour logo is the entity's colour (the pen's when a decal is dropped).
        d->Color(RGB8(200, 10, 10));
        d->SetLogoAsColor();
        d->EditData().faceId = 4;
        ASSERT_EQ(d->Regen(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 0.5, 0, 0), 1);
        thelist->Insert(d);
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/decal.vq3").c_str(), 2, 0), 1);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    const std::string first = Bytes(root + "docs/decal.vq3");
    script.steps.clear();
    Step([this] {
        SYS_FileDialogResponder().openFile = [this](FileNameSpec* f, short) {
            *f = FileNameSpec((root + "docs").c_str(), "decal.vq3");
            return short(1);
        };
    });
    CommandKey('o');
    Step([this] {
        kvoRenderDecal* d = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* x = dynamic_cast<kvoRenderDecal*>(el->Data())) d = x;
        ASSERT_NE(d, nullptr) << "the decal is live";
        EXPECT_EQ(d->GetWrapMode(), DECAL_WRAP_CYLINDRICAL) << "a cylinder of radius 2";
        EXPECT_NEAR(d->GetWrapRadius(), 2, 1e-9);
        EXPECT_EQ(d->GetMaskStencil(), "Stripes.png");
        EXPECT_EQ(d->GetLogoAsColor(), RGB8(200, 10, 10));
        EXPECT_EQ(d->Data().faceId, 4);
        EXPECT_EQ(d->GetWidth(), 2);
        ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/again.vq3").c_str(), 2, 0), 1);
    });
    ASSERT_EQ(Run(), 0);
    // The decal's record, behind its size: version 2, then face id 4.
    auto record = [](const std::string& file) {
        const size_t at = file.find(std::string("\0\x02\0\0\0\x04", 6));
        if (at == std::string::npos || at < 4) return std::string();
        const uint32_t size = uint32_t((unsigned char)file[at - 4]) << 24 |
                              uint32_t((unsigned char)file[at - 3]) << 16 |
                              uint32_t((unsigned char)file[at - 2]) << 8 |
                              uint32_t((unsigned char)file[at - 1]);
        return file.substr(at - 4, size);
    };
    const std::string before = record(first);
    ASSERT_GT(before.size(), 60u);
    EXPECT_EQ(record(Bytes(root + "docs/again.vq3")), before) << "saved as it was";
}

} // namespace
