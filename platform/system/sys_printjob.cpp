// Print jobs over CUPS and Cairo's PDF surface; the only file that speaks CUPS.
#include "platform/system/sys_printjob.h"

#include "foundation/applog/msglog.h"
#include "foundation/basics/besidefile.h"
#include "foundation/basics/replacefile.h"
#include "foundation/filemgr/basefolders.h"
#include "platform/system/sys_lazylib.h"
#include "platform/system/sys_winmgr.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// CUPS is opened when a printer is first asked for: linked, it and the libraries it brings
// would be loaded and bound at every start of the program.
#define QM_PRINT_FUNCTIONS(X)                                                                      \
    X(cupsCancelJob)                                                                               \
    X(cupsCopyDestInfo)                                                                            \
    X(cupsCreateJob)                                                                               \
    X(cupsFindDestSupported)                                                                       \
    X(cupsFinishDocument)                                                                          \
    X(cupsFreeDestInfo)                                                                            \
    X(cupsFreeDests)                                                                               \
    X(cupsGetDest)                                                                                 \
    X(cupsGetDestMediaByIndex)                                                                     \
    X(cupsGetDestMediaCount)                                                                       \
    X(cupsGetDestMediaDefault)                                                                     \
    X(cupsGetDests2)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsStartDocument)                                                                           \
    X(cupsWriteRequestData)                                                                        \
    X(ippGetCount)                                                                                 \
    X(ippGetResolution)

// One pointer for each function in the list above, null until CupsReady binds it. The types come
// from the CUPS header through decltype, so calls are checked as if the library were linked. A new
// CUPS call needs only its name added to the list.
struct CupsFunctions {
#define QM_PRINT_SLOT(f) decltype(&::f) f = nullptr;
    QM_PRINT_FUNCTIONS(QM_PRINT_SLOT)
#undef QM_PRINT_SLOT
};

CupsFunctions gCups;

// Call through this only after CupsReady has returned true; before that the pointers may be null.
CupsFunctions const& Cups() {
    return gCups;
}

// Opens CUPS at the first use (again after a failure); false with the problem when it is
// missing, which leaves only the PDF file to print to.
bool CupsReady(std::string* problem = nullptr) {
    static SysLazyLibrary lib({"libcups.so.2"});
    std::string why;
    if (lib.Bind(
            {
#define QM_PRINT_ENTRY(f) {#f, reinterpret_cast<void**>(&gCups.f)},
                QM_PRINT_FUNCTIONS(QM_PRINT_ENTRY)
#undef QM_PRINT_ENTRY
            },
            &why))
        return true;
    // The reason is logged at each failed attempt, whether or not the caller asked for it.
    why = "The printing library (CUPS) could not be loaded: " + why;
    MSGLOG_AddWarningMsg(why.c_str(), __FILE__, __LINE__);
    if (problem) *problem = why;
    return false;
}

// While set, this answers for CUPS in listing, papers, resolution and sending. It is not owned, so
// it must outlive its use here.
const SysPrintQueues* gQueues = nullptr;

// Dots of a length in points, truncated towards zero as the page rectangles are.
short Dots(double points, int dpi) {
    // A4's width of 595.276 points at 600 dpi is 4960.63, giving 4960 dots. The clamp keeps the
    // cast within a short for very large papers.
    return static_cast<short>(std::clamp(std::trunc(points * dpi / 72.0), -32767.0, 32767.0));
}

// Sizes are in points, so Letter's 612 x 792 is 8.5 x 11 inches. The margins keep the defaults of
// SysPaper.
std::vector<SysPaper> CommonPapers() {
    auto paper = [](const char* name, double w, double h) {
        SysPaper p;
        p.name = name;
        p.width = w;
        p.height = h;
        return p;
    };
    return {paper("Letter", 612, 792), paper("A4", 595.276, 841.89), paper("Legal", 612, 1008),
            paper("Tabloid", 792, 1224), paper("A3", 841.89, 1190.55)};
}

