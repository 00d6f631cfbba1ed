#pragma once
// The polygon page: frame and fill for any polygons, then by their common kind the diameter and
// sides of regular polygons, the length and width of rectangles, the diameters and points of
// stars, or the vertex list of one arbitrary polygon.

#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditptlist.h"

#include <vector>

class kvoDropDownControl;
class PolyClass;

class kvoPolygonEditPage : public kvoEntEditCtlPage {
public:
    kvoPolygonEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsPolygon(EntData* e);

private:
    void _MergeData(PolyClass* poly, bool first);
    bool _VertexListShown() const;
    void _ApplyPts(PolyClass* poly);
    // Reads a whole number typed in field id: true when it differs from kept and lies in lo..hi.
    bool ReadCount(unsigned id, short& kept, short lo, short hi);

    unsigned char m_kind = 255;
    short m_frame = 0, m_frameMixed = 0;
    short m_fill = 0, m_fillMixed = 0;
    EntEditValue m_diameter, m_outer, m_inner, m_length, m_width;
    short m_sides = 0, m_sidesMixed = 0;
    short m_points = 0, m_pointsMixed = 0;
    EntEditPointList m_pts;
    kvoDropDownControl* m_frameList = nullptr;
    kvoDropDownControl* m_fillList = nullptr;
    kvoDropDownControl* m_kindList = nullptr;
    kvoEditControl* m_diameterField = nullptr;
    kvoEditControl* m_outerField = nullptr;
    kvoEditControl* m_innerField = nullptr;
    kvoEditControl* m_lengthField = nullptr;
    kvoEditControl* m_widthField = nullptr;
};
