// The spline text import into the current drawing (the reading itself is splinetext.cpp).

#include "model/curves/splineimport.h"

#include <cstdio>
#include <string>

#include "foundation/curves/splinetext.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "model/curves/bspline.h"
#include "model/curves/curveisect.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/ssurf.h"
#include "platform/filemgr/filenamerec.h"

namespace {

constexpr unsigned kReading = 356, kCannotOpen = 357, kNothingRead = 358, kDone = 360;
constexpr unsigned kMadeBefore = 4978, kMadeAfter = 4979;
constexpr short kUnitFeet = 2, kUnitFeetInches = 3, kUnitMillimetres = 4, kUnitCentimetres = 5,
                kUnitMetres = 6;

// The string is copied before it is released, so the result stays valid for the caller. Without a
// string table or an entry it is empty, and the messages still go out.
std::string Text(unsigned id) {
    const char* s = SS ? SS->Str(id) : nullptr;
    std::string out = s ? s : "";
    if (s) SS->Release(id);
    return out;
}

// The factor from the document's unit to inches.
double UnitScale() {
    // Missing preferences or units count as type 1, which takes the default factor 1.
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    switch (unit) {
    case kUnitFeet:
    case kUnitFeetInches:
        return 12.0;
    case kUnitMillimetres:
        // An inch is 25.4 mm, so a length of 50.8 in a millimetre document becomes 2.
        return 1.0 / 25.4;
    case kUnitCentimetres:
        return 1.0 / 2.54;
    case kUnitMetres:
        return 100.0 / 2.54;
    default:
        return 1.0;
    }
}

// Takes ownership: the entity ends up in the list or deleted, so a caller must not use its pointer
// afterwards.
void AddToDrawing(EntData* e) {
    if (!e) return;
    if (!thelist || !thelist->Insert(e)) {
        delete e;
        return;
    }
    e->Draw(1);
}

// Each call is turned into an entity or a message at once, so what was read before a bad line
// stays in the drawing.
class DrawingSink : public SplineTextSink {
public:
    void Section(const Pt3D* points, long count, short kind, double tolerance) override {
        // The reader's points are const while CreateImportSpline takes a writable array, hence the
        // copy.
        std::vector<Pt3D> copy(points, points + count);
        CreateImportSpline(copy.data(), count, kind, tolerance);
    }
    void LawSpline(const char* law, double start, double end) override {
        CurveClass* curve = nullptr;
        if (GEI_EdgeFromLaw(law, start, end, &curve) && curve) AddToDrawing(curve);
    }
    void LawSurface(const char* law, const double v[4]) override {
        ASurfClass* surface = nullptr;
        if (GEI_SurfaceFromLaw(law, v[0], v[1], v[2], v[3], &surface) && surface)
            AddToDrawing(surface);
    }
    void BadLine(long lineNumber, const char* text) override {
        // The line is named so that the user can mend the file; the rest of it still reads.
        std::string message = "Line " + std::to_string(lineNumber) + ": \"" + text + "\"";
        PROMPT_Message(4, 2, message.c_str());
        ++badLines;
    }
    long badLines = 0;
};

} // namespace

void CreateImportSpline(Pt3D* points, long count, short kind, double tolerance) {
    if (!points || count < 2) return;
    CurveClass* made = nullptr;
    switch (kind) {
    case kSplineThrough: {
        std::vector<Pt3D> pts(points, points + count);
        // Two default points follow the through-points in the array, but count is passed on
        // unchanged: 4 points give an array of 6 and a count of 4.
        pts.resize(pts.size() + 2);
        // A tolerance of exactly 0.001 keeps the curve as made; another value is set on a
        // B-spline, which must then be regenerated to take it up.
        if (CURVE_MakeSplineCurve(pts.data(), count, 1, &made) && made && tolerance != 0.001) {
            if (auto* b = dynamic_cast<BSplClass*>(made)) {
                b->Tolerance(tolerance);
                b->Regen();
            }
        }
        break;
    }
    case kSplineVector:
        if (count > 3) {
            auto* b = new BSplClass(points, count, 3);
            b->Regen();
            made = b;
        }
        break;
    case kSplinePolyline:
        made = new LineClass(points, count);
        break;
    default:
        break;
    }
    if (!made) return;
    // The curve belongs to no list yet, so it has to be deleted here.
    if (!thelist) {
        delete made;
        return;
    }
    const double s = UnitScale();
    if (s != 1.0) {
        Matrix4 m;
        // The scaling is about the origin, so positions change along with sizes: in a feet
        // document a point at x = 2 moves to x = 24.
        m.scale(s, s, s);
        m.Type(4);
        m.Scale(s);
        Pt3D origin(0, 0, 0);
        made->Modify(2, m, &origin);
    }
    // The curve may be gone after this call, so the report below uses only count.
    AddToDrawing(made);
    char text[256];
    std::snprintf(text, sizeof text, "%s %ld %s.", Text(kMadeBefore).c_str(), count,
                  Text(kMadeAfter).c_str());
    PROMPT_Message(4, 0, text);
}

short SPLINE_Read(FileNameSpec* file) {
    PROMPT_Message(4, 0, Text(kReading).c_str());
    if (!file) return 0;
    // Path and name are joined without a separator, so the path must already end in one.
    const std::string path = std::string(file->Path()) + file->Name();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        PROMPT_Message(4, 2, Text(kCannotOpen).c_str());
        return 0;
    }
    DrawingSink sink;
    const long sections = SPLINE_ReadText(f, sink);
    std::fclose(f);
    // A single bad line holds back both closing messages, yet the result is still 1 because the
    // file was opened and read.
    if (sections == 0 && sink.badLines == 0) PROMPT_Message(4, 2, Text(kNothingRead).c_str());
    if (sink.badLines == 0) PROMPT_Message(4, 0, Text(kDone).c_str());
    return 1;
}
