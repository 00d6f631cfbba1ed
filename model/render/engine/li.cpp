/*
 * Keeps a store of shaders and materials behind opaque handles and describes them from a built-in
 * catalogue of shader types. The public Li calls for shaders, materials and rendering pass through
 * the table gBinding points at; the default table leads to the functions in the unnamed namespace
 * and, for rendering, to the POV_ functions. A shader made from the catalogue starts with the
 * declared defaults and keeps pointers to its declarations, which later answer range enquiries.
 * Shader and material handles are looked up in the live sets before use, and an unknown one gives
 * null or status 1. Shader references and the tone list are plain linked nodes outside the table.
 */
#include "model/render/engine/li.h"

#include "model/render/engine/povscene.h"

#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <vector>

// The product binding's renderer (povrun.cpp).
LtStatus POV_SystemInitialise();
LtStatus POV_RenderScene(const LiScene&, const LiRenderJob&, LiRenderOutput*);

namespace {

// One declared argument of a catalogue type: name, tag, default, range and enumeration texts.
struct ArgDecl {
    const char* name;
    uint32_t tag;
    // Scalars use only the first entry, as in SetDefault; colours, vectors and points use all
    // three.
    double def[3];
    // An end at kNoMin or kNoMax counts as open. For an enumeration the range is 1 to the number
    // of texts.
    double min, max;
    std::vector<const char*> enums;
    const char* defText = "";
    // The range as the enquiries hand it out, made on first use and kept with the catalogue.
    mutable std::vector<uint32_t> flags;
    // The raw bytes LI_PARAM_LIMITS points at, two limits per component. Mutable because the
    // catalogue itself is const when the first enquiry fills them.
    mutable std::vector<unsigned char> limits;
};

struct TypeDecl {
    // The low 16 bits of a class number: 8 here answers to 0x50008.
    uint32_t classId;
    const char* name;
    std::vector<ArgDecl> args;
};

// Stand for "no limit". The range test compares strictly, so a declaration holding exactly these
// values counts as unbounded.
constexpr double kNoMin = -1e30, kNoMax = 1e30;

ArgDecl Factor(const char* name, double def) {
    return {name, LI_DFLOAT, {def, 0, 0}, 0.0, 1.0, {}};
}
// Without bounds, so a range enquiry on such an argument answers 1 while the type enquiry still
// works.
ArgDecl Number(const char* name, uint32_t tag, double def) {
    return {name, tag, {def, 0, 0}, kNoMin, kNoMax, {}};
}
// The range 0 to 1 holds for each of the three components, and the enquiries report it three times
// over.
ArgDecl Colour(const char* name, double r, double g, double b) {
    return {name, LI_COLOR, {r, g, b}, 0.0, 1.0, {}};
}
ArgDecl Triple(const char* name, uint32_t tag, double x, double y, double z) {
    return {name, tag, {x, y, z}, kNoMin, kNoMax, {}};
}
ArgDecl Text(const char* name) {
    return {name, LI_STRING, {0, 0, 0}, 0, 0, {}};
}
ArgDecl Sub(const char* name) {
    return {name, LI_SHADER, {0, 0, 0}, 0, 0, {}};
}
ArgDecl Switch(const char* name, bool on) {
    return {name, LI_BOOLEAN, {on ? 1.0 : 0.0, 0, 0}, 0, 1, {}};
}
ArgDecl Choice(const char* name, uint32_t def, std::vector<const char*> values) {
    // Values count from 1: a default of 2 with the texts "soft" and "hard" means hard, and the
    // range is 1 to 2. Braced initialisers run left to right, so the size is read before the
    // vector is moved away; enums must stay behind max in ArgDecl for this to hold.
    return {name, LI_ENUM, {double(def), 0, 0}, 1, double(values.size()), std::move(values)};
}

// The arguments lights share, with a place and a target only where asked for. The order of the
// pushes is the order in which Enquire later lists the names.
std::vector<ArgDecl> LightArgs(bool located, bool aimed) {
    std::vector<ArgDecl> a{Number("intensity", LI_SFLOAT, 1.0), Colour("colour", 1, 1, 1)};
    if (located) a.push_back(Triple("location", LI_POINT, 0, 0, 1));
    if (aimed) a.push_back(Triple("to", LI_POINT, 0, 0, 0));
    a.push_back(Switch("shadows", false));
    a.push_back(Number("shadow resolution", LI_INT32, 0));
    a.push_back(Choice("shadow type", 2, {"soft", "hard"}));
    a.push_back(Number("shadow softness", LI_DFLOAT, 1.0));
    a.push_back(Number("shadow quality", LI_INT32, 4));
    a.push_back(Number("shadow tolerance", LI_DFLOAT, 0.0));
    return a;
}

// Built once, on the first call. Shaders hold pointers to its ArgDecl entries, and prototype and
// parameter handles point straight into it, so its vectors must not grow or move after it has been
// returned.
const std::vector<TypeDecl>& Catalogue() {
    static const std::vector<TypeDecl> types = [] {
        std::vector<TypeDecl> t;
        // Colour.
        t.push_back({1, "plain", {Colour("colour", 1, 1, 1)}});
        t.push_back({1, "wrapped image", {Text("file name"), Colour("colour", 1, 1, 1)}});
        t.push_back({1,
                     "checker",
                     {Colour("colour", 1, 1, 1), Colour("check colour", 0, 0, 0),
                      Number("scale", LI_DFLOAT, 1.0)}});
        t.push_back({1,
                     "decal",
                     {Text("file name"), Sub("decal transparency"), Sub("decal texture space"),
                      Colour("colour", 1, 1, 1), Sub("decal colour"), Sub("base colour")}});
        // Reflectance.
        t.push_back({2, "constant", {Factor("ambient factor", 1.0)}});
        t.push_back({2, "matte", {Factor("ambient factor", 1.0), Factor("diffuse factor", 0.75)}});
        t.push_back({2,
                     "plastic",
                     {Factor("ambient factor", 1.0), Factor("diffuse factor", 0.75),
                      Factor("specular factor", 0.5), Factor("roughness", 0.2),
                      Colour("specular colour", 1, 1, 1)}});
        t.push_back({2,
                     "mirror",
                     {Factor("ambient factor", 1.0), Factor("diffuse factor", 1.0),
                      Factor("specular factor", 1.0), Factor("mirror factor", 0.0),
                      Factor("roughness", 0.0)}});
        t.push_back({2,
                     "ray cube",
                     {Sub("primary shader"), Sub("secondary shader"), Sub("refracted shader"),
                      Sub("reflected shader")}});
        t.push_back({2, "environment", {Factor("ambient factor", 1.0)}});
        t.push_back({2,
                     "decal",
                     {Sub("selector"), Sub("decal texture space"), Sub("base transparency"),
                      Sub("decal transparency"), Sub("base reflectance"), Sub("decal reflectance"),
                      Sub("base displacement"), Sub("decal displacement"), Sub("base colour"),
                      Sub("decal colour")}});
        // Transparency.
        t.push_back({3, "none", {}});
        t.push_back({3, "plain", {Colour("colour", 1, 1, 1)}});
        // Displacement.
        t.push_back({4, "none", {}});
        t.push_back(
            {4, "rough", {Number("amplitude", LI_DFLOAT, 0.0), Number("scale", LI_DFLOAT, 1.0)}});
        // Texture space.
        t.push_back(
            {5, "uv", {Number("u scale", LI_DFLOAT, 1.0), Number("v scale", LI_DFLOAT, 1.0)}});
        for (const char* plane : {"x plane", "y plane", "z plane", "auto axis"})
            t.push_back({5, plane, {Number("scale", LI_DFLOAT, 1.0)}});
        t.push_back(
            {5,
             "spherical",
             {Triple("origin", LI_POINT, 0, 0, 0), Triple("centre point", LI_POINT, 0, 0, 0),
              Triple("axis direction", LI_VECTOR, 0, 0, 1),
              Number("longitude scale", LI_DFLOAT, 1.0),
              Number("latitude scale", LI_DFLOAT, 1.0)}});
        t.push_back(
            {5,
             "cylindrical",
             {Triple("origin", LI_POINT, 0, 0, 0), Triple("centre point", LI_POINT, 0, 0, 0),
              Triple("axis direction", LI_VECTOR, 0, 0, 1),
              Number("scale along axis", LI_DFLOAT, 1.0),
              Number("scale around axis", LI_DFLOAT, 1.0)}});
        t.push_back({5,
                     "arbitrary plane",
                     {Triple("origin", LI_POINT, 0, 0, 0),
                      Triple("normal vector", LI_VECTOR, 0, 0, 1), Triple("up", LI_VECTOR, 0, 1, 0),
                      Number("scale", LI_DFLOAT, 1.0), Number("aspect ratio", LI_DFLOAT, 1.0)}});
        // Foreground, background, tone.
        t.push_back({6, "none", {}});
        // Fog: the colour things fade to, and the distance at which they are two thirds gone.
        t.push_back({6, "fog", {Colour("colour", 1, 1, 1), Number("distance", LI_DFLOAT, 100.0)}});
        t.push_back({7, "plain", {Colour("colour", 0, 0, 0)}});
        t.push_back(
            {7, "graduated", {Colour("top colour", 0, 0, 1), Colour("bottom colour", 1, 1, 1)}});
        t.push_back({7, "scaled image", {Text("file name")}});
        t.push_back({7, "environment", {}});
        // What is seen straight on, behind, in refractions and in reflections.
        t.push_back({7,
                     "ray cube",
                     {Sub("primary shader"), Sub("secondary shader"), Sub("refracted shader"),
                      Sub("reflected shader")}});
        t.push_back({12, "none", {}});
        // Lights.
        t.push_back(
            {8, "ambient", {Number("intensity", LI_SFLOAT, 1.0), Colour("colour", 1, 1, 1)}});
        t.push_back({8, "distant", LightArgs(true, true)});
        // How a light that stands somewhere dims with the distance, as the light entity's
        // attenuation says (1 not at all).
        auto fading = [](std::vector<ArgDecl> a) {
            a.push_back(Choice("fall off", 1,
                               {"none", "clamped linear", "clamped quadratic", "unclamped linear",
                                "unclamped quadratic"}));
            return a;
        };
        t.push_back({8, "point", fading(LightArgs(true, false))});
        // Emitters with a shape, lighting evenly every way: a straight piece of a line light
        // from its location to its end, and an area light's patch about its location.
        t.push_back({8, "line goniometric", fading(LightArgs(true, true))});
        {
            std::vector<ArgDecl> area = fading(LightArgs(true, false));
            area.push_back(Triple("axis 1", LI_VECTOR, 1, 0, 0));
            area.push_back(Triple("axis 2", LI_VECTOR, 0, 1, 0));
            t.push_back({8, "area goniometric", std::move(area)});
        }
        {
            std::vector<ArgDecl> spot = fading(LightArgs(true, true));
            spot.push_back(Number("cone angle", LI_DFLOAT, 30.0));
            spot.push_back(Number("cone delta angle", LI_DFLOAT, 5.0));
            spot.push_back(Number("beam distribution", LI_DFLOAT, 2.0));
            // Passed as a copy, so the picture arguments added next reach only the projector.
            t.push_back({8, "spot", spot});
            // A spot light that projects a picture, held up the right way by "up".
            spot.push_back(Text("image file"));
            spot.push_back(Triple("up", LI_VECTOR, 0, 0, 1));
            t.push_back({8, "projector", std::move(spot)});
        }
        {
            // The sun: where the drawing stands and when, and the sun's place in the sky that
            // follows from them (altitude and azimuth in degrees, azimuth clockwise from north).
            std::vector<ArgDecl> sun = LightArgs(false, false);
            sun.push_back(Number("longitude", LI_DFLOAT, 0.0));
            sun.push_back(Number("latitude", LI_DFLOAT, 0.0));
            sun.push_back(Triple("north", LI_VECTOR, 0, 1, 0));
            sun.push_back(Triple("up", LI_VECTOR, 0, 0, 1));
            sun.push_back(Text("time"));
            // The default of 6 picks the last text, "automatic".
            sun.push_back(
                Choice("intensity units", 6,
                       {"candela", "lumen", "lux", "watt", "watt per square metre", "automatic"}));
            sun.push_back(Number("altitude", LI_SFLOAT, 45.0));
            sun.push_back(Number("azimuth", LI_SFLOAT, 180.0));
            sun.push_back(Number("colour temperature", LI_DFLOAT, 5800.0));
            sun.push_back(Switch("scattering", false));
            t.push_back({8, "sun", std::move(sun)});
        }
        return t;
    }();
    return types;
}

const TypeDecl* FindType(uint32_t classNumber, const char* type) {
    // The upper half of the number must equal the base exactly, so a bare id such as 8 finds
    // nothing, while 0x50008 with "spot" does.
    if (!type || (classNumber & 0xFFFF0000u) != LI_SHADER_CLASS_BASE) return nullptr;
    const uint32_t id = classNumber & 0xFFFF;
    for (const TypeDecl& t : Catalogue())
        if (t.classId == id && std::strcmp(t.name, type) == 0) return &t;
    return nullptr;
}

struct Shader;

// One argument of a live shader. Text and sub-shader values have their own fields, because the raw
// pointers inside LtValue own nothing.
struct Arg {
    // A copy, since an open type takes its names from the caller's memory.
    std::string name;
    uint32_t tag = 0;
    LtValue value;
    // Owns the characters for a string argument; value.str points into it and has to be set again
    // whenever the Arg moves.
    std::string text;
    Shader* sub = nullptr; // owned
    // Points into the catalogue. Null for an argument declared by SetArg on an open type, which
    // therefore has no range to report.
    const ArgDecl* decl = nullptr;
};

struct Shader {
    uint32_t classNumber = 0;
    std::string type;
    // True only for a type outside the catalogue; SetArg may then add arguments.
    bool open = false;
    std::vector<Arg> args;
    // Pointers into the names held in args, kept so that Enquire can hand out a plain array.
    // RefreshNames rebuilds it after a change to args.
    std::vector<const char*> names;
};

struct Material {
    // At most one shader per class number, not owned.
    std::vector<std::pair<uint32_t, LtShader>> places;
};

// The shaders now alive, sub-shaders included. NewShader adds to it and Destroy removes from it;
// AsShader relies on both keeping it exact.
std::unordered_set<Shader*>& Shaders() {
    static std::unordered_set<Shader*> live;
    return live;
}
std::unordered_set<Material*>& Materials() {
    static std::unordered_set<Material*> live;
    return live;
}

// Turns a handle into a shader by looking the address up without reading through it, so null, a
// destroyed shader or a foreign pointer answers null.
Shader* AsShader(LtShader h) {
    auto* s = static_cast<Shader*>(h);
    return s && Shaders().count(s) ? s : nullptr;
}

// Must run after args is filled, copied or grown. Short strings keep their characters inside the
// string object, so moving an Arg to new storage leaves earlier c_str pointers dangling.
void RefreshNames(Shader* s) {
    s->names.clear();
    for (Arg& a : s->args)
        s->names.push_back(a.name.c_str());
    // Strings point into the arguments' own texts, which move with the vector.
    for (Arg& a : s->args)
        if (a.tag == LI_STRING) a.value.str = a.text.c_str();
}

// Frees a shader with the whole tree of sub-shaders it owns, children first. Null is allowed,
// which lets callers pass an unset sub directly.
void Destroy(Shader* s) {
    if (!s) return;
    for (Arg& a : s->args)
        Destroy(a.sub);
    Shaders().erase(s);
    delete s;
}

Shader* NewShader(uint32_t classNumber, const char* type, bool open) {
    auto* s = new Shader;
    s->classNumber = classNumber;
    s->type = type;
    s->open = open;
    Shaders().insert(s);
    return s;
}

// A deep copy: the arguments are copied as they stand, then each sub-shader is replaced by a copy
// of its own, so that the two trees can be destroyed separately.
Shader* Copy(const Shader* from) {
    Shader* s = NewShader(from->classNumber, from->type.c_str(), from->open);
    s->args = from->args;
    for (Arg& a : s->args)
        if (a.sub) a.sub = Copy(a.sub);
    // The copied values still point at the source's texts until this runs.
    RefreshNames(s);
    return s;
}

Arg* FindArg(Shader* s, const char* name) {
    for (Arg& a : s->args)
        if (a.name == name) return &a;
    return nullptr;
}

// Writes the union member that belongs to the tag, converting from the double the catalogue
// stores. For a string only the text is filled; value.str is set later by RefreshNames, once the
// argument has its final place.
void SetDefault(Arg& a, const ArgDecl& d) {
    a.value.type = d.tag;
    switch (d.tag) {
    case LI_INT32:
        a.value.i32 = int32_t(d.def[0]);
        break;
    case LI_UINT32:
    case LI_ENUM:
    case LI_BITFIELD:
    case LI_BOOLEAN:
        a.value.u32 = uint32_t(d.def[0]);
        break;
    case LI_SFLOAT:
        a.value.sf = float(d.def[0]);
        break;
    case LI_DFLOAT:
        a.value.df = d.def[0];
        break;
    case LI_COLOR:
    case LI_VECTOR:
    case LI_POINT:
        for (int i = 0; i < 3; ++i)
            a.value.f[i] = float(d.def[i]);
        break;
    case LI_STRING:
        a.text = d.defText;
        break;
    default:
        // Sub-shader arguments end up here and start out unset.
        a.value.ptr = nullptr;
        break;
    }
}

LtShader Create(uint32_t classNumber, const char* type) {
    const TypeDecl* t = FindType(classNumber, type);
    if (!t) return nullptr;
    Shader* s = NewShader(classNumber, type, false);
    // Arguments follow the declared order. The names are taken once after the loop, because each
    // push may move the earlier arguments.
    for (const ArgDecl& d : t->args) {
        Arg a;
        a.name = d.name;
        a.tag = d.tag;
        a.decl = &d;
        SetDefault(a, d);
        s->args.push_back(std::move(a));
    }
    RefreshNames(s);
    return s;
}

// The class must still be a known one, 0x50001 to 0x5000C, although the type need not be.
LtShader CreateOpen(uint32_t classNumber, const char* type) {
    if (!type || (classNumber & 0xFFFF0000u) != LI_SHADER_CLASS_BASE) return nullptr;
    const uint32_t id = classNumber & 0xFFFF;
    if (id < 1 || id > 12) return nullptr;
    // A type the catalogue does hold is made the ordinary way and stays closed: setting an
    // undeclared argument on it answers 1.
    if (FindType(classNumber, type)) return Create(classNumber, type);
    return NewShader(classNumber, type, true);
}

LtStatus DestroyShader(LtShader h) {
    Shader* s = AsShader(h);
    if (!s) return 1;
    Destroy(s);
    return 0;
}

LtShader CopyShader(LtShader h) {
    Shader* s = AsShader(h);
    return s ? Copy(s) : nullptr;
}

// Any of the out pointers may be null. What is handed out belongs to the shader: the name array is
// good until an argument is added or the shader is destroyed.
LtStatus Enquire(LtShader h, uint32_t* classNumber, const char** type, uint32_t* count,
                 const char* const** names) {
    Shader* s = AsShader(h);
    if (!s) return 1;
    if (classNumber) *classNumber = s->classNumber;
    if (type) *type = s->type.c_str();
    if (count) *count = uint32_t(s->args.size());
    if (names) *names = s->names.data();
    return 0;
}

LtStatus GetArg(LtShader h, const char* name, LtValue* value) {
    Shader* s = AsShader(h);
    Arg* a = s && name && value ? FindArg(s, name) : nullptr;
    if (!a) return 1;
    *value = a->value;
    value->type = a->tag;
    if (a->tag == LI_STRING) value->str = a->text.c_str();
    // The sub field decides here, since Copy gives the new shader its own sub but leaves value.ptr
    // as it was copied. The parent keeps ownership of what is answered.
    if (a->tag == LI_SHADER || a->tag == LI_POINTER) value->ptr = a->sub;
    return 0;
}

LtStatus SetArg(LtShader h, const char* name, const LtValue* value) {
    Shader* s = AsShader(h);
    if (!s || !name || !value) return 1;
    Arg* a = FindArg(s, name);
    if (!a) {
        // An open type declares its arguments as they come.
        if (!s->open || value->type == 0) return 1;
        Arg fresh;
        fresh.name = name;
        fresh.tag = value->type;
        s->args.push_back(std::move(fresh));
        // The push may have moved every argument, so names and string pointers are renewed before
        // anything reads them.
        RefreshNames(s);
        a = &s->args.back();
    }
    const bool shaderValued = a->tag == LI_SHADER || a->tag == LI_POINTER;
    if (shaderValued) {
        // The two pointer tags are interchangeable: either may set an argument declared with the
        // other.
        if (value->type != LI_SHADER && value->type != LI_POINTER) return 1;
        Shader* sub = static_cast<Shader*>(value->ptr);
        if (sub && !AsShader(sub)) return 1;
        // A shader that owned itself would send Destroy into endless recursion.
        if (sub == s) return 1;
        // The former sub-shader is freed when another one or null takes its place. Setting the
        // same one again must keep it, or the argument would hold a freed shader.
        if (a->sub != sub) Destroy(a->sub);
        a->sub = sub;
        a->value.ptr = sub;
        return 0;
    }
    // Tags must match exactly, with no conversion: "intensity" is declared SFLOAT, so a DFLOAT
    // value answers 1 and changes nothing.
    if (value->type != a->tag) return 1;
    if (a->tag == LI_STRING) {
        // The text is copied, so the caller may free its own at once; a null string is stored as
        // an empty one.
        a->text = value->str ? value->str : "";
        a->value.str = a->text.c_str();
        return 0;
    }
    a->value = *value;
    return 0;
}

LtStatus GetPrototypes(uint32_t classNumber, uint32_t* count, const char* const** names) {
    // Indexed by class id, 1 to 12, with slot 0 unused. A list is filled on the first request and
    // then left alone, so the arrays handed out stay valid.
    static std::vector<std::vector<const char*>> lists(13);
    if ((classNumber & 0xFFFF0000u) != LI_SHADER_CLASS_BASE) return 1;
    const uint32_t id = classNumber & 0xFFFF;
    if (id < 1 || id > 12) return 1;
    std::vector<const char*>& list = lists[id];
    // Ids 9, 10 and 11 have no types in the catalogue; they are searched again on each call and
    // answer status 0 with a count of 0.
    if (list.empty())
        for (const TypeDecl& t : Catalogue())
            if (t.classId == id) list.push_back(t.name);
    if (count) *count = uint32_t(list.size());
    if (names) *names = list.data();
    return 0;
}

LtPrototype FindPrototype(uint32_t classNumber, const char* type) {
    // The cast only fits the pointer to the untyped handle; nothing is written through it, and a
    // type not found stays null.
    return const_cast<TypeDecl*>(FindType(classNumber, type));
}

LtParameter FindParameter(LtPrototype p, const char* arg) {
    auto* t = static_cast<TypeDecl*>(p);
    if (!t || !arg) return nullptr;
    for (const ArgDecl& d : t->args)
        if (std::strcmp(d.name, arg) == 0) return const_cast<ArgDecl*>(&d);
    return nullptr;
}

LtStatus EnquireParameter(LtParameter p, uint32_t what, LtParameterRecord* record) {
    auto* d = static_cast<ArgDecl*>(p);
    // Only enquiry 1, the tag, is answered. The handle is used as it comes, so it must be one
    // FindParameter gave.
    if (!d || !record || what != 1) return 1;
    record->words[0] = 1;
    record->words[1] = d->tag;
    return 0;
}

// Answers the type from the argument itself, which works for open types too, and the range
// enquiries from its catalogue declaration.
LtStatus EnquireShaderParameter(LtShader h, const char* name, uint32_t what, LtValue* value) {
    Shader* s = AsShader(h);
    Arg* a = s && name && value ? FindArg(s, name) : nullptr;
    if (!a) return 1;
    const ArgDecl* d = a->decl;
    switch (what) {
    case LI_PARAM_TYPE:
        value->type = LI_ENUM;
        value->u32 = a->tag;
        return 0;
    case LI_PARAM_FORM:
    case LI_PARAM_ELEMENT:
    case LI_PARAM_COUNT:
    case LI_PARAM_FLAGS:
    case LI_PARAM_LIMITS: {
        if (!d) return 1;
        const bool triple = d->tag == LI_COLOR;
        const bool ranged = (d->min > kNoMin && d->max < kNoMax) || d->tag == LI_ENUM;
        if (!ranged && !triple) return 1;
        const uint32_t count = triple ? 3 : 1;
        // The layout of the limits: floats for a colour, 32-bit integers for an enumeration,
        // otherwise the argument's own tag.
        const uint32_t element = triple                                    ? LI_SFLOAT
                                 : d->tag == LI_ENUM || d->tag == LI_INT32 ? LI_INT32
                                                                           : d->tag;
        // Built once per declaration and shared by every shader of the type, so the pointers
        // answered below stay valid. A colour gets six flags of 1 and the floats 0, 1, 0, 1, 0, 1,
        // 24 bytes in all; "fall off", with five texts, gets two flags and the integers 1 and 5.
        if (d->flags.empty()) {
            d->flags.assign(size_t(count) * 2, 1);
            for (uint32_t c = 0; c < count; ++c) {
                auto put = [&](double v) {
                    unsigned char bytes[8];
                    const size_t n = LI_PutLimit(bytes, element, v);
                    d->limits.insert(d->limits.end(), bytes, bytes + n);
                };
                put(d->min);
                put(d->max);
            }
        }
        switch (what) {
        case LI_PARAM_FORM:
            value->type = LI_ENUM;
            value->u32 = triple ? 2 : 1;
            return 0;
        case LI_PARAM_ELEMENT:
            value->type = LI_ENUM;
            value->u32 = element;
            return 0;
        case LI_PARAM_COUNT:
            value->type = LI_UINT32;
            value->u32 = count;
            return 0;
        case LI_PARAM_FLAGS:
            value->type = 17; // pBOOLEAN
            value->ptr = d->flags.data();
            return 0;
        // Only LI_PARAM_LIMITS is left, as the outer switch admits just these five enquiries.
        default:
            value->type = LI_POINTER;
            value->ptr = d->limits.data();
            return 0;
        }
    }
    // An enquiry with LI_PARAM_SOFT added, such as 0x9B0105, matches no case above and is answered
    // 1: no soft range.
    default:
        return 1;
    }
}

LtMaterial MaterialCreate() {
    auto* m = new Material;
    Materials().insert(m);
    return m;
}

// Drops the material alone; the shaders it refers to live on.
LtStatus MaterialDestroy(LtMaterial h) {
    auto* m = static_cast<Material*>(h);
    if (!m || !Materials().count(m)) return 1;
    Materials().erase(m);
    delete m;
    return 0;
}

LtShader MaterialGetShader(LtMaterial h, uint32_t classNumber) {
    auto* m = static_cast<Material*>(h);
    if (!m || !Materials().count(m)) return nullptr;
    for (auto& [c, s] : m->places)
        if (c == classNumber) return AsShader(s) ? s : nullptr;
    return nullptr;
}

// The material refers to its shaders; their owners keep them.
LtStatus MaterialSetShader(LtMaterial h, LtShader sh) {
    auto* m = static_cast<Material*>(h);
    Shader* s = AsShader(sh);
    if (!m || !Materials().count(m) || !s) return 1;
    for (auto& [c, held] : m->places)
        if (c == s->classNumber) {
            held = s;
            return 0;
        }
    m->places.emplace_back(s->classNumber, s);
    return 0;
}

LtStatus NoShadow(LtShader) {
    return 0;
}

// Filled by position, so the order must follow the fields of LiBinding. Create and CreateOpen have
// the same signature, as do DestroyShader and NoShadow, so the compiler would accept them swapped.
const LiBinding kProduct = {Create,
                            CreateOpen,
                            DestroyShader,
                            CopyShader,
                            Enquire,
                            GetArg,
                            SetArg,
                            GetPrototypes,
                            FindPrototype,
                            FindParameter,
                            EnquireParameter,
                            EnquireShaderParameter,
                            MaterialCreate,
                            MaterialDestroy,
                            MaterialGetShader,
                            MaterialSetShader,
                            NoShadow,
                            POV_SystemInitialise,
                            POV_RenderScene};

// Never null, which is why the calls below use it without a test.
const LiBinding* gBinding = &kProduct;

} // namespace

