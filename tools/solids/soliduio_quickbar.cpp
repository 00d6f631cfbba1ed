// The quick bar of a selected solid and the one way solid callbacks change a solid.
#include "tools/solids/soliduio_quickbar.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/strings/istring.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkuio.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "tools/solids/primitivetools.h"
#include "tools/solids/solidchamferuio.h"
#include "tools/solids/solidextrudeuio.h"
#include "tools/solids/solidfilletuio.h"

QBarEntRef gQBarEnt;

QBarEntRef& QBarEntRef::operator=(SolidClass* s) {
    m_solid = s;
    m_list = s ? thelist : nullptr;
    m_entityId = s ? s->m_flags.entityId : 0;
    return *this;
}

SolidClass* QBarEntRef::get() const {
    if (!m_solid || !m_list || m_list != thelist) return nullptr;
    // Found by address in the drawing before it is looked at: a purged solid is never touched.
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data() == m_solid)
            return m_solid->m_flags.deleted == 0 && m_solid->m_flags.entityId == m_entityId
                       ? m_solid
                       : nullptr;
    return nullptr;
}

namespace {

SOLIDUIO_QuickbarLoader gLoaders[256] = {};

bool FeatureSubtype(unsigned char s) {
    return (s >= 211 && s <= 214) || s == 235;
}

} // namespace

void SOLIDUIO_SetQuickbarLoader(unsigned char subtype, SOLIDUIO_QuickbarLoader loader) {
    gLoaders[subtype] = loader;
}

void SOLIDUIO_Quickbar(EntData* ent) {
    auto* solid = dynamic_cast<SolidClass*>(ent);
    if (!solid) return;
    // A picked face shows the fields of the feature that made it.
    if (gSelect && gSelect->count > 0 && gSelect->records) {
        SelectInfoStruct const& first = gSelect->records[0];
        if (first.kind == 6 && first.pickCount > 0 && first.pickIds && first.pickIds[0] != 0) {
            SolidClass* parent = nullptr;
            if (SOLIDU_GetFeatureParent(solid, first.pickIds[0], &parent, 1, 1) && parent)
                solid = parent;
        }
    }
    const unsigned char subtype = solid->m_flags.subtype;
    if (subtype >= kSolidBlock && subtype <= kSolidBlock + 2) {
        SOLIDUIO_BlockUIOQuickbar(solid);
        return;
    }
    if (subtype == kSolidExtrude || subtype == kSolidCutOut || subtype == kSolidAddOn) {
        SOLIDCRVUIO_Quickbar(solid);
        return;
    }
    // Blends and chamfers.
    if ((subtype == kSolidFillet || subtype == kSolidChamfer) && !gLoaders[subtype]) {
        gQBarEnt = solid;
        if (subtype == kSolidFillet)
            SOLIDUIO_FilletQuickbar(solid);
        else
            SOLIDUIO_ChamferQuickbar(solid);
        return;
    }
    SOLIDUIO_QuickbarLoader loader = gLoaders[subtype];
    if (!loader) return;
    if (FeatureSubtype(subtype)) gQBarEnt = solid;
    loader(solid);
}

short SOLIDUIO_ChangeSolid(SolidClass* solid, short undoName, void (*write)(SolidClass*, void*),
                           void* data) {
    if (!solid || !write) return 0;
    solid->DrawAllWindows(kDrawEraseOutline);
    UndoCmd* recorded = nullptr;
    if (undo) {
        UndoCmd* before = undo->TopUndoCmd();
        undo->InitList(SS_Text(static_cast<unsigned>(undoName)).c_str(), 1);
        solid->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
        if (undo->TopUndoCmd() != before) recorded = undo->TopUndoCmd();
    }
    write(solid, data);
    short ok = solid->Regen() > 0 && solid->data.Body ? 1 : 0;
    // A step inside a feature history: the later steps follow it.
    if (ok && solid->m_flags.membership != 0) LINKUIO_RegenAll(0);
    // Only the command just recorded is taken back, never an earlier one when nothing was.
    if (!ok && recorded && undo->TopUndoCmd() == recorded) UNDO_UndoCmd(1);
    solid->DrawAllWindows(kDrawNormal);
    return ok;
}
