// The event journal: the record lines, recording into a temporary file that replaces the
// journal at the stop, and playback as the event source with its directives and nested files.

#include "platform/system/sys_journal.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/replacefile.h"
#include "foundation/system/sys_beep.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFiles = 10;

// The journal menu: start (11) and play (13) while idle, stop (12) while busy.
void JournalMenu(bool busy) {
    if (const uint32_t menu = SYS_MenuOfId(202)) {
        SYS_EnableMenuItem(menu, 11, busy ? 0 : 1);
        SYS_EnableMenuItem(menu, 13, busy ? 0 : 1);
        SYS_EnableMenuItem(menu, 12, busy ? 1 : 0);
    }
}

// The replay delay a playback starts with (0 for a fast replay).
long gStartDelay = 1;

// One state serves recording and playback. The two do not overlap: JOURN_StartRecording refuses
// while playing is set, and PlayOneFile refuses while recording is set.
struct State {
    bool recording = false;
    bool playing = false;
    // A stack of open journals: files[0] is the outermost and files[active] the one being read.
    // The loaders below it stay open and keep their read positions.
    FILE* files[kMaxFiles] = {};
    int active = 0;
    std::string folder;
    long delay = 1;
    // What RESTOREDELAY brings back. One level is kept, so a second NODELAY in a row saves 0.
    long savedDelay = 1;
    long count = 0;
    JournEventClass last;
    bool haveLast = false;
    // Recording: the file beside the journal it becomes.
    std::unique_ptr<FILE_ReplacingFile> out;
    // Position of the last record read from a file; a NOTE that gives no position of its own goes
    // there.
    short lastX = 0, lastY = 0;
    // The note window: its handle, lifetime and opening tick; the journal's font.
    uint32_t note = 0;
    long noteTicks = 0;
    unsigned noteOpened = 0;
    short font = 3; // the prompt font
    short fontSize = 10;
    // A record read ahead (a menu pick looked for that was not there).
    bool ahead = false;
    // Holds a record only while ahead is set. JOURN_GetNextEvent hands it out before it reads the
    // file again, so a record that was put back keeps its place in the order.
    JournEventClass next;
};

State& S() {
    static State s;
    return s;
}

// Leaves out the time (when), so that JOURN_SaveOneEvent can drop a record that differs from the
// one before it in nothing else.
bool SameButTime(const JournEventClass& a, const JournEventClass& b) {
    return a.reserved == b.reserved && a.kind == b.kind && a.data == b.data && a.x == b.x &&
           a.y == b.y && a.modifiers == b.modifiers && a.key == b.key;
}

std::string Trim(std::string s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    const size_t e = s.find_last_not_of(" \t\r\n");
    // Blank text must be caught here, because substr with npos as its start would throw.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Splits at colons, trims each field and cuts it to 80 characters. "NOTE:10 20:60:Hello" gives
// "NOTE", "10 20", "60" and "Hello". Even an empty line gives one field, so f[0] exists.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t colon = line.find(':', start);
        out.push_back(Trim(line.substr(start, colon - start)).substr(0, 80));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return out;
}

// A number a journal line gives: out-of-range text clamps rather than wraps, and never to
// LONG_MIN, so that a negative note time can be negated into its wait.
long NumberField(const std::string& text) {
    return std::max(std::strtol(text.c_str(), nullptr, 10), -LONG_MAX);
}

// The journal source at the event fetch: records come from the file, the keyboard's Escape
// from the device underneath.
class JournalSource : public SysEventSource {
public:
    // The source that was installed when playback started. It gets the events back afterwards and
    // supplies the key calls meanwhile.
    SysEventSource* device = nullptr;

