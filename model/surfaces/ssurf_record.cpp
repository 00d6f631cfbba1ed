// The drawing-file record of a modeler-backed surface: versions 1 to 3 by file level, with the
// facets in their flat or per-face form and, in version 3, the body itself.

#include "model/surfaces/ssurf.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/curves/curverecord.h"
#include "model/entities/entheader.h"
#include "model/entities/isolines.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_filedata.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surfutil.h"

#include <cstdlib>

namespace {

// Level 2 gives version 1, level 5 gives version 2, and level 6 and above give version 3.
short record_version(short level) {
    return level <= 2 ? 1 : level <= 5 ? 2 : 3;
}

// Without preferences the file counts as not compact, so facets and bodies are written.
bool compact_file() {
    return prefs && prefs->m_filing && prefs->m_filing->m_compactFile;
}

bool has_link(EntData const* e, unsigned char direction) {
    for (const SmartStruct* r = e->m_links; r; r = r->next)
        if (r->direction == direction) return true;
    return false;
}

} // namespace

// Whether the body goes into the record: "CompactFile" leaves out bodies that regeneration can
// rebuild from the parents.
short SURFU_SaveACISData(ASurfClass* s) {
    if (!s) return 0;
    // Any one of these keeps the body: a full file, a surface still due for regeneration or with a
    // nonzero status, or export flavor 0.
    if (!compact_file() || s->m_flags.regenDue || s->m_regenStatus || FILE_GetExportFlavor() == 0)
        return 1;
    const unsigned char kind = s->m_flags.subtype;
    if (kind == 29 || kind == 224 || kind == 225 || kind == 227) return 1;
    // A surface without a parent link has nothing to be rebuilt from. One with parents but no
    // children is left out, and one with both kinds of link is written.
    if (!has_link(s, LINK_DIR_PARENT)) return 1;
    return has_link(s, LINK_DIR_CHILD) ? 1 : 0;
}

// ReadOther takes the fields in exactly this order and width, so a change here needs the same
// change there, and a new version if older records must still read.
short ASurfClass::WriteOther(long file, char mode, short level) {
    const short version = record_version(level);
    CurveRecordWriter frame(file, mode);
    FILEIO_write_short(file, mode, version);
    FaceListClass* list = m_facets.List();
    const bool withFacets = list && list->NumFaces() > 0 && m_flags.membership == 0 &&
                            !m_flags.deleted && !compact_file();
    long nv = 0, nf = 0, nn = 0;
    if (withFacets) {
        DPt3D *v = nullptr, *n = nullptr;
        FacetStruct* f = nullptr;
        list->GetFacetPtr(&nv, &nf, &nn, &v, &n, &f);
    }
    // The counts go out as vertices, normals, faces, which is not the order GetFacetPtr takes them
    // in. All three are 0 when no facets follow.
    FILEIO_write_long(file, mode, int32_t(nv));
    FILEIO_write_long(file, mode, int32_t(nn));
    FILEIO_write_long(file, mode, int32_t(nf));
    // The shorts are widened to 32 bits here and cut back to 16 by the reader.
    for (int32_t v :
         {m_intA, m_intB, int32_t(m_s1), int32_t(m_s2), int32_t(m_isoU), int32_t(m_isoV)})
        FILEIO_write_long(file, mode, v);
    m_xAxis.Write(file, mode);
    m_yAxis.Write(file, mode);
    for (double d : m_constructDoubles)
        FILEIO_write_double(file, mode, d);
    FILEIO_write_char(file, mode, char(m_reversed));
    FILEIO_write_char(file, mode, char(m_displayMethod));
    FILEIO_write_char(file, mode, char(m_facetsDue));
    if (version == 1) {
        if (withFacets) SURFU_WriteFacetData(file, mode, this);
    } else {
        // Presence only: 1 when the per-face list follows.
        FILEIO_write_pointer(file, mode, withFacets ? 1u : 0u);
        if (withFacets) list->Write(file, mode);
    }
    if (version < 3) {
        GEI_WritePlaceholder(this, file, mode, gFileMethod);
    } else {
        FILEIO_write_pointer(file, mode, m_body ? 1u : 0u);
        FILEIO_write_char(file, mode, char(m_regenStatus));
        if (SURFU_SaveACISData(this))
            GEI_WriteEntityData(this, file, mode);
        else
            FILEIO_write_short(file, mode, 0);
    }
    frame.Finish();
    return ENT_READ_KEEP;
}

