#pragma once
// The older translator's toolkit: the records it exchanges, the "ad" calls bound to our own
// exchange kit (dwgkit/), and the "od" file, memory and virtual-memory callbacks the binding
// does its file access through. Reading loads a DXF file into the kit's database and serves
// its tables and entities as records; writing fills the kit's write database and saves it as
// DXF beside the target, renamed over it only when whole.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Sizes the translator allocates for each record.
inline constexpr size_t kAdHeaderSize = 7908, kAdEntHeaderSize = 116, kAdEntitySize = 3160,
                        kAdTableSize = 3024, kAdXDataSize = 2056;
inline constexpr int kAdAllocTag = 12345;

using AdHandle = unsigned char[8];
using AdDwgHandle = void*;
using AdEntityList = void*;
using AdBlob = void*;
using AdBlobAddr = long; // 0: none

// Header record: the values the translator reads or sets.
struct AdHeader {
    double extmin[3];
    double extmax[3];
    short insunits;
    short maxactvp; // the one further 16-bit field the writer sets
    char acadver[8];
};

// Entity header: common values of every entity.
struct AdEntHeader {
    short enttype;
    unsigned char entflag; // 2: extrusion and thickness present; 4: skip the entity
    unsigned char pad;
    short color; // 0..255, 256 by layer
    short paper;
    AdHandle layerobjhandle;
    AdHandle ltypeobjhandle;
    AdHandle enthandle;
    double thickness;
    double extrusion[3];
    double ltscale;
    AdBlobAddr xdblob; // the entity's extended data
};

// Entity data keyed by DXF group code: points 10..18, reals 40..51, integers 70..79 and 90,
// strings 1..3 and 7, handles of the block (INSERT, DIMENSION) and the dimension style.
struct AdEntity {
    double pt[9][3];  // group 10 + i (x), 20 + i (y), 30 + i (z)
    double real[12];  // group 40 + i
    long ival[10];    // group 70 + i
    long count90;     // group 90
    double elevation; // group 38
    char str1[1024];  // group 1
    char str2[256];   // group 2
    char str3[256];   // group 3
    char style[64];   // group 7
    AdHandle blockhandle;
    AdHandle dimstylehandle;
    AdBlobAddr blob; // vertices, spline data, MTEXT, ACIS lines
    long blobcount;  // items the blob holds (vertices, lines)
    long fitcount, knotcount, ctrlcount;
};

struct AdLtElement {
    double length, scale;
    short shape, flags;
};

// Table record, the fields of every kind side by side.
struct AdTable {
    char name[256];
    char description[256];
    AdHandle objhandle;
    short purgedflag; // the record is deleted
    short flag;       // layer 1 frozen, 4 locked; block header: 1 the reader skips it
    short color;      // layer: negative when off
    AdHandle ltypehandle;
    // Line type.
    unsigned char alignment;
    short numentries;
    double patternlength;
    AdLtElement element[12];
    // Block header.
    AdEntityList entitylist;
    double base[3];
    // Dimension style (the variables by their DXF names).
    short dimtzin, dimdec, dimtdec, dimse1, dimse2, dimtol, dimtad, dimtix;
    double dimexo, dimasz, dimexe, dimtp, dimtm, dimtfac, dimtxt, dimscale, dimgap, dimlfac;
    char dimpost[32];
};

struct AdXData {
    short code;
    short ival;
    double real;
    char str[2040];
};

static_assert(sizeof(AdHeader) <= kAdHeaderSize);
static_assert(sizeof(AdEntHeader) <= kAdEntHeaderSize);
static_assert(sizeof(AdEntity) <= kAdEntitySize);
static_assert(sizeof(AdTable) <= kAdTableSize);
static_assert(sizeof(AdXData) <= kAdXDataSize);