    bool Next(EventRecord* e, unsigned) override {
        JournEventClass j;
        if (!JOURN_GetNextEvent(j)) {
            // The end of a nested file also lands here, but playing is still set then and this
            // source stays installed. Once playback is over, the device takes over again.
            if (!S().playing) SYS_SetEventSource(device == this ? nullptr : device);
            return false;
        }
        // A menu pick waits for the menu tracking that asks for it; a poll that keeps asking
        // gets it as a null event.
        if (j.kind == kJournMenuPick && ++m_pickAsked <= 3) {
            // The first three polls in a row put the pick back and report no event; the fourth
            // lets it through, and JournToEvent turns it into a null event.
            S().ahead = true;
            S().next = j;
            return false;
        }
        m_pickAsked = 0;
        *e = JournToEvent(j);
        m_mouse = e->where;
        // A still-down sample becomes a null event, so the button state has to be taken from the
        // record's kind and not from e->what.
        if (e->what == kEvtMouseDown || j.kind == kJournStillDown) m_button = true;
        if (e->what == kEvtMouseUp) m_button = false;
        m_modifiers = e->modifiers;
        return true;
    }
    bool PeekKeyDown(EventRecord* e) override { return device && device->PeekKeyDown(e); }
    bool TakeKeyDown(EventRecord* e) override { return device && device->TakeKeyDown(e); }
    bool StillDown() override {
        // The button stays down while still-down samples follow.
        JournEventClass j;
        if (!m_button || !JOURN_GetNextEvent(j)) return false;
        if (j.kind == kJournStillDown) {
            m_mouse.h = static_cast<short>(j.x);
            m_mouse.v = static_cast<short>(j.y);
            return true;
        }
        // The record that ends the run of samples, usually the mouse up, is put back for Next.
        // m_button stays set until Next has delivered that mouse up.
        S().ahead = true;
        S().next = j;
        return false;
    }
    Point Mouse() override { return m_mouse; }
    bool Button() override { return m_button; }
    unsigned short Modifiers() override { return m_modifiers; }
    void KeyMap(unsigned char keys[16]) override { std::memset(keys, 0, 16); }
    void Flush() override {}
    bool Exhausted() const override { return !S().playing; }
    // JOURN_TakeRecord calls this when it hands out a record, so that the next menu pick gets its
    // full count of polls.
    void PickTaken() { m_pickAsked = 0; }

private:
    Point m_mouse;
    bool m_button = false;
    unsigned short m_modifiers = 0;
    int m_pickAsked = 0;
};

// The one playback source. Its address is compared with SYS_EventSource() to tell whether playback
// is installed.
JournalSource& Source() {
    static JournalSource source;
    return source;
}

// Drains what the user did before a recording or a playback starts, so that none of it is
// recorded or mixed into the playback.
void FlushEvents() {
    SysEventSource* source = SYS_EventSource();
    // The playback source's own Flush does nothing, so during playback, as when LOADJOURN runs,
    // the device underneath has to be flushed instead.
    if (source == &Source()) source = Source().device;
    if (source && source != &Source()) source->Flush();
}

void StopRecordingWith(const char* message) {
    State& s = S();
    // The file is dropped without Commit. When JOURN_Stop calls this, it has already moved the
    // file out and there is nothing left to reset.
    s.out.reset();
    // Cleared before the message box opens, so that an event saved while the box is up returns at
    // once from JOURN_SaveOneEvent.
    s.recording = false;
    MSGLOG_AddErrorMsg(message, __FILE__, __LINE__);
    DLG_MessageBox(message, "Journal", 1);
}

bool WriteLine(const std::string& line) {
    State& s = S();
    if (!s.out) return false;
    // Each line is flushed, so that a full disk shows at the record that met it and not only at
    // the commit.
    if (std::fputs(line.c_str(), s.out->Stream()) < 0 || std::fflush(s.out->Stream()) != 0) {
        StopRecordingWith("The journal could not be written; the recording was stopped.");
        return false;
    }
    return true;
}

void CloseAll() {
    State& s = S();
    for (FILE*& f : s.files)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
    s.active = 0;
    // A record read ahead belongs to the files just closed; left set, it would be played as the
    // first record of the next journal.
    s.ahead = false;
}

