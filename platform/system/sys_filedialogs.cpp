// The open, save and folder dialogs, built from the layer's native controls and run by their own
// modal loop over the event fetch; the save dialog's proposals and the limits of the record.

#include "platform/system/sys_filedialogs.h"

#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_textcodec.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_universe.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the record's name and path fields hold, the terminator left out.
constexpr size_t kRecordBytes = kFileNameSpecText - 1;
constexpr size_t kFolderChooserBytes = 1023;
constexpr size_t kNameLimit = 112;

std::string& StartFolder() {
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// The folder a dialog opens in: the document's own folder when it has one that exists (a Save As
// of a drawing opened from elsewhere stays beside it), else the last one chosen while it exists,
// else the working folder, else the home folder.
std::string OpeningFolder(const std::string& own = std::string()) {
    std::error_code ec;
    if (!own.empty() && fs::is_directory(own, ec)) return WithSlash(own);
    if (!StartFolder().empty() && fs::is_directory(StartFolder(), ec)) return StartFolder();
    const fs::path cwd = fs::current_path(ec);
    if (!ec && fs::is_directory(cwd, ec)) return WithSlash(cwd.string());
    const char* home = std::getenv("HOME");
    return home && *home ? WithSlash(home) : std::string("/");
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A text of the string table; the English one while no table is loaded.
std::string Label(unsigned id, const char* english) {
    std::string text = SS_Text(id);
    return text.empty() ? std::string(english) : text;
}
constexpr unsigned kAllFilesText = 6470, kDrawingsText = 6471, kShowText = 6472, kNameText = 6473;

// Whether name ends in ext, letter case aside ("D1.DXF" carries ".dxf").
bool EndsWithExtension(const std::string& name, const std::string& ext) {
    return !ext.empty() && name.size() > ext.size() &&
           Lower(name.substr(name.size() - ext.size())) == Lower(ext);
}

// The name with the expected extension once: kept when it ends in it in any letter case.
void AddExpectedExtension(char* name, const std::string& expected, size_t size) {
    if (expected.empty() || EndsWithExtension(name, expected)) return;
    CheckAndAddFileExt(name, expected.c_str(), size);
}

SysOpenFilePreview& Preview() {
    static SysOpenFilePreview preview;
    return preview;
}

SysOpenFilePatterns& Patterns() {
    static SysOpenFilePatterns patterns = nullptr;
    return patterns;
}

// Whether text matches the pattern, '*' standing for any run of characters; both lower case.
bool Matches(const char* text, const char* pattern) {
    if (*pattern == '*') {
        for (const char* t = text;; ++t) {
            if (Matches(t, pattern + 1)) return true;
            if (!*t) return false;
        }
    }
    if (!*pattern) return !*text;
    return *text == *pattern && Matches(text + 1, pattern + 1);
}

// What the open dialog of a kind shows: a name ending in "." and one of the kind's extensions.
class KindFilter {
public:
    explicit KindFilter(short kind) {
        if (kind == 0 || !Patterns()) return;
        for (const std::string& p : Patterns()(kind))
            if (!p.empty()) m_globs.push_back("*." + Lower(p));
    }
    bool Empty() const { return m_globs.empty(); }
    // The patterns as the type pop-up names them: "*.lnr, *.ln6".
    std::string Text() const {
        std::string out;
        for (const std::string& g : m_globs)
            out += (out.empty() ? "" : ", ") + g;
        return out;
    }
    bool Shows(const std::string& name) const {
        if (m_globs.empty()) return true;
        const std::string lower = Lower(name);
        for (const std::string& g : m_globs)
            if (Matches(lower.c_str(), g.c_str())) return true;
        return false;
    }

private:
    std::vector<std::string> m_globs;
};

struct Entry {
    std::string name; // UTF-8, as the folder holds it; ".." for the parent
    bool folder = false;
};

// A folder's entries: the parent first, then folders, then files (unless foldersOnly), drawings
// before the other files, each group by name; hidden entries, names that are not UTF-8 and files
// the filter refuses are left out.
std::vector<Entry> Listing(const std::string& folder, bool foldersOnly, const KindFilter& filter,
                           const KindFilter& drawings) {
    std::vector<Entry> folders, files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !SYS_IsUTF8(name)) continue;
        std::error_code e2;
        const bool isFolder = it->is_directory(e2);
        if (isFolder)
            folders.push_back({name, true});
        else if (!foldersOnly && filter.Shows(name))
            files.push_back({name, false});
    }
    auto byName = [](const Entry& a, const Entry& b) {
        const std::string la = Lower(a.name), lb = Lower(b.name);
        return la != lb ? la < lb : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (!drawings.Empty())
        std::stable_partition(files.begin(), files.end(),
                              [&](const Entry& e) { return drawings.Shows(e.name); });
    std::vector<Entry> out;
    if (folder != "/") out.push_back({"..", true});
    out.insert(out.end(), folders.begin(), folders.end());
    out.insert(out.end(), files.begin(), files.end());
    return out;
}

kvoRect K(short l, short t, short r, short b) {
    kvoRect k;
    k.left = l;
    k.top = t;
    k.right = r;
    k.bottom = b;
    return k;
}

// A native control as the dialog's own toolkit side sees it.
class Item : public SysToolkitControl {
public:
    Item(uint32_t h, uint32_t i, short t, const kvoRect& b)
        : handle(h), id(i), type(t), bounds(b) {}
    uint32_t GetSysObj() const override { return handle; }
    uint32_t GetId() const override { return id; }
    short GetType() const override { return type; }
    bool IsVisible() const override { return true; }
    void GetBounds(kvoRect* out, short local) const override {
        *out = bounds;
        if (!local) SYS_GetBounds(handle, out, 0);
    }
    uint32_t GetFlags(uint32_t) const override { return 0; }

    uint32_t handle;
    uint32_t id;
    short type;
    kvoRect bounds;
};

enum class Mode { Open, Save, Folder };

class FileDialog : public SysToolkitDialog {
public:
    FileDialog(Mode mode, const std::string& proposal, const std::string& expected, short kind,
               const std::string& own)
        : m_mode(mode), m_expected(expected), m_kind(mode == Mode::Open ? kind : 0),
          m_drawings(mode == Mode::Open ? 1 : 0) {
        // An installed preview gets a square box right of the list.
        m_preview = mode == Mode::Open && Preview().handles && Preview().draw;
        const short width = m_preview ? 620 : 440;
        const short height = mode == Mode::Open ? 410 : mode == Mode::Save ? 380 : 350;
        const short listRight = static_cast<short>(440 - 17);
        short sw = 0, sh = 0;
        SYS_GetScreenPixels(&sw, &sh);
        const short left = static_cast<short>(std::max(0, (sw - width) / 2));
        const short top =
            static_cast<short>(std::max<int>(SYS_MenuBarHeight() + 20, (sh - height) / 4));
        const char* title = mode == Mode::Open   ? "Open"
                            : mode == Mode::Save ? "Save"
                                                 : "Choose a Folder";
        m_self.handle = SYS_CreateDialog(0, title,
                                         K(left, top, static_cast<short>(left + width - 1),
                                           static_cast<short>(top + height - 1)),
                                         kDlgModal | kDlgPlainFrame);
        m_self.type = kCtlDialog;
        if (!m_self.handle) return;
        SYS_SetDialogData(m_self.handle, this);
        const short bottom = static_cast<short>(height - 36);
        Add(kCtlText, kFileDlgFolder, K(16, 10, width - 17, 27), "");
        Add(kCtlList, kFileDlgList, K(16, 32, listRight, mode == Mode::Folder ? 301 : 275), "");
        if (m_preview)
            Add(kCtlOwnerDraw, kFileDlgPreview,
                K(static_cast<short>(listRight + 12), 32, static_cast<short>(width - 17),
                  static_cast<short>(32 + width - 17 - listRight - 12)),
                "");
        if (mode != Mode::Folder) {
            const std::string name = Label(kNameText, "Name:");
            Add(kCtlText, 5, K(16, 294, 70, 311), name.c_str());
            Add(kCtlEdit, kFileDlgName, K(76, 288, width - 17, 315),
                mode == Mode::Save ? proposal.c_str() : "");
        }
        if (mode == Mode::Open) {
            const std::string show = Label(kShowText, "Show:");
            Add(kCtlText, 7, K(16, 328, 70, 345), show.c_str());
            Add(kCtlDropList, kFileDlgKinds, K(76, 324, width - 17, 345), "");
            FillKinds();
        }
        const char* confirm = mode == Mode::Open ? "Open" : mode == Mode::Save ? "Save" : "Choose";
        Add(kCtlPushBtn, kFileDlgConfirm,
            K(width - 106, bottom, width - 17, static_cast<short>(bottom + 21)), confirm, 0x1);
        Add(kCtlPushBtn, kFileDlgCancel,
            K(width - 206, bottom, width - 117, static_cast<short>(bottom + 21)), "Cancel");
        if (ControlClass* d = SYS_ControlRecord(m_self.handle)) {
            d->defaultBtnId = kFileDlgConfirm;
            d->cancelBtnId = kFileDlgCancel;
        }
        if (mode != Mode::Folder) {
            // Typing goes to the name: in the save dialog it replaces the proposal's stem, in
            // the open dialog it picks the first entry that begins with it.
            const uint32_t edit = Handle(kFileDlgName);
            SYS_SetFocus(edit, 1);
            const size_t dot = proposal.rfind('.');
            if (mode == Mode::Save)
                SYS_SetEditSelect(edit, 0,
                                  static_cast<short>(dot == std::string::npos || dot == 0
                                                         ? proposal.size()
                                                         : dot));
        }
        Enter(OpeningFolder(own));
    }
    ~FileDialog() override {
        if (m_self.handle) SYS_DestroyDialog(m_self.handle);
    }

    bool Valid() const { return m_self.handle != 0; }
    uint32_t DialogHandle() const { return m_self.handle; }

    // Runs the dialog to its end: true when confirmed, with the folder (ending in '/') and the
    // name (empty for the folder chooser) in UTF-8.
    bool Run(std::string* folder, std::string* name) {
        SYS_PushModalDialog(m_self.handle);
        SYS_Show(m_self.handle, 1);
        ControlClass* rec = SYS_ControlRecord(m_self.handle);
        WindowRef window = rec ? rec->window : nullptr;
        while (!m_done) {
            const SysModalStep step = SYS_ModalDialogStep(window, "file dialog");
            if (step == SysModalStep::Ended) break;
            if (step == SysModalStep::Skipped) continue;
            Act();
        }
        SYS_PopModalDialog(m_self.handle);
        if (!m_confirmed) return false;
        *folder = m_chosenFolder;
        *name = m_chosenName;
        return true;
    }

    void SysDispatchEvent(uint32_t id, SysToolkitEvent& e) override {
        if (id == kFileDlgPreview && e.reason == kEvOwnerDraw) {
            PaintPreview();
            return;
        }
        // Whatever changed the selected row, a click or a typed beginning, the preview follows.
        if (id == kFileDlgList && e.reason == kEvSelChange) InvalidatePreview();
        if (e.reason == kEvPushClick && id == kFileDlgConfirm) m_action = Action::Confirm;
        if (e.reason == kEvPushClick && id == kFileDlgCancel) m_action = Action::Cancel;
        if (id == kFileDlgKinds && e.reason == kEvSelChange) m_action = Action::Kind;
        // The name's own changes, not those the dialog makes when a row is picked.
        if (id == kFileDlgName && e.reason == kEvTextChange && m_mode != Mode::Folder &&
            !m_settingName)
            TypeAhead();
        if (id != kFileDlgList || m_selecting) return;
        if (e.reason == kEvSelChange) {
            m_armed = true;
            m_action = Action::Select;
        } else if (e.reason == kEvListDouble) {
            // A double click counts only on rows of the listing the first click was in.
            m_action = m_armed ? Action::Activate : Action::Select;
            m_armed = true;
        }
    }
    SysToolkitControl* FindControl(uint32_t id) override {
        for (auto& c : m_items)
            if (c->id == id) return c.get();
        return nullptr;
    }
    void IterateControls(SysControlIterator& iterator) override {
        for (auto& c : m_items)
            if (!iterator.Item(c.get())) break;
    }
    const void* GetActiveInputSet() const override { return nullptr; }
    bool IsManaged() const override { return true; }
    SysToolkitControl* DialogObject() override { return &m_self; }

private:
    enum class Action { None, Select, Activate, Confirm, Cancel, Kind };

    // The type pop-up: for File > Open every file (drawings listed first) or only drawings; for
    // a kind the files of its patterns or every file.
    void FillKinds() {
        const uint32_t kinds = Handle(kFileDlgKinds);
        const std::string all = Label(kAllFilesText, "All Files");
        m_choices.clear();
        if (!m_kind.Empty()) {
            m_choices.push_back({m_kind.Text(), &m_kind});
            m_choices.push_back({all, nullptr});
        } else {
            m_choices.push_back({all, nullptr});
            if (!m_drawings.Empty())
                m_choices.push_back(
                    {Label(kDrawingsText, "Quillmark Drawings") + " (" + m_drawings.Text() + ")",
                     &m_drawings});
        }
        for (size_t i = 0; i < m_choices.size(); ++i)
            SYS_AddDropDownItem(kinds, static_cast<short>(i), m_choices[i].label.c_str());
        SYS_SetCurDropDownItem(kinds, short(0));
        m_shown = m_choices.front().filter;
    }

    // The first entry whose name begins with the typed text, letter case aside, is selected
    // and scrolled into view; the parent row is no name. The save dialog's name stays as typed.
    void TypeAhead() {
        std::string typed = Lower(NameText());
        // Typing in the save dialog replaces the stem: the extension it keeps is no beginning.
        if (m_mode == Mode::Save && EndsWithExtension(typed, m_expected))
            typed.resize(typed.size() - m_expected.size());
        if (typed.empty()) return;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].name == "..") continue;
            if (Lower(m_entries[i].name).rfind(typed, 0) != 0) continue;
            const uint32_t list = Handle(kFileDlgList);
            m_selecting = true;
            SYS_SetCurListItem(list, static_cast<short>(i));
            InvalidatePreview();
            if (const ControlClass* rows = SYS_ControlRecord(list)) {
                const short top = rows->scrollTop;
                const short visible = std::max<short>(1, SYSDLG_ListVisibleRows(rows));
                // The list scrolls by a number of rows.
                if (short(i) < top || short(i) >= top + visible)
                    SYS_SetTopListItem(list, static_cast<short>(short(i) - top));
            }
            m_selecting = false;
            return;
        }
    }

    // The name field's text in UTF-8.
    std::string NameText() {
        char typed[512] = {};
        SYS_GetText(Handle(kFileDlgName), typed, sizeof typed);
        return SYS_MacRomanToUTF8(typed);
    }

    // A typed name, or a path from the folder shown or from the root: a folder is entered, a
    // file opened; anything else is refused in words and the dialog stays open.
    void OpenTyped(const std::string& typed) {
        const fs::path path = typed[0] == '/' ? fs::path(typed) : fs::path(m_folder) / typed;
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            SetName(std::string());
            Enter(path.string());
            return;
        }
        if (!fs::is_regular_file(path, ec)) {
            if (!fs::is_directory(path.parent_path(), ec)) {
                NoFolder(path.parent_path(), "Open");
                return;
            }
            const std::string shown = "\"" + SYS_UTF8ToMacRoman(typed) + "\"";
            const std::string said = fs::exists(fs::symlink_status(path, ec))
                                         ? shown + " is not a file that can be opened."
                                         : "There is no file " + shown + ".";
            DLG_MessageBox(
                (said + " Type the name of a file that exists, or choose one in the list.").c_str(),
                "Open", 1);
            return;
        }
        const fs::path canonical = fs::weakly_canonical(path, ec);
        const fs::path whole = ec ? path : canonical;
        Choose(WithSlash(whole.parent_path().string()), whole.filename().string());
    }

    void Add(short type, short id, const kvoRect& r, const char* text, uint32_t flags = 0) {
        const uint32_t d = m_self.handle;
        uint32_t h = 0;
        switch (type) {
        case kCtlText:
            h = SYS_CreateText(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlEdit:
            h = SYS_CreateEdit(d, static_cast<uint32_t>(id), r, text, 0);
            break;
        case kCtlList:
            h = SYS_CreateList(d, static_cast<uint32_t>(id), r, 0, 0);
            break;
        case kCtlDropList:
            h = SYS_CreateDropDown(d, static_cast<uint32_t>(id), r, 0, nullptr, 0, 0);
            break;
        case kCtlPushBtn:
            h = SYS_CreatePushBtn(d, static_cast<uint32_t>(id), r, text, flags);
            break;
        case kCtlOwnerDraw:
            h = SYS_CreateOwnerDraw(d, static_cast<uint32_t>(id), r, 0, 0);
            break;
        default:
            break;
        }
        m_items.push_back(std::make_unique<Item>(h, static_cast<uint32_t>(id), type, r));
    }
    uint32_t Handle(short id) {
        SysToolkitControl* c = FindControl(static_cast<uint32_t>(id));
        return c ? c->GetSysObj() : 0;
    }

    void Enter(const std::string& folder) {
        std::error_code ec;
        fs::path p = fs::weakly_canonical(fs::path(folder), ec);
        if (ec) p = folder;
        m_folder = WithSlash(p.string());
        static const KindFilter every(0);
        m_entries =
            Listing(m_folder, m_mode == Mode::Folder, m_shown ? *m_shown : every, m_drawings);
        const uint32_t list = Handle(kFileDlgList);
        SYS_ResetList(list);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& en = m_entries[i];
            const std::string shown = SYS_UTF8ToMacRoman(en.name) + (en.folder ? "/" : "");
            SYS_AddListItem(list, static_cast<short>(i), shown.c_str());
        }
        SYS_SetText(Handle(kFileDlgFolder), SYS_UTF8ToMacRoman(m_folder).c_str());
        m_armed = false;
        InvalidatePreview();
    }

    void InvalidatePreview() {
        if (const uint32_t box = m_preview ? Handle(kFileDlgPreview) : 0)
            SYS_InvalidateRect(box, 0);
    }

    // The box emptied, then the selected file drawn into it when the preview takes it.
    void PaintPreview() {
        ControlClass* c = SYS_ControlRecord(Handle(kFileDlgPreview));
        if (!c || !c->window) return;
        kvoRect area;
        SYS_GetOwnerDrawClient(c->handle, &area);
        if (cairo_t* cr = WM_BeginDraw(c->window)) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, area.left, area.top, area.right - area.left,
                            area.bottom - area.top);
            cairo_fill(cr);
            WM_EndDraw(c->window, cr);
        }
        const short row = Selected();
        if (row < 0 || m_entries[row].folder) return;
        const std::string path = m_folder + m_entries[row].name;
        SysOpenFilePreview const& preview = Preview();
        if (!preview.handles || !preview.draw || !preview.handles(path)) return;
        SysWindow* port = WM_GetPort();
        WM_SetPort(c->window);
        preview.draw(path, area);
        if (WM_IsWindow(port)) WM_SetPort(port);
    }

    // The selected row, -1 none.
    short Selected() {
        short index = -1;
        SYS_GetCurListItem(Handle(kFileDlgList), &index, nullptr, 0);
        return index >= 0 && index < static_cast<short>(m_entries.size()) ? index : -1;
    }

    std::string Child(const Entry& en) const {
        if (en.name == "..") {
            std::string f = m_folder.substr(0, m_folder.size() - 1);
            const size_t slash = f.rfind('/');
            return slash == std::string::npos || slash == 0 ? "/" : f.substr(0, slash + 1);
        }
        return m_folder + en.name + "/";
    }

    void Act() {
        const Action a = m_action;
        m_action = Action::None;
        const short row = Selected();
        switch (a) {
        case Action::Select:
            if (m_mode != Mode::Folder && row >= 0 && !m_entries[row].folder)
                SetName(m_entries[row].name);
            break;
        case Action::Kind: {
            short index = -1;
            SYS_GetCurDropDownItem(Handle(kFileDlgKinds), nullptr, 0, &index);
            if (index >= 0 && size_t(index) < m_choices.size()) m_shown = m_choices[index].filter;
            Enter(m_folder);
            break;
        }
        case Action::Activate:
            if (row < 0) break;
            if (m_entries[row].folder) {
                Enter(Child(m_entries[row]));
            } else if (m_mode == Mode::Open) {
                Choose(m_folder, m_entries[row].name);
            } else if (m_mode == Mode::Save) {
                SetName(m_entries[row].name);
                ConfirmSave();
            }
            break;
        case Action::Confirm:
            if (m_mode == Mode::Save) {
                ConfirmSave();
            } else if (m_mode == Mode::Open) {
                // The row a typed beginning picked opens; a typed name or path that picked no
                // row opens as typed.
                const std::string typed = NameText();
                const bool picked =
                    row >= 0 && Lower(m_entries[row].name).rfind(Lower(typed), 0) == 0;
                if (!typed.empty() && !picked)
                    OpenTyped(typed);
                else if (row < 0)
                    SYS_Beep(1);
                else if (m_entries[row].folder)
                    Enter(Child(m_entries[row]));
                else
                    Choose(m_folder, m_entries[row].name);
            } else {
                // The selected folder, else the one shown.
                const std::string chosen =
                    row >= 0 && m_entries[row].name != ".." ? Child(m_entries[row]) : m_folder;
                if (chosen.size() > kFolderChooserBytes)
                    TooLong();
                else
                    Choose(chosen, std::string());
            }
            break;
        case Action::Cancel:
            m_done = true;
            break;
        case Action::None:
            break;
        }
    }

    void SetName(const std::string& utf8) {
        m_settingName = true;
        SYS_SetText(Handle(kFileDlgName), SYS_UTF8ToMacRoman(utf8).c_str());
        m_settingName = false;
    }

    // A typed path whose folder is not there: the first part of it that is no folder is named,
    // and the dialog stays open.
    static void NoFolder(const fs::path& folder, const char* title = "Save") {
        fs::path missing;
        std::error_code ec;
        for (const fs::path& part : folder) {
            missing /= part;
            if (!fs::is_directory(missing, ec)) break;
        }
        DLG_MessageBox(("There is no folder \"" + SYS_UTF8ToMacRoman(missing.string()) +
                        "\". Type the path of a folder that exists, or choose one in the list.")
                           .c_str(),
                       title, 1);
    }

    void ConfirmSave() {
        char typed[512] = {};
        SYS_GetText(Handle(kFileDlgName), typed, sizeof typed);
        std::string name = SYS_MacRomanToUTF8(typed);
        std::string folder = m_folder;
        std::error_code ec;
        if (name.find('/') != std::string::npos) {
            // A path, from the root or from the folder shown: a folder's is entered, a file's
            // saves into its folder, which must be there already.
            const fs::path path = name[0] == '/' ? fs::path(name) : fs::path(m_folder) / name;
            if (name.back() == '/') {
                if (fs::is_directory(path, ec))
                    Enter(path.string());
                else
                    NoFolder(path);
                return;
            }
            if (!fs::is_directory(path.parent_path(), ec)) {
                NoFolder(path.parent_path());
                return;
            }
            const fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
            folder = WithSlash((ec ? path.parent_path() : parent).string());
            name = path.filename().string();
        }
        if (name.empty() || name == "." || name == "..") {
            SYS_Beep(1);
            return;
        }
        if (!m_expected.empty()) {
            // The name is asked about as it will be written, with the expected extension.
            char withExt[1024];
            std::snprintf(withExt, sizeof withExt, "%s", name.c_str());
            AddExpectedExtension(withExt, m_expected, sizeof withExt);
            name = withExt;
        }
        const fs::path full = fs::path(folder) / name;
        if (fs::is_directory(full, ec)) {
            Enter(full.string());
            return;
        }
        if (folder.size() > kRecordBytes || name.size() > kRecordBytes) {
            TooLong();
            return;
        }
        // Nothing is deleted here: the writer renames its finished file over the old one.
        if (!SYS_AskToReplace(full.string())) return;
        Choose(folder, name);
    }

    void Choose(const std::string& folder, const std::string& name) {
        if (m_mode != Mode::Folder &&
            (folder.size() > kRecordBytes || name.size() > kRecordBytes)) {
            TooLong();
            return;
        }
        m_chosenFolder = folder;
        m_chosenName = name;
        m_confirmed = true;
        m_done = true;
    }

    // A path the record cannot hold would name another file once cut: it is refused.
    void TooLong() {
        DLG_MessageBox("The folder path or the file name is too long to be used. Please choose a "
                       "shorter one.",
                       "Error", 1);
    }

    struct Choice {
        std::string label;
        const KindFilter* filter; // null: every file
    };

    Mode m_mode;
    bool m_preview = false; // the open dialog's preview box
    std::string m_expected; // the extension a saved name gets
    KindFilter m_kind;      // the files of the kind asked for
    KindFilter m_drawings;  // the drawings, listed first
    std::vector<Choice> m_choices;
    const KindFilter* m_shown = nullptr; // null: every file
    bool m_settingName = false;
    bool m_selecting = false;
    Item m_self{0, 0, kCtlDialog, K(0, 0, -1, -1)};
    std::vector<std::unique_ptr<Item>> m_items;
    std::string m_folder;
    std::vector<Entry> m_entries;
    Action m_action = Action::None;
    bool m_armed = false;
    bool m_done = false;
    bool m_confirmed = false;
    std::string m_chosenFolder, m_chosenName;
};

