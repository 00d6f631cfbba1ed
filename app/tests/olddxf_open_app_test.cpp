// What the "--convert-dxf" door makes, opened in the running application by File > Open: the
// ezdxf drawing's entities at 12 times their coordinates (the file's feet in inches), on the
// file's layers. And a drawing of every kind the older writer translates, saved by the running
// application, written by the "--write-dxf" door as R14 that ezdxf reads clean.
#include "app/tests/filter_dialog_app.h"
#include "app/tests/program_process.h"

#include "interaction/filemgr/filesave.h"
#include "model/exchange/olddxf/tests/olddxf_kinds.h"

#include "model/annotations/symbol.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/layers.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two processes meet in these tests. Door starts the program as a child with its own home and
// passes files through the disk, while the Step callbacks look at the open drawing from inside the
// test's process.
class OldDxfOpen : public FilterDialogApp {
protected:
    // Runs the program's door in a scratch folder of its own; its status.
    int Convert(const std::string& home) { return Door(home, {"--convert-dxf"}); }
    // The home must end in a slash, since "stderr" is appended to it directly. A child that did
    // not start gives -1 and one ended by a signal gives 128, so neither can pass for a status of
    // 0.
    int Door(const std::string& home, const std::vector<std::string>& args) {
        ProgramProcess p;
        p.home = home;
        p.err = home + "stderr";
        const pid_t child = p.Start(QM_PROGRAM, args);
        if (child <= 0) return -1;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    // The zeroed buffer makes the name empty when there is no layer list, so a comparison with
    // "Walls" or "Doors" then simply fails.
    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        if (layerlist) layerlist->GetFullName(e->LayerId(), name, sizeof name, '/');
        return name;
    }
};

