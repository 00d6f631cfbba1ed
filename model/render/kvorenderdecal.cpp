/*
 * Holds a picture laid on a face of a body as an entity of the drawing: two points (its place on
 * the face and the centre it is wrapped about), a data block and a set of shaders. The setters
 * change the data block and make the shaders; the short Regen() then finds the place on the body's
 * face again and passes it to the long Regen, which settles radius and wrap mode, stores the
 * points and derives outline, extents and shader placement from them. A new wrap or crop shader
 * therefore has no placement until _SetShaderData has run. Write and Read store settings without
 * the points, and Undo saves the state before a change.
 */
#include "model/render/kvorenderdecal.h"

#include "model/entities/entlistmodify.h"
#include "model/render/wholecopyundo.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/gei_surface_eval.h"
#include "model/preferences/prefs.h"
#include "model/render/engine/li.h"
#include "model/render/texturecheck.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

constexpr const char* kSource = "modeling/photorender/kvorenderdecal";
constexpr double kPi = 3.14159265358979323846;
// Lengths at or below this count as not given: a size becomes 1.0, and a wrap radius is refused or
// replaced.
constexpr double kTiny = 1e-4;
constexpr short kTexturesFolder = 12;
// The kind of the pick inside the outline (a segment's, on the location's part id 0).
constexpr unsigned char kInsidePick = 2;

// Each row is the id, the name and the engine type of the shader to make. A null type means that
// choosing the mode makes no shader; the matching Set...AsShader call supplies the type. The
// lookups below and the mode setters all work from these four tables, so a mode without a row is
// refused by its setter.
constexpr DECAL_MODETXT kLogo[] = {{DECAL_LOGO_SHADER, "Shader", nullptr},
                                   {DECAL_LOGO_IMAGE, "Image", "wrapped image"},
                                   {DECAL_LOGO_COLOR, "Color", "plain"}};
constexpr DECAL_MODETXT kMask[] = {{DECAL_MASK_SHADER, "Shader", nullptr},
                                   {DECAL_MASK_STENCIL, "Stencil", "wrapped mask"},
                                   {DECAL_MASK_FACTOR, "Factor", "plain"}};
constexpr DECAL_MODETXT kWrap[] = {{DECAL_WRAP_SHADER, "Shader", nullptr},
                                   {DECAL_WRAP_PLANAR, "Planar", "arbitrary plane"},
                                   {DECAL_WRAP_CYLINDRICAL, "Cylindrical", "cylindrical"},
                                   {DECAL_WRAP_SPHERICAL, "Spherical", "spherical"},
                                   {DECAL_WRAP_NORMAL, "Normal", "auto axis"}};
constexpr DECAL_MODETXT kCrop[] = {{DECAL_CROP_SHADER, "Shader", nullptr},
                                   {DECAL_CROP_TILE, "Tile", "wrapped square"}};

// The wrap radius on a grid of 32 significant bits. It is kept only as the distance between the
// two points and read back from them at every regeneration: their rounding would otherwise walk
// it away, and a body moved and moved back, or a command undone, would not give the decal back
// its very points.
double SettledRadius(double r) {
    // frexp gives a mantissa from 0.5 up to 1, so scaling it by 2^32 and rounding leaves 32
    // significant bits at any size. For r = 12 the mantissa is 0.75 and the exponent 4, which
    // makes the grid step 2^-28. A radius already on the grid comes back unchanged, so repeated
    // calls cannot drift.
    int exponent = 0;
    const double mantissa = std::frexp(r, &exponent);
    return std::ldexp(std::nearbyint(std::ldexp(mantissa, 32)), exponent - 32);
}

template <size_t N> const DECAL_MODETXT* Row(const DECAL_MODETXT (&table)[N], unsigned short id) {
    for (const DECAL_MODETXT& r : table)
        if (r.id == id) return &r;
    return nullptr;
}

// Names match without regard to case. 0 means a null or unknown name, and the setters by name rely
// on that, so no row may use 0 as its id.
template <size_t N> unsigned short IdOf(const DECAL_MODETXT (&table)[N], const char* name) {
    if (!name) return 0;
    for (const DECAL_MODETXT& r : table)
        if (strcasecmp(r.name, name) == 0) return r.id;
    return 0;
}

template <size_t N>
const char* NameOf(const DECAL_MODETXT (&table)[N], unsigned short id, char* buf, int size) {
    // Without a usable buffer the answer is the table's own string, which stays valid and must not
    // be freed. With one, the name is cut to fit. An unknown id gives null and leaves the buffer
    // untouched.
    const DECAL_MODETXT* r = Row(table, id);
    if (!r) return nullptr;
    if (!buf || size <= 0) return r->name;
    std::snprintf(buf, size_t(size), "%s", r->name);
    return buf;
}

template <size_t N> short DataOf(const DECAL_MODETXT (&table)[N], int index, DECAL_MODETXT& row) {
    // Callers can list a table by counting index up from 0 until 0 comes back; row is left alone
    // then.
    if (index < 0 || size_t(index) >= N) return 0;
    row = table[index];
    return 1;
}

// A size that is too small becomes 1.0, not the smallest allowed value: 0 and -3 both give 1.0,
// while 0.5 stays 0.5. There is no upper limit.
double Clamp(double size) {
    return size <= kTiny ? 1.0 : size;
}

// Used for curvatures as well as for a radius: a curvature below 1e-8 means a bend of more than
// 1e8 units radius, which is treated as flat.
bool Zero(double v) {
    return std::fabs(v) < 1e-8;
}

// Whether the matrix is other than the identity by its entries (a drag's step carries no type).
bool Moves(const Matrix4& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0 : 0.0)) > 1e-12) return true;
    return false;
}

