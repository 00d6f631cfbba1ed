/*
 * Keeps a render material as five shader slots, class ids 1 to 5, next to one engine material, and
 * moves it between spec files, binary records and simple user values. A new shader normally passes
 * through _SetShader, which attaches it to the engine, and then through Place, which stores it in
 * its slot and settles who owns the previous one; the texture space slot, class 5, skips the
 * engine step in its setter. Five edit records in m_edit tell the quick setters and getters which
 * shader argument stands for reflectivity, transparency, roughness, scale or texture. They fall
 * back to built-in argument names when a record names none.
 */
#include "model/render/kvorendermaterial.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "model/entities/entheader.h"
#include "model/exchange/folder_c.h"
#include "model/render/engine/li.h"
#include "model/render/texturecheck.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSource = "modeling/photorender/kvorendermaterial";

void LogError(const std::string& text) {
    MSGLOG_AddErrorMsg(text.c_str(), kSource, -1);
}

// Cuts the text to size - 1 characters and terminates it. A null source gives an empty string, so
// a record field can be emptied through the same call.
void CopyText(char* to, const char* from, size_t size) {
    if (!to || size == 0) return;
    std::snprintf(to, size, "%s", from ? from : "");
}

// Deletes through the concrete type that belongs to classId. The casts are unchecked, so the id
// must be that of the slot or allocation the object came from; a null pointer does nothing.
void DeleteShader(unsigned classId, kvoShader* s) {
    switch (classId) {
    case 1:
        delete static_cast<kvoShaderColor*>(s);
        break;
    case 2:
        delete static_cast<kvoShaderRefl*>(s);
        break;
    case 3:
        delete static_cast<kvoShaderTrans*>(s);
        break;
    case 4:
        delete static_cast<kvoShaderDispl*>(s);
        break;
    case 5:
        delete static_cast<kvoShaderTxSpace*>(s);
        break;
    default:
        delete s;
        break;
    }
}

// A shader object of the slot's class without an engine shader yet.
kvoShader* EmptyShader(unsigned classId) {
    switch (classId) {
    case 1:
        return new kvoShaderColor;
    case 2:
        return new kvoShaderRefl;
    case 3:
        return new kvoShaderTrans;
    case 4:
        return new kvoShaderDispl;
    case 5:
        return new kvoShaderTxSpace;
    default:
        return nullptr;
    }
}

// Makes a new object that the caller owns. Both the id and the object must agree, as the cast does
// not check the real type, and s must not be null because it is dereferenced.
kvoShader* CopyShader(unsigned classId, const kvoShader* s) {
    switch (classId) {
    case 1:
        return new kvoShaderColor(*static_cast<const kvoShaderColor*>(s));
    case 2:
        return new kvoShaderRefl(*static_cast<const kvoShaderRefl*>(s));
    case 3:
        return new kvoShaderTrans(*static_cast<const kvoShaderTrans*>(s));
    case 4:
        return new kvoShaderDispl(*static_cast<const kvoShaderDispl*>(s));
    case 5:
        return new kvoShaderTxSpace(*static_cast<const kvoShaderTxSpace*>(s));
    default:
        return nullptr;
    }
}

// Overwrites an existing object in place, so pointers to the slot's shader stay good. Both objects
// must be of class classId; class 1 is assigned through its own type and the others through
// kvoShader's assignment.
void AssignShader(unsigned classId, kvoShader* to, const kvoShader* from) {
    if (classId == 1)
        *static_cast<kvoShaderColor*>(to) = *static_cast<const kvoShaderColor*>(from);
    else
        *to = *from;
}

// Calls the Write of the concrete class. An id outside 1 to 4 is taken as texture space, so
// callers must pass slot ids only.
int WriteKind(unsigned classId, kvoShader* s, long file, char mode) {
    switch (classId) {
    case 1:
        return static_cast<kvoShaderColor*>(s)->Write(file, mode);
    case 2:
        return static_cast<kvoShaderRefl*>(s)->Write(file, mode);
    case 3:
        return static_cast<kvoShaderTrans*>(s)->Write(file, mode);
    case 4:
        return static_cast<kvoShaderDispl*>(s)->Write(file, mode);
    default:
        return static_cast<kvoShaderTxSpace*>(s)->Write(file, mode);
    }
}

// Counterpart of WriteKind: the same id must select the same class on both sides, or the stream
// would be read out of step.
int ReadKind(unsigned classId, kvoShader* s, long file, char mode) {
    switch (classId) {
    case 1:
        return static_cast<kvoShaderColor*>(s)->Read(file, mode);
    case 2:
        return static_cast<kvoShaderRefl*>(s)->Read(file, mode);
    case 3:
        return static_cast<kvoShaderTrans*>(s)->Read(file, mode);
    case 4:
        return static_cast<kvoShaderDispl*>(s)->Read(file, mode);
    default:
        return static_cast<kvoShaderTxSpace*>(s)->Read(file, mode);
    }
}

// The slot orders of the record and the library file.
constexpr unsigned kRecordOrder[5] = {2, 1, 3, 4, 5};
// Reflectivity, transparency and displacement come before colour here, the same order in which
// ReadSpecFile installs its slots. CopySlots and the debug dump walk it.
constexpr unsigned kAssignOrder[5] = {2, 3, 4, 1, 5};
// Entry i is the spec file section of m_edit[i]. Reading and writing both index the two arrays
// together, so their orders must change together.
constexpr const char* kEditSections[5] = {"EditReflectivity", "EditTransparency", "EditRoughness",
                                          "EditScale", "EditTextureFile"};

} // namespace

