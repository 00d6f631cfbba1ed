#pragma once
// LEAST FORM of the base of the curve entities, until the curve entities are built: the edge id
// a curve keeps and the block of shared curve data that the entity header carries after the
// name (WriteOtherCurve, ReadOtherCurve), with point evaluation along the defining points.
//
// Every virtual member is defined in this header (the class has no key function, and the
// members call nothing outside the entity core and the file stream), so the entity core can
// recognise curves and call these members without linking a curve library.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/files/fileio/fileio.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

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

    int32_t EdgeId() const { return m_edgeId; }
    void EdgeId(int32_t id) { m_edgeId = id; }

protected:
    int32_t m_edgeId = 0; // the modeler edge the curve was made from; 0 when none
};