double Length(const Pt3D& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

Pt3D Scaled(const Pt3D& p, double s) {
    return Pt3D(p.x * s, p.y * s, p.z * s);
}

// A vector of the given length along p (p itself when it has none).
Pt3D WithLength(const Pt3D& p, double len) {
    const double l = Length(p);
    return l > 1e-12 ? Scaled(p, len / l) : p;
}

double Dot(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The point turned by the angle (right-handed about the axis) about the line through base.
Pt3D Turn(const Pt3D& p, const Pt3D& base, const Pt3D& axis, double degrees) {
    // Rodrigues' rotation: the part of v across the axis is turned by cosine and sine, and the
    // part along it is put back by the last term. For v = (1,0,0), axis z and 90 degrees, c is 0
    // and s is 1, so the result is k ^ v = (0,1,0). The axis may have any length, since it is
    // normalized first; passing the zero point as base turns a direction.
    const Pt3D k = WithLength(axis, 1.0);
    const Pt3D v = p - base;
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const Pt3D r = Scaled(v, c) + Scaled(k ^ v, s) + Scaled(k, Dot(k, v) * (1 - c));
    return base + r;
}

// A shader of the class and type; a type the engine's catalogue lacks is made open, so that the
// arguments it is given are kept.
bool Make(kvoShader& s, unsigned classId, const char* type) {
    // classId is an offset from the engine's class base; the callers pass 1 for the logo, 3 for
    // crop and mask, and 5 for the texture space. When neither call gives a handle, s keeps the
    // shader it had.
    void* h = LiShaderCreate(LI_SHADER_CLASS_BASE + classId, type);
    if (!h) h = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + classId, type);
    if (!h) return false;
    s.SetShPtr(h, 1);
    // The wrapper becomes the handle's owner and destroys it with itself, so the handle must not
    // be released elsewhere.
    s.SetDestroyShOnDestruct(1);
    return true;
}

// An argument of an open shader is declared by its first setting.
short Put(kvoShader& s, const char* name, double value) {
    // The wrapper's own setter goes first; when it refuses, the value is handed to the engine
    // directly, which is what declares it on an open shader. The engine answers 0 for success,
    // hence the comparison that turns it into 1. The two overloads below work the same way for
    // text and colour.
    if (s.SetArg(name, value)) return 1;
    if (!s.GetShPtr()) return 0;
    LtValue v;
    v.type = LI_DFLOAT;
    v.df = value;
    return LiShaderSetArg(s.GetShPtr(), name, &v) == 0;
}

short Put(kvoShader& s, const char* name, const char* text) {
    if (s.SetArg(name, text)) return 1;
    if (!s.GetShPtr()) return 0;
    LtValue v;
    v.type = LI_STRING;
    v.str = text;
    return LiShaderSetArg(s.GetShPtr(), name, &v) == 0;
}

short Put(kvoShader& s, const char* name, const RGBFloat& c) {
    if (s.SetArg(name, c)) return 1;
    if (!s.GetShPtr()) return 0;
    LtValue v;
    v.type = LI_COLOR;
    v.f[0] = float(c.red);
    v.f[1] = float(c.green);
    v.f[2] = float(c.blue);
    return LiShaderSetArg(s.GetShPtr(), name, &v) == 0;
}

// Drops the folders, so that records and names shown hold no path of one machine: "a/b/c.png"
// gives "c.png", a plain name stays as it is, and "a/" gives an empty string.
std::string BareName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The undo callback for the data block saved by Undo(UNDO_PTS). The type and exact length are
// checked before the cast and the copy, because the bytes are taken as a DecalData without further
// tests.
short RestoreData(EntData* e, long* data, long length) {
    if (!e || !data || e->m_flags.type != ENT_DECAL || length != long(sizeof(DecalData))) return 0;
    auto* d = static_cast<kvoRenderDecal*>(e);
    // The whole block: undoing a scale gives the size back with the place.
    DecalData saved;
    std::memcpy(static_cast<void*>(&saved), data, sizeof saved);
    // The present block goes back into the undo buffer in exchange for the saved one, so the next
    // call with the same buffer reverses this one.
    const DecalData now = d->Data();
    d->EditData() = saved;
    std::memcpy(data, &now, sizeof now);
    return 1;
}

} // namespace

short DECAL_GetCropModeData(int index, DECAL_MODETXT& row) {
    return DataOf(kCrop, index, row);
}
short DECAL_GetWrapModeData(int index, DECAL_MODETXT& row) {
    return DataOf(kWrap, index, row);
}
short DECAL_GetMaskModeData(int index, DECAL_MODETXT& row) {
    return DataOf(kMask, index, row);
}
short DECAL_GetLogoModeData(int index, DECAL_MODETXT& row) {
    return DataOf(kLogo, index, row);
}
const char* DECAL_CropModeIdToStr(unsigned short id, char* buf, int size) {
    return NameOf(kCrop, id, buf, size);
}
const char* DECAL_WrapModeIdToStr(unsigned short id, char* buf, int size) {
    return NameOf(kWrap, id, buf, size);
}
const char* DECAL_MaskModeIdToStr(unsigned short id, char* buf, int size) {
    return NameOf(kMask, id, buf, size);
}
const char* DECAL_LogoModeIdToStr(unsigned short id, char* buf, int size) {
    return NameOf(kLogo, id, buf, size);
}
unsigned short DECAL_CropModeStrToId(const char* name) {
    return IdOf(kCrop, name);
}
unsigned short DECAL_WrapModeStrToId(const char* name) {
    return IdOf(kWrap, name);
}
unsigned short DECAL_MaskModeStrToId(const char* name) {
    return IdOf(kMask, name);
}
unsigned short DECAL_LogoModeStrToId(const char* name) {
    return IdOf(kLogo, name);
}

// The version stamped on a decal's own record, apart from the drawing's: file version 8 gives 1, 9
// gives 2. Read accepts just these two, so a new number here needs a change there too.
short DECAL_RecordVersion(short fileVersion) {
    return fileVersion < 9 ? 1 : 2;
}

// The first width and height of a new decal, in inches, chosen as a round size in the user's unit:
// case 5 gives 1 / 2.54 = 0.3937 and case 4 the same length as 10 / 25.4. Without preferences, or
// for a unit not listed, it is one inch.
double kvoRenderDecal::_DefWdHt() {
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    double size = 1.0;
    switch (unit) {
    case 2:
    case 3:
        size = 12.0; // a foot
        break;
    case 5:
        size = 1.0 / 2.54; // a centimetre
        break;
    case 8:
        size = 36.0; // a yard
        break;
    case 4:
        size = 10.0 / 25.4; // ten millimetres
        break;
    case 6:
        size = 100.0 / 25.4; // a tenth of a metre
        break;
    default:
        break;
    }
    return Clamp(size);
}

kvoRenderDecal::kvoRenderDecal(const char* specFile) : m_outer("decal"), m_inner("decal") {
    // The defaults come first, so that whatever the decal file leaves out still has a value.
    _InitData();
    if (specFile && *specFile) ReadSpecFile(specFile);
}

void kvoRenderDecal::_InitData() {
    m_data = DecalData();
    m_flags.type = ENT_DECAL;
    m_data.width = m_data.height = _DefWdHt();
    // Forced, because a fresh data block may already name this mode, and the setter would then
    // return without making the texture-space shader.
    SetWrapMode(DECAL_WRAP_PLANAR, 1);
    m_maskFactor = 1.0;
    m_pendingRadius = 0;
}

// EntData starts afresh here rather than being copied, so the links to the body do not come along;
// Copy adds the link itself.
kvoRenderDecal::kvoRenderDecal(const kvoRenderDecal& other)
    : EntData(), m_outer(other.m_outer), m_txSpace(other.m_txSpace), m_crop(other.m_crop),
      m_inner(other.m_inner), m_logo(other.m_logo), m_mask(other.m_mask) {
    // Copying the flags would overwrite this object's own entity id, so it is put aside and
    // restored. The copy also starts unselected.
    const int32_t id = m_flags.entityId;
    m_flags = other.m_flags;
    m_flags.entityId = id;
    m_flags.selected = 0;
    m_maskFactor = other.m_maskFactor;
    m_pendingRadius = other.m_pendingRadius;
    m_data = other.m_data;
    if (other.m_pts) AssignPts(other.m_pts, other.NumDefPts);
}

// Takes over place, settings and shaders but not the flags, so the entity assigned to keeps its
// own id and selection state.
kvoRenderDecal& kvoRenderDecal::operator=(const kvoRenderDecal& other) {
    if (this == &other) return *this;
    m_data = other.m_data;
    m_pendingRadius = other.m_pendingRadius;
    m_txSpace = other.m_txSpace;
    m_crop = other.m_crop;
    m_logo = other.m_logo;
    m_mask = other.m_mask;
    // A source without points must clear the points here as well; otherwise the decal would show
    // the new settings at its old place.
    if (other.m_pts)
        AssignPts(other.m_pts, other.NumDefPts);
    else
        AssignPts(nullptr, 0);
    return *this;
}