kvoRenderMaterial::kvoRenderMaterial(const char* path) : kvoMaterialSpec(nullptr) {
    kvoRenderMaterialInit(path);
}

// Returns 1 when the spec file was read and 0 otherwise. A null or empty path leaves at once, with
// no engine material and no default shaders; with a path, the defaults are placed even if the read
// fails.
short kvoRenderMaterial::kvoRenderMaterialInit(const char* path) {
    if (!path || !path[0]) return 0;
    SetFileName(path);
    // The engine material has to exist before shaders are installed, because _SetShader refuses to
    // attach anything without one.
    EnsureEngineMaterial();
    const short read = ReadSpecFile(path) ? 1 : 0;
    _kvoRenderMaterialPostFixup();
    return read;
}

// An invalid spec passes a null path on, which gives an empty material instead of an attempt to
// read a file.
kvoRenderMaterial::kvoRenderMaterial(const kvoMaterialSpec& spec)
    : kvoRenderMaterial(spec.IsValidSpec() ? spec.FileName() : nullptr) {}

kvoRenderMaterial::kvoRenderMaterial(const kvoRenderMaterial& other) : kvoMaterialSpec(nullptr) {
    *this = other;
    // A copy dresses what its original dressed.
    m_wholeEntity = other.m_wholeEntity;
}

// Builds a fresh engine material and then copies the slots into it, so the two objects do not
// share one. m_wholeEntity is not touched here; the copy constructor takes it over separately.
kvoRenderMaterial& kvoRenderMaterial::operator=(const kvoRenderMaterial& other) {
    // Without this test, self-assignment would destroy the engine material that is also the
    // source's.
    if (this == &other) return *this;
    kvoRenderSpec::operator=(other);
    for (int i = 0; i < 5; ++i)
        m_edit[i] = other.m_edit[i];
    m_faceIds = other.m_faceIds;
    if (m_material) LiMaterialDestroy(m_material);
    m_material = LiMaterialCreate();
    if (!m_material) {
        LogError("kvoRenderMaterial.operator=.LiMaterialCreate() failed");
        // Without an engine material the slots are emptied, so the object does not keep its former
        // shaders under the newly copied spec and edit data.
        for (unsigned id = 1; id <= 5; ++id)
            Place(id, nullptr, nullptr);
        return *this;
    }
    CopySlots(other);
    return *this;
}

kvoRenderMaterial::~kvoRenderMaterial() {
    // The cleanup leaves m_legacyRefl alone, because it belongs to no slot, so it is deleted
    // separately.
    kvoRenderMaterialCleanup();
    delete m_legacyRefl;
}

// Makes each slot match the other's: assign when both hold a shader, empty when only this one
// does, clone when only the other does. The engine material must exist, since the shaders left in
// slots 1 to 4 are then attached to it.
void kvoRenderMaterial::CopySlots(const kvoRenderMaterial& other) {
    for (unsigned id : kAssignOrder) {
        kvoShader* mine = GetShader(id);
        kvoShader* theirs = other.GetShader(id);
        if (mine && theirs) {
            AssignShader(id, mine, theirs);
        } else if (mine) {
            Place(id, nullptr, nullptr);
            mine = nullptr;
        } else if (theirs) {
            mine = CopyShader(id, theirs);
            // The slot is known to be empty here, so the out pointer receives null and nothing is
            // deleted.
            kvoShader* none = nullptr;
            Place(id, mine, &none);
        }
        // Attaching is repeated after an in-place assignment too: operator= has just made a new
        // engine material that knows none of these shaders.
        if (mine && id != 5) _SetShader(id, mine);
    }
}

// Takes the spec, edit data and shaders but keeps its own engine material and face ids, unlike
// operator=. Slots are copied only when an engine material is held.
short kvoRenderMaterial::CopyShaders(const kvoRenderMaterial& other) {
    kvoRenderSpec::operator=(other);
    for (int i = 0; i < 5; ++i)
        m_edit[i] = other.m_edit[i];
    if (m_material) CopySlots(other);
    return 1;
}

// Shaders are deleted first and the engine material last. The pointers end up null, so a second
// call, such as the one from the destructor, finds nothing more to release.
void kvoRenderMaterial::kvoRenderMaterialCleanup() {
    for (unsigned id = 1; id <= 5; ++id)
        Place(id, nullptr, nullptr);
    if (m_material) LiMaterialDestroy(m_material);
    m_material = nullptr;
    for (_EditData& e : m_edit)
        e.Clear();
}

// Returns 1 if an engine material exists on return, made now or earlier, and 0 if it could not be
// created. Repeated calls do not attach the shaders again.
short kvoRenderMaterial::EnsureEngineMaterial() {
    if (m_material) return 1;
    m_material = LiMaterialCreate();
    if (!m_material) return 0;
    // A material whose slots were filled before it had an engine one (read from a drawing) hands
    // them over now, or the engine's would render its defaults.
    for (unsigned id = 1; id <= 4; ++id)
        if (kvoShader* s = GetShader(id); s && s->GetShPtr()) _SetShader(id, s);
    return 1;
}

// Returns the slot's pointer without passing ownership. Null means an empty slot or an id outside
// 1 to 5.
kvoShader* kvoRenderMaterial::GetShader(unsigned classId) const {
    switch (classId) {
    case 1:
        return m_color;
    case 2:
        return m_refl;
    case 3:
        return m_trans;
    case 4:
        return m_displ;
    case 5:
        return m_txSpace;
    default:
        return nullptr;
    }
}

