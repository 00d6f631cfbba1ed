#pragma once
// The modeler-backed curve entity (type 16): the curve owns a modeler edge (or a wire body
// holding it) and its defining points are only the handles it is edited by. The subtype says
// what the curve is and how regeneration rebuilds its edge:
//   0   a modeler curve: its edge is kept as it is
//   1   the edge PId of its parent body (link kind 65); S4 = 1 marks an exploded edge
//   2   a cubic through points: through-points, then the start and end slope points (S1, S2:
//       the slope is fixed; R1: the handle length)
//   5   a space curve from two parent curves
//   10  a helix, spring or spiral: axis start, axis end, start point (R1 pitch, R2 diameter,
//       R3 taper angle in degrees, R4 height, S1 handedness)
//   20  a NURBS curve by its control points, with its NURB data
// NURBCurveClass is the NURB data (control points, weights, knots) subtype 20 keeps.

#include "model/curves/curve.h"

#include <cstdint>

class CurveRecordReader;
class kvoList;

class NURBCurveClass {
public:
    NURBCurveClass() = default;
    NURBCurveClass(NURBCurveClass const&) = delete;
    NURBCurveClass& operator=(NURBCurveClass const&) = delete;
    ~NURBCurveClass();

    // A deep copy; null when memory ran out.
    NURBCurveClass* Copy() const;
    // The "NurbDataClass" record. Read answers 101, 100 for another version (nothing more
    // read) or 102 when the record is damaged (its counts do not fit what is left of it).
    short Write(long file, char mode) const;
    short Read(long file, char mode, CurveRecordReader const& record);
    // Drops the arrays.
    void Clear();

    int16_t m_lead1 = 0, m_lead2 = 0; // always 0 here
    int16_t m_degree = 0;
    int16_t m_rational = 0;
    int16_t m_numPoints = 0;
    Pt3D* m_points = nullptr;    // SafeMalloc'd, owned
    double* m_weights = nullptr; // one per control point
    int16_t m_numKnots = 0;
    double* m_knots = nullptr;
    double m_paramStart = 0.0;
    double m_paramEnd = 0.0;
};

inline constexpr unsigned char ACURVE_MODELER = 0;
inline constexpr unsigned char ACURVE_EDGE = 1;
inline constexpr unsigned char ACURVE_CUBIC = 2;
inline constexpr unsigned char ACURVE_SPACE = 5;
inline constexpr unsigned char ACURVE_HELIX = 10;
inline constexpr unsigned char ACURVE_NURBS = 20;

class ACurveClass : public CurveClass {
public:
    ACurveClass();
    // Subtype 20 with a deep copy of the NURB data; not regenerated.
    explicit ACurveClass(NURBCurveClass const* nurb);
    // The points, the subtype, regenerated.
    ACurveClass(Pt3D const* pts, long n, unsigned char subtype);
    ~ACurveClass() override;

    short WriteHeader(long file, char mode, short flavour) override;
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short GetResolution() override;
    void CalcDisplayPts(short mode, double tolerance) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    ACurveClass* Copy(Matrix4 const& m) override;
    short Copy(EntData* from) override;
    // 1 when the curve was rebuilt (or had nothing to rebuild), 0 whenever it failed.
    // Handles that are not shown are not offered to a pick: the control points of a NURBS curve,
    // the slope points of a cubic.
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    // The kind's name, with "_<id>" when withId.
    char* GetSubName(char* buf, short len, short withId) override;
    short RemoveLinks(short withUndo, short makePlain) override;
    void ChangeDirection() override;
    short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent) override;
    short Direction(short mode) override;

    void ReverseNormals(short);
    short CalcControlPoints();
    short MoveControlPoint();
    short ShowControlPoints();
    void AddOnePoint(Pt3D* p);
    void RemovePoint(Pt3D p);
    // Replaces the NURB data (owned from then on; null drops it).
    void SetNurbData(NURBCurveClass* nurb);
    NURBCurveClass* NurbData() const { return m_nurbs; }

    int32_t PId = 0;
    short S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    double R1 = 0.0, R2 = 0.0, R3 = 0.0, R4 = 0.0, R5 = 0.0, R6 = 0.0, R7 = 0.0;
    unsigned char m_reverseNormals = 0;
    unsigned char m_displayMethod = 0; // bit value 1: the last regeneration failed
    unsigned char m_modelerStatus = 0; // 3: the embedded modeler data could not be read
    // Records of versions 1 and 2 name their modeler object by a value that the drawing's
    // modeler data section resolves; it is a key only and never used as an address.
    uint32_t m_modelerKey = 0;
    NURBCurveClass* m_nurbs = nullptr; // owned

private:
    void CopyFields(ACurveClass const& from);
};

inline constexpr unsigned char ACURVE_REGEN_FAILED = 1;

// Makes a temporary control-point B-spline on the curve's point count from pts and takes its
// NURB data.
void UpdateNurbData(ACurveClass* curve, Pt3D const* pts);
// A type-16 entity becomes a control-point curve (subtype 20): 1; anything else 0.
short CURVE_ConvertACurve(CurveClass* c);
long CURVE_ConvertACurves(kvoList& list);
// A hidden edge curve of a solid (type 4; its history container is the parent when it has one)
// or modeler surface (15) following its edge; null for other entities. Not inserted.
ACurveClass* CURVE_EdgeToCurve(EntData* body, long edgeId);
// The edge as an ordinary curve, kept up to date through a hidden edge curve (S4 = 1, returned
// in *edgeCurve): both are inserted into the current drawing and linked body -> edge curve ->
// curve (kind 65). The curve, or null when the modeler gives none.
EntData* CURVE_EdgeToExplodedCurve(EntData* body, EntData** edgeCurve, long edgeId);
