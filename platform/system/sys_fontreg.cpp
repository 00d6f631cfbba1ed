/*
 * Keeps one process-wide list of font families and turns a font number, style and size into a
 * sized FreeType face. The list is filled from fontconfig on first use, and names get numbers that
 * last until a reset. A lookup resolves an alias or number to a family, then SYS_FontFace ranks
 * that family's faces and opens them through a cache. The Registry owns the cached faces, so a
 * face handed out is valid only until the next reset.
 */
#include "platform/system/sys_fontreg.h"

#include "platform/system/sys_gdtfont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {

struct Alias {
    const char* name;
    short number;
    const char* pattern; // what fontconfig substitutes for it
};
// These numbers all lie below kFirstFamilyNumber (1024), so they cannot collide with the ones
// NumberFor gives out.
constexpr Alias kAliases[] = {
    {"SystemFont", 0, "sans-serif"},  {"Geneva", 3, "sans-serif"},     {"Monaco", 4, "monospace"},
    {"Times", 20, "serif"},           {"Helvetica", 21, "sans-serif"}, {"Courier", 22, "monospace"},
    {"Courier New", 23, "monospace"},
};

// The registry keeps its own font configuration and FreeType library and lets them go when the
// process ends.
struct Registry {
    ~Registry() { Release(); }
    // Faces go before the library, because FT_Done_FreeType destroys its remaining faces and a
    // later FT_Done_Face would touch freed memory. The pointers are cleared so that the destructor
    // can run after a reset without freeing twice.
    void Release() {
        for (auto& [key, face] : faces)
            if (face) FT_Done_Face(face);
        faces.clear();
        if (library) FT_Done_FreeType(library);
        library = nullptr;
        if (config) FcConfigDestroy(config);
        config = nullptr;
    }

    FcConfig* config = nullptr;
    bool listed = false;
    std::vector<SysFontFamily> families;
    std::vector<SysFontFamily> added;
    std::map<std::string, short> numbers;
    short next = kFirstFamilyNumber;
    // Alias number to the family name found for it; an empty name records a search that found
    // nothing.
    std::map<short, std::string> aliasFamilies;
    FT_Library library = nullptr;
    // Keyed by file and face index. A null value remembers a face that would not open, so it is
    // not tried again until a reset.
    std::map<std::pair<std::string, int>, FT_Face> faces;
};

Registry& R() {
    static Registry registry;
    return registry;
}

FcConfig* Config() {
    Registry& r = R();
    // A failed load leaves null here and is tried again at the next call.
    if (!r.config) r.config = FcInitLoadConfigAndFonts();
    return r.config;
}

const Alias* AliasOf(const char* name) {
    for (const Alias& a : kAliases)
        if (std::strcmp(a.name, name) == 0) return &a;
    return nullptr;
}

const Alias* AliasOf(short number) {
    for (const Alias& a : kAliases)
        if (a.number == number) return &a;
    return nullptr;
}

// Gives a name the number it already has, else the next free one, from 1024 up to 31999. After
// that it gives 0, and callers leave the family out of the list.
short NumberFor(const std::string& name) {
    Registry& r = R();
    auto it = r.numbers.find(name);
    if (it != r.numbers.end()) return it->second;
    if (r.next >= kStrokeFontNumber) return 0; // no number left to give
    const short n = r.next++;
    r.numbers.emplace(name, n);
    return n;
}

int IntOf(FcPattern* p, const char* object, int fallback) {
    int v = fallback;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// fontconfig's families, grouped by their first family name and sorted by name.
std::vector<SysFontFamily> ListInstalled() {
    std::map<std::string, SysFontFamily> byName;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE,
                         FC_PIXEL_SIZE, static_cast<char*>(nullptr));
    FcConfig* config = Config();
    // An empty pattern matches every font of the configuration. A null config is held back because
    // fontconfig would take its own current configuration instead.
    FcFontSet* set = config && pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        // Both strings belong to the pattern, so they are copied into the family before the set is
        // destroyed.
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        SysFontFamily& f = byName[reinterpret_cast<const char*>(family)];
        f.name = reinterpret_cast<const char*>(family);
        FcBool scalable = FcFalse;
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        SysFontFace face;
        face.file = reinterpret_cast<const char*>(file);
        face.index = IntOf(font, FC_INDEX, 0);
        face.weight = IntOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        face.slant = IntOf(font, FC_SLANT, FC_SLANT_ROMAN);
        face.width = IntOf(font, FC_WIDTH, FC_WIDTH_NORMAL);
        double pixels = 0;
        // Only a bitmap face gets a pixel size; 0 marks a scalable one, and the scoring in
        // SYS_FontFace relies on that.
        if (!scalable && FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch)
            face.pixelSize = static_cast<int>(std::lround(pixels));
        f.scalable = f.scalable || scalable;
        f.faces.push_back(face);
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    std::vector<SysFontFamily> out;
    // The map runs in name order, so after a reset the first name gets 1024, the next 1025, and so
    // on.
    for (auto& [name, family] : byName) {
        family.number = NumberFor(name);
        if (family.number) out.push_back(std::move(family));
    }
    return out;
}