kvoRenderDecal::~kvoRenderDecal() = default;

Pt3D kvoRenderDecal::GetLocation() const {
    return DataIsValid() ? m_pts[0] : Pt3D(0, 0, 0);
}
Pt3D kvoRenderDecal::GetWrapCenter() const {
    return DataIsValid() ? m_pts[1] : Pt3D(0, 0, -1);
}
double kvoRenderDecal::GetWrapRadius() const {
    return DataIsValid() ? Length(m_pts[0] - m_pts[1]) : 1.0;
}
// The normal is not stored: it is the direction from the wrap centre out to the place, so moving
// one point without the other changes it.
Pt3D kvoRenderDecal::Normal() const {
    if (!DataIsValid()) return Pt3D(0, 0, 1);
    return WithLength(m_pts[0] - m_pts[1], 1.0);
}

// False means the points were not changed, even when the radius was put aside for later.
bool kvoRenderDecal::SetWrapRadius(double r) {
    if (!DataIsValid() || r <= kTiny) {
        // Kept for the first placement of a decal that has no points yet.
        if (!DataIsValid() && r > kTiny) m_pendingRadius = r;
        return false;
    }
    // The place stays and the centre slides along the normal: place (0,0,0), normal (0,0,1) and r
    // = 5 put it at (0,0,-5). The shaders and the outline still show the old radius until the next
    // regeneration.
    m_pts[1] = m_pts[0] - Scaled(Normal(), r);
    return true;
}

void kvoRenderDecal::SetWidth(double w) {
    m_data.width = Clamp(w);
}
void kvoRenderDecal::SetHeight(double h) {
    m_data.height = Clamp(h);
}

bool kvoRenderDecal::SetCropMode(unsigned short id, short force) {
    const DECAL_MODETXT* r = Row(kCrop, id);
    if (!r) return false;
    // Choosing the present mode again changes nothing, so the arguments already set on its shader
    // survive. force makes a new shader all the same, losing them, which Read needs before it
    // fills one from a file.
    if (id == m_data.cropMode && !force) return true;
    m_data.cropMode = id;
    return !r->shaderClass || Make(m_crop, 3, r->shaderClass);
}

// Works like SetCropMode. A new texture-space shader knows neither origin nor scales, so a change
// of mode must be followed by _SetShaderData, as Regen does.
bool kvoRenderDecal::SetWrapMode(unsigned short id, short force) {
    const DECAL_MODETXT* r = Row(kWrap, id);
    if (!r) return false;
    if (id == m_data.wrapMode && !force) return true;
    m_data.wrapMode = id;
    return !r->shaderClass || Make(m_txSpace, 5, r->shaderClass);
}

bool kvoRenderDecal::SetMaskMode(unsigned short id, short force) {
    const DECAL_MODETXT* r = Row(kMask, id);
    if (!r) return false;
    if (id == m_data.maskMode && !force) return true;
    m_data.maskMode = id;
    return !r->shaderClass || Make(m_mask, 3, r->shaderClass);
}

bool kvoRenderDecal::SetLogoMode(unsigned short id, short force) {
    const DECAL_MODETXT* r = Row(kLogo, id);
    if (!r) return false;
    if (id == m_data.logoMode && !force) return true;
    m_data.logoMode = id;
    return !r->shaderClass || Make(m_logo, 1, r->shaderClass);
}

// Returns the id found even when its shader could not be made; 0 means an unknown name, and the
// mode stays as it was. The three overloads below do the same.
unsigned short kvoRenderDecal::SetCropMode(const char* name) {
    const unsigned short id = DECAL_CropModeStrToId(name);
    if (id) SetCropMode(id, 0);
    return id;
}
unsigned short kvoRenderDecal::SetWrapMode(const char* name) {
    const unsigned short id = DECAL_WrapModeStrToId(name);
    if (id) SetWrapMode(id, 0);
    return id;
}
unsigned short kvoRenderDecal::SetMaskMode(const char* name) {
    const unsigned short id = DECAL_MaskModeStrToId(name);
    if (id) SetMaskMode(id, 0);
    return id;
}
unsigned short kvoRenderDecal::SetLogoMode(const char* name) {
    const unsigned short id = DECAL_LogoModeStrToId(name);
    if (id) SetLogoMode(id, 0);
    return id;
}

// The mode comes first, since it makes the shader that takes the two values. The chain stops at
// the first step that fails and then gives 0.
short kvoRenderDecal::SetCropAsTile(double sFuzz, double tFuzz) {
    return SetCropMode(DECAL_CROP_TILE, 0) && Put(m_crop, "s fuzz", sFuzz) &&
           Put(m_crop, "t fuzz", tFuzz);
}

// An empty type is refused before the mode is touched. The shader mode has no type in its table,
// so SetCropMode just records it and Make supplies the shader. The wrap, mask and logo versions
// below follow the same steps.
short kvoRenderDecal::SetCropAsShader(const char* type) {
    if (!type || !*type) return 0;
    return SetCropMode(DECAL_CROP_SHADER, 0) && Make(m_crop, 3, type);
}
short kvoRenderDecal::SetWrapAsShader(const char* type) {
    if (!type || !*type) return 0;
    return SetWrapMode(DECAL_WRAP_SHADER, 0) && Make(m_txSpace, 5, type);
}
short kvoRenderDecal::SetMaskAsShader(const char* type) {
    if (!type || !*type) return 0;
    return SetMaskMode(DECAL_MASK_SHADER, 0) && Make(m_mask, 3, type);
}
short kvoRenderDecal::SetLogoAsShader(const char* type) {
    if (!type || !*type) return 0;
    return SetLogoMode(DECAL_LOGO_SHADER, 0) && Make(m_logo, 1, type);
}

// When the mask is a stencil already, its shader is kept and just the file name is replaced.
short kvoRenderDecal::SetMaskAsStencil(const char* file) {
    if (!SetMaskMode(DECAL_MASK_STENCIL, 0)) return 0;
    return Put(m_mask, "file name", _FixTextureFileName(file).c_str());
}

short kvoRenderDecal::SetLogoAsImage(const char* file) {
    if (!SetLogoMode(DECAL_LOGO_IMAGE, 0)) return 0;
    return Put(m_logo, "file name", _FixTextureFileName(file).c_str());
}

short kvoRenderDecal::SetMaskAsFactor(double f) {
    // Remembered before the shader is tried, so GetMaskFactor can still answer with it when the
    // shader lacks the colour.
    m_maskFactor = f;
    if (!SetMaskMode(DECAL_MASK_FACTOR, 0)) return 0;
    RGBFloat c;
    // The plain mask takes a colour, so the factor goes into all three channels: 0.25 becomes the
    // grey (0.25, 0.25, 0.25). GetMaskFactor reads it back from red.
    c.red = c.green = c.blue = f;
    return Put(m_mask, "colour", c);
}

