// The Change Type dialog and command.

#include "interaction/dialogs/convert/convert.h"
#include "platform/system/sys_toolkit.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/dialogs/deobjects.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Runs the Change Type command: it gathers the selected entities of one kind, offers the
// conversions that kind allows and starts the chosen one. CONVERT_Entity creates the dialog, the
// show event fills it through Shown, and Ok reads the controls and calls Run. The kKinds table
// ties the parts together, since the position of a caption in it is the slot number Run acts on.
// The kind, sources and captions that Shown sets are what Chosen, Caption and Run rely on, so
// Shown has to come first.
constexpr const char* kSection = "Change Type";
constexpr const char* kChoiceKey = "CurSelection";

// The source kind of an entity type; 0 for a type nothing converts.
short KindOf(short type) {
    // The simple curve types share kind 1, so a line and a circle can be converted together. The
    // other listed types each form a kind of their own.
    switch (type) {
    case 1:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_ACURVE:
    case ENT_BSPL:
        return 1;
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_TEXT:
    case ENT_POLY:
    case ENT_ASURF:
    case ENT_SYMBOL:
    case ENT_DIMEN:
        return type;
    default:
        return 0;
    }
}

// The captions of the choices of a kind, 0 for a hidden one, and the kind's name.
struct KindCaptions {
    short kind;
    unsigned name;
    char rule; // 'l' last character, 'c' a plural "s", 0 none
    // One entry per radio button, in order: entry i belongs to the button kFirstChoice + i.
    unsigned choices[5];
};
// The order of the choices must match the slots in Run. The mesh row has three captions and two
// zeros, so three buttons show, and the second one, slot 1, leads to _toFaces. Moving a caption
// without changing Run would start another conversion than the one named.
constexpr KindCaptions kKinds[] = {
    {1, 2167, 'l', {2168, 2169, 2170, 2171, 399}},
    {ENT_MESH, 2175, 0, {2175, 2178, 2177, 0, 0}},
    {ENT_SOLID, 2176, 'c', {2167, 2174, 2175, 2177, 0}},
    {ENT_TEXT, 2173, 0, {2168, 2167, 2172, 0, 0}},
    {ENT_POLY, 2172, 'l', {2168, 0, 0, 0, 0}},
    {ENT_ASURF, 2179, 'c', {2167, 2174, 2175, 0, 0}},
    {ENT_SYMBOL, 2180, 'c', {2181, 0, 0, 0, 0}},
    {ENT_DIMEN, 480, 'c', {2168, 0, 0, 0, 0}},
};

const KindCaptions* CaptionsOf(short kind) {
    for (const KindCaptions& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

} // namespace

// Builds the count and the name, with a plural ending where the rule asks for it. Under rule 'l' a
// name "Abc*" gives "1 Abc" and "2 Abcs"; under 'c' a name "Abc" gives the same two; under 0 the
// name is used unchanged. An unknown kind gives an empty string.
std::string CONVERT_GroupCaption(short kind, long count) {
    const KindCaptions* k = CaptionsOf(kind);
    if (!k) return {};
    const std::string name = SS_Text(k->name);
    char text[256];
    std::snprintf(text, sizeof text, "%ld %s", count, name.c_str());
    std::string out = text;
    // With an empty name the last character would be the space after the count, so nothing is cut
    // off then.
    if (k->rule == 'l' && !name.empty()) {
        out.pop_back();
        if (count >= 2) out += 's';
    } else if (k->rule == 'c' && count >= 2) {
        out += 's';
    }
    return out;
}

// Returns a reference, so assigning to it installs a responder that answers in place of the user.
// While it is empty, Manage runs the dialog normally.
DLG_ConvertResponder& DLG_ConvertResponderSlot() {
    static DLG_ConvertResponder responder;
    return responder;
}

kvoConvertDlgC::kvoConvertDlgC(unsigned flags, unsigned style)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2164_ChangeType).c_str(), kvoRect(50, 50, 265, 195), style,
                flags, kSection) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, kGroup, 0, SS_Text(kStr3560_Objects).c_str(),
                                   kvoRect(6, 4, 140, 104)));
    // Starting captions only; Shown replaces them to suit the kind of the selection.
    const unsigned initial[5] = {2167, 2174, 2175, 2177, 2177};
    for (unsigned i = 0; i < 5; ++i) {
        // Rows are 16 apart and 15 high: the first runs from 20 to 35 and the fifth from 84 to 99,
        // inside the group box that ends at 104.
        const short top = short(20 + 16 * i);
        AddControl(new kvoRadioBtnControl(this, kFirstChoice + i, i == 0 ? 0x80000000u : 0,
                                          SS_Text(initial[i]).c_str(),
                                          kvoRect(14, top, 136, short(top + 15))));
    }
    AddControl(new kvoCheckBtnControl(this, kDeleteSources, 0x10000000u,
                                      SS_Text(kStr2165_DeleteOriginalObjects).c_str(),
                                      kvoRect(6, 108, 210, 123), nullptr));
    AddControl(new kvoCheckBtnControl(this, kWorkLayer, 0x10000000u,
                                      SS_Text(kStr2166_PutResultsOnWork).c_str(),
                                      kvoRect(6, 125, 210, 140), nullptr));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(148, 8, 210, 30)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(148, 36, 210, 58)));
}

