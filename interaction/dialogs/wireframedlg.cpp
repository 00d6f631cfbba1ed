// The wire geometry settings dialog and the colour drop-downs of the render dialogs.

#include "interaction/dialogs/wireframedlg.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/render/renderutils.h"
#include "model/render/wireframeprops.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>
#include <cstdio>

namespace {

// The colour table's name wins. Without a table or a name the text is the three components, so red
// 255, green 128, blue 0 reads "255 128 0".
std::string ColourName(const RGB8& c) {
    if (rgbTable)
        if (const char* name = rgbTable->RGBToName(c, nullptr, 0, 0)) return name;
    char text[32];
    std::snprintf(text, sizeof text, "%d %d %d", c.red, c.green, c.blue);
    return text;
}

bool Same(const RGB8& a, const RGB8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

// The scan runs on after a hit, which is why the last match wins. A miss leaves index as the
// caller set it, so the result must be tested before index is used.
bool _FindColor(kvoList& list, RGB8& colour, unsigned int& index) {
    bool found = false;
    for (long i = 0; i < list.Qty(); ++i) {
        const auto* r = static_cast<const _COLORDATAtag*>(list.Data(i));
        if (r && Same(r->colour, colour)) {
            index = unsigned(i);
            found = true;
        }
    }
    return found;
}

void _AppendColor(kvoList& list, RGB8& colour) {
    unsigned index = 0;
    if (_FindColor(list, colour, index)) return;
    // Without a colour table the record still goes in, with -1 as its table index; the drop-downs
    // then show its components instead of a name.
    _COLORDATAtag r{colour, rgbTable ? rgbTable->RGBToIndex(colour, -1, 0) : -1};
    list.Add(&r);
}

void _AppendColor(kvoList& list, long tableIndex) {
    if (!rgbTable || tableIndex < 0 || tableIndex > 511) return;
    short ok = 0;
    RGB8 c = rgbTable->IndexToRGB(int32_t(tableIndex), &ok);
    // An index in range can still be refused by the table, and then nothing is added. The other
    // overload drops a colour the list already holds.
    if (ok) _AppendColor(list, c);
}

// Entry i of the drop-down is record i of the list, and the picker entry comes last, at position
// Qty(). Nine colours give entries 0 to 8 and the picker at 9. _ChooseColour relies on this order,
// so a list that changes must be loaded again.
void _LoadColorList(kvoList& list, kvoDropDownControl* dropDown, RGB8 current,
                    unsigned int* chosen) {
    if (!dropDown) return;
    dropDown->Reset();
    for (long i = 0; i < list.Qty(); ++i) {
        const auto* r = static_cast<const _COLORDATAtag*>(list.Data(i));
        dropDown->AddItem(ColourName(r->colour).c_str(), unsigned(i));
    }
    dropDown->AddItem(SS_Text(kStr2355_Other).c_str(), unsigned(list.Qty()));
    unsigned index = 0xFFFFFFFFu;
    if (!_FindColor(list, current, index)) index = 0xFFFFFFFFu;
    if (index != 0xFFFFFFFFu) dropDown->SetCurItem(index);
    if (chosen) *chosen = index;
}

void _SetWeights(kvoDropDownControl* dropDown) {
    if (!dropDown) return;
    dropDown->Reset();
    const std::string unit = SS_Text(kStr2354_Pixel);
    // The number given with each item is the weight itself, but selection goes by position: weight
    // 5 is the entry at position 4.
    for (long n = 1; n <= 19; ++n) {
        char text[64];
        std::snprintf(text, sizeof text, "%ld %s", n, unit.c_str());
        dropDown->AddItem(text, unsigned(n));
    }
}

// The slot is one static shared by all callers and built on first use. While it is empty the
// dialog runs its normal modal loop; a script left in it also drives later dialogs.
DLG_WireframeScript& DLG_WireframeScriptSlot() {
    static DLG_WireframeScript script;
    return script;
}

kvoWireframeGeometrySettingsDlgC::kvoWireframeGeometrySettingsDlgC(unsigned int userValue,
                                                                   unsigned int flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5672_WireframeGeometrySettings).c_str(),
                kvoRect(0, 0, 395, 220), flags, userValue, "WireframeGeometrySet"),
      m_commonColours(sizeof(_COLORDATAtag), 20), m_edgesColours(sizeof(_COLORDATAtag), 20) {
    RestorePosition(0x10000000u, 0);
    auto box = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(
            new kvoCheckBtnControl(this, id, 0x10000000u, SS_Text(caption).c_str(), r, nullptr));
    };
    AddControl(new kvoGroupControl(this, 101, 0, "", kvoRect(5, 5, 195, 180)));
    box(kWireframeOn, 5673, kvoRect(10, 15, 150, 28));
    box(kUseCommonWeight, 5674, kvoRect(10, 30, 190, 43));
    AddControl(new kvoDropDownControl(this, kCommonWeight, 0, kvoRect(100, 50, 190, 610)));
    box(kUseCommonColour, 5676, kvoRect(10, 75, 190, 98));
    AddControl(new kvoDropDownControl(this, kCommonColour, 0, kvoRect(100, 95, 190, 610)));
    box(kShadowCast, 5678, kvoRect(10, 130, 190, 146));
    box(kShadowReceive, 5679, kvoRect(10, 155, 190, 171));
    AddControl(new kvoGroupControl(this, 111, 0, "", kvoRect(200, 5, 390, 180)));
    box(kEdgesOn, 5680, kvoRect(205, 15, 345, 28));
    AddControl(new kvoTextControl(this, kEdgesWeightLabel, 4, SS_Text(kStr5671_Weight).c_str(),
                                  kvoRect(225, 50, 305, 65)));
    AddControl(new kvoDropDownControl(this, kEdgesWeight, 0, kvoRect(290, 50, 385, 615)));
    AddControl(new kvoTextControl(this, kEdgesColourLabel, 4, SS_Text(kStr5681_Color).c_str(),
                                  kvoRect(225, 100, 385, 113)));
    AddControl(new kvoDropDownControl(this, kEdgesColour, 0, kvoRect(290, 95, 385, 660)));
    box(kVisibleEdges, 5682, kvoRect(205, 120, 385, 136));
    box(kSilhouetteEdges, 5683, kvoRect(205, 141, 385, 156));
    box(kHiddenEdges, 5684, kvoRect(205, 161, 385, 176));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(117, 190, 192, 213)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(202, 190, 277, 213)));
}

