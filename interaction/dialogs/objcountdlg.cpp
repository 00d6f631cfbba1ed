// The object counts dialog.

#include "interaction/dialogs/objcountdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/curves/curve.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/solids/solid.h"
#include "model/surfaces/surfutil.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <vector>

namespace {

// Builds a tall dialog with a mode list on top, a box of 19 label and count pairs and a group of
// three memory lines, and fills it from the drawing's entity list. A mode change goes through
// _ModeSelChange: _GetCounts fills that mode's record if it is still empty, and _SynchControls
// copies the record into the controls. The records are the only link between counting and display,
// and row k of the box shows slot k.
constexpr short BtnHt = 22, DDHt = 20, Margin = 3, MaxX = 200, CntItemOffset = 3, CntItemHt = 13,
                CntItemPairs = 19;
constexpr short TotItemHt = (CntItemHt + CntItemOffset) * CntItemPairs + CntItemOffset;
constexpr short DlgWd = MaxX;
// Adds up to 20 + 6 + 307 + 9 + 38 + 22 + 65 = 467, which puts the OK button at 440 to 462, clear
// of the memory group that ends at 409.
constexpr short DlgHt = DDHt + 2 * Margin + TotItemHt + 3 * CntItemOffset +
                        2 * (2 * Margin + CntItemHt) + BtnHt + 5 * CntItemHt;
// The kinds' names take the row's width but for the counts (at most six digits).
constexpr short RowLabelRight = 135;
constexpr const char* kSection = "Object Counts";

// The row of an entity type, -1 for none.
int RowOf(int type) {
    // The row numbers must keep step with the captions, since row k is labelled with string 2782 +
    // k. Some types share a row: 33 and 6 both count in row 5.
    switch (type) {
    case 10:
        return 0;
    case 31:
        return 1;
    case 11:
        return 2;
    case 37:
        return 3;
    case 36:
        return 4;
    case 33:
    case 6:
        return 5;
    case 13:
        return 6;
    case 22:
        return 7;
    case 25:
        return 8;
    case 9:
        return 9;
    case 3:
        return 10;
    case 26:
        return 11;
    case 8:
        return 12;
    case 7:
        return 13;
    case 12:
    case 16:
    case 17:
        return 14;
    case 4:
        return 15;
    case 2:
    case 15:
        return 16;
    case 21:
        return 17;
    case 5:
        return 18;
    default:
        return -1;
    }
}

// Each display point is taken as 12 bytes, so a curve with 50 points adds 600 to bytes and 50 to
// points. Entries without a curve are skipped, and the totals are added to, not reset.
void AddCurves(const std::vector<SolidEdgeCurve>& curves, long& bytes, long& points) {
    for (const SolidEdgeCurve& c : curves)
        if (c.curve) {
            bytes += long(c.curve->m_numDPts) * 12;
            points += c.curve->m_numDPts;
        }
}

std::string DialogsIni(const kvoDialog& d) {
    char path[512] = {};
    d.QueryIniFolderFile(path, sizeof path);
    return path;
}

} // namespace

std::string SetMemoryText(long bytes, long count) {
    double value = double(bytes);
    const char* unit = "Bytes";
    // K runs up to 0x1FFFFF, so 1536 gives 1.5 K and 2097151 still gives 2048.0 K, while 2097152
    // is the first to read 2.0 M. Below 1024 the number stays in bytes.
    if (bytes >= 1024 && bytes <= 0x1FFFFF) {
        value = double(bytes) * 0.0009765625;
        unit = "K";
    } else if (bytes > 0x1FFFFF) {
        value = double(bytes) * 9.5367431640625e-7;
        unit = "M";
    }
    char text[64];
    int n = std::snprintf(text, sizeof text, "%5.1f %s", double(float(value)), unit);
    if (count > 0 && n > 0) std::snprintf(text + n, sizeof text - size_t(n), "(%ld)", count);
    return text;
}

void SetMemoryValue(kvoControl* control, long bytes, long count) {
    if (control) control->SetText(SetMemoryText(bytes, count).c_str());
}