void CloseNote() {
    State& s = S();
    // The note is kept by its handle and looked up anew, so a note window that has already gone is
    // simply not found.
    if (SysWindow* w = WM_FromHandle(s.note)) WM_DisposeWindow(w);
    s.note = 0;
}

// The journal's floating note: yellow, filled, its lines (separated by '/') in black.
void OpenNote(Rect r, const std::string& text, long ticks) {
    CloseNote();
    State& s = S();
    // A note larger than the screen would only cost memory: it is cut to the screen.
    short screenWidth = 0, screenHeight = 0;
    SYS_GetScreenPixels(&screenWidth, &screenHeight);
    if (screenWidth > 0 && screenHeight > 0) {
        // A note from 700 to 900 on a screen 800 wide keeps 700 to 800.
        r.left = std::max<short>(r.left, 0);
        r.top = std::max<short>(r.top, 0);
        r.right = std::min(r.right, screenWidth);
        r.bottom = std::min(r.bottom, screenHeight);
    }
    // A note wholly off the screen ends up here with no area left. The previous note is closed by
    // then, and a negative time causes no wait.
    if (r.right <= r.left || r.bottom <= r.top) return;
    SysWindow* port = WM_GetPort();
    SysWindow* w = WM_NewWindow(r, 2, false, true, false, nullptr, kRefConNone);
    if (!w) return;
    WM_SetLayer(w, SysLayer::Top);
    s.note = w->handle;
    WM_ShowWindow(w);
    WM_BringToFront(w);
    w->hasInvalid = false; // drawn here, not by an update
    WM_SetPort(w);
    w->port = SysPortState();
    w->clip = Rect();
    const short width = static_cast<short>(r.right - r.left);
    const short height = static_cast<short>(r.bottom - r.top);
    G2D_setRGBcolor(RGB8(255, 255, 0));
    G2D_rect(2, 0, 0, width, height, 0);
    G2D_setcolor(0);
    SYS_SetFont(s.font, s.fontSize, 0);
    size_t start = 0;
    for (short line = 1;; ++line) {
        const size_t slash = text.find('/', start);
        const std::string part = text.substr(start, slash - start);
        // The lines are spaced by the font size plus 6: at size 10 they are written at 16, 32, 48
        // and so on.
        G2D_writes(5, static_cast<short>(line * (s.fontSize + 6)), part.c_str());
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    WM_Flush();
    // The earlier port is restored only if it is still a port, since its window may have gone in
    // the meantime.
    if (port && WM_IsPort(port)) WM_SetPort(port);
    s.noteOpened = SYS_Timer(nullptr);
    s.noteTicks = ticks;
    // The sign picks the kind of wait. -120 holds the playback for 120 ticks and then closes the
    // note; 120 returns at once, and JOURN_GetNextEvent closes the note when the time has passed.
    if (ticks < 0) {
        SYS_Delay(-ticks);
        CloseNote();
    }
}

// Closes the active file: the outermost ends the playback with the completion alert, a nested
// one gives the file that loaded it back.
void CloseEventFile() {
    State& s = S();
    CloseNote();
    if (s.files[s.active]) std::fclose(s.files[s.active]);
    s.files[s.active] = nullptr;
    if (s.active == 0 || !s.playing) {
        // Must be read before CloseAll, which sets active to 0 and would make a playback stopped
        // inside a nested file look like the outermost one.
        const bool outermost = s.active == 0;
        CloseAll();
        // Cleared before the alert, so that if the alert fetches events, the source finds the
        // playback over and gives them back to the device.
        s.playing = false;
        if (outermost) SYS_AlertDialog(1, "Journal Playback Complete!", "Journal");
        return;
    }
    // playing stays set, so the next read goes on in the loading file, at the line after its
    // LOADJOURN.
    --s.active;
}

// Only regular files are played: a device or a pipe named in a journal would never end.
FILE* OpenRegular(const std::string& path) {
    struct stat st {};
    // Tested before fopen, because opening a pipe for reading can itself block until something
    // writes to it.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::fopen(path.c_str(), "r");
}

FILE* OpenPlayFile(const std::string& name) {
    FILE* f = OpenRegular(name);
    // A relative name is tried as given first and then in the journal's folder. The two strings
    // are simply joined, so folder has to end with its slash.
    if (!f && !name.empty() && name[0] != '/') f = OpenRegular(S().folder + name);
    return f;
}

// Whether an opened file is one of those being played (the same file by any name).
bool AlreadyPlaying(FILE* f) {
    struct stat opened {};
    if (::fstat(::fileno(f), &opened) != 0) return false;
    const State& s = S();
    // The whole stack is compared, by device and inode, so a journal that comes back through
    // another one is found as well as one that loads itself.
    for (int i = 0; i <= s.active; ++i) {
        struct stat playing {};
        if (s.files[i] && ::fstat(::fileno(s.files[i]), &playing) == 0 &&
            playing.st_dev == opened.st_dev && playing.st_ino == opened.st_ino)
            return true;
    }
    return false;
}

// A NOTE or TOOLTIP: the position and the wait of its fields.
void NoteFields(const std::vector<std::string>& f, short* x, short* y, long* ticks,
                std::string* text) {
    // "NOTE:Hello" stands at the last record's position for 60 ticks; "NOTE:10 20:90:Hello" gives
    // both itself. With any other number of fields the text stays empty and the defaults hold.
    State& s = S();
    *x = 10;
    *y = 10;
    *ticks = 60;
    text->clear();
    if (f.size() == 2) {
        *x = s.lastX;
        *y = s.lastY;
        *text = f[1];
    } else if (f.size() == 4) {
        int ix = 0, iy = 0;
        // Without two readable numbers the position stays at 10, 10.
        if (std::sscanf(f[1].c_str(), "%d %d", &ix, &iy) == 2) {
            *x = static_cast<short>(ix);
            *y = static_cast<short>(iy);
        }
        *ticks = NumberField(f[2]);
        *text = f[3];
    }
}

void Directive(const std::string& line) {
    static const char* const kWords[] = {"CLEARFILE", "WINDOWNOTE", "FONTTYPE",     "FONTSIZE",
                                         "NOTE",      "NODELAY",    "RESTOREDELAY", "TOOLTIP",
                                         "LOADJOURN", "LOADPW",     "DELAY",        "DEFAULTSTART",
                                         "REPAINT"};
    const char* word = nullptr;
    // The first entry of the table found anywhere in the line wins, so the order matters:
    // WINDOWNOTE has to stand before NOTE, and NODELAY and RESTOREDELAY before DELAY, because the
    // longer words contain the shorter ones.
    for (const char* w : kWords)
        if (line.find(w) != std::string::npos) {
            word = w;
            break;
        }
    if (!word) return;
    State& s = S();
    SysJournalHooks& hooks = SYS_JournalHooks();
    const std::vector<std::string> f = Fields(line);
    const std::string w = word;
    if (w == "CLEARFILE") {
        if (hooks.hasDrawingData && hooks.clearDrawing && hooks.hasDrawingData())
            hooks.clearDrawing();
        if (hooks.prepare) hooks.prepare();
    } else if (w == "WINDOWNOTE") {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Expects a form such as "WINDOWNOTE:100 80 300 140:-120:First/Second": the corners left,
        // top, right, bottom, then the ticks, then the text. An incomplete or empty rectangle
        // skips the note.
        if (f.size() != 4 || std::sscanf(f[1].c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2) != 4 ||
            x2 <= x1 || y2 <= y1)
            return;
        OpenNote(SYS_MakeRect(static_cast<short>(x1), static_cast<short>(y1),
                              static_cast<short>(x2), static_cast<short>(y2)),
                 f[3], NumberField(f[2]));
    } else if (w == "FONTTYPE") {
        const short number = f.size() >= 2 ? SYS_GetFontNumber(f[1].c_str()) : 0;
        // A missing or unknown font name falls back to the prompt font.
        s.font = number ? number : 3;
    } else if (w == "FONTSIZE") {
        const long size = f.size() >= 2 ? NumberField(f[1]) : 0;
        // Sizes from 1 to 199 are taken; others leave the current size.
        if (size > 0 && size < 200) s.fontSize = static_cast<short>(size);
    } else if (w == "NOTE" || w == "TOOLTIP") {
        short x, y;
        long ticks;
        std::string text;
        NoteFields(f, &x, &y, &ticks, &text);
        if (w == "NOTE" && hooks.note) {
            hooks.note(x, y, text.c_str());
        } else if (w == "NOTE" && WM_GetPort()) {
            // The journal's font in the current port; x = -1 centres the text across it.
            SYS_SetFont(s.font, s.fontSize, 0);
            const std::string shown = text;
            if (x == -1) {
                const short width = G2D_getstrwidth(shown.c_str(), nullptr);
                // In a port 400 wide, a text 100 wide starts at 150.
                x = static_cast<short>((SYS_RectWidth(WM_GetPort()->content) - width) / 2);
            }
            G2D_writes(x, y, shown.c_str());
        }
        if (ticks > 0) SYS_Delay(ticks);
    } else if (w == "NODELAY") {
        s.savedDelay = s.delay;
        s.delay = 0;
    } else if (w == "RESTOREDELAY") {
        s.delay = s.savedDelay;
    } else if (w == "LOADJOURN") {
        // With kMaxFiles at 10, the outermost journal can have nine more open above it; a further
        // LOADJOURN is passed over.
        if (f.size() < 2 || s.active + 1 >= kMaxFiles) return;
        // What the user typed meanwhile is not mixed into the nested journal.
        FlushEvents();
        FILE* nested = OpenPlayFile(f[1]);
        if (!nested) return;
        // A journal that loads one already playing would replay itself over and over.
        if (AlreadyPlaying(nested)) {
            std::fclose(nested);
            return;
        }
        // The read loop in JOURN_GetNextEvent looks up files[active] for each line, so the very
        // next line comes from the nested file.
        s.files[++s.active] = nested;
    } else if (w == "LOADPW") {
        if (f.size() >= 2 && hooks.loadDrawing)
            hooks.loadDrawing((f[1][0] == '/' ? f[1] : s.folder + f[1]).c_str());
    } else if (w == "DELAY") {
        if (f.size() >= 2) s.delay = NumberField(f[1]);
    } else if (w == "DEFAULTSTART") {
        if (hooks.defaultStart) hooks.defaultStart();
    } else if (w == "REPAINT") {
        if (hooks.repaint) hooks.repaint();
    }
}

} // namespace

