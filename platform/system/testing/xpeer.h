#pragma once
// Another X client on the display, for tests of the desktop clipboard under Xvfb: it asks the
// CLIPBOARD selection's owner for a flavour, or takes the selection over and serves one flavour
// from its own thread until it is destroyed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class XPeer {
public:
    // Made before the program's own connection, so that Xlib is set up for two threads.
    XPeer() {
        XInitThreads();
        d_ = XOpenDisplay(nullptr);
        if (!d_) return;
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
        targets_ = XInternAtom(d_, "TARGETS", False);
        property_ = XInternAtom(d_, "PEER_SELECTION", False);
    }
    ~XPeer() {
        stop_ = true;
        if (server_.joinable()) server_.join();
        if (d_) XCloseDisplay(d_);
    }
    bool Open() const { return d_ != nullptr; }

    // Asks for a flavour, running `pump` (the program's event loop) while it waits.
    bool Request(const std::string& type, std::vector<unsigned char>* out,
                 const std::function<void()>& pump) {
        out->clear();
        XConvertSelection(d_, clipboard_, XInternAtom(d_, type.c_str(), False), property_, w_,
                          CurrentTime);
        XFlush(d_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            pump();
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type != SelectionNotify) continue;
                if (e.xselection.property == None) return false;
                Atom type = None;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* bytes = nullptr;
                XGetWindowProperty(d_, w_, property_, 0, 1 << 24, True, AnyPropertyType, &type,
                                   &format, &count, &after, &bytes);
                if (bytes) {
                    out->assign(bytes, bytes + count * (format == 32 ? sizeof(long) : 1));
                    XFree(bytes);
                }
                return format == 8;
            }
            pollfd fd{ConnectionNumber(d_), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return false;
    }

    // Takes the selection and answers TARGETS and `type` from a thread of its own.
    void Serve(const std::string& type, std::vector<unsigned char> data) {
        const Atom flavour = XInternAtom(d_, type.c_str(), False);
        XSetSelectionOwner(d_, clipboard_, w_, CurrentTime);
        XFlush(d_);
        server_ = std::thread([this, flavour, data = std::move(data)] {
            while (!stop_) {
                while (XPending(d_)) {
                    XEvent e;
                    XNextEvent(d_, &e);
                    if (e.type == SelectionRequest) Answer(e.xselectionrequest, flavour, data);
                }
                pollfd fd{ConnectionNumber(d_), POLLIN, 0};
                poll(&fd, 1, 10);
            }
        });
    }

private:
    void Answer(const XSelectionRequestEvent& r, Atom flavour,
                const std::vector<unsigned char>& data) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = r.property;
        if (r.target == targets_) {
            Atom list[2] = {targets_, flavour};
            XChangeProperty(d_, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 2);
        } else if (r.target == flavour) {
            XChangeProperty(d_, r.requestor, r.property, flavour, 8, PropModeReplace, data.data(),
                            static_cast<int>(data.size()));
        } else {
            reply.xselection.property = None;
        }
        XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
        XFlush(d_);
    }

    Display* d_ = nullptr;
    Window w_ = 0;
    Atom clipboard_ = 0, targets_ = 0, property_ = 0;
    std::atomic<bool> stop_{false};
    std::thread server_;
};
