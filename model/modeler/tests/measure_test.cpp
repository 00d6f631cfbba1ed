// Volumes, mass properties, areas and planar properties of drawing entities' bodies, topology
// counts and vertices, and the validity checks with their report file and result codes.

#include "model/modeler/gei_measure.h"

#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_edge_centre.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/testing/unsound_bodies.h"
#include "model/entities/isolines.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/testing/current_test_view.h"
#include "model/views/testing/recording_output.h"

namespace {

using curves_test::kPi;
using gei_test::Faces;

// Fixture with the builders and log reader the cases share. Bodies handed to MakeSolid or Sheet
// are not deleted by the cases afterwards.
class MeasureModeler : public curves_test::CurvesTest {
protected:
    // A block of the given sizes with its lowest corner at the origin.
    SolidClass* CornerBlock(double x, double y, double z) {
        BODY* b = gei_test::Block(x, y, z);
        // The block is built around the origin, so half of each size moves it out: a 4 x 2 x 1
        // block shifts by (2, 1, 0.5). The check is EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(x / 2, y / 2, z / 2))).ok());
        return MakeSolid("block", b);
    }
    // Puts the body in a surface entity instead of a solid, so the measuring calls are also tried
    // on that class.
    ASurfClass* Sheet(BODY* body) {
        ASurfClass* s = Make<ASurfClass>();
        GEI_AssignBody(s, body, 0);
        return s;
    }
    // Reads the whole log in one go. A log that is missing or cannot be opened also gives an empty
    // string, so "" does not prove that the file exists.
    static std::string LogText() {
        std::ifstream f(gei_test::RunFolder() + "/run/quillmark/checkEntity.log");
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    }
};

TEST_F(MeasureModeler, AUnitCubeAnswersVolumeOneAndItsCentre) {
    SolidClass* cube = CornerBlock(1, 1, 1);
    // Layout as checked below: volume at 0, centre at 1 to 3, tensor diagonal at 4 to 6,
    // off-diagonal terms at 7 to 9, principal moments at 10 to 12 and three principal axes at 13
    // to 21. Index 22 is only held to a range.
    double p[23];
    ASSERT_EQ(GEI_MassProperties(cube, p), 1);
    EXPECT_NEAR(p[0], 1, 1e-9);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(p[i], 0.5, 1e-9) << i;
    // About its centre a unit cube's tensor is 1/6 on the diagonal and 0 off it.
    for (int i = 4; i <= 6; ++i)
        EXPECT_NEAR(p[i], 1.0 / 6.0, 1e-9) << i;
    for (int i = 7; i <= 9; ++i)
        EXPECT_NEAR(p[i], 0.0, 1e-9) << i;
    // All three principal moments equal the diagonal, since (1 + 1) / 12 = 1/6 about each axis.
    for (int i = 10; i <= 12; ++i)
        EXPECT_NEAR(p[i], 1.0 / 6.0, 1e-9) << i;
    // With equal moments any perpendicular directions are valid principal axes, so only the
    // lengths are checked. Axis a starts at 13 + 3a, so the last one, a = 2, takes 19 to 21.
    for (int a = 0; a < 3; ++a) {
        const double len = std::sqrt(p[13 + 3 * a] * p[13 + 3 * a] + p[14 + 3 * a] * p[14 + 3 * a] +
                                     p[15 + 3 * a] * p[15 + 3 * a]);
        EXPECT_NEAR(len, 1, 1e-9) << "principal axis " << a;
    }
    EXPECT_GE(p[22], 0.0);
    EXPECT_LE(p[22], 0.001);

    double volume = 0;
    EXPECT_EQ(GEI_ClosedVolume(cube, &volume), 1);
    EXPECT_NEAR(volume, 1, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MeasureModeler, ClosednessFollowsTheEdges) {
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 2, sphere).ok());
    BODY* box = gei_test::Block(2, 2, 2);
    FACE* top = static_cast<FACE*>(Faces(box)[1]);
    BODY* face = nullptr;
    ASSERT_TRUE(api_sheet_from_ff(1, &top, face).ok());
    // The volumes follow from the sizes: radius 2 gives 4/3 * pi * 8, about 33.5, and radius 1
    // with height 3 gives 3 * pi. An entity without a body answers -1, which sets it apart from
    // the open sheet's 0.
    struct Case {
        const char* name;
        EntData* entity;
        short closed;
        double volume;
    } cases[] = {
        {"sphere, one face and no edges", MakeSolid("sphere", sphere), 1, 4.0 / 3.0 * kPi * 8},
        {"cylinder", MakeSolid("cylinder", gei_test::Cylinder(1, 0, 3)), 1, 3 * kPi},
        {"a sheet of one face", Sheet(face), 0, 0.0},
        {"an entity without a body", Make<SolidClass>(), 0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is no expected answer, so a call that left the volume unwritten would fail here.
        double volume = 99;
        EXPECT_EQ(GEI_ClosedVolume(c.entity, &volume), c.closed);
        // The tolerance is one part in a thousand, about 0.034 for the sphere. The added 1e-9
        // keeps it above zero for the sheet, whose expected volume is 0.
        EXPECT_NEAR(volume, c.volume, 1e-3 * std::fabs(c.volume) + 1e-9)
            << "the volume is asked for even when the body is open";
        // The volume pointer is optional: null must give the same closedness answer.
        EXPECT_EQ(GEI_ClosedVolume(c.entity, nullptr), c.closed);
    }
    double volume = 5;
    // A null body is answered too, and the 5 must be overwritten with -1 instead of staying as a
    // stale volume.
    EXPECT_EQ(ACISCalcVolume(nullptr, &volume), 0);
    EXPECT_EQ(volume, -1);

    // Asked to, the check draws the tolerant edges in the foreground colour; an open edge opens
    // the body whether it is tolerant or not.
    BODY* tolerant = make_tolerant_open_box();
    BODY* open = make_unsound_open_box();
    // With 0 as the second argument the check only answers, so it can run here before the test
    // view and recorder exist.
    EXPECT_EQ(GEI_ClosedBody(tolerant, 0), 0);
    EXPECT_EQ(GEI_ClosedBody(open, 0), 0);
    {
        // View and recorder live only in this block and are gone before the two bodies are
        // deleted.
        CurrentTestView view;
        RecordingOutput out;
        EXPECT_EQ(GEI_ClosedBody(tolerant, 1), 0);
        EXPECT_EQ(out.segments.size(), 4u) << "the four tolerant edges";
        // The expected colour is taken from the preferences at run time, falling back to a default
        // RGB8 when the preferences or their colour object are missing.
        const RGB8 fg = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8();
        for (const RecordingOutput::Segment& s : out.segments)
            EXPECT_EQ(s.colour, (RecordedColour{-1, fg}));
        // Without this the four segments of the tolerant box would still be recorded and the
        // emptiness check below would fail.
        out.Clear();
        // This body is open as well but draws nothing, so an empty drawing must not be read as a
        // closed body.
        EXPECT_EQ(GEI_ClosedBody(open, 1), 0);
        EXPECT_TRUE(out.segments.empty());
    }
    // These two bodies were never assigned to an entity, so they are deleted by hand.
    api_del_entity(tolerant);
    api_del_entity(open);
}

TEST_F(MeasureModeler, AreasAndPlanarProperties) {
    SolidClass* block = CornerBlock(4, 2, 1);
    double area = -1;
    ASSERT_EQ(GEI_SurfaceArea(block, &area), 1);
    // Two faces each of 4 x 2, 4 x 1 and 2 x 1 make 28.
    EXPECT_NEAR(area, 2 * (8 + 4 + 2), 1e-6);
    area = -1;
    EXPECT_EQ(GEI_SurfaceArea(Make<SolidClass>(), &area), 0);
    EXPECT_EQ(area, 0) << "the area is cleared first";

    // The first face of the block is its bottom: 4 x 2 at z = 0.
    double p[13];
    // Thirteen values come back: area at 0, centre at 1 to 3, two moments at 4 and 5, two axes
    // from 6 and from 9, and the perimeter at 12. The null is the plane normal, which a body's
    // face does not need.
    ASSERT_EQ(GEI_PlanarProperties(block, nullptr, p), 1);
    EXPECT_NEAR(p[0], 8, 1e-9);
    EXPECT_NEAR(p[1], 2, 1e-9);
    EXPECT_NEAR(p[2], 1, 1e-9);
    EXPECT_NEAR(p[3], 0, 1e-9);
    // A rectangle's moment is width times height cubed over 12: 4 * 2^3 / 12 = 2.667 and 2 * 4^3 /
    // 12 = 10.667, the smaller one first.
    EXPECT_NEAR(p[4], 4.0 * 8.0 / 12.0, 1e-6);
    EXPECT_NEAR(p[5], 2.0 * 64.0 / 12.0, 1e-6);
    // Index 6 is the x part of the first axis and index 10 the y part of the second. An axis may
    // point either way, hence the absolute values.
    EXPECT_NEAR(std::fabs(p[6]), 1, 1e-9) << "the first axis runs along the long side";
    EXPECT_NEAR(std::fabs(p[10]), 1, 1e-9);
    EXPECT_NEAR(p[12], 12, 1e-6) << "the perimeter";

    // A cylinder's first face is its side: only area and perimeter.
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    // Filling with 99 first shows that the entries without meaning for a curved face are really
    // set to 0 and not just left over from the block.
    for (double& v : p)
        v = 99;
    ASSERT_EQ(GEI_PlanarProperties(cylinder, nullptr, p), 1);
    // The side is 2 * pi * 1 * 2 = 4 * pi. The perimeter below is also 4 * pi, but as the sum of
    // two rims of 2 * pi each.
    EXPECT_NEAR(p[0], 4 * kPi, 1e-3);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(p[i], 0.0) << i;
    EXPECT_NEAR(p[12], 4 * kPi, 1e-6);
    EXPECT_EQ(GEI_PlanarProperties(Make<SolidClass>(), nullptr, p), 0);

    // Without a body the deviation is a fixed 1.0; with one it is a hundredth of the box diagonal,
    // here sqrt(21) / 100, about 0.046.
    EXPECT_EQ(GEI_GetSurfaceDeviation(nullptr), 1.0);
    EXPECT_NEAR(GEI_GetSurfaceDeviation(static_cast<BODY*>(GEI_GetEntity(block))),
                std::sqrt(16.0 + 4.0 + 1.0) / 100.0, 1e-6);
}

TEST_F(MeasureModeler, TheCheckWritesItsLogAndReadsItBack) {
    SolidClass* good = CornerBlock(1, 1, 1);
    SolidClass* bad = MakeSolid("open box", make_unsound_open_box());
    // The sound block goes first, because the log is expected to be empty after it and the bad
    // body then writes to the same path.
    EXPECT_EQ(GEI_CheckValidEntity(good), 1);
    EXPECT_EQ(LogText(), "");
    // Starts at 7 so that the 0 expected below has to come from the call. The body has an error,
    // and errors are not counted as warnings.
    short warnings = 7;
    EXPECT_EQ(GEI_CheckEntityFile(GEI_GetEntity(bad), warnings, nullptr), 0);
    EXPECT_EQ(warnings, 0);
    EXPECT_NE(LogText().find("Error: shell 1: "), std::string::npos)
        << "the report stays in the temporary folder: " << LogText();
    EXPECT_EQ(GEI_CheckValidEntity(Make<SolidClass>()), 0);
    EXPECT_EQ(GEI_CheckValidEntityFile(Make<SolidClass>(), warnings, nullptr), 0);

    // With the caller's file the report goes there.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GEI_CheckValidEntityFile(bad, warnings, file), 0);
    EXPECT_GT(std::ftell(file), 0);
    std::fclose(file);
}

TEST_F(MeasureModeler, AnUnopenableLogStillChecksTheBody) {
    SolidClass* bad = MakeSolid("open box", make_unsound_open_box());
    const std::string log = gei_test::RunFolder() + "/run/quillmark/checkEntity.log";
    // A log file left by an earlier check would stop create_directories from making a folder of
    // that name. Removing a path that does not exist is no error.
    std::filesystem::remove(log);
    std::filesystem::create_directories(log); // a folder where the log should be
    EXPECT_EQ(GEI_CheckValidEntity(bad), 0) << "an unchecked body is never called valid";
    // A sound body must still pass, so a log that fails to open is not itself taken for an invalid
    // body.
    EXPECT_EQ(GEI_CheckValidEntity(CornerBlock(1, 1, 1)), 1);
    // Clears the path so that later checks in the same run folder can open their log again. The
    // checks above are EXPECT, so this line is reached even when they fail.
    std::filesystem::remove(log);
}

TEST_F(MeasureModeler, PropertiesOfACurveAndASurfaceGiveResultCodes) {
    // Starts with old text to show that a clean result overwrites it.
    char text[kGEIPropertyTextSize] = "old";
    EXPECT_EQ(GEI_CurveProperties(Line(Pt3D(0, 0, 0), Pt3D(1, 2, 3)), text), 1);
    EXPECT_STREQ(text, "") << "nothing found empties the text";

    ACurveClass* bad = Own(new ACurveClass());
    GEI_AssignBody(bad, make_unsound_edge(), 0);
    // The first call emptied the text, so it is filled again: the exact match below then proves
    // that the warning replaces the old content and is not appended to it.
    std::strcpy(text, "old");
    EXPECT_EQ(GEI_CurveProperties(bad, text), 9) << "a vertex off its curve";
    EXPECT_STREQ(text, "Warning: Vertex off curve\n");
    // The text buffer is optional; the result code alone still tells the problem.
    EXPECT_EQ(GEI_CurveProperties(bad, nullptr), 9);

    SolidClass* block = CornerBlock(1, 1, 1);
    EXPECT_EQ(GEI_SurfaceProperties(block, text), 1);
    EXPECT_STREQ(text, "");
    // The codes seen here are 1 for nothing found, 9 for a vertex off its curve and 0 for an
    // entity without a body.
    EXPECT_EQ(GEI_SurfaceProperties(Make<SolidClass>(), text), 0);
}

TEST_F(MeasureModeler, PlanarPropertiesOfAClosedCurveComeFromTheFaceItBounds) {
    double p[13];
    // Arc takes its angles in degrees, so 0 to 360 is a full circle, while GEI_AddArc further down
    // takes radians. Radius 1 gives area pi and perimeter 2 * pi, and the centre must come back as
    // (2, 3, 0).
    ASSERT_EQ(GEI_PlanarProperties(Arc(Pt3D(2, 3, 0), 1, 0, 360), nullptr, p), 1);
    EXPECT_NEAR(p[0], kPi, 1e-6);
    EXPECT_NEAR(p[1], 2, 1e-6);
    EXPECT_NEAR(p[2], 3, 1e-6);
    EXPECT_NEAR(p[3], 0, 1e-6);
    EXPECT_NEAR(p[12], 2 * kPi, 1e-6);
    // A given plane normal serves as well; an open curve bounds nothing.
    Pt3D up(0, 0, 1);
    ASSERT_EQ(GEI_PlanarProperties(Arc(Pt3D(0, 0, 0), 2, 0, 360), &up, p), 1);
    EXPECT_NEAR(p[0], 4 * kPi, 1e-6);
    EXPECT_EQ(GEI_PlanarProperties(Arc(Pt3D(0, 0, 0), 2, 0, 90), &up, p), 0);
}

TEST_F(MeasureModeler, IsoCurvesAndFailingEdgesBecomeCurveEntities) {
    SolidClass* block = CornerBlock(1, 2, 3);
    // The count is six faces times nu + nv: 0 and 3 give 18, 1 and 1 give 12. Asking for 28524 is
    // cut to ENT_MOST_ISO_LINES per face, and asking for none still succeeds with an empty list.
    struct Case {
        long nu, nv;
        long curves;
    };
    // A damaged record's count of thousands gives the most a face shows, on each of six faces.
    for (const Case& c : {Case{0, 3, 18}, Case{2, 0, 12}, Case{1, 1, 12}, Case{0, 0, 0},
                          Case{28524, 0, 6 * ENT_MOST_ISO_LINES}}) {
        SCOPED_TRACE(testing::Message() << c.nu << " x " << c.nv);
        kvoList out;
        ASSERT_EQ(GEI_CalcIsoCurves(block, c.nu, c.nv, &out), 1);
        EXPECT_EQ(out.Qty(), c.curves);
        for (long i = 0; i < out.Qty(); ++i) {
            auto* curve = static_cast<EntData*>(out.Data(i));
            // The new curves take the layer of the entity they were made from.
            EXPECT_EQ(curve->m_flags.layerId, block->m_flags.layerId);
            Own(curve);
        }
    }
    // One list serves all three calls, so the 0 checked after the second also shows that the
    // refused first call added nothing.
    kvoList out;
    EXPECT_EQ(GEI_CalcIsoCurves(Make<SolidClass>(), 1, 1, &out), 0);
    EXPECT_EQ(GEI_CheckBadFaces(block, &out), 1);
    EXPECT_EQ(out.Qty(), 0) << "a sound block has no failing edge";
    EXPECT_EQ(GEI_CheckBadFaces(Make<SolidClass>(), &out), 0);
}

TEST_F(MeasureModeler, CircularEdgesAnswerTheirCentreAndRadiusInModelSpace) {
    BODY* body = gei_test::Cylinder(1.5, 0, 2);
    // Moving the body by 5 in x makes the expected centre (5, 0, 2), so an answer that ignored the
    // move would fail.
    ASSERT_TRUE(api_apply_transf(body, translate_transf(SPAvector(5, 0, 0))).ok());
    SolidClass* cylinder = MakeSolid("cylinder", body);
    const std::vector<long> ids = gei_test::Ids(gei_test::Edges(body));
    ASSERT_EQ(ids.size(), 2u);
    Pt3D c, n;
    double r1 = 0, r2 = 0;
    // Index 1 is the rim at z = 2. Both radii are asked for and are equal on a circle.
    ASSERT_EQ(GEI_BodyToCenterRadius(cylinder, ids[1], &c, &r1, &r2, &n), 1);
    EXPECT_PT_NEAR(c, 5, 0, 2, 1e-9);
    EXPECT_NEAR(r1, 1.5, 1e-9);
    EXPECT_NEAR(r2, 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(n.z), 1, 1e-9);
    // An id that no edge has answers 0, and so does a straight edge below, which has no centre.
    EXPECT_EQ(GEI_BodyToCenterRadius(cylinder, 99999, &c, &r1, &r2, &n), 0);
    SolidClass* block = CornerBlock(1, 1, 1);
    const long straight = gei_test::Ids(gei_test::Edges(GEI_GetEntity(block)))[0];
    EXPECT_EQ(GEI_BodyToCenterRadius(block, straight, &c, &r1, &r2, &n), 0);
}

TEST_F(MeasureModeler, CirclesStartOnTheFirstAxisOfTheirNormal) {
    // Scales (1, 0, -0.01) to unit length, the start direction expected for the slightly tilted
    // normal.
    const double s = 1 / std::sqrt(1 + 0.01 * 0.01);
    struct Case {
        double normal[3], centre[3], radius;
        double start[3];
    };
    // The expected starts equal Y cross normal where the normal is near the Z axis, and Z cross
    // normal for the one along X. The tilted third row tells the two apart: Z cross normal would
    // start it at (0, 1, 0). For the fourth row, centre (1, 2, 3) plus radius 2 along x gives (3,
    // 2, 3).
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}, 1, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 0}, 1, {0, 1, 0}},
        {{0.01, 0, 1}, {0, 0, 0}, 1, {s, 0, -0.01 * s}},
        {{0, 0, 1}, {1, 2, 3}, 2, {3, 2, 3}},
        {{0, 0, -1}, {0, 0, 0}, 1, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal[0] << " " << c.normal[1] << " " << c.normal[2]);
        double normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
        double centre[3] = {c.centre[0], c.centre[1], c.centre[2]};
        EntData* made = nullptr;
        ASSERT_EQ(GEI_AddCircle(&made, centre, normal, c.radius), 1);
        auto* circle = dynamic_cast<CircleClass*>(Own(made));
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->Radius(), c.radius, 1e-9);
        EXPECT_PT_NEAR(circle->StartPt(), c.start[0], c.start[1], c.start[2], 1e-9);
        // A full circle ends where it starts.
        EXPECT_PT_NEAR(circle->EndPt(), c.start[0], c.start[1], c.start[2], 1e-9);
    }
}

