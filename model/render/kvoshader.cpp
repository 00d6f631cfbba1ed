/*
 * Wraps render engine shaders: creates, copies and destroys their handles, reads and sets their
 * arguments by name, and stores them in drawing records and ini sections. An argument name may be
 * a dotted path through sub-shaders; _DrillDownArgType resolves it to the shader and last name
 * that Fetch, Send and SetNumber then work on. Storing and loading walk the arguments with
 * FirstArg and NextArg and recurse into sub-shaders. A destroy flag in each wrapper says whether
 * it owns its handle, and it must be cleared when a handle is borrowed or given to a parent. The
 * settings in "RenderFix.ini" supply exclusions, alternative argument names, sub-types and texts.
 */
#include "model/render/kvoshader.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "model/exchange/folder_c.h"
#include "model/render/engine/li.h"
#include "model/render/renderfix.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr const char* kSource = "modeling/photorender/kvoshader";
// Indexed by class id, with 0 meaning no class. The names also serve as class names in ini files
// and as the first part of "RenderFix.ini" keys, so changing one breaks the lookup of stored data.
constexpr const char* kClassNames[9] = {nullptr,        "Color",        "Reflectance",
                                        "Transparency", "Displacement", "TextureSpace",
                                        "Foreground",   "Background",   "Light"};
// Indexed by the engine's value tag, so the order must follow the tag numbers: INT32 is 1 and
// SHADER is 52.
constexpr const char* kTagNames[53] = {
    nullptr,     "INT32",      "UINT32",   "SFLOAT",  "DFLOAT",  "ENUM",    "BOOLEAN",  "COLOR",
    "VECTOR",    "POINT",      "STRING",   "POINTER", "pINT32",  "pUINT32", "pSFLOAT",  "pDFLOAT",
    "pENUM",     "pBOOLEAN",   "pCOLOR",   "pVECTOR", "pPOINT",  "STATUS",  "FUNCTION", "INT32[]",
    "UINT32[]",  "SFLOAT[]",   "DFLOAT[]", "ENUM[]",  "DATA",    "pDATA",   "DATA[]",   "HPOINT",
    "POINTER[]", "INT16",      "UINT16",   "pINT16",  "pUINT16", "INT16[]", "UINT16[]", "BITFIELD",
    "pBITFIELD", "BITFIELD[]", "DPOINT",   "DVECTOR", "BOUNDS",  "UINT8",   "pUINT8",   "UINT8[]",
    "COMPLEX",   "COLOR4",     "pCOMPLEX", "pCOLOR4", "SHADER"};

// Cuts the text to the buffer and always terminates it: a size of 4 turns "plane" into "pla". A
// null source gives an empty text, and a null target or size 0 does nothing.
void Copy(char* to, const char* from, size_t size) {
    if (!to || size == 0) return;
    std::snprintf(to, size, "%s", from ? from : "");
}

void LogError(const std::string& text) {
    MSGLOG_AddErrorMsg(text.c_str(), kSource, -1);
}
void LogWarning(const std::string& text) {
    MSGLOG_AddWarningMsg(text.c_str(), kSource, -1);
}

// Whether a POINTER argument holds a sub-shader: its own name (after the last '.') says
// "shader", as the engine's names do.
bool HoldsShaderWord(const char* name) {
    if (!name) return false;
    // For "base shader.gain" the part looked at is "gain", so the word in the parent's name does
    // not count. The comparison minds upper and lower case.
    const char* own = std::strrchr(name, '.');
    return std::strstr(own ? own + 1 : name, "shader") != nullptr;
}

// The shader value of one argument: SHADER, or POINTER under a name that says shader.
void* ArgShPtr(void* shader, const char* name) {
    // The handle returned still belongs to the shader that holds the argument, so the caller must
    // not destroy it.
    LtValue v;
    if (LiShaderGetArg(shader, name, &v) != 0) return nullptr;
    if (v.type == LI_SHADER || (v.type == LI_POINTER && HoldsShaderWord(name))) return v.ptr;
    return nullptr;
}

bool IsFileNameArg(const char* arg) {
    return arg && strcasecmp(arg, "file name") == 0;
}

// Whether the argument is excluded in "RenderFix.ini".
bool ArgExcluded(const char* cls, const char* type, const char* arg) {
    IniFile* fix = RENDERFIX_Ini();
    if (!fix || !cls) return false;
    char key[256];
    // From the most exact key to the most general. The first key present decides, even with a
    // false value, so "Color.wood.scale" set to false keeps an argument that "*.*.scale" would
    // exclude.
    const char* forms[3] = {"%s.%s.%s", "%s.*.%s", "*.*.%s"};
    for (int i = 0; i < 3; ++i) {
        if (i == 0)
            std::snprintf(key, sizeof key, forms[i], cls, type ? type : "", arg);
        else if (i == 1)
            std::snprintf(key, sizeof key, forms[i], cls, arg);
        else
            std::snprintf(key, sizeof key, forms[i], arg);
        // This read just finds out whether the key is there; the value itself is taken with
        // GetBool afterwards.
        bool defaulted = true;
        char text[8];
        fix->GetStr("Excluded Attributes", key, "", text, sizeof text, &defaulted);
        if (!defaulted) return fix->GetBool("Excluded Attributes", key, false);
    }
    return false;
}

// Looks for the exact "class.type" key, without the wildcard forms that arguments have. A class
// without a name, or no settings file, excludes nothing.
bool TypeExcluded(const char* cls, const char* type) {
    IniFile* fix = RENDERFIX_Ini();
    if (!fix || !cls) return false;
    char key[256];
    std::snprintf(key, sizeof key, "%s.%s", cls, type);
    return fix->GetBool("Excluded Shaders", key, false);
}

void WritePt(long file, char mode, const Pt3D& p) {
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

} // namespace

// A null text is written as an empty one, so the record keeps a string at this place for the
// reader.
void SHADER_WriteNStr(long file, char mode, const char* text) {
    FILEIO_write_nstring(file, mode, text ? text : "");
}

short SHADER_ReadNStr(long file, char mode, char* buf, unsigned len) {
    FILEIO_read_nstring(file, mode, buf, long(len));
    return !fileio_ReadFailed();
}

// A failed Create leaves the wrapper without a shader, so callers must check GetShPtr before they
// rely on it.
kvoShader::kvoShader(unsigned classId, const char* typeName) {
    Create(classId, typeName);
}

kvoShader::kvoShader(void* handle) : m_shader(handle) {}

// Makes the shader from the section's "Class" and "Type" keys and leaves its arguments at the
// engine's values; _LoadShaderArgsIni fills them in afterwards. When a key is absent or the class
// is unknown, the wrapper stays without a shader.
kvoShader::kvoShader(IniFile& file, const char* section) {
    char cls[65] = "", type[65] = "";
    file.GetStr(section, "Class", "", cls, sizeof cls);
    file.GetStr(section, "Type", "", type, sizeof type);
    if (cls[0] && type[0])
        if (const unsigned id = GetClassNameId(cls)) Create(id, type);
}

// The shader is duplicated, so the two wrappers do not share a handle. The enumeration cursors are
// not taken over.
kvoShader::kvoShader(const kvoShader& other) {
    Copy(m_instName, other.m_instName, sizeof m_instName);
    if (other.m_shader) m_shader = LiShaderCopy(other.m_shader);
}

kvoShader& kvoShader::operator=(const kvoShader& other) {
    if (this == &other) return *this;
    Copy(m_instName, other.m_instName, sizeof m_instName);
    m_typeCursor = other.m_typeCursor;
    m_argCursor = other.m_argCursor;
    // The duplicate is made before the old shader is destroyed, so the source is still whole if it
    // is reachable from the old one.
    void* dup = other.m_shader ? LiShaderCopy(other.m_shader) : nullptr;
    if (m_shader && m_destroy) LiShaderDestroy(m_shader);
    // The duplicate is this wrapper's own, whatever it held before.
    m_shader = dup;
    m_destroy = 1;
    return *this;
}

kvoShader::~kvoShader() {
    if (m_shader && m_destroy) LiShaderDestroy(m_shader);
}

// Replaces the wrapper's shader and returns 1 on success. The old one is released first, so after
// a failure the wrapper is empty and does not fall back to it. The type name is used after that
// release and therefore must not point into the old shader's own storage.
short kvoShader::Create(unsigned classId, const char* typeName) {
    if (classId < 1 || classId > 12 || !typeName) return 0;
    if (m_shader) {
        // A handle that is not owned is dropped without being destroyed.
        if (m_destroy && LiShaderDestroy(m_shader) != 0)
            LogWarning("Create.LiShaderDestroy() failed");
        m_shader = nullptr;
    }
    // The engine's class number is a base plus the id from 1 to 12; _GetClassId gets the id back
    // from the low 16 bits.
    m_shader = LiShaderCreate(LI_SHADER_CLASS_BASE + classId, typeName);
    if (!m_shader) {
        LogError("Create.LiShaderCreate() failed");
        return 0;
    }
    m_destroy = 1;
    return 1;
}

// Does not touch the destroy flag, so a caller that puts in a borrowed handle must clear that flag
// as well. With destroyOld set the old handle is destroyed whatever the flag says, unless it is
// the same handle.
void kvoShader::SetShPtr(void* handle, short destroyOld) {
    if (destroyOld && m_shader && m_shader != handle) LiShaderDestroy(m_shader);
    m_shader = handle;
}

void kvoShader::SetInstName(const char* name) {
    Copy(m_instName, name, sizeof m_instName);
}

// Without a buffer the answer lies in m_nameBuf, which GetTypeName uses too, so the next call of
// either may overwrite it.
const char* kvoShader::GetInstName(char* buf, unsigned short len) const {
    if (!buf || len == 0) {
        Copy(m_nameBuf, m_instName, sizeof m_nameBuf);
        return m_nameBuf;
    }
    Copy(buf, m_instName, len);
    return buf;
}

// Returns 0 when there is no handle or the engine refuses it, which callers take as "no class".
// The type name is copied out, so it outlives the shader.
unsigned kvoShader::_GetClassId(void* handle, char* typeBuf, unsigned len) {
    uint32_t number = 0;
    const char* type = nullptr;
    if (!handle || LiShaderEnquire(handle, &number, &type, nullptr, nullptr) != 0) return 0;
    if (typeBuf && len) Copy(typeBuf, type, len);
    return number & 0xFFFF;
}

unsigned kvoShader::GetClassId(char* typeBuf, unsigned len) const {
    return _GetClassId(m_shader, typeBuf, len);
}

// Null means there is no shader or it cannot be enquired. Without a buffer the text lies in the
// shared m_nameBuf and must be copied before the next name is asked for.
const char* kvoShader::GetTypeName(char* buf, unsigned len) const {
    char* out = buf && len ? buf : m_nameBuf;
    const unsigned size = buf && len ? len : unsigned(sizeof m_nameBuf);
    if (!m_shader || GetClassId(out, size) == 0) return nullptr;
    return out;
}

// Names exist for ids 1 to 8, while Create accepts up to 12. For the ids above 8 the answer is
// null, so callers have to allow for a shader without a class name.
const char* kvoShader::GetClassIdName(unsigned classId, char* buf, unsigned short len) {
    if (classId < 1 || classId > 8) return nullptr;
    if (buf && len) {
        Copy(buf, kClassNames[classId], len);
        return buf;
    }
    return kClassNames[classId];
}

// The reverse of GetClassIdName, without regard to case; 0 means that the name is not known.
unsigned kvoShader::GetClassNameId(const char* name) {
    if (!name) return 0;
    for (unsigned id = 1; id <= 8; ++id)
        if (strcasecmp(name, kClassNames[id]) == 0) return id;
    return 0;
}

