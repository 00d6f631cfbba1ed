#pragma once
// LEAST FORM of the equation variable relations section of a native drawing file, until the
// equations palette that owns the relations (DLG_EQU_WriteVarRelations and
// DLG_EQU_ReadVarRelations of the utility dialogs) exists: it writes version 1 and no pairs, and
// reads the owner's format far enough to keep the stream in step, dropping the pairs.

// Reading answers the version when it is 0 or less, else the pair count; -1 when the stream ran
// out.
void DLG_EQU_WriteVarRelations(long stream, char mode);
short DLG_EQU_ReadVarRelations(long stream, char mode);
