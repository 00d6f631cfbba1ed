#pragma once
// The wire geometry settings of the drawing's rendering: whether wires are rendered with a common
// weight and colour and cast or receive shadows, and which body edges are drawn. Also the colour
// drop-downs the render dialogs share: one entry per colour of a list, then one that opens the
// colour picker.

#include "foundation/base/kvolist.h"
#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <cstdint>
#include <functional>

class kvoCheckBtnControl;
class kvoDropDownControl;

// The wire geometry settings of the current drawing, written back on OK. 1.
short WIREFRAMEGEOMETRYSETDLG(unsigned int, unsigned int);

// A record of a colour list: the colour and the index of the same colour in the colour table
// (-1 when it has none).
struct _COLORDATAtag {
    RGB8 colour;
    int32_t tableIndex;
};
// Whether the list holds the colour; its position (the last when several) goes to index.
bool _FindColor(kvoList& list, RGB8& colour, unsigned int& index);
// Appends the colour when the list does not hold it yet.
void _AppendColor(kvoList& list, RGB8& colour);
// Appends the colour of the colour table's entry (0 to 511; others add nothing).
void _AppendColor(kvoList& list, long tableIndex);
// Fills the drop-down with the list's colours and the picker entry, selecting the current
// colour (nothing when the list lacks it); that index (or -1) goes to *chosen when given.
void _LoadColorList(kvoList& list, kvoDropDownControl* dropDown, RGB8 current,
                    unsigned int* chosen);
// The weights 1 to 19 (entry i is the weight i + 1).
void _SetWeights(kvoDropDownControl* dropDown);

// A test's script in place of the modal loop (see the sun light dialog's).
using DLG_WireframeScript = std::function<void(kvoDialog& dialog)>;
DLG_WireframeScript& DLG_WireframeScriptSlot();

class kvoWireframeGeometrySettingsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kWireframeOn = 102,
        kUseCommonWeight = 103,
        kCommonWeight = 105,
        kUseCommonColour = 106,
        kCommonColour = 108,
        kShadowCast = 109,
        kShadowReceive = 110,
        kEdgesOn = 112,
        kEdgesColourLabel = 113,
        kEdgesColour = 114,
        kVisibleEdges = 115,
        kSilhouetteEdges = 116,
        kHiddenEdges = 117,
        kEdgesWeightLabel = 118,
        kEdgesWeight = 119,
    };
    struct Values {
        bool wireframeOn = true, useCommonLineWeight = false;
        float commonLineWeight = 1.0f;
        bool useCommonLineColour = false;
        RGB8 commonLineColour{0, 0, 0};
        bool shadowCast = false, shadowReceive = false, edgesOn = true;
        RGB8 edgesColour{0, 0, 0};
        bool visibleEdges = true, silhouetteEdges = false, hiddenEdges = false;
        float edgesLineWeight = 1.0f;
    };

    kvoWireframeGeometrySettingsDlgC(unsigned int userValue, unsigned int flags);
    ~kvoWireframeGeometrySettingsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    kvoList& CommonColours() { return m_commonColours; }
    kvoList& EdgesColours() { return m_edgesColours; }

    Values v;

private:
    void _Shown();
    void _EnableWireframeControls(bool on);
    void _EnableEdgesControls(bool on);
    void _ChooseColour(unsigned id, kvoList& list, RGB8& colour, unsigned& chosen);
    void _FillColours(kvoList& list, unsigned id, RGB8 current, unsigned& chosen);
    void _SelectWeight(unsigned id, float weight);
    bool _Checked(unsigned id) const;
    void _Check(unsigned id, bool on);

    kvoList m_commonColours;
    kvoList m_edgesColours;
    unsigned m_commonChosen = 0xFFFFFFFFu;
    unsigned m_edgesChosen = 0xFFFFFFFFu;
};
