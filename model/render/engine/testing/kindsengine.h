/*
 * Stands in for part of the product binding: a copy of its table gets five entries replaced, and
 * the rest still reach the product. Create declares a shader type's arguments by setting their
 * defaults on a product shader, and Enquire later finds the matching Arg again by asking the
 * product for that shader's class and type name. The replaced entries are plain functions without
 * an object, so they reach the engine through the pointer Current() holds, which the constructor
 * sets and the destructor clears. Names and limits are handed out as pointers into the engine's
 * own vectors, so what callers receive lasts only as long as the engine.
 */
#pragma once
// A test engine behind the binding table: the colour class holds one shader type for each kind
// of argument ("int32", "uint32", "int16", "uint16", "sfloat", "dfloat", "enum", "boolean",
// "colour", "vector", "point", "string", "bounds", "shader"), each with an argument "ranged"
// (a hard range, and for the numbers, colours and points a soft one too) and an argument "free"
// (no range). "sfloat" also has "open" (0 up, no limit), "enum" also "many" (40 items), "int16"
// also "signed" (-5 to 5). The shaders live in the product binding's store (as open types, so
// they keep what is set); nothing renders. Installed while the object lives.

#include "model/render/engine/li.h"

#include <string>
#include <vector>

class KindsEngine {
public:
    struct Range {
        // How many entries of min and max count, 1 or 3 here; the entries past it stay 0.
        int count = 1;
        double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
        // Nonzero means no limit at that end. Enquire reports the inverse, 1 where the limit
        // holds.
        short minOpen = 0, maxOpen = 0;
    };
    struct Arg {
        std::string name;
        uint32_t tag = 0;
        double def[3] = {0, 0, 0};
        bool hasHard = false, hasSoft = false;
        Range hard, soft;
        // The enquiries' answers, made once.
        std::vector<uint32_t> flags[2];
        // Index 0 holds the hard range and 1 the soft one, in flags too. Callers get pointers into
        // these vectors, so they must not change once filled.
        std::vector<unsigned char> limits[2];
    };
    struct Type {
        std::string name;
        std::vector<Arg> args;
    };

    KindsEngine() {
        Build();
        // Copied whole first, so that entries not replaced below keep the product's functions.
        m_table = LI_ProductBinding();
        m_table.ShaderCreate = &Create;
        m_table.ShaderGetPrototypes = &Prototypes;
        m_table.ShaderParameterEnquire = &Enquire;
        m_table.SystemInitialise = [] { return LtStatus(2); };
        m_table.RenderScene = [](const LiScene&, const LiRenderJob&, LiRenderOutput*) {
            return LtStatus(2);
        };
        // Set before the table is installed, so that a call arriving through it already finds the
        // engine.
        Current() = this;
        m_previous = LI_SetBinding(&m_table);
    }
    ~KindsEngine() {
        // If the product's own table was in place before, nullptr is passed instead of its
        // address. The table goes back before Current() is cleared and m_table dies.
        LI_SetBinding(m_previous == &LI_ProductBinding() ? nullptr : m_previous);
        Current() = nullptr;
    }
    // A copy would not be the object that Current() and the installed table point to, and its
    // m_names would point into the strings of the original.
    KindsEngine(const KindsEngine&) = delete;
    KindsEngine& operator=(const KindsEngine&) = delete;

    const std::vector<Type>& Types() const { return m_types; }

private:
    static constexpr uint32_t kColourClass = LI_SHADER_CLASS_BASE + 1;

    static KindsEngine*& Current() {
        static KindsEngine* current = nullptr;
        return current;
    }

    // Fills the first count defaults and leaves the others 0: a default of 4 with count 1 gives
    // {4, 0, 0}. Both ranges get the count, which Ranged and Soft then loop over.
    static Arg Make(const char* name, uint32_t tag, double def, int count = 1) {
        Arg a;
        a.name = name;
        a.tag = tag;
        for (int c = 0; c < 3; ++c)
            a.def[c] = c < count ? def : 0;
        a.hard.count = a.soft.count = count;
        return a;
    }
    static Arg Ranged(const char* name, uint32_t tag, double def, double lo, double hi,
                      int count = 1) {
        Arg a = Make(name, tag, def, count);
        a.hasHard = true;
        for (int c = 0; c < count; ++c)
            a.hard.min[c] = lo, a.hard.max[c] = hi;
        return a;
    }
    // Works on its own copy of the argument, so it can wrap Ranged and leave the hard range as it
    // was.
    static Arg Soft(Arg a, double lo, double hi) {
        a.hasSoft = true;
        for (int c = 0; c < a.soft.count; ++c)
            a.soft.min[c] = lo, a.soft.max[c] = hi;
        return a;
    }