// Stores the pointer in its slot without telling the engine. With out, the previous shader goes to
// the caller, who then owns it; without out it is deleted. An unknown id changes nothing and
// leaves *out unwritten.
void kvoRenderMaterial::Place(unsigned classId, kvoShader* shader, kvoShader** out) {
    kvoShader* old = GetShader(classId);
    switch (classId) {
    case 1:
        m_color = static_cast<kvoShaderColor*>(shader);
        break;
    case 2:
        m_refl = static_cast<kvoShaderRefl*>(shader);
        break;
    case 3:
        m_trans = static_cast<kvoShaderTrans*>(shader);
        break;
    case 4:
        m_displ = static_cast<kvoShaderDispl*>(shader);
        break;
    case 5:
        m_txSpace = static_cast<kvoShaderTxSpace*>(shader);
        break;
    default:
        return;
    }
    if (out)
        *out = old;
    else if (old && old != shader)
        DeleteShader(classId, old);
}

// Attaches the shader to the engine material and returns 1 on success. It does not touch the
// slots, so it serves both for new shaders before Place and for shaders already held. The tests
// run in this order because the later ones dereference what the earlier ones check.
short kvoRenderMaterial::_SetShader(unsigned classId, kvoShader* shader) {
    if (!m_material) {
        LogError("_SetShader(_Material == NIL)");
        return 0;
    }
    if (!shader) {
        LogError("_SetShader(pShader == NIL)");
        return 0;
    }
    if (!shader->IsClassId(classId)) {
        LogError("_SetShader.IsClassId() failed");
        return 0;
    }
    if (!shader->GetShPtr()) {
        LogError("_SetShader.GetShPtr() failed");
        return 0;
    }
    // The engine call answers 0 for success, the reverse of the short results used in this class.
    if (LiMaterialSetShader(m_material, shader->GetShPtr()) != 0) {
        LogError("_SetShader.LiMaterialSetShader() failed");
        return 0;
    }
    return 1;
}

// The engine is asked first, and the slot changes only if it accepts. On 0 the old shader stays in
// place and the caller still owns the new one; on 1 the material owns it. The replaced shader is
// returned through out, or deleted when out is null.
#define QM_SLOT_SETTER(Name, Kind, Id)                                                             \
    short kvoRenderMaterial::Name(Kind* shader, Kind** out) {                                      \
        if (!_SetShader(Id, shader)) return 0;                                                     \
        kvoShader* old = nullptr;                                                                  \
        Place(Id, shader, out ? &old : nullptr);                                                   \
        if (out) *out = static_cast<Kind*>(old);                                                   \
        shader->SetDestroyShOnDestruct(1);                                                         \
        return 1;                                                                                  \
    }
QM_SLOT_SETTER(SetShaderColor, kvoShaderColor, 1)
QM_SLOT_SETTER(SetShaderRefl, kvoShaderRefl, 2)
QM_SLOT_SETTER(SetShaderTrans, kvoShaderTrans, 3)
QM_SLOT_SETTER(SetShaderDispl, kvoShaderDispl, 4)
#undef QM_SLOT_SETTER

short kvoRenderMaterial::SetShaderTxSpace(kvoShaderTxSpace* shader, kvoShaderTxSpace** out) {
    // No engine call is made for this class, so it works without an engine material and cannot
    // fail. A null shader empties the slot.
    kvoShader* old = nullptr;
    Place(5, shader, out ? &old : nullptr);
    if (out) *out = static_cast<kvoShaderTxSpace*>(old);
    return 1;
}

// Picks the typed setter from the shader's own class id. Ownership passes to the material only
// when the result is 1; after 0 the caller must still delete the shader, and *out is left as it
// was.
short kvoRenderMaterial::SetShader(kvoShader* shader, kvoShader** out) {
    if (!shader) return 0;
    kvoShader* old = nullptr;
    short r = 0;
    switch (shader->GetClassId()) {
    case 1: {
        // The typed setters need a pointer to their own class, so the old shader is caught in a
        // local and widened afterwards. Passing null when out is null keeps the meaning that the
        // old one is deleted.
        kvoShaderColor* o = nullptr;
        r = SetShaderColor(static_cast<kvoShaderColor*>(shader), out ? &o : nullptr);
        old = o;
        break;
    }
    case 2: {
        kvoShaderRefl* o = nullptr;
        r = SetShaderRefl(static_cast<kvoShaderRefl*>(shader), out ? &o : nullptr);
        old = o;
        break;
    }
    case 3: {
        kvoShaderTrans* o = nullptr;
        r = SetShaderTrans(static_cast<kvoShaderTrans*>(shader), out ? &o : nullptr);
        old = o;
        break;
    }
    case 4: {
        kvoShaderDispl* o = nullptr;
        r = SetShaderDispl(static_cast<kvoShaderDispl*>(shader), out ? &o : nullptr);
        old = o;
        break;
    }
    case 5: {
        kvoShaderTxSpace* o = nullptr;
        r = SetShaderTxSpace(static_cast<kvoShaderTxSpace*>(shader), out ? &o : nullptr);
        old = o;
        break;
    }
    default:
        return 0;
    }
    if (r && out) *out = old;
    return r;
}

// Here the shader is made inside, so a refusal also deletes it inside. A failed allocation arrives
// as null, which SetShader turns down with 0.
short kvoRenderMaterial::SetShader(unsigned classId, const char* type, kvoShader** out) {
    kvoShader* s = AllocShader(classId, type);
    const short r = SetShader(s, out);
    if (!r && s) DeleteShader(classId, s);
    return r;
}

kvoShader* kvoRenderMaterial::AllocShader(unsigned classId, const char* type) {
    // A material holds the first five classes only.
    return type && _IsValidMatShaderClassId(classId) ? SHADER_New(classId, type) : nullptr;
}

