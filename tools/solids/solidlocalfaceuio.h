#pragma once
// The face operation tools of the Face Opts sub-palette: draft, match, offset, remove and
// replace faces, parting lines, twist and stretch, each a new feature solid below the picked
// one, and the quick-bar fields that change the result just made.

#include "foundation/geometry/pt3d.h"

#include <vector>

class EntData;
class SolidClass;

// The tools' values (degrees and inches), the face offset and the twist and stretch choices are
// the solid family's record (STORE_Families().solids).

// The tools; each loops until another tool or command is chosen.
void SolidTaperUIO();
void SolidMatchFaceUIO();
void SolidOffsetFaceUIO();
void SolidRemoveFaceUIO();
void SolidReplaceFaceUIO();
void SolidPartingUIO();
void SOLID_TwistUIO();
void SOLID_StretchUIO();

// The face that replaces (mode 2) or is matched (mode 1): a face of a modeler surface or a
// solid. 1 with the entity and the face's persistent id, 0 when nothing was picked.
short GetReplacementFace(EntData** entity, long* faceId, short mode);

// The new match (225) and replace (243) solids below source, linked and filled, in no list: the
// entity with the other face is linked too (a solid by its history container, normal; nothing
// more when that is the source itself), the replacement holder by a feature link.
SolidClass* SOLIDU_MatchFaceSolid(SolidClass* source, long face, EntData* other, long match);
SolidClass* SOLIDU_ReplaceFaceSolid(SolidClass* source, long face, EntData* holder,
                                    long replacement);

// The faces of the selection as one operation takes them: with several items the first part id
// of each, with one item all of its part ids.
std::vector<long> SOLIDU_SelectedFaces();

// The draft direction the taper tool showed last (from its point, along its direction);
// false before it showed one. Whether it is still on the screen is `showing`.
bool SOLID_TaperArrow(Pt3D* from, Pt3D* to, bool* showing);

// Quick-bar callbacks (fields, types, count, nonzero while only loading).
void QBModifyTaper(char fields[][255], const unsigned char* types, unsigned char count,
                   short loading);
void QBModifyOffset(char fields[][255], const unsigned char* types, unsigned char count,
                    short loading);
void QBModifyPartingLine(char fields[][255], const unsigned char* types, unsigned char count,
                         short loading);
void QBTwist(char fields[][255], const unsigned char* types, unsigned char count, short loading);
void QBStretch(char fields[][255], const unsigned char* types, unsigned char count, short loading);