std::vector<SysPrintDestination> CupsList() {
    std::vector<SysPrintDestination> out;
    if (!CupsReady()) return out;
    cups_dest_t* dests = nullptr;
    const int n = Cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        SysPrintDestination d;
        d.name = dests[i].name ? dests[i].name : "";
        d.pdfFile = false;
        d.isDefault = dests[i].is_default != 0;
        // An instance is a saved set of options for a queue that is also listed by itself;
        // skipping them lists each queue once.
        if (!d.name.empty() && !dests[i].instance) out.push_back(d);
    }
    // The names have been copied into strings by now, so the CUPS array can go.
    Cups().cupsFreeDests(n, dests);
    return out;
}

// The CUPS destination of a queue with its capabilities; null when the queue is unknown.
struct CupsDest {
    cups_dest_t* all = nullptr;
    int count = 0;
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;

    // When CUPS cannot be loaded everything stays null and the destructor has nothing to free.
    // Callers test info alone, because it is set only when dest was found.
    explicit CupsDest(const std::string& name) {
        if (!CupsReady()) return;
        count = Cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &all);
        // The result points into the array, so it is not freed by itself and is valid only as long
        // as the array.
        dest = Cups().cupsGetDest(name.c_str(), nullptr, count, all);
        if (dest) info = Cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    }
    // Both allocations belong to this object; a copy of it would free them twice.
    ~CupsDest() {
        if (info) Cups().cupsFreeDestInfo(info);
        if (all) Cups().cupsFreeDests(count, all);
    }
};

SysPaper FromCups(const cups_size_t& s) {
    // CUPS measures in hundredths of a millimetre.
    const double k = 72.0 / 2540.0;
    SysPaper p;
    p.name = s.media;
    // A4's width of 21000 units becomes 21000 * 72 / 2540, about 595.28 points.
    p.width = s.width * k;
    p.height = s.length * k;
    p.left = s.left * k;
    p.right = s.right * k;
    p.top = s.top * k;
    p.bottom = s.bottom * k;
    return p;
}

// Cairo calls this with the address of the job's descriptor, which must stay open until the
// surface is finished. A write may take only part of the data, so the loop goes on with the rest;
// an interrupted write is repeated.
cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// The bounding box of the pixels that are not white, false when all are.
bool InkBox(cairo_surface_t* s, int* x0, int* y0, int* x1, int* y1) {
    // Drawing that Cairo still holds back must reach the memory before the pixels are read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (!data) return false;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        // Pixels are read as 32-bit words, and the masks below leave out the top byte, so only the
        // colour decides what is white.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                first = x;
                break;
            }
        if (first < 0) continue;
        // Scanning in from the right stops at the latest at first, so last is always found for a
        // row with ink.
        for (int x = w - 1; x >= first; --x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                last = x;
                break;
            }
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        // Rows are visited downwards, so the latest inked row is the lowest.
        maxY = y;
    }
    // The right and bottom ends are one past the ink, so x1 - x0 is the width: a single pixel at
    // (5, 7) gives 5, 7, 6, 8.
    if (maxX < 0) return false;
    *x0 = minX;
    *y0 = minY;
    *x1 = maxX + 1;
    *y1 = maxY + 1;
    return true;
}

// The queue's default paper comes first, which ValidateFormat relies on for a new page format; the
// loop then leaves out the entry with the same name. The list is empty when the queue is unknown
// or tells nothing.
std::vector<SysPaper> CupsPapers(const std::string& queue) {
    std::vector<SysPaper> out;
    CupsDest d(queue);
    if (!d.info) return out;
    cups_size_t size;
    if (Cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d.dest, d.info, 0, &size))
        out.push_back(FromCups(size));
    const int n = Cups().cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, d.dest, d.info, 0);
    for (int i = 0; i < n; ++i)
        if (Cups().cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, d.dest, d.info, i, 0, &size) &&
            (out.empty() || out.front().name != size.media))
            out.push_back(FromCups(size));
    return out;
}

