/*
 * Checks render materials from their single shader slots up to the library that loads them from
 * folders. A material is filled by setters, by a binary or text record, or by a .pwm ini file,
 * then written out and read back, and the values are compared at each end. Tests on the Library
 * fixture work in a scratch tree with user, all and app folders, set through process-wide
 * overrides that are cleared afterwards. Several results are confirmed by outside tools, so
 * python3 and ImageMagick's convert must be installed for those tests to pass.
 */
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/render/engine/li.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/renderlibrary.h"
#include "model/render/texturecheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Replaces a file that already exists, which lets a loop use one path for case after case. Binary
// mode keeps the line ends exactly as given.
void Touch(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Returns the bytes unchanged, for comparing two writes of a file and for showing a rejected file
// in a failure message. An unreadable file gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests below expect this file's numbers: reflectivity 0.2, scale 2 and colour 150,100,50. The
// edit sections tie a quick property to one argument of one shader class and type. Transparency
// and roughness are left out on purpose of the default checks, which look at what fills the
// missing slots.
const char* kOak = "[Material]\nCategory=Wood\nName=Oak\n"
                   "[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                   "[Reflectance]\nClass=Reflectance\nType=mirror\nmirror factor=0.2\n"
                   "[TextureSpace]\nClass=TextureSpace\nType=auto axis\nscale=2\n"
                   "[EditReflectivity]\nArgName=mirror factor\nArgShClass=Reflectance\n"
                   "ArgShType=mirror\n"
                   "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nArgShType=auto axis\n";

// Points the three base folders at a scratch tree before each test, so materials, textures and
// cached previews are looked up there and not in the installed library.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.Path();
        user = root + "user/";
        all = root + "all/";
        app = root + "app/";
        FILE_OverrideBaseFolders(user, all, app);
    }
    void TearDown() override {
        FILE_CacheFolders(false);
        FILE_OverrideBaseFolders("", "", "");
    }
    // Takes the base folder as an argument, so a test can place a material in the user, all or app
    // library and see how the three are combined.
    std::string Materials(const std::string& base) const { return base + "PhotoRender/Materials/"; }
    ScratchDir scratch{"material_"};
    std::string root, user, all, app;
};

TEST(Material, ANewMaterialHasNoSlotsAndAttachesNothing) {
    kvoRenderMaterial m;
    EXPECT_EQ(m.UseEntityColor(), 0);
    EXPECT_EQ(m.GetShader(1), nullptr);
    // A refused shader is not taken over, so the test still owns it and deletes it.
    auto* c = new kvoShaderColor("plain");
    EXPECT_EQ(m.SetShaderColor(c), 0) << "no engine material yet";
    delete c;
    // In contrast to the colour, a texture space is accepted before there is an engine material.
    // The test keeps no pointer to it and so does not delete it.
    EXPECT_EQ(m.SetShaderTxSpace(new kvoShaderTxSpace("uv")), 1);
    EXPECT_EQ(m.WholeEntity(), 1);
}

// The material's dump: its title, then each slot shader present in slot order, the first slot
// (reflectance) without a title line and the others under an empty one.
TEST(Material, TheDebugDumpListsItsSlotShadersInOrder) {
    kvoRenderMaterial m;
    ASSERT_EQ(m.EnsureEngineMaterial(), 1);
    // The number is the shader class: 1 is the colour and 2 the reflectance, with transparency,
    // displacement and texture space as 3 to 5. The dump starts with the reflectance all the same,
    // so its order is not the order of these numbers.
    ASSERT_EQ(m.SetShader(1, "plain"), 1);
    ASSERT_EQ(m.SetShader(2, "matte"), 1);
    const std::vector<std::string> lines = m._DebugDumpLines("Oak");
    // Six is the least possible: the material's title, a begin and an end line for the first
    // shader, the empty title, and a begin and an end line for the second.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Oak");
    EXPECT_EQ(lines[1], "BEG_DUMP: matte") << "the reflectance first, without a title";
    const auto end = std::find(lines.begin(), lines.end(), "END_DUMP");
    ASSERT_NE(end, lines.end());
    // Makes sure that the two lines after the first end marker exist before they are read through
    // the iterator.
    ASSERT_LT(size_t(end - lines.begin()) + 2, lines.size());
    EXPECT_EQ(*(end + 1), "") << "the colour under an empty title";
    EXPECT_EQ(*(end + 2), "BEG_DUMP: plain");
    EXPECT_EQ(lines.back(), "END_DUMP");
    EXPECT_TRUE(kvoRenderMaterial()._DebugDumpLines(nullptr).empty()) << "no slots, no lines";
    // The valid classes are 1 to 5, so 0 and 6 are the values just outside at either end.
    for (unsigned id : {0u, 6u, 12u})
        EXPECT_FALSE(kvoRenderMaterial::_IsValidMatShaderClassId(id)) << id;
    EXPECT_TRUE(kvoRenderMaterial::_IsValidMatShaderClassId(5));
}

