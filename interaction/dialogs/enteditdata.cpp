// The entity data page of the Edit Object palette and its value lists.

#include "interaction/dialogs/enteditdata.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/penuio.h"
#include "model/annotations/group.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/varequation.h"
#include "model/dialogs/layerdlgs.h"
#include "model/entities/entdata.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/surf.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// These ids let DispatchEvent tell events apart and let Activate and Manage find a row through
// FindControl. They must differ from one another and from 216 to 218, which the constructor gives
// to three labels as plain numbers.
constexpr unsigned kName = 200, kResolution = 201, kColour = 202, kPoints = 203, kLayer = 204;
constexpr unsigned kWeight = 209, kStartArrow = 210, kEndArrow = 211;
// Arrowhead kind of each item; item 0 hides the arrowhead.
constexpr unsigned char kArrowKinds[8] = {4, 1, 2, 3, 5, 6, 7, 8};
constexpr unsigned kLocked = 206, kIgnoreScale = 207, kFont = 208, kFontLabel = 215;
// Stands for no current item. As the largest unsigned value it also fails tests such as item <
// m_weights.size(), so those need no separate check for it.
constexpr unsigned kNone = 0xFFFFFFFFu;
constexpr unsigned kScale = 212, kSection = 213, kClip = 223, kScaleLabel = 219;
constexpr unsigned kSectionLabel = 220;
// The fixed section-colour items stand for modes 0, 1 and 2.
constexpr unsigned kFixedSections = 3;
// Drop-down item of each resolution item 0..4.
constexpr unsigned char kResolutions[5] = {4, 5, 3, 2, 1};

bool Same(const RGB8& a, const RGB8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The last entry of a colour list that holds the colour.
bool FindIn(const std::vector<_COLORDATAtag>& list, const RGB8& c, unsigned& index) {
    // The index is written only on a match. Callers rely on this: they preset it to kNone and
    // still have kNone after a miss.
    bool found = false;
    for (unsigned i = 0; i < list.size(); ++i)
        if (Same(list[i].colour, c)) {
            index = i;
            found = true;
        }
    return found;
}

// Appends the colour unless the list holds it, with its index in the colour table.
void AppendTo(std::vector<_COLORDATAtag>& list, const RGB8& c) {
    unsigned at = 0;
    if (FindIn(list, c, at)) return;
    _COLORDATAtag d;
    d.colour = c;
    d.index = rgbTable ? rgbTable->RGBToIndex(c, -1, 0) : -1;
    // New entries go to the end, so the indexes of the earlier ones, from which their item numbers
    // in the drop-down follow, stay valid.
    list.push_back(d);
}

// Each colour of the list as an item: its name in the colour table, else its components.
void AddColourNames(kvoDropDownControl* list, const std::vector<_COLORDATAtag>& colours) {
    // One item is added for each entry, in the same order, because the event handlers and
    // ApplyChanges turn an item number straight back into an index of the vector.
    for (const _COLORDATAtag& d : colours) {
        char name[64] = {};
        if (rgbTable)
            rgbTable->RGBToName(d.colour, name, sizeof name, 0);
        else
            std::snprintf(name, sizeof name, "%u %u %u", d.colour.red, d.colour.green,
                          d.colour.blue);
        list->AddItem(name, 0);
    }
}

unsigned CurItem(kvoDropDownControl* list) {
    unsigned index = kNone;
    // Only the item number is used. The tiny buffer merely receives the text that the call hands
    // back along with it.
    char text[4];
    if (!list || !list->GetCurItem(&index, text, sizeof text)) return kNone;
    return index;
}

// The own-data surface of the plane kind; null for any other entity.
SurfClass* SectionPlane(EntData* e) {
    // Both type and subtype are tested before the cast, since static_cast checks nothing at run
    // time.
    if (!e || e->m_flags.type != ENT_SURF || e->m_flags.subtype != SurfClass::kPlane)
        return nullptr;
    return static_cast<SurfClass*>(e);
}

// Narrower than ENTU_UsesIgnoreScale: the entity must also belong to a view. AddEntity uses this
// to decide whether the row appears at all, and ApplyChanges to pass over the entities of a mixed
// selection that have no such setting.
bool UsesIgnoreScale(EntData* e) {
    return ENTU_UsesIgnoreScale(e) && e->m_flags.ownerViewId != 0;
}

} // namespace

// Puts the negative, physical widths before the pixel widths and orders each group from thin to
// thick. Among negatives the larger number is the thinner line, hence the reversed comparison:
// -0.01, 2, -0.005, 1 becomes -0.005, -0.01, 1, 2.
bool _MyCmp(const _WEIGHTtag& a, const _WEIGHTtag& b) {
    const bool an = a.width < 1, bn = b.width < 1;
    if (an != bn) return an;
    return an ? a.width > b.width : a.width < b.width;
}

// Gives the drop-down item for one end of the line. The search starts at 1 because item 0 is the
// hidden state; a shown arrowhead of kind 5 gives item 4, while a hidden one gives 0 whatever its
// kind. A kind that is not in the table also gives 0.
unsigned MapArrow(const pwLineFont& pen, short start) {
    const bool shown = start ? pen.QryShowArrowStart() : pen.QryShowArrowEnd();
    const unsigned char kind = start ? pen.GetArrowStart() : pen.GetArrowEnd();
    if (!shown) return 0;
    for (unsigned i = 1; i < 8; ++i)
        if (kArrowKinds[i] == kind) return i;
    return 0;
}

