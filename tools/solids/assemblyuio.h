#pragma once
// The assembly tools: the assembly palette and its tool loop, the connection, mate, align and
// insert tools that make assembly constraint solids (or, with Alt held, move the solid once),
// their pick checks and the quick bar of the offset.

class EntData;
class PopUpClass;
class SolidClass;

// The assembly palette (menu 201): Connection, Mate, Align, Insert.
extern PopUpClass* ASpopup;

void ASSEMBLY_menu();
// The input loop of the palette's tools, until another tool or command is chosen.
void ASSEMBLY_uio();
// Each returns when another tool is chosen or a pick is refused.
void ASSEMBLY_MateUIO();
void ASSEMBLY_AlignUIO();
// An associative align of the two faces (kind 1 plane, 2 cylinder, 3 sphere), inserted with
// its undo command. 1, or 0 when the constraint could not be made.
short MakeAlignObj(SolidClass* moving, SolidClass* fixed, long fromId, double u1, double w1,
                   long toId, double u2, double w2, long kind);

// Mode 1: the face's kind (1 plane, 2 cylinder or cone, 3 sphere), else an alert and 0. Mode 2:
// the kind when it equals `kind`, else an alert and 0. Other modes 0.
short CheckValidAlignFaces(EntData* solid, long faceId, long kind, short mode);
// 1 for a planar face, else an alert and 0.
short CheckValidMateFaceInfo(EntData* solid, long faceId);
// 1 (with an alert) when a and b are the same solid, else 0.
short SameSolidCheck(EntData* a, EntData* b);
// 1 (with an alert) when a and b are different solids, else 0.
short IsSameSolidCheck(EntData* a, EntData* b);

// The quick bar of the offset, handled by AssemblyOffsetQB.
void OffsetLoadQB();
void AssemblyOffsetQB(char fields[][255], const unsigned char* types, unsigned char field,
                      short flag);
// The Alt-key callback of the mate and align tools; 0.
short AssemblyOptions(short arg);
