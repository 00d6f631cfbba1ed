#pragma once
// The selection filter palette (Window > Selection Filter): three lists of entity types, the
// current drawing's user layers and colours. A selected row is pickable. The palette holds no
// filter of its own: it shows and edits the type and colour masks of gSelect and the
// selectable bit of each layer, and while it is hidden everything is pickable.

#include "interaction/ui/dialogc.h"
#include "platform/ui/kvorect.h"

#include <cstdint>

class kvoListControl;
class kvoCheckBtnControl;

// A row of the type list. Rows without a name are never listed and stay pickable.
struct ETypeRow {
    unsigned nameId;
    const char* name;
    short prevShown, shown, selected;
    short types[5];
};
inline constexpr int kETypeRows = 20;
// The rows, with a terminating row of no name.
extern ETypeRow ETypeData[kETypeRows + 1];
// For every entity type, the row that stands for it.
extern const short ETDXRef[41];

struct EColorRow {
    short prevShown, shown;
};
// Per colour-table index, and 512 for any colour the table lacks.
extern EColorRow EColorData[513];

// Layer attribute bits the palette keeps: listed now, listed at the previous scan.
inline constexpr uint32_t kLayerListedNow = 0x02000000u;
inline constexpr uint32_t kLayerListedBefore = 0x04000000u;

class kvoSelectMaskDlgC : public kvoDialog {
public:
    enum : unsigned {
        kTypeBox = 101,
        kTypes = 102,
        kLayerBox = 103,
        kLayers = 104,
        kColorBox = 105,
        kColors = 106,
        kUsedOnly = 107,
        kSelectAll = 108,
        kClearAll = 109,
    };
    kvoSelectMaskDlgC(unsigned userValue, unsigned flags);
    ~kvoSelectMaskDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Refreshes the lists after a change (DLG_SelectMaskUpdate's bits).
    virtual void Update(unsigned flags);
    // Everything pickable, every user layer selectable; the lists follow.
    virtual void SelectAll();

    short allSelected = 0;

private:
    void _ScanEnts(unsigned flags, short);
    void _LoadETypeList();
    void _ReadETypeList();
    void _LoadELayerList();
    void _ReadELayerList();
    void _LoadEColorList();
    void _ReadEColorList();
    void _DoSizeRects(short width, short height);
    void _ClearAll();
    void _FirstTypeClick();

    short layoutWidth = 380, layoutHeight = 140;
    kvoRect rects[9];
    kvoRect dividers[2];
    short div1 = 95, div2 = 266;
    kvoListControl* typeList = nullptr;
    kvoListControl* layerList = nullptr;
    kvoListControl* colorList = nullptr;
    kvoCheckBtnControl* usedOnly = nullptr;
};

// The palette; null before it is first shown and after shut-down.
kvoSelectMaskDlgC* DLG_SelectMaskPalette();
// The show-used-only mode and automatic refresh as last read from the ini file.
short DLG_SelectMaskUsedOnly();
// Installs the palette behind Window > Selection Filter and its notifications.
void DLG_InstallSelectMask();
