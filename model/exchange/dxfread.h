#pragma once
// The DWG and DXF import: the driver (DxfReader), the table walk (DbDumper) and the entity
// converters over the exchange kit's database (dwgkit/). The entities are built with the
// translators' flat entity interface, scaled to inches and inserted into the current drawing;
// notes for the user go to "Import.txt" in the private temporary folder.

#include "model/entities/pen.h"
#include "model/exchange/dwgkit/dwgkit.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DimenClass;
class DxfProgress;
class EntData;
class HatchClass;
class FileNameSpec;
class SymbolClass;
class TextClass;
class kvoList;

// The inches per file unit of an INSUNITS code, and the note the import log gets (empty: none).
double DXF_InsUnitsFactor(int insunits, std::string* note);
// The factor of the importer's unit argument (-1: the file's INSUNITS decides).
double DXF_UnitArgumentFactor(short units, int insunits, std::string* note);

// Kit line weight (hundredths of a millimetre; -1 ByLayer, -2 ByBlock, -3 default) as a pen
// width: 0 for ByLayer and ByBlock, -0.01 for the default, else minus the width in inches.
double ConvertLineWeight(int weight);
// Rewrites a text string in place into plain program text; 4 when it asked for underlining.
unsigned char _dxfread_ParseText(char* text);

struct GDTDimData;
// The feature control frame a TOLERANCE's text describes: rows split at "^J" (two are kept),
// compartments at "%%v" (the characteristic, the tolerance, a second tolerance, three datums),
// symbols in the "gdt" font ("{\Fgdt;j}"). False when its first row names no characteristic;
// leftOut then or else tells what the frame cannot hold (empty: nothing).
bool DXF_ToleranceFrame(const std::string& content, GDTDimData& frame, std::string* leftOut);

class Matrix4;
// The matrix that takes an entity's object coordinates to world ones for its extrusion
// direction (the arbitrary axis rule); false for +z, where they are the same, or a zero vector.
bool DXF_OcsToWcs(const OdGePoint3d& extrusion, Matrix4& m);

// What one import found and made, for the tests and the summary.
struct DxfImportStats {
    std::vector<EntData*> entities;        // every entity made, definitions first
    std::map<std::string, long> converted; // per kit kind
    std::map<std::string, long> skipped;   // kinds without a converter
    std::set<const EntData*> grouped;      // pieces their group moves and scales with itself
};

// Converts the kit's entities into program entities.
class DbDumper {
public:
    DbDumper(const OdDbDatabase& db);
    // Line types, layers (with the create-layers flag), blocks, then every layout's entities.
    std::vector<EntData*>& dump(int level, bool isDwg);

    bool m_createLayers = true;
    bool m_displayAll = true;
    DxfImportStats m_stats;

    void dumpLinetypes();
    void dumpLayers();
    void dumpBlocks();
    // Links each linear dimension to the line whose ends it measures.
    void relinkDimensions();
    // One entity; null when it has no converter or the converter failed ("Bad entity: ").
    EntData* dumpEntity(const OdDbEntity& e, int level);
    // The common data of a kit entity: colour, line weight, line type and its scale.
    void dumpEntityData(const OdDbEntity& e, EntData* target);
    // The pen of a layer record: its width, line style and colour; false for a zero weight.
    bool GetOdLayerLineFont(const OdDbLayerRecord* layer, pwLineFont& pen);
    double _GetKvoLineWeight(const OdDbEntity& e);
    // The pen width of a lightweight polyline's segments: 1 when it has widths, else its line
    // weight, a zero weight decided again by the drawing layer of its name.
    double LwPolylineWidth(const OdDbEntity& e);
    // A 3DSOLID, REGION or BODY from its SAT data through the modeler's restore: a closed
    // body a solid, an open one a modeler surface, edges alone a modeler curve (more bodies
    // follow as further entities). Damaged data throws; null when there is none.
    EntData* _ReadSatEntity(const OdDbEntity& e);
    // A DIMENSION as a dimension entity of the same kind; null when it keeps its picture.
    EntData* Dimension(const OdDbEntity& e);
    // An ARC_DIMENSION as a length dimension of the arc it measures, frozen; null when it keeps
    // its picture.
    EntData* ArcDimension(const OdDbEntity& e);
    // A LEADER as its path (a polyline, or a spline through its vertices) with the arrowhead
    // at its first vertex; null with fewer than two vertices.
    EntData* Leader(const OdDbEntity& e);
    // A MESH as a polygon mesh of its faces at its base level; null without a face.
    EntData* SubdMesh(const OdDbEntity& e);
    // An MLINE as a group of one polyline per element of its style.
    EntData* MLine(const OdDbEntity& e);
    // A TOLERANCE as a tolerance callout without a leader, its first row's middle on the left
    // at the insertion point; null when its text makes no frame.
    EntData* Tolerance(const OdDbEntity& e);
    // A block reference in a tilted plane: its turn about z and into the plane as one turn
    // about an axis (the instance's plane normal).
    // A hatch in a tilted plane: its pattern turned to the object axes.
    static void TiltHatch(HatchClass* hatch, const Matrix4& ocs);
    static void TiltInstance(SymbolClass* instance, const OdGePoint3d& extrusion, double degrees);
    // A rotated (kind 0) or aligned (1) DIMENSION as a linear dimension of ours; null for an
    // angle we do not measure alike.
    DimenClass* Linear(const OdDbEntity& e, long kind);
    // Moves an entity made in its object coordinates to its place in the world.
    void PlaceInOcs(const OdDbEntity& e, EntData* made);

    // A converter that throws, for the tests of the failure path.
    static std::function<void(const OdDbEntity&)>& ConverterProbe();

private:
    EntData* Convert(const OdDbEntity& e, int level);
    EntData* Hatch(const OdDbEntity& e);
    EntData* Text(const OdDbEntity& e, const std::string& raw, double height, double angleDeg,
                  bool mtext);
    // A paragraph text's point from its top down to its first baseline, by the file's height
    // (the text's own when that is none).
    static void LowerToBaseline(TextClass* text, double height);
    const OdDbDatabase& m_db;
    std::vector<EntData*> m_result;
    // Bar 2 at done / total (total at least 1), when there is a window.
    void Step(size_t done, size_t total);
    DxfProgress* m_progress = nullptr;
    SymbolClass* m_currentBlock = nullptr;
    kvoList* m_definitions = nullptr;
    std::map<std::string, SymbolClass*> m_blockByName;
    std::vector<EntData*> m_pendingExtra;
    // The width the segments of the entity being converted take after its common data.
    std::optional<double> m_segmentWidth;
};

class DxfReader {
public:
    // Reads the file, converts and inserts it; false when the file was not read (after an
    // alert with the kit's description) or nothing could be made of it.
    bool StartImport(const FileNameSpec* file, short units, bool createLayers, bool keepEmptyLayers,
                     bool displayAllLayers, bool isDwg);
    // The same over a database already read; the driver's steps 7 to 11.
    bool ImportDatabase(const OdDbDatabase& db, short units, bool createLayers,
                        bool keepEmptyLayers, bool displayAllLayers, bool isDwg);
    static short ScaleEntity(EntData* entity, double factor);
    static void DeleteEmptyLayers(bool collect, std::vector<unsigned short>& keep);

    DxfImportStats m_stats;
    std::string m_error; // the kit's description of a refused file
    // Shows the import log when it holds notes; installed by the filter's page.
    static std::function<void(const std::string& path)>& LogOffer();
};
