// Speech without a voice: the setting's report goes to the log instead of being spoken.
#include "platform/system/sys_speech.h"

#include "foundation/applog/msglog.h"

void SYS_EnableSpeech(short) {
    // No recognizer is ever made, so every switch of the setting gives the same report.
    MSGLOG_AddInfoMsg("Could not initialize Speech recognition! ", nullptr, -1);
}
