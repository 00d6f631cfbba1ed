// The Edit Object palette's pages as the palette builds them, and its installation: the one
// place that knows every page, so that the palette's dispatch (entedit.cpp) includes none.

#include "foundation/base/entedithooks.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/enteditarray.h"
#include "interaction/dialogs/enteditasm.h"
#include "interaction/dialogs/enteditcurves.h"
#include "interaction/dialogs/enteditdata.h"
#include "interaction/dialogs/enteditdim.h"
#include "interaction/dialogs/enteditdisplay.h"
#include "interaction/dialogs/entedithatch.h"
#include "interaction/dialogs/enteditinst.h"
#include "interaction/dialogs/enteditlight.h"
#include "interaction/dialogs/enteditmesh.h"
#include "interaction/dialogs/enteditmisc.h"
#include "interaction/dialogs/enteditpoly.h"
#include "interaction/dialogs/enteditprofile.h"
#include "interaction/dialogs/enteditskin.h"
#include "interaction/dialogs/enteditsolid.h"
#include "interaction/dialogs/enteditspline.h"
#include "interaction/dialogs/enteditsurf.h"

namespace {

// Builds the palette's pages through one function template and hands the palette its entry points.
// Each instantiation of Make has the same signature, so the constructors of different page classes
// fit in one table of plain function pointers, with the flag value fixed as a template argument.
// DLG_InstallEntEdit fills that table and the hooks; both live behind accessor functions, so no
// state is kept here. The remaining function works on a palette that already exists and reaches
// the entity data page through its page list.
template <class Page, unsigned Flags = 0> kvoEntEditCtlPage* Make(kvoEntEditOwner* owner) {
    return new Page(owner, Flags);
}

} // namespace

// Hands the text to the entity data page and returns that page's result. A return of 0 also covers
// a palette that does not exist and a palette without that page, so the caller cannot tell these
// from a 0 given by the page itself.
short DLG_EntEditFontTableAddItem(const char* text) {
    if (!pTheEntEditDlg) return 0;
    // The page is found by its class and not by its place in the list, so changing the tab order
    // does not break this search. The first match ends the loop.
    for (kvoEntEditCtlPage* p : pTheEntEditDlg->Pages())
        if (auto* data = dynamic_cast<kvoEntDataEditPage*>(p)) return data->AddLineFont(text);
    return 0;
}

// Assigns the hooks and then the whole table. The assignment replaces the table's contents, so a
// second call leaves the same entries and not a doubled list. A new page needs an entry here and
// its header included above; its place among the entries matters, because the last one is the last
// tab.
void DLG_InstallEntEdit() {
    // A reference, so that the assignments below reach the shared hooks; a copy would be lost on
    // return.
    EntEditHooks& h = DLG_EntEditHooks();
    h.edit = &ENTEDIT_EditEntity;
    h.update = &ENTEDIT_Update;
    h.onScreen = &ENTEDIT_OnScreen;
    // Flag 1 marks the pages that edit no geometry; the entity data page is the last tab.
    ENTEDIT_PageMakers() = {
        &Make<kvoPointEditPage>,
        &Make<kvoLineEditPage>,
        &Make<kvoCircleEditPage>,
        &Make<kvoArcEditPage>,
        &Make<kvoEllipseEditPage>,
        &Make<kvoSplineEditPage>,
        &Make<kvoBezSplineEditPage>,
        &Make<kvoVectorSplEditPage>,
        &Make<kvoConicEditPage>,
        &Make<kvoPolygonEditPage>,
        &Make<kvoHelixEditPage>,
        &Make<kvoMeshArbEditPage>,
        &Make<kvoMeshCCrvEditPage>,
        &Make<kvoSurfPlnEditPage>,
        &Make<kvoSurfRevEditPage>,
        &Make<kvoSurfSweepEditPage>,
        &Make<kvoSurfPipeEditPage>,
        &Make<kvoSurfDraftEditPage>,
        &Make<kvoSurfPolyCEditPage>,
        &Make<kvoSurfTangentEditPage>,
        &Make<kvoSurfBlendEditPage>,
        &Make<kvoSurfOffsetEditPage>,
        &Make<kvoSurfFaceEditPage>,
        &Make<kvoSurfSkinEditPage>,
        &Make<kvoSurfDeformEditPage>,
        &Make<kvoSurfMatchEditPage>,
        &Make<kvoSurfTanCoverEditPage>,
        &Make<kvoSurfCapPage>,
        &Make<kvoSolSphereEditPage>,
        &Make<kvoSolBlockEditPage>,
        &Make<kvoSolSlabEditPage>,
        &Make<kvoSolCylinderEditPage>,
        &Make<kvoSolConeEditPage>,
        &Make<kvoSolTorusEditPage>,
        &Make<kvoSolPyramidEditPage>,
        &Make<kvoSolPrismEditPage>,
        &Make<kvoSolShellEditPage>,
        &Make<kvoSolBlendMultiEdgeEditPage>,
        &Make<kvoSolBlend2ValueEditPage>,
        &Make<kvoSolBlend1ValueEditPage>,
        &Make<kvoSolLinearArrayEditPage>,
        &Make<kvoSolDuplicateEditPage>,
        &Make<kvoSolHoleEditPage>,
        &Make<kvoSolBossEditPage>,
        &Make<kvoSolDraftEditPage>,
        &Make<kvoSolPartingEditPage>,
        &Make<kvoSolCutoutEditPage>,
        &Make<kvoSolAddonEditPage>,
        &Make<kvoSolFaceMoveEditPage>,
        &Make<kvoSolThickenEditPage>,
        &Make<kvoSolDeformEditPage>,
        &Make<kvoSolLoftEditPage>,
        &Make<kvoSolEllipsoidEditPage>,
        &Make<kvoSolOffsetFacePage>,
        &Make<kvoSolLatheEditPage>,
        &Make<kvoSolExtrudeEditPage>,
        &Make<kvoSolSweepEditPage>,
        &Make<kvoSolPipeEditPage>,
        &Make<kvoSolBendEditPage>,
        &Make<kvoSolStitchEditPage>,
        &Make<kvoSolSketchEditPage>,
        &Make<kvoSolRibEditPage>,
        &Make<kvoSolTwistEditPage>,
        &Make<kvoSolStretchEditPage>,
        &Make<kvoSolSkinEditPage>,
        &Make<kvoTextEditPage>,
        &Make<kvoDimEditPage>,
        &Make<kvoDimBalloonEditPage>,
        &Make<kvoDimCenterEditPage>,
        &Make<kvoDimSectionEditPage>,
        &Make<kvoDimGDTEditPage>,
        &Make<kvoLightEditPage>,
        &Make<kvoImageEditPage>,
        &Make<kvoSymbolEditPage>,
        &Make<kvoAssemblyEditPage>,
        &Make<kvoHatchEditPage>,
        &Make<kvoInstScaleEditPage>,
        &Make<kvoInstTransEditPage>,
        &Make<kvoInstMirrorEditPage>,
        &Make<kvoInstRotateEditPage>,
        &Make<kvoAuxViewEditPage>,
        &Make<kvoDcmOffsetEditPage>,
        &Make<kvoBBoxEditPage>,
        &Make<kvoDisplayEditPage, 1>,
        &Make<kvoEntDataEditPage, 1>,
    };
}
