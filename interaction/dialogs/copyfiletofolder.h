#pragma once
// Brings an image file from anywhere into an application data folder: the open dialog, the
// extension check, the copy and the message that tells where it went.

// Kind 66 also admits the rarer picture formats; any other kind only the common ones. True with
// the copied file's bare name in name (room for 255 characters); name is untouched otherwise.
bool CopyFileToFolder(char* name, short folderId, int kind);

// Whether a file name passes the extension check of the kind (a case-sensitive substring test).
bool CopyFileToFolder_Accepts(const char* name, int kind);
