#pragma once
// The open, save and folder dialogs: the layer's own modal dialogs over the event fetch, and the
// responder that answers them instead (a test's script).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FileNameSpec;
struct kvoRect;

// Answers the file dialogs instead of the screen when set. The save-changes and revert questions
// are the layer's own dialogs (sys_resdialogs.h); a responder set here answers them too.
struct SysFileDialogResponder {
    // The open-file dialog: fills the record (folder and name); non-zero when a file was chosen.
    std::function<short(FileNameSpec* file, short kind)> openFile;
    // The save dialog of a file type, proposing the record's name: fills the record's name and
    // folder; non-zero when confirmed.
    std::function<short(short fileType, FileNameSpec* file)> saveFile;
    // Whether to save the changes of the named file: 1 Save, 2 Don't save, 4 Cancel.
    std::function<unsigned char(FileNameSpec const& file)> saveChanges;
    // Confirms File > Revert: 1 confirmed, 0 not.
    std::function<short()> revertFile;
};

inline SysFileDialogResponder& SYS_FileDialogResponder() {
    static SysFileDialogResponder responder;
    return responder;
}

// The open dialog: folders and the files of the kind are shown (every file for kind 0 or a kind
// without extensions, drawings first), and its type pop-up shows every file or only the kind's
// (only drawings for kind 0). A name typed selects the first entry beginning with it; Open with a
// typed name or path opens that file or enters that folder. A responder is handed the kind. A name
// longer than 112 characters is refused with a message and the dialog comes again. 1 with the
// record's name and folder filled, 0 when cancelled (name and folder then empty).
short SYS_OpenFile(FileNameSpec* file, short kind);

// The extensions (without ".", compared ignoring case, '*' matching any run of characters) of
// the files the open dialog shows for a kind; none shows every file. The file layer, which
// knows the types, installs it; without it every file is shown.
using SysOpenFilePatterns = std::vector<std::string> (*)(short kind);
void SYS_SetOpenFilePatterns(SysOpenFilePatterns patterns);
// The open dialog's preview of the selected file, when one is installed: handles tells whether a
// file (its full path, UTF-8) has a preview, draw paints it into the area (window coordinates of
// the dialog, which is then the current port). The dialog then shows a preview box beside its
// list. The part scripts install it; null members install none.
struct SysOpenFilePreview {
    std::function<bool(const std::string& path)> handles;
    std::function<void(const std::string& path, const kvoRect& area)> draw;
};
void SYS_SetOpenFilePreview(SysOpenFilePreview preview);
// The save dialog of a file type, proposing the record's name (the current document's) with the
// type's extension, or "untitled" with it; it opens in the record's folder when the record is a
// document's own file there, else in the last folder chosen. Replacing an existing file deletes nothing: the
// writer renames its temporary file over it. 1 with the record filled, 0 when cancelled.
short SYS_SafeSaveFile(short fileType, FileNameSpec* file);

// Asks before a file about to be written over is replaced, as the save dialog does: true when
// there is none or the user chose Replace.
bool SYS_AskToReplace(const std::string& path);
// The folder chooser: the chosen folder with one trailing '/', empty when cancelled.
std::string SYS_OpenDirDialog();

// The extension of a file type in the save dialog (".unknown" for types without one).
const char* SYS_SaveFileExtension(short fileType);
// The name the save dialog proposes for a current name and a file type: a name ending in the
// type's extension (any letter case) as it is; a type the save table lacks takes its extension
// from the open dialog's patterns.
std::string SYS_SaveFileProposal(const char* current, short fileType);

// The folder the dialogs open in next (the last one chosen; at first the working folder).
std::string SYS_FileDialogFolder();
void SYS_SetFileDialogFolder(const std::string& folder);

// The items of the running file dialog, for scripts that click them.
inline constexpr short kFileDlgConfirm = 1;
inline constexpr short kFileDlgCancel = 2;
inline constexpr short kFileDlgFolder = 3;
inline constexpr short kFileDlgList = 4;
inline constexpr short kFileDlgName = 6;
inline constexpr short kFileDlgKinds = 8;
inline constexpr short kFileDlgPreview = 9;
// The running file dialog's handle (0 none).
uint32_t SYS_FrontFileDialog();
