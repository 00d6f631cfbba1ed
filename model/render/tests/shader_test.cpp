/*
 * Checks the render shader wrapper against the engine: names and ids, argument conversion,
 * ownership of engine shaders, binary records, ini sections and the fixed render settings. Most
 * tests build a wrapper from a class id and a type name, set arguments by name and read them back,
 * directly or after a trip through a stream or an ini file. A wrapper frees its engine shader when
 * it dies, so a test that hands a sub-shader to a parent then calls SetDestroyShOnDestruct(0) on
 * the old wrapper. The ini tests share a fixture that points the application's base folders at a
 * scratch folder. Base folders, the read-failure flag, the log and the shadow defaults outlive a
 * single call, so the order of steps matters wherever they are touched.
 */
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/logging/testing/logcapture.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/render/engine/li.h"
#include "model/render/engine/testing/kindsengine.h"
#include "model/render/kvoshader.h"
#include "model/render/renderfix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

TEST(ShaderNames, ClassIdsTagsAndTheirNames) {
    struct Case {
        unsigned id;
        const char* name;
    };
    // Each pair is checked in both directions, id to name and name to id. With a null buffer of
    // size 0 the lookup returns a string of its own.
    for (Case c :
         {Case{1, "Color"}, Case{2, "Reflectance"}, Case{5, "TextureSpace"}, Case{8, "Light"}}) {
        EXPECT_STREQ(kvoShader::GetClassIdName(c.id, nullptr, 0), c.name);
        EXPECT_EQ(kvoShader::GetClassNameId(c.name), c.id);
    }
    // Ids 9 and 12 have no name here, although a class 12 shader can be created. A name that is
    // not known gives id 0, so 0 cannot stand for a class.
    EXPECT_EQ(kvoShader::GetClassIdName(9, nullptr, 0), nullptr);
    EXPECT_EQ(kvoShader::GetClassIdName(12, nullptr, 0), nullptr);
    EXPECT_EQ(kvoShader::GetClassNameId("reflectance"), 2u) << "without regard to case";
    EXPECT_EQ(kvoShader::GetClassNameId("Tone"), 0u);
    EXPECT_STREQ(kvoShader::GetArgTypeStr(52, nullptr, 0), "SHADER");
    EXPECT_STREQ(kvoShader::GetArgTypeStr(33, nullptr, 0), "INT16");
    // Tags 0 and 53 have no name and give null, so a caller has to test the result before printing
    // it.
    EXPECT_EQ(kvoShader::GetArgTypeStr(0, nullptr, 0), nullptr);
    EXPECT_EQ(kvoShader::GetArgTypeStr(53, nullptr, 0), nullptr);
}

TEST(ShaderCatalogue, TypesHoldExactlyTheirArgumentsAndRefuseOthers) {
    // Joins the argument names in the order the walk yields them. NextArg takes no cursor, so a
    // walk has to begin with FirstArg on the same shader. The comma goes in only once something is
    // collected, so a shader without arguments gives an empty string.
    auto args = [](kvoShader& s) {
        std::string all;
        char a[64];
        for (short more = s.FirstArg(a, sizeof a); more; more = s.NextArg(a, sizeof a))
            all += std::string(all.empty() ? "" : ",") + a;
        return all;
    };
    kvoShader plain(1, "plain");
    EXPECT_EQ(args(plain), "colour");
    kvoShader mirror(2, "mirror");
    EXPECT_EQ(args(mirror),
              "ambient factor,diffuse factor,specular factor,mirror factor,roughness");
    kvoShader cube(2, "ray cube");
    EXPECT_EQ(args(cube), "primary shader,secondary shader,refracted shader,reflected shader");
    // The ray cube is a background too: the one an environment map stands in front of.
    kvoShaderBGround behind("ray cube");
    ASSERT_NE(behind.GetShPtr(), nullptr);
    EXPECT_EQ(args(behind), "primary shader,secondary shader,refracted shader,reflected shader");
    // These two have an engine shader but no arguments. An empty argument list is therefore no
    // sign that creation failed; GetShPtr is what tells.
    kvoShader fg(6, "none"), tone(12, "none");
    EXPECT_NE(fg.GetShPtr(), nullptr);
    EXPECT_NE(tone.GetShPtr(), nullptr);
    EXPECT_EQ(args(fg), "");
    kvoShader unknown(1, "marble of my own");
    EXPECT_EQ(unknown.GetShPtr(), nullptr) << "creation refuses a type outside the catalogue";
    // A class id out of range fails even though "plain" is a valid type name in class 1.
    kvoShader outside(13, "plain");
    EXPECT_EQ(outside.GetShPtr(), nullptr);
    // Factors range 0..1, closed on both sides; a colour per component.
    LtValue v;
    // The engine call returns 0 on success, the reverse of the wrapper's methods, which return 1.
    ASSERT_EQ(LiShaderParameterEnquire(mirror.GetShPtr(), "mirror factor", LI_PARAM_FORM, &v), 0);
    EXPECT_EQ(v.u32, 1u);
    ASSERT_EQ(LiShaderParameterEnquire(mirror.GetShPtr(), "mirror factor", LI_PARAM_LIMITS, &v), 0);
    // What the limits pointer leads to depends on the argument: two doubles for this factor, two
    // 32-bit integers for the enumeration further down. Reading it as the wrong type would give
    // nonsense without an error.
    const double* limits = static_cast<const double*>(v.ptr);
    EXPECT_EQ(limits[0], 0.0);
    EXPECT_EQ(limits[1], 1.0);
    ASSERT_EQ(LiShaderParameterEnquire(plain.GetShPtr(), "colour", LI_PARAM_COUNT, &v), 0);
    EXPECT_EQ(v.u32, 3u);
    ASSERT_EQ(LiShaderParameterEnquire(plain.GetShPtr(), "colour", LI_PARAM_FORM, &v), 0);
    EXPECT_EQ(v.u32, 2u);
    kvoShader light(8, "spot");
    ASSERT_EQ(LiShaderParameterEnquire(light.GetShPtr(), "shadow type", LI_PARAM_LIMITS, &v), 0);
    const int32_t* choices = static_cast<const int32_t*>(v.ptr);
    EXPECT_EQ(choices[0], 1);
    EXPECT_EQ(choices[1], 2) << "an enumeration ranges over its values";
    EXPECT_NE(LiShaderParameterEnquire(light.GetShPtr(), "location", LI_PARAM_FORM, &v), 0)
        << "a point has no range";
}

