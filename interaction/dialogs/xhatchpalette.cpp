// The Cross Hatch palette.

#include "interaction/dialogs/xhatchpalette.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/itemlist.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/curves/line.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Runs the palette from the pattern tree to the hatches. Choosing a standard loads its categories,
// choosing a category loads its patterns, and choosing a pattern copies it into m_settings, which
// the preview and Apply use. Update goes the other way: it takes the settings from the selected
// hatches and moves the lists to match. Inside the palette the scale is in the current length
// unit, while the tree and the default hatch hold it in inches, so it is converted at each
// crossing.
kvoCrossHatchDlgC* xhd_pDlg = nullptr;

namespace {

// Also the clip area that painting the preview puts back when it is done.
const kvoRect DlgRect(0, 0, 402, 244);
// Preview pixels per inch at hatch scale 1.
constexpr double kPreviewPixelsPerInch = 72.0;
// Below 1, a field's change does not redraw the preview (the palette is setting it itself).
int xhd_Redraw = 0;

// Falls back to unit 1 while there are no preferences to ask.
short CurrentUnit() {
    return prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
}

// The cast is unchecked, so id must be that of a drop-down or list control.
kvoBaseListControl* ListCtl(kvoDialog* d, unsigned id) {
    return static_cast<kvoBaseListControl*>(d->FindCtl(id));
}

// Each entry carries its index in list, which CurrentIndex reads back to find the record. A null
// list just empties the control.
void FillList(kvoDialog* d, unsigned id, ItemList* list) {
    kvoBaseListControl* c = ListCtl(d, id);
    if (!c) return;
    c->Reset();
    if (!list) return;
    for (long i = 0; i < list->Qty(); ++i)
        c->AddItem(list->Item(i)->text, unsigned(i));
}

// The index of the control's current entry; -1 without one.
long CurrentIndex(kvoDialog* d, unsigned id) {
    kvoBaseListControl* c = ListCtl(d, id);
    unsigned index = 0;
    char text[64];
    if (!c || !c->GetCurItem(&index, text, sizeof text)) return -1;
    return long(index);
}

// A negative index selects the first entry.
void SelectIndex(kvoDialog* d, unsigned id, long index) {
    if (kvoBaseListControl* c = ListCtl(d, id)) c->SetCurItem(unsigned(index < 0 ? 0 : index));
}

} // namespace

// A list not seen before gets 0 from the map, so its first record counts as current. The reference
// stays valid when other lists are added to the map later.
long& kvoCrossHatchDlgC::CurrentOf(ItemList* list) {
    return m_current[list];
}

// The lists and fields are created empty; Shown fills them when the dialog is opened.
kvoCrossHatchDlgC::kvoCrossHatchDlgC(unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2227_CrossHatchDefault).c_str(), DlgRect, flags, 0,
                "Cross Hatch") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoTextControl(this, 101, 0, SS_Text(kStr2190_Standard).c_str(),
                                  kvoRect(8, 8, 80, 22)));
    AddControl(new kvoDropDownControl(this, kStandard, 0, kvoRect(84, 5, 394, 26)));
    AddControl(new kvoGroupControl(this, 104, 0, SS_Text(kStr2191_Categories).c_str(),
                                   kvoRect(6, 34, 140, 172)));
    AddControl(new kvoListControl(this, kCategories, 0, kvoRect(12, 50, 134, 166), 0));
    AddControl(new kvoGroupControl(this, 106, 0, SS_Text(kStr2189_Patterns).c_str(),
                                   kvoRect(146, 34, 396, 172)));
    AddControl(new kvoListControl(this, kPatterns, 0, kvoRect(152, 50, 284, 166), 0));
    AddControl(new kvoGroupControl(this, 109, 0, SS_Text(kStr2192_Settings).c_str(),
                                   kvoRect(6, 178, 300, 238)));
    AddControl(new kvoTextControl(this, 110, 0, SS_Text(kStr2193_Rotation).c_str(),
                                  kvoRect(14, 196, 80, 210)));
    AddControl(new kvoEditControl(this, kRotation, 0, "", kvoRect(84, 193, 170, 213)));
    AddControl(new kvoTextControl(this, 112, 0, SS_Text(kStr2194_Scale).c_str(),
                                  kvoRect(14, 216, 80, 230)));
    AddControl(new kvoEditControl(this, kScale, 0, "", kvoRect(84, 213, 170, 233)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, kvoFlagModal,
                                     SS_Text(kStr2159_Apply).c_str(), kvoRect(310, 208, 394, 232)));
}

