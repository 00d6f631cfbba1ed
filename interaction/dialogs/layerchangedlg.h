#pragma once
// The Change Layer dialog: one layer of the drawing chosen from an indented list in the tree
// order of the Layers page (three blanks a level), the caller's layer preselected (else the
// dimension layer); New Layer adds one at the end of the list. OK writes the chosen id into the
// caller's variable.

#include "interaction/ui/dialogc.h"

class kvoDropDownControl;

class kvoChangeLayerDlgC : public kvoDialog {
public:
    enum : unsigned { kList = 101, kNewLayer = 102 };
    // The title "<null>" without one; the id is written only on OK.
    kvoChangeLayerDlgC(const char* title, unsigned short* layerId, unsigned flags);
    ~kvoChangeLayerDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Appends the layers below parent of the filter's types, depth first, indented by depth.
    static void LoadSubLayers(kvoDropDownControl* list, short depth, unsigned short parent,
                              unsigned filter);
    kvoDropDownControl* List() const;

private:
    short evtDLG_ChangeLayer();
    short evtBTN_NewLayer();
    short evtSYS_OID_OK();

    unsigned short* m_out;
};

// The modal chooser: 1 and *layerId on OK, 0 cancelled (or without an out variable).
short DLG_RunLayerChange(const char* title, unsigned short* layerId);