void EnsureListed() {
    Registry& r = R();
    if (r.listed) return;
    // Even an empty listing counts as done; fontconfig is not asked again until a reset.
    r.listed = true;
    r.families = ListInstalled();
    // The program's own symbol family, after the installed ones.
    SysFontFamily gdt;
    gdt.name = kSysGDTFamily;
    gdt.scalable = true;
    // The file name is only a marker: OpenFace recognises it and takes the font from memory.
    gdt.faces.push_back(SysFontFace{kSysGDTFaceFile, 0, 80, 0, 100, 0});
    gdt.number = NumberFor(gdt.name);
    if (gdt.number) r.families.push_back(gdt);
    for (const SysFontFamily& f : r.added)
        r.families.push_back(f);
}

// The pointer leads into the families vector, which SYS_AddFontFamily may reallocate and a reset
// empties, so use it at once and do not keep it.
const SysFontFamily* FamilyByName(const std::string& name) {
    EnsureListed();
    for (const SysFontFamily& f : R().families)
        if (f.name == name && !f.faces.empty()) return &f;
    return nullptr;
}

// The installed family fontconfig substitutes for an alias.
std::string AliasFamily(const Alias& a) {
    Registry& r = R();
    auto it = r.aliasFamilies.find(a.number);
    if (it != r.aliasFamilies.end()) return it->second;
    std::string name;
    FcConfig* config = Config();
    FcPattern* p = config ? FcNameParse(reinterpret_cast<const FcChar8*>(a.pattern)) : nullptr;
    if (p) {
        // FcFontMatch expects a pattern that has been through both substitutions; the
        // configuration's rules are what add real family names to a generic one such as "serif".
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, p, &result);
        FcChar8* family = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            name = reinterpret_cast<const char*>(family);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(p);
    }
    if (!FamilyByName(name)) {
        // Nothing fontconfig names is listed: the first scalable family stands in.
        name.clear();
        for (const SysFontFamily& f : R().families)
            if (f.scalable && !f.faces.empty()) {
                name = f.name;
                break;
            }
    }
    r.aliasFamilies.emplace(a.number, name);
    return name;
}

// Aliases are tried first. Where a family is listed twice under one number, the first entry that
// has faces is taken.
const SysFontFamily* FamilyByNumber(short number) {
    EnsureListed();
    if (const Alias* a = AliasOf(number)) return FamilyByName(AliasFamily(*a));
    for (const SysFontFamily& f : R().families)
        if (f.number == number && !f.faces.empty()) return &f;
    return nullptr;
}

// Callers share one FT_Face per file and index, so a size set or a glyph loaded through it
// replaces what the previous user left there.
FT_Face OpenFace(const SysFontFace& face) {
    Registry& r = R();
    if (!r.library && FT_Init_FreeType(&r.library) != 0) {
        r.library = nullptr;
        return nullptr;
    }
    const auto key = std::make_pair(face.file, face.index);
    auto it = r.faces.find(key);
    if (it != r.faces.end()) return it->second;
    FT_Face ft = nullptr;
    if (face.file == kSysGDTFaceFile) {
        std::vector<unsigned char> const& data = SYS_GDTFontData();
        // FreeType reads from this buffer without copying it, so the bytes must stay in place as
        // long as the face is cached.
        if (FT_New_Memory_Face(r.library, data.data(), FT_Long(data.size()), 0, &ft) != 0)
            ft = nullptr;
    } else if (FT_New_Face(r.library, face.file.c_str(), face.index, &ft) != 0) {
        ft = nullptr;
    }
    r.faces.emplace(key, ft);
    return ft;
}

} // namespace

