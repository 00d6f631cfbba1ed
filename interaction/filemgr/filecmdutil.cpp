/*
 * Looks up the file commands' texts, shows their alerts and keeps the records of the drawing's
 * file in step. A text comes from the string tables first and from the built-in map second. The
 * current file is held twice, in the filing preferences and in the current drawing window, and one
 * function here updates both. The functions keep no state of their own beyond the constant map.
 */
#include "interaction/filemgr/filecmdutil.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/preferences/prefs.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"

#include <map>

namespace {

// The English texts used while the string tables have none: the shipped ones, word for word
// (the file commands' texts test holds the two together).
const std::map<unsigned, const char*>& Fallbacks() {
    // Built on the first call and shared by later ones, so a lookup never meets a map that is not
    // yet constructed.
    static const std::map<unsigned, const char*> texts = {
        {kStr25_Warning, "Warning"},
        {kStr605_Untitled, "Untitled"},
        {kStr793_DiskIsFull, "The disk is full."},
        {kStr795_FileIsLocked, "The file is locked."},
        {kStr797_ReadOrWriteError, "A read or write error occurred."},
        {kStr798_ThereIsNotEnough, "There is not enough memory."},
        {kStr799_FileCouldNotBe, "The file could not be saved."},
        {kStr802_FileIsReadOnly, "The file is read-only."},
        {kStr803_Save, "Save"},
        {kStr804_SaveCopyUnderAnother, "Save a copy under another name?"},
        {kStr805_WriteOverItAnyway, "Write over it anyway?"},
        {kStr806_FileIsInUse, "The file is in use by another user."},
        {kStr807_SaveAnyway, "Save anyway?"},
        {kStr808_FileWasChangedBy, "The file was changed by another user."},
        {kStr809_Error, "Error"},
        {kStr810_FileCannotBeWritten, "The file cannot be written."},
        {kStr812_FileNotFound, "File Not Found"},
        {kStr813_FileCannotBeOpened, "The file cannot be opened."},
        {kStr816_OpenItReadOnly, "Open it read-only?"},
        {kStr817_BackupCopyCouldNot, "The backup copy could not be saved."},
        {kStr818_InsertPart, "Insert Part"},
        {kStr820_Open, "Open"},
        {kStr866_FileCannotBeFound, "The file cannot be found."},
        {kStr3654_Insert, "Insert"},
        {kStr3757_FileNameCannotStart, "A file name cannot start with a period."},
        {kStr3760_SaveError, "Save Error"},
    };
    return texts;
}

} // namespace

std::string FILECMD_String(unsigned id) {
    if (SS) {
        const char* text = SS->Str(id);
        // The text is copied before the id is released, so the table's pointer is not read
        // afterwards. Release is paired only with a Str that gave a text.
        std::string out = text ? text : "";
        if (text) SS->Release(id);
        // An empty table text counts as missing and falls through to the built-in one.
        if (!out.empty()) return out;
    }
    const auto it = Fallbacks().find(id);
    // An id that neither source knows gives an empty string.
    return it == Fallbacks().end() ? std::string() : it->second;
}

void FILECMD_Tell(std::string const& text, std::string const& title) {
    SYS_AlertDialog(1, text.c_str(), title.c_str());
}

bool FILECMD_Ask(std::string const& text, std::string const& title) {
    return SYS_AlertDialog(2, text.c_str(), title.c_str()) != 0;
}

void FILECMD_SetDrawingFile(FileNameSpec const& file) {
    // Works on a copy, so the caller's record keeps its own stream and untitled mark while the
    // stored ones hold no stream.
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
    // With letter 'A', a 30-character name grows to 31, while a 31-character name loses its last
    // character and stays at 31. OfferSetAsideCopy rebuilds the name through this rule, so
    // changing it would hide copies already on disk.
    std::string aside = nameLength >= kLongName ? path.substr(0, path.size() - 1) : path;
    return aside + letter;
}
