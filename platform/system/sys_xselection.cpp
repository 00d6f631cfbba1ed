// The CLIPBOARD selection over Xlib: ownership with a server timestamp, TARGETS and one
// property per flavour for other clients, and conversions (INCR included) for pastes.
#include "platform/system/sys_xselection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace {

struct State {
    Display* d = nullptr;
    Window w = 0;
    Atom clipboard = 0, targets = 0, incr = 0, property = 0;
    bool owned = false;
    SysFlavours offered;
};

State& S() {
    static State s;
    return s;
}

// A client that vanished between its request and our answer must not end the program: errors
// on our connection are ignored, the rest go to the handler before ours.
XErrorHandler g_previousHandler = nullptr;

int OnError(Display* d, XErrorEvent* e) {
    if (d == S().d) return 0;
    return g_previousHandler ? g_previousHandler(d, e) : 0;
}

// Other clients take a property in one request; what does not fit is refused.
size_t MaxPropertyBytes(Display* d) {
    long units = XExtendedMaxRequestSize(d);
    if (units == 0) units = XMaxRequestSize(d);
    return static_cast<size_t>(units) * 4 - 1024;
}

// Bytes of a property's items in memory: Xlib hands 32-bit items back as longs.
size_t ItemBytes(int format) {
    return format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
}

