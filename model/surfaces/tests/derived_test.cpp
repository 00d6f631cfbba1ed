// Derived surfaces and operation nodes: surface-grid files read into one fitted surface (and
// refused with a reason), intersection nodes replacing their curves, clip-plane surfaces, the
// plane section of facets and one surface per body.

#include "foundation/base/kvolist.h"
#include "foundation/strings/testing/teststrings.h"
#include "foundation/ui/prompt.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfu_derived.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class DerivedTest : public curves_test::CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        SURFU_InstallFittedRoutines();
        list_ = std::make_unique<EntListClass>();
        thelist = list_.get();
        char pattern[] = "/tmp/qm-grid-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir_ + "'").c_str());
        list_->FreeList(1);
        thelist = nullptr;
        list_.reset();
        CurvesTest::TearDown();
    }
    std::string Write(std::string const& name, std::string const& text) {
        const std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    // A grid of nu x nv points over the unit square, z a gentle bump, and extra lines.
    static std::string Grid(long nu, long nv, long lines, std::string const& eol = "\n") {
        std::string s = std::to_string(nu) + " " + std::to_string(nv) + " the counts" + eol;
        s += "# a comment" + eol + eol;
        for (long k = 0; k < lines; ++k) {
            const long i = nv ? k / nv : 0, j = nv ? k % nv : 0;
            char line[100];
            std::snprintf(line, sizeof line, "%.6f %.6f %.6f", double(i) / std::max(nu - 1, 1L),
                          double(j) / std::max(nv - 1, 1L), 0.1 * double(i * j));
            s += line + eol;
        }
        return s;
    }
    long Surfaces() const {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            n += el->Data()->m_flags.type == ENT_ASURF;
        return n;
    }
    ASurfClass* Ruled(Pt3D a, Pt3D b, Pt3D c, Pt3D d) {
        auto* s = Own(new ASurfClass());
        s->m_flags.SetSubType(11);
        LINK_AddPCLink(Line(a, b), s, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(Line(c, d), s, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(s->Regen(), 1);
        return s;
    }
    // An old result of the node far from where its new ones land, in the drawing as results are.
    static void OldResult(EntData* node, short kind) {
        auto* old = new LineClass(Pt3D(5, 5, 5), Pt3D(6, 5, 5));
        thelist->Insert(old);
        LINK_AddPCLink(node, old, kind, 0, LINK_CLASS_NORMAL);
    }
    // The node's first result as a curve; null when it has none.
    static CurveClass* FirstResult(EntData* node, short kind) {
        EntData* child = nullptr;
        if (LINK_GetCLink(node->m_links, kind, 1, &child) != 1) return nullptr;
        return dynamic_cast<CurveClass*>(child);
    }
    std::string dir_;
    std::unique_ptr<EntListClass> list_;
    TestStringTable strings_{{{4382, "The surface grid file cannot be opened."},
                              {97600, "The surface grid's point counts cannot be used."},
                              {97601, "The surface grid holds %ld points where %ld were expected."},
                              {97602, "No surface could be fitted through the surface grid."}}};
};

TEST_F(DerivedTest, SurfaceGridFilesGiveOneSurfaceOrSayWhyNot) {
    struct Case {
        const char* name;
        std::string text;
        short result;
        const char* message; // in the last message, empty when none is looked for
    };
    const Case cases[] = {
        {"3 x 2 with six points", Grid(3, 2, 6), 1, ""},
        {"lines ending in CR LF", Grid(3, 2, 6, "\r\n"), 1, ""},
        {"five points", Grid(3, 2, 5), 0, "holds 5 points where 6"},
        {"seven points", Grid(3, 2, 7), 0, "holds 7 points where 6"},
        {"one count", "4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n", 0, "counts"},
        {"a count of 0", Grid(0, 5, 0), 0, "counts"},
        {"a negative count", "-3 2\n", 0, "counts"},
        {"counts no file can hold", "4000000000 4000000000\n", 0, "counts"},
        {"counts beyond the lines", "1000 1000\n0 0 0\n", 0, "holds 1 points where 1000000"},
        {"an empty file", "", 0, "counts"},
        // Only a line's first 255 characters are read.
        {"a point within the first 255 characters",
         "2 2\n0 0 0\n1 0 0\n0 1 0\n" + std::string(250, ' ') + "1 1 0\n", 1, ""},
        {"a point past them", "2 2\n0 0 0\n1 0 0\n0 1 0\n" + std::string(251, ' ') + "1 1 0\n", 0,
         "holds 3 points where 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = Surfaces();
        const std::string path = Write("grid.txt", c.text);
        EXPECT_EQ(SURFU_ImportSurface(path.c_str()), c.result);
        EXPECT_EQ(Surfaces(), before + c.result);
        if (*c.message) {
            EXPECT_NE(promptState.text.find(c.message), std::string::npos) << promptState.text;
        }
    }
    EXPECT_EQ(SURFU_ImportSurface((dir_ + "/none.txt").c_str()), 0);
    EXPECT_NE(promptState.text.find("cannot be opened"), std::string::npos);
}

TEST_F(DerivedTest, GridNumbersReadTheSameInAnyLocale) {
    const std::string path = Write("grid.txt", Grid(3, 3, 9));
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = had ? had : "C";
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    long nu = 0, nv = 0, found = 0;
    unsigned why = 1;
    std::vector<Pt3D> grid;
    EXPECT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &grid, &found, &why), 1);
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(grid.size(), 9u) << (comma ? "with a comma locale" : "in the C locale");
    EXPECT_DOUBLE_EQ(grid[4].x, 0.5);
    EXPECT_DOUBLE_EQ(grid[8].z, 0.4);
}

// The reader's own conversion of plain decimals must give the very doubles the full conversion
// gives, and leave every other form to it.
TEST_F(DerivedTest, GridNumbersReadAsTheFullConversionReadsThem) {
    const char* numbers[] = {
        "0.123456789",
        "-0.000000001",
        "12345678.87654321",
        "+2.5",
        "-0",
        "0.1",
        "3",
        "9007199254740993",
        "1e3",
        "-2.5E-3",
        ".5",
        "7.",
        "123456789012345678901",
        "0.1234567890123456789012",
        "4503599627370497.5",
        "-inf",
        "1.7976931348623157e308",
        "0.30000000000000004",
    };
    std::string text = "6 3\n";
    for (const char* n : numbers)
        text += std::string(n) + "\t" + n + " " + n + "\n";
    const std::string path = Write("numbers.txt", text);
    long nu = 0, nv = 0, found = 0;
    unsigned why = 1;
    std::vector<Pt3D> grid;
    ASSERT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &grid, &found, &why), 1);
    ASSERT_EQ(grid.size(), std::size(numbers));
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        SCOPED_TRACE(numbers[i]);
        const char* n = numbers[i][0] == '+' ? numbers[i] + 1 : numbers[i];
        double want = 0;
        std::from_chars(n, n + std::strlen(n), want);
        EXPECT_EQ(std::memcmp(&grid[i].x, &want, sizeof want), 0) << grid[i].x << " " << want;
        EXPECT_EQ(std::memcmp(&grid[i].z, &want, sizeof want), 0);
    }
}

