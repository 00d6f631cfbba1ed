#pragma once
// The snap filters palette (Window > Snap Filters): check boxes that switch snapping on or off as
// a whole, switch nine snap kinds and set the two work-plane options of the snap engine. Every
// box writes straight into the engine, and the engine's setters refresh the palette, so it also
// follows keys and menus.

#include "interaction/ui/dialogc.h"

class kvoDraftAsstFiltersDlgC : public kvoDialog {
public:
    enum : unsigned {
        kSnapsOn = 101,
        kProject = 124,
        kWorkPlaneOnly = 125,
        kToGrid = 110,
    };
    kvoDraftAsstFiltersDlgC(unsigned parent, unsigned flags);
    ~kvoDraftAsstFiltersDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // The column of boxes keeps its size whatever a layout override file says.
    bool SizedByDefinition() const override { return false; }
    // Sets every box from the snap engine.
    void Update();
};

// The palette once made; null before and after it is destroyed.
kvoDraftAsstFiltersDlgC* DLG_SnapFiltersPalette();
// Installs the palette behind Window > Snap Filters.
void DLG_InstallSnapFilters();