// The reverse of MapArrow: it sets both the kind and the shown flag, which have to agree. Item 4
// stores kind 5 and shows it; item 0, or any item past 7, stores kind 4 and hides the arrowhead.
unsigned char UnmapArrow(pwLineFont& pen, short start, unsigned char item) {
    const unsigned char kind = item < 8 ? kArrowKinds[item] : 4;
    if (start) {
        pen.SetArrowStart(kind);
        pen.ShowArrowStart(kind != 4);
    } else {
        pen.SetArrowEnd(kind);
        pen.ShowArrowEnd(kind != 4);
    }
    return kind;
}

// Looks the stored value up in kResolutions, so resolution 3 gives item 2 and resolution 4 gives
// item 0. A value outside the table falls back to item 0.
unsigned kvoEntDataEditPage::ResolutionItem(unsigned char resolution) {
    for (unsigned i = 0; i < 5; ++i)
        if (kResolutions[i] == resolution) return i;
    return 0;
}

// The reverse lookup: item 1 gives resolution 5. The result 255 marks an item outside the list,
// and ApplyChanges tests for it before setting anything.
unsigned char kvoEntDataEditPage::ItemResolution(unsigned item) {
    return item < 5 ? kResolutions[item] : 255;
}

// Builds every row once, whatever will be selected, and adds all controls hidden; Activate later
// hides the rows the selection has no use for. The order in which items are added matters
// throughout, because item numbers are translated to stored values by position.
kvoEntDataEditPage::kvoEntDataEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 10, EDIT_ENTDATA_NAME, flags) {
    auto label = [this](unsigned id, unsigned text, kvoRect r) {
        AddHidden(new kvoTextControl(m_owner, id, 0, ENTEDIT_Text(text).c_str(), r));
    };
    auto drop = [this](unsigned id, kvoRect r) {
        // The layer list keeps each item's layer id.
        auto* d = new kvoDropDownControl(m_owner, id, id == kLayer ? 0x4u : 0u, r);
        AddHidden(d);
        return d;
    };
    label(static_cast<unsigned>(-1), 2128, kvoRect(4, 4, 61, 17));
    m_name = new kvoEditControl(m_owner, kName, 0, "", kvoRect(67, 1, 195, 24));
    AddHidden(m_name);
    label(static_cast<unsigned>(-1), 2111, kvoRect(4, 29, 61, 42));
    m_resolutionList = drop(kResolution, kvoRect(67, 25, 195, 210));
    label(static_cast<unsigned>(-1), 2336, kvoRect(4, 50, 61, 63));
    m_colourList = drop(kColour, kvoRect(67, 46, 195, 209));
    label(static_cast<unsigned>(-1), 2337, kvoRect(4, 71, 61, 84));
    m_pointsList = drop(kPoints, kvoRect(67, 68, 195, 210));
    label(static_cast<unsigned>(-1), 2112, kvoRect(4, 92, 61, 105));
    m_layerList = drop(kLayer, kvoRect(67, 89, 195, 215));
    label(kFontLabel, 2340, kvoRect(4, 113, 61, 126));
    m_fontList = drop(kFont, kvoRect(67, 110, 195, 194));
    label(216, 2341, kvoRect(4, 134, 61, 147));
    m_weightList = drop(kWeight, kvoRect(67, 131, 195, 213));
    label(217, 2342, kvoRect(2, 155, 61, 168));
    m_startArrowList = drop(kStartArrow, kvoRect(67, 152, 195, 247));
    label(218, 2343, kvoRect(4, 176, 61, 189));
    m_endArrowList = drop(kEndArrow, kvoRect(67, 173, 195, 249));
    // Eight texts for each end, one for each entry of kArrowKinds and in the same order. Adding or
    // moving a text means changing that table too.
    for (unsigned id = 2344; id <= 2351; ++id) {
        m_startArrowList->AddItem(ENTEDIT_Text(id).c_str(), 0);
        m_endArrowList->AddItem(ENTEDIT_Text(id).c_str(), 0);
    }
    m_lockedCheck =
        new kvoCheckBtnControl(m_owner, kLocked, 0, ENTEDIT_Text(kStr2352_Locked).c_str(),
                               kvoRect(4, 199, 82, 212), nullptr);
    AddHidden(m_lockedCheck);
    m_ignoreScaleCheck = new kvoCheckBtnControl(m_owner, kIgnoreScale, 0,
                                                ENTEDIT_Text(kStr2353_IgnoreViewScale).c_str(),
                                                kvoRect(88, 199, 195, 212), nullptr);
    AddHidden(m_ignoreScaleCheck);
    // The plane rows take the places of the pen rows: planes draw with no line font.
    label(kScaleLabel, 1009, kvoRect(4, 115, 61, 128));
    m_scaleList = drop(kScale, kvoRect(67, 111, 195, 305));
    AddHidden(
        new kvoTextControl(m_owner, kSectionLabel, 0, "Section Colour", kvoRect(4, 135, 61, 160)));
    m_sectionList = drop(kSection, kvoRect(67, 133, 195, 327));
    m_clipCheck = new kvoCheckBtnControl(m_owner, kClip, 0, "Use as Clip Plane",
                                         kvoRect(67, 155, 195, 168), nullptr);
    AddHidden(m_clipCheck);
    m_scaleList->AddItem(ENTEDIT_Text(kStr2362_StationOnly).c_str(), 0);
    m_scaleList->AddItem(ENTEDIT_Text(kStr2370_DrawingExtents).c_str(), 0);
    // These become items 2 to 5 after the two named sizes. The item number is what AddEntity reads
    // from a plane's sizeMode and what ApplyChanges passes to Scale, so the order is part of the
    // stored data.
    for (const char* size : {"1", "15", "30", "50"})
        m_scaleList->AddItem(size, 0);
    m_scaleList->SetCurItem(0u);
    // Five texts matching the five entries of kResolutions by position.
    for (unsigned id = 2106; id <= 2110; ++id)
        m_resolutionList->AddItem(ENTEDIT_Text(id).c_str(), 0);
    m_pointsList->AddItem(ENTEDIT_Text(kStr2338_Off).c_str(), 0);
    m_pointsList->AddItem(ENTEDIT_Text(kStr2339_On).c_str(), 0);
    _LoadLayerList();
    char name[32] = {}, description[19] = {};
    // Runs until LFM_GetInfo refuses an index. The item number is used directly as the pen's line
    // style, so no font may be skipped or sorted here.
    for (long i = 0; LFM_GetInfo(i, name, description); ++i) {
        char item[64];
        std::snprintf(item, sizeof item, "%s %s", name, description);
        m_fontList->AddItem(item, 0);
    }
}

