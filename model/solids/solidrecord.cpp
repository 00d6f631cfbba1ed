// The solid's record in the native drawing file, versioned by the file level (versions 1 to 15
// read, 3 to 15 written), and the record of one per-edge or per-face property.

#include "model/solids/solid.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "model/curves/curverecord.h"
#include "model/entities/enttypes.h"
#include "model/entities/isolines.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/preferences/prefs.h"
#include "model/solids/solidsubtypes.h"

#include <cstring>
#include <new>

namespace {

// Counts a record may announce: more is a damaged file, as for the clues.
constexpr long kMaxCount = 1000000;

// Takes the file level to the record version that WriteOther writes: level 4 gives 10, level 7
// gives 11, level 9 and above give 15. Versions 12 to 14 never come out of here, so the writer can
// put under a single test for 15 the fields that ReadOther admits step by step from 12, 13, 14 and
// 15.
short VersionForLevel(short level) {
    if (level <= 0) return 3;
    if (level == 1) return 4;
    if (level == 2) return 6;
    if (level == 3) return 9;
    if (level <= 5) return 10;
    if (level <= 8) return 11;
    return 15;
}

// With no preferences loaded the file counts as compact. Compact files carry no facets, and
// SaveACISData may then leave out bodies that can be rebuilt.
bool CompactFile() {
    return !prefs || !prefs->m_filing || prefs->m_filing->m_compactFile != 0;
}

void WritePt(long file, char mode, Pt3D const& p) {
    FILEIO_write_double(file, mode, p.x);
    FILEIO_write_double(file, mode, p.y);
    FILEIO_write_double(file, mode, p.z);
}

Pt3D ReadPt(long file, char mode) {
    Pt3D p;
    p.x = FILEIO_read_double(file, mode);
    p.y = FILEIO_read_double(file, mode);
    p.z = FILEIO_read_double(file, mode);
    return p;
}

// A null list is written as a count of 0, just like an empty one; ReadIds turns both into an empty
// list.
void WriteIds(long file, char mode, const kvoList* ids) {
    const long n = ids ? ids->Qty() : 0;
    FILEIO_write_long(file, mode, static_cast<int32_t>(n));
    for (long i = 0; i < n; ++i)
        FILEIO_write_long(file, mode, *static_cast<const int32_t*>(ids->Data(i)));
}

// Appends the ids read; false for a count the record cannot hold.
bool ReadIds(long file, char mode, CurveRecordReader const& record, kvoList*& ids) {
    // The count is tested before anything is allocated or looped over: the read itself must have
    // worked, then the range, then whether the record can still hold that many 4-byte ids.
    const int32_t n = FILEIO_read_long(file, mode);
    if (!record.ReadOk() || n < 0 || n > kMaxCount || !record.Holds(n, 4)) return false;
    // An existing list is kept and the ids go after those already in it, so the caller must start
    // from an empty or null list to end up with the record's ids alone.
    if (!ids) ids = new (std::nothrow) kvoList(sizeof(int32_t), 10);
    if (!ids) return false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = FILEIO_read_long(file, mode);
        if (!ids->Add(&id)) return false;
    }
    return record.ReadOk();
}

// The length counts the terminator, which keeps null apart from a text without characters: null
// writes 0 and nothing more, while "abc" writes 4 and then four characters.
void WriteText(long file, char mode, const char* text) {
    const long n = text ? long(std::strlen(text)) + 1 : 0;
    FILEIO_write_long(file, mode, static_cast<int32_t>(n));
    if (n > 0) FILEIO_write_string(file, mode, text, n);
}

// The text of a length field (the terminator counted); false for a length the record cannot
// hold. Whatever the bytes, the text ends at its length.
bool ReadText(long file, char mode, CurveRecordReader const& record, char*& text) {
    const int32_t n = FILEIO_read_long(file, mode);
    // A character takes one byte in either form (a bound by values would take two in text).
    const long chars = mode == 2 ? n : (long(n) + 1) / 2;
    // The tests run left to right, so a negative length is rejected before Holds sees it. A length
    // of 5 asks for 5 units in mode 2 and for 3 in the other modes. The widening to long in the
    // line above is done before the 1 is added.
    if (!record.ReadOk() || n < 0 || n > kMaxCount || !record.Holds(chars, 1)) return false;
    // The old text goes first and the pointer is nulled at once, so a failed allocation below
    // leaves null and not a pointer to freed memory.
    delete[] text;
    text = nullptr;
    if (n == 0) return true;
    text = new (std::nothrow) char[size_t(n) + 1];
    if (!text) return false;
    // Zeroing the whole buffer keeps a text that arrives shorter than its length terminated; the
    // write to n - 1 further down does the same for one that fills it.
    std::memset(text, 0, size_t(n) + 1);
    if (FILEIO_read_string(file, mode, text, n) < 0) return false;
    text[n - 1] = '\0';
    return record.ReadOk();
}

} // namespace

