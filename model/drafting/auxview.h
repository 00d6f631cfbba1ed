#pragma once
// The drawing view entity (type 31): a frame on the sheet, its own view and a scale, showing
// the model through entities it generates and links below itself. The class lives in
// model/drawingviews/; this header is what the entity model and the tools see of it.

#include "foundation/base/kvolist.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entdata.h"
#include "model/globals/globals.h"
#include "model/views/view.h"

class PictClass;
class kvoRenderImage;
class CircleClass;
class LineClass;

// The kinds of drawing view (the entity's subtype).
enum : unsigned char {
    kAuxViewDetail = 1,
    kAuxViewSection = 2,
    kAuxViewAuxiliary = 4,
    kAuxViewModelToSheet = 6,
    kAuxViewAlignedSection = 7,
};

// The settings block, copied whole by CopyData, undo and copies.
struct AuxViewData {
    double winXMin = 0, winXMax = 0, winYMin = 0, winYMax = 0;
    double scale = 1.0;
    short spareShort = 1;
    ViewClass* ownView = nullptr;
    short active = 0;
    short shrinkAfterRegen = 0;
    short eraseBackground = 0;
    short drawFrame = 0;
    short drawName = 0;
    short drawScale = 0;
    short flipDirection = 0;
    unsigned short displayMode = 7;
    short shadedMode = 0;
    unsigned char regenPass = 0;
    unsigned short wireframeMode = 7;
    unsigned char spareFlag = 1;
    short sectionOrientation = 0;
    short sectionHatch = 0;
    short sectionOnly = 0;
    short flatten = 0;
    double hiddenDash = 0.2;
    double spareDouble = 0;
    double simplifyCurves = 0;
    double manualRegen = 0;
    Pt3D sheetNormal{0, 0, 1};
    unsigned char penStyles[5] = {0, 0, 0, 0, 0};
    double imageDpi = 0;
    short imageValid = 0;
};

class AuxViewClass : public EntData {
public:
    AuxViewClass();
    // A view of the source view between two sheet corners; it starts at scale 1.0 whatever
    // scale is given: its creator sets the scale.
    AuxViewClass(ViewClass* source, Pt3D* corners, double scale);
    ~AuxViewClass() override;
    AuxViewClass(AuxViewClass const&) = delete;
    AuxViewClass& operator=(AuxViewClass const&) = delete;

    static void InitData(AuxViewData* d);
    AuxViewData& Data() { return m_data; }
    AuxViewData const& Data() const { return m_data; }
    ViewClass* OwnView() const { return m_data.ownView; }

    double Scale() const { return m_data.scale; }
    void Scale(double s) { m_data.scale = s; }
    using EntData::Scale;
    void DrawName(short on) { m_data.drawName = on; }
    void DrawScale(short on) { m_data.drawScale = on; }
    // Copies the other view's block and clears the own view pointer (the caller gives one).
    void CopyData(AuxViewClass* other);
    // Copies a raw block and keeps this view's own view.
    void CopyData(long* raw);

    void GetChildren(short kind, kvoList* list);
    void GetParents(short kind, kvoList* list);
    // The view's children of kinds 91, 97 and 93, then its parents of kind 90 that are not
    // solids.
    void GetAllEntities(kvoList* list, short unused = 0);

    // The frame handle or edge under a window point: 1..8 handles, 9..12 edges, 0 none.
    short OnBorder(short x, short y) const;
    short RegenPosition();
    void Activate(short on);
    short AutoName(char const* label);
    void UpdateHiddenDash(double dash);