// Returns the held shader if there is one, whatever its type: the type argument matters only for
// filling an empty slot. The result stays owned by the material.
kvoShader* kvoRenderMaterial::GetShader(unsigned classId, const char* type, short& created) {
    kvoShader* held = GetShader(classId);
    // Records that the slot was empty on entry, so created can be 1 although null is returned.
    // Callers that undo a creation therefore test the pointer as well.
    created = held == nullptr;
    if (held) return held;
    kvoShader* fresh = AllocShader(classId, type);
    if (!fresh) return nullptr;
    if (!SetShader(fresh)) {
        DeleteShader(classId, fresh);
        return nullptr;
    }
    return fresh;
}

short kvoRenderMaterial::SetColor(RGB8 colour, short force) {
    if (!m_material || !m_color) return 0;
    return m_color->SetColor(colour, force) ? 1 : 0;
}
short kvoRenderMaterial::SetColor(RGBFloat colour, short force) {
    if (!m_material || !m_color) return 0;
    return m_color->SetColor(colour, force) ? 1 : 0;
}
short kvoRenderMaterial::UseEntityColor() const {
    return m_material && m_color && m_color->UseEntityColor() ? 1 : 0;
}
short kvoRenderMaterial::SetUseEntityColor(short on) {
    if (!m_material || !m_color) return 0;
    return m_color->SetUseEntityColor(on);
}

// Finds the shader a quick getter reads. The record's class counts only if it also names an
// argument; otherwise the default class is used. Null means that slot is empty.
kvoShader* kvoRenderMaterial::Target(int record, unsigned defaultClass) const {
    const _EditData& r = m_edit[record];
    if (r.ArgName[0] && _IsValidMatShaderClassId(r.ArgShClass)) return GetShader(r.ArgShClass);
    return GetShader(defaultClass);
}

// Tries the argument named by the edit record first, then the fallback shader. Example: for
// SetRoughness(0.3) with an ArgName that the shader refuses, slot 4 is fetched, or filled with a
// "rough" shader if empty, and its "amplitude" is set to 0.3. Returns 1 when the shader used is
// accepted.
template <typename Fallback>
short kvoRenderMaterial::SetQuick(int record, unsigned defaultClass, unsigned fallbackClass,
                                  const char* fallbackType, double value, Fallback fallback) {
    _EditData& r = m_edit[record];
    short created = 0;
    kvoShader* candidate = nullptr;
    // A record with a type may create the shader in an empty slot; a record with just a class can
    // only use what is already there.
    if (r.ArgShType[0])
        candidate = GetShader(r.ArgShClass, r.ArgShType, created);
    else if (_IsValidMatShaderClassId(r.ArgShClass))
        candidate = GetShader(r.ArgShClass);
    bool usable = false;
    if (candidate) {
        // Without an argument name there is nothing to set on the found shader, so the call goes
        // on to the fallback.
        usable = r.ArgName[0] != 0;
    } else if (r.ArgName[0]) {
        candidate = GetShader(defaultClass);
        usable = candidate != nullptr;
    }
    // usable implies a non-null candidate, so the short circuit protects the call.
    bool placed = usable && candidate->SetArg(r.ArgName, value);
    if (!placed) {
        short fbCreated = 0;
        candidate = GetShader(fallbackClass, fallbackType, fbCreated);
        // Keeps an earlier creation in mind, so that the undo step below also covers a shader made
        // before the fallback was tried.
        created = created || fbCreated;
        if (candidate) fallback(*candidate);
    }
    short result = 0;
    if (candidate) {
        // Already in its slot: attaching again answers whether the engine takes it.
        result = candidate->GetClassId() == 5 ? 1 : _SetShader(candidate->GetClassId(), candidate);
    }
    // A shader that this call created and the engine then refused is removed and deleted. One that
    // was there before stays in its slot.
    if (!result && created && candidate) Place(candidate->GetClassId(), nullptr, nullptr);
    return result;
}

// Writes the record first, so whatever it named before is replaced and GetReflectivity later reads
// the same "mirror factor". The other three factors are set to 1.0 only on the fallback path.
short kvoRenderMaterial::SetReflectivity(double v) {
    _EditData& r = m_edit[kRefl];
    r.ArgShClass = 2;
    CopyText(r.ArgShType, "mirror", sizeof r.ArgShType);
    CopyText(r.ArgName, "mirror factor", sizeof r.ArgName);
    return SetQuick(kRefl, 2, 2, "mirror", v, [v](kvoShader& s) {
        s.SetArg("ambient factor", 1.0);
        s.SetArg("diffuse factor", 1.0);
        s.SetArg("specular factor", 1.0);
        s.SetArg("mirror factor", v);
    });
}

short kvoRenderMaterial::SetTransparency(double t) {
    // Without a custom label the user's value is a transparency, while the shader takes its
    // complement: 0.25 is stored as 0.75. Values above 1 become 0.0 and negative ones 1.0. With a
    // label the number is passed on unchanged, and GetTransparency follows the same rule.
    if (!m_edit[kTrans].Label[0]) t = t > 1 ? 0.0 : t >= 0 ? 1.0 - t : 1.0;
    return SetQuick(kTrans, 3, 3, "plain", t, [t](kvoShader& s) {
        RGBFloat c;
        // The fallback argument is a colour, so the one number becomes a grey with three equal
        // parts.
        c.red = c.green = c.blue = t;
        s.SetArg("colour", c);
    });
}

short kvoRenderMaterial::SetRoughness(double a) {
    return SetQuick(kRough, 4, 4, "rough", a, [a](kvoShader& s) { s.SetArg("amplitude", a); });
}

