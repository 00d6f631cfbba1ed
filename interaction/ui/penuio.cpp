// The pen commands of the Pen menu, its check marks and the preset line weights.
#include "interaction/ui/penuio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/mathu.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/hatchuio.h"
#include "interaction/ui/popup.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/poly.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/ui/menubar.h"

#include <cstdio>
#include <cstring>
#include <list>
#include <string>

PenMenuWtItem PEN_MenuWtItems[kPenWeights];

namespace {

constexpr const char* kPen = "DefaultPen";
constexpr const char* kFill = "DefaultFill";
constexpr short kPrefsFolder = 2, kPrefsIni = 0;

const RGB8 kPresetColors[8] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0}, {255, 255, 0},
                               {0, 255, 0}, {0, 255, 255},   {0, 0, 255}, {255, 0, 255}};
const unsigned char kFillPatterns[9] = {0, 1, 4, 8, 27, 28, 26, 11, 14};

struct BuiltInWeight {
    const char* label;
    double value; // in the unit system's own unit
};
const BuiltInWeight kMetric[8] = {{"0.18mm", 0.18}, {"0.25", 0.25}, {"0.35", 0.35}, {"0.50", 0.50},
                                  {"0.70", 0.70},   {"1.00", 1.00}, {"1.40", 1.40}, {"2.00", 2.00}};
const BuiltInWeight kImperial[8] = {{"0.002\"", 0.002}, {"0.005", 0.005}, {"0.010", 0.010},
                                    {"0.016", 0.016},   {"0.020", 0.020}, {"0.032", 0.032},
                                    {"0.040", 0.040},   {"0.050", 0.050}};

// A choice without meaning: the alert sounds four times.
void Beep4() {
    for (int i = 0; i < 4; ++i)
        SYS_Beep(7);
}

std::string PrefsPath() {
    return FILE_BuildIniFile(kPrefsFolder, kPrefsIni);
}

bool Selected(EntData* e) {
    return e && e->m_flags.selected && e->CheckFlags();
}

bool IsCurve(EntData* e) {
    return e->ClassType() == 1;
}

bool IsWeightEnt(EntData* e) {
    const int32_t t = e->m_flags.IsType(ENT_ANY);
    return IsCurve(e) || t == ENT_GROUP || t == ENT_POLY || t == ENT_ASURF || t == ENT_HATCH ||
           t == ENT_SOLID;
}

// The selected entities in list order, each to visit until it answers true: from the census
// while one lives, so that the pen menu's questions after an edit share one pass.
template <class Visit> void VisitSelected(Visit visit) {
    if (!thelist) return;
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (Selected(e) && visit(e)) return;
        return;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (Selected(el->Data()) && visit(el->Data())) return;
}

template <class Pred> EntData* FindFirst(Pred pred) {
    EntData* found = nullptr;
    VisitSelected([&](EntData* e) {
        if (!pred(e)) return false;
        found = e;
        return true;
    });
    return found;
}

pwLineFont& DefaultPen() {
    static pwLineFont none;
    return globals ? globals->m_linePen : none;
}

void Check(short menu, short item, short on) {
    if (menuBar) menuBar->CheckItem(menu, item, on);
}

void CheckOnly(short menu, std::initializer_list<short> items, short chosen) {
    for (short i : items)
        Check(menu, i, i == chosen);
}

short ColorItem(const RGB8& c) {
    for (short i = 0; i < 8; ++i)
        if (kPresetColors[i] == c) return static_cast<short>(i + 1);
    return 10;
}

// Loads the preset weights of the unit system from the ini file's section.
void LoadPenMenuItems(IniFile& ini) {
    const bool metric = UNIT_IsMetric(-1) != 0;
    const char* section = metric ? "MetricPens" : "ImperialPens";
    for (PenMenuWtItem& r : PEN_MenuWtItems)
        r = PenMenuWtItem();
    std::list<std::string> keys;
    ini.GetSectionLVals(section, keys);
    int filled = 0;
    for (const std::string& key : keys) {
        if (filled >= kPenWeights) break;
        const double v = ini.GetDFLOAT(section, key.c_str(), 0);
        if (!(v > 0)) continue;
        PenMenuWtItem& r = PEN_MenuWtItems[filled];
        r.number = static_cast<short>(filled + 1);
        r.weight = static_cast<float>(UNIT_ConvertFrom(v, -1));
        // Keys are the user's and may be of any length.
        std::snprintf(r.label, sizeof r.label, "%s", key.c_str());
        ++filled;
    }
    if (filled) return;
    const BuiltInWeight* set = metric ? kMetric : kImperial;
    for (int i = 0; i < kPenWeights; ++i) {
        PenMenuWtItem& r = PEN_MenuWtItems[i];
        r.number = static_cast<short>(i + 1);
        r.weight = static_cast<float>(set[i].value / (metric ? 25.4 : 1.0));
        std::snprintf(r.label, sizeof r.label, "%s", set[i].label);
    }
}