kvoWireframeGeometrySettingsDlgC::~kvoWireframeGeometrySettingsDlgC() {
    SavePosition();
}

// A script replaces the modal loop, so the shown event (reason 257) is sent by hand first. That
// event makes DispatchEvent call _Shown, which loads the controls and colour lists from v before
// the script touches them.
short kvoWireframeGeometrySettingsDlgC::Manage() {
    if (!DLG_WireframeScriptSlot()) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    DLG_WireframeScriptSlot()(*this);
    return Result();
}

// Only the state 1 counts as checked. The control is used without a null test, so id must be a
// check box the constructor added.
bool kvoWireframeGeometrySettingsDlgC::_Checked(unsigned id) const {
    return static_cast<kvoCheckBtnControl*>(FindCtl(id))->IsChecked() == 1;
}

void kvoWireframeGeometrySettingsDlgC::_Check(unsigned id, bool on) {
    static_cast<kvoCheckBtnControl*>(FindCtl(id))->SetChecked(on ? 1 : 0);
}

// The weight is truncated to find its entry: 2.7 becomes 2, which is position 1. From 20 up
// nothing is selected either. Only the selection is affected; v keeps 2.7 until the user picks
// another entry.
void kvoWireframeGeometrySettingsDlgC::_SelectWeight(unsigned id, float weight) {
    auto* dd = static_cast<kvoDropDownControl*>(FindCtl(id));
    _SetWeights(dd);
    // A weight below 1 has no entry: nothing is selected.
    const long index = long(std::trunc(weight)) - 1;
    if (index >= 0 && index < 19) dd->SetCurItem(unsigned(index));
}

void kvoWireframeGeometrySettingsDlgC::_FillColours(kvoList& list, unsigned id, RGB8 current,
                                                    unsigned& chosen) {
    list.Reset();
    // The first nine entries of the colour table form the standard choice. Repeated colours among
    // them are added once, so the list may hold fewer than nine.
    for (long i = 0; i <= 8; ++i)
        _AppendColor(list, i);
    // A current colour outside the standard ones is added at the end, so that the load below finds
    // it and can select it.
    _AppendColor(list, current);
    _LoadColorList(list, static_cast<kvoDropDownControl*>(FindCtl(id)), current, &chosen);
}

