#pragma once
// The hole and boss tools: simple, counterbored and countersunk holes and cylindrical bosses at
// points picked on a solid's face (Shift held adds positions to the same feature), their prompt
// bar, the direction of a feature's axis, and the quick-bar fields and callbacks of each kind.

class SolidClass;

// The hole tool (Features item 2) and the boss tool (item 3); each returns when another tool or
// command was chosen.
void SolidHoleUIO();
void SolidBossUIO();
// The counterbored-hole loop of the hole tool.
void SolidCounterBoreUIO();
// The hole tool's prompt bar: the three kind buttons, the through-type and direction lists.
void SetPrompts();
// The axis of a feature by direction kind: 1 to 3 the X, Y or Z axis, 4 two picked points (flag
// chooses the prompt), any other kind leaves the feature as it is. 0 when a new option ended the
// two-point input, else 1.
short SetHoleBossAxis(SolidClass* feature, short flag, short kind);
// The Shift hook of the hole and boss tools: a new Shift press starts adding positions (2), its
// release stops it (0).
short CheckHolePoints(short);

// The quick-bar fields of each hole kind, from the hole or, with none, from the defaults.
void LoadHoleStatusLine(SolidClass* hole);
void QBLoadCounterBore(SolidClass* hole);
void QBLoadCounderSink(SolidClass* hole);
// The quick-bar callbacks: typed sizes become the defaults; Return also changes the feature
// shown, in one undo command that is taken back when the feature does not regenerate.
void soliduio_QBSimpleHole(char fields[][255], const unsigned char types[], unsigned char edited,
                           short mode);
void soliduio_QBCounterBore(char fields[][255], const unsigned char types[], unsigned char edited,
                            short mode);
void soliduio_QBCounterSink(char fields[][255], const unsigned char types[], unsigned char edited,
                            short mode);
void soliduio_QBBoss(char fields[][255], const unsigned char types[], unsigned char edited,
                     short mode);
// Lets the quick bar of a selected hole (subtypes 212 to 214) show that hole's fields.
void SOLIDUIO_SetHoleQuickbarLoaders();
// The solid picked as a whole (prompt on the prompt line), the selection cleared first; null
// when none was or another tool or command ended the pick.
SolidClass* SOLIDUIO_PickWholeSolid(unsigned prompt);