short kvoRenderMaterial::SetScale(double v) {
    return SetQuick(kScale, 5, 5, "auto axis", v, [v](kvoShader& s) { s.SetArg("scale", v); });
}

short kvoRenderMaterial::SetTextureFile(const char* name) {
    std::string path = name ? name : "MasonryCobble.tga";
    // Only a bare name is looked up in the folder; a path with a slash is used as given. If
    // neither lookup succeeds, the bare name itself goes to the shader.
    if (path.find('/') == std::string::npos) {
        kvoFolder textures(12, "", "", 1, 31);
        std::string full;
        if (textures.GetFullName(path, full) || textures.BuildFullName(path, full)) path = full;
    }
    // Same selection as in SetQuick, written out because the argument is a string and the fallback
    // may have to replace the colour shader.
    _EditData& r = m_edit[kTexture];
    short created = 0;
    kvoShader* candidate = nullptr;
    if (r.ArgShType[0])
        candidate = GetShader(r.ArgShClass, r.ArgShType, created);
    else if (_IsValidMatShaderClassId(r.ArgShClass))
        candidate = GetShader(r.ArgShClass);
    bool usable = false;
    if (candidate)
        usable = r.ArgName[0] != 0;
    else if (r.ArgName[0]) {
        candidate = GetShader(1);
        usable = candidate != nullptr;
    }
    bool placed = usable && candidate->SetArg(r.ArgName, path.c_str());
    if (!placed) {
        short fbCreated = 0;
        // A colour shader without a file name gives way to one that wraps an image.
        if (m_color && !m_color->ArgIsType("file name", LI_STRING)) {
            auto* wrapped = new kvoShaderColor("wrapped image");
            // On success the slot owns the new shader and the old colour shader is gone; on
            // failure the old one stays and the new one is deleted here.
            if (!SetShaderColor(wrapped)) delete wrapped;
        }
        // Fetched again on purpose: candidate may still point to the colour shader that was just
        // replaced. This returns the one now held, or fills an empty slot.
        candidate = GetShader(1, "wrapped image", fbCreated);
        created = created || fbCreated;
        if (candidate) candidate->SetArg("file name", path.c_str());
    }
    short result = candidate ? _SetShader(candidate->GetClassId(), candidate) : 0;
    if (!result && created && candidate) Place(candidate->GetClassId(), nullptr, nullptr);
    return result;
}

// A disabled record gives 0 and leaves v untouched. An empty slot is not a failure: it gives 1
// with v at 0.0. Otherwise the record's argument is tried before the built-in name.
short kvoRenderMaterial::GetReflectivity(double& v) const {
    const _EditData& r = m_edit[kRefl];
    if (!r.Enable) return 0;
    v = 0.0;
    kvoShader* t = Target(kRefl, 2);
    if (!t) return 1;
    if (r.ArgName[0] && t->GetArg(r.ArgName, v)) return 1;
    return t->GetArg("mirror factor", v);
}

short kvoRenderMaterial::GetTransparency(double& v) const {
    const _EditData& r = m_edit[kTrans];
    if (!r.Enable) return 0;
    v = 0.0;
    kvoShader* t = Target(kTrans, 3);
    if (!t) return 1;
    if (r.ArgName[0] && t->GetArg(r.ArgName, v)) {
        // Undoes the complement taken by SetTransparency, so a stored 0.75 is reported as 0.25; a
        // labelled value is reported as it stands.
        if (!r.Label[0]) v = 1.0 - v;
        return 1;
    }
    RGBFloat c;
    const short ok = t->GetArg("colour", c);
    // The three parts are averaged because a colour need not be grey: 0.9, 0.6 and 0.6 average 0.7
    // and give a transparency of 0.3.
    if (ok && !r.Label[0]) v = 1.0 - (c.red + c.green + c.blue) / 3.0;
    return ok;
}

short kvoRenderMaterial::GetRoughness(double& v) const {
    const _EditData& r = m_edit[kRough];
    if (!r.Enable) return 0;
    v = 0.0;
    kvoShader* t = Target(kRough, 4);
    if (!t) return 1;
    if (r.ArgName[0] && t->GetArg(r.ArgName, v)) return 1;
    if (t->GetArg("amplitude", v)) return 1;
    double a, b;
    // Some shaders split the roughness over two amplitudes, which are reported as their mean: 0.2
    // and 0.4 give 0.3. Both must be present.
    if (t->GetArg("casting amplitude", a) && t->GetArg("dented amplitude", b)) {
        v = (a + b) / 2;
        return 1;
    }
    return 0;
}

short kvoRenderMaterial::GetScale(double& v) const {
    const _EditData& r = m_edit[kScale];
    if (!r.Enable) return 0;
    // The neutral scale is 1.0, not 0.0, so an empty texture space slot reports an unscaled
    // texture.
    v = 1.0;
    kvoShader* t = Target(kScale, 5);
    if (!t) return 1;
    if (r.ArgName[0] && t->GetArg(r.ArgName, v)) return 1;
    if (t->GetArg("scale", v)) return 1;
    double a, b;
    // Shaders with two directions have no single scale. The first pair that is complete is
    // averaged, so 2.0 and 4.0 give 3.0.
    if ((t->GetArg("scale around axis", a) && t->GetArg("scale along axis", b)) ||
        (t->GetArg("latitude scale", a) && t->GetArg("longitude scale", b))) {
        v = (a + b) / 2;
        return 1;
    }
    return 0;
}