// Takes effect at the next PlayOneFile; a playback already running keeps its delay.
void JOURN_SetStartDelay(long ticks) {
    gStartDelay = ticks < 0 ? 0 : ticks;
}

SysJournalHooks& SYS_JournalHooks() {
    static SysJournalHooks hooks;
    return hooks;
}

std::string JOURN_FormatLine(const JournEventClass& e) {
    char comment[40] = " ";
    if (e.key) std::snprintf(comment, sizeof comment, "Keyboard hit, char=%c", e.key);
    char line[256];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %ld  %ld %ld %s\n", long(e.reserved),
                  long(e.kind), long(e.data), long(e.when), long(e.modifiers), long(e.x), long(e.y),
                  comment);
    return line;
}

bool JOURN_ParseLine(const char* line, JournEventClass* e) {
    if (!line || !e) return false;
    long v[8];
    const int n = std::sscanf(line, "%ld %ld %ld %ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3],
                              &v[4], &v[5], &v[6], &v[7]);
    // Exactly seven numbers make a record. The eighth conversion is there to fail, at the comment
    // text or the end of the line, so a line with eight numbers is refused, as is a directive,
    // which gives none. The key's character is not read back.
    if (n != 7) return false;
    *e = JournEventClass{};
    e->reserved = static_cast<int32_t>(v[0]);
    e->kind = static_cast<int32_t>(v[1]);
    e->data = static_cast<int32_t>(v[2]);
    e->when = static_cast<int32_t>(v[3]);
    e->modifiers = static_cast<int32_t>(v[4]);
    e->x = static_cast<int32_t>(v[5]);
    e->y = static_cast<int32_t>(v[6]);
    return true;
}