const LiBinding& LI_ProductBinding() {
    return kProduct;
}

// Keep the answer and pass it back to restore the earlier table. The table is not copied, so it
// must outlive its use here.
const LiBinding* LI_SetBinding(const LiBinding* binding) {
    const LiBinding* old = gBinding;
    gBinding = binding ? binding : &kProduct;
    return old;
}

bool LI_CatalogueHasType(uint32_t classNumber, const char* type) {
    return FindType(classNumber, type) != nullptr;
}
// Counts sub-shaders as well, and looks at the product store even while another table is
// installed.
long LI_LiveShaders() {
    return long(Shaders().size());
}
long LI_LiveMaterials() {
    return long(Materials().size());
}

// The table is read afresh on each call, here and in the forwarding functions that follow, so a
// newly installed one takes effect with the next call.
LtShader LiShaderCreate(uint32_t c, const char* t) {
    return gBinding->ShaderCreate(c, t);
}
LtShader LiShaderCreateOpen(uint32_t c, const char* t) {
    return gBinding->ShaderCreateOpen(c, t);
}
LtStatus LiShaderDestroy(LtShader s) {
    return gBinding->ShaderDestroy(s);
}
LtShader LiShaderCopy(LtShader s) {
    return gBinding->ShaderCopy(s);
}
LtStatus LiShaderEnquire(LtShader s, uint32_t* c, const char** t, uint32_t* n,
                         const char* const** names) {
    return gBinding->ShaderEnquire(s, c, t, n, names);
}
LtStatus LiShaderGetArg(LtShader s, const char* a, LtValue* v) {
    return gBinding->ShaderGetArg(s, a, v);
}
LtStatus LiShaderSetArg(LtShader s, const char* a, const LtValue* v) {
    return gBinding->ShaderSetArg(s, a, v);
}
LtStatus LiShaderGetPrototypes(uint32_t c, uint32_t* n, const char* const** names) {
    return gBinding->ShaderGetPrototypes(c, n, names);
}
LtPrototype LiShaderPrototypeFindFromName(uint32_t c, const char* t) {
    return gBinding->ShaderPrototypeFindFromName(c, t);
}
LtParameter LiShaderArgFindFromName(LtPrototype p, const char* a) {
    return gBinding->ShaderArgFindFromName(p, a);
}
LtStatus LiParameterEnquire(LtParameter p, uint32_t w, LtParameterRecord* r) {
    return gBinding->ParameterEnquire(p, w, r);
}
LtStatus LiShaderParameterEnquire(LtShader s, const char* a, uint32_t w, LtValue* v) {
    return gBinding->ShaderParameterEnquire(s, a, w, v);
}
LtMaterial LiMaterialCreate() {
    return gBinding->MaterialCreate();
}
LtStatus LiMaterialDestroy(LtMaterial m) {
    return gBinding->MaterialDestroy(m);
}
LtShader LiMaterialGetShader(LtMaterial m, uint32_t c) {
    return gBinding->MaterialGetShader(m, c);
}
LtStatus LiMaterialSetShader(LtMaterial m, LtShader s) {
    return gBinding->MaterialSetShader(m, s);
}
LtStatus LiLightDestroyShadow(LtShader s) {
    return gBinding->LightDestroyShadow(s);
}
LtStatus LiSystemInitialise() {
    return gBinding->SystemInitialise();
}
LtStatus LiRenderScene(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* output) {
    return gBinding->RenderScene(scene, job, output);
}