// A value is converted to the type the argument declares, not stored in the type the caller
// passed. Conversions that make no sense return 0 rather than storing something.
TEST(ShaderArgs, ConversionsFollowTheDeclaredTag) {
    kvoShader m(2, "mirror");
    kvoShader light(8, "point");
    struct Case {
        const char* what;
        short set;
        double expected;
        double got;
    };
    // Starts at a value the argument cannot hold, so a read that leaves it untouched would show.
    double d = -1;
    // An int stored for a DFLOAT argument arrives as that number.
    EXPECT_EQ(m.SetArg("mirror factor", int(1)), 1);
    ASSERT_TRUE(m.GetArg("mirror factor", d));
    EXPECT_EQ(d, 1.0);
    // A double for an INT32 argument is cut toward zero.
    EXPECT_EQ(light.SetArg("shadow resolution", -3.7), 1);
    int n = 0;
    ASSERT_TRUE(light.GetArg("shadow resolution", n));
    // Rounding down would give -4 and rounding to nearest -4 as well, so -3 pins down the cut
    // toward zero.
    EXPECT_EQ(n, -3);
    // A grey from a number into a colour: the integer forms count on 0..255.
    kvoShader plain(1, "plain");
    // The type of the number picks the scale: int 51 means 51 of 255 in each component, while the
    // double 0.5 below is a fraction of full intensity.
    EXPECT_EQ(plain.SetArg("colour", int(51)), 1);
    RGB8 c;
    ASSERT_TRUE(plain.GetArg("colour", c));
    EXPECT_EQ(c, RGB8(51, 51, 51));
    EXPECT_EQ(plain.SetArg("colour", 0.5), 1);
    ASSERT_TRUE(plain.GetArg("colour", d));
    EXPECT_NEAR(d, 0.5, 1e-6) << "a colour reads as the mean of its parts";
    // A string for a number fails; a number for a switch fails without calling the engine.
    EXPECT_EQ(m.SetArg("mirror factor", "0.3"), 0);
    EXPECT_EQ(light.SetArg("shadows", 1.0), 0);
    EXPECT_EQ(m.SetArg("no such argument", 1.0), 0);
    unsigned tag = 0;
    char name[16];
    // The argument's type comes back twice, as the numeric tag and as its printable name in the
    // caller's buffer.
    ASSERT_TRUE(light.GetArgType("location", tag, name, sizeof name));
    EXPECT_EQ(tag, unsigned(LI_POINT));
    EXPECT_STREQ(name, "POINT");
}

TEST(ShaderArgs, TheDebugDumpWritesALineAnArgumentByItsTag) {
    kvoShader light(8, "spot");
    ASSERT_EQ(light.SetArg("colour", RGB8(255, 128, 0)), 1);
    ASSERT_EQ(light.SetPt3D("location", Pt3D(1, 2, 3)), 1);
    ASSERT_EQ(light.SetBool("shadows", 1), 1);
    ASSERT_EQ(light.SetArg("shadow resolution", int(256)), 1);
    const std::vector<std::string> lines = light._DebugDumpShaderArgs("My light");
    // Title, opening line, at least one argument and closing line make four. The check also guards
    // the indexing of lines[1] below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "My light");
    EXPECT_EQ(lines[1], "BEG_DUMP: spot");
    EXPECT_EQ(lines.back(), "END_DUMP");
    // Intensity and shadow type are not set above, so their lines show the values a new spot light
    // starts with. The lines are searched for one by one, which leaves the order of the arguments
    // open.
    const char* const expected[] = {
        "  intensity SFLOAT 1.000000",
        "  colour RGB(255, 128, 0)",
        "  location POINT(1.000000,2.000000,3.000000)",
        "  shadows BOOL TRUE",
        "  shadow resolution INT32 256",
        "  shadow type ENUM 2",
        " shadow softness DFLOAT 1.000000",
    };
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
    }
    // A sub-shader argument by its tag; no title, no title line.
    kvoShader cube(2, "ray cube");
    kvoShader sub(2, "matte");
    ASSERT_EQ(cube.SetArg("primary shader", sub), 1);
    // The cube owns the engine shader once SetArg has succeeded. Without this call both the
    // wrapper and the cube would free it.
    sub.SetDestroyShOnDestruct(0);
    const std::vector<std::string> cubeLines = cube._DebugDumpShaderArgs(nullptr);
    ASSERT_FALSE(cubeLines.empty());
    EXPECT_EQ(cubeLines.front(), "BEG_DUMP: ray cube");
    EXPECT_NE(std::find(cubeLines.begin(), cubeLines.end(), "  primary shader SHADER"),
              cubeLines.end());
    // Nothing for a shader without arguments or without an engine shader.
    EXPECT_TRUE(kvoShader(6, "none")._DebugDumpShaderArgs("x").empty());
    // The title is dropped as well, so an empty result is really empty and not a lone title line.
    EXPECT_TRUE(kvoShader()._DebugDumpShaderArgs("x").empty());
}

