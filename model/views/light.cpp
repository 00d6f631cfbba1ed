// The records of the light and material entities (one unit, so that a program that reads
// drawings has both), the light's id tables and the turning of its aim.
#include "model/views/light.h"

#include "foundation/applog/msglog.h"
#include "foundation/geometry/mat.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/material.h"

#include "foundation/base/strutil.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/curves/curverecord.h"
#include "model/filemgr/appfile.h"
#include "model/surfaces/surfutil.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Translates light ids to and from text, writes and reads the records of lights and materials, and
// keeps a light's points in step with the curve or body it follows. The readers collect values in
// locals and assign them to the entity only after the record has finished well, so a failed read
// leaves its data as it was. Modify moves points and emitter and ends in Regen, which takes the
// geometry from a live linked source again and derives an area light's points from its faces. For
// undo, plain values travel as raw byte blocks checked by size, and a face list travels as an
// owned pointer.
struct IdText {
    unsigned short id;
    const char* text;
};
// There is no entry for id 3, so its lookup gives null.
constexpr IdText kTypes[] = {{0, "Distant"}, {1, "Point"}, {2, "Spot"},
                             {4, "Ambient"}, {5, "Line"},  {6, "Area"}};
constexpr IdText kAttenuations[] = {{1, "None"},
                                    {2, "Clamped Linear"},
                                    {3, "Clamped Quadratic"},
                                    {4, "Unclamped Linear"},
                                    {5, "Unclamped Quadratic"}};
constexpr IdText kShadows[] = {{1, "Hard"}, {2, "Medium"}, {3, "Soft"}, {4, "Blurry"}};

// Without a buffer the result points at the table's own text, which lives as long as the program.
// An unknown id gives null and leaves the buffer untouched.
template <size_t N>
const char* IdToStr(const IdText (&table)[N], unsigned short id, char* buffer, unsigned length) {
    for (const IdText& r : table) {
        if (r.id != id) continue;
        if (!buffer || !length) return r.text;
        STR_NZCopy(buffer, r.text, length);
        return buffer;
    }
    return nullptr;
}

template <size_t N> const IdText* Find(const IdText (&table)[N], const char* name) {
    for (const IdText& r : table)
        if (name && STR_ICompare(r.text, name, -1)) return &r;
    return nullptr;
}

bool InTable(unsigned short id, bool shadow) {
    // These ranges repeat the ids of kShadows (1 to 4) and kAttenuations (1 to 5) and must be
    // changed together with those tables.
    return shadow ? id >= 1 && id <= 4 : id >= 1 && id <= 5;
}

// A picture name from a file may only name a file in the textures folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

constexpr short kTexturesFolder = 12;

} // namespace

const char* LIGHT_LightTypeIdToStr(unsigned short id, char* buffer, unsigned length) {
    return IdToStr(kTypes, id, buffer, length);
}
const char* LIGHT_AttenuationIdToStr(unsigned short id, char* buffer, unsigned length) {
    return IdToStr(kAttenuations, id, buffer, length);
}
const char* LIGHT_ShadowTypeIdToStr(unsigned short id, char* buffer, unsigned length) {
    return IdToStr(kShadows, id, buffer, length);
}
unsigned short LIGHT_LightTypeStrToId(const char* name, short* ok) {
    const IdText* r = Find(kTypes, name);
    if (ok) *ok = r ? 1 : 0;
    // Failure cannot be 0 here because 0 is the id of "Distant". The attenuation and shadow tables
    // start at 1, so their lookups can return 0.
    return r ? r->id : 0xFFFF;
}
unsigned short LIGHT_AttenuationStrToId(const char* name, short* ok) {
    const IdText* r = Find(kAttenuations, name);
    if (ok) *ok = r ? 1 : 0;
    return r ? r->id : 0;
}
unsigned short LIGHT_ShadowTypeStrToId(const char* name, short* ok) {
    const IdText* r = Find(kShadows, name);
    if (ok) *ok = r ? 1 : 0;
    return r ? r->id : 0;
}

