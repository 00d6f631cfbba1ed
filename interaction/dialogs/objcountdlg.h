#pragma once
// The "Object Counts" dialog: the live entities of the drawing counted by kind under one of
// five modes (all, the work layer, visible layers, the selection, hidden ones), with the
// display geometry's memory. Each mode is counted at most once per opening.

#include "interaction/ui/ctrllist.h"

#include <string>

class EntData;
class kvoControl;

class kvoObjectCountDlgC : public kvoDialog {
public:
    enum : unsigned { kMode = 101 };
    static constexpr int kRows = 19;
    kvoObjectCountDlgC(unsigned value, unsigned flags);
    ~kvoObjectCountDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    long CurrentMode() const { return m_mode; }
    // Slot s of mode m's record: 0-18 the rows, 19 free memory, 20 facet bytes, 21 curve
    // display bytes, 22 facets, 23 display points; -1 before it was counted.
    long Slot(int mode, int slot) const { return m_counts[mode][slot]; }
    bool _ModeAllowsEnt(EntData* e) const;
    const char* _CntMode2Text(unsigned mode, char* buffer, unsigned size) const;

private:
    void _ModeSelChange();
    void _GetCounts();
    void _SynchControls();
    void _SetCount(kvoControl* value, kvoControl* label, long count);
    void _LoadModeDropDown();

    kvoDropDownControl* m_modes = nullptr;
    long m_mode = -1;
    long m_counts[5][30];
};

// Whether the count mode (0 all, 1 the work layer, 2 visible layers, 3 the selection, 4 hidden)
// counts the entity.
bool OBJCNT_ModeAllows(long mode, const EntData* e);
// One mode's record of the current drawing: 0-18 the rows, 19 free memory, 20 facet bytes, 21
// curve display bytes, 22 facets, 23 display points.
void OBJCNT_Count(long mode, long record[30]);

// The memory text: "%5.1f %s" in Bytes, K or M, then "(count)" when count > 0.
std::string SetMemoryText(long bytes, long count);
void SetMemoryValue(kvoControl* control, long bytes, long count);
