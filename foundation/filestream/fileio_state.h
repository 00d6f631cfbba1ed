#pragma once
// Read-failure note shared by the back ends and the counted record readers: a read that met the
// end of the file, a read error or text that does not parse sets it, so that a count taken from a
// damaged file cannot drive a loop past the data. Asked after nearly every value: in line.

extern bool fileio_readFailed;
inline void fileio_ClearReadFailure() {
    fileio_readFailed = false;
}
inline void fileio_NoteReadFailure() {
    fileio_readFailed = true;
}
inline bool fileio_ReadFailed() {
    return fileio_readFailed;
}