// The largest square resolution the queue supports, 0 when it does not say.
int CupsResolution(const std::string& queue) {
    CupsDest d(queue);
    if (!d.info) return 0;
    ipp_attribute_t* a =
        Cups().cupsFindDestSupported(CUPS_HTTP_DEFAULT, d.dest, d.info, "printer-resolution");
    int best = 0;
    // A missing attribute counts as no entries, which leaves the result at 0.
    for (int i = 0, n = a ? Cups().ippGetCount(a) : 0; i < n; ++i) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = Cups().ippGetResolution(a, i, &y, &units);
        // Values per centimetre are turned into dots per inch: 236 becomes 599 after truncation.
        if (units == IPP_RES_PER_CM) {
            x = static_cast<int>(x * 2.54);
            y = static_cast<int>(y * 2.54);
        }
        // Unequal pairs such as 1200 x 600 are passed over, because the page format is given one
        // value for both directions.
        if (x == y) best = std::max(best, x);
    }
    return best;
}

// A job of one PDF document; cancelled when any step fails, so no half job prints.
bool CupsSend(const std::string& queue, const std::string& pdfPath, const std::string& title,
              std::string* error) {
    // The error string is written without a test below, so the caller must supply one.
    if (!CupsReady(error)) return false;
    const int job =
        Cups().cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
    // CUPS numbers its jobs from 1, so 0 or less means none was created and there is nothing to
    // cancel.
    if (job <= 0) {
        *error = Cups().cupsLastErrorString();
        return false;
    }
    bool ok = Cups().cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(),
                                       CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    FILE* f = ok ? std::fopen(pdfPath.c_str(), "rb") : nullptr;
    if (!f) ok = false;
    char buf[65536];
    size_t n = 0;
    // The document goes out in pieces of at most 64 KB, and the loop ends at the first piece the
    // server does not accept.
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        ok = Cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, buf, n) == HTTP_STATUS_CONTINUE;
    // A read error ends the loop just as the end of the file does, so it has to be told apart here
    // or a cut document would print.
    if (f && std::ferror(f)) ok = false;
    if (f) std::fclose(f);
    // Called even after a failed write, so the document is ended before its job is cancelled.
    const bool finished =
        Cups().cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
    if (!ok || !finished) {
        *error = Cups().cupsLastErrorString();
        Cups().cupsCancelJob(queue.c_str(), job);
        return false;
    }
    return true;
}

} // namespace

// The origin is the corner of the printable area, so the paper's own corner is negative. Letter
// upright with 18-point margins at 600 dpi gives left and top -150, right (612 - 18) * 600 / 72 =
// 4950 and bottom 6450.
Rect SysPageFormat::PhysicalDots() const {
    const bool turned = Landscape();
    const double w = turned ? paper.height : paper.width;
    const double h = turned ? paper.width : paper.height;
    // On a turned page the paper's top edge lies at the left and its right edge at the top.
    // EndPage places its origin by the same rule, and the two must agree.
    const double left = turned ? paper.top : paper.left;
    const double top = turned ? paper.right : paper.top;
    Rect r;
    r.left = static_cast<short>(-Dots(left, xdpi));
    r.top = static_cast<short>(-Dots(top, ydpi));
    r.right = Dots(w - left, xdpi);
    r.bottom = Dots(h - top, ydpi);
    return r;
}

// This is the size of the page's pixel port. Letter upright with 18-point margins at 600 dpi gives
// 4800 x 6300 dots.
Rect SysPageFormat::UsableDots() const {
    const bool turned = Landscape();
    const double w =
        turned ? paper.height - paper.top - paper.bottom : paper.width - paper.left - paper.right;
    const double h =
        turned ? paper.width - paper.left - paper.right : paper.height - paper.top - paper.bottom;
    Rect r;
    // Margins wider than the paper give an empty area instead of a negative one.
    r.right = Dots(std::max(0.0, w), xdpi);
    r.bottom = Dots(std::max(0.0, h), ydpi);
    return r;
}