// Decimals of every layout the reader's own conversions take (1 to 19 digits, the point
// anywhere, signs, leading zeros) give the doubles the full conversion gives.
TEST_F(DerivedTest, GridDecimalsOfEveryLayoutReadExactly) {
    std::mt19937_64 random(55);
    std::vector<std::string> numbers;
    for (int k = 0; k < 3000; ++k) {
        const int whole = 1 + int(random() % 19);
        const int decimals = int(random() % 20);
        std::string n = random() % 3 == 0 ? "-" : "";
        for (int i = 0; i < whole; ++i)
            n += char('0' + (i == 0 && random() % 4 ? 0 : random() % 10));
        if (decimals) n += '.';
        for (int i = 0; i < decimals; ++i)
            n += char('0' + random() % 10);
        numbers.push_back(n);
    }
    std::string text = std::to_string(numbers.size()) + " 1\n";
    for (const std::string& n : numbers)
        text += n + " " + n + " " + n + "\n";
    const std::string path = Write("layouts.txt", text);
    long nu = 0, nv = 0, found = 0;
    unsigned why = 1;
    std::vector<Pt3D> grid;
    ASSERT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &grid, &found, &why), 1);
    ASSERT_EQ(grid.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        double want = 0;
        std::from_chars(numbers[i].data(), numbers[i].data() + numbers[i].size(), want);
        const double got[3] = {grid[i].x, grid[i].y, grid[i].z};
        for (double g : got)
            ASSERT_EQ(std::memcmp(&g, &want, sizeof want), 0) << numbers[i] << " read as " << g;
    }
}

