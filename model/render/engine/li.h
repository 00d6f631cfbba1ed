#pragma once
// The rendering engine's entry points. Every call goes through one binding table; the product
// binding keeps shaders and materials in our own engine-neutral store (every argument set is
// kept, whether a renderer uses it or not); a test may install another table. The product
// binding renders whole scenes (povscene.h) through the ray tracer POV-Ray, run as a child
// process; without it installed, starting the engine and rendering answer status 2.

#include <cstddef>
#include <cstdint>

using LtStatus = int;
using LtShader = void*;
using LtMaterial = void*;
using LtPrototype = void*;
using LtParameter = void*;
using LtImage = void*;

struct LiScene;
struct LiRenderJob;
struct LiRenderOutput;

inline constexpr uint32_t LI_SHADER_CLASS_BASE = 0x50000;

// Argument type tags.
enum : uint32_t {
    LI_INT32 = 1,
    LI_UINT32 = 2,
    LI_SFLOAT = 3,
    LI_DFLOAT = 4,
    LI_ENUM = 5,
    LI_BOOLEAN = 6,
    LI_COLOR = 7,
    LI_VECTOR = 8,
    LI_POINT = 9,
    LI_STRING = 10,
    LI_POINTER = 11,
    LI_INT16 = 33,
    LI_UINT16 = 34,
    LI_BITFIELD = 39,
    LI_BOUNDS = 44,
    LI_SHADER = 52,
};

// Enquiries of LiShaderParameterEnquire: the declared type (ENUM holding the tag); the range's
// form (ENUM: 1 one scalar range, 2 a range per component), its element tag (ENUM), its count
// (UINT32), its bound flags (pBOOLEAN: a pair of 32-bit flags per component, minimum first,
// 0 = that side open) and its limits (POINTER: per component the minimum, then the maximum, as
// doubles for DFLOAT elements, floats for SFLOAT, 32-bit integers for INT32).
enum : uint32_t {
    LI_PARAM_TYPE = 0x9B0000,
    LI_PARAM_FORM = 0x9B0001,
    LI_PARAM_ELEMENT = 0x9B0002,
    LI_PARAM_COUNT = 0x9B0003,
    LI_PARAM_FLAGS = 0x9B0004,
    LI_PARAM_LIMITS = 0x9B0005,
    // Added to a range enquiry (0x9B0001 to 0x9B0005): the soft, recommended range instead of
    // the hard one. The product binding declares none.
    LI_PARAM_SOFT = 0x100,
};

// Appends one limit to the bytes LI_PARAM_LIMITS answers, in the layout of the element tag:
// a double for DFLOAT, a float for SFLOAT, a 32-bit integer otherwise. `out` holds at least
// 8 more bytes; answers how many were written.
size_t LI_PutLimit(unsigned char* out, uint32_t element, double value);

// An argument value: its tag and the value in the engine's layout. A string points at text
// the engine keeps while the shader lives.
struct LtValue {
    uint32_t type = 0;
    union {
        int32_t i32;
        uint32_t u32;
        int16_t i16;
        uint16_t u16;
        float sf;
        double df;
        float f[6];
        const char* str;
        void* ptr;
    };
    LtValue() : f{0, 0, 0, 0, 0, 0} {}
};

// A parameter definition as LiParameterEnquire(…, 1, record) gives it: record[1] the tag.
struct LtParameterRecord {
    uint32_t words[4] = {0, 0, 0, 0};
};