// Copies v into the controls, so v must be filled before the dialog is shown. The enabling helpers
// read the common weight and colour flags from v too, not from the check boxes.
void kvoWireframeGeometrySettingsDlgC::_Shown() {
    _Check(kUseCommonWeight, v.useCommonLineWeight);
    _SelectWeight(kCommonWeight, v.commonLineWeight);
    _Check(kUseCommonColour, v.useCommonLineColour);
    _FillColours(m_commonColours, kCommonColour, v.commonLineColour, m_commonChosen);
    _Check(kShadowCast, v.shadowCast);
    _Check(kShadowReceive, v.shadowReceive);
    _Check(kWireframeOn, v.wireframeOn);
    _EnableWireframeControls(v.wireframeOn);
    _FillColours(m_edgesColours, kEdgesColour, v.edgesColour, m_edgesChosen);
    _Check(kVisibleEdges, v.visibleEdges);
    _Check(kSilhouetteEdges, v.silhouetteEdges);
    _Check(kHiddenEdges, v.hiddenEdges);
    _Check(kEdgesOn, v.edgesOn);
    _SelectWeight(kEdgesWeight, v.edgesLineWeight);
    _EnableEdgesControls(v.edgesOn);
}

void kvoWireframeGeometrySettingsDlgC::_EnableWireframeControls(bool on) {
    for (unsigned id : {unsigned(kUseCommonWeight), unsigned(kUseCommonColour),
                        unsigned(kShadowCast), unsigned(kShadowReceive)})
        EnableControl(id, on ? 1 : 0);
    // These two lists need both the main switch and their own check box. With wires on and the
    // common weight off, the weight list stays disabled. The main switch itself is not in the loop
    // above, so it can be turned on again.
    EnableControl(kCommonWeight, on && v.useCommonLineWeight ? 1 : 0);
    EnableControl(kCommonColour, on && v.useCommonLineColour ? 1 : 0);
}

void kvoWireframeGeometrySettingsDlgC::_EnableEdgesControls(bool on) {
    // Walks the consecutive ids 113 to 119, labels and both lists included. A control given an id
    // in this range follows the edges switch as well; kEdgesOn is 112, just below, and so stays
    // usable.
    for (unsigned id = kEdgesColourLabel; id <= kEdgesWeight; ++id)
        EnableControl(id, on ? 1 : 0);
}

void kvoWireframeGeometrySettingsDlgC::_ChooseColour(unsigned id, kvoList& list, RGB8& colour,
                                                     unsigned& chosen) {
    auto* dd = static_cast<kvoDropDownControl*>(FindCtl(id));
    short count = 0;
    unsigned current = 0xFFFFFFFFu;
    // With no selection or an empty drop-down, the colour and the remembered entry stay as they
    // are.
    if (!SYS_GetDropDownItemCount(dd->GetSysObj(), &count) ||
        !dd->GetCurItem(&current, nullptr, 0) || current == 0xFFFFFFFFu || count <= 0)
        return;
    // The last entry is the picker and those before it are colours. With ten colours count is 11:
    // position 9 gives 10 < 11, a colour, while position 10 gives 11 and falls through to the
    // picker.
    if (current + 1 < unsigned(count)) {
        if (const auto* r = static_cast<const _COLORDATAtag*>(list.Data(long(current)))) {
            colour = r->colour;
            chosen = current;
        }
        return;
    }
    short index = -1;
    // The picker works on a copy, so a cancelled pick cannot alter the colour in use.
    RGB8 picked = colour;
    if (G2D_PickColor(&index, &picked, 0, 0)) {
        colour = picked;
        // The colour has to be in the list before the reload, which rebuilds the entries, selects
        // it and updates chosen. One already listed is not added twice.
        _AppendColor(list, colour);
        _LoadColorList(list, dd, colour, &chosen);
    } else if (chosen != 0xFFFFFFFFu) {
        // After a cancelled pick the drop-down would still show the picker entry, so the colour
        // entry chosen before is selected again.
        dd->SetCurItem(chosen);
    }
}

