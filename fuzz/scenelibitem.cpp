// Feeds random text as a background, foreground, environment-map and decal library file: each
// kind reads it and applies it to a drawing's render settings, answering the question about the
// environment's background by the first byte.
#include "model/entities/entlist.h"
#include "model/render/modelrenderprops.h"
#include "model/render/renderutils.h"
#include "model/render/scenelibs.h"
#include "platform/system/sys_alert.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char in[] = "/tmp/qm-fuzz-scenelibitem-XXXXXX";
    const int fd = mkstemp(in);
    if (fd < 0) return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        unlink(in);
        return 0;
    }
    close(fd);
    const short yes = size > 0 && (data[0] & 1) ? 1 : 0;
    DLG_MessageBoxResponderSlot() = [yes](const char*, const char*, short) { return yes; };
    {
        EntListClass list;
        EntListClass* saved = thelist;
        thelist = &list;
        kvoBackgroundSpec background(in);
        background.Apply(nullptr);
        kvoForegroundSpec foreground(in);
        foreground.Apply(nullptr);
        kvoEnvMapSpec envMap(in);
        envMap.Apply(nullptr);
        kvoDecalSpec decal(in);
        decal.Apply(nullptr);
        // The settings made are whole enough to copy.
        if (kvoModelRenderProps* model = _FindModelRenProps(0)) kvoModelRenderProps copy(*model);
        list.FreeList(1);
        thelist = saved;
    }
    DLG_MessageBoxResponderSlot() = nullptr;
    unlink(in);
    return 0;
}