void WritePen(std::initializer_list<const char*> keys) {
    IniFile ini(PrefsPath(), true);
    const pwLineFont& pen = DefaultPen();
    for (const char* key : keys) {
        const std::string k = key;
        if (k == "PenPattern") ini.PutINT16(kPen, key, pen.GetLineStyle());
        if (k == "PenPatScale") ini.PutSFLOAT(kPen, key, pen.GetScale());
        if (k == "PenWeight") ini.PutSFLOAT(kPen, key, pen.GetWidth());
        if (k == "PenColor") {
            const RGB8 c = pen.GetRGB();
            ini.PutRGB(kPen, key, c.red, c.green, c.blue);
        }
        if (k == "PenArrowStartStyle") ini.PutINT16(kPen, key, pen.GetArrowStart());
        if (k == "PenArrowEndStyle") ini.PutINT16(kPen, key, pen.GetArrowEnd());
        if (k == "PenArrowStartShow") ini.PutBool(kPen, key, pen.QryShowArrowStart() != 0);
        if (k == "PenArrowEndShow") ini.PutBool(kPen, key, pen.QryShowArrowEnd() != 0);
        if (k == "FillColor" && globals) {
            const RGB8 c = globals->FillColor();
            ini.PutRGB(kFill, key, c.red, c.green, c.blue);
        }
        if (k == "FillPattern") ini.PutINT16(kFill, key, POLY_curFillPattern);
    }
}

// Applies a change to every suitable selected entity as one undo command; false when none is.
template <class Suits, class Change>
bool ApplyToSelection(unsigned undoLabel, Suits suits, Change change, bool colourUndo = false) {
    if (!thelist) return false;
    bool opened = false, any = false;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e) || !suits(e)) continue;
        if (!any) opened = undo && undo->InitList(SS_Text(undoLabel).c_str(), 1);
        any = true;
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        if (colourUndo) e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->DrawAllWindows(kDrawErase);
        change(e);
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
    if (any) PEN_SelectionChange(1);
    return any;
}

void ArrowToggle(short start) {
    const short on = FindAllSelectedArrowEnt(start);
    auto change = [&](EntData* e) {
        if (start)
            e->m_flags.pen.ShowArrowStart(on);
        else
            e->m_flags.pen.ShowArrowEnd(on);
    };
    if (FindFirstSelectedArrowEnt(1) &&
        ApplyToSelection(start ? kStr932_StartArrowhead : kStr933_EndArrowhead, IsCurve, change))
        return;
    pwLineFont& pen = DefaultPen();
    if (start)
        pen.ShowArrowStart(!pen.QryShowArrowStart());
    else
        pen.ShowArrowEnd(!pen.QryShowArrowEnd());
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartArrows, 0);
    WritePen({start ? "PenArrowStartShow" : "PenArrowEndShow"});
}

void SetColor(const RGB8& c) {
    bool warned = false;
    auto change = [&](EntData* e) {
        if (!warned && layerlist && layerlist->IsUseColor(e->LayerId())) {
            SYS_AlertDialog(1, SS_Text(kStr935_LayerOfThisObject).c_str(),
                            SS_Text(kStr936_LayerColor).c_str());
            warned = true;
        }
        e->m_flags.pen.SetRGB(c);
    };
    if (ENTSEL_GetFlagCount(0) && ApplyToSelection(
                                      kStr937_Color, [](EntData*) { return true; }, change, true))
        return;
    if (globals) globals->LineColor(c);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartColor, 0);
    WritePen({"PenColor"});
}

void SetWidth(float w) {
    if (FindFirstSelectedWeightEnt() &&
        ApplyToSelection(kStr938_Weight, IsWeightEnt,
                         [&](EntData* e) { e->m_flags.pen.SetWidth(w); }))
        return;
    DefaultPen().SetWidth(w);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartWeight, 0);
    WritePen({"PenWeight"});
}