// Stores the position that the constructor restores.
kvoCrossHatchDlgC::~kvoCrossHatchDlgC() {
    SavePosition();
}

// Recomputes the segments at once but leaves the drawing to the paint event. Before the window
// exists only the segments are refreshed.
void kvoCrossHatchDlgC::Invalidate() {
    _UpdatePreview(false);
    if (GetSysObj()) SYS_InvalidateRect(GetSysObj(), m_previewBox, 1);
}

// Looks only at whether the tree has records. Whether a pattern is chosen is checked later, in
// _DoApply.
void kvoCrossHatchDlgC::_EnableApply() {
    const bool any = xhd_StdIList && xhd_StdIList->Qty() > 0;
    EnableControl(kvoIdApply, any ? 1 : 0);
}

// Goes back to the record last used in this list, or to the first when that index is past the end.
void kvoCrossHatchDlgC::_LoadDropList(unsigned id, ItemList* list) {
    FillList(this, id, list);
    if (list) SelectIndex(this, id, CurrentOf(list) < list->Qty() ? CurrentOf(list) : 0);
}

void kvoCrossHatchDlgC::Shown() {
    m_categories = m_patterns = nullptr;
    FillList(this, kStandard, nullptr);
    FillList(this, kCategories, nullptr);
    FillList(this, kPatterns, nullptr);
    SetControlText(kScale, "");
    SetControlText(kRotation, "");
    XHD_MakeStdIList();
    // The tree is read only while it is empty, so showing the palette again does not read the file
    // a second time.
    if (xhd_StdIList->Qty() == 0) xhd_LoadTree(xhd_StdIList, nullptr);
    const short any = xhd_StdIList->Qty() > 0 ? 1 : 0;
    if (any) {
        _LoadDropList(kStandard, xhd_StdIList);
        // Forced because the index just selected equals the remembered one, and an unforced call
        // would return before filling the categories and patterns.
        _StandardSelChg(1);
    }
    for (unsigned id : {unsigned(kStandard), unsigned(kCategories), unsigned(kPatterns),
                        unsigned(kScale), unsigned(kRotation), unsigned(kvoIdApply)})
        EnableControl(id, any);
    // Comes last so that the settings of the selection, or the default hatch, replace those of the
    // pattern the cascade has just picked.
    Update(gSelect);
}

// Unless forced, choosing the current standard again does nothing, which keeps a scale or rotation
// typed since. A real change runs on through categories and patterns.
void kvoCrossHatchDlgC::_StandardSelChg(short force) {
    const long at = CurrentIndex(this, kStandard);
    if (at < 0 || at >= xhd_StdIList->Qty()) return;
    if (!force && at == CurrentOf(xhd_StdIList)) return;
    CurrentOf(xhd_StdIList) = at;
    ItemData* d = xhd_StdIList->Item(at);
    if (!d->subList) {
        // Patterns at the top (a "UserHatch" file): the root is the pattern list.
        if (d->pattern) {
            m_categories = nullptr;
            m_patterns = xhd_StdIList;
            // Forced because the root serves here as the pattern list too, and its current index
            // was already set to this one above.
            _HatchSelChg(1);
            return;
        }
        FillList(this, kCategories, nullptr);
        FillList(this, kPatterns, nullptr);
        return;
    }
    m_categories = d->subList;
    _LoadDropList(kCategories, m_categories);
    _CategorySelChg(1);
}

// Works like the standard's handler one level down: it remembers the index, then loads the
// patterns and forces the pattern handler, so m_settings follows the new list.
void kvoCrossHatchDlgC::_CategorySelChg(short force) {
    if (!m_categories) return;
    const long at = CurrentIndex(this, kCategories);
    if (at < 0 || at >= m_categories->Qty()) return;
    if (!force && at == CurrentOf(m_categories)) return;
    CurrentOf(m_categories) = at;
    ItemData* d = m_categories->Item(at);
    if (!d->subList) {
        FillList(this, kPatterns, nullptr);
        return;
    }
    m_patterns = d->subList;
    _LoadDropList(kPatterns, m_patterns);
    _HatchSelChg(1);
}

