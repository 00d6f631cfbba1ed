#pragma once
// The creation palette's tools: ruled surfaces, skins through sections (with or without guide
// curves), branched surfaces, covers of closed outlines and surfaces of revolution.

class kvoList;
class ASurfClass;
class EntData;

// The creation family (the surface palette's item 1): runs the tool of its current item.
void SURF_CreateUIO();
void RuledSurfaceUIO();
// Mode 0 sections only, 1 sections and guide curves.
void SURF_SkinUIO(short mode);
// One skin pass over the sections (and guides, which may be null): the kept surface, or null.
ASurfClass* SURF_SkinPass(kvoList* sections, kvoList* guides);
void CoverUIO();
void BranchedSurfaceUIO();
// The revolve tool loop (option 3 of the creation family).
void SURF_RevolveUIO();
// One revolve pass: the profile revolved about the axis entity by gSORDegree; the kept surface
// (then the one selSurfaces holds), or null.
ASurfClass* SURF_RevolvePass(EntData* profile, EntData* axis);

// Fills sections from the current selection (a picked surface edge becomes its edge curve);
// 1 when they make sections of mode 0 (ruled, skin), 1 (skin with guides) or 10 (a group of a
// branched surface), else 0 after the refusal's message.
short ValidSkinCurves(kvoList* sections, short mode);
short SkinOptionsCallback(short key);
short SkinWithGuideOptionsCallback(short key);
long AddBranchLinks(ASurfClass* surface, kvoList* group);
long AddExplodedEdges(kvoList* group);
void surfrev_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                      short flag);

namespace surfcreate {
// The surfaces of the revolve tool's last pass, which its quick bar edits.
extern kvoList selSurfaces;
// The surface the last pass of a creation tool made; null when it made none.
ASurfClass* LastMade();
} // namespace surfcreate