TEST_F(MeasureModeler, ArcsAndEllipsesFollowTheirAnglesAndBadSizesMakeNothing) {
    double centre[3] = {0, 0, 0}, up[3] = {0, 0, 1}, major[3] = {2, 0, 0};
    EntData* made = nullptr;
    // The angles are radians, running counter-clockwise about the normal: a quarter turn leads
    // from (1, 0, 0) to (0, 1, 0).
    ASSERT_EQ(GEI_AddArc(&made, centre, up, 1, 0, kPi / 2), 1);
    auto* arc = dynamic_cast<CircleClass*>(Own(made));
    ASSERT_NE(arc, nullptr);
    EXPECT_PT_NEAR(arc->StartPt(), 1, 0, 0, 1e-9);
    EXPECT_PT_NEAR(arc->EndPt(), 0, 1, 0, 1e-9);

    // The length of the major vector is the major radius and the ratio scales it: 2 * 0.5 = 1 for
    // the minor one.
    ASSERT_EQ(GEI_AddEllipse(&made, centre, up, major, 0.5, 0, 2 * kPi), 1);
    auto* ellipse = dynamic_cast<EllipseClass*>(Own(made));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->MajorRadius(), 2, 1e-9);
    EXPECT_NEAR(ellipse->MinorRadius(), 1, 1e-9);

    struct Case {
        const char* what;
        std::function<short(EntData**)> add;
    };
    const Case cases[] = {
        {"circle of radius 0", [&](EntData** o) { return GEI_AddCircle(o, centre, up, 0); }},
        {"circle of radius -1", [&](EntData** o) { return GEI_AddCircle(o, centre, up, -1); }},
        {"arc of radius 0", [&](EntData** o) { return GEI_AddArc(o, centre, up, 0, 0, 1); }},
        {"ellipse of ratio 0",
         [&](EntData** o) { return GEI_AddEllipse(o, centre, up, major, 0, 0, 1); }},
        {"ellipse of ratio -0.5",
         [&](EntData** o) { return GEI_AddEllipse(o, centre, up, major, -0.5, 0, 1); }},
        {"ellipse with its axis along the normal",
         [&](EntData** o) { return GEI_AddEllipse(o, centre, major, major, 0.5, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a real entity so that the null expected below must have been written by the
        // refused call. Only the pointer is overwritten; the arc itself stays.
        EntData* out = arc;
        EXPECT_EQ(c.add(&out), 0);
        EXPECT_EQ(out, nullptr);
        // A null result pointer combined with bad sizes is also answered with 0.
        EXPECT_EQ(c.add(nullptr), 0);
    }
    EXPECT_TRUE(boxes.empty()) << "an ellipse the modeler refuses is not reported";
}

TEST_F(MeasureModeler, EveryFaceBecomesADoubleSidedSheetWithItsId) {
    SolidClass* block = CornerBlock(1, 2, 3);
    std::vector<long> ids = gei_test::Ids(Faces(GEI_GetEntity(block)));
    std::sort(ids.begin(), ids.end());
    struct Case {
        const char* what;
        short cancel;
        short result;
        long sheets;
    };
    // A cancelled call answers 0 but leaves the one sheet already made in the list, so a caller
    // has to release the sheets even after a failure.
    for (const Case& c : {Case{"all faces", 0, 1, 6}, Case{"cancelled", 333, 0, 1}}) {
        SCOPED_TRACE(c.what);
        globals->m_errorCode = c.cancel;
        kvoList out;
        EXPECT_EQ(GEI_GetFacesFromSurf(block, &out), c.result);
        // Reset before the first ASSERT, which would leave the test early and keep the cancel code
        // set for whatever runs next.
        globals->m_errorCode = 0;
        ASSERT_EQ(out.Qty(), c.sheets);
        std::vector<long> sheetIds;
        double area = 0;
        for (long i = 0; i < out.Qty(); ++i) {
            auto* sheet = static_cast<BODY*>(out.Data(i));
            const std::vector<ENTITY*> faces = Faces(sheet);
            ASSERT_EQ(faces.size(), 1u);
            EXPECT_EQ(face_sides(static_cast<FACE*>(faces[0])), DOUBLE_SIDED);
            EXPECT_EQ(gei_test::Edges(sheet).size(), 4u);
            sheetIds.push_back(GEI_GetId(faces[0]));
            double a = 0;
            EXPECT_EQ(GEI_GetSurfaceArea(sheet, &a), 1);
            area += a;
            // The list holds plain pointers, so each sheet body is deleted here once it has been
            // measured.
            api_del_entity(sheet);
        }
        // Only the full run can be compared with the block. Both id lists are sorted, so the order
        // of the sheets does not matter, and the areas add up to 2 * (2 + 6 + 3) = 22.
        if (c.sheets == 6) {
            std::sort(sheetIds.begin(), sheetIds.end());
            EXPECT_EQ(sheetIds, ids) << "the sheets keep the faces' ids";
            EXPECT_NEAR(area, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-9);
        }
    }
    kvoList out;
    EXPECT_EQ(GEI_GetFacesFromSurf(Make<SolidClass>(), &out), 0);
    EXPECT_EQ(out.Qty(), 0);
}

TEST_F(MeasureModeler, TopologyCountsAndVertices) {
    SolidClass* block = CornerBlock(1, 2, 3);
    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    SolidClass* empty = Make<SolidClass>();
    struct Case {
        const char* name;
        EntData* entity;
        // Kind 4 is the face count and kind 6 the edge count, as the comparison with
        // GEI_GetFaceEdgeQty below shows. A block has 6 and 12, a cylinder 3 and 2. The single {0}
        // of the empty entity sets all twelve to zero.
        long counts[12]; // by kind 0 to 11
        short answered;
    } cases[] = {
        {"block", block, {0, 1, 1, 6, 6, 0, 12, 24, 8, 0, 0, 0}, 1},
        {"cylinder", cylinder, {0, 1, 1, 4, 3, 0, 2, 4, 2, 0, 0, 0}, 1},
        {"no object", empty, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (short kind = 0; kind <= 11; ++kind)
            EXPECT_EQ(GEI_CountItems(c.entity, kind), c.counts[kind]) << "kind " << kind;
        // The first kind past the table counts nothing.
        EXPECT_EQ(GEI_CountItems(c.entity, 12), 0);
        long faces = 99, edges = 99;
        EXPECT_EQ(GEI_GetFaceEdgeQty(c.entity, faces, edges), c.answered);
        EXPECT_EQ(faces, c.counts[4]) << "no object leaves no stale count";
        EXPECT_EQ(edges, c.counts[6]);
    }
    Pt3D pts[8];
    long n = 0;
    // The array has room for all eight vertices, but the call is told 5 and must stop there.
    ASSERT_EQ(GEI_GetAllVertices(block, pts, 5, &n), 1);
    EXPECT_EQ(n, 5) << "at most max";
    ASSERT_EQ(GEI_GetAllVertices(block, pts, 8, &n), 1);
    // The loop below reads all eight points, so it must not run unless all of them were filled.
    ASSERT_EQ(n, 8);
    for (const Pt3D& p : pts) {
        // Unmoved corners would lie at -0.5 and 0.5 in x. The exact comparison with 0 holds
        // because half of 1, 2 and 3 has no rounding error in binary.
        EXPECT_TRUE(p.x == 0 || std::fabs(p.x - 1) < 1e-9) << "model space, the box moved";
        EXPECT_TRUE(p.y == 0 || std::fabs(p.y - 2) < 1e-9);
        EXPECT_TRUE(p.z == 0 || std::fabs(p.z - 3) < 1e-9);
    }
    EXPECT_EQ(GEI_GetAllVertices(empty, pts, 8, &n), 0);
    // The 8 from the call before must not survive a failed one.
    EXPECT_EQ(n, 0);
}

} // namespace
