#include "interaction/filemgr/filecmdutil.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "model/preferences/prefs.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"

#include <map>

namespace {

// The English texts used while the string tables have none.
const std::map<unsigned, const char*>& Fallbacks() {
    static const std::map<unsigned, const char*> texts = {
        {25, "Warning"},
        {605, "untitled"},
        {770, "Insert"},
        {793, "The disk is full."},
        {794, "The file or folder could not be found."},
        {795, "The file is locked."},
        {796, "There is not enough memory to open the file."},
        {797, "The end of the file was reached unexpectedly."},
        {798, "There is not enough memory."},
        {799, "A file system error occurred."},
        {802, "This file is read-only."},
        {803, "Read-Only File"},
        {804, "Do you want to cancel the save?"},
        {805, "Do you want to make the file writable and save over it?"},
        {806, "The file has been moved or deleted since it was opened."},
        {807, "Do you want to save it anyway?"},
        {808, "Another user may have changed this file since you opened it."},
        {809, "File Sharing"},
        {810, "The file is in use by another user."},
        {811, "It cannot be made writable, so the drawing was not saved."},
        {812, "The file could not be found."},
        {813, "Open"},
        {814, "The file is read-only"},
        {815, "Do you want to open it read-only?"},
        {3654, "Insert Part"},
        {3757, "A file name may not start with a period."},
        {3758, "The drawing could not be saved"},
        {3759, "The backup copy could not be saved"},
        {3760, "Save"},
    };
    return texts;
}

} // namespace

std::string FILECMD_String(unsigned id) {
    if (SS) {
        const char* text = SS->Str(id);
        std::string out = text ? text : "";
        if (text) SS->Release(id);
        if (!out.empty()) return out;
    }
    const auto it = Fallbacks().find(id);
    return it == Fallbacks().end() ? std::string() : it->second;
}

void FILECMD_Tell(std::string const& text, std::string const& title) {
    SYS_AlertDialog(1, text.c_str(), title.c_str());
}

bool FILECMD_Ask(std::string const& text, std::string const& title) {
    return SYS_AlertDialog(2, text.c_str(), title.c_str()) != 0;
}

void FILECMD_SetDrawingFile(FileNameSpec const& file) {
    FileNameSpec titled = file;
    titled.untitled = 0;
    titled.stream = 0;
    if (prefs && prefs->m_filing) prefs->m_filing->SetCurrentFile(titled);
    if (kvoDrawWindowClass* window = WINDOW_CurDrawWindow()) {
        window->file = titled;
        WINDOW_DrawName(window->id);
    }
}

void FILECMD_ReleaseLock(FileNameSpec const& file) {
    if (file.untitled || file.readOnly) return;
    short locked = 0;
    if (file.Exists(&locked) && locked) file.SetReadOnly(0);
}

FileNameSpec FILECMD_CurrentFile() {
    return prefs && prefs->m_filing ? prefs->m_filing->m_curFile : FileNameSpec();
}

std::string FILECMD_SetAsidePath(std::string const& path, std::size_t nameLength, char letter) {
    if (path.empty()) return path;
    // File names stay within 31 characters.
    constexpr std::size_t kLongName = 31;
    std::string aside = nameLength >= kLongName ? path.substr(0, path.size() - 1) : path;
    return aside + letter;
}
