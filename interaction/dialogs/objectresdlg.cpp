// The Object Resolution dialog.

#include "interaction/dialogs/objectresdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/isolines.h"
#include "platform/system/sys_toolkit.h"

namespace {

// Edits the display settings of several objects at once, showing a value they disagree on as
// unset. The Merge methods take in the objects' values first; the opening event then turns mixed
// values into markers, fills the controls and keeps a copy of what is shown. After that, edits of
// the level and the counts go straight into the members, while the silhouette, precise and even
// boxes are read at OK. The getters compare the members with the kept copy, so an untouched value,
// mixed or not, reports no change.
constexpr const char* kSection = "Object Resolution";

// The level radios from top to bottom, with their levels.
struct LevelRadio {
    unsigned id;
    short level;
};
// The order is that of the screen, not of the levels, and the constructor pairs the entries by
// index with its captions and rectangles: entry 2 is level 3, caption 3009, at height 58.
// Reordering one array alone would put a caption on the wrong level.
constexpr LevelRadio kRadios[] = {
    {kvoObjectResDlgC::kLevel4, 4}, {kvoObjectResDlgC::kLevel5, 5}, {kvoObjectResDlgC::kLevel3, 3},
    {kvoObjectResDlgC::kLevel2, 2}, {kvoObjectResDlgC::kLevel1, 1},
};

short Changed(long value, long shown) {
    return value != shown ? 1 : 0;
}

} // namespace

kvoObjectResDlgC::kvoObjectResDlgC(unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr3006_ObjectResolution).c_str(), kvoRect(0, 0, 308, 147),
                flags, value, kSection) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr2111_Resolution).c_str(),
                                   kvoRect(4, 3, 120, 143)));
    const unsigned captions[5] = {3007, 3008, 3009, 3010, 3011};
    const kvoRect rects[5] = {kvoRect(13, 19, 91, 35), kvoRect(13, 38, 91, 55),
                              kvoRect(13, 58, 91, 74), kvoRect(13, 77, 91, 93),
                              kvoRect(13, 97, 91, 113)};
    for (int i = 0; i < 5; ++i)
        AddControl(new kvoRadioBtnControl(this, kRadios[i].id, i == 0 ? 0x30000000u : 0u,
                                          SS_Text(captions[i]).c_str(), rects[i]));
    AddControl(new kvoRadioBtnControl(this, kCustom, 0, "", kvoRect(13, 117, 80, 133)));
    auto* custom = new kvoEditControl(this, kCustomField, 0, "", kvoRect(81, 114, 115, 133));
    AddControl(custom);
    custom->SetTextMax(3);
    auto* slider =
        new kvoSliderControl(this, kCustomSlider, 0x10000002u, kvoRect(93, 12, 115, 113));
    AddControl(slider);
    slider->SetMinMax(static_cast<unsigned short>(0), static_cast<unsigned short>(255));
    slider->SetStepIncr(static_cast<unsigned short>(4));
    slider->SetPageIncr(static_cast<unsigned short>(32));
    AddControl(new kvoGroupControl(this, kIsoGroup, 0, SS_Text(kStr3012_IsoLines).c_str(),
                                   kvoRect(124, 3, 218, 87)));
    AddControl(new kvoTextControl(this, 112, 4, "U", kvoRect(135, 22, 150, 35)));
    AddControl(new kvoEditControl(this, kU, 0, "", kvoRect(156, 19, 193, 38)));
    AddControl(new kvoTextControl(this, 114, 4, "V", kvoRect(135, 45, 150, 58)));
    AddControl(new kvoEditControl(this, kV, 0, "", kvoRect(156, 42, 193, 61)));
    AddControl(new kvoCheckBtnControl(this, kForceUV, 0x10000000u, SS_Text(kStr3013_UV).c_str(),
                                      kvoRect(130, 66, 215, 82), nullptr));
    AddControl(new kvoCheckBtnControl(this, kSilhouettes, 0x10000001u,
                                      SS_Text(kStr3014_ShowSilhouettes).c_str(),
                                      kvoRect(130, 91, 300, 107), nullptr));
    AddControl(new kvoCheckBtnControl(this, kPrecise, 0x10000001u,
                                      SS_Text(kStr3015_PreciseFacets).c_str(),
                                      kvoRect(130, 109, 300, 125), nullptr));
    AddControl(new kvoCheckBtnControl(this, kEvenDist, 0x10000001u,
                                      SS_Text(kStr3016_EvenDistribution).c_str(),
                                      kvoRect(130, 127, 300, 143), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(226, 11, 301, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(226, 38, 301, 61)));
    // The custom level has no visible use; its controls stay built but hidden.
    for (unsigned id : {unsigned(kCustom), unsigned(kCustomField), unsigned(kCustomSlider)})
        HideControl(id);
}

