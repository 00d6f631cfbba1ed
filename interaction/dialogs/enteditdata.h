#pragma once
// The entity data page of the Edit Object palette: what every entity keeps in its header and
// pen (name, resolution, colour, show points, layer, line font, locked, ignore view scale), and
// for section planes their display scale, section colour and clip flag. It accepts every entity;
// a property the entities differ in shows blank and is kept on Apply.

#include "interaction/dialogs/enteditpage.h"
#include "platform/system/sys_rgb.h"

#include <vector>

class kvoCheckBtnControl;
class kvoDropDownControl;

struct _COLORDATAtag {
    RGB8 colour;
    int32_t index = -1;
};

// One pen weight item: 1 or more a width in pixels, negative a physical weight in inches.
struct _WEIGHTtag {
    short decimals = 3;
    float width = 1;
};

// The tolerance of physical weight comparisons.
inline constexpr float _WtTol = 1e-6f;
// Sorts physical weights first (thinnest first), then pixel widths ascending.
bool _MyCmp(const _WEIGHTtag& a, const _WEIGHTtag& b);

class pwLineFont;
// The arrowhead item (0 none, 1-7 the shown kinds) of the pen's start or end.
unsigned MapArrow(const pwLineFont& pen, short start);
// Sets the pen's arrowhead at one end from an item; the kind set.
unsigned char UnmapArrow(pwLineFont& pen, short start, unsigned char item);

class kvoEntDataEditPage : public kvoEntEditCtlPage {
public:
    kvoEntDataEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void LayerUpdate() override;
    void ApplyChanges() override;

    // The line-font list grows by one font added to the table later.
    short AddLineFont(const char* name);
    const std::vector<_COLORDATAtag>& Colours() const { return m_colours; }

    // Resolution to drop-down item and back.
    static unsigned ResolutionItem(unsigned char resolution);
    static unsigned char ItemResolution(unsigned item);

private:
    void _AppendColor(const RGB8& c);
    void _AppendColor(long index);
    bool _FindColor(const RGB8& c, unsigned& index) const;
    void _LoadColorList(unsigned* item);
    void _AppendSectionColor(const RGB8& c);
    bool _FindSectionColor(const RGB8& c, unsigned& index) const;
    void _LoadSectionColorList(unsigned* item);
    void evtDD_SectionColor();
    void evtCHK_UseAsCP();
    void _LoadLayerList();
    void evtDD_EntColor();
    bool _FindWeight(float w, unsigned& index) const;
    void _AppendWeight(float w, short decimals);
    void _LoadWeightList();

    std::vector<_COLORDATAtag> m_colours;
    std::vector<_COLORDATAtag> m_sectionColours;
    // Section planes: every accepted entity is one.
    short m_allPlanes = 0;
    short m_scaleKeep = 0, m_clipKeep = 0, m_sectionKeep = 0;
    unsigned m_scaleItem = 0;
    short m_clip = 0;
    RGB8 m_sectionColour, m_pickedSectionColour;
    // 0-2 the fixed modes, from 3 the list entry item - 3.
    unsigned m_sectionItem = 0, m_sectionItemAtLoad = 0xFFFFFFFFu;
    kvoDropDownControl* m_scaleList = nullptr;
    kvoDropDownControl* m_sectionList = nullptr;
    kvoCheckBtnControl* m_clipCheck = nullptr;
    std::vector<_WEIGHTtag> m_weights;
    // The weight and colour the last merged entity added to the lists.
    bool m_lastWeightKnown = false, m_lastColourKnown = false;
    float m_lastWeight = 0;
    RGB8 m_lastColour;
    short m_weightKeep = 0, m_startArrowKeep = 0, m_endArrowKeep = 0;
    float m_weight = 0;
    unsigned char m_startArrow = 0, m_endArrow = 0;
    kvoDropDownControl* m_weightList = nullptr;
    kvoDropDownControl* m_startArrowList = nullptr;
    kvoDropDownControl* m_endArrowList = nullptr;
    short m_penRowUsed = 0, m_ignoreScaleUsed = 0;
    short m_nameKeep = 0;
    char m_commonName[81] = {};
    short m_resolutionKeep = 0;
    unsigned char m_resolution = 0;
    short m_showPointsKeep = 0, m_showPoints = 0;
    short m_lineStyleKeep = 0;
    unsigned char m_lineStyle = 0;
    short m_colourKeep = 0;
    RGB8 m_colour, m_pickedColour;
    unsigned m_colourItem = 0xFFFFFFFFu, m_colourItemAtLoad = 0xFFFFFFFFu;
    short m_viewGeometry = 0;
    short m_layerKeep = 0;
    unsigned short m_layerId = 0xFFFF;
    short m_lockedKeep = 0, m_locked = 0;
    short m_ignoreScaleKeep = 0, m_ignoreScale = 0;

    kvoEditControl* m_name = nullptr;
    kvoDropDownControl* m_resolutionList = nullptr;
    kvoDropDownControl* m_colourList = nullptr;
    kvoDropDownControl* m_pointsList = nullptr;
    kvoDropDownControl* m_layerList = nullptr;
    kvoDropDownControl* m_fontList = nullptr;
    kvoCheckBtnControl* m_lockedCheck = nullptr;
    kvoCheckBtnControl* m_ignoreScaleCheck = nullptr;
};

// Appends the user layers under parent, 3 blanks a level deep, in tree order.
void LoadSubLayers(kvoDropDownControl& control, unsigned depth, unsigned short parent);
