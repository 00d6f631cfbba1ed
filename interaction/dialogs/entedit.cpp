// The Edit Object palette, its entry points and the hooks that reach it from below.

#include "interaction/dialogs/entedit.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/events/events.h"
#include "model/dialogs/deobjects.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Drives one palette object, pTheEntEditDlg, through the numbered commands of ENTEDIT_EditEntity.
// Showing it leads to ENTEDIT_Update, which hands the selection to the palette's Update: the pages
// are reset, offered the selected entities and, where they want to show, put up as tabs. Apply
// goes the other way: ForceApply has the tab pages write their values inside one undo command,
// regenerates the dependants and then rebuilds the tabs from the entities. The caption in
// m_caption links these passes, since it is how the current tab is found again after a rebuild.
constexpr unsigned kCountLine = 101;
constexpr unsigned kTabs = 102;
constexpr unsigned kPaletteEvents = 100;
constexpr char kSection[] = "Edit Object";
// The palette's title; 1628 names the verify command.
constexpr unsigned kStrEditObjectTitle = 3991;

// The palette's title and the tab captions every page of one kind shares; filled on the first
// command.
std::string EditObjTitle;
bool captionsLoaded = false;

// The palette's constructor reads EditObjTitle, so this has to run before the first palette is
// built; ENTEDIT_EditEntity calls it ahead of every command.
void LoadCaptions() {
    if (captionsLoaded) return;
    captionsLoaded = true;
    EditObjTitle = ENTEDIT_Text(kStrEditObjectTitle);
    ENTEDIT_LoadPageCaptions();
}

// Keeps the stored window state and the check mark in the Window menu in step. Slots count from 1
// and the array from 0, hence the subtraction.
void CheckWindowItem(short on) {
    if (globals) globals->m_inputWinShown[kEditObjectSlot - 1] = static_cast<unsigned char>(on);
    if (menuBar) menuBar->CheckItem(kWindowMenu, kEditObjectSlot, on);
}

// A palette that exists but is hidden counts as not shown.
bool Shown() {
    return pTheEntEditDlg && pTheEntEditDlg->IsManaged();
}

std::string DialogsIni() {
    return FILE_BuildIniFile(2, 1);
}

std::string ENTEDIT_TypeName(EntData* e) {
    char buf[81] = {};
    ENTU_TypeToStr(static_cast<short>(e->m_flags.type), e->m_flags.subtype, buf, sizeof buf, 0);
    return buf;
}

// The name of a page in the palette's definition sections: "<name> c<control number>".
const char* ENTEDIT_PageIniName(unsigned pageId) {
    struct Name {
        unsigned id;
        const char* name;
    };
    static const Name kNames[] = {
        {10, "ENTDATA"},
        {11, "POINT"},
        {12, "LINE"},
        {13, "CIRCLE"},
        {14, "ARC"},
        {15, "ELLIPSE"},
        {16, "SPLINE"},
        {17, "POLYGON"},
        {18, "MeshARB"},
        {19, "MeshCCRV"},
        {20, "SurfacePLN"},
        {21, "SurfaceREV"},
        {22, "SurfaceSWP"},
        {23, "SurfacePIPE"},
        {24, "DISPLAY"},
        {25, "SolidSPHERE"},
        {26, "SolidSLAB"},
        {27, "SolidBLOCK"},
        {28, "SolidCYLINDER"},
        {29, "SolidCONE"},
        {30, "SolidTORUS"},
        {31, "SolidPYRAMID"},
        {32, "SolidPRISM"},
        {33, "SolidSHELL"},
        {34, "SolidFILLET"},
        {35, "SolidCHAMFER"},
        {36, "SolidHOLE"},
        {37, "SolidBOSS"},
        {38, "SolidDRAFT"},
        {39, "SolidPARTING"},
        {40, "SolidCUTOUT"},
        {41, "SolidADDON"},
        {42, "SolidLATHE"},
        {43, "SolidEXTRUDE"},
        {44, "SolidSWEEP"},
        {45, "SolidPIPE"},
        {46, "TEXT"},
        {47, "DIMENSION"},
        {48, "CONIC"},
        {49, "InstanceTRANS"},
        {50, "InstanceSCALE"},
        {51, "InstanceMIRROR"},
        {52, "InstanceROTATE"},
        {53, "SurfaceDRAFT"},
        {54, "SurfacePOLYC"},
        {55, "LIGHT"},
        {56, "VECTORSPL"},
        {57, "SolidLINEARFILLET"},
        {58, "SolidRONLYFILLET"},
        {59, "HELIX"},
        {60, "SolidLINCHAMFER"},
        {61, "SolidANGCHAMFER"},
        {62, "SurfaceTANGENT"},
        {63, "SolidVARFILLET"},
        {64, "IMAGE"},
        {65, "SYMBOL"},
        {66, "SurfaceBLEND"},
        {67, "SolidFACEMOVE"},
        {68, "SolidTHICKEN"},
        {70, "SolidDEFORM"},
        {72, "DimensionBALLOON"},
        {73, "DimensionCENTER"},
        {74, "ASSEMBLY"},
        {75, "HATCH"},
        {76, "DimensionSECTION"},
        {77, "AUXVIEW"},
        {78, "SurfaceOFFSET"},
        {79, "BEZSPLINE"},
        {80, "SolidLOFT"},
        {81, "SolidELLIPSOID"},
        {82, "SolidOFFSETFACE"},
        {94, "SolidLinearDuplicate"},
        {95, "SolidPolarDuplicate"},
        {96, "SolidCylindricalDuplicate"},
        {97, "SolidSphericalDuplicate"},
    };
    for (const Name& n : kNames)
        if (n.id == pageId) return n.name;
    // An id without an entry, such as 69, gives null, and QueryCtrlIniSection then builds the name
    // from the page's tag line and id.
    return nullptr;
}

} // namespace

