// Reading spline text files, and importing them into a drawing.

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/curves/splinetext.h"
#include "foundation/ui/prompt.h"
#include "model/curves/bspline.h"
#include "model/curves/splineimport.h"
#include "model/curves/tests/curves_fixture.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"

namespace {

struct Recorded {
    short kind;
    double tolerance;
    std::vector<Pt3D> points;
};

// Stores each callback of the reader so that a test can check them afterwards. Points and texts
// are copied, so nothing here depends on the reader's buffers once reading is over.
class RecordingSink : public SplineTextSink {
public:
    void Section(const Pt3D* points, long count, short kind, double tolerance) override {
        sections.push_back({kind, tolerance, std::vector<Pt3D>(points, points + count)});
    }
    void LawSpline(const char* law, double start, double end) override {
        laws.push_back(std::string(law) + "|" + std::to_string(start) + "|" + std::to_string(end));
    }
    // The four bounds are recorded only as their sum: 0, 1, 0, 1 becomes "2.000000".
    void LawSurface(const char* law, const double v[4]) override {
        surfaces.push_back(std::string(law) + "|" + std::to_string(v[0] + v[1] + v[2] + v[3]));
    }
    void BadLine(long line, const char* text) override {
        bad.push_back(line);
        badText.push_back(text);
    }
    std::vector<Recorded> sections;
    std::vector<std::string> laws, surfaces, badText;
    std::vector<long> bad;
};

// The text goes through a temporary file because the reader takes a FILE. The file is binary, so
// the carriage returns in the tests arrive unchanged.
RecordingSink Read(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    RecordingSink sink;
    SPLINE_ReadText(f, sink);
    std::fclose(f);
    return sink;
}

// Points before any keyword form a through-spline with tolerance 0.001, and a keyword ends the
// section before it. A lone carriage return ends a line just as a newline does, which gives the
// vector spline its four points. The tolerance is the number at the front of its line, and it
// holds for the later sections.
TEST(SplineText, SectionsKeywordsAndComments) {
    const RecordingSink s = Read("0 0 0\n1 0 0\n2 1\n"
                                 "POLYLINE\n0 0 0\n5 0 0\n5 5 0\n"
                                 "// 7 7 7\n"
                                 "VECTORSPLINE\r\n1 1 1\r\n2 2 2\r3 3 3\r\n4 4 4\n"
                                 "THROUGHTOLERANCE\n0.01 is the tolerance\n"
                                 "THROUGHSPLINE\n9 9 9\n" // a single point makes nothing
                                 "NEWSPLINE\n1 2 3\n4 5 6\n");
    ASSERT_EQ(s.sections.size(), 4u);
    EXPECT_EQ(s.sections[0].kind, kSplineThrough);
    ASSERT_EQ(s.sections[0].points.size(), 3u);
    EXPECT_EQ(s.sections[0].points[2].y, 1.0); // two numbers: z = 0
    EXPECT_EQ(s.sections[0].points[2].z, 0.0);
    EXPECT_EQ(s.sections[0].tolerance, 0.001);
    EXPECT_EQ(s.sections[1].kind, kSplinePolyline);
    // The commented 7 7 7 stands in this section and would have been its fourth point.
    EXPECT_EQ(s.sections[1].points.size(), 3u);
    EXPECT_EQ(s.sections[2].kind, kSplineVector);
    EXPECT_EQ(s.sections[2].points.size(), 4u); // the comment line is no point
    EXPECT_EQ(s.sections[3].kind, kSplineThrough);
    EXPECT_EQ(s.sections[3].tolerance, 0.01);
    EXPECT_EQ(s.sections[3].points.size(), 2u);
    EXPECT_TRUE(s.bad.empty());
}

TEST(SplineText, MalformedLinesAreReportedAndTheRestReads) {
    const RecordingSink s = Read("0 0 0\n1,2,3\n1 0 0\nabc\n2 0 0\n+3 -1e1 .5\n");
    EXPECT_EQ(s.bad, (std::vector<long>{2, 4}));
    EXPECT_EQ(s.badText[0], "1,2,3");
    ASSERT_EQ(s.sections.size(), 1u);
    ASSERT_EQ(s.sections[0].points.size(), 4u);
    EXPECT_EQ(s.sections[0].points[3].x, 3.0);
    EXPECT_EQ(s.sections[0].points[3].y, -10.0);
    EXPECT_EQ(s.sections[0].points[3].z, 0.5);
}

TEST(SplineText, LongLinesAndLawBlocks) {
    // A line of 300 characters is split into text lines of 127, all of line 1; the fragments
    // are not points.
    const std::string longLine(300, 'x');
    RecordingSink s = Read(longLine + "\n0 0\n1 1\n");
    // 300 characters give pieces of 127, 127 and 46, hence three reports for the one line.
    EXPECT_EQ(s.bad, (std::vector<long>{1, 1, 1}));
    ASSERT_EQ(s.sections.size(), 1u);

    s = Read("0 0\n1 0\nLAWSPLINE\n0\n2.5\nvec(x, x^2, 0)\n"
             "LAWSURFACE\n0\n1\n0\n1\nvec(u, v, 0)\n"
             "LAWSPLINE\nzero\n");
    ASSERT_EQ(s.sections.size(), 1u); // the points before the law block
    ASSERT_EQ(s.laws.size(), 1u);
    EXPECT_EQ(s.laws[0], "vec(x, x^2, 0)|0.000000|2.500000");
    ASSERT_EQ(s.surfaces.size(), 1u);
    EXPECT_EQ(s.surfaces[0], "vec(u, v, 0)|2.000000");
    EXPECT_EQ(s.bad, (std::vector<long>{14})); // the block line without a number
}

// 5000 points have to arrive as one section, with the last one intact, so neither a limit nor a
// split may appear on the way.
TEST(SplineText, PointsAreNotBoundedByAFixedArray) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + " 0 0\n";
    const RecordingSink s = Read(text);
    ASSERT_EQ(s.sections.size(), 1u);
    EXPECT_EQ(s.sections[0].points.size(), 5000u);
    EXPECT_EQ(s.sections[0].points[4999].x, 4999.0);
}