JournEventClass EventToJourn(const EventRecord* e) {
    JournEventClass j;
    if (!e) return j;
    j.data = static_cast<int32_t>(e->message);
    j.when = static_cast<int32_t>(e->when);
    j.x = e->where.h;
    j.y = e->where.v;
    j.modifiers = e->modifiers;
    switch (e->what) {
    case kEvtUpdate: {
        j.kind = kJournUpdate;
        WindowRef w = WM_FromHandle(e->message);
        kvoWindowClass* object = w ? SYS_GetWindowClass(w) : nullptr;
        // The record names the window by id in place of its handle: the object's id, the negated
        // SYS_GetTPWinId value for a window without an object, or 0 when the window is gone.
        // JournToEvent looks up positive ids alone, so the other two replay as null events.
        j.data = object ? object->id : (w ? -SYS_GetTPWinId(w) : 0);
        break;
    }
    case kEvtKeyDown:
        j.kind = kJournKeyDown;
        break;
    case kEvtKeyUp:
        j.kind = kJournKeyUp;
        break;
    case kEvtMouseDown:
        j.kind = kJournMouseDown;
        break;
    case kEvtMouseUp:
        j.kind = kJournMouseUp;
        break;
    case kEvtNull:
        // A null event with the kModBtnState bit clear means the button is held, which makes it a
        // still-down sample; with the bit set it is stored as kind 0.
        j.kind = (e->modifiers & kModBtnState) ? 0 : kJournStillDown;
        break;
    default:
        j.kind = e->what;
        break;
    }
    return j;
}

