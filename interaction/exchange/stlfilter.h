#pragma once
// The STL filter ("*.STL", "3dMAX"): triangle soups read in both forms (told apart by sniffing)
// into meshes, and written as ASCII or binary from the displayable solids, modeler surfaces and
// meshes after the faceting tolerances are set.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "interaction/exchange/filefilter.h"

#include <string>
#include <vector>

class kvoGroupControl;
class kvoRadioBtnControl;
class kvoDropDownControl;
class FILE_ReplacingFile;

class kvoSTLFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kAscii = 500, kBinary = 501, kUnits = 502;

    kvoSTLFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // 1 ASCII, 0 binary; _isAscii follows it.
    short ExportFormat = 1;
    // The import unit: 0 inch, 1 foot, 2 millimetre, 3 centimetre, 4 metre.
    unsigned short Units = 0;

    void SetExportFormat(short ascii) {
        ExportFormat = ascii ? 1 : 0;
        _isAscii = ExportFormat;
    }

private:
    kvoGroupControl* m_exportGroup = nullptr;
    kvoRadioBtnControl* m_ascii = nullptr;
    kvoRadioBtnControl* m_binary = nullptr;
    kvoGroupControl* m_importGroup = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};

// The unit code binary coordinates are read in (1 inch, 2 and 3 foot, 4 mm, 5 cm, 6 m).
extern short stl_ScaleUnits;
// The single-precision factor of a unit code into inches; 1 for an unknown code.
float STL_UnitFactor(short scaleUnits);

// What a read found: one triangle list per mesh, or the message that refused the file.
struct STL_ReadResult {
    bool ok = false;
    bool binary = false;
    std::string message;                   // why the file was refused; empty when ok
    bool countDiffers = false;             // the stored count disagrees with the size
    long skipped = 0;                      // binary triangles with a non-finite coordinate
    std::vector<std::vector<Pt3D>> meshes; // three corners per triangle
};

// Parses the bytes of a file (the name only goes into messages); scaleUnits applies to binary.
STL_ReadResult STL_Parse(const std::string& bytes, const char* fileName, short scaleUnits);
// Reads the file into meshes appended to the current entity list, the unit from the filter's
// units (when it is the STL filter). 1 read; 0 refused after a message, nothing inserted.
short STL_Read(FileNameSpec spec, kvoFileFilterC* filter);

// Write the exported entities (mode 3: the selected ones) through a replacing file: 1 written;
// 0 when cancelled, nothing to export or the write failed (after a message), the old file kept.
short STL_WriteAscii(FileNameSpec spec, short mode);
short STL_WriteBinary(FileNameSpec spec, short mode);

// 1 when the entity is exported: selected or mode not 3, displayable, and a mesh, solid or
// modeler surface.
short STL_ThisObject(EntData* e, short mode);
// Asks the faceting tolerances with only the exported entities shown, then refacets every
// exported solid and modeler surface; the dialog's answer (0 cancelled).
short STL_PrepBodies(EntData* sample, short mode);
// restore 0: hides what is not exported, remembering every entity's visibility; else restores.
void STL_SetDrawFacetsMode(short restore, short mode);

// One triangle as written: the normal and the three corners in the display unit; false when
// the triangle is degenerate and skipped.
bool stl_FacetRecord(const Pt3D corners[3], const DPt3D normals[3], float record[12]);
// Writes one triangle record (ASCII lines or the 50 bytes); false when skipped or not written.
bool stl_WriteFacet(FILE_ReplacingFile& out, const Pt3D corners[3], const DPt3D normals[3],
                    bool ascii);
