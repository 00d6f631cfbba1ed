#pragma once
// The conic-arc entity (type 11): an arc of a conic section from a start point A (defining
// point 0) to an end point B (point 1), tangent at its ends to the lines towards the slope
// control S where the end tangents meet, and passing through the shoulder H = M + (2 rho - 1)
// (S - M), M being the chord's middle: rho 0.75 gives a parabola, below it an ellipse arc, above
// it a hyperbola arc. The subtype says which defining points the conic tools gave:
//   1  A and B; the start tangent runs along the x axis, S lies where it meets the line through
//      B perpendicular to it in their plane; H follows rho
//   2  A, B and S (point 2); H follows rho
//   3  A, B, S and H (point 3); rho follows H
// Points on the curve come from the modeler shadow edge that the modeler interface builds from
// A, B, the two tangent directions and rho.

#include "model/curves/curve.h"

// The conic data, kept, copied and saved for undo as one block.
struct ConicStruct {
    double rho = 0.0;
    Pt3D slopeCtl;
    Pt3D shoulder;
    Pt3D xAxis{1, 0, 0};
};

class ConicClass : public CurveClass {
public:
    // An empty conic (subtype 0) with the x axis of the current work plane.
    ConicClass();
    // A subtype 2 conic from start to end with its tangents meeting at slopeCtl; not
    // regenerated.
    ConicClass(Pt3D const& start, Pt3D const& end, Pt3D const& slopeCtl, double rho);
    ~ConicClass() override;

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    // A copy transformed by m, regenerated, not inserted into any list; null when it cannot be
    // made.
    ConicClass* Copy(Matrix4 const& m) override;
    short Regen() override;
    void Draw(short mode) override;
    // Two conics meeting at the point at t, inserted into the drawing and left in EntList.
    void EntBreak(short kind, double t, Pt3D const& at) override;
    // Breaks at the foot of at and deletes the piece on the trimmed side (1 the first, any other
    // value the second): 2, or 0 when the foot lies at an end and nothing changed.
    short TrimCurve(Pt3D const& at, short side) override;
    EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag) override;

    double Rho() const { return m_conic.rho; }
    void Rho(double rho) { m_conic.rho = rho; }
    Pt3D SlopeCtl() const { return m_conic.slopeCtl; }
    void SlopeCtl(Pt3D const& p) { m_conic.slopeCtl = p; }
    Pt3D Should() const { return m_conic.shoulder; }
    void Should(Pt3D const& p) { m_conic.shoulder = p; }
    Pt3D XAxis() const { return m_conic.xAxis; }
    void XAxis(Pt3D const& v) { m_conic.xAxis = v; }
    ConicStruct const& Data() const { return m_conic; }
    void CopyData(ConicClass const* from);
    // The data block from raw memory (a saved ConicStruct).
    void CopyData(long const* raw);

    // The shoulder for rho on this conic's ends and slope control.
    Pt3D CalcShld(double rho) const;
    // Rho from the shoulder: 0.5005 to 0.9995, or 1 when the shoulder, the ends and the slope
    // control give no triangle.
    double CalcRhoValue();
    // Sets rho (kept within 0.501 .. 0.999); a subtype 3 conic moves its shoulder point instead
    // and takes the new rho at its next regeneration. Nothing is regenerated here. 1.
    short ModifyRho(double rho);

private:
    ConicStruct m_conic;
};

// H = Q + rho (S - Q) with Q = A - (S - B), S reflected through the middle of the chord AB.
Pt3D CONIC_CalcShoulder(double rho, Pt3D const& A, Pt3D const& B, Pt3D const& S);
// A new subtype 2 conic from start, end and slope control, regenerated; null when it does not
// regenerate. Not inserted into the drawing.
ConicClass* CONIC_Create3Pt(Pt3D const* three, double rho);
// A new subtype 3 conic from start, end, slope control and shoulder, regenerated (whatever the
// outcome); null only when it cannot be allocated. Not inserted into the drawing.
ConicClass* CONIC_Create4Pt(Pt3D const* four);
// Undo's restore of the conic data block: 1 when the entity is a conic and the data exist.
short RestoreConicData(EntData* e, long* data, long length);
