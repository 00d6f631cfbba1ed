// The PostScript output primitives and the pattern prolog of the EPS writer.

#include "model/exchange/postscript.h"

#include "foundation/basics/replacefile.h"
#include "model/globals/globals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The primitives below append through this pointer and never open, commit or delete the file, so
// whoever sets it must keep the object alive until the pointer is null again.
FILE_ReplacingFile* PS_File = nullptr;
float PS_XOffset = 0, PS_YOffset = 0;

namespace {

// One byte a row, most significant bit leftmost; pattern 1 stands for a solid fill.
constexpr const char* kPatterns[40] = {
    "0000000000000000", "ffffffffffffffff", "ddff77ffddff77ff", "dd77dd77dd77dd77",
    "aa55aa55aa55aa55", "55ff55ff55ff55ff", "aaaaaaaaaaaaaaaa", "eeddbb77eeddbb77",
    "8080808080808080", "b130031bd8c00c8d", "8010022001084004", "ff888888ff888888",
    "ff808080ff080808", "8000000000000000", "8040200002040800", "8244394482010101",
    "f87422478f172271", "55a0404055050404", "2050888888880502", "bf00bfbfb0b0b0b0",
    "0000000000000000", "8000080080000800", "8800220088002200", "8822882288228822",
    "aa00aa00aa00aa00", "ff00ff00ff00ff00", "1122448811224488", "ff000000ff000000",
    "0102040810204080", "aa00800088008000", "ff80808080808080", "081c22c180010204",
    "881422418800aa00", "40a00000040a0000", "038448300c020101", "8080413e080814e3",
    "102054aaff020408", "77898f8f7798f8f8", "0008142a552a1408", "0000000000000000"};

constexpr const char* kProlog =
    "/setuserscreendict 22 dict def\n"
    "setuserscreendict begin\n"
    " /tempctm matrix def\n"
    " /temprot matrix def\n"
    " /tempscale matrix def\n"
    " /concatprocs { /proc2 exch cvlit def /proc1 exch cvlit def\n"
    "  /newproc proc1 length proc2 length add array def\n"
    "  newproc 0 proc1 putinterval newproc proc1 length proc2 putinterval\n"
    "  newproc cvx } def\n"
    " /resmatrix matrix def\n"
    " /findresolution { 72 0 resmatrix defaultmatrix dtransform\n"
    "  /yres exch def /xres exch def xres dup mul yres dup mul add sqrt } def\n"
    "end\n"
    "/setuserscreen { setuserscreendict begin\n"
    " /spotfunction exch def /screenangle exch def /cellsize exch def\n"
    " /m tempctm currentmatrix def\n"
    " /rm screenangle temprot rotate def\n"
    " /sm cellsize dup tempscale scale def\n"
    " sm rm m m concatmatrix m concatmatrix pop\n"
    " 1 0 m dtransform /y1 exch def /x1 exch def\n"
    " /veclength x1 dup mul y1 dup mul add sqrt def\n"
    " /frequency findresolution veclength div def\n"
    " /newscreenangle y1 x1 atan def\n"
    " m 2 get m 1 get mul m 0 get m 3 get mul sub 0 gt\n"
    " { { neg } /spotfunction load concatprocs /spotfunction exch def } if\n"
    " frequency newscreenangle /spotfunction load setscreen\n"
    " end } def\n"
    "/setpatterndict 18 dict def\n"
    "setpatterndict begin\n"
    " /bitison { /ybit exch def /xbit exch def\n"
    "  /bytevalue bstring ybit bwidth mul xbit 8 idiv add get def\n"
    "  /mask 1 7 xbit 8 mod sub bitshift def\n"
    "  bytevalue mask and 0 ne } def\n"
    "end\n"
    "/bitpatternspotfunction { setpatterndict begin\n"
    " /y exch def /x exch def\n"
    " /xindex x 1 add 2 div bpside mul cvi def\n"
    " /yindex y 1 add 2 div bpside mul cvi def\n"
    " xindex yindex bitison\n"
    " { /onbits onbits 1 add def 1 } { /offbits offbits 1 add def 0 } ifelse\n"
    " end } def\n"
    "/setpattern { setpatterndict begin\n"
    " /cellsz exch def /bwidth exch def /bpside exch def /bstring exch def\n"
    " /onbits 0 def /offbits 0 def\n"
    " cellsz 0 { bitpatternspotfunction } setuserscreen\n"
    " {} settransfer\n"
    " offbits offbits onbits add dup 0 eq { pop pop 0 } { div } ifelse setgray\n"
    " end } def\n";

// A failed write leaves the file bad for good, so from then on the primitives fall silent and
// PS_Active answers false, without any Printf result being checked.
bool Open() {
    return PS_File && PS_File->Good();
}

// Each primitive calls this last, after its guards, so a refused call leaves the flag alone.
void SetDrawn() {
    if (globals) globals->m_drawn = 1;
}

// Without an installed modToView the point passes unchanged.
Pt3D ToView(Pt3D const& p) {
    const PS_ViewMapping& m = PS_Mapping();
    return m.modToView ? m.modToView(p) : p;
}

// Takes view coordinates: z is dropped and only the scale is applied, so callers holding model
// points go through ToView first.
void Point(const char* op, Pt3D const& v) {
    const PS_ViewMapping& m = PS_Mapping();
    PS_File->Printf(" %f %f %s\n", m.sx * v.x, m.sy * v.y, op);
}

// Width and grey are set again for each stroke because a fill or text before it may have left
// another colour in the graphics state.
void Stroke() {
    PS_File->Printf("0.25 setlinewidth\n0 setgray\nstroke\n");
}

// Bytes become fractions of 255: 255 is written as 1.000 and 128 as 0.502.
void RGB(const RGB8& c) {
    PS_File->Printf("%5.3f %5.3f %5.3f setrgbcolor\n", c.red / 255.0, c.green / 255.0,
                    c.blue / 255.0);
}

} // namespace