short kvoRenderDecal::SetLogoAsColor(RGB8 c) {
    // The mode must be set before Color(c), which writes the colour into whatever logo shader is
    // there at that moment.
    const bool r = SetLogoMode(DECAL_LOGO_COLOR, 0);
    // A colour logo is the decal's own colour: its record keeps no other, so the entity takes it
    // (and the logo the colour the entity ends with).
    Color(c);
    return r ? 1 : 0;
}

double kvoRenderDecal::GetMaskFactor() const {
    RGBFloat c;
    if (m_data.maskMode == DECAL_MASK_FACTOR && m_mask.GetArg("colour", c)) return c.red;
    return m_maskFactor;
}

short kvoRenderDecal::SetMaskAsText(const char* text, const char*) {
    // The mode is refused before the text would be stored.
    if (!SetMaskMode(DECAL_MASK_TEXT, 0)) return 0;
    std::snprintf(m_data.maskText, sizeof m_data.maskText, "%s", text ? text : "");
    return 1;
}

const char* kvoRenderDecal::GetMaskText(char* buf, int size) const {
    const char* text = m_data.maskMode == DECAL_MASK_TEXT ? m_data.maskText : "";
    if (!buf || size <= 0) return text;
    std::snprintf(buf, size_t(size), "%s", text);
    return buf;
}

std::string kvoRenderDecal::GetMaskStencil() const {
    char name[256] = "";
    if (m_data.maskMode != DECAL_MASK_STENCIL || !m_mask.GetArg("file name", name, sizeof name))
        return "";
    return BareName(name);
}

std::string kvoRenderDecal::GetLogoImage() const {
    char name[256] = "";
    if (m_data.logoMode != DECAL_LOGO_IMAGE || !m_logo.GetArg("file name", name, sizeof name))
        return "";
    return BareName(name);
}

RGB8 kvoRenderDecal::GetLogoAsColor() const {
    RGB8 c;
    m_logo.GetArg("colour", c);
    return c;
}

void kvoRenderDecal::Color(RGB8 const& c) {
    EntData::Color(c);
    // SetArg and not Put: Put would go on to offer the colour to the engine after a refusal and
    // could declare it on an open shader that has none. The colour is read back from the entity,
    // so both hold the same value.
    m_logo.SetArg("colour", EntData::Color());
}

void kvoRenderDecal::Color(short r, short g, short b) {
    EntData::Color(r, g, b);
    m_logo.SetArg("colour", EntData::Color());
}

// The picture's right and up directions on the face: the standard axes of the normal, turned about
// it by the decal's rotation. Shader placement and outline both take them from here, which keeps
// the drawn frame on the rendered picture. False, when the normal gives no axes, leaves nothing to
// place by.
bool kvoRenderDecal::_CalcXYAxis(Pt3D normal, Pt3D& right, Pt3D& up) const {
    if (!GEOMU_AxisFromNormal(normal, &right, &up)) return false;
    // The cylinder's axis is up, and the 90 degrees taken off lay it along the standard right
    // direction at rotation 0. A rotation of 90 makes the two turns cancel, and the standard axes
    // are used as they are.
    const double turn =
        m_data.wrapMode == DECAL_WRAP_CYLINDRICAL ? m_data.rotation - 90.0 : m_data.rotation;
    const Pt3D o(0, 0, 0);
    right = Turn(right, o, normal, turn);
    up = Turn(up, o, normal, turn);
    return true;
}

// Turns place, centre and size into what the shaders need: the corner of the picture where mapping
// starts, the up direction, the scales and the crop limits. It reads the normal from the stored
// points, so these must be assigned first. If no axes can be found, the values set here at the
// start are passed on.
short kvoRenderDecal::_SetShaderData(Pt3D origin, Pt3D centre) {
    Pt3D right(0, 0, 0), up(0, 1, 0);
    const Pt3D n = Normal();
    double upScale = m_data.height, rightScale = m_data.width, tMin = 0, tMax = 1;
    if (_CalcXYAxis(n, right, up)) {
        const double r = Length(origin - centre);
        // P is the circumference of the wrap, and a is half the angle the width covers, in
        // degrees: with P = 360 and a width of 90, a is 45. A radius of 0 would divide by zero
        // below, so it takes the flat branch.
        const double P = 2 * kPi * r;
        const double a = P > 0 ? 180.0 * m_data.width / P : 0;
        if (m_data.wrapMode == DECAL_WRAP_CYLINDRICAL && P > 0) {
            // From the middle of the picture back by half its angle, then up by half its height,
            // which is the starting corner. The right scale is the share of the full turn: 90 /
            // 360 = 0.25.
            origin = Turn(origin, centre, up, -a);
            origin = origin + Scaled(up, m_data.height / 2);
            rightScale = m_data.width / P;
        } else if (m_data.wrapMode == DECAL_WRAP_SPHERICAL && P > 0) {
            // Up is measured against the half circle from pole to pole, P / 2, and right against
            // the full one. The picture lies in one whole tile of t, chosen by the floor below,
            // and b turns the origin so that this tile is centred on the place.
            upScale = 2 * m_data.height / P;
            rightScale = m_data.width / P;
            const double k = -1.0 / upScale;
            tMin = std::floor(k * 0.5);
            tMax = tMin + 1;
            // With P = 40 and height 5, upScale is 0.25, k is -4, tMin is -2 and tMax -1. The
            // bracket is then -0.75 + 1 = 0.25, and b is -22.5 degrees, half the 45 degrees the
            // height covers.
            const double b = -(((0.5 + tMin) * -2 / k) + 1) * 90.0;
            // The order matters: the first turn tilts origin and up about right, and the second
            // swings about the up so tilted. Exchanging them would turn about the wrong axis.
            origin = Turn(origin, centre, right, b);
            up = Turn(up, Pt3D(0, 0, 0), right, b);
            origin = Turn(origin, centre, up, -a);
            right = Turn(right, Pt3D(0, 0, 0), up, -a);
        } else {
            // On a flat picture the corner is half a width to the left and half a height up. The
            // centre moves by the same step, so the direction of projection stays the normal.
            const Pt3D shift = Scaled(up, m_data.height / 2) - Scaled(right, m_data.width / 2);
            origin = origin + shift;
            centre = centre + shift;
        }
    }
    m_txSpace.SetUpVector(up);
    m_txSpace.SetOrigin(origin);
    m_txSpace.SetCenter(centre);
    m_txSpace.SetUpScale(upScale);
    m_txSpace.SetRightScale(rightScale);
    // The crop lets through just one copy of the picture: s runs from 0 to 1 in each mode, while t
    // follows the tile chosen for a sphere. These limits have to be set again whenever the crop
    // shader has been made anew.
    Put(m_crop, "t min", tMin);
    Put(m_crop, "t max", tMax);
    Put(m_crop, "s min", 0.0);
    return Put(m_crop, "s max", 1.0);
}

