// Hide and show, the ghosts of hidden entities and the parent walks.
#include "display/views/hideshow.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"

#include <functional>
#include <set>
#include <string>

namespace {

bool OnVisibleLayer(EntData* e) {
    return !layerlist || layerlist->IsVisible(e->LayerId());
}

// Live, unlocked and on a visible layer: the entities hide and show may touch.
bool Touchable(EntData* e) {
    return e && e->m_flags.deleted == 0 && e->m_flags.locked == 0 && OnVisibleLayer(e);
}

template <class F> void ForEach(F f) {
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data()) f(e);
}

void Hide(EntData* e) {
    e->DrawAllWindows(kDrawInvalidate);
    e->Undo(UNDO_FLAG, UNDO_FLG_BLANK);
    e->DrawAllWindows(kDrawInvalidate);
}

void Show(EntData* e) {
    e->Undo(UNDO_FLAG, UNDO_FLG_UNBLANK);
    e->DrawAllWindows(kDrawInvalidate);
    e->m_flags.redrawMark = 1;
    e->CalcExtents(17);
}

// One undo command around the changes; an empty one is dropped by the list.
void Command(const char* name, std::function<void()> body) {
    const bool open = undo && undo->InitList(name, 1);
    body();
    if (open) undo->CloseList();
}

// Marks an ancestor before walking on, so a cycle of links ends where it began.
void Walk(EntData* e, std::set<EntData*>& seen, void (*change)(EntData*)) {
    for (long n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(e->m_links, 255, n, &parent) || !parent) break;
        if (!seen.insert(parent).second) continue;
        if (parent->m_flags.locked == 0) change(parent);
        Walk(parent, seen, change);
    }
}

// UI string text, "" without the string table.
std::string Ui(unsigned id) {
    return SS_Text(id);
}

bool ShiftHeld() {
    return globals && globals->m_shiftKey != 0 && globals->m_shiftKey != -1;
}

// A pick with a copy of the current selection settings; from the second pass of a Shift
// repetition on, with no count limit and ending as soon as Shift is let go.
bool Pick(bool again = false) {
    SelectStruct settings = ENTSEL_Current()->filter;
    // The tool repeats its picks while Shift is held, so one pick must not extend itself.
    settings.allowExtend = 0;
    if (again) {
        settings.maxCount = 32767;
        settings.endOnShiftUp = 1;
    }
    return ENTSEL_Current()->GetSelect(settings, 1, true) != 0;
}

// The last selected entity in drawing-list order, null when none.
EntData* LastSelected() {
    EntData* last = nullptr;
    ForEach([&](EntData* e) {
        if (e->m_flags.deleted == 0 && e->m_flags.selected) last = e;
    });
    return last;
}

// Hide, once a pick, while Shift is held.
void HideRepeated() {
    bool again = false;
    do {
        PROMPT_Message(1, 0, Ui(514).c_str());
        if (Pick(again)) BLANK_HideSelected();
        again = true;
    } while (ShiftHeld() && !NewOption);
}

// Show among the ghosts of the hidden entities, once a pick, while Shift is held. A pick that
// ends on the entity the previous pass showed shows nothing and keeps the ghosts up.
void ShowRepeated() {
    BlankGhosts ghosts;
    EntData* lastShown = nullptr;
    bool again = false;
    do {
        ENTSEL_Current()->DeSelect(0);
        if (!ghosts.Show()) {
            SYS_AlertDialog(1, Ui(4551).c_str(), Ui(4552).c_str());
            break;
        }
        PROMPT_Message(1, 0, Ui(512).c_str());
        if (Pick(again)) {
            EntData* last = LastSelected();
            if (!ShiftHeld() || last != lastShown) {
                // The undo list must see the picked ghosts hidden to record their change.
                ghosts.Remove();
                BLANK_ShowSelected();
                lastShown = last;
            }
        } else {
            ghosts.Remove();
        }
        again = true;
    } while (ShiftHeld() && !NewOption);
    // The ghosts go whatever the picks did, so no ghost colour can reach a save.
}

} // namespace

bool BlankGhosts::Show() {
    Remove();
    RGB8 bg(255, 255, 255);
    if (prefs && prefs->m_color) bg = prefs->m_color->GetBackground();
    auto ghost = [](unsigned char b, unsigned char c) {
        return static_cast<unsigned char>(b + (c - b) * 0.2);
    };
    ForEach([&](EntData* e) {
        if (!Touchable(e) || e->m_flags.shown) return;
        const RGB8 c = e->m_flags.pen.GetRGB();
        entities_.push_back({e, c.red, c.green, c.blue});
        e->m_flags.shown = 1;
        e->m_flags.pen.SetRGB(
            RGB8(ghost(bg.red, c.red), ghost(bg.green, c.green), ghost(bg.blue, c.blue)));
        e->CalcExtents(17);
        e->DrawAllWindows(kDrawInvalidate);
        e->m_flags.redrawMark = 1;
    });
    return !entities_.empty();
}

