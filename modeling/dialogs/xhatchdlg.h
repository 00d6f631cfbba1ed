#pragma once
// LEAST FORM of the cross-hatch palette, until the drafting dialogs are built: the patterns of
// "XHatch.ini", a scale and a rotation chosen by a test's responder (without one, the first
// pattern at the file's own scale and rotation), and Apply, which hatches the selection or
// re-sets the selected hatches. Pen > Hatch runs the hatch tool.

#include "modeling/base/filemgr/initable.h"
#include "modeling/base/iniutils/iniutils.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/drawmodes.h"
#include "modeling/cad_entities/misc/hatch.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/prompt.h"
#include "modeling/ui/smartpop_select.h"
#include "modeling/undo/undo.h"

#include <cstring>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <vector>

// Reads pattern patternName of the hatch pattern file at iniPath into settings; 0 when the
// pattern gives no layer.
inline short xhd_LoadHatchSpec(HatchClass::HatchStruct& settings, const char* patternName,
                               const std::string& iniPath) {
    if (!patternName || !*patternName || iniPath.empty()) return 0;
    IniFile ini(iniPath, false);
    char list[1024] = {};
    ini.GetStr(patternName, "HatchLayers", "", list, sizeof list);
    HatchClass::HatchStruct s;
    std::snprintf(s.specName, sizeof s.specName, "%s", patternName);
    s.scale = ini.GetDFLOAT(patternName, "DefHatchScale", 1.0);
    s.rotation = ini.GetDFLOAT(patternName, "DefHatchRotation", 0.0);
    std::stringstream names(list);
    std::string name;
    while (std::getline(names, name, ',')) {
        name.erase(0, name.find_first_not_of(' '));
        if (name.empty()) continue;
        HatchLayer l;
        l.LayerHeight = ini.GetDFLOAT(name.c_str(), "LayerHeight", 0.0);
        if (!(l.LayerHeight > 0)) continue;
        l.OrigXOffset = ini.GetDFLOAT(name.c_str(), "OrigXOffset", 0.0);
        l.OrigYOffset = ini.GetDFLOAT(name.c_str(), "OrigYOffset", 0.0);
        l.LayerRotation = ini.GetDFLOAT(name.c_str(), "LayerRotation", 0.0);
        l.LineCnt = ini.GetUINT32(name.c_str(), "LineCnt", 1);
        l.LineSpacing = ini.GetDFLOAT(name.c_str(), "LineSpacing", 0.0);
        if (l.LineCnt >= 2 && !(l.LineSpacing > 0)) continue;
        char spec[256] = {};
        ini.GetStr(name.c_str(), "PatternSpec", "SOLID", spec, sizeof spec);
        if (!l.SetPatternSpec(spec)) continue;
        s.layers.push_back(l);
    }
    if (s.layers.empty()) return 0;
    settings = s;
    return 1;
}

// The pattern names of the file: the sections that list layers.
inline std::vector<std::string> xhd_PatternNames(const std::string& iniPath) {
    std::vector<std::string> out;
    IniFile ini(iniPath, false);
    std::list<std::string> sections;
    ini.GetSections(sections);
    for (const std::string& s : sections) {
        char list[8] = {};
        ini.GetStr(s.c_str(), "HatchLayers", "", list, sizeof list);
        if (list[0]) out.push_back(s);
    }
    return out;
}

// What a person chooses on the palette: a pattern of the list, a scale and a rotation; non-zero
// for Apply.
struct XHatchChoice {
    std::string pattern;
    double scale = 1.0;
    double rotation = 0.0;
};
inline std::function<short(std::vector<std::string> const& patterns, XHatchChoice& choice)>&
XHATCHDLG_Responder() {
    static std::function<short(std::vector<std::string> const&, XHatchChoice&)> f;
    return f;
}

inline std::string XHATCHDLG_IniPath() {
    return FILE_BuildIniFile(2, 11);
}

// Apply: the selected hatches take the settings (undo 6); other selected entities that can be
// hatched get one new hatch linked to them all.
inline short XHATCHDLG_Apply(HatchClass::HatchStruct const& settings) {
    std::vector<EntData*> boundary;
    std::vector<HatchClass*> hatches;
    for (EntData* e : SMARTPOP_Select::Current()) {
        if (e->m_flags.type == ENT_HATCH)
            hatches.push_back(static_cast<HatchClass*>(e));
        else if (HatchClass::IsHatchableEnt(e))
            boundary.push_back(e);
    }
    if (!hatches.empty()) {
        const bool opened = undo && undo->InitList(SS_Text(2195).c_str(), 1);
        for (HatchClass* h : hatches) {
            h->DrawAllWindows(kDrawErase);
            h->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            *h = settings;
            h->Regen();
            h->DrawAllWindows(kDrawNormal);
        }
        if (opened) undo->CloseList();
        return 1;
    }
    if (boundary.empty()) return 0;
    EntData* made = HATCH_MakeLinked(boundary);
    if (!made) return 0;
    made->DrawAllWindows(kDrawErase);
    *static_cast<HatchClass*>(made) = settings;
    made->Regen();
    made->DrawAllWindows(kDrawNormal);
    return 1;
}

// The hatch tool: the selection hatched with the default settings; message 696 without one.
inline void HATCH_CurvesUIO() {
    const std::vector<EntData*> selection = SMARTPOP_Select::Current();
    if (selection.empty()) {
        PROMPT_Message(1, 2, SS_Text(696).c_str());
        return;
    }
    HATCH_MakeLinked(selection);
}

// The hatch dialog follows the selection; the least form has nothing to show.
inline void XHATCHDLG_Update() {}

inline void XHATCHDLG_SetMenuFromSelects(short mode) {
    (void)mode;
}

// The Pen menu's hatch items: 0 opens the cross-hatch palette, 1 runs the hatch tool. 1.
inline short XHATCHDLG_MenuAction(unsigned what, unsigned) {
    if (what == 1) {
        HATCH_CurvesUIO();
        return 1;
    }
    const std::string path = XHATCHDLG_IniPath();
    const std::vector<std::string> patterns = xhd_PatternNames(path);
    auto& respond = XHATCHDLG_Responder();
    XHatchChoice choice;
    bool chosen = false;
    if (respond) {
        if (!respond(patterns, choice)) return 1;
        chosen = true;
    } else if (!patterns.empty()) {
        // Without the palette's own window: its first pattern at the file's scale and rotation.
        choice.pattern = patterns.front();
    }
    HatchClass::HatchStruct settings;
    if (!xhd_LoadHatchSpec(settings, choice.pattern.c_str(), path)) return 1;
    if (chosen) {
        settings.scale = choice.scale;
        settings.rotation = choice.rotation;
    }
    XHATCHDLG_Apply(settings);
    return 1;
}
