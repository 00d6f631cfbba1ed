#pragma once
// The Illustrator filter (file type 32, "*.AI" and "Adobe Illustrator 8"): the import page's
// three options and the import through AI_Read; the export is the generic one (AI_Write).

#include "interaction/exchange/airead.h"
#include "interaction/exchange/filefilter.h"

class kvoCheckBtnControl;

class kvoAIFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kGroupCurveSegs = 3201, kCreatePolyFromFills = 3202,
                              kKeepBezier = 3203;

    kvoAIFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    AI_ReadOptions Options() const {
        return AI_ReadOptions{_groupCurveSegs, _createPoly, _keepBezier};
    }

    short _groupCurveSegs = 1;
    short _createPoly = 1;
    short _keepBezier = 1;

private:
    kvoCheckBtnControl* m_boxes[3] = {};
    kvoCtlPage* _pPage;
};
