// The drawing view properties dialog.

#include "interaction/dialogs/auxpropsdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kStrTitle = 2127, kStrOK = 128, kStrCancel = 129;
constexpr unsigned kStrHidden = 2223, kStrHidden2 = 2224, kStrNone = 1877, kStrFlat = 4697,
                   kStrGouraud = 4698, kStrPhong = 4699;
// The render-mode pair stands outside the dialog: the mode passes through untouched.
constexpr short kAway = 10000;

// One list entry: the string number of its text and the mode number stored with it as user data.
struct Item {
    unsigned caption;
    unsigned value;
};
constexpr Item kRenderItems[] = {
    {kStrHidden, 7}, {kStrHidden2, 20}, {kStrFlat, 2}, {kStrGouraud, 3}, {kStrPhong, 5}};
constexpr Item kShadeItems[] = {{kStrNone, 0}, {kStrFlat, 2}, {kStrGouraud, 3}, {kStrPhong, 5}};
// The order matters: _GreyPenStylesGRP recognises the entry at index 1 by position, not by its
// value 7.
constexpr Item kLineItems[] = {{kStrNone, 0}, {kStrHidden, 7}, {kStrHidden2, 20}};
// The pen styles' captions, in the order of the drawing wizard's.
constexpr unsigned kPenCaptions[5] = {2339, 2338, 4773, 4774, 4775};

// Ties the list to a mode field through the bound pointer. The OK handler reads none of these
// lists, so that pointer is how a choice reaches the dialog's public fields, and the field must
// live as long as the list.
kvoDropDownControl* ModeList(kvoAuxPropsDlgC* d, unsigned id, const kvoRect& r, const Item* items,
                             int count, unsigned* bound) {
    auto* list = new kvoDropDownControl(d, id, 0x4u, r);
    for (int i = 0; i < count; ++i)
        list->AddItem(SS_Text(items[i].caption).c_str(), items[i].value);
    list->SetCurUserDataPtr(bound);
    return list;
}

// A standard row 18 high: Row(10, 10, 90) covers 10,10 to 90,28.
kvoRect Row(short left, short top, short right) {
    return kvoRect(left, top, right, short(top + 18));
}

} // namespace

// The slot is one shared static that starts empty, in which case Manage runs the ordinary modal
// loop.
DLG_AuxPropsResponder& DLG_AuxPropsResponderSlot() {
    static DLG_AuxPropsResponder responder;
    return responder;
}

