#pragma once
// The Shockwave 3D export ("*.W3D"): the faceted solids, meshes, modeler surfaces and lights go
// into a tagged intermediate file (the output path + "tmp") named by the parameter file
// "shocktemp" in the temporary folder, and an outside converter turns it into the .w3d file.

#include "interaction/exchange/filefilter.h"

#include <cstdio>

class kvoCheckBtnControl;
class kvoTextControl;
class kvoSliderControl;
class EntData;

class kvoW3DFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kLabel = 4700, kQuality = 4701, kQualityText = 4702, kLog = 4703;

    kvoW3DFilterC(kvoIOFilesDlgC* dialog, int spare, kvoCtlPage* page);

    short Import(FileNameSpec*) override { return 0; }
    // 1 when the converter made the file; 0 when the intermediate could not be written (it is
    // removed) or no converter ran (it is kept, and named in a message).
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    short CreateLogFile = 0;
    float GeomQuality = 1.0f;

private:
    kvoCheckBtnControl* m_log = nullptr;
    kvoTextControl* m_label = nullptr;
    kvoSliderControl* m_slider = nullptr;
    kvoTextControl* m_qualityText = nullptr;
    kvoCtlPage* _pPage;
    int _spare;
};

// Writes the intermediate file of the drawing (mode 3: the selection) with the quality and the
// log flag; true when every write succeeded.
bool W3D_WriteIntermediate(std::FILE* file, short mode, float quality, short log);
short _IsExportMesh(EntData* e);
short _IsExportLight(EntData* e);