// The list is created on the first call, so it can be filled whatever the order in which static
// objects are set up. The palette reads it once, in its constructor: a maker added later has no
// effect on a palette that already exists.
std::vector<EntEditPageMaker>& ENTEDIT_PageMakers() {
    static std::vector<EntEditPageMaker> makers;
    return makers;
}

// The palette owns the pages it makes here and deletes them in its destructor. A maker may return
// null, and its page is then left out.
kvoEntEditDlgC::kvoEntEditDlgC(unsigned a, unsigned flags)
    : kvoEntEditOwner(kvoIdDialog, EditObjTitle.c_str(), kvoRect(0, 0, 231, 300), flags, a,
                      kSection) {
    AddControl(new kvoTextControl(this, kCountLine, 0, "Entity count info goes here",
                                  kvoRect(4, 4, 227, 17)));
    m_tabs = new kvoTabPgMgrControl(this, kTabs, 0, kvoRect(4, 24, 227, 266), 0);
    AddControl(m_tabs);
    AddControl(new kvoPushBtnControl(this, kvoIdApply, kvoFlagModal,
                                     ENTEDIT_Text(kStr2159_Apply).c_str(),
                                     kvoRect(29, 272, 104, 295)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, ENTEDIT_Text(kStr2221_Done).c_str(),
                                     kvoRect(127, 272, 201, 295)));
    // The page order is the tab order and the order the pages apply in.
    for (EntEditPageMaker make : ENTEDIT_PageMakers())
        if (kvoEntEditCtlPage* page = make(this)) m_pages.push_back(page);
    SetMenuItem(kWindowMenu, kEditObjectSlot);
}

kvoEntEditDlgC::~kvoEntEditDlgC() {
    // The tab set holds the pages but does not own them; it lets go of them while their
    // controls still exist.
    if (m_tabs) m_tabs->Reset();
    // The test compares and then decrements, so three pages are deleted as 2, 1, 0, the reverse of
    // their making, and an empty list skips the loop.
    for (auto i = m_pages.size(); i-- > 0;)
        delete m_pages[i];
    m_pages.clear();
}

// The palette takes ownership despite the const parameter: its destructor deletes the page, which
// must therefore come from new. The page can become a tab only at the next Update.
short kvoEntEditDlgC::AddEditPage(const kvoEntEditCtlPage* page) {
    if (!page) return 0;
    m_pages.push_back(const_cast<kvoEntEditCtlPage*>(page));
    return 1;
}

// Asks the tab set about each page, so there is no second list to keep in step with Reset and
// AddTab. Pointers are compared because an id alone would also match another page that has the
// same one.
std::vector<kvoEntEditCtlPage*> kvoEntEditDlgC::TabPages() const {
    std::vector<kvoEntEditCtlPage*> out;
    if (!m_tabs) return out;
    for (kvoEntEditCtlPage* p : m_pages)
        if (m_tabs->PageMgr().FindPage(p->GetId()) == p) out.push_back(p);
    return out;
}

