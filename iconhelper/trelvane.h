#pragma once
// One run of Trelvane: read the parameter file from the private temporary folder, set or read
// the target file's icon, then create the wait file. Nothing is written outside the temporary
// folder, the thumbnail cache and the user's icon folder; the picture and wait files are only
// written directly inside the temporary folder, and no link found there is followed.

#include <string>

struct TV_Folders {
    // The private temporary folder (ends with "/").
    std::string temp;
    // The thumbnail cache's base ($XDG_CACHE_HOME or ~/.cache) and the user's data folder
    // ($XDG_DATA_HOME or ~/.local/share), each ending with "/"; empty when unknown.
    std::string cacheHome;
    std::string dataHome;
    // The generic drawing icon given for files without a picture of their own.
    std::string genericIcon;
};

// The folders of this process's environment; the generic icon lies in "data/Icons/" beside
// the executable.
TV_Folders TV_FoldersFromEnvironment();

// The whole run.
void TV_Run(const TV_Folders& folders);

// "SET_ICON": the target's normal (128 pixels) and large (256 pixels) thumbnails from the
// encoded picture, and its custom icon where the desktop's metadata store answers. False when
// the target or the picture is unusable.
bool TV_SetIcon(const TV_Folders& folders, const std::string& target, const std::string& picture);
// "GET_ICON": the encoded picture that stands for the target (its readable custom icon, else its
// large, then its normal thumbnail when that matches the target's URI and modification time,
// else the generic icon); empty when there is none.
std::string TV_IconFor(const TV_Folders& folders, const std::string& target);
// The thumbnail file of target of the given size folder ("normal" or "large").
std::string TV_ThumbnailPath(const TV_Folders& folders, const std::string& target,
                             const char* size);