void SetLineStyle(unsigned char style) {
    if (FindFirstSelectedArrowEnt(0) &&
        ApplyToSelection(
            kStr939_Pattern, [](EntData*) { return true; },
            [&](EntData* e) { e->m_flags.pen.SetLineStyle(style); }))
        return;
    DefaultPen().SetLineStyle(style);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartLineStyle, 0);
    WritePen({"PenPattern"});
}

void SetArrowKind(unsigned char kind) {
    auto change = [&](EntData* e) {
        e->m_flags.pen.SetArrowStart(kind);
        e->m_flags.pen.SetArrowEnd(kind);
    };
    if (FindFirstSelectedArrowEnt(1) && ApplyToSelection(kStr940_ArrowheadStyle, IsCurve, change))
        return;
    DefaultPen().SetArrowStart(kind);
    DefaultPen().SetArrowEnd(kind);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartArrowKind, 0);
    WritePen({"PenArrowStartStyle", "PenArrowEndStyle"});
}

bool IsPoly(EntData* e) {
    return e->m_flags.IsType(ENT_ANY) == ENT_POLY;
}

void SetFillPattern(unsigned char pattern) {
    if (FindFirstSelectedFillEnt() &&
        ApplyToSelection(kStr942_FillPattern, IsPoly,
                         [&](EntData* e) { static_cast<PolyClass*>(e)->m_fillPattern = pattern; }))
        return;
    POLY_SetFillPattern(pattern);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartFillPattern, 0);
    WritePen({"FillPattern"});
}

void SetFillColor(const RGB8& c) {
    if (FindFirstSelectedFillEnt() && ApplyToSelection(kStr941_FillColor, IsPoly, [&](EntData* e) {
            static_cast<PolyClass*>(e)->m_fillColor = c;
        }))
        return;
    if (globals) globals->FillColor(c);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartFillColor, 0);
    WritePen({"FillColor"});
}

void SetPenStyle(unsigned char style) {
    auto change = [&](EntData* e) { e->m_flags.pen.SetPenStyle(e, style); };
    if (ENTSEL_GetFlagCount(0) && ApplyToSelection(
                                      kStr5168_PenStyle, [](EntData*) { return true; }, change))
        return;
    DefaultPen().SetPenStyle(nullptr, style);
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
    WritePen({"PenColor", "PenWeight", "PenPattern", "PenPatScale"});
}

// Deleting user style n: entities of that style lose it, and entities of the later styles,
// which the table moves down by one, move down with them.
void DeleteUserStyle(short n) {
    if (!StyleManager) return;
    const long gone = StyleManager->Qty_Static() + n;
    if (!StyleManager->DeleteStyle(n)) return;
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            pwLineFont& pen = el->Data()->m_flags.pen;
            const long style = pen.GetPenStyle();
            if (style == gone)
                pen.SetPenStyle(nullptr, 0);
            else if (style > gone)
                pen.SetPenStyle(nullptr, static_cast<unsigned char>(style - 1));
        }
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
}

// The weight dialog: from the first selected weight entity's width or the default pen's.
void WeightDialog() {
    EntData* first = FindFirstSelectedWeightEnt();
    float w = first ? first->m_flags.pen.GetWidth() : DefaultPen().GetWidth();
    char symbol[32] = {};
    UNIT_GetSymbol(-1, 1, symbol, sizeof symbol, 1);
    if (DLG_FontSize(&w, symbol,
                     SS_Text(first ? kStr3537_WeightOfSelection : kStr3538_DefaultWeight).c_str()))
        SetWidth(w);
}