// Every number shape a grid line may hold, in every place on a line and at every offset from the
// reader's buffer boundaries: 0 to 3 digits before the point, 0 to 19 after it, signs, '+',
// exponents, mantissas of 16 digits and more, values about 2^53, blanks and tabs of any run
// between the numbers, CR, LF and CR LF, text after the last number and lines of up to 250
// characters. Each number must read as the very double the full conversion reads from it.
TEST_F(DerivedTest, GridNumbersOfEveryShapeReadAsTheFullConversionReadsThem) {
    std::mt19937_64 random(4242);
    const auto digits = [&](int count, int pattern) {
        std::string d;
        for (int i = 0; i < count; ++i)
            d += pattern == 0 ? char('0' + random() % 10) : (pattern == 1 ? '9' : '0');
        if (pattern == 2 && count > 0) d.back() = char('1' + random() % 9);
        return d;
    };
    std::vector<std::string> numbers = {
        "0.123456789",
        "-0.123456789",
        "1.000000000",
        "-0.000000000",
        "9.99999999999999",
        "-9.99999999999999",
        "9.999999999999999",
        "0.00000000000001",
        "9007199254740991",
        "9007199254740992",
        "9007199254740993",
        "9007199254740993.0",
        "900719925474099.3",
        "9.007199254740993",
        "0.9007199254740993",
        "4503599627370497.5",
        "1.2345678901234567",
        "12345678901234567890",
        "-0.5e1",
        "2.5E-3",
        "+7.25",
        "+.5",
        "-.5",
        ".5",
        "7.",
        "-7.",
        "1e22",
        "1.5e+2",
        "3.0000000000000001",
        "8.10000000000000001",
        "0.30000000000000004",
        "-1.7976931348623157e308",
        "1.4e-1",
        "5",
        "-5",
        "000.25",
    };
    for (int sign = 0; sign < 3; ++sign)
        for (int whole = 0; whole <= 3; ++whole)
            for (int decimals = 0; decimals <= 19; ++decimals)
                for (int pattern = 0; pattern < 3; ++pattern)
                    for (int exponent = 0; exponent < 2; ++exponent) {
                        if (whole == 0 && decimals == 0) continue;
                        std::string n = sign == 0 ? "" : (sign == 1 ? "-" : "+");
                        n += digits(whole, pattern);
                        if (decimals > 0 || random() % 2) n += '.';
                        n += digits(decimals, pattern);
                        if (exponent) n += random() % 2 ? "e-3" : "E+2";
                        numbers.push_back(n);
                    }
    // Most lines hold the common form, one digit (some lines up to seven), the point and
    // decimals, and just about as many digits as that form may have.
    std::vector<std::string> plain;
    for (int k = 0; k < 600; ++k) {
        const int whole = k % 5 == 4 ? 2 + k % 6 : 1;
        const int decimals = 1 + k % 17;
        plain.push_back((k % 3 ? "" : "-") + digits(whole, k % 5 ? 0 : 1 + k % 2) + "." +
                        digits(decimals, k % 7 ? 0 : 1 + k % 2));
    }
    const char* gaps[] = {" ", " ", " ", " ", "\t", "  ", " \t ", "\t\t"};
    const char* ends[] = {"\n", "\n", "\r\n", "\r"};
    // Text after the last number, some right after it: the characters before '0' and after '9'.
    const char* after[] = {"", "", "", " the rest", "x", "\t;", ":", "/"};
    const auto value = [](std::string const& t) {
        const char* at = t.c_str() + (t[0] == '+');
        double v = 0;
        const std::from_chars_result r = std::from_chars(at, t.c_str() + t.size(), v);
        EXPECT_EQ(r.ec, std::errc()) << t;
        return v;
    };
    std::string body;
    std::vector<double> want;
    std::vector<std::string> lines;
    for (std::size_t k = 0; want.size() < 3 * 12000; ++k) {
        std::string line = k % 11 == 0 ? gaps[k % 8] : "";
        for (int i = 0; i < 3; ++i) {
            const std::size_t at = k * 3 + std::size_t(i) * 7 + k / 5;
            const std::string& n =
                k % 4 == 0 ? numbers[at % numbers.size()] : plain[at % plain.size()];
            line += n;
            want.push_back(value(n));
            if (i < 2) line += gaps[(k + std::size_t(i)) % 8];
        }
        // Some lines long, their last number ending within the 255 characters read.
        if (k % 97 == 0) line = std::string(250 - line.size() - k % 20, ' ') + line;
        lines.push_back(line + after[k % 8] + ends[k % 4]);
        body += lines.back();
    }
    const std::size_t points = want.size() / 3;
    for (int shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        const std::string text =
            std::to_string(points) + " 1" + std::string(std::size_t(shift) * 3, ' ') + "\n" + body;
        const std::string path = Write("shapes.txt", text);
        long nu = 0, nv = 0, found = 0;
        unsigned why = 1;
        std::vector<Pt3D> grid;
        ASSERT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &grid, &found, &why), 1)
            << "found " << found << " of " << points;
        ASSERT_EQ(grid.size(), points);
        for (std::size_t i = 0; i < points; ++i) {
            const double got[3] = {grid[i].x, grid[i].y, grid[i].z};
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(std::memcmp(&got[c], &want[3 * i + std::size_t(c)], sizeof(double)), 0)
                    << "point " << i << " coordinate " << c << ": read " << got[c] << " for "
                    << want[3 * i + std::size_t(c)] << " in \"" << lines[i] << "\"";
        }
    }
}