TEST(ShaderArgs, PathsReachIntoSubShadersTheParentOwns) {
    // Taken before the inner block, whose end runs the destructors of all wrappers in it. The
    // count afterwards then shows both leaks and shaders freed too often.
    const long before = LI_LiveShaders();
    {
        kvoShader cube(2, "ray cube");
        kvoShader sub(2, "plastic");
        ASSERT_EQ(cube.SetArg("primary shader", sub), 1);
        sub.SetDestroyShOnDestruct(0);
        // The part before the dot names a sub-shader argument, the part after it an argument of
        // that sub-shader.
        EXPECT_EQ(cube.SetArg("primary shader.roughness", 0.25), 1);
        double r = 0;
        ASSERT_TRUE(cube.GetArg("primary shader.roughness", r));
        EXPECT_DOUBLE_EQ(r, 0.25);
        EXPECT_EQ(cube.SetArg("secondary shader.roughness", 0.5), 0) << "an empty sub-shader";
        // A copy duplicates the sub-shader too.
        kvoShader copy(cube);
        EXPECT_EQ(copy.SetArg("primary shader.roughness", 0.75), 1);
        // The original must still read 0.25 after the copy was set to 0.75. A copy that shared the
        // sub-shader would show 0.75 here, and both parents would free the same engine shader.
        ASSERT_TRUE(cube.GetArg("primary shader.roughness", r));
        EXPECT_DOUBLE_EQ(r, 0.25);
        kvoShader assigned;
        assigned = cube;
        // Self-assignment must not free the shader before duplicating it. The path read that
        // follows would fail if it did.
        assigned = assigned;
        ASSERT_TRUE(assigned.GetArg("primary shader.roughness", r));
        EXPECT_DOUBLE_EQ(r, 0.25);
    }
    EXPECT_EQ(LI_LiveShaders(), before) << "wrappers and parents free what they own";
}

// Writes a shader record in a form and reads it into a fresh wrapper.
template <class Fill, class Check> void RoundTrip(char mode, Fill fill, Check check) {
    // The writing wrapper dies before the reading starts, so what check sees can come only from
    // the stream. Both lambdas get a wrapper that was default constructed; fill has to create the
    // shader itself.
    ScratchStream s;
    {
        kvoShader written;
        fill(written);
        written._Write(s.Handle(), mode);
    }
    // A marker right behind the record. If _Read stopped early or ran on too far, the next long
    // would not come out as 12345.
    FILEIO_write_long(s.Handle(), mode, 12345);
    s.Rewind();
    // The failure state is not tied to a stream handle, so one left by an earlier read could
    // affect this one.
    fileio_ClearReadFailure();
    kvoShader read;
    // 101 reports that a shader was read; 100 is the answer for a record without one or of another
    // version.
    EXPECT_EQ(read._Read(s.Handle(), mode), 101);
    EXPECT_EQ(FILEIO_read_long(s.Handle(), mode), 12345) << "the record is read to its end";
    check(read);
}

TEST(ShaderRecord, EveryArgumentComesBackInBothForms) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        RoundTrip(
            mode,
            [](kvoShader& s) {
                // Between them these setters cover float, colour, point, switch, enumeration,
                // integer and double, each of which has to survive both forms of the record.
                s.Create(8, "spot");
                s.SetArg("intensity", 0.75f);
                s.SetArg("colour", RGB8(150, 100, 50));
                s.SetPt3D("location", Pt3D(1, 2, 3));
                s.SetBool("shadows", 1);
                s.SetEnum("shadow type", 1);
                s.SetArg("shadow resolution", 512);
                s.SetArg("cone angle", 42.5);
            },
            [](kvoShader& s) {
                char type[32];
                EXPECT_EQ(s.GetClassId(type, sizeof type), 8u);
                EXPECT_STREQ(type, "spot");
                float f = 0;
                double d = 0;
                RGB8 c;
                Pt3D p;
                short on = 0;
                unsigned e = 0;
                int n = 0;
                // Plain == is enough for the numbers, since 0.75 and 42.5 are exact in binary.
                // Each read is tested for success first, because a failed one would leave the
                // starting value to be compared.
                EXPECT_TRUE(s.GetArg("intensity", f) && f == 0.75f);
                EXPECT_TRUE(s.GetArg("colour", c) && c == RGB8(150, 100, 50));
                EXPECT_TRUE(s.GetPt3D("location", p) && p.y == 2);
                EXPECT_TRUE(s.GetBool("shadows", on) && on == 1);
                EXPECT_TRUE(s.GetEnum("shadow type", e) && e == 1);
                EXPECT_TRUE(s.GetArg("shadow resolution", n) && n == 512);
                EXPECT_TRUE(s.GetArg("cone angle", d) && d == 42.5);
            });
        // A nested sub-shader with its own arguments.
        RoundTrip(
            mode,
            [](kvoShader& s) {
                s.Create(2, "ray cube");
                kvoShader sub(2, "mirror");
                sub.SetArg("mirror factor", 0.4);
                // Ownership is given up only if the parent accepted the sub-shader. After a
                // refusal the wrapper must still free it.
                if (s.SetArg("reflected shader", sub)) sub.SetDestroyShOnDestruct(0);
            },
            [](kvoShader& s) {
                double d = 0;
                EXPECT_TRUE(s.GetArg("reflected shader.mirror factor", d));
                EXPECT_DOUBLE_EQ(d, 0.4);
            });
    }
}

// A type that is not in the catalogue keeps every argument its record declares, and writes
// them again: nothing of it is lost on the way through.
TEST(ShaderRecord, AnOpenTypeKeepsWhatItsRecordDeclares) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        ScratchStream s;
        const long h = s.Handle();
        // The record by hand, in the order the reader expects: version as a short, class id as a
        // long, type name, then tag, name and value for each argument. Fields out of this order
        // would be taken for one another.
        FILEIO_write_short(h, mode, 1);
        FILEIO_write_long(h, mode, 1);
        FILEIO_write_nstring(h, mode, "marble");
        FILEIO_write_long(h, mode, LI_DFLOAT);
        FILEIO_write_nstring(h, mode, "vein width");
        FILEIO_write_double(h, mode, 0.125);
        FILEIO_write_long(h, mode, LI_STRING);
        FILEIO_write_nstring(h, mode, "label");
        FILEIO_write_nstring(h, mode, "carrara");
        // A tag of 0 ends the argument list.
        FILEIO_write_long(h, mode, 0);
        s.Rewind();
        fileio_ClearReadFailure();
        kvoShader open;
        ASSERT_EQ(open._Read(h, mode), 101);
        double w = 0;
        char label[16];
        // The names come from the record alone, as no catalogue entry declares them. The double
        // 0.125 is exact in binary and can be compared with ==.
        EXPECT_TRUE(open.GetArg("vein width", w) && w == 0.125);
        EXPECT_TRUE(open.GetArg("label", label, sizeof label));
        EXPECT_STREQ(label, "carrara");

        ScratchStream again;
        // The second trip starts from the wrapper that was read, not from the hand-made stream, so
        // it shows that the writer finds the arguments of an open type too.
        open._Write(again.Handle(), mode);
        again.Rewind();
        fileio_ClearReadFailure();
        kvoShader back;
        ASSERT_EQ(back._Read(again.Handle(), mode), 101);
        EXPECT_TRUE(back.GetArg("vein width", w) && w == 0.125);
    }
}