FileDialog*& Front() {
    static FileDialog* front = nullptr;
    return front;
}

// Runs one dialog; true when confirmed.
bool RunDialog(Mode mode, const std::string& proposal, const std::string& expected,
               std::string* folder, std::string* name, short kind = 0,
               const std::string& own = std::string()) {
    SYS_FlushDlgEvents(0);
    FileDialog dialog(mode, proposal, expected, kind, own);
    if (!dialog.Valid()) return false;
    FileDialog* outer = Front();
    Front() = &dialog;
    const bool ok = dialog.Run(folder, name);
    Front() = outer;
    if (ok) StartFolder() = *folder;
    return ok;
}

void Clear(FileNameSpec* file) {
    file->name[0] = 0;
    file->path[0] = 0;
}

void Fill(FileNameSpec* file, const std::string& folder, const std::string& name) {
    std::snprintf(file->name, sizeof file->name, "%s", name.c_str());
    std::snprintf(file->path, sizeof file->path, "%s", folder.c_str());
}

} // namespace

const char* SYS_SaveFileExtension(short fileType) {
    struct Row {
        short type;
        const char* ext;
    };
    static const Row rows[] = {
        {1, ".vq3"},  {2, ".asc"},   {3, ".dxf"},   {4, ".sat"},   {5, ".stl"},  {6, ".igs"},
        {7, ".fct"},  {8, ".pict"},  {11, ".3dmf"}, {12, ".eps"},  {14, ".wrl"}, {15, ".spl"},
        {16, ".lnr"}, {18, ".dwg"},  {19, ".bmp"},  {20, ".tga"},  {78, ".tga"}, {21, ".tif"},
        {79, ".tif"}, {22, ".jpeg"}, {23, ".lwi"},  {77, ".lwi"},  {28, ".mov"}, {29, ".mov"},
        {39, ".mov"}, {40, ".mov"},  {41, ".mov"},  {30, ".log"},  {31, ".raw"}, {32, ".ai"},
        {34, ".stp"}, {35, ".geo"},  {36, ".cgm"},  {43, ".text"}, {47, ".w3d"}, {55, ".jou"},
        {56, ".o2c"}, {57, ".ln6"},  {58, ".mtx"},  {59, ".pw"},   {63, ".pdf"}, {68, ".jpg"},
        {69, ".png"}, {70, ".ppm"},  {71, ".xbm"},  {72, ".xpm"},  {75, ".pbm"}, {76, ".pgm"},
        {81, ".gif"}, {82, ".hdr"},  {83, ".ico"},  {84, ".wbmp"}, {98, ".ccad"}};
    for (const Row& r : rows)
        if (r.type == fileType) return r.ext;
    return ".unknown";
}