EntData* kvoEntEditDlgC::GetFeatureParent(SelectClass* sel, long index) {
    EntData* e = ENTEDIT_SelectionItem(sel, index);
    if (!e) return nullptr;
    const SelectInfoStruct& item = sel->records[index];
    // A face picked on a solid stands for the feature that made the face.
    if (e->m_flags.type == ENT_SOLID && item.kind == 6 && item.pickIds && item.pickCount > 0) {
        SolidClass* feature = nullptr;
        // Only the first pick id is looked up. When it leads to no feature, control falls through
        // to the tests below, and the solid itself can still be the answer.
        if (SOLIDU_GetFeatureParent(static_cast<SolidClass*>(e), item.pickIds[0], &feature, 1, 0))
            return feature;
    }
    // A drawing view's curve stands for the model feature whose edge it shows.
    if (e->m_flags.ownerViewId != 0) return AUXVIEW_FindParentFeature(e);
    return e;
}

// A hidden or closing palette is left as it is, so its pages can be out of date until the show
// notice has it filled again.
void kvoEntEditDlgC::Update(SelectClass* sel) {
    if (!IsManaged() || m_closing) return;
    if (!sel) {
        for (kvoEntEditCtlPage* p : TabPages())
            p->LayerUpdate();
        return;
    }
    // The pages' controls are hidden, moved and shown by the dozen: the palette is painted
    // once, when the rebuild is done.
    SysPaintBatch paintOnce;
    char subName[65] = {}, typeName[65] = {};
    // The tab set is emptied first, so no page is a tab while it is reset and refilled; the tabs
    // go up again only after the whole selection has been offered.
    m_tabs->Reset();
    for (kvoEntEditCtlPage* p : m_pages)
        p->Reset();
    long n = 0;
    int32_t lastType = -1;
    unsigned char lastSubtype = 0;
    // A page that refused once takes nothing more: only those still accepting are offered
    // the rest of the selection.
    std::vector<kvoEntEditCtlPage*> open = m_pages;
    for (long j = 0; !open.empty() && j < sel->count; ++j) {
        EntData* e = ENTEDIT_SelectionItem(sel, j);
        // Being in the array is not enough: the entity's own flags decide, so an entry deselected
        // or deleted since is passed over.
        if (!e || !e->m_flags.selected || e->m_flags.deleted) continue;
        EntData* parent = GetFeatureParent(sel, j);
        bool taken = false;
        bool refused = false;
        for (kvoEntEditCtlPage* p : open) {
            // There is no early exit when a page takes the entity, because several pages may hold
            // the same one; it still counts once. QryAccepts is asked after AddEntity, as this
            // very entity may be what makes the page refuse.
            if (p->AddEntity(sel, j)) taken = true;
            if (!p->QryAccepts()) refused = true;
        }
        // Erased after the inner loop, since erasing inside it would invalidate its iterators.
        // Only the local list shrinks; m_pages keeps every page.
        if (refused)
            open.erase(std::remove_if(open.begin(), open.end(),
                                      [](kvoEntEditCtlPage* p) { return !p->QryAccepts(); }),
                       open.end());
        // An entity that no page took is left out of the count line.
        if (!parent || !taken) continue;
        // The names of one kind are the same: they are asked once per run of one kind.
        const bool sameKind =
            n > 0 && parent->m_flags.type == lastType && parent->m_flags.subtype == lastSubtype;
        lastType = parent->m_flags.type;
        lastSubtype = parent->m_flags.subtype;
        // The increment comes first, so the entity is counted even when its names are not fetched.
        // Kinds A, A, B ask for names at the first and the third entity and count 3. Once both
        // common names are gone, no later entity can bring them back and the lookup is skipped.
        if (++n > 1 && (sameKind || (!subName[0] && !typeName[0]))) continue;
        char sub[81] = {};
        parent->GetSubName(sub, sizeof sub, 0);
        const std::string type = ENTEDIT_TypeName(parent);
        if (n == 1) {
            STR_NZCopy(subName, sub, sizeof subName);
            STR_NZCopy(typeName, type.c_str(), sizeof typeName);
        } else {
            // The kept names have room for 64 characters and a terminator, so no more than 64 are
            // compared; otherwise a longer name would differ from its own shortened copy.
            if (subName[0] && std::strncmp(subName, sub, 64) != 0) subName[0] = 0;
            if (typeName[0] && std::strncmp(typeName, type.c_str(), 64) != 0) typeName[0] = 0;
        }
    }
    // Loaded before the tabs go up, so that choosing the current tab shows its rows once.
    for (kvoEntEditCtlPage* p : m_pages)
        if (p->QryShowIt()) p->Manage();
    for (kvoEntEditCtlPage* p : m_pages)
        if (p->QryShowIt()) m_tabs->AddTab(p, 0);
    const std::vector<kvoEntEditCtlPage*> tabs = TabPages();
    bool found = false;
    for (kvoEntEditCtlPage* p : tabs) {
        char cap[64] = {};
        p->GetTagLine(cap, sizeof cap);
        // Matched by caption and not by page id: pages for different kinds of entity can share a
        // caption, so the user stays on the like-named tab when the selection changes kind.
        if (m_caption[0] && std::strcmp(cap, m_caption) == 0) {
            m_tabs->SetCurTab(p->GetId());
            found = true;
            break;
        }
    }
    if (!found) {
        // The first tab's caption is remembered; with no tab at all, none is.
        m_caption[0] = 0;
        if (!tabs.empty()) {
            m_tabs->SetCurTab(tabs.front()->GetId());
            tabs.front()->GetTagLine(m_caption, sizeof m_caption);
        }
    }
    // Exactly one entity takes string 2333; any other count, zero included, takes 2334.
    const std::string noun = ENTEDIT_Text(n == 1 ? 2333 : 2334);
    // A subtype name common to all counted entities is preferred to a common type name; with
    // neither, the line is just the count and the noun.
    char line[256];
    if (subName[0])
        std::snprintf(line, sizeof line, "%ld %s %s", n, subName, noun.c_str());
    else if (typeName[0])
        std::snprintf(line, sizeof line, "%ld %s %s", n, typeName, noun.c_str());
    else
        std::snprintf(line, sizeof line, "%ld %s", n, noun.c_str());
    SetControlText(kCountLine, line);
    m_count = n;
    // A first answer from the count alone. _DoTabSelChange then replaces it with the current
    // page's own answer, and when no tab matches the caption this one stands.
    EnableControl(kvoIdApply, n > 0);
    _DoTabSelChange();
}

