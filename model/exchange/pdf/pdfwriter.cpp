// The entity drawers of the PDF export and the calling order the object numbering needs.

#include "model/exchange/pdf/pdfwriter.h"

#include "foundation/base/kvolist.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/pict.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/curve.h"
#include "model/curves/curvebezier.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimgdt.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/exchange/pdf/pdfdoc.h"
#include "model/filemgr/appfolders.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kvoPdf {

namespace {

// Guards the calling order: a call made out of turn throws std::logic_error, while failures at run
// time, such as an unreadable attachment, are reported with an alert and a false result.
void Require(bool condition, const char* text) {
    if (!condition) throw std::logic_error(text);
}

// Only x and y count. The points are expected in page coordinates, where _ModToView has set z to
// 0.
double Distance(Pt3D const& a, Pt3D const& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The point d along p -> q, on the page plane.
Pt3D Along(Pt3D const& p, Pt3D const& q, double d) {
    const double L = Distance(p, q);
    // Coinciding points have no direction, so p is returned instead of dividing by zero.
    if (L <= 0) return p;
    return Pt3D(p.x + (q.x - p.x) * d / L, p.y + (q.y - p.y) * d / L, 0);
}

// Western codes of the Mac Roman bytes whose Latin positions differ.
unsigned char Western(unsigned char c) {
    switch (c) {
    case 0xA5:
        return 0xD8;
    case 0xA1:
        return 0xB0;
    case 0x80:
        return 196; // Ä
    case 0x8A:
        return 228; // ä
    case 0x83:
        return 201; // É
    case 0x8E:
        return 233; // é
    case 0x85:
        return 214; // Ö
    case 0x9A:
        return 246; // ö
    case 0x86:
        return 220; // Ü
    case 0x9F:
        return 252; // ü
    case 0xA7:
        return 223; // ß
    case 0xC7:
        return 171; // «
    case 0xC8:
        return 187; // »
    case 0xE3:
        return 132; // „
    case 0xD2:
        return 147; // “
    case 0xD3:
        return 148; // ”
    case 0xDB:
        return 128; // €
    case 0xB1:
        return 177; // ±
    // A byte not listed above goes through unchanged, so plain ASCII is never altered.
    default:
        return c;
    }
}

} // namespace

std::string PDF_WriteFailure() {
    return "The PDF file could not be written: " + last_error();
}

PDFWriter::PDFWriter() = default;

PDFWriter::~PDFWriter() {
    // A document never ended is dropped: the old file stays.
    if (_begun) abort_document();
}

// Turns the file specification into a full path and hands it to the string overload, which does
// the real work. A null file gives an empty path.
bool PDFWriter::BeginDocument(const FileNameSpec* file) {
    std::string path;
    char full[2 * kFileNameSpecText + 2] = {};
    if (file) path = file->FullName(full, sizeof full);
    return BeginDocument(path);
}

bool PDFWriter::BeginDocument(const std::string& path) {
    Require(_noPageOpen && !_begun, "Exception: BeginDocument cannot be called twise. First you "
                                    "need to call the EndDocument() function");
    // Opens all three early steps at once; the later calls close them one by one. If the document
    // can't be started they are closed again and _begun stays false, so a new BeginDocument is
    // still accepted.
    _canAttach = _canLoadImage = _canBeginPage = true;
    if (begin_document(path) < 0) {
        _canAttach = _canLoadImage = _canBeginPage = false;
        SYS_AlertDialog(1, PDF_WriteFailure().c_str(), "Error creating PDF file");
        return false;
    }
    _begun = true;
    return true;
}

// Must come before the first LoadImage or BeginPage, as each of them clears _canAttach. A failed
// attachment alerts and returns false but leaves the document open, so the export can go on.
bool PDFWriter::AttachFile(const char* path, const char* key, const char* fileName) {
    Require(_canAttach, "Exception: AttachFile() must be called after BeginDocument() and before "
                        "LoadImage() or BeginPage()");
    std::string p = path ? path : "";
    std::string name = fileName ? fileName : "";
    // With no name given, the name is what follows the last backslash, or else the last slash, or
    // else the last colon: "C:\jobs\plan.txt" gives "plan.txt". A path with none of these is used
    // whole.
    if (name.empty()) {
        size_t cut = p.rfind('\\');
        if (cut == std::string::npos) cut = p.rfind('/');
        if (cut == std::string::npos) cut = p.rfind(':');
        name = cut == std::string::npos ? p : p.substr(cut + 1);
    }
    if (attach_file(p, key ? key : "", name, "") != 0) {
        const std::string message = "Can't load file: '" + p + "'";
        SYS_AlertDialog(1, message.c_str(), "Can't load file");
        return false;
    }
    return true;
}

// Ends the time for attachments and records the image under the picture's address. That address is
// only a key, and drawing must later look the image up with the same one.
int PDFWriter::LoadImage(const char* jpegPath, int width, int height, EntData* picture) {
    Require(_canLoadImage, "Exception: LoadImage() must be called after BeginDocument() and "
                           "before BeginPage()");
    _canAttach = false;
    const int id = load_image(jpegPath ? jpegPath : "", width, height);
    // The id is stored even when it is negative, and _DrawImageOf then skips it. emplace keeps an
    // existing entry, so a second load for the same picture would not replace the first.
    _images.emplace(picture, PdfImageData{id, width, height});
    return id;
}

// Computes the shift, in points at 72 to the unit, that brings the view's lower left corner to
// zero. With minX = 2 the offset is -144, so a view x of 3 becomes 216 - 144 = 72 before scale and
// shift.
void PDFWriter::UpdateOffsets(double minX, double minY) {
    _offsetX = float(-72.0 * minX);
    _offsetY = float(-72.0 * minY);
}

void PDFWriter::BeginPage(double width, double height, double scale, double shiftX, double shiftY,
                          double marginTop, double marginBottom, double marginLeft,
                          double marginRight) {
    Require(_canBeginPage, "Exception: BeginPage() must be called after BeginDocument() and "
                           "before EndPage()");
    // From here on the document takes no more attachments or images, since EndPage reopens only
    // _canBeginPage. A second page can't start until this one is ended.
    _canAttach = _canLoadImage = _noPageOpen = _canBeginPage = false;
    _inPage = true;
    begin_page(width, height);
    // Moves the page origin to the inner corner of the left and bottom margins, so the coordinates
    // from _ModToView are measured from there.
    translate_xy(marginLeft, marginBottom);
    _scale = scale;
    _shiftX = shiftX;
    _shiftY = shiftY;
}

void PDFWriter::EndPage() {
    Require(_inPage, "Exception: EndPage() must be called after BeginPage()");
    _inPage = false;
    _canBeginPage = _noPageOpen = true;
    _pageWritten = true;
    end_page();
    // Only the scale goes back to neutral; the shifts keep their values until the next BeginPage
    // sets them.
    _scale = 1.0;
}

bool PDFWriter::EndDocument() {
    Require(_begun && _noPageOpen, "Exception: EndDocument() must be called after "
                                   "BeginDocument() and at least one of BeginPage() EndPage() ");
    // BeginPage clears the first two flags and EndPage sets the third, so a document without a
    // finished page is refused here.
    Require(!_canAttach && !_canLoadImage && _pageWritten,
            "Exception: EndDocument() must be called after at least one pair of BeginPage() and "
            "EndPage()");
    Require(!_inPage, "Exception: EndDocument() must be called after EndPage()");
    // Cleared before the file is finished, so the destructor will not abort a document that has
    // already been through end_document, whatever its result.
    _begun = false;
    _canBeginPage = false;
    return end_document() == 1;
}

// Maps a model point to page points: the view transformation if one is set, then 72 points to the
// unit, the offset, the scale and the shift. With view x = 3, offset -144, scale 0.5 and shift 10
// the result is (216 - 144) * 0.5 + 10 = 46. Depth is dropped.
Pt3D PDFWriter::_ModToView(Pt3D const& p) const {
    const Pt3D v = _toView ? _toView(p) : p;
    return Pt3D((72.0 * v.x + _offsetX) * _scale + _shiftX,
                (72.0 * v.y + _offsetY) * _scale + _shiftY, 0);
}

// Sets the entity's colour and line width, then saves the graphics state. Each caller must
// therefore call restore() once before it returns, and do its own early exits before calling this.
void PDFWriter::_set_weight_color(EntData* e) {
    const RGB8 c = e->Color();
    setcolor(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    // The sign of the pen width selects its unit. A negative width is multiplied by 72, so -0.01
    // gives 0.72; a positive one is divided by 50, so 25 gives 0.5; zero becomes a hairline of
    // 0.002. fabs removes the sign at the end.
    double w = e->m_flags.pen.GetWidth();
    if (w == 0)
        w = 0.002;
    else if (w < 0)
        w *= 72;
    else
        w /= 50;
    setlinewidth(std::fabs(w));
    save();
}

// Draws one segment with a line style's pattern; p and q are already page points. list[0] holds
// the number of entries and the entries follow: positive is a dash, negative a gap, zero a dot.
// With entries 6 and -3 and a length of 20, dashes run 0-6 and 9-15, and the last one is cut to
// 18-20. That cut dash is left unstroked, so the caller must call stroke() afterwards.
void PDFWriter::_dash(Pt3D const& p, Pt3D const& q, long style, double scale) {
    double list[16] = {};
    LFM_GetParams(style, scale * 50, list);
    const int n = int(list[0]);
    if (n <= 0) return;
    moveto(p.x, p.y);
    const double L = Distance(p, q);
    const double S = std::fabs(list[1]) + (n > 1 ? std::fabs(list[2]) : 0.0);
    // A pattern whose first two entries add up to almost nothing, or that would repeat more than
    // 100000 times along the segment, draws nothing. This keeps the loop below from running
    // endlessly or flooding the page.
    if (S <= 1e-6 || L / S > 100000) return;
    double d = 0;
    Pt3D c = p;
    for (int k = 0; d < L; k = (k + 1) % n) {
        const double e = list[1 + k];
        d += std::fabs(e);
        // The entry reaches past the end: a dash is cut at q, a gap is simply dropped.
        if (d > L) {
            if (e > 0) lineto(q.x, q.y);
            return;
        }
        if (e > 0) {
            c = Along(p, q, d);
            lineto(c.x, c.y);
            stroke();
        } else if (e < 0) {
            c = Along(p, q, d);
            moveto(c.x, c.y);
        } else {
            // A zero entry does not advance d; it puts a tiny rectangle where the last dash or gap
            // ended.
            rectangle(c.x, c.y, 0.0001, 0.0001);
        }
    }
}

// Prepares text for a PDF string literal: parentheses and backslashes get a backslash before them,
// and the bytes are recoded by Western. "a(b)" becomes "a\(b\)". Null gives an empty string.
std::string PDFWriter::_pdf_text(const char* text) {
    std::string out;
    if (!text) return out;
    // Long text is cut at about 255 bytes of output. The limit is tested before each character, so
    // an escape is never separated from the character it belongs to.
    for (size_t i = 0; text[i] && i < 255 && out.size() < 255; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += char(Western(c));
    }
    return out;
}

// The code is four times the family's place in the font list plus a slot for the style. Styles 2
// and 3 swap places: family 3 with style 2 gives 3 * 4 + 3 = 15. An unknown or null family gets
// 316.
int PDFWriter::_font_code(const char* family, unsigned char style) {
    for (int f = 0; f < 100; ++f)
        if (family && GetFontNameAt(f) == family) {
            const int slot = style == 1 ? 1 : style == 2 ? 3 : style == 3 ? 2 : 0;
            return f * 4 + slot;
        }
    return 316;
}

// Sends the entity to the drawer for its type. Compound entities come back here for their parts,
// so calls nest. A result above zero means something was drawn; a hatch returns its number of
// segments and a picture without an image returns -1, which is why callers test for > 0 and don't
// add the results up.
int PDFWriter::DrawEntity(EntData* e) {
    Require(_inPage, "Exception: DrawEntity() must be called after BeginPage() and before "
                     "EndPage()");
    if (!e) return 0;
    switch (e->m_flags.type) {
    case ENT_TEXT:
        return _DrawText(e);
    case ENT_POLY:
        return _DrawPolygon(e);
    case ENT_LINE:
        return _DrawLine(e);
    case ENT_GROUP:
        return _DrawGroup(e);
    case ENT_HATCH:
        return _DrawHatch(e);
    case ENT_DIMEN:
        return _DrawDimension(e);
    case ENT_PICT:
        return _DrawPicture(e);
    case ENT_AUXVIEW:
        return _DrawAuxView(e);
    case ENT_SOLID:
        return _DrawBody(e, false);
    case ENT_ASURF:
        return _DrawBody(e, true);
    case ENT_MESH:
        return _DrawMesh(e);
    default:
        // Curve types have no cases of their own and are recognised by class; whatever is left is
        // silently not drawn.
        return e->ClassType() == ENT_CLASS_CURVE ? _DrawCurve(e) : 0;
    }
}

int PDFWriter::_DrawLine(EntData* e) {
    const long n = e->NumDefPts;
    const pwLineFont& pen = e->m_flags.pen;
    const long style = pen.GetLineStyle();
    const unsigned char sub = e->m_flags.subtype;
    // Rejected before _set_weight_color, so that no saved state is left without its restore().
    if ((sub != 1 && sub != ENT_SUB_LINE_SEGMENTS) || n < 2 || !e->m_pts) return 0;
    _set_weight_color(e);
    if (sub == 1) {
        // The arrows come before the line's own path is begun, because they are drawn as entities
        // with paths and strokes of their own.
        _DrawArrows(e);
        if (style == 0) {
            Pt3D p = _ModToView(e->m_pts[0]);
            moveto(p.x, p.y);
            for (long i = 1; i < n; ++i) {
                p = _ModToView(e->m_pts[i]);
                lineto(p.x, p.y);
            }
        } else {
            // Each leg is dashed separately, so the pattern starts afresh at every vertex.
            for (long i = 0; i + 1 < n; ++i)
                _dash(_ModToView(e->m_pts[i]), _ModToView(e->m_pts[i + 1]), style, pen.GetScale());
        }
        stroke();
    } else {
        // Here the points are independent pairs, 0-1, 2-3 and so on; an odd last point is ignored.
        for (long i = 0; i + 1 < n; i += 2) {
            const Pt3D p = _ModToView(e->m_pts[i]), q = _ModToView(e->m_pts[i + 1]);
            if (style != 0) {
                _dash(p, q, style, pen.GetScale());
            } else {
                moveto(p.x, p.y);
                lineto(q.x, q.y);
            }
            stroke();
        }
    }
    restore();
    return 1;
}

double PDFWriter::_CurveTolerance() const {
    // A twentieth of a point on the page, in model units: the largest stretch of a model unit.
    const Pt3D o = _ModToView(Pt3D(0, 0, 0));
    double stretch = 0;
    // Maps each model axis and takes the longest image, measured from the mapped origin so that
    // offsets and shifts cancel. An axis seen end-on has length zero, so one alone would not do.
    // With no view transformation and scale 1 the stretch is 72 and the tolerance 0.05 / 72, about
    // 0.0007.
    for (const Pt3D& axis : {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}) {
        const Pt3D p = _ModToView(axis);
        stretch = std::max(stretch, std::hypot(p.x - o.x, p.y - o.y));
    }
    return stretch > 0 ? 0.05 / stretch : 1e-3;
}

int PDFWriter::_DrawCurve(EntData* e) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (!curve) return 0;
    _set_weight_color(e);
    // Any style other than zero gets the same 5-5 dash here; the patterns used by _dash are not
    // applied to curves. resetdash() below ends it.
    if (e->m_flags.pen.GetLineStyle() != 0) setdash(5, 5);
    _DrawArrows(e);
    // The curve's own cubic pieces (exact for arcs, ellipses and cubic B-splines); the fitted
    // Bezier spline only for a curve that has none.
    std::vector<Pt3D> pieces;
    int drawn = 0;
    if (CURVE_BezierPieces(curve, _CurveTolerance(), pieces) && pieces.size() >= 4) {
        const Pt3D start = _ModToView(pieces[0]);
        moveto(start.x, start.y);
        // The list holds one start point and then three points for each piece: two controls and an
        // end, which is also the next start. Seven points make two pieces, at i = 1 and i = 4.
        for (size_t i = 1; i + 2 < pieces.size(); i += 3) {
            const Pt3D c1 = _ModToView(pieces[i]), c2 = _ModToView(pieces[i + 1]),
                       end = _ModToView(pieces[i + 2]);
            curveto(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
        stroke();
        drawn = 1;
    } else {
        std::unique_ptr<CurveClass> fitted(CURVE_ProjectIntoBezier(curve, 0));
        auto* spline = dynamic_cast<SplineClass*>(fitted.get());
        if (spline && spline->m_pts) {
            // The first half of the defining points are the ones the spline passes through; n of
            // them give n - 1 cubic pieces.
            const long through = spline->NumDefPts / 2;
            for (long i = 0; i + 1 < through; ++i) {
                const Pt3D start = _ModToView(spline->m_pts[i]);
                if (i == 0) moveto(start.x, start.y);
                // The left control point of the next knot is not stored but derived from its right
                // one and this magnitude. A knot without a slope entry counts as 1.0.
                const double t = size_t(i + 1) < spline->m_slopes.size()
                                     ? spline->m_slopes[size_t(i + 1)].magnitude
                                     : 1.0;
                const Pt3D c1 = _ModToView(spline->GetControlSlope(i));
                const Pt3D c2 = _ModToView(
                    SPLINE_GetLeftBPoint(spline->m_pts[i + 1], spline->GetControlSlope(i + 1), t));
                const Pt3D end = _ModToView(spline->m_pts[i + 1]);
                curveto(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
            }
            stroke();
        }
        drawn = spline ? 1 : 0;
    }
    resetdash();
    restore();
    return drawn;
}

int PDFWriter::_DrawPolygon(EntData* e) {
    auto* poly = dynamic_cast<PolyClass*>(e);
    const unsigned char sub = e->m_flags.subtype;
    if (!poly || sub == 0 || sub > 13) return 0;
    std::vector<Pt3D> pts;
    // Subtypes 1 to 5 are drawn from their stored points; for 6 to 13 the outline is computed by
    // the polygon itself.
    if (sub <= 5) {
        for (long i = 0; i < e->NumDefPts && e->m_pts; ++i)
            pts.push_back(e->m_pts[i]);
    } else {
        std::vector<Pt3D> outline(size_t(POLY_OutlineRoom(poly)));
        long count = 0;
        poly->GetDFloatPts(outline.data(), &count);
        // The reported count is held between zero and the room allotted, so resize never adds
        // points that were not computed.
        outline.resize(size_t(std::max(0L, std::min(count, long(outline.size())))));
        pts = outline;
        // Runs on to the second point again. Where the outline ends on its first point, this gives
        // that corner a proper line join instead of two loose ends.
        if (pts.size() > 1) pts.push_back(pts[1]);
    }
    if (pts.empty()) return 0;
    _set_weight_color(e);
    const bool filled = poly->m_fillPattern != 0;
    if (filled)
        setfillcolor(poly->m_fillColor.red / 255.0, poly->m_fillColor.green / 255.0,
                     poly->m_fillColor.blue / 255.0);
    Pt3D p = _ModToView(pts[0]);
    moveto(p.x, p.y);
    for (size_t i = 1; i < pts.size(); ++i) {
        p = _ModToView(pts[i]);
        lineto(p.x, p.y);
    }
    if (filled)
        fillstroke();
    else
        stroke();
    restore();
    return 1;
}

int PDFWriter::_DrawText(EntData* e) {
    auto* text = dynamic_cast<TextClass*>(e);
    if (!text) return 0;
    _set_weight_color(e);
    char family[65] = {};
    TEXT_GetFamilyName(text->GetTextType(), family, sizeof family);
    const int code = _font_code(family, text->GetStyle());
    SetEncoding(2);
    const char* s = text->GetStrPtr() ? text->GetStrPtr() : text->m_text;
    const std::string shown = _pdf_text(s);
    const double h = std::fabs(text->GetHeight(nullptr, 1));
    // Font size is the height as it comes out on the page: the text height and zero are both
    // mapped and subtracted, so offsets and shifts cancel. A height of 0.125 at scale 1, with no
    // view transformation, gives 9 points.
    const double size = std::fabs(_ModToView(Pt3D(0, h, 0)).y - _ModToView(Pt3D(0, 0, 0)).y);
    setfont(code, size);
    const Pt3D at = _ModToView(e->NumDefPts > 0 && e->m_pts ? e->m_pts[0] : Pt3D(0, 0, 0));
    const double angle = text->GetAngle(nullptr);
    if (angle == 0) {
        show_xy(shown, at.x, at.y);
    } else {
        // The origin is moved to the anchor first, so that the rotation turns the text about its
        // own anchor and not about the page corner. restore() undoes both.
        translate_xy(at.x, at.y);
        const double a = angle * M_PI / 180;
        rotate_xy(std::cos(a), std::sin(a));
        show_xy(shown, 0, 0);
    }
    restore();
    return 1;
}

int PDFWriter::_DrawGroup(EntData* e) {
    kvoList members;
    GROUP_Expand(e, &members, 0, nullptr);
    int drawn = 0;
    for (long i = 0; i < members.Qty(); ++i) {
        auto* m = static_cast<EntData*>(members.Data(i));
        // The group itself is skipped, or it would expand and draw itself without end. The members
        // are only borrowed and are not deleted here, unlike the pieces of an exploded dimension.
        if (m && m != e) drawn += DrawEntity(m) > 0;
    }
    return drawn;
}

// Takes the points in pairs, each one hatch line, and returns the number of lines. Five points
// give two lines; the odd one is left out.
int PDFWriter::_DrawHatch(EntData* e) {
    if (!e->m_dpts || e->m_numDPts < 2) return 0;
    _set_weight_color(e);
    int segments = 0;
    for (long i = 0; i + 1 < e->m_numDPts; i += 2, ++segments) {
        const Pt3D p = _ModToView(Pt3D(e->m_dpts[i])), q = _ModToView(Pt3D(e->m_dpts[i + 1]));
        moveto(p.x, p.y);
        lineto(q.x, q.y);
        stroke();
    }
    restore();
    return segments;
}

int PDFWriter::_DrawDimension(EntData* e) {
    auto* dimension = dynamic_cast<DimenClass*>(e);
    if (!dimension) return 0;
    kvoList pieces;
    // A callout's letters and numbers stay texts a reader finds; its symbols go as curves.
    if (dimension->m_flags.IsSubType(255) == kDimSubGDT)
        GDTDim::GDTExplodeKeepingTexts(*dimension, pieces);
    else
        dimension->Explode(pieces);
    int drawn = 0;
    for (long i = 0; i < pieces.Qty(); ++i) {
        // Exploding creates new entities that belong to this method; each is freed once it has
        // been drawn.
        std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
        if (piece) drawn += DrawEntity(piece.get()) > 0;
    }
    return drawn;
}

int PDFWriter::_DrawPicture(EntData* e) {
    return _DrawImageOf(e, e, 0);
}

// Draws the image recorded for owner in the rectangle of e, whose points 2 and 3 are opposite
// corners. The two differ for a view, where e is only a passing piece. Returns -1 if no image was
// loaded.
int PDFWriter::_DrawImageOf(EntData* owner, EntData* e, int grow) {
    const auto found = _images.find(owner);
    if (found == _images.end() || found->second.id < 0 || e->NumDefPts < 4 || !e->m_pts) return -1;
    const Pt3D p = _ModToView(e->m_pts[2]), q = _ModToView(e->m_pts[3]);
    // Sizes and position are cut to whole points. Corners (10.6, 200.2) and (110.9, 50.4) give 100
    // by 149 at (10, 50), or 102 by 151 with grow = 2. A second corner left of the first gives no
    // width beyond grow.
    const int w = std::max(0, int(q.x - p.x)) + grow;
    const int h = int(std::fabs(q.y - p.y)) + grow;
    // The image stands on the picture's lower edge.
    draw_image(found->second.id, w, h, int(p.x), int(std::min(p.y, q.y)));
    return 1;
}

int PDFWriter::_DrawAuxView(EntData* e) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view) return 0;
    kvoList pieces;
    ExplodeView(view, &pieces);
    int drawn = 0;
    for (long i = 0; i < pieces.Qty(); ++i) {
        std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
        if (!piece) continue;
        // The view is exploded anew on every call, so this piece is not the object seen at loading
        // time. The image is therefore looked up under the view, and the piece only supplies the
        // rectangle.
        if (piece->m_flags.type == ENT_PICT) {
            // The view's rendered image, loaded under the view before the first page.
            drawn += _DrawImageOf(e, piece.get(), 2) > 0;
            continue;
        }
        if (auto* d = dynamic_cast<DimenClass*>(piece.get())) d->ApplyInverseScale(d->Scale(), 1.0);
        drawn += DrawEntity(piece.get()) > 0;
    }
    return drawn;
}

void PDFWriter::_DrawArrows(EntData* e) {
    const pwLineFont& pen = e->m_flags.pen;
    const bool start = pen.QryShowArrowStart() != 0, end = pen.QryShowArrowEnd() != 0;
    // No outline function, no points or no arrow flag means no arrows.
    if (!_arrowOutline || !e->m_pts || e->NumDefPts < 2 || (!start && !end)) return;
    _DrawArrow(e, e->m_pts[0], e->m_pts[1]);
    // With one flag set, whichever it is, there is a single call with the points in stored order.
    // Only when both are set does a second call follow with the points swapped.
    if (start && end) _DrawArrow(e, e->m_pts[1], e->m_pts[0]);
}

void PDFWriter::_DrawArrow(EntData* e, Pt3D const& a, Pt3D const& b) {
    constexpr long kRoom = 64;
    Pt3D points[kRoom];
    points[0] = a;
    points[1] = b;
    long count = 2;
    short closed = 1;
    // The outline function gets a copy of the pen, so the entity's own pen stays as it is.
    pwLineFont pen = e->m_flags.pen;
    // The array serves as input and output: the first two points give the position and direction,
    // and the outline comes back in their place with its count. The count is then limited to the
    // room, and nothing is drawn for zero.
    _arrowOutline(count, points, kRoom, &pen, closed);
    if (count <= 0) return;
    count = std::min(count, kRoom);
    if (closed) {
        PolyClass head;
        head.m_flags.subtype = POLY_ARBITRARY;
        head.AssignPts(points, count);
        ENTU_CopyLayerFonts(e, &head);
        head.m_fillPattern = 1;
        head.m_fillColor = RGB8{0, 0, 0};
        DrawEntity(&head);
    } else {
        LineClass head(points, count);
        ENTU_CopyLayerFonts(e, &head);
        // Without this the open head would be a line with arrows of its own, and _DrawLine would
        // call back here endlessly. It has to follow the copying of the entity's fonts. The closed
        // head needs no such step, as polygons draw no arrows.
        head.m_flags.pen.ShowArrowStart(0);
        head.m_flags.pen.ShowArrowEnd(0);
        DrawEntity(&head);
    }
}

// Draws a solid or surface in the current render mode through the functions in _solids; one that
// is not set simply contributes nothing. Modes 3 and 5 paint facets, 4 and 6 add edges for solids,
// 7 and 8 draw visible curves, and the rest draw the wireframe.
int PDFWriter::_DrawBody(EntData* e, bool surface) {
    if (surface) _set_weight_color(e);
    int drawn = 0;
    std::vector<EntData*> curves;
    const RGB8 own = e->Color();
    const RGB8 edges = _solids.edgeColor ? _solids.edgeColor(own) : own;
    switch (_renderMode) {
    case 3:
    case 5:
        drawn = _draw_facetsList(e);
        break;
    case 4:
    case 6:
        drawn = _draw_facetsList(e);
        if (!surface && _solids.visible) {
            // The edges are drawn after the facets, which would otherwise paint over them. The
            // curves are requested with mode 7, whatever the current mode is.
            _solids.visible(e, 7, curves);
            drawn += _DrawCurveList(curves, &edges, true);
        }
        break;
    case 7:
    case 8:
        if (_solids.visible) {
            _solids.visible(e, short(_renderMode), curves);
            drawn = _DrawCurveList(curves, surface ? nullptr : &edges, true);
        }
        break;
    default:
        if (_solids.wire) {
            _solids.wire(e, curves);
            // The wire curves are borrowed, hence owned is false; the visible curves above are
            // handed over and deleted after drawing.
            drawn = _DrawCurveList(curves, &own, false);
        }
    }
    if (surface) restore();
    return drawn;
}

int PDFWriter::_draw_facetsList(EntData* e) {
    std::vector<PdfFacet> facets;
    if (!_solids.facets || !_solids.facets(e, facets)) return 0;
    // Facets are painted in list order and later ones cover earlier ones, so the order supplied
    // decides what is seen.
    for (const PdfFacet& f : facets) {
        // Outline and fill share one colour, so the stroke also covers thin gaps between
        // neighbouring facets.
        setcolor(f.r, f.g, f.b);
        setfillcolor(f.r, f.g, f.b);
        save();
        Pt3D p = _ModToView(f.p[0]);
        moveto(p.x, p.y);
        // Ending on corner 0 closes the triangle.
        for (int k : {1, 2, 0}) {
            p = _ModToView(f.p[k]);
            lineto(p.x, p.y);
        }
        fillstroke();
        restore();
    }
    return int(facets.size());
}

int PDFWriter::_DrawCurveList(std::vector<EntData*>& curves, const RGB8* colour, bool owned) {
    int drawn = 0;
    for (EntData* c : curves) {
        if (!c) continue;
        // The colour is changed only for the drawing and then put back, because borrowed curves go
        // on living outside the export. A null colour leaves each curve its own.
        const RGB8 kept = c->Color();
        if (colour) c->Color(*colour);
        drawn += DrawEntity(c) > 0;
        c->Color(kept);
        if (owned) delete c;
    }
    // After an owned list is drawn its pointers are dead, so the list is emptied and can't be used
    // by mistake.
    curves.clear();
    return drawn;
}

int PDFWriter::_DrawMesh(EntData* e) {
    std::vector<EntData*> surfaces;
    if (_solids.meshSurfaces) _solids.meshSurfaces(e, surfaces);
    int drawn = 0;
    for (EntData* s : surfaces) {
        std::unique_ptr<EntData> surface(s);
        if (!surface) continue;
        // The surfaces made from the mesh take over its layer and pen before they are drawn, and
        // are freed one by one.
        ENTU_CopyLayerFonts(e, surface.get());
        drawn += DrawEntity(surface.get()) > 0;
    }
    return drawn;
}

// Has to run after BeginDocument and before the first BeginPage, since LoadImage throws outside
// that span.
void PDFWriter::LoadImagesFromList(const std::vector<EntData*>& list) {
    for (EntData* e : list) {
        if (!e) continue;
        if (e->m_flags.type == ENT_PICT) _LoadPictClass(e);
        if (e->m_flags.type == ENT_AUXVIEW) _LoadAuxViewImages(e);
    }
}

void PDFWriter::_LoadPictClass(EntData* e) {
    auto* picture = dynamic_cast<PictClass*>(e);
    // An entity already recorded is left alone, so its image isn't written out and loaded twice.
    if (!picture || _images.count(e)) return;
    _LoadPictureAs(picture, e);
}

void PDFWriter::_LoadAuxViewImages(EntData* e) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view || _images.count(e)) return;
    kvoList pieces;
    ExplodeView(view, &pieces);
    for (long i = 0; i < pieces.Qty(); ++i) {
        std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
        auto* picture = dynamic_cast<PictClass*>(piece.get());
        // Only the first image of a view is kept.
        if (picture && !_images.count(e)) _LoadPictureAs(picture, e);
    }
}

void PDFWriter::_LoadPictureAs(PictClass* picture, EntData* owner) {
    // A private folder of its own, so that no other export meets the file.
    std::string folder = FILE_BuildTempFile("pdfimage.XXXXXX");
    // mkdtemp replaces the X characters in the string itself, so folder then holds the real name.
    // If no folder can be made, the owner still gets an entry through an empty path and is not
    // tried again.
    if (folder.empty() || !mkdtemp(folder.data())) {
        LoadImage("", picture->Width(), picture->Height(), owner);
        return;
    }
    const std::string path = folder + "/image.jpg";
    // A save that failed may leave part of a file, which is removed so that it isn't loaded as an
    // image.
    if (picture->SaveToFile(path) != 1) std::filesystem::remove(path);
    LoadImage(path.c_str(), picture->Width(), picture->Height(), owner);
    std::error_code ignored;
    // The folder goes as soon as LoadImage returns, so the image must have been read by then. The
    // error code keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);
}

} // namespace kvoPdf
