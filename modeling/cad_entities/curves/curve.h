#pragma once
// LEAST FORM of the base of the curve entities, until the curve entities are built: the edge and
// face ids a curve keeps, its even-distribution flag and the block of shared curve data that the
// entity header carries after the name (WriteOtherCurve, ReadOtherCurve), with point evaluation
// and point projection along the defining points, and the plane of a curve (CURVE_GetPlane).
//
// Every virtual member is defined in this header (the class has no key function, and the
// members call nothing outside the entity core and the file stream), so the entity core can
// recognise curves and call these members without linking a curve library.

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/math/geomu.h"
#include "modeling/math/v3.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

class ENTITY;

class CurveClass : public EntData {
public:
    CurveClass() = default;

    // The block every curve writes after the entity header: a short 1, then the record "CURVE"
    // holding the record "Edge Id" with the edge id, its size kept by the stream's size field.
    virtual short WriteOtherCurve(long file, char mode, short flavour) {
        (void)flavour;
        if (!file) return 0;
        FILEIO_write_short(file, mode, 1);
        long at = FILEIO_GetDataPos(file, mode);
        FILEIO_write_start(file, mode, "CURVE");
        FILEIO_write_start(file, mode, "Edge Id");
        FILEIO_write_long(file, mode, m_edgeId);
        FILEIO_write_end(file, mode);
        FILEIO_write_end(file, mode);
        FILEIO_SetDataSize(file, mode, at);
        return ENT_READ_KEEP;
    }

    // A first short other than 1 answers 100 and reads nothing more; otherwise the edge id is
    // read. A block that a later version made longer is skipped to its end by its size.
    virtual short ReadOtherCurve(long file, char mode) {
        if (!file) return 0;
        if (FILEIO_read_short(file, mode) != 1) return ENT_READ_DROP;
        std::FILE* f = FILEIO_File(file);
        long at = std::ftell(f);
        long size = FILEIO_GetDataSize(file, mode);
        FILEIO_read_start(file, mode);
        FILEIO_read_start(file, mode);
        m_edgeId = FILEIO_read_long(file, mode);
        FILEIO_read_end(file, mode);
        FILEIO_read_end(file, mode);
        if ((mode == 1 || mode == 2) && at >= 0 && size > 0) {
            long here = std::ftell(f);
            if (here >= 0 && at + size > here) {
                std::fseek(f, 0, SEEK_END);
                long end = std::ftell(f);
                std::fseek(f, at + size <= end ? at + size : here, SEEK_SET);
            }
        }
        return ENT_READ_KEEP;
    }