    // Virtual operations of the entity.
    short WriteOther(long file, char mode, short fileVersion) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcExtents(short what) override;
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    AuxViewClass* Copy(Matrix4 const& m, unsigned char subtype);
    short EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info) override;
    short Regen() override;
    short Regen(short unused);
    short _Regen(short pass);
    short RegenDependingOnSubType();
    void Draw(short kind) override;
    void DrawTriad(short kind);

    // Fitting and the mapping to the sheet: the window centred on the contents (dimensions
    // and texts left out with 1), the frame shrunk round them with a 15 % margin, and the scale
    // at which they fill the frame's fraction.
    void CenterObjects(short excludeDims);
    void ShrinkView();
    void ZoomExtents(double fraction);
    void ShrinkPercent(double fraction);
    void CalculateSizeDueToDPI(unsigned width, unsigned height, double dpi, unsigned& outWidth,
                               unsigned& outHeight);
    void Align(AuxViewClass* other);
    bool ImageForPrintingIsRelevant(double dpi) const;
    // Renders the contents into the view's image (the rendering model's); 1 made, 0 failed.
    short RenderImage();

    kvoList sectionCuts;
    short sectionPending = 1;
    PictClass* picture = nullptr;
    kvoRenderImage* renderImage = nullptr;

private:
    AuxViewData m_data;
};

// The entity as a drawing view; null for any other entity.
AuxViewClass* AUXVIEW_Cast(EntData* e);

// Whether e belongs to the drawing view being edited, or to the sheet when none is.
bool AUXVIEW_IsActiveEntity(const EntData* e);

// Alignment along a projection line (AuxViewClass::Align's way for an auxiliary view and a
// section cut through two points) and the viewing position a derived view takes from its line.
void AlignAuxView(AuxViewClass* view, AuxViewClass* other);
// The plane, eye, target and up vector of a section or auxiliary view for the line segment
// that starts at line point index (the section-line label's points when it has one).
void GetViewPosition(AuxViewClass* parent, AuxViewClass* view, Pt3D* normal, Pt3D* planePoint,
                     Pt3D* target, Pt3D* up, Pt3D* eye, int index);
// Turns up about the viewing axis so that the view follows its line as seen in the parent.
void RotateAuxViewEye(AuxViewClass* parent, Pt3D* linePoints, Pt3D eyeDirection, Pt3D* up);

// Generated by a view: owned by one and linked below it by kind 91.
bool AUXVIEW_IsFeature(EntData* e);
// The view through which an entity is seen: its drawing view's own view, else the current view.
ViewClass* AUXVIEW_GetViewClass(EntData* ent);
// Returns the window to its sheet and deactivates every active drawing view.
void AUXVIEW_DeActivate();
// Attaches an entity made while a view is edited to that view; 1 when it did.
short AUXVIEW_AddNewViewEntities(EntData* e);
// Pastes the clipboard into a drawing view: model entities are linked, others copied into it.
void AUXVIEW_DoPasteLink(AuxViewClass* view);
// Activates or leaves a drawing view under a click; non-zero when it took the click.
short AUXVIEW_Activate(short x, short y, short window, short click);
// Draws every drawing view of the current list: 30 the shaded pass, 31 the line pass.
void AUXVIEW_DrawAll(short kind);
void AUXVIEW_DrawFrame(AuxViewClass* view, short kind, short unused, short eraseHandles);
void AUXVIEW_UpdateWindowFrame(AuxViewClass* view);
void GetViewDiagonals(AuxViewClass* view, Pt3D corners[2]);
Pt3D ViewToSheet(AuxViewClass* view, Pt3D& p);
Pt3D GetModelCenter(AuxViewClass* view);
// The square round a detail view's circle (points 2 and 3) in its own view's coordinates;
// false, and nothing written, without the circle's points or an own view.
bool DetailCalcBoundingBox(AuxViewClass* view, double* xMin, double* yMin, double* xMax,
                           double* yMax);
// The scale label of a view: "(2:1)", "(1:2)".
void AUXVIEW_ScaleLabel(double scale, char* out, size_t size);
// Explodes a view into plain sheet entities appended to out (the caller owns them), each the
// size the view showed it; keepResolution 1 gives exploded solids their own resolution again.
// The count.
long ExplodeView(AuxViewClass* view, kvoList* out, short keepResolution = 0);
// Moves an exploded entity into the sheet plane (through the model origin, normal to the sheet
// view's direction), measured at the curve's start (or the entity's first point).
class CurveClass;
void TranslateZZero(EntData* e, CurveClass* curve);
// The affine map from a view's model onto the sheet; false for a view without one.
bool AUXVIEW_ModelToSheet(AuxViewClass* view, Matrix4* out);
// Installs the record maker of type 31 (the shell does).
void AUXVIEW_Install();