// Finds the current page through m_caption, so the caption has to be up to date before the call.
// With no match the button keeps its state.
void kvoEntEditDlgC::_DoTabSelChange() {
    kvoEntEditCtlPage* found = nullptr;
    for (kvoEntEditCtlPage* p : TabPages()) {
        char cap[64] = {};
        p->GetTagLine(cap, sizeof cap);
        if (std::strcmp(cap, m_caption) == 0) found = p;
    }
    if (found) EnableControl(kvoIdApply, found->ApplyIsAllowed());
}

void kvoEntEditDlgC::ForceApply() {
    static bool bTransaction = false;
    // A call that arrives while another is running is dropped, not queued. The flag is cleared
    // only at the end, so an early return added in between would block Apply from then on.
    if (bTransaction) return;
    bTransaction = true;
    // Regeneration and its message box run events: Apply stays off until this one is done.
    DisableControl(kvoIdApply);
    // Without an undo list the values are still written, but the failure branch below then has
    // nothing to take back.
    const bool opened = undo && undo->InitList(ENTEDIT_Text(kStr2335_EditObject).c_str(), 1);
    // TabPages returns a copy, so the loop does not depend on the tab set staying unchanged while
    // pages apply.
    for (kvoEntEditCtlPage* p : TabPages())
        if (p->ApplyIsAllowed()) p->ApplyChanges();
    // Regenerated inside the command, so that undoing it takes back the dependants too.
    const bool regenerated = LINKUIO_RegenAll(1) != 0;
    // The explorer is refreshed once below; closing the command must not rebuild its tree.
    const short treeWas = gDETreeUpdateEnabled;
    gDETreeUpdateEnabled = 0;
    // Nonzero only when a list was opened and closing it kept a command. The failure branch relies
    // on this: undoing without it would take back some earlier command of the user.
    const short kept = opened ? undo->CloseList() : 0;
    // The saved value is put back, not a fixed 1, as tree updates may already have been off.
    gDETreeUpdateEnabled = treeWas;
    if (!regenerated) {
        const std::string text = ENTEDIT_Text(kStr1627_ObjectsDependingOnThis);
        ShowMsgBox(1, text.c_str(), EditObjTitle.c_str());
        if (kept) {
            UNDO_UndoCmd(1);
            if (undo) undo->SetUndoMenu(0);
        }
    }
    if (globals) WINDOW_DrawAllWindows(kDrawNormal);
    FEAT_SetFromSelections(0);
    // Comes after the possible undo, so the pages reload what the entities now hold and not what
    // was typed. It also refreshes m_count, which is read below.
    ENTEDIT_Update(0);
    if (globals) EVT_SetCursor(1, 0, globals->m_curWindow);
    bTransaction = false;
    // Apply comes back as the rebuilt tabs allow it: not with nothing to apply.
    EnableControl(kvoIdApply, m_count > 0);
    _DoTabSelChange();
}