// The controls fill the ids 101 to 141 without a gap. The show handler checks that whole range and
// ends the dialog if one is missing, so an id added to or dropped from the range needs its control
// changed with it.
kvoAuxPropsDlgC::kvoAuxPropsDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStrTitle).c_str(), kvoRect(0, 0, 640, 224), flags, userValue,
                "Draw View Properties") {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoTextControl(this, 101, 0, SS_Text(kStr2128_Name).c_str(), Row(10, 10, 90)));
    AddControl(new kvoEditControl(this, kName, 0, "", Row(95, 8, 300)));
    AddControl(new kvoTextControl(this, 103, 0, SS_Text(kStr2200_RenderMode).c_str(),
                                  kvoRect(kAway, kAway, kAway + 80, kAway + 18)));
    AddControl(ModeList(this, kRenderMode, kvoRect(kAway, kAway, kAway + 120, kAway + 120),
                        kRenderItems, 5, &renderMode));
    AddControl(
        new kvoTextControl(this, 105, 0, SS_Text(kStr5753_Shading).c_str(), Row(10, 34, 90)));
    AddControl(ModeList(this, kShadeMode, kvoRect(95, 32, 300, 150), kShadeItems, 4, &shadeMode));
    AddControl(
        new kvoTextControl(this, 107, 0, SS_Text(kStr4464_Wireframe).c_str(), Row(10, 58, 90)));
    AddControl(ModeList(this, kLineMode, kvoRect(95, 56, 300, 150), kLineItems, 3, &lineMode));
    AddControl(new kvoTextControl(this, 109, 0, SS_Text(kStr873_Scale).c_str(), Row(10, 82, 60)));
    AddControl(new kvoEditControl(this, kScale, 0, "", Row(62, 80, 140)));
    AddControl(
        new kvoTextControl(this, 111, 0, SS_Text(kStr2134_DashLength).c_str(), Row(150, 82, 222)));
    AddControl(new kvoEditControl(this, kDash, 0, "", Row(224, 80, 300)));
    AddControl(new kvoGroupControl(this, kCornerGroup, 0, SS_Text(kStr2135_Frame).c_str(),
                                   kvoRect(310, 6, 460, 112)));
    const unsigned cornerCaptions[4] = {2136, 2137, 2138, 2139};
    // Captions take the even ids and fields the odd ones: i = 0 gives 114 and 115 (kX1) at top 24,
    // i = 3 gives 120 and 121 (kY2) at top 90.
    for (unsigned i = 0; i < 4; ++i) {
        const short top = short(24 + 22 * i);
        AddControl(new kvoTextControl(this, 114 + 2 * i, 0, SS_Text(cornerCaptions[i]).c_str(),
                                      Row(318, short(top + 2), 370)));
        AddControl(new kvoEditControl(this, 115 + 2 * i, 0, "", Row(372, top, 452)));
    }
    struct Box {
        unsigned id;
        unsigned caption; // 0: "Draw scale"
        short* flag;
        short left, top;
    } const boxes[] = {
        {kClearBackground, 2140, &clearBackground, 10, 122},
        {kShowFrame, 2141, &showFrame, 10, 142},
        {kFlatten, 3596, &flatten, 10, 162},
        {kShowName, 2142, &showName, 130, 122},
        {kShowScale, 0, &showScale, 130, 142},
        {kManualRegen, 3597, &manualRegen, 250, 122},
        {kSimplify, 4778, &simplify, 250, 142},
        {kSectionHatch, 2143, &sectionHatch, 370, 122},
        {kSectionOnly, 2144, &sectionOnly, 370, 142},
    };
    // Columns start 120 apart and each box is 119 wide, so the one at 10 ends at 129, just before
    // its neighbour at 130.
    for (Box const& b : boxes)
        AddControl(new kvoCheckBtnControl(this, b.id, 0,
                                          b.caption ? SS_Text(b.caption).c_str() : "Draw scale",
                                          Row(b.left, b.top, short(b.left + 119)), nullptr));
    AddControl(new kvoGroupControl(this, kPenGroup, 0, SS_Text(kStr4772_PenStyles).c_str(),
                                   kvoRect(494, 70, 634, 218)));
    // Each drop-down is bound to its own element of penStyles, in the order of kPenCaptions; the
    // OK handler does not read these controls either.
    for (unsigned i = 0; i < 5; ++i) {
        const short top = short(86 + 26 * i);
        AddControl(new kvoTextControl(this, kPenLabel1 + i, 0, SS_Text(kPenCaptions[i]).c_str(),
                                      Row(500, short(top + 2), 574)));
        AddControl(new kvoPenStyleDropDownControl(
            this, kPenStyle1 + i, 0, kvoRect(578, top, 628, short(top + 120)), &penStyles[i]));
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStrOK).c_str(),
                                     kvoRect(547, 8, 634, 30)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStrCancel).c_str(),
                                     kvoRect(547, 38, 634, 60)));
    // Show name starts unchecked, so show scale starts unchecked and disabled.
    if (auto* s = static_cast<kvoCheckBtnControl*>(FindCtl(kShowScale))) s->SetChecked(0);
    // This is only the starting state; the show handler sets it again from the caller's showName.
    DisableControl(kShowScale);
}

kvoAuxPropsDlgC::~kvoAuxPropsDlgC() {
    SavePosition();
}

// Null counts as an empty name, and longer names are cut to 254 bytes. strncpy writes no
// terminator when it fills the whole length, hence the explicit zero.
void kvoAuxPropsDlgC::SetName(const char* name) {
    std::strncpy(m_name, name ? name : "", kNameMax);
    m_name[kNameMax] = 0;
}

const char* kvoAuxPropsDlgC::GetName(char* buffer, unsigned size) const {
    // Without a usable buffer the result points into the dialog, so it dies with the dialog and
    // changes with the next SetName.
    if (!buffer || !size) return m_name;
    std::strncpy(buffer, m_name, size - 1);
    // Terminates a name that was cut to fit; a size of 1 yields an empty string.
    buffer[size - 1] = 0;
    return buffer;
}

