#pragma once
// The chamfer tool (the Features palette's Chamfer) with its five kinds, the flip of the last
// two-value chamfer by the Option key, and the quick-bar callbacks that change a chamfer.

class SolidClass;

void SolidChamferUIO();
void SetSolidChamferPrompts();
void SolidChamferVarLengthUIO();
void SolidChamferVar2LengthsUIO();
void SolidChamferVarLengthAngleUIO();

// The chamfer of kind 256 (two lengths), 257 (four lengths) or 258 (length and angle) of the
// picked edges and faces (a face stands for its edges), each edge's sides settled round its
// faces. 1 when made.
short MakeChamfer(short kind);
// The fixed-width chamfer (211) of the picked edges and faces; 1 when made.
short MakeFixedWidthChamfer();

// Option-key callbacks: a tap opens the chamfer options (1); after a chamfer was made a tap
// flips all its sides, one undo step (1 when it flipped).
short ChamferOptionsCallback(short key);
short BlendFlipOptionCallback(short key);

// The quick bar of a chamfer's length and setback (without a solid, the tool's values).
void LoadChamfer(SolidClass* solid);
// The solid quick bar of a selected chamfer of subtype 211.
void SOLIDUIO_ChamferQuickbar(SolidClass* solid);
void QBModifyChamferLinear(char fields[][255], const unsigned char* types, unsigned char edited,
                           short mode);
void QBModifyChamfer4Lengths(char fields[][255], const unsigned char* types, unsigned char edited,
                             short mode);
void QBModifyVarChamferAngle(char fields[][255], const unsigned char* types, unsigned char edited,
                             short mode);
void QBModifyChamfer(char fields[][255], const unsigned char* types, unsigned char edited,
                     short mode);
// Applies the current chamfer values by the rule of gChamferType; 1 when it regenerated.
short QBChamferModify(SolidClass* solid, char const* undoName);