// The name goes in as the last item, and its item number is then the line style that ApplyChanges
// would set. Returns 0 when there is no list or no name.
short kvoEntDataEditPage::AddLineFont(const char* name) {
    if (!m_fontList || !name) return 0;
    return m_fontList->AddItem(name, 0);
}

// Forgets the merged state so that the next entity sets the common values afresh. The weights, the
// section colours and the keep flags of the plane rows are not cleared here; AddEntity does that
// when the first pen user or the first plane arrives.
short kvoEntDataEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    _LoadLayerList();
    m_penRowUsed = m_ignoreScaleUsed = 0;
    m_lastWeightKnown = m_lastColourKnown = false;
    m_nameKeep = m_resolutionKeep = m_showPointsKeep = m_lineStyleKeep = 0;
    m_weightKeep = m_startArrowKeep = m_endArrowKeep = 0;
    m_colourKeep = m_layerKeep = m_lockedKeep = m_ignoreScaleKeep = 0;
    m_viewGeometry = 0;
    m_allPlanes = 0;
    m_commonName[0] = 0;
    m_colours.clear();
    return 1;
}

// Merges one entity into the page. The first one supplies the common values; each later one is
// compared with them and raises a keep flag where it differs. A raised flag means the values are
// mixed, so Manage shows no value and ApplyChanges leaves the property alone unless the user picks
// one.
short kvoEntDataEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // An entity already held is not merged again, so it cannot be changed twice by ApplyChanges.
    if (Holds(e)) return m_accept;
    // A solid is named by its part: the part's history container is made when it is missing.
    if (e->m_flags.type == ENT_SOLID)
        if (auto* solid = dynamic_cast<SolidClass*>(e)) SOLIDU_GetHistoryContainer(solid, 1);
    const FlagData& f = e->m_flags;
    // Once the names differ they are not asked again.
    char name[81] = {};
    if (m_entities.empty() || !m_nameKeep) e->GetPartName(name, sizeof name);
    const RGB8 colour = f.pen.GetRGB();
    SurfClass* plane = SectionPlane(e);
    if (m_entities.empty()) {
        m_allPlanes = plane ? 1 : 0;
        if (plane) {
            m_scaleItem = static_cast<unsigned>(plane->sizeMode);
            m_clip = plane->clipOn ? 1 : 0;
            m_sectionColour = m_pickedSectionColour = plane->sectionColor;
            m_scaleKeep = m_clipKeep = m_sectionKeep = 0;
            m_scaleList->SetCurItem(m_scaleItem);
            m_sectionItem = m_sectionItemAtLoad = static_cast<unsigned>(plane->sectionColorMode);
            m_sectionColours.clear();
            // The list starts with the first nine colours of the table, then grows by the colours
            // the planes really have. Duplicates are dropped on the way in.
            if (rgbTable)
                for (int32_t i = 0; i <= 8; ++i) {
                    short ok = 0;
                    _AppendSectionColor(rgbTable->IndexToRGB(i, &ok));
                }
            // Modes below 3 are the fixed items. From 3 on the plane has a colour of its own,
            // which is added first so that the lookup finds it; entry 4 of the colours, for
            // example, is shown as item 7.
            if (plane->sectionColorMode >= 3) {
                _AppendSectionColor(plane->sectionColor);
                unsigned at = 0;
                _FindSectionColor(plane->sectionColor, at);
                m_sectionItem = m_sectionItemAtLoad = at + kFixedSections;
            }
        }
        STR_NZCopy(m_commonName, name, sizeof m_commonName);
        m_resolution = f.resolution;
        m_showPoints = f.displayBits & 1;
        m_colour = m_pickedColour = colour;
        m_layerId = f.layerId;
        m_locked = f.locked ? 1 : 0;
        m_colours.clear();
        for (long i = 0; i <= 8; ++i)
            _AppendColor(i);
    } else {
        // Letter case is ignored, so names that differ only in case count as one common name.
        if (!m_nameKeep && strcasecmp(name, m_commonName) != 0) m_nameKeep = 1;
        if (!m_resolutionKeep && f.resolution != m_resolution) m_resolutionKeep = 1;
        if (!m_showPointsKeep && (f.displayBits & 1) != m_showPoints) m_showPointsKeep = 1;
        if (!m_colourKeep && !Same(colour, m_colour)) m_colourKeep = 1;
        if (!m_layerKeep && f.layerId != m_layerId) m_layerKeep = 1;
        if (!m_lockedKeep && (f.locked ? 1 : 0) != m_locked) m_lockedKeep = 1;
        if (m_allPlanes && plane) {
            if (!m_scaleKeep && unsigned(plane->sizeMode) != m_scaleItem) m_scaleKeep = 1;
            if (!m_clipKeep && (plane->clipOn ? 1 : 0) != m_clip) m_clipKeep = 1;
            if (!m_sectionKeep && !Same(plane->sectionColor, m_sectionColour)) m_sectionKeep = 1;
        } else {
            m_allPlanes = 0;
            m_scaleKeep = m_clipKeep = m_sectionKeep = 1;
        }
    }
    if (UsesIgnoreScale(e)) {
        const short bit = f.ChkBitFlag(0x80000000ul, 0) ? 1 : 0;
        // The common value comes from the first entity that has this setting, which need not be
        // the first of the selection. That is why the row has its own used flag instead of relying
        // on m_entities being empty.
        if (!m_ignoreScaleUsed) {
            m_ignoreScaleUsed = 1;
            m_ignoreScale = bit;
        } else if (!m_ignoreScaleKeep && bit != m_ignoreScale) {
            m_ignoreScaleKeep = 1;
        }
    }
    if (ENTU_UsesLineFonts(e)) {
        const float w = f.pen.GetWidth();
        const unsigned char sa = static_cast<unsigned char>(MapArrow(f.pen, 1));
        const unsigned char ea = static_cast<unsigned char>(MapArrow(f.pen, 0));
        // As with the view-scale row, the first entity that draws with line fonts sets the common
        // pen values, even when others without a line font came before it.
        if (!m_penRowUsed) {
            m_penRowUsed = 1;
            m_lineStyle = f.pen.GetLineStyle();
            m_startArrow = sa;
            m_endArrow = ea;
            m_weight = w;
            // The pen menu's physical weights, then the pixel widths 1 to 4.
            m_weights.clear();
            char text[64];
            // The menu's weights are negated because a negative width stands for a physical size
            // and a width from 1 up for pixels.
            for (short i = 1; i <= 8 && PEN_PenMenuGetTxt(i, text, sizeof text); ++i)
                _AppendWeight(-PEN_PenMenuGetWt(i), 3);
            for (float px : {1.f, 2.f, 3.f, 4.f})
                _AppendWeight(px, 3);
        } else {
            if (!m_lineStyleKeep && f.pen.GetLineStyle() != m_lineStyle) m_lineStyleKeep = 1;
            if (!m_startArrowKeep && sa != m_startArrow) m_startArrowKeep = 1;
            if (!m_endArrowKeep && ea != m_endArrow) m_endArrowKeep = 1;
            // Widths are floats, so they are compared with a small tolerance instead of for
            // equality.
            if (!m_weightKeep && std::fabs(w - m_weight) >= 1e-4f) m_weightKeep = 1;
        }
        // The list holds one item a weight: the last entity's is there already.
        if (!m_lastWeightKnown || w != m_lastWeight) _AppendWeight(w, 6);
        m_lastWeightKnown = true;
        m_lastWeight = w;
    }
    // Remembering the last colour saves a search of the list when many entities in a row share it.
    if (!m_lastColourKnown || !Same(colour, m_lastColour)) _AppendColor(colour);
    m_lastColourKnown = true;
    m_lastColour = colour;
    if (m_allPlanes && plane) _AppendSectionColor(plane->sectionColor);
    // Held only now, since the code above uses the empty list to recognise the first entity.
    Hold(e);
    m_viewGeometry = f.ChkBitFlag(0x08000000ul, 0) ? 1 : 0;
    return m_accept;
}