EventRecord JournToEvent(const JournEventClass& j) {
    EventRecord e;
    e.message = static_cast<uint32_t>(j.data);
    e.when = static_cast<uint32_t>(j.when);
    e.where.h = static_cast<short>(j.x);
    e.where.v = static_cast<short>(j.y);
    e.modifiers = static_cast<unsigned short>(j.modifiers);
    switch (j.kind) {
    case kJournUpdate: {
        // A window that is gone replays as a null event.
        WindowRef w = j.data > 0 ? SYS_WindowOfId(static_cast<short>(j.data)) : nullptr;
        e.what = w ? kEvtUpdate : kEvtNull;
        e.message = w ? w->handle : 0;
        break;
    }
    case kJournKeyDown:
        e.what = kEvtKeyDown;
        break;
    case kJournKeyUp:
        e.what = kEvtKeyUp;
        break;
    case kJournMouseDown:
        e.what = kEvtMouseDown;
        break;
    case kJournMouseUp:
        e.what = kEvtMouseUp;
        break;
    case kJournMenuPick:
    case kJournStillDown:
    case kJournNoKey:
    case 0:
        e.what = kEvtNull;
        break;
    default:
        // Kinds without a case of their own pass through as the event code, matching the default
        // branch of EventToJourn.
        e.what = static_cast<unsigned short>(j.kind);
        break;
    }
    return e;
}

short JOURN_RecordEvents(short) {
    return S().recording ? 1 : 0;
}

short JOURN_RecallEvents() {
    return S().playing ? 1 : 0;
}

long JOURN_RecordCount() {
    return S().count;
}

uint32_t JOURN_NoteWindow() {
    return WM_FromHandle(S().note) ? S().note : 0;
}

long JOURN_DelayTicks() {
    return S().delay;
}