    // The point at a parameter from 0 to 1 along the defining points.
    virtual Pt3D CalcOnePoint(double t) {
        if (!m_pts || NumDefPts <= 0) return Pt3D();
        if (NumDefPts == 1 || !(t > 0.0)) return m_pts[0];
        if (t >= 1.0) return m_pts[NumDefPts - 1];
        double s = t * (NumDefPts - 1);
        long i = static_cast<long>(std::floor(s));
        double f = s - i;
        Pt3D a = m_pts[i], b = m_pts[i + 1];
        return Pt3D(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
    }

    // The point of the curve nearest to p along the defining points (a point entity answers its
    // point), with the parameter (arc length over the whole length) and the unit direction of
    // the nearest segment. 0 when there are no points, and for a two-point line whose nearest
    // point was moved to an end (unless extend is non-zero); else 1.
    virtual short ProjectPoint(short extend, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) {
        Pt3D f, dir;
        double u = 0.0;
        short result = ProjectAlongPoints(extend, p, &f, &dir, &u);
        if (foot) *foot = f;
        if (tangent) *tangent = dir;
        if (t) *t = u;
        return result;
    }

    int32_t EdgeId() const { return m_edgeId; }
    void EdgeId(int32_t id) { m_edgeId = id; }
    // The faces on either side of the modeler edge the curve was made from; 0 when none.
    int32_t FaceId1() const { return m_faceId1; }
    int32_t FaceId2() const { return m_faceId2; }
    void FaceIds(int32_t first, int32_t second) {
        m_faceId1 = first;
        m_faceId2 = second;
    }
    // Display points evenly spaced by arc length rather than by parameter.
    bool QryEvenDistribution() const { return m_flags.ChkBitFlag(ENT_BIT_EVEN_DISTRIBUTION, 1); }

    // The modeler object: a modeler curve's own edge or wire body, any other curve's shadow
    // edge; null when it has none. Reached through GEI_GetEntity and GEI_SetEntity.
    ENTITY* m_kvo = nullptr;

protected:
    int32_t m_edgeId = 0; // the modeler edge the curve was made from; 0 when none
    int32_t m_faceId1 = 0;
    int32_t m_faceId2 = 0;

private:
    short ProjectAlongPoints(short extend, Pt3D const& p, Pt3D* foot, Pt3D* dir, double* t) const {
        if (!m_pts || NumDefPts <= 0) return 0;
        if (NumDefPts == 1 || m_flags.type == ENT_POINT) {
            *foot = m_pts[0];
            *dir = Pt3D(1, 0, 0);
            return 1;
        }
        double best = 1e12, length = 0.0, lengthBefore = 0.0, raw = 0.0;
        long k = 0;
        for (long i = 0; i + 1 < NumDefPts; ++i) {
            Pt3D q;
            double u = V3ProjPtToLine(p, m_pts[i], m_pts[i + 1], &q);
            Pt3D clamped = u < 0.0 ? m_pts[i] : (u > 1.0 ? m_pts[i + 1] : q);
            double d = (p - clamped).length();
            if (d < best) {
                best = d;
                *foot = clamped;
                k = i;
                raw = u;
                lengthBefore = length;
            }
            length += (m_pts[i + 1] - m_pts[i]).length();
        }
        *dir = (m_pts[k + 1] - m_pts[k]).normal();
        if (NumDefPts > 2) {
            *t = length > 1e-4 ? (lengthBefore + (*foot - m_pts[k]).length()) / length : raw;
            return 1;
        }
        // A two-point line: its parameter on the unbounded line; past an end the answer stays
        // at that end unless extend is set.
        *t = raw;
        if (extend) {
            V3ProjPtToLine(p, m_pts[0], m_pts[1], foot);
            return 1;
        }
        if (raw >= 0.0 && raw <= 1.0) return 1;
        *t = raw < 0.0 ? 0.0 : 1.0;
        return 0;
    }
};

// An edge curve of a solid's or modeler surface's body, with the ids of the two faces that edge
// bounds (0 where there is none); the entity owns the curve.
struct SolidEdgeCurve {
    CurveClass* curve = nullptr;
    int32_t face1 = 0;
    int32_t face2 = 0;
};

// The plane of a curve: for points and lines of fewer than three points the work plane's normal
// (the world Z axis without one), result 2; otherwise the normal of the first corner of the
// defining points, or the normal fitted to all of them when that corner is straight, result 1
// (2 with the work plane's normal when no normal can be found). The normal is unit length;
// point is the first defining point. Either output may be null.
inline short CURVE_GetPlane(CurveClass* curve, Pt3D* normal, Pt3D* point) {
    Pt3D n = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    short result = 2;
    if (curve && curve->m_pts && curve->NumDefPts >= 3 && curve->m_flags.type != ENT_POINT) {
        Pt3D* p = curve->m_pts;
        Pt3D c = (p[1] - p[0]) ^ (p[2] - p[1]);
        if (c.length() >= 1e-4) {
            n = c;
            result = 1;
        } else if (GEOMU_NormFromPts(p, curve->NumDefPts, &c)) {
            n = c;
            result = 1;
        }
    }
    n.normalize();
    if (normal) *normal = n;
    if (point && curve && curve->m_pts && curve->NumDefPts > 0) *point = curve->m_pts[0];
    return result;
}