// With a script installed this replays the modal sequence by hand: show event, script, then an OK
// click if the script answered nonzero.
short kvoAuxPropsDlgC::Manage() {
    DLG_AuxPropsResponder& script = DLG_AuxPropsResponderSlot();
    if (!script) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    // The show handler may already have ended the dialog over a missing control; the script must
    // not run on it then.
    if (IsDone()) return Result();
    const short answer = script(*this);
    // A script that pressed OK or Cancel itself has settled the result, and its return value no
    // longer matters.
    if (IsDone()) return Result();
    if (!answer) return 0;
    kvoEventPushBtn ok(kEvPushClick);
    kvoDialog::SysDispatchEvent(this, kvoIdOK, ok);
    // OK can be refused for an empty name or a bad scale, which leaves the dialog unfinished and
    // counts as 0 here.
    return IsDone() ? Result() : 0;
}

// The events with handlers of their own return from here. A text change in a length field is
// merely noted and then goes on to the base dialog.
short kvoAuxPropsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    if (id == kvoIdDialog && r == 257) return evtDLG_AuxProps(event);
    if (id == kvoIdOK && r == kEvPushClick) return evtSYS_OID_OK(event);
    if (id == kvoIdCancel && r == kEvPushClick) return evtSYS_OID_CANCEL(event);
    if (id == kShadeMode && r == kEvSelChange) return evtDD_Shade(event);
    if (id == kLineMode && r == kEvSelChange) return evtDD_WireframeMode(event);
    if (id == kShowName && r == kEvCheckClick) return evtCHK_DrawName(event);
    // Text the dialog set itself does not count as typed.
    if (LengthSlot(id) >= 0 && r == kEvTextChange && event.m_control &&
        !event.m_control->QryAPISetText())
        m_typed[LengthSlot(id)] = true;
    return kvoDialog::DispatchEvent(id, event);
}

// The pen styles are live only while the line list stands on index 1. None (0), the second
// hidden-line entry (2), no selection or a missing list all grey the group.
void kvoAuxPropsDlgC::_GreyPenStylesGRP() {
    auto* lines = static_cast<kvoBaseListControl*>(FindCtl(kLineMode));
    unsigned index = 0xFFFFFFFFu;
    const short on = lines && lines->GetCurItem(&index, nullptr, 0) && index == 1 ? 1 : 0;
    EnableControl(kPenGroup, on);
    for (unsigned i = 0; i < 5; ++i) {
        EnableControl(kPenLabel1 + i, on);
        EnableControl(kPenStyle1 + i, on);
    }
}

short kvoAuxPropsDlgC::evtDLG_AuxProps(kvoEvent& event) {
    event.SetHandled();
    // Checking every id up front is what lets the rest of this handler use FindCtl results without
    // a null test. A gap ends the dialog with the Cancel result.
    for (unsigned id = 101; id <= kPenGroup; ++id)
        if (!FindCtl(id)) {
            Terminate(0);
            return 1;
        }
    FindCtl(kScale)->SetText(scale, 6, 0);
    FindCtl(kName)->SetText(m_name);
    EnableControl(kName, nameEditable ? 1 : 0);
    // Both arrays follow the slot order of LengthSlot, since index i also selects the m_typed
    // entry: 0 to 3 are the corners x1, x2, y1, y2 and 4 is the dash.
    const double inches[5] = {x1, x2, y1, y2, dashLength};
    const unsigned fields[5] = {kX1, kX2, kY1, kY2, kDash};
    for (int i = 0; i < 5; ++i) {
        FindCtl(fields[i])->SetText(UNIT_ConvertTo(inches[i], -1), 0, 0);
        // Cleared after the text is set, so a freshly opened field counts as untouched.
        m_typed[i] = false;
    }
    struct {
        unsigned id;
        short flag;
    } const boxes[] = {{kClearBackground, clearBackground},
                       {kShowFrame, showFrame},
                       {kShowName, showName},
                       {kShowScale, showScale},
                       {kFlatten, flatten},
                       {kManualRegen, manualRegen},
                       {kSimplify, simplify},
                       {kSectionHatch, sectionHatch},
                       {kSectionOnly, sectionOnly}};
    // Any nonzero flag from the caller shows as checked; after OK it comes back as exactly 1.
    for (auto const& b : boxes)
        static_cast<kvoCheckBtnControl*>(FindCtl(b.id))->SetChecked(b.flag ? 1 : 0);
    EnableControl(kShowScale, showName ? 1 : 0);
    // With sectionShown at 0 these two boxes are hidden, and the OK handler then leaves their
    // flags as the caller gave them.
    ShowControl(kSectionHatch, sectionShown ? 1 : 0);
    ShowControl(kSectionOnly, sectionShown ? 1 : 0);
    // Needed at opening too, because the selection handler runs only once the user changes the
    // line mode.
    _GreyPenStylesGRP();
    auto* s = static_cast<kvoEditControl*>(FindCtl(kScale));
    s->SetFocus(true);
    s->SelectAll();
    // The cast relies on reason 257 arriving in a kvoEventDlg, as Manage builds it.
    static_cast<kvoEventDlg&>(event).m_focusSet = 1;
    return 1;
}