// The order and widths here are the format: three doubles, five 32-bit values and two characters
// make 46 bytes, and the two doubles added from version 9 make 62. ReadOther checks the record
// against these same sizes, so a new field needs its own version, the same place in
// ReadSolidMiscData and a new size there.
void SolidMiscClass::WriteSolidMiscData(long file, char mode, short version) const {
    FILEIO_write_double(file, mode, V1);
    FILEIO_write_double(file, mode, V2);
    FILEIO_write_double(file, mode, V3);
    for (long v : {Id, N1, N2, N3, N4})
        FILEIO_write_long(file, mode, static_cast<int32_t>(v));
    FILEIO_write_char(file, mode, static_cast<char>(F1));
    FILEIO_write_char(file, mode, static_cast<char>(F2));
    if (version >= 9) {
        FILEIO_write_double(file, mode, V4);
        FILEIO_write_double(file, mode, V5);
    }
}

void SolidMiscClass::ReadSolidMiscData(long file, char mode, short version) {
    V1 = FILEIO_read_double(file, mode);
    V2 = FILEIO_read_double(file, mode);
    V3 = FILEIO_read_double(file, mode);
    for (long* v : {&Id, &N1, &N2, &N3, &N4})
        *v = FILEIO_read_long(file, mode);
    // The cast to signed char brings negative values back unchanged on platforms where plain char
    // is unsigned.
    F1 = static_cast<signed char>(FILEIO_read_char(file, mode));
    F2 = static_cast<signed char>(FILEIO_read_char(file, mode));
    if (version >= 9) {
        V4 = FILEIO_read_double(file, mode);
        V5 = FILEIO_read_double(file, mode);
    } else {
        // Older records have no such values; zeroing them keeps a reused object from holding on to
        // earlier ones.
        V4 = V5 = 0.0;
    }
}

// Returns 1 when the body must go into the file and 0 when it may be left out because reading can
// rebuild it. Leaving out is considered only for a compact file, a Status of 0, no regeneration
// due and a nonzero export flavor; if one of these fails, the body is stored.
short SolidClass::SaveACISData() {
    if (!CompactFile() || data.Status != 0 || m_flags.regenDue || FILE_GetExportFlavor() == 0)
        return 1;
    const unsigned char sub = m_flags.subtype;
    if (sub == 16 || sub == 204 || sub == 205 || sub == 229) return 1;
    // This must come before the link count: a primitive without parents would otherwise be taken
    // for a solid that cannot be rebuilt, and its body would be stored.
    if (IsPrimitive()) return 0;
    // Only the result of a history is stored; the steps before it are rebuilt. A solid with no
    // inputs cannot be rebuilt, however many steps follow it.
    if (LINK_CountLinks(this, LINK_DIR_PARENT, LINK_ALL) == 0) return 1;
    return SOLIDU_GetLastHistory(this, 0, 0, 0) == this ? 1 : 0;
}