// Null goes back to CUPS. Only the pointer is kept.
void SYS_SetPrintQueues(const SysPrintQueues* queues) {
    gQueues = queues;
}

// The PDF file is always the first entry, even without CUPS, so callers may take the front without
// testing for an empty list.
std::vector<SysPrintDestination> SYS_PrintDestinations() {
    std::vector<SysPrintDestination> out(1);
    out[0].name = kSysPdfFileDestination;
    const std::vector<SysPrintDestination> queues = gQueues ? gQueues->list() : CupsList();
    out.insert(out.end(), queues.begin(), queues.end());
    return out;
}

// The PDF file, and a queue that names no papers, get the common sizes, so the list is never
// empty.
std::vector<SysPaper> SYS_PrintPapers(const SysPrintDestination& dest) {
    std::vector<SysPaper> out;
    if (!dest.pdfFile) out = gQueues ? gQueues->papers(dest.name) : CupsPapers(dest.name);
    return out.empty() ? CommonPapers() : out;
}

// A queue that offers 1200 dpi is used at 600. The page is held as one pixel per dot, so twice the
// resolution would need four times the memory. An unknown resolution stays 0 for the caller to
// handle.
int SYS_PrintResolution(const SysPrintDestination& dest) {
    constexpr int kCap = 600;
    if (dest.pdfFile) return kCap;
    const int dpi = gQueues ? gQueues->resolution(dest.name) : CupsResolution(dest.name);
    return dpi > 0 ? std::min(dpi, kCap) : 0;
}

// A job writes either through file, for a PDF destination, or to temp, for a printer, and fd is
// the descriptor in both cases. The port and the overlay exist only while a page is open.
struct SysPrintJob::Impl {
    SysPrintDestination dest;
    SysPageFormat format;
    std::string title;
    std::string temp;                         // the document a printer is sent
    std::unique_ptr<FILE_ReplacingFile> file; // the PDF file the document becomes
    int fd = -1;                              // the one being written
    cairo_surface_t* pdf = nullptr;
    SysWindow* port = nullptr;
    cairo_surface_t* overlay = nullptr; // vector drawing of the page, above the pixels
    cairo_t* overlayCr = nullptr;
    bool overlayInked = false; // once ink is seen in the overlay it stays for the page
    int pages = 0;
    bool active = false;
    std::string error;

    // Each part is tested and cleared, so this works on a page that was only partly made and may
    // be called again with nothing left.
    void DropPage() {
        if (overlayCr) cairo_destroy(overlayCr);
        overlayCr = nullptr;
        overlayInked = false;
        if (overlay) cairo_surface_destroy(overlay);
        overlay = nullptr;
        if (port) WM_DisposeWindow(port);
        port = nullptr;
    }
    void Close() {
        DropPage();
        if (pdf) {
            // Finishing writes the rest of the PDF through WriteToFd, so it has to happen before
            // the descriptor is closed.
            cairo_surface_finish(pdf);
            // Only the first error is kept here and below, since later ones are often just its
            // consequences.
            if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS && error.empty())
                error = cairo_status_to_string(cairo_surface_status(pdf));
            cairo_surface_destroy(pdf);
        }
        pdf = nullptr;
        // The PDF file's writer syncs and closes it when it commits.
        if (fd >= 0 && !file) {
            // A full disk may show itself only when the data is synced or closed, so both results
            // count as errors of the job.
            if (::fsync(fd) != 0 && error.empty()) error = std::strerror(errno);
            if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
        }
        fd = -1;
        active = false;
    }
    // The descriptor is closed before the file object is dropped, without a commit, and the
    // temporary document is deleted.
    void Discard() {
        Close();
        file.reset();
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
    }
    bool Send() {
        return gQueues ? gQueues->send(dest.name, temp, title, &error)
                       : CupsSend(dest.name, temp, title, &error);
    }
};

