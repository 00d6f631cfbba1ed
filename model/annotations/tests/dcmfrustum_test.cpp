// The callbacks an outside constraint solver would call: geometry classes and dimension kinds
// by node kind, reads of points, circles and ellipses, moves of nodes and entities in the
// solver's 2D convention, connection parameters of constraint records, and the variable and
// equation answers.
#include "foundation/system/sys_beep.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmfrustum.h"
#include "model/annotations/varequation.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both callbacks answer 0 for a kind they do not know, yet 0 is also a real answer (the geometry
// class of ENT_POINT, the dimension kind of 24). Only the beep tells the two apart, so each answer
// is checked together with the change in SYS_BeepCount. A dimension of -1 in a row means "expect 0
// and one beep".
TEST(SolverCallbacks, GeometryClassesAndDimensionKindsFollowTheirTables) {
    const struct {
        short kind;
        int geometry, dimension;
        bool beeps; // for the geometry class; the dimension kind is told apart below
    } cases[] = {
        {ENT_POINT, 0, -1, false},  {ENT_LINE, 1, -1, false},
        {ENT_CIRCLE, 2, -1, false}, {ENT_ELLIPSE, 3, -1, false},
        {ENT_CONIC, 4, 14, false},  {40, 4, -1, false},
        {ENT_BSPL, 5, -1, false},   {ENT_ACURVE, 5, -1, false},
        {0, 0, -1, true},           {18, 0, 7, true},
        {20, 0, 6, true},           {22, 0, 5, true},
        {24, 0, 0, true},           {26, 0, 3, true},
        {28, 0, 4, true},           {34, 0, 18, true},
        {39, 0, 11, true},
    };
    for (auto const& c : cases) {
        DCMGEIClass node(c.kind);
        long before = SYS_BeepCount();
        EXPECT_EQ(DCM_g_identify(&node), c.geometry) << c.kind;
        EXPECT_EQ(SYS_BeepCount() - before, c.beeps ? 1 : 0) << c.kind;
        before = SYS_BeepCount();
        // Called once and stored, because each call for an unknown kind beeps again and would
        // upset the count compared below.
        const int dimension = DCM_dimension_type(&node);
        if (c.dimension >= 0) {
            EXPECT_EQ(dimension, c.dimension) << c.kind;
            EXPECT_EQ(SYS_BeepCount(), before) << c.kind;
        } else {
            EXPECT_EQ(dimension, 0) << c.kind;
            EXPECT_EQ(SYS_BeepCount() - before, 1) << "not a dimension kind: " << c.kind;
        }
    }
    EXPECT_EQ(DCM_g_identify(nullptr), 0);
}