// Writes the fields in exactly the order ReadOther takes them. Nothing in the record names a
// field, so a value added, moved or resized on one side alone shifts everything after it. Changes
// to the layout belong behind a version test on both sides.
short SolidClass::WriteOther(long file, char mode, short level) {
    CurveRecordWriter frame(file, mode);
    const short version = VersionForLevel(level);
    // At level 0 the ancestry is brought up to date before the first value goes out, because the
    // counts, ids and body below are taken from the solid as it stands then.
    if (level == 0) CheckParents(this);
    FILEIO_write_short(file, mode, version);

    const bool compact = CompactFile();
    FaceListClass* list = data.Facets.List();
    const bool facetsShown = list && m_flags.membership == 0 && m_flags.deleted == 0;
    long nVerts = 0, nFacets = 0, nNorms = 0;
    DPt3D* verts = nullptr;
    DPt3D* norms = nullptr;
    FacetStruct* facets = nullptr;
    // Levels up to 2 write the facets themselves and need the arrays; higher levels need only the
    // counts, as the list writes itself later. In a compact file the counts stay 0, so the flat
    // loops further down write nothing.
    if (facetsShown && !compact) {
        if (level <= 2)
            list->GetFacetPtr(&nVerts, &nFacets, &nNorms, &verts, &norms, &facets);
        else
            list->GetFacetPtr(&nVerts, &nFacets, &nNorms, nullptr, nullptr, nullptr);
        // Arrays missing for a count would leave the record shorter than it says.
        if (level <= 2 && ((nVerts && !verts) || (nNorms && !norms) || (nFacets && !facets)))
            nVerts = nNorms = nFacets = 0;
    }
    FILEIO_write_long(file, mode, static_cast<int32_t>(nVerts));
    FILEIO_write_long(file, mode, static_cast<int32_t>(nNorms));
    FILEIO_write_long(file, mode, static_cast<int32_t>(nFacets));
    FILEIO_write_long(file, mode, static_cast<int32_t>(data.RefId2));
    FILEIO_write_long(file, mode, static_cast<int32_t>(data.RefId1));
    for (short s : {data.S1, data.S2, data.S3, data.S4})
        FILEIO_write_short(file, mode, s);
    WritePt(file, mode, data.XAxis);
    WritePt(file, mode, data.YAxis);
    if (version >= 15) {
        for (Pt3D const* p : {&data.P1, &data.P2, &data.P3, &data.P4})
            WritePt(file, mode, *p);
        FILEIO_write_short(file, mode, data.S5);
        FILEIO_write_short(file, mode, data.S6);
        FILEIO_write_long(file, mode, static_cast<int32_t>(data.L1));
        FILEIO_write_long(file, mode, static_cast<int32_t>(data.L2));
        data.Analysis.WriteSurfAnalData(file, mode);
        // Each entry is a 32-bit face id followed by its colour; the reader counts on at least 7
        // bytes for one.
        FILEIO_write_long(file, mode, static_cast<int32_t>(data.FaceColors.size()));
        for (auto const& [face, colour] : data.FaceColors) {
            FILEIO_write_long(file, mode, static_cast<int32_t>(face));
            colour.Write(file, mode);
        }
    }
    for (double d : {data.D1, data.D2, data.D3, data.D4, data.D5, data.D6, data.D7})
        FILEIO_write_double(file, mode, d);
    FILEIO_write_char(file, mode, static_cast<char>(data.Reversed));
    FILEIO_write_char(file, mode, static_cast<char>(data.DispMethod));
    FILEIO_write_char(file, mode, static_cast<char>(data.FacetState));

    // The writer chooses the facet form by level and the reader by version. The two agree because
    // levels up to 2 give versions 3, 4 and 6, which are the ones ReadOther treats as flat with
    // its test for 6 or less. A change in VersionForLevel must keep that match.
    if (level <= 2) {
        // The facets as three flat arrays: exactly the ones counted above.
        for (long i = 0; verts && i < nVerts; ++i)
            for (float v : {verts[i].x, verts[i].y, verts[i].z})
                FILEIO_write_float(file, mode, v);
        for (long i = 0; norms && i < nNorms; ++i)
            for (float v : {norms[i].x, norms[i].y, norms[i].z})
                FILEIO_write_float(file, mode, v);
        for (long i = 0; facets && i < nFacets; ++i) {
            for (int k = 0; k < 4; ++k)
                FILEIO_write_long(file, mode, facets[i].vertex[k]);
            for (int k = 0; k < 4; ++k)
                FILEIO_write_long(file, mode, facets[i].normal[k]);
        }
    } else {
        const bool withList = facetsShown && !compact;
        // The 1 or 0 is just a flag that tells the reader whether a facet list follows.
        FILEIO_write_pointer(file, mode, withList ? 1 : 0);
        if (withList) list->Write(file, mode);
    }

    // The body marker: below version 11 the drawing's block of modeler data brings the body and
    // binds it by this marker; from 11 on the body follows in this record.
    const bool saveBody = SaveACISData() != 0;
    if (version < 11) {
        if (saveBody)
            GEI_WritePlaceholder(this, file, mode, gFileMethod);
        else
            FILEIO_write_pointer(file, mode, 0);
    } else {
        FILEIO_write_pointer(file, mode, saveBody && data.Body ? 1 : 0);
    }

    const long count = MiscCount();
    FILEIO_write_long(file, mode, static_cast<int32_t>(count));
    for (long i = 0; i < count; ++i)
        MiscAt(i)->WriteSolidMiscData(file, mode, version);
    FILEIO_write_short(file, mode, data.IsoU);
    FILEIO_write_short(file, mode, data.IsoV);
    if (version >= 4) {
        // A body left out is rebuilt on reading: its ids go with the record, taken from the
        // body itself since the lists are filled only on request.
        if (!saveBody && data.Body) {
            // The ids go into local lists, edges before faces as the reader expects, and the
            // solid's own lists stay as they are.
            kvoList edges(sizeof(int32_t), 10), faces(sizeof(int32_t), 10);
            GEI_GetEntityIds(this, 2, &edges);
            GEI_GetEntityIds(this, 1, &faces);
            WriteIds(file, mode, &edges);
            WriteIds(file, mode, &faces);
        } else {
            WriteIds(file, mode, data.EdgeIds);
            WriteIds(file, mode, data.FaceIds);
        }
    }
    if (version >= 5) FILEIO_write_char(file, mode, static_cast<char>(data.Status));
    if (version >= 6) FEATU_WriteClues(this, file, mode, level);
    if (version >= 8) {
        WriteText(file, mode, data.Text1);
        WriteText(file, mode, data.Text2);
    }
    if (version >= 10) {
        // The id passes through a signed short and comes back through uint16_t, so large ids
        // survive: 40000 is stored as -25536 and read as 40000 again.
        FILEIO_write_short(file, mode, static_cast<short>(data.MaterialId));
        FILEIO_write_double(file, mode, data.Density);
    }
    if (version >= 11) {
        // A body that cannot be written is recorded as absent.
        if (saveBody && data.Body)
            GEI_WriteEntityData(this, file, mode);
        else
            FILEIO_write_short(file, mode, 0);
    }
    frame.Finish();
    return ENT_READ_KEEP;
}