// The drawing view tools sit above the entity model, which reaches them through these hooks
// (the tools install them at start-up); unset, a click is not taken and nothing is pasted.
struct AuxViewToolHooks {
    short (*activate)(short x, short y, short window, short click) = nullptr;
    void (*pasteLink)(AuxViewClass* view) = nullptr;
    short (*moveOrigin)(short x, short y) = nullptr;
};
AuxViewToolHooks& AUXVIEW_ToolHooks();
// Drags the page layout's origin from a mouse-down on it; 1 when it took the press.
short DRAW_MoveOrigin(short x, short y);

// Replaces the view's generated entities old (its kind-91 children) by created: matched curves
// take over the old ones' links and entity ids, the others are linked anew.
void AUXVIEW_ReplaceGenerated(AuxViewClass* view, kvoList* old, kvoList* created);
// Links below the view (kind 93) every live dimension that lives in it and is not linked to it
// yet, and turns it red.
void UpdateDimensionLinks(AuxViewClass* view);
// The solid feature a line the view generated comes from (by its edge id); the last solid
// looked at, or the entity itself, when none is found.
EntData* AUXVIEW_FindParentFeature(EntData* e);
// 10 when e is a generated line of a circular model edge, with its centre, radius, second
// radius and axis; else 0 with the radii 0.
short AUXVIEW_EdgeType(EntData* e, Pt3D* centre, double* radius, double* second, Pt3D* axis);
// The display modes drawn shaded (0, 2-6, 17-19); the others are line modes.
bool AUXVIEW_InShadedSet(unsigned mode);
// Shows a shaded view's contents on screen: its own view repainted through the 3D layer in
// the view's shaded mode, clipped to its frame, with its contents as the drawing. False when
// there is no 3D layer or no own view, and nothing was drawn.
bool AUXVIEW_RepaintShaded(AuxViewClass* view);

// Section and detail views, derived from their source view (the first parent of kind 90).
// A section cuts the source's model by the plane through its line and hatches each cut body;
// an aligned section unfolds the segments of its line into the first one's plane; a detail keeps
// what the source shows inside its circle.
// A section or aligned section not cut yet (sectionPending) is cut now, unless sectionOnly.
void AUXVIEW_RegenPendingSection(AuxViewClass* view);
void RegenSectionView(AuxViewClass* view);
void RegenAlignedSectionView(AuxViewClass* view);
void RegenDetail(AuxViewClass* view);
// The plane sections of the source's shown bodies, appended to curves, and one list of them per
// cut entity appended to loops (the lists are the caller's). 0.
short GetSectionLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal,
                      kvoList* curves, kvoList* loops);
// The source's solids cut at the plane, the part against the normal kept: shaded views keep
// them in sectionCuts, line views append their hidden-line curves to curves.
void GetHiddenLists(EntData* source, AuxViewClass* view, Pt3D& point, Pt3D& normal,
                    kvoList* curves);
// A solid's colour; for a history container, that of its last history solid.
RGB8 GetParentRGB(EntData* solid);
// A shaded detail: the bodies shown united into one sheet and cut to the circle's cylinder,
// appended to trimmed; nothing when the cut fails.
void TrimSolidToCircle(AuxViewClass* view, AuxViewClass* source, kvoList* items, kvoList* trimmed,
                       CircleClass* circle);
// The cutter of the curve tools (a higher layer), which the shell installs: trimming to a
// circle. Unset, a detail keeps its contents. An aligned section cuts its segments itself (the
// curve tools' line cutter keeps a side of the work plane, not of the section plane).
struct AuxViewCutters {
    long (*trimToCircle)(kvoList* in, kvoList* out, CircleClass* circle) = nullptr;
};
AuxViewCutters& AUXVIEW_Cutters();
