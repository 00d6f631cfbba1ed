#pragma once
// The spline pages: the end tangents of splines through points and, for one spline, its points
// row by row; the points of one Bezier spline and of one vector spline.

#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditptlist.h"

class kvoCheckBtnControl;

class kvoSplineEditPage : public kvoEntEditCtlPage {
public:
    kvoSplineEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    struct End {
        double angle = 0;
        short angleMixed = 0;
        short frozen = 0, frozenMixed = 0;
        kvoCheckBtnControl* box = nullptr;
        kvoEditControl* field = nullptr;
    };
    void ManageAngle(End& end, short frozen);
    void LockChange(End& end);
    // Reads the end's box and field; its mixed flags become the unchanged flags.
    void ReadEnd(End& end);
    End m_start, m_end;
    EntEditPointList m_pts;
};

// One Bezier spline (subtype 4) or one vector spline (subtype 3): its points row by row.
class kvoPointsSplinePage : public kvoEntEditCtlPage {
public:
    kvoPointsSplinePage(kvoEntEditOwner* owner, unsigned pageId, unsigned firstId,
                        unsigned char subtype, unsigned flags);
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    unsigned char m_subtype;
    unsigned m_listId;
    EntEditPointList m_pts;
};

class kvoBezSplineEditPage : public kvoPointsSplinePage {
public:
    kvoBezSplineEditPage(kvoEntEditOwner* owner, unsigned flags)
        : kvoPointsSplinePage(owner, 79, 3650, 4, flags) {}
};

class kvoVectorSplEditPage : public kvoPointsSplinePage {
public:
    kvoVectorSplEditPage(kvoEntEditOwner* owner, unsigned flags)
        : kvoPointsSplinePage(owner, 56, 2500, 3, flags) {}
};
