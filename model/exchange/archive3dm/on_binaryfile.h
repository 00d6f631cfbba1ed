#pragma once
// The 3DM archive read table by table: the start section, properties, settings, then the
// bitmap, material, layer, group, light and object tables, user tables and the end mark.
// Entry reads answer 1 for an entry, 0 at the end of the table and below 0 for a damaged one;
// an object read also answers 2 (filtered out) and 3 (newer than this reader).

#include "model/exchange/archive3dm/on_archive.h"
#include "model/exchange/archive3dm/on_objects.h"

#include <cstdio>
#include <memory>

namespace ON {
// fopen, for the names the import builds.
FILE* OpenFile(const char* path, const char* mode);
void CloseFile(FILE* file);
enum class archive_mode { read3dm = 5 };
} // namespace ON

class ON_3dmProperties {
public:
    void Default() { *this = ON_3dmProperties(); }
    void Dump(ON_TextLog& log) const;
    int m_opennurbs_version = 0;
    int m_record_count = 0;
};

// The model's unit systems, as the archive numbers them.
enum ON_UnitSystem : int {
    ON_no_unit_system = 0,
    ON_microns = 1,
    ON_millimeters = 2,
    ON_centimeters = 3,
    ON_meters = 4,
    ON_kilometers = 5,
    ON_microinches = 6,
    ON_mils = 7,
    ON_inches = 8,
    ON_feet = 9,
    ON_miles = 10,
    ON_custom_unit_system = 11,
    ON_angstroms = 12,
    ON_nanometers = 13,
    ON_decimeters = 14,
    ON_dekameters = 15,
    ON_hectometers = 16,
    ON_megameters = 17,
    ON_gigameters = 18,
    ON_yards = 19,
    ON_printer_point = 20,
    ON_printer_pica = 21,
    ON_nautical_mile = 22,
    ON_astronomical = 23,
    ON_lightyears = 24,
    ON_parsecs = 25,
};

class ON_3dmSettings {
public:
    void Default() { *this = ON_3dmSettings(); }
    void Dump(ON_TextLog& log) const;
    int m_unit_system = ON_millimeters;
    double m_absolute_tolerance = 0.001;
};

class ON_BinaryFile : public ON_BinaryArchive {
public:
    // The whole file is read into memory (files above kON_MaxArchiveBytes are refused, and
    // every read then fails).
    ON_BinaryFile(ON::archive_mode mode, FILE* file);

    bool Read3dmStartSection(int* version, ON_String& comments);
    bool Read3dmProperties(ON_3dmProperties& properties);
    bool Read3dmSettings(ON_3dmSettings& settings);

    bool BeginRead3dmBitmapTable() { return BeginTable(TCODE_BITMAP_TABLE); }
    int Read3dmBitmap(std::unique_ptr<ON_Object>* bitmap) {
        return ReadEntry(TCODE_BITMAP_RECORD, bitmap);
    }
    bool EndRead3dmBitmapTable() { return EndTable(); }
    bool BeginRead3dmMaterialTable() { return BeginTable(TCODE_MATERIAL_TABLE); }
    int Read3dmMaterial(std::unique_ptr<ON_Object>* material) {
        return ReadEntry(TCODE_MATERIAL_RECORD, material);
    }
    bool EndRead3dmMaterialTable() { return EndTable(); }
    bool BeginRead3dmLayerTable() { return BeginTable(TCODE_LAYER_TABLE); }
    int Read3dmLayer(std::unique_ptr<ON_Layer>* layer);
    bool EndRead3dmLayerTable() { return EndTable(); }
    bool BeginRead3dmGroupTable() { return BeginTable(TCODE_GROUP_TABLE); }
    int Read3dmGroup(std::unique_ptr<ON_Object>* group) {
        return ReadEntry(TCODE_GROUP_RECORD, group);
    }
    bool EndRead3dmGroupTable() { return EndTable(); }
    bool BeginRead3dmDimStyleTable();
    int Read3dmDimStyle(std::unique_ptr<ON_Object>* style) {
        return ReadEntry(TCODE_DIMSTYLE_RECORD, style);
    }
    bool EndRead3dmDimStyleTable() { return EndTable(); }
    // After a damaged style: back to the table's start and over it whole, as the styles are
    // optional and the objects after them are not. False when even that fails (a cut file).
    bool PassOverDimStyleTable();
    bool BeginRead3dmLightTable() { return BeginTable(TCODE_LIGHT_TABLE); }
    int Read3dmLight(std::unique_ptr<ON_Object>* light, ON_3dmObjectAttributes* attributes);
    bool EndRead3dmLightTable() { return EndTable(); }
    bool BeginRead3dmObjectTable() { return BeginTable(TCODE_OBJECT_TABLE); }
    // filter: object types to read (0 reads all); unknown classes come back as ON_Object.
    int Read3dmObject(std::unique_ptr<ON_Object>* object, ON_3dmObjectAttributes* attributes,
                      unsigned filter);
    bool EndRead3dmObjectTable() { return EndTable(); }
    // A user table: its plug-in id; false when the next chunk is no user table.
    bool BeginRead3dmUserTable(ON_UUID& pluginId);
    bool Read3dmAnonymousUserTable(std::vector<unsigned char>& goo);
    bool EndRead3dmUserTable() { return EndTable(); }
    bool Read3dmEndMark(size_t* fileLength);

private:
    bool BeginTable(uint32_t tcode);
    bool EndTable();
    int ReadEntry(uint32_t recordCode, std::unique_ptr<ON_Object>* object);
    size_t m_tableDepth = 0;
    Mark m_dimStyleTable;
};
