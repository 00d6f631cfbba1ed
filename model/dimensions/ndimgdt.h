#pragma once
// Geometric tolerance callouts (subtype 104): a feature control frame of one or two rows (or a
// composite frame) with an optional size callout above it, on a leader. Everything shown is a
// text item of the dimension, rebuilt from the callout's GDTDimData by every regeneration; the
// frame lines come from the cell data the layout leaves.

#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimgdtdata.h"
#include "model/dimensions/ndimkinds.h"

#include <vector>

class kvoList;

class GDTDim : public DimenClass {
public:
    // Subtype 104, axes X, Y, Z, default data.
    GDTDim();
    // A copy of the settings block s, with a copy of its data when it has any.
    explicit GDTDim(DimenStruct* s);
    ~GDTDim() override;

    TextClass* GetTextPtr(short i) const { return DimenClass::GetTextPtr(i); }
    static GDTDimData* Data(DimenClass const& d) { return d.dimData.gdtData; }

    static short IsValidDatum(char const* s) { return GDT_IsValidDatum(s); }
    static short GetFontId();
    static char const* GetFontName(char* buf, unsigned len);
    // The one-character string of a symbol id 0 to 36; null for any other id.
    static char const* CharId2Str(short id);

    static short WriteGDTData(DimenClass const& d, long file, char mode, short version);
    static short ReadGDTData(DimenClass& d, long file, char mode);

    // 0 without data.
    static short RegenGDT(DimenClass& d);
    static void GDTCalcDisplayPts(DimenClass& d, short mode);
    static void GDTSetTextItems(DimenClass& d);
    static void GDTPositionTextItems(DimenClass& d);
    static void DrawGDT(DimenClass& d, short mode);
    static void GDTExplode(DimenClass& d, kvoList& out);
    // The callout's texts as pieces: all as curves, or with keepTexts those in a face other
    // than the symbol family as texts (a reader of the output finds them) and the symbols,
    // which only this program's face holds, as curves.
    static void GDTExplodeTexts(DimenClass const& d, kvoList& out, bool keepTexts);
    // The whole callout with its texts kept as GDTExplodeTexts keeps them.
    static void GDTExplodeKeepingTexts(DimenClass& d, kvoList& out);

    // The frame's row count (0 to 2) and whether it is composite.
    static short RowCount(GDTDimData const& g, bool* composite);
    static DimenKindOps const kOps;
};

// The leader start point S; the sign of the leader along X into *dotOut.
Pt3D GetGDTLeaderStartPt(DimenClass const& d, double* dotOut);
// Whether compartment j (0 characteristic, 1 tolerance, 2 to 4 datums) of row r holds text.
short _CompartmentIsUsed(DimenClass const& d, short j, short r);
short _OffsetGDTTextItemBy(DimenClass& d, short i, double dx, double dy);
double _GetTextWidth(DimenClass const& d, short i);
double _GetTextWidthToDecimalPoint(TextClass* t);
double _VAlignGDTTextItem(DimenClass& d, short i, Pt3D* cursor, double minWidth, double* widthOut);

// One line of the frame or leader as drawn and exploded (arrow: an arrowhead at the last point).
struct GDTLine {
    std::vector<Pt3D> pts;
    bool arrow = false;
};
// The lines in drawing order, the all-around mark apart (*allAround set when it is drawn).
std::vector<GDTLine> GDT_Lines(DimenClass const& d, bool* allAround);
