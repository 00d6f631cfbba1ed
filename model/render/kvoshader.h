#pragma once
// A shader of the rendering engine: its class and engine type, typed arguments addressed by
// name (a path "sub shader.argument" reaches into a shader-valued argument), and its two stored
// forms, a record of the drawing file and an ini section. The kinds bind a class each: the
// owner names only the engine type.

#include "foundation/geometry/pt3d.h"
#include "platform/system/sys_rgb.h"

#include <cstdint>
#include <string>
#include <vector>

class IniFile;

class kvoShader {
public:
    kvoShader() = default;
    kvoShader(unsigned classId, const char* typeName);
    // Wraps an engine shader, owning it.
    explicit kvoShader(void* handle);
    // A shader of the section's "Class" and "Type".
    kvoShader(IniFile& file, const char* section);
    kvoShader(const kvoShader& other);
    kvoShader& operator=(const kvoShader& other);
    // Virtual: the kinds are made (SHADER_New, the editor's copies) and deleted as shaders.
    virtual ~kvoShader();

    short Create(unsigned classId, const char* typeName);
    void* GetShPtr() const { return m_shader; }
    void SetShPtr(void* handle, short destroyOld);
    void SetDestroyShOnDestruct(short on) { m_destroy = on; }
    short QryDestroyShOnDestruct() const { return m_destroy; }
    void SetInstName(const char* name);
    const char* GetInstName(char* buf, unsigned short len) const;

    unsigned GetClassId(char* typeBuf = nullptr, unsigned len = 0) const;
    static unsigned _GetClassId(void* handle, char* typeBuf, unsigned len);
    short IsClassId(unsigned id) const { return GetClassId() == id; }
    const char* GetTypeName(char* buf = nullptr, unsigned len = 0) const;
    static const char* GetClassIdName(unsigned classId, char* buf, unsigned short len);
    const char* GetClassIdName(char* buf = nullptr, unsigned short len = 0) const {
        return GetClassIdName(GetClassId(), buf, len);
    }
    static unsigned GetClassNameId(const char* name);
    static const char* GetArgTypeStr(unsigned tag, char* buf, unsigned len);
    short GetArgType(const char* arg, unsigned& tag, char* nameBuf = nullptr,
                     unsigned len = 0) const;
    short ArgIsType(const char* arg, unsigned tag) const;

    short GetArg(const char* arg, int& value) const;
    short GetArg(const char* arg, unsigned int& value) const;
    short GetArg(const char* arg, short& value) const;
    short GetArg(const char* arg, unsigned short& value) const;
    short GetArg(const char* arg, double& value) const;
    short GetArg(const char* arg, float& value) const;
    short GetArg(const char* arg, RGBFloat& value) const;
    short GetArg(const char* arg, RGB8& value) const;
    short GetArg(const char* arg, char* buf, unsigned len) const;
    short GetArg(const char* arg, Pt3D& min, Pt3D& max) const;
    short GetArg(const char* arg, void*& handle) const;
    // The target wraps the sub-shader without a copy; the caller clears its ownership.
    short GetArg(const char* arg, kvoShader& sub) const;
    short GetVector(const char* arg, Pt3D& v) const;
    short GetPt3D(const char* arg, Pt3D& p) const;
    short GetEnum(const char* arg, unsigned& value) const;
    short GetBitField(const char* arg, unsigned& value) const;
    short GetBool(const char* arg, short& value) const;

    short SetArg(const char* arg, double value);
    short SetArg(const char* arg, float value);
    short SetArg(const char* arg, short value);
    short SetArg(const char* arg, unsigned short value);
    short SetArg(const char* arg, int value);
    short SetArg(const char* arg, unsigned int value);
    short SetArg(const char* arg, const char* text);
    short SetArg(const char* arg, void* handle);
    short SetArg(const char* arg, const RGBFloat& colour);
    short SetArg(const char* arg, const RGB8& colour);
    short SetArg(const char* arg, const Pt3D& a, const Pt3D& b);
    // The engine takes the sub-shader over; the caller clears the sub-wrapper's ownership.
    short SetArg(const char* arg, const kvoShader& sub);
    short SetVector(const char* arg, const Pt3D& v);
    short SetPt3D(const char* arg, const Pt3D& p);
    short SetBitField(const char* arg, unsigned value);
    short SetEnum(const char* arg, unsigned value);
    short SetBool(const char* arg, short on);