// The first page that knows the control names it: control 3 of page 12 becomes "LINE c3". A null
// control, or one that belongs to no page, is left to the base class.
const char* kvoEntEditDlgC::QueryCtrlIniSection(kvoControl* c, unsigned& counter, char* buffer,
                                                long size) const {
    if (!c) return kvoDialog::QueryCtrlIniSection(c, counter, buffer, size);
    for (kvoEntEditCtlPage* p : m_pages) {
        const short at = p->FindControl(c);
        if (!at) continue;
        char work[128];
        if (const char* name = ENTEDIT_PageIniName(p->GetId())) {
            std::snprintf(work, sizeof work, "%s c%d", name, at);
        } else {
            char cap[64] = {};
            p->GetTagLine(cap, sizeof cap);
            std::snprintf(work, sizeof work, "%s%u c%d", cap, p->GetId(), at);
        }
        if (buffer && size > 0) {
            STR_NZCopy(buffer, work, static_cast<unsigned>(size));
            return buffer;
        }
        // Without a caller's buffer the name lives in one static array that the next such call
        // overwrites, so it has to be used or copied before then.
        static char kept[128];
        STR_NZCopy(kept, work, sizeof kept);
        return kept;
    }
    return kvoDialog::QueryCtrlIniSection(c, counter, buffer, size);
}

// Ids other than the palette's own four go to the active page alone. A page control that reused
// one of those four would never get its events.
short kvoEntEditDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kvoIdApply:
        return evtSYS_OID_APPLY(event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(event);
    case kPaletteEvents:
        return evtDLG_EntEdit(event);
    case kTabs:
        return evtTAB_EditPages(event);
    default:
        if (m_tabs) {
            if (kvoCtlPage* p = m_tabs->PageMgr().ActivePage()) return p->DispatchEvent(id, event);
        }
        return 0;
    }
}

short kvoEntEditDlgC::evtSYS_OID_APPLY(kvoEvent& event) {
    if (event.m_reason != kEvPushClick) return 0;
    ForceApply();
    event.SetHandled();
    return 1;
}

// Only hides the palette: changes already applied stay, and the object with its pages and
// remembered caption is kept for the next show.
short kvoEntEditDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    if (event.m_reason != kEvPushClick) return 0;
    Unmanage();
    event.SetHandled();
    CheckWindowItem(0);
    return 1;
}

short kvoEntEditDlgC::evtDLG_EntEdit(kvoEvent& event) {
    if (event.m_reason == 257) {
        // Shown by Manage: fill it, and leave the keyboard focus where it was.
        m_closing = false;
        ENTEDIT_Update(0);
        if (auto* d = dynamic_cast<kvoEventDlg*>(&event)) d->m_focusSet = 1;
        return 1;
    }
    if (event.m_reason == 259) {
        // While this is set, Update returns at once, so nothing refills the tabs during the
        // closing. It is cleared again below, or the palette could not be updated later.
        m_closing = true;
        if (m_tabs) m_tabs->Reset();
        Unmanage();
        m_closing = false;
        event.SetHandled();
        CheckWindowItem(0);
        return 1;
    }
    return 0;
}

short kvoEntEditDlgC::evtTAB_EditPages(kvoEvent& event) {
    if (event.m_reason == 769 && m_tabs) {
        // The tab set handles the change first, so that ActivePage is the newly chosen page. Its
        // caption is stored before _DoTabSelChange, which looks the page up by it.
        m_tabs->evtTabPageMgr(kTabs, event);
        if (kvoCtlPage* p = m_tabs->PageMgr().ActivePage())
            p->GetTagLine(m_caption, sizeof m_caption);
        _DoTabSelChange();
        return 1;
    }
    return m_tabs ? m_tabs->evtTabPageMgr(kTabs, event) : 0;
}

