#pragma once
// The sketch's side of the constraint solver: the curves and points of a sketch (or, without
// one, of the curves its constraint records tie together) and those records are handed to the
// solver in the sketch's XY frame, solved, and the solved geometry and each curve's state are
// given back. Lines, points, circles, arcs, ellipses (centre, radii, axis angle) and splines
// (their defining points) are solved, held by the records and by the sketch's driving
// dimensions; other members stay where they are.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/annotations/dcmcolors.h"
#include "model/entities/entdata.h"

#include <memory>
#include <vector>

class SolidClass;

class DCMSketchSolve {
public:
    DCMSketchSolve();
    ~DCMSketchSolve();
    DCMSketchSolve(DCMSketchSolve const&) = delete;
    DCMSketchSolve& operator=(DCMSketchSolve const&) = delete;

    // Gathers the members and constraint records around e (a sketch, a member of one, or a
    // constrained curve). False when there is nothing to solve.
    bool Build(EntData* e);
    // The member curves handed to the solver, in order.
    std::vector<EntData*> const& Members() const { return m_members; }
    // The sketch, or null for curves tied only by their records.
    SolidClass* Sketch() const { return m_sketch; }
    // The member point nearest p (model coordinates) of the given entities: its curve and end.
    bool Nearest(kvoList const& among, Pt3D const& p, EntData** curve, int32_t* end) const;

    // Solves with the point `end` of `curve` dragged to `to` (no curve: no drag). On success
    // the members take the solved geometry (1); else nothing changes and the members of a
    // conflicting set are marked over-defined (0). Without apply only the states are given.
    short Solve(EntData* curve, int32_t end, Pt3D const& to, bool states, bool apply = true);
    // The state of a member after the last solve.
    short State(EntData* e) const;
    int DegreesOfFreedom() const { return m_dof; }

private:
    // The sketch's driving dimensions (distance, radius, diameter, angle) on its members.
    void AddDrivingDimensions();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    SolidClass* m_sketch = nullptr;
    std::vector<EntData*> m_members;
    std::vector<EntData*> m_records;
    Matrix4 m_toXY, m_fromXY;
    int m_dof = 0;
};

// The state the last solve gave an entity, kept in its geometry node (kConstrNone when it was
// not solved).
short DCM_GetConstrState(EntData const* e);

// The axis lines of the sketch being solved: its own (links of kind 121), or two stand-in lines
// from the origin along X and Y that belong to the set-up and are freed by DCM_GeomRelease or
// the next set-up.
extern EntData* DCMxAxis;
extern EntData* DCMyAxis;
// Readies a sketch for solving: the geometry nodes of the current list's entities, of the list
// and of the axis lines are destroyed, the axis lines found, the variables' solver words
// cleared. 1.
short DCM_GeomSetUp(SolidClass* sketch, kvoList* list);
// Frees the stand-in axis lines of the last set-up.
void DCM_GeomRelease();

// Resolves the sketch of e (or the curves tied to e): 1 when its constraints hold afterwards.
short DCMResolve(SolidClass* sketch, kvoList* list, short mode);
// 1 when the sketch can be solved as it is, without changing anything.
short DCMTestSketch(SolidClass* sketch, kvoList* list);
// Drags the member point of the list's entities nearest `to` onto `to` and solves the sketch of
// the first of them: 1 when solved (the members moved), 0 when it cannot be (nothing moved).
short DCMDrag(SolidClass* sketch, kvoList& list, Pt3D& to);

// Turns the axes of a dimension's record by the transform (directions only, unit length).
void UpdateDimensions(EntData* dimension, Matrix4 const& transform);
// Moves the curves, records and points of the list (and the sketch's dimensions and axis lines)
// from the sketch's plane onto the XY plane, the transform into t; XYToList moves them back.
// Both 1; a sketch without a normal changes nothing.
short DCM_ListToXY(SolidClass* sketch, kvoList* list, Matrix4& t);
short DCM_XYToList(SolidClass* sketch, kvoList* list);