    // Ranges of an argument: which 0 the hard range the engine declares, 1 the soft
    // (recommended) one, when the engine declares one (the product engine has none; a vector,
    // a text, a switch or a sub-shader never has one). An open side has no limit (its value
    // then means nothing). A VECTOR's range is always (-1, -1, -1) to (1, 1, 1).
    short HasRange(const char* arg, short which) const;
    short GetArgRange(const char* arg, double& min, short& minOpen, double& max, short& maxOpen,
                      short which) const;
    short GetArgRange(const char* arg, float& min, short& minOpen, float& max, short& maxOpen,
                      short which) const;
    short GetArgRange(const char* arg, int& min, short& minOpen, int& max, short& maxOpen,
                      short which) const;
    short GetArgRange(const char* arg, unsigned int& min, short& minOpen, unsigned int& max,
                      short& maxOpen, short which) const;
    short GetArgRange(const char* arg, short& min, short& minOpen, short& max, short& maxOpen,
                      short which) const;
    short GetArgRange(const char* arg, unsigned short& min, short& minOpen, unsigned short& max,
                      short& maxOpen, short which) const;
    // Per channel: engine values 0 to 1 times 255, cut to whole numbers; an open minimum gives 0,
    // an open maximum 255. A colour without a range gives 0 to 255 (maxima open), with a warning.
    short GetArgRange(const char* arg, RGB8& min, short minOpen[3], RGB8& max, short maxOpen[3],
                      short which) const;
    short GetArgRange(const char* arg, Pt3D& min, short minOpen[3], Pt3D& max, short maxOpen[3],
                      short which) const;
    // The item values of an enumerated range (values null: their number); for a SHADER
    // argument the one value is the class of sub-shader it takes. 0 when there is no range.
    unsigned GetArgRange(const char* arg, short which, unsigned* values, unsigned count) const;
    // The display text of an enumeration item (key: the value) from the argument's nearest
    // section of "RenderFix.ini" (FindNearestIniSection); without one, fallback 1 gives the
    // section name and the value as "%s(%03lu)", fallback 0 null. Without a buffer, one of 64
    // characters of the function's own.
    const char* GetArgEnumItemStr(const char* arg, unsigned value, short fallback,
                                  char* buf = nullptr, unsigned len = 0) const;
    // The argument's "ArgSubType" from that section by name (ShColor 1 ... FloatVolume 15, its
    // name in buf): 1. Missing or unknown: the default, answering whether it is not 0.
    short GetArgSubType(const char* arg, unsigned& subType, unsigned def, char* buf = nullptr,
                        unsigned len = 0) const;
    // A sub-type's id by its name (case ignored), 0 for none; its name by id (copied into buf
    // when given), null for an id without one.
    static unsigned SubTypeStrToId(const char* name);
    static const char* SubTypeIdToStr(unsigned id, char* buf = nullptr, unsigned len = 0);

    // The engine's types of a class, those "Excluded Shaders" names left out; every argument
    // must be given. The forms without a class walk the shader's own, by default with the
    // shader's own cursor.
    static short FirstType(unsigned classId, char* buf, unsigned len, unsigned* cursor);
    static short NextType(unsigned classId, char* buf, unsigned len, unsigned* cursor);
    short FirstType(char* buf, unsigned len, unsigned* cursor = nullptr);
    short NextType(char* buf, unsigned len, unsigned* cursor = nullptr);
    short FirstArg(char* buf, unsigned len, unsigned* cursor = nullptr);
    short NextArg(char* buf, unsigned len, unsigned* cursor = nullptr);