namespace {

// The diagonal of the drawing's extents. They are gathered when a drawing is read and whenever
// a whole-drawing extents query runs; an entity's box changed since (a new drawing's bodies, or
// another drawing made current) leaves them invalid, and they are gathered again here.
double DrawingDiagonal() {
    Pt3D lo, hi;
    ENTLIST_DrawingExtents(&lo, &hi);
    return Length(hi - lo);
}

// Brings the decal's parents that are due for regeneration up to date, so that it is placed on
// its body as the body now is. Only due ones: a body that is not due is read as it stands (one
// kept as its facets alone has nothing to be rebuilt from). A failure ends the regeneration run.
bool ParentsUpToDate(EntData* decal) {
    EntData* parent = nullptr;
    bool due = false;
    // Parents are counted from 1 until the link lookup gives none. The first one due ends the
    // search, because the update below is asked for the decal as a whole and not for one parent.
    for (long n = 1; !due && LINK_GetPLink(decal->m_links, LINK_ALL, n, &parent); ++n)
        due = parent && !parent->m_flags.deleted && parent->m_flags.regenDue;
    if (!due || LINK_RegenUpdateParents(decal)) return true;
    globals->m_regenState = 0;
    return false;
}

} // namespace

short kvoRenderDecal::Regen(Pt3D point, Pt3D normal, double c1, double c2, double radius) {
    // c1 and c2 are the two main curvatures of the surface at the point, 0 for flat. A return of 0
    // means the decal was not placed.
    if (!globals || !ParentsUpToDate(this)) return 0;
    // The first placement takes the radius asked for before the decal had points (its decal
    // file's), not the stand-in a decal without points answers.
    if (m_pendingRadius > kTiny && (radius <= kTiny || !DataIsValid())) radius = m_pendingRadius;
    m_pendingRadius = 0;
    // With automatic wrapping off and a radius given, mode and radius are used as they come. A
    // radius of 0 leads to the choice below even when automatic wrapping is off.
    if (m_data.autoWrap || Zero(radius)) {
        unsigned short mode = DECAL_WRAP_PLANAR;
        // Flat both ways: the picture is laid on a plane. The radius then just sets how far behind
        // the face the centre lies, so one that was given is kept, and otherwise the larger side
        // serves.
        if (Zero(c1) && Zero(c2)) {
            if (Zero(radius)) radius = std::max(m_data.height, m_data.width);
        } else if (Zero(c1) != Zero(c2)) {
            // Curved one way: a cylinder whose radius is the inverse of the one curvature.
            // Curvatures 0 and -0.25 give 4; the sign, which tells hollow from bulging, is
            // dropped.
            radius = std::fabs(1.0 / (Zero(c1) ? c2 : c1));
            mode = DECAL_WRAP_CYLINDRICAL;
        } else {
            const double r1 = std::fabs(1 / c1), r2 = std::fabs(1 / c2);
            // Radii of 2 and 30 differ 15 times, so the surface is taken as a cylinder of radius
            // 30. Radii of 4 and 6 are close enough for a sphere of their mean, 5, unless that
            // exceeds the drawing's diagonal, where the bend is too slight to matter and a plane
            // is used.
            if (std::max(r1, r2) / std::min(r1, r2) > 10) {
                radius = std::max(r1, r2);
                mode = DECAL_WRAP_CYLINDRICAL;
            } else {
                radius = (r1 + r2) * 0.5;
                const double diagonal = DrawingDiagonal();
                mode = radius > diagonal ? DECAL_WRAP_PLANAR : DECAL_WRAP_SPHERICAL;
            }
        }
        // Not forced, so an unchanged mode keeps its shader. It must come before _SetShaderData,
        // which branches on the mode and fills the shader made here.
        SetWrapMode(mode, 0);
    }
    const double r = SettledRadius(radius > kTiny ? radius : 1.0);
    // The centre lies behind the face, against the normal: point (0,0,2), normal (0,0,1) and r = 3
    // give (0,0,-1). The length of the normal passed in does not matter.
    Pt3D pts[2] = {point, point - WithLength(normal, r)};
    if (!AssignPts(pts, 2)) return 0;
    // All of these steps work from the points just assigned, so they have to follow AssignPts.
    CalcDisplayPts(0, 0);
    CalcExtents(17);
    _SetShaderData(pts[0], pts[1]);
    ENTSNAP_UpdateEntity(this);
    // Cleared last, so a decal that could not be placed keeps its mark.
    LINK_SetDueMark(this, 0);
    return 1;
}

// The body whose face the decal is placed on. The link may lead to a solid that has since become
// part of a later one, so the solid's history is followed to the body standing for it; without
// such a body the linked parent itself is used. Null means there is no parent link.
EntData* kvoRenderDecal::_GetDisplayParent() const {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(m_links, LINK_RENDER_DECAL, 1, &parent) || !parent) return nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(parent)) {
        if (parent->m_flags.type == ENT_SOLID) {
            SolidClass* c = SOLIDU_GetHistoryContainer(s, 0);
            return c ? c : parent;
        }
        SolidClass* last = SOLIDU_GetLastHistory(s, 0, 1, 0);
        return last ? last : parent;
    }
    return parent;
}

// Puts the decal back on its face from the stored face id and surface parameters, after the body
// or the decal has changed. 0 tells the caller that nothing was placed, and Modify then refreshes
// the outline from the points instead.
short kvoRenderDecal::Regen() {
    if (!globals || !ParentsUpToDate(this)) return 0;
    EntData* parent = _GetDisplayParent();
    // Without its body, or when the face gives no point, the decal keeps its placement.
    if (!parent || m_data.faceId < 0 || !DataIsValid()) return 0;
    Pt3D point(0, 0, 0), normal(0, 0, 1);
    if (!GEI_SolidPtNorm(parent, m_data.faceId, m_data.u, m_data.v, &point, &normal)) return 0;
    // Radius and old direction exist just as the distance and line between the two points, so they
    // are read before the long Regen replaces them. Without lockNormal the decal keeps that
    // direction and ignores the face's normal.
    const double radius = GetWrapRadius();
    if (!m_data.lockNormal) normal = Normal();
    double c1 = 0, c2 = 0;
    // The curvatures matter just for automatic wrapping; otherwise both stay 0, and the radius
    // read above keeps the chosen mode.
    if (m_data.autoWrap) GEI_CurvatureAtUV(parent, m_data.faceId, m_data.u, m_data.v, &c1, &c2);
    // Following a body the transform command turned, the picture turns with it; a decal that
    // was itself in the transformed selection has turned already.
    if (DECAL_runningTransform && !m_flags.selected) {
        const Matrix4 m = DECAL_runningTransform();
        if (m.Type() != MAT_TYPE_IDENTITY) {
            // Saved before ApplyRotation changes the rotation, so that undoing the body's turn
            // gives the picture's old angle back.
            Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            ApplyRotation(m);
        }
    }
    return Regen(point, normal, c1, c2, radius);
}

