// A drawing view's rendered image and its shaded display: its contents alone, in a list of their
// own that stands for the drawing's while the rendering model makes the image or the view's own
// view repaints.
#include "model/drafting/auxview.h"

#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/render/rnd2.h"
#include "model/views/viewscope.h"
#include "platform/system/sys_draw3d.h"
#include "platform/views/renderoptions.h"

#include <cstdint>
#include <vector>

namespace {

// The view's contents (and its cut bodies) as the current list, each without an owner view so
// that it draws in the view's space; the drawing's list, the owner ids and the global extents
// come back when the scope ends, whatever happened in between.
class ContentsAsList {
public:
    // With clipInView, a clipping plane among the contents is marked to clip only in a drawing
    // view, so that the sheet's repaints never cut with it.
    explicit ContentsAsList(AuxViewClass* view, bool clipInView = false)
        : savedList_(thelist), savedDrawing_(RND2_drawingList) {
        if (!RND2_drawingList) RND2_drawingList = thelist;
        kvoList contents;
        for (short k :
             {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_VIEWDEPEND), short(LINK_AUXVIEW_COPY)})
            view->GetChildren(k, &contents);
        for (long i = 0; i < view->sectionCuts.Qty(); ++i)
            contents.Add(view->sectionCuts.Data(i));
        if (globals) {
            savedMin_ = globals->m_extMin, savedMax_ = globals->m_extMax;
            savedValid_ = globals->m_extValid;
        }
        for (long i = 0; i < contents.Qty(); ++i) {
            auto* e = static_cast<EntData*>(contents.Data(i));
            if (!e || !list_.Insert(e)) continue;
            owners_.push_back({e, e->m_flags.ownerViewId});
            e->m_flags.ownerViewId = 0;
            if (clipInView && e->m_flags.type == ENT_SURF &&
                e->m_flags.subtype == ENT_SUB_CLIPPLANE)
                e->m_flags.SetBitFlag(ENT_BIT_CLIPPING);
        }
        thelist = &list_;
        double x0, y0, z0, x1, y1, z1;
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    }
    ~ContentsAsList() {
        for (auto const& [e, owner] : owners_)
            e->m_flags.ownerViewId = owner;
        thelist = savedList_;
        RND2_drawingList = savedDrawing_;
        if (globals) {
            globals->m_extMin = savedMin_, globals->m_extMax = savedMax_;
            globals->m_extValid = savedValid_;
        }
        ENTLIST_UpdateWindowExtents(1);
        // The entities belong to the drawing and the view, not to this list.
        list_.FreeList(0);
    }
    ContentsAsList(ContentsAsList const&) = delete;
    ContentsAsList& operator=(ContentsAsList const&) = delete;

private:
    struct Owner {
        EntData* entity;
        int32_t owner;
    };
    EntListClass* savedList_;
    EntListClass* savedDrawing_;
    EntListClass list_;
    std::vector<Owner> owners_;
    Pt3D savedMin_, savedMax_;
    unsigned char savedValid_ = 0;
};

} // namespace

void AUXVIEW_RegenPendingSection(AuxViewClass* view) {
    if (!view || view->Data().sectionOnly || !view->sectionPending) return;
    if (view->m_flags.subtype == kAuxViewSection) {
        view->sectionPending = 0;
        RegenSectionView(view);
    } else if (view->m_flags.subtype == kAuxViewAlignedSection) {
        view->sectionPending = 0;
        RegenAlignedSectionView(view);
    }
}

short AuxViewClass::RenderImage() {
    // The section is cut while the drawing's list is current, so that what the cut makes is
    // kept in the drawing.
    AUXVIEW_RegenPendingSection(this);
    ContentsAsList contents(this);
    AUXVIEW_UpdateWindowFrame(this);
    CurrentViewScope scope(OwnView());
    return RND2_RenderAuxViewToImage(this);
}

bool AUXVIEW_RepaintShaded(AuxViewClass* view) {
    ViewClass* own = view ? view->OwnView() : nullptr;
    if (!own || !globals || !globals->m_has3D) return false;
    // The world axes belong to the sheet.
    kvoGeneralPrefsGroup* general = prefs ? prefs->m_general : nullptr;
    const short axisShown = general ? general->m_axisShown : 0;
    if (general) general->m_axisShown = 0;
    const unsigned char renderMode = RenderOptions.renderMode;
    {
        ContentsAsList contents(view, true);
        // The tool's rubber bands are the sheet's repaint's to draw again: a second drawing
        // would take them away.
        ENTLIST_HoldFeedback(true);
        // The whole frame, so that the view's limits span it; the 3D layer keeps to the window.
        SYS_Set3DWindowClip(own->SMinX, own->SMinY, own->SMaxX, own->SMaxY);
        own->Repaint(view->Data().shadedMode, 0, 0, nullptr);
        SYS_Set3DWindowClip(-1, -1, -1, -1);
        ENTLIST_HoldFeedback(false);
    }
    RenderOptions.renderMode = renderMode;
    if (general) general->m_axisShown = axisShown;
    return true;
}