// Fills the controls from the merged state, leaving those with mixed values without a choice or
// unknown. It also records the colour items shown, which ApplyChanges needs to tell what the user
// changed, so it has to run after the last AddEntity and before ApplyChanges.
short kvoEntDataEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    // With mixed names the field is empty, and so is the value it will be compared with. An
    // untouched field therefore counts as unchanged, while any typed name differs and goes to all
    // entities.
    if (m_nameKeep) m_commonName[0] = 0;
    m_name->SetText(m_commonName);
    auto show = [](kvoDropDownControl* list, short keep, unsigned item) {
        list->SetCurItem(keep ? kNone : item);
    };
    show(m_resolutionList, m_resolutionKeep, ResolutionItem(m_resolution));
    show(m_pointsList, m_showPointsKeep, m_showPoints ? 1u : 0u);
    show(m_fontList, m_lineStyleKeep, m_lineStyle);
    show(m_startArrowList, m_startArrowKeep, m_startArrow);
    show(m_endArrowList, m_endArrowKeep, m_endArrow);
    _LoadWeightList();
    unsigned layerItem = kNone;
    // The layer is found by the id stored with each item, since item numbers depend on the order
    // of the layer tree.
    if (!m_layerKeep) m_layerList->GetItemByUserData(m_layerId, layerItem, 0xFFFFFFFFu);
    m_layerList->SetCurItem(layerItem);
    _LoadColorList(&m_colourItem);
    // Kept apart from m_colourItem, which follows the user's choices; this one must stay at what
    // was first shown.
    m_colourItemAtLoad = m_colourItem;
    auto check = [](kvoCheckBtnControl* c, short keep, short value) {
        if (keep)
            c->SetUnknown();
        else
            c->SetChecked(value ? 1 : 0);
    };
    check(m_lockedCheck, m_lockedKeep, m_locked);
    check(m_ignoreScaleCheck, m_ignoreScaleKeep, m_ignoreScale);
    if (m_allPlanes) {
        show(m_scaleList, m_scaleKeep, m_scaleItem);
        _LoadSectionColorList(&m_sectionItemAtLoad);
        // With mixed colours nothing is selected, and m_sectionItem then keeps the item read from
        // the first plane instead of becoming kNone.
        if (m_sectionItemAtLoad != kNone) m_sectionItem = m_sectionItemAtLoad;
        check(m_clipCheck, m_clipKeep, m_clip);
    }
    // A section colour can be chosen only while the clip box is checked; evtCHK_UseAsCP and
    // Activate keep to the same rule.
    m_sectionList->Enable(m_clipCheck->IsChecked() ? 1 : 0);
    // The drawing view decides the pen of the geometry it generated.
    const short penEditable = m_viewGeometry ? 0 : 1;
    m_colourList->Enable(penEditable);
    m_fontList->Enable(penEditable);
    m_weightList->Enable(penEditable);
    if (kvoControl* c = FindControl(216)) c->Enable(penEditable);
    if (kvoControl* c = FindControl(kFontLabel)) c->Enable(penEditable);
    return 1;
}