// The outline as a list of point pairs, each pair one straight segment. Curved sides are drawn as
// five chords. The shader and normal modes have no outline of their own: the list stays empty and
// the answer is still true.
bool kvoRenderDecal::_CalcWrapPts(std::vector<Pt3D>& out) const {
    out.clear();
    Pt3D right, up;
    if (!DataIsValid() || !_CalcXYAxis(Normal(), right, up)) return false;
    const Pt3D loc = GetLocation(), centre = GetWrapCenter();
    const double r = GetWrapRadius();
    // Half the angle the width covers, as in _SetShaderData. The two vectors below likewise become
    // half the picture's width and height, which the cases rely on.
    const double a = 180.0 * m_data.width / (2 * kPi * r);
    right = WithLength(right, m_data.width / 2);
    up = WithLength(up, m_data.height / 2);
    auto seg = [&](const Pt3D& p, const Pt3D& q) {
        out.push_back(p);
        out.push_back(q);
    };
    switch (m_data.wrapMode) {
    case DECAL_WRAP_PLANAR: {
        const Pt3D tl = loc - right + up, tr = loc + right + up;
        const Pt3D br = loc + right - up, bl = loc - right - up;
        seg(tl, tr);
        seg(tr, br);
        seg(br, bl);
        seg(bl, tl);
        return true;
    }
    case DECAL_WRAP_CYLINDRICAL: {
        // The top edge starts at -a and takes five steps of 2a / 5: for a = 45 they are 18 degrees
        // each and end at +45. The lower edge is the same arc moved down by the full height, and
        // two straight lines close the sides.
        std::vector<Pt3D> top{Turn(loc, centre, up, -a) + up};
        const Pt3D full = WithLength(up, m_data.height);
        for (int i = 0; i < 5; ++i)
            top.push_back(Turn(top.back(), centre, up, 2 * a / 5));
        for (int i = 0; i < 5; ++i)
            seg(top[i], top[i + 1]);
        for (int i = 0; i < 5; ++i)
            seg(top[i] - full, top[i + 1] - full);
        seg(top.front(), top.front() - full);
        seg(top.back(), top.back() - full);
        return true;
    }
    case DECAL_WRAP_SPHERICAL: {
        // b is the middle of the left side, and f is the right direction carried round to it, the
        // axis for moving up and down that side.
        const Pt3D b = Turn(loc, centre, up, -a);
        const Pt3D f = Turn(right, Pt3D(0, 0, 0), up, -a);
        // Half the angle the height covers, in degrees, which turns b to the two ends of its side.
        // Their difference d runs along up, so adding it to the first arc gives the opposite arc
        // at the same distance from the middle.
        const double h = 180.0 * m_data.height / (2 * kPi * r);
        const Pt3D g = Turn(b, centre, f, -h);
        const Pt3D d = Turn(b, centre, f, h) - g;
        // The axis of the top arc: along up through b's foot on the line (centre, centre + up).
        const Pt3D u1 = WithLength(up, 1.0);
        const Pt3D foot = centre + Scaled(u1, Dot(b - centre, u1));
        std::vector<Pt3D> arc{g};
        for (int i = 0; i < 5; ++i)
            arc.push_back(Turn(arc.back(), foot, up, 2 * a / 5));
        for (int i = 0; i < 5; ++i)
            seg(arc[i], arc[i + 1]);
        for (int i = 0; i < 5; ++i)
            seg(arc[i] + d, arc[i + 1] + d);
        Pt3D p = g;
        for (int i = 0; i < 5; ++i) {
            const Pt3D q = Turn(p, centre, f, 2 * h / 5);
            seg(p, q);
            p = q;
        }
        // The other side needs its own axis: right turned by +a, where f was turned by -a. Both
        // sides then rise in five steps of 2h / 5 from the ends of the first arc.
        const Pt3D rightAxis = Turn(right, Pt3D(0, 0, 0), up, a);
        p = arc.back();
        for (int i = 0; i < 5; ++i) {
            const Pt3D q = Turn(p, centre, rightAxis, 2 * h / 5);
            seg(p, q);
            p = q;
        }
        return true;
    }
    default:
        return true;
    }
}

bool kvoRenderDecal::_CalcDrawPts(std::vector<Pt3D>& out, double size) const {
    out.clear();
    Pt3D right, up;
    if (!DataIsValid() || !_CalcXYAxis(Normal(), right, up)) return false;
    if (size <= 0) size = std::max(m_data.height, m_data.width);
    // Its answer is not needed, as the same conditions were tested above. Three lines from the
    // place follow, along the normal, right and up, each as long as size or, when that is not
    // above 0, the larger side. A planar decal thus has 8 + 6 = 14 points.
    _CalcWrapPts(out);
    const Pt3D loc = GetLocation();
    for (const Pt3D& axis : {Normal(), right, up}) {
        out.push_back(loc);
        out.push_back(loc + WithLength(axis, size));
    }
    return true;
}

void kvoRenderDecal::CalcDisplayPts(short, double) {
    std::vector<Pt3D> pts;
    // When no points can be worked out, the display points stay as they were.
    if (!_CalcDrawPts(pts, 0) || pts.empty()) return;
    AssignDPts(pts.data(), 2, long(pts.size()));
}

// The field order is the record's format, and Read takes the fields in the same order. Shader
// modes store the whole shader; the others store just the values from which the setters can make
// it again. The two points are not part of it.
short kvoRenderDecal::Write(long file, char mode, short fileVersion) const {
    FILEIO_write_short(file, mode, DECAL_RecordVersion(fileVersion));
    FILEIO_write_long(file, mode, m_data.faceId);
    FILEIO_write_double(file, mode, m_data.u);
    FILEIO_write_double(file, mode, m_data.v);
    FILEIO_write_char(file, mode, m_data.lockNormal ? 1 : 0);
    FILEIO_write_char(file, mode, m_data.autoWrap ? 1 : 0);
    FILEIO_write_double(file, mode, m_data.rotation);
    FILEIO_write_double(file, mode, m_data.width);
    FILEIO_write_double(file, mode, m_data.height);
    // The shader's Write is called through a non-const object, although this method itself is
    // const.
    auto* self = const_cast<kvoRenderDecal*>(this);
    FILEIO_write_short(file, mode, short(m_data.cropMode));
    if (m_data.cropMode == DECAL_CROP_SHADER) {
        self->m_crop.Write(file, mode);
    } else if (m_data.cropMode == DECAL_CROP_TILE) {
        double s = 0, t = 0;
        m_crop.GetArg("s fuzz", s);
        m_crop.GetArg("t fuzz", t);
        FILEIO_write_double(file, mode, s);
        FILEIO_write_double(file, mode, t);
    }
    FILEIO_write_short(file, mode, short(m_data.wrapMode));
    if (m_data.wrapMode == DECAL_WRAP_SHADER) self->m_txSpace.Write(file, mode);
    FILEIO_write_short(file, mode, short(m_data.maskMode));
    if (m_data.maskMode == DECAL_MASK_SHADER)
        self->m_mask.Write(file, mode);
    else if (m_data.maskMode == DECAL_MASK_TEXT)
        FILEIO_write_nstring(file, mode, m_data.maskText);
    else if (m_data.maskMode == DECAL_MASK_STENCIL)
        FILEIO_write_nstring(file, mode, GetMaskStencil().c_str());
    else if (m_data.maskMode == DECAL_MASK_FACTOR)
        FILEIO_write_double(file, mode, GetMaskFactor());
    FILEIO_write_short(file, mode, short(m_data.logoMode));
    if (m_data.logoMode == DECAL_LOGO_SHADER)
        self->m_logo.Write(file, mode);
    else if (m_data.logoMode == DECAL_LOGO_IMAGE)
        FILEIO_write_nstring(file, mode, GetLogoImage().c_str());
    // 101 is the good status here, as in Read and the shaders' own Read; 100 is the failure.
    return 101;
}

