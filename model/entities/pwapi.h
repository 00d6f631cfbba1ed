#pragma once
// The flat entity interface of the translators of outside formats (and of a few dialogs and
// explode operations): a private entity list handed over to the current drawing at the end, the
// common attributes of entities, layers by name, geometric entities, symbols and groups. Every
// function answers 0 for success and -1 for a failure or a missing entity, buffer or name; only
// the four list functions answer 1 for a null list handle, handle pointer or entity.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"

class BSplClass;
class CircleClass;
class EllipseClass;
class EntData;
class GroupClass;
class LightClass;
class ViewClass;
class LineClass;
class MeshClass;
class PointClass;
class PolyClass;
class SymbolClass;
class TextClass;

// Lists and the hand-over. A handle holds a kvoList of entities, which owns them.
int pw_createEntityList(long* handle);
int pw_destroyEntityList(long handle);
int pw_addEntity(long handle, EntData* e);
int pw_removeEntity(long handle, EntData* e);
int pw_addToCurWindow(long* handle, short showProgress, short hideMarked);

// Common attributes.
int pw_Lock(EntData* e, short lock);
int pw_Lock(EntData* e, short* lock);
int pw_ShowPoints(EntData* e, short show);
int pw_ShowPoints(EntData* e, short* show);
int pw_colorEntity(EntData* e, RGB8 const& colour);
int pw_colorEntity(EntData const* e, RGB8* colour);
int pw_layerEntity(EntData* e, char const* name);
int pw_layerEntity(EntData* e, char* buf, short len);
int pw_layerId(EntData* e, short id);
int pw_ltypeEntity(EntData* e, char const* name);
int pw_ltypeEntity(EntData const* e, char* buf, short len);
int pw_ltwidthEntity(EntData* e, float width);
int pw_ltwidthEntity(EntData* e, double width);
int pw_ltwidthEntity(EntData* e, float* width);
int pw_ltscaleEntity(EntData* e, float scale);
int pw_ltscaleEntity(EntData* e, double scale);
int pw_ltscaleEntity(EntData* e, float* scale);
int pw_nameEntity(EntData* e, char* name);
int pw_nameEntity(EntData* e, char* buf, short len);
int pw_transformEntity(EntData* e, Matrix4 const& m);
int pw_transformEntity(EntData* e, Pt3D const& normal);
int pw_transformEntity(EntData* e, Pt3D* normal);

// Layers by name (user layers only).
int pw_layerId(char const* name, short* id);
int pw_layerId(char const* name, unsigned short* id);
int pw_layerDisplay(char const* name, short visible);
int pw_layerLock(char const* name, short locked);
int pw_layerColor(char const* name, unsigned char colour);
int pw_layerWork(char const* name);
int pw_layerCreate(char const* name, short visible, short locked, unsigned char colour);
int pw_layerCreate(char const* name, short visible, short locked, RGB8 colour);
int pw_layerSetFont(unsigned short id, pwLineFont const& pen);
int pw_layerGetFont(unsigned short id, pwLineFont& pen);
int pw_layerSetFont(char const* name, pwLineFont const& pen);
int pw_layerGetFont(char const* name, pwLineFont& pen);

// Lines, polylines and construction lines.
int pw_Line(Pt3D* pts, long n, LineClass** out);
int pw_Line(Pt3D const& a, Pt3D const& b, LineClass** out);
int pw_Line(Pt3D const& a, Pt3D const& b, LineClass* line);
int pw_Line(Pt3D* a, Pt3D* b, LineClass* line);
int pw_PolyLine(Pt3D* pts, long n, LineClass** out);
int pw_PolyLine(Pt3D* pts, long n, LineClass* line);
int pw_PolyLine(Pt3D* first, long* n, LineClass* line);
int pw_ConstructionLine(Pt3D const& a, Pt3D const& b, LineClass** out);
int pw_ConstructionLine(Pt3D const& a, Pt3D const& b, LineClass* line);
// The construction line of a ray (ray nonzero) or an unbounded line through base along
// direction, long enough to cross the view: with L the larger side of the current view's limits
// (5000 when smaller or without a view), a ray runs from base to 4 L + 1 past it, an unbounded
// line from 2 L before base to 2 L + 1 past it. -1 for a zero direction.
int pw_ConstructionRay(Pt3D const& base, Pt3D direction, short ray, LineClass** out);
int pw_ConstructionLine(Pt3D* a, Pt3D* b, LineClass* line);

