/*
 * Builds entities in turn, partly through pw_ helpers that answer 0 on success and partly by
 * constructing the classes directly, giving them points and, for most, calling Regen. Finished
 * entities pass through one small lambda into thelist, so that list must exist before the call. A
 * kind whose helper fails is left out without stopping the rest. The returned struct reports only
 * on the drawing view, so a caller that needs the other kinds has to look for them in the list or
 * in the written file.
 */
#pragma once
// A drawing of every kind the older DXF writer translates, added to the current drawing: a mesh
// facet, a text, a four-point polygon, a point, a line and a three-point line, a full circle and
// an arc, a conic, a fit-point and a control-point B-spline, a full and a partial ellipse, a
// helix, a block solid, a plane sheet, a symbol with an instance, a group, a drawing view, a
// horizontal and a diameter dimension and a hatch.

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/topology.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_data.h"
#include "model/surfaces/ssurf.h"

// Which kinds were made (a drawing view needs a drawing window).
struct OldDxfKinds {
    // Stays false when the view maker answers null; a failure of another kind leaves no trace
    // here.
    bool view = false;
};

inline OldDxfKinds OldDxfEveryKind() {
    OldDxfKinds made;
    // The cast drops the entity's type, so the compiler accepts a pointer to anything here; pass
    // only entities. The pointer comes back unchanged.
    auto add = [](auto* e) {
        thelist->Insert(reinterpret_cast<EntData*>(e));
        return e;
    };
    MeshClass* mesh = nullptr;
    if (pw_Mesh(Pt3D(20, 0, 0), Pt3D(21, 0, 0), Pt3D(21, 1, 0), Pt3D(20, 1, 0), &mesh) == 0)
        add(mesh);
    TextClass* text = nullptr;
    if (pw_Text(Pt3D(5, 30, 0), &text) == 0) {
        // The byte 0xa1 is the program's degree sign, which the writer turns into %%D, so this
        // text goes through an escape as well as plain letters. The array is writable, not a
        // literal pointer.
        char s[] = "Room \xa1";
        pw_strText(s, text);
        pw_heightText(0.5, text);
        add(text);
    }
    Pt3D square[4] = {Pt3D(0, 20, 0), Pt3D(2, 20, 0), Pt3D(2, 22, 0), Pt3D(0, 22, 0)};
    PolyClass* poly = nullptr;
    if (pw_ArbPoly(square, 4, &poly) == 0) add(poly);
    PointClass* point = nullptr;
    if (pw_Point(Pt3D(7, 8, 0), &point) == 0) add(point);
    add(new LineClass(Pt3D(1, 2, 0), Pt3D(4, 6, 0)));
    Pt3D three[3] = {Pt3D(0, 40, 0), Pt3D(1, 41, 0), Pt3D(2, 40, 0)};
    LineClass* polyline = nullptr;
    if (pw_Line(three, 3, &polyline) == 0) add(polyline);
    add(new CircleClass(Pt3D(10, 10, 0), 2.5, Pt3D(0, 0, 1)));
    // The same class makes the arc: the last two arguments run from 0 to 90, a quarter turn, where
    // the circle above takes only centre, radius and normal.
    add(new CircleClass(Pt3D(15, 10, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0.0, 90.0));
    auto* conic = new ConicClass();
    // The subtype is set before the points and Regen, so both already see which form of conic they
    // work on.
    conic->m_flags.subtype = 3;
    Pt3D shoulder[4] = {Pt3D(30, 0, 0), Pt3D(40, 0, 0), Pt3D(35, 5, 0), Pt3D(35, 2, 0)};
    conic->AssignPts(shoulder, 4);
    conic->Regen();
    add(conic);
    const Pt3D fit[3] = {Pt3D(0, 50, 0), Pt3D(1, 51, 0), Pt3D(2, 50, 0)};
    auto* through = new BSplClass(fit, 3, 1);
    through->Regen();
    add(through);
    kvoList control(sizeof(Pt3D), 8), knots(sizeof(double), 8);
    for (const Pt3D& p : {Pt3D(0, 60, 0), Pt3D(1, 62, 0), Pt3D(3, 62, 0), Pt3D(4, 60, 0)})
        control.Add(&p);
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. Four equal knots at each end clamp
    // the curve, so it starts at (0, 60) and ends at (4, 60).
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.Add(&k);
    auto* bspline = new BSplClass(3, &control, nullptr, &knots);
    bspline->Regen();
    add(bspline);
    // The sweep also picks the place: the full ellipse lies on y = 0 and the half one on y = 10,
    // and the test against 200 merely tells the two apart.
    for (double sweep : {360.0, 180.0}) {
        EllipseClass* e = nullptr;
        if (pw_Ellipse(Pt3D(50, sweep > 200 ? 0 : 10, 0), Pt3D(54, sweep > 200 ? 0 : 10, 0), 0.5,
                       0.0, sweep, &e) == 0)
            add(e);
    }
    auto* helix = new ACurveClass();
    helix->m_flags.SetSubType(ACURVE_HELIX);
    const Pt3D axis[2] = {Pt3D(60, 0, 0), Pt3D(60, 0, 3)};
    helix->AssignPts(axis, 2);
    helix->R1 = 1.0;
    helix->R2 = 2.0;
    helix->R4 = 3.0;
    helix->S1 = 1;
    // The helix enters the list only after a successful Regen; on failure the list never received
    // it, so it is deleted here.
    if (helix->Regen() == 1)
        add(helix);
    else
        delete helix;
    auto* block = new SolidClass();
    block->m_flags.SetSubType(120);
    const Pt3D corner(70, 0, 0);
    block->AssignPts(&corner, 1);
    // SOLIDU_Dim is assigned through, once for each of the three dimensions, giving a cube of side
    // 2 along the axes set next.
    for (int i = 0; i < 3; ++i)
        SOLIDU_Dim(block->data, i) = 2;
    block->data.XAxis = Pt3D(1, 0, 0);
    block->data.YAxis = Pt3D(0, 1, 0);
    // Dimensions, axes and corner must be in place by now, since the solid is made from them.
    // Regen follows the insertion.
    if (GEI_BlockSolid(block) == 1) {
        add(block);
        block->Regen();
    } else {
        delete block;
    }
    FACE* face = nullptr;
    if (api_face_plane(SPAposition(80, 0, 0), 4, 2, nullptr, face).ok()) {
        FACE* faces[1] = {face};
        BODY* body = nullptr;
        // The single face is wrapped in a body, and that body is what the sheet entity receives.
        if (api_mk_by_faces(nullptr, 1, faces, body).ok()) {
            auto* sheet = new ASurfClass();
            GEI_SetEntity(sheet, body);
            add(sheet);
        }
    }
    SymbolClass* def = nullptr;
    if (pw_Symbol(Pt3D(0, 0, 0), "Door", &def) == 0) {
        add(def);
        LineClass* member = nullptr;
        if (pw_Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0), &member) == 0) {
            // The line goes into the drawing first and then into the symbol's definition; the
            // group below takes its members in the opposite order.
            add(member);
            pw_SymbolAdd(def, member);
        }
        Pt3D at(40, 40, 0);
        if (SymbolClass* instance = SYMBOL_CreateInstance(reinterpret_cast<EntData*>(def), 1, &at,
                                                          0, Pt3D(1, 1, 1), Pt3D()))
            add(instance);
    }
    GroupClass* group = nullptr;
    if (pw_Group(nullptr, &group) == 0) {
        for (double y : {70.0, 71.0}) {
            LineClass* member = nullptr;
            if (pw_Line(Pt3D(0, y, 0), Pt3D(3, y, 0), &member) == 0) {
                pw_GroupAdd(member, group);
                add(member);
            }
        }
        // Inserted after its members, so the group follows its lines in the list.
        add(group);
    }
    made.view = AUXVIEW_MakeDrawingView(Pt3D(100, 100, 0), Pt3D(120, 90, 0)) != nullptr;
    auto* horizontal = new HVPDim(&gDimenData, kDimSubHorizontal);
    const Pt3D hp[3] = {Pt3D(0, -4, 0), Pt3D(6, -4, 0), Pt3D(3, -2, 0)};
    horizontal->AssignPts(hp, 3);
    horizontal->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    horizontal->Regen();
    add(horizontal);
    auto* diameter = new RadialDimen(&gDimenData);
    diameter->m_flags.SetSubType(kDimSubDiameter);
    const Pt3D dp[3] = {Pt3D(31, -10, 0), Pt3D(29, -10, 0), Pt3D(33, -8, 0)};
    diameter->AssignPts(dp, 3);
    diameter->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    diameter->Regen();
    add(diameter);
    auto* hatch = new HatchClass();
    // Read in pairs, the points give two parallel hatch lines of length 4, at y = 80 and y = 81.
    const Pt3D segments[4] = {Pt3D(0, 80, 0), Pt3D(4, 80, 0), Pt3D(0, 81, 0), Pt3D(4, 81, 0)};
    hatch->AssignPts(segments, 4);
    add(hatch);
    return made;
}
