#pragma once
// The line entity (type 9): an ordered run of defining points, read by its subtype as a segment
// or open polyline (1), disjoint segments 0-1, 2-3, ... (2), an unbounded construction line
// through two points (3) or a line drawn from its midpoint (7, three stored points: start, end
// and their midpoint, which Regen derives and the generic operations do not see). It has no
// geometry of its own beyond the points and answers the curve operations directly from them.

#include "model/curves/curve.h"

#include <cstddef>
#include <new>

class LineClass : public CurveClass {
public:
    // Subtype 1 with no points.
    LineClass();
    // Subtype 1 with the points, regenerated.
    LineClass(Pt3D const& a, Pt3D const& b);
    LineClass(Pt3D const* pts, long n);
    ~LineClass() override;

    // Lines are most of a drawing's entities: they come from a pool of their own.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::nothrow_t const&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::nothrow_t const&) noexcept {
        operator delete(p, size);
    }

    // A midpoint line with its three stored points reports two.
    long GetNumDefPts() const override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short how, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    LineClass* Copy(Matrix4 const& m) override;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short CursorSelect(short x, short y, short size) override;
    short Regen() override;
    void Draw(short mode) override;
    using CurveClass::CalcOnePoint;
    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    void EntBreak(short kind, double t, Pt3D const& at) override;
    double GetCurveLength(double t0, double t1) override;
    LineClass* Offset(short mode, double unused, double distance, Pt3D const& normal,
                      Pt3D const& through) override;
    short TrimCurve(Pt3D const& at, short side) override;
    EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) override;
    void Break(Pt3D* at, long count, kvoList* out) override;

    // Subtype 1: the sum of all segments; 2: of the pairs; others: point 0 to point 1.
    double Length() const;
    // Sets the length, keeping the start and direction (a midpoint line keeps its midpoint).
    void Length(double length);
    // The direction's angle in degrees (0 to below 360) about the work plane's normal from its x
    // axis, and the line turned to an angle (a midpoint line about its midpoint).
    double Angle() const;
    void Angle(double degrees);
    // A construction line: subtype 3, magenta, on the visible user layer "Construction".
    void SetConstruct();

protected:
    Pt3D* PtsRoom(long* capacity) override;

private:
    // Most lines have two points: they live here rather than in an allocation of their own.
    Pt3D m_room[2];
};

// A new line of the points, inserted into the current drawing and regenerated; null when it
// cannot be made.
LineClass* LINE_Create(Pt3D* pts, short n);
// Deletes every construction line of the current drawing as one undo command.
void LINE_DeleteContructions();
// Removes points that repeat the point before them (every coordinate within 0.000001) and
// regenerates.
void CheckForDuplicatePts(LineClass* line);
// The pieces of the polyline pts broken at a point of its nearest segment, appended to out (none
// when the point lies over no segment). 1 when broken.
short BreakLine(Pt3D& at, Pt3D* pts, long n, kvoList* out);
// A new two-point line appended to out when its ends are more than 0.0001 apart: 1, else 0.
short MakeBreakLine(Pt3D* pts2, kvoList* out);
// One two-point line per segment of entity's display polyline appended to entityList, with the
// entity's layer and pen; nothing inserted, drawn or recorded. 1.
short CONVERT_Explode_dlist_to_lineList(EntData* entity, kvoList* entityList);