// Fills the decal from a record in the order Write used, checking for a read failure after each
// group so that no mode is taken from missing bytes. On 100 the decal may be partly filled, so the
// caller must not keep it.
short kvoRenderDecal::Read(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return 100;
    if (version < 1 || version > 2) {
        MSGLOG_AddErrorMsg("AAA", kSource, __LINE__);
        return 100;
    }
    m_data.faceId = FILEIO_read_long(file, mode);
    m_data.u = FILEIO_read_double(file, mode);
    m_data.v = FILEIO_read_double(file, mode);
    m_data.lockNormal = FILEIO_read_char(file, mode) != 0;
    m_data.autoWrap = FILEIO_read_char(file, mode) != 0;
    m_data.rotation = FILEIO_read_double(file, mode);
    // Through the setters, so a stored size of 0 becomes 1.0 and later divisions by the size hold.
    SetWidth(FILEIO_read_double(file, mode));
    SetHeight(FILEIO_read_double(file, mode));
    if (fileio_ReadFailed()) return 100;
    const auto crop = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    if (crop == DECAL_CROP_SHADER) {
        // Forced, so that a shader stored earlier under the same mode does not stop the setter.
        SetCropMode(crop, 1);
        if (m_crop.Read(file, mode) != 101) return 100;
    } else if (crop == DECAL_CROP_TILE) {
        // Two declarators in turn, not two calls inside the argument list: C++ leaves the order of
        // arguments open, and the values could be read the wrong way round.
        const double s = FILEIO_read_double(file, mode), t = FILEIO_read_double(file, mode);
        SetCropAsTile(s, t);
    } else if (crop != 0) {
        return 100; // a mode this reader cannot keep: the record stays as it is
    } else {
        m_data.cropMode = 0;
    }
    // 0 leaves the wrap mode the decal already has, unlike the crop's 0, which is stored. The
    // range test counts on the wrap ids from planar to normal being consecutive.
    const auto wrap = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    if (wrap == DECAL_WRAP_SHADER) {
        SetWrapMode(wrap, 1);
        if (m_txSpace.Read(file, mode) != 101) return 100;
    } else if (wrap >= DECAL_WRAP_PLANAR && wrap <= DECAL_WRAP_NORMAL) {
        SetWrapMode(wrap, 1);
    } else if (wrap != 0) {
        return 100;
    }
    if (fileio_ReadFailed()) return 100;
    const auto mask = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    char text[257] = "";
    if (mask == DECAL_MASK_SHADER) {
        SetMaskMode(mask, 1);
        if (m_mask.Read(file, mode) != 101) return 100;
    } else if (mask == DECAL_MASK_TEXT) {
        // A text mask has no row of its own and could not be written back: the record is kept
        // as it stands.
        return 100;
    } else if (mask == DECAL_MASK_STENCIL) {
        FILEIO_read_nstring(file, mode, text, sizeof text);
        // The text is used only after a good read, so a broken record does not set a false file
        // name.
        if (!fileio_ReadFailed()) {
            const std::string bare = BareName(text);
            if (!bare.empty()) CheckTextureFileExist(bare.c_str(), kTexturesFolder);
            SetMaskAsStencil(bare.c_str());
        }
    } else if (mask == DECAL_MASK_FACTOR) {
        const double f = FILEIO_read_double(file, mode);
        if (!fileio_ReadFailed()) SetMaskAsFactor(f);
    } else if (mask != 0) {
        return 100;
    }
    if (fileio_ReadFailed()) return 100;
    const auto logo = static_cast<unsigned short>(FILEIO_read_short(file, mode));
    if (logo == DECAL_LOGO_SHADER) {
        SetLogoMode(logo, 1);
        if (m_logo.Read(file, mode) != 101) return 100;
    } else if (logo == DECAL_LOGO_IMAGE) {
        FILEIO_read_nstring(file, mode, text, sizeof text);
        if (!fileio_ReadFailed()) {
            const std::string bare = BareName(text);
            if (!bare.empty()) CheckTextureFileExist(bare.c_str(), kTexturesFolder);
            SetLogoAsImage(bare.c_str());
        }
    } else if (logo == DECAL_LOGO_COLOR) {
        SetLogoAsColor();
    } else if (logo == 1004) {
        SetLogoMode(DECAL_LOGO_IMAGE, 1);
        // The string is taken from the file to bring the position to the end of the record, which
        // ReadOther compares to the byte.
        FILEIO_read_nstring(file, mode, text, sizeof text);
    } else if (logo != 0) {
        return 100;
    }
    if (fileio_ReadFailed()) return 100;
    // The wrap and crop shaders may have been made anew above and then carry no placement. A decal
    // without points gets it at its first regeneration.
    if (DataIsValid()) _SetShaderData(GetLocation(), GetWrapCenter());
    return 101;
}

short kvoRenderDecal::WriteOther(long file, char mode, short flavour) {
    if (!file) return ENT_READ_FAILED;
    // The start is remembered because the record's size is known just after Write; ReadOther uses
    // that size to find the end.
    const long at = FILEIO_GetDataPos(file, mode);
    Write(file, mode, flavour);
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short kvoRenderDecal::ReadOther(long file, char mode) {
    long end = -1;
    if (mode == 4) return ENT_READ_DROP;
    // A failure left over from an earlier record would otherwise be blamed on this one. end stays
    // -1 when the record's length is not known, and the comparison to the byte is then skipped.
    fileio_ClearReadFailure();
    if (!FILEIO_ReadRecordEnd(file, mode, &end)) return ENT_READ_FAILED;
    // A record not read whole, to the byte, is declined: the reader keeps it as it stands.
    if (Read(file, mode) != 101 || fileio_ReadFailed() || (end >= 0 && FILEIO_Tell(file) != end)) {
        fileio_ClearReadFailure();
        // Moving to the end of the declined record lets the next one be read from its proper
        // start.
        if (end >= 0) FILEIO_Seek(file, mode, end);
        return ENT_READ_DROP;
    }
    return ENT_READ_KEEP;
}

void kvoRenderDecal::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, kSource, 2154)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
        // A move can change face, surface parameters and size along with the points, so the data
        // block is saved with them. The length given here is the one RestoreData tests for.
        undo->SaveMiscData(this, reinterpret_cast<long*>(&m_data), long(sizeof m_data), RestoreData,
                           nullptr, true);
        undo->SavePts(this);
        break;
    case UNDO_MISC_DATA:
        // Settings reach into the shaders, which the data block does not hold, so the whole decal
        // is saved.
        WholeCopyUndo<kvoRenderDecal, ENT_DECAL, true>::Save(this);
        break;
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// The body a copy is linked to. It follows the history like _GetDisplayParent but asks for a
// solid's container with another argument, so the two may give different bodies.
EntData* kvoRenderDecal::_GetContainerParent() const {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(m_links, LINK_RENDER_DECAL, 1, &parent) || !parent) return nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(parent)) {
        SolidClass* c = parent->m_flags.type == ENT_SOLID ? SOLIDU_GetHistoryContainer(s, 1)
                                                          : SOLIDU_GetLastHistory(s, 0, 1, 0);
        return c ? c : parent;
    }
    return parent;
}

