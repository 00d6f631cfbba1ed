#pragma once
// The base class of every curve entity: points (type 8), lines and polylines (9), circles and
// arcs (10), conics (11), fit splines (12), ellipses (13), modeler-backed curves (16) and
// B-splines (17). It adds to EntData the curve operations that snapping, trimming, offsetting,
// dimensions and the translators call without knowing the kind of curve, each with a default
// that works for any curve through the curve's shadow edge (a modeler edge that the modeler
// interface builds from the curve's own data on first need); the kinds override what they can
// do better from their own geometry. Every curve is evaluated by a parameter t from 0 (start)
// to 1 (end).
//
// The base also keeps what all curves share: the edge and face ids that tie a curve to an edge
// of a modeler body, the trim-arrow state and the common "CURVE" record of the file.

#include "foundation/geometry/pt3d.h"
#include "model/entities/entdata.h"

#include <cstdint>
#include <memory>
#include <new>

class ENTITY;
class kvoList;

class CurveClass : public EntData {
public:
    // The display resolution comes from the display preferences for curves (2 without them).
    CurveClass();
    // Deletes the shadow edge, which belongs to the curve.
    ~CurveClass() override;

    // EntData operations.
    // A curve record whose "CURVE" block or own record is of a version this class does not read
    // answers 100 without reading further, so that the reader keeps the record raw.
    short ReadHeader(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void SetResolution(unsigned char level) override;
    void CalcDisplayPts(short mode, double tolerance) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    short Copy(EntData* from) override;
    short Regen() override;
    void ChangeDirection() override;

    // The curve operations, in slot order.
    // Point and tangent at t; the base evaluates the shadow edge (tangent not normalised).
    virtual short CalcOnePoint(short mode, double t, Pt3D* point, Pt3D* tangent);
    // The point at t alone (the origin when the curve cannot be evaluated).
    Pt3D CalcOnePoint(double t) {
        Pt3D p;
        CalcOnePoint(1, t, &p, nullptr);
        return p;
    }
    // The nearest point of the curve to p with its unit or modeler tangent and its parameter;
    // extend lets the answer run past the ends. An entry value of -10.0 in *t asks for the
    // modeler's raw parameter. Any output may be null. 1 on the curve, 0 when moved to an end,
    // past an end or failed.
    virtual short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t);
    // Splits the curve into two new entities in the current drawing, left in EntList.
    virtual void EntBreak(short kind, double t, Pt3D const& at);
    virtual double GetCurveLength(double t0, double t1);
    virtual short CalcPointAtLength(double length, Pt3D* point, Pt3D* tangent, double* t);
    // An offset copy in the plane of normal, not inserted into any list (null on failure). Mode 1
    // offsets through pick, mode 3 by distance towards pick, other modes by the signed distance.
    virtual CurveClass* Offset(short mode, double unused, double distance, Pt3D const& normal,
                               Pt3D const& pick);
    // Moves the start (end 1) or the end (end 2) of the curve to the point; 0 when it cannot.
    virtual short TrimCurve(Pt3D const& at, short end);
    // A global parameter as a segment and a local parameter (fit splines only).
    virtual void globalToLocal(double t, double* local, short* segment);
    // Mode 0 reverses the curve, mode 1 shows its direction.
    virtual short Direction(short mode);
    // A new curve projected onto the plane, not inserted into any list; null when none.
    virtual EntData* ProjectCurve(Pt3D const& planePoint, Pt3D const& planeNormal, short flag);
    // The points whose tangent line passes through p (points must hold 10); their number.
    virtual short TangentPoints(Pt3D p, Pt3D* points, short* count);
    // Splits at one (kind 1) or two (kind 2) points into new entities appended to pieces.
    virtual void Break(Pt3D* at, long kind, kvoList* pieces);
    virtual void DrawCurvature(short mode);
    virtual void DrawDirection(short marker);
    // The "CURVE" record: 101 written or read, 100 another version (skipped), 102 damaged.
    virtual short WriteOtherCurve(long file, char mode, short flavour);
    virtual short ReadOtherCurve(long file, char mode);

