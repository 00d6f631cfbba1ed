#pragma once
// The symbol entity (type 21): subtype 1 a definition (a named set of member entities that hang
// on it over links of kind 23 and lie out of display on the storage layer), subtype 2 an
// instance that draws, measures and picks its definition's members through its own matrix
// (linked from the definition over kind 29).

#include "foundation/geometry/matrix4.h"
#include "model/entities/entdata.h"
#include "model/entities/layers.h"

#include <array>
#include <vector>

class EntListClass;

enum SymbolSubType : unsigned char {
    kSymbolNone = 0,
    kSymbolDefinition = 1,
    kSymbolInstance = 2,
};

class SymbolClass : public EntData {
public:
    struct SymbolInfo {
        Pt3D scale{1, 1, 1};
        Pt3D rotation{0, 0, 0}; // degrees; z is the angle about the plane normal
        Pt3D xAxis{1, 0, 0};
        Pt3D yAxis{0, 1, 0};
        Matrix4 matrix;
        Matrix4 inverse;
    };

    SymbolClass();
    ~SymbolClass() override = default;
    SymbolClass(SymbolClass const&) = delete;
    SymbolClass& operator=(SymbolClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    short Modify(short mode, Matrix4 m, Pt3D* p) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    char* GetSubName(char* dst, short len, short withId) override;

    // The symbol data unit: the info, the name and the mirror mode.
    void CopyData(SymbolClass const* from);

    double Scale() const { return m_info.scale.x; }
    void Scale(double s) { m_info.scale = Pt3D(s, s, s); }
    double Angle() const { return m_info.rotation.z; }
    void Angle(double a) { m_info.rotation.z = a; }

    SymbolInfo m_info;
    char m_symbolName[80] = {};
    unsigned char m_mirror = 0; // 0 none, 1 in x, 2 in y, 3 in z
};

// A new instance (subtype 2) at count points (1 or 2) of the definition, linked from it; not
// inserted nor regenerated. Null only when allocation fails.
SymbolClass* SYMBOL_CreateInstance(EntData* definition, long count, Pt3D* points,
                                   unsigned char mirror, Pt3D scale, Pt3D rotation);
// The first definition of that exact name in list order (deleted ones included); null when none.
EntData* SYMBOL_FindBlock(EntListClass* list, const char* name);
EntData* SYMBOL_FindBlock(const char* name);
// 1 and the definition for an instance that has one; 0 otherwise (out untouched).
short SYMBOL_GetParentFromInstance(SymbolClass* s, SymbolClass** out);
// The definition's instance records (deleted instances counted).
long SYMBOL_CountInstances(SymbolClass* definition);
// The members of a definition in link order (live ones only unless withDeleted).
std::vector<EntData*> SYMBOL_Members(EntData const* definition, bool withDeleted = false);
// Makes e a member of the definition (kind 23, class 3).
void SYMBOL_AddMember(SymbolClass* definition, EntData* e);

// The symbol layers used while a definition is edited, made when missing; 0xFFFF without a
// layer table.
unsigned short SYMBOL_ConLayer();
unsigned short SYMBOL_DisLayer();

// The view side: drawing and picking through an instance's matrix. The shell installs them.
using SymbolDrawThroughHook = void (*)(Matrix4 const& m, void (*draw)(void*), void* context);
using SymbolHitHook = short (*)(SymbolClass* symbol, SelectStruct const& request, double* box,
                                SelectInfoStruct* info);
void SYMBOL_SetViewHooks(SymbolDrawThroughHook draw, SymbolHitHook hit);
// A definition draws its origin marker alone (1, the rule) or, while a preview draws it (0), its
// members too, with the marker kept inside the preview's view limits gCor1..gCor2.
inline unsigned char gDrawParentOrigin = 1;
inline Pt3D gCor1, gCor2;

// The symbol editor's exit button in a drawing window of width w and height h: whether a click
// at the window point hits it.
bool SYMBOL_ExitButtonHit(short x, short y, short w, short h);
// Offered every click while a definition is edited (installed by the symbol tools): 1 when the
// click hit the exit button and ended editing.
using SymbolExitHook = short (*)(short x, short y, short drawOnly);
void SYMBOL_SetExitHook(SymbolExitHook hook);
short SYMBOL_ExitButton(short x, short y, short drawOnly = 0);

// A new definition with its one defining point at base, inserted into the current list and
// named name, or without one by its type name and entity id ("Symbol_12"). 1 and the definition
// in out; 0 and null when it cannot be made.
short SYMBOL_NewSymbol(SymbolClass** out, Pt3D base, const char* name);
// The help string id of an item of the symbols palette; 0 for an item without one.
unsigned SYMBOL_GetHelpStr(short item);

// The list model of the live definitions, in list order.
short SYMBOL_CountNames();
short SYMBOL_GetCurPtr(SymbolClass** out);
void SYMBOL_SetCurSelect(short index);
short SYMBOL_GetCurSelect();
// The n-th live definition's name and its instance count ("%ld  "); 1 when found.
short SYMBOL_GetInfo(short n, char* name, char* count);
// Scrolls the ten-row list (kind 10 to the current row, 1 by rows, else to a fraction); the
// scroll thumb's position.
double SYMBOL_SetStart(short kind, double value);
short SYMBOL_GetStart();

// The symbols tool's steps (20 new, 21 edit, 22 delete the current definition), installed by the
// tool so that dialogs below it can start them.
using SymbolToolHook = void (*)(short option);
void SYMBOL_SetToolHook(SymbolToolHook hook);
void SYMBOL_RunTool(short option);

// The definition's new name under one undo command (the drawing is marked changed); an empty
// name is refused and a longer one than the field holds is cut to 79 characters. 1 when renamed.
short SYMBOL_Rename(SymbolClass* definition, const char* name);

// The definition's members as screen segments (x1, y1, x2, y2) fitted into the rectangle, seen
// from the top with y downwards; none for a null or empty definition.
std::vector<std::array<short, 4>> SYMBOL_PreviewSegments(SymbolClass* definition, short left,
                                                         short top, short right, short bottom);
// The same for any entities' display points (a drawing read for its picture).
std::vector<std::array<short, 4>> SYMBOL_PreviewSegments(std::vector<EntData*> const& entities,
                                                         short left, short top, short right,
                                                         short bottom);
// Clears and frames the rectangle in the current port and draws the current definition fitted
// into it.
void SYMBOL_DrawPreview(short left, short top, short right, short bottom, short flag);
