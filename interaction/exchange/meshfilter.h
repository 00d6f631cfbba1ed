#pragma once
// The quadrilateral panel export ("*.QM"): the structured meshes of the drawing as panel grids
// (QuadFormat 1) or as CMARC patches (2), optionally framed by a minimal CMARC run header and
// footer.

#include "interaction/exchange/filefilter.h"

class kvoGroupControl;
class kvoRadioBtnControl;
class kvoCheckBtnControl;
class MeshClass;

class kvoMeshFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kGrid = 1700, kPatches = 1701, kThird = 1702, kFrame = 1703;

    kvoMeshFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page);

    short Import(FileNameSpec*) override { return 0; }
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    short QuadFormat = 0;
    short CMARCHdrFtr = 0;

private:
    kvoGroupControl* m_group = nullptr;
    kvoRadioBtnControl* m_radio[3] = {nullptr, nullptr, nullptr};
    kvoCheckBtnControl* m_frame = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};

// Sections and points per section of a mesh as the export writes it; false when it is not
// written (a mesh of another kind, S or P below 1, or S x P above its vertex count).
bool QM_MeshSections(MeshClass* mesh, long* sections, long* points);
// Writes the meshes (mode 3: the selected ones) to the path; 1 written, 0 not (old file kept).
short QM_Write(const char* path, short mode, short quadFormat, short framed);
