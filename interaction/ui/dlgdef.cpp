// Dialog definition files: the dump of a dialog's layout for translators, the override file
// applied each time a dialog is shown, and the hidden localisation menu that starts a dump.

#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/progress.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/expeval/parammgr.h"
#include "model/entities/stringtext.h"
#include "model/filemgr/appfile.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ids and their names; searches run from the last record to the first.
class IdStrMap {
public:
    // Rejects a record when either its id or its name is already present, so both directions of
    // lookup stay unambiguous. Only the pointer is stored, not the characters: the name must
    // outlive the map, which the string literals passed in here do.
    short AddMap(unsigned id, const char* name) {
        for (const Rec& r : m_recs)
            if (r.id == id || std::strcmp(r.name, name) == 0) return 0;
        m_recs.push_back(Rec{id, name});
        return 1;
    }
    short Find(const char* name, unsigned* id) const {
        if (!name) return 0;
        for (auto i = m_recs.size(); i-- > 0;)
            if (std::strcmp(m_recs[i].name, name) == 0) {
                if (id) *id = m_recs[i].id;
                return 1;
            }
        return 0;
    }
    // An unknown id leaves the buffer untouched and returns 0; the callers rely on that to write
    // their own fallback text. A null buffer turns the call into a plain test for presence.
    short Find(unsigned id, char* buffer, unsigned size) const {
        for (auto i = m_recs.size(); i-- > 0;)
            if (m_recs[i].id == id) {
                if (buffer && size) STR_NZCopy(buffer, m_recs[i].name, size);
                return 1;
            }
        return 0;
    }

private:
    struct Rec {
        unsigned id;
        const char* name;
    };
    std::vector<Rec> m_recs;
};

class CCtrlIdMap : public IdStrMap {
public:
    CCtrlIdMap() {
        // This id survives the trip through a signed 16-bit value: _MapStrToCtrlId narrows
        // 0xFFFFFFFF to -1, and _ApplyIter::Item widens -1 back to 0xFFFFFFFF before it looks for
        // the control.
        AddMap(0xFFFFFFFFu, "DONTCARE");
        AddMap(99, "CANCEL");
        AddMap(98, "OK");
        AddMap(97, "APPLY");
        AddMap(96, "ABORT");
        AddMap(95, "RETRY");
        AddMap(94, "IGNORE");
        AddMap(93, "YES");
        AddMap(92, "NO");
        AddMap(91, "CLOSE");
        AddMap(90, "HELP");
    }
};

class CCtrlTypeMap : public IdStrMap {
public:
    CCtrlTypeMap() {
        static const char* const names[] = {
            "DIALOG", "TEXT",   "EDIT",   "RADIOBTN", "CHECKBTN", "PUSHBTN",  "GROUPBOX", "LIST",
            "BOX",    "BITMAP", "TABSET", "DROPLIST", "ANIMATE",  "PROGRESS", "SLIDER",   "SPIN"};
        // Types count from 1 and the table from 0, so type 2 is "TEXT". The loop bound must stay
        // equal to the number of names.
        for (unsigned t = 1; t <= 16; ++t)
            AddMap(t, names[t - 1]);
    }
};

// The result lives in a static buffer that the next call overwrites, so it has to be used at once,
// as _DumpIter::Item does. A type outside the table, say 40, gives "UNKNOWN_40".
const char* _MapCtrlTypeToStr(const CCtrlTypeMap& map, short type) {
    static char work[64];
    if (!map.Find(static_cast<unsigned>(type), work, sizeof work))
        std::snprintf(work, sizeof work, "UNKNOWN_%d", type);
    return work;
}

const char* _MapCtrlIdToStr(const CCtrlIdMap& map, unsigned id) {
    static char work[64];
    // Ids without a name are written in decimal, the form _MapStrToCtrlId reads back.
    if (!map.Find(id, work, sizeof work))
        std::snprintf(work, sizeof work, "%lu", static_cast<unsigned long>(id));
    return work;
}

// A name of the table, or a number when the text starts with a digit; 0 for anything else.
short _MapStrToCtrlId(const CCtrlIdMap& map, const char* text) {
    unsigned id = 0;
    // Names are tried before numbers. "OK" gives 98, and so does "98"; a leading blank or sign is
    // no digit and gives 0, which the caller takes as no id.
    if (map.Find(text, &id)) return static_cast<short>(id);
    if (!text || !std::isdigit(static_cast<unsigned char>(text[0]))) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    return static_cast<short>(v);
}

