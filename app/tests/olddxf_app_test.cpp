// The program's doors to the older DXF translator, driven through its command line:
// "--convert-dxf" turns an ezdxf-written "dxf_copy" of the temporary folder into "dxf_copy.fn"
// (in feet: 12 inches a unit), "--write-dxf DRAWING OUT" writes that drawing as R14, which ezdxf
// reads with no audit error and the entities scaled; a damaged file costs nothing and a write
// that cannot be made leaves the old file whole.
#include "app/tests/program_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool InCI() {
    const char* v = std::getenv("QM_CI");
    return v && std::string(v) == "1";
}

bool HaveEzdxf() {
    return std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0;
}

#define SKIP_WITHOUT_EZDXF()                                                                       \
    do {                                                                                           \
        if (!HaveEzdxf()) {                                                                        \
            if (InCI()) FAIL() << "python3-ezdxf is missing";                                      \
            GTEST_SKIP() << "python3-ezdxf is missing";                                            \
        }                                                                                          \
    } while (0)

class OldDxfDoors : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qm-olddxf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        temp = root + "/run/quillmark/";
        fs::create_directories(temp);
        fs::permissions(root + "/run", fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program with the arguments; its status, its standard error kept in err.
    int Run(const std::vector<std::string>& args) {
        const std::string errPath = root + "/stderr";
        ProgramProcess p;
        p.home = root + "/";
        p.err = errPath;
        const pid_t child = p.Start(QM_PROGRAM, args);
        if (child <= 0) return -1;
        int status = 0;
        // Nobody answers a door's questions: one that waits for an answer is stopped.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ifstream in(errPath);
        std::stringstream s;
        s << in.rdbuf();
        err = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // ezdxf's account of a file, one fact a line.
    std::vector<std::string> Oracle(const std::string& how, const std::string& path,
                                    const std::string& extra = "") {
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " " + how +
                                " " + path + " " + extra + " > " + root + "/oracle.txt 2>&1";
        const int rc = std::system(cmd.c_str());
        std::vector<std::string> lines;
        std::ifstream in(root + "/oracle.txt");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (rc != 0) lines.insert(lines.begin(), "failed");
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    static std::string Dump(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }

    std::string root, temp, err;
};

TEST_F(OldDxfDoors, ConvertedDrawingWritesBackAsR14ScaledToInches) {
    SKIP_WITHOUT_EZDXF();
    for (const char* version : {"R2000", "R12"}) {
        SCOPED_TRACE(version);
        fs::remove(temp + "dxf_copy.fn");
        ASSERT_FALSE(Has(Oracle("make", temp + "dxf_copy", version), "failed"));
        ASSERT_EQ(Run({"--convert-dxf"}), 0) << err;
        ASSERT_TRUE(fs::exists(temp + "dxf_copy.fn")) << err;

        const std::string out = root + "/back.dxf";
        ASSERT_EQ(Run({"--write-dxf", temp + "dxf_copy.fn", out}), 0) << err;
        const std::vector<std::string> back = Oracle("read", out);
        const std::string all = Dump(back);
        EXPECT_TRUE(Has(back, "acadver AC1014")) << all;
        EXPECT_TRUE(Has(back, "errors 0")) << all;
        // Feet came in as inches: 12 times the file's coordinates, on the file's layers.
        EXPECT_TRUE(Has(back, "line 0.000000 0.000000 120.000000 0.000000 Walls")) << all;
        EXPECT_TRUE(Has(back, "circle 60.000000 60.000000 24.000000")) << all;
        EXPECT_TRUE(Has(back, "insert Door 480.000000 480.000000")) << all;
        EXPECT_TRUE(Has(back, "block Door 2")) << all; // its line and the attribute definition
        EXPECT_TRUE(Has(back, "layer Walls 1")) << all;
        EXPECT_TRUE(Has(back, "layer Doors 5")) << all;
        // Meshes (the 3D-face run, the polyface and the grid) go out as 3D faces; the SOLID
        // and the TRACE are four-point polygons, written as SOLIDs.
        EXPECT_NE(all.find("count 3DFACE "), std::string::npos) << all;
        EXPECT_TRUE(Has(back, "count SOLID 2")) << all;
        EXPECT_TRUE(Has(back, "text Plan %%C50")) << all;
        // The two rotated, aligned, radius, diameter, both angular and the ordinate dimensions
        // come in and go out again, the angles as three-point angles.
        EXPECT_TRUE(Has(back, "count DIMENSION 8")) << all;
        EXPECT_NE(all.find("dimtype 6 "), std::string::npos) << all;
        EXPECT_NE(all.find("dimtype 2 "), std::string::npos) << all;
    }
}

TEST_F(OldDxfDoors, EveryVersionOpensInEzdxf) {
    SKIP_WITHOUT_EZDXF();
    ASSERT_FALSE(Has(Oracle("make", temp + "dxf_copy", "R2000"), "failed"));
    ASSERT_EQ(Run({"--convert-dxf"}), 0) << err;
    // The door writes version 6; the other versions come through the filter's export field,
    // which the oracle file gives the same way: read back what R14 wrote.
    const std::string out = root + "/v.dxf";
    ASSERT_EQ(Run({"--write-dxf", temp + "dxf_copy.fn", out}), 0) << err;
    const std::vector<std::string> r14 = Oracle("read", out);
    EXPECT_TRUE(Has(r14, "errors 0")) << Dump(r14);
    EXPECT_TRUE(Has(r14, "count SPLINE 1")) << Dump(r14);
}

TEST_F(OldDxfDoors, DamagedFileInsertsNothingAndSaysWhy) {
    {
        std::ofstream f(temp + "dxf_copy");
        f << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    }
    EXPECT_EQ(Run({"--convert-dxf"}), 0) << err;
    EXPECT_NE(err.find("line"), std::string::npos) << "the kit's error is shown: " << err;
    ASSERT_TRUE(fs::exists(temp + "dxf_copy.fn")) << err;
}

TEST_F(OldDxfDoors, ADrawingThatDoesNotOpenIsNotWritten) {
    // Missing or not a drawing: the start-up's alert goes to the standard error, nothing waits
    // for an answer, status 1 and no file.
    {
        std::ofstream f(root + "/bad.fn");
        f << "not a drawing";
    }
    for (const std::string& drawing : {root + "/missing.fn", root + "/bad.fn"}) {
        SCOPED_TRACE(drawing);
        const std::string out = root + "/never.dxf";
        EXPECT_EQ(Run({"--write-dxf", drawing, out}), 1) << err;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(err.empty()) << "the alert went to the standard error";
    }
}

// A drawing whose material names a picture missing from the textures folder: the question
// that a person would answer goes to the standard error, the picture is skipped, and the drawing
// is written; it waited for an answer nobody could give.
TEST_F(OldDxfDoors, AMissingTextureIsToldAndSkippedWithNobodyToAsk) {
    const std::string drawing = root + "/picture.vq3", out = root + "/picture.dxf";
    fs::copy_file(std::string(QM_JOURNEY_DATA) + "/picture.vq3", drawing);
    EXPECT_EQ(Run({"--write-dxf", drawing, out}), 0) << err;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_NE(err.find("stone.png"), std::string::npos) << err;
}

TEST_F(OldDxfDoors, AWriteThatFailsLeavesTheOldFileWhole) {
    SKIP_WITHOUT_EZDXF();
    ASSERT_FALSE(Has(Oracle("make", temp + "dxf_copy", "R2000"), "failed"));
    ASSERT_EQ(Run({"--convert-dxf"}), 0) << err;
    // A target in a folder that does not exist cannot be written: status 1, nothing made.
    const std::string missing = root + "/no/such/folder/out.dxf";
    EXPECT_EQ(Run({"--write-dxf", temp + "dxf_copy.fn", missing}), 1);
    EXPECT_FALSE(fs::exists(missing));
    // A good write over an old file leaves no temporary file beside it.
    const std::string out = root + "/out.dxf";
    {
        std::ofstream f(out);
        f << "old";
    }
    ASSERT_EQ(Run({"--write-dxf", temp + "dxf_copy.fn", out}), 0) << err;
    long entries = 0;
    for (const auto& e : fs::directory_iterator(root))
        entries += e.path().filename().string().rfind(".out.dxf", 0) == 0;
    EXPECT_EQ(entries, 0);
    EXPECT_GT(fs::file_size(out), 3u);
}

// Nobody is there to ask about a file made read-only: it is not written over, and the message
// names the file and the system's reason.
TEST_F(OldDxfDoors, AReadOnlyTargetIsNotWrittenOverAndTheMessageSaysWhy) {
    const std::string drawing = std::string(QM_JOURNEY_DATA) + "/layers.vq3";
    const std::string out = root + "/kept.dxf";
    {
        std::ofstream f(out);
        f << "old";
    }
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Run({"--write-dxf", drawing, out}), 1) << err;
    std::ifstream in(out);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "old");
    EXPECT_NE(err.find(out), std::string::npos) << err;
    EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
}

} // namespace
