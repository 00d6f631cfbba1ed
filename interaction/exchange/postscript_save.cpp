// The EPS writer: header, prolog, the repaint through the PostScript primitives, trailer.

#include "interaction/exchange/postscript_save.h"

#include "foundation/basics/replacefile.h"
#include "model/entities/entlistextents.h"
#include "model/exchange/postscript.h"
#include "model/filemgr/fileformats.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <ctime>

namespace {

// Writes the drawing view to an EPS file by running a repaint while global PostScript state points
// at the output file. PS_Save measures the drawing, writes header and prolog, fills PS_Mapping
// with the view's transforms and holds a Session around Repaint, whose destructor takes the flag,
// file pointer and mapping back. The mapping must be complete before the repaint starts, and
// Commit decides at the end whether the save counts. Without a view the file gets header, prolog
// and trailer but no drawing.
constexpr const char* kAppTitle = "Quillmark Mac Sorvel 2D/3D";

struct Box {
    double x0, y0, x1, y1;
};

// The extents widened by a tenth of their size on every side, then scaled.
Box BoundingBox(double xmin, double ymin, double xmax, double ymax, double sx, double sy) {
    // The margin is taken before scaling: x from 0 to 10 at scale 2 gives dx = 1 and a box from -2
    // to 22.
    const double dx = 0.1 * (xmax - xmin), dy = 0.1 * (ymax - ymin);
    return Box{sx * (xmin - dx), sy * (ymin - dy), sx * (xmax + dx), sy * (ymax + dy)};
}

std::string Header(const Box& b) {
    char line[256];
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n";
    std::snprintf(line, sizeof line, "%%%%HiResBoundingBox:  %f %f %f %f\n", b.x0, b.y0, b.x1,
                  b.y1);
    out += line;
    std::snprintf(line, sizeof line, "%%%%BoundingBox:  %d %d %d %d\n", int(b.x0), int(b.y0),
                  int(b.x1), int(b.y1));
    out += line;
    out += "%%Pages: 0\n";
    out += std::string("%%Creator: ") + kAppTitle + "\n";
    out += "%%Title: untitled\n";
    const std::time_t now = std::time(nullptr);
    char stamp[64] = {};
    ctime_r(&now, stamp);
    // ctime_r ends its text with a newline, so none is added here.
    out += std::string("%%CreationDate: ") + stamp;
    out += "%%EndComments\n\n%%Begin Prolog\n%%End Prolog\n\n%%Page: one 1\n\n";
    return out;
}

// Clears the flag and the file however the repaint ends.
struct Session {
    explicit Session(FILE_ReplacingFile& f) {
        PS_File = &f;
        if (globals) globals->m_postScript = 1;
    }
    ~Session() {
        if (globals) globals->m_postScript = 0;
        PS_File = nullptr;
        PS_Mapping() = PS_ViewMapping{};
    }
};

} // namespace

std::string PS_HeaderFor(double xmin, double ymin, double xmax, double ymax, double sx, double sy) {
    return Header(BoundingBox(xmin, ymin, xmax, ymax, sx, sy));
}

short PS_Save(FileNameSpec& file) {
    char full[kFileNameSpecText + 1] = {};
    if (!file.FullName(full, sizeof full)) return 0;
    ViewClass* view = curDrawView ? curDrawView : curview;
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    ENTLIST_Extents(2, &xmin, &ymin, &zmin, &xmax, &ymax, &zmax, 0);
    // The negated test also catches NaN. Inverted, NaN or huge extents collapse to a zero box at
    // the origin, so the header and the offsets still get finite numbers.
    if (!(xmax >= xmin && ymax >= ymin) || std::fabs(xmin) > 1e200) xmin = ymin = xmax = ymax = 0;
    PS_XOffset = float(xmin);
    PS_YOffset = float(ymin);
    const double sx = view ? view->xScale : 1, sy = view ? view->yScale : 1;

    FILE_ReplacingFile out(full);
    out.Write(Header(BoundingBox(xmin, ymin, xmax, ymax, sx, sy)));
    ps_fill_header(out);
    out.Printf("4 setmiterlimit\n");
    if (view && out.Good()) {
        PS_ViewMapping& m = PS_Mapping();
        m.sx = sx;
        m.sy = sy;
        m.modToView = [view](Pt3D const& p) {
            Pt3D v = p;
            view->ModToView(1, &v, 0);
            return v;
        };
        m.winToView = [view](double wx, double wy, double* x, double* y) {
            double z = 0;
            view->WinToView(wx, wy, x, y, &z);
        };
        m.modToWin = [view](Pt3D const& p, double* wx, double* wy) {
            view->ModToWin(p.x, p.y, p.z, wx, wy);
        };
        // Declared after the mapping is filled and inside this block, so its destructor clears the
        // state before the trailer is written.
        Session session(out);
        // Repaint runs with the global render mode set to the static one; the interactive mode is
        // put back afterwards.
        const unsigned char kept = RenderOptions.renderMode;
        RenderOptions.renderMode = RenderOptions.staticMode;
        view->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
        RenderOptions.renderMode = kept;
    }
    out.Printf("showpage\n%%%%EOF\n");
    if (!out.Commit()) {
        SYS_AlertDialog(1,
                        out.Told(std::string("Could not write the file \"") + full + "\"").c_str(),
                        "EPS Export");
        return 0;
    }
    return 1;
}

void PS_InstallWriter() {
    FILE_SetFormatWriter(12, [](FileNameSpec& file, short) { return PS_Save(file); });
}
