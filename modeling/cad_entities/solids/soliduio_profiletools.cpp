// Prompts, scripted-input checks and new-solid bookkeeping shared by the profile solid tools.
#include "modeling/cad_entities/solids/soliduio_profiletools.h"

#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidcrvuio.h"
#include "modeling/cad_entities/solids/solidprofiletools.h"
#include "modeling/macfiles/sys_eventsource.h"
#include "modeling/ui/prompt.h"
#include "modeling/undo/undo.h"

namespace proftool {

// Without an event source this is false, so only a source that has run out counts as dry.
bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

void Prompt(short id) {
    PROMPT_Message(1, 0, SS_Text(static_cast<unsigned>(id)).c_str());
}

// Success needs both a positive result and a body. Otherwise the solid is unlinked from its
// parents and marked deleted, so the caller must not go on using it.
short RegenNew(SolidClass* s) {
    if (!s) return 0;
    if (s->Regen() > 0 && s->data.Body) return 1;
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetDeleted(2);
    return 0;
}

// The record is a removal because undoing an addition takes the entity out again.
void RecordAdded(EntData* e) {
    if (undo && e) e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}

// Each Open needs its Close, with the records made in between; without an undo manager both do
// nothing.
void Open(short name, short redo) {
    if (undo) undo->InitList(SS_Text(static_cast<unsigned>(name)).c_str(), redo);
}

void Close() {
    if (undo) undo->CloseList();
}

} // namespace proftool

// Binds tool numbers to their handlers; registering again sets the same pairs.
void SOLIDU_RegisterSweepTools() {
    SOLIDU_SetProfileTool(8, &SolidLatheUIO);
    SOLIDU_SetProfileTool(10, &SolidExtrudePathUIO);
    SOLIDU_SetProfileTool(11, &SolidPipeUIO);
    SOLIDU_SetProfileTool(41, &SOLIDThickenUIO);
    SOLIDU_SetProfileTool(SOLIDU_THIN_TOOL, &SolidThinUIO);
}