    // The arguments as debug lines: the title (when given), "BEG_DUMP: type", one line an
    // argument by its value's tag (none for one that cannot be read), "END_DUMP"; nothing for a
    // shader without arguments. The log form hands them to the debug channel.
    std::vector<std::string> _DebugDumpShaderArgs(const char* title);
    void _DebugDumpArgsToMsgLog(const char* title);

    // The stored forms (101 a shader written or read, 100 none).
    int _Write(long file, char mode);
    int _Read(long file, char mode);
    void _WriteArgs(long file, char mode);
    void _ReadArgs(long file, char mode);
    int _StoreShaderArgsIni(IniFile& file, const char* section);
    int _LoadShaderArgsIni(IniFile& file, const char* section);
    const char* _GetShaderArgSection(IniFile& file, const char* arg, const char* section, char* buf,
                                     unsigned len) const;
    static void _FixStringArg(const char* arg, char* value, unsigned len);
    static void _UnFixStringArg(const char* arg, char* value);

private:
    // The leaf argument's declared tag and the shader that holds it.
    unsigned _DrillDownArgType(const char* arg, char* leaf, unsigned len, void** target) const;
    // The names of the shader that holds the argument (its class and type) and the argument's
    // own; false when the path leads to none.
    bool _ArgNames(const char* arg, std::string& cls, std::string& type, std::string& leaf) const;
    short Send(const char* arg, unsigned tag, const void* value);
    short Fetch(const char* arg, unsigned expected, void* out, unsigned* tag = nullptr) const;
    short SetNumber(const char* arg, double asDouble, bool integral, int64_t asInteger,
                    bool fromFloat);

    char m_instName[32] = "";
    void* m_shader = nullptr;
    short m_destroy = 1;
    unsigned m_typeCursor = 0xFFFFFFFFu;
    unsigned m_argCursor = 0xFFFFFFFFu;
    mutable char m_nameBuf[32] = "";
};

// The kinds: a class each.
template <unsigned ClassId> class kvoShaderKind : public kvoShader {
public:
    kvoShaderKind() = default;
    explicit kvoShaderKind(const char* typeName) : kvoShader(ClassId, typeName) {}
    short Create(const char* typeName) { return kvoShader::Create(ClassId, typeName); }
    int Write(long file, char mode) {
        FileWriteKindVersion(file, mode);
        return _Write(file, mode);
    }
    int Read(long file, char mode) {
        FileReadKindVersion(file, mode);
        return _Read(file, mode);
    }
    int LoadShaderArgsIni(IniFile& file, const char* section = nullptr) {
        if (!section) section = GetClassIdName(ClassId, nullptr, 0);
        return section ? _LoadShaderArgsIni(file, section) : 0;
    }
    int StoreShaderArgsIni(IniFile& file, const char* section = nullptr) {
        if (!section) section = GetClassIdName(ClassId, nullptr, 0);
        return section ? _StoreShaderArgsIni(file, section) : 0;
    }

private:
    static void FileWriteKindVersion(long file, char mode);
    static short FileReadKindVersion(long file, char mode);
};

class kvoShaderRefl : public kvoShaderKind<2> {
public:
    using kvoShaderKind<2>::kvoShaderKind;
    // A section without "ambient factor" leaves it at 1.
    int LoadShaderArgsIni(IniFile& file, const char* section = nullptr);
};
using kvoShaderTrans = kvoShaderKind<3>;
using kvoShaderDispl = kvoShaderKind<4>;
using kvoShaderFGround = kvoShaderKind<6>;
using kvoShaderBGround = kvoShaderKind<7>;
using kvoShaderTone = kvoShaderKind<12>;