// Adds to the rotation what the turn does to the picture about its own normal. The axes are
// rebuilt from the normal at each regeneration, so without this the picture would fall back to the
// standard direction. It compares the old place with the turned one and so must run before the
// points are moved. Matrices without a rotation are ignored.
void kvoRenderDecal::ApplyRotation(const Matrix4& m) {
    if (!(m.Type() & MAT_TYPE_ROTATE) || !DataIsValid()) return;
    const Pt3D loc = GetLocation();
    const Pt3D D = loc * m;
    const Pt3D E = WithLength(D - GetWrapCenter() * m, 1.0);
    Pt3D F, G, unused;
    if (!GEOMU_AxisFromNormal(Normal(), &F, &unused) || !GEOMU_AxisFromNormal(E, &G, &unused))
        return;
    // K is where the old right axis really goes under m, and G is the right axis the new normal
    // would be given. The angle between them is what the rotation has to make up.
    const Pt3D K = (loc + F) * m - D;
    auto angle = [](const Pt3D& a, const Pt3D& b) {
        const double la = Length(a), lb = Length(b);
        if (la < 1e-12 || lb < 1e-12) return 0.0;
        // Rounding can push the cosine just past 1, where acos gives no number, so it is limited
        // first.
        return std::acos(std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0)) * 180.0 / kPi;
    };
    const double alpha = angle(G, K);
    const Pt3D X = G ^ K;
    const double beta = angle(X, E);
    // G ^ K points along the new normal for a turn one way and against it for the other. Turning
    // by 30 degrees about the normal gives alpha 30 and beta 0, so 30 is added; turning back gives
    // beta 180, and 30 is taken off.
    m_data.rotation += beta <= 90.0 ? alpha : -alpha;
}

short kvoRenderDecal::Modify(short mode, Matrix4 m, Pt3D* pt) {
    // Mode 1 moves just the picked points, the others the whole decal. With nothing picked, or no
    // points to pick, the whole is meant.
    if (m_numSelectPIds <= 0 || !DataIsValid()) mode = 2;
    const bool scaling = m.Type() == MAT_TYPE_SCALE;
    // A point picked, or the inside of the outline, which picks the location (part 0).
    auto pickedPoint = [this](int32_t i) {
        const short kind = SelectPIds()[i].kind;
        return kind == ENT_PID_POINT || kind == kInsidePick;
    };
    bool locationSelected = mode != 1;
    for (int32_t i = 0; i < m_numSelectPIds && !locationSelected; ++i)
        locationSelected = pickedPoint(i) && SelectPIds()[i].id == 0;
    // Points are multiplied from the left, so the step of the matrix stands in its fourth row.
    Pt3D t(m(3, 0), m(3, 1), m(3, 2));
    if (locationSelected) {
        if (scaling) {
            // A scale changes the size here, a width of 2 by 3 giving 6, while the points are left
            // alone further down: Regen takes the new place from the body's face.
            SetWidth(m_data.width * m.Scale());
            SetHeight(m_data.height * m.Scale());
        } else {
            // Away from its body, or without a view to look along, a decal has no face to be
            // carried on.
            EntData* body = _GetDisplayParent();
            if (!body || !curview) return 0;
            if (pt && Moves(m)) {
                // The dragged place: the face of the body seen under the pointer, along the view;
                // a nudge slides the place by its step, seen the same way. On an edge the face
                // would be a guess, so the move is refused there too.
                const Pt3D view = curview->refPt - curview->eyePt;
                // The start is drawn back by the whole view vector, from the reference point
                // towards the eye, so that the projection meets the body from the viewer's side.
                const Pt3D from = (ENTLIST_MoveFollowsPointer() ? *pt : GetLocation() + t) - view;
                Pt3D hit[20], normal;
                double u = 0, v = 0;
                long face = -1;
                if (GEI_ProjectPt(body, 2, view, from, 0.001, hit, nullptr, nullptr, nullptr,
                                  nullptr) ||
                    !GEI_ProjectPt(body, 1, view, from, 0.001, hit, &normal, &u, &v, &face))
                    return 0;
                // Face and parameters are stored because Regen places the decal from them; moving
                // the points alone would be undone there. The step becomes the distance really
                // covered on the face.
                m_data.faceId = int32_t(face);
                m_data.u = u;
                m_data.v = v;
                t = hit[0] - GetLocation();
            } else {
                ApplyRotation(m);
            }
        }
    }
    if (mode == 1) {
        for (int32_t i = 0; i < m_numSelectPIds; ++i) {
            const int32_t index = SelectPIds()[i].id;
            // Picks of other kinds, and ids beyond the points the decal has, are passed over.
            if (!pickedPoint(i) || index < 0 || index >= NumDefPts) continue;
            m_pts[index] = m_pts[index] + t;
        }
    } else if (!scaling && DataIsValid()) {
        for (int32_t i = 0; i < NumDefPts; ++i)
            m_pts[i] = m_pts[i] * m;
    }
    if (!Regen() && DataIsValid()) {
        // Not on a face: the outline follows the points as they are.
        CalcDisplayPts(0, 0);
        _SetShaderData(GetLocation(), GetWrapCenter());
    }
    // Mode 3 leaves the decal without a new regeneration mark.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

EntData* kvoRenderDecal::Copy(Matrix4 const& m) {
    auto* c = new (std::nothrow) kvoRenderDecal(*this);
    if (!c) return nullptr;
    if (EntData* container = _GetContainerParent()) {
        // Linked before Modify, which looks for the body through this link and refuses to move a
        // decal that has none.
        LINK_AddPCLink(container, c, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL);
        // A copy for the clipboard only points to its container.
        if (globals && globals->m_clipboard && globals->m_clipboard == thelist)
            LINK_RemoveOneWayLink(c, container);
    }
    // No pointer position is given, so the copy is turned and moved by the matrix instead of being
    // projected onto the face under the pointer. The copy is returned even if it could not be
    // moved; null means there was no memory.
    c->Modify(2, m, nullptr);
    return c;
}

// Without a buffer the answer lies in one shared static array, so the next such call overwrites
// it.
char* kvoRenderDecal::GetSubName(char* buf, short len, short full) {
    static char shared[64];
    std::string text = SS_Text(kStr3644_Decal);
    if (const char* mask = DECAL_MaskModeIdToStr(m_data.maskMode)) text += mask;
    if (full) {
        text += "_";
        text += m_data.maskMode == DECAL_MASK_STENCIL ? GetMaskStencil()
                                                      : std::to_string(m_flags.entityId);
    }
    // 63 characters and the closing zero just fill the shared array. A caller's shorter buffer
    // cuts the name further.
    text = text.substr(0, 63);
    char* out = buf && len > 0 ? buf : shared;
    const size_t size = buf && len > 0 ? size_t(len) : sizeof shared;
    std::snprintf(out, size, "%s", text.c_str());
    return out;
}

void DECAL_RegisterReader() {
    // Gives the drawing reader a way to make an empty decal for a record of this type. It has to
    // be called before a drawing with decals is read.
    NATIVE_SetEntityMaker(ENT_DECAL,
                          []() -> EntData* { return new (std::nothrow) kvoRenderDecal(); });
}
