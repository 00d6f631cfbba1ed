#include "modeling/files/fileio/fileio_state.h"

namespace {
bool readFailed = false;
}

void fileio_ClearReadFailure() {
    readFailed = false;
}
void fileio_NoteReadFailure() {
    readFailed = true;
}
bool fileio_ReadFailed() {
    return readFailed;
}
