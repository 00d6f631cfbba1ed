#pragma once
// Section line labels (subtypes 99 horizontal, 100 vertical, 101 two points): the cutting line,
// a leg with an arrow at each end showing the viewing direction, and the view's letter at each
// end. The flip flag is kept in toleranceType; sectionArrowStyle is legacySectionStyle.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimkinds.h"

class kvoList;

class SectionDimen : public DimenClass {
public:
    // Subtype 100, flag 0.
    SectionDimen();
    // A copy of the settings block, subtype 100, flag 0, on the dimension layer.
    explicit SectionDimen(DimenStruct const* s);
    ~SectionDimen() override;

    short SetFlipDirection(short f) { return SetFlipDirection(*this, f); }
    // The same on any section label, whatever made it (a label read from a file is a plain
    // dimension).
    static short SetFlipDirection(DimenClass& d, short f);
    short DirectionIsFlipped() const { return dimData.toleranceType ? 1 : 0; }

    static void SectionCalcDisplayPts(DimenClass& d, short mode);
    static short RegenSectionDimen(DimenClass& d);
    static void PositionHorizontalText(DimenClass& d);
    static void PositionVerticalText(DimenClass& d);
    static void Position2PtText(DimenClass& d);
    static void DrawSection(DimenClass& d, short mode);
    static void SectionExplode(DimenClass& d, kvoList& out);
    static short SectionModify(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick);
    static DimenKindOps const kOps;
};

// The current view's window mapping, installed with the views; false without a view.
struct DimenWindowHooks {
    bool (*modToWin)(Pt3D const& p, double* wx, double* wy) = nullptr;
    bool (*winToMod)(double wx, double wy, Pt3D* p) = nullptr;
};
DimenWindowHooks& DIMEN_WindowHooks();

// Names a section view after its label's letter; installed by the drawing views.
inline void (*DIMEN_NameSectionViewProc)(EntData* view, char const* name) = nullptr;
