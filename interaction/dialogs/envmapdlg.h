#pragma once
// The Environment Map Settings dialog: the map's source (a picture file, a plain colour or
// stripes) by property type and attribute, each attribute edited on its own page. It works on a
// copy of the map, which the opener reads after OK.

#include "interaction/dialogs/shaderpagekit.h"
#include "interaction/ui/dialogc.h"
#include "model/views/envmap.h"

class kvoEnvMapDlg;
class kvoCtrlEMPage;
class kvoColorCtrlEMPage;
class kvoStringCtrlEMPage;
class kvoThicknessCtrlEMPage;

// The preview button's countdown: ten steps of a tenth of a second after the last change.
class UpdateTimerEM : public PreviewCountdown {
public:
    explicit UpdateTimerEM(kvoEnvMapDlg* dlg);
};

class kvoEnvMapDlg : public kvoDialog {
public:
    enum : unsigned {
        kSource = 1004,
        kUseObjColor = 1005,
        kTypes = 1007,
        kAttributes = 1009,
        kAttrGroup = 1008,
        kPageGroup = 1010,
        kAutoUpdate = 1014,
        kUpdate = 1016,
        kPreviewGeom = 1017,
        kHelp = 1019,
    };
    kvoEnvMapDlg(EnvMap& map, kvoDialog* parent, unsigned userValue, unsigned flags);
    ~kvoEnvMapDlg() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // For the pages: the preview needs an update, unless a page is being shown.
    void NotifyArgChanged();
    void SetHelpText(const char* text);
    void SetHelpText(const char* name, const char* hint);
    void SyncUpdateBtnText(unsigned tenths);

    EnvMap& Map() { return m_map; }
    kvoCtrlEMPage* CurrentPage() const { return m_page; }
    kvoColorCtrlEMPage* ColorPage() const { return m_color; }
    kvoStringCtrlEMPage* ImagePage() const { return m_image; }
    kvoThicknessCtrlEMPage* StripePage() const { return m_stripes; }
    UpdateTimerEM& Timer() { return m_timer; }
    short NeedsUpdate() const { return m_needsUpdate; }

private:
    int _Selected(unsigned id);
    void _FillAttributes();
    // 0 picture file, 1 plain colour, 2 stripe thickness, 3 stripe orientation; -1 none.
    void _SwitchToPage(int attribute);
    void _SetNeedsUpdate(short flag);
    void _SwitchToSelectedAttribute();

    EnvMap m_map;
    kvoCtrlEMPage* m_page = nullptr;
    kvoStringCtrlEMPage* m_image = nullptr;
    kvoColorCtrlEMPage* m_color = nullptr;
    kvoThicknessCtrlEMPage* m_stripes = nullptr;
    UpdateTimerEM m_timer;
    short m_needsUpdate = 0;
};

// Runs the dialog on the map; non-zero on OK, the map then edited.
short DLG_RunEnvMapEditor(EnvMap& map);
// Makes the dialog the environment-map editor of the views and the property palette.
void DLG_InstallEnvMapEditor();
