#pragma once
// The older direct DXF translator over the toolkit binding (adtoolkit.h): DXF_Read imports a DXF
// file into the current drawing, ConvertDxfToFennic turns the temporary folder's "dxf_copy" into
// "dxf_copy.fn", DXF_Write writes the current drawing as DXF R12, R13, R14 or 2000. No filter
// or menu reaches them; the program's command line does.

#include "foundation/geometry/pt3d.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_rgb.h"

#include <string>

class EntData;
class kvoFileFilterC;

// The colour-number palette, built once.
extern RGB8 autocad_color_map[256];
void dxfread_BuildColorMap();

short DXF_Read(FileNameSpec spec, short, kvoFileFilterC* filter);
// Reads "dxf_copy" of the temporary folder with the feet settings and writes the drawing as
// "dxf_copy.fn" there; 1 when the file was written.
short ConvertDxfToFennic();
short DXF_Write(FileNameSpec spec, long, short mode, short dxf, kvoFileFilterC* filter);

// A colour number as its palette colour (the background shown in the foreground colour).
RGB8 dxfread_ConvertACADColor(short number);
// The drawing colour index of a layer's colour number.
unsigned char dxfread_LayerColorIndex(short number);
unsigned char dxfread_ParseText(char* text);
// A dimension arrow's name as the drawing's arrow type (1 for a name not known).
short dxfread_ArrowByName(const char* name);

// The writer's colour numbers of a drawing colour index and colour.
short dxfwrite_EntityColorNumber(int index, const RGB8& colour);
short dxfwrite_LayerColorNumber(int index);
// A layer name as the writer puts it in the file.
std::string dxfwrite_LayerName(const char* name);
// A drawing text (Mac Roman) as a TEXT string: the underline prefix and the %% codes of the
// degree, diameter and plus-minus signs; other characters stay for the toolkit to encode.
std::string dxfwrite_TextString(const char* text, unsigned char style);
void dxfwrite_GetDimText(char* text);
// The point on a bulged polyline segment's arc halfway between p1 and p2.
Pt3D dxfread_BulgeMiddle(double bulge, const Pt3D& p1, const Pt3D& p2);

// What the last read counted (the statistics counters) and its report (empty when none).
extern long dxfread_Stats[37];
std::string dxfread_StatsReport();
// The unit codes kept between reads and writes.
extern short dxfread_ScaleUnits, dxfwrite_ScaleUnits, AutoCADVersion;

// The writer's block headers: a new one by name (its handle returned), and the first of a name.
void writeablockheader(const char* name, unsigned char* handle);
short dxfwrite_FindBlockHandle(const char* name, unsigned char* handle);