// Sixteen-bit numbers and a sub-shader held as a pointer (under a name that says shader) are
// written in their wider forms, which the reader takes back: none of them is lost.
TEST(ShaderRecord, SixteenBitAndPointerArgumentsAreWrittenWide) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        // The engine numbers its classes from LI_SHADER_CLASS_BASE, so wrapper class 1 is base + 1
        // in direct engine calls.
        LtShader sub = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "plain");
        ASSERT_NE(sub, nullptr);
        kvoShader inner(sub);
        // The wrapper is used just to set the colour. It must not free sub, which the open shader
        // takes over below. Once that parent has died, inner holds a pointer to a freed shader and
        // must not be used again.
        inner.SetDestroyShOnDestruct(0);
        ASSERT_TRUE(inner.SetArg("colour", RGB8(255, 0, 0)));
        ScratchStream s;
        {
            kvoShader written(LiShaderCreateOpen(LI_SHADER_CLASS_BASE + 1, "marble"));
            LtValue small, count, base;
            // The type tag tells the engine which member of the value to read, so tag and member
            // have to be set as a pair.
            small.type = LI_INT16, small.i16 = -7;
            count.type = LI_UINT16, count.u16 = 60000;
            // The parent takes the sub-shader over.
            base.type = LI_POINTER, base.ptr = sub;
            // The arguments go in through the engine itself, because the wrapper's setters convert
            // to a declared type and an open shader declares none of these yet.
            ASSERT_EQ(LiShaderSetArg(written.GetShPtr(), "small", &small), 0);
            ASSERT_EQ(LiShaderSetArg(written.GetShPtr(), "count", &count), 0);
            ASSERT_EQ(LiShaderSetArg(written.GetShPtr(), "base shader", &base), 0);
            written._Write(s.Handle(), mode);
        }
        s.Rewind();
        fileio_ClearReadFailure();
        kvoShader read;
        ASSERT_EQ(read._Read(s.Handle(), mode), 101);
        int n = 0;
        EXPECT_TRUE(read.GetArg("small", n));
        EXPECT_EQ(n, -7);
        EXPECT_TRUE(read.GetArg("count", n));
        // 60000 does not fit a signed 16-bit number, where it would turn into -5536. The value
        // shows that the unsigned form is widened without a sign.
        EXPECT_EQ(n, 60000);
        RGB8 c;
        EXPECT_TRUE(read.GetArg("base shader.colour", c));
        EXPECT_EQ(c, RGB8(255, 0, 0));
    }
}

TEST(ShaderRecord, EmptyWrapperAndOtherVersions) {
    for (char mode : {char(1), char(2)}) {
        ScratchStream s;
        kvoShader none;
        // A wrapper without a shader still writes a record, one of class 0. Leaving it out would
        // shift whatever follows in the stream.
        EXPECT_EQ(none._Write(s.Handle(), mode), 100);
        FILEIO_write_short(s.Handle(), mode, 2); // a later version
        FILEIO_write_long(s.Handle(), mode, 77);
        s.Rewind();
        fileio_ClearReadFailure();
        kvoShader read;
        EXPECT_EQ(read._Read(s.Handle(), mode), 100) << "class 0 ends the record";
        // Just the version short is consumed, which leaves the stream at the long 77 behind it.
        // The caller therefore gets no help in skipping a record of a version it does not know.
        EXPECT_EQ(read._Read(s.Handle(), mode), 100) << "version 2 is not read beyond its version";
        EXPECT_EQ(FILEIO_read_long(s.Handle(), mode), 77);
    }
}

// Gives each test its own set of base folders, so that settings and textures are looked up in
// files the test wrote. The texture stands in the "all" folder, where a stored bare file name can
// be found again.
class ShaderIni : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.Path();
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        std::filesystem::create_directories(root + "all/PhotoRender/Textures");
        // The content does not matter to these tests, which look the file up by name and never
        // decode it.
        std::ofstream(root + "all/PhotoRender/Textures/wood.jpg") << "x";
    }
    void TearDown() override {
        // The folders are set for the whole process. Left as they are, they would send later tests
        // into this fixture's scratch folder.
        FILE_CacheFolders(false);
        FILE_OverrideBaseFolders("", "", "");
    }
    ScratchDir scratch{"shader_ini_"};
    std::string root;
};

