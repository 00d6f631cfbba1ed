// IGES and STEP through the XDE translators, judged by Open CASCADE's own readers and against
// fixtures its own writers made.

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/api_step.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_read_apart.h"
#include "foundation/kernel/occ_xchange.h"
#include "foundation/kernel/testing/unwatched_leaks.h"
#include "foundation/kernel/testing/xchange_oracle.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

constexpr double kCubicInch = 25.4 * 25.4 * 25.4;

class XchangeTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The translators register their settings and the XDE application once per process.
        [[maybe_unused]] const UnwatchedLeaks first;
        std::vector<xchg_item> none;
        api_xiges_read("/nonexistent/first.igs", {}, none);
        api_xstep_read("/nonexistent/first.stp", none);
        oracle_read_step("/nonexistent/first.stp");
    }
    std::string Temp(const char* ext) {
        return ::testing::TempDir() + "xchange-" + std::to_string(getpid()) + "-" +
               std::to_string(++n_) + ext;
    }
    int n_ = 0;
};

double VolumeOf(ENTITY* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(kernel::body_shape(static_cast<BODY*>(body)), props);
    return props.Mass();
}

// A 2 × 3 × 4 box less a cylinder of radius 0.5 through it, red.
BODY* BoxLessCylinder() {
    BODY* box = nullptr;
    BODY* cyl = nullptr;
    EXPECT_TRUE(api_make_cuboid(2, 3, 4, box).ok());
    EXPECT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, -3), SPAposition(0, 0, 3), 0.5, 0.5, 0.5,
                                        nullptr, cyl)
                    .ok());
    EXPECT_TRUE(api_subtract(cyl, box).ok());
    return box;
}

xchg_item BodyItem(BODY* b, rgb_color c) {
    xchg_item i;
    i.kind = xchg_item::body;
    i.entity = b;
    i.has_color = true;
    i.color = c;
    return i;
}

TEST_F(XchangeTest, AnIgesFixtureReadsAsARedBoxOnLevelSevenACurveAndAPoint) {
    const std::string path = Temp(".igs");
    ASSERT_TRUE(oracle_write_iges_fixture(path));
    std::vector<xchg_item> items;
    ASSERT_TRUE(api_xiges_read(path.c_str(), {}, items).ok());
    int bodies = 0, edges = 0, points = 0;
    for (const xchg_item& i : items) {
        if (i.kind == xchg_item::body) {
            ++bodies;
            EXPECT_NEAR(VolumeOf(i.entity), 24.0, 24e-9);
            EXPECT_TRUE(i.has_color);
            EXPECT_NEAR(i.color.red, 1.0, 1e-6);
            EXPECT_NEAR(i.color.green, 0.0, 1e-6);
            EXPECT_EQ(i.level, 7);
        }
        edges += i.kind == xchg_item::edge;
        if (i.kind == xchg_item::point) {
            ++points;
            EXPECT_NEAR(i.position[0], 10.0, 1e-9);
        }
    }
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(edges, 1);
    EXPECT_EQ(points, 1);
    // The read's counts: its shapes, and the file's entities by kind with those translated.
    int32_t c[11];
    xiges_get_conv_statistics(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]);
    EXPECT_EQ(c[0], 3) << "shapes";
    EXPECT_EQ(c[1], 0) << "none made into drawing entities here";
    EXPECT_EQ(c[2], c[3] + c[5] + c[7] + c[9]) << "every entity of the file in one row";
    EXPECT_GE(c[3], 1) << "the box's surfaces";
    EXPECT_GE(c[5], 1) << "curves";
    EXPECT_GE(c[6], 1) << "the loose curve is translated";
    EXPECT_GE(c[7], 1) << "points";
    EXPECT_GE(c[8], 1) << "the loose point is translated";
    for (int row = 0; row < 4; ++row)
        EXPECT_LE(c[4 + 2 * row], c[3 + 2 * row]) << "no more translated than there are";
    xchg_delete_items(items);
    std::vector<xchg_item> none;
    EXPECT_FALSE(api_xiges_read("/nonexistent/x.igs", {}, none).ok());
    xiges_get_conv_statistics(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]);
    EXPECT_EQ(c[0] + c[2] + c[7], 0) << "a failed read starts from nothing";
    if (!HasFailure()) std::remove(path.c_str());
}