using SplineImportTest = CurveEntityTest;

TEST_F(SplineImportTest, MillimetreFileMakesAPolylineAndAVectorSpline) {
    PREFS_Init();
    ASSERT_TRUE(prefs && prefs->m_units);
    const short before = prefs->m_units->m_unitType;
    // With this unit type the coordinates are divided by 25.4: 25.4 becomes 1, 50.8 becomes 2 and
    // 76.2 becomes 3.
    prefs->m_units->m_unitType = 4;
    // An array and not a string constant, because mkstemp writes the final name into it.
    // SPLINE_Read then opens the file by that name.
    char name[] = "/tmp/qm_splinetext_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string text = "POLYLINE\n25.4 0 0\n50.8 25.4 0\n// 1 1 1\n"
                             "VECTORSPLINE\n0 0 0\n25.4 25.4 0\n50.8 0 0\n76.2 25.4 0\n"
                             "LAWSPLINE\n0\n1\nvec(x, x^2, 0)\n"
                             "LAWSPLINE\n0\n1\nvec(x, \n"
                             "LAWSURFACE\n0\n1\n0\n2\nvec(u, v, u*v)\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    FileNameSpec spec(name);
    EXPECT_EQ(SPLINE_Read(&spec), 1);
    std::remove(name);
    // Put back before the checks that follow, so that a failing assert among them does not leave
    // the changed unit to other tests.
    prefs->m_units->m_unitType = before;

    std::vector<EntData*> made;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        made.push_back(el->Data());
    // Five blocks are in the file. The law that breaks off after "vec(x, " is left out, and the
    // surface behind it is still made, so one bad block does not stop the import.
    ASSERT_EQ(made.size(), 4u); // the refused law makes nothing
    EXPECT_EQ(made[0]->m_flags.type, ENT_LINE);
    ASSERT_EQ(made[0]->NumDefPts, 2);
    EXPECT_PT_NEAR(made[0]->m_pts[0], 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(made[0]->m_pts[1], 2, 1, 0, 1e-12);
    EXPECT_EQ(made[1]->m_flags.type, ENT_BSPL);
    EXPECT_EQ(made[1]->m_flags.subtype, 3);
    ASSERT_EQ(made[1]->NumDefPts, 4);
    EXPECT_PT_NEAR(made[1]->m_pts[3], 3, 1, 0, 1e-12);
    auto* law = dynamic_cast<CurveClass*>(made[2]);
    ASSERT_NE(law, nullptr);
    Pt3D end;
    law->CalcOnePoint(1, 1, &end, nullptr);
    EXPECT_PT_NEAR(end, 1, 1, 0, 1e-6); // laws are not scaled: they are written in inches
    // The law surface over u 0..1, v 0..2: the saddle z = u v, its area about 2.7.
    EXPECT_EQ(made[3]->m_flags.type, ENT_ASURF);
    double area = 0;
    ASSERT_EQ(GEI_SurfaceArea(made[3], &area), 1);
    // The flat domain of 1 by 2 has area 2, and a surface that rises above it must have more. Had
    // the law been scaled by 25.4, the area would fall far below this bound.
    EXPECT_GT(area, 2.0);
    EXPECT_LT(area, 3.5);

    // A file that cannot be opened is reported by the return value 0.
    FileNameSpec missing("/nonexistent/folder/none.txt");
    EXPECT_EQ(SPLINE_Read(&missing), 0);
}

} // namespace
