#pragma once
// What the trim, split and stitch tools share: their texts, their prompt, and whether a test's
// event script has run dry (the tool then returns to the dispatcher, which starts it again).

#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "platform/system/sys_eventsource.h"

#include <string>

namespace trimuio {

inline std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}
inline void Prompt1(short id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}
inline bool Dry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

} // namespace trimuio