// Copies bytes rather than storing through a cast pointer, so out needs no alignment.
size_t LI_PutLimit(unsigned char* out, uint32_t element, double value) {
    if (element == LI_DFLOAT) {
        std::memcpy(out, &value, 8);
        return 8;
    }
    if (element == LI_SFLOAT) {
        const float f = float(value);
        std::memcpy(out, &f, 4);
        return 4;
    }
    // Drops any fraction, and the value must fit 32 bits; an enumeration's upper limit of 5.0
    // becomes 5.
    const int32_t k = int32_t(value);
    std::memcpy(out, &k, 4);
    return 4;
}

namespace {
struct ShaderReference {
    LtShader shader = nullptr;
    ShaderReference* next = nullptr;
};
ShaderReference* gToneList = nullptr;
} // namespace

LtShaderReference LiShaderReferenceCreate(LtShader shader) {
    // A null shader makes no node, so the nodes made here name a shader.
    return shader ? new ShaderReference{shader, nullptr} : nullptr;
}
// Walks to the last node and links ref there, together with whatever already hangs behind it. ref
// must not already be part of list, or the chain would close on itself and later walks would not
// end.
LtShaderReference LiShaderReferenceAppend(LtShaderReference list, LtShaderReference ref) {
    if (!list) return ref;
    auto* last = static_cast<ShaderReference*>(list);
    while (last->next)
        last = last->next;
    last->next = static_cast<ShaderReference*>(ref);
    return list;
}
LtStatus LiShaderReferenceDestroy(LtShaderReference ref) {
    for (auto* r = static_cast<ShaderReference*>(ref); r;) {
        // Read before the delete, since the node is gone afterwards.
        ShaderReference* next = r->next;
        delete r;
        r = next;
    }
    return 0;
}
LtShader LiShaderReferenceShader(LtShaderReference ref) {
    return ref ? static_cast<ShaderReference*>(ref)->shader : nullptr;
}
LtShaderReference LiShaderReferenceNext(LtShaderReference ref) {
    return ref ? static_cast<ShaderReference*>(ref)->next : nullptr;
}
LtShaderReference LiToneListGet() {
    return gToneList;
}
LtStatus LiToneListSet(LtShaderReference list) {
    // Only the pointer is kept: the earlier list is not destroyed, and its owner still has to do
    // that. A chain must be replaced here before it is destroyed, and null clears the list.
    gToneList = static_cast<ShaderReference*>(list);
    return 0;
}