const char* kvoShader::GetArgTypeStr(unsigned tag, char* buf, unsigned len) {
    if (tag == 0 || tag > 52) return nullptr;
    if (buf && len) {
        Copy(buf, kTagNames[tag], len);
        return buf;
    }
    return kTagNames[tag];
}

// Resolves a dotted path and returns the type tag of its last part, or 0. For "base shader.scale"
// it fetches the sub-shader "base shader" and returns the type of its "scale", with target set to
// that sub-shader and leaf to "scale". The target is set even when the type turns out to be
// unknown, so test the return value when the type matters and the target when just the holder
// does.
unsigned kvoShader::_DrillDownArgType(const char* arg, char* leaf, unsigned len,
                                      void** target) const {
    if (target) *target = nullptr;
    if (leaf && len) leaf[0] = '\0';
    if (!m_shader || !arg) return 0;
    std::string path(arg);
    void* current = m_shader;
    size_t start = 0;
    // Each part before a dot has to hold a sub-shader; the first that does not ends the search
    // with a null target.
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
        const std::string part = path.substr(start, dot - start);
        current = ArgShPtr(current, part.c_str());
        if (!current) return 0;
    }
    Copy(leaf, path.c_str() + start, len);
    if (target) *target = current;
    if (!leaf || !leaf[0]) return 0;
    LtValue v;
    // An argument unknown under the given name gets a second try under its alias. The key is built
    // from the shader that was reached, not from the one the path started at.
    if (LiShaderParameterEnquire(current, leaf, LI_PARAM_TYPE, &v) != 0) {
        // Another name for the argument, as "RenderFix.ini" maps it for the shader's type.
        IniFile* fix = RENDERFIX_Ini();
        uint32_t number = 0;
        const char* typeName = nullptr;
        if (!fix || LiShaderEnquire(current, &number, &typeName, nullptr, nullptr) != 0) return 0;
        const char* cls = GetClassIdName(number & 0xFFFF, nullptr, 0);
        if (!cls) return 0;
        char key[256];
        std::snprintf(key, sizeof key, "%s.%s.%s", cls, typeName ? typeName : "", leaf);
        char alias[64] = "";
        fix->GetStr("AttributeMap", key, "", alias, sizeof alias);
        if (!alias[0]) return 0;
        // The leaf is replaced by the alias, so the caller's later get or set uses the name that
        // the engine knows.
        Copy(leaf, alias, len);
        if (LiShaderParameterEnquire(current, leaf, LI_PARAM_TYPE, &v) != 0) return 0;
    }
    // The engine hands the type over as an ENUM value whose number is the tag.
    return v.type == LI_ENUM ? v.u32 : 0;
}

// Finds the declared type of one of this shader's own arguments; dotted paths are not followed
// here, unlike in Fetch. A type with a prototype is asked through its parameter record, and an
// argument absent from it gives 0 without asking the shader itself.
short kvoShader::GetArgType(const char* arg, unsigned& tag, char* nameBuf, unsigned len) const {
    if (!arg || !m_shader) return 0;
    char type[65] = "";
    uint32_t number = 0;
    const char* t = nullptr;
    if (LiShaderEnquire(m_shader, &number, &t, nullptr, nullptr) != 0) return 0;
    Copy(type, t, sizeof type);
    LtPrototype proto = LiShaderPrototypeFindFromName(number, type);
    unsigned found = 0;
    if (proto) {
        LtParameter p = LiShaderArgFindFromName(proto, arg);
        LtParameterRecord r;
        if (!p || LiParameterEnquire(p, 1, &r) != 0) return 0;
        found = r.words[1];
    } else {
        // An open type knows only what it was given.
        LtValue v;
        if (LiShaderParameterEnquire(m_shader, arg, LI_PARAM_TYPE, &v) != 0) return 0;
        found = v.u32;
    }
    tag = found;
    if (nameBuf && len) {
        nameBuf[0] = '\0';
        GetArgTypeStr(found, nameBuf, len);
    }
    return 1;
}

// An argument that cannot be found counts as not being of the type, so this also serves as an
// existence test.
short kvoShader::ArgIsType(const char* arg, unsigned tag) const {
    unsigned t = 0;
    return GetArgType(arg, t) && t == tag;
}

// The common path of the getters. The out pointer must point at an LtValue, and an expected tag of
// 0 accepts a value of any type. Strings and handles in the value are still the engine's, not
// copies.
short kvoShader::Fetch(const char* arg, unsigned expected, void* out, unsigned* tag) const {
    char leaf[64];
    void* target = nullptr;
    // The return value is left aside, since the value itself carries its type; the target and the
    // leaf are what count.
    _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    if (!target || !leaf[0]) return 0;
    LtValue v;
    if (LiShaderGetArg(target, leaf, &v) != 0) return 0;
    // Set before the type check, so the caller learns the real type even when the value is
    // refused.
    if (tag) *tag = v.type;
    if (expected && v.type != expected) return 0;
    *static_cast<LtValue*>(out) = v;
    return 1;
}

// The integer getters demand the exact type and leave the value alone otherwise: asking for an int
// from an INT16 argument returns 0. The double getter below is the one that converts.
short kvoShader::GetArg(const char* arg, int& value) const {
    LtValue v;
    if (!Fetch(arg, LI_INT32, &v)) return 0;
    value = v.i32;
    return 1;
}
short kvoShader::GetArg(const char* arg, unsigned int& value) const {
    LtValue v;
    if (!Fetch(arg, LI_UINT32, &v)) return 0;
    value = v.u32;
    return 1;
}
short kvoShader::GetArg(const char* arg, short& value) const {
    LtValue v;
    if (!Fetch(arg, LI_INT16, &v)) return 0;
    value = v.i16;
    return 1;
}
short kvoShader::GetArg(const char* arg, unsigned short& value) const {
    LtValue v;
    if (!Fetch(arg, LI_UINT16, &v)) return 0;
    value = v.u16;
    return 1;
}
// Accepts each of the number types listed and widens it. A colour gives the mean of its channels,
// so (0.2, 0.4, 0.9) reads as 0.5.
short kvoShader::GetArg(const char* arg, double& value) const {
    LtValue v;
    if (!Fetch(arg, 0, &v)) return 0;
    switch (v.type) {
    case LI_INT32:
        value = v.i32;
        return 1;
    case LI_UINT32:
        value = v.u32;
        return 1;
    case LI_SFLOAT:
        value = v.sf;
        return 1;
    case LI_DFLOAT:
        value = v.df;
        return 1;
    case LI_INT16:
        value = v.i16;
        return 1;
    case LI_UINT16:
        value = v.u16;
        return 1;
    case LI_COLOR:
        value = (double(v.f[0]) + v.f[1] + v.f[2]) / 3.0;
        return 1;
    default:
        return 0;
    }
}
// Unlike the double form, this one refuses integer arguments, whose larger values a float could
// not hold exactly.
short kvoShader::GetArg(const char* arg, float& value) const {
    LtValue v;
    if (!Fetch(arg, 0, &v)) return 0;
    switch (v.type) {
    case LI_SFLOAT:
        value = v.sf;
        return 1;
    case LI_DFLOAT:
        value = float(v.df);
        return 1;
    case LI_COLOR:
        value = (v.f[0] + v.f[1] + v.f[2]) / 3.0f;
        return 1;
    default:
        return 0;
    }
}
short kvoShader::GetArg(const char* arg, RGBFloat& value) const {
    LtValue v;
    if (!Fetch(arg, LI_COLOR, &v)) return 0;
    value.red = v.f[0];
    value.green = v.f[1];
    value.blue = v.f[2];
    return 1;
}
short kvoShader::GetArg(const char* arg, RGB8& value) const {
    LtValue v;
    if (!Fetch(arg, LI_COLOR, &v)) return 0;
    // A byte stored as a fraction comes back as that byte, not one below it.
    auto byte = [](float f) {
        // The small addend lifts a product that fell just short of a whole number, since the cast
        // cuts off the fraction. A channel of 0.5 gives 127.501 and so 127, and 1.0 gives 255.001,
        // which the next line limits to 255.
        const float scaled = std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.001f;
        return static_cast<unsigned char>(std::min(scaled, 255.0f));
    };
    value.red = byte(v.f[0]);
    value.green = byte(v.f[1]);
    value.blue = byte(v.f[2]);
    return 1;
}
// Text longer than the buffer is cut and still terminated. A null string fails, whereas an empty
// one succeeds.
short kvoShader::GetArg(const char* arg, char* buf, unsigned len) const {
    if (!buf || len == 0) return 0;
    LtValue v;
    if (!Fetch(arg, LI_STRING, &v) || !v.str) return 0;
    Copy(buf, v.str, len);
    return 1;
}
short kvoShader::GetArg(const char* arg, Pt3D& min, Pt3D& max) const {
    LtValue v;
    if (!Fetch(arg, LI_BOUNDS, &v)) return 0;
    // The engine keeps bounds as a low and a high value for each axis in turn, so the low corner
    // is at indexes 0, 2 and 4 and the high one at 1, 3 and 5.
    min = Pt3D(v.f[0], v.f[2], v.f[4]);
    max = Pt3D(v.f[1], v.f[3], v.f[5]);
    return 1;
}
short kvoShader::GetArg(const char* arg, void*& handle) const {
    // Cleared first, so a failed call does not leave an old handle with the caller.
    handle = nullptr;
    LtValue v;
    unsigned tag = 0;
    if (!Fetch(arg, 0, &v, &tag) || (tag != LI_POINTER && tag != LI_SHADER)) return 0;
    handle = v.ptr;
    return 1;
}
short kvoShader::GetArg(const char* arg, kvoShader& sub) const {
    LtValue v;
    unsigned tag = 0;
    if (!Fetch(arg, 0, &v, &tag)) return 0;
    if (tag != LI_SHADER && !(tag == LI_POINTER && HoldsShaderWord(arg))) return 0;
    if (!v.ptr) return 0;
    // The handle is borrowed from this shader, and sub's destroy flag is left as it was. The
    // caller must call SetDestroyShOnDestruct(0) on sub, or its destructor destroys a shader that
    // the parent still uses. A handle that sub held before is dropped without being destroyed.
    sub.SetShPtr(v.ptr, 0);
    return 1;
}
// Vectors and points have different tags although both carry three floats, so this fails for a
// point and GetPt3D fails for a vector.
short kvoShader::GetVector(const char* arg, Pt3D& p) const {
    LtValue v;
    if (!Fetch(arg, LI_VECTOR, &v)) return 0;
    p = Pt3D(v.f[0], v.f[1], v.f[2]);
    return 1;
}
short kvoShader::GetPt3D(const char* arg, Pt3D& p) const {
    LtValue v;
    if (!Fetch(arg, LI_POINT, &v)) return 0;
    p = Pt3D(v.f[0], v.f[1], v.f[2]);
    return 1;
}
short kvoShader::GetEnum(const char* arg, unsigned& value) const {
    LtValue v;
    if (!Fetch(arg, LI_ENUM, &v)) return 0;
    value = v.u32;
    return 1;
}
short kvoShader::GetBitField(const char* arg, unsigned& value) const {
    LtValue v;
    if (!Fetch(arg, LI_BITFIELD, &v)) return 0;
    value = v.u32;
    return 1;
}
short kvoShader::GetBool(const char* arg, short& value) const {
    LtValue v;
    if (!Fetch(arg, LI_BOOLEAN, &v)) return 0;
    value = v.u32 != 0;
    return 1;
}

// The common path of the setters whose type is fixed by the call. The raw pointer must point at an
// LtValue; it is copied before the tag is put in, so the caller's value stays as it is. Nothing is
// converted here: the engine's answer decides between 1 and 0.
short kvoShader::Send(const char* arg, unsigned tag, const void* raw) {
    if (!m_shader || !arg) return 0;
    char leaf[64];
    void* target = nullptr;
    _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    if (!target || !leaf[0]) return 0;
    LtValue v = *static_cast<const LtValue*>(raw);
    v.type = tag;
    return LiShaderSetArg(target, leaf, &v) == 0;
}