TEST_F(ShaderIni, SectionsStoreAndLoadWithSubShadersAndFileNames) {
    const std::string path = root + "s.ini";
    {
        // The storing file object ends with this block, before the same path is opened again. The
        // second half therefore sees what went through the file.
        IniFile ini(path, true);
        kvoShader cube(2, "ray cube");
        kvoShader sub(2, "mirror");
        sub.SetArg("mirror factor", 0.2);
        ASSERT_TRUE(cube.SetArg("primary shader", sub));
        sub.SetDestroyShOnDestruct(0);
        EXPECT_EQ(cube._StoreShaderArgsIni(ini, "Reflectance"), 1);
        kvoShader wrapped(1, "wrapped image");
        wrapped.SetArg("file name", "/far/away/wood.jpg");
        EXPECT_EQ(wrapped._StoreShaderArgsIni(ini, "Color"), 1);
        char value[64];
        // A sub-shader gets a section of its own, named after the parent's section, a dot and the
        // argument. Loading follows the same naming to rebuild the nested shader.
        ini.GetStr("Reflectance.primary shader", "mirror factor", "", value, sizeof value);
        EXPECT_NEAR(std::atof(value), 0.2, 1e-9);
        ini.GetStr("Color", "file name", "", value, sizeof value);
        EXPECT_STREQ(value, "wood.jpg") << "the bare file name is stored";
        kvoShader fg(6, "none");
        EXPECT_EQ(fg._StoreShaderArgsIni(ini, "Foreground"), 0) << "no argument: empty section";
        // Sections written by hand, to fix the text form the loader accepts apart from what the
        // storing code produces.
        ini.PutStr("Color2", "Class", "Color");
        ini.PutStr("Color2", "Type", "plain");
        ini.PutStr("Color2", "colour", "1,0,0");
        ini.PutStr("Color3", "Class", "Color");
        ini.PutStr("Color3", "Type", "wrapped image");
        // The spaces around the name must be gone before the texture is looked up, or the file
        // would not be found.
        ini.PutStr("Color3", "file name", " wood.jpg ");
    }
    IniFile ini(path, false);
    // The constructor takes class and type from the section and creates the engine shader; the
    // arguments are loaded in a step of their own.
    kvoShader cube(ini, "Reflectance");
    ASSERT_NE(cube.GetShPtr(), nullptr);
    ASSERT_EQ(cube._LoadShaderArgsIni(ini, "Reflectance"), 1);
    double d = 0;
    EXPECT_TRUE(cube.GetArg("primary shader.mirror factor", d));
    EXPECT_NEAR(d, 0.2, 1e-9);
    kvoShader red(ini, "Color2");
    ASSERT_EQ(red._LoadShaderArgsIni(ini, "Color2"), 1);
    RGB8 c;
    EXPECT_TRUE(red.GetArg("colour", c));
    // On the 0..255 scale "1,0,0" would be nearly black. As fractions it is full red, (255, 0, 0).
    EXPECT_EQ(c, RGB8(255, 0, 0)) << "a part of 1 is the fraction itself";
    kvoShader wood(ini, "Color3");
    ASSERT_EQ(wood._LoadShaderArgsIni(ini, "Color3"), 1);
    char file[256];
    ASSERT_TRUE(wood.GetArg("file name", file, sizeof file));
    // Storing dropped the folder and loading puts one back: the name is resolved to the texture
    // folder under the current base folders, so a stored section works on another machine's folder
    // layout.
    EXPECT_EQ(std::string(file), root + "all/PhotoRender/Textures/wood.jpg");
}

TEST_F(ShaderIni, ALightsSectionIsLightAndBringsItsShadowsBack) {
    IniFile ini(root + "l.ini", true);
    kvoShaderLight stored("point");
    ASSERT_EQ(stored.EnableShadows(1), 1);
    // The light's own form takes no section name and uses "Light".
    ASSERT_EQ(stored.StoreShaderArgsIni(ini), 1);
    EXPECT_TRUE(ini.GetBool("Light", "shadows", false));
    kvoShaderLight loaded("point");
    EXPECT_EQ(loaded.m_shadowsOn, 0);
    ASSERT_EQ(loaded.LoadShaderArgsIni(ini), 1);
    // Loading has to bring the member into line with the engine argument. Filling in the argument
    // alone would leave m_shadowsOn at 0 while the light casts shadows.
    EXPECT_EQ(loaded.m_shadowsOn, 1);
}

TEST(ShaderKinds, TextureSpacesAndLights) {
    kvoShaderTxSpace uv("uv");
    EXPECT_EQ(uv._GetTypeId(), 235u);
    // With a name given, the id is that of the named type, whatever type the shader itself has.
    EXPECT_EQ(uv._GetTypeId("x plane"), 680u);
    kvoShaderTxSpace arbitrary("arbitrary plane");
    ASSERT_TRUE(arbitrary.SetArg("scale", 4.0));
    EXPECT_EQ(arbitrary.SetUpScale(2), 1);
    double aspect = 0;
    EXPECT_TRUE(arbitrary.GetArg("aspect ratio", aspect));
    // The up scale is held as a ratio to "scale": 2 over 4 gives 0.5.
    EXPECT_DOUBLE_EQ(aspect, 0.5);
    // Refused, where the setters that apply return 1, so a caller can try the origin on a texture
    // space without knowing its type.
    EXPECT_EQ(uv.SetOrigin(Pt3D(1, 1, 1)), 0);
    kvoShaderLight ambient("ambient");
    EXPECT_EQ(ambient.m_castsShadows, 0);
    EXPECT_EQ(ambient.m_shadowsOn, 0);
    kvoShaderLight spot("spot");
    EXPECT_EQ(spot.m_castsShadows, 1);
    unsigned type = 0;
    EXPECT_TRUE(spot.GetEnum("shadow type", type));
    EXPECT_EQ(type, 2u) << "preset 0 gives hard shadows";
}

TEST(ShaderKinds, ColourFromTheEntity) {
    kvoShaderColor c("plain");
    RGB8 red(255, 0, 0), got;
    // With the entity colour switched off, SetColor changes nothing unless its second argument is
    // 1, which overrides the switch.
    c.SetUseEntityColor(0);
    EXPECT_EQ(c.SetColor(red, 0), 0);
    EXPECT_EQ(c.SetColor(red, 1), 1);
    EXPECT_TRUE(c.GetColor(got));
    EXPECT_EQ(got, red);
    // A mapped argument the shader lacks falls back to "colour".
    c.SetUseEntityColor(1);
    std::strcpy(c.m_arg1, "no such");
    EXPECT_EQ(c.SetColor(RGB8(0, 255, 0), 0), 1);
    EXPECT_TRUE(c.GetColor(got));
    EXPECT_EQ(got, RGB8(0, 255, 0));
}

} // namespace

