#pragma once
// The skin solid: a skin through profile sections (along guides, drafted, or normal to the
// sections), capped with the covers of its closed end sections and healed into one closed body.

class SolidClass;
class kvoList;

// 1 when the feature got the new body; 0 leaves its previous one. A failure is shown (with the
// feature's name) only while its no-twist value (parameter value 2) is above 0.1, so that a
// caller's retry with no twist reports the second failure.
short GEI_SkinSolid(kvoList* sections, kvoList* guides, SolidClass* feature);
