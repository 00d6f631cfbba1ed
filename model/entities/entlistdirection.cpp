/*
 * Turns the selected entities round as one undoable command, choosing by entity kind how that is
 * done. The old state goes to the undo list before an entity changes, and the entity is erased
 * before the change and redrawn after it. A light of subtype 6 passes the change on to the
 * entities linked to it, when it has such links. Regeneration of dependents comes last, once the
 * command is closed, and only when the preference asks for it.
 */
#include "foundation/base/entedithooks.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/curves/curve.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistrebuild.h"
#include "model/entities/entselect.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/stringtext.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <string>

namespace {

constexpr unsigned kNothingSelected = kStr696_SelectObjectsToMeasure;
constexpr unsigned kDirectionName = kStr900_ChangeDirection;
constexpr unsigned kLinkedLightText[4] = {5695, 5696, 5697, 5698};
constexpr unsigned kLinkedLightTitle = kStr3986_ChangeDirection;
constexpr unsigned char kSubLinkedLight = 6;

void RecordDirection(EntData* e) {
    e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    e->Undo(UNDO_FLAG, UNDO_FLG_DIRECTION);
}

void ReversePolygon(EntData* e) {
    // The points must be recorded before they are reversed, or undo would bring back the reversed
    // ones.
    e->Undo(UNDO_PTS, UNDO_FLG_NONE);
    e->ChangeDirection();
    LINK_SetRegenDue(0, e);
}

// A light of kind 6 with entities linked to it (link kind 127, its parents) turns those, after
// asking, and stays as it is; true when it had such entities.
bool ReverseLinkedToLight(EntData* light) {
    kvoList linked;
    if (LINK_GetLinks(linked, light, LINK_DIR_PARENT, LINK_AREA_LIGHT) == 0) return false;
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += ENTU_StringText(kLinkedLightText[i]) + (i < 3 ? "\r" : "");
    const std::string title = ENTU_StringText(kLinkedLightTitle);
    // Answering no still returns true: links were found, so the caller must not go on to turn the
    // light itself.
    if (DLG_MessageBox(text.c_str(), title.c_str(), 4) == 0) return true;
    for (long i = 0; i < linked.Qty(); ++i) {
        auto* e = static_cast<EntData*>(linked.Data(i));
        if (!e) continue;
        RecordDirection(e);
        if (e->m_flags.type == ENT_MESH)
            e->ChangeDirection();
        else if (auto* surface = e->m_flags.type == ENT_ASURF ? ASURF_Cast(e) : nullptr)
            ChangeSurfDirection(surface);
    }
    return true;
}

} // namespace

short ChangeSurfDirection(ASurfClass* surface) {
    if (!surface) return 0;
    surface->ChangeDirection();
    short found = 0;
    EntData* child = nullptr;
    // Links are asked for by number, from 1 until one is not found. Each decal is erased while it
    // still has its old shape, then regenerated against the turned surface and drawn again.
    for (long n = 1; (found = LINK_GetCLink(surface->m_links, LINK_RENDER_DECAL, n, &child)) != 0;
         ++n) {
        child->DrawAllWindows(kDrawErase);
        child->Regen();
        child->DrawAllWindows(kDrawNormal);
    }
    return found;
}

void ENTLIST_ChangeDirection() {
    if (!thelist) return;
    // Leaving before InitList keeps an empty command off the undo list.
    if (ENTSEL_GetFlagCount(1) == 0) {
        PROMPT_Message(1, 2, ENTU_StringText(kNothingSelected).c_str());
        return;
    }
    const bool opened = undo && undo->InitList(ENTU_StringText(kDirectionName).c_str(), 1);
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || !e->m_flags.selected) continue;
        const short kind = e->ClassType();
        const bool linkedLight = kind == ENT_LIGHT && e->m_flags.subtype == kSubLinkedLight;
        // A linked light is not recorded yet, because it may stay as it is. It is recorded further
        // down, once it is known to have no links and to turn like a polygon.
        if (!linkedLight) RecordDirection(e);
        e->DrawAllWindows(kDrawErase);
        switch (kind) {
        case ENT_CLASS_CURVE:
            if (auto* curve = dynamic_cast<CurveClass*>(e)) {
                curve->Direction(0);
                curve->DrawAllWindows(kDrawNormal);
                curve->Direction(1);
            }
            break;
        case ENT_SURF:
            e->DrawAllWindows(kDrawErase);
            e->ChangeDirection();
            LINK_SetRegenDue(0, e);
            e->DrawAllWindows(kDrawNormal);
            e->DrawAllWindows(kDrawDirection);
            break;
        case ENT_MESH:
            e->ChangeDirection();
            break;
        case ENT_ASURF:
            ChangeSurfDirection(ASURF_Cast(e));
            break;
        case ENT_LIGHT:
            if (linkedLight && ReverseLinkedToLight(e)) break;
            if (linkedLight) RecordDirection(e);
            ReversePolygon(e);
            break;
        case ENT_POLY:
            ReversePolygon(e);
            break;
        default:
            break;
        }
        e->DrawAllWindows(kDrawNormal);
    }
    // Only a list that this call opened is closed here.
    if (opened) undo->CloseList();
    DLG_EntEditUpdate(0);
    if (prefs && prefs->m_general && prefs->m_general->m_autoRegen) LINKUIO_RegenAll(0);
}