// Delivers the file name without its folder, cut to size and terminated. An empty slot gives 1
// with an empty name, so callers that need a file must test the text as well as the result.
short kvoRenderMaterial::GetTextureFile(char* buf, unsigned size) const {
    const _EditData& r = m_edit[kTexture];
    if (!r.Enable || !buf || !size) return 0;
    buf[0] = '\0';
    kvoShader* t = Target(kTexture, 1);
    if (!t) return 1;
    // The whole path first: cut to the caller's size, a deep folder would leave only a piece
    // of itself for the name.
    char path[4096] = {};
    short ok = r.ArgName[0] ? t->GetArg(r.ArgName, path, sizeof path) : 0;
    if (!ok) ok = t->GetArg("file name", path, sizeof path);
    const char* slash = std::strrchr(path, '/');
    // Without a slash the whole text is already the name. Otherwise "textures/brick.tga" gives
    // "brick.tga".
    std::snprintf(buf, size, "%s", slash ? slash + 1 : path);
    return ok;
}

// Collects the title, if one is given, and the argument lines of the filled slots. The first slot
// in the order is dumped with a null title and the later ones with an empty one, even if the first
// is vacant.
std::vector<std::string> kvoRenderMaterial::_DebugDumpLines(const char* title) {
    std::vector<std::string> lines;
    if (title) lines.push_back(title);
    const char* slotTitle = nullptr;
    for (unsigned id : kAssignOrder) {
        if (kvoShader* s = GetShader(id)) {
            for (std::string& line : s->_DebugDumpShaderArgs(slotTitle))
                lines.push_back(std::move(line));
        }
        slotTitle = "";
    }
    return lines;
}

void kvoRenderMaterial::_DebugDumpToMsgLog(const char* title) {
    for (const std::string& line : _DebugDumpLines(title))
        MSGLOG_AddDebugMsg(line.c_str(), kSource, -1);
}

namespace {
// The returned pointer may lead into the record's own buffer, so it is valid only while the
// material lives and shows later changes of the label.
const char* LabelOr(const _EditData& r, const char* builtIn) {
    return r.Label[0] ? r.Label : builtIn;
}
} // namespace
const char* kvoRenderMaterial::GetReflLabel() const {
    return LabelOr(m_edit[kRefl], "Reflectivity");
}
const char* kvoRenderMaterial::GetTransLabel() const {
    return LabelOr(m_edit[kTrans], "Transparency");
}
const char* kvoRenderMaterial::GetRoughLabel() const {
    return LabelOr(m_edit[kRough], "Roughness");
}
const char* kvoRenderMaterial::GetScaleLabel() const {
    return LabelOr(m_edit[kScale], "Scale");
}
const char* kvoRenderMaterial::GetTextureLabel() const {
    return LabelOr(m_edit[kTexture], "Texture");
}

// Writes layout 5 for file versions above 8 and layout 2 otherwise. The older layout leaves out
// the whole-entity flag and the face ids, so these do not survive in such a file.
short kvoRenderMaterial::Write(long file, char mode, short fileVersion) {
    const short version = fileVersion > 8 ? 5 : 2;
    FILEIO_write_short(file, mode, version);
    // The presence mark is written for empty slots too, because Read expects five marks in exactly
    // this order.
    for (unsigned id : kRecordOrder) {
        kvoShader* s = GetShader(id);
        FILEIO_write_pointer(file, mode, s ? 1u : 0u);
        if (s) WriteKind(id, s, file, mode);
    }
    for (const _EditData& e : m_edit) {
        FILEIO_write_nstring(file, mode, e.ArgName);
        FILEIO_write_nstring(file, mode, e.ArgShType);
        // The disabled state has no field of its own: class -1 stands for it, and Read turns it
        // back into Enable false with class 0.
        FILEIO_write_long(file, mode, e.Enable ? int32_t(e.ArgShClass) : -1);
        FILEIO_write_nstring(file, mode, e.Label);
    }
    if (version >= 5) {
        FILEIO_write_bool(file, mode, m_wholeEntity != 0);
        FILEIO_write_long(file, mode, int32_t(m_faceIds.size()));
        for (int32_t id : m_faceIds)
            FILEIO_write_long(file, mode, id);
    }
    return 101;
}