// The arrowhead size dialog: the first selected curve's sizes at its base scale, marked mixed
// when the selected curves differ; the default pen's without one.
void ArrowSizeDialog() {
    EntData* curve = FindFirstSelectedArrowEnt(1);
    pwLineFont work = DefaultPen();
    work.ResetFlagArrowSize();
    if (curve) {
        auto scaled = [](EntData* e, bool width) {
            const double scale = ENTU_GetBaseScale(e, nullptr);
            return static_cast<float>(
                (width ? e->m_flags.pen.GetArrowWidth() : e->m_flags.pen.GetArrowLength()) * scale);
        };
        work.SetArrowLength(scaled(curve, false));
        work.SetArrowWidth(scaled(curve, true));
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); Selected(e) && IsCurve(e)) {
                if (scaled(e, false) != scaled(curve, false)) work.SetFlagArrowSize(1);
                if (scaled(e, true) != scaled(curve, true)) work.SetFlagArrowSize(2);
            }
    }
    if (!DLG_ArrowSize(&work, SS_Text(kStr3543_ArrowheadSize).c_str())) return;
    const float length = work.GetArrowLength(), width = work.GetArrowWidth();
    const bool keepLengths = work.GetFlagArrowSize(1) != 0,
               keepWidths = work.GetFlagArrowSize(2) != 0;
    if (curve) {
        auto change = [&](EntData* e) {
            const double scale = ENTU_GetBaseScale(e, nullptr);
            const double k = scale > 0 ? scale : 1;
            if (!keepLengths) e->m_flags.pen.SetArrowLength(static_cast<float>(length / k));
            if (!keepWidths) e->m_flags.pen.SetArrowWidth(static_cast<float>(width / k));
        };
        ApplyToSelection(kStr934_ArrowheadSize, IsCurve, change);
        return;
    }
    DefaultPen().SetArrowLength(length);
    DefaultPen().SetArrowWidth(width);
    IniFile ini(PrefsPath(), true);
    ini.PutSFLOAT(kPen, "PenArrowLength", length);
    ini.PutSFLOAT(kPen, "PenArrowWidth", width);
}

void LineFontDialog() {
    short changed = 0;
    if (!LFM_DialogMgr(&changed)) return;
    PEN_SelectionChange(1);
    if (changed) WritePen({"PenPattern", "PenPatScale"});
}

void UpdateMenuHook(pwLineFont const& pen) {
    SyncPenMenu(&pen, nullptr, nullptr, kPenPartAll, 0);
}

void UnitsChangeHook() {
    IniFile ini(PrefsPath(), false);
    LoadPenMenuItems(ini);
    PEN_SetWeightMenuItems(189, 1, 0);
    PEN_SelectionChange(1);
}

} // namespace

void PEN_WriteDefaults(std::initializer_list<const char*> keys) {
    WritePen(keys);
}

float PEN_PenMenuGetWt(short number) {
    for (const PenMenuWtItem& r : PEN_MenuWtItems)
        if (r.number && r.number == number) return r.weight;
    return 0;
}

const char* PEN_PenMenuGetTxt(short number, char* buffer, unsigned size) {
    for (const PenMenuWtItem& r : PEN_MenuWtItems) {
        if (!r.number || r.number != number) continue;
        if (!r.label[0] || r.weight == 0) return nullptr;
        if (buffer && size) std::snprintf(buffer, size, "%s", r.label);
        return buffer ? buffer : r.label;
    }
    return nullptr;
}

bool PEN_PenMenuItemIsWt(short number, float weight) {
    for (const PenMenuWtItem& r : PEN_MenuWtItems)
        if (r.number && r.number == number) return !MATHU_ValChanged(r.weight, weight);
    return false;
}

void PEN_SetWeightMenuItems(short menuId, short first, short) {
    if (!menuBar) return;
    for (short i = 0; i < kPenWeights; ++i) {
        if (!PEN_MenuWtItems[i].label[0]) break;
        menuBar->SetString(menuId, static_cast<short>(first + i), PEN_MenuWtItems[i].label);
    }
}

void PEN_SetPatternMenuItems(short menuId, short first) {
    if (!menuBar) return;
    for (short i = 0; i <= 10; ++i) {
        char name[32] = {}, description[20] = {};
        const short item = static_cast<short>(first + i);
        if (LFM_GetInfo(i, name, description)) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %s", name, description);
            menuBar->SetString(menuId, item, text);
            menuBar->EnableItem(menuId, item, 1);
        } else {
            menuBar->SetString(menuId, item, "unused");
            menuBar->EnableItem(menuId, item, 0);
        }
    }
}

void PEN_LineStyleChange() {
    PEN_SetPatternMenuItems(190, 1);
}

short IsPenAppliableObj(EntData*) {
    return 1;
}