kvoObjectResDlgC::~kvoObjectResDlgC() {
    SavePosition();
}

short kvoObjectResDlgC::Manage() {
    return DLG_ManageViewDialog(*this);
}

// The first level is stored and a later, different one only sets the mixed mark: 3, 3, 5 leaves 3
// with m_resMixed at 1, and the opening event then replaces the 3 with -1. A later match doesn't
// clear the mark.
void kvoObjectResDlgC::MergeResolution(unsigned char level) {
    if (m_firstRes) {
        m_resolution = level;
        m_resMixed = 0;
        m_firstRes = 0;
    } else if (m_resolution != level) {
        m_resMixed = 1;
    }
}

void kvoObjectResDlgC::MergeUVSil(unsigned short u, unsigned short v, short silhouettes,
                                  short precise) {
    // Nonzero values become 1 first, so two objects that pass 1 and 4 for the same switch aren't
    // taken as mixed.
    const short sil = silhouettes ? 1 : 0, pre = precise ? 1 : 0;
    if (m_firstUV) {
        m_u = u;
        m_v = v;
        m_silhouettes = sil;
        m_precise = pre;
        m_uMixed = m_vMixed = m_silMixed = m_preciseMixed = 0;
        m_firstUV = 0;
        return;
    }
    if (m_u != u) m_uMixed = 1;
    if (m_v != v) m_vMixed = 1;
    if (m_silhouettes != sil) m_silMixed = 1;
    if (m_precise != pre) m_preciseMixed = 1;
}

// If no object brings this value, m_firstEven stays set, which hides the check box and keeps OK
// from reading it.
void kvoObjectResDlgC::MergeEvenDistribution(short even) {
    if (m_firstEven) {
        m_even = even;
        m_evenMixed = 0;
        m_firstEven = 0;
    } else if (m_even != even) {
        m_evenMixed = 1;
    }
}

unsigned char kvoObjectResDlgC::GetResolution(short* changed) const {
    if (changed) *changed = Changed(m_resolution, m_shownRes);
    // The test for -1 has to come before the one for zero and below, or a mixed level would come
    // back as 1. Other values are forced into 1 to 5, so 12 gives 5, while the changed flag
    // compares the unclamped number.
    if (m_resolution == -1) return 255;
    if (m_resolution > 5) return 5;
    if (m_resolution <= 0) return 1;
    return static_cast<unsigned char>(m_resolution);
}
// A count left mixed comes back as kMixedCount with changed at 0, so a caller must look at one of
// the two before applying it. Opening with 4 and typing 6 sets changed; typing 4 again clears it.
unsigned short kvoObjectResDlgC::GetU(short* changed) const {
    if (changed) *changed = Changed(m_u, m_shownU);
    return m_u;
}
unsigned short kvoObjectResDlgC::GetV(short* changed) const {
    if (changed) *changed = Changed(m_v, m_shownV);
    return m_v;
}
short kvoObjectResDlgC::GetShowSilhouettes(short* changed) const {
    if (changed) *changed = Changed(m_silhouettes, m_shownSil);
    return m_silhouettes;
}
short kvoObjectResDlgC::GetDoPrecise(short* changed) const {
    if (changed) *changed = Changed(m_precise, m_shownPrecise);
    return m_precise;
}
short kvoObjectResDlgC::GetEvenDistribution(short* changed) const {
    if (changed) *changed = Changed(m_even, m_shownEven);
    return m_even;
}

// Level 2 checks its own radio, 12 matches none and checks the custom one, and -1 for mixed leaves
// all of them clear.
void kvoObjectResDlgC::_SyncRadioBtns() {
    bool any = false;
    for (const LevelRadio& r : kRadios)
        if (auto* b = dynamic_cast<kvoRadioBtnControl*>(FindCtl(r.id))) {
            b->SetChecked(m_resolution == r.level ? 1 : 0);
            any = any || m_resolution == r.level;
        }
    if (auto* b = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kCustom)))
        b->SetChecked(!any && m_resolution != -1 ? 1 : 0);
}

