#pragma once
// Attribute records (type 40): the named fields an entity carries as its row in a bill of
// materials, made from ".bom" templates. Subtype 0 is a row or a template, subtype 2 the table
// entity that rebuilds the drawn table when the entities it describes change. Records are never
// drawn nor picked (blank byte 1); an entity holds its rows as children over link kind 117.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/entdata.h"

#include <string>
#include <vector>

enum AttributeKind : short {
    kAttNone = 0,
    kAttPerimeter = 1,
    kAttArea = 2,
    kAttCgX = 3,
    kAttVolume = 4,
    kAttFloat = 5,
    kAttInteger = 6,
    kAttString = 7,
    kAttWeight = 8,
    kAttDensity = 9,
    kAttSum = 10,
    kAttQty = 11,
    kAttIndex = 12,
    kAttLayer = 13,
    kAttCgY = 14,
    kAttCgZ = 15,
    kAttName = 16,
    kAttMaterial = 17,
};

enum AttributeSubType : unsigned char {
    kAttRow = 0,
    kAttTable = 2,
};

class AttributeClass : public EntData {
public:
    static constexpr int kEntries = 20;
    static constexpr int kTextSize = 256;
    static constexpr int kNameSize = 60;
    static constexpr int kTableSettings = 8;

    AttributeClass();
    ~AttributeClass() override = default;
    AttributeClass(AttributeClass const&) = delete;
    AttributeClass& operator=(AttributeClass const&) = delete;

    short WriteOther(long file, char mode, short level) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(Matrix4 const& m) override;
    using EntData::Copy;
    short EntSelect(SelectStruct const&, double*, SelectInfoStruct*) override { return 0; }
    short Regen() override;
    void Draw(short) override {}
    char* GetSubName(char* dst, short len, short withId) override;

    // Appends a field while the count stays below the capacity; 0 when full.
    short Add(const char* label, short kind);
    // Takes over the source's name, capacity and fields.
    void Copy(AttributeClass const* source);
    // The same row: count, name, capacity, labels, kinds and texts (case ignored), and the
    // values of every field but the quantity, sum and index.
    short CompareSame(AttributeClass const* other) const;
    // Field i's value, in the display unit when convert is nonzero; 0 outside the fields.
    double GetIndexValue(long i, short convert) const;
    // The text of field i in table row `row`; 0 and no text for a field that shows none.
    short GetString(long row, long i, char* buffer, int size) const;

    const char* TemplateName() const { return m_name; }
    void SetTemplateName(const char* name);
    long Count() const { return m_count; }
    long Capacity() const { return m_capacity; }
    const char* Label(long i) const { return m_fields[size_t(i)].label.c_str(); }
    short Kind(long i) const { return m_fields[size_t(i)].kind; }
    double Value(long i) const { return m_fields[size_t(i)].value; }
    void SetValue(long i, double v) { m_fields[size_t(i)].value = v; }
    const char* Text(long i) const { return m_fields[size_t(i)].text.c_str(); }
    void SetText(long i, const char* t);
    // The duplicate mark of the row computations.
    bool Duplicate() const { return m_duplicate; }
    void SetDuplicate(bool d) { m_duplicate = d; }

    // A table's settings (the eight values after its fields).
    void AppendTableSettings(long rows, short corner, double height, double firstWidth,
                             short order);
    long TemplateCount() const;
    double Setting(int fromEnd) const;

private:
    struct Field {
        std::string label;
        short kind = kAttString;
        double value = 0;
        std::string text;
    };
    char m_name[kNameSize] = {};
    long m_capacity = 10;
    long m_count = 0;
    std::vector<Field> m_fields;
    bool m_duplicate = false;
};

// The kind of a template keyword (case ignored, no trimming); 0 for any other word.
short BOM_KindOfKeyword(const std::string& word);
// A template read from a ".bom" file's text: the first line the name, then lines of exactly two
// comma-separated words (label, keyword). Null when no line gave a field.
AttributeClass* BOM_ParseTemplate(const std::string& text);
// The templates of the "BOM/" folders (every copy the file manager knows); the list owns them.
void BOM_InitDefaultList(kvoList& templates);
void BOM_FreeList(kvoList& templates);

// The records of the entity (or of its history container) over kind 117.
std::vector<AttributeClass*> BOM_Records(EntData* e, bool withDeleted = false);
// A copy of the template linked to the entity as its row; null for no entity.
AttributeClass* BOM_AttachRow(AttributeClass const* templ, EntData* e);
// What the computed fields need of solids and surfaces (the modeler and the materials sit above
// this layer): the shell installs them. Each answers false when it cannot tell.
struct BomMeasureHooks {
    bool (*volume)(EntData* e, double* v) = nullptr;
    bool (*area)(EntData* e, double* a) = nullptr;
    bool (*density)(EntData* e, double* d) = nullptr;
    bool (*centre)(EntData* e, Pt3D* c) = nullptr;
    // The area and centroid of the planar surface made from a closed curve, a polygon or a
    // group's members.
    bool (*planar)(EntData* e, double* area, Pt3D* centroid) = nullptr;
    // The material name, at most 64 characters.
    bool (*material)(EntData* e, char* name) = nullptr;
};
void BOM_SetMeasureHooks(BomMeasureHooks const& hooks);

// Fills the computed fields of every record of the entity.
void BOM_UpdateEntityDrivenTypes(EntData* entity);
void BOM_CopyAttributes(EntData* from, EntData* to, short mode);
void AddUnique(EntData* e, kvoList& list);
void BOM_MakeEntityList(const char* templateName, kvoList& entities, short flag);
void BOM_MakeAttributeList(kvoList& entities, const char* templateName, kvoList& rows);
short FindSame(AttributeClass* row, kvoList& rows, AttributeClass** first);
void BOM_UpdateQtyField(kvoList& rows);
void BOM_UpdateSumField(kvoList& rows);
void BOM_UpdateIndexField(kvoList& rows);

// ---- tables and export (bomtable.cpp)

struct BomTableSettings {
    double height = 0.2;
    short order = 1; // 1 rows downwards from under the header, 0 upwards from the bottom
    short corner = 1;
};

// Column widths: the longest text of each column rounded up to the next multiple of 5
// characters, times 0.7 h.
std::vector<double> AutoCalculateColumnWidth(kvoList& rows, double h);
// The table's lower-left corner from the reference point and the corner mode.
Pt3D GetLowerLeftPos(short corner, Pt3D P, long rows, double R, double W);
// The grid, header and rows of a table of n data rows at P, on the current work plane.
void BOM_BuildTable(AttributeClass const* templ, kvoList& rows, Pt3D P,
                    BomTableSettings const& settings, std::vector<EntData*>& out);
// A table of the template at P: the generated entities (not yet inserted) and the table entity
// (inserted and linked); null when the template has no rows.
AttributeClass* BOM_CreateBOM(AttributeClass const* templ, Pt3D P, BomTableSettings const& settings,
                              std::vector<EntData*>& generated);
void BOM_RegenBOM(AttributeClass* table);
// The tab-separated text of the template's bill of materials; empty when no entity has a row.
std::string BOM_ExportText(AttributeClass const* templ);
// Writes it to path through a file that replaces the target only when whole: 1 written, 0 no
// rows, -1 the file could not be written.
short BOM_ExportBOM(AttributeClass const* templ, const std::string& path);