SysPrintJob::SysPrintJob() : m(std::make_unique<Impl>()) {}
// A job still active when its object goes is abandoned, never delivered.
SysPrintJob::~SysPrintJob() {
    if (m->active) m->Discard();
}

bool SysPrintJob::Begin(const SysPrintDestination& dest, const SysPageFormat& format,
                        const std::string& title) {
    // A job still running is abandoned before its state is overwritten.
    if (m->active) End(false);
    m->dest = dest;
    m->format = format;
    m->title = title;
    m->pages = 0;
    // End takes an empty error as success, so the text of an earlier job must not remain.
    m->error.clear();
    // EndPage divides by the resolution, so zero must not get past this point.
    if (format.xdpi <= 0 || format.ydpi <= 0 || format.paper.width <= 0 ||
        format.paper.height <= 0) {
        m->error = "The page format is not usable.";
        return false;
    }
    if (dest.pdfFile) {
        if (dest.pdfPath.empty()) {
            m->error = "No file was named for the PDF document.";
            return false;
        }
        // Beside the file it replaces, with the permissions the finished file gets.
        m->file = std::make_unique<FILE_ReplacingFile>(dest.pdfPath);
        if (!m->file->Good()) {
            m->error = "The document cannot be written: " + m->file->Reason();
            m->file.reset();
            return false;
        }
        // This descriptor stays with the file object; Close therefore leaves it open while file is
        // set.
        m->fd = m->file->Descriptor();
    } else {
        m->temp = FILE_BuildTempFile("print.XXXXXX");
        if (m->temp.empty()) {
            m->error = "The temporary folder cannot be used.";
            return false;
        }
        // mkstemp puts the real name into the string in place, so temp names the created file from
        // here on.
        m->fd = ::mkstemp(m->temp.data());
        // mkstemp creates the file for its owner alone. This widens it to what the umask allows:
        // with 027 it becomes 0640.
        if (m->fd >= 0) ::fchmod(m->fd, 0644 & ~FILE_Umask());
    }
    if (m->fd < 0) {
        m->error = std::string("The document cannot be written: ") + std::strerror(errno);
        m->temp.clear();
        return false;
    }
    const bool turned = format.Landscape();
    // Cairo keeps the address of fd, not its value. It lies in the separately allocated Impl, so
    // it does not change while the job lives.
    m->pdf = cairo_pdf_surface_create_for_stream(WriteToFd, &m->fd,
                                                 turned ? format.paper.height : format.paper.width,
                                                 turned ? format.paper.width : format.paper.height);
    if (cairo_surface_status(m->pdf) != CAIRO_STATUS_SUCCESS) {
        m->error = cairo_status_to_string(cairo_surface_status(m->pdf));
        // The message set just above survives, because Close fills the error only when it is
        // empty.
        m->Discard();
        return false;
    }
    cairo_pdf_surface_set_metadata(m->pdf, CAIRO_PDF_METADATA_TITLE, title.c_str());
    // Set last, so a failed Begin leaves no active job behind.
    m->active = true;
    return true;
}

// Only one page can be open at a time; the port doubles as the mark that one is.
bool SysPrintJob::BeginPage() {
    if (!m->active || m->port) return false;
    const Rect u = m->format.UsableDots();
    // The port covers the printable area only, one pixel for each dot, so its (0, 0) is the margin
    // corner and not the paper's.
    m->port = WM_NewOffscreen(u.right, u.bottom);
    if (!m->port) {
        m->error = "There is not enough memory for the page.";
        return false;
    }
    const cairo_rectangle_t extents{0, 0, static_cast<double>(u.right),
                                    static_cast<double>(u.bottom)};
    // Vector drawing is recorded in the same dot coordinates as the port and replayed into the PDF
    // by EndPage, so it stays sharp at any scale.
    m->overlay = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    m->overlayCr = cairo_create(m->overlay);
    return true;
}

