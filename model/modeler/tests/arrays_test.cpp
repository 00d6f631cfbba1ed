// Rectangular and polar arrays of union and subtraction features: where the copies go, the tool
// re-applied at its own place, and sources that give no tool.

#include "model/modeler/gei_arrays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_query.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;

// Each test links a base and a source feature to an array entity, sets its counts, steps and axes
// in the entity's data, runs GEI_PolarArray or GEI_RectArray and measures the body that results.
// The source is a feature with its own base and tool links, so the array has to reach the tool
// through it. Volume gives the number of copies and lump positions give their places. An empty
// `boxes` at the end shows that no message was raised.
double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}

class Arrays : public CurvesTest {
protected:
    // The block is built around the origin, so translating it by `centre` puts its middle there.
    // The move comes before the body is bound to the solid.
    SolidClass* BlockAt(double size, Pt3D centre) {
        BODY* b = gei_test::Block(size, size, size);
        EXPECT_TRUE(
            api_apply_transf(b, translate_transf(SPAvector(centre.x, centre.y, centre.z))).ok());
        return MakeSolid("block", b);
    }
    // A feature of the subtype combining `tool` with `base` (its body is not needed here).
    SolidClass* Feature(unsigned char subtype, short kind, SolidClass* base, SolidClass* tool) {
        SolidClass* f = MakeSolid("feature");
        f->m_flags.SetSubType(subtype);
        // Both parents get the same link kind, so only the order, base first and tool second,
        // tells them apart in these calls.
        LINK_AddPCLink(base, f, kind, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(tool, f, kind, 0, LINK_CLASS_NORMAL);
        return f;
    }
    SolidClass* Array(unsigned char subtype, short kind, SolidClass* base, SolidClass* source) {
        SolidClass* a = MakeSolid("array");
        a->m_flags.SetSubType(subtype);
        LINK_AddPCLink(base, a, kind, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(source, a, kind, 0, LINK_CLASS_NORMAL);
        return a;
    }
    // The angles (degrees, 0 .. 360) about z of the array body's lumps away from the axis.
    std::vector<long> LumpAngles(EntData* e) {
        std::vector<long> out;
        ENTITY_LIST lumps;
        EXPECT_TRUE(api_get_lumps(GEI_GetEntity(e), lumps).ok());
        for (int i = 0; i < lumps.count(); ++i) {
            SPAbox box;
            EXPECT_TRUE(api_get_entity_box(lumps[i], box).ok());
            const double x = (box.low().x() + box.high().x()) / 2;
            const double y = (box.low().y() + box.high().y()) / 2;
            // The base sits on the axis and has no meaningful angle, so lumps centred within 1 of
            // it are skipped; the copies lie at radius 3.
            if (std::hypot(x, y) < 1) continue;
            double a = std::atan2(y, x) * 180 / kPi;
            // atan2 answers negative angles for the lower half, so -120 becomes 240. The limit is
            // -0.5 rather than 0 so that rounding noise at angle 0 does not turn into 360.
            if (a < -0.5) a += 360;
            out.push_back(std::lround(a));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The step is the angle divided by the count: 180 / 3 = 60 gives copies at 60 and 120, and none at
// 180. The tool's own place at angle 0 stays empty, so a count of 1 succeeds and leaves only the
// base.
TEST_F(Arrays, PolarCopiesGoStepByStepFromTheTool) {
    struct Case {
        const char* name;
        short count;
        double angle;
        std::vector<long> angles;
    };
    const Case cases[] = {
        {"6 over 360", 6, 360, {60, 120, 180, 240, 300}},
        {"3 over 180", 3, 180, {60, 120}},
        {"1 instance", 1, 360, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* base = BlockAt(1, Pt3D(0, 0, 0));
        SolidClass* tool = BlockAt(0.2, Pt3D(3, 0, 0));
        SolidClass* source = Feature(200, LINK_SOLID_UNION, base, tool);
        SolidClass* a = Array(209, LINK_SOLID_POLAR_ARRAY, base, source);
        a->data.S1 = c.count;
        a->data.D1 = c.angle;
        a->data.XAxis = Pt3D(0, 0, 1);
        const Pt3D origin(0, 0, 0);
        a->AssignPts(&origin, 1);
        ASSERT_EQ(GEI_PolarArray(a), 1);
        EXPECT_EQ(LumpAngles(a), c.angles);
        // Each copy is a separate 0.2 cube of volume 0.008, so 6 over 360 gives 1 + 5 * 0.008 =
        // 1.04.
        EXPECT_NEAR(VolumeOf(a), 1 + 0.008 * static_cast<double>(c.angles.size()), 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

// Here the tool's own place counts as one of the instances: 1 x 1 still cuts one hole.
TEST_F(Arrays, RectangularCopiesCoverTheRowsAndColumnsFromTheToolsPlace) {
    struct Case {
        const char* name;
        short rows, columns;
        double holes;
    };
    for (const Case c : {Case{"1 x 1", 1, 1, 1}, Case{"2 x 3", 2, 3, 6}}) {
        SCOPED_TRACE(c.name);
        SolidClass* base = BlockAt(4, Pt3D(0, 0, 0));
        // Centred on the top face at z = 2, the tool has half of its 0.125 inside the base. Six
        // holes therefore leave 64 - 6 * 0.0625 = 63.625.
        SolidClass* tool = BlockAt(0.5, Pt3D(-1, -1, 2));
        SolidClass* source = Feature(201, LINK_SOLID_SUBTRACT, base, tool);
        SolidClass* a = Array(208, LINK_SOLID_RECT_ARRAY, base, source);
        a->data.S1 = c.rows;
        a->data.S2 = c.columns;
        // Both steps exceed the tool's 0.5 width, so the holes never overlap and the volume counts
        // them exactly.
        a->data.D1 = 1;
        a->data.D2 = 0.75;
        a->data.XAxis = Pt3D(2, 0, 0); // not unit: only the direction counts
        a->data.YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(GEI_RectArray(a), 1);
        // Each copy cuts a quarter of its block out of the top.
        EXPECT_NEAR(VolumeOf(a), 64 - c.holes * 0.125 * 0.5, 1e-9);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Arrays, SourcesWithoutAToolGiveNoArray) {
    SolidClass* base = BlockAt(2, Pt3D(0, 0, 0));
    SolidClass* tool = BlockAt(0.5, Pt3D(0, 0, 1));
    SolidClass* hole = Feature(212, LINK_SOLID_HOLE, base, tool);
    SolidClass* a = Array(208, LINK_SOLID_RECT_ARRAY, base, hole);
    // The counts are valid, so the 0 comes from the source's subtype and link kind and not from an
    // empty array.
    a->data.S1 = a->data.S2 = 1;
    EXPECT_EQ(GEI_RectArray(a), 0);
    EXPECT_EQ(GEI_GetEntity(a), nullptr);
    SolidClass* lonely = MakeSolid("array");
    // An array with no parent links at all is refused the same way, again without a message.
    EXPECT_EQ(GEI_PolarArray(lonely), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