// Splines.
int pw_BSpline(unsigned char kind, Pt3D* pts, long n, BSplClass** out);
int pw_BSpline(Pt3D* pts, long n, Pt3D const& startTangent, Pt3D const& endTangent,
               BSplClass** out);
int pw_VectorSpline(Pt3D* pts, long n, BSplClass** out);

// Points and text.
int pw_Point(Pt3D const& p, PointClass** out);
int pw_Point(Pt3D const& p, PointClass* point);
int pw_Point(Pt3D* p, PointClass* point);
int pw_Text(Pt3D const& p, TextClass** out);
int pw_Text(Pt3D const& p, TextClass* text);
int pw_Text(Pt3D* p, TextClass const* text);
int pw_strText(char* s, TextClass* text);
int pw_strText(char* buf, short len, TextClass const* text);
int pw_styleText(unsigned char style, TextClass* text);
int pw_styleText(unsigned char* style, TextClass const* text);
int pw_heightText(float height, TextClass* text);
int pw_heightText(double height, TextClass* text);
int pw_heightText(float* height, TextClass const* text);
int pw_angleText(float angle, TextClass* text);
int pw_angleText(double angle, TextClass* text);
int pw_angleText(float* angle, TextClass const* text);

// Circles, arcs and ellipses. Arc angles are given in radians and read back in degrees.
int pw_Circle(Pt3D const& c, double r, CircleClass** out);
int pw_Circle(Pt3D const& c, double r, Pt3D const& normal, CircleClass** out);
int pw_Circle(Pt3D const& c, double r, CircleClass* circle);
int pw_Circle(Pt3D* c, double* r, CircleClass const* circle);
int pw_Arc(unsigned char kind, Pt3D const& through, Pt3D const& centre, Pt3D const& start,
           Pt3D const& end, Pt3D const& normal, CircleClass** out);
int pw_Arc(Pt3D const& c, double r, double start, double end, CircleClass** out);
int pw_Arc(Pt3D* c, double* r, double* start, double* end, CircleClass const* arc);
int pw_Ellipse(Pt3D const& c, Pt3D const& axisEnd, double ratio, double start, double end,
               EllipseClass** out);
int pw_Ellipse(short kind6, Pt3D const& p1, Pt3D const& p2, double start, double end,
               Pt3D const& xAxis, Pt3D yAxis, EllipseClass** out);
int pw_Ellipse(Pt3D* c, Pt3D* axisEnd, double* ratio, double* start, double* end,
               EllipseClass* ellipse);

// Meshes, polygons and lights.
int pw_Mesh(Pt3D const& a, Pt3D const& b, Pt3D const& c, Pt3D const& d, MeshClass** out);
int pw_Mesh(Pt3D* pts, long n, long rows, long cols, short closedM, short closedN, MeshClass** out);
int pw_Mesh(Pt3D* pts, long rows, long cols, MeshClass** out);
int pw_Mesh(EntData* profile, Pt3D const& direction, MeshClass** out);
int pw_ArbPoly(Pt3D* pts, long n, PolyClass** out);
int pw_ArbPoly(Pt3D* pts, long* n, PolyClass* poly);
int pw_Light(Pt3D const& position, Pt3D const& target, unsigned char kind, double r, double g,
             double b, double intensity, LightClass** out);
// The light as the entity it is, for callers that see the light class only declared.
EntData* pw_LightEntity(LightClass* light);
// A new user view (subtype 20) named with at most 254 characters of name, looking from a at b
// with c as the up direction; the caller owns it. -1 when it cannot be made.
int pw_View(char const* name, Pt3D const& a, Pt3D const& b, Pt3D const& c, ViewClass** out);

// Symbols and groups.
int pw_Symbol(Pt3D const& at, char const* name, SymbolClass** out);
int pw_Symbol(Pt3D* at, char* buf, short len, SymbolClass* symbol);
int pw_SymbolAdd(SymbolClass* def, EntData* member);
int pw_SymbolInstance(char* name, Pt3D const& at, Pt3D const& scale, double angle,
                      SymbolClass** out, long handle);
int pw_FindSymbol(char* name, SymbolClass** out, long handle);
SymbolClass* pw_FindBlock(char* name, long handle);
int pw_CheckForEmptySymbols(long handle);
short api_symbolCB(EntData* e, void* counter);
int pw_Group(char const* name, GroupClass** out);
int pw_GroupAdd(EntData* member, GroupClass* group);
