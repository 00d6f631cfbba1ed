#include "model/entities/linkuio.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/quickbarhooks.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/dcmuio.h"
#include "model/dialogs/deobjects.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_pending.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace {

constexpr short kEditMenu = 130;
constexpr short kRegenItem = 21;
constexpr unsigned char kSubSketch = 237;
constexpr unsigned kNothingSelected = kStr696_SelectObjectsToMeasure;
constexpr unsigned kRemoveLinksText = kStr928_SelectedObjectsWillNo;
constexpr unsigned kRemoveLinksText2 = kStr929_TheirHistoryCannotBe;
constexpr unsigned kRemoveLinksTitle = kStr930_RemoveLinks;
constexpr unsigned kRegeneratingText = kStr931_Regenerating;

bool Live(const EntData* e) {
    return e && e->m_flags.deleted == 0;
}

// The regenerate command's state: enabled (with the menu bar coloured) or disabled, and the
// quick bar redrawn.
void ShowRegenerateCommand(bool due) {
    if (menuBar) menuBar->EnableItem(kEditMenu, kRegenItem, due ? 1 : 0);
    SYS_MenuBarColor(kEditMenu, due ? 2 : 0);
    QBAR_Draw(0);
}

// Puts a byte back when the scope ends.
class ByteScope {
public:
    ByteScope(unsigned char& byte, unsigned char value) : m_byte(byte), m_saved(byte) {
        byte = value;
    }
    ~ByteScope() { m_byte = m_saved; }
    ByteScope(ByteScope const&) = delete;
    ByteScope& operator=(ByteScope const&) = delete;

private:
    unsigned char& m_byte;
    unsigned char m_saved;
};

short RegenSolidHistory(EntData* e) {
    if (auto* solid = dynamic_cast<SolidClass*>(e)) return FEATU_RegenTree(solid, 0);
    return e->Regen();
}

} // namespace

short LINKUIO_RegenAll(short stopOnFailure) {
    if (LINKUIO_failHook && LINKUIO_failHook()) return 0;
    if (!globals) return 1;
    ByteScope interrupt(globals->m_interruptOn, 0);
    long due = 0;
    bool marked = false;
    LINK_UpdateNeeded(&due, &marked);
    SYS_SelectCurrentWindow(globals->m_curWindow, 0);
    globals->m_regenState = 1;
    short result = 1;
    // The entities whose Regen failed, or whose parents did: they stay due.
    std::unordered_set<const EntData*> stale;

    if (due > 0 && thelist) {
        if (DCMUIO_IsSketchActive()) {
            result = DCM_ResolveUIO(0);
        } else {
            bool repaint = false;
            bool historyRegenerated = false;
            // The regenerated marks go first: a walk that ends at a failed history must not
            // leave marks of an earlier run on the entities after it (step b would take them
            // as regenerated).
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data()) e->m_flags.linkCount = 0;
            // a. Solid histories, each as a whole.
            for (EntListElement* el = thelist->GetFirst(); el && result; el = el->Next()) {
                EntData* e = el->Data();
                if (!e) continue;
                if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype == kSubSketch) continue;
                if (e->m_flags.regenDue && Live(e)) {
                    historyRegenerated = true;
                    repaint = true;
                    if (!RegenSolidHistory(e)) result = 0;
                } else {
                    LINK_SetDueMark(e, 0);
                }
            }
            // b. The solids a history regenerated on the way are done.
            if (historyRegenerated)
                for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                    if (EntData* e = el->Data(); e && e->m_flags.type == ENT_SOLID &&
                                                 e->m_flags.regenDue && e->m_flags.linkCount == 1)
                        LINK_SetDueMark(e, 0);
            // c. Everything else that is due, in list order; each Regen brings its parents up
            // to date first.
            if (result) {
                const std::string text = ENTU_StringText(kRegeneratingText);
                long counter = 1;
                for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                    EntData* e = el->Data();
                    if (!Live(e) || !e->m_flags.regenDue) continue;
                    if (!LINK_RegenUpdateParents(e)) {
                        stale.insert(e);
                        continue;
                    }
                    char name[64] = "";
                    e->GetName(name, sizeof name);
                    PROMPT_ShowStatus(1, (text + name).c_str(), due, 1, counter);
                    const bool inEditedView = AUXVIEW_IsActiveEntity(e);
                    if (e->CheckFlags()) {
                        if (inEditedView)
                            e->DrawAllWindows(kDrawInvalidate);
                        else
                            repaint = true;
                    }
                    const short ok = e->Regen();
                    if (e->CheckFlags() && inEditedView) e->DrawAllWindows(kDrawInvalidate);
                    ++counter;
                    if (!ok) {
                        stale.insert(e);
                        if (stopOnFailure) result = 0;
                    }
                }
            }
            if (repaint && curDrawView) curDrawView->Change(1);
        }
    }

    {
        // With none marked nothing ran: the quick bar's picture needs no pass to be told so.
        std::optional<LINK_NoneDueScope> known;
        if (!marked) known.emplace();
        ShowRegenerateCommand(false);
    }
    globals->m_regenState = 0;
    PROMPT_ClearStatus(1);
    FEAT_SetFromSelections(1);

    long staleLeft = 0;
    // The marks left to clear: none when none was marked and nothing ran.
    if (result && marked) {
        bool cleared = false;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || !e->m_flags.regenDue || stale.count(e)) continue;
            LINK_SetDueMark(e, 0);
            cleared = true;
        }
        if (cleared) ShowRegenerateCommand(false);
    } else {
        LINKUIO_MarkBadRegens();
    }
    for (const EntData* e : stale)
        if (e->m_flags.regenDue) ++staleLeft;
    if (staleLeft > 0) {
        // Stale geometry must not look current: the command stays offered.
        ShowRegenerateCommand(true);
        const std::string warning = "LINKUIO_RegenAll: " + std::to_string(staleLeft) +
                                    " entities could not be regenerated and stay due";
        MSGLOG_AddWarningMsg(warning.c_str(), __FILE__, __LINE__);
    }
    return result;
}