void Answer(const XSelectionRequestEvent& r) {
    State& s = S();
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = r.display;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    // Old clients name no property: the target's name serves.
    const Atom property = r.property != None ? r.property : r.target;
    if (r.selection == s.clipboard && s.owned) {
        if (r.target == s.targets) {
            std::vector<Atom> list{s.targets};
            for (const auto& [type, data] : s.offered)
                list.push_back(XInternAtom(s.d, type.c_str(), False));
            XChangeProperty(s.d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
            reply.xselection.property = property;
        } else if (char* name = XGetAtomName(s.d, r.target)) {
            const auto it = s.offered.find(name);
            XFree(name);
            if (it != s.offered.end() && it->second.size() <= MaxPropertyBytes(s.d)) {
                XChangeProperty(s.d, r.requestor, property, r.target, 8, PropModeReplace,
                                it->second.data(), static_cast<int>(it->second.size()));
                reply.xselection.property = property;
            }
        }
    }
    XSendEvent(s.d, r.requestor, False, NoEventMask, &reply);
    XFlush(s.d);
}

void Handle(XEvent& e) {
    State& s = S();
    if (e.type == SelectionRequest) {
        Answer(e.xselectionrequest);
    } else if (e.type == SelectionClear && e.xselectionclear.selection == s.clipboard) {
        s.owned = false;
        s.offered.clear();
    }
}

using Clock = std::chrono::steady_clock;

// Waits for an event `wanted` accepts, answering other clients meanwhile; false after the
// deadline.
template <class Wanted> bool WaitFor(Clock::time_point deadline, XEvent* out, Wanted wanted) {
    State& s = S();
    for (;;) {
        while (XPending(s.d)) {
            XNextEvent(s.d, out);
            if (wanted(*out)) return true;
            Handle(*out);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(s.d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

// Reads and deletes our property; false when it is missing or too large to take.
bool TakeProperty(Atom* type, int* format, std::vector<unsigned char>* out) {
    State& s = S();
    constexpr long kMaxItems = 64L * 1024 * 1024 / 4;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(s.d, s.w, s.property, 0, kMaxItems, True, AnyPropertyType, type, format,
                           &count, &after, &bytes) != Success)
        return false;
    const bool ok = *type != None && after == 0;
    if (ok && bytes) out->insert(out->end(), bytes, bytes + count * ItemBytes(*format));
    if (bytes) XFree(bytes);
    return ok;
}

bool Convert(Atom target, Atom* type, int* format, std::vector<unsigned char>* out) {
    State& s = S();
    out->clear();
    XDeleteProperty(s.d, s.w, s.property);
    XConvertSelection(s.d, s.clipboard, target, s.property, s.w, CurrentTime);
    XFlush(s.d);
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    XEvent e;
    if (!WaitFor(deadline, &e, [&](const XEvent& x) {
            return x.type == SelectionNotify && x.xselection.requestor == s.w;
        }))
        return false;
    if (e.xselection.property == None) return false;
    if (!TakeProperty(type, format, out)) return false;
    if (*type != s.incr) return true;
    // Large data comes in pieces: each deletion of the property asks for the next one, an empty
    // piece ends it.
    out->clear();
    for (;;) {
        const auto pieceDeadline = Clock::now() + std::chrono::seconds(1);
        if (!WaitFor(pieceDeadline, &e, [&](const XEvent& x) {
                return x.type == PropertyNotify && x.xproperty.window == s.w &&
                       x.xproperty.atom == s.property && x.xproperty.state == PropertyNewValue;
            }))
            return false;
        std::vector<unsigned char> piece;
        if (!TakeProperty(type, format, &piece)) return false;
        if (piece.empty()) return true;
        out->insert(out->end(), piece.begin(), piece.end());
    }
}

// The server's time now, from a property change on our window: ownership taken at
// CurrentTime would lose races the protocol settles by time.
Time ServerTime() {
    State& s = S();
    unsigned char none = 0;
    XChangeProperty(s.d, s.w, s.property, XA_STRING, 8, PropModeAppend, &none, 0);
    XFlush(s.d);
    XEvent e;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    if (!WaitFor(deadline, &e, [&](const XEvent& x) {
            return x.type == PropertyNotify && x.xproperty.window == s.w &&
                   x.xproperty.atom == s.property;
        }))
        return CurrentTime;
    return e.xproperty.time;
}

} // namespace

bool XSEL_Open(const char* display) {
    State& s = S();
    if (s.d) return true;
    s.d = XOpenDisplay(display);
    if (!s.d) return false;
    XErrorHandler before = XSetErrorHandler(OnError);
    if (before != OnError) g_previousHandler = before;
    s.w = XCreateSimpleWindow(s.d, DefaultRootWindow(s.d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(s.d, s.w, PropertyChangeMask);
    s.clipboard = XInternAtom(s.d, "CLIPBOARD", False);
    s.targets = XInternAtom(s.d, "TARGETS", False);
    s.incr = XInternAtom(s.d, "INCR", False);
    s.property = XInternAtom(s.d, "QUILLMARK_SELECTION", False);
    XFlush(s.d);
    return true;
}

void XSEL_Close() {
    State& s = S();
    if (!s.d) return;
    XDestroyWindow(s.d, s.w);
    XCloseDisplay(s.d);
    s = State();
}

bool XSEL_Active() {
    return S().d != nullptr;
}

bool XSEL_Offer(const SysFlavours& flavours) {
    State& s = S();
    if (!s.d) return false;
    s.offered = flavours;
    XSetSelectionOwner(s.d, s.clipboard, s.w, ServerTime());
    s.owned = XGetSelectionOwner(s.d, s.clipboard) == s.w;
    if (!s.owned) s.offered.clear();
    return s.owned;
}

bool XSEL_Owned() {
    XSEL_Service();
    return S().owned;
}

std::vector<std::string> XSEL_Targets() {
    State& s = S();
    std::vector<std::string> names;
    if (!s.d) return names;
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    if (!Convert(s.targets, &type, &format, &bytes) || type != XA_ATOM || format != 32)
        return names;
    const auto* atoms = reinterpret_cast<const Atom*>(bytes.data());
    for (size_t i = 0; i < bytes.size() / sizeof(Atom); ++i)
        if (char* name = XGetAtomName(s.d, atoms[i])) {
            names.emplace_back(name);
            XFree(name);
        }
    return names;
}

bool XSEL_Fetch(const std::string& type, std::vector<unsigned char>* data) {
    State& s = S();
    std::vector<unsigned char> bytes;
    Atom got = None;
    int format = 0;
    const bool ok =
        s.d && Convert(XInternAtom(s.d, type.c_str(), False), &got, &format, &bytes) && format == 8;
    if (data) *data = ok ? std::move(bytes) : std::vector<unsigned char>();
    return ok;
}

void XSEL_Service() {
    State& s = S();
    if (!s.d) return;
    while (XPending(s.d)) {
        XEvent e;
        XNextEvent(s.d, &e);
        Handle(e);
    }
}

int XSEL_ConnectionFd() {
    State& s = S();
    return s.d ? ConnectionNumber(s.d) : -1;
}