short kvoRenderMaterial::Read(long file, char mode) {
    // The slots read go into the engine material as they come.
    EnsureEngineMaterial();
    // The version decides which blocks follow: the slots in 1 to 5, an extra reflectivity shader
    // and flag in 3 alone, the edit records from 2 on, and the face ids in 5.
    const short version = FILEIO_read_short(file, mode);
    // A later layout cannot be read in step: the caller keeps the record as it stands.
    if (version <= 0 || version > 5 || fileio_ReadFailed()) return 100;
    for (unsigned id : kRecordOrder) {
        const uint32_t present = FILEIO_read_pointer(file, mode);
        // Failure is tested before the mark is used, so a truncated stream does not create a
        // shader. What was read before the failure stays in the material.
        if (fileio_ReadFailed()) return 100;
        if (!present) continue;
        kvoShader* s = GetShader(id);
        // A held shader is reused and read over. An empty slot is filled before reading, so the
        // object is owned by the material even if the read fails halfway.
        if (!s) {
            s = EmptyShader(id);
            kvoShader* none = nullptr;
            Place(id, s, &none);
        }
        ReadKind(id, s, file, mode);
        if (fileio_ReadFailed()) return 100;
        // Attached only after its data has been read, because the new object has no engine shader
        // until then.
        if (id != 5) _SetShader(id, s);
    }
    if (version == 3) {
        // This block must be consumed even though it fills no slot, or the edit records after it
        // would be read from the wrong position.
        if (FILEIO_read_pointer(file, mode)) {
            if (!m_legacyRefl) m_legacyRefl = new kvoShaderRefl;
            m_legacyRefl->Read(file, mode);
        }
        m_legacyFlag = FILEIO_read_bool(file, mode);
    }
    if (version >= 2) {
        for (_EditData& e : m_edit) {
            FILEIO_read_nstring(file, mode, e.ArgName, sizeof e.ArgName);
            FILEIO_read_nstring(file, mode, e.ArgShType, sizeof e.ArgShType);
            const int32_t cls = FILEIO_read_long(file, mode);
            FILEIO_read_nstring(file, mode, e.Label, sizeof e.Label);
            e.Enable = cls != -1;
            e.ArgShClass = cls == -1 ? 0u : uint32_t(cls);
        }
    }
    if (fileio_ReadFailed()) return 100;
    // 101 reports that at least one slot holds a shader, 102 that none does; 100 is returned where
    // the record could not be read.
    short result = 102;
    for (unsigned id = 1; id <= 5; ++id)
        if (GetShader(id)) result = 101;
    if (version >= 5) {
        if (!m_faceIds.empty()) LogError("twice calling of kvoRenderMaterial::Read");
        m_wholeEntity = FILEIO_read_bool(file, mode) ? 1 : 0;
        const int32_t n = FILEIO_read_long(file, mode);
        // The count is checked against what the stream still holds before anything grows.
        const long room = ENTU_StreamRemaining(file);
        // With 40 bytes left and a least size of 4, a count of 10 passes and 11 is refused. With
        // nothing left, only a count of 0 passes.
        const long least = ENTU_MinValueBytes(mode, 4);
        if (fileio_ReadFailed() || n < 0 || (room > 0 && least > 0 && n > room / least) ||
            (room <= 0 && n > 0))
            return 100;
        for (int32_t i = 0; i < n; ++i) {
            m_faceIds.push_back(FILEIO_read_long(file, mode));
            if (fileio_ReadFailed()) return 100;
        }
    }
    char texture[1000];
    // The check is for the file's sake alone; its outcome does not change the result of the read.
    if (GetTextureFile(texture, sizeof texture) && texture[0]) CheckTextureFileExist(texture, 12);
    return result;
}

// Loads the slots and then the edit records. A slot that fails is logged and skipped, and the
// others still load. Returns 1 if at least one shader of classes 1 to 4 was installed; a texture
// space alone does not count.
short kvoRenderMaterial::ReadSpecFile(const char* path) {
    if (!kvoRenderSpec::ReadSpecFile(path)) return 0;
    EnsureEngineMaterial();
    IniFile ini(FileName(), false);
    const std::string full = FullName();
    struct SlotRead {
        unsigned id;
        const char* section;
        const char* tag;
        const char* install;
        const char* kind;
    };
    const SlotRead slots[5] = {
        {2, "Reflectance", "Refl", "SetShaderRefl", "kvoShaderRefl"},
        {3, "Transparency", "Trans", "SetShaderTrans", "kvoShaderTrans"},
        {4, "Displacement", "Displ", "SetShaderDispl", "kvoShaderDispl"},
        {1, "Color", "Color", "SetShaderColor", "kvoShaderColor"},
        {5, "TextureSpace", "TxSpace", "SetShaderTxSpace", "kvoShaderTxSpace"}};
    short result = 0;
    for (const SlotRead& s : slots) {
        char type[64] = "";
        // Colour has a default type, so it is tried even when the file has no such section. The
        // other slots are skipped when Type is missing.
        ini.GetStr(s.section, "Type", s.id == 1 ? "plain" : "", type, sizeof type);
        if (!type[0]) continue;
        kvoShader* shader = EmptyShader(s.id);
        if (!shader) {
            LogError(std::string("new ") + s.kind + " (" + full + ") failed");
            continue;
        }
        // From here until SetShader accepts it, the shader belongs to this loop, so the failure
        // branches delete it before going on.
        if (!shader->Create(s.id, type)) {
            LogError(std::string(s.tag) + ".Create (" + full + ") failed");
            DeleteShader(s.id, shader);
            continue;
        }
        int loaded = 0;
        switch (s.id) {
        case 1:
            loaded = static_cast<kvoShaderColor*>(shader)->LoadShaderArgsIni(ini);
            break;
        case 2:
            loaded = static_cast<kvoShaderRefl*>(shader)->LoadShaderArgsIni(ini);
            break;
        case 3:
            loaded = static_cast<kvoShaderTrans*>(shader)->LoadShaderArgsIni(ini);
            break;
        case 4:
            loaded = static_cast<kvoShaderDispl*>(shader)->LoadShaderArgsIni(ini);
            break;
        default:
            loaded = static_cast<kvoShaderTxSpace*>(shader)->LoadShaderArgsIni(ini);
            break;
        }
        if (!loaded) {
            LogError(std::string(s.tag) + ".LoadShaderArgsIni (" + full + ") failed");
            DeleteShader(s.id, shader);
            continue;
        }
        if (!SetShader(shader)) {
            LogError(std::string(s.install) + " (" + full + ") failed");
            DeleteShader(s.id, shader);
            continue;
        }
        if (s.id != 5) result = 1;
    }
    for (int i = 0; i < 5; ++i) {
        _EditData& r = m_edit[i];
        r.Clear();
        const char* section = kEditSections[i];
        // A missing key means enabled, which is why WriteSpecFile stores Enable only for a
        // disabled record.
        r.Enable = ini.GetBool(section, "Enable", true);
        if (!r.Enable) continue;
        char text[64] = "";
        ini.GetStr(section, "ArgName", "", text, sizeof text);
        // Leading blanks are skipped, so an ArgName made up of spaces counts as empty and ends
        // this record after its label.
        const char* start = text;
        while (*start == ' ' || *start == '\t')
            ++start;
        CopyText(r.ArgName, start, sizeof r.ArgName);
        ini.GetStr(section, "Label", "", r.Label, sizeof r.Label);
        if (!r.ArgName[0]) continue;
        ini.GetStr(section, "ArgShClass", "", text, sizeof text);
        start = text;
        while (*start == ' ' || *start == '\t')
            ++start;
        // Without a class the record keeps its argument name, and the quick functions apply it to
        // their default class.
        if (!*start) continue;
        ini.GetStr(section, "ArgShType", "", r.ArgShType, sizeof r.ArgShType);
        r.ArgShClass = kvoShader::GetClassNameId(start);
        // Only the five slot classes can be addressed. An unknown class name clears the record,
        // argument name included, rather than leaving it half filled.
        if (r.ArgShClass < 1 || r.ArgShClass > 5) r.Clear();
    }
    return result;
}

