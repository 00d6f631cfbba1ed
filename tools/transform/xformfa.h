#pragma once
// Feature arrays: the transform tools in feature mode repeat picked faces of one solid in a new
// solid on its history, placed by transformed reference spheres or by a duplicate dialog's values.

#include "foundation/geometry/matrix4.h"

#include <cstdint>

class EntData;
class SolidClass;
struct LinearDupValues;
struct PolarDupValues;
struct SpherDupValues;
struct CylDupValues;

inline constexpr unsigned char kFASubtypeXForm = 247, kFASubtypeEtalon = 248,
                               kFASubtypeCylindrical = 251, kFASubtypeSpherical = 252,
                               kFASubtypeLinear = 253, kFASubtypePolar = 254;
// The link from a reference sphere to its feature array.
inline constexpr short kLinkFAEtalon = 124;

// Puts the feature-array data back to its reset values.
void _ResetFaData();
// 1 when the selection is faces of one solid; a first record that is no solid says so.
short _CheckFeatureForFA();
// Reads the picked faces into the feature-array data; 0 (the selection cleared) when the
// selection is not faces of one solid.
short _GetSelectedFacesIds();
// Feature mode on the current selection: the parent is the last solid of the first selected
// entity's history, then the faces are read. 0 when there is nothing to repeat.
short XFORM_FA_Begin();
// A reference sphere at the origin, inserted, recorded and selected alone; null on failure.
SolidClass* _FA_Prepare_Etalon();
// The array placed by the selected (transformed) spheres and, in copy mode, the untransformed
// etalon too. On failure the open undo command is undone. 1 when made.
short _FA_Create(EntData* etalon);
// Links, records and builds a dialog array solid (the caller made and filled it); 0 on failure,
// the solid then unlinked and pending deletion.
short _FA_Create_Spec(SolidClass* solid);
// The feature transform of a tool: a new reference sphere transformed by m (copied in copy mode),
// then the array. Inside the caller's undo command. 1 when made.
short XFORM_FA_Transform(Matrix4 const& m, short copy);

// A duplicate dialog's values into an array solid (toDialog false) or back (toDialog true); from
// a tool the work plane's axes at that moment are stored too. 1 unless the solid is null.
void XFORM_Synch_FASolid_Dialog(LinearDupValues const& values, SolidClass* solid);
short XFORM_Synch_FASolid_Dialog_Polar(PolarDupValues& values, SolidClass* solid, bool toDialog,
                                       bool fromTool);
short XFORM_Synch_FASolid_Dialog_Cylin(CylDupValues& values, SolidClass* solid, bool toDialog,
                                       bool fromTool);
short XFORM_Synch_FASolid_Dialog_Sphere(SpherDupValues& values, SolidClass* solid, bool toDialog,
                                        bool fromTool);
// A new array solid of a duplicate's kind holding its values, on the plane choice's face.
// The parent must be known (XFORM_FA_Begin); null otherwise.
SolidClass* XFORM_FA_Linear(LinearDupValues const& v, long faceId, double u, double w);
SolidClass* XFORM_FA_Polar(PolarDupValues const& v, long faceId, double u, double w);
SolidClass* XFORM_FA_Cylindrical(CylDupValues const& v, long faceId);
SolidClass* XFORM_FA_Spherical(SpherDupValues const& v);