// The answer is the palette's state after the command, not success or failure, so -1 is the normal
// result of hiding it. An unknown command leaves the palette alone and just reports.
short ENTEDIT_EditEntity(short cmd) {
    static long _DisableNestCnt = 0;
    LoadCaptions();
    switch (cmd) {
    case 1:
        // Built at the first show and kept while hidden; later shows reuse the same pages until
        // command 0 deletes it.
        if (!pTheEntEditDlg) {
            // The pages list folders while they are built: the listings are read once.
            const bool cached = FILE_CacheFolders(true);
            pTheEntEditDlg = new kvoEntEditDlgC(0, 0);
            // Puts back the setting the first call returned, so a caller that already had caching
            // on keeps it.
            FILE_CacheFolders(cached);
            pTheEntEditDlg->RestorePosition(0x10000000, 0);
        }
        // Showing it rebuilds it from the selection (the show notice).
        pTheEntEditDlg->Manage();
        break;
    case -2:
        if (Shown())
            pTheEntEditDlg->Unmanage();
        else
            return ENTEDIT_EditEntity(1);
        break;
    case -1:
        if (pTheEntEditDlg) pTheEntEditDlg->Unmanage();
        break;
    case 0:
        if (pTheEntEditDlg) {
            // Saved while the object still exists. The pointer is cleared after the delete because
            // Shown and the other functions here test it.
            pTheEntEditDlg->SavePosition();
            delete pTheEntEditDlg;
            pTheEntEditDlg = nullptr;
        }
        break;
    case 99: {
        IniFile ini(DialogsIni(), false);
        // A missing key counts as false, so the palette stays closed at start-up until command 100
        // has stored that it was open.
        if (ini.GetBool(kSection, "DisplayAtStartup", false)) {
            NewOption = 1;
            return ENTEDIT_EditEntity(1);
        }
        break;
    }
    case 100: {
        {
            // Written back before the position goes into the same file.
            IniFile ini(DialogsIni(), true);
            ini.PutBool(kSection, "DisplayAtStartup", Shown());
        }
        if (pTheEntEditDlg) pTheEntEditDlg->SavePosition();
        break;
    }
    case -5:
        if (pTheEntEditDlg) {
            // Disables nest: after two of them the first enable only lowers the count from 2 to 1,
            // and the second, reaching 0, enables the window.
            ++_DisableNestCnt;
            if (pTheEntEditDlg->GetSysObj()) SYS_Enable(pTheEntEditDlg->GetSysObj(), 0);
        }
        break;
    case -4:
        if (pTheEntEditDlg) {
            // An enable without a matching disable beeps but still enables, and the count stays at
            // 0 instead of going negative.
            if (_DisableNestCnt == 0) {
                SYS_Beep(1);
                SYS_Enable(pTheEntEditDlg->GetSysObj(), 1);
            } else if (_DisableNestCnt > 0 && --_DisableNestCnt == 0) {
                SYS_Enable(pTheEntEditDlg->GetSysObj(), 1);
            }
        }
        break;
    default:
        break;
    }
    const short result = Shown() ? 1 : -1;
    CheckWindowItem(result == 1);
    return result;
}

void ENTEDIT_Update(short layersOnly) {
    if (!Shown()) return;
    if (gSelect && gSelect->count == 0) ENTSel_UpdateArrayFromFlags();
    if (!globals || globals->m_curWindow < 0) return;
    // Remembered and set again after the update, so a change of current window made while the
    // pages fill does not last.
    const short current = globals->m_curWindow;
    pTheEntEditDlg->Update(layersOnly ? nullptr : gSelect);
    WINDOW_SetCurrentWindow(current, 0);
}

void ENTEDIT_OnScreen(short show) {
    if (!pTheEntEditDlg) return;
    // Done for hiding as well as for showing, so a palette hidden here is not left collapsed.
    pTheEntEditDlg->SetCollapseModes(0, 0);
    if (pTheEntEditDlg->IsCollapsed()) pTheEntEditDlg->UnCollapse();
    if (show)
        pTheEntEditDlg->ForceOnScreen();
    else
        pTheEntEditDlg->Unmanage();
}

void DLG_ResetPosition() {
    if (pTheEntEditDlg) pTheEntEditDlg->RestorePosition(0x10000000, 0);
}
