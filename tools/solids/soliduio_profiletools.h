#pragma once
// What the pipe, thicken, thin, lathe and sweep tools share: prompts, the end of a scripted
// input, and the one way a new solid is regenerated or given up.

class EntData;
class SolidClass;

namespace proftool {

// The injected event script ran dry (a test's user who gives no more input).
bool Dry();
void Prompt(short id);
// Regenerates a solid already inserted and linked; on failure its links are removed and it is
// left delete pending. 1 when it has a body.
short RegenNew(SolidClass* s);
// Records a solid (or any new entity) as added in the open undo command.
void RecordAdded(EntData* e);
// Opens an undo command named by the string id; redo allowed with redo 1.
void Open(short name, short redo);
void Close();

} // namespace proftool
