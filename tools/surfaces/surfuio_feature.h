#pragma once
// The feature palette's tools: offsets of surfaces and solid faces, blends between two surfaces
// or faces, draft surfaces hanging from an edge or a curve, and fillets between two surfaces.

#include <utility>
#include <vector>

class kvoList;
class EntData;
class ASurfClass;
class Pt3D;

// The feature family: runs the tool of the feature palette's current item.
void SURF_FeatureUIO();
void surf_offsetuio();
// One offset pass over the picked surfaces and solids with their picked face ids: an offset
// surface per face, all in one undo command; how many were made (they are in SrfList).
long SURF_MakeOffsets(std::vector<std::pair<EntData*, std::vector<long>>> const& picks);
void SURF_BlendUIO();
void DraftSurfUIO();
void SURF_FilletUIO();
// One fillet pass between the two picks: a fillet surface (kind 30), or with gBlendTrim the
// pieces of the parents trimmed and joined by the blend, the parents hidden (the last piece).
// Null, with nothing changed, when it cannot be built.
ASurfClass* SURF_FilletPass(EntData* first, EntData* second, Pt3D const pts[2], long firstId,
                            long secondId);

void surfoffset_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                         short flag);
void surfbulge_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                        short flag);
void QBDraftSurface(char fields[][255], unsigned char const* types, unsigned char edited,
                    short flag);
void surfFillet_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                         short flag);
short DraftSurfaceOptions(short key);
short AutoBlendTrimOptions(short key);

namespace surffeature {
// What the offset tool made in its last pass; its quick bar edits it once.
extern kvoList SrfList;
} // namespace surffeature