// Dumping and applying share this test, so text is read back only for the types whose text is
// written out. Edit fields and lists are left out.
bool HasText(short type) {
    return type == kvoTypeDialog || type == kvoTypeText || type == kvoTypeRadioBtn ||
           type == kvoTypeCheckBtn || type == kvoTypePushBtn || type == kvoTypeGroupBox;
}

// A rectangle of four numbers, each an expression. A number that starts with a parameter
// ("$cliWd - 10") is read as a use of it, not as a definition.
bool ReadRect(const IniFile& ini, const char* section, kvoRect& out) {
    char text[256] = {};
    bool defaulted = true;
    ini.GetStr(section, "Rect", "", text, sizeof text, &defaulted);
    if (defaulted) return false;
    short v[4] = {};
    int n = 0;
    const char* p = text;
    while (n < 4) {
        const char* comma = std::strchr(p, ',');
        std::string part(p, comma ? static_cast<size_t>(comma - p) : std::strlen(p));
        const size_t first = part.find_first_not_of(" \t");
        // An empty place between commas, as in "10,,50,60", rejects the whole rectangle instead of
        // counting as 0.
        if (first == std::string::npos) return false;
        // With $cliWd at 300, "$cliWd - 10" is evaluated as "0+$cliWd - 10" and gives 290.
        if (part[first] == '$') part = "0+" + part.substr(first);
        double d = 0;
        // The comparison of d with itself is false only for NaN, which would pass both range tests
        // below and has no defined conversion to int.
        if (!EXPEVAL_Expression(part.c_str(), nullptr, &d, false) || !(d == d)) return false;
        // The range is limited before the cast, so 40000 becomes 32767. Fractions are cut toward
        // zero: 10.9 gives 10.
        v[n++] = static_cast<short>(d < -32768 ? -32768 : d > 32767 ? 32767 : static_cast<int>(d));
        if (!comma) break;
        p = comma + 1;
    }
    if (n != 4) return false;
    out = kvoRect(v[0], v[1], v[2], v[3]);
    return true;
}

// The suffix keeps the two kinds of file apart. A section named Options is dumped to
// Options_Dump.ini but applied from Options.ini, so a dump takes effect only once it is stored
// under the other name.
std::string _BuildIniFile(const kvoDialog& dialog, const char* suffix) {
    char section[80];
    dialog.QueryIniSection(section, sizeof section);
    char path[512];
    STR_NZCopy(path, FILE_BuildAppFile(19, std::string(section) + suffix + ".ini").c_str(),
               sizeof path);
    return path;
}

