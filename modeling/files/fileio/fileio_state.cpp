/*
 * Holds the flag for a failed read, clear at program start.
 */
#include "modeling/files/fileio/fileio_state.h"

bool fileio_readFailed = false;
