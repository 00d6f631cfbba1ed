// The material and shader editor on its own: the classes it offers, the range texts of its help
// line, the slider steps of the integer page, the colour page's channels, the enumeration page
// on the engine's items, and what OK and Cancel hand back.

#include "interaction/dialogs/rendermaterialdlg.h"

#include "foundation/textformat/strformat.h"
#include "interaction/dialogs/tests/renderdlg_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/exchange/folder_c.h"
#include "model/render/engine/testing/kindsengine.h"
#include "model/render/kvorenderdecal.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvoshader.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_timer.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Editor = kvoRenderMaterialDlgC;

class RenderMaterialDlg : public RenderDialogTest {
protected:
    static void Show(Editor& d) {
        kvoEventDlg shown(257);
        kvoDialog::SysDispatchEvent(&d, kvoIdDialog, shown);
    }
    // A click on the item of that text.
    static void Choose(Editor& d, unsigned id, const char* item) {
        auto* l = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        bool found = false;
        if (auto* list = dynamic_cast<kvoListControl*>(l)) {
            unsigned n = 0;
            list->GetItemCount(&n);
            for (unsigned i = 0; i < n && !found; ++i) {
                char text[256] = {};
                if (list->GetItem(i, text, sizeof text) && std::string(text) == item)
                    found = list->SetCurItem(i) != 0;
            }
        } else {
            found = l->SetCurItem(item) != 0;
        }
        ASSERT_TRUE(found) << item;
        kvoEventList e(short(0xE00), l);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Type(Editor& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        kvoEventEdit changed(0x800, c);
        kvoDialog::SysDispatchEvent(&d, id, changed);
    }
    static void Click(Editor& d, unsigned id) {
        kvoEventPushBtn e(0x500);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static std::string Help(Editor& d) {
        char text[600] = {};
        d.GetControlText(Editor::kHelp, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Classes(Editor& d) {
        auto* dd = static_cast<kvoDropDownControl*>(d.FindCtl(Editor::kClasses));
        std::vector<std::string> out;
        for (unsigned i = 0; i < 20; ++i) {
            unsigned at = 0xFFFFFFFFu;
            char text[64] = {};
            if (!dd->SetCurItem(i) || !dd->GetCurItem(&at, text, sizeof text) || at != i) break;
            out.push_back(text);
        }
        return out;
    }
    static std::unique_ptr<kvoRenderMaterial> Plain(RGB8 colour) {
        auto m = std::make_unique<kvoRenderMaterial>(static_cast<const char*>(nullptr));
        m->EnsureEngineMaterial();
        m->SetShader(1, "plain");
        m->SetShader(2, "plastic");
        m->Color()->SetArg("colour", colour);
        return m;
    }
};

TEST_F(RenderMaterialDlg, RangeTextsAndShapeNames) {
    const short open[3] = {0, 0, 0}, high[3] = {0, 0, 1};
    const std::string unlimited = SS_Text(2852);
    auto number = [](double v) {
        char t[64];
        STR_Format(v, t, sizeof t, 1, 0);
        return std::string(t);
    };
    struct Case {
        std::string got, want;
    } cases[] = {
        {_FmtMinMax(1, unsigned(-5), 0, 5u, 0), "-5 to 5"},
        {_FmtMinMax(0, 0u, 0, 100u, 0), "0 to 100"},
        {_FmtMinMax(1, 0u, 0, 0u, 1), "0 to +" + unlimited},
        {_FmtMinMax(0.0, 0, 0.0, 1), number(0) + " to +" + unlimited},
        {_FmtMinMax(-1.0, 1, 2.5, 0), "-" + unlimited + " to " + number(2.5)},
        {_FmtMinMax(RGB8(0, 0, 0), open, RGB8(255, 255, 255), open),
         "[0, 0, 0] to [255, 255, 255]"},
        {_FmtMinMax(RGB8(0, 0, 0), open, RGB8(255, 255, 255), high),
         "[0, 0, 0] to [255, 255, +" + unlimited + "]"},
        {TranslateShapeToEnglish(SS_Text(2844)), "Cone"},
        {TranslateShapeToEnglish(SS_Text(5261)), "Flat"},
        {TranslateShapeToEnglish(SS_Text(2849)), "Torus"},
        {TranslateShapeToEnglish("Teapot"), "Teapot"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    double inches = 2;
    EXPECT_TRUE(_ConvertToSubType(inches, 12));
    EXPECT_EQ(inches, 2);
    EXPECT_FALSE(_ConvertToSubType(inches, 9)) << "not a float sub-type";
}

// Material mode offers the five material classes, a decal object only displacement and
// reflectance; shader mode the shader's own class alone, greyed.
TEST_F(RenderMaterialDlg, TheClassesOffered) {
    auto material = Plain(RGB8(1, 2, 3));
    {
        Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
        EXPECT_EQ(Classes(d), (std::vector<std::string>{"Color", "Displacement", "Reflectance",
                                                        "Transparency", "TextureSpace"}));
    }
    {
        kvoRenderDecal decal;
        Editor d(material.get(), &decal, nullptr, 0, 0x8000001u);
        EXPECT_EQ(Classes(d), (std::vector<std::string>{"Displacement", "Reflectance"}));
    }
    {
        kvoShaderBGround bg("plain");
        Editor d(&bg, nullptr, 1, 0x8000001u);
        EXPECT_EQ(Classes(d), std::vector<std::string>{"Background"});
        ASSERT_NE(d.GetWorkShader(), nullptr);
        EXPECT_NE(d.GetWorkShader()->GetShPtr(), bg.GetShPtr()) << "a copy of its own";
    }
}

// The help line: the range, then the hint, cut after 511 characters.
TEST_F(RenderMaterialDlg, TheHelpLineIsCutAfter511Characters) {
    auto material = Plain(RGB8(1, 2, 3));
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    d.SetHelpText("0 to 1", "0 to 0.5");
    EXPECT_EQ(Help(d), SS_Text(2851) + ": 0 to 1 - Hint: 0 to 0.5");
    d.SetHelpText(nullptr, "x");
    EXPECT_EQ(Help(d), "Hint: x");
    const std::string a(400, 'a'), b(400, 'b');
    EXPECT_EQ(Editor::ComposeHelpText(a.c_str(), b.c_str()).size(), 511u);
    d.SetHelpText(a.c_str(), b.c_str());
    EXPECT_EQ(Help(d), Editor::ComposeHelpText(a.c_str(), b.c_str())) << "shown whole";
    EXPECT_EQ(Editor::ComposeHelpText("", ""), "");
}

// The integer slider steps by a twentieth of its range and pages by a fifth, at least 1 and 2.
TEST_F(RenderMaterialDlg, TheIntegerSliderSteps) {
    auto material = Plain(RGB8(1, 2, 3));
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    struct Case {
        unsigned short lo, hi, step, page;
    } cases[] = {{0, 10, 1, 2}, {0, 100, 5, 20}, {0, 1000, 50, 200}, {10, 12, 1, 2}};
    for (const Case& c : cases) {
        d.IntPage().SetMinMaxRange(c.lo, 0, c.hi, 0);
        EXPECT_EQ(d.IntPage().Slider()->GetStepIncr(), c.step) << c.hi;
        EXPECT_EQ(d.IntPage().Slider()->GetPageIncr(), c.page) << c.hi;
    }
}

// The colour page: the engine's range in the help line; a channel typed above 255 keeps its low
// eight bits while its slider stops at 255; OK hands the colour back, Cancel nothing.
TEST_F(RenderMaterialDlg, TheColourPageAndWhatOKAndCancelHandBack) {
    for (const bool ok : {true, false}) {
        auto material = Plain(RGB8(10, 20, 30));
        Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
        Show(d);
        EXPECT_STREQ(d.CurrentType(), "plain");
        Choose(d, Editor::kAttributes, "colour");
        ASSERT_EQ(d.ActivePage(), static_cast<ShArgCtlPage*>(&d.ColorPage()));
        EXPECT_EQ(Help(d), SS_Text(2851) + ": [0, 0, 0] to [255, 255, 255]");
        EXPECT_EQ(d.ColorPage().Colour(), RGB8(10, 20, 30));
        EXPECT_EQ(d.NeedsUpdate(), 0) << "showing the page is no edit";
        Type(d, ColorCtlPage::kBlue, "300");
        EXPECT_EQ(d.ColorPage().Colour(), RGB8(10, 20, 44));
        unsigned short slider = 0;
        static_cast<kvoSliderControl*>(d.FindCtl(ColorCtlPage::kBlue + 1))->GetValue(slider);
        EXPECT_EQ(slider, 255);
        EXPECT_EQ(d.NeedsUpdate(), 1);
        RGB8 c;
        ASSERT_TRUE(material->Color()->GetArg("colour", c));
        EXPECT_EQ(c, RGB8(10, 20, 30)) << "the caller's material waits for OK";
        Click(d, ok ? kvoIdOK : kvoIdCancel);
        EXPECT_EQ(d.Result(), ok ? 1 : 0);
        ASSERT_TRUE(material->Color()->GetArg("colour", c));
        EXPECT_EQ(c, ok ? RGB8(10, 20, 44) : RGB8(10, 20, 30));
    }
}

// An enumeration lists the engine's items by their texts in the render settings file and
// writes the chosen item's value; choosing a type already current changes nothing.
TEST_F(RenderMaterialDlg, TheEnumerationPageListsTheItems) {
    kvoShaderLight light("point");
    ASSERT_NE(light.GetShPtr(), nullptr);
    Editor d(&light, nullptr, 0, 0x8000001u);
    Show(d);
    Choose(d, Editor::kTypes, "point");
    EXPECT_EQ(d.NeedsUpdate(), 0) << "the current type again is no change";
    Choose(d, Editor::kAttributes, "shadow type");
    ASSERT_EQ(d.ActivePage(), static_cast<ShArgCtlPage*>(&d.EnumPage()));
    EXPECT_EQ(d.EnumPage().Values(), (std::vector<unsigned>{1, 2}));
    const std::string help = Help(d);
    const bool named = help == SS_Text(2851) + ": soft, hard";
    const bool numbered = help.find("(001)") != std::string::npos;
    EXPECT_TRUE(named || numbered) << help;
    Choose(d, EnumCtlPage::kItems,
           named ? "soft"
                 : help.substr(help.find(": ") + 2, help.find(",") - help.find(": ") - 2).c_str());
    unsigned v = 0;
    ASSERT_TRUE(d.GetWorkShader()->GetEnum("shadow type", v));
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(d.NeedsUpdate(), 1);
    // Another attribute: its own page.
    Choose(d, Editor::kAttributes, "shadows");
    ASSERT_NE(d.ActivePage(), nullptr);
    EXPECT_EQ(d.ActivePage()->ArgType(), 6u);
}

// A boolean without a range still gets its page; a click on True writes 1.
TEST_F(RenderMaterialDlg, TheBooleanPageWritesTheButtonClicked) {
    kvoShaderLight light("point");
    Editor d(&light, nullptr, 0, 0x8000001u);
    Show(d);
    Choose(d, Editor::kAttributes, "shadows");
    char chosen[64] = {};
    static_cast<kvoListControl*>(d.FindCtl(Editor::kAttributes))->GetCurItem(chosen, sizeof chosen);
    EXPECT_STREQ(chosen, "shadows");
    ASSERT_NE(d.ActivePage(), nullptr);
    EXPECT_EQ(d.ActivePage()->ArgType(), 6u);
    EXPECT_EQ(Help(d), SS_Text(2851) + ": " + SS_Text(2857));
    kvoEventRadioBtn click(0x700);
    kvoDialog::SysDispatchEvent(&d, BoolCtlPage::kTrue, click);
    short on = 0;
    ASSERT_TRUE(d.GetWorkShader()->GetBool("shadows", on));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(d.NeedsUpdate(), 1);
}

// With Auto checked every change restarts a countdown of ten tenths shown in the Update
// button; three changes half a second apart give one preview, a second after the last.
TEST_F(RenderMaterialDlg, TheAutomaticUpdateCountsDownAfterTheLastChange) {
    auto material = Plain(RGB8(10, 20, 30));
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    Show(d);
    const long first = d.PreviewCount();
    EXPECT_EQ(first, 1) << "the first preview at once";
    static_cast<kvoCheckBtnControl*>(d.FindCtl(Editor::kAutoUpdate))->SetChecked(1);
    Choose(d, Editor::kAttributes, "colour");
    auto tick = [] {
        SYS_AdvanceManualClock(6);
        kvoTimer::_Timers.TickTock();
    };
    auto caption = [&d] {
        char text[64] = {};
        d.GetControlText(Editor::kUpdate, text, sizeof text);
        return std::string(text);
    };
    const std::string plain = SS_Text(2837);
    for (const char* red : {"40", "50", "60"}) {
        Type(d, ColorCtlPage::kRed, red);
        EXPECT_EQ(caption(), plain + " 1.0");
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_EQ(caption(), plain + " 0.5");
        EXPECT_EQ(d.PreviewCount(), first) << "not yet";
    }
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(d.PreviewCount(), first + 1) << "one preview after the last change";
    EXPECT_EQ(caption(), plain);
    EXPECT_EQ(d.NeedsUpdate(), 0);
    // Unchecking Auto during a countdown stops it.
    Type(d, ColorCtlPage::kRed, "70");
    tick();
    static_cast<kvoCheckBtnControl*>(d.FindCtl(Editor::kAutoUpdate))->SetChecked(0);
    kvoEventCheckBtn click(0x600);
    kvoDialog::SysDispatchEvent(&d, Editor::kAutoUpdate, click);
    EXPECT_EQ(caption(), plain);
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(d.PreviewCount(), first + 1);
    EXPECT_EQ(d.NeedsUpdate(), 1) << "still out of date";
}

// An image-file argument lists the textures folder's pictures by the extensions of the list
// (a case-sensitive test: "Stone.JPG" and "sky.tif" are left out), then the copy entry;
// choosing a picture writes its full path.
TEST_F(RenderMaterialDlg, TheImageFilePageListsThePicturesOfTheTexturesFolder) {
    MakeTextureFolder();
    for (const char* name : {"wood.jpg", "Stone.JPG", "sky.tif", "notes.txt"})
        std::ofstream(textures + name) << "x";
    FILE_CacheFolders(FILE_CacheFolders(false));
    auto material = Plain(RGB8(10, 20, 30));
    material->SetShader(1, "wrapped image");
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    Show(d);
    EXPECT_STREQ(d.CurrentType(), "wrapped image");
    Choose(d, Editor::kAttributes, "file name");
    auto* dd = static_cast<kvoDropDownControl*>(d.FindCtl(StringCtlPage::kItems));
    std::vector<std::string> items;
    for (unsigned i = 0; i < 20; ++i) {
        unsigned at = 0xFFFFFFFFu;
        char text[256] = {};
        if (!dd->SetCurItem(i) || !dd->GetCurItem(&at, text, sizeof text) || at != i) break;
        items.push_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"wood.jpg", SS_Text(5332)}));
    Choose(d, StringCtlPage::kItems, "wood.jpg");
    char path[256] = {};
    ASSERT_TRUE(d.GetWorkShader()->GetArg("file name", path, sizeof path));
    EXPECT_EQ(std::string(path), textures + "wood.jpg");
}

// A float argument with a range: the field evaluates what is typed and writes it; the slider
// runs over the range.
TEST_F(RenderMaterialDlg, TheFloatPageWritesTheTypedValue) {
    auto material = Plain(RGB8(10, 20, 30));
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    Show(d);
    Choose(d, Editor::kClasses, "Reflectance");
    EXPECT_STREQ(d.CurrentType(), "plastic");
    Choose(d, Editor::kAttributes, "roughness");
    ASSERT_EQ(d.ActivePage(), static_cast<ShArgCtlPage*>(&d.FloatPage()));
    double lo = 0, hi = 0;
    d.FloatPage().Slider()->GetMinMax(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    Type(d, FloatCtlPage::kValue, "2*0.25");
    double v = 0;
    ASSERT_TRUE(d.GetWorkShader()->GetArg("roughness", v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_EQ(d.NeedsUpdate(), 1);
}

// A vector argument: its page shows the direction and writes the fields unconverted.
TEST_F(RenderMaterialDlg, TheVectorPageWritesTheDirection) {
    auto material = Plain(RGB8(10, 20, 30));
    material->SetShader(5, "spherical");
    Editor d(material.get(), nullptr, nullptr, 0, 0x8000001u);
    Show(d);
    Choose(d, Editor::kClasses, "TextureSpace");
    EXPECT_STREQ(d.CurrentType(), "spherical");
    Choose(d, Editor::kAttributes, "axis direction");
    ASSERT_NE(d.ActivePage(), nullptr);
    EXPECT_EQ(d.ActivePage()->ArgType(), 8u);
    Type(d, VectorCtlPage::kX, "1");
    Type(d, VectorCtlPage::kZ, "0");
    Pt3D p;
    ASSERT_TRUE(d.GetWorkShader()->GetVector("axis direction", p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 0);
    // A point argument has no range here: no page, and the help line says so.
    Choose(d, Editor::kAttributes, "origin");
    EXPECT_EQ(d.ActivePage(), nullptr);
    EXPECT_EQ(Help(d), SS_Text(2853));
}

// The object item of the shape list: offered for a decal object (neither render properties nor a
// light) but not chosen at show time; the use-object-colour box only with the colour class of a
// material, and its click switches the material's colour shader.
TEST_F(RenderMaterialDlg, TheObjectShapeAndTheObjectColourBox) {
    auto material = Plain(RGB8(10, 20, 30));
    kvoRenderDecal decal;
    Editor d(material.get(), &decal, nullptr, 0, 0x8000001u);
    auto* shapes = static_cast<kvoDropDownControl*>(d.FindCtl(Editor::kPreviewGeom));
    EXPECT_TRUE(shapes->SetCurItem(SS_Text(2847).c_str())) << "the object is offered";
    Show(d);
    char shape[64] = {};
    shapes->GetCurItem(shape, sizeof shape);
    EXPECT_EQ(std::string(shape), SS_Text(2844)) << "a decal object is not shown itself";
    Editor plain(material.get(), nullptr, nullptr, 0, 0x8000001u);
    Show(plain);
    EXPECT_TRUE(plain.FindCtl(Editor::kUseObjColor)->IsVisible()) << "the colour class";
    const short was = material->UseEntityColor();
    auto* box = static_cast<kvoCheckBtnControl*>(plain.FindCtl(Editor::kUseObjColor));
    box->SetChecked(was ? 0 : 1);
    kvoEventCheckBtn click(0x600);
    kvoDialog::SysDispatchEvent(&plain, Editor::kUseObjColor, click);
    EXPECT_EQ(plain.WorkMaterial()->UseEntityColor() != 0, was == 0);
    EXPECT_EQ(material->UseEntityColor(), was) << "the caller's material waits for OK";
    Choose(plain, Editor::kClasses, "Reflectance");
    EXPECT_FALSE(plain.FindCtl(Editor::kUseObjColor)->IsVisible());
}

// ---- against the test engine: a type per argument kind, with hard and soft ranges ----

class RenderMaterialKinds : public RenderMaterialDlg {
protected:
    void SetUp() override {
        RenderMaterialDlg::SetUp();
        engine = std::make_unique<KindsEngine>();
    }
    void TearDown() override {
        engine.reset();
        RenderMaterialDlg::TearDown();
    }
    // The editor in shader mode on a shader of the engine's type, showing the argument.
    struct Open {
        kvoShaderColor shader;
        std::unique_ptr<Editor> d;
        Open(const char* type, const char* arg) : shader(type) {
            d = std::make_unique<Editor>(&shader, nullptr, 1, 0x8000001u);
            Show(*d);
            Choose(*d, Editor::kAttributes, arg);
        }
    };
    static void Slide(Editor& d, unsigned id, unsigned short value, short reason) {
        auto* s = static_cast<kvoSliderControl*>(d.FindCtl(id));
        s->SetValue(value);
        kvoEventSlider e(reason, s);
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static std::string Number(double v) {
        char t[64];
        STR_Format(v, t, sizeof t, 1, 0);
        return t;
    }
    std::unique_ptr<KindsEngine> engine;
};

// The page the editor chooses by the argument's kind and whether it has a range, and which
// arguments have a soft range besides.
TEST_F(RenderMaterialKinds, EveryKindGetsItsPageByItsRange) {
    struct Case {
        const char* type;
        const char* arg;
        unsigned page; // the argument type of the page shown, 0 none
        bool soft;
    } cases[] = {
        {"int32", "ranged", 1, true},    {"int32", "free", 0, false},
        {"uint32", "ranged", 2, true},   {"int16", "ranged", 33, true},
        {"uint16", "ranged", 34, true},  {"uint16", "free", 0, false},
        {"sfloat", "ranged", 3, true},   {"sfloat", "open", 3, false},
        {"dfloat", "ranged", 4, true},   {"dfloat", "free", 0, false},
        {"enum", "ranged", 5, true},     {"enum", "free", 0, false},
        {"boolean", "ranged", 6, false}, {"boolean", "free", 6, false},
        {"colour", "ranged", 7, true},   {"colour", "free", 7, false},
        {"vector", "ranged", 8, false},  {"point", "ranged", 9, true},
        {"point", "free", 0, false},     {"string", "free", 10, false},
        {"bounds", "ranged", 0, false},  {"bounds", "free", 44, false},
        {"shader", "free", 52, false},
    };
    for (const Case& c : cases) {
        Open o(c.type, c.arg);
        const std::string what = std::string(c.type) + "." + c.arg;
        EXPECT_STREQ(o.d->CurrentType(), c.type);
        ShArgCtlPage* page = o.d->ActivePage();
        EXPECT_EQ(page ? page->ArgType() : 0u, c.page) << what;
        EXPECT_EQ(o.d->GetWorkShader()->HasRange(c.arg, 1) != 0, c.soft) << what;
        // Without a range the help line says so, unless the page shows help of its own.
        if (!o.d->GetWorkShader()->HasRange(c.arg, 0) && c.page != 44 && c.page != 10 &&
            c.page != 6) {
            EXPECT_EQ(Help(*o.d).rfind(SS_Text(2853), 0), 0u) << what << ": " << Help(*o.d);
        }
    }
}

// The float page's slider runs over the soft range when there is one, the help line shows the
// hard range and the soft one as its hint; an open side reaches 1000.
TEST_F(RenderMaterialKinds, TheFloatSliderTakesTheSoftRange) {
    const std::string label = SS_Text(2851) + ": ";
    {
        Open o("dfloat", "ranged");
        ASSERT_EQ(o.d->ActivePage(), static_cast<ShArgCtlPage*>(&o.d->FloatPage()));
        EXPECT_EQ(Help(*o.d), label + Number(0) + " to " + Number(100) + " - Hint: " + Number(0) +
                                  " to " + Number(10));
        double lo = -1, hi = -1;
        o.d->FloatPage().Slider()->GetMinMax(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 10);
        double step = 0;
        o.d->FloatPage().Slider()->GetStepIncr(step);
        EXPECT_NEAR(step, 0.5, 0.01) << "a twentieth, in the slider's positions";
        double shown = 0;
        ASSERT_TRUE(o.d->GetControlText(FloatCtlPage::kValue, &shown));
        EXPECT_EQ(shown, 5);
        EXPECT_EQ(o.d->NeedsUpdate(), 0);
        Type(*o.d, FloatCtlPage::kValue, "50");
        double v = 0;
        ASSERT_TRUE(o.d->GetWorkShader()->GetArg("ranged", v));
        EXPECT_EQ(v, 50) << "the hard range allows more than the soft one";
    }
    {
        Open o("sfloat", "open");
        EXPECT_EQ(Help(*o.d), label + Number(0) + " to +" + SS_Text(2852));
        double lo = -1, hi = -1;
        o.d->FloatPage().Slider()->GetMinMax(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 1000);
    }
}

// The integer page: the help line and the slider from the hard range (step a twentieth, page a
// fifth); a signed range does not fit the 16-bit slider, which keeps its range; a negative
// entry of an unsigned argument counts as its magnitude; a slider drag writes at once.
TEST_F(RenderMaterialKinds, TheIntegerPagesRangesAndSlider) {
    const std::string label = SS_Text(2851) + ": ";
    {
        Open o("uint32", "ranged");
        ASSERT_EQ(o.d->ActivePage(), static_cast<ShArgCtlPage*>(&o.d->IntPage()));
        EXPECT_EQ(Help(*o.d), label + "0 to 100");
        unsigned short lo = 1, hi = 1;
        o.d->IntPage().Slider()->GetMinMax(lo, hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
        EXPECT_EQ(o.d->IntPage().Slider()->GetStepIncr(), 5);
        EXPECT_EQ(o.d->IntPage().Slider()->GetPageIncr(), 20);
        Slide(*o.d, IntCtlPage::kSlider, 70, 0x901);
        unsigned v = 0;
        ASSERT_TRUE(o.d->GetWorkShader()->GetArg("ranged", v));
        EXPECT_EQ(v, 70u);
        unsigned typed = 0;
        ASSERT_TRUE(o.d->GetControlText(IntCtlPage::kValue, &typed));
        EXPECT_EQ(typed, 70u);
        EXPECT_EQ(o.d->NeedsUpdate(), 1);
    }
    {
        Open o("int16", "signed");
        EXPECT_EQ(Help(*o.d), label + "-5 to 5");
        unsigned short lo = 1, hi = 1;
        o.d->IntPage().Slider()->GetMinMax(lo, hi);
        EXPECT_FALSE(lo == 65531 && hi == 5) << "the toolkit refuses a range that wraps";
        Type(*o.d, IntCtlPage::kValue, "3");
        short v = 0;
        ASSERT_TRUE(o.d->GetWorkShader()->GetArg("signed", v));
        EXPECT_EQ(v, 3);
    }
    {
        Open o("uint16", "ranged");
        EXPECT_EQ(o.d->IntPage().Slider()->GetStepIncr(), 1) << "10 / 20 is 0: 1";
        EXPECT_EQ(o.d->IntPage().Slider()->GetPageIncr(), 2);
        Type(*o.d, IntCtlPage::kValue, "-7");
        unsigned short v = 0;
        ASSERT_TRUE(o.d->GetWorkShader()->GetArg("ranged", v));
        EXPECT_EQ(v, 7);
    }
}

// An enumeration of forty items: the help line takes items while they fit 256 characters and
// marks the cut; the drop-down still lists every item. A colour's range reads per channel.
TEST_F(RenderMaterialKinds, EnumerationCutsAndColourRanges) {
    Open o("enum", "many");
    ASSERT_EQ(o.d->ActivePage(), static_cast<ShArgCtlPage*>(&o.d->EnumPage()));
    EXPECT_EQ(o.d->EnumPage().Values().size(), 40u);
    const std::string help = Help(*o.d), label = SS_Text(2851) + ": ";
    ASSERT_EQ(help.rfind(label, 0), 0u);
    const std::string items = help.substr(label.size());
    EXPECT_LT(items.size(), 256u);
    EXPECT_EQ(items.substr(items.size() - 3), "...") << items;
    // Each item is named by the default section "*.*.*" and its value.
    EXPECT_EQ(items.rfind("*.*.*(001), ", 0), 0u) << items;
    EXPECT_EQ(items.find("(022)"), std::string::npos) << "the 22nd item no longer fits";
    EXPECT_NE(items.find("(021)"), std::string::npos);
    auto* dd = static_cast<kvoDropDownControl*>(o.d->FindCtl(EnumCtlPage::kItems));
    EXPECT_TRUE(dd->SetCurItem(39u));
    Open colour("colour", "ranged");
    EXPECT_EQ(Help(*colour.d), label + "[0, 0, 0] to [255, 255, 255]");
    RGB8 lo, hi;
    short minOpen[3] = {}, maxOpen[3] = {};
    ASSERT_TRUE(colour.d->GetWorkShader()->GetArgRange("ranged", lo, minOpen, hi, maxOpen, 1));
    EXPECT_EQ(lo, RGB8(51, 51, 51));
    EXPECT_EQ(hi, RGB8(204, 204, 204));
}

// A point with a range: its limits in the help line, each field written back as typed.
TEST_F(RenderMaterialKinds, ThePointPageWritesTheTypedCoordinate) {
    Open o("point", "ranged");
    ASSERT_NE(o.d->ActivePage(), nullptr);
    EXPECT_EQ(Help(*o.d), SS_Text(2851) + ": [" + Number(-10) + ", " + Number(-10) + ", " +
                              Number(-10) + "] to [" + Number(10) + ", " + Number(10) + ", " +
                              Number(10) + "]");
    Type(*o.d, PointCtlPage::kX, "2");
    Pt3D p;
    ASSERT_TRUE(o.d->GetWorkShader()->GetPt3D("ranged", p));
    EXPECT_EQ(p, Pt3D(2, 1, 1));
}

} // namespace
