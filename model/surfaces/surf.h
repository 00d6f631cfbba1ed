#pragma once
// The own-data surface (entity type 2): plane stations (subtype 10, which also serve as section
// planes), the axis triad of a sketch (73), and older spline-surface kinds kept as read from
// drawing files. Its geometry is its own: the modeler holds no body for it.

#include "model/entities/entdata.h"
#include "model/entities/pen.h"

#include <cstdint>

class SolidClass;

// The value block of an own-data surface; undo takes it as one block.
struct SurfStruct {
    Pt3D normal, axis1, axis2;             // the current frame
    Pt3D baseNormal, baseAxis1, baseAxis2; // the frame as made; the angles are measured from it
    double angle1 = 0, angle2 = 0;         // degrees about the first and second axis, 0..360
    int16_t stateWord = 0;
    double startAngle = 0, endAngle = 0; // of a revolved surface (24); only stored
    double fitTolerance = 0;
    unsigned char clipOn = 0;     // a section plane in shaded views
    int32_t clipIndex = -1;       // the view clip plane this repaint gave it, -1 none
    void* facets = nullptr;       // nothing fills it
    int32_t sizeMode = 0;         // display size 0-5
    int32_t activeHandle = -1;    // the handle being dragged, -1 none
    int32_t sectionColorMode = 2; // caps: 0 none, 1 solid colour, 2 pen colour, 3+ sectionColor
    RGB8 sectionColor{0, 0, 0};
    unsigned char sectionSelectedOnly = 0; // caps only on selected solids
};

class SurfClass : public EntData, public SurfStruct {
public:
    static constexpr unsigned char kPlane = 10;
    static constexpr unsigned char kSketchTriad = 73;

    SurfClass();
    ~SurfClass() override;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    void Hilite(short mode, short style) override;
    void Draw(short mode) override;
    void ChangeDirection() override;
    short Scale(int mode) override;
    void setSectionColor(int mode, RGB8 const& colour) override;
    short getCursor() override;

    bool IsPlane() const { return m_flags.subtype == kPlane; }
    bool IsSketchTriad() const { return m_flags.subtype == kSketchTriad; }
    // A section plane: a plane station with its clip flag on.
    bool ClippingActive() const { return IsPlane() && clipOn; }

    void RotateToAngle(double a1, double a2);
    void RotateToNormal(Pt3D n);
    // The two angles that turn the base frame's normal to n, in degrees.
    void CalcAngles(Pt3D n, double& a1, double& a2) const;
    // Rebuilds the station point and, when sized, the corners and side midpoints.
    void SetCtrlPts(double factor);
    // For a spline-surface kind, the modeler's point at (u, v); 0 (the modeler has no body).
    short EvaluatePt(double u, double v, Pt3D* point);
    short CalcMesh() { return 1; }
    // The undo restore of the value block: 1, or 0 for no entity or no data.
    static short RestoreSurfData(EntData* e, long* data, long length);

    // The cap of one solid cut by this plane, through the stencil passes of the 3D layer.
    void drawSlice(SolidClass* solid, short mode);
    // The square enlarged to a half-diagonal of h, filled in the section colour.
    void _Draw(double h);
    // A sized plane station: the translucent square, its outline, cross lines and normal.
    void _drawPlane(short mode);

    void* modelerObject = nullptr;
};

// Degrees folded into 0..360 (a negative whole multiple of 360 gives 360).
double normalAngle(double a);
// The four corners of the plane's square and a closing copy of the first (five points), the
// square of planeWidth pixels at the current view's zoom times the factor (negative: fit to
// the drawing).
void SurfGetPlaneCornerPts(SurfClass* surface, Pt3D* out, double factor);
// 1 for the spline-surface subtypes.
short SURF_IsBSplSurf(EntData* surface);
// The end of a handle drag: no active handle and no previous drag point, so that the next drag
// starts afresh.
void SURF_EndHandleDrag(SurfClass* surface);

inline double SurfFitTolerance = 0.001; // in the current length unit
inline short planeWidth = 10;           // half-size in pixels of a station's square
inline Pt3D prevPt{-100000, -100000, -100000};