// The base class writes first, and if it fails nothing is added. The shaders are then stored
// twice, under their own sections and under the preview sections, followed by the edit records.
short kvoRenderMaterial::WriteSpecFile(const char* path, const char* category, const char* name) {
    if (!kvoRenderSpec::WriteSpecFile(path, category, name)) return 0;
    IniFile ini(FileName(), true);
    // Listed in the order of kRecordOrder, so that entry i belongs to class kRecordOrder[i]: entry
    // 1 is colour because kRecordOrder[1] is 1.
    const char* prefixed[5] = {"PreviewReflectance", "PreviewColor", "PreviewTransparency",
                               "PreviewDisplacement", "PreviewTextureSpace"};
    // The prefix acts as a switch only: null leaves the section choice to the shader, anything
    // else selects the names above. Slots without an engine shader are passed over.
    auto store = [&](const char* prefix) {
        for (int i = 0; i < 5; ++i) {
            const unsigned id = kRecordOrder[i];
            kvoShader* s = GetShader(id);
            if (!s || !s->GetShPtr()) continue;
            const char* section = prefix ? prefixed[i] : nullptr;
            switch (id) {
            case 1:
                static_cast<kvoShaderColor*>(s)->StoreShaderArgsIni(ini, section);
                break;
            case 2:
                static_cast<kvoShaderRefl*>(s)->StoreShaderArgsIni(ini, section);
                break;
            case 3:
                static_cast<kvoShaderTrans*>(s)->StoreShaderArgsIni(ini, section);
                break;
            case 4:
                static_cast<kvoShaderDispl*>(s)->StoreShaderArgsIni(ini, section);
                break;
            default:
                static_cast<kvoShaderTxSpace*>(s)->StoreShaderArgsIni(ini, section);
                break;
            }
        }
    };
    store(nullptr);
    // The preview settings are rebuilt from the category on each write, so values left from an
    // earlier one do not reach the file.
    m_preview.ResetAll();
    GenDefaultPrevSettings(m_preview, Category());
    std::string section, key, value;
    for (int i = 0; m_preview.GetParameter(i, section, key, value); ++i)
        if (!key.empty()) ini.PutStr(section.c_str(), key.c_str(), value.c_str());
    store("Preview");
    for (int i = 0; i < 5; ++i) {
        const _EditData& r = m_edit[i];
        const char* s = kEditSections[i];
        // Clears the section first, or keys from a previous save would remain beside a record that
        // now writes fewer of them.
        ini.PurgeSection(s);
        if (!r.Enable) {
            ini.PutStr(s, "Enable", "FALSE");
            continue;
        }
        if (!r.ArgName[0]) continue;
        ini.PutStr(s, "ArgName", r.ArgName);
        if (const char* cls =
                r.ArgShClass <= 5 ? kvoShader::GetClassIdName(r.ArgShClass, nullptr, 0) : nullptr) {
            ini.PutStr(s, "ArgShClass", cls);
            ini.PutStr(s, "ArgShType", r.ArgShType);
            ini.PutStr(s, "Label", r.Label);
        }
    }
    return 1;
}

// Fills empty slots among classes 1 to 4 with neutral shaders and leaves held ones alone; the
// texture space may stay empty. Arguments are set only once the setter has accepted the shader,
// and a refused shader is deleted here because it is still owned here.
void kvoRenderMaterial::_kvoRenderMaterialPostFixup() {
    RGBFloat white;
    white.red = white.green = white.blue = 1.0;
    if (!m_refl) {
        auto* s = new kvoShaderRefl("mirror");
        if (SetShaderRefl(s)) {
            s->SetArg("ambient factor", 1.0);
            s->SetArg("diffuse factor", 1.0);
            s->SetArg("specular factor", 1.0);
            // A mirror factor of 0.0 makes GetReflectivity report 0 for a material that came
            // without a reflectivity shader.
            s->SetArg("mirror factor", 0.0);
            s->SetArg("roughness", 0.0);
        } else {
            delete s;
        }
    }
    if (!m_trans) {
        // White stands for fully opaque: GetTransparency computes 1.0 - (1 + 1 + 1) / 3.0 = 0 from
        // it when the record has no label.
        auto* s = new kvoShaderTrans("plain");
        if (SetShaderTrans(s))
            s->SetArg("colour", white);
        else
            delete s;
    }
    if (!m_displ) {
        auto* s = new kvoShaderDispl("rough");
        if (SetShaderDispl(s))
            s->SetArg("amplitude", 0.0);
        else
            delete s;
    }
    if (!m_color) {
        auto* s = new kvoShaderColor("plain");
        if (SetShaderColor(s))
            s->SetArg("colour", white);
        else
            delete s;
    }
}