TEST(SolverCallbacks, NodesAndEntitiesMoveInTheSolversConvention) {
    // x' = T0 x + T1 y + T2, y' = T3 x + T4 y + T5.
    const struct {
        double T[6];
        Pt3D from, to;
    } cases[] = {
        {{1, 0, 5, 0, 1, 2}, Pt3D(1, 1, 0), Pt3D(6, 3, 0)},
        {{0, -1, 0, 1, 0, 0}, Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {{0, -1, 1, 1, 0, 1}, Pt3D(2, 0, 0), Pt3D(1, 3, 0)},
    };
    for (auto const& c : cases) {
        // The rows are const; this copy gives the callback a plain array, and T[2] and T[5] are
        // read from it again below. Third row traced: (2, 0) gives x' = 0*2 - 1*0 + 1 = 1 and y' =
        // 1*2 + 0*0 + 1 = 3.
        double T[6];
        std::copy(c.T, c.T + 6, T);
        DCMGEIClass point(ENT_POINT);
        point.position = c.from;
        DCM_transform(T, &point);
        EXPECT_NEAR(point.position.x, c.to.x, 1e-12);
        EXPECT_NEAR(point.position.y, c.to.y, 1e-12);
        // A line's node moves its entity the same way.
        LineClass line(Pt3D(0, 0, 0), c.from);
        // Only the node is handed to the callback, but the checks read the line itself, so the
        // move has to reach the entity's own points.
        DCMGEIClass* node = DCM_GetDCMClass(&line);
        DCM_transform(T, node);
        EXPECT_NEAR(line.GetPts(1).x, c.to.x, 1e-12);
        EXPECT_NEAR(line.GetPts(1).y, c.to.y, 1e-12);
        // The line starts at the origin, where the four matrix terms drop out and just the
        // translation (T[2], T[5]) is left.
        EXPECT_NEAR(line.GetPts(0).x, T[2], 1e-12);
        EXPECT_NEAR(line.GetPts(0).y, T[5], 1e-12);
    }
    // Null for both arguments has to be tolerated; there is no result to compare, the call just
    // has to return.
    DCM_transform(nullptr, nullptr);
}

TEST(SolverCallbacks, CurvesAreReadAndResizedThroughTheirNodes) {
    CircleClass circle(Pt3D(1, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 3, 0, 360);
    circle.Radius(3);
    circle.Center(Pt3D(1, 2, 0));
    DCMGEIClass* c = DCM_GetDCMClass(&circle);
    // Filled with -1, which is neither centre coordinate, so a callback that writes nothing is
    // noticed.
    double out[2] = {-1, -1};
    DCM_circle_center(out, c);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(DCM_circle_radius(c), 3);
    // Without the modeler here the regeneration fails: the defining points show the radius.
    DCM_set_radius(4, c);
    // An ASSERT, because GetPts(1) below needs a second defining point. Its distance from the
    // centre must have gone from 3 to 4.
    ASSERT_GE(circle.NumDefPts, 2);
    EXPECT_NEAR((circle.GetPts(1) - Pt3D(1, 2, 0)).length(), 4, 1e-12);

    EllipseClass ellipse(Pt3D(5, 6, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 4, 0.5, 0, 360, 1);
    DCMGEIClass* e = DCM_GetDCMClass(&ellipse);
    DCM_ellipse_center(out, e);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    DCM_ellipse_direction(out, e);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(DCM_ellipse_major_radius(e), ellipse.MajorRadius());
    // Both radii are read back after both calls, so setting the minor radius to 1 must also leave
    // the major radius at 6.
    DCM_set_major_radius(6, e);
    DCM_set_minor_radius(1, e);
    EXPECT_EQ(DCM_ellipse_major_radius(e), 6);
    EXPECT_EQ(DCM_ellipse_minor_radius(e), 1);
    // Asking a circle's question of an ellipse answers nothing.
    EXPECT_EQ(DCM_circle_radius(e), 0);
    EXPECT_EQ(DCM_ellipse_major_radius(c), 0);

    // Parameter limits only for curves; a node without an entity leaves them.
    double first = 7, second = 7;
    DCMGEIClass bare(ENT_POINT);
    // The answer is 1 with or without an entity, so it does not tell a caller whether the limits
    // were written; the 7s that stay do.
    EXPECT_EQ(DCM_parametric_limits(&first, &second, &bare), 1);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(DCM_parametric_limits(&first, &second, c), 1);
    // The circle's first limit is larger than its second, so callers cannot rely on ascending
    // order.
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 0.0);

    bare.position = Pt3D(3, 4, 0);
    // Codes 77 and 78 are answered with the node's position; 0 and the neighbouring 79 are refused
    // and must leave the output at -1.
    for (unsigned char code : {0, 77, 78, 79}) {
        bare.distanceCode = code;
        out[0] = out[1] = -1;
        const int found = DCM_directed_distance(&bare, out);
        EXPECT_EQ(found, code == 77 || code == 78 ? 1 : 0) << int(code);
        EXPECT_EQ(out[0], found ? 3 : -1) << int(code);
    }
}

TEST(SolverCallbacks, ConnectionParametersBelongToTheMatchingEntity) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass other(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    std::unique_ptr<DCMClass> tangent(new DCMClass(DCM_TANGENT));
    // Link order decides which parameter belongs to whom: a is linked first and gets firstParam, b
    // second and gets secondParam. Swapping these two lines would swap the expected 0.25 and 0.75.
    LINK_AddPCLink(&a, tangent.get(), LINK_CONSTRAINTS, 0, 1);
    LINK_AddPCLink(&b, tangent.get(), LINK_CONSTRAINTS, 0, 1);
    DCMGEIClass* node = DCM_GetDCMClass(tangent.get());
    node->nodeKind = DCM_TANGENT;
    // Three different numbers, set on the node and not on the record, show which field each answer
    // came from. An entity the record does not link, such as other, gets 0.0.
    node->firstParam = 0.25;
    node->secondParam = 0.75;
    node->value = 9;
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(&a)), 0.25);
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(&b)), 0.75);
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(&other)), 0.0);
    node->nodeKind = 22;
    EXPECT_EQ(DCM_dimension_parameter(node, DCM_GetDCMClass(&a)), 9) << "perpendicular: value";

    // Updating reaches kind 22 too, and writes the record and the node.
    DCM_dimension_parameter_update(0.5, node, DCM_GetDCMClass(&b));
    EXPECT_EQ(tangent->secondParam, 0.5);
    EXPECT_EQ(node->secondParam, 0.5);
    // Just b's side was updated. The 0.25 put into the node's firstParam earlier never reached the
    // record, which still holds 0.0.
    EXPECT_EQ(tangent->firstParam, 0.0);
    node->nodeKind = DCM_HORIZONTAL;
    DCM_dimension_parameter_update(0.1, node, DCM_GetDCMClass(&a));
    EXPECT_EQ(tangent->firstParam, 0.0) << "not a connection kind";
    // Unlinks the record while a and b are still alive.
    tangent->RemoveLinks(0, 0);
}