kvoConvertDlgC::~kvoConvertDlgC() {
    SavePosition();
    FEAT_SetFromSelections(0);
}

// With a responder set, the show event is sent by hand, so that Shown fills the dialog before the
// responder sees it. If Shown already ended the dialog, the responder is not called. Afterwards
// the dialog's own result counts if it has ended, otherwise the responder's return value.
short kvoConvertDlgC::Manage() {
    DLG_ConvertResponder& answer = DLG_ConvertResponderSlot();
    if (!answer) return kvoDialog::Manage();
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    if (IsDone()) return Result();
    const short r = answer(*this);
    return IsDone() ? Result() : r;
}

std::string kvoConvertDlgC::Caption(unsigned id) const {
    kvoControl* c = FindCtl(id);
    if (!c) return {};
    // A hidden button still carries the text of an earlier caption, so it is reported as empty.
    if (id >= kFirstChoice && id <= kLastChoice && !m_captions[id - kFirstChoice]) return {};
    char text[256] = {};
    c->GetText(text, sizeof text);
    return text;
}

// Checks one button and clears the others; an id outside the range clears them all.
void kvoConvertDlgC::Choose(unsigned id) {
    for (unsigned i = kFirstChoice; i <= kLastChoice; ++i)
        if (auto* r = static_cast<kvoRadioBtnControl*>(FindCtl(i))) r->SetChecked(i == id ? 1 : 0);
}

// Returns 0 when no visible choice is checked. Hidden buttons are passed over, since one of them
// may still be checked.
unsigned kvoConvertDlgC::Chosen() const {
    for (unsigned i = kFirstChoice; i <= kLastChoice; ++i)
        if (auto* r = static_cast<kvoRadioBtnControl*>(FindCtl(i));
            r && m_captions[i - kFirstChoice] && r->IsChecked() == 1)
            return i;
    return 0;
}

void kvoConvertDlgC::SetDeleteSources(short on) {
    static_cast<kvoCheckBtnControl*>(FindCtl(kDeleteSources))->SetChecked(on ? 1 : 0);
}

void kvoConvertDlgC::SetWorkLayer(short on) {
    static_cast<kvoCheckBtnControl*>(FindCtl(kWorkLayer))->SetChecked(on ? 1 : 0);
}

// The first selected entity that can be converted sets the kind, and entities of other kinds are
// left out. A selection of a circle, a mesh and a line, met in that order, gives kind 1 with the
// circle and the line as sources. The list is rebuilt on each call, so nothing stays from an
// earlier showing.
void kvoConvertDlgC::Shown() {
    m_sources = kvoList();
    m_kind = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        const short kind = KindOf(e->m_flags.type);
        if (!m_kind) {
            if (!kind) continue;
            m_kind = kind;
        } else if (kind != m_kind) {
            continue;
        }
        m_sources.Add(e);
    }
    const KindCaptions* k = CaptionsOf(m_kind);
    if (!m_sources.Qty() || !k) {
        // The result 0 tells CONVERT_Entity that nothing in the selection could be converted.
        Terminate(0);
        return;
    }
    SetControlText(kGroup, CONVERT_GroupCaption(m_kind, m_sources.Qty()).c_str());
    for (unsigned i = 0; i < 5; ++i) {
        m_captions[i] = k->choices[i];
        if (m_captions[i]) SetControlText(kFirstChoice + i, SS_Text(m_captions[i]).c_str());
        ShowControl(kFirstChoice + i, m_captions[i] ? 1 : 0);
    }
    // Both options start switched on each time; only the chosen conversion is remembered.
    SetDeleteSources(1);
    SetWorkLayer(1);
    char remembered[256] = {};
    {
        IniFile ini(QueryIniFolderFile(nullptr, 0), false);
        ini.GetStr(kSection, kChoiceKey, "", remembered, sizeof remembered);
    }
    // The choice is remembered by its caption and compared without regard to case. If this kind
    // does not offer that caption, or nothing is stored, the first choice is taken.
    unsigned choice = kFirstChoice;
    for (unsigned i = 0; remembered[0] && i < 5; ++i)
        if (m_captions[i] && strcasecmp(SS_Text(m_captions[i]).c_str(), remembered) == 0) {
            choice = kFirstChoice + i;
            break;
        }
    Choose(choice);
}