// Sets a number as the type the argument declares, whatever type the caller has. With integral set
// the value is in n, otherwise in d. So 2.9 sent to an INT32 argument becomes 2, and 3 sent to a
// DFLOAT becomes 3.0. Types that are not numbers or colours, and arguments whose type is unknown,
// return 0.
short kvoShader::SetNumber(const char* arg, double d, bool integral, int64_t n, bool fromFloat) {
    if (!m_shader || !arg) return 0;
    char leaf[64];
    void* target = nullptr;
    const unsigned declared = _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    if (!target) return 0;
    LtValue v;
    // The fraction is cut towards zero, so -2.7 becomes -2.
    const double whole = integral ? double(n) : std::trunc(d);
    switch (declared) {
    case LI_INT32:
        v.i32 = int32_t(integral ? n : int64_t(whole));
        break;
    case LI_INT16:
        v.i16 = int16_t(integral ? n : int64_t(whole));
        break;
    case LI_UINT16:
        v.u16 = uint16_t(integral ? n : int64_t(whole));
        break;
    case LI_UINT32:
        // A fractional source is held within the unsigned range before the cast, because C++ does
        // not define the conversion of a double outside it. Thus -3.0 becomes 0.
        if (integral)
            v.u32 = uint32_t(n);
        else
            v.u32 = uint32_t(std::clamp(d, 0.0, 4294967295.0));
        break;
    case LI_SFLOAT:
        v.sf = integral ? float(n) : float(d);
        break;
    case LI_DFLOAT:
        v.df = integral ? double(n) : d;
        break;
    case LI_COLOR: {
        // Integers count as byte levels and fractions as engine levels: the int 255 and the double
        // 1.0 both give white, while the int 1 gives a grey of 1/255.
        const float grey = integral ? float(double(n) / 255.0) : float(d);
        v.f[0] = v.f[1] = v.f[2] = grey;
        break;
    }
    default:
        return 0;
    }
    (void)fromFloat;
    v.type = declared;
    return LiShaderSetArg(target, leaf, &v) == 0;
}

short kvoShader::SetArg(const char* arg, double value) {
    return SetNumber(arg, value, false, 0, false);
}
short kvoShader::SetArg(const char* arg, float value) {
    return SetNumber(arg, value, false, 0, true);
}
short kvoShader::SetArg(const char* arg, short value) {
    return SetNumber(arg, 0, true, int32_t(value), false);
}
short kvoShader::SetArg(const char* arg, unsigned short value) {
    return SetNumber(arg, 0, true, value, false);
}
short kvoShader::SetArg(const char* arg, int value) {
    return SetNumber(arg, 0, true, value, false);
}
// Widened to 64 bits, so values above 2147483647 stay positive on their way to the declared type.
short kvoShader::SetArg(const char* arg, unsigned int value) {
    return SetNumber(arg, 0, true, int64_t(value), false);
}
// A null text is sent as an empty string.
short kvoShader::SetArg(const char* arg, const char* text) {
    LtValue v;
    v.str = text ? text : "";
    return Send(arg, LI_STRING, &v);
}
short kvoShader::SetArg(const char* arg, void* handle) {
    LtValue v;
    v.ptr = handle;
    return Send(arg, LI_POINTER, &v);
}
short kvoShader::SetArg(const char* arg, const RGBFloat& c) {
    LtValue v;
    v.f[0] = float(c.red);
    v.f[1] = float(c.green);
    v.f[2] = float(c.blue);
    return Send(arg, LI_COLOR, &v);
}
short kvoShader::SetArg(const char* arg, const RGB8& c) {
    RGBFloat f;
    f.Set(c);
    return SetArg(arg, f);
}
// The corners may come in any order, since each axis is sorted here. For (5, 0, 0) and (1, 2, 3)
// the engine gets 1, 5, 0, 2, 0, 3.
short kvoShader::SetArg(const char* arg, const Pt3D& a, const Pt3D& b) {
    LtValue v;
    v.f[0] = float(std::min(a.x, b.x));
    v.f[1] = float(std::max(a.x, b.x));
    v.f[2] = float(std::min(a.y, b.y));
    v.f[3] = float(std::max(a.y, b.y));
    v.f[4] = float(std::min(a.z, b.z));
    v.f[5] = float(std::max(a.z, b.z));
    return Send(arg, LI_BOUNDS, &v);
}
// Sets the argument on this shader directly, without following a dotted path. After a success the
// parent refers to the same handle, so the caller must clear the sub-wrapper's destroy flag; after
// a failure the wrapper keeps its ownership.
short kvoShader::SetArg(const char* arg, const kvoShader& sub) {
    if (!m_shader || !arg) return 0;
    LtValue v;
    v.type = LI_SHADER;
    v.ptr = sub.GetShPtr();
    return LiShaderSetArg(m_shader, arg, &v) == 0;
}
short kvoShader::SetVector(const char* arg, const Pt3D& p) {
    LtValue v;
    v.f[0] = float(p.x);
    v.f[1] = float(p.y);
    v.f[2] = float(p.z);
    return Send(arg, LI_VECTOR, &v);
}
short kvoShader::SetPt3D(const char* arg, const Pt3D& p) {
    LtValue v;
    v.f[0] = float(p.x);
    v.f[1] = float(p.y);
    v.f[2] = float(p.z);
    return Send(arg, LI_POINT, &v);
}
short kvoShader::SetBitField(const char* arg, unsigned value) {
    LtValue v;
    v.u32 = value;
    return Send(arg, LI_BITFIELD, &v);
}
short kvoShader::SetEnum(const char* arg, unsigned value) {
    LtValue v;
    v.u32 = value;
    return Send(arg, LI_ENUM, &v);
}
// Any non-zero value is sent as 1.
short kvoShader::SetBool(const char* arg, short on) {
    LtValue v;
    v.u32 = on ? 1 : 0;
    return Send(arg, LI_BOOLEAN, &v);
}

// Sets the cursor to all ones, the state before the first entry, and lets NextType do the rest.
short kvoShader::FirstType(unsigned classId, char* buf, unsigned len, unsigned* cursor) {
    if (!cursor) return 0;
    *cursor = 0xFFFFFFFFu;
    return NextType(classId, buf, len, cursor);
}

// Lists the types of a class that the engine knows, passing over the excluded ones. The cursor
// holds the index of the type last returned. At the end or on an error it goes back to all ones,
// so calling again after a 0 starts from the beginning.
short kvoShader::NextType(unsigned classId, char* buf, unsigned len, unsigned* cursor) {
    if (!classId || !buf || !len || !cursor) return 0;
    unsigned* c = cursor;
    uint32_t count = 0;
    const char* const* names = nullptr;
    if (LiShaderGetPrototypes(LI_SHADER_CLASS_BASE + classId, &count, &names) != 0) {
        char text[80];
        std::snprintf(text, sizeof text, "NextType.LiShaderGetPrototypes(%ld) failed",
                      long(LI_SHADER_CLASS_BASE + classId));
        LogError(text);
        *c = 0xFFFFFFFFu;
        return 0;
    }
    // Adding 1 to a cursor of all ones wraps to 0, which is defined for unsigned numbers and makes
    // the first call start at entry 0.
    for (unsigned i = *c + 1; i < count; ++i) {
        if (TypeExcluded(GetClassIdName(classId, nullptr, 0), names[i])) continue;
        *c = i;
        Copy(buf, names[i], len);
        return 1;
    }
    *c = 0xFFFFFFFFu;
    return 0;
}

// Without a cursor of the caller's the wrapper's own is used, so two such walks over one object
// disturb each other. Nested loops need their own cursors.
short kvoShader::FirstType(char* buf, unsigned len, unsigned* cursor) {
    return FirstType(GetClassId(), buf, len, cursor ? cursor : &m_typeCursor);
}

short kvoShader::NextType(char* buf, unsigned len, unsigned* cursor) {
    return NextType(GetClassId(), buf, len, cursor ? cursor : &m_typeCursor);
}

short kvoShader::FirstArg(char* buf, unsigned len, unsigned* cursor) {
    unsigned* c = cursor ? cursor : &m_argCursor;
    *c = 0xFFFFFFFFu;
    return NextArg(buf, len, c);
}

// Walks the arguments of the shader in the same manner as NextType walks types. Since storing and
// loading both use this walk, an argument excluded in the settings is neither written nor looked
// up in an ini section.
short kvoShader::NextArg(char* buf, unsigned len, unsigned* cursor) {
    unsigned* c = cursor ? cursor : &m_argCursor;
    uint32_t number = 0, count = 0;
    const char* type = nullptr;
    const char* const* names = nullptr;
    if (!buf || !len || !m_shader) {
        *c = 0xFFFFFFFFu;
        return 0;
    }
    if (LiShaderEnquire(m_shader, &number, &type, &count, &names) != 0) {
        LogError("NextArg.LiShaderEnquire() failed");
        *c = 0xFFFFFFFFu;
        return 0;
    }
    // A class without a name gives null here, and then no argument is excluded.
    const char* cls = GetClassIdName(number & 0xFFFF, nullptr, 0);
    for (unsigned i = *c + 1; i < count; ++i) {
        if (ArgExcluded(cls, type, names[i])) continue;
        *c = i;
        Copy(buf, names[i], len);
        return 1;
    }
    *c = 0xFFFFFFFFu;
    return 0;
}

std::vector<std::string> kvoShader::_DebugDumpShaderArgs(const char* title) {
    std::vector<std::string> lines;
    char arg[64];
    // A local cursor keeps this dump from disturbing a walk that uses the wrapper's own.
    unsigned cursor = 0;
    // A shader with no arguments gives an empty list, without even the title.
    if (!FirstArg(arg, sizeof arg, &cursor)) return lines;
    if (title) lines.push_back(title);
    char line[512];
    std::snprintf(line, sizeof line, "BEG_DUMP: %s", GetTypeName() ? GetTypeName() : "");
    lines.push_back(line);
    // FirstArg has already filled arg, so the first round works on it. A continue still goes
    // through NextArg and moves on.
    for (short more = 1; more; more = NextArg(arg, sizeof arg, &cursor)) {
        LtValue v;
        unsigned tag = 0;
        if (!Fetch(arg, 0, &v, &tag)) continue;
        switch (tag) {
        case LI_INT32:
            std::snprintf(line, sizeof line, "  %s INT32 %ld", arg, long(v.i32));
            break;
        case LI_UINT32:
            std::snprintf(line, sizeof line, "  %s UINT32 %lu", arg, (unsigned long)v.u32);
            break;
        case LI_SFLOAT:
            std::snprintf(line, sizeof line, "  %s SFLOAT %f", arg, double(v.sf));
            break;
        case LI_DFLOAT:
            std::snprintf(line, sizeof line, " %s DFLOAT %lf", arg, v.df);
            break;
        case LI_ENUM:
            std::snprintf(line, sizeof line, "  %s ENUM %lu", arg, (unsigned long)v.u32);
            break;
        case LI_BOOLEAN:
            std::snprintf(line, sizeof line, "  %s BOOL %s", arg, v.i32 ? "TRUE" : "FALSE");
            break;
        case LI_COLOR: {
            RGB8 c;
            // Fetched again as bytes, so the dump shows channels from 0 to 255 rather than the
            // engine's fractions.
            if (!GetArg(arg, c)) continue;
            std::snprintf(line, sizeof line, "  %s RGB(%d, %d, %d)", arg, c.red, c.green, c.blue);
            break;
        }
        case LI_BITFIELD:
            std::snprintf(line, sizeof line, "  %s BITFIELD 0x%08lX", arg, (unsigned long)v.u32);
            break;
        case LI_POINT:
            std::snprintf(line, sizeof line, "  %s POINT(%lf,%lf,%lf)", arg, double(v.f[0]),
                          double(v.f[1]), double(v.f[2]));
            break;
        case LI_STRING:
            std::snprintf(line, sizeof line, "  %s STRING '%s'", arg, v.str ? v.str : "");
            break;
        case LI_VECTOR:
            std::snprintf(line, sizeof line, "  %s VECTOR(%lf,%lf,%lf)", arg, double(v.f[0]),
                          double(v.f[1]), double(v.f[2]));
            break;
        case LI_POINTER:
            std::snprintf(line, sizeof line, "  %s POINTER", arg);
            break;
        case LI_SHADER:
            std::snprintf(line, sizeof line, "  %s SHADER", arg);
            break;
        default:
            std::snprintf(line, sizeof line, "%s UNKNOWN %lu", arg, (unsigned long)tag);
            break;
        }
        lines.push_back(line);
    }
    lines.push_back("END_DUMP");
    return lines;
}