TEST(SolverCallbacks, VariablesAndEquationsAnswerFromTheirFields) {
    VarEquation v(1);
    v.value = 2.5;
    EXPECT_EQ(DCM_variable_start_value(&v), 2.5);
    DCM_variable_new_value(4, &v);
    EXPECT_EQ(v.value, 4);
    // The same object serves as variable and as equation here: the constant is read from the value
    // field that the solver's new value 4 was just written to.
    EXPECT_EQ(DCM_equation_constant_value(&v), 4);
    EXPECT_EQ(DCM_equation_coefficient_value(&v, &v, 1.5), 1.5);
    // States 4 and 5 make the equation type 1, while 0 and 2 make it 0.
    for (short state : {0, 2, 4, 5}) {
        v.state = state;
        EXPECT_EQ(DCM_equation_type(&v), state >= 4 ? 1 : 0) << state;
    }
    double out = 7;
    // The 0 returned and the 0 written are separate results, so out starts at 7 to prove the
    // write.
    EXPECT_EQ(DCM_equation_residual(&v, &out), 0);
    EXPECT_EQ(out, 0);
    out = 7;
    // The return value is 1 in both derivative calls; whether out was touched is what separates a
    // missing variable from a given one.
    EXPECT_EQ(DCM_equation_derivative_value(&v, nullptr, &out), 1);
    EXPECT_EQ(out, 7) << "no variable: nothing asked";
    EXPECT_EQ(DCM_equation_derivative_value(&v, &v, &out), 1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(DCM_abort(), 0);
    EXPECT_EQ(DCM_GetDS(), nullptr);
    dimension_system system;
    DCM_InitFrustrum(&system);
    // Reads 0 after initialisation, and a single erase notice raises it to 1, even one for a null
    // node.
    EXPECT_EQ(DCM_NodeErased(), 0);
    DCM_erased_node(nullptr);
    EXPECT_EQ(DCM_NodeErased(), 1);
}

} // namespace