// Replaces all of m_settings, including a typed scale and rotation, with the pattern's own values.
void kvoCrossHatchDlgC::_HatchSelChg(short force) {
    if (!m_patterns) return;
    // When the root is the pattern list, the patterns are shown in the standards drop-down, so the
    // index comes from there.
    const long at =
        m_patterns == xhd_StdIList ? CurrentIndex(this, kStandard) : CurrentIndex(this, kPatterns);
    if (at < 0 || at >= m_patterns->Qty()) return;
    if (!force && at == CurrentOf(m_patterns)) return;
    ItemData* d = m_patterns->Item(at);
    if (!d->pattern) return;
    // While the counter is above zero, a text change from these two fields does not redraw. The
    // preview is then refreshed once, after both are set.
    ++xhd_Redraw;
    m_settings = *d->pattern;
    // A pattern's scale is inches (its natural size at 1): shown in the current unit.
    m_settings.scale = UNIT_ConvertTo(m_settings.scale, CurrentUnit());
    SetControlText(kScale, m_settings.scale, 4, 0);
    SetControlAngle(kRotation, m_settings.rotation, 0);
    if (--xhd_Redraw <= 0) Invalidate();
    CurrentOf(m_patterns) = at;
}

// Finds the pattern by name, then sets the lists from the bottom up through the parents: patterns,
// categories, standard. An unknown or null name leaves the lists alone and only the two fields are
// set.
void kvoCrossHatchDlgC::_SetControlsTo(const char* name, double scale, double rotation) {
    ItemData found;
    if (name && *name && xhd_StdIList && xhd_StdIList->Find(name, found) && found.owner &&
        found.pattern) {
        ItemList* patterns = found.owner;
        long at = 0;
        patterns->Find(found.name, &at);
        if (patterns != xhd_StdIList) {
            _LoadDropList(kPatterns, patterns);
            SelectIndex(this, kPatterns, at);
            // The remembered indices are moved with the controls, so that a later selection event
            // compares against what is really shown.
            CurrentOf(patterns) = at;
            m_patterns = patterns;
            if (ItemList* categories = patterns->Parent()) {
                _LoadDropList(kCategories, categories);
                SelectIndex(this, kCategories, patterns->IndexInParent());
                CurrentOf(categories) = patterns->IndexInParent();
                m_categories = categories;
                if (categories != xhd_StdIList && categories->Parent() == xhd_StdIList) {
                    SelectIndex(this, kStandard, categories->IndexInParent());
                    CurrentOf(xhd_StdIList) = categories->IndexInParent();
                }
            }
        }
    }
    ++xhd_Redraw;
    // The two marker values cannot be mistaken for valid input: a scale of 0 is below the 0.0001
    // minimum and a rotation of 999 is outside -180 to 180.
    if (scale == AmbigScale)
        SetControlText(kScale, "");
    else
        SetControlText(kScale, scale, 4, 0);
    if (rotation == AmbigRotation)
        SetControlText(kRotation, "");
    else
        SetControlAngle(kRotation, rotation, 0);
    if (--xhd_Redraw <= 0) Invalidate();
}

// Compares the selected hatches with the first of them and loads the common values. Without a
// loaded tree only the title changes, and while the palette is not managed nothing is read from
// the selection.
short kvoCrossHatchDlgC::Update(SelectClass* selection) {
    if (!selection) return 0;
    if (!xhd_StdIList || xhd_StdIList->Qty() == 0) {
        SetTitle(SS_Text(kStr2950_CrossHatchNoPatterns).c_str());
        return 1;
    }
    if (!IsManaged()) return 1;
    const short unit = CurrentUnit();
    long hatches = 0, hatchable = 0;
    bool sameName = true, sameScale = true, sameRotation = true;
    HatchClass::HatchStruct first;
    for (long i = 0; i < selection->count; ++i) {
        EntData* e = selection->records[i].entity;
        if (!e || !e->CheckFlags()) continue;
        if (e->m_flags.type == ENT_HATCH) {
            auto* h = static_cast<HatchClass*>(e);
            // The first hatch is the reference for the others, with its scale already converted,
            // so the comparisons below are between values in the same unit.
            if (hatches++ == 0) {
                first = h->Settings();
                first.scale = UNIT_ConvertTo(h->GetScale(1), unit);
                continue;
            }
            sameName = sameName && strcasecmp(first.specName, h->Settings().specName) == 0;
            sameScale =
                sameScale && std::fabs(UNIT_ConvertTo(h->GetScale(1), unit) - first.scale) < 1e-8;
            sameRotation = sameRotation && std::fabs(h->GetRotation() - first.rotation) < 1e-8;
        } else if (HatchClass::IsHatchableEnt(e)) {
            ++hatchable;
        }
    }
    // One hatch or one hatchable entity is enough to leave default mode.
    m_defaultMode = hatches == 0 && hatchable == 0;
    if (hatches) {
        // With hatches selected their settings win. With only hatchable entities the default hatch
        // is offered, though Apply then acts on the selection.
        m_settings = first;
        // An empty name marks mixed patterns, and _DoApply refuses it until a pattern is chosen.
        if (!sameName) m_settings.specName[0] = 0;
    } else {
        m_settings = xhd_DefHatch;
        m_settings.scale = UNIT_ConvertTo(xhd_DefHatch.scale, unit);
    }
    _SetControlsTo(m_settings.specName[0] ? m_settings.specName : nullptr,
                   sameScale ? m_settings.scale : AmbigScale,
                   sameRotation ? m_settings.rotation : AmbigRotation);
    // Clearing m_patterns as well keeps _HatchSelChg from using a list that is no longer shown.
    if (!m_settings.specName[0]) FillList(this, kPatterns, nullptr), m_patterns = nullptr;
    _EnableApply();
    SetTitle(SS_Text(m_defaultMode ? 2227 : 2228).c_str());
    SetControlText(kvoIdApply, SS_Text(m_defaultMode ? 2196 : 2159).c_str());
    return 1;
}

