// The hatch pattern file: patterns, their layers and the tree of standards and categories.

#include "interaction/dialogs/xhatchdlg.h"

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/itemlist.h"
#include "model/filemgr/initable.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <sstream>

// Reads hatch patterns from the ini file and keeps the default hatch. One pattern is a section
// whose HatchLayers key names further sections, one per layer. The list loader calls itself from
// standards down to patterns, and the same layer reader serves both that tree and the loading of a
// single pattern by name. The default hatch counts as loaded once its specName is filled, which
// happens only after a successful read.
HatchClass::HatchStruct xhd_DefHatch;

namespace {

// A string of blanks alone ends up empty: the first erase then removes everything, and the npos
// check turns the second into erase(0).
std::string Trim(std::string s) {
    const char* blanks = " \t\r\n";
    s.erase(0, s.find_first_not_of(blanks));
    const size_t end = s.find_last_not_of(blanks);
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

// Appends one layer for each usable name in the list, so "A, B" reads sections "A" and "B". A
// layer without a positive height, with lines that are not apart or with a refused pattern spec is
// skipped, and the others still load.
short LoadSpec(HatchClass::HatchStruct& settings, const char* name, IniFile& ini) {
    if (!name || !*name) return 0;
    char list[512] = {};
    ini.GetStr(name, "HatchLayers", "", list, sizeof list);
    if (!list[0]) return 0;
    long added = 0;
    std::stringstream names(list);
    std::string layer;
    while (std::getline(names, layer, ',')) {
        layer = Trim(layer);
        if (layer.empty()) continue;
        const char* s = layer.c_str();
        HatchLayer l;
        l.LayerHeight = ini.GetDFLOAT(s, "LayerHeight", 0.0);
        if (!(l.LayerHeight > 0)) continue;
        l.OrigXOffset = ini.GetDFLOAT(s, "OrigXOffset", 0.0);
        l.OrigYOffset = ini.GetDFLOAT(s, "OrigYOffset", 0.0);
        l.LayerRotation = ini.GetDFLOAT(s, "LayerRotation", 0.0);
        l.LineCnt = ini.GetUINT16(s, "LineCnt", 1);
        l.LineSpacing = ini.GetDFLOAT(s, "LineSpacing", 0.0);
        if (!l.LinesApart()) continue;
        char spec[128] = {};
        ini.GetStr(s, "PatternSpec", "SOLID", spec, sizeof spec);
        if (!l.SetPatternSpec(spec)) continue;
        settings.layers.push_back(l);
        ++added;
    }
    // With no layer added, scale, rotation and specName keep their old values, so a failed load
    // leaves settings as it was.
    if (!added) return 0;
    settings.scale = ini.GetDFLOAT(name, "DefHatchScale", 1.0);
    settings.rotation = ini.GetDFLOAT(name, "DefHatchRotation", 0.0);
    std::snprintf(settings.specName, sizeof settings.specName, "%s", name);
    return 1;
}

} // namespace

std::string xhd_XHatchIni(const char* path) {
    if (path && *path) return path;
    // Built at each call: the folders may be set again (a new session, a test's own folders).
    return FILE_BuildIniFile(2, 11);
}

short xhd_LoadHatchSpec(HatchClass::HatchStruct& settings, const char* name, const char* path) {
    if (!name || !*name) return 0;
    IniFile ini(xhd_XHatchIni(path), false);
    return LoadSpec(settings, name, ini);
}

// Each key of the section names the section of the next level down. A repeated key is skipped, and
// so is a child list or pattern that loads nothing, so the tree has no empty branches.
short xhd_LoadList(ItemList* list, const char* section, IniFile& file, short level) {
    if (!list || !section) return 0;
    list->Reset();
    char* own = const_cast<char*>(list->Name());
    std::snprintf(own, 64, "%s", section);
    std::list<std::string> keys;
    file.GetSectionLVals(section, keys);
    short added = 0;
    for (const std::string& key : keys) {
        long at = 0;
        if (key.empty() || list->Find(key.c_str(), &at)) continue;
        char text[64] = {};
        file.GetStr(section, key.c_str(), "", text, sizeof text);
        if (level == 1) {
            char name[64] = {};
            file.GetStr(key.c_str(), "Name", text, name, sizeof name);
            auto settings = std::make_unique<HatchClass::HatchStruct>();
            if (!LoadSpec(*settings, key.c_str(), file)) continue;
            ItemData item(key.c_str(), name, list, nullptr);
            item.pattern = settings.get();
            // The pointer is released only once Add has accepted the item; otherwise the
            // unique_ptr frees the pattern.
            if (list->Add(item, nullptr)) {
                settings.release();
                added = 1;
            }
        } else if (level >= 2) {
            auto child = std::make_unique<ItemList>(nullptr, -1, nullptr, 5);
            if (!xhd_LoadList(child.get(), key.c_str(), file, short(level - 1))) continue;
            ItemData item(key.c_str(), text, list, child.get());
            if (list->Add(item, nullptr)) {
                child.release();
                added = 1;
            }
        }
    }
    return added;
}

// The three section names stand for trees of three, two and one levels. With "UserHatch" the root
// itself holds the patterns, which callers must allow for.
short xhd_LoadTree(ItemList* root, const char* path) {
    if (!root) return 0;
    IniFile file(xhd_XHatchIni(path), false);
    root->Reset();
    if (xhd_LoadList(root, "Standards", file, 3)) return 1;
    if (xhd_LoadList(root, "UserStandard", file, 2)) return 1;
    return xhd_LoadList(root, "UserHatch", file, 1);
}

// A failed first load adds no layers, so the second starts from the same empty settings. If both
// fail, specName stays empty and the next call tries again.
void xhatchdlg_InitDefHatch(const char* name) {
    if (xhd_DefHatch.specName[0]) return;
    if (!xhd_LoadHatchSpec(xhd_DefHatch, name ? name : "ISOIron", nullptr))
        xhd_LoadHatchSpec(xhd_DefHatch, "ISOIron", nullptr);
}