void kvoShader::_DebugDumpArgsToMsgLog(const char* title) {
    for (const std::string& line : _DebugDumpShaderArgs(title))
        MSGLOG_AddDebugMsg(line.c_str(), kSource, -1);
}

// The record is a version of 1, the class id, the type name and then the arguments. Without a
// shader it ends after an id of 0, and the result is 100; _Read stops at the same place with the
// same result.
int kvoShader::_Write(long file, char mode) {
    FILEIO_write_short(file, mode, 1);
    char type[64] = "";
    const unsigned id = m_shader ? GetClassId(type, sizeof type) : 0;
    FILEIO_write_long(file, mode, int32_t(id));
    if (id == 0) return 100;
    SHADER_WriteNStr(file, mode, type);
    _WriteArgs(file, mode);
    return 101;
}

// Replaces the shader by the one in the record. Until the type name has been read the old shader
// is kept, so a 100 result leaves the wrapper unchanged. After that the old one is gone, and 101
// says that the record was walked, not that a shader was made: check GetShPtr for that.
int kvoShader::_Read(long file, char mode) {
    const short version = FILEIO_read_short(file, mode);
    if (version != 1 || fileio_ReadFailed()) return 100;
    const int32_t id = FILEIO_read_long(file, mode);
    if (id == 0 || fileio_ReadFailed()) return 100;
    char type[64] = "";
    SHADER_ReadNStr(file, mode, type, sizeof type);
    if (fileio_ReadFailed()) return 100;
    // The old shader goes just now, when the head of the record has proved readable. The wrapper
    // owns whatever takes its place.
    if (m_shader && m_destroy) LiShaderDestroy(m_shader);
    m_shader = nullptr;
    if (id >= 1 && id <= 12) {
        // A type the catalogue does not hold opens, so that none of its arguments is lost.
        m_shader = LiShaderCreate(LI_SHADER_CLASS_BASE + unsigned(id), type);
        if (!m_shader) m_shader = LiShaderCreateOpen(LI_SHADER_CLASS_BASE + unsigned(id), type);
        m_destroy = 1;
    }
    if (!m_shader) LogError("Create.LiShaderCreate() failed");
    // Runs even without a shader, since the arguments must be read past for the stream to stand at
    // what follows the record.
    _ReadArgs(file, mode);
    return 101;
}

