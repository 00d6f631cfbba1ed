// The pick list of an ambiguous single pick: its rows, its place beside the cursor, the
// highlight of the row under the mouse and the choice handed back in the selection states.

#include "interaction/dialogs/pickobjdlg.h"

#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/entities/entutil.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cstdio>

namespace {

enum : unsigned { kList = 101 };
constexpr short kMaxHits = 10;
constexpr size_t kMaxRowText = 255;

int32_t PartId(SelectInfoStruct const& hit) {
    return hit.pickCount > 0 && hit.pickIds ? hit.pickIds[0] : -1;
}

bool HasParts(EntData const* e) {
    return e->m_numSelectPIds > 0;
}

void Select(EntData* e, bool on) {
    e->m_flags.selected = on ? 1 : 0;
}

short PickBoxSize() {
    return prefs && prefs->m_select ? prefs->m_select->m_pickBoxSize : 8;
}

std::string PartName(EntData* e) {
    char buf[256] = {};
    e->GetPartName(buf, sizeof buf);
    return buf;
}

// "name: Face 12" for a face or edge row.
std::string PartRow(std::string const& name, unsigned word, int32_t id) {
    char buf[600];
    std::snprintf(buf, sizeof buf, "%s%s%s %ld", name.c_str(), ": ", SS_Text(word).c_str(),
                  static_cast<long>(id));
    return buf;
}

} // namespace

kvoPickObjDlgC::kvoPickObjDlgC(SelectInfoStruct* hits, SelectStruct const* mask, unsigned userValue,
                               unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2578_PickObject).c_str(), kvoRect(0, 0, 170, 197),
                flags | kvoFlagEndOnOutside, userValue, "Pick Object"),
      hits(hits), mask(mask) {
    _CreateControls();
}

kvoPickObjDlgC::kvoPickObjDlgC(SelectInfoStruct* hits, SelectStruct const* mask,
                               std::vector<EntData*>& group, std::string label)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2578_PickObject).c_str(), kvoRect(0, 0, 170, 197),
                0x0C000011u, 0, "Pick Object"),
      hits(hits), mask(mask), group(group), groupLabel(std::move(label)) {
    _CreateControls();
}

kvoPickObjDlgC::~kvoPickObjDlgC() = default;

void kvoPickObjDlgC::_CreateControls() {
    if (!hits || !mask) {
        Terminate(0);
        return;
    }
    m_list = new kvoListControl(this, kList, 0, kvoRect(0, 0, 170, 200), 0);
    AddControl(m_list);
    m_ok = new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, SS_Text(kStr128_OK).c_str(),
                                 kvoRect(5, 0, 80, 19));
    AddControl(m_ok);
    m_cancel = new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(90, 0, 165, 19));
    AddControl(m_cancel);
}

short kvoPickObjDlgC::Run() {
    if (auto& responder = kvoPickObjDlgResponderSlot()) return responder(*this);
    return Manage();
}

short kvoPickObjDlgC::Count() const {
    if (!hits || !gSelect) return 0;
    return std::min<short>(gSelect->candidateCount, kMaxHits);
}

void kvoPickObjDlgC::Choose(short i) {
    if (i < 0 || i >= Count() || !hits[i].entity) return;
    Select(hits[i].entity, true);
    _MarkPart(i, true);
}

void kvoPickObjDlgC::_MarkPart(short i, bool on) {
    SelectInfoStruct const& hit = hits[i];
    EntData* e = hit.entity;
    const int32_t type = e->m_flags.type;
    if (type != ENT_SOLID && type != ENT_ASURF) return;
    // A face or edge is marked only when the request asks for faces or edges (or features);
    // an object asked for whole is chosen by its selected byte alone.
    const unsigned pick = mask->pickFlags;
    const bool face = hit.kind == 6 && (pick & (0x04 | 0x10));
    const bool edge = hit.kind == 5 && (pick & (0x02 | 0x10));
    if (!face && !edge) return;
    if (on)
        e->AddSelectPId(PartId(hit), hit.kind);
    else
        e->RemoveSelectPId(PartId(hit), hit.kind);
}

void kvoPickObjDlgC::_AddRow(std::string const& text, int32_t hit) {
    m_list->AddItem(text.substr(0, kMaxRowText).c_str(), 0);
    rowHits.push_back(hit);
}

