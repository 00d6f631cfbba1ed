#pragma once
// The "Model To Sheet" dialog over the drawing wizard's settings: the layout (a file of the
// "Layouts/" folder), Zoom extents and the scale; the display modes and pen styles go with the
// settings, kept in the dialogs ini under "Model To Sheet".

#include "interaction/ui/dialogc.h"

#include <functional>
#include <memory>

class kvoFolder;
class kvoDropDownControl;
class kvoEditControl;
class kvoCheckBtnControl;

// The wizard's settings; the dialog writes them on OK.
struct WizClass {
    WizClass();
    char companyName[255] = {};
    char drawingTitle[255] = "No Name";
    char layoutName[256] = {};
    double scaleFactor = 1.0;
    unsigned short parentLayer = 0, titleBlockLayer = 0, drawingLayer = 0, dimensionsLayer = 0;
    int viewMethod = 20;
    int viewShadedMode = 0;
    int viewWireframeMode = 20;
    short useWizardPens = 1;
    short useLayoutSettings = 0;
    short fitToFrames = 0;
    int viewPenStyles[5] = {0, 0, 0, 0, 0};
};

class kvoDrawWizDlgC : public kvoDialog {
public:
    enum : unsigned {
        kDialog = 200,
        kLayouts = 202,
        kScale = 206,
        kZoomExtents = 218,
    };
    kvoDrawWizDlgC(WizClass& settings, unsigned a, unsigned b);
    ~kvoDrawWizDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    void SaveSettings() const;
    void RestoreSettings();

    kvoDropDownControl* Layouts() const { return m_layoutList; }
    kvoEditControl* ScaleField() const { return m_scaleField; }
    kvoCheckBtnControl* ZoomBox() const { return m_zoomBox; }
    int LayoutCount() const;
    unsigned LayoutIndex() const { return m_layoutIndex; }

private:
    short evtDLG_DrawWiz(kvoEvent& event);
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    short evtES_Scale(kvoEvent& event);
    short evtCH_ZoomExtents(kvoEvent& event);

    WizClass& m_settings;
    std::unique_ptr<kvoFolder> m_folder;
    unsigned m_layoutIndex = 0;
    double m_scale = 1.0;
    unsigned m_method = 20, m_shadedMode = 0, m_wireframeMode = 20;
    int m_styles[5] = {0, 0, 0, 0, 0};
    short m_useLayout = 0, m_zoom = 0;
    kvoDropDownControl* m_layoutList = nullptr;
    kvoEditControl* m_scaleField = nullptr;
    kvoCheckBtnControl* m_zoomBox = nullptr;
    kvoControl* m_ok = nullptr;
};

// Runs the dialog modally on the settings: 1 after OK. A responder (a test's script) answers
// for the shown dialog when one is set.
using DLG_DrawWizResponder = std::function<short(kvoDrawWizDlgC& dialog)>;
DLG_DrawWizResponder& DLG_DrawWizResponderSlot();
short DLG_DrawWiz(WizClass& settings);
void DLG_DrawWizCleanup();