// Writes each argument as a tag, its name and its value, and ends the list with a tag of 0. The
// value is fetched before the tag is written, so an argument that cannot be read leaves no half
// entry behind.
void kvoShader::_WriteArgs(long file, char mode) {
    char arg[64];
    char cls[32] = "";
    char type[64] = "";
    GetClassId(type, sizeof type);
    if (const char* c = GetClassIdName()) Copy(cls, c, sizeof cls);
    for (short more = FirstArg(arg, sizeof arg); more; more = NextArg(arg, sizeof arg)) {
        unsigned tag = 0;
        // An argument of unknown type gets tag 0, which fails the test below and is logged. It
        // must not reach the file, where 0 ends the list.
        if (!GetArgType(arg, tag)) tag = 0;
        // 16-bit and pointer sub-shader values go as their wider forms, which the readers take.
        if (tag == LI_POINTER && HoldsShaderWord(arg)) tag = LI_SHADER;
        const bool stored = (tag >= 1 && tag <= 10) || tag == LI_BITFIELD || tag == LI_BOUNDS ||
                            tag == LI_SHADER || tag == LI_INT16 || tag == LI_UINT16;
        if (!stored) {
            LogError(std::string("Could Not Write Arg: ") + cls + "." + type + "." + arg);
            continue;
        }
        switch (tag) {
        case LI_INT32:
        case LI_INT16:
        case LI_UINT16: {
            LtValue v;
            if (!Fetch(arg, 0, &v)) break;
            // Sign and size survive the widening: an INT16 of -5 is written as -5 and a UINT16 of
            // 65535 as 65535. Reading goes through SetArg, which brings the number back to the
            // declared type.
            const int32_t n = tag == LI_INT32 ? v.i32 : tag == LI_INT16 ? v.i16 : v.u16;
            FILEIO_write_long(file, mode, LI_INT32);
            SHADER_WriteNStr(file, mode, arg);
            FILEIO_write_long(file, mode, n);
            break;
        }
        case LI_UINT32:
        case LI_ENUM:
        case LI_BITFIELD: {
            LtValue v;
            if (!Fetch(arg, tag, &v)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            // The bits go out as a signed long, and the reader casts them back, so values above
            // 2147483647 survive.
            FILEIO_write_long(file, mode, int32_t(v.u32));
            break;
        }
        case LI_SFLOAT: {
            float f;
            if (!GetArg(arg, f)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            FILEIO_write_float(file, mode, f);
            break;
        }
        case LI_DFLOAT: {
            double d;
            if (!GetArg(arg, d)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            FILEIO_write_double(file, mode, d);
            break;
        }
        case LI_BOOLEAN: {
            short on;
            if (!GetBool(arg, on)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            FILEIO_write_char(file, mode, on ? 1 : 0);
            break;
        }
        case LI_COLOR: {
            // Colours are stored as bytes, so a channel comes back in steps of 1/255: 0.5 is
            // stored as 127 and returns as about 0.498.
            RGB8 c;
            if (!GetArg(arg, c)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            c.Write(file, mode);
            break;
        }
        case LI_VECTOR:
        case LI_POINT: {
            Pt3D p;
            if (!(tag == LI_VECTOR ? GetVector(arg, p) : GetPt3D(arg, p))) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            WritePt(file, mode, p);
            break;
        }
        case LI_STRING: {
            char text[512];
            if (!GetArg(arg, text, sizeof text)) break;
            // A texture's folder is removed before storing, since the drawing may be opened where
            // the folder differs. _ReadArgs puts a folder back.
            _UnFixStringArg(arg, text);
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            SHADER_WriteNStr(file, mode, text);
            break;
        }
        case LI_BOUNDS: {
            Pt3D a, b;
            if (!GetArg(arg, a, b)) break;
            FILEIO_write_long(file, mode, int32_t(tag));
            SHADER_WriteNStr(file, mode, arg);
            WritePt(file, mode, a);
            WritePt(file, mode, b);
            break;
        }
        case LI_SHADER: {
            kvoShader sub;
            if (!GetArg(arg, sub)) break;
            // The handle still belongs to this shader; without this line the end of the block
            // would destroy it.
            sub.SetDestroyShOnDestruct(0);
            FILEIO_write_long(file, mode, LI_SHADER);
            SHADER_WriteNStr(file, mode, arg);
            // The sub-shader is written as a whole record, so nested shaders go down to any depth.
            // The sub-wrapper has its own cursor, which leaves this walk undisturbed.
            sub._Write(file, mode);
            break;
        }
        default:
            break;
        }
    }
    // The end mark that _ReadArgs waits for. It is needed even when no argument was written.
    FILEIO_write_long(file, mode, 0);
}

// Reads entries until the tag 0 or a failed read. Each known value is taken from the stream before
// it is set, so an argument the shader refuses, or having no shader at all, does not put the
// reading out of step.
void kvoShader::_ReadArgs(long file, char mode) {
    uint32_t classNumber = 0;
    const char* typeName = nullptr;
    const bool known =
        m_shader && LiShaderEnquire(m_shader, &classNumber, &typeName, nullptr, nullptr) == 0;
    // An open shader has no declared types, so the ordinary number setters, which convert to the
    // declared type, would find none. Its values are therefore set with the recorded tag.
    const bool open = known && !LI_CatalogueHasType(classNumber, typeName);
    char cls[32] = "", type[64] = "";
    if (known) {
        Copy(type, typeName, sizeof type);
        if (const char* c = GetClassIdName(classNumber & 0xFFFF, nullptr, 0))
            Copy(cls, c, sizeof cls);
    }
    for (;;) {
        const int32_t tag = FILEIO_read_long(file, mode);
        if (tag == 0 || fileio_ReadFailed()) return;
        char arg[64] = "";
        SHADER_ReadNStr(file, mode, arg, sizeof arg);
        if (fileio_ReadFailed()) return;
        // An open type takes each value with the tag the record gives it.
        auto fixed = [&](unsigned t, const LtValue& v) {
            if (!m_shader) return;
            LtValue w = v;
            w.type = t;
            LiShaderSetArg(m_shader, arg, &w);
        };
        switch (tag) {
        // INT16 and UINT16 arguments come here too, as _WriteArgs stores them in this form. SetArg
        // narrows the number again by the declared type.
        case LI_INT32: {
            LtValue v;
            v.i32 = FILEIO_read_long(file, mode);
            if (open)
                fixed(LI_INT32, v);
            else
                SetArg(arg, int(v.i32));
            break;
        }
        case LI_UINT32: {
            LtValue v;
            v.u32 = uint32_t(FILEIO_read_long(file, mode));
            if (open)
                fixed(LI_UINT32, v);
            else
                SetArg(arg, static_cast<unsigned int>(v.u32));
            break;
        }
        case LI_SFLOAT: {
            LtValue v;
            v.sf = FILEIO_read_float(file, mode);
            if (open)
                fixed(LI_SFLOAT, v);
            else
                SetArg(arg, v.sf);
            break;
        }
        case LI_DFLOAT: {
            LtValue v;
            v.df = FILEIO_read_double(file, mode);
            if (open)
                fixed(LI_DFLOAT, v);
            else
                SetArg(arg, v.df);
            break;
        }
        case LI_ENUM:
        case LI_BITFIELD: {
            LtValue v;
            v.u32 = uint32_t(FILEIO_read_long(file, mode));
            if (open)
                fixed(unsigned(tag), v);
            else if (tag == LI_ENUM)
                SetEnum(arg, v.u32);
            else
                SetBitField(arg, v.u32);
            break;
        }
        case LI_BOOLEAN: {
            LtValue v;
            v.u32 = FILEIO_read_char(file, mode) != 0;
            if (open)
                fixed(LI_BOOLEAN, v);
            else
                SetBool(arg, short(v.u32));
            break;
        }
        case LI_COLOR: {
            RGB8 c;
            c.Read(file, mode);
            if (open) {
                // The stored bytes are turned into the engine's fractions by hand here, which the
                // RGB8 form of SetArg does in the other branch.
                RGBFloat f;
                f.Set(c);
                LtValue v;
                v.f[0] = float(f.red);
                v.f[1] = float(f.green);
                v.f[2] = float(f.blue);
                fixed(LI_COLOR, v);
            } else {
                SetArg(arg, c);
            }
            break;
        }
        case LI_VECTOR:
        case LI_POINT: {
            const Pt3D p = ReadPt(file, mode);
            if (open) {
                LtValue v;
                v.f[0] = float(p.x);
                v.f[1] = float(p.y);
                v.f[2] = float(p.z);
                fixed(unsigned(tag), v);
            } else if (tag == LI_VECTOR) {
                SetVector(arg, p);
            } else {
                SetPt3D(arg, p);
            }
            break;
        }
        case LI_BOUNDS: {
            // Both corners must be read before either is used: the record holds the whole low
            // point and then the whole high one, while the engine wants pairs for each axis.
            const Pt3D a = ReadPt(file, mode);
            const Pt3D b = ReadPt(file, mode);
            if (open) {
                LtValue v;
                v.f[0] = float(std::min(a.x, b.x));
                v.f[1] = float(std::max(a.x, b.x));
                v.f[2] = float(std::min(a.y, b.y));
                v.f[3] = float(std::max(a.y, b.y));
                v.f[4] = float(std::min(a.z, b.z));
                v.f[5] = float(std::max(a.z, b.z));
                fixed(LI_BOUNDS, v);
            } else {
                SetArg(arg, a, b);
            }
            break;
        }
        case LI_STRING: {
            char text[512] = "";
            SHADER_ReadNStr(file, mode, text, sizeof text);
            // A folder that the record may carry is dropped first, because _FixStringArg leaves a
            // value with a slash alone. The bare name is then looked for among the textures here.
            // Arguments other than "file name" pass both calls unchanged.
            _UnFixStringArg(arg, text);
            _FixStringArg(arg, text, sizeof text);
            if (open) {
                LtValue v;
                v.str = text;
                fixed(LI_STRING, v);
            } else {
                SetArg(arg, text);
            }
            break;
        }
        case LI_SHADER: {
            kvoShader sub;
            // Read in any case, to move past the nested record. If the parent takes the shader,
            // the sub-wrapper gives up ownership; otherwise its destructor destroys what was read.
            sub._Read(file, mode);
            if (sub.GetShPtr() && m_shader && SetArg(arg, sub)) sub.SetDestroyShOnDestruct(0);
            break;
        }
        default:
            LogError(std::string("Could Not Read Arg: ") + cls + "." + type + "." + arg);
            break;
        }
        // A value cut short has been set above as it came, but no further entry is begun.
        if (fileio_ReadFailed()) return;
    }
}

// Finds the ini section of a sub-shader. The argument's key may name it; if it is empty, the name
// is built, so the argument "base shader" in section "Color" leads to "Color.base shader". Loading
// and storing both use this and so agree on the place. Without a buffer the result lies in a
// static array that the next call overwrites.
const char* kvoShader::_GetShaderArgSection(IniFile& file, const char* arg, const char* section,
                                            char* buf, unsigned len) const {
    static char own[128];
    if (!buf || !len) {
        buf = own;
        len = sizeof own;
    }
    char named[256] = "";
    file.GetStr(section, arg, "", named, sizeof named);
    if (named[0])
        Copy(buf, named, len);
    else
        std::snprintf(buf, len, "%s.%s", section ? section : "", arg ? arg : "");
    return buf;
}

// Writes the shader into a section, with "Class" and "Type" first, as the ini constructor needs
// both to make a sub-shader again. Returns 0 for a shader without a class name or without
// arguments.
int kvoShader::_StoreShaderArgsIni(IniFile& file, const char* section) {
    if (!m_shader || !section) return 0;
    // Purged first, so keys of a former shader type do not stay among the new ones. Callers with
    // keys of their own in this section must write them after this call.
    file.PurgeSection(section);
    const char* cls = GetClassIdName();
    if (!cls) return 0;
    char arg[64];
    if (!FirstArg(arg, sizeof arg)) return 0;
    file.PutStr(section, "Class", cls);
    file.PutStr(section, "Type", GetTypeName());
    do {
        unsigned tag = 0;
        char warn[128];
        if (!GetArgType(arg, tag)) {
            std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, 0ul);
            LogWarning(warn);
            // In a do-while loop this goes to the condition, so NextArg still moves on.
            continue;
        }
        switch (tag) {
        case LI_INT32: {
            int n;
            if (GetArg(arg, n)) file.PutINT32(section, arg, n);
            break;
        }
        case LI_UINT32: {
            unsigned n;
            if (GetArg(arg, n)) file.PutUINT32(section, arg, n);
            break;
        }
        case LI_ENUM: {
            unsigned n;
            if (GetEnum(arg, n)) file.PutUINT32(section, arg, n);
            break;
        }
        case LI_BITFIELD: {
            unsigned n;
            if (GetBitField(arg, n)) file.PutUINT32(section, arg, n);
            break;
        }
        case LI_SFLOAT: {
            float f;
            if (GetArg(arg, f)) file.PutSFLOAT(section, arg, f);
            break;
        }
        case LI_DFLOAT: {
            double d;
            if (GetArg(arg, d)) file.PutDFLOAT(section, arg, d);
            break;
        }
        case LI_BOOLEAN: {
            short on;
            // These two words are the ones that _LoadShaderArgsIni accepts; with any other text it
            // leaves the argument alone.
            if (GetBool(arg, on)) file.PutStr(section, arg, on ? "TRUE" : "FALSE");
            break;
        }
        case LI_COLOR: {
            RGB8 c;
            if (GetArg(arg, c)) file.PutRGB(section, arg, c.red, c.green, c.blue);
            break;
        }
        case LI_VECTOR:
        case LI_POINT: {
            Pt3D p;
            if (tag == LI_VECTOR ? GetVector(arg, p) : GetPt3D(arg, p))
                file.PutDFLOAT3(section, arg, p.x, p.y, p.z);
            break;
        }
        case LI_STRING: {
            char text[512];
            if (GetArg(arg, text, sizeof text)) {
                _UnFixStringArg(arg, text);
                file.PutStr(section, arg, text);
            }
            break;
        }
        case LI_POINTER:
        case LI_SHADER: {
            // A pointer that is not a sub-shader has no form that could be stored, so it is left
            // out with a warning.
            if (tag == LI_POINTER && !HoldsShaderWord(arg)) {
                std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, (unsigned long)tag);
                LogWarning(warn);
                break;
            }
            kvoShader sub;
            if (!GetArg(arg, sub)) break;
            // Borrowed from this shader, so the sub-wrapper must not destroy it.
            sub.SetDestroyShOnDestruct(0);
            char subSection[256];
            _GetShaderArgSection(file, arg, section, subSection, sizeof subSection);
            sub._StoreShaderArgsIni(file, subSection);
            break;
        }
        default:
            std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, (unsigned long)tag);
            LogWarning(warn);
            break;
        }
    } while (NextArg(arg, sizeof arg));
    return 1;
}

// Goes through the shader's arguments, not the file's keys, so unknown keys are passed over and
// arguments without a key keep their value. A null section stands for the class name.
int kvoShader::_LoadShaderArgsIni(IniFile& file, const char* section) {
    if (!section) section = GetClassIdName();
    if (!m_shader || !section) return 0;
    // A section that is not there counts as success: the shader simply keeps the values it has.
    if (!file.LookupSection(section)) return 1;
    char arg[64];
    for (short more = FirstArg(arg, sizeof arg); more; more = NextArg(arg, sizeof arg)) {
        unsigned tag = 0;
        char warn[128];
        if (!GetArgType(arg, tag)) {
            std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, 0ul);
            LogWarning(warn);
            continue;
        }
        bool read = false;
        switch (tag) {
        case LI_INT32: {
            // The last parameter of the integer getters tells that a value was read, whereas that
            // of GetDFLOAT and GetStr tells that the default was used. The tests below are
            // opposite for that reason.
            const int32_t n = file.GetINT32(section, arg, 0, &read);
            if (read) SetArg(arg, int(n));
            break;
        }
        case LI_UINT32:
        case LI_ENUM:
        case LI_BITFIELD: {
            const uint32_t n = file.GetUINT32(section, arg, 0, &read);
            if (!read) break;
            if (tag == LI_UINT32)
                SetArg(arg, static_cast<unsigned int>(n));
            else if (tag == LI_ENUM)
                SetEnum(arg, n);
            else
                SetBitField(arg, n);
            break;
        }
        case LI_SFLOAT:
        case LI_DFLOAT: {
            bool defaulted = true;
            // Read as a double for both widths; SetArg narrows it when the argument is a single
            // float.
            const double d = file.GetDFLOAT(section, arg, 0.0, &defaulted);
            if (!defaulted) SetArg(arg, d);
            break;
        }
        case LI_BOOLEAN: {
            char text[16] = "";
            bool defaulted = true;
            file.GetStr(section, arg, "", text, sizeof text, &defaulted);
            if (!defaulted && (strcasecmp(text, "TRUE") == 0 || strcasecmp(text, "FALSE") == 0))
                SetBool(arg, strcasecmp(text, "TRUE") == 0);
            break;
        }
        case LI_COLOR: {
            float r, g, b;
            if (file.GetRGB(section, arg, &r, &g, &b)) {
                RGBFloat c;
                c.red = r;
                c.green = g;
                c.blue = b;
                SetArg(arg, c);
            }
            break;
        }
        case LI_VECTOR:
        case LI_POINT: {
            double x, y, z;
            if (file.GetDFLOAT3(section, arg, &x, &y, &z)) {
                if (tag == LI_VECTOR)
                    SetVector(arg, Pt3D(x, y, z));
                else
                    SetPt3D(arg, Pt3D(x, y, z));
            }
            break;
        }
        case LI_STRING: {
            char text[512] = "";
            file.GetStr(section, arg, "", text, sizeof text);
            // An empty text cannot be told from an absent key here, so it leaves the shader's own
            // string in place.
            if (text[0]) {
                // Stored sections hold the bare file name, so the texture folder is added before
                // the engine gets it.
                _FixStringArg(arg, text, sizeof text);
                SetArg(arg, text);
            }
            break;
        }
        case LI_POINTER:
        case LI_SHADER: {
            if (tag == LI_POINTER && !HoldsShaderWord(arg)) {
                std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, (unsigned long)tag);
                LogWarning(warn);
                break;
            }
            char subSection[256];
            _GetShaderArgSection(file, arg, section, subSection, sizeof subSection);
            kvoShader sub(file, subSection);
            // The order matters: the sub-shader is filled while the wrapper owns it, then
            // attached, and just then given up. If any step fails, the sub-wrapper destroys it and
            // the parent keeps what it had.
            if (sub.GetShPtr() && sub._LoadShaderArgsIni(file, subSection) && SetArg(arg, sub))
                sub.SetDestroyShOnDestruct(0);
            break;
        }
        default:
            std::snprintf(warn, sizeof warn, "%s UNKNOWN %lu", arg, (unsigned long)tag);
            LogWarning(warn);
            break;
        }
    }
    return 1;
}

// Cuts the folder off a "file name" value in place, so "maps/oak.jpg" becomes "oak.jpg"; other
// arguments are left alone. The length counted from the slash equals that of the name plus its
// terminator. The ranges overlap, hence memmove.
void kvoShader::_UnFixStringArg(const char* arg, char* value) {
    if (!IsFileNameArg(arg) || !value) return;
    if (const char* slash = std::strrchr(value, '/'))
        std::memmove(value, slash + 1, std::strlen(slash));
}