void kvoObjectResDlgC::evtDLG_ObjectRes() {
    if (m_resMixed) m_resolution = -1;
    _SyncRadioBtns();
    auto box = [this](unsigned id) { return dynamic_cast<kvoCheckBtnControl*>(FindCtl(id)); };
    // A mixed value is overwritten with -1 through the reference, so the member itself carries the
    // unknown state on to the copy below and to OK.
    auto showTri = [&](unsigned id, short mixed, short& value) {
        kvoCheckBtnControl* b = box(id);
        if (!b) return;
        if (mixed) {
            b->SetUnknown();
            value = -1;
        } else {
            b->SetChecked(value ? 1 : 0);
        }
    };
    if (m_firstEven)
        HideControl(kEvenDist);
    else
        showTri(kEvenDist, m_evenMixed, m_even);
    if (m_firstUV) {
        for (unsigned id : {111u, 112u, 113u, 114u, 115u, 116u, 117u, 118u})
            HideControl(id);
    } else {
        IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        // Restoring the switch doesn't make U and V equal: objects with 4 and 7 open showing both,
        // and the counts are tied only by a later edit or click.
        m_forceUV = ini.GetBool(kSection, "ForceUV", false) ? 1 : 0;
        if (kvoCheckBtnControl* b = box(kForceUV)) b->SetChecked(m_forceUV);
        auto showCount = [this](unsigned id, short mixed, unsigned short& value) {
            if (mixed) {
                value = kMixedCount;
                SetControlText(id, "");
            } else {
                SetControlText(id, value);
            }
        };
        showCount(kU, m_uMixed, m_u);
        showCount(kV, m_vMixed, m_v);
        showTri(kSilhouettes, m_silMixed, m_silhouettes);
        showTri(kPrecise, m_preciseMixed, m_precise);
    }
    // Taken last, after mixed values became markers. Copied earlier, a mixed level would be 3 here
    // and -1 in the member, and would report a change nobody made.
    m_shownRes = m_resolution;
    m_shownU = m_u;
    m_shownV = m_v;
    m_shownSil = m_silhouettes;
    m_shownPrecise = m_precise;
    m_shownEven = m_even;
}

void kvoObjectResDlgC::evtRADResolution() {
    for (const LevelRadio& r : kRadios)
        if (auto* b = dynamic_cast<kvoRadioBtnControl*>(FindCtl(r.id)); b && b->IsChecked()) {
            m_resolution = r.level;
            break;
        }
    auto* custom = dynamic_cast<kvoRadioBtnControl*>(FindCtl(kCustom));
    if (custom && custom->IsChecked()) {
        if (auto* field = dynamic_cast<kvoEditControl*>(FindCtl(kCustomField))) {
            field->SetFocus(true);
            field->SelectAll();
        }
        return;
    }
    SetControlText(kCustomField, m_resolution);
    if (auto* s = dynamic_cast<kvoSliderControl*>(FindCtl(kCustomSlider)))
        s->SetValue(static_cast<unsigned short>(m_resolution < 0 ? 0 : m_resolution));
}

void kvoObjectResDlgC::evtSLD_Resolution(kvoEvent& event) {
    // While the slider moves, only the level and the field follow; the radios are brought up to
    // date at the drop.
    if (event.Reason() == kEvPageValDrop) {
        _SyncRadioBtns();
        return;
    }
    auto* s = dynamic_cast<kvoSliderControl*>(FindCtl(kCustomSlider));
    unsigned short v = 0;
    if (!s || !s->GetValue(v)) return;
    m_resolution = static_cast<short>(v);
    SetControlText(kCustomField, m_resolution);
}

void kvoObjectResDlgC::evtES_Resolution(kvoEvent& event) {
    (void)event;
    kvoControl* c = FindCtl(kCustomField);
    // Skips text set by the program itself. evtRADResolution and evtSLD_Resolution write this
    // field, and without the test their writes could come back here as edits.
    if (!c || c->QryAPISetText()) return;
    short v = 0;
    if (c->GetText(&v)) {
        m_resolution = v;
        if (auto* s = dynamic_cast<kvoSliderControl*>(FindCtl(kCustomSlider)))
            s->SetValue(static_cast<unsigned short>(v < 0 ? 0 : v));
    }
    _SyncRadioBtns();
}

