#pragma once
// The DXF export: the driver (DxfWriter) and the filler (DbFiller) that turns the current
// drawing's entities into the exchange kit's write database (dwgkit/dwgwrite.h). Coordinates are
// scaled from inches to the chosen unit as they are written, so the drawing itself is never
// changed; the file is written beside its target and renamed over it only when whole.

#include "foundation/geometry/pt3d.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/exchange/dxfprogress.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EntData;
class CircleClass;
class DimenClass;
class SymbolClass;

// What one export wrote, for the tests.
struct DxfExportStats {
    std::map<std::string, long> written; // per DXF kind, model space and blocks
    std::map<int, long> skipped;         // per entity type without a writer
};

class DbFiller {
public:
    // scale: file units per inch.
    DbFiller(OdWrDatabase& db, int version, double scale, bool selectionOnly);

    // Line types, layers, styles, blocks, the layout, then every entity, shown in the progress
    // window when there is one.
    void fillDatabase(DxfProgress* progress = nullptr);

    void addLinetypes();
    void addLayers();
    void addLayer(unsigned short id);
    void addStyle();
    void addBlocks();
    void addLayout();
    // Writes the entity (and what it expands to) into out.
    void AddEntity(EntData* e, std::vector<OdWrEntity>& out);

    // Whether a top-level entity of the drawing goes into the file.
    bool _CanBeAdded(EntData* e) const;
    // The file's layer name of a drawing layer ("0" for none).
    std::string _GetLayerId(EntData* e) const;
    void _SetEntityProperties(EntData* e, OdWrEntity& out) const;

    // Drawing layer id to file layer name; line-font number to file line-type name.
    std::map<unsigned short, std::string> layersMap;
    std::map<short, std::string> lineTypeMap;
    DxfExportStats m_stats;

    // The layer name DXF allows: the characters <>/\":;?*|=` and controls become "_", "0"
    // becomes "0_", an empty name "_".
    static std::string SanitizeName(const std::string& name);
    // A layer's name in the file, from its full name (sub-layers after their parents, "/"
    // between): every character but the letters, digits, "$", "-" and "_" becomes "_", "0"
    // becomes "0_", an empty name "_".
    static std::string LayerName(const std::string& fullName);
    // The colour index of a drawing layer colour index.
    static int LayerColorIndex(unsigned char index);
    // A program string (Mac Roman) as a DXF text value: °, ± and ⌀ as %%D, %%P, %%C, the rest
    // in the file's code page (UTF-8 from 2007) with \U+XXXX where it lacks a character.
    static std::string TextValue(const std::string& text, int version, bool underline);

    void addLine(EntData* e, std::vector<OdWrEntity>& out);
    void addPoint(EntData* e, std::vector<OdWrEntity>& out);
    void _Add3dPolyLine(EntData* e, const std::vector<Pt3D>& pts, bool closed,
                        std::vector<OdWrEntity>& out);
    void addCircle(CircleClass* c, std::vector<OdWrEntity>& out);
    void addText(EntData* e, std::vector<OdWrEntity>& out);
    void addMesh(EntData* e, std::vector<OdWrEntity>& out);
    void addPolygon(EntData* e, std::vector<OdWrEntity>& out);
    void addConic(EntData* e, std::vector<OdWrEntity>& out);
    void addSpline(EntData* e, std::vector<OdWrEntity>& out);
    // The spline as SPLINE (2000 on) from the modeler's B-spline; false when it has none.
    bool addSpline13(EntData* e, std::vector<OdWrEntity>& out);
    void addEllipse(EntData* e, std::vector<OdWrEntity>& out);
    void addDimension(DimenClass* d, std::vector<OdWrEntity>& out);
    // The DIMENSION type (group 70 without the block bit) of a dimension subtype: 0 rotated,
    // 1 aligned, 3 diameter, 4 radius, 5 angular (3 points), 6 ordinate (| 64 for an x one).
    static int DimensionRow(unsigned char subtype);
    // A dimension's text (Mac Roman) with the file's value mark: "#" alone becomes empty, the
    // first "#" "<>"; the diameter marks and a radius's R before it go (peers draw their own).
    static std::string DimensionText(const std::string& text, unsigned char subtype);
    void addAuxview(EntData* e, std::vector<OdWrEntity>& out);
    void addHatch(EntData* e, std::vector<OdWrEntity>& out);
    void addGroup(EntData* e, std::vector<OdWrEntity>& out);
    void addInsert(SymbolClass* s, std::vector<OdWrEntity>& out);
    void addAcisData(EntData* e, std::vector<OdWrEntity>& out);

private:
    OdGePoint3d W(const Pt3D& p); // scaled, and counted into the extents
    void Written(const std::string& kind) { ++m_stats.written[kind]; }

    // Bar 2 at done / total (total at least 1).
    void Step(long done, long total);

    OdWrDatabase& m_db;
    DxfProgress* m_progress = nullptr;
    int m_version;
    double m_scale;
    bool m_selection;
    std::map<const EntData*, std::string> m_blockNames; // symbol definitions
    bool m_anyExtents = false;
};

// The version an export writes, in the order of the export page's version drop-down.
using kvoAutoCadVer = OdDbDxfVersion;

class DxfWriter {
public:
    // Writes the current drawing (or its selection) at the path as the version in the unit (0
    // inches, 1 feet, 2 mm, 3 cm, 4 m). False after an alert when it could not; the file at the
    // path is then as it was.
    bool StartExport(const std::string& path, kvoAutoCadVer version, int units, bool selectionOnly);

    // File units per inch, and $INSUNITS, of a unit index.
    static double UnitScale(int units);
    static int InsUnits(int units);

    DxfExportStats m_stats;
    std::string m_error;
};

// Whether an export takes the entity (mode 3 the selection, else the whole drawing): a symbol
// definition whenever it is live, others live and not members of something else, in mode 3
// also shown and selected. A taken solid, modeler surface or modeler curve sets bit 0 of flag.
short dxfwrite_WriteThisEntity(EntData* entity, short mode, short& flag);
// 1 when the export of the current list (mode as above) would take modeler data.
short DXF_ExportingAcisData(short mode);