    // 1 when the points at t = 0 and t = 1 are less than 1e-5 apart.
    short IsClosed();
    // Display points spread evenly along the curve.
    void SetEvenDistribution(short on);
    short QryEvenDistribution() const;
    // Trim arrows: without a direction the current view's viewing direction is taken.
    void SetTrimArrowsOn(short on, Pt3D const* direction);
    short QryTrimArrowsOn() const { return m_curveRare ? m_curveRare->trimArrows : 0; }
    // Draws them through CURVE_TrimArrowsDrawer.
    void _RepaintTrimArrows();
    // 1 with the degree of the curve's polynomial form, 0 when the modeler cannot tell.
    short GetDegree(short& degree);

    // The modeler edge the curve was extracted from (0 when none) and the faces beside it.
    int32_t EdgeId() const { return m_edgeId; }
    void EdgeId(int32_t id) { m_edgeId = id; }
    int32_t FaceId1() const { return m_curveRare ? m_curveRare->faceId1 : 0; }
    int32_t FaceId2() const { return m_curveRare ? m_curveRare->faceId2 : 0; }
    void FaceIds(int32_t first, int32_t second);

protected:
    // The start of a Copy: a new curve of class T with this curve's defining points; null when
    // this curve has none or memory runs out.
    template <class T> T* NewWithSamePoints() const {
        auto* copy = new (std::nothrow) T();
        if (!copy) return nullptr;
        if (!m_pts || NumDefPts <= 0 || !copy->AssignPts(m_pts, NumDefPts) || !copy->m_pts) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    // The steps every curve's Regen shares: first the regen-due parents (0 when they cannot be
    // brought up to date; the link engine is then set back to idle), last the extents, the snap
    // cache, the children marked due and the entity's own regen-due flag cleared.
    short RegenUpdateParents();
    void RegenFinish();
    // In an EPS export a curve is written as its cubic pieces, smooth at any zoom, instead of
    // its display polyline: true when it was (false when it has none or shows arrowheads, which
    // the display path draws).
    bool DrawPostScriptPieces();
    // The recording every curve shares for an action in range: the points for the point and
    // misc-data actions, the entity's own recording for flags, removal and one flag.
    void RecordCurveUndo(UndoActionType action, UndoFlagType flag);

    // Members packed: the id fills the end of the entity's own members.
    int32_t m_edgeId = 0;

public:
    // The shadow edge (for modeler-backed curves and B-splines their own modeler object), owned
    // by the curve; reached through GEI_GetEntity and GEI_SetEntity. Null until first needed.
    ENTITY* m_kvo = nullptr;

private:
    // The parts few curves use, made on first write: the faces beside the modeler edge and the
    // trim arrows with their direction (kept only while the arrows are on).
    struct CurveRareParts {
        int32_t faceId1 = 0;
        int32_t faceId2 = 0;
        short trimArrows = 0;
        bool hasTrimDirection = false;
        Pt3D trimDirection;
    };
    CurveRareParts& CurveRare();
    std::unique_ptr<CurveRareParts> m_curveRare; // null until first written
};

// The two pieces made by the last EntBreak of any curve (slot 0 the first, slot 1 the second);
// they are in the current drawing.
extern EntData* EntList[2];

// An edge curve of a solid's or modeler surface's body, with the ids of the two faces that edge
// bounds (0 where there is none); the entity owns the curve.
struct SolidEdgeCurve {
    CurveClass* curve = nullptr;
    int32_t face1 = 0;
    int32_t face2 = 0;
};

// Draws a curve's trim arrows for the direction. The solid trim tool draws them (they follow its
// flip option and the current view) and installs this whenever it turns arrows on.
inline void (*CURVE_TrimArrowsDrawer)(CurveClass* curve, Pt3D& direction) = nullptr;