// With a null title the check is silent, as needed while the user is still typing. With a title it
// reports the error, moves the focus to the field and selects its text. The value is in the
// current unit and may be used only when 1 is returned; 0.00005, for example, is refused as too
// small.
short kvoCrossHatchDlgC::_ValidateScale(double& value, const char* title) {
    char text[128] = {};
    GetControlText(kScale, text, sizeof text);
    unsigned error = 0;
    if (!EXPEVAL_ReadWholeNumber(text, &value))
        error = 2953;
    else if (value < 0.0001)
        error = 2954;
    if (error && title) {
        ShowMsgBox(1, SS_Text(error).c_str(), title);
        if (kvoControl* c = FindCtl(kScale)) c->SetFocus(true);
        SYS_SetEditSelect(FindCtl(kScale) ? FindCtl(kScale)->GetSysObj() : 0, 0, -1);
    }
    return error ? 0 : 1;
}

// Both limits are allowed, so 180 passes and 270 must be entered as -90. An empty field is an
// error, which means that hatches with differing rotations need one typed before Apply goes on.
short kvoCrossHatchDlgC::_ValidateRotation(double& value, const char* title) {
    double deg = 0, min = 0, sec = 0;
    unsigned error = 0;
    char text[128] = {};
    GetControlText(kRotation, text, sizeof text);
    if (!text[0] || !GetControlAngle(kRotation, &value, &deg, &min, &sec) || !std::isfinite(value))
        error = 2955;
    else if (value < -180 || value > 180)
        error = 2956;
    if (error && title) {
        ShowMsgBox(1, SS_Text(error).c_str(), title);
        if (kvoControl* c = FindCtl(kRotation)) c->SetFocus(true);
        SYS_SetEditSelect(FindCtl(kRotation) ? FindCtl(kRotation)->GetSysObj() : 0, 0, -1);
    }
    return error ? 0 : 1;
}

short kvoCrossHatchDlgC::_ValidateInputs(double& scale, double& rotation) {
    const std::string title = SS_Text(kStr2388_InvalidInput);
    // The rotation is checked only after the scale has passed, so one click gives at most one
    // message.
    return _ValidateScale(scale, title.c_str()) && _ValidateRotation(rotation, title.c_str());
}

void kvoCrossHatchDlgC::_DoApply() {
    if (!m_settings.specName[0]) {
        ShowMsgBox(1, SS_Text(kStr2951_ChoosePatternFirst).c_str(),
                   SS_Text(kStr2952_CrossHatch).c_str());
        return;
    }
    double scale = 1, rotation = 0;
    // The fields are read again because m_settings keeps the last valid value when the text in a
    // field is not valid.
    if (!_ValidateInputs(scale, rotation)) return;
    if (m_defaultMode) {
        ENTSEL_NotifySelect(1);
        xhd_DefHatch = m_settings;
        // Turns the field's value back into inches: 25.4 in millimetres is stored as 1.
        xhd_DefHatch.scale = UNIT_ConvertFrom(scale, CurrentUnit());
        xhd_DefHatch.rotation = rotation;
        ENTSEL_NotifySelect(2);
        return;
    }
    // Here the scale stays in the current unit, as xhd_Apply expects.
    xhd_Apply(gSelect, scale, rotation, m_settings, 0);
}