TEST_F(XchangeTest, AnIgesReadTellsTheFilesOwnObjectsApartFromTheirParts) {
    // The results' rows count every entity, a solid's curves too, so a sound file seems to
    // lose some; the tally counts the roots the translator tried or found damaged.
    std::vector<xchg_item> items;
    const std::string sound = std::string(::testing::TempDir()) + "tally.igs";
    ASSERT_TRUE(oracle_write_iges_fixture(sound));
    ASSERT_TRUE(api_xiges_read(sound.c_str(), {}, items).ok());
    EXPECT_EQ(xiges_last_read_tally().objects, 3) << "the box, the curve and the point";
    EXPECT_TRUE(xiges_last_read_tally().unconverted.empty());
    EXPECT_EQ(xiges_last_read_tally().first_damaged, 0);
    xchg_delete_items(items);
    std::remove(sound.c_str());
    const std::string damaged = std::string(QM_SOURCE_DIR) + "/model/exchange/tests/data/damaged/";
    // Entries the damage made unreadable, by type, the first of them named.
    ASSERT_TRUE(api_xiges_read((damaged + "igs_004.igs").c_str(), {}, items).ok());
    const xiges_read_tally& t = xiges_last_read_tally();
    int32_t lost = 0;
    for (const auto& [type, n] : t.unconverted)
        lost += n;
    EXPECT_EQ(t.objects - lost, 13);
    EXPECT_EQ(lost, 53);
    EXPECT_EQ(t.first_damaged, 29);
    EXPECT_FALSE(t.faulted);
    xchg_delete_items(items);
    // A file whose conversion faults the translator shows damaged, with its entries counted.
    EXPECT_FALSE(api_xiges_read((damaged + "igs_001_segv.igs").c_str(), {}, items).ok());
    EXPECT_TRUE(xiges_last_read_tally().faulted);
    EXPECT_EQ(xiges_conv_statistics()[2], 121);
    EXPECT_TRUE(items.empty());
}

TEST_F(XchangeTest, LooseFacesOfABoxComeAsFaces) {
    const std::string path = Temp(".igs");
    ASSERT_TRUE(oracle_write_iges_box_faces(path));
    std::vector<xchg_item> items;
    ASSERT_TRUE(api_xiges_read(path.c_str(), {}, items).ok());
    int faces = 0;
    for (const xchg_item& i : items)
        faces += i.kind == xchg_item::face;
    EXPECT_EQ(faces, 6);
    xchg_delete_items(items);
    std::remove(path.c_str());
}

// Millimetres in the file; B-rep objects give one solid, trimmed surfaces only faces.
TEST_F(XchangeTest, AnIgesExportInMillimetresReadsBackScaledAsSolidOrFaces) {
    struct Case {
        bool brep;
        int solids;
    };
    BODY* body = BoxLessCylinder();
    const double volume = VolumeOf(body);
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.brep);
        const std::string path = Temp(".igs");
        iges_write_options o;
        o.author = "Ann Author";
        o.company = "Acme Works";
        o.unit = "MM";
        o.brep_objects = c.brep;
        ASSERT_TRUE(api_xiges_write({BodyItem(body, {1, 0, 0})}, path.c_str(), o).ok());
        const OracleIges r = oracle_read_iges(path);
        ASSERT_TRUE(r.read);
        EXPECT_EQ(r.solids, c.solids);
        if (c.solids) {
            EXPECT_NEAR(r.volume, volume * kCubicInch, volume * kCubicInch * 1e-6);
        }
        EXPECT_GE(r.faces, 7);
        EXPECT_EQ(r.author, "Ann Author");
        EXPECT_EQ(r.company, "Acme Works");
        std::remove(path.c_str());
    }
    api_del_entity(body);
}