// Writes one dialog to its dump file: Pre opens the file and writes the "Dialog" section, Item
// adds a section for a control, Post lets go of the file. Pre must have succeeded first, since
// Item does nothing without m_ini.
class _DumpIter : public kvoIter {
public:
    short Pre(long count, void* data) override {
        m_dialog = static_cast<kvoDialog*>(data);
        if (!m_dialog) return 0;
        m_counter = 0;
        m_count = 0;
        // Item divides by this total, so it must not be 0 even for a dialog without controls.
        m_total = count > 0 ? count : 1;
        const std::string path = _BuildIniFile(*m_dialog, "_Dump");
        std::error_code ec;
        // The question comes before the file is opened or purged, so any answer but Yes leaves the
        // earlier dump as it was.
        if (std::filesystem::exists(path, ec) &&
            m_dialog->ShowMsgBox(4, ENTU_StringText(5186).c_str(), ENTU_StringText(5187).c_str()) !=
                kvoIdYes)
            return 0;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        m_ini = std::make_unique<IniFile>(path, true);
        m_ini->PurgeFile();
        char section[80];
        m_dialog->QueryIniSection(section, sizeof section);
        m_ini->PutStr("Dialog", "UName", section);
        // _ApplyIter::Pre stops at this flag. A dump copied to the override name therefore moves
        // no control until someone sets it to false.
        m_ini->PutBool("Dialog", "IgnoreThisDlg", true);
        kvoRect frame, client;
        m_dialog->GetBounds(frame, 0);
        SYS_FrameToClient(m_dialog->GetSysObj(), frame, &client);
        // The size is written as plain differences, and _ApplyIter::Pre adds them back to left and
        // top the same way. A client area from 0 to 300 is stored as 300 and restored to 300.
        m_ini->PutPoint("Dialog", "ClientWdHt", static_cast<short>(client.right - client.left),
                        static_cast<short>(client.bottom - client.top));
        // Texts are dumped for reference but not applied while this is false. Each control section
        // needs an ApplyText entry of its own, which the dump does not write.
        m_ini->PutBool("Dialog", "ApplyText", false);
        char title[256] = {};
        m_dialog->GetText(title, sizeof title);
        m_ini->PutStr("Dialog", "Text", title);
        return 1;
    }
    short Item(void* element, void*) override {
        auto* c = static_cast<kvoControl*>(element);
        kvoRect r;
        if (!c || !m_ini || !c->GetBounds(r, 1)) return 1;
        ++m_count;
        if (m_progress) m_progress->SetProgressVal1(static_cast<double>(m_count) / m_total);
        char section[80];
        // This call advances m_counter, so it must run exactly once for a control that is dumped;
        // a second call would skip a section number.
        m_dialog->QueryCtrlIniSection(c, m_counter, section, sizeof section);
        m_ini->PutStr(section, "Id", _MapCtrlIdToStr(m_ids, c->GetId()));
        m_ini->PutStr(section, "Type", _MapCtrlTypeToStr(m_types, c->GetType()));
        if (HasText(c->GetType())) {
            char text[256] = {};
            c->GetText(text, sizeof text);
            m_ini->PutStr(section, "Text", text);
        }
        m_ini->PutRect(section, "Rect", r.left, r.top, r.right, r.bottom);
        return 1;
    }
    short Post(void*) override {
        m_ini.reset();
        return 1;
    }
    // Borrowed from DumpDialogDef, which keeps the progress dialog alive during the iteration.
    // Null means no progress is shown.
    kvoProgressDlgC* m_progress = nullptr;

private:
    kvoDialog* m_dialog = nullptr;
    std::unique_ptr<IniFile> m_ini;
    CCtrlIdMap m_ids;
    CCtrlTypeMap m_types;
    unsigned m_counter = 0;
    long m_count = 0;
    long m_total = 1;
};

// Applies the override file to a dialog. Sections are read by visit number, c1, c2 and so on, but
// the Id entry inside decides which control is changed, so the sections need not follow the order
// of the controls.
class _ApplyIter : public kvoIter {
public:
    short Pre(long, void* data) override {
        m_dialog = static_cast<kvoDialog*>(data);
        if (!m_dialog) return 0;
        m_counter = 0;
        const std::string path = _BuildIniFile(*m_dialog, "");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return 0;
        m_ini = std::make_unique<IniFile>(path, false);
        // The evaluator loads the user's table on its first use; that must not wipe what the
        // file defines below.
        double unused = 0;
        EXPEVAL_Expression("0", nullptr, &unused, false);
        EXPEVAL_ReadMacros(path.c_str(), "DlgParams", "DlgMacros", EXPEVAL_RM_IgnoreSect);
        // This test comes after the macros are read, so the file's parameters and macros reach the
        // evaluator even when the dialog itself is to be ignored.
        if (m_ini->GetBool("Dialog", "IgnoreThisDlg", false) || !m_ini->LookupSection("Dialog"))
            return 0;
        kvoRect frame, client;
        short w = 0, h = 0;
        // A client size wins over WdHt. It is converted back to a frame so that the borders and
        // title bar keep their own thickness; WdHt counts only for a dialog sized by its
        // definition.
        if (m_ini->GetPoint("Dialog", "ClientWdHt", &w, &h)) {
            m_dialog->GetBounds(frame, 0);
            SYS_FrameToClient(m_dialog->GetSysObj(), frame, &client);
            client.right = static_cast<short>(client.left + w);
            client.bottom = static_cast<short>(client.top + h);
            SYS_ClientToFrame(m_dialog->GetSysObj(), client, &frame);
            m_dialog->SetBounds(frame, 1, 0);
        } else if (m_ini->GetPoint("Dialog", "WdHt", &w, &h) && m_dialog->SizedByDefinition()) {
            m_dialog->SetSize(kvoPoint(w, h));
        }
        // The bounds are read again because the resizing above may have changed them. $cliWd and
        // $cliHt must hold the final size before Item evaluates the first Rect.
        m_dialog->GetBounds(frame, 0);
        SYS_FrameToClient(m_dialog->GetSysObj(), frame, &client);
        EXPEVAL_AddParam("$cliWd", client.right - client.left);
        EXPEVAL_AddParam("$cliHt", client.bottom - client.top);
        if (m_ini->GetBool("Dialog", "ApplyText", false)) {
            char title[256] = {};
            bool defaulted = true;
            m_ini->GetStr("Dialog", "Text", "", title, sizeof title, &defaulted);
            if (!defaulted) m_dialog->SetTitle(title);
        }
        return 1;
    }
    short Item(void* element, void*) override {
        auto* visited = static_cast<kvoControl*>(element);
        if (!visited || !m_ini) return 1;
        char section[80];
        m_dialog->QueryCtrlIniSection(visited, m_counter, section, sizeof section);
        char idText[64] = {};
        bool defaulted = true;
        m_ini->GetStr(section, "Id", "", idText, sizeof idText, &defaulted);
        const short id = defaulted ? 0 : _MapStrToCtrlId(m_ids, idText);
        if (id == 0) return 1;
        // The id is a signed 16-bit value: ids above 32767 cannot be named by number.
        const unsigned want = static_cast<unsigned>(static_cast<int>(id));
        // Usually the section describes the control being visited. Otherwise the dialog is
        // searched, and an id that it does not have is skipped without stopping the iteration.
        kvoControl* c = want == visited->GetId() ? visited : m_dialog->FindControl(want);
        if (!c) return 1;
        if (HasText(c->GetType()) && m_ini->GetBool(section, "ApplyText", false)) {
            char text[256] = {};
            bool defaulted = true;
            m_ini->GetStr(section, "Text", "", text, sizeof text, &defaulted);
            if (!defaulted) c->SetText(text);
        }
        kvoRect rect;
        // A missing or unreadable Rect leaves the control where it is; a text set just above stays
        // in force.
        if (ReadRect(*m_ini, section, rect)) c->SetBounds(rect, 1, 0);
        return 1;
    }
    short Post(void*) override {
        m_ini.reset();
        return 1;
    }

private:
    kvoDialog* m_dialog = nullptr;
    std::unique_ptr<IniFile> m_ini;
    CCtrlIdMap m_ids;
    unsigned m_counter = 0;
};

} // namespace