short JOURN_StartRecording(const char* path) {
    State& s = S();
    if (!path || !*path || s.playing) return 0;
    // Ends and commits the running recording before the new file is opened, so that recording
    // again to the same path replaces a finished journal.
    if (s.recording) JOURN_Stop();
    auto file = std::make_unique<FILE_ReplacingFile>(path);
    if (!file->Good()) {
        MSGLOG_AddErrorMsg((std::string("Cannot record the journal ") + path).c_str(), __FILE__,
                           __LINE__);
        return 0;
    }
    s.out = std::move(file);
    s.recording = true;
    s.count = 0;
    // Lets the first record be written even if it equals the last one of an earlier recording.
    s.haveLast = false;
    JournalMenu(true);
    return 1;
}

short JOURN_Start() {
    FileNameSpec spec;
    if (!SYS_SafeSaveFile(55, &spec)) return 0;
    if (SysJournalHooks& hooks = SYS_JournalHooks(); hooks.prepare) hooks.prepare();
    // Flushed after the file dialog and the prepare hook, so that input left over from them is not
    // recorded.
    FlushEvents();
    const std::string path = std::string(spec.path) + spec.name;
    return JOURN_StartRecording(path.c_str());
}

short PlayOneFile(const char* name, const char* folder) {
    State& s = S();
    if (!name || s.recording) return 0;
    SysJournalHooks& hooks = SYS_JournalHooks();
    if (hooks.hasDrawingData && hooks.hasDrawingData()) {
        // Refusing leaves everything as it was: no file is closed and no state changed before this
        // point.
        if (!SYS_AlertDialog(2, "Ok to delete current drawing data?", "Journal")) return 0;
        if (hooks.clearDrawing) hooks.clearDrawing();
    }
    // The playing window is titled with the journal.
    if (const SysAppStateRefs* state = SYS_AppState(); state && *state->curWindow >= 0)
        SYS_SetWinName(*state->curWindow, name);
    if (hooks.prepare) hooks.prepare();
    FlushEvents();
    CloseAll();
    s.folder = folder ? folder : "";
    s.delay = gStartDelay;
    s.savedDelay = gStartDelay;
    FILE* f = OpenPlayFile(s.folder + name);
    if (!f) f = OpenPlayFile(name);
    if (!f) return 0;
    s.files[0] = f;
    s.playing = true;
    s.count = 0;
    JournalSource& source = Source();
    SysEventSource* device = SYS_EventSource();
    // If a playback is already installed, the device found then is kept. Storing the source as its
    // own device would make PeekKeyDown and TakeKeyDown call themselves without end.
    if (device != &source) source.device = device;
    SYS_SetEventSource(&source);
    return 1;
}

short JOURN_Play() {
    FileNameSpec spec;
    if (!SYS_OpenFile(&spec, 55)) return 0;
    return PlayOneFile(spec.name, spec.path);
}

void JOURN_Stop() {
    State& s = S();
    if (s.recording && s.out) {
        // Taken out of the state before the commit, so the file object is released at the end of
        // this block whether or not Commit succeeds.
        const std::unique_ptr<FILE_ReplacingFile> file = std::move(s.out);
        if (!file->Commit())
            StopRecordingWith("The journal could not be written; the old file was kept.");
    }
    s.recording = false;
    if (s.playing) {
        // Makes CloseEventFile treat the stop as the end of the outermost file. Stopped at depth
        // 2, it closes files[0] itself and leaves files[1] and files[2] to CloseAll, then shows
        // the completion alert.
        s.active = 0;
        CloseEventFile();
        // Checked again because an event fetch during the alert may already have put the device
        // back.
        if (SYS_EventSource() == &Source())
            SYS_SetEventSource(Source().device == &Source() ? nullptr : Source().device);
    }
    CloseAll();
    s.playing = false;
    s.count = 0;
    JournalMenu(false);
}

