// Copying a picked image file into an application data folder.

#include "interaction/dialogs/copyfiletofolder.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/exchange/folder_c.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_files.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kBasic[] = {".bmp", ".jpg", ".lwi", ".tif", ".tga", ".jpeg"};
constexpr const char* kExtended[] = {
    ".png", ".pbm", ".pgm", ".ppm", ".xbm", ".xpm", ".gif", ".hdr", ".ico", ".wbmp", ".cut",
    ".g3",  ".iff", ".lbm", ".jng", ".koa", ".mng", ".pcd", ".pcx", ".psd", ".ras",  ".sgi"};
// The message boxes break lines with a carriage return.
constexpr const char* kBreak = "\r";

} // namespace

bool CopyFileToFolder_Accepts(const char* name, int kind) {
    if (!name) return false;
    const std::string n(name);
    for (const char* e : kBasic)
        if (n.find(e) != std::string::npos) return true;
    if (kind == 66)
        for (const char* e : kExtended)
            if (n.find(e) != std::string::npos) return true;
    return false;
}

bool CopyFileToFolder(char* name, short folderId, int kind) {
    // Listing the folder makes the user's copy of it when there is none yet.
    kvoFolder folder(folderId, "", "", 1, 31);
    FileNameSpec spec;
    if (!SYS_OpenFile(&spec, short(kind))) return false;
    const std::string chosen = spec.name;
    const std::string source = std::string(spec.path) + chosen;
    if (!CopyFileToFolder_Accepts(chosen.c_str(), kind)) {
        // The usual string id of this warning names another text in our string file.
        DLG_MessageBox("This file is not a picture that can be used here.", "Warning!", 1);
        return false;
    }
    std::string destination;
    const bool placed = folder.BuildFullName(chosen, destination) && !destination.empty();
    // The copy goes through a temporary file beside the target, so a file copied onto itself or
    // replacing an older one is never left truncated.
    const bool copied = placed && SYS_FileCopy(source, destination, true);
    const std::string lines = std::string(kBreak) + kBreak + SS_Text(kStr5267_From) + kBreak +
                              source + kBreak + kBreak + SS_Text(kStr5268_To) + kBreak +
                              destination;
    if (!copied) {
        DLG_MessageBox((SS_Text(kStr5266_PictureCouldNotBe) + lines).c_str(), "Error", 1);
        return false;
    }
    DLG_MessageBox((SS_Text(kStr5265_PictureWasCopied) + lines).c_str(), "", 1);
    std::strncpy(name, chosen.c_str(), 254);
    name[254] = '\0';
    return true;
}
