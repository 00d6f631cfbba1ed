// The pipe tool: a ring of the outer and inner radius swept along each connected chain of the
// picked curves, all pipes of one pick in one undo command, and its quick bar of diameters.
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_other.h"
#include "model/solids/solidutil.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/soliduio_profiletools.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

void LoadPipeBar(double outerDiameter, double innerDiameter) {
    const primuio::Field f[2] = {{1014, QB_LENGTH, outerDiameter},
                                 {1015, QB_LENGTH, innerDiameter}};
    primuio::Load(f, 2);
}

// The picked entities in selection order, groups replaced by their members.
void WorkList(kvoList& out) {
    for (int32_t i = 0; gSelect && gSelect->records && i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (!e) continue;
        if (e->m_flags.type == ENT_GROUP) {
            kvoList members;
            GetGroupList(e, &members);
            for (long m = 0; m < members.Qty(); ++m)
                if (SOLIDU_IsCurve(static_cast<EntData*>(members.Data(m))) &&
                    !out.Find(members.Data(m)))
                    out.Add(members.Data(m));
        } else if (SOLIDU_IsCurve(e) && !out.Find(e)) {
            out.Add(e);
        }
    }
}

// One pipe along a chain: inserted, linked in chain order and regenerated; null (left delete
// pending) when it did not regenerate.
SolidClass* MakePipe(kvoList& chain) {
    auto* pipe = new (std::nothrow) SolidClass;
    if (!pipe || !thelist) {
        delete pipe;
        return nullptr;
    }
    pipe->m_flags.SetSubType(217);
    pipe->data.D1 = solids.gOutRadius;
    pipe->data.D2 = solids.gInRadius;
    for (long i = 0; i < chain.Qty(); ++i)
        LINK_AddPCLink(static_cast<EntData*>(chain.Data(i)), pipe, LINK_SOLID_PIPE, 0,
                       LINK_CLASS_NORMAL);
    if (!thelist->Insert(pipe)) {
        LINK_RemoveLinks(pipe, 0, 0);
        delete pipe;
        return nullptr;
    }
    return proftool::RegenNew(pipe) ? pipe : nullptr;
}

} // namespace

void SolidPipeUIO() {
    if (solids.gPipeFirstUse) {
        solids.gPipeFirstUse = false;
        const short unit = UNIT_GetDefUnits();
        if (unit == 4) solids.gOutRadius = UNIT_ConvertFrom(5.0, 4);
        if (unit == 5) solids.gOutRadius = UNIT_ConvertFrom(0.5, 5);
    }
    LoadPipeBar(2 * solids.gOutRadius, 2 * solids.gInRadius);
    QBAR_Activate(&solidu_QBPipe, 1);
    SelectStruct request = ENTSEL_Filter();
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_GROUP, 1);
    // What the quick bar keeps selected is no pick of the next pass.
    request.usePreselection = 0;
    SolidClass* last = nullptr;
    while (!NewOption && gSelect) {
        proftool::Prompt(1016);
        if (last && last->CheckFlags()) QBAR_Hilite(last);
        if (!gSelect->GetSelect(request, 1, false)) {
            if (proftool::Dry()) break;
            continue;
        }
        // A wall as thick as the pipe would come out as a solid rod without a word.
        if (solids.gInRadius >= solids.gOutRadius) {
            SYS_AlertDialog(3, SS_Text(kStr5019_InnerDiameterMustBe).c_str(),
                            SS_Text(kStr5020_Pipe).c_str());
            gSelect->DeSelect(1);
            if (proftool::Dry()) break;
            continue;
        }
        kvoList work;
        WorkList(work);
        bool opened = false;
        SolidClass* made = nullptr;
        while (work.Qty() > 0) {
            kvoList chain;
            CURVE_SortList(&work, &chain, 1e-4, 1);
            CURVE_SortDirections(&chain, 1e-4);
            long taken = 0;
            for (long i = 0; i < chain.Qty(); ++i)
                taken += work.Delete(chain.Data(i));
            // An empty chain (or one of curves not in the list) ends the pick.
            if (chain.Qty() == 0 || taken == 0) break;
            SolidClass* pipe = MakePipe(chain);
            if (!pipe) continue;
            if (!opened) proftool::Open(1017, 1);
            opened = true;
            proftool::RecordAdded(pipe);
            pipe->DrawAllWindows(kDrawNormal);
            made = pipe;
        }
        if (opened) {
            proftool::Close();
            solids.gOutRadius = made->data.D1;
            solids.gInRadius = made->data.D2;
            LoadPipeBar(2 * solids.gOutRadius, 2 * solids.gInRadius);
            last = made;
            QBAR_Hilite(made);
        }
        gSelect->DeSelect(1);
        if (proftool::Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

void solidu_QBPipe(char fields[][255], unsigned char const*, unsigned char, short flag) {
    double v[2];
    primuio::Read(fields, 2, v);
    solids.gOutRadius = std::fabs(v[0]) / 2;
    solids.gInRadius = std::fabs(v[1]) / 2;
    if (flag) return;
    auto* pipe = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    if (!pipe) return;
    if (solids.gInRadius >= solids.gOutRadius) {
        SYS_AlertDialog(3, SS_Text(kStr5019_InnerDiameterMustBe).c_str(),
                        SS_Text(kStr5020_Pipe).c_str());
        return;
    }
    struct Radii {
        double outer, inner;
    } radii{solids.gOutRadius, solids.gInRadius};
    if (SOLIDUIO_ChangeSolid(
            pipe, 1013,
            [](SolidClass* s, void* d) {
                s->data.D1 = static_cast<Radii*>(d)->outer;
                s->data.D2 = static_cast<Radii*>(d)->inner;
            },
            &radii))
        LoadPipeBar(v[0], v[1]);
}