TEST(Material, QuickPropertiesReachTheirShaders) {
    kvoRenderMaterial m;
    ASSERT_EQ(m.EnsureEngineMaterial(), 1);
    // A property answers only while its edit record is enabled. The records are, in order,
    // reflectivity, transparency, roughness, scale and texture file, which differs from the
    // numbering of the shader classes.
    for (int i = 0; i < 5; ++i)
        m.Edit(i).Enable = 1;
    // Pairs each setter and getter with the shader class and type that must carry the value, so
    // one loop covers all four numeric properties.
    struct Case {
        const char* what;
        short (kvoRenderMaterial::*set)(double);
        short (kvoRenderMaterial::*get)(double&) const;
        double value;
        unsigned slot;
        const char* type;
    };
    const Case cases[] = {
        {"reflectivity", &kvoRenderMaterial::SetReflectivity, &kvoRenderMaterial::GetReflectivity,
         0.5, 2, "mirror"},
        {"transparency", &kvoRenderMaterial::SetTransparency, &kvoRenderMaterial::GetTransparency,
         0.25, 3, "plain"},
        {"roughness", &kvoRenderMaterial::SetRoughness, &kvoRenderMaterial::GetRoughness, 0.3, 4,
         "rough"},
        {"scale", &kvoRenderMaterial::SetScale, &kvoRenderMaterial::GetScale, 2.0, 5, "auto axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((m.*c.set)(c.value), 1);
        ASSERT_NE(m.GetShader(c.slot), nullptr);
        EXPECT_STREQ(m.GetShader(c.slot)->GetTypeName(), c.type);
        // Starts at a value none of the cases uses, so a getter that reports success without
        // writing would be noticed.
        double v = -1;
        EXPECT_EQ((m.*c.get)(v), 1);
        EXPECT_NEAR(v, c.value, 1e-6);
    }
    EXPECT_STREQ(m.Edit(0).ArgName, "mirror factor") << "the record learns its argument";
    double ambient = 0;
    EXPECT_TRUE(m.GetShader(2)->GetArg("ambient factor", ambient));
    EXPECT_EQ(ambient, 1.0);
    RGBFloat t;
    // Transparency is stored the other way round, as a colour of what is blocked: 0.25 becomes 1 -
    // 0.25 = 0.75 in each channel.
    EXPECT_TRUE(m.GetShader(3)->GetArg("colour", t));
    EXPECT_NEAR(t.red, 0.75, 1e-6);
    // Transparency beyond the range.
    for (auto [given, stored] : {std::pair{1.5, 0.0}, std::pair{-1.0, 1.0}}) {
        // The value is held to the range 0 to 1 before it is turned round: 1.5 counts as 1 and
        // stores 0, and -1 counts as 0 and stores 1.
        m.SetTransparency(given);
        EXPECT_TRUE(m.GetShader(3)->GetArg("colour", t));
        EXPECT_NEAR(t.green, stored, 1e-6) << given;
    }
    // A disabled record answers nothing.
    m.Edit(3).Enable = 0;
    // The getter must return 0 and leave the caller's variable alone, which the untouched -1
    // shows.
    double s = -1;
    EXPECT_EQ(m.GetScale(s), 0);
    EXPECT_EQ(s, -1);
}

TEST_F(Library, TextureFileIsLookedUpInTheTexturesFolder) {
    Touch(app + "PhotoRender/Textures/MasonryCobble.tga", "x");
    kvoRenderMaterial m;
    m.EnsureEngineMaterial();
    // Record 4 is the texture file's; the other records are not needed here.
    m.Edit(4).Enable = 1;
    // Null names no texture, yet the colour shader ends up with the full path of
    // MasonryCobble.tga, the one texture placed in the folder. The getter afterwards gives the
    // name without its folder.
    EXPECT_EQ(m.SetTextureFile(nullptr), 1);
    ASSERT_NE(m.Color(), nullptr);
    char full[512];
    ASSERT_TRUE(m.Color()->GetArg("file name", full, sizeof full));
    EXPECT_EQ(std::string(full), app + "PhotoRender/Textures/MasonryCobble.tga");
    char name[64];
    EXPECT_EQ(m.GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "MasonryCobble.tga");
    // A texture deep in the folders still gives its own name.
    const std::string deep = "/" + std::string(300, 'd') + "/Granite.tga";
    // The path is 313 characters long and the name buffer holds 64. The last part must be found in
    // the whole path first; cutting the path to the buffer would leave nothing but the letter d.
    ASSERT_EQ(m.Color()->SetArg("file name", deep.c_str()), 1);
    EXPECT_EQ(m.GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "Granite.tga");
}

// A material with every slot, written for a file version and read back.
TEST(MaterialRecord, VersionsAndEverySlotInBothForms) {
    kvoRenderMaterial m;
    m.EnsureEngineMaterial();
    // Only the records for reflectivity and scale are enabled. The transparency record stays off,
    // which the last check of the loop looks for after reading back.
    m.Edit(0).Enable = 1;
    m.Edit(3).Enable = 1;
    m.SetReflectivity(0.2);
    m.SetScale(2.0);
    m.SetTransparency(0.0);
    m.SetRoughness(0.1);
    auto* colour = new kvoShaderColor("plain");
    colour->SetArg("colour", RGB8(150, 100, 50));
    ASSERT_TRUE(m.SetShaderColor(colour));
    m.SetWholeEntity(0);
    // Single faces go with a material that does not cover the whole entity, so both values are set
    // together and checked together after the read.
    m.FaceIds() = {7, 9};
    struct Case {
        char mode;
        short fileVersion;
        short recordVersion;
        size_t faces;
    };
    // Each file version is tried in both stream modes. File version 10 carries record version 5
    // with the two face ids; file version 8 carries record version 2, which has no room for them.
    for (Case c : {Case{2, 10, 5, 2}, Case{1, 10, 5, 2}, Case{2, 8, 2, 0}, Case{1, 8, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.fileVersion));
        ScratchStream s;
        EXPECT_EQ(m.Write(s.Handle(), c.mode, c.fileVersion), 101);
        s.Rewind();
        // A read failure is remembered outside the stream, so one left by earlier code is cleared
        // before this record is read.
        fileio_ClearReadFailure();
        // Reads only the leading version number. The rewind that follows is needed because Read
        // expects to find that number itself.
        EXPECT_EQ(FILEIO_read_short(s.Handle(), c.mode), c.recordVersion);
        s.Rewind();
        kvoRenderMaterial back;
        back.EnsureEngineMaterial();
        // 101 is the result for a record that brought shaders; one without them gives 102 and one
        // of a later version 100, as the next test shows.
        EXPECT_EQ(back.Read(s.Handle(), c.mode), 101);
        double v = 0;
        EXPECT_TRUE(back.GetReflectivity(v));
        EXPECT_NEAR(v, 0.2, 1e-9);
        EXPECT_TRUE(back.GetScale(v));
        EXPECT_NEAR(v, 2.0, 1e-9);
        RGB8 got;
        ASSERT_NE(back.Color(), nullptr);
        EXPECT_TRUE(back.Color()->GetColor(got));
        EXPECT_EQ(got, RGB8(150, 100, 50));
        EXPECT_EQ(back.FaceIds().size(), c.faces);
        // An older record says nothing about faces, so the material falls back to covering the
        // whole entity.
        EXPECT_EQ(back.WholeEntity(), c.faces ? 0 : 1);
        EXPECT_EQ(back.Edit(1).Enable, 0) << "a disabled record stays disabled";
    }
}

TEST(MaterialRecord, ARecordWithoutShadersOrOfALaterVersion) {
    for (char mode : {char(1), char(2)}) {
        kvoRenderMaterial empty;
        // No engine material is made, so the record holds edit records but no shaders.
        empty.Edit(2).Enable = 1;
        std::strcpy(empty.Edit(2).ArgName, "amplitude");
        ScratchStream s;
        empty.Write(s.Handle(), mode, 10);
        // A bare version number, one above the newest record version 5, stands right behind the
        // first record. The second Read can only meet it if the first one consumed exactly its own
        // data.
        FILEIO_write_short(s.Handle(), mode, 6);
        s.Rewind();
        fileio_ClearReadFailure();
        kvoRenderMaterial back;
        EXPECT_EQ(back.Read(s.Handle(), mode), 102);
        EXPECT_STREQ(back.Edit(2).ArgName, "amplitude");
        kvoRenderMaterial later;
        EXPECT_EQ(later.Read(s.Handle(), mode), 100);
    }
}

TEST_F(Library, ASpecFileGivesALiveMaterialAndWritesBackTheSame) {
    const std::string oak = Materials(user) + "WoodOak.pwm";
    Touch(oak, kOak);
    kvoRenderMaterial m(oak.c_str());
    EXPECT_STREQ(m.FullName(), "Wood.Oak");
    double v = 0;
    ASSERT_TRUE(m.GetReflectivity(v));
    EXPECT_NEAR(v, 0.2, 1e-9);
    ASSERT_TRUE(m.GetScale(v));
    EXPECT_NEAR(v, 2.0, 1e-9);
    RGB8 c;
    ASSERT_TRUE(m.Color()->GetColor(c));
    EXPECT_EQ(c, RGB8(150, 100, 50));
    // The slots the file leaves empty get their defaults.
    ASSERT_NE(m.GetShader(3), nullptr);
    EXPECT_STREQ(m.GetShader(3)->GetTypeName(), "plain");
    EXPECT_STREQ(m.GetShader(4)->GetTypeName(), "rough");
    EXPECT_EQ(m.Edit(1).Enable, 1) << "an absent edit section is offered";

    const std::string copy = root + "copy.pwm";
    ASSERT_EQ(m.WriteSpecFile(copy.c_str()), 1);
    const std::string once = Contents(copy);
    // The second write goes over an existing file, so sections or keys appended instead of
    // replaced would show as a difference.
    ASSERT_EQ(m.WriteSpecFile(copy.c_str()), 1);
    EXPECT_EQ(Contents(copy), once) << "writing twice gives the same file";
    kvoRenderMaterial again(copy.c_str());
    ASSERT_TRUE(again.GetReflectivity(v));
    EXPECT_NEAR(v, 0.2, 1e-9);
    ASSERT_TRUE(again.GetScale(v));
    EXPECT_NEAR(v, 2.0, 1e-9);
    IniFile ini(copy, false);
    // Neither this section nor the camera point below is in the source file; the writer adds the
    // preview settings of its own accord.
    EXPECT_TRUE(ini.LookupSection("PreviewReflectance"));
    char shape[16];
    ini.GetStr("Preview", "CameraEyePt", "", shape, sizeof shape);
    EXPECT_STREQ(shape, "10.0,10.0,7.0");
    EXPECT_EQ(m.WriteSpecFile(copy.c_str(), "", nullptr), 0) << "no category, nothing written";
}

// An empty material made first and loaded afterwards (the preview scenes' way) is the one
// the path's constructor makes; no path or a missing file leaves it empty.
TEST_F(Library, AMaterialLoadedAfterwardsIsTheOneItsFileMakes) {
    const std::string oak = Materials(user) + "WoodOak.pwm";
    Touch(oak, kOak);
    kvoRenderMaterial loaded;
    // Returns 1 only when the file was loaded. The path is kept as the file name, as it is when
    // given to the constructor.
    ASSERT_EQ(loaded.kvoRenderMaterialInit(oak.c_str()), 1);
    const kvoRenderMaterial made(oak.c_str());
    EXPECT_STREQ(loaded.FullName(), made.FullName());
    EXPECT_STREQ(loaded.FileName(), oak.c_str());
    double a = 0, b = 0;
    ASSERT_TRUE(loaded.GetReflectivity(a));
    ASSERT_TRUE(made.GetReflectivity(b));
    EXPECT_EQ(a, b);
    // Goes over all five shader classes, so the ones filled with defaults are compared as well as
    // those the file gives.
    for (unsigned slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(loaded.GetShader(slot), nullptr);
        EXPECT_STREQ(loaded.GetShader(slot)->GetTypeName(), made.GetShader(slot)->GetTypeName());
    }
    kvoRenderMaterial none;
    // A null and an empty path are both turned down with 0, and no engine material is made, so
    // there is still no shader to return.
    EXPECT_EQ(none.kvoRenderMaterialInit(nullptr), 0);
    EXPECT_EQ(none.kvoRenderMaterialInit(""), 0);
    EXPECT_EQ(none.GetShader(1), nullptr);
    kvoRenderMaterial missing;
    EXPECT_EQ(missing.kvoRenderMaterialInit((root + "absent.pwm").c_str()), 0);
}

TEST_F(Library, EditSectionsReadAndWriteByTheirRules) {
    const std::string path = Materials(user) + "x.pwm";
    // Three different incomplete records: one switched off, one with an argument but no shader
    // class, and one whose class is not among the five material slots.
    Touch(path, "[Material]\nCategory=Misc\nName=X\n"
                "[EditScale]\nEnable=FALSE\n"
                "[EditRoughness]\nArgName=  amplitude\nLabel=Bumps\n"
                "[EditTransparency]\nArgName=colour\nArgShClass=Light\nArgShType=spot\n");
    kvoRenderMaterial m(path.c_str());
    EXPECT_EQ(m.Edit(3).Enable, 0);
    EXPECT_STREQ(m.Edit(2).ArgName, "amplitude") << "leading blanks dropped";
    EXPECT_EQ(m.Edit(2).ArgShClass, 0u);
    EXPECT_EQ(m.Edit(1).Enable, 0) << "a class outside the slots clears the record";
    const std::string out = root + "x2.pwm";
    ASSERT_EQ(m.WriteSpecFile(out.c_str()), 1);
    IniFile ini(out, false);
    std::list<std::string> keys;
    ini.GetSectionLVals("EditScale", keys);
    // A disabled record is written as its Enable key alone; the other keys would have no meaning.
    EXPECT_EQ(keys, std::list<std::string>({"Enable"}));
    ini.GetSectionLVals("EditRoughness", keys);
    EXPECT_EQ(keys, std::list<std::string>({"ArgName"})) << "the label goes with no class";
}

// python3's own ini reader reads what we write, and a file it writes (another order, "true")
// gives the same material.
TEST_F(Library, AnOutsideIniReaderAgrees) {
    const std::string oak = Materials(user) + "WoodOak.pwm";
    Touch(oak, kOak);
    kvoRenderMaterial m(oak.c_str());
    const std::string ours = root + "ours.pwm";
    ASSERT_EQ(m.WriteSpecFile(ours.c_str()), 1);
    const std::string theirs = root + "theirs.pwm";
    // Python's reader lowers the case of keys unless optionxform is replaced, and gives percent
    // signs a meaning unless interpolation is off. The script checks our file, then writes every
    // section and key in reverse order. A failed assert ends python with a non-zero status, which
    // fails the test.
    const std::string script =
        "import configparser, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1])\n"
        "assert c['Material']['Category'] == 'Wood' and c['Material']['Name'] == 'Oak'\n"
        "assert c['Color']['Type'] == 'plain' and c['Color']['colour'].replace(' ','') == "
        "'150,100,50'\n"
        "assert abs(float(c['Reflectance']['mirror factor']) - 0.2) < 1e-9\n"
        "assert c['EditScale']['ArgShClass'] == 'TextureSpace'\n"
        "o = configparser.ConfigParser(interpolation=None)\n"
        "o.optionxform = str\n"
        "for s in reversed(c.sections()):\n"
        "    o.add_section(s)\n"
        "    for k in reversed(list(c[s].keys())):\n"
        "        o[s][k] = c[s][k]\n"
        "o['Color']['UseEntityColor'] = 'true'\n"
        "o.write(open(sys.argv[2], 'w'), space_around_delimiters=False)\n";
    const std::string py = root + "check.py";
    Touch(py, script);
    ASSERT_EQ(
        std::system(("/usr/bin/python3 '" + py + "' '" + ours + "' '" + theirs + "'").c_str()), 0);
    // Loading must not depend on the order of sections or keys, as this file has both reversed.
    kvoRenderMaterial back(theirs.c_str());
    double v = 0;
    ASSERT_TRUE(back.GetReflectivity(v));
    EXPECT_NEAR(v, 0.2, 1e-9);
    ASSERT_TRUE(back.GetScale(v));
    EXPECT_NEAR(v, 2.0, 1e-9);
    RGB8 c;
    ASSERT_TRUE(back.Color()->GetColor(c));
    EXPECT_EQ(c, RGB8(150, 100, 50));
    // The flag was added by the script in lower case, while our own files spell it in capitals.
    EXPECT_EQ(back.Color()->UseEntityColor(), 1);
}

// Every file we write, whatever preview block its category brings and whichever shipped material
// it started from, and a user file the library rewrote: python3's reader, strict about repeated
// sections and keys, finds only the sections the material file has, each shader with its class
// and type, and the material's own category and name.
TEST_F(Library, TheOutsideReaderReadsEveryFileWeWrite) {
    const std::string check = root + "strict.py";
    // Takes the file, the category and the name as arguments. Strict mode raises an error on a
    // repeated section or key, a section outside the known set fails the assert, and getboolean
    // checks that each truth value can be read as one.
    Touch(check,
          "import configparser, sys\n"
          "c = configparser.ConfigParser(interpolation=None, strict=True)\n"
          "c.optionxform = str\n"
          "c.read_file(open(sys.argv[1]))\n"
          "known = {'Material', 'Preview', 'PreviewLights', 'Prev01', 'Prev02', 'Amb01',\n"
          "         'PreviewBackground', 'FloorColor'}\n"
          "slots = ['Reflectance', 'Color', 'Transparency', 'Displacement', 'TextureSpace']\n"
          "known |= set(slots) | {'Preview' + s for s in slots}\n"
          "known |= {'Edit' + e for e in ['Reflectivity', 'Transparency', 'Roughness', 'Scale',\n"
          "                               'TextureFile']}\n"
          "extra = set(c.sections()) - known\n"
          "assert not extra, extra\n"
          "assert c['Material']['Category'] == sys.argv[2], c['Material']['Category']\n"
          "assert c['Material']['Name'] == sys.argv[3], c['Material']['Name']\n"
          "for s in slots:\n"
          "    if s in c:\n"
          "        assert c[s]['Class'] == s and c[s]['Type'], s\n"
          "for s in c.sections():\n"
          "    for k, v in c[s].items():\n"
          "        if v in ('TRUE', 'FALSE', 'true', 'false'):\n"
          "            c.getboolean(s, k)\n");
    // The arguments stand in single quotes for the shell, so a category or name must not contain
    // one itself. The script's output is dropped; on failure the caller shows the file's contents
    // instead.
    auto agrees = [&](const std::string& file, const std::string& category,
                      const std::string& name) {
        const std::string command = "/usr/bin/python3 '" + check + "' '" + file + "' '" + category +
                                    "' '" + name + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    const std::string oak = Materials(user) + "WoodOak.pwm";
    Touch(oak, kOak);
    // One category for each preview block, a code without one, and the flat shape.
    struct Case {
        const char* category;
        const char* shape;
    };
    const Case cases[] = {
        {"Floors", "Sphere"},    {"Glass", "Flat"},     {"Masonry", "Cube"},  {"Metal", "Torus"},
        {"Misc", "Cone"},        {"Natural", "Sphere"}, {"Patterns", "Flat"}, {"Plastic", "Cube"},
        {"Roofing", "Cylinder"}, {"Stone", "Sphere"},   {"Tile", "Sphere"},   {"Walls", "Sphere"},
        {"Wood", "Sphere"},      {"Woven", "Sphere"},   {"Xyz", "Sphere"},    {"glass", "Sphere"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // The material is loaded afresh for each case, so preview settings brought by one category
        // cannot carry over into the next.
        kvoRenderMaterial m(oak.c_str());
        m.SetPreviewShapeType(c.shape);
        const std::string out = root + "written.pwm";
        // Writes under the case's category and not the Wood of the source file, so the reader must
        // find the category passed here.
        ASSERT_EQ(m.WriteSpecFile(out.c_str(), c.category, "Oak"), 1);
        EXPECT_TRUE(agrees(out, c.category, "Oak")) << Contents(out);
        kvoRenderMaterial back(out.c_str());
        double v = 0;
        EXPECT_TRUE(back.GetReflectivity(v));
        EXPECT_NEAR(v, 0.2, 1e-9);
    }
    // The shipped materials, written again.
    int shipped = 0;
    // The folder comes from the source tree through a macro that must be a string literal, since
    // it is joined to the path at compile time.
    for (const auto& entry :
         std::filesystem::directory_iterator(QM_SOURCE_DIR "/app/data/PhotoRender/Materials")) {
        SCOPED_TRACE(entry.path().string());
        kvoRenderMaterial m(entry.path().c_str());
        ASSERT_TRUE(m.IsValidSpec());
        const std::string out = root + "shipped.pwm";
        ASSERT_EQ(m.WriteSpecFile(out.c_str()), 1);
        EXPECT_TRUE(agrees(out, m.Category(), m.Name())) << Contents(out);
        ++shipped;
    }
    // An exact count keeps the loop from passing on an empty folder. It has to be raised or
    // lowered along with the shipped materials.
    EXPECT_EQ(shipped, 6);
    // The library rewrites a user file's info section only.
    {
        // The block ends the library's life before the file is checked. The library finds the oak
        // file in the user folder, where the loops above left it untouched.
        kvoRenderMaterialDB library(1);
        kvoRenderSpec* spec = library.FindSpec("Wood", "Oak");
        ASSERT_NE(spec, nullptr);
        spec->SetImgAllowed(0);
        ASSERT_EQ(library.WriteDB(), 1);
    }
    EXPECT_TRUE(agrees(oak, "Wood", "Oak")) << Contents(oak);
}

TEST_F(Library, CacheFilesStayInTheLibrary) {
    struct Case {
        const char* category;
        const char* name;
        const char* file; // null: no cache file
    };
    // A category of <None> adds nothing to the file name. A name or category that could lead out
    // of the cache folder gives no file, and "sub/Oak" is refused too although it would stay below
    // the folder.
    const Case cases[] = {
        {"Wood", "Oak", "WoodOak.bmp"},
        {"<None>", "Oak", "Oak.bmp"},
        {"Wood", "../../escape", nullptr},
        {"Wood", "sub/Oak", nullptr},
        {"..", "Oak", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root + "oak.pwm";
        Touch(path, std::string("[Material]\nCategory=") + c.category + "\nName=" + c.name + "\n");
        kvoMaterialSpec spec(path.c_str());
        const char* file = spec._MakeFileName("bmp", "pwi");
        if (!c.file) {
            EXPECT_EQ(file, nullptr);
            EXPECT_EQ(spec._MakeFileNameForWriting("bmp", "pwi"), nullptr);
            // Without a cache file, clearing the preview still reports a non-zero result.
            EXPECT_NE(spec.ClrPreviewImg(), 0);
            continue;
        }
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::string(file), Materials(user) + "pwi/" + c.file);
    }
    // A cached preview is read into the item's image.
    Touch(root + "oak.pwm", "[Material]\nCategory=Wood\nName=Oak\n");
    // This picture lies in the all folder, while the name worked out above is in the user folder,
    // so reading a preview has to search beyond the user's library.
    const std::string bmp = Materials(all) + "pwi/WoodOak.bmp";
    std::filesystem::create_directories(Materials(all) + "pwi");
    ASSERT_EQ(std::system(("convert -size 3x2 xc:'rgb(10,20,30)' BMP3:'" + bmp + "'").c_str()), 0);
    kvoMaterialSpec spec((root + "oak.pwm").c_str());
    const kvoRenderImage& img = spec.GetPreviewImg();
    ASSERT_EQ(img.Width(), 3);
    // The last pixel of the 3 by 2 picture, and its third byte is the blue value 30.
    EXPECT_EQ(img.Pixel(2, 1)[2], 30);
}

TEST_F(Library, TheMaterialDatabaseLoadsItsThreeFoldersByItsRules) {
    // Seven files are placed and four are kept: Wood.Oak, Glass.Clear, <None>.<None> and
    // apple.Red. The second oak differs from the first only in case and counts as a duplicate,
    // <None> with another name is dropped, and the file without a category is broken.
    Touch(Materials(user) + "WoodOak.pwm", kOak);
    Touch(Materials(all) + "zoak2.pwm", "[Material]\nCategory=wood\nName=OAK\n");
    Touch(Materials(app) + "Glass.pwm", "[Material]\nCategory=Glass\nName=Clear\n");
    Touch(Materials(app) + "None.pwm", "[Material]\nCategory=<None>\nName=<None>\n");
    Touch(Materials(app) + "Dropped.pwm", "[Material]\nCategory=<None>\nName=Other\n");
    Touch(Materials(app) + "Broken.pwm", "[Material]\nName=NoCategory\n");
    Touch(Materials(app) + "apple.pwm", "[Material]\nCategory=apple\nName=Red\n");
    // Made with 0, the library loads nothing but already has its name.
    kvoRenderMaterialDB empty(0);
    EXPECT_EQ(empty.Qty(), 0);
    EXPECT_STREQ(empty.GetName(), "Materials");
    kvoRenderMaterialDB db(1);
    ASSERT_EQ(db.Qty(), 4) << "duplicates, <None> names and broken files are left out";
    // The <None> material comes first whatever its file is called. It is missing from the category
    // list, which sorts by character code, so the lower-case "apple" follows "Wood".
    EXPECT_STREQ(db.Spec(0)->Category(), "<None>");
    EXPECT_EQ(db.Categories(), std::vector<std::string>({"Glass", "Wood", "apple"}));
    EXPECT_NE(db.FindSpec("WOOD", "oak"), nullptr);
    EXPECT_TRUE(db.QryCaps(3, 1));
    // Writing the library back keeps every user material's shaders.
    ASSERT_EQ(db.WriteDB(), 1);
    // The oak is read from disk again, because the library's write must not have dropped the
    // sections it does not manage.
    kvoRenderMaterial oak((Materials(user) + "WoodOak.pwm").c_str());
    double v = 0;
    ASSERT_TRUE(oak.GetReflectivity(v));
    EXPECT_NEAR(v, 0.2, 1e-9);
    kvoRenderSpec* glass = db.FindSpec("Glass", "Clear");
    ASSERT_NE(glass, nullptr);
    // Deleting takes the item out of the library but does not free it, so the caller does that
    // afterwards.
    EXPECT_EQ(db.DeleteSpec(glass), 1);
    delete glass;
    EXPECT_FALSE(db.IsCategory("Glass")) << "its last material took the category";
}

// ImageMagick's BMP, Targa and PNG files of one picture read into a render image pixel for
// pixel.
TEST_F(Library, RenderImagesHoldTheOutsideToolsPictures) {
    const int w = 5, h = 3;
    // Each pixel has its own colour, so a swapped axis, a flipped row or exchanged channels would
    // show. The extremes stay within a byte: at x = 4, y = 2 the values are 167, 180 and 255 - 120
    // - 100 = 35.
    auto colour = [](int x, int y) {
        return RGB8(static_cast<unsigned char>(40 * x + 7), static_cast<unsigned char>(90 * y),
                    static_cast<unsigned char>(255 - 30 * x - 50 * y));
    };
    // The plain-text form of PPM: the size, the highest value, then one triple for each pixel, row
    // by row from the top. A width of 5 also makes BMP pad its rows, from 15 bytes to 16.
    std::string ppm = "P3\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGB8 c = colour(x, y);
            ppm += std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                   std::to_string(c.blue) + "\n";
        }
    Touch(root + "p.ppm", ppm);
    for (const char* kind : {"BMP3", "TGA", "PNG24"}) {
        SCOPED_TRACE(kind);
        const std::string out = root + "p." + kind;
        // The orientation said in the file, which Targa readers otherwise take differently.
        ASSERT_EQ(
            std::system(
                ("convert '" + root + "p.ppm' -orient TopLeft " + kind + ":'" + out + "'").c_str()),
            0);
        // The files are named after ImageMagick's formats, such as p.BMP3, so the name does not
        // carry the usual extension.
        kvoRenderImage img(out.c_str());
        ASSERT_EQ(img.Width(), w);
        ASSERT_EQ(img.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = img.Pixel(x, y);
                const RGB8 c = colour(x, y);
                EXPECT_EQ(RGB8(p[0], p[1], p[2]), c) << x << "," << y;
            }
    }
    // An unreadable file gives an image that is not valid and that reports 0 when asked to save
    // itself.
    kvoRenderImage missing((root + "none.bmp").c_str());
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.SaveToFile((root + "out.bmp").c_str()), 0) << "no render driver";
}

// A missing image is asked about once per drawing read; a picked file is copied into the
// textures folder under the last part of its stored name only.
TEST_F(Library, AMissingTextureIsAskedOnceAndAPickedFileStaysInTheFolder) {
    Touch(all + "PhotoRender/Textures/wood.jpg", "x");
    Touch(root + "elsewhere/stone.png", "picked bytes");
    // The hooks below hold references to these locals. Changing answer between calls decides what
    // the next question gets for a reply.
    std::vector<std::string> asked;
    short answer = TEXTURE_SKIP;
    std::vector<std::string> told;
    TEXTURE_SetAsk({[&](const std::string& m) {
                        asked.push_back(m);
                        return answer;
                    },
                    [&](const std::string&, std::string& picked) {
                        picked = root + "elsewhere/stone.png";
                        return true;
                    },
                    [&](const std::string& text, bool failed) {
                        told.push_back((failed ? "failed " : "") + text);
                    }});
    // Forgets what was asked about before, so questions raised by an earlier test cannot silence
    // the ones counted here.
    TEXTURE_DrawingReadEnded();
    EXPECT_EQ(CheckTextureFileExist("wood.jpg", 12), 1);
    // Turned down without a question: the one question counted below belongs to WOOD.JPG.
    EXPECT_EQ(CheckTextureFileExist("a.jp", 12), 0);
    EXPECT_EQ(CheckTextureFileExist("WOOD.JPG", 12), 0) << "the listing compares exactly";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(CheckTextureFileExist("wood.JPG", 12), 0);
    EXPECT_EQ(asked.size(), 1u) << "the same name, without regard to case, is asked once";
    // Picking copies the file under the stored name's last part, inside the folder.
    answer = TEXTURE_PICK;
    // The result is still 0 although a file was picked and copied. The stored name's leading
    // folders are ignored, so the copy lands in the user's textures folder as stone.png.
    EXPECT_EQ(CheckTextureFileExist("../../outside/stone.png", 12), 0);
    ASSERT_EQ(told.size(), 1u);
    // Searching from position 0 backwards tests for a prefix, so this says that the message was
    // not reported as a failure.
    EXPECT_EQ(told[0].rfind("failed", 0), std::string::npos) << told[0];
    EXPECT_EQ(Contents(user + "PhotoRender/Textures/stone.png"), "picked bytes");
    EXPECT_FALSE(std::filesystem::exists(root + "outside/stone.png"));
    // Cancel stops the questions until the drawing read ends.
    answer = TEXTURE_SKIP_ALL;
    EXPECT_EQ(CheckTextureFileExist("brick.bmp", 12), 0);
    // The count is taken after brick.bmp, whose question was answered with the cancel. marble.bmp
    // has never been asked about, so an unchanged count shows that the cancel covers new names
    // too.
    const size_t count = asked.size();
    EXPECT_EQ(CheckTextureFileExist("marble.bmp", 12), 0);
    EXPECT_EQ(asked.size(), count);
    TEXTURE_DrawingReadEnded();
    answer = TEXTURE_SKIP;
    EXPECT_EQ(CheckTextureFileExist("wood.JPG", 12), 0);
    EXPECT_EQ(asked.size(), count + 1) << "a new reading asks again";
    // The hooks refer to locals of this test and have to go before it returns. The call after it
    // drops the remembered names as well.
    TEXTURE_SetAsk({});
    TEXTURE_DrawingReadEnded();
}

TEST(PreviewSettings, DefaultsByShapeAndCategory) {
    CPreviewSectionInfo info;
    info.shape = "Flat";
    // The shape must be set beforehand, because the defaults depend on both the shape and the
    // category.
    GenDefaultPrevSettings(info, "glass");
    std::string v;
    EXPECT_GE(info.FindParameter("Preview", "CameraEyePt", v), 0);
    EXPECT_EQ(v, "10.0,10.0,2.9");
    EXPECT_GE(info.FindParameter("Preview", "CameraFOV", v), 0);
    EXPECT_EQ(v, "1.0");
    const int count = info.Count();
    GenDefaultPrevSettings(info, "GLASS");
    // The category is matched without regard to case. Had "GLASS" been taken for another one, its
    // settings could have changed the count.
    EXPECT_EQ(info.Count(), count) << "a second run adds nothing";
    // The last argument allows an existing value to be replaced. Without it the call gives -1,
    // which is how a second run of the defaults can leave earlier values as they are.
    EXPECT_EQ(info.SetParameter("Preview", "Shape", "Cone", false), -1);
    EXPECT_EQ(info.SetParameter("Preview", "Shape", "Cone", true), 0);
    std::string s, k;
    // Valid positions run from 0 to Count() - 1, so Count() itself is the first to be refused.
    EXPECT_EQ(info.GetParameter(info.Count(), s, k, v), 0);
    // An empty name, the mere beginning of a known one and an unknown one all get just the 5
    // general settings; "Gl" is not taken for Glass.
    for (const char* none : {"", "Gl", "Zzz"}) {
        CPreviewSectionInfo other;
        GenDefaultPrevSettings(other, none);
        EXPECT_EQ(other.Count(), 5) << none;
    }
}

} // namespace