// One object for the whole program, handed out by reference, so a change to it holds from the next
// primitive on.
PS_ViewMapping& PS_Mapping() {
    static PS_ViewMapping mapping;
    return mapping;
}

void PS_Draw(long count, Pt3D const* points, bool model) {
    if (!Open() || count < 1 || !points) return;
    PS_File->Printf("newpath\n");
    for (long i = 0; i < count; ++i)
        Point(i == 0 ? "moveto" : "lineto", model ? ToView(points[i]) : points[i]);
    Stroke();
    SetDrawn();
}

bool PS_Active() {
    return Open();
}

void PS_Curve(long count, Pt3D const* points) {
    if (!Open() || count < 4 || !points) return;
    const PS_ViewMapping& m = PS_Mapping();
    PS_File->Printf("newpath\n");
    Point("moveto", ToView(points[0]));
    // A full path has 1 + 3n points: 7 give two pieces, at i = 1 and i = 4. With 6 points, i = 4
    // fails the test and the last two points are dropped instead of reading past the end.
    for (long i = 1; i + 2 < count; i += 3) {
        const Pt3D a = ToView(points[i]), b = ToView(points[i + 1]), c = ToView(points[i + 2]);
        PS_File->Printf(" %f %f %f %f %f %f curveto\n", m.sx * a.x, m.sy * a.y, m.sx * b.x,
                        m.sy * b.y, m.sx * c.x, m.sy * c.y);
    }
    Stroke();
    SetDrawn();
}

double PS_CurveTolerance() {
    const PS_ViewMapping& m = PS_Mapping();
    // Subtracting the image of the origin takes the mapping's shift out and leaves only how long
    // each unit axis becomes.
    const Pt3D o = ToView(Pt3D(0, 0, 0));
    double stretch = 0;
    for (const Pt3D& axis : {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}) {
        const Pt3D p = ToView(axis);
        stretch = std::max(stretch, std::hypot(m.sx * (p.x - o.x), m.sy * (p.y - o.y)));
    }
    // The axis stretched most decides: a stretch of 2 gives 0.025, and the default mapping, with
    // lengths 1, 1 and 0, gives 0.05. The fallback avoids dividing by zero.
    return stretch > 0 ? 0.05 / stretch : 1e-3;
}

void PS_Circle(Pt3D centre, double radius, double startAngle, double endAngle) {
    if (!Open()) return;
    const PS_ViewMapping& m = PS_Mapping();
    // arc joins itself to an existing current point with a line, so the path has to start empty.
    PS_File->Printf("newpath\n");
    const Pt3D c = ToView(centre);
    // The radius in window pixels, which is the file's unit.
    double r = std::fabs(radius) * m.sx;
    if (m.modToWin) {
        double x0, y0, x1, y1;
        m.modToWin(Pt3D(0, 0, 0), &x0, &y0);
        m.modToWin(Pt3D(radius, 0, 0), &x1, &y1);
        // Both points coincide when the model's x axis is seen end-on; the radius is then measured
        // along y, or the arc would shrink to nothing.
        if (x0 == x1 && y0 == y1) m.modToWin(Pt3D(0, radius, 0), &x1, &y1);
        r = std::hypot(x1 - x0, y1 - y0);
    }
    PS_File->Printf(" %f %f %f %f %f arc\n", m.sx * c.x, m.sy * c.y, r, startAngle, endAngle);
    Stroke();
    SetDrawn();
}

