#pragma once
// One reader per ClarisCAD object type: each decodes the object from its header and its
// extension record, moves outlines to the middle of the pen stroke, converts to inches with y up
// and appends one entity record to the list (the database's object list when list is null).
// Each answers false, creating nothing, when a record it needs lies outside its block.

#include "modeling/files/ClarisCad/ClarisQList.h"

class DBaseRec;
struct DPObj;

bool tTextRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tLineRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tRectRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tRoundRectRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tOvalRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tArcRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tFreeRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tPolyRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
bool tPointRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
// The new group's member list; null for a deleted header.
ClarisCad::QList* tGroupBegin(DBaseRec& db, const DPObj& header, short layer,
                              ClarisCad::QList* list);
bool tGroupEnd(const DPObj& header, short layer);

// Group nesting beyond this refuses the file: the conversion follows groups depth first.
inline constexpr int kClarisMaxGroupDepth = 256;