namespace {

// The save dialog's extension of a type; one its table lacks comes from the file layer's table
// (a mesh file is no ".unknown").
std::string SaveExtension(short fileType) {
    const std::string ext = SYS_SaveFileExtension(fileType);
    if (ext != ".unknown" || !Patterns()) return ext;
    for (const std::string& p : Patterns()(fileType))
        if (!p.empty() && p.find('*') == std::string::npos) return "." + p;
    return ext;
}

} // namespace

std::string SYS_SaveFileProposal(const char* current, short fileType) {
    std::string name = current && *current ? current : "untitled";
    const std::string ext = SaveExtension(fileType);
    // A name that carries the type's extension already (an export's proposal) keeps it once.
    if (EndsWithExtension(name, ext)) return name;
    // Only the first of the old extensions that occurs is replaced, the text after it kept.
    for (const char* old : {".vq3", ".PW", ".pw"}) {
        const size_t at = name.find(old);
        if (at != std::string::npos) return name.replace(at, std::strlen(old), ext);
    }
    return name + ext;
}

std::string SYS_FileDialogFolder() {
    return OpeningFolder();
}

void SYS_SetFileDialogFolder(const std::string& folder) {
    StartFolder() = folder.empty() ? std::string() : WithSlash(folder);
}

uint32_t SYS_FrontFileDialog() {
    return Front() ? Front()->DialogHandle() : 0;
}