// Every ghost goes back to hidden, picked or not: the picked ones are then shown through the
// undo list, which must see them hidden to record the change.
void BlankGhosts::Remove() {
    for (const Saved& s : entities_) {
        s.entity->m_flags.pen.SetRGB(RGB8(s.r, s.g, s.b));
        s.entity->m_flags.shown = 0;
        s.entity->DrawAllWindows(kDrawInvalidate);
    }
    entities_.clear();
}

void BLANK_HideSelected() {
    Command(Ui(515).c_str(), [] {
        ForEach([](EntData* e) {
            if (!Touchable(e) || !e->m_flags.shown || !e->m_flags.selected) return;
            ENTSEL_Current()->DeSelectOne(e, 0, 1, 0);
            Hide(e);
        });
    });
}

void BLANK_ShowSelected() {
    Command(Ui(513).c_str(), [] {
        ForEach([](EntData* e) {
            if (Touchable(e) && e->m_flags.selected) Show(e);
        });
    });
}

void BLANK_OnAll() {
    Command(Ui(519).c_str(), [] {
        ForEach([](EntData* e) {
            if (Touchable(e) && !e->m_flags.shown) Show(e);
        });
    });
}

void BLANK_Invert() {
    Command(Ui(521).c_str(), [] {
        const EntData* active =
            globals ? reinterpret_cast<const EntData*>(globals->m_activeAuxView) : nullptr;
        ForEach([&](EntData* e) {
            if (!Touchable(e)) return;
            if (active && (e->m_flags.IsType(ENT_AUXVIEW) ||
                           e->m_flags.ownerViewId != active->m_flags.entityId))
                return;
            if (e->m_flags.shown)
                Hide(e);
            else
                Show(e);
        });
    });
}

void BLANK_ShowOnly() {
    const EntData* active =
        globals ? reinterpret_cast<const EntData*>(globals->m_activeAuxView) : nullptr;
    const int32_t owner = active ? active->m_flags.entityId : 0;
    Command(Ui(517).c_str(), [&] {
        ForEach([&](EntData* e) {
            if (!Touchable(e) || !e->m_flags.shown || e->m_flags.selected) return;
            if (e->m_flags.ownerViewId != owner) return;
            Hide(e);
        });
    });
    if (curDrawView) curDrawView->Change(1);
}

void BLANK_TurnOffParents(EntData* entity) {
    if (!entity) return;
    std::set<EntData*> seen{entity};
    Walk(entity, seen, [](EntData* e) {
        Hide(e);
        e->m_flags.redrawMark = 1;
        e->CalcExtents(17);
    });
}

void BLANK_TurnOnParents(EntData* entity) {
    if (!entity) return;
    std::set<EntData*> seen{entity};
    Walk(entity, seen, [](EntData* e) { Show(e); });
}

void BLANK_HideParentsOfSelected() {
    Command(Ui(515).c_str(), [] {
        ForEach([](EntData* e) {
            if (e->m_flags.selected && e->CheckFlags()) BLANK_TurnOffParents(e);
        });
    });
}

void BLANK_ShowParentsOfSelected() {
    Command(Ui(3327).c_str(), [] {
        ForEach([](EntData* e) {
            if (e->m_flags.selected && e->m_flags.deleted == 0) BLANK_TurnOnParents(e);
        });
    });
}

void BLANK_uio(short item) {
    switch (item) {
    case BLANK_HIDE:
        HideRepeated();
        break;
    case BLANK_SHOW:
        ShowRepeated();
        break;
    case BLANK_SHOW_ALL:
        PROMPT_Message(1, 0, Ui(518).c_str());
        BLANK_OnAll();
        break;
    case BLANK_INVERT:
        PROMPT_Message(1, 0, Ui(520).c_str());
        BLANK_Invert();
        break;
    case BLANK_SHOW_ONLY:
        PROMPT_Message(1, 0, Ui(516).c_str());
        if (Pick()) BLANK_ShowOnly();
        break;
    case BLANK_HIDE_PARENTS:
        PROMPT_Message(1, 0, Ui(3328).c_str());
        if (Pick()) BLANK_HideParentsOfSelected();
        break;
    case BLANK_SHOW_PARENTS:
        PROMPT_Message(1, 0, Ui(3326).c_str());
        if (Pick()) BLANK_ShowParentsOfSelected();
        break;
    default:
        break;
    }
    ENTSEL_Current()->DeSelect(0);
}
