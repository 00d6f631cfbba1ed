// Trimmed surfaces through the temporary IGES file: the file's layout and the surface read back.

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_measure.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf_iges.h"

#include <cmath>
#include <memory>
#include <sstream>

// The IGES translator's work session keeps a few hundred bytes in handles that refer to each
// other, so a reader never gives them back; under the leak checker this program forgives what
// Open CASCADE's own allocator holds at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:Standard_MMgrRaw::Allocate\nleak:Standard_MMgrRaw::Reallocate\n";
}

namespace {

class TrimmedSurfaceTest : public curves_test::CurvesTest {
protected:
    // A flat bilinear net over [0, 10] x [0, 10], parameters [0, 1] x [0, 1].
    void Net(NurbSurfClass& net) {
        ASSERT_TRUE(net.Allocate(2, 2, 4, 4));
        net.dimension = 3;
        net.degreeU = net.degreeV = 1;
        const double k[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            net.knotsU[i] = net.knotsV[i] = k[i];
        net.points[0] = Pt3D(0, 0, 0);
        net.points[1] = Pt3D(0, 10, 0);
        net.points[2] = Pt3D(10, 0, 0);
        net.points[3] = Pt3D(10, 10, 0);
    }
    // A square of four lines scaled by s, and a circle of radius r about its middle.
    void Loops(kvoList& list, double s, double r) {
        const Pt3D c[4] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}};
        for (int i = 0; i < 4; ++i)
            list.Add(Own(new LineClass(c[i], c[(i + 1) % 4])));
        list.Add(Own(new CircleClass(Pt3D(s / 2, s / 2, 0), r, Pt3D(0, 0, 1))));
    }
    // Measured tighter than the relative 1e-6 the checks ask for.
    static double Area(ASurfClass* s) {
        double a = 0, achieved = 0;
        EXPECT_TRUE(api_ent_area(GEI_GetEntity(s), 1e-10, a, achieved).ok());
        return a;
    }
};

TEST_F(TrimmedSurfaceTest, ANetWithAnOuterLoopAndAHoleComesBackTrimmed) {
    struct Case {
        const char* name;
        bool model;
        short parameterTrims;
    };
    const Case cases[] = {
        {"both loops, parameter curves preferred", true, 1},
        {"both loops, model curves preferred", true, 0},
        {"parameter loops alone", false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        NurbSurfClass net;
        Net(net);
        kvoList uv, xyz;
        Loops(uv, 1.0, 0.2);
        if (c.model) Loops(xyz, 10.0, 2.0);
        ASurfClass* s = nullptr;
        ASSERT_EQ(SURFU_MakeSurface(net, &uv, &xyz, &s, c.parameterTrims), 1);
        std::unique_ptr<ASurfClass> own(s);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_flags.subtype, 225);
        kvoList faces(long(sizeof(int32_t)), 4), edges(long(sizeof(int32_t)), 8);
        GEI_GetEntityIds(s, 1, &faces);
        GEI_GetEntityIds(s, 2, &edges);
        EXPECT_EQ(faces.Qty(), 1);
        EXPECT_GE(edges.Qty(), 5) << "the square's four sides and the circle's arcs";
        EXPECT_NEAR(Area(s), 100.0 - 4.0 * M_PI, 1e-6 * 100.0);
    }
}

TEST_F(TrimmedSurfaceTest, WithoutLoopsTheWholeNetComesBack) {
    NurbSurfClass net;
    Net(net);
    ASurfClass* s = nullptr;
    ASSERT_EQ(SURFU_MakeSurface(net, nullptr, nullptr, &s, 1), 1);
    std::unique_ptr<ASurfClass> own(s);
    EXPECT_NEAR(Area(s), 100.0, 1e-6 * 100.0);
}

TEST_F(TrimmedSurfaceTest, TheFileListsItsEntitiesInDirectoryOrderOnEightyColumnLines) {
    NurbSurfClass net;
    Net(net);
    // Loop 1 a single circle, loop 2 a triangle of three lines, in both spaces.
    auto loops = [&](double s) {
        std::vector<std::vector<CurveClass*>> l(2);
        l[0].push_back(Own(new CircleClass(Pt3D(0.3 * s, 0.3 * s, 0), 0.1 * s, Pt3D(0, 0, 1))));
        const Pt3D t[3] = {{0.6 * s, 0.6 * s, 0}, {0.9 * s, 0.6 * s, 0}, {0.6 * s, 0.9 * s, 0}};
        for (int i = 0; i < 3; ++i)
            l[1].push_back(Own(new LineClass(t[i], t[(i + 1) % 3])));
        return l;
    };
    const std::string text = SURFU_IGESTrimmedText(loops(1), loops(10), net, 1);
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::string line;
    std::vector<int> types;
    std::vector<std::string> params;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_EQ(line.size(), 80u) << "line " << n;
        if (line[72] == 'D' && std::stol(line.substr(73)) % 2 == 1)
            types.push_back(std::stoi(line.substr(0, 8)));
        if (line[72] == 'P') params.push_back(line.substr(0, 64));
    }
    EXPECT_EQ(types, (std::vector<int>{128, 126, 126, 126, 126, 102, 126, 142, 126, 126, 126, 102,
                                       142, 144}));
    // The first curve on the surface names loop 1's circle (directory line 3) directly, the
    // second loop 2's composite (line 11).
    std::string joined;
    for (std::string const& p : params)
        joined += p;
    EXPECT_NE(joined.find("142,1,1,3,13,1;"), std::string::npos) << joined;
    EXPECT_NE(joined.find("142,1,1,11,23,1;"), std::string::npos);
    EXPECT_NE(joined.find("144,1,1,1,15,25;"), std::string::npos);
    EXPECT_NE(joined.find("1.0,"), std::string::npos);
}

TEST_F(TrimmedSurfaceTest, ALoopCurveWithoutSplineDataWritesNoFile) {
    NurbSurfClass net;
    Net(net);
    std::vector<std::vector<CurveClass*>> loops(1);
    loops[0].push_back(Own(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 0)))); // no length, no edge
    EXPECT_TRUE(SURFU_IGESTrimmedText(loops, {}, net, 1).empty());
    FILE* f = std::tmpfile();
    EXPECT_EQ(WriteIGESTrimmed(f, loops, {}, net, 1), 0);
}

} // namespace
