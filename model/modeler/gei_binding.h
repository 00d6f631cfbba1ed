#pragma once
// Where drawing entities keep their modeler objects, and the operations that install, copy,
// delete, move, colour, reverse and convert them. A solid (type 4) and a modeler surface (15)
// hold a body, a modeler curve (16) and a B-spline curve (17) their own edge or wire body, and
// every other curve entity its shadow edge; other entities hold none. The entity owns its
// object.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

class BODY;
class ENTITY;
class EntData;
class SPAtransf;
struct SolidStruct;

// Binding.
ENTITY* GEI_GetEntity(const EntData* entity);
// Stores the object in the entity's slot (kinds without one are left alone); deletes nothing
// and touches no ids.
void GEI_SetEntity(EntData* entity, ENTITY* object);
// Installs a new object: with an old one, the old ids are carried over and the old object is
// deleted (for solids and modeler surfaces); without one, the new object's faces and edges are
// numbered (idMode 0 keeps ids already there, any other value renumbers all). The ids are made
// unique. 1.
short GEI_AssignBody(EntData* entity, ENTITY* object, short idMode);
// Solids and modeler surfaces: drops the display facets, deletes the object and clears the slot.
void GEI_Delete(EntData* entity);
void GEI_DeleteSolid(SolidStruct* history);
// 1 with a copy of the entity's body; 0 when it has none or the copy failed (reported).
short GEI_CopyBody(const EntData* entity, BODY** copy);
// Copies the object of `from`, numbers the copy's faces and edges and stores it in `to`. The
// body a solid or modeler surface had is deleted (unless it is `from`'s own); a curve's object
// already there is not. A failed copy is reported and leaves `to` as it was.
void GEI_CopyEntity(const EntData* from, EntData* to, short idMode);
// A double-sided one-face sheet of the first face with that id (-1: of the first face that
// gives one), installed in `to`. 1, or 0 when no face gave a sheet.
short GEI_CopyFace(EntData* from, long& faceId, EntData* to);

// Transforms: 1 on success, 0 without an object or when the modeler refused (reported).
short GEI_XForm(ENTITY* object, const Matrix4& m);
short GEI_XFormEntity(EntData* entity, const Matrix4& m);
short GEI_EntityTranslate(ENTITY* object, Pt3D v);
short GEI_Translate(EntData* entity, const Pt3D& v);
short GEI_Rotate(EntData* entity, const Pt3D& origin, const Pt3D& axis, double degrees);
short GEI_Scale(EntData* entity, const Matrix4& m);
short GEI_Mirror(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix4& m);
// The transform of the object's owning body: identity when it has none.
void GEI_GetXForm(ENTITY* object, SPAtransf* transf);
// The inverse of that transform; the output is left as it was when there is none.
void GEI_GetInverseXForm(ENTITY* object, SPAtransf* transf);
// Folds the body's transform into its geometry; 1 when the entity has an object.
short GEI_PushTransforms(EntData* entity);

// Colours.
void GEI_SetACISColor(const EntData* entity, ENTITY* target);
void GEI_SetEntDataColor(ENTITY* object, EntData* entity);

// Direction and form.
short GEI_ReverseBody(BODY* body);
short GEI_ReverseKVO(EntData* entity);
short GEI_ConvertToSpline(EntData* entity);
void GEI_RemoveRBIAttributes();