struct LiBinding {
    LtShader (*ShaderCreate)(uint32_t classNumber, const char* type);
    LtShader (*ShaderCreateOpen)(uint32_t classNumber, const char* type);
    LtStatus (*ShaderDestroy)(LtShader);
    LtShader (*ShaderCopy)(LtShader);
    LtStatus (*ShaderEnquire)(LtShader, uint32_t* classNumber, const char** type,
                              uint32_t* argCount, const char* const** argNames);
    LtStatus (*ShaderGetArg)(LtShader, const char* arg, LtValue* value);
    LtStatus (*ShaderSetArg)(LtShader, const char* arg, const LtValue* value);
    LtStatus (*ShaderGetPrototypes)(uint32_t classNumber, uint32_t* count,
                                    const char* const** names);
    LtPrototype (*ShaderPrototypeFindFromName)(uint32_t classNumber, const char* type);
    LtParameter (*ShaderArgFindFromName)(LtPrototype, const char* arg);
    LtStatus (*ParameterEnquire)(LtParameter, uint32_t what, LtParameterRecord* record);
    LtStatus (*ShaderParameterEnquire)(LtShader, const char* arg, uint32_t what, LtValue* value);
    LtMaterial (*MaterialCreate)();
    LtStatus (*MaterialDestroy)(LtMaterial);
    LtShader (*MaterialGetShader)(LtMaterial, uint32_t classNumber);
    LtStatus (*MaterialSetShader)(LtMaterial, LtShader);
    LtStatus (*LightDestroyShadow)(LtShader);
    LtStatus (*SystemInitialise)();
    LtStatus (*RenderScene)(const LiScene&, const LiRenderJob&, LiRenderOutput*);
};

// The product binding, and the one in force (never null). Installing null restores the
// product binding; the previous table is answered.
const LiBinding& LI_ProductBinding();
const LiBinding* LI_SetBinding(const LiBinding* binding);

// Whether the product binding's store declares the type (class number 0x50000 + id).
bool LI_CatalogueHasType(uint32_t classNumber, const char* type);
// Live shaders and materials of the product store (a leak shows as a count that grows).
long LI_LiveShaders();
long LI_LiveMaterials();

LtShader LiShaderCreate(uint32_t classNumber, const char* type);
// A shader of a type the catalogue does not hold: its arguments are declared as they are set.
LtShader LiShaderCreateOpen(uint32_t classNumber, const char* type);
LtStatus LiShaderDestroy(LtShader);
LtShader LiShaderCopy(LtShader);
LtStatus LiShaderEnquire(LtShader, uint32_t* classNumber, const char** type, uint32_t* argCount,
                         const char* const** argNames);
LtStatus LiShaderGetArg(LtShader, const char* arg, LtValue* value);
// A SHADER value hands the sub-shader to the parent, which owns it from then on.
LtStatus LiShaderSetArg(LtShader, const char* arg, const LtValue* value);
LtStatus LiShaderGetPrototypes(uint32_t classNumber, uint32_t* count, const char* const** names);
LtPrototype LiShaderPrototypeFindFromName(uint32_t classNumber, const char* type);
LtParameter LiShaderArgFindFromName(LtPrototype, const char* arg);
LtStatus LiParameterEnquire(LtParameter, uint32_t what, LtParameterRecord* record);
LtStatus LiShaderParameterEnquire(LtShader, const char* arg, uint32_t what, LtValue* value);
LtMaterial LiMaterialCreate();
LtStatus LiMaterialDestroy(LtMaterial);
LtShader LiMaterialGetShader(LtMaterial, uint32_t classNumber);
LtStatus LiMaterialSetShader(LtMaterial, LtShader);
LtStatus LiLightDestroyShadow(LtShader);
// A chain of shader references, the form of the engine's shader lists. A reference names its
// shader and does not own it.
using LtShaderReference = void*;
LtShaderReference LiShaderReferenceCreate(LtShader shader);
// Appends ref at the end of list and answers the list; a null list gives ref as the new list.
LtShaderReference LiShaderReferenceAppend(LtShaderReference list, LtShaderReference ref);
// Destroys every reference of the chain from ref on (their shaders stay).
LtStatus LiShaderReferenceDestroy(LtShaderReference ref);
LtShader LiShaderReferenceShader(LtShaderReference ref);
LtShaderReference LiShaderReferenceNext(LtShaderReference ref);
// The tone list every render is mapped through, in order; null when there is none.
LtShaderReference LiToneListGet();
LtStatus LiToneListSet(LtShaderReference list);
// Finds the renderer (povscene.h, LI_FindRenderer): 0 found, 2 none.
LtStatus LiSystemInitialise();