EntData* FindFirstSelectedEnt() {
    return FindFirst([](EntData*) { return true; });
}
EntData* FindFirstSelectedWeightEnt() {
    return FindFirst(IsWeightEnt);
}
EntData* FindFirstSelectedArrowEnt(short curvesOnly) {
    return curvesOnly ? FindFirst(IsCurve) : FindFirstSelectedEnt();
}
EntData* FindFirstSelectedFillEnt() {
    return FindFirst(IsPoly);
}

short FindAllSelectedArrowEnt(short start) {
    if (!thelist) return 1;
    short state = -1;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Selected(e) || !IsCurve(e)) continue;
        const short shown =
            start ? e->m_flags.pen.QryShowArrowStart() : e->m_flags.pen.QryShowArrowEnd();
        if (state == -1)
            state = shown ? 1 : 0;
        else if (state != (shown ? 1 : 0))
            return 1;
    }
    return state == -1 ? 1 : static_cast<short>(!state);
}

void GetControllingFillData(RGB8* colour, unsigned char* pattern, short* fromDefault,
                            unsigned* mixed) {
    RGB8 c = globals ? globals->FillColor() : RGB8{};
    unsigned char p = POLY_curFillPattern;
    short def = 1;
    if (auto* first = static_cast<PolyClass*>(FindFirstSelectedFillEnt())) {
        c = first->m_fillColor;
        p = first->m_fillPattern;
        def = 0;
        if (mixed)
            VisitSelected([&](EntData* e) {
                if (!IsPoly(e)) return false;
                auto* poly = static_cast<PolyClass*>(e);
                if (poly->m_fillColor != c) *mixed |= 0x20;
                if (poly->m_fillPattern != p) *mixed |= 0x40;
                return false;
            });
    }
    if (colour) *colour = c;
    if (pattern) *pattern = p;
    if (fromDefault) *fromDefault = def;
}

void SyncPenMenu(const pwLineFont* pen, const RGB8* fillColor, const unsigned char* fillPattern,
                 unsigned parts, unsigned mixed) {
    if (!pen) {
        pen = &DefaultPen();
        parts |= kPenPartDefault;
    }
    const RGB8 fill = fillColor ? *fillColor : (globals ? globals->FillColor() : RGB8{});
    const unsigned char pattern = fillPattern ? *fillPattern : POLY_curFillPattern;
    if (parts & kPenPartArrows) {
        Check(134, 6, (mixed & 0x80) ? 0 : pen->QryShowArrowStart());
        Check(134, 7, (mixed & 0x100) ? 0 : pen->QryShowArrowEnd());
    }
    if (parts & kPenPartColor)
        CheckOnly(188, {1, 2, 3, 4, 5, 6, 7, 8, 10},
                  (mixed & 0x02) ? short(0) : ColorItem(pen->GetRGB()));
    if (parts & kPenPartWeight) {
        short chosen = 0;
        if (!(mixed & 0x04)) {
            const float w = pen->GetWidth();
            if (w < 0) {
                for (short n = 1; n <= kPenWeights && !chosen; ++n)
                    if (PEN_PenMenuItemIsWt(n, -w)) chosen = n;
            } else if (w == 1 || w == 2 || w == 3 || w == 4) {
                chosen = static_cast<short>(9 + w);
            }
            if (!chosen) chosen = 15;
        }
        CheckOnly(189, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15}, chosen);
    }
    if (parts & kPenPartArrowKind)
        CheckOnly(191, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                  (mixed & 0x08) ? short(0) : short(pen->GetArrowStart()));
    if (parts & kPenPartLineStyle) {
        const short style = pen->GetLineStyle();
        CheckOnly(190, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13},
                  (mixed & 0x10) ? short(0) : (style > 10 ? short(13) : short(style + 1)));
    }
    if (parts & kPenPartFillColor)
        CheckOnly(192, {1, 2, 3, 4, 5, 6, 7, 8, 10}, (mixed & 0x20) ? short(0) : ColorItem(fill));
    if (parts & kPenPartFillPattern) {
        short chosen = 11;
        for (short i = 0; i < 9; ++i)
            if (kFillPatterns[i] == pattern) chosen = static_cast<short>(i + 1);
        CheckOnly(147, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, (mixed & 0x40) ? short(0) : chosen);
    }
    // The named styles: built-in items 5 to 13, then one item per style of the table.
    if (!menuBar) return;
    menuBar->DeleteToEnd(187, 15);
    const long styles = StyleManager ? StyleManager->Qty() : 0;
    for (long n = 1; n <= styles; ++n) {
        const PenStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(n));
        if (s && s->flag == 0) menuBar->AppendItem(187, s->name, 187 * 256 + 14 + n);
    }
    // A pen keeps its style number: built-in style v checks item v + 4, a named style n the
    // item appended as (187, 14 + n).
    const short style = pen->GetPenStyle();
    for (short i = 5; i <= 13; ++i)
        Check(187, i, !(mixed & 0x01) && style + 4 == i);
    for (long n = 1; n <= styles; ++n)
        Check(187, static_cast<short>(14 + n), !(mixed & 0x01) && style == n);
    menuBar->DeleteToEnd(207, 1);
    menuBar->DeleteToEnd(208, 1);
    const long users = StyleManager ? StyleManager->Qty_User() : 0;
    const long builtIn = StyleManager ? StyleManager->Qty_Static() : 0;
    for (long n = 1; n <= users; ++n) {
        const PenStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(builtIn + n));
        if (!s || s->flag != 0) continue;
        menuBar->AppendItem(207, s->name, 207 * 256 + n);
        menuBar->AppendItem(208, s->name, 208 * 256 + n);
    }
    if (kvoMenu* m = menuBar->Menu() ? menuBar->Menu()->FindMenu(187) : nullptr) {
        m->SetEnabled(2, users > 0);
        m->SetEnabled(3, users > 0);
    }
}