// The counter is raised before use, so a caller starting from 0 gets "c1" first. The control
// itself plays no part in the name. Without a usable buffer the result is static and lasts until
// the next such call.
const char* kvoDialog::QueryCtrlIniSection(kvoControl*, unsigned& counter, char* buffer,
                                           long size) const {
    static char work[32];
    ++counter;
    char* out = buffer && size > 0 ? buffer : work;
    const long n = buffer && size > 0 ? size : static_cast<long>(sizeof work);
    std::snprintf(out, static_cast<size_t>(n), "c%lu", static_cast<unsigned long>(counter));
    return out;
}

short kvoDialog::DumpDialogDef() {
    kvoProgressDlgC progress(0, 0, 0);
    progress.SetLabel1(ENTU_StringText(5185).c_str());
    progress.Manage();
    // Declared after the progress dialog, so it is destroyed first and its m_progress never
    // outlives what it points to.
    _DumpIter iter;
    iter.m_progress = &progress;
    const short r = IterateControls(iter, this);
    progress.Unmanage();
    return r;
}

short kvoDialog::ApplyDialogDef() {
    _ApplyIter iter;
    return IterateControls(iter, this);
}

void kvoDialog::OpenLocalizationMenu(kvoEvent& event) {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    // Read at every call and off by default. While it is off, the event is left unhandled for
    // others.
    if (ini.GetBool("Localization", "DialogDumpIsOn", false)) {
        kvoPopupMenu menu(60);
        menu.AddItem(1, ENTU_StringText(3504).c_str());
        // Item 1 is disabled and so serves as a heading; only 3 and 4 can lead to an action.
        menu.EnableItem(1, 0);
        menu.AddSeparator(2);
        menu.AddItem(3, ENTU_StringText(5181).c_str());
        menu.AddItem(4, ENTU_StringText(5183).c_str());
        const int chosen = menu.Manage(static_cast<const kvoUserObj*>(this), event.m_pos.x,
                                       event.m_pos.y, -1, nullptr);
        if (chosen == 3 || chosen == 4) {
            // The dialog takes no input while its controls are walked, and is enabled again
            // whatever the outcome.
            Disable();
            if (chosen == 3)
                DumpDialogDef();
            else
                ApplyDialogDef();
            Enable(1);
        }
        event.SetHandled();
    }
}