kvoObjectCountDlgC::kvoObjectCountDlgC(unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2781_ObjectCounts).c_str(), kvoRect(0, 0, DlgWd, DlgHt),
                flags, value, kSection) {
    RestorePosition(0x10000000u, 0);
    // -1 marks a record as not yet counted; _GetCounts tests slot 0 for it, and a finished count
    // leaves zero or more there.
    for (auto& record : m_counts)
        for (long& slot : record)
            slot = -1;
    m_modes = new kvoDropDownControl(this, kMode, 0x10000000u,
                                     kvoRect(Margin, Margin, MaxX - Margin, Margin + DlgHt / 2));
    AddControl(m_modes);
    const short boxTop = Margin + DDHt + Margin;
    AddControl(new kvoBoxControl(
        this, unsigned(-1), 2, kvoRect(Margin, boxTop, MaxX - Margin, short(boxTop + TotItemHt))));
    // Labels take the odd ids from 103 and values the even ids from 104, up to 139 and 140;
    // _SynchControls finds them by the same formula.
    for (short k = 0; k < kRows; ++k) {
        const short top = short(boxTop + CntItemOffset + k * (CntItemHt + CntItemOffset));
        AddControl(
            new kvoTextControl(this, unsigned(103 + 2 * k), 0, SS_Text(unsigned(2782 + k)).c_str(),
                               kvoRect(3 * Margin, top, RowLabelRight, short(top + CntItemHt))));
        AddControl(new kvoTextControl(
            this, unsigned(104 + 2 * k), 4, (k == 1 || k == 3) ? "99,999" : "0",
            kvoRect(RowLabelRight + 5, top, MaxX - 3 * Margin, short(top + CntItemHt))));
    }
    const short groupTop = short(boxTop + TotItemHt + 3 * CntItemOffset);
    const short groupHt = 5 * CntItemOffset + 4 * CntItemHt;
    AddControl(
        new kvoGroupControl(this, 142, 0, SS_Text(kStr2801_Memory).c_str(),
                            kvoRect(Margin, groupTop, MaxX - Margin, short(groupTop + groupHt))));
    for (short r = 0; r < 3; ++r) {
        const short top =
            short(groupTop + CntItemHt + CntItemOffset + r * (CntItemHt + CntItemOffset));
        AddControl(new kvoTextControl(this, unsigned(143 + 2 * r), 0,
                                      SS_Text(unsigned(2802 + r)).c_str(),
                                      kvoRect(3 * Margin, top, 80, short(top + CntItemHt))));
        AddControl(new kvoTextControl(this, unsigned(144 + 2 * r), 4, "0",
                                      kvoRect(85, top, MaxX - 3 * Margin, short(top + CntItemHt))));
    }
    // The only button: Escape presses it too, as in a one-button alert.
    AddControl(
        new kvoPushBtnControl(this, kvoIdOK, 1 | kSysPushBtnEscape, SS_Text(kStr128_OK).c_str(),
                              kvoRect(MaxX / 3, DlgHt - BtnHt - 5, 2 * MaxX / 3, DlgHt - 5)));
    _LoadModeDropDown();
    char stored[64] = {};
    {
        IniFile ini(DialogsIni(*this), false);
        ini.GetStr(kSection, "CntMode", "", stored, sizeof stored);
    }
    // The ini holds the text of the mode, not its number. An empty entry, or a text that
    // SetCurItem doesn't accept, falls back to the first mode.
    if (!stored[0] || !m_modes->SetCurItem(stored)) m_modes->SetCurItem(0u);
    // Has to follow the adding of the controls and the choice of a mode, because it reads the list
    // and finds the value fields by id. m_mode is still -1 here, so whichever mode is chosen
    // counts as a change.
    _ModeSelChange();
}

kvoObjectCountDlgC::~kvoObjectCountDlgC() {
    SavePosition();
}

// Returns null past mode 4, which is what ends the loop in _LoadModeDropDown. Without a buffer the
// text goes to a static one that the next such call overwrites.
const char* kvoObjectCountDlgC::_CntMode2Text(unsigned mode, char* buffer, unsigned size) const {
    static char shared[64];
    if (mode > 4) return nullptr;
    char* out = buffer && size ? buffer : shared;
    const unsigned len = buffer && size ? size : unsigned(sizeof shared);
    std::snprintf(out, len, "%s", SS_Text(kStr3000_AllObjects + mode).c_str());
    return out;
}

void kvoObjectCountDlgC::_LoadModeDropDown() {
    char text[64];
    for (unsigned i = 0; _CntMode2Text(i, text, sizeof text); ++i)
        m_modes->AddItem(text, i);
}

