// Prompts, scripted-input checks and new-solid bookkeeping shared by the profile solid tools.
#include "tools/solids/soliduio_profiletools.h"

#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofiletools.h"

namespace proftool {

// With no event source at all this answers false; only an installed source that has run out counts
// as dry.
bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

void Prompt(short id) {
    PROMPT_Message(1, 0, SS_Text(static_cast<unsigned>(id)).c_str());
}

short RegenNew(SolidClass* s) {
    if (!s) return 0;
    // A positive result from Regen is not enough: without a body the solid still counts as failed.
    if (s->Regen() > 0 && s->data.Body) return 1;
    LINK_RemoveLinks(s, 0, 0);
    // The solid is only marked here, not freed by this function, so a caller that gets 0 must drop
    // it as a result.
    s->m_flags.SetDeleted(2);
    return 0;
}

void RecordAdded(EntData* e) {
    // The recorded action is the one that undoing performs: an entity that was added is removed
    // again.
    if (undo && e) e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}

void Open(short name, short redo) {
    if (undo) undo->InitList(SS_Text(static_cast<unsigned>(name)).c_str(), redo);
}

void Close() {
    if (undo) undo->CloseList();
}

} // namespace proftool

void SOLIDU_RegisterSweepTools() {
    SOLIDU_SetProfileTool(8, &SolidLatheUIO);
    SOLIDU_SetProfileTool(10, &SolidExtrudePathUIO);
    SOLIDU_SetProfileTool(11, &SolidPipeUIO);
    SOLIDU_SetProfileTool(41, &SOLIDThickenUIO);
    SOLIDU_SetProfileTool(SOLIDU_THIN_TOOL, &SolidThinUIO);
}