void PEN_SelectionChange(short sync) {
    const SelectionCensus census;
    unsigned mixed = 0;
    unsigned parts = kPenPartAll;
    const pwLineFont* ref = nullptr;
    if (EntData* curve = FindFirstSelectedArrowEnt(1)) {
        ref = &curve->m_flags.pen;
        VisitSelected([&](EntData* e) {
            const pwLineFont& p = e->m_flags.pen;
            if (p.GetPenStyle() != ref->GetPenStyle()) mixed |= 0x01;
            if (p.GetRGB() != ref->GetRGB()) mixed |= 0x02;
            if (p.GetWidth() != ref->GetWidth()) mixed |= 0x04;
            if (p.GetArrowStart() != ref->GetArrowStart()) mixed |= 0x08;
            if (p.GetLineStyle() != ref->GetLineStyle()) mixed |= 0x10;
            if (p.QryShowArrowStart() != ref->QryShowArrowStart()) mixed |= 0x80;
            if (p.QryShowArrowEnd() != ref->QryShowArrowEnd()) mixed |= 0x100;
            return false;
        });
    } else if (EntData* w = FindFirstSelectedWeightEnt()) {
        ref = &w->m_flags.pen;
    } else if (EntData* any = FindFirstSelectedEnt()) {
        ref = &any->m_flags.pen;
    } else {
        parts |= kPenPartDefault;
    }
    RGB8 fill;
    unsigned char pattern = 0;
    GetControllingFillData(&fill, &pattern, nullptr, &mixed);
    SyncPenMenu(ref, &fill, &pattern, parts, mixed);
    PEN_SyncPalettes(sync, ref ? ref->GetRGB() : DefaultPen().GetRGB(), fill);
}

void PEN_SelUpdate() {
    if (!menuBar) return;
    const bool none = gSelect->Count() == 0;
    menuBar->EnableItem(134, 0, none || FindFirstSelectedEnt() ? 1 : 0);
}