// The rows that do not apply are hidden after the base call, so that this choice has the last
// word. The pen rows and the plane rows share the same space on the page; they must not both be
// visible.
short kvoEntDataEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (show) {
        if (!m_penRowUsed) {
            for (unsigned id :
                 {kFont, kFontLabel, kWeight, kStartArrow, kEndArrow, 216u, 217u, 218u})
                if (kvoControl* c = FindControl(id)) c->Show(0);
        }
        if (!m_ignoreScaleUsed) m_ignoreScaleCheck->Show(0);
        if (!m_allPlanes)
            for (unsigned id : {kScale, kSection, kClip, kScaleLabel, kSectionLabel})
                if (kvoControl* c = FindControl(id)) c->Show(0);
    }
    m_sectionList->Enable(m_clipCheck->IsChecked() ? 1 : 0);
    return 1;
}

// Returns 1 for the events it has dealt with and 0 for the rest. Edits in the other controls need
// no handling here, because ApplyChanges reads those controls itself.
short kvoEntDataEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kColour && event.m_reason == kEvSelChange) {
        evtDD_EntColor();
        return 1;
    }
    if (id == kSection && event.m_reason == kEvSelChange) {
        evtDD_SectionColor();
        return 1;
    }
    if (id == kClip && event.m_reason == kEvCheckClick) {
        evtCHK_UseAsCP();
        return 1;
    }
    if ((id == kLocked || id == kIgnoreScale) && event.m_reason == kEvCheckClick) {
        auto* c = id == kLocked ? m_lockedCheck : m_ignoreScaleCheck;
        // A click that leaves the box unknown makes it unchecked, so the user always ends on a
        // definite value that ApplyChanges can use.
        if (c->IsUnknown()) c->SetUnchecked();
        return 1;
    }
    return 0;
}

void kvoEntDataEditPage::LayerUpdate() {
    _LoadLayerList();
}

void kvoEntDataEditPage::_AppendColor(const RGB8& c) {
    AppendTo(m_colours, c);
}

void kvoEntDataEditPage::_AppendColor(long index) {
    // An index outside 0 to 511, or a missing colour table, adds nothing.
    if (index < 0 || index > 511 || !rgbTable) return;
    short ok = 0;
    const RGB8 c = rgbTable->IndexToRGB(static_cast<int32_t>(index), &ok);
    _AppendColor(c);
}

bool kvoEntDataEditPage::_FindColor(const RGB8& c, unsigned& index) const {
    return FindIn(m_colours, c, index);
}

// Rebuilds the list as the known colours followed by the item for another colour, whose number
// therefore equals m_colours.size(). The current colour is looked up again; with mixed colours
// nothing is selected. The caller gets the selected item through the pointer, or kNone.
void kvoEntDataEditPage::_LoadColorList(unsigned* item) {
    m_colourList->Reset();
    AddColourNames(m_colourList, m_colours);
    m_colourList->AddItem(ENTEDIT_Text(kStr2355_Other).c_str(), 0);
    unsigned current = kNone;
    if (!m_colourKeep) _FindColor(m_pickedColour, current);
    m_colourList->SetCurItem(current);
    if (item) *item = current;
}

void kvoEntDataEditPage::evtDD_EntColor() {
    const unsigned chosen = CurItem(m_colourList);
    if (chosen == kNone) return;
    // The item after the last colour opens the colour picker. With mixed colours the picker starts
    // from white, as there is no common colour to offer.
    if (chosen == m_colours.size()) {
        short index = -1;
        RGB8 c = m_colourKeep ? RGB8(255, 255, 255) : m_pickedColour;
        if (G2D_PickColor(&index, &c, 0, 1)) {
            m_pickedColour = c;
            _AppendColor(c);
            // Cleared before the reload, because _LoadColorList selects nothing while the colours
            // count as mixed.
            m_colourKeep = 0;
            _LoadColorList(&m_colourItem);
        } else {
            // When the picker is cancelled the previous choice comes back; otherwise the list
            // would be left on the item for another colour, which is no colour itself.
            m_colourList->SetCurItem(m_colourItem);
        }
        return;
    }
    m_pickedColour = m_colours[chosen].colour;
    m_colourItem = chosen;
    m_colourKeep = 0;
}

void kvoEntDataEditPage::_AppendSectionColor(const RGB8& c) {
    AppendTo(m_sectionColours, c);
}

bool kvoEntDataEditPage::_FindSectionColor(const RGB8& c, unsigned& index) const {
    return FindIn(m_sectionColours, c, index);
}

void kvoEntDataEditPage::_LoadSectionColorList(unsigned* item) {
    m_sectionList->Reset();
    // The three fixed items come first, which shifts every colour by kFixedSections: entry 0 is
    // item 3, and with nine colours the item for another colour is 12.
    for (unsigned id : {3691u, 5841u, 5842u})
        m_sectionList->AddItem(ENTEDIT_Text(id).c_str(), 0);
    AddColourNames(m_sectionList, m_sectionColours);
    m_sectionList->AddItem(ENTEDIT_Text(kStr2355_Other).c_str(), 0);
    unsigned current = kNone, at = 0;
    // A fixed mode is shown as itself; otherwise the item follows from where the colour stands in
    // the list. m_sectionItem must thus be right before this runs.
    if (!m_sectionKeep && _FindSectionColor(m_pickedSectionColour, at))
        current = m_sectionItem < kFixedSections ? m_sectionItem : at + kFixedSections;
    m_sectionList->SetCurItem(current);
    if (item) *item = current;
}