// Entity type codes.
enum : short {
    AD_ENT_LINE = 1,
    AD_ENT_POINT = 2,
    AD_ENT_CIRCLE = 3,
    AD_ENT_SHAPE = 4,
    AD_ENT_ELLIPSE = 5,
    AD_ENT_SPLINE = 6,
    AD_ENT_TEXT = 7,
    AD_ENT_ARC = 8,
    AD_ENT_TRACE = 9,
    AD_ENT_REGION = 10,
    AD_ENT_SOLID = 11,
    AD_ENT_BLOCK = 12,
    AD_ENT_ENDBLK = 13,
    AD_ENT_INSERT = 14,
    AD_ENT_ATTDEF = 15,
    AD_ENT_ATTRIB = 16,
    AD_ENT_SEQEND = 17,
    AD_ENT_POLYLINE = 19,
    AD_ENT_VERTEX = 20,
    AD_ENT_LINE3D = 21,
    AD_ENT_FACE3D = 22,
    AD_ENT_DIMENSION = 23,
    AD_ENT_VIEWPORT = 24,
    AD_ENT_3DSOLID = 25,
    AD_ENT_RAY = 26,
    AD_ENT_XLINE = 27,
    AD_ENT_MTEXT = 28,
    AD_ENT_LEADER = 29,
    AD_ENT_TOLERANCE = 30,
    AD_ENT_MLINE = 31,
    AD_ENT_BODY = 35,
    AD_ENT_LWPLINE = 40,
    AD_ENT_HATCH = 41,
    AD_ENT_IMAGE = 42,
    AD_ENT_OLE2FRAME = 43,
    AD_ENT_CUSTOM = 498,
};

// Checked allocation of a zero-filled record, and its release.
void* AD_Alloc(size_t size, int tag);
void AD_Free(void* p);

// ---- start, stop, errors ----
short adInitAd2(const char* initFile, short* error);
void adCloseAd2();
const char* adAdVersion();
void adSetAd2CriticalErrorFn(short (*fn)(short kind));
void adSetAd2DxfscanometerFn(void (*fn)(short percent));
void adSetAd2LoadometerFn(void (*fn)(short percent));
void adConvertPlinesOnLoad(short on);
void adSetupDwgRead();
void adSetupDxfRead();
short adError();
const char* adErrorStr(short number);

// ---- reading ----
AdDwgHandle adLoadFile(const char* path, short, short);
short adCloseFile(AdDwgHandle handle);
short adReadHeaderBlock(AdDwgHandle handle, AdHeader* header);
#define AD_TABLE_FAMILY(Kind, Plural)                                                              \
    void adStart##Kind##Get(AdDwgHandle handle);                                                   \
    long adNum##Plural(AdDwgHandle handle);                                                        \
    short adGet##Kind(AdDwgHandle handle, AdTable* record);
AD_TABLE_FAMILY(Class, Classes)
AD_TABLE_FAMILY(Layer, Layers)
AD_TABLE_FAMILY(Linetype, Linetypes)
AD_TABLE_FAMILY(Shapefile, Shapefiles)
AD_TABLE_FAMILY(Dimstyle, Dimstyles)
AD_TABLE_FAMILY(Vport, Vports)
AD_TABLE_FAMILY(View, Views)
AD_TABLE_FAMILY(Ucs, Ucs)
AD_TABLE_FAMILY(Regapp, Regapps)
AD_TABLE_FAMILY(Blockheader, Blockheaders)
#undef AD_TABLE_FAMILY
short adSeekLayer(AdDwgHandle handle, const unsigned char* objhandle, AdTable* record);
short adSeekLinetype(AdDwgHandle handle, const unsigned char* objhandle, AdTable* record);
short adSeekBlockheader(AdDwgHandle handle, const unsigned char* objhandle, AdTable* record);
short adSeekDimstyle(AdDwgHandle handle, const unsigned char* objhandle, AdTable* record);
void adGetBlockHandle(AdDwgHandle handle, unsigned char* out, short which);
long adNumEntities(AdDwgHandle handle, const unsigned char* blockHandle);
AdEntityList adEntityList(AdDwgHandle handle, const unsigned char* blockHandle);
void adStartEntityGet(AdEntityList list);
short adGetEntity(AdEntityList list, AdEntHeader* header, AdEntity* entity);
short adLwplineEnttype(AdDwgHandle handle);
short adImageEnttype(AdDwgHandle handle);
short adHatchEnttype(AdDwgHandle handle);
short adOle2frameEnttype(AdDwgHandle handle);
// Blobs.
long adBlobSizeFromVmaddr(AdBlobAddr address);
AdBlob adStartBlobRead(AdBlobAddr address);
short adReadBlobByte(AdBlob blob, unsigned char* out);
short adReadBlobShort(AdBlob blob, short* out);
short adReadBlobDouble(AdBlob blob, double* out);
short adReadBlob2Double(AdBlob blob, double* out);
short adReadBlob3Double(AdBlob blob, double* out);
short adReadAcisString(AdBlob blob, char* buffer);
short adReadExtendeddata(AdBlob blob, AdXData* item);
long adBlobSize(AdBlob blob);
void adEndBlobRead(AdBlob blob);