bool OBJCNT_ModeAllows(long mode, const EntData* e) {
    if (!e) return false;
    const bool shown = e->m_flags.shown != 0;
    // Modes 1 to 3 require the shown flag and mode 4 its absence, so an entity that is shown but
    // lies on an invisible layer falls under neither mode 2 nor mode 4. With no layer list, modes
    // 1 and 2 count nothing.
    switch (mode) {
    case 0:
        return true;
    case 1:
        return shown && layerlist && e->LayerId() == layerlist->GetWork();
    case 2:
        return shown && layerlist && layerlist->IsVisible(e->LayerId());
    case 3:
        return shown && e->m_flags.IsSelected(255) != 0;
    case 4:
        return !shown;
    default:
        return false;
    }
}

bool kvoObjectCountDlgC::_ModeAllowsEnt(EntData* e) const {
    return OBJCNT_ModeAllows(m_mode, e);
}

void kvoObjectCountDlgC::_ModeSelChange() {
    unsigned at = 0;
    char text[64];
    if (!m_modes->GetCurItem(&at, text, sizeof text) || long(at) == m_mode) return;
    m_mode = long(at);
    _GetCounts();
    _SynchControls();
}

void OBJCNT_Count(long mode, long record[30]) {
    long* r = record;
    for (int i = 0; i < 30; ++i)
        r[i] = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.IsDeleted(255) || e->m_flags.membership != 0 ||
            !OBJCNT_ModeAllows(mode, e))
            continue;
        const int type = e->m_flags.type;
        // A type without a row is missing from the box, but any curve points it has still go into
        // the memory figures below.
        if (const int row = RowOf(type); row >= 0) ++r[row];
        if (e->ClassType() == 1) {
            r[21] += long(e->m_numDPts) * 12;
            r[23] += e->m_numDPts;
        }
        if (type == 4 || type == 15 || type == 3) {
            long vertices = 0, facets = 0;
            SURFU_GetFacetCounts(e, &vertices, &facets);
            // With 100 vertices and 150 facets this adds 2400 + 6000 = 8400 bytes, which the
            // dialog shows as 8.2 K(150) if nothing else has facets.
            r[20] += vertices * 24 + facets * 40;
            r[22] += facets;
            if (type == 4) {
                const auto* s = static_cast<SolidClass*>(e);
                AddCurves(s->data.EdgeCurves, r[21], r[23]);
                AddCurves(s->data.IsoCurves, r[21], r[23]);
                AddCurves(s->data.SilCurves, r[21], r[23]);
            }
        }
    }
    // Read at counting time and kept with the record, so going back to a mode in the dialog shows
    // the free memory of its first count.
    r[19] = long(SYS_CheckMem(nullptr));
}

void kvoObjectCountDlgC::_GetCounts() {
    // Each mode is counted once per opening.
    if (m_mode < 0 || m_mode > 4 || m_counts[m_mode][0] != -1) return;
    OBJCNT_Count(m_mode, m_counts[m_mode]);
}

void kvoObjectCountDlgC::_SetCount(kvoControl* value, kvoControl* label, long count) {
    if (!value || !label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(count));
    value->SetText(text);
    // A zero is disabled, so the kinds that do occur stand out.
    value->Enable(count != 0 ? 1 : 0);
}

void kvoObjectCountDlgC::_SynchControls() {
    if (m_mode < 0 || m_mode > 4) return;
    const long* r = m_counts[m_mode];
    for (unsigned k = 0; k < unsigned(kRows); ++k)
        _SetCount(FindCtl(104 + 2 * k), FindCtl(103 + 2 * k), r[k]);
    SetMemoryValue(FindCtl(144), r[19], -1);
    SetMemoryValue(FindCtl(146), r[20], r[22]);
    SetMemoryValue(FindCtl(148), r[21], r[23]);
}

short kvoObjectCountDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdOK && event.m_reason == kEvPushClick) {
        char text[64] = {};
        // The mode is stored only on OK, and as its text, the form in which the constructor looks
        // it up.
        if (m_modes->GetCurItem(text, sizeof text)) {
            IniFile ini(DialogsIni(*this), true);
            ini.PutStr(kSection, "CntMode", text);
        }
        Terminate(1);
        event.SetHandled();
        return 1;
    }
    if (id == kMode && event.m_reason == kEvSelChange) {
        _ModeSelChange();
        event.SetHandled();
        return 1;
    }
    return 0;
}