// Works like evtDD_EntColor, with the three fixed items in front. Choosing a fixed item records
// only the item; choosing a colour also takes it over as the picked colour.
void kvoEntDataEditPage::evtDD_SectionColor() {
    const unsigned chosen = CurItem(m_sectionList);
    if (chosen == kNone) return;
    if (chosen == m_sectionColours.size() + kFixedSections) {
        short index = -1;
        RGB8 c = m_sectionKeep ? RGB8(255, 255, 255) : m_pickedSectionColour;
        if (G2D_PickColor(&index, &c, 0, 1)) {
            // This number is at least 3, which is all that counts here: it makes the reload below
            // select the picked colour instead of a fixed item chosen earlier. The reload then
            // replaces it with the real item.
            m_sectionItem = chosen;
            m_pickedSectionColour = c;
            _AppendSectionColor(c);
            m_sectionKeep = 0;
            _LoadSectionColorList(&m_sectionItem);
        } else {
            m_sectionList->SetCurItem(m_sectionItem);
        }
        return;
    }
    m_sectionItem = chosen;
    if (chosen >= kFixedSections) {
        m_pickedSectionColour = m_sectionColours[chosen - kFixedSections].colour;
        m_sectionKeep = 0;
    }
}

// Keeps the section list and the size in step with the clip box. Only items 0 and 1 of the size
// list are exchanged; a size the user chose, such as item 3, stays as it is.
void kvoEntDataEditPage::evtCHK_UseAsCP() {
    if (m_clipCheck->IsUnknown()) m_clipCheck->SetUnchecked();
    const short on = m_clipCheck->IsChecked() ? 1 : 0;
    m_sectionList->Enable(on);
    // A plane that clips is seen at the drawing's size; one that does not shrinks back.
    const unsigned scale = CurItem(m_scaleList);
    if (on && scale == 0)
        m_scaleList->SetCurItem(1u);
    else if (!on && scale == 1)
        m_scaleList->SetCurItem(0u);
}

// Physical widths match within _WtTol, pixel widths by their whole number, so 2.0 and 2.7 are the
// same item. A physical width never matches a pixel width. The index is left alone when nothing
// matches.
bool kvoEntDataEditPage::_FindWeight(float w, unsigned& index) const {
    bool found = false;
    for (unsigned i = 0; i < m_weights.size(); ++i) {
        const float x = m_weights[i].width;
        const bool match = (w <= -1e-6f && x <= -1e-6f) ? std::fabs(w - x) < _WtTol
                                                        : (w >= 1 && x >= 1 && long(w) == long(x));
        if (match) {
            index = i;
            found = true;
        }
    }
    return found;
}

void kvoEntDataEditPage::_AppendWeight(float w, short decimals) {
    unsigned at = 0;
    // A width from about zero up to 1 is neither a physical size nor a whole pixel and gets no
    // item. An entity with width 0 is therefore shown with no weight selected.
    if ((w >= -1e-6f && w < 1) || _FindWeight(w, at)) return;
    m_weights.push_back({decimals, w});
}

void kvoEntDataEditPage::_LoadWeightList() {
    // Sorting moves entries, so it has to happen before the items are added and before any index
    // is looked up. ApplyChanges later uses the item number as an index into this same order.
    std::stable_sort(m_weights.begin(), m_weights.end(), _MyCmp);
    m_weightList->Reset();
    const bool metric = UNIT_IsMetric(-1);
    for (const _WEIGHTtag& wt : m_weights) {
        char text[64];
        if (wt.width >= 1) {
            std::snprintf(text, sizeof text, "%ld %s", long(wt.width),
                          ENTEDIT_Text(kStr2354_Pixel).c_str());
        } else {
            // The stored width is negative, so it is turned positive for display. A width of -0.01
            // reads as 0.01 with an inch mark, or is converted first and marked mm when the units
            // are metric.
            const double v = metric ? UNIT_ConvertTo(-wt.width, 4) : -wt.width;
            char number[40] = {};
            const char* n = STR_Format(v, number, 32, 1, wt.decimals);
            std::snprintf(text, sizeof text, "%s%s", n ? n : "", metric ? "mm" : "\"");
        }
        m_weightList->AddItem(text, 0);
    }
    unsigned item = kNone;
    if (!m_weightKeep && !_FindWeight(m_weight, item)) item = kNone;
    if (m_weightKeep) m_weight = 0;
    m_weightList->SetCurItem(item);
}

// Rebuilds the list from the layer table and tries to keep the user's choice. The choice is
// remembered by layer id, since layers that were added or removed shift the item numbers.
void kvoEntDataEditPage::_LoadLayerList() {
    if (!m_layerList || !layerlist) return;
    unsigned item = 0, remembered = 0xFFFF;
    if (!m_layerList->GetCurItemUserData(remembered, item)) remembered = 0xFFFF;
    m_layerList->Reset();
    LoadSubLayers(*m_layerList, 0, 0);
    unsigned at = kNone;
    // If the remembered layer is gone, or nothing was selected before, the list ends with no
    // selection, which ApplyChanges takes as no change.
    if (remembered != 0 && m_layerList->GetItemByUserData(remembered, at, 0xFFFFFFFFu))
        m_layerList->SetCurItem(at);
    else
        m_layerList->SetCurItem(kNone);
}