// Reads every version from 1 to 15. Damage to the fixed part gives ENT_READ_FAILED, possibly with
// fields already filled in; a body that does not read still keeps the solid. Fields that an older
// version lacks mostly keep the value the object had before the call.
short SolidClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    CurveRecordReader record(file, mode);
    if (record.Damaged()) return ENT_READ_FAILED;
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version < 1 || version > 15) {
        MSGLOG_AddErrorMsg("Unsupported solid version!", __FILE__, __LINE__);
        return record.Decline();
    }

    // These counts matter only to the old flat facets below. They are read in every version
    // because they are always in the record.
    const int32_t nVerts = FILEIO_read_long(file, mode);
    const int32_t nNorms = FILEIO_read_long(file, mode);
    const int32_t nFacets = FILEIO_read_long(file, mode);
    data.RefId2 = FILEIO_read_long(file, mode);
    data.RefId1 = FILEIO_read_long(file, mode);
    for (short* s : {&data.S1, &data.S2, &data.S3, &data.S4})
        *s = FILEIO_read_short(file, mode);
    data.XAxis = ReadPt(file, mode);
    data.YAxis = ReadPt(file, mode);
    if (version >= 12) {
        for (Pt3D* p : {&data.P1, &data.P2, &data.P3, &data.P4})
            *p = ReadPt(file, mode);
        data.S5 = FILEIO_read_short(file, mode);
        data.S6 = FILEIO_read_short(file, mode);
    }
    if (version >= 13) {
        data.L1 = FILEIO_read_long(file, mode);
        data.L2 = FILEIO_read_long(file, mode);
    }
    if (version >= 14 && !data.Analysis.ReadSurfAnalData(file, mode)) return ENT_READ_FAILED;
    if (version >= 15) {
        const int32_t n = FILEIO_read_long(file, mode);
        if (!record.ReadOk() || n < 0 || n > kMaxCount || !record.Holds(n, 7))
            return ENT_READ_FAILED;
        for (int32_t i = 0; i < n; ++i) {
            const long face = FILEIO_read_long(file, mode);
            RGB8 colour;
            colour.Read(file, mode);
            // Should a face id occur twice, the later colour wins.
            data.FaceColors[face] = colour;
        }
    }
    for (double* d : {&data.D1, &data.D2, &data.D3, &data.D4, &data.D5, &data.D6, &data.D7})
        *d = FILEIO_read_double(file, mode);
    data.Reversed = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    data.DispMethod = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    data.FacetState = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // The reads above are not tested one by one; this catches a record that ended early before its
    // values steer the facet reading.
    if (!record.ReadOk()) return ENT_READ_FAILED;
    // A sweep's extent option 0 is the old form of 1.
    if (m_flags.subtype == kSolidSweep && data.S2 == 0) data.S2 = 1;

    // The flat arrays must still be stepped over value by value, or the next field would be read
    // from the middle of them. With 4 vertices, 1 normal and 1 facet that is 12 + 3 + 8 = 23
    // values of 4 bytes. Each count is limited to 10 million before the sum is formed, which keeps
    // it at 140 million or less, within a 32-bit long.
    if (version <= 6) {
        // Old flat facets are dropped: the body gives them again when they are needed.
        if (nVerts < 0 || nNorms < 0 || nFacets < 0 || nVerts > kMaxCount * 10 ||
            nNorms > kMaxCount * 10 || nFacets > kMaxCount * 10 ||
            !record.Holds(3L * nVerts + 3L * nNorms + 8L * nFacets, 4))
            return ENT_READ_FAILED;
        for (long i = 0; i < 3L * (nVerts + nNorms); ++i)
            FILEIO_read_float(file, mode);
        for (long i = 0; i < 8L * nFacets; ++i)
            FILEIO_read_long(file, mode);
    } else if (FILEIO_read_pointer(file, mode) != 0) {
        auto* list = new (std::nothrow) FaceListClass;
        if (!list) return ENT_READ_FAILED;
        // Until Assign takes it, the list belongs to this function, so a failed read has to delete
        // it here.
        if (!list->Read(file, mode)) {
            delete list;
            return ENT_READ_FAILED;
        }
        data.Facets.Assign(list);
    }
    if (!record.ReadOk()) return ENT_READ_FAILED;

    // The body marker stays outside the body: the older forms note it for the drawing's block
    // of modeler data, the newer ones carry the body below.
    if (version < 11)
        GEI_ReadPlaceholder(this, file, mode);
    else
        FILEIO_read_pointer(file, mode);

    if (version >= 3) {
        const int32_t n = FILEIO_read_long(file, mode);
        if (!record.ReadOk() || n < 0 || n > kMaxCount) return ENT_READ_FAILED;
        // These are the sizes that WriteSolidMiscData produces: 3 x 8 + 5 x 4 + 2 = 46 bytes, plus
        // 2 x 8 = 62 from version 9.
        const long each = version >= 9 ? 62 : 46;
        if (!record.Holds(n, each)) return ENT_READ_FAILED;
        if (n > 0) {
            // The old list is replaced only when the record has entries; with a count of 0 an
            // existing one stays.
            delete data.MiscList;
            data.MiscList = new (std::nothrow) kvoList(sizeof(SolidMiscClass), n);
            if (!data.MiscList) return ENT_READ_FAILED;
            for (int32_t i = 0; i < n; ++i) {
                SolidMiscClass m;
                m.ReadSolidMiscData(file, mode, version);
                if (!data.MiscList->Add(&m)) return ENT_READ_FAILED;
            }
        }
        data.IsoU = ENT_IsoLineCount(FILEIO_read_short(file, mode));
        data.IsoV = ENT_IsoLineCount(FILEIO_read_short(file, mode));
        if (!record.ReadOk()) return ENT_READ_FAILED;
    }
    if (version >= 4) {
        if (!ReadIds(file, mode, record, data.EdgeIds)) return ENT_READ_FAILED;
        if (!ReadIds(file, mode, record, data.FaceIds)) return ENT_READ_FAILED;
    }
    if (version >= 5) data.Status = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    if (version >= 6 && !FEATU_ReadClues(this, file, mode)) return ENT_READ_FAILED;
    // This has to stand before the body is read below; after it, the body just read would be
    // dropped.
    if (GEI_GetEngineID() != 1) data.Body = nullptr;
    if (version >= 8) {
        if (!ReadText(file, mode, record, data.Text1)) return ENT_READ_FAILED;
        if (!ReadText(file, mode, record, data.Text2)) return ENT_READ_FAILED;
    }
    if (version >= 10) {
        data.MaterialId = static_cast<uint16_t>(FILEIO_read_short(file, mode));
        data.Density = FILEIO_read_double(file, mode);
    }
    // The last point at which a short record makes the whole solid fail. From here on only the
    // body is left, and its failure is survivable.
    if (!record.ReadOk()) return ENT_READ_FAILED;
    if (version >= 11 && !GEI_ReadEntityData(this, file, mode)) {
        // The body did not read: the solid stays, unreadable, and rebuilds from its inputs.
        data.Body = nullptr;
        // A nonzero Status also makes SaveACISData answer 1. If the solid is saved again in this
        // state, WriteOther therefore writes the stored edge and face ids read above, and marks
        // the body as absent.
        data.Status = 3;
        // The failed body read may have stopped anywhere, so the rest of the record is passed over
        // for the sake of whatever is read next.
        record.SkipToEnd();
        return ENT_READ_KEEP;
    }
    return record.Finish();
}