// Each change goes straight into v while the dialog is open. Cancel does not undo those changes;
// it only ends with 0, and the caller must then ignore v.
short kvoWireframeGeometrySettingsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    // Position i stands for the weight i + 1, so position 4 stores 5.0. Without a selection the
    // old weight is kept.
    auto weight = [this](unsigned list, float& to) {
        unsigned index = 0;
        if (static_cast<kvoDropDownControl*>(FindCtl(list))->GetCurItem(&index, nullptr, 0) &&
            index != 0xFFFFFFFFu)
            to = float(index + 1);
    };
    if (id == kvoIdDialog && r == 257) {
        _Shown();
    } else if (id == kvoIdOK && r == kEvPushClick) {
        Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (r == kEvCheckClick && id == kWireframeOn) {
        v.wireframeOn = _Checked(id);
        // Also refreshes the weight and colour lists, whose state depends on this switch and on
        // their own check boxes.
        _EnableWireframeControls(v.wireframeOn);
    } else if (r == kEvCheckClick && id == kUseCommonWeight) {
        v.useCommonLineWeight = _Checked(id);
        EnableControl(kCommonWeight, v.useCommonLineWeight ? 1 : 0);
    } else if (r == kEvCheckClick && id == kUseCommonColour) {
        v.useCommonLineColour = _Checked(id);
        EnableControl(kCommonColour, v.useCommonLineColour ? 1 : 0);
    } else if (r == kEvCheckClick && id == kShadowCast) {
        v.shadowCast = _Checked(id);
    } else if (r == kEvCheckClick && id == kShadowReceive) {
        v.shadowReceive = _Checked(id);
    } else if (r == kEvCheckClick && id == kEdgesOn) {
        v.edgesOn = _Checked(id);
        _EnableEdgesControls(v.edgesOn);
    } else if (r == kEvCheckClick && id == kVisibleEdges) {
        v.visibleEdges = _Checked(id);
    } else if (r == kEvCheckClick && id == kSilhouetteEdges) {
        v.silhouetteEdges = _Checked(id);
    } else if (r == kEvCheckClick && id == kHiddenEdges) {
        v.hiddenEdges = _Checked(id);
    } else if (r == kEvSelChange && id == kCommonWeight) {
        weight(id, v.commonLineWeight);
    } else if (r == kEvSelChange && id == kEdgesWeight) {
        weight(id, v.edgesLineWeight);
    } else if (r == kEvSelChange && id == kCommonColour) {
        _ChooseColour(id, m_commonColours, v.commonLineColour, m_commonChosen);
    } else if (r == kEvSelChange && id == kEdgesColour) {
        _ChooseColour(id, m_edgesColours, v.edgesColour, m_edgesChosen);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

// Copies the render properties into the dialog's v, runs the dialog and copies v back on OK. The
// answer is 1 on every path, so it does not tell OK from Cancel.
short WIREFRAMEGEOMETRYSETDLG(unsigned int, unsigned int) {
    kvoWireframeGeometrySettingsDlgC d(0, 1);
    WireframeGeometryRenderProperties* w = RENU_GetWireframeGeometryRenderProperties(1);
    if (!w) return 1;
    // A reference to the dialog's own values: filled here before Manage, it holds the user's edits
    // afterwards.
    auto& v = d.v;
    v.wireframeOn = w->m_wireframeIsOn != 0;
    v.useCommonLineWeight = w->m_useCommonLineWeight != 0;
    v.commonLineWeight = w->m_commonLineWeight;
    v.useCommonLineColour = w->m_useCommonLineColour != 0;
    v.commonLineColour = w->m_commonLineColour;
    v.shadowCast = w->m_shadowCast != 0;
    v.shadowReceive = w->m_shadowReceive != 0;
    v.edgesOn = w->m_edgesIsOn != 0;
    v.edgesColour = w->m_edgesColour;
    v.visibleEdges = w->m_visibleEdges != 0;
    v.silhouetteEdges = w->m_silhouetteEdges != 0;
    v.hiddenEdges = w->m_hiddenEdges != 0;
    v.edgesLineWeight = w->m_edgesLineWeight;
    if (d.Manage() != 1) return 1;
    // OK marks the drawing as changed even when no value differs from before.
    WINDOW_SetFileChanged(1);
    // The properties are fetched anew after the modal loop, so the writes below do not depend on
    // the earlier pointer still being valid.
    w = RENU_GetWireframeGeometryRenderProperties(1);
    if (!w) return 1;
    w->m_wireframeIsOn = v.wireframeOn;
    w->m_useCommonLineWeight = v.useCommonLineWeight;
    w->m_commonLineWeight = v.commonLineWeight;
    w->m_useCommonLineColour = v.useCommonLineColour;
    w->m_commonLineColour = v.commonLineColour;
    w->m_shadowCast = v.shadowCast;
    w->m_shadowReceive = v.shadowReceive;
    w->m_edgesIsOn = v.edgesOn;
    w->m_edgesColour = v.edgesColour;
    w->m_visibleEdges = v.visibleEdges;
    w->m_silhouetteEdges = v.silhouetteEdges;
    w->m_hiddenEdges = v.hiddenEdges;
    w->m_edgesLineWeight = v.edgesLineWeight;
    return 1;
}