// Adds the user layers below the parent, each followed at once by its own sublayers, so the list
// reads as a tree from top to bottom. The constructor's list keeps the layer id given with each
// item, and the rest of the page works by that id.
void LoadSubLayers(kvoDropDownControl& control, unsigned depth, unsigned short parent) {
    if (!layerlist) return;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 0, parent); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 0, parent)) {
        char name[200] = {};
        layerlist->GetName(id, name, sizeof name);
        char text[256];
        // Three blanks for each level: a layer at depth 2 starts after six blanks, one at depth 0
        // at the margin. An overlong text is cut to the buffer.
        std::snprintf(text, sizeof text, "%*s%s", static_cast<int>(3 * depth), "", name);
        control.AddItem(text, id);
        LoadSubLayers(control, depth + 1, id);
    }
}

// Works in two passes. The first reads the controls, stores changed values in the members and
// notes each change in a local flag; the second goes through the entities and applies the flagged
// properties only. Values must not be written to an entity before the second pass, because its
// undo step is taken there.
void kvoEntDataEditPage::ApplyChanges() {
    // Every property is kept unless its control now differs from the common value.
    bool name = false, resolution = false, points = false, font = false, colour = false;
    bool layer = false, locked = false, ignoreScale = false;
    char typed[81] = {};
    if (m_name->GetText(typed, sizeof typed) >= 0 && strcasecmp(typed, m_commonName) != 0) {
        STR_NZCopy(m_commonName, typed, sizeof m_commonName);
        name = true;
    }
    const unsigned resItem = CurItem(m_resolutionList);
    unsigned char newResolution = m_resolution;
    // For mixed resolutions any chosen item counts as a change, even the one that matches the
    // first entity. The other properties with a keep flag follow the same rule.
    if (resItem != kNone && (m_resolutionKeep || ItemResolution(resItem) != m_resolution)) {
        newResolution = ItemResolution(resItem);
        resolution = newResolution != 255;
    }
    const unsigned pointsItem = CurItem(m_pointsList);
    if (pointsItem != kNone && (m_showPointsKeep || short(pointsItem != 0) != m_showPoints)) {
        m_showPoints = pointsItem != 0;
        points = true;
    }
    const unsigned fontItem = m_penRowUsed ? CurItem(m_fontList) : kNone;
    if (fontItem != kNone && (m_lineStyleKeep || fontItem != m_lineStyle)) {
        m_lineStyle = static_cast<unsigned char>(fontItem);
        font = true;
    }
    bool weight = false, startArrow = false, endArrow = false;
    if (m_penRowUsed) {
        const unsigned wi = CurItem(m_weightList);
        // The size test covers an empty choice too, because kNone is larger than any index in the
        // list.
        if (wi < m_weights.size() &&
            (m_weightKeep || std::fabs(m_weights[wi].width - m_weight) >= 1e-4f)) {
            m_weight = m_weights[wi].width;
            weight = true;
        }
        const unsigned si = CurItem(m_startArrowList), ei = CurItem(m_endArrowList);
        if (si != kNone && (m_startArrowKeep || si != m_startArrow)) {
            m_startArrow = static_cast<unsigned char>(si);
            startArrow = true;
        }
        if (ei != kNone && (m_endArrowKeep || ei != m_endArrow)) {
            m_endArrow = static_cast<unsigned char>(ei);
            endArrow = true;
        }
    }
    // Any item other than the one shown is a change, also the first entity's colour chosen
    // over mixed colours.
    const unsigned colourItem = CurItem(m_colourList);
    // Suppose ten colours with item 3 shown. A new colour from the picker becomes entry 10 and the
    // item for another colour moves to 11; 10 differs from 3 and is below 11, so the colour is
    // applied. An item left on the entry for another colour fails the size test.
    if (colourItem != kNone && colourItem != m_colourItemAtLoad && colourItem < m_colours.size()) {
        m_colour = m_colours[colourItem].colour;
        colour = true;
    }
    unsigned layerIndex = 0, layerData = 0;
    // The layer may have been deleted while the palette was open, so its existence is checked
    // before its id is taken over.
    if (m_layerList->GetCurItemUserData(layerData, layerIndex) &&
        (m_layerKeep || layerData != m_layerId) && layerlist &&
        layerlist->LayerExists(static_cast<unsigned short>(layerData))) {
        m_layerId = static_cast<unsigned short>(layerData);
        layer = true;
    }
    // An unknown box still stands for mixed values, so the entities keep their own setting.
    if (!m_lockedCheck->IsUnknown() && (m_lockedKeep || m_lockedCheck->IsChecked() != m_locked)) {
        m_locked = m_lockedCheck->IsChecked() ? 1 : 0;
        locked = true;
    }
    if (m_ignoreScaleUsed && !m_ignoreScaleCheck->IsUnknown() &&
        (m_ignoreScaleKeep || m_ignoreScaleCheck->IsChecked() != m_ignoreScale)) {
        m_ignoreScale = m_ignoreScaleCheck->IsChecked() ? 1 : 0;
        ignoreScale = true;
    }
    bool scale = false, clip = false, section = false;
    if (m_allPlanes) {
        const unsigned si = CurItem(m_scaleList);
        if (si != kNone && (m_scaleKeep || si != m_scaleItem)) {
            m_scaleItem = si;
            scale = true;
        }
        if (!m_clipCheck->IsUnknown() && (m_clipKeep || m_clipCheck->IsChecked() != m_clip)) {
            m_clip = m_clipCheck->IsChecked() ? 1 : 0;
            clip = true;
        }
        const unsigned ci = CurItem(m_sectionList);
        // Compared with the item shown at load, not with the colour, because the fixed modes are
        // told apart by their item alone.
        if (ci != kNone && ci != m_sectionItemAtLoad) {
            m_sectionItem = ci;
            const unsigned entry = ci >= kFixedSections ? ci - kFixedSections : ci;
            m_sectionColour =
                entry < m_sectionColours.size() ? m_sectionColours[entry].colour : RGB8();
            section = true;
        }
    }
    // With nothing changed there is no undo step, no redraw and no notice to listeners.
    if (!name && !resolution && !points && !font && !colour && !layer && !locked && !ignoreScale &&
        !weight && !startArrow && !endArrow && !scale && !clip && !section)
        return;
    // Worked out once, before the loop, as the same scale serves every entity; it is not needed
    // for other changes.
    const double viewScale = ignoreScale ? ENTU_CalcBaseScale(nullptr) : 1.0;
    // Listeners of the selection refresh once, after every entity has changed.
    ENTSEL_NotifySelect(1);
    for (EntData* e : m_entities) {
        if (!e) continue;
        if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
        // Erased as it was, outline too; the repaint below draws it as it becomes.
        e->DrawAllWindows(kDrawEraseOutline);
        // The undo step saves the flags before any of them is altered below, so this line has to
        // stay ahead of all the changes.
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        FlagData& f = e->m_flags;
        if (SurfClass* plane = m_allPlanes ? SectionPlane(e) : nullptr) {
            // A new pen colour also sets the section colour again, since one section mode takes
            // its colour from the pen. This is left out when the section list shows no choice, so
            // mixed section colours are not overwritten.
            const bool recolour = section || (colour && CurItem(m_sectionList) != kNone);
            // The plane's own values and corners are not in its flags.
            if (scale || clip || recolour) e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            if (scale) e->Scale(static_cast<int>(m_scaleItem));
            if (clip) {
                plane->clipOn = static_cast<unsigned char>(m_clip);
                // Turning clipping on also sets the bit behind the show-points row; turning it off
                // leaves that bit alone.
                if (m_clip) f.displayBits |= 1u;
            }
            if (recolour) {
                // A new pen colour comes first: mode 2 copies it.
                if (colour) {
                    // A group's colour is its members': their flags go into the undo step too.
                    if (f.type == ENT_GROUP) static_cast<GroupClass*>(e)->SetFlagsUndo();
                    e->Color(m_colour);
                }
                e->setSectionColor(static_cast<int>(m_sectionItem), m_sectionColour);
            }
        }
        if (name) {
            // An empty name or a single blank takes the name away.
            const bool none = !m_commonName[0] || std::strcmp(m_commonName, " ") == 0;
            // A driving dimension's variable takes the new name with it; an equation variable
            // is never left without a name.
            if (!none) DCM_UpdateDimenName(e, m_commonName, 1);
            e->SetPartName(none ? "" : m_commonName);
        }
        bool displayPts = false, extents = false;
        if (resolution) {
            e->SetResolution(newResolution);
            // Only a polygon keeps display points made at its resolution.
            displayPts = f.type == ENT_POLY;
        }
        if (points) {
            // Only the lowest bit is replaced; the other display bits keep their values.
            f.displayBits =
                static_cast<unsigned char>((f.displayBits & ~1u) | (m_showPoints ? 1u : 0u));
            ENTSNAP_UpdateEntity(e);
            extents = true;
        }
        // In a mixed selection the pen rows are applied only to entities that draw with line
        // fonts; the others are passed over.
        if (ENTU_UsesLineFonts(e)) {
            if (font) f.pen.SetLineStyle(m_lineStyle);
            if (weight) {
                f.pen.SetWidth(m_weight);
                displayPts = true;
            }
            if (startArrow) UnmapArrow(f.pen, 1, m_startArrow);
            if (endArrow) UnmapArrow(f.pen, 0, m_endArrow);
        }
        if (colour) {
            // A group's colour is its members': their flags go into the undo step too.
            if (f.type == ENT_GROUP) static_cast<GroupClass*>(e)->SetFlagsUndo();
            pw_colorEntity(e, m_colour);
        }
        // A hidden layer deselects and erases what moves onto it.
        if (layer && f.layerId != m_layerId) e->ChangeLayer(m_layerId, e);
        if (locked) f.locked = static_cast<unsigned char>(m_locked);
        bool regen = true;
        // The stored bit is compared for each entity, so those that already have the wanted
        // setting are not rescaled a second time.
        if (ignoreScale && UsesIgnoreScale(e) &&
            (f.ChkBitFlag(0x80000000ul, 0) ? 1 : 0) != m_ignoreScale) {
            // The pen keeps its printed size across the view's scale.
            short asks = 0;
            if (m_ignoreScale) {
                // The two branches pass the scales in opposite order, so switching off undoes what
                // switching on did. In both, the call runs while the bit is clear: here it is set
                // afterwards, in the other branch it is cleared first.
                asks = e->ApplyInverseScale(1.0, viewScale);
                f.SetBitFlag(0x80000000ul);
            } else {
                f.ClrBitFlag(0x80000000ul);
                asks = e->ApplyInverseScale(viewScale, 1.0);
            }
            // When the call asks for it, the entity is marked for regeneration at once and the
            // recalculation below is skipped.
            if (asks) {
                LINK_SetRegenDue(1, e);
                regen = false;
            }
        }
        if (regen) {
            // Display points and extents are recalculated only when a change above called for it,
            // while the mark for regeneration is set in any case.
            if (displayPts) e->CalcDisplayPts(1, 0.0);
            if (extents) e->CalcExtents(17);
            LINK_SetRegenDue(1, e);
        }
    }
    ENTSEL_NotifySelect(2);
    // The layer manager is refreshed only when entities were moved to a layer, and once for the
    // whole selection.
    if (layer) DELayerMgr_Update(0);
    // One repaint at the end shows all the changes together; without a current drawing view there
    // is nothing to repaint.
    if (curDrawView) curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
}