// The fixed render settings file leaves out shader types and arguments by its three key forms,
// the first present one deciding, and gives old argument names their new ones.
TEST_F(ShaderIni, TheFixedSettingsFileExcludesAndRenamesArguments) {
    // For the mirror type: roughness is out by its full key, ambient factor by the class key and
    // diffuse factor by the general key. Specular factor has TRUE in the general key, but the full
    // key says FALSE and is looked at first, so it stays. Mirror factor has no key and stays too.
    const std::string text = "[Excluded Shaders]\nColor.plain=TRUE\n"
                             "[Excluded Attributes]\n"
                             "Reflectance.mirror.roughness=TRUE\n"
                             "Reflectance.*.ambient factor=TRUE\n"
                             "*.*.diffuse factor=TRUE\n"
                             "Reflectance.mirror.specular factor=FALSE\n"
                             "*.*.specular factor=TRUE\n"
                             "[AttributeMap]\nReflectance.mirror.reflection=mirror factor\n";
    // The same text goes into all three base folders, so the test does not depend on which of them
    // the settings are read from.
    for (const char* base : {"user/", "all/", "app/"}) {
        std::filesystem::create_directories(root + base + "Environ");
        std::ofstream(root + base + "Environ/RenderFix.ini") << text;
    }
    kvoShader mirror(2, "mirror");
    ASSERT_NE(mirror.GetShPtr(), nullptr);
    std::vector<std::string> listed;
    char name[64];
    for (short more = mirror.FirstArg(name, sizeof name); more;
         more = mirror.NextArg(name, sizeof name))
        listed.push_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"specular factor", "mirror factor"}));
    {
        IniFile ini(root + "stored.ini", true);
        EXPECT_EQ(mirror._StoreShaderArgsIni(ini, "Reflectance"), 1);
        std::list<std::string> keys;
        // The keys are compared in order: class and type come first, then the arguments in the
        // order the walk gives them.
        ini.GetSectionLVals("Reflectance", keys);
        EXPECT_EQ(keys,
                  (std::list<std::string>{"Class", "Type", "specular factor", "mirror factor"}))
            << "excluded arguments are not stored";
    }
    bool plain = false, wrapped = false;
    // The caller holds the position of this walk, so it can run beside another one. A missing
    // cursor or class 0 makes the walk end at once with 0, as checked below.
    unsigned cursor = 0;
    for (short more = mirror.FirstType(1, name, sizeof name, &cursor); more;
         more = mirror.NextType(1, name, sizeof name, &cursor)) {
        plain = plain || std::strcmp(name, "plain") == 0;
        wrapped = wrapped || std::strcmp(name, "wrapped image") == 0;
    }
    EXPECT_FALSE(plain) << "an excluded type is not offered";
    EXPECT_TRUE(wrapped);
    // Without a class, the shader's own, on its own cursor; the class form wants every argument.
    bool plastic = false;
    for (short more = mirror.FirstType(name, sizeof name); more;
         more = mirror.NextType(name, sizeof name))
        plastic = plastic || std::strcmp(name, "plastic") == 0;
    EXPECT_TRUE(plastic);
    EXPECT_EQ(kvoShader::FirstType(1, name, sizeof name, nullptr), 0);
    EXPECT_EQ(kvoShader::FirstType(0, name, sizeof name, &cursor), 0);

    // The mapped name reaches the argument, also through a sub-shader's path.
    EXPECT_TRUE(mirror.SetArg("reflection", 0.3));
    double d = 0;
    EXPECT_TRUE(mirror.GetArg("mirror factor", d));
    EXPECT_NEAR(d, 0.3, 1e-9);
    d = 0;
    EXPECT_TRUE(mirror.GetArg("reflection", d));
    EXPECT_NEAR(d, 0.3, 1e-9);
    EXPECT_FALSE(mirror.GetArg("shine", d)) << "no mapping, no argument";
    kvoShader cube(2, "ray cube");
    ASSERT_TRUE(cube.SetArg("primary shader", mirror));
    mirror.SetDestroyShOnDestruct(0);
    // The last part of the path is mapped by the class and type of the sub-shader it ends in. The
    // map's key names the mirror type, not the ray cube that holds it.
    EXPECT_TRUE(cube.SetArg("primary shader.reflection", 0.6));
    EXPECT_TRUE(cube.GetArg("primary shader.mirror factor", d));
    EXPECT_NEAR(d, 0.6, 1e-9);
    kvoShader plainColour(1, "plain");
    RGB8 c;
    EXPECT_FALSE(plainColour.GetArg("reflection", c)) << "the mapping is the mirror type's";
}

