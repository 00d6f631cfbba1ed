#include "model/entities/entlistclipboard.h"

#include "foundation/base/toolwait.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/drafting/auxview.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "model/system/sys_scrap.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_pending.h"
#include "platform/ui/menubar.h"

#include <unordered_set>
#include <vector>

namespace {

constexpr unsigned kPasteName = kStr902_Paste;
constexpr unsigned kCopyAreaPrompt = kStr906_DragRectangleAroundArea;
constexpr unsigned kPastePointPrompt = kStr907_ClickWhereToPaste;
constexpr short kEditMenu = 130;
constexpr short kPasteItem = 7;

// A pasted group's copy brought copies of its members into the drawing: they go and come back
// with it.
void RecordPasted(EntData* e, int depth = 0) {
    if (e->m_flags.type == ENT_GROUP && depth < 64) {
        kvoList members;
        LINK_GetLinks(members, e, LINK_DIR_PARENT, LINK_GROUP);
        for (long i = 0; i < members.Qty(); ++i)
            RecordPasted(static_cast<EntData*>(members.Data(i)), depth + 1);
    }
    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}

void EnablePaste() {
    if (menuBar) menuBar->EnableItem(kEditMenu, kPasteItem, 1);
}

bool Copyable(const EntData* e) {
    return e && e->CheckFlags() && e->m_flags.selected;
}

// Copies made while thelist points at the clipboard put what they make for themselves (the
// members of a group) into the clipboard too.
class ListScope {
public:
    explicit ListScope(EntListClass* list) : m_saved(thelist) { thelist = list; }
    ~ListScope() { thelist = m_saved; }
    ListScope(ListScope const&) = delete;
    ListScope& operator=(ListScope const&) = delete;

private:
    EntListClass* m_saved;
};

void CopyArea() {
    PROMPT_Message(1, 0, ENTU_StringText(kCopyAreaPrompt).c_str());
    short left = 0, top = 0, right = 0, bottom = 0;
    if (!TOOLWAIT_GetArea(&left, &top, &right, &bottom, 0, nullptr) || NewOption) return;
    SYS_PutPictScrap(left, top, right, bottom);
    if (globals && globals->m_clipboard) globals->m_clipboard->FreeList(1);
    EnablePaste();
}

void PastePicture() {
    EntData* picture = nullptr;
    if (!SYS_GetPictureFromClipboard(2, &picture, true) || !picture) return;
    if (undo && undo->InitList(ENTU_StringText(kPasteName).c_str(), 1)) {
        picture->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
    ENTSEL_Current()->SelectOne(picture, 1, 1, 1);
    NewOption = 1;
}

// The clipboard's copies belong to no drawing: a link between a copy and an entity of the drawing
// (a decal's to its body, a drawing view's to what it shows) would be followed into freed memory
// once that drawing closes, by the paste or by the clipboard's own freeing. Both records of every
// such pair go; links among the copies (a group's to its members) stay.
void KeepLinksInside(EntListClass* clipboard) {
    std::unordered_set<const EntData*> inside;
    for (EntListElement* el = clipboard->GetFirst(); el; el = el->Next())
        inside.insert(el->Data());
    for (EntListElement* el = clipboard->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        std::unordered_set<const EntData*> outside;
        std::vector<EntData*> partners;
        for (const SmartStruct* r = e->m_links; r; r = r->next)
            if (r->target && !inside.count(r->target) && outside.insert(r->target).second)
                partners.push_back(r->target);
        if (partners.empty()) continue;
        LINK_DropRecordsToAny(e, outside);
        for (EntData* p : partners)
            LINK_DropRecordsToAny(p, inside);
    }
}

// The centre of the model extents of the clipboard's entities.
Pt3D ClipboardCentre(EntListClass* clipboard) {
    ListScope scope(clipboard);
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_Extents(-1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    return Pt3D((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

} // namespace

void ENTLIST_Copy(short mode) {
    if (mode == 2) {
        CopyArea();
        return;
    }
    EntListClass* clipboard = globals ? globals->m_clipboard : nullptr;
    EntListClass* document = thelist;
    if (!clipboard || !document) return;
    bool any = false;
    for (EntListElement* el = document->GetFirst(); el && !any; el = el->Next())
        any = Copyable(el->Data());
    // With nothing to copy the clipboard keeps what it holds.
    if (any) {
        clipboard->FreeList(1);
        long made = 0;
        for (EntListElement* el = document->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Copyable(e)) continue;
            EntData* copy = nullptr;
            {
                ListScope scope(clipboard);
                copy = e->Copy(Matrix4());
            }
            if (!copy) continue;
            copy->m_sourceId = e->m_flags.entityId;
            if (clipboard->Insert(copy))
                ++made;
            else
                delete copy;
        }
        if (made > 0) {
            KeepLinksInside(clipboard);
            SYS_PutScrap();
            globals->m_pasteAtPoint = 1;
            globals->m_pasteX = globals->m_pasteY = -1;
        }
    }
    if (SYS_GetScrap(1, nullptr, true) || clipboard->GetFirst()) EnablePaste();
}

void ENTLIST_Paste(short mode) {
    EntListClass* clipboard = globals ? globals->m_clipboard : nullptr;
    if (!clipboard || !thelist) return;
    if (!clipboard->GetFirst()) {
        PastePicture();
        return;
    }

    Matrix4 placement;
    bool toPoint = false;
    Pt3D target;
    if (globals->m_pasteAtPoint && globals->m_pasteX != -1 && mode != 2 && curview) {
        double x = 0, y = 0, z = 0;
        curview->WinToMod(globals->m_pasteX, globals->m_pasteY, &x, &y, &z);
        target = Pt3D(x, y, z);
        if (cp) cp->ModToCon(Pt3D(x, y, z), &target);
        toPoint = true;
    } else if (mode == 2) {
        PROMPT_Message(1, 0, ENTU_StringText(kPastePointPrompt).c_str());
        long count = 1;
        Pt3D picked;
        short buttonDown = 0;
        if (!TOOLWAIT_GetModelPts(&count, &picked, 1, &buttonDown, 0, nullptr) || count < 1) return;
        target = picked;
        toPoint = true;
    }
    if (toPoint) {
        const Pt3D centre = ClipboardCentre(clipboard);
        placement.translate(target.x - centre.x, target.y - centre.y, target.z - centre.z);
    }

    ENTSEL_Current()->DeSelect(1);
    if (!undo || !undo->InitList(ENTU_StringText(kPasteName).c_str(), 1)) return;
    if (globals->m_activeAuxView) {
        AUXVIEW_DoPasteLink(globals->m_activeAuxView);
    } else {
        for (EntListElement* el = clipboard->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            EntData* copy = e ? e->Copy(placement) : nullptr;
            if (!copy) continue;
            if (!thelist->Insert(copy)) {
                delete copy;
                continue;
            }
            if (layerlist) copy->ChangeLayer(layerlist->GetWork(), nullptr);
            // Made again where it lands, as every other new entity is: its display comes from
            // its own data, not from the clipboard's, and it saves as it will after any undo.
            copy->Regen();
            copy->m_flags.redrawMark = 1;
            copy->m_flags.ownerViewId = 0;
            ENTSEL_Current()->SelectOne(copy, 0, 1, 0);
            RecordPasted(copy);
            NewOption = 1;
        }
    }
    undo->CloseList();
}