void PEN_PopUp(short menuId, short item) {
    WINDOW_SetCurrentWindow(globals ? globals->m_curWindow : -1, 0);
    ENTSEL_NotifySelect(1);
    switch (menuId) {
    case 134:
        if (item == 6 || item == 7) ArrowToggle(item == 6);
        if (item == 8) ArrowSizeDialog();
        if (item == 13) HATCH_CurvesUIO();
        break;
    case 187:
        if (item == 1) {
            DLG_PenStyles(0);
            SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
        } else if (item >= 5 && item <= 13)
            SetPenStyle(static_cast<unsigned char>(item - 4));
        else if (item >= 15)
            SetPenStyle(static_cast<unsigned char>(item - 14));
        break;
    case 188:
        if (item >= 1 && item <= 8)
            SetColor(kPresetColors[item - 1]);
        else if (item == 10)
            POPUP_Display(kPenColorPalette, -1, -1, 3);
        break;
    case 189:
        if (item >= 1 && item <= 8)
            SetWidth(-PEN_PenMenuGetWt(item));
        else if (item >= 10 && item <= 13)
            SetWidth(static_cast<float>(item - 9));
        else if (item == 15)
            WeightDialog();
        break;
    case 190:
        if (item >= 1 && item <= 11)
            SetLineStyle(static_cast<unsigned char>(item - 1));
        else if (item == 13)
            LineFontDialog();
        else
            Beep4();
        break;
    case 191:
        if (item >= 1 && item <= 11)
            SetArrowKind(static_cast<unsigned char>(item));
        else
            Beep4();
        break;
    case 147:
        if (item >= 1 && item <= 9)
            SetFillPattern(kFillPatterns[item - 1]);
        else if (item == 11)
            POPUP_Display(kPatternPalette, -1, -1, 3);
        break;
    case 192:
        if (item >= 1 && item <= 8)
            SetFillColor(kPresetColors[item - 1]);
        else if (item == 10)
            POPUP_Display(kFillColorPalette, -1, -1, 3);
        break;
    case 207:
        DeleteUserStyle(item);
        break;
    case 208:
        DLG_PenStyles(item);
        SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
        break;
    default:
        Beep4();
        break;
    }
    EntData* first = FindFirstSelectedEnt();
    if (layerlist) layerlist->SetCurFont(first ? first->m_flags.pen : DefaultPen());
    // Closing the outermost bracket brings the Pen menu in step.
    ENTSEL_NotifySelect(2);
}

void PEN_Init() {
    pwLineFont& pen = DefaultPen();
    {
        IniFile ini(PrefsPath(), false);
        const short lineStyle = ini.GetINT16(kPen, "PenPattern", pen.GetLineStyle());
        const float scale = ini.GetSFLOAT(kPen, "PenPatScale", pen.GetScale());
        const float width = ini.GetSFLOAT(kPen, "PenWeight", pen.GetWidth());
        RGB8 colour = prefs && prefs->m_color ? prefs->m_color->GetForeground() : pen.GetRGB();
        ini.GetRGB(kPen, "PenColor", &colour.red, &colour.green, &colour.blue);
        // A pen of a style of the table takes the style itself.
        const long style =
            StyleManager ? StyleManager->GetStyleId(colour, width, lineStyle, scale) : 0;
        if (style > 0) {
            pen.SetPenStyle(nullptr, static_cast<unsigned char>(style));
            if (globals) globals->LineColor(pen.GetRGB());
        } else {
            pen.SetLineStyle(static_cast<unsigned char>(lineStyle));
            pen.SetScale(scale);
            pen.SetWidth(width);
            if (globals) globals->LineColor(colour);
        }
        LoadPenMenuItems(ini);
        pen.SetArrowStart(static_cast<unsigned char>(
            ini.GetINT16(kPen, "PenArrowStartStyle", pen.GetArrowStart())));
        pen.ShowArrowStart(ini.GetBool(kPen, "PenArrowStartShow", pen.QryShowArrowStart() != 0));
        pen.SetArrowEnd(
            static_cast<unsigned char>(ini.GetINT16(kPen, "PenArrowEndStyle", pen.GetArrowEnd())));
        pen.ShowArrowEnd(ini.GetBool(kPen, "PenArrowEndShow", pen.QryShowArrowEnd() != 0));
        pen.SetArrowLength(ini.GetSFLOAT(kPen, "PenArrowLength", pen.GetArrowLength()));
        pen.SetArrowWidth(ini.GetSFLOAT(kPen, "PenArrowWidth", pen.GetArrowWidth()));
        pen_CreatePatternPopup();
        pen_CreateColorPopup(kPenColorPalette, "Pen Color");
        pen_CreateColorPopup(kFillColorPalette, "Fill Color");
        RGB8 fill = colour;
        ini.GetRGB(kFill, "FillColor", &fill.red, &fill.green, &fill.blue);
        if (globals) globals->FillColor(fill);
        POLY_SetFillPattern(static_cast<unsigned char>(ini.GetINT16(kFill, "FillPattern", 0)));
    }
    penHooks.updateMenu = &UpdateMenuHook;
    penHooks.unitsChange = &UnitsChangeHook;
    SyncPenMenu(nullptr, nullptr, nullptr, kPenPartAll, 0);
    PEN_UnitsChange();
    PEN_SetPatternMenuItems(190, 1);
    if (layerlist) layerlist->SetCurFont(DefaultPen());
}