class kvoShaderTxSpace : public kvoShaderKind<5> {
public:
    using kvoShaderKind<5>::kvoShaderKind;
    // The sum of the name's character codes (the shader's own type without one).
    unsigned _GetTypeId(const char* name = nullptr) const;
    short SetOrigin(const Pt3D& p);
    short SetCenter(const Pt3D& p);
    short SetUpVector(const Pt3D& v);
    short SetUpScale(double s);
    short SetRightScale(double s);
};

// The colour kind maps the entity's colour onto up to two arguments.
class kvoShaderColor : public kvoShader {
public:
    kvoShaderColor() = default;
    explicit kvoShaderColor(const char* typeName) : kvoShader(1, typeName) {}
    short Create(const char* typeName) { return kvoShader::Create(1, typeName); }
    short UseEntityColor() const { return m_useEntityColor; }
    short SetUseEntityColor(short on) {
        const short old = m_useEntityColor;
        m_useEntityColor = on;
        return old;
    }
    short GetColor(RGB8& c) const { return GetArg("colour", c); }
    short SetColor(RGBFloat colour, short force);
    short SetColor(RGB8 colour, short force);
    int Write(long file, char mode);
    int Read(long file, char mode);
    int LoadShaderArgsIni(IniFile& file, const char* section = nullptr);
    int StoreShaderArgsIni(IniFile& file, const char* section = nullptr);

    short m_useEntityColor = 1;
    char m_arg1[32] = "";
    double m_factor1 = 1.0;
    char m_arg2[32] = "";
    double m_factor2 = 1.0;
};

// The shadow-edge presets of a light: 0 hard edges, 1 to 3 soft edges, each softer than the
// one before (the maximum softness of "ShadowEdgeDefaults" in "RenderFix.ini" a third at a time).
// Any other value is taken as 0.
enum _EnumShadowEdges : int {
    kShadowEdgesHard = 0,
    kShadowEdgesMedium = 1,
    kShadowEdgesSoft = 2,
    kShadowEdgesBlurry = 3,
};

class kvoShaderLight : public kvoShader {
public:
    kvoShaderLight() = default;
    explicit kvoShaderLight(const char* typeName);
    kvoShaderLight(const kvoShaderLight& other);
    kvoShaderLight& operator=(const kvoShaderLight& other);
    ~kvoShaderLight();
    short SetIntensity(double v) { return SetArg("intensity", float(v)); }
    short SetColor(const RGBFloat& c) { return SetArg("colour", c); }
    short SetColor(const RGB8& c) { return SetArg("colour", c); }
    short EnableShadows(short on);
    short SetShadowEdges(int resolution, double softness, int quality, double tolerance);
    // With "UseIniDefaults" on, the keys of "ShadowEdgeDefaults" replace the defaults for the
    // rest of the run first.
    short SetShadowEdges(_EnumShadowEdges preset);
    int Write(long file, char mode);
    int Read(long file, char mode);
    // Section "Light" when none is named; loading reads "shadows" back into shadows on.
    int LoadShaderArgsIni(IniFile& file, const char* section = nullptr);
    int StoreShaderArgsIni(IniFile& file, const char* section = nullptr);

    short m_castsShadows = 1;
    short m_shadowsOn = 0;
};

// The section of the fixed settings that describes an argument of a shader: the first that
// exists of "class.type.argument", "class.*.argument" and "*.*.argument", else "*.*.*" (null
// with noDefault), its "MapToSection" followed once; copied into buf. Null for no argument.
const char* FindNearestIniSection(IniFile& file, char* buf, unsigned len, const char* className,
                                  const char* typeName, const char* arg, short noDefault);

// Reading a whole string field of n + 1 bytes behind a short length; what does not fit is cut.
void SHADER_WriteNStr(long file, char mode, const char* text);
short SHADER_ReadNStr(long file, char mode, char* buf, unsigned len);

// A shader of its class (1 colour, 2 reflectance, 3 transparency, 4 displacement, 5 texture
// space, 6 foreground, 7 background, 8 light): of the engine type named, or with no type an empty
// one to fill; null for another class.
kvoShader* SHADER_New(unsigned classId, const char* typeName);