SysWindow* SysPrintJob::Port() const {
    return m->port;
}

cairo_t* SysPrintJob::Cairo() {
    return m->overlayCr;
}

// Measuring the recording can be costly, so a positive answer is remembered for the page; drawing
// only adds to a recording. While it is empty it is measured again at each call. Without a page
// the answer is true.
bool SysPrintJob::VectorEmpty() {
    if (!m->overlay) return true;
    if (m->overlayInked) return false;
    double x = 0, y = 0, w = 0, h = 0;
    cairo_recording_surface_ink_extents(m->overlay, &x, &y, &w, &h);
    m->overlayInked = w > 0 && h > 0;
    return !m->overlayInked;
}

bool SysPrintJob::EndPage() {
    if (!m->active || !m->port) return false;
    const SysPageFormat& f = m->format;
    const bool turned = f.Landscape();
    cairo_t* cr = cairo_create(m->pdf);
    // The printable area's origin on the paper, in points; the page draws in dots.
    cairo_translate(cr, turned ? f.paper.top : f.paper.left, turned ? f.paper.right : f.paper.top);
    // At 600 dpi one dot is 0.12 points, so 100 dots cover 12 points on the paper.
    cairo_scale(cr, 72.0 / f.xdpi, 72.0 / f.ydpi);
    // Only the inked part of the page's pixels goes into the document.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A page without pixel ink adds no image to the document at all.
    if (InkBox(m->port->surface, &x0, &y0, &x1, &y1)) {
        cairo_surface_t* part =
            cairo_surface_create_for_rectangle(m->port->surface, x0, y0, x1 - x0, y1 - y0);
        // The part is cut at (x0, y0) and put back at the same place, so cropping does not move
        // the drawing.
        cairo_set_source_surface(cr, part, x0, y0);
        // Nearest keeps the printed pixels crisp instead of blending neighbours.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_surface_destroy(part);
    }
    cairo_destroy(m->overlayCr);
    // Cleared so that DropPage does not destroy the context a second time.
    m->overlayCr = nullptr;
    // Painted after the pixels, so the vector drawing lies above them.
    cairo_set_source_surface(cr, m->overlay, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_show_page(m->pdf);
    m->DropPage();
    ++m->pages;
    // Cairo's error state stays with the surface, so after one failure the later pages fail too.
    if (cairo_surface_status(m->pdf) != CAIRO_STATUS_SUCCESS) {
        m->error = cairo_status_to_string(cairo_surface_status(m->pdf));
        return false;
    }
    return true;
}

bool SysPrintJob::End(bool deliver) {
    if (!m->active) return false;
    // An open page is finished first. Its result is not tested here, because a failure stays in
    // the error and is seen below.
    if (m->port) EndPage();
    if (!deliver) {
        m->Discard();
        return false;
    }
    // The document must be complete on disk before it is committed or sent.
    m->Close();
    // An error noted on any page stops the delivery, so a damaged document is neither committed
    // nor printed.
    bool ok = m->error.empty();
    if (ok && m->dest.pdfFile) {
        ok = m->file->Commit();
        if (!ok) m->error = "The PDF file cannot be written: " + m->file->Reason();
    } else if (ok) {
        ok = m->Send();
    }
    // Reached after success and failure alike; the temporary document is deleted only once Send
    // has returned.
    m->file.reset();
    if (!m->temp.empty()) ::unlink(m->temp.c_str());
    m->temp.clear();
    return ok;
}

bool SysPrintJob::Active() const {
    return m->active;
}
bool SysPrintJob::InPage() const {
    return m->port != nullptr;
}
// The count stays readable after End, until the next Begin sets it to 0.
int SysPrintJob::Pages() const {
    return m->pages;
}
// The text stays after End as well, so the caller can report why a delivery failed.
const std::string& SysPrintJob::Error() const {
    return m->error;
}
