#pragma once
// Print jobs: the printers CUPS knows and the "PDF file" destination, their paper, margins and
// resolution, and a job whose pages are drawn in device dots and written as a Cairo PDF
// document, to a file (temporary file renamed at the end) or streamed to a CUPS queue.

#include "platform/system/sys_types.h"

#include <memory>
#include <string>
#include <vector>

class SysWindow;
typedef struct _cairo cairo_t;

// The name of the destination that writes a PDF file.
inline constexpr const char* kSysPdfFileDestination = "PDF file";

// A paper size with its margins, in points (1/72 inch), portrait.
struct SysPaper {
    std::string name;
    double width = 612, height = 792;
    double left = 18, top = 18, right = 18, bottom = 18;
};

struct SysPrintDestination {
    std::string name;    // the CUPS queue or kSysPdfFileDestination
    bool pdfFile = true; // writes the file at pdfPath instead of sending a job
    std::string pdfPath; // UTF-8
    bool isDefault = false;
};

// Orientations of a page format.
inline constexpr short kSysPortrait = 1;
inline constexpr short kSysLandscape = 2;
inline constexpr short kSysReversePortrait = 3;
inline constexpr short kSysReverseLandscape = 4;

// A page as the printing code sees it: paper, orientation and resolution.
struct SysPageFormat {
    SysPaper paper;
    short orientation = kSysPortrait;
    int xdpi = 600, ydpi = 600;

    bool Landscape() const {
        return orientation == kSysLandscape || orientation == kSysReverseLandscape;
    }
    // The paper and the printable rectangle in dots, relative to the printable area's origin
    // (so the paper's top and left are zero or negative), as the page is turned.
    Rect PhysicalDots() const;
    Rect UsableDots() const;
};

// The destinations: "PDF file" first, then the CUPS queues (none when no scheduler answers).
std::vector<SysPrintDestination> SYS_PrintDestinations();
// The papers a destination offers, its default first; for a queue CUPS's media with their
// margins, or the common sizes when it does not say.
std::vector<SysPaper> SYS_PrintPapers(const SysPrintDestination& dest);
// The destination's largest square resolution, capped at 600 dpi (pages are drawn at it);
// 0 when it cannot be asked.
int SYS_PrintResolution(const SysPrintDestination& dest);
// What CUPS answers about queues and how a finished document reaches one; tests replace it
// (null puts CUPS back). send answers false with the reason in *error.
struct SysPrintQueues {
    std::vector<SysPrintDestination> (*list)() = nullptr;
    std::vector<SysPaper> (*papers)(const std::string& queue) = nullptr;
    int (*resolution)(const std::string& queue) = nullptr;
    bool (*send)(const std::string& queue, const std::string& pdfPath, const std::string& title,
                 std::string* error) = nullptr;
};
void SYS_SetPrintQueues(const SysPrintQueues* queues);

// One job. Begin, then per page BeginPage, drawing into Port() (pixels in dots of the usable
// area) and Cairo() (device dots, origin at the usable area, drawn above the port's pixels),
// EndPage; then End(true) to deliver or End(false) to abandon (nothing is left behind).
class SysPrintJob {
public:
    SysPrintJob();
    ~SysPrintJob();
    SysPrintJob(const SysPrintJob&) = delete;
    SysPrintJob& operator=(const SysPrintJob&) = delete;

    // False with Error() set when the file or the job cannot be begun.
    bool Begin(const SysPrintDestination& dest, const SysPageFormat& format,
               const std::string& title);
    bool BeginPage();
    SysWindow* Port() const;
    cairo_t* Cairo();
    // Whether the page's vector layer holds no ink yet.
    bool VectorEmpty();
    bool EndPage();
    bool End(bool deliver);

    bool Active() const;
    bool InPage() const;
    int Pages() const;
    const std::string& Error() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};
