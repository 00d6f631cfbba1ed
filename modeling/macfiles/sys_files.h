#pragma once
// Existence of files and folders.

// 1 when path names an existing file or folder, else 0 (also for a null path). When readOnly
// is given and the item exists, it receives 1 when the owner may not write the item, else 0.
short SYS_FileExists(const char* path, short* readOnly);