// Files larger than the reader's buffer: lines of every length and form fall across its
// boundaries at every offset (a first line of growing length shifts them), CR LF pairs are split
// by them, and lines longer than the buffer are skipped whole. Every point must be the very
// double of its text, and only lines giving three numbers in their first 255 characters count.
TEST_F(DerivedTest, GridFilesLargerThanTheBufferReadEveryPointExactly) {
    const char* numbers[] = {"0.123456789",         "-0.5", "12", "-12345.678901234", "3.25",
                             "0.30000000000000004", "1e-3", "-0"};
    const char* gaps[] = {" ", "\t", "   ", " \t "};
    struct Expected {
        const char* x;
        const char* y;
        const char* z;
    };
    std::string body;
    std::vector<Expected> expected;
    for (int k = 0; k < 3000; ++k) {
        const char* x = numbers[k % 8];
        const char* y = numbers[(k / 8) % 8];
        const char* z = numbers[(k * 7 + 3) % 8];
        const char* gap = gaps[k % 4];
        body += std::string(k % 5 == 0 ? " " : "") + x + gap + y + gaps[(k / 4) % 4] + z;
        body += k % 3 == 0 ? "\r\n" : (k % 3 == 1 ? "\n" : "\r");
        expected.push_back({x, y, z});
        if (k == 1500) body += std::string(70000, '7') + " 1 2 3\n"; // longer than the buffer
        if (k == 1501) body += "1 2 3" + std::string(300, ' ') + "x\n";
        if (k == 1502) body += std::string(300, ' ') + "1 2 3\n"; // past the 255 characters
        if (k == 1501) expected.push_back({"1", "2", "3"});
    }
    const auto value = [](const char* t) {
        double v = 0;
        std::from_chars(t, t + std::strlen(t), v);
        return v;
    };
    for (int shift = 0; shift < 48; shift += 1) {
        SCOPED_TRACE(shift);
        const std::string text = std::to_string(expected.size()) + " 1" +
                                 std::string(std::size_t(shift), ' ') + "\r\n" + body;
        const std::string path = Write("big.txt", text);
        long nu = 0, nv = 0, found = 0;
        unsigned why = 1;
        std::vector<Pt3D> grid;
        ASSERT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &grid, &found, &why), 1)
            << "found " << found;
        ASSERT_EQ(grid.size(), expected.size());
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const double want[3] = {value(expected[i].x), value(expected[i].y),
                                    value(expected[i].z)};
            const double got[3] = {grid[i].x, grid[i].y, grid[i].z};
            ASSERT_EQ(std::memcmp(got, want, sizeof want), 0)
                << "point " << i << ": " << expected[i].x << " " << expected[i].y << " "
                << expected[i].z;
        }
    }
}