// Turns a bare texture name into a full path, in place. A value that already has a slash is kept
// as it is, so a second call changes nothing.
void kvoShader::_FixStringArg(const char* arg, char* value, unsigned len) {
    if (!IsFileNameArg(arg) || !value || !len || std::strchr(value, '/')) return;
    char name[64];
    Copy(name, value, sizeof name);
    const char* start = name;
    while (*start && std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    std::string bare(start);
    while (!bare.empty() && std::isspace(static_cast<unsigned char>(bare.back())))
        bare.pop_back();
    // A name of nothing but blanks is left as it stands, since there is nothing to look for.
    if (bare.empty()) return;
    kvoFolder textures(12, "", "", 1, 31);
    std::string full;
    // When the folder lookup does not find the name, a path is built for it instead, so the value
    // is replaced either way.
    if (!textures.GetFullName(bare, full)) textures.BuildFullName(bare, full);
    while (!full.empty() && std::isspace(static_cast<unsigned char>(full.back())))
        full.pop_back();
    Copy(value, full.c_str(), len);
}

// Kinds.

template <unsigned ClassId>
void kvoShaderKind<ClassId>::FileWriteKindVersion(long file, char mode) {
    FILEIO_write_short(file, mode, 1);
}
template <unsigned ClassId>
short kvoShaderKind<ClassId>::FileReadKindVersion(long file, char mode) {
    return FILEIO_read_short(file, mode);
}
// The members above are defined in this source file, so each class id that uses them has to be
// instantiated here. A kind with a new id needs its own line, or linking fails.
template class kvoShaderKind<2>;
template class kvoShaderKind<3>;
template class kvoShaderKind<4>;
template class kvoShaderKind<5>;
template class kvoShaderKind<6>;
template class kvoShaderKind<7>;
template class kvoShaderKind<12>;

int kvoShaderRefl::LoadShaderArgsIni(IniFile& file, const char* section) {
    // Set before the section is read, so a value in the file wins over this 1.0. Types without the
    // argument refuse it, and that result is left aside.
    SetArg("ambient factor", 1.0);
    return kvoShaderKind<2>::LoadShaderArgsIni(file, section);
}

// The id is the sum of the name's character codes: "uv" gives 117 + 118 = 235. Names with the same
// letters in another order share an id. Without a name the wrapper's own type is used, and 0 means
// there is none.
unsigned kvoShaderTxSpace::_GetTypeId(const char* name) const {
    if (!name) name = GetTypeName();
    if (!name) return 0;
    unsigned sum = 0;
    for (const char* c = name; *c; ++c)
        sum += static_cast<unsigned char>(*c);
    return sum;
}

namespace {
// Groups the types whose arguments have the same names, so that the setters below need one branch
// for each group.
enum class Space { none, uv, plane, spherical, cylindrical, arbitrary };
Space SpaceOf(unsigned id) {
    // The cases are sums as _GetTypeId makes them, so 235 is the sum for "uv". A type whose name
    // adds up to none of these counts as none, and the setters return 0 for it.
    switch (id) {
    case 235:
        return Space::uv;
    case 680:
    case 681:
    case 682:
    case 910:
        return Space::plane;
    case 955:
        return Space::spherical;
    case 1166:
        return Space::cylindrical;
    case 1536:
        return Space::arbitrary;
    default:
        return Space::none;
    }
}
} // namespace

// Returns 0 for uv and plane spaces, which get no origin here.
short kvoShaderTxSpace::SetOrigin(const Pt3D& p) {
    const Space s = SpaceOf(_GetTypeId());
    if (s == Space::spherical || s == Space::cylindrical || s == Space::arbitrary)
        return SetPt3D("origin", p);
    return 0;
}
// Spherical and cylindrical spaces take the point as it is. An arbitrary plane has no centre, so
// the point sets its normal: the unit vector from the point to the origin. With the origin at (0,
// 0, 5) and the point at (0, 0, 2) the normal is (0, 0, 1). The origin is read from the shader, so
// call SetOrigin first.
short kvoShaderTxSpace::SetCenter(const Pt3D& p) {
    const Space s = SpaceOf(_GetTypeId());
    if (s == Space::spherical || s == Space::cylindrical) return SetPt3D("centre point", p);
    if (s != Space::arbitrary) return 0;
    Pt3D origin;
    if (!GetPt3D("origin", origin)) return 0;
    Pt3D d(origin.x - p.x, origin.y - p.y, origin.z - p.z);
    const double n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // When the point lies on the origin there is no direction; the test avoids dividing by zero,
    // and the zero vector is what is sent.
    if (n > 0) d = Pt3D(d.x / n, d.y / n, d.z / n);
    return SetVector("normal vector", d);
}
// The same direction is the axis of a spherical or cylindrical space and the up direction of an
// arbitrary plane. The other spaces return 0.
short kvoShaderTxSpace::SetUpVector(const Pt3D& v) {
    const Space s = SpaceOf(_GetTypeId());
    if (s == Space::spherical || s == Space::cylindrical) return SetVector("axis direction", v);
    if (s == Space::arbitrary) return SetVector("up", v);
    return 0;
}
// Sets the scale in the up direction under the name that each space gives it. A plane space has
// one scale for both directions, so the later of this call and SetRightScale counts.
short kvoShaderTxSpace::SetUpScale(double v) {
    switch (SpaceOf(_GetTypeId())) {
    case Space::uv:
        return SetArg("u scale", v);
    case Space::plane:
        return SetArg("scale", v);
    case Space::spherical:
        return SetArg("longitude scale", v);
    case Space::cylindrical:
        return SetArg("scale along axis", v);
    case Space::arbitrary: {
        // An arbitrary plane keeps its right scale in "scale" and the up scale as a ratio to it.
        // With a scale of 2, an up scale of 6 becomes an aspect ratio of 3. A scale of 0 would
        // divide by zero and is refused.
        double scale;
        if (!GetArg("scale", scale) || scale == 0) return 0;
        return SetArg("aspect ratio", v / scale);
    }
    default:
        return 0;
    }
}
short kvoShaderTxSpace::SetRightScale(double v) {
    switch (SpaceOf(_GetTypeId())) {
    case Space::uv:
        return SetArg("v scale", v);
    case Space::plane:
        return SetArg("scale", v);
    case Space::spherical:
        return SetArg("latitude scale", v);
    case Space::cylindrical:
        return SetArg("scale around axis", v);
    case Space::arbitrary: {
        // Changing the scale alone would change the up scale too, so the ratio is worked out anew.
        // With scale 2 and ratio 3 the up scale is 6; a right scale of 4 then needs a ratio of 6 /
        // 4 = 1.5. Both old values must be read before the first is set.
        double scale, aspect;
        if (!GetArg("scale", scale) || !GetArg("aspect ratio", aspect) || v == 0) return 0;
        return SetArg("scale", v) && SetArg("aspect ratio", scale * aspect / v);
    }
    default:
        return 0;
    }
}

short kvoShaderColor::SetColor(RGB8 colour, short force) {
    RGBFloat c;
    c.Set(colour);
    return SetColor(c, force);
}

// Gives the object's colour to the shader. Nothing happens when the material does not follow the
// entity colour, unless forced. Up to two named arguments get the colour, each multiplied by its
// own factor; a factor of 0.5 turns (0.8, 0.4, 0.2) into (0.4, 0.2, 0.1). The plain "colour"
// argument is the fallback and takes the colour unscaled.
short kvoShaderColor::SetColor(RGBFloat c, short force) {
    if (!m_useEntityColor && !force) return 0;
    short result = 0;
    bool tried = false;
    const char* args[2] = {m_arg1, m_arg2};
    const double factors[2] = {m_factor1, m_factor2};
    for (int i = 0; i < 2; ++i) {
        // An empty name means that this place is not used.
        if (!args[i][0]) continue;
        RGBFloat scaled;
        scaled.red = c.red * factors[i];
        scaled.green = c.green * factors[i];
        scaled.blue = c.blue * factors[i];
        result = SetArg(args[i], scaled);
        tried = true;
        if (result) {
            char line[128];
            std::snprintf(line, sizeof line, "'%s' * %lf ==> RGB(%d,%d,%d)", args[i], factors[i],
                          int(float(scaled.red) * 255.0f), int(float(scaled.green) * 255.0f),
                          int(float(scaled.blue) * 255.0f));
            MSGLOG_AddDebugMsg(line, kSource, -1);
        }
    }
    // The result is that of the last named argument tried, so the fallback below is reached when
    // none was named or that one was refused.
    if (tried && result) return result;
    // The type is checked first, as many shader types may have no such argument; that case is
    // reported as information, not as a warning.
    if (ArgIsType("colour", LI_COLOR)) {
        result = SetArg("colour", c);
        if (!result) LogWarning("SetColor.SetArg() failed");
        return result;
    }
    MSGLOG_AddInfoMsg("Shader Color Arg Not Found", kSource, -1);
    return 0;
}

// The names and factors are written just when the entity colour is used, and Read decides by the
// same flag whether to expect them. The shader's own record follows.
int kvoShaderColor::Write(long file, char mode) {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_char(file, mode, m_useEntityColor ? 1 : 0);
    if (m_useEntityColor) {
        SHADER_WriteNStr(file, mode, m_arg1);
        FILEIO_write_double(file, mode, m_factor1);
        SHADER_WriteNStr(file, mode, m_arg2);
        FILEIO_write_double(file, mode, m_factor2);
    }
    return _Write(file, mode);
}

int kvoShaderColor::Read(long file, char mode) {
    if (FILEIO_read_short(file, mode) == 1) {
        m_useEntityColor = FILEIO_read_char(file, mode) != 0;
        if (m_useEntityColor) {
            SHADER_ReadNStr(file, mode, m_arg1, sizeof m_arg1);
            m_factor1 = FILEIO_read_double(file, mode);
            SHADER_ReadNStr(file, mode, m_arg2, sizeof m_arg2);
            m_factor2 = FILEIO_read_double(file, mode);
        }
    }
    // Checked before _Read, so a broken head leaves the present shader in place.
    if (fileio_ReadFailed()) return 100;
    return _Read(file, mode);
}

int kvoShaderColor::LoadShaderArgsIni(IniFile& file, const char* section) {
    if (!section) section = "Color";
    // Without the key the entity colour is used.
    m_useEntityColor = file.GetBool(section, "UseEntityColor", true);
    if (m_useEntityColor) {
        char* args[2] = {m_arg1, m_arg2};
        double* factors[2] = {&m_factor1, &m_factor2};
        const char* keys[2] = {"ObjColorArg1", "ObjColorArg2"};
        const char* mults[2] = {"ObjColorArg1Mult", "ObjColorArg2Mult"};
        for (int i = 0; i < 2; ++i) {
            // The target is a pointer here, so sizeof would not give the buffer's size; the number
            // must stay in step with the size of both name buffers.
            file.GetStr(section, keys[i], "", args[i], 32);
            if (args[i][0])
                *factors[i] = std::clamp(file.GetDFLOAT(section, mults[i], 1.0), 0.0, 1.0);
        }
    }
    return _LoadShaderArgsIni(file, section);
}

int kvoShaderColor::StoreShaderArgsIni(IniFile& file, const char* section) {
    if (!section) section = "Color";
    // Comes first because it purges the section; keys written before it would be lost.
    if (!_StoreShaderArgsIni(file, section)) return 0;
    // A flag of exactly 1 goes out as an empty text, another non-zero value as TRUE, and 0 as
    // FALSE.
    file.PutStr(section, "UseEntityColor",
                m_useEntityColor == 1 ? ""
                : m_useEntityColor    ? "TRUE"
                                      : "FALSE");
    if (!m_useEntityColor) return 1;
    const char* args[2] = {m_arg1, m_arg2};
    const double factors[2] = {m_factor1, m_factor2};
    const char* keys[2] = {"ObjColorArg1", "ObjColorArg2"};
    const char* mults[2] = {"ObjColorArg1Mult", "ObjColorArg2Mult"};
    for (int i = 0; i < 2; ++i) {
        file.PutStr(section, keys[i], args[i]);
        if (args[i][0])
            file.PutDFLOAT(section, mults[i], factors[i]);
        else
            file.PutStr(section, mults[i], "");
    }
    return 1;
}

namespace {

// The soft shadows' settings the presets start from; "ShadowEdgeDefaults" may replace them.
struct ShadowEdgeDefaults {
    int resolution = 512;
    double maxSoftness = 4.0;
    int quality = 15;
    double tolerance = 0.0;
};

// One set shared by all lights. SetShadowEdges writes the ini values into it, so they stay in
// force for later calls.
ShadowEdgeDefaults& EdgeDefaults() {
    static ShadowEdgeDefaults defaults;
    return defaults;
}

} // namespace

// An ambient light gets no shadow settings. The others start with hard edges, and the flag is then
// read back from the shader, so it shows what the engine holds rather than what was asked for.
kvoShaderLight::kvoShaderLight(const char* typeName) : kvoShader(8, typeName) {
    m_castsShadows = !(typeName && std::strcmp(typeName, "ambient") == 0);
    if (m_castsShadows) {
        SetShadowEdges(kShadowEdgesHard);
        short on = 0;
        m_shadowsOn = GetBool("shadows", on) ? on : 0;
    }
}

kvoShaderLight::kvoShaderLight(const kvoShaderLight& other)
    : kvoShader(other), m_castsShadows(other.m_castsShadows) {
    // Taken from the copied shader rather than from the other wrapper, so flag and shader agree.
    // It stays 0 for a light without the argument.
    short on = 0;
    m_shadowsOn = GetBool("shadows", on) ? on : 0;
}

kvoShaderLight& kvoShaderLight::operator=(const kvoShaderLight& other) {
    m_castsShadows = other.m_castsShadows;
    m_shadowsOn = other.m_shadowsOn;
    kvoShader::operator=(other);
    return *this;
}

kvoShaderLight::~kvoShaderLight() {
    // The shadow is released while the shader still exists: the base destructor, which may destroy
    // the shader, runs after this one.
    if (GetShPtr()) LiLightDestroyShadow(GetShPtr());
}

// The flag is remembered even when the shader refuses the argument; the return value tells which
// happened.
short kvoShaderLight::EnableShadows(short on) {
    m_shadowsOn = on;
    return SetBool("shadows", on);
}

// A resolution of 0 selects shadow type 2, and the softness, quality and tolerance are then left
// alone. Any other resolution selects type 1 and needs all three. The settings go in one by one
// and stop at the first refusal, so a 0 result can leave some of them changed.
short kvoShaderLight::SetShadowEdges(int resolution, double softness, int quality,
                                     double tolerance) {
    if (!GetShPtr()) return 0;
    if (!SetArg("shadow resolution", resolution)) return 0;
    if (!SetEnum("shadow type", resolution ? 1u : 2u)) return 0;
    if (!resolution) return 1;
    return SetArg("shadow softness", softness) && SetArg("shadow quality", quality) &&
           SetArg("shadow tolerance", tolerance);
}

short kvoShaderLight::SetShadowEdges(_EnumShadowEdges preset) {
    if (!GetShPtr()) return 0;
    ShadowEdgeDefaults& d = EdgeDefaults();
    if (IniFile* fix = RENDERFIX_Ini();
        fix && fix->GetBool("ShadowEdgeDefaults", "UseIniDefaults", false)) {
        // Each key falls back to the value already held, so the section may name just some of
        // them.
        d.resolution = fix->GetINT32("ShadowEdgeDefaults", "Resolution", d.resolution);
        d.maxSoftness = fix->GetDFLOAT("ShadowEdgeDefaults", "MaxSoftness", d.maxSoftness);
        d.quality = fix->GetINT32("ShadowEdgeDefaults", "Quality", d.quality);
        d.tolerance = fix->GetDFLOAT("ShadowEdgeDefaults", "Tolerance", d.tolerance);
    }
    switch (preset) {
    case kShadowEdgesMedium:
    case kShadowEdgesSoft:
    case kShadowEdgesBlurry:
        // The softness is the preset's number in thirds of the maximum, so with a maximum of 4.0 a
        // number of 1 gives about 1.33 and 3 gives the full 4.0. The maximum is a double and is
        // multiplied first, so the division keeps its fraction.
        return SetShadowEdges(d.resolution, d.maxSoftness * int(preset) / 3, d.quality,
                              d.tolerance);
    default:
        // Any other preset means hard edges. With a resolution of 0 the remaining three numbers
        // are not used.
        return SetShadowEdges(0, 1.0, 4, 0.0);
    }
}

// The flag goes ahead of the shader's record, so Read has to take it before calling _Read.
int kvoShaderLight::Write(long file, char mode) {
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_char(file, mode, m_shadowsOn ? 1 : 0);
    return _Write(file, mode);
}

int kvoShaderLight::Read(long file, char mode) {
    if (FILEIO_read_short(file, mode) == 1) m_shadowsOn = FILEIO_read_char(file, mode) != 0;
    return _Read(file, mode);
}

int kvoShaderLight::LoadShaderArgsIni(IniFile& file, const char* section) {
    const int loaded = _LoadShaderArgsIni(file, section ? section : "Light");
    short on = 0;
    // Read back after loading, since the section may have switched the shader's "shadows"
    // argument.
    m_shadowsOn = GetBool("shadows", on) ? on : 0;
    return loaded;
}

int kvoShaderLight::StoreShaderArgsIni(IniFile& file, const char* section) {
    return _StoreShaderArgsIni(file, section ? section : "Light");
}

// ---- Ranges, enumeration texts and sub-types

namespace {

// The hard range the engine declares for an argument, one entry a component.
struct ArgRange {
    std::vector<double> min, max;
    // An end is open when the engine's flag for it is 0. Its number is then no limit; the colour
    // form of GetArgRange puts the end of the byte scale there instead.
    std::vector<short> minOpen, maxOpen;
};

// which 0 the hard range, 1 the soft one.
bool EngineRange(void* shader, const char* leaf, ArgRange& out, short which = 0) {
    // Asks the engine for the form, element type, count, end flags and limits, and fails if any of
    // them is refused. The entries are added just after all the checks, so a failure leaves the
    // result empty.
    LtValue form, element, count, flags, limits;
    const uint32_t soft = which ? uint32_t(LI_PARAM_SOFT) : 0u;
    if (!shader || !leaf ||
        LiShaderParameterEnquire(shader, leaf, LI_PARAM_FORM | soft, &form) != 0 ||
        LiShaderParameterEnquire(shader, leaf, LI_PARAM_ELEMENT | soft, &element) != 0 ||
        LiShaderParameterEnquire(shader, leaf, LI_PARAM_COUNT | soft, &count) != 0 ||
        LiShaderParameterEnquire(shader, leaf, LI_PARAM_FLAGS | soft, &flags) != 0 ||
        LiShaderParameterEnquire(shader, leaf, LI_PARAM_LIMITS | soft, &limits) != 0)
        return false;
    const uint32_t n = count.u32;
    // Both pointers are needed below, and a count of 0 or above 16 is not taken as a range.
    // Callers may therefore rely on a component 0 after a success.
    if (n == 0 || n > 16 || !flags.ptr || !limits.ptr) return false;
    const auto* f = static_cast<const uint32_t*>(flags.ptr);
    const auto* bytes = static_cast<const unsigned char*>(limits.ptr);
    // The limits come as raw bytes, 8 for each double and 4 for each other element. A wrong width
    // would misplace each entry after the first.
    const size_t width = element.u32 == LI_DFLOAT ? 8 : 4;
    auto value = [&](size_t at) {
        const unsigned char* b = bytes + at * width;
        if (element.u32 == LI_DFLOAT) {
            // Copied byte by byte, since a byte pointer gives no promise of alignment for a
            // double.
            double d = 0;
            std::memcpy(&d, b, 8);
            return d;
        }
        if (element.u32 == LI_SFLOAT) {
            float v = 0;
            std::memcpy(&v, b, 4);
            return double(v);
        }
        int32_t k = 0;
        std::memcpy(&k, b, 4);
        return double(k);
    };
    for (uint32_t c = 0; c < n; ++c) {
        // Limits and flags lie in pairs, so component 1 has its low end at index 2 and its high
        // end at 3.
        out.min.push_back(value(2 * c));
        out.max.push_back(value(2 * c + 1));
        out.minOpen.push_back(f[2 * c] == 0 ? 1 : 0);
        out.maxOpen.push_back(f[2 * c + 1] == 0 ? 1 : 0);
    }
    return true;
}

// Brings a limit into the range of a narrower type, since casting a value that does not fit is
// undefined: 1e12 becomes 32767 for a short. Infinity and not-a-number become 0.
template <class T> T Limit(double v) {
    if (!std::isfinite(v)) return T(0);
    const double lo = double(std::numeric_limits<T>::lowest()),
                 hi = double(std::numeric_limits<T>::max());
    return T(std::clamp(v, lo, hi));
}

// The argument sub-types by id, 1 to 15.
constexpr const char* kSubTypeNames[16] = {nullptr,     "ShColor",      "ShRefl",    "ShTrans",
                                           "ShDispl",   "ShTxSpace",    "ShFG",      "ShBG",
                                           "ShLight",   "StrImageFile", "StrEnum",   "StrLightFile",
                                           "FloatNone", "FloatLength",  "FloatArea", "FloatVolume"};

} // namespace

// Gives the three parts of a settings key for an argument. They describe the shader at the end of
// the path, not this one, and the leaf is the alias when one was used. The class is empty when the
// id has no name; false means that the type of the argument could not be found.
bool kvoShader::_ArgNames(const char* arg, std::string& cls, std::string& type,
                          std::string& leaf) const {
    char name[64] = "";
    void* target = nullptr;
    if (!_DrillDownArgType(arg, name, sizeof name, &target)) return false;
    uint32_t number = 0;
    const char* typeName = nullptr;
    if (LiShaderEnquire(target, &number, &typeName, nullptr, nullptr) != 0) return false;
    const char* className = kvoShader::GetClassIdName(number & 0xFFFF, nullptr, 0);
    cls = className ? className : "";
    type = typeName ? typeName : "";
    leaf = name;
    return true;
}

namespace {

// The argument's nearest section of the fixed settings, "*.*.*" when none is there.
std::string NearestSection(const std::string& cls, const std::string& type,
                           const std::string& leaf) {
    char buf[256] = "";
    IniFile* fix = RENDERFIX_Ini();
    const char* found = fix ? FindNearestIniSection(*fix, buf, sizeof buf, cls.c_str(),
                                                    type.c_str(), leaf.c_str(), 0)
                            : nullptr;
    return found ? found : "*.*.*";
}

} // namespace

short kvoShader::HasRange(const char* arg, short which) const {
    // The choice is 0 for the hard range or 1 for the soft one; anything else has no range.
    if (which != 0 && which != 1) return 0;
    char leaf[64] = "";
    void* target = nullptr;
    const unsigned tag = _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    if (!tag) return 0;
    // A direction's hard range is fixed, and it has no soft one.
    if (tag == LI_VECTOR) return which == 0 ? 1 : 0;
    // Texts and switches have no range; a sub-shader's is the class it takes, when known.
    if (tag == LI_STRING || tag == LI_BOOLEAN) return 0;
    // A call without an array just counts the entries, so this asks whether the class of the
    // sub-shader is known.
    if (tag == LI_SHADER) return which == 0 && GetArgRange(arg, 0, nullptr, 0) > 0 ? 1 : 0;
    ArgRange r;
    return EngineRange(target, leaf, r, which) ? 1 : 0;
}

// Gives the first component's range, which is the whole range for a single number. The four
// results are left alone when 0 is returned. The other number forms go through this one.
short kvoShader::GetArgRange(const char* arg, double& min, short& minOpen, double& max,
                             short& maxOpen, short which) const {
    if (which != 0 && which != 1) return 0;
    char leaf[64] = "";
    void* target = nullptr;
    if (!_DrillDownArgType(arg, leaf, sizeof leaf, &target)) return 0;
    ArgRange r;
    if (!EngineRange(target, leaf, r, which)) return 0;
    min = r.min[0], max = r.max[0], minOpen = r.minOpen[0], maxOpen = r.maxOpen[0];
    return 1;
}

short kvoShader::GetArgRange(const char* arg, float& min, short& minOpen, float& max,
                             short& maxOpen, short which) const {
    double lo = 0, hi = 0;
    if (!GetArgRange(arg, lo, minOpen, hi, maxOpen, which)) return 0;
    min = float(lo), max = float(hi);
    return 1;
}

// The integer forms take the range as doubles and clamp it to their type, so a limit too large for
// a short arrives as 32767 rather than as a wrapped number.
#define QM_INT_RANGE(T)                                                                            \
    short kvoShader::GetArgRange(const char* arg, T& min, short& minOpen, T& max, short& maxOpen,  \
                                 short which) const {                                              \
        double lo = 0, hi = 0;                                                                     \
        if (!GetArgRange(arg, lo, minOpen, hi, maxOpen, which)) return 0;                          \
        min = Limit<T>(lo), max = Limit<T>(hi);                                                    \
        return 1;                                                                                  \
    }
QM_INT_RANGE(int)
QM_INT_RANGE(unsigned int)
QM_INT_RANGE(short)
QM_INT_RANGE(unsigned short)
#undef QM_INT_RANGE

short kvoShader::GetArgRange(const char* arg, RGB8& min, short minOpen[3], RGB8& max,
                             short maxOpen[3], short which) const {
    // Channel limits are fractions in the engine and bytes here, rounded down: 0.5 gives 127.5 and
    // so 127. An open low end becomes 0 and an open high end 255, with the open marks still set
    // for the caller.
    if ((which != 0 && which != 1) || !minOpen || !maxOpen) return 0;
    char leaf[64] = "";
    void* target = nullptr;
    if (!_DrillDownArgType(arg, leaf, sizeof leaf, &target)) return 0;
    ArgRange r;
    if (!EngineRange(target, leaf, r, which)) {
        // A colour the engine gives no range runs over the whole scale.
        std::string cls, type, name;
        _ArgNames(arg, cls, type, name);
        char text[256];
        std::snprintf(text, sizeof text, "%s.%s.%s:COLOR arg without range", cls.c_str(),
                      type.c_str(), name.c_str());
        LogWarning(text);
        min = RGB8(0, 0, 0), max = RGB8(255, 255, 255);
        // The low end is marked as a real limit and the high end as open, which differs from a
        // range that has both ends fixed.
        for (int c = 0; c < 3; ++c)
            minOpen[c] = 0, maxOpen[c] = 1;
        return 1;
    }
    unsigned char* lo[3] = {&min.red, &min.green, &min.blue};
    unsigned char* hi[3] = {&max.red, &max.green, &max.blue};
    for (size_t c = 0; c < 3; ++c) {
        // A range given for one component alone holds for all three channels.
        const size_t k = c < r.min.size() ? c : 0;
        minOpen[c] = r.minOpen[k], maxOpen[c] = r.maxOpen[k];
        *lo[c] = minOpen[c] ? 0 : Limit<unsigned char>(std::floor(r.min[k] * 255));
        *hi[c] = maxOpen[c] ? 255 : Limit<unsigned char>(std::floor(r.max[k] * 255));
    }
    return 1;
}

short kvoShader::GetArgRange(const char* arg, Pt3D& min, short minOpen[3], Pt3D& max,
                             short maxOpen[3], short which) const {
    if ((which != 0 && which != 1) || !minOpen || !maxOpen) return 0;
    char leaf[64] = "";
    void* target = nullptr;
    const unsigned tag = _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    if (!tag) return 0;
    if (tag == LI_VECTOR) {
        if (which != 0) return 0;
        // The components of a unit direction cannot leave -1 to 1, and both ends belong to the
        // range.
        min = Pt3D(-1, -1, -1), max = Pt3D(1, 1, 1);
        for (int c = 0; c < 3; ++c)
            minOpen[c] = maxOpen[c] = 0;
        return 1;
    }
    ArgRange r;
    if (!EngineRange(target, leaf, r, which)) return 0;
    double* lo[3] = {&min.x, &min.y, &min.z};
    double* hi[3] = {&max.x, &max.y, &max.z};
    for (size_t c = 0; c < 3; ++c) {
        // As with colours, axes that the range does not cover take the limits of the first
        // component.
        const size_t k = c < r.min.size() ? c : 0;
        *lo[c] = r.min[k], *hi[c] = r.max[k];
        minOpen[c] = r.minOpen[k], maxOpen[c] = r.maxOpen[k];
    }
    return 1;
}

// Lists the values that an argument may take: enum numbers, or the class of a sub-shader. With no
// array it returns how many there are, so a caller can ask first and then allocate. With an array
// it fills at most count entries and returns the number filled. Other types give 0.
unsigned kvoShader::GetArgRange(const char* arg, short which, unsigned* values,
                                unsigned count) const {
    if (which != 0) return 0;
    char leaf[64] = "";
    void* target = nullptr;
    const unsigned tag = _DrillDownArgType(arg, leaf, sizeof leaf, &target);
    std::vector<unsigned> items;
    if (tag == LI_SHADER) {
        // The class the argument's section names, else that of the sub-shader it holds.
        unsigned sub = 0;
        // Sub-types 1 to 8 have the same numbers as the shader classes, from colour to light. The
        // ones from 9 on describe texts and lengths, so they are no class.
        if (GetArgSubType(arg, sub, 0) && sub >= 1 && sub <= 8) {
            items.push_back(sub);
        } else if (void* held = ArgShPtr(target, leaf)) {
            uint32_t number = 0;
            if (LiShaderEnquire(held, &number, nullptr, nullptr, nullptr) == 0 &&
                (number & 0xFFFF) >= 1 && (number & 0xFFFF) <= 8)
                items.push_back(number & 0xFFFF);
        }
    } else if (tag == LI_ENUM) {
        // An enum is listed when both ends are fixed, not negative and less than 4096 apart, which
        // keeps the list from growing without bound. A range from 0 to 3 gives 0, 1, 2 and 3.
        ArgRange r;
        if (EngineRange(target, leaf, r) && !r.minOpen[0] && !r.maxOpen[0] && r.min[0] >= 0 &&
            r.max[0] >= r.min[0] && r.max[0] - r.min[0] < 4096)
            for (double v = r.min[0]; v <= r.max[0]; v += 1)
                items.push_back(unsigned(v));
    }
    if (!values) return unsigned(items.size());
    const unsigned n = std::min<unsigned>(count, unsigned(items.size()));
    for (unsigned i = 0; i < n; ++i)
        values[i] = items[i];
    return n;
}

// Finds the text for an enum number under its decimal key in the argument's nearest section. If
// there is none, the result is null, or with fallback set a made-up label. Without a buffer the
// text lies in a static array that the next such call overwrites.
const char* kvoShader::GetArgEnumItemStr(const char* arg, unsigned value, short fallback, char* buf,
                                         unsigned len) const {
    static char own[64];
    if (!buf || !len) buf = own, len = sizeof own;
    buf[0] = '\0';
    std::string cls, type, leaf;
    if (!arg || !_ArgNames(arg, cls, type, leaf)) return nullptr;
    const std::string section = NearestSection(cls, type, leaf);
    char key[16];
    std::snprintf(key, sizeof key, "%u", value);
    if (IniFile* fix = RENDERFIX_Ini()) fix->GetStr(section.c_str(), key, "", buf, int(len));
    if (buf[0]) return buf;
    if (!fallback) return nullptr;
    // The number is padded to three digits, so value 7 in the section "*.*.*" becomes
    // "*.*.*(007)".
    std::snprintf(buf, len, "%s(%03lu)", section.c_str(), (unsigned long)value);
    return buf;
}

// Reads the "ArgSubType" key of the argument's nearest section. When it is absent or unknown, the
// result is the default, and the return is 1 just if that default is not 0. The name buffer stays
// empty in that case, so an empty name marks a default.
short kvoShader::GetArgSubType(const char* arg, unsigned& subType, unsigned def, char* buf,
                               unsigned len) const {
    if (buf && len) buf[0] = '\0';
    if (!arg) return 0;
    subType = def;
    std::string cls, type, leaf;
    char name[65] = "";
    if (_ArgNames(arg, cls, type, leaf))
        if (IniFile* fix = RENDERFIX_Ini())
            fix->GetStr(NearestSection(cls, type, leaf).c_str(), "ArgSubType", "", name,
                        sizeof name);
    if (const unsigned id = SubTypeStrToId(name)) {
        subType = id;
        if (buf && len) Copy(buf, kSubTypeNames[id], len);
        return 1;
    }
    return def != 0 ? 1 : 0;
}

// Entry 0 of the table is null and must not be compared, so the search starts at 1, and 0 is free
// to mean unknown.
unsigned kvoShader::SubTypeStrToId(const char* name) {
    if (!name || !name[0]) return 0;
    for (unsigned k = 1; k < 16; ++k)
        if (strcasecmp(name, kSubTypeNames[k]) == 0) return k;
    return 0;
}

const char* kvoShader::SubTypeIdToStr(unsigned id, char* buf, unsigned len) {
    if (id < 1 || id > 15) return nullptr;
    if (!buf || !len) return kSubTypeNames[id];
    Copy(buf, kSubTypeNames[id], len);
    return buf;
}

// Finds the settings section for an argument, from the exact one to the general. For class
// "Color", type "wood" and argument "scale" it tries "Color.wood.scale", "Color.*.scale" and
// "*.*.scale". If none is there, the answer is "*.*.*", or null when noDefault is set. The
// argument and a buffer are required.
const char* FindNearestIniSection(IniFile& file, char* buf, unsigned len, const char* className,
                                  const char* typeName, const char* arg, short noDefault) {
    if (!arg || !buf || !len) return nullptr;
    const std::string c = className ? className : "", t = typeName ? typeName : "", a = arg;
    const std::string names[3] = {c + "." + t + "." + a, c + ".*." + a, "*.*." + a};
    std::string section;
    for (const std::string& n : names)
        if (file.LookupSection(n.c_str())) {
            section = n;
            break;
        }
    if (section.empty()) {
        if (noDefault) return nullptr;
        section = "*.*.*";
    }
    // A section may send the lookup on to another, once.
    char target[129] = "";
    // Applies to the default section as well. The section named here is returned without a check
    // that it exists.
    file.GetStr(section.c_str(), "MapToSection", "", target, sizeof target);
    if (target[0]) section = target;
    Copy(buf, section.c_str(), len);
    return buf;
}

namespace {
// Without a type name the kind's default constructor is used, so the kind decides what it starts
// with.
template <class Kind> kvoShader* Made(const char* typeName) {
    return typeName ? new Kind(typeName) : new Kind();
}
} // namespace

// Makes the wrapper that matches a class id, so that the kind's own reading and writing are used.
// The caller owns the result. Ids outside 1 to 8 give null. A wrapper may come back without a
// shader when the engine refuses the type, so check GetShPtr too.
kvoShader* SHADER_New(unsigned classId, const char* typeName) {
    switch (classId) {
    case 1:
        return Made<kvoShaderColor>(typeName);
    case 2:
        return Made<kvoShaderRefl>(typeName);
    case 3:
        return Made<kvoShaderTrans>(typeName);
    case 4:
        return Made<kvoShaderDispl>(typeName);
    case 5:
        return Made<kvoShaderTxSpace>(typeName);
    case 6:
        return Made<kvoShaderFGround>(typeName);
    case 7:
        return Made<kvoShaderBGround>(typeName);
    case 8:
        return Made<kvoShaderLight>(typeName);
    default:
        return nullptr;
    }
}