    void Build() {
        auto add = [this](const char* name, std::vector<Arg> args) {
            m_types.push_back({name, std::move(args)});
            // Rebuilt after every addition: when m_types grows its elements move, and a short
            // string may keep its characters inside the object, so earlier c_str() pointers could
            // dangle.
            m_names.clear();
            for (const Type& t : m_types)
                m_names.push_back(t.name.c_str());
        };
        add("int32", {Soft(Ranged("ranged", LI_INT32, 4, 0, 10), 2, 8), Make("free", LI_INT32, 0)});
        add("uint32",
            {Soft(Ranged("ranged", LI_UINT32, 40, 0, 100), 0, 50), Make("free", LI_UINT32, 0)});
        add("int16", {Soft(Ranged("ranged", LI_INT16, 7, 0, 1000), 0, 100),
                      Ranged("signed", LI_INT16, 0, -5, 5), Make("free", LI_INT16, 0)});
        add("uint16",
            {Soft(Ranged("ranged", LI_UINT16, 3, 0, 10), 0, 5), Make("free", LI_UINT16, 0)});
        Arg open = Ranged("open", LI_SFLOAT, 1, 0, 0);
        // The upper limit of 0 is still stored and sent, but its flag becomes 0, so the flags read
        // 1, 0 and only the lower limit holds.
        open.hard.maxOpen = 1;
        add("sfloat", {Soft(Ranged("ranged", LI_SFLOAT, 0.5, 0, 1), 0.25, 0.75), open,
                       Make("free", LI_SFLOAT, 0)});
        add("dfloat",
            {Soft(Ranged("ranged", LI_DFLOAT, 5, 0, 100), 0, 10), Make("free", LI_DFLOAT, 0)});
        add("enum", {Soft(Ranged("ranged", LI_ENUM, 2, 1, 3), 1, 2),
                     Ranged("many", LI_ENUM, 1, 1, 40), Make("free", LI_ENUM, 0)});
        add("boolean", {Ranged("ranged", LI_BOOLEAN, 1, 0, 1), Make("free", LI_BOOLEAN, 0)});
        add("colour", {Soft(Ranged("ranged", LI_COLOR, 0.5, 0, 1, 3), 0.2, 0.8),
                       Make("free", LI_COLOR, 0, 3)});
        add("vector", {Make("ranged", LI_VECTOR, 1, 3), Make("free", LI_VECTOR, 1, 3)});
        add("point",
            {Soft(Ranged("ranged", LI_POINT, 1, -10, 10, 3), -1, 1), Make("free", LI_POINT, 0, 3)});
        add("string", {Make("free", LI_STRING, 0)});
        add("bounds", {Ranged("ranged", LI_BOUNDS, 0, -10, 10, 3), Make("free", LI_BOUNDS, 0, 3)});
        add("shader", {Make("free", LI_SHADER, 0)});
    }

    const Type* Find(const char* type) const {
        for (const Type& t : m_types)
            if (type && t.name == type) return &t;
        return nullptr;
    }
    // The handle has no link to its Type, so the way back is by the names the product reports. The
    // result is not const because Enquire fills the argument's answers on first use.
    Arg* FindArg(LtShader h, const char* name) {
        uint32_t cls = 0;
        const char* type = nullptr;
        if (!name || LI_ProductBinding().ShaderEnquire(h, &cls, &type, nullptr, nullptr) != 0 ||
            cls != kColourClass)
            return nullptr;
        for (Type& t : m_types)
            if (type && t.name == type)
                for (Arg& a : t.args)
                    if (a.name == name) return &a;
        return nullptr;
    }