void LINKUIO_RegenList() {
    if (!globals || !thelist) return;
    ByteScope interrupt(globals->m_interruptOn, 0);
    SYS_SelectCurrentWindow(globals->m_curWindow, 0);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.regenDue) continue;
        if (e->m_flags.type == ENT_ASURF || e->m_flags.type == ENT_SOLID) continue;
        e->DrawAllWindows(kDrawInvalidate);
        e->Regen();
        e->DrawAllWindows(kDrawInvalidate);
    }
}

short LINKUIO_MarkBadRegens() {
    // A drawing that never held a solid has none due.
    if (thelist && !thelist->MayHold(ENT_SOLID)) return 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        const EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_SOLID || !e->m_flags.regenDue) continue;
        if (menuBar) menuBar->EnableItem(kEditMenu, kRegenItem, 1);
        QBAR_Draw(0);
        return 1;
    }
    return 0;
}

short LINK_uio(short command) {
    if (command != 5 || !thelist) return 0;
    if (ENTSEL_GetFlagCount(1) == 0) {
        PROMPT_Message(1, 0, ENTU_StringText(kNothingSelected).c_str());
        return 1;
    }
    const std::string message =
        ENTU_StringText(kRemoveLinksText) + "\r" + ENTU_StringText(kRemoveLinksText2);
    const std::string title = ENTU_StringText(kRemoveLinksTitle);
    if (!SYS_AlertDialog(2, message.c_str(), title.c_str())) return 1;

    ENTSEL_NotifySelect(1);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        // A history keeps its container: the pair between them is set aside and made again.
        auto* solid = dynamic_cast<SolidClass*>(e);
        SolidClass* container = solid ? SOLIDU_GetHistoryContainer(solid, 1) : nullptr;
        if (container == e) container = nullptr; // a container or sketch is its own
        if (container) {
            for (SmartStruct* r : {LINK_GetLinkFromParent(e, container, LINK_SOLID_HISTORY),
                                   LINK_GetLinkFromParent(container, e, LINK_SOLID_HISTORY)}) {
                if (!r) continue;
                EntData* owner = r->target == e ? static_cast<EntData*>(container) : e;
                LINK_RemoveLink(owner, r);
                LINK_FreeRecord(r);
            }
        }
        e->RemoveLinks(0, 1);
        if (container) LINK_AddPCLink(e, container, LINK_SOLID_HISTORY, 0, 1);
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* solid = dynamic_cast<SolidClass*>(el->Data());
            solid && solid->CheckFlags() && solid->m_flags.selected)
            FEATU_RemoveDataOnlySolids(solid);
    ENTSEL_NotifySelect(2);
    // The change cannot be undone.
    if (undo) undo->Clear();
    return 1;
}
