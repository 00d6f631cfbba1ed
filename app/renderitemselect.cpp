/*
 * Connects the render material dialogs to the drawing's entity selection through a set of
 * callbacks. The installer must run before the dialogs can use them; they can then count and read
 * selected items, prompt for faces and return to the arrow tool. Picks accumulate in the
 * EntSelection passed in, which the counting and reading callbacks consult afterwards.
 */
#include "app/renderitemselect.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "model/render/facematerial.h"
#include "model/render/renumaterialdlg.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_eventsource.h"
#include "tools/ui/toolsmenu.h"

namespace {

constexpr unsigned kClickFaces = 5840;

long Count(EntSelection* s) {
    return s ? s->count : 0;
}

// Face ids are appended without clearing the list, so a caller can gather several items in one
// vector. Ids of 0 or below are dropped: 0, 4, 7 adds 4 and 7.
EntData* Item(EntSelection* s, long i, std::vector<int32_t>* faceIds) {
    if (!s || !s->records || i < 0 || i >= s->count) return nullptr;
    const SelectInfoStruct& r = s->records[i];
    if (faceIds && r.pickIds)
        for (int32_t k = 0; k < r.pickCount; ++k)
            if (r.pickIds[k] > 0) faceIds->push_back(r.pickIds[k]);
    return r.entity;
}

bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

void PickFaces(EntSelection* s) {
    if (!s) return;
    if (tools_popup) tools_popup->SetCurOption(0, 0);
    if (Prompt) Prompt->Remove();
    PROMPT_Message(1, 0, SS_Text(kClickFaces).c_str());
    // A copy is changed, so the selection's own filter keeps its settings for later picks.
    SelectStruct request = s->filter;
    ENTSEL_SetMask(request.typeMask, 4, 3);
    request.pickFlags = 4;
    request.countWanted = 0;
    request.maxCount = 1000;
    // One pick after another until one finds a face; a scripted run that has no more events
    // ends like a person choosing another tool.
    while (s->count == 0 && !NewOption && !Dry())
        s->GetSelect(request, 0, false);
}

void Finish() {
    if (Prompt) Prompt->Remove();
    MENU_SetArrowTool();
}

} // namespace

void RENDERSPEC_InstallSelectionHooks() {
    RenderSelectionHooks hooks;
    hooks.count = Count;
    hooks.item = Item;
    hooks.pickFaces = PickFaces;
    hooks.finish = Finish;
    RENU_SetSelectionHooks(hooks);
    RENU_MaterialDialogs().markChanged = [] { WINDOW_SetFileChanged(1); };
}