void kvoObjectResDlgC::evtES_Count(unsigned id, kvoEvent& event) {
    kvoControl* c = FindCtl(id);
    if (!c || c->QryAPISetText()) return;
    (void)event;
    // Set only after the test above, so a count mirrored from the other field doesn't pass for the
    // user's last edit; evtCHK_ForceUV picks its source by it.
    m_lastCount = id;
    unsigned short& count = id == kU ? m_u : m_v;
    unsigned short& other = id == kU ? m_v : m_u;
    count = 0;
    short negative = 0;
    unsigned short read = 0;
    if (c->GetText(&read, 1, &negative)) count = read;
    // No face shows more lines than the display can tell apart: the field takes no more.
    if (count > ENT_MOST_ISO_LINES) {
        count = ENT_MOST_ISO_LINES;
        SetControlText(id, count);
    }
    // The limit has been applied by now, so both counts get the same allowed number. Writing the
    // other field starts no second round, because this handler ignores text set by the program.
    if (m_forceUV) {
        other = count;
        SetControlText(id == kU ? kV : kU, other);
    }
}

void kvoObjectResDlgC::evtCHK_ForceUV() {
    auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kForceUV));
    m_forceUV = b && b->IsChecked() ? 1 : 0;
    if (!m_forceUV || m_u == m_v) return;
    // The field edited last wins: with U 4, V 7 and U edited last, V becomes 4. If U wasn't the
    // last one, V is the source.
    const bool fromU = m_lastCount == kU;
    // A mixed count has no value to give the other: both stay as the objects have them.
    if ((fromU ? m_u : m_v) == kMixedCount) return;
    if (fromU) {
        m_v = m_u;
        SetControlText(kV, m_v);
    } else {
        m_u = m_v;
        SetControlText(kU, m_u);
    }
}

// A box may start out unknown but can't be put back there: a click that lands on unknown is turned
// into unchecked. The member isn't touched until OK.
void kvoObjectResDlgC::evtCHK_Box(unsigned id) {
    if (auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id)); b && b->IsUnknown())
        b->SetUnchecked();
}

void kvoObjectResDlgC::evtSYS_OID_OK() {
    // The switch is saved only if it was shown and loaded; otherwise m_forceUV didn't come from
    // the ini and would overwrite the stored choice.
    if (!m_firstUV) {
        IniFile ini(QueryIniFolderFile(nullptr, 0), true);
        ini.PutBool(kSection, "ForceUV", m_forceUV != 0);
    }
    auto read = [this](unsigned id, short& value) {
        auto* b = dynamic_cast<kvoCheckBtnControl*>(FindCtl(id));
        if (b && !b->IsUnknown()) value = b->IsChecked() ? 1 : 0;
    };
    if (!m_firstUV) {
        read(kSilhouettes, m_silhouettes);
        read(kPrecise, m_precise);
    }
    if (!m_firstEven) read(kEvenDist, m_even);
    Terminate(1);
}

short kvoObjectResDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Two of the tests below are id ranges, kLevel4 to kCustom and kSilhouettes to kEvenDist, so a
    // new control id between those bounds would be routed with them. Cancel doesn't undo edits
    // already written to the members, so the getters are of use only after OK.
    const short r = event.Reason();
    bool handled = true;
    if (id == kvoIdOK && r == kEvPushClick)
        evtSYS_OID_OK();
    else if (id == kvoIdCancel && r == kEvPushClick)
        Terminate(0);
    else if (id == kvoIdDialog && r == 257)
        evtDLG_ObjectRes();
    else if (id >= kLevel4 && id <= kCustom && r == kEvRadioClick)
        evtRADResolution();
    else if (id == kCustomSlider && r >= 0x900 && r <= 0x908)
        evtSLD_Resolution(event);
    else if (id == kCustomField && r == kEvTextChange)
        evtES_Resolution(event);
    else if ((id == kU || id == kV) && r == kEvTextChange)
        evtES_Count(id, event);
    else if (id == kForceUV && r == kEvCheckClick)
        evtCHK_ForceUV();
    else if (id >= kSilhouettes && id <= kEvenDist && r == kEvCheckClick)
        evtCHK_Box(id);
    else
        handled = false;
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
