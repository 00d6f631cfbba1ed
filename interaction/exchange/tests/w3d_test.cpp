// The Shockwave 3D export: the intermediate file's records for a mesh and the lights, which
// entities go in, the parameter file, and the converter present, missing or never started.

#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/exchange/w3dfilter.h"
#include "model/entities/mesh.h"
#include "model/filemgr/appfolders.h"
#include "model/views/light.h"
#include "platform/system/sys_launch.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tags and strings of an intermediate file, in order (numbers skipped by their record
// layout).
struct Reader {
    // Only a reference is kept, so the string has to outlive the Reader.
    const std::string& b;
    size_t at = 0;
    // Returns the text up to the next NUL and steps past that NUL; a terminator must lie ahead of
    // the position.
    std::string Str() {
        const size_t end = b.find('\0', at);
        std::string s = b.substr(at, end - at);
        at = end + 1;
        return s;
    }
    int32_t Int() {
        uint32_t v = 0;
        // The bytes are stored lowest first. The cast to unsigned char matters where char is
        // signed: a byte such as 0x80 would otherwise widen to a negative number and set all the
        // higher bits.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(b[at + size_t(i)])) << (8 * i);
        at += 4;
        return int32_t(v);
    }
    double Double() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(static_cast<unsigned char>(b[at + size_t(i)])) << (8 * i);
        at += 8;
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
};

// For a mesh only facets is filled beside tag and name, for a light only kind and intensity, and
// the end tag has the tag alone.
struct Record {
    std::string tag, name, kind;
    double intensity = 0;
    long facets = 0;
};

std::vector<Record> Records(const std::string& bytes) {
    Reader r{bytes};
    std::vector<Record> out;
    if (r.Str() != ">>HDRW3D<<") return out;
    r.Int();
    r.Int();
    for (;;) {
        Record rec;
        rec.tag = r.Str();
        // Stored before the end check, so the end tag counts as a record in the sizes the tests
        // expect.
        out.push_back(rec);
        if (rec.tag == ">>EOF<<" || r.at >= bytes.size()) break;
        out.back().name = r.Str();
        for (int k = 0; k < 3; ++k)
            r.Int();
        if (rec.tag == ">>MESH<<") {
            out.back().facets = r.Int();
            // A facet is eight 4-byte integers, four vertex and four normal indices, hence 32
            // bytes.
            r.at += size_t(out.back().facets) * 32;
            // A point is three doubles, 24 bytes, so the quad's 4 vertices skip 96. The count is
            // read before the position is added to, because C++17 evaluates the right side of an
            // assignment first.
            r.at += size_t(r.Int()) * 24;
            r.at += size_t(r.Int()) * 24;
        } else {
            out.back().kind = r.Str();
            r.Str();
            // Skips the light's two points, 2 * 24 bytes.
            r.at += 48;
            out.back().intensity = r.Double();
            r.Double();
        }
    }
    return out;
}

// Starts no process: it notes the program asked for, returns a fixed id and reports that process
// as no longer running.
class FakeLauncher : public SysLauncher {
public:
    long Spawn(const std::vector<std::string>& argv) override {
        spawned.push_back(argv.empty() ? "" : argv[0]);
        return 4242;
    }
    bool Running(long) override { return false; }
    std::vector<std::string> spawned;
};

class W3dTest : public FilterTest {
protected:
    // The mesh goes into thelist, where the exporter's walk finds it, and is returned so that a
    // test can change its flags.
    MeshClass* Quad() {
        Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0), Pt3D(0, 1, 0)};
        auto* mesh = new MeshClass(pts, 4);
        mesh->SetName("Panel");
        thelist->Insert(mesh);
        return mesh;
    }
    // Calls the writer directly, with mode 2 for the whole drawing and no log, so neither the
    // parameter file nor the converter is involved.
    std::string Intermediate() {
        const std::string path = Path("model.w3dtmp");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(W3D_WriteIntermediate(f, 2, 0.9f, 0));
        std::fclose(f);
        return Read(path);
    }
};

TEST_F(W3dTest, OneMeshThenTheTwoGeneratedLights) {
    Quad();
    const std::string bytes = Intermediate();
    // The header tag takes 10 characters and a NUL, so the quality starts at offset 11; 0.9f has
    // the bits 0x3F666666, stored lowest byte first.
    EXPECT_EQ(bytes.substr(11, 4), std::string("\x66\x66\x66\x3F", 4)) << "quality 0.9";
    const std::vector<Record> r = Records(bytes);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].tag, ">>MESH<<");
    EXPECT_EQ(r[0].name, "Panel");
    EXPECT_EQ(r[0].facets, 1);
    EXPECT_EQ(r[1].kind, "Distant");
    EXPECT_DOUBLE_EQ(r[1].intensity, 0.75);
    EXPECT_EQ(r[2].kind, "Ambient");
    EXPECT_DOUBLE_EQ(r[2].intensity, 0.2);
    EXPECT_EQ(r[3].tag, ">>EOF<<");
    // The end tag is 7 characters and a NUL, so its start plus 8 must be the file's size: nothing
    // may follow it.
    EXPECT_EQ(bytes.size(), r.size() ? bytes.rfind(">>EOF<<") + 8 : 0u);
}

TEST_F(W3dTest, WhichEntitiesGoIn) {
    struct Case {
        const char* what;
        unsigned char kind;
        bool shown, on, exported;
    };
    for (const Case c : {Case{"a spot", kLightSpot, true, true, true},
                         Case{"a hidden spot", kLightSpot, false, true, false},
                         Case{"a hidden ambient light", kLightAmbient, false, true, true},
                         Case{"a spot switched off", kLightSpot, true, false, false}}) {
        SCOPED_TRACE(c.what);
        LightClass light(c.kind, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.5);
        light.m_flags.shown = c.shown ? 1 : 0;
        light.m_on = c.on ? 1 : 0;
        EXPECT_EQ(_IsExportLight(&light) != 0, c.exported);
    }
    MeshClass* hidden = Quad();
    hidden->m_flags.shown = 0;
    EXPECT_EQ(_IsExportMesh(hidden), 0);
    // Three records are the distant light, the ambient light and the end tag.
    EXPECT_EQ(Records(Intermediate()).size(), 3u) << "the lights alone";
}

TEST_F(W3dTest, TheConverterMissingPresentOrNeverStarted) {
    Quad();
    // With no dialog and no page the filter creates no controls and keeps its default quality and
    // log setting.
    kvoW3DFilterC f(nullptr, 0, nullptr);
    FileNameSpec target(Path("model.w3d").c_str());
    const std::string intermediate = Path("model.w3dtmp");
    // No converter where the helpers are looked for.
    EXPECT_EQ(f.Export(target), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("No Shockwave 3D converter"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(intermediate), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(intermediate)) << "kept for the user";
    const std::string shocktemp = Read(FILE_BuildTempFile("shocktemp"));
    EXPECT_EQ(shocktemp, intermediate + std::string(1, '\0'));

    FakeLauncher launcher;
    SYS_SetLauncher(&launcher);
    EXPECT_EQ(f.Export(target), 1);
    EXPECT_EQ(launcher.spawned.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(intermediate)) << "the converter's input goes";

    FileNameSpec nowhere((root + "missing/folder/model.w3d").c_str());
    // The folder does not exist, so opening the intermediate file fails and Export returns before
    // the launch, after one more alert.
    EXPECT_EQ(f.Export(nowhere), 0);
    // The launcher is a local object, so it is unregistered before it goes out of scope.
    SYS_SetLauncher(nullptr);
    EXPECT_EQ(launcher.spawned.size(), 1u) << "no converter for a file not written";
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