TEST_F(XchangeTest, AStepExportCarriesVolumeColourSchemaAndHeader) {
    BODY* body = BoxLessCylinder();
    const double volume = VolumeOf(body);
    EDGE* line = nullptr;
    ASSERT_TRUE(api_mk_ed_line(SPAposition(5, 0, 0), SPAposition(9, 0, 0), line).ok());
    xchg_item curve;
    curve.kind = xchg_item::edge;
    curve.entity = line;
    step_header h;
    h.file_name = "part.stp";
    h.author = "Ann Author";
    h.organization = "Acme Works";
    h.authorisation = "Quillmark BY Orvent, INCORPORATED";
    h.description = "Quillmark";
    h.implementation_level = "Build 907";
    const std::string path = Temp(".stp");
    ASSERT_TRUE(api_xstep_write({BodyItem(body, {0, 0, 1}), curve}, path.c_str(), h).ok());
    const OracleStep r = oracle_read_step(path);
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.schema, "CONFIG_CONTROL_DESIGN");
    EXPECT_EQ(r.solids, 1);
    EXPECT_NEAR(r.volume, volume * kCubicInch, volume * kCubicInch * 1e-6);
    EXPECT_TRUE(r.has_color);
    EXPECT_NEAR(r.blue, 1.0, 1e-6);
    EXPECT_NEAR(r.red, 0.0, 1e-6);
    EXPECT_GE(r.free_edges, 1);
    EXPECT_EQ(r.name, "part.stp");
    EXPECT_EQ(r.author, "Ann Author");
    EXPECT_EQ(r.organization, "Acme Works");
    EXPECT_EQ(r.implementation_level, "Build 907");
    EXPECT_EQ(r.authorisation.rfind("Quillmark", 0), 0u);
    std::remove(path.c_str());
    api_del_entity(body);
    api_del_entity(line);
}

TEST_F(XchangeTest, AMillimetreStepFileReadsInInches) {
    const std::string path = Temp(".stp");
    ASSERT_TRUE(oracle_write_step_box_mm(path, 25.4, 50.8, 76.2));
    std::vector<xchg_item> items;
    ASSERT_TRUE(api_xstep_read(path.c_str(), items).ok());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(VolumeOf(items[0].entity), 6.0, 6e-9);
    xchg_delete_items(items);
    std::remove(path.c_str());
}