const char* LightClass::GetImgFile(char* buffer, unsigned length) const {
    // Without a buffer the caller gets a pointer into the light itself, valid only as long as the
    // light and its image name stay.
    if (!buffer || !length) return m_imageFile;
    STR_NZCopy(buffer, m_imageFile, length);
    return buffer;
}

void LightClass::ChangeDirection() {
    const unsigned char kind = Kind();
    if (kind == kLightDistant || kind == kLightSpot) {
        Direction(Direction().neg());
    } else if (kind == kLightArea && m_faceList && m_faceList->NumFaces() > 0) {
        // Only face 0 is turned, the one into which FollowSourceBody gathers the whole emitter.
        // The corners stay, and m_areaNormal is reversed along with the normals so that the two
        // agree.
        PerFaceInfo* f = m_faceList->FaceAt(0);
        for (DPt3D& n : f->norms)
            n = n.neg();
        m_areaNormal = m_areaNormal.neg();
    }
}

short LightClass::WriteOther(long file, char mode, short level) {
    if (!file) return ENT_READ_FAILED;
    CurveRecordWriter record(file, mode);
    // Level 2 gives version 2, level 8 gives version 3 and level 9 gives version 4. Version 3 adds
    // the scattering and shadow values; version 4 adds a line light's points and an area light's
    // faces.
    const short version = level <= 2 ? 2 : level <= 8 ? 3 : 4;
    FILEIO_write_short(file, mode, version);
    FILEIO_write_start(file, mode, "Light");
    FILEIO_write_char(file, mode, char(m_on ? 1 : 0));
    FILEIO_write_double(file, mode, m_intensity);
    // An id outside the table is written as 1, the same value ReadOther puts in place of a bad
    // one.
    FILEIO_write_short(file, mode, short(InTable(m_attenuation, false) ? m_attenuation : 1));
    FILEIO_write_char(file, mode, char(m_castsShadows ? 1 : 0));
    FILEIO_write_double(file, mode, m_coneAngle);
    FILEIO_write_double(file, mode, m_coneDelta);
    FILEIO_write_double(file, mode, m_beam);
    if (version == 4 && Kind() == kLightLine) {
        // Without display points a zero count is still written, because the reader expects a count
        // for each line light of this version.
        const long n = m_dpts ? m_numDPts : 0;
        FILEIO_write_long(file, mode, int32_t(n));
        for (long i = 0; i < n; ++i)
            m_dpts[i].Write(file, mode);
    }
    if (version == 4 && Kind() == kLightArea) {
        // A light without faces writes an empty list, which reads back as one without faces.
        if (m_faceList)
            m_faceList->Write(file, mode);
        else
            FaceListClass().Write(file, mode);
        for (int i = 0; i < 3; ++i)
            FILEIO_write_pointer(file, mode, 0); // the outlines are rebuilt from the source
    }
    if (version >= 3) {
        FILEIO_write_char(file, mode, char(m_scattering ? 1 : 0));
        FILEIO_write_short(file, mode, short(InTable(m_shadowType, true) ? m_shadowType : 1));
        FILEIO_write_long(file, mode, m_shadowResolution);
        FILEIO_write_double(file, mode, m_shadowSoftness);
        FILEIO_write_long(file, mode, m_shadowQuality);
    }
    FILEIO_write_end(file, mode);
    // Only the part after the last slash is stored, "textures/wood.bmp" as "wood.bmp", since the
    // reader looks the name up in its own textures folder.
    const std::string full = m_imageFile;
    const size_t slash = full.rfind('/');
    FILEIO_write_nstring(file, mode,
                         (slash == std::string::npos ? full : full.substr(slash + 1)).c_str());
    record.Finish();
    return ENT_READ_KEEP;
}

short LightClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    if (version == 1) return ReadFirstForm(file, mode, record);
    // Forms before the first and later forms are kept as they stand in the file.
    if (version < 1 || version > 5) return record.Decline();
    // Starting from the light's present values means that fields an older version lacks keep what
    // they had; a version 2 record, for example, leaves the shadow settings alone.
    LightData d = *this;
    std::unique_ptr<FaceListClass> faces;
    std::vector<DPt3D> line;
    FILEIO_read_start(file, mode);
    d.m_on = FILEIO_read_char(file, mode) ? 1 : 0;
    d.m_intensity = FILEIO_read_double(file, mode);
    d.m_attenuation = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    d.m_castsShadows = FILEIO_read_char(file, mode) ? 1 : 0;
    d.m_coneAngle = FILEIO_read_double(file, mode);
    d.m_coneDelta = FILEIO_read_double(file, mode);
    d.m_beam = FILEIO_read_double(file, mode);
    // The layout depends on the light's kind, so the kind must be set before this is called. A
    // wrong kind would put every later field out of step.
    if (version > 3 && Kind() == kLightLine) {
        const long n = FILEIO_read_long(file, mode);
        // The count is checked before the resize, so a damaged record fails here instead of asking
        // for a huge allocation.
        if (!record.ReadOk() || !record.Holds(n, 12)) return ENT_READ_FAILED;
        line.resize(size_t(n));
        for (DPt3D& p : line)
            p.Read(file, mode);
    }
    if (version > 3 && Kind() == kLightArea) {
        faces = std::make_unique<FaceListClass>();
        if (!faces->Read(file, mode)) return ENT_READ_FAILED;
        // All three pointers stand in the record ahead of the lists, so they are read in a loop of
        // their own. A zero pointer has no list after it, and WriteOther stores three zeros.
        uint32_t lists[3];
        for (uint32_t& l : lists)
            l = FILEIO_read_pointer(file, mode);
        // The outlines are drawn again from the source; their points are passed over.
        for (uint32_t l : lists) {
            if (!l) continue;
            const long n = FILEIO_read_long(file, mode);
            if (!record.ReadOk() || !record.Holds(n, 4)) return ENT_READ_FAILED;
            for (long i = 0; i < n; ++i) {
                const long m = FILEIO_read_long(file, mode);
                if (!record.ReadOk() || !record.Holds(m, 12)) return ENT_READ_FAILED;
                DPt3D p;
                for (long k = 0; k < m; ++k)
                    p.Read(file, mode);
            }
        }
        // An empty list is how WriteOther records a light without faces, so it turns back into no
        // list at all.
        if (faces->NumFaces() == 0) faces.reset();
    }
    if (version > 4) d.m_geometryVisible = FILEIO_read_char(file, mode) ? 1 : 0;
    if (version >= 3) {
        d.m_scattering = FILEIO_read_char(file, mode) ? 1 : 0;
        d.m_shadowType = static_cast<unsigned short>(FILEIO_read_short(file, mode));
        d.m_shadowResolution = FILEIO_read_long(file, mode);
        d.m_shadowSoftness = FILEIO_read_double(file, mode);
        d.m_shadowQuality = FILEIO_read_long(file, mode);
    }
    FILEIO_read_end(file, mode);
    char name[257] = {};
    FILEIO_read_nstring(file, mode, name, sizeof name);
    // Nothing on the light has changed up to this point; any result other than keep leaves it as
    // it was.
    const short result = record.Finish();
    if (result != ENT_READ_KEEP) return result;
    std::string base = name;
    const size_t slash = base.rfind('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (PlainName(base)) {
        const std::string path = FILE_BuildAppFile(kTexturesFolder, base);
        // With the error code a file system failure does not throw and simply counts as no such
        // file. The image name then stays as it was before the read.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            STR_NZCopy(d.m_imageFile, path.c_str(), 256);
    }
    if (!InTable(d.m_attenuation, false)) d.m_attenuation = 1;
    if (!InTable(d.m_shadowType, true)) d.m_shadowType = 1;
    // The copy taken from this light brought its render handle along, and that handle belongs to
    // the values being replaced.
    d.m_renderHandle = 0;
    // Assigns only the LightData part, so the entity's flags, links and points are not touched.
    static_cast<LightData&>(*this) = d;
    // A record without faces leaves the light's present face list in place.
    if (faces) m_faceList = std::move(faces);
    if (!line.empty()) {
        // AssignDPts takes Pt3D, so the points read as DPt3D are converted into a second array
        // first.
        std::vector<Pt3D> wide(line.begin(), line.end());
        AssignDPts(wide.data(), 2, long(wide.size()));
    }
    return ENT_READ_KEEP;
}

