#pragma once
// The binary CGM encoder (ISO 8632-3): one metafile with one picture built in memory, element
// by element, and written to the output file only when the metafile is ended. Attribute setters
// remember the current value and write nothing when it does not change.

#include <cstdio>
#include <string>
#include <vector>

struct cdPoint {
    int x, y;
};

struct cdImageStruct {
    std::vector<unsigned char> elem; // the metafile built so far
    short state = 0;                 // 0 created, 1 picture open, 2 picture ended
    int red[256] = {}, green[256] = {}, blue[256] = {};
    int open[256] = {}; // 1 = free slot
    int colorsTotal = 0;
    int picnum = 0;
    std::string desc;
    std::string fontlist;
    short numfonts = 0;
    std::FILE* outfile = nullptr;
    std::string* outtext = nullptr; // or the bytes go here (tests, the replacing file)
    int linespec = 1, edgespec = 1, markerspec = 1;
    int sx = 0, sy = 0;
    int ltype, lwidth, lcolor;
    int shapestyle, shapecolor, shapehatch;
    int edgetype, edgewidth, edgecolor, edgevis;
    int textfont, textcolor, textheight, textpath;
    int mtype, msize, mcolor;
};

// The METAFILE DESCRIPTION text copied into every new image.
extern std::string cgm_header;

cdImageStruct* cdImageStartCgm();
cdImageStruct* cdImageCreate(int width, int height);
int cdCgmHeader(cdImageStruct* im);
int cdCgmPic(cdImageStruct* im, int sticky);
int cdImageColorAllocate(cdImageStruct* im, int r, int g, int b);
int cdImageAddColor(cdImageStruct* im, int first, int last);
int cdSetLineColor(cdImageStruct* im, int index);
int cdSetFillColor(cdImageStruct* im, int index);
int cdSetTextColor(cdImageStruct* im, int index);
int cdSetEdgeColor(cdImageStruct* im, int index);
int cdSetFillStyle(cdImageStruct* im, int style);
int cdSetEdgeType(cdImageStruct* im, int type);
int cdSetEdgeWidth(cdImageStruct* im, int width);
int cdSetEdgeVis(cdImageStruct* im, int visible);
int cdSetShapeEdgeAttrib(cdImageStruct* im, int type, int width, int color, int visible);
int cdSetTextFont(cdImageStruct* im, int index);
int cdSetTextHeight(cdImageStruct* im, int height);
int cdLine(cdImageStruct* im, int x1, int y1, int x2, int y2);
int cdPolyLine(cdImageStruct* im, const cdPoint* p, int n);
int cdPolygon(cdImageStruct* im, const cdPoint* p, int n);
int cdCircle(cdImageStruct* im, int cx, int cy, int r);
int cdArc3Pt(cdImageStruct* im, int x1, int y1, int x2, int y2, int x3, int y3);
int cdEllipse(cdImageStruct* im, int cx, int cy, int x1, int y1, int x2, int y2);
int cdText(cdImageStruct* im, int x, int y, const char* text);
int cdImageEndPic(cdImageStruct* im);
int cdImageEndCgm(cdImageStruct* im);
int cdImageCgm(cdImageStruct* im, std::FILE* out);
void cdImageDestroy(cdImageStruct* im);
