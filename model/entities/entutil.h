#pragma once
// Functions every entity class and many commands share: erasing and drawing entities with the
// colour and width the drawing state asks for, the selection markers, the user-visible type
// names, counting entities, scale ratios of drawing views, copying display attributes, the
// fonts in use, a point-in-triangle test and bit operations on 16-bit values. (The extents,
// hit-test and drawing members of EntData are defined with them.)

#include "model/entities/entdata.h"

class AuxViewClass;
class EntListClass;

// Invalidates the window area of an entity so that the next update repaints it.
void EraseExtents(EntData* ent);

// The window table's area invalidation (SYS_InvalidRect of the platform layer, which stands above
// the entity model): the shell connects it at start-up; until then nothing is invalidated.
using ENTU_InvalidRectProc = void (*)(short window, short left, short top, short right,
                                      short bottom);
void ENTU_SetInvalidRectProc(ENTU_InvalidRectProc proc);
// While one lives (nested ones join the outermost), the areas erased in a window after its first
// are gathered into one rectangle, invalidated when the outermost ends: a run over many
// entities makes two invalidations a window instead of one each. The first goes at once, so
// the window is made current when it was before.
class ENTU_EraseBatch {
public:
    ENTU_EraseBatch();
    ~ENTU_EraseBatch();
    ENTU_EraseBatch(ENTU_EraseBatch const&) = delete;
    ENTU_EraseBatch& operator=(ENTU_EraseBatch const&) = delete;
};

// Rubber bands: an entity drawn in exclusive-or (DrawAllWindows 2 or -2, each flipping it on or
// off the screen) until it is drawn or erased in another mode or destroyed. A repaint of a
// drawing window wipes them; it calls ENTU_RedrawRubberBands for that window afterwards, so
// that taking a band away still restores the pixels.
void ENTU_RedrawRubberBands(short window);
void ENTU_ForgetRubberBand(EntData const* ent);

// The drawing colour and line width for drawing ent in a mode (rgb instead of the pen colour
// when given).
void ENTU_SetColor(EntData* ent, short mode, RGB8 const* rgb);
void ENTU_SetLineWidth(EntData* ent, short mode);
// ent's pen width, or width when ent is null.
double ENTU_AdjustAuxViewWidth(EntData* ent, double width);
// Draws (modes 1, 2, -2, 10) or erases (mode 0) the markers of the selected points.
void ENTU_DrawSelectMarkers(EntData* ent, short mode);
// The selection's 2D marks of a selected entity, as its drawing in mode 1 adds them: the handles
// (unless the selection shows by colour) and the markers of its selected points.
void ENTU_DrawSelectionMarks(EntData* ent);
// What a drawing in colour mode dm adds over the curve itself: the defining points when shown,
// the handles (unless the selection shows by colour) and the markers of the selected points.
void ENTU_DrawDecorations(EntData* ent, short dm);

// The user-visible name of a type (string tables), with "_<id>" appended when id > 0 and the
// whole suffix fits. Without a buffer a shared 32-character buffer is used.
char* ENTU_TypeToStr(short type, short subtype, char* buf, short len, long id);
// The name shown for an entity in lists; "?????" when there is none.
char* ENTU_GetUIName(EntData& ent, char* buf, unsigned int len);
// Counts entities of a list (the current list when null): -1 all, -2 selected, -3 live
// free-standing, -4 live held by another, 0 and above live on that layer (membership 0 or 2).
long ENTU_Counts(short what, EntListClass* list);

short ENTU_UsesTextFonts(EntData const* ent, short* font);
short ENTU_UsesLineFonts(EntData* ent);
short ENTU_UsesIgnoreScale(EntData* ent);
short Is3dEntity(EntData const* ent);
// Marks the fonts in use in the font table; the number of drawable entities using a text font.
long ENTU_UpdateUsedFonts();

// ratio = b / a (a when b is not above 1e-6); false, with ratio left alone, for a <= 1e-6;
// otherwise whether the ratio differs from 1.
bool ENTU_CalcScaleRatio(double& ratio, double a, double b);
double ENTU_CalcBaseScale(AuxViewClass* view);
double ENTU_GetBaseScale(EntData const* ent, AuxViewClass* view);
// Applies the inverse of a drawing view's scale change to the entities living in it; the number
// of entities that changed.
long ENTU_ApplyInverseScale(long viewId, double a, double b);

// Copies layer, pen and display attributes from one entity to another.
void ENTU_CopyLayerFonts(EntData const* from, EntData* to);
void UpdateDirectionOfChildLightSources(EntData* ent);

// Whether p lies strictly inside the triangle a, b, c in the xy-plane.
short Check(Pt3D a, Pt3D b, Pt3D c, Pt3D p);

short ENTU_QryShortBitMask(short value, short mask, short all);
void ENTU_SetShortBitPos(short& value, short pos, short on);
short ENTU_QryShortBitPos(short value, short pos);
