#pragma once
// The base values of a dimension record, the built-in values of the nine built-in standards and
// of "no standard", and applying a standard of the standards table to a record.

#include "model/dimensions/dimenstruct.h"

// The default record of the dimension tools; zero-filled until the tools initialise it. Its
// tolerance kind decides the sign of the built-in lower tolerance.
extern DimenStruct gDimenData;

// Sets the whole record to its base values, then the built-in values of standard id (ids outside
// 1 to 9 give "no standard", dimStandard 0). The record owns no texts afterwards: a holder must
// free them first. Nothing happens for a null record.
void DIMEN_InitDimenStruct(DimenStruct* record, unsigned short id);

// Writes the built-in style values of standard id (only the standard's fields).
void _StandardInitData(unsigned short id, DimenStruct* record);
// The built-in values of "no standard", dimStandard 0.
void _InitOther(DimenStruct* record);

// Applies standard id of gDimStdDefs to the record; the built-in values when there is no table.
// Standards 1 to 5 leave the decimals and extension-line switches; the font only with withFont.
void DIMEN_StandardInitData(DimenStruct* record, unsigned short id, short withFont);
