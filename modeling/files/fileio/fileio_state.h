#pragma once
// Read-failure note shared by the back ends and the counted record readers: a read that met the
// end of the file, a read error or text that does not parse sets it, so that a count taken from a
// damaged file cannot drive a loop past the data.

void fileio_ClearReadFailure();
void fileio_NoteReadFailure();
bool fileio_ReadFailed();