// A file with no length to ask for (a pipe) is read as a plain file is.
TEST_F(DerivedTest, AGridFromAPipeReadsAsFromAFile) {
    const std::string text = Grid(30, 40, 1200, "\r\n");
    const std::string file = Write("grid.txt", text);
    const std::string pipe = dir_ + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
        FILE* f = std::fopen(pipe.c_str(), "wb");
        if (!f) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    });
    long nu = 0, nv = 0, found = 0;
    unsigned why = 1;
    std::vector<Pt3D> piped, read;
    EXPECT_EQ(SURFU_ReadSurfaceGrid(pipe.c_str(), &nu, &nv, &piped, &found, &why), 1);
    writer.join();
    ASSERT_EQ(SURFU_ReadSurfaceGrid(file.c_str(), &nu, &nv, &read, &found, &why), 1);
    ASSERT_EQ(piped.size(), 1200u);
    ASSERT_EQ(read.size(), 1200u);
    EXPECT_EQ(std::memcmp(piped.data(), read.data(), read.size() * sizeof(Pt3D)), 0);
}

TEST_F(DerivedTest, IntersectionNodesReplaceOrKeepTheirCurves) {
    // Two sheets crossing along x = 1, z = 0.5.
    ASurfClass* flat = Ruled(Pt3D(0, 0, 0.5), Pt3D(2, 0, 0.5), Pt3D(0, 1, 0.5), Pt3D(2, 1, 0.5));
    ASurfClass* wall = Ruled(Pt3D(1, -1, 0), Pt3D(1, 2, 0), Pt3D(1, -1, 1), Pt3D(1, 2, 1));
    struct Case {
        short s1;
        bool replaced;
    };
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.s1);
        // The node lives hidden in the drawing, as the tools leave it.
        auto* node = new ASurfClass();
        thelist->Insert(node);
        node->m_flags.SetSubType(51);
        node->m_flags.membership = 1;
        node->m_s1 = c.s1;
        LINK_AddPCLink(flat, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(wall, node, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
        OldResult(node, LINK_ISECT_SURFSURF);
        ASSERT_EQ(SURFU_RegenSurfSurfIsect(node), 1);
        CurveClass* curve = FirstResult(node, LINK_ISECT_SURFSURF);
        ASSERT_NE(curve, nullptr);
        const Pt3D mid = curve->CalcOnePoint(0.5);
        if (c.replaced)
            EXPECT_NEAR(mid.x, 1.0, 1e-6) << "the child lies on the crossing now";
        else
            EXPECT_NEAR(mid.x, 5.5, 1e-9) << "replacement mode 1 keeps the old curves";
        LINK_RemoveLinks(node, 0, 0);
    }
    auto* lonely = Own(new ASurfClass());
    lonely->m_flags.SetSubType(51);
    LINK_AddPCLink(flat, lonely, LINK_ISECT_SURFSURF, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(SURFU_RegenSurfSurfIsect(lonely), 0) << "both inputs are required";
    LINK_RemoveLinks(lonely, 0, 0);
}

TEST_F(DerivedTest, AClipPlaneSurfaceOfAStationThatDoesNotClipIsEmpty) {
    auto* station = Own(new SurfClass());
    station->m_flags.SetSubType(SurfClass::kPlane);
    station->normal = Pt3D(0, 0, 1);
    const Pt3D p(0, 0, 0.5);
    station->AssignPts(&p, 1);
    auto* clip = Own(new ASurfClass());
    clip->m_flags.SetSubType(72);
    // It had a body from an earlier section.
    ASurfClass* before = Ruled(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    GEI_CopyEntity(before, clip, 0);
    ASSERT_NE(GEI_GetEntity(clip), nullptr);
    LINK_AddPCLink(station, clip, LINK_SURFACE_CLIP, 0, LINK_CLASS_NORMAL);
    GEI_SetShowErrorDialog(1);
    EXPECT_EQ(SURFU_RegenClipPlane(clip), 1);
    EXPECT_EQ(GEI_GetEntity(clip), nullptr);
    EXPECT_EQ(gShowErrorDlg, 1) << "the modeler's alerts are on again";
    LINK_RemoveLinks(clip, 0, 0);
}

TEST_F(DerivedTest, FacetsCutByAPlaneGiveOneLineOfSegments) {
    auto* mesh = Own(new MeshClass());
    // Two triangles of the unit square in z = 0..1 along x: a wall.
    mesh->m_vertices = {DPt3D{0, 0, 0}, DPt3D{1, 0, 0}, DPt3D{1, 0, 1}, DPt3D{0, 0, 1}};
    mesh->m_normals = {DPt3D{0, -1, 0}};
    FacetStruct a{}, b{};
    const int32_t va[4] = {0, 1, 2, -1}, vb[4] = {0, 2, 3, -1};
    for (int k = 0; k < 4; ++k) {
        a.vertex[k] = va[k];
        b.vertex[k] = vb[k];
        a.normal[k] = b.normal[k] = k < 3 ? 0 : -1;
    }
    mesh->m_facets = {a, b};
    kvoList out;
    SURFU_SliceMesh(Pt3D(0, 0, 0.5), Pt3D(0, 0, 1), mesh, &out);
    ASSERT_EQ(out.Qty(), 1);
    auto* line = static_cast<LineClass*>(static_cast<EntData*>(out.Data(0)));
    Own(line);
    EXPECT_EQ(line->m_flags.subtype, ENT_SUB_LINE_SEGMENTS);
    EXPECT_EQ(line->NumDefPts % 2, 0);
    for (long i = 0; i < line->NumDefPts; ++i)
        EXPECT_NEAR(line->GetPts(i).z, 0.5, 1e-6);
    kvoList none;
    SURFU_SliceMesh(Pt3D(0, 0, 5), Pt3D(0, 0, 1), mesh, &none);
    EXPECT_EQ(none.Qty(), 0) << "a plane that misses makes no line";
}

// A trim node gives its pieces the new bodies by their index; a piece whose index the split no
// longer reaches goes, with what hangs on it.
TEST_F(DerivedTest, ATrimNodeHandsOutItsPiecesAndDropsTheOnesLeftOver) {
    ASurfClass* sheet = Ruled(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    auto* node = new ASurfClass();
    thelist->Insert(node);
    node->m_flags.SetSubType(55);
    node->m_flags.membership = 1;
    LINK_AddPCLink(sheet, node, LINK_TRIM_SURF, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(SURFU_RegenTrimSurf(node), 0) << "no cutter";
    LINK_AddPCLink(Line(Pt3D(1, -0.5, 0), Pt3D(1, 1.5, 0)), node, LINK_TRIM_SURF, 0,
                   LINK_CLASS_NORMAL);
    std::vector<ASurfClass*> pieces;
    for (int i = 0; i < 3; ++i) {
        auto* piece = new ASurfClass();
        thelist->Insert(piece);
        piece->m_flags.SetSubType(225);
        piece->m_intB = i;
        LINK_AddPCLink(node, piece, LINK_TRIM_SURF, 0, LINK_CLASS_NORMAL);
        pieces.push_back(piece);
    }
    auto* dependant = new ASurfClass();
    thelist->Insert(dependant);
    dependant->m_flags.SetSubType(223);
    LINK_AddPCLink(pieces[2], dependant, LINK_SURFACE_OFFSET, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(SURFU_RegenTrimSurf(node), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        double area = 0;
        ASSERT_EQ(GEI_SurfaceArea(pieces[size_t(i)], &area), 1);
        EXPECT_NEAR(area, 1.0, 1e-6);
        EXPECT_EQ(pieces[size_t(i)]->m_flags.deleted, 0);
    }
    EXPECT_EQ(pieces[2]->m_flags.deleted, 2);
    EXPECT_EQ(dependant->m_flags.deleted, 2);
    LINK_RemoveLinks(node, 0, 0);
}

// A projection node replaces its curves by the new projection; one that gives nothing drops
// its old curves and shows its hidden surface again.
TEST_F(DerivedTest, AProjectionNodeFollowsItsCurveAndShowsItsSurfaceWhenNothingLands) {
    ASurfClass* sheet = Ruled(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    auto* node = new ASurfClass();
    thelist->Insert(node);
    node->m_flags.SetSubType(50);
    node->m_flags.membership = 1;
    const Pt3D down[2] = {Pt3D(0, 0, 1), Pt3D(0, 0, 0)};
    node->AssignPts(down, 2);
    node->m_constructDoubles[0] = 1; // projected along the direction
    auto* curve = new LineClass(Pt3D(0.5, 0.5, 1), Pt3D(1.5, 0.5, 1));
    thelist->Insert(curve);
    LINK_AddPCLink(curve, node, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(sheet, node, LINK_ISECT_CRVSURFPROJ, 0, LINK_CLASS_NORMAL);
    OldResult(node, LINK_ISECT_CRVSURFPROJ);
    ASSERT_EQ(SURFU_RegenCrvSurfProj(node), 1);
    CurveClass* projected = FirstResult(node, LINK_ISECT_CRVSURFPROJ);
    ASSERT_NE(projected, nullptr);
    EXPECT_NEAR(projected->CalcOnePoint(0.5).z, 0, 1e-6);
    EXPECT_NEAR(projected->CalcOnePoint(0.5).x, 1.0, 1e-6);

    // Moved off the sheet: nothing lands, the old curves go and the sheet shows again.
    sheet->m_flags.membership = 1;
    curve->SetPts(0, Pt3D(5.5, 0.5, 1));
    curve->SetPts(1, Pt3D(6.5, 0.5, 1));
    curve->Regen();
    ASSERT_EQ(SURFU_RegenCrvSurfProj(node), 1);
    EntData* child = nullptr;
    EXPECT_EQ(LINK_GetCLink(node->m_links, LINK_ISECT_CRVSURFPROJ, 1, &child), 0);
    EXPECT_EQ(sheet->m_flags.membership, 0);
    LINK_RemoveLinks(node, 0, 0);
}

} // namespace

// Imports one after another, larger and smaller, each give the fit of their own file's points
// alone, whatever the one before left in memory.
TEST_F(DerivedTest, ImportsInTurnFitEachTheirOwnPoints) {
    struct Case {
        const char* name;
        long nu, nv;
        double lift;
    };
    const Case cases[] = {
        {"12 x 9", 12, 9, 0.0},
        {"3 x 4 lifted", 3, 4, 5.0},
        {"5 x 5 lowered", 5, 5, -2.0},
        {"12 x 9 lifted", 12, 9, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = std::to_string(c.nu) + " " + std::to_string(c.nv) + "\n";
        for (long i = 0; i < c.nu; ++i)
            for (long j = 0; j < c.nv; ++j) {
                char line[100];
                std::snprintf(line, sizeof line, "%ld %ld %.6f\n", i, j,
                              c.lift + 0.1 * std::sin(double(i + 2 * j)));
                text += line;
            }
        const std::string path = Write("grid.txt", text);
        long nu = 0, nv = 0, found = 0;
        unsigned why = 0;
        std::vector<Pt3D> points;
        ASSERT_EQ(SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &points, &found, &why), 1);
        ASurfClass alone;
        ASSERT_EQ(GEI_FitFaceFromGrid(nu, nv, 0.1, points.data(), &alone), 1);

        ASSERT_EQ(SURFU_ImportSurface(path.c_str()), 1);
        ASurfClass* imported = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == ENT_ASURF) imported = ASURF_Cast(el->Data());
        ASSERT_NE(imported, nullptr);
        NurbSurfClass want, got;
        ASSERT_EQ(GEI_SurfToArray(&alone, &want), 1);
        ASSERT_EQ(GEI_SurfToArray(imported, &got), 1);
        ASSERT_EQ(got.nU, want.nU);
        ASSERT_EQ(got.nV, want.nV);
        for (long k = 0; k < long(want.nU) * want.nV; ++k) {
            EXPECT_EQ(got.points[k].x, want.points[k].x) << k;
            EXPECT_EQ(got.points[k].y, want.points[k].y) << k;
            EXPECT_EQ(got.points[k].z, want.points[k].z) << k;
        }
    }
}
