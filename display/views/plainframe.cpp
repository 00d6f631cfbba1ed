#include "display/views/plainframe.h"

#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

bool VIEW_FrameNeeds3D(ViewClass const* view, short mode) {
    // The plain wireframes and the pictures are always painted in 2D.
    if (mode == 1 || mode == 12 || mode == 33 || mode == 34) return false;
    if (SYS_3DContextMade()) return true;
    // Of the others the status wireframe alone: the other modes shade, hide or take depth.
    // Smoothed lines, clip planes and transparency are GL's own.
    if (!view || mode != 16 || RenderOptions.antiAlias || RenderOptions.useClipPlanes ||
        RenderOptions.useTransparency)
        return true;
    // A big drawing's screen is kept in GL's vertex buffers, where a zoom or pan is a few draw
    // calls; only a small one is painted line by line. The walk stops there either way.
    constexpr long kMostPlainLines = 25000;
    long lines = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        const EntData* e = el->Data();
        if (!e || e->m_flags.deleted) continue;
        if (e->m_flags.type != ENT_LINE || ++lines > kMostPlainLines) return true;
    }
    return false;
}