short JOURN_SaveOneEvent(JournEventClass& e) {
    State& s = S();
    if (!s.recording) return 1;
    // Compared with the last record written and no earlier one: A, A, B, A is saved as A, B, A.
    if (s.haveLast && SameButTime(e, s.last)) return 1;
    // A failed write has already ended the recording in WriteLine. The result is 1 here too, so
    // callers cannot tell a failure from it.
    if (!WriteLine(JOURN_FormatLine(e))) return 1;
    ++s.count;
    s.last = e;
    s.haveLast = true;
    return 1;
}

short JOURN_GetNextEvent(JournEventClass& e) {
    State& s = S();
    if (!s.playing) return 0;
    if (s.ahead) {
        // A record put back was counted and delayed when it was first read, so it is returned
        // without either, and before Escape is looked at.
        s.ahead = false;
        e = s.next;
        return 1;
    }
    if (SYS_AbortKeyHit()) {
        EventRecord esc;
        // Takes the Escape off the device, so that it is not delivered as an ordinary key after
        // the playback.
        if (Source().device) Source().device->TakeKeyDown(&esc);
        // With playing cleared, the loop below is skipped and CloseEventFile closes the whole
        // stack, even from inside a nested file.
        s.playing = false;
    }
    char line[512];
    while (s.playing && s.files[s.active]) {
        // Looked at between lines, so a note can outlast its ticks while a delay or a directive is
        // holding the playback.
        if (s.note && s.noteTicks >= 0 &&
            static_cast<long>(SYS_Timer(nullptr) - s.noteOpened) > s.noteTicks)
            CloseNote();
        if (!std::fgets(line, sizeof line, s.files[s.active])) break;
        JournEventClass j;
        // Directives are carried out inside the loop until a record turns up, so one call may run
        // several of them, or move into a nested file, before it returns.
        if (JOURN_ParseLine(line, &j)) {
            if (s.delay > 0) SYS_Delay(s.delay);
            s.lastX = static_cast<short>(j.x);
            s.lastY = static_cast<short>(j.y);
            ++s.count;
            e = j;
            return 1;
        }
        const std::string text = Trim(line);
        // The shortest directives that work alone, such as NODELAY or REPAINT, have 7 characters;
        // anything up to 6 is passed over.
        if (text.size() > 6) Directive(text);
    }
    // Reached at the end of a file and after Escape. When a nested file ends, this call returns 0
    // although the playback goes on, so a caller must ask JOURN_RecallEvents, not this result,
    // whether it is over.
    CloseEventFile();
    SYS_Beep(7);
    return 0;
}

short JOURN_SetNoDelay() {
    // Written directly and not through JOURN_SaveOneEvent: a directive is no record, so it changes
    // neither the count nor the record used to detect repeats.
    if (S().recording) WriteLine("NODELAY\n");
    return 1;
}

short JOURN_RestoreDelay() {
    if (S().recording) WriteLine("RESTOREDELAY\n");
    return 1;
}

bool JOURN_TakeRecord(std::initializer_list<int32_t> kinds, JournEventClass* out) {
    JournEventClass j;
    // Reading ahead has its usual effects: it may wait the replay delay and carry out directives,
    // even if the record is then put back.
    if (!S().playing || !JOURN_GetNextEvent(j)) return false;
    for (int32_t k : kinds)
        if (j.kind == k) {
            if (out) *out = j;
            Source().PickTaken();
            return true;
        }
    // A record of another kind is kept for the next reader, so asking for a kind that is not there
    // loses nothing.
    S().ahead = true;
    S().next = j;
    return false;
}

bool JOURN_TakeEventValue(short kind, long* value) {
    JournEventClass j;
    if (!JOURN_TakeRecord({kind}, &j)) return false;
    if (value) *value = j.data;
    return true;
}

void JOURN_SaveEventValue(short kind, long value) {
    JournEventClass j;
    j.kind = kind;
    j.data = static_cast<int32_t>(value);
    j.when = static_cast<int32_t>(SYS_Timer(nullptr));
    // Repeats are told apart without their time, so the same kind and value saved twice running
    // leaves one line in the journal.
    JOURN_SaveOneEvent(j);
}
