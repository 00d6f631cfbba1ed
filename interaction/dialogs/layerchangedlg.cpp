// The Change Layer dialog.

#include "interaction/dialogs/layerchangedlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/desexplorer.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/treec.h"
#include "model/entities/layers.h"
#include "platform/system/sys_toolkit.h"

#include <string>

namespace {

// Lets the user pick one layer and hands its id back through the caller's pointer. The constructor
// makes the controls, but the list stays empty until the dialog's event 257 reaches
// evtDLG_ChangeLayer, which fills it from the display root and type filter of the Layers page.
// Each item carries its layer id as user data, and choosing and reading go by that id, not by the
// indented text. OK stores the id and ends the dialog; Cancel ends it without storing.
constexpr unsigned short kNoLayer = 0xFFFF;
// What a list item holds, indent included.
constexpr size_t kItemText = 255;

} // namespace

kvoChangeLayerDlgC::kvoChangeLayerDlgC(const char* title, unsigned short* layerId, unsigned flags)
    : kvoDialog(kvoIdDialog, title ? title : "<null>", kvoRect(300, 131, 550, 207), flags, 0,
                "Change Layer"),
      m_out(layerId) {
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoGroupControl(this, 0xFFFFFFFFu, 2, "", kvoRect(7, 6, 175, 70)));
    // Flag 4: the items keep their layer ids.
    AddControl(new kvoDropDownControl(this, kList, 0x30000004u, kvoRect(13, 12, 167, 235)));
    AddControl(new kvoPushBtnControl(this, kNewLayer, 0, SS_Text(kStr2157_NewLayer).c_str(),
                                     kvoRect(32, 42, 148, 62)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(185, 11, 240, 34)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(185, 42, 240, 64)));
}

kvoChangeLayerDlgC::~kvoChangeLayerDlgC() {
    // Pairs with RestorePosition in the constructor and runs however the dialog was ended.
    SavePosition();
}

kvoDropDownControl* kvoChangeLayerDlgC::List() const {
    return dynamic_cast<kvoDropDownControl*>(FindCtl(kList));
}

void kvoChangeLayerDlgC::LoadSubLayers(kvoDropDownControl* list, short depth, unsigned short parent,
                                       unsigned filter) {
    LayerClass* layers = layerlist;
    if (!list || !layers) return;
    const auto mask = static_cast<unsigned char>(filter);
    // Walks the layers directly below parent until the id 0xFFFF marks the end. Each layer is
    // added before the recursion goes into it, which puts it right above its own children.
    for (unsigned short id = layers->FindFirst(mask, 0, parent); id != kNoLayer;
         id = layers->FindNext(id, mask, 0, parent)) {
        char name[256] = {};
        layers->GetName(id, name, sizeof name);
        // A layer at depth 2 gets six blanks, which leaves 249 characters of its name within the
        // limit of 255.
        std::string text(size_t(depth) * 3, ' ');
        text += name;
        if (text.size() > kItemText) text.resize(kItemText);
        list->AddItem(text.c_str(), id);
        LoadSubLayers(list, short(depth + 1), id, filter);
    }
}

short kvoChangeLayerDlgC::evtDLG_ChangeLayer() {
    kvoDropDownControl* list = List();
    if (!m_out || !list) {
        Terminate(0);
        return 1;
    }
    kvoDELayerMgrCtlPgC* page = DEDLG_GetCtlPageLayer(0);
    // Without the Layers page there is no root or filter to load from; the dialog stays open with
    // an empty list, and OK then finds no layer to return.
    if (!page) return 1;
    LoadSubLayers(list, 0, page->GetDisplayRoot(), page->GetDisplayTypeFilter());
    // The layer the caller starts from (the work layer for Isolate Layer, the default layer for
    // Change Layer), else the dimension layer, else the first.
    unsigned index = 0;
    if (!list->SetCurItemByUserData(*m_out, index) &&
        (!layerlist || !list->SetCurItemByUserData(layerlist->GetDimLayer(), index)))
        list->SetCurItem(0u);
    return 1;
}

short kvoChangeLayerDlgC::evtBTN_NewLayer() {
    kvoDropDownControl* list = List();
    kvoDELayerMgrCtlPgC* page = DEDLG_GetCtlPageLayer(0);
    if (!list || !page || !layerlist) return 1;
    kvoTreeControl* tree = page->GetTreeLayers();
    unsigned short id = kNoLayer;
    // The id starts as kNoLayer, so a call that succeeds without giving an id is caught as well.
    // The layer is made at once and not on OK: the Cancel branch only ends the dialog and does not
    // remove it.
    if (!_NewUserLayer(tree, page->GetDisplayRoot(), nullptr, 1, &id) || id == kNoLayer) return 1;
    tree->InvalidateRect(1);
    tree->UpdateScrollBars(1);
    char name[256] = {};
    layerlist->GetName(id, name, sizeof name);
    // Added without blanks, as an entry of depth 0 would be, then selected by its id so that OK
    // can return it directly.
    list->AddItem(name, id);
    unsigned index = 0;
    list->SetCurItemByUserData(id, index);
    return 1;
}

short kvoChangeLayerDlgC::evtSYS_OID_OK() {
    kvoDropDownControl* list = List();
    unsigned value = 0, index = 0;
    // Without a chosen layer the dialog stays.
    if (!list || !m_out || !list->GetCurItemUserData(value, index)) return 1;
    *m_out = static_cast<unsigned short>(value);
    // Reached only after the id has been written, so a caller that sees success can rely on its
    // variable.
    Terminate(1);
    return 1;
}

short kvoChangeLayerDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    short done = 0;
    if (id == kvoIdDialog && reason == 257)
        done = evtDLG_ChangeLayer();
    else if (id == kNewLayer && reason == kEvPushClick)
        done = evtBTN_NewLayer();
    else if (id == kvoIdOK && reason == kEvPushClick)
        done = evtSYS_OID_OK();
    else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
        done = 1;
    }
    // Events that no branch has taken go to the base dialog. The three handlers return 1 even when
    // they could do nothing, so their events count as handled and are not passed on.
    if (!done) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

short DLG_RunLayerChange(const char* title, unsigned short* layerId) {
    if (!layerId) return 0;
    kvoChangeLayerDlgC d(title, layerId, kvoFlagModal);
    return d.Manage() ? 1 : 0;
}