void kvoPickObjDlgC::_LoadObjectList() {
    rowHits.clear();
    m_list->Reset();
    if (!groupLabel.empty()) _AddRow(groupLabel, -1);
    std::vector<std::string> featureRows;
    // Hits that share an entity save its state on entry only once.
    std::vector<EntData*> saved;
    const unsigned pick = mask->pickFlags;
    const short count = Count();
    for (short i = 0; i < count; ++i) {
        SelectInfoStruct const& hit = hits[i];
        EntData* e = hit.entity;
        if (!e) continue;
        const int32_t id = PartId(hit);
        const bool parts = HasParts(e);
        std::string row;
        bool rowAdded = false;
        if (e->m_flags.type == ENT_SOLID) {
            char name[256] = {};
            ENTU_GetUIName(*e, name, sizeof name);
            auto* solid = static_cast<SolidClass*>(e);
            if ((pick & 0x10) && parts && (hit.kind == 5 || hit.kind == 6)) {
                SolidClass* feature = solid;
                if (hit.kind == 6) {
                    SolidClass* parent = nullptr;
                    if (SOLIDU_GetFeatureParent(solid, id, &parent, 1, 1)) feature = parent;
                }
                if (feature && !feature->IsPrimitive() && feature->m_flags.subtype != kSolidPlain) {
                    char sub[256] = {};
                    feature->GetSubName(sub, sizeof sub, 1);
                    const std::string text = std::string(name) + ":" + sub;
                    if (std::find(featureRows.begin(), featureRows.end(), text) ==
                        featureRows.end()) {
                        featureRows.push_back(text);
                        _AddRow(text, i);
                    }
                }
            }
            if ((pick & 0x04) && parts && hit.kind == 6) {
                row = PartRow(name, 2270, id);
                rowAdded = true;
            } else if (pick & 0x02) {
                if (parts && hit.kind == 5) {
                    row = PartRow(name, 2487, id);
                    rowAdded = true;
                } else if (!parts) {
                    row = name;
                    rowAdded = true;
                }
            } else if (!parts) {
                row = name;
                rowAdded = true;
            }
        } else if (e->m_flags.type == ENT_ASURF) {
            row = (pick & 0x02) && parts && hit.kind == 5 ? PartRow(PartName(e), 2487, id)
                                                          : PartName(e);
            rowAdded = true;
        } else {
            row = PartName(e);
            rowAdded = true;
        }
        if (!rowAdded) continue;
        _AddRow(row, i);
        if (std::find(saved.begin(), saved.end(), e) == saved.end()) {
            saved.push_back(e);
            e->m_flags.linkCount = e->m_flags.selected;
        }
        Select(e, false);
        e->DrawAllWindows(kDrawInvalidate);
    }
}

void kvoPickObjDlgC::_Show(kvoEvent& event) {
    _LoadObjectList();
    if (rowHits.empty()) {
        _FinalizeSelection(false);
        Terminate(0);
        event.SetHandled();
        return;
    }
    kvoRect list, row0;
    m_list->GetBounds(list, 1);
    m_list->GetItemBounds(row0, 0);
    const short rowHeight = static_cast<short>(row0.bottom - row0.top + 1);
    list.bottom = static_cast<short>(list.top + 4 + rowHeight * static_cast<short>(rowHits.size()));
    m_list->SetBounds(list, 1, 0);
    for (kvoControl* button : {m_ok, m_cancel}) {
        kvoRect r;
        button->GetBounds(r, 1);
        const short h = static_cast<short>(r.bottom - r.top);
        r.top = static_cast<short>(list.bottom + 5);
        r.bottom = static_cast<short>(r.top + h);
        button->SetBounds(r, 1, 0);
    }
    SetBounds(list, 1, 0);

    // Beside the cursor, past the pick box; on its left when the right edge would cut it.
    kvoRect dialog;
    GetBounds(dialog, 0);
    const short width = static_cast<short>(dialog.right - dialog.left);
    const short height = static_cast<short>(dialog.bottom - dialog.top);
    const int offsetX = (dialog.left - list.left) + 2 * PickBoxSize();
    int x = offsetX + event.m_pos.x + 5;
    int y = (dialog.top - list.top) + event.m_pos.y;
    short left = 0, top = 0, right = 0, bottom = 0, ok = 0;
    SYS_GetScreenSize(left, top, right, bottom, ok, 1, 0);
    if (x + width > right) x = x - width - 2 * offsetX - 10;
    if (y + height > bottom) y = bottom - height;
    Move(kvoPoint(static_cast<short>(x), static_cast<short>(y)), 0);
    if (!pickOnClick) {
        kvoRect grown;
        GetBounds(grown, 0);
        grown.bottom = static_cast<short>(grown.bottom + 29);
        SetBounds(grown, 1, 0);
    }
}

int32_t kvoPickObjDlgC::_CurrentRow() const {
    unsigned index = 0xFFFFFFFFu;
    if (!m_list || !m_list->GetCurItem(&index, nullptr, 0)) return -1;
    return static_cast<int32_t>(index);
}

