#pragma once
// The client side of the icon helper: the program does not set or read file icons itself but
// hands the work to the helper program Trelvane through files in the private temporary folder.
// It writes the parameter file "fileParams.tmp" (four lines: the target's full path, the picture
// file's path, the wait file's path and the command "SET_ICON" or "GET_ICON"), deletes any old
// wait file "waitFile.tmp", starts the helper (without a shell, without arguments) and waits
// until the helper has created the wait file. One exchange runs at a time.

#include "platform/filemgr/filenamerec.h"

#include <functional>
#include <string>

// What the exchange stands on. The defaults: the helper "trelvane" beside the executable, a
// 30-second bound, the platform's tick clock, and no window capture until the application
// installs one.
struct FILE_IconHelperSetup {
    // The helper program's full path; empty for the default.
    std::string helper;
    // How long an exchange waits for the wait file, in ticks (1/60 s).
    long timeoutTicks = 30 * 60;
    // Ticks now, and a sleep of so many ticks; empty for the platform's clock.
    std::function<unsigned()> ticks;
    std::function<void(long)> delay;
    // Writes a BMP picture of the current drawing window to path (zoomed to the drawing when zoom
    // is set, on white without the background image when whiteBackground is set).
    std::function<void(const char* path, bool zoom, bool whiteBackground)> capture;
};

// The process-wide setup.
FILE_IconHelperSetup& FILE_IconHelper();

// Sets the icon of file to a picture of the current drawing window ("iconFile.bmp"). False when
// the helper is absent, the target's path cannot be passed (empty, or holding a line break), no
// picture could be made, the helper cannot be started or does not finish in time.
bool FILE_SetFileIcon(const FileNameSpec& file, bool zoom, bool whiteBackground);

// Reads the icon of file through the helper into the TIFF picture "iconFile.tiff" and gives its
// path. False on the failures above, and when the helper finished without writing the picture.
bool FILE_ReadFileIcon(const FileNameSpec& file, std::string& picturePath);

// Reads the icon of file into picture, made from the TIFF picture as the picture entity makes
// one from an image file (Picture(path, 0)).
template <class Picture> bool FILE_GetFileIcon(const FileNameSpec& file, Picture& picture) {
    std::string path;
    if (!FILE_ReadFileIcon(file, path)) return false;
    picture = Picture(path.c_str(), 0);
    return true;
}