// The corners are view coordinates already, so they go to Point without ToView.
void PS_DrawTriangle(const RGB8& colour, float x1, float y1, float x2, float y2, float x3,
                     float y3) {
    if (!Open()) return;
    PS_File->Printf("newpath\n");
    Point("moveto", Pt3D(x1, y1, 0));
    Point("lineto", Pt3D(x2, y2, 0));
    Point("lineto", Pt3D(x3, y3, 0));
    PS_File->Printf("closepath\n");
    RGB(colour);
    PS_File->Printf("fill stroke\n");
    SetDrawn();
}

void PS_DrawTriangle(const RGB8& colour, double x1, double y1, double x2, double y2, double x3,
                     double y3) {
    PS_DrawTriangle(colour, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3));
}

void PS_DrawPoly(const RGB8& colour, short pattern, long count, const DPt3D* points) {
    if (!Open() || !points || count <= 2) return;
    PS_File->Printf("newpath\n");
    for (long i = 0; i < count; ++i)
        Point(i == 0 ? "moveto" : "lineto", ToView(Pt3D(points[i].x, points[i].y, points[i].z)));
    PS_File->Printf("closepath\n");
    // ps_fill_header defines pat0 to pat39 only, so a number outside that range falls back to the
    // colour. The other patterns ignore the colour and paint in grey. Their cell size is 72 / (300
    // / 32) = 7.68 units for 8 by 8 bits.
    if (pattern == 1 || pattern < 0 || pattern >= 40)
        RGB(colour);
    else
        PS_File->Printf("pat%d 8 1 72 300 32 div div setpattern\n", pattern);
    PS_File->Printf("fill\n");
    SetDrawn();
}

// The match is case-sensitive, may lie anywhere in the name, and the first hit wins: "Times New
// Roman" gives row 0, an unknown or null family Helvetica. Only the low two style bits count, so 5
// selects the same face as 1.
const char* PS_FontName(const char* family, short style) {
    static constexpr const char* kNames[4][4] = {
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
        {"Symbol", "Symbol-Bold", "Symbol-Oblique", "Symbol-BoldOblique"}};
    const char* f = family ? family : "";
    int row = 1;
    if (std::strstr(f, "Times"))
        row = 0;
    else if (std::strstr(f, "Helvetica") || std::strstr(f, "Arial"))
        row = 1;
    else if (std::strstr(f, "Courier"))
        row = 2;
    else if (std::strstr(f, "Symbol"))
        row = 3;
    return kNames[row][style & 3];
}

void PS_SetFont(const char* family, short size, short style) {
    if (!Open()) return;
    PS_File->Printf("/%s findfont ", PS_FontName(family, style));
    PS_File->Printf("%d scalefont ", int(size));
    PS_File->Printf("setfont\n");
}

// A lone parenthesis would otherwise upset where the PostScript string ends: "a)b" becomes "a\)b".
// A null text gives an empty string.
std::string PS_EscapeString(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '(' || *p == ')' || *p == '\\') out += '\\';
        out += *p;
    }
    return out;
}

void PS_DrawText(const RGB8& colour, short x, short y, const char* text) {
    if (!Open() || !text || !*text) return;
    const PS_ViewMapping& m = PS_Mapping();
    double vx = x, vy = y;
    if (m.winToView) m.winToView(x, y, &vx, &vy);
    // The casts cut toward zero, 12.9 to 12. show starts at the point set here and uses the font
    // selected last, so PS_SetFont has to come first.
    PS_File->Printf("%d %d moveto\n", int(m.sx * vx), int(m.sy * vy));
    RGB(colour);
    PS_File->Printf("(%s) show\n", PS_EscapeString(text).c_str());
    SetDrawn();
}

bool ps_fill_header(FILE_ReplacingFile& file) {
    file.Write(std::string(kProlog));
    for (int i = 0; i < 40; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "/pat%d", i);
        file.Printf("%-6s <%s> def\n", name, kPatterns[i]);
    }
    // Failure is sticky in the file, so this one check covers all the writes above.
    return file.Good();
}
