#pragma once
// One reader per ClarisCAD object type: each decodes the object from its header and its
// extension record, moves outlines to the middle of the pen stroke, converts to inches with y up
// and appends one entity record to the list (the database's object list when list is null).
// Each answers null when it appended its entity (or rightly none, for a deleted object), and
// otherwise why it created nothing.

#include "model/exchange/clariscad/ClarisQList.h"

class DBaseRec;
struct DPObj;

// Why a reader dropped an object: its line in the log and its kind in the import's alert.
struct ClarisDrop {
    const char* why;
    const char* kind;
};
inline constexpr ClarisDrop kClarisOutside{"its record lies outside its block",
                                           "records outside their blocks"};
// A vertex record's length is its head and whole vertices: any other was damaged.
inline constexpr ClarisDrop kClarisPartVertex{"its length holds no whole number of vertices",
                                              "vertex records of a damaged length"};
// A deleted mark among flag bits no writer sets is damage, not a deletion: the object is lost.
inline constexpr ClarisDrop kClarisDamagedFlags{
    "its flags hold bits no drawing sets, among them the deleted mark",
    "objects whose flags were damaged"};

const ClarisDrop* tTextRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tLineRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tRectRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tRoundRectRead(DBaseRec& db, const DPObj& header, short layer,
                                 ClarisCad::QList* list);
const ClarisDrop* tOvalRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tArcRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tFreeRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tPolyRead(DBaseRec& db, const DPObj& header, short layer, ClarisCad::QList* list);
const ClarisDrop* tPointRead(DBaseRec& db, const DPObj& header, short layer,
                             ClarisCad::QList* list);
// The new group's member list; null for a deleted header.
ClarisCad::QList* tGroupBegin(DBaseRec& db, const DPObj& header, short layer,
                              ClarisCad::QList* list);
bool tGroupEnd(const DPObj& header, short layer);

// Group nesting beyond this refuses the file: the conversion follows groups depth first.
inline constexpr int kClarisMaxGroupDepth = 256;
