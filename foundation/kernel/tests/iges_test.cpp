// IGES files read through Open CASCADE's translator: a file's faces come back as bodies, and a
// damaged file after a good one costs nothing (the parser keeps state from file to file).

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <igesread.h>

#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/testing/unwatched_leaks.h"
#include "foundation/kernel/tests/kernel_test_util.h"

namespace {

class IgesTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The translator registers its settings on its first reader and keeps them for the
        // process's life: that reader is made here, out of the leak checker's count.
        [[maybe_unused]] const UnwatchedLeaks first;
        ENTITY_LIST none;
        api_read_iges_faces("/nonexistent/first.igs", none);
    }
};

// A bilinear patch over the unit square (one B-spline surface, entity 128), in IGES's fixed
// columns.
const char* const kPatch =
    "Fuzz seed                                                               S      1\n"
    "1H,,1H;,4HSEED,8Hseed.igs,4HSEED,4HSEED,32,38,6,308,15,4HSEED,1.,1,2HIN,G      1\n"
    "1,0.01,15H20240101.000000,0.001,10.,2HQM,2HQM,11,0,15H20240101.000000;  G      2\n"
    "     128       1       0       0       0       0       0       000000000D      1\n"
    "     128       0       0       2       0                               0D      2\n"
    "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,       1P      1\n"
    "0.,1.,0.,0.,0.,1.,0.,1.,1.,0.5,0.,1.,0.,1.;                            1P      2\n"
    "S      1G      2D      2P      2                                        T      1\n";

// A global line, parameters of an entry 111 the file has no directory entry for, and the end.
const char* const kDamaged =
    "1,0.01,15H20240101.000000,0.001,10.,2HQM,2HQM,11,0,15H20240101.000000;  G      2\n"
    "     111P      1\n"
    "S      0G      2D      2P      1                                          T      1";

// A B-spline surface entity without its degree in u, before a plane: the translator's entity
// reader faults on the arrays it never made.
const char* const kSurfaceWithoutArrays =
    "Fuzz seed                                                               S      1\n"
    "1H,,1H;,4HSEED,8Hseed.igs,4HSEED,4HSEED,32,38,6,308,15,4HSEED,1.,1,2HIN,G      1\n"
    "1,0.01,15H20240101.000000,0.001,10.,2HQM,2HQM,11,0,15H20240101.000000;  G      2\n"
    "     128       1       0       0       0       0       0       000000000D      1\n"
    "     128       0       0       2       0                               0D      2\n"
    "     108       3       0       0       0       0       0       000000000D      3\n"
    "     108       0       0       1       0                               0D      4\n"
    "128,11,1,,01,0,1,0,0,0.,0.,9999.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,       1P      1\n"
    "0.,1.,0.,0.,0.,1.,0.,1.,1.,0.5,0.,1.,0.,1.;                            1P      2\n"
    "108,0.,0.,1.,0.,0,0.,0.,0.,0.; *                                       3P      3\n"
    "S      1G      2D      4P      3                                        T      1\n";

int FacesOf(const std::string& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
    ENTITY_LIST bodies;
    const bool read = api_read_iges_faces(path.c_str(), bodies).ok();
    for (int i = 0; i < bodies.count(); ++i)
        api_del_entity(bodies[i]);
    return read ? bodies.count() : -1;
}

// The parser's current entry would point into the freed tables of the last read; the damaged
// file would then write through it.
TEST_F(IgesTest, ADamagedFileAfterAGoodOneIsRefusedAndTheNextGoodOneReads) {
    const std::string path = ::testing::TempDir() + "iges-" + std::to_string(getpid()) + ".igs";
    EXPECT_EQ(FacesOf(path, kPatch), 1);
    EXPECT_EQ(iges_get_curp(), nullptr) << "no entry of a freed table stays current";
    EXPECT_LE(FacesOf(path, kDamaged), 0) << "no face, and no crash";
    EXPECT_EQ(iges_get_curp(), nullptr);
    EXPECT_EQ(FacesOf(path, kPatch), 1);
    std::remove(path.c_str());
}

TEST_F(IgesTest, AnEntityTheTranslatorFaultsOnFailsTheReadAndNotTheProgram) {
    const std::string path = ::testing::TempDir() + "iges-" + std::to_string(getpid()) + ".igs";
    {
        // The translator keeps what it read of the file: its way out of the fault passes over
        // the owners.
        [[maybe_unused]] const UnwatchedLeaks translator;
        EXPECT_LE(FacesOf(path, kSurfaceWithoutArrays), 0);
    }
    EXPECT_EQ(FacesOf(path, kPatch), 1) << "the next file reads";
    std::remove(path.c_str());
}

} // namespace