TEST_F(OldDxfOpen, ConvertedDrawingOpensScaledOnItsLayers) {
    // In CI the FAIL returns before the skip is reached, so a missing ezdxf cannot pass there as a
    // skipped test.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) {
        const char* ci = std::getenv("QM_CI");
        if (ci && std::string(ci) == "1") FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    script.waitForSteps = true;
    // The oracle's output, the child's home and the converted file's path all build on this
    // folder; changing one of them alone breaks the chain.
    const std::string home = root + "child/";
    const std::string temp = home + "run/quillmark/";
    fs::create_directories(temp);
    fs::permissions(home + "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);
    const std::string make =
        std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " make " + temp + "dxf_copy R2000";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_EQ(Convert(home), 0);
    const std::string fn = temp + "dxf_copy.fn";
    ASSERT_TRUE(fs::exists(fn));

    // This gives the converted file's path to the dialog that File > Open brings up. The step
    // after the key holds the checks, because they need the opened drawing.
    Step([&] { Answer(fn); });
    CommandKey('o');
    Step([&] {
        bool line = false, circle = false;
        // This walk meets deleted entities and ones without points, so both are passed over before
        // any coordinate is read.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted || !e->m_pts) continue;
            // The end at 10 feet becomes 10 * 12 = 120. The point count is tested first because
            // m_pts[1] is read, and the "or" keeps a match when later lines differ.
            if (auto* l = dynamic_cast<LineClass*>(e); l && l->NumDefPts >= 2 &&
                                                       std::fabs(l->m_pts[1].x - 120) < 1e-9 &&
                                                       std::fabs(l->m_pts[0].x) < 1e-9)
                line = line || LayerOf(l) == "Walls";
            if (auto* c = dynamic_cast<CircleClass*>(e);
                c && std::fabs(c->Radius() - 24) < 1e-9 && std::fabs(c->Center().x - 60) < 1e-9)
                circle = circle || LayerOf(c) == "Doors";
        }
        bool insert = false, text = false;
        long dims = 0;
        // The insert at (40, 40) feet is expected at 40 * 12 = 480 on both axes, and the text at
        // (1, 20) feet at (12, 240).
        for (EntData* e : Live()) {
            if (!e->m_pts) continue;
            if (e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == kSymbolInstance)
                insert = insert || (std::fabs(e->m_pts[0].x - 480) < 1e-9 &&
                                    std::fabs(e->m_pts[0].y - 480) < 1e-9);
            if (e->m_flags.type == ENT_TEXT)
                text = text || (std::fabs(e->m_pts[0].x - 12) < 1e-9 &&
                                std::fabs(e->m_pts[0].y - 240) < 1e-9);
            dims += e->m_flags.type == ENT_DIMEN;
        }
        EXPECT_TRUE(insert) << "the door at (40, 40) feet";
        EXPECT_TRUE(text) << "the text at (1, 20) feet";
        // Types 0 to 6 are seven, but the rotated type occurs twice, which makes eight.
        EXPECT_EQ(dims, 8) << "the dimensions of types 0 to 6";
        EXPECT_TRUE(line) << "the line (0, 0) to (10, 0) in feet, on Walls";
        EXPECT_TRUE(circle) << "the circle of radius 2 feet at (5, 5) feet, on Doors";
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(OldDxfOpen, EveryKindTheWriterTranslatesGoesOutAsR14) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) {
        const char* ci = std::getenv("QM_CI");
        if (ci && std::string(ci) == "1") FAIL() << "python3-ezdxf is missing";
        GTEST_SKIP() << "python3-ezdxf is missing";
    }
    script.waitForSteps = true;
    const std::string home = root + "child/";
    fs::create_directories(home + "run/quillmark");
    fs::permissions(home + "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(home + "run/quillmark", fs::perms::owner_all, fs::perm_options::replace);
    const std::string fn = root + "kinds.fn";
    bool view = false;
    Step([&] {
        view = OldDxfEveryKind().view;
        // A failed ASSERT leaves only this lambda, so the answer below is not queued; the check
        // that the file exists then stops the test body before the door is run.
        ASSERT_EQ(FILE_WriteTheFile(FileNameSpec(fn.c_str()), 1, 1), 1);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(view) << "the drawing window took a drawing view";
    ASSERT_TRUE(fs::exists(fn));

    const std::string out = root + "kinds.dxf";
    ASSERT_EQ(Door(home, {"--write-dxf", fn, out}), 0);
    const std::string cmd = std::string("/usr/bin/python3 ") + QM_OLDDXF_ORACLE + " read " + out;
    // A kind the oracle did not report reads as 0 here, so the checks below fail with the kind's
    // name.
    std::map<std::string, long> counts;
    std::string all;
    bool clean = false, r14 = false;
    // If the pipe cannot be opened, both flags stay false and the counts stay empty, so the test
    // fails.
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            all += s;
            if (!s.empty() && s.back() == '\n') s.pop_back();
            clean = clean || s == "errors 0";
            r14 = r14 || s == "acadver AC1014";
            if (s.rfind("count ", 0) == 0) {
                const size_t sp = s.rfind(' ');
                counts[s.substr(6, sp - 6)] = std::stol(s.substr(sp + 1));
            }
        }
        ::pclose(p);
    }
    EXPECT_TRUE(r14) << all;
    EXPECT_TRUE(clean) << all;
    // Each kind in its Release 14 form.
    for (const char* kind : {"LINE", "CIRCLE", "ARC", "POINT", "TEXT", "SOLID", "POLYLINE",
                             "3DFACE", "ELLIPSE", "SPLINE", "3DSOLID", "INSERT", "DIMENSION"})
        EXPECT_GT(counts[kind], 0) << kind << "\n" << all;
    // The count is exact because a test for more than zero would still pass if one of these four
    // curves were lost or written as another kind.
    EXPECT_EQ(counts["SPLINE"], 4) << "two B-splines, the conic and the half ellipse\n" << all;
    EXPECT_EQ(counts["DIMENSION"], 2) << all;
}

} // namespace