// ---- writing ----
// Version codes 4 R12, 5 R13, 6 R14, 7 2000.
AdDwgHandle adNewFile(void*, void*, void*, short version);
short adSaveFile(AdDwgHandle handle, const char* path, short dxf, short version, short, short,
                 short, short);
AdHeader* adHeaderPointer(AdDwgHandle handle);
void adSetDefaultLayer(AdDwgHandle handle, AdTable* record);
void adSetDefaultLinetype(AdDwgHandle handle, AdTable* record);
void adSetDefaultBlockheader(AdDwgHandle handle, AdTable* record);
void adSetDefaultDimstyle(AdDwgHandle handle, AdTable* record);
void adSetEntityDefaults(AdDwgHandle handle, AdEntHeader* header, AdEntity* entity);
void adGenerateObjhandle(AdDwgHandle handle, unsigned char* field);
short adAddLayer(AdDwgHandle handle, AdTable* record);
short adAddLinetype(AdDwgHandle handle, AdTable* record);
short adAddBlockheader(AdDwgHandle handle, AdTable* record);
short adAddDimstyle(AdDwgHandle handle, AdTable* record);
short adFindBlockheaderByName(AdDwgHandle handle, const char* name, unsigned char* out);
short adAddEntityToList(AdDwgHandle handle, AdEntityList list, AdEntHeader* header,
                        AdEntity* entity);
AdBlobAddr adCreateBlobEx(long size);
AdBlob adStartBlobWrite(AdBlobAddr address);
short adWriteBlobDouble(AdBlob blob, double value);
short adWriteBlob3Double(AdBlob blob, const double* values);
short adWriteAcisString(AdBlob blob, const char* line);
void adEndBlobWrite(AdBlob blob);

// ---- callbacks the system supplies ----
FILE* odior_fopen(const char* path);
FILE* odiow_fopen(const char* path, const char* mode);
int odior_fclose(FILE* f);
int odiow_fclose(FILE* f);
size_t odior_fread(void* buf, size_t size, size_t n, FILE* f);
size_t odiow_fread(void* buf, size_t size, size_t n, FILE* f);
size_t odiow_fwrite(const void* buf, size_t size, size_t n, FILE* f);
int odiow_fputs(const char* s, FILE* f);
int odior_fseek(FILE* f, long offset, int whence);
int odiow_fseek(FILE* f, long offset, int whence);
long odior_ftell(FILE* f);
long odiow_ftell(FILE* f);
short odior_feof(FILE* f);
int odior_fgetc(FILE* f);
long odior_flength(FILE* f);
int odior_access(const char* path, int mode);
char* odior_fgetdxfline(char* buffer, int length, FILE* f);
void* odmem_malloc(size_t size);
void odmem_free(void* p);
short odvm_init();
short odvm_term();
void* odvm_malloc(size_t size);
short odvm_free(void* p);
short odvm_readbytes(void* a, const void* b, long count);
short odvm_writebytes(void* a, const void* b, long count);
double od_atof(const char* text);

// Handles as the binding makes them: a table kind and an index, big-endian.
void AD_MakeHandle(unsigned char* out, int kind, long index);
bool AD_SameHandle(const unsigned char* a, const unsigned char* b);