// The first form of the record: colour, on, the old kind, the position and aim, the intensity
// and whether the light casts shadows.
short LightClass::ReadFirstForm(long file, char mode, CurveRecordReader const& record) {
    FILEIO_read_start(file, mode);
    RGBFloat colour;
    colour.Read(file, mode);
    const short on = FILEIO_read_char(file, mode) ? 1 : 0;
    const int old = FILEIO_read_char(file, mode);
    FILEIO_read_start(file, mode);
    Pt3D position, ignored, direction;
    position.Read(file, mode);
    ignored.Read(file, mode);
    direction.Read(file, mode);
    // The values from here on that go unstored are still read, because each read moves the stream
    // on to the next field.
    FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    const double intensity = FILEIO_read_double(file, mode);
    FILEIO_read_start(file, mode);
    Matrix4 unused;
    unused.Read(file, mode);
    FILEIO_read_double(file, mode);
    FILEIO_read_double(file, mode);
    const short shadows = FILEIO_read_char(file, mode) ? 1 : 0;
    FILEIO_read_pointer(file, mode);
    FILEIO_read_end(file, mode);
    FILEIO_read_end(file, mode);
    const short result = record.Finish();
    if (result != ENT_READ_KEEP) return result;
    // Old kinds 2 and 3 both become spot lights. A number not listed, such as 0 or 9, becomes a
    // distant light.
    const unsigned char kind = old == 1               ? kLightPoint
                               : old == 2 || old == 3 ? kLightSpot
                               : old == 4             ? kLightAmbient
                               : old == 5             ? kLightLine
                               : old == 6             ? kLightArea
                                                      : kLightDistant;
    RGB8 c;
    c.Set(colour);
    Color(c);
    m_on = on;
    m_flags.SetSubType(kind);
    // The second point is set one unit below the first, so a light at (2, 3, 5) gets (2, 3, 4).
    // The recorded aim is applied afterwards through Direction.
    const Pt3D pts[2] = {position, Pt3D(position.x, position.y, position.z - 1)};
    AssignPts(pts, 2);
    Direction(direction);
    m_intensity = intensity;
    m_castsShadows = shadows;
    m_renderHandle = 0;
    return ENT_READ_KEEP;
}

// ---- Undo, copies, transforms and the rebuild of the points

namespace {

// The light data block of an undo record.
long* SaveLightData(LightClass const* light) {
    // The buffer is shared by all calls, so the returned block holds only until the next one and
    // must be copied at once, as CaptureLightData does.
    static LightData buffer;
    buffer = *light;
    return reinterpret_cast<long*>(&buffer);
}

short RestoreLightData(EntData* e, long* data, long length) {
    auto* light = dynamic_cast<LightClass*>(e);
    // The size test rejects a block that is not a whole LightData before its bytes are
    // reinterpreted.
    if (!light || !data || length != long(sizeof(LightData))) return 0;
    static_cast<LightData&>(*light) = *reinterpret_cast<LightData*>(data);
    light->m_renderHandle = 0;
    return 1;
}

// An area light's face list travels in the record as a pointer to a copy.
short RestoreLightFaceList(EntData* e, long* data, long length) {
    auto* light = dynamic_cast<LightClass*>(e);
    if (!data || length != long(sizeof(FaceListClass*))) return 0;
    FaceListClass* saved = *reinterpret_cast<FaceListClass**>(data);
    // The record hands over its copy when it restores. With no light to take it, the copy is
    // deleted here, as nothing else would free it.
    if (!light) {
        delete saved;
        return 0;
    }
    // The light now owns the copy and its former list is freed. A null pointer leaves the light
    // without faces.
    light->m_faceList.reset(saved);
    return 1;
}

void ReleaseLightFaceList(long* data) {
    // Must not run on a copy that RestoreLightFaceList has already handed to a light, or it would
    // be freed twice.
    delete *reinterpret_cast<FaceListClass**>(data);
}

// The light's values for a swapping undo record.
bool CaptureLightData(EntData* e, std::vector<unsigned char>& state) {
    auto* light = dynamic_cast<LightClass*>(e);
    if (!light) return false;
    const auto* block = reinterpret_cast<unsigned char const*>(SaveLightData(light));
    state.assign(block, block + sizeof(LightData));
    return true;
}

// A pointer to a copy of an area light's face list (null for none), which the record owns.
bool CaptureLightFaceList(EntData* e, std::vector<unsigned char>& state) {
    auto* light = dynamic_cast<LightClass*>(e);
    if (!light) return false;
    FaceListClass* copy = light->m_faceList ? new FaceListClass(*light->m_faceList) : nullptr;
    // The block holds the bytes of the pointer, not of the list, which is why the restore expects
    // the size of a pointer.
    const auto* block = reinterpret_cast<unsigned char const*>(&copy);
    state.assign(block, block + sizeof copy);
    return true;
}

} // namespace

void LightClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (action <= UNDO_MIN_ACTION_TYPE || action >= UNDO_MAX_ACTION_TYPE) {
        MSGLOG_AddErrorMsg("undo action out of range", __FILE__, __LINE__);
        return;
    }
    // Without an undo manager nothing is recorded and the caller's change goes ahead.
    if (!undo) return;
    // The values and an area light's emitter swap with the light's on every run, so that a
    // change is redone as well.
    if (action == UNDO_MISC_DATA) undo->SaveMiscState(this, CaptureLightData, RestoreLightData);
    if (action == UNDO_PTS || action == UNDO_MISC_DATA) {
        // The face list is saved with the points because Regen derives an area light's points from
        // it; points restored alone would be overwritten from the changed faces.
        undo->SavePts(this);
        if (Kind() == kLightArea && m_faceList)
            undo->SaveMiscState(this, CaptureLightFaceList, RestoreLightFaceList,
                                ReleaseLightFaceList);
        return;
    }
    // Other actions within the valid range are ignored without a message.
    if (action == UNDO_FLAGS || action == UNDO_REMOVE || action == UNDO_FLAG)
        EntData::Undo(action, flag);
}

EntData* LightClass::Copy(Matrix4 const& m) {
    // A light needs points or a face list to be copied; with neither the caller gets null.
    if ((!m_pts || NumDefPts <= 0) && !m_faceList) return nullptr;
    auto* copy = new LightClass();
    if (m_pts && NumDefPts > 0 && !copy->AssignPts(m_pts, NumDefPts)) {
        delete copy;
        return nullptr;
    }
    // The faces are duplicated, so moving the copy leaves the original's emitter where it is.
    if (m_faceList) copy->m_faceList = std::make_unique<FaceListClass>(*m_faceList);
    static_cast<LightData&>(*copy) = *this;
    // Two lights must not share one render handle, so the copy starts with none.
    copy->m_renderHandle = 0;
    // The flags go in before Modify, since it and Regen choose their work by the light's kind.
    copy->m_flags = ENTU_CopyFlags(&m_flags);
    copy->Modify(2, m, nullptr);
    return copy;
}