int32_t kvoPickObjDlgC::_CurrentHit() const {
    const int32_t row = _CurrentRow();
    return row >= 0 && row < static_cast<int32_t>(rowHits.size()) ? rowHits[size_t(row)] : -1;
}

void kvoPickObjDlgC::_UpdateEnts() {
    const int32_t row = _CurrentRow();
    const int32_t current = _CurrentHit();
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    const short count = Count();
    const bool groupMode = !group.empty() && row == 0;
    if (!group.empty()) {
        if (groupMode)
            for (short i = 0; i < count; ++i)
                if (hits[i].entity) Select(hits[i].entity, false);
        for (EntData* e : group)
            if (e) Select(e, groupMode);
    }
    if (!groupMode) {
        EntData* chosen = current >= 0 ? hits[current].entity : nullptr;
        for (short i = 0; i < count; ++i) {
            SelectInfoStruct const& hit = hits[i];
            EntData* e = hit.entity;
            if (!e) continue;
            if (i == current)
                Select(e, true);
            else if (e != chosen)
                Select(e, false);
            _MarkPart(i, i == current);
        }
    }
    for (short i = 0; i < count; ++i)
        if (EntData* e = hits[i].entity; e && !e->m_flags.selected)
            e->DrawAllWindows(kDrawInvalidate);
    for (EntData* e : group)
        if (e) e->DrawAllWindows(kDrawInvalidate);
    if (!groupMode)
        for (short i = 0; i < count; ++i)
            if (EntData* e = hits[i].entity; e && e->m_flags.selected)
                e->DrawAllWindows(kDrawInvalidate);
    SYS_FlushDlgEvents(0);
}

void kvoPickObjDlgC::_FinalizeSelection(bool accept) {
    const int32_t row = _CurrentRow();
    const int32_t current = _CurrentHit();
    const short count = Count();
    if (!group.empty() && row == 0) {
        // The pick puts back every entity's selection from its scratch mark once the list is
        // gone: the group's choice goes there too, or it would be undone.
        for (short i = 0; i < count; ++i)
            if (EntData* e = hits[i].entity) {
                e->DrawAllWindows(kDrawInvalidate);
                Select(e, false);
                e->m_flags.linkCount = 0;
            }
        for (EntData* e : group)
            if (e) {
                e->DrawAllWindows(kDrawInvalidate);
                Select(e, true);
                e->m_flags.linkCount = 1;
            }
        if (gSelect) gSelect->candidateCount = 0;
    } else {
        for (short i = 0; i < count; ++i) {
            EntData* e = hits[i].entity;
            if (!e) continue;
            const auto entry = static_cast<unsigned char>(e->m_flags.linkCount);
            if (e->m_flags.selected != entry) {
                e->m_flags.selected = entry;
                e->DrawAllWindows(kDrawInvalidate);
            }
            if (accept) Select(e, i == current);
        }
    }
    rowHits.clear();
}

short kvoPickObjDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned control = event.m_control ? event.m_control->GetId() : id;
    if (control == kvoIdDialog && event.m_group == 1) {
        if (event.m_reason == 257)
            _Show(event);
        else if (event.m_reason == 259 || event.m_reason == 265)
            _FinalizeSelection(false);
    } else if (control == kList && m_list) {
        if (event.m_reason == 1 && pickOnClick) {
            // The pointer over the list, reported by the list or, in the modal loop, the dialog.
            kvoPoint p = event.m_pos;
            ScreenToClient(p);
            unsigned row = 0;
            if (m_list->GetItemFromPoint(p, &row, 0, nullptr, 0) &&
                static_cast<int32_t>(row) != hoverRow) {
                hoverRow = static_cast<int32_t>(row);
                m_list->SetCurItem(row);
                _UpdateEnts();
            }
        } else if (event.m_reason == kEvSelChange && pickOnClick) {
            // The row clicked is the one chosen, whether or not the pointer rested on it.
            if (_CurrentRow() != hoverRow) {
                hoverRow = _CurrentRow();
                _UpdateEnts();
            }
            _FinalizeSelection(true);
            Terminate(1);
            event.SetHandled();
        } else if (event.m_reason == kEvListDouble) {
            m_list->SelectItem(0xFFFFFFFFu, 1);
            _UpdateEnts();
            event.SetHandled();
        }
    } else if ((control == kvoIdOK || control == kvoIdCancel) && event.m_reason == kEvPushClick) {
        _FinalizeSelection(control == kvoIdOK);
        Terminate(control == kvoIdOK ? 1 : 0);
        event.SetHandled();
    }
    if (event.m_group == 0 && event.m_reason == 2 && (event.m_metaFlags & kvoEvtRightDown))
        SYS_Beep(7);
    return event.m_handled;
}