// The light's shadow-edge presets: 1 to 3 soft edges from the defaults (resolution 512, a third
// of the maximum softness 4 at a time, quality 15), 0 and any other value hard; with
// "UseIniDefaults" the fixed settings' keys replace the defaults for the rest of the run, also
// once a later file lacks them.
// An argument's section of the fixed settings is the nearest that exists, else "*.*.*", and may
// send the lookup on once; it gives the items' texts and the argument's sub-type by name.
TEST_F(ShaderIni, AnArgumentsNearestSectionGivesItsTextsAndSubType) {
    // The lookup tries class, type and argument first, then class and argument, then the argument
    // alone, and last "*.*.*". Each section here serves one of these steps or a result the lookup
    // has to handle, such as a sub-type name that is not known.
    const std::string text = "[*.*.colour]\nArgSubType=floatlength\n"
                             "[Light.*.shadow type]\nMapToSection=Shadow kinds\n"
                             "[Shadow kinds]\n1=soft\n2=hard\n"
                             "[*.*.*]\n3=any third\n"
                             "[Light.point.intensity]\nArgSubType=NoSuchKind\n";
    for (const char* base : {"user/", "all/", "app/"}) {
        std::filesystem::create_directories(root + base + "Environ");
        std::ofstream(root + base + "Environ/RenderFix.ini") << text;
    }
    IniFile* fix = RENDERFIX_Ini();
    ASSERT_NE(fix, nullptr);
    IniFile& ini = *fix;
    // The spot light's shadow type finds "Light.*.shadow type", whose MapToSection leads on to
    // "Shadow kinds". "scale" has no section and lands in "*.*.*", unless noDefault is 1, which
    // gives null. Without an argument name there is no section at all, not even the default one.
    struct Case {
        const char* cls;
        const char* type;
        const char* arg;
        short noDefault;
        const char* section; // null: none
    } cases[] = {
        {"Color", "plain", "colour", 0, "*.*.colour"},
        {"Light", "spot", "shadow type", 0, "Shadow kinds"},
        {"Color", "plain", "scale", 0, "*.*.*"},
        {"Color", "plain", "scale", 1, nullptr},
        {"Color", "plain", nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg ? c.arg : "(none)");
        char buf[64] = "";
        const char* got =
            FindNearestIniSection(ini, buf, sizeof buf, c.cls, c.type, c.arg, c.noDefault);
        if (!c.section) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        // Compares the pointers: on success the result is the caller's own buffer, so it lives no
        // longer than that buffer.
        ASSERT_EQ(got, buf);
        EXPECT_STREQ(buf, c.section);
    }

    kvoShaderLight point("point");
    EXPECT_STREQ(point.GetArgEnumItemStr("shadow type", 2, 0), "hard") << "its own buffer";
    // The third argument asks for a made-up text where the key is missing: the section's name and
    // the value in three digits. With 0 the answer is null instead.
    EXPECT_STREQ(point.GetArgEnumItemStr("shadow type", 3, 1), "Shadow kinds(003)");
    kvoShader plain(1, "plain");
    char item[32];
    EXPECT_EQ(plain.GetArgEnumItemStr("colour", 3, 0, item, sizeof item), nullptr)
        << "a key missing from the nearest section is not looked for further";
    const kvoShader checker(1, "checker");
    EXPECT_STREQ(checker.GetArgEnumItemStr("scale", 3, 0, item, sizeof item), "any third")
        << "the default section";
    unsigned sub = 0;
    char name[32] = "";
    ASSERT_TRUE(plain.GetArgSubType("colour", sub, 0, name, sizeof name));
    // "floatlength" in the file matches without regard to case, and the name handed back is in the
    // table's spelling.
    EXPECT_EQ(sub, 13u);
    EXPECT_STREQ(name, "FloatLength");
    EXPECT_TRUE(point.GetArgSubType("intensity", sub, 12)) << "an unlisted name: the default";
    EXPECT_EQ(sub, 12u);

    EXPECT_EQ(kvoShader::SubTypeStrToId("shlight"), 8u);
    // 0 means no sub-type, for an unknown name as for a null one. The reverse lookup gives null
    // for 0 and for 16, which lies past the last name.
    EXPECT_EQ(kvoShader::SubTypeStrToId("Nothing"), 0u);
    EXPECT_EQ(kvoShader::SubTypeStrToId(nullptr), 0u);
    EXPECT_STREQ(kvoShader::SubTypeIdToStr(9), "StrImageFile");
    EXPECT_EQ(kvoShader::SubTypeIdToStr(16), nullptr);
    EXPECT_EQ(kvoShader::SubTypeIdToStr(0), nullptr);
    // Room for three characters and the terminator. A name that is too long is cut and still
    // terminated, not refused.
    char cut[4];
    EXPECT_EQ(kvoShader::SubTypeIdToStr(15, cut, sizeof cut), cut);
    EXPECT_STREQ(cut, "Flo");
}

// A colour the engine gives no range runs over the whole scale, its maxima open, and the log
// says which argument it was.
TEST(ShaderRanges, AColourWithoutARangeRunsOverTheWholeScale) {
    // The test engine supplies the "colour" type with its arguments "free" and "ranged". It is
    // kept in a variable so that it lasts for the whole test.
    const KindsEngine engine;
    kvoShader colour(1, "colour");
    ASSERT_NE(colour.GetShPtr(), nullptr);
    // Empties the log, so that the text taken after the call comes from that call.
    logtest::TakeLog();
    // The starting values are the opposite of what is expected, so an output that was never
    // written would fail the checks.
    RGB8 lo(9, 9, 9), hi(9, 9, 9);
    short loOpen[3] = {1, 1, 1}, hiOpen[3] = {0, 0, 0};
    ASSERT_EQ(colour.GetArgRange("free", lo, loOpen, hi, hiOpen, 0), 1);
    EXPECT_EQ(lo, RGB8(0, 0, 0));
    EXPECT_EQ(hi, RGB8(255, 255, 255));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(loOpen[c], 0);
        EXPECT_EQ(hiOpen[c], 1);
    }
    const std::string log = logtest::TakeLog();
    EXPECT_NE(log.find("Color.colour.free:COLOR arg without range"), std::string::npos) << log;
    ASSERT_EQ(colour.GetArgRange("ranged", lo, loOpen, hi, hiOpen, 0), 1);
    // An argument that has a range must not leave the message behind, which shows that the
    // fallback was not taken.
    EXPECT_EQ(logtest::TakeLog().find("without range"), std::string::npos);
}