short LightClass::Modify(short mode, Matrix4 m, Pt3D*) {
    const bool area = Kind() == kLightArea && m_faceList && m_faceList->NumFaces() > 0;
    // With points selected, mode 1 shifts just those, modes 2 and 3 transform the whole light, and
    // other modes move nothing. With none selected, any mode is treated as 2.
    if (m_numSelectPIds > 0 && m_pts && NumDefPts > 0) {
        if (mode == 1) {
            // The shift is row 3 of the matrix; in this mode any rotation or scale in m has no
            // effect.
            const Pt3D t(m(3, 0), m(3, 1), m(3, 2));
            for (int32_t i = 0; i < m_numSelectPIds; ++i) {
                const int32_t index = SelectPIds()[i].id;
                if (SelectPIds()[i].kind != ENT_PID_POINT || index < 0 || index >= NumDefPts)
                    continue;
                // The old position is kept because the emitter is searched for corners that still
                // stand there.
                const Pt3D was = m_pts[index];
                m_pts[index] = was + t;
                if (!area) continue;
                // The emitter's corners and normal tips at that point move with it.
                auto at = [&](Pt3D const& p, double tol) {
                    return std::fabs(p.x - was.x) <= tol && std::fabs(p.y - was.y) <= tol &&
                           std::fabs(p.z - was.z) <= tol;
                };
                DPt3D* verts = m_faceList->VertPtrIndex(0);
                DPt3D* norms = m_faceList->NormPtrIndex(0);
                const long nv = m_faceList->NumVertsIndex(0), nn = m_faceList->NumNormsIndex(0);
                // Corners that share a place move together, so facets meeting there stay joined.
                for (long k = 0; k < nv; ++k)
                    if (at(Pt3D(verts[k]), 1e-4)) verts[k] = DPt3D(Pt3D(verts[k]) + t);
                // A normal is an offset from its corner, so moving its tip adds the shift: normal
                // (0, 0, 1) moved by (1, 0, 0) becomes (1, 0, 1). It is not scaled back to unit
                // length here.
                for (long k = 0; k < nn && k < nv; ++k)
                    if (at(Pt3D(verts[k]) + Pt3D(norms[k]), 1e-6))
                        norms[k] = DPt3D(Pt3D(norms[k]) + t);
            }
            mode = 1;
        } else if (mode != 2 && mode != 3) {
            mode = -1; // nothing moves
        }
    } else {
        mode = 2;
    }
    if (mode == 2 || mode == 3) {
        MAT_MultPts(NumDefPts, m_pts, m);
        if (m_faceList)
            for (long f = 0; f < m_faceList->NumFaces(); ++f) {
                // The faces must take the same transform as the points, because Regen builds the
                // points of an area light from face 0.
                MAT_MultDPts(m_faceList->NumVertsIndex(f), m_faceList->VertPtrIndex(f), m);
                MAT_MultSNormals(m_faceList->NumNormsIndex(f), m_faceList->NormPtrIndex(f), m);
            }
    }
    // For a line or area light with a live source this takes the geometry from the source again,
    // so the source decides where the light ends up.
    Regen();
    // Mode 3 skips this mark, but only with points selected; without a selection it was changed to
    // 2 above.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// A line light follows the display points of its source curve.
void LightClass::FollowSourceCurve() {
    EntData* curve = nullptr;
    // Without a live source curve the light keeps the points it has.
    if (!LINK_GetPLink(m_links, kLightCurveLink, 1, &curve) || !curve || curve->m_flags.deleted)
        return;
    // A line's display points are worked out before they are read below; other curves are used
    // with the list they hold.
    if (curve->m_flags.type == ENT_LINE) curve->CalcDisplayPts(0, 0);
    std::vector<Pt3D> pts;
    // A display list of several polylines (kind 5) is not a path to follow.
    if (curve->m_dpts && curve->m_numDPts >= 2 && curve->m_dptKind != 5)
        pts.assign(curve->m_dpts, curve->m_dpts + curve->m_numDPts);
    else if (curve->m_flags.type == ENT_LINE && curve->m_pts && curve->NumDefPts >= 2)
        pts.assign(curve->m_pts, curve->m_pts + curve->NumDefPts); // a line draws its points
    // A path needs two points, so a shorter result leaves the light as it was.
    if (pts.size() >= 2) AssignPts(pts.data(), long(pts.size()));
}

EntData* LightClass::SourceBody() const {
    EntData* source = nullptr;
    // Links count from 1 and the search stops at the first source that is not deleted.
    for (long n = 1; LINK_GetPLink(m_links, kLightBodyLink, n, &source); ++n)
        if (source && !source->m_flags.deleted) break;
    // The loop can also end because the links ran out, with the last deleted source still in the
    // variable, so the state is tested again.
    if (!source || source->m_flags.deleted) return nullptr;
    // The light tool links a solid's history container, which has no facets of its own.
    if (source->m_flags.type == ENT_SOLID && source->m_flags.subtype == kSolidHistory) {
        EntData* first = nullptr;
        // The container's first history link must lead to a solid; the search for the last one in
        // the history starts from there.
        if (!LINK_GetPLink(source->m_links, LINK_SOLID_HISTORY, 1, &first) || !first ||
            first->m_flags.type != ENT_SOLID)
            return nullptr;
        return SOLIDU_GetLastHistory(static_cast<SolidClass*>(first), 0, 0, 0);
    }
    return source;
}

// An area light's emitter is rebuilt from the facets of its source, all in one face.
void LightClass::FollowSourceBody() {
    EntData* source = SourceBody();
    if (!source) return;
    const unsigned char type = source->m_flags.type;
    if (type == ENT_SURF) {
        // The light keeps its earlier faces in this case, as it does for the types turned away
        // below.
        MSGLOG_AddErrorMsg("KVO_SURFACE class is selected.", __FILE__, __LINE__);
        return;
    }
    if (type != ENT_SOLID && type != ENT_ASURF && type != ENT_MESH) return;
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
    SURFU_GetFacetPtr(source, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    // Without usable facets the present emitter stays, so a source that cannot be faceted does not
    // empty the light.
    if (!facets || !verts || !norms || nf <= 0) return;
    auto list = std::make_unique<FaceListClass>();
    list->Init(0, nv, nn, nf);
    for (long i = 0; i < nv; ++i)
        list->AddVertex(0, &verts[i]);
    for (long i = 0; i < nn; ++i)
        list->AddNormal(0, &norms[i]);
    for (long i = 0; i < nf; ++i) {
        FacetStruct const& f = facets[i];
        // The indexes can be passed on unchanged because the corners and normals were added in
        // source order to an empty face.
        list->AddFacet(0, f.vertex[0], f.vertex[1], f.vertex[2], f.vertex[3], f.normal[0],
                       f.normal[1], f.normal[2], f.normal[3]);
    }
    // The first normal stands for the whole emitter. On a curved source it is just one of several
    // directions.
    Pt3D n = Pt3D(norms[0]);
    n.normalize();
    m_areaNormal = n;
    // The new list replaces the old one only when complete; the old one is freed here.
    m_faceList = std::move(list);
}

short LightClass::Regen() {
    // The source is followed first, since the points below are derived from the faces it may just
    // have replaced.
    if (Kind() == kLightLine) FollowSourceCurve();
    if (Kind() == kLightArea) FollowSourceBody();
    // An area light's points follow its emitter: the corners of face 0, then each normal's tip.
    if (Kind() == kLightArea && m_faceList && m_faceList->NumFaces() > 0) {
        const long nv = m_faceList->NumVertsIndex(0), nn = m_faceList->NumNormsIndex(0);
        DPt3D* verts = m_faceList->VertPtrIndex(0);
        DPt3D* norms = m_faceList->NormPtrIndex(0);
        std::vector<Pt3D> pts;
        for (long i = 0; i < nv; ++i)
            pts.push_back(Pt3D(verts[i]));
        // A tip needs a corner, so surplus normals are left out. Four corners and four normals
        // give eight points: 0 to 3 are corners and 4 to 7 their tips.
        for (long i = 0; i < nn && i < nv; ++i)
            pts.push_back(Pt3D(verts[i]) + Pt3D(norms[i]));
        if (!pts.empty()) AssignPts(pts.data(), long(pts.size()));
    }
    return EntData::Regen();
}

// ---- The material entity

unsigned char DefaultTextureImage[64 * 64 * 4];

// The image is all zero bytes until this has run.
void InitDefaultImage() {
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            unsigned char* p = DefaultTextureImage + 4 * (row * 64 + col);
            // Squares are 8 pixels wide, eight to a side. Pixel (0, 0) is black, column 8 of row 0
            // is white, and column 8 of row 8 is black again.
            const unsigned char v = ((row / 8) % 2) != ((col / 8) % 2) ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
}

short MaterialClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    CurveRecordWriter record(file, mode);
    const MaterialStruct& m = m_material;
    FILEIO_write_short(file, mode, 1);
    m.color1.Write(file, mode);
    m.color2.Write(file, mode);
    FILEIO_write_float(file, mode, m.value);
    m.vector1.Write(file, mode);
    m.vector2.Write(file, mode);
    m.vector3.Write(file, mode);
    FILEIO_write_char(file, mode, char(m.flag1));
    FILEIO_write_char(file, mode, char(m.flag2));
    // The extra byte ends the text even when the stored name fills all 40 characters.
    char name[41] = {};
    std::memcpy(name, m.name, 40);
    FILEIO_write_string(file, mode, name, 40);
    // Only whether there is a reference is stored, as 1 or 0, and the reader reduces it in the
    // same way.
    FILEIO_write_pointer(file, mode, m.reference ? 1 : 0);
    record.Finish();
    return ENT_READ_KEEP;
}

short MaterialClass::ReadOther(long file, char mode) {
    if (mode == 4) return ENT_READ_DROP;
    if (!file) return ENT_READ_FAILED;
    CurveRecordReader record(file, mode);
    short version = 0;
    if (!record.ReadVersion(version)) return ENT_READ_FAILED;
    // Other versions are declined before any field is read, since only the layout of version 1 is
    // known here.
    if (version != 1) return record.Decline();
    // Filled apart from the entity and assigned after Finish, so a damaged record does not leave a
    // half-read material.
    MaterialStruct m;
    m.color1.Read(file, mode);
    m.color2.Read(file, mode);
    m.value = FILEIO_read_float(file, mode);
    m.vector1.Read(file, mode);
    m.vector2.Read(file, mode);
    m.vector3.Read(file, mode);
    m.flag1 = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    m.flag2 = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    char name[41] = {};
    FILEIO_read_string(file, mode, name, 40);
    std::memcpy(m.name, name, 40);
    m.reference = FILEIO_read_pointer(file, mode) ? 1 : 0;
    const short result = record.Finish();
    if (result != ENT_READ_KEEP) return result;
    m_material = m;
    return ENT_READ_KEEP;
}

namespace {

long* SaveMaterialData(MaterialClass const* material) {
    // One buffer serves all calls, so the result must be copied before the next call, as
    // CaptureMaterialData does.
    static MaterialStruct buffer;
    buffer = material->m_material;
    return reinterpret_cast<long*>(&buffer);
}

bool CaptureMaterialData(EntData* e, std::vector<unsigned char>& state) {
    // The type is checked first because the cast below is static and would not notice another kind
    // of entity.
    if (!e || e->m_flags.type != ENT_MATERIAL) return false;
    const auto* block =
        reinterpret_cast<unsigned char const*>(SaveMaterialData(static_cast<MaterialClass*>(e)));
    state.assign(block, block + sizeof(MaterialStruct));
    return true;
}

short RestoreMaterialData(EntData* e, long* data, long length) {
    // The size must be that of a whole MaterialStruct, since the bytes are assigned as one.
    if (!e || !data || e->m_flags.type != ENT_MATERIAL || length != long(sizeof(MaterialStruct)))
        return 0;
    static_cast<MaterialClass*>(e)->m_material = *reinterpret_cast<MaterialStruct*>(data);
    return 1;
}

} // namespace

void MaterialClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (action <= UNDO_MIN_ACTION_TYPE || action >= UNDO_MAX_ACTION_TYPE) {
        MSGLOG_AddErrorMsg("undo action out of range", __FILE__, __LINE__);
        return;
    }
    if (!undo) return;
    if (action == UNDO_MISC_DATA) {
        // The values are captured as a state that can be swapped, and the points are saved beside
        // them so that both go back together.
        undo->SaveMiscState(this, CaptureMaterialData, RestoreMaterialData);
        undo->SavePts(this);
        return;
    }
    // Points go through the base class here, unlike a light's, as a material has no emitter to
    // save with them.
    if (action == UNDO_PTS || action == UNDO_FLAGS || action == UNDO_REMOVE || action == UNDO_FLAG)
        EntData::Undo(action, flag);
}

short MaterialClass::Regen() {
    LINK_SetRegenDue(0, this);
    // The material's own mark is set to 0 last, so it ends at 0 whatever the call before it did.
    LINK_SetDueMark(this, 0);
    return 1;
}