void SYS_SetOpenFilePreview(SysOpenFilePreview preview) {
    Preview() = std::move(preview);
}

void SYS_SetOpenFilePatterns(SysOpenFilePatterns patterns) {
    Patterns() = patterns;
}

short SYS_OpenFile(FileNameSpec* file, short kind) {
    if (!file) return 0;
    auto const& ask = SYS_FileDialogResponder().openFile;
    while (true) {
        Clear(file);
        short chosen = 0;
        if (ask) {
            chosen = ask(file, kind);
        } else {
            std::string folder, name;
            chosen =
                RunDialog(Mode::Open, std::string(), std::string(), &folder, &name, kind) ? 1 : 0;
            if (chosen) Fill(file, folder, name);
        }
        if (!chosen) Clear(file);
        file->SyncLocation();
        if (!chosen) return 0;
        if (strnlen(file->name, kFileNameSpecText) <= kNameLimit) break;
        DLG_MessageBox("Maximum allowed filename length amounts to 112 characters. Please rename "
                       "the file for correct handling.",
                       "Error", 1);
    }
    SYS_FlushDlgEvents(0);
    return 1;
}

short SYS_SafeSaveFile(short fileType, FileNameSpec* file) {
    if (!file) return 0;
    if (auto const& ask = SYS_FileDialogResponder().saveFile) return ask(fileType, file);
    // The refused name is proposed again; the document keeps its own name and folder.
    std::string current = file->name;
    const std::string own = file->untitled ? std::string() : std::string(file->path);
    while (true) {
        Clear(file);
        const std::string proposal = SYS_SaveFileProposal(current.c_str(), fileType);
        const size_t dot = proposal.rfind('.');
        const std::string expected =
            dot == std::string::npos ? std::string() : proposal.substr(dot);
        std::string folder, name;
        const bool chosen =
            RunDialog(Mode::Save, SYS_UTF8ToMacRoman(proposal), expected, &folder, &name, 0, own);
        if (chosen) Fill(file, folder, name);
        file->SyncLocation();
        if (!chosen) return 0;
        AddExpectedExtension(file->name, expected, sizeof file->name);
        if (std::strlen(file->name) <= kNameLimit) break;
        DLG_MessageBox("Maximum allowed filename length amounts to 112 characters. Please save the "
                       "file with correct name.",
                       "Error", 1);
        current = file->name;
    }
    SYS_FlushDlgEvents(0);
    return 1;
}

std::string SYS_OpenDirDialog() {
    std::string folder, name;
    if (!RunDialog(Mode::Folder, std::string(), std::string(), &folder, &name))
        return std::string();
    return WithSlash(folder);
}

bool SYS_AskToReplace(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    const std::string name = fs::path(path).filename().string();
    const std::string message = "\"" + SYS_UTF8ToMacRoman(name) + "\" already exists.";
    return SYS_ModalMessageBox("Replacing it overwrites its contents.",
                               (message + " Do you want to replace it?").c_str(), "Cancel",
                               "Replace", nullptr) == 1;
}