const std::vector<SysFontFamily>& SYS_FontFamilies() {
    EnsureListed();
    return R().families;
}

short SYS_AddFontFamily(const SysFontFamily& family) {
    EnsureListed();
    SysFontFamily f = family;
    f.number = NumberFor(f.name);
    if (!f.number) return 0;
    R().added.push_back(f);
    // The push may move the whole list, so pointers to its families do not outlive this call.
    R().families.push_back(f);
    SYS_FontFacesChanged();
    return f.number;
}

namespace {
unsigned gFacesGeneration = 0;
}

unsigned SYS_FontFacesGeneration() {
    return gFacesGeneration;
}

void SYS_FontFacesChanged() {
    ++gFacesGeneration;
}

// Numbering starts again at 1024, so a number kept from before a reset may stand for another
// family afterwards.
void SYS_ResetFontFamilies() {
    SYS_FontFacesChanged();
    Registry& r = R();
    r.Release();
    r.families.clear();
    r.added.clear();
    r.numbers.clear();
    r.aliasFamilies.clear();
    r.next = kFirstFamilyNumber;
    r.listed = false;
}

// An installed family wins over an alias of the same name: with a real "Courier New" present its
// own number comes back, not 23. As "SystemFont" is itself 0, that result does not tell it from an
// unknown name.
short SYS_FontNumberOf(const char* name) {
    if (!name || !*name) return 0;
    EnsureListed();
    for (const SysFontFamily& f : R().families)
        if (f.name == name) return f.number;
    if (const Alias* a = AliasOf(name)) return a->number;
    return 0;
}

std::string SYS_FontFamilyName(short number) {
    const SysFontFamily* f = FamilyByNumber(number);
    return f ? f->name : std::string();
}

SysFaceChoice SYS_FontFace(short number, unsigned char style, double size) {
    SysFaceChoice choice;
    const SysFontFamily* family = FamilyByNumber(number);
    if (!family) family = FamilyByNumber(0);
    if (!family) return choice;
    const bool bold = style & 1;
    const bool italic = style & 2;
    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    // The face nearest in width, slant and weight, a scalable one before bitmap sizes.
    std::vector<const SysFontFace*> order;
    for (const SysFontFace& f : family->faces)
        order.push_back(&f);
    // Lower is better. A wrong slant costs 100000, each step of width 1000, each step of weight 1.
    // For bold upright, a regular upright face scores |80 - 200| = 120 and a bold italic 100000,
    // so the regular one wins and is emboldened. Equal scores keep the listed order, as the sort
    // is stable.
    auto score = [&](const SysFontFace* f) {
        const bool slanted = f->slant != FC_SLANT_ROMAN;
        long s = std::abs(f->width - FC_WIDTH_NORMAL) * 1000L;
        s += (slanted != italic) * 100000L;
        s += std::abs(f->weight - wantWeight);
        if (f->pixelSize) s += std::abs(f->pixelSize - static_cast<int>(size)) * 10L;
        return s;
    };
    std::stable_sort(order.begin(), order.end(), [&](const SysFontFace* a, const SysFontFace* b) {
        return score(a) < score(b);
    });
    // A face that fails to open or to take the size gives way to the next best one.
    for (const SysFontFace* f : order) {
        FT_Face ft = OpenFace(*f);
        if (!ft) continue;
        if (FT_IS_SCALABLE(ft)) {
            // At 72 dpi a point is a pixel: size 12 becomes 768 in 26.6 units, which is 12 pixels
            // per em.
            if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0)), 72, 72))
                continue;
        } else if (ft->num_fixed_sizes > 0) {
            // A bitmap face gets its first strike, whatever size was asked for.
            FT_Select_Size(ft, 0);
        }
        choice.face = ft;
        // Demibold already passes for bold, so only lighter faces are thickened.
        choice.emboldenNeeded = bold && f->weight < FC_WEIGHT_DEMIBOLD;
        choice.slantNeeded = italic && f->slant == FC_SLANT_ROMAN;
        return choice;
    }
    return choice;
}
