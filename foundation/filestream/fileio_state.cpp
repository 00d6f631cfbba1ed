/*
 * Holds the one shared read-failure flag, which starts out clear.
 */
#include "foundation/filestream/fileio_state.h"

bool fileio_readFailed = false;