// The cases run in order and build on each other, since defaults taken from a file stay in force.
// Softness is the preset times a third of the maximum: preset 2 of 4 gives 8/3, as the 9 in that
// file is ignored with UseIniDefaults off. Preset 1 of 6 gives 2, and the next file names no
// maximum, so preset 3 still gives 6. Reordering the rows changes the expected numbers.
TEST_F(ShaderIni, ShadowEdgePresetsFollowTheirDefaults) {
    struct Case {
        const char* what;
        const char* file; // the ShadowEdgeDefaults section, null for no file
        int preset;
        unsigned type;
        int resolution;
        double softness; // below 0: not set (hard edges set no softness)
        int quality;
    } cases[] = {
        {"no file, medium", nullptr, 1, 1, 512, 4.0 / 3, 15},
        {"no file, blurry", nullptr, 3, 1, 512, 4.0, 15},
        {"no file, preset 5", nullptr, 5, 2, 0, -1, 0},
        {"defaults off", "UseIniDefaults=FALSE\nMaxSoftness=9\n", 2, 1, 512, 8.0 / 3, 15},
        {"defaults on", "UseIniDefaults=TRUE\nMaxSoftness=6\nQuality=7\n", 1, 1, 512, 2.0, 7},
        {"a later file without the key", "UseIniDefaults=TRUE\n", 3, 1, 512, 6.0, 7},
        {"hard", "UseIniDefaults=TRUE\n", 0, 2, 0, -1, 0},
        // Back to the shipped defaults for the rest of the run.
        {"shipped", "UseIniDefaults=TRUE\nResolution=512\nMaxSoftness=4.0\nQuality=15\n", 3, 1, 512,
         4.0, 15},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new base folder for each case, so that no settings file of an earlier case can be
        // found. What carries over is then held in memory.
        const std::string base = root + "case" + std::to_string(++n) + "/";
        FILE_OverrideBaseFolders(base + "user/", base + "all/", base + "app/");
        if (c.file) {
            std::filesystem::create_directories(base + "app/Environ");
            std::ofstream(base + "app/Environ/RenderFix.ini") << "[ShadowEdgeDefaults]\n" << c.file;
        }
        kvoShaderLight spot("spot");
        ASSERT_EQ(spot.SetShadowEdges(_EnumShadowEdges(c.preset)), 1);
        unsigned type = 0;
        int32_t resolution = -1, quality = -1;
        double softness = -1;
        EXPECT_TRUE(spot.GetEnum("shadow type", type));
        EXPECT_EQ(type, c.type);
        EXPECT_TRUE(spot.GetArg("shadow resolution", resolution));
        EXPECT_EQ(resolution, c.resolution);
        // Hard edges end here: softness and quality carry no expected value for them.
        if (c.softness < 0) continue;
        EXPECT_TRUE(spot.GetArg("shadow softness", softness));
        EXPECT_NEAR(softness, c.softness, 1e-9);
        EXPECT_TRUE(spot.GetArg("shadow quality", quality));
        EXPECT_EQ(quality, c.quality);
    }
    kvoShaderLight none;
    // Reports 0 instead of reaching into an engine shader that is not there.
    EXPECT_EQ(none.SetShadowEdges(kShadowEdgesSoft), 0) << "no engine shader";
}

// The ranges the argument pages read: a factor's closed 0..1, a colour per channel on the
// 0..255 scale, an enumeration's item values, none for a point, always -1..1 for a vector; no
// soft ranges; an item without a text named by its section and value.
TEST(ShaderRanges, WhatTheArgumentPagesRead) {
    kvoShader mirror(2, "mirror"), plain(1, "plain");
    kvoShaderLight sun("sun");
    double lo = -1, hi = -1;
    short loOpen = 1, hiOpen = 1;
    ASSERT_TRUE(mirror.HasRange("mirror factor", 0));
    EXPECT_FALSE(mirror.HasRange("mirror factor", 1)) << "no soft ranges here";
    ASSERT_TRUE(mirror.GetArgRange("mirror factor", lo, loOpen, hi, hiOpen, 0));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(loOpen, 0);
    EXPECT_EQ(hiOpen, 0);
    RGB8 cmin(9, 9, 9), cmax;
    short cminOpen[3] = {1, 1, 1}, cmaxOpen[3] = {1, 1, 1};
    ASSERT_TRUE(plain.GetArgRange("colour", cmin, cminOpen, cmax, cmaxOpen, 0));
    EXPECT_EQ(cmin, RGB8(0, 0, 0));
    EXPECT_EQ(cmax, RGB8(255, 255, 255));
    EXPECT_EQ(cmaxOpen[2], 0);
    // With no array and no room the call returns how many values there are, here 6. A caller can
    // ask first, then make room and call again; with room for 2 it gets the first 2 and the count
    // 2.
    EXPECT_EQ(sun.GetArgRange("intensity units", 0, nullptr, 0), 6u);
    unsigned values[8] = {};
    EXPECT_EQ(sun.GetArgRange("intensity units", 0, values, 2), 2u) << "at most the room given";
    EXPECT_EQ(values[0], 1u);
    EXPECT_EQ(values[1], 2u);
    EXPECT_FALSE(sun.HasRange("time", 0)) << "a text has none";
    kvoShaderLight point("point");
    EXPECT_FALSE(point.HasRange("location", 0)) << "a point has none";
    Pt3D vmin, vmax;
    short vo[3] = {1, 1, 1}, wo[3] = {1, 1, 1};
    ASSERT_TRUE(sun.HasRange("north", 0));
    ASSERT_TRUE(sun.GetArgRange("north", vmin, vo, vmax, wo, 0));
    EXPECT_EQ(vmin.x, -1);
    EXPECT_EQ(vmax.z, 1);
    EXPECT_EQ(vo[0], 0);
    char text[64] = {};
    ASSERT_NE(point.GetArgEnumItemStr("shadow type", 7, 1, text, sizeof text), nullptr);
    const std::string item = text;
    // Only the end of the text is checked, because the part in front is a section name. Value 7 is
    // padded to three digits.
    EXPECT_EQ(item.substr(item.size() - 5), "(007)") << item;
    EXPECT_EQ(point.GetArgEnumItemStr("shadow type", 7, 0, text, sizeof text), nullptr);
    unsigned sub = 0;
    // No settings section exists for this argument, so the result rests on the default: 12 counts
    // as an answer, while 0 means none and gives false with sub set to 0. A null argument name
    // fails even with a usable default.
    EXPECT_TRUE(point.GetArgSubType("intensity", sub, 12)) << "a default that is not 0";
    EXPECT_EQ(sub, 12u) << "the default without a section";
    EXPECT_FALSE(point.GetArgSubType("intensity", sub, 0));
    EXPECT_EQ(sub, 0u);
    EXPECT_FALSE(point.GetArgSubType(nullptr, sub, 12));
}