// Maps the button to a slot counted from 0 and starts the conversion for the current kind. Symbols
// and dimensions have a single choice, so their slot is not tested.
void kvoConvertDlgC::Run(unsigned choice, short del) {
    const unsigned slot = choice - kFirstChoice;
    switch (m_kind) {
    case 1:
        if (slot == 0) _toLines(del, 1);
        if (slot == 1) _toLines(del, 2);
        if (slot == 2) _toSplines(del, 1);
        if (slot == 3) _toSplines(del, 2);
        if (slot == 4) _toBezierSpline(del);
        break;
    case ENT_MESH:
        if (slot == 0) _toMesh(del);
        if (slot == 1) _toFaces(del);
        if (slot == 2) _toSolid(del);
        break;
    case ENT_SOLID:
        if (slot == 0) _toCurves(del);
        if (slot == 1) _toFaces(del);
        if (slot == 2) _toMesh(del);
        if (slot == 3) _toSolid(del);
        break;
    case ENT_TEXT:
        if (slot == 0) _toLines(del, 1);
        if (slot == 1) _toCurves(del);
        if (slot == 2) _toPolygons(del);
        break;
    case ENT_POLY:
        if (slot == 0) _toLines(del, 1);
        break;
    case ENT_ASURF:
        if (slot == 0) _toCurves(del);
        if (slot == 1) _toFaces(del);
        if (slot == 2) _toMesh(del);
        break;
    case ENT_SYMBOL:
        _toEntities(del);
        break;
    case ENT_DIMEN:
        _dimToEntities(del);
        break;
    default:
        break;
    }
}

void kvoConvertDlgC::Ok() {
    Unmanage();
    const short del =
        static_cast<kvoCheckBtnControl*>(FindCtl(kDeleteSources))->IsChecked() == 1 ? 1 : 0;
    // Must be set before Run, because the conversions read this global while they place their
    // results.
    fUseConstLayer =
        static_cast<kvoCheckBtnControl*>(FindCtl(kWorkLayer))->IsChecked() == 1 ? 1 : 0;
    // Without a checked choice nothing is stored or converted, but the dialog still ends with 1.
    if (const unsigned choice = Chosen()) {
        {
            IniFile ini(QueryIniFolderFile(nullptr, 0), true);
            ini.PutStr(kSection, kChoiceKey, Caption(choice).c_str());
        }
        Run(choice, del);
    }
    Terminate(1);
}

// Takes the show event, the radio clicks and the two buttons, and returns 1 for them; everything
// else goes on to the base class.
short kvoConvertDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    bool handled = true;
    if (id == kvoIdDialog && r == 257) {
        Shown();
    } else if (id >= kFirstChoice && id <= kLastChoice && r == kEvRadioClick) {
        Choose(id);
    } else if (id == kvoIdOK && r == kEvPushClick) {
        Ok();
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        // Cancel also ends with 1, because CONVERT_Entity takes 0 to mean that nothing could be
        // converted and would show its message.
        Terminate(1);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

// Prompts and leaves when nothing is selected. A selection without a convertible entity is noticed
// later, by Shown, and comes back here as 0 from Manage.
void CONVERT_Entity() {
    if (ENTSEL_GetFlagCount(1) == 0) {
        PROMPT_Message(1, 2, SS_Text(kStr696_SelectObjectsToMeasure).c_str());
        return;
    }
    kvoConvertDlgC dialog(0, 1);
    if (dialog.Manage() == 0) PROMPT_Message(1, 2, SS_Text(kStr2939_NoneOfSelectedObjects).c_str());
}
