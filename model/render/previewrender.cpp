// A preview's render: stoppable with Escape and bounded in time, so that a renderer that never
// ends cannot hold the dialog showing the preview.
#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/prompt.h"
#include "model/filemgr/initable.h"
#include "model/render/itempreview.h"
#include "model/render/renderimage.h"
#include "model/render/renderworld.h"
#include "platform/system/sys_mouse.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Escape stops a preview; the other keys stay for the dialog the preview is shown in.
bool EscapeWaits(void*) {
    return SYS_TakeEscapeKey() != 0;
}

} // namespace

double ITEMPREVIEW_TimeLimit() {
    IniFile ini(FILE_BuildIniFile(2, 7), false);
    const double limit = ini.GetDFLOAT("PhotoRealRenderSettings", "PreviewTimeLimit", 30);
    return std::isfinite(limit) && limit > 0 ? limit : 30;
}

int ITEMPREVIEW_RenderWorld(kvoRenderWorld& world, kvoRenderImage& image, const std::string& what,
                            std::string* error) {
    world._TimeLimit = ITEMPREVIEW_TimeLimit();
    std::string message;
    const int status =
        world.RenderToImage(image, kvoRenderCallbacks{nullptr, &EscapeWaits, nullptr}, &message);
    if (status == 3) {
        const std::string of = what.empty() ? "" : " of \"" + what + "\"";
        char text[512];
        std::snprintf(text, sizeof text,
                      "The preview%s took longer than %g seconds and was stopped.", of.c_str(),
                      world._TimeLimit);
        MSGLOG_AddWarningMsg(text, "modeling/photorender/previewrender", __LINE__);
        PROMPT_Message(2, 0, text);
        message = text;
    }
    if (error) *error = message;
    return status;
}