TEST_F(XchangeTest, BadFilesAreRefusedWithNothingMade) {
    const std::string good = Temp(".stp");
    ASSERT_TRUE(oracle_write_step_box_mm(good, 10, 10, 10));
    std::string text;
    {
        std::ifstream in(good, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string dangling = text;
    // The solid's shell now names an entity the file lacks.
    const size_t shape = dangling.find("MANIFOLD_SOLID_BREP('',#");
    ASSERT_NE(shape, std::string::npos);
    dangling.replace(shape, 24, "MANIFOLD_SOLID_BREP('',#99999");
    struct Case {
        const char* what;
        std::string bytes;
        bool step;
    };
    const Case cases[] = {
        {"empty step", "", true},
        {"half step", text.substr(0, text.size() / 2), true},
        {"garbage step", "ISO-10303-21;\nHEADER;\n\x01\x02garbage", true},
        {"dangling reference", dangling, true},
        {"empty iges", "", false},
        {"garbage iges", "not an iges file at all\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Temp(c.step ? ".stp" : ".igs");
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<xchg_item> items;
        const outcome r =
            c.step ? api_xstep_read(path.c_str(), items) : api_xiges_read(path.c_str(), {}, items);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(items.empty());
        std::remove(path.c_str());
    }
    std::remove(good.c_str());
}

// A damaged file can fault the translator between the entities it guards itself; such a fault
// fails the read and the program goes on, with its own signal handlers back.
TEST_F(XchangeTest, AFaultInsideATranslatorStepFailsTheCallAndTheProgramGoesOn) {
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &before), 0);
    [[maybe_unused]] const UnwatchedLeaks faulted;
    // A page no one may touch: writing to it faults as a wild pointer in the translator would.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    bool after_fault = false;
    const outcome r = kernel::run_api("fault", [&] {
        kernel::run_translator([&] {
            *static_cast<volatile int*>(page) = 1;
            after_fault = true;
        });
    });
    munmap(page, 4096);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(after_fault);
    struct sigaction now = {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
    // The next read runs as usual.
    const std::string path = Temp(".stp");
    ASSERT_TRUE(oracle_write_step_box_mm(path, 10, 10, 10));
    std::vector<xchg_item> items;
    EXPECT_TRUE(api_xstep_read(path.c_str(), items).ok());
    EXPECT_EQ(items.size(), 1u);
    xchg_delete_items(items);
    std::remove(path.c_str());
}

// The read runs in a child process, and the file's colours, levels and names come back from it
// with the shapes.
TEST_F(XchangeTest, AStepFileReadBackKeepsColourLevelAndName) {
    BODY* body = BoxLessCylinder();
    const double volume = VolumeOf(body);
    xchg_item item = BodyItem(body, {1, 0, 0});
    item.level = 7;
    item.name = "bracket";
    const std::string path = Temp(".stp");
    ASSERT_TRUE(api_xstep_write({item}, path.c_str(), step_header{}).ok());
    std::vector<xchg_item> items;
    ASSERT_TRUE(api_xstep_read(path.c_str(), items).ok());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, xchg_item::body);
    EXPECT_NEAR(VolumeOf(items[0].entity), volume, volume * 1e-6);
    EXPECT_TRUE(items[0].has_color);
    EXPECT_NEAR(items[0].color.red, 1.0, 1e-6);
    EXPECT_NEAR(items[0].color.blue, 0.0, 1e-6);
    EXPECT_EQ(items[0].level, 7);
    EXPECT_EQ(items[0].name, "bracket");
    xchg_delete_items(items);
    api_del_entity(body);
    std::remove(path.c_str());
}

// An edge loop whose oriented edge is its own edge: the parser's check recurses until the stack
// is gone, which no signal handler survives. The read fails, and the program goes on.
TEST_F(XchangeTest, AStepFileThatKillsTheParserIsRefusedAndTheProgramGoesOn) {
    const std::string crashing =
        std::string(QM_SOURCE_DIR) + "/fuzz/corpus/step_import/self_edge_loop.stp";
    ASSERT_EQ(access(crashing.c_str(), R_OK), 0);
    std::vector<xchg_item> items;
    const outcome r = api_xstep_read(crashing.c_str(), items);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.detail(), "the STEP file could not be read");
    EXPECT_TRUE(items.empty());
    // A refusal of the read itself comes back as it was raised.
    const std::string dangling = Temp(".stp");
    std::ofstream(dangling, std::ios::binary)
        << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('','',(''),(''),'','','');\nFILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\n"
           "ENDSEC;\nDATA;\n#1=MANIFOLD_SOLID_BREP('',#99);\nENDSEC;\nEND-ISO-10303-21;\n";
    const outcome refused = api_xstep_read(dangling.c_str(), items);
    EXPECT_EQ(refused.detail(), "the STEP file has errors");
    EXPECT_TRUE(items.empty());
    std::remove(dangling.c_str());
    // The next read runs as usual.
    const std::string good = Temp(".stp");
    ASSERT_TRUE(oracle_write_step_box_mm(good, 10, 10, 10));
    ASSERT_TRUE(api_xstep_read(good.c_str(), items).ok());
    EXPECT_EQ(items.size(), 1u);
    xchg_delete_items(items);
    std::remove(good.c_str());
}

// A child that dies or outlives its time fails the read with the caller's text, leaves the
// document as it was and no process behind.
TEST_F(XchangeTest, AReadApartThatDiesOrHangsFailsInTime) {
    struct Case {
        const char* what;
        kernel::DocumentRead read;
    };
    const Case cases[] = {
        {"killed", [](Handle(TDocStd_Document)&) { raise(SIGKILL); }},
        {"aborted", [](Handle(TDocStd_Document)&) { std::abort(); }},
        {"hung",
         [](Handle(TDocStd_Document)&) { std::this_thread::sleep_for(std::chrono::minutes(1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kernel::InchDocument held;
        const Handle(TDocStd_Document) before = held.doc;
        const auto start = std::chrono::steady_clock::now();
        const outcome r = kernel::run_api(
            "apart", [&] { kernel::read_apart(c.read, 0.5, "the file could not be read", held); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.detail(), "the file could not be read");
        EXPECT_EQ(held.doc, before);
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    }
}

} // namespace