// Reads in two stages. Fields and facets are collected aside and taken over together, so a failure
// up to that point leaves the surface as it was. The body comes afterwards and goes straight into
// the surface.
short ASurfClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version < 1 || version > 3) return record.Decline();
    const int32_t nv = FILEIO_read_long(file, mode);
    const int32_t nn = FILEIO_read_long(file, mode);
    const int32_t nf = FILEIO_read_long(file, mode);
    ASurfStruct r = *this;
    r.m_intA = FILEIO_read_long(file, mode);
    r.m_intB = FILEIO_read_long(file, mode);
    r.m_s1 = int16_t(FILEIO_read_long(file, mode));
    r.m_s2 = int16_t(FILEIO_read_long(file, mode));
    r.m_isoU = ENT_IsoLineCount(FILEIO_read_long(file, mode));
    r.m_isoV = ENT_IsoLineCount(FILEIO_read_long(file, mode));
    r.m_xAxis.Read(file, mode);
    r.m_yAxis.Read(file, mode);
    for (double& d : r.m_constructDoubles)
        d = FILEIO_read_double(file, mode);
    r.m_reversed = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    r.m_displayMethod = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    r.m_facetsDue = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    if (!record.ReadOk()) return ENT_READ_FAILED;
    FaceListClass* read = nullptr;
    if (version == 1) {
        // Version 1 has no presence mark, so the counts alone say whether a facet block follows.
        if (nv < 0 || nn < 0 || nf < 0) return ENT_READ_FAILED;
        if (nv > 0 || nn > 0 || nf > 0) {
            // The flat block is only stepped over: facets come again from the body.
            if (!record.Holds(long(nv) * 3 + long(nn) * 3, 4) ||
                !record.Holds((long(nv) + long(nn)) * 3 + long(nf) * 8, 4))
                return ENT_READ_FAILED;
            // Null from the start, so the three calls to free are harmless whatever the read has
            // allocated, also when it fails.
            DPt3D *v = nullptr, *n = nullptr;
            FacetStruct* f = nullptr;
            const short ok = SURFU_ReadFacetData(file, mode, nv, nn, nf, &v, &n, &f);
            std::free(v);
            std::free(n);
            std::free(f);
            if (!ok) return ENT_READ_FAILED;
        }
    } else if (FILEIO_read_pointer(file, mode)) {
        read = new (std::nothrow) FaceListClass();
        if (!read || !read->Read(file, mode)) {
            delete read;
            return ENT_READ_FAILED;
        }
    }
    if (version < 3) {
        GEI_ReadPlaceholder(this, file, mode);
    } else {
        // The presence mark is read only to move past it; the body data further on decide whether
        // there is a body.
        FILEIO_read_pointer(file, mode);
    }
    // Until Assign takes the list it belongs to this function, so each failure on the way has to
    // delete it.
    if (!record.ReadOk()) {
        delete read;
        return ENT_READ_FAILED;
    }
    static_cast<ASurfStruct&>(*this) = r;
    // A record without facets still gets a new empty list, which replaces the facets held before.
    m_facets.Assign(read ? read : new (std::nothrow) FaceListClass());
    if (version < 3) return record.Finish();
    ENTITY* old = GEI_GetEntity(this);
    // The surface lets go of its old body before that is deleted, so it never points to a deleted
    // one.
    GEI_SetEntity(this, nullptr);
    GEI_DeleteObject(old);
    m_regenStatus = static_cast<int8_t>(FILEIO_read_char(file, mode));
    if (!record.ReadOk()) return ENT_READ_FAILED;
    if (!GEI_ReadEntityData(this, file, mode)) {
        // An unreadable body: the surface goes on without one and the next record reads.
        ENTITY* partial = GEI_GetEntity(this);
        GEI_SetEntity(this, nullptr);
        GEI_DeleteObject(partial);
        // A nonzero status also makes SURFU_SaveACISData answer 1, so a compact save does not
        // treat this surface as one to leave out.
        m_regenStatus = 3;
        record.SkipToEnd();
        return ENT_READ_KEEP;
    }
    return record.Finish();
}