    static LtShader Create(uint32_t cls, const char* type) {
        KindsEngine* self = Current();
        const Type* t = cls == kColourClass && self ? self->Find(type) : nullptr;
        // Other classes and unknown type names go to the product unchanged.
        if (!t) return LI_ProductBinding().ShaderCreate(cls, type);
        LtShader h = LI_ProductBinding().ShaderCreateOpen(cls, type);
        if (!h) return nullptr;
        // An open type declares each argument with the tag of its first value.
        for (const Arg& a : t->args) {
            LtValue v;
            v.type = a.tag;
            switch (a.tag) {
            case LI_INT32:
                v.i32 = int32_t(a.def[0]);
                break;
            case LI_UINT32:
            case LI_ENUM:
            case LI_BOOLEAN:
                v.u32 = uint32_t(a.def[0]);
                break;
            case LI_INT16:
                v.i16 = int16_t(a.def[0]);
                break;
            case LI_UINT16:
                v.u16 = uint16_t(a.def[0]);
                break;
            case LI_SFLOAT:
                v.sf = float(a.def[0]);
                break;
            case LI_DFLOAT:
                v.df = a.def[0];
                break;
            case LI_STRING:
                v.str = "";
                break;
            case LI_SHADER:
                v.ptr = nullptr;
                break;
            default:
                // The tags left carry floats. The three defaults are written twice, f[3] taking
                // def[0] again, which also fills the second half of a bounds value.
                for (int c = 0; c < 6; ++c)
                    v.f[c] = float(a.def[c % 3]);
                break;
            }
            LI_ProductBinding().ShaderSetArg(h, a.name.c_str(), &v);
        }
        return h;
    }

    static LtStatus Prototypes(uint32_t cls, uint32_t* count, const char* const** names) {
        KindsEngine* self = Current();
        if (cls != kColourClass || !self)
            return LI_ProductBinding().ShaderGetPrototypes(cls, count, names);
        if (count) *count = uint32_t(self->m_names.size());
        // Points at the engine's own array, which does not change after Build.
        if (names) *names = self->m_names.data();
        return 0;
    }

    static LtStatus Enquire(LtShader h, const char* name, uint32_t what, LtValue* value) {
        KindsEngine* self = Current();
        Arg* a = self ? self->FindArg(h, name) : nullptr;
        const uint32_t base = what & ~uint32_t(LI_PARAM_SOFT);
        // Takes only the enquiries from FORM to LIMITS, with or without the soft bit. The switch
        // below relies on this: its default can only be LIMITS.
        if (!a || !value || base < LI_PARAM_FORM || base > LI_PARAM_LIMITS)
            return LI_ProductBinding().ShaderParameterEnquire(h, name, what, value);
        const int which = what & LI_PARAM_SOFT ? 1 : 0;
        // No range of the kind asked for: the status is 1 and value stays untouched.
        if (!(which ? a->hasSoft : a->hasHard)) return 1;
        const Range& r = which ? a->soft : a->hard;
        const bool floating = a->tag == LI_SFLOAT || a->tag == LI_DFLOAT || a->tag == LI_COLOR ||
                              a->tag == LI_POINT || a->tag == LI_BOUNDS;
        // The type the limits are written in, not always the argument's own: colours, points and
        // bounds use LI_SFLOAT, and the integers, enum and boolean all use LI_INT32.
        const uint32_t element = a->tag == LI_DFLOAT ? LI_DFLOAT : floating ? LI_SFLOAT : LI_INT32;
        // Empty flags mean that neither vector is made yet, as both are filled together. Later
        // enquiries get the same pointers.
        if (a->flags[which].empty())
            for (int c = 0; c < r.count; ++c) {
                a->flags[which].push_back(r.minOpen ? 0 : 1);
                a->flags[which].push_back(r.maxOpen ? 0 : 1);
                // Minimum then maximum for each component, in the order of the flags. The hard
                // range of "colour" gives six limits: 0, 1, 0, 1, 0, 1.
                for (double v : {r.min[c], r.max[c]}) {
                    unsigned char bytes[8];
                    const size_t n = LI_PutLimit(bytes, element, v);
                    a->limits[which].insert(a->limits[which].end(), bytes, bytes + n);
                }
            }
        switch (base) {
        case LI_PARAM_FORM:
            value->type = LI_ENUM;
            value->u32 = r.count > 1 ? 2 : 1;
            return 0;
        case LI_PARAM_ELEMENT:
            value->type = LI_ENUM;
            value->u32 = element;
            return 0;
        case LI_PARAM_COUNT:
            value->type = LI_UINT32;
            value->u32 = uint32_t(r.count);
            return 0;
        case LI_PARAM_FLAGS:
            value->type = 17; // pBOOLEAN
            value->ptr = a->flags[which].data();
            return 0;
        default:
            value->type = LI_POINTER;
            value->ptr = a->limits[which].data();
            return 0;
        }
    }

    std::vector<Type> m_types;
    std::vector<const char*> m_names;
    LiBinding m_table{};
    const LiBinding* m_previous = nullptr;
};
