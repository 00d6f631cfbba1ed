#include "model/annotations/group.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistrebuild.h"
#include "model/entities/entsnap.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr unsigned char kFileGroup = 1;
constexpr size_t kNameSize = 80;

// The box of a new group goes to the point where the file was dropped.
void PlaceAtDropPoint(GroupClass* group) {
    if (!globals || globals->m_pasteX == -1 || !curview) return;
    double x = 0, y = 0, z = 0;
    curview->WinToMod(globals->m_pasteX, globals->m_pasteY, &x, &y, &z);
    Pt3D position(x, y, z), scale = group->BBox().scale, angles = group->BBox().angles;
    group->UpdateEntToBBox(position, scale, angles);
}

} // namespace

void ENTLIST_CreateVQSymbol(const std::vector<EntData*>& entities, const std::string& name) {
    if (!thelist) return;
    auto* group = new (std::nothrow) GroupClass;
    if (!group) return;
    group->m_flags.SetSubType(kFileGroup);
    char buffer[kNameSize];
    const size_t length = std::min(name.size(), kNameSize - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    group->SetName(buffer);
    // The group's own record names it too, as the drawings written so far have it.
    std::memcpy(group->Info().name, buffer, std::min(sizeof buffer, sizeof group->Info().name));
    group->Info().name[sizeof group->Info().name - 1] = '\0';

    bool taken = false, sameColour = true;
    RGB8 colour;
    unsigned char transparency = 0;
    for (EntData* e : entities) {
        if (!e || !e->CheckFlags()) continue;
        const RGB8 c = e->Color();
        if (!taken)
            colour = c;
        else if (c != colour)
            sameColour = false;
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        LINK_AddPCLink(e, group, LINK_GROUP, 0, 1);
        e->m_flags.groupKind = group->m_flags.subtype;
        e->m_flags.selected = 0;
        e->m_flags.membership = 2;
        if (!transparency) transparency = e->m_transparent;
        taken = true;
    }
    // A group without members has nothing to show: it is not kept.
    if (!taken) {
        delete group;
        return;
    }
    if (sameColour) group->m_flags.pen.SetRGB(colour);
    group->m_transparent = transparency;
    group->CalcExtents(17);
    Pt3D min, max;
    SetGroupExtents(17, group, &min, &max);
    if (group->CreateBBox()) {
        PlaceAtDropPoint(group);
        ENTSNAP_UpdateEntity(group);
    }
    if (!thelist->Insert(group)) {
        // Without room in the list the members go back to standing on their own.
        for (EntData* e : entities)
            if (e && LINK_GetLinkFromParent(e, group, LINK_GROUP)) {
                e->m_flags.groupKind = 0;
                e->m_flags.membership = 0;
            }
        LINK_RemoveLinks(group, 0, 0);
        delete group;
        return;
    }
    group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
}
