// A drawing view's rendered image: its contents alone, in a list of their own that stands for
// the drawing's while the rendering model makes the image.
#include "model/drafting/auxview.h"

#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/render/rnd2.h"
#include "model/views/viewscope.h"

#include <cstdint>
#include <vector>

namespace {

// The view's contents (and its cut bodies) as the current list, each without an owner view so
// that it draws in the view's space; the drawing's list, the owner ids and the global extents
// come back when the scope ends, whatever happened in between.
class ContentsAsList {
public:
    explicit ContentsAsList(AuxViewClass* view)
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