// Nothing else depends on the shading, and its value travels through the pointer bound in
// ModeList, so the event is just marked as handled.
short kvoAuxPropsDlgC::evtDD_Shade(kvoEvent& event) {
    event.SetHandled();
    return 1;
}

short kvoAuxPropsDlgC::evtDD_WireframeMode(kvoEvent& event) {
    event.SetHandled();
    _GreyPenStylesGRP();
    return 1;
}

short kvoAuxPropsDlgC::evtCHK_DrawName(kvoEvent& event) {
    event.SetHandled();
    auto* name = static_cast<kvoCheckBtnControl*>(FindCtl(kShowName));
    const short on = name && name->IsChecked() == 1 ? 1 : 0;
    // The scale cannot be shown without the name. Checking the name again enables the scale box
    // but does not bring back its earlier tick.
    if (!on) static_cast<kvoCheckBtnControl*>(FindCtl(kShowScale))->SetChecked(0);
    EnableControl(kShowScale, on);
    return 1;
}

// Maps a length field to its index in m_typed. The -1 for other ids doubles as the test for
// whether a text change is worth recording.
int kvoAuxPropsDlgC::LengthSlot(unsigned id) {
    switch (id) {
    case kX1:
        return 0;
    case kX2:
        return 1;
    case kY1:
        return 2;
    case kY2:
        return 3;
    case kDash:
        return 4;
    default:
        return -1;
    }
}

// An untouched field returns the number given, so opening the dialog and pressing OK does not push
// it through its displayed text and back. Unreadable text also keeps the given number. The id must
// be one of the five in LengthSlot, because the slot is used as an index unchecked.
double kvoAuxPropsDlgC::ReadLength(unsigned id, double given) const {
    kvoControl* c = FindCtl(id);
    double v = 0;
    if (!c || !m_typed[LengthSlot(id)] || !c->GetText(&v)) return given;
    return UNIT_ConvertFrom(v, -1);
}

short kvoAuxPropsDlgC::evtSYS_OID_OK(kvoEvent& event) {
    event.SetHandled();
    auto checked = [this](unsigned id) {
        auto* b = static_cast<kvoCheckBtnControl*>(FindCtl(id));
        return short(b && b->IsChecked() == 1 ? 1 : 0);
    };
    clearBackground = checked(kClearBackground);
    showFrame = checked(kShowFrame);
    showName = checked(kShowName);
    showScale = checked(kShowScale);
    flatten = checked(kFlatten);
    manualRegen = checked(kManualRegen);
    simplify = checked(kSimplify);
    if (sectionShown) {
        sectionHatch = checked(kSectionHatch);
        sectionOnly = checked(kSectionOnly);
    }
    char text[kNameMax + 1] = {};
    auto* name = static_cast<kvoEditControl*>(FindCtl(kName));
    name->GetText(text, short(sizeof text));
    // A refusal puts the focus on the offending field, beeps and returns without Terminate, so the
    // dialog stays open for a correction.
    if (!text[0]) {
        name->SetFocus(true);
        name->SelectAll();
        SYS_Beep(1);
        return 1;
    }
    // A scale not above 1e-6 would divide the dash length by zero: refused as an empty name is.
    double v = 0;
    auto* scaleField = static_cast<kvoEditControl*>(FindCtl(kScale));
    // Written as !(v > 1e-6) so that a NaN fails as well as 0 or -2; isfinite then catches
    // infinity. A scale of 0.5 passes.
    if (!scaleField->GetText(&v) || !(v > 1e-6) || !std::isfinite(v)) {
        scaleField->SetFocus(true);
        scaleField->SelectAll();
        SYS_Beep(1);
        return 1;
    }
    // Name, scale and lengths are stored only once both checks have passed, so a refused OK leaves
    // them as they were.
    SetName(text);
    scale = v;
    x1 = ReadLength(kX1, x1);
    x2 = ReadLength(kX2, x2);
    y1 = ReadLength(kY1, y1);
    y2 = ReadLength(kY2, y2);
    dashLength = ReadLength(kDash, dashLength);
    Terminate(1);
    return 1;
}

short kvoAuxPropsDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    event.SetHandled();
    Terminate(0);
    return 1;
}