// Fills m_preview in both cases and draws only when paint is set, so the segments can be computed
// without a window. Without a chosen pattern the list is left empty and painting shows just the
// background.
void kvoCrossHatchDlgC::_UpdatePreview(bool paint) {
    m_preview.clear();
    const kvoRect& b = m_previewBox;
    if (paint) {
        G2D_WinClip(b.left, b.top, b.right, b.bottom);
        RGB8 background(255, 255, 255);
        if (prefs && prefs->m_color) background = prefs->m_color->GetBackground();
        G2D_setRGBcolor(background);
        G2D_rect(2, b.left, b.top, b.right, b.bottom, 0);
    }
    if (m_settings.specName[0]) {
        // The box's corners in inches, y upwards, with lines joining them.
        auto at = [&](short x, short y) {
            return Pt3D((x - b.left) / kPreviewPixelsPerInch,
                        (b.bottom - y) / kPreviewPixelsPerInch, 0);
        };
        // The default box is 96 by 103 pixels, so the corners run counter-clockwise from (0, 0) to
        // about (1.33, 1.43) inches.
        const Pt3D c[4] = {at(b.left, b.bottom), at(b.right, b.bottom), at(b.right, b.top),
                           at(b.left, b.top)};
        LineClass sides[4] = {LineClass(c[0], c[1]), LineClass(c[1], c[2]), LineClass(c[2], c[3]),
                              LineClass(c[3], c[0])};
        // Holds pointers to the local sides, so it must not be used beyond this function.
        std::vector<EntData*> box;
        for (LineClass& l : sides) {
            l.Regen();
            box.push_back(&l);
        }
        // The pattern and its rotation, not its scale.
        HatchClass::HatchStruct shown = m_settings;
        // m_settings.scale is in the current unit and would make the preview's line spacing depend
        // on it.
        shown.scale = 1;
        std::vector<Pt3D> segments;
        shown.CalcHatchSegPts(box, segments);
        // Undoes the mapping above: with the default box, (0.5, 0.5) inches becomes pixel (327,
        // 130).
        for (const Pt3D& p : segments)
            m_preview.push_back(Pt3D(b.left + p.x * kPreviewPixelsPerInch,
                                     b.bottom - p.y * kPreviewPixelsPerInch, 0));
        if (paint) {
            G2D_setRGBcolor(globals ? globals->m_linePen.GetRGB() : RGB8(0, 0, 0));
            G2D_PenWidth(1);
            // Points come in pairs, one pair a segment. The i + 1 test also covers an empty list.
            for (size_t i = 0; i + 1 < m_preview.size(); i += 2)
                G2D_line2d(short(std::lround(m_preview[i].x)), short(std::lround(m_preview[i].y)),
                           short(std::lround(m_preview[i + 1].x)),
                           short(std::lround(m_preview[i + 1].y)));
        }
    }
    // Puts the clip back to the whole palette; otherwise later drawing would be cut to the preview
    // box.
    if (paint) G2D_WinClip(DlgRect.left, DlgRect.top, DlgRect.right, DlgRect.bottom);
}

// Handled events end here, after the Apply button's state has been refreshed; the rest go to the
// base class.
short kvoCrossHatchDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        Shown();
    } else if (id == kvoIdDialog && r == 260) {
        _UpdatePreview(true);
        // Left unhandled on purpose, so the base class still gets the paint event.
        handled = false;
    } else if (id == kStandard && r == kEvSelChange) {
        _StandardSelChg(0);
    } else if (id == kCategories && r == kEvSelChange) {
        _CategorySelChg(0);
    } else if (id == kPatterns && r == kEvSelChange) {
        _HatchSelChg(0);
    } else if (id == kPatterns && r == 513) {
        _DoApply();
    } else if ((id == kRotation || id == kScale) && r == kEvTextChange) {
        double v = 0;
        // Text that is not valid yet, such as an empty field, is passed over silently and the
        // preview keeps the last good value.
        if (id == kScale ? _ValidateScale(v, nullptr) : _ValidateRotation(v, nullptr)) {
            (id == kScale ? m_settings.scale : m_settings.rotation) = v;
            if (xhd_Redraw < 1) Invalidate();
        }
    } else if (id == kvoIdApply && r == kEvPushClick) {
        _DoApply();
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    _EnableApply();
    return 1;
}

// Builds the palette on first use and shows the same one afterwards, so the remembered list
// positions last until it is destroyed.
void XHATCH_ShowPalette() {
    if (!xhd_pDlg) xhd_pDlg = new kvoCrossHatchDlgC(0x8000000u);
    xhd_pDlg->Manage();
}

void XHATCH_DestroyPalette() {
    delete xhd_pDlg;
    // Cleared so that XHATCH_UpdatePalette returns 0 from here on and the next show builds a new
    // palette.
    xhd_pDlg = nullptr;
}

short XHATCH_UpdatePalette() {
    return xhd_pDlg ? xhd_pDlg->Update(gSelect) : 0;
}
