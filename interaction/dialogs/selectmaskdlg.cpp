/*
 * Runs the selection filter palette: three lists of entity types, user layers and colours whose
 * highlighted rows decide what can be picked. Type and colour choices live in the masks of
 * gSelect's filter, layer choices in layerlist itself. Calls arrive through the hooks set by
 * DLG_InstallSelectMask; Update then has _ScanEnts work out which rows are listed, and the _Load
 * methods fill the lists from the masks. Clicks go the other way: DispatchEvent calls the _Read
 * methods, which write the lists back. Loading and reading must walk the shared row tables in the
 * same order, because a type or colour row is known just by its position.
 */
#include "interaction/dialogs/selectmaskdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/windowpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/dialogs/selectmask.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <unordered_map>
#include <vector>

// Rows with a string id come first and the unnamed ones after them, since ForNamedRows stops at
// the first row without a name. A named row placed after an unnamed one would never be listed.
// ETDXRef points into this table by index, so moving a row means renumbering it there.
ETypeRow ETypeData[kETypeRows + 1] = {
    {3510, nullptr, 0, 1, 1, {8}},
    {3511, nullptr, 0, 1, 1, {9}},
    {3512, nullptr, 0, 1, 1, {10}},
    {3513, nullptr, 0, 1, 1, {13}},
    {3514, nullptr, 0, 1, 1, {11}},
    {3515, nullptr, 0, 1, 1, {12, 17, 16}},
    {3516, nullptr, 0, 1, 1, {7}},
    {3518, nullptr, 0, 1, 1, {3}},
    {3519, nullptr, 0, 1, 1, {2, 15}},
    {3520, nullptr, 0, 1, 1, {4}},
    {3521, nullptr, 0, 1, 1, {5}},
    {3522, nullptr, 0, 1, 1, {6}},
    {3524, nullptr, 0, 1, 1, {26}},
    {3526, nullptr, 0, 1, 1, {21}},
    {3527, nullptr, 0, 1, 1, {22}},
    {3528, nullptr, 0, 1, 1, {25}},
    // Decals, drawing views, hatches and the rest: never listed, always pickable.
    {0, nullptr, 0, 1, 1, {36}},
    {0, nullptr, 0, 1, 1, {31}},
    {0, nullptr, 0, 1, 1, {37}},
    {0, nullptr, 0, 1, 1, {0}},
    {0, nullptr, 0, 0, 0, {0}},
};

// Gives the ETypeData row for each entity type number. Type 8 gives row 0, types 12, 16 and 17 all
// give row 5, and types with no row of their own, such as 18, go to the unnamed row 19. Several
// types on one row are switched together.
const short ETDXRef[41] = {19, 19, 8,  7,  9,  10, 11, 6,  0,  1,  2,  4,  5,  3,
                           19, 8,  5,  5,  19, 19, 19, 13, 14, 19, 19, 15, 12, 19,
                           19, 19, 19, 17, 19, 11, 19, 19, 16, 18, 0,  0,  0};

// One row per colour mask entry, telling whether the colour is listed now and was listed before
// the last scan. The row at kColorRows - 1 stands for other colours and takes its name from a
// string, not from the colour table.
EColorRow EColorData[513];

namespace {

constexpr short kSelectMaskItem = 17;
constexpr char kSection[] = "SelectMaskDlg";
constexpr unsigned kOtherColor = 3529;
constexpr int kColorRows = SELECT_COLOR_COUNT;

// Both switches are shared by the whole process and are read from the ini file when the dialog
// gets reason 257; until then these starting values hold.
short LoadUsedOnly = 0;
short AutoRefresh = 1;

kvoWindowPalette<kvoSelectMaskDlgC> gWindowPalette(kSelectMaskItem, kSection);

kvoSelectMaskDlgC* pTheSelDlg() {
    return gWindowPalette.Get();
}

// The row names live for the process once the palette is first made.
std::string gRowNames[kETypeRows];

// Copies the names into gRowNames and points the rows at that storage, so the pointers have to be
// set again whenever the strings are assigned. Before the first call no row has a name and
// ForNamedRows visits nothing.
void NameRows() {
    for (int r = 0; r < kETypeRows && ETypeData[r].nameId; ++r) {
        gRowNames[r] = SS_Text(ETypeData[r].nameId);
        ETypeData[r].name = gRowNames[r].c_str();
    }
}

template <class F> void ForNamedRows(F f) {
    for (int r = 0; ETypeData[r].name; ++r)
        f(ETypeData[r]);
}

// Calls f with the id of each layer the user-type search finds, and does nothing without a layer
// list; callbacks can therefore use layerlist without testing it.
template <class F> void ForUserLayers(F f) {
    if (!layerlist) return;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE))
        f(id);
}

// A colour table entry with an empty name counts as undefined and is left out of the full list.
bool ColorDefined(int i) {
    return rgbTable && rgbTable->entries[i].name[0] != '\0';
}

std::string ColorName(int i) {
    if (i == kColorRows - 1) return SS_Text(kOtherColor);
    return rgbTable ? std::string(rgbTable->entries[i].name) : std::string();
}

// Reloads a list keeping its top row, without redrawing each row.
template <class F> void Reload(kvoListControl* list, F fill) {
    if (!list) return;
    unsigned top = 0;
    // The top row has to be read before Reset empties the list, and can be put back only after
    // fill has added the rows again.
    const bool hasTop = list->GetTopItem(&top) != 0;
    SYS_SetRedraw(list->GetSysObj(), 0);
    list->Reset();
    fill();
    if (hasTop) list->SetTopItem(top);
    SYS_SetRedraw(list->GetSysObj(), 1);
}

// Null while there is no gSelect. Callers test for that, and the layer list still works then,
// because layer choices are not kept in the filter.
SelectStruct* Filter() {
    return gSelect ? &gSelect->filter : nullptr;
}

// The argument is tested for null and not used further: null destroys the palette, anything else
// toggles it. The lists take their masks from gSelect through Filter.
void Command(SelectClass* select) {
    if (!select) {
        gWindowPalette.Command(kvoWindowPaletteBase::kDestroy);
        return;
    }
    // The names have to be set before the toggle, as the type list is filled from named rows.
    if (!pTheSelDlg()) NameRows();
    const short on = gWindowPalette.Command(kvoWindowPaletteBase::kToggle);
    gWindowPalette.CheckItem(on);
}

// Without force this acts only while the palette exists but is hidden, so a visible palette keeps
// the user's choices.
void All(short force) {
    kvoSelectMaskDlgC* d = pTheSelDlg();
    if (d && (!d->IsManaged() || force)) d->SelectAll();
}

// The start-up and quit flags are each dealt with alone and return; other flags go to Update, and
// are dropped when there is no palette.
void Notify(unsigned flags) {
    if (flags & kMaskAtStartUp) {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        if (!ini.GetBool(kSection, "DisplayAtStartup", false)) return;
        DLG_SelectMask(gSelect);
        NewOption = 1;
        return;
    }
    if (flags & kMaskAtQuit) {
        gWindowPalette.Command(kvoWindowPaletteBase::kAtQuit);
        return;
    }
    if (kvoSelectMaskDlgC* d = pTheSelDlg()) d->Update(flags);
}

void OnScreen(short bringOn) {
    gWindowPalette.OnScreen(bringOn);
}

} // namespace

kvoSelectMaskDlgC::kvoSelectMaskDlgC(unsigned userValue, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2805_SelectionFilter).c_str(), kvoRect(50, 50, 430, 190),
                flags, 0, kSection) {
    (void)userValue;
    RestorePosition(0x10000000, 0);
    {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        div1 = ini.GetINT16(kSection, "Div1", div1);
        div2 = ini.GetINT16(kSection, "Div2", div2);
    }
    // The rectangles depend on the dividers just read and must be worked out before the controls
    // below are made from them.
    _DoSizeRects(layoutWidth, layoutHeight);
    AddControl(new kvoGroupControl(this, kTypeBox, 0, SS_Text(kStr2806_Types).c_str(), rects[0]));
    typeList = new kvoListControl(this, kTypes, 0x1, rects[1], 0);
    AddControl(typeList);
    AddControl(new kvoGroupControl(this, kLayerBox, 0, SS_Text(kStr2807_Layers).c_str(), rects[2]));
    layerList = new kvoListControl(this, kLayers, 0x1, rects[3], 0);
    AddControl(layerList);
    AddControl(new kvoGroupControl(this, kColorBox, 0, SS_Text(kStr2808_Colors).c_str(), rects[4]));
    colorList = new kvoListControl(this, kColors, 0x1, rects[5], 0);
    AddControl(colorList);
    usedOnly = new kvoCheckBtnControl(this, kUsedOnly, 0, SS_Text(kStr3531_ShowUsedOnly).c_str(),
                                      rects[6], nullptr);
    AddControl(usedOnly);
    AddControl(
        new kvoPushBtnControl(this, kSelectAll, 0, SS_Text(kStr2809_SelectAll).c_str(), rects[7]));
    AddControl(
        new kvoPushBtnControl(this, kClearAll, 0, SS_Text(kStr2810_ClearAll).c_str(), rects[8]));
    // If one of the lists or the check box has no system object, the dialog terminates and the
    // starting row state below is not set.
    if (!typeList->GetSysObj() || !layerList->GetSysObj() || !colorList->GetSysObj() ||
        !usedOnly->GetSysObj()) {
        Terminate(0);
        return;
    }
    allSelected = 1;
    ForUserLayers([](unsigned short id) {
        layerlist->SetLayerBit(id, 0, kLayerListedBefore);
        layerlist->SetLayerBit(id, 1, kLayerListedNow);
    });
    for (EColorRow& c : EColorData)
        c = {1, 1};
}

kvoSelectMaskDlgC::~kvoSelectMaskDlgC() {
    SavePosition();
}

// Even entries of rects are the group boxes and the odd ones the lists inside them, inset by 3 at
// the sides and bottom and by 12 at the top for the caption. The bottom row is built from right to
// left, each piece placed from the one before. With w = 380 and h = 140 the boxes end at 119,
// Clear All spans 306 to 376, Select All 232 to 302, and the check box 4 to 228.
void kvoSelectMaskDlgC::_DoSizeRects(short w, short h) {
    const short bottom = short(h - 21);
    const kvoRect boxes[3] = {{4, 1, div1, bottom},
                              {short(div1 + 4), 1, div2, bottom},
                              {short(div2 + 4), 1, short(w - 4), bottom}};
    for (int i = 0; i < 3; ++i) {
        rects[2 * i] = boxes[i];
        rects[2 * i + 1] = kvoRect(short(boxes[i].left + 3), short(boxes[i].top + 12),
                                   short(boxes[i].right - 3), short(boxes[i].bottom - 3));
    }
    rects[8] = kvoRect(short(w - 74), short(h - 18), short(w - 4), short(h - 1));
    rects[7] = kvoRect(short(rects[8].left - 74), rects[8].top, short(rects[8].right - 74),
                       rects[8].bottom);
    rects[6] = kvoRect(4, short(h - 16), short(rects[7].left - 4), short(h - 3));
    dividers[0] = kvoRect(div1, 1, short(div1 + 4), bottom);
    dividers[1] = kvoRect(div2, 1, short(div2 + 4), bottom);
}

// Works out which rows are to be listed, for the kinds named in flags. The present state is first
// saved as the previous one, so that Update can compare the two. With "used only" off, all named
// types, user layers and defined colours are listed and the entities are not read; otherwise
// everything starts unlisted and the walk turns on what it meets.
void kvoSelectMaskDlgC::_ScanEnts(unsigned flags, short) {
    const bool full = LoadUsedOnly == 0;
    const bool types = flags & kMaskTypes, colors = flags & kMaskColors;
    const bool layers = (flags & kMaskLayers) && layerlist;
    if (types)
        ForNamedRows([full](ETypeRow& r) {
            r.prevShown = r.shown;
            r.shown = full ? 1 : 0;
        });
    if (layers)
        ForUserLayers([full](unsigned short id) {
            layerlist->SetLayerBit(id, layerlist->GetLayerBit(id, kLayerListedNow),
                                   kLayerListedBefore);
            layerlist->SetLayerBit(id, full ? 1 : 0, kLayerListedNow);
        });
    if (colors) {
        for (int i = 0; i < kColorRows; ++i) {
            EColorData[i].prevShown = EColorData[i].shown;
            EColorData[i].shown = full && (i == kColorRows - 1 || ColorDefined(i)) ? 1 : 0;
        }
    }
    if (full || !thelist || !(types || layers || colors)) return;

    // One walk over the list: the layers' visibility and the colours' table indexes are looked
    // up once each, so the refresh costs little more than reading the entities.
    std::vector<signed char> layerState(65536, 0); // 0 unknown, 1 visible, -1 hidden
    std::vector<unsigned char> layerUsed(layers ? 65536 : 0, 0);
    std::unordered_map<uint32_t, int32_t> colorIndex;
    // Colour keys use 24 bits, so this value matches none of them and the first entity always does
    // a lookup. Red 255, green 128, blue 0 gives the key 0xFF8000.
    uint32_t lastColor = 0xFFFFFFFFu;
    int32_t lastIndex = -1;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        const FlagData& f = e->m_flags;
        // Entities that are not shown, are deleted or have a nonzero membership add nothing to the
        // lists, and neither do those on invisible layers.
        if (!f.shown || f.deleted != 0 || f.membership != 0) continue;
        const unsigned short layer = f.layerId;
        if (layerlist) {
            signed char& v = layerState[layer];
            if (!v) v = layerlist->IsVisible(layer) ? 1 : -1;
            if (v < 0) continue;
        }
        if (types && f.type >= 0 && f.type < SELECT_TYPE_COUNT)
            ETypeData[ETDXRef[f.type]].shown = 1;
        if (layers) layerUsed[layer] = 1;
        if (colors && rgbTable) {
            const RGB8 c = e->Color();
            const uint32_t key = uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
            if (key != lastColor) {
                // A run of entities in one colour skips even the map; a colour seen earlier takes
                // its index from the map, and only a new one searches the colour table.
                auto [it, fresh] = colorIndex.try_emplace(key, 0);
                if (fresh) it->second = rgbTable->RGBToIndex(c, -512, 0);
                lastColor = key;
                lastIndex = it->second;
            }
            if (lastIndex >= 0 && lastIndex < kColorRows) EColorData[lastIndex].shown = 1;
        }
    }
    // The walk marks the layer of every entity it counts, but only user layers have their listed
    // bit set.
    if (layers)
        ForUserLayers([&layerUsed](unsigned short id) {
            if (layerUsed[id]) layerlist->SetLayerBit(id, 1, kLayerListedNow);
        });
}

// Rescans the kinds in flags and reloads a list only when its set of rows changed or the force
// flag is given. Without force nothing happens while the palette is hidden, or in "used only" mode
// with automatic refresh off. Leaving before the scan keeps the row state in step with what the
// lists still show.
void kvoSelectMaskDlgC::Update(unsigned flags) {
    const bool force = flags & kMaskForce;
    if (!force && ((LoadUsedOnly && !AutoRefresh) || !IsManaged())) return;
    _ScanEnts(flags, 0);
    if (flags & kMaskTypes) {
        bool changed = force;
        ForNamedRows([&changed](ETypeRow& r) { changed = changed || r.shown != r.prevShown; });
        if (changed) _LoadETypeList();
    }
    if (flags & kMaskLayers) {
        bool changed = force;
        ForUserLayers([&changed](unsigned short id) {
            changed = changed || layerlist->GetLayerBit(id, kLayerListedNow) !=
                                     layerlist->GetLayerBit(id, kLayerListedBefore);
        });
        if (changed) {
            _LoadELayerList();
            // A changed layer list brings a new scan and a reload of the colours, whether or not
            // the caller's flags asked for colours.
            _ScanEnts(7, 0);
            _LoadEColorList();
        }
    }
    if (flags & kMaskColors) {
        bool changed = force;
        for (int i = 0; i < kColorRows && !changed; ++i)
            changed = EColorData[i].shown != EColorData[i].prevShown;
        if (changed) _LoadEColorList();
    }
}

// A row is selected when at least one of its types is on. With type 12 on and 16 and 17 off, row 5
// shows selected, and the next _ReadETypeList turns all three on. Only named rows are cleared
// first, so an unnamed row that was once on keeps its selected value even after the masks are
// emptied.
void kvoSelectMaskDlgC::_LoadETypeList() {
    ForNamedRows([](ETypeRow& r) { r.selected = 0; });
    if (SelectStruct* s = Filter())
        for (int t = 0; t < SELECT_TYPE_COUNT; ++t)
            ETypeData[ETDXRef[t]].selected |= s->typeMask[t] ? 1 : 0;
    Reload(typeList, [this] {
        unsigned row = 0;
        ForNamedRows([this, &row](ETypeRow& r) {
            if (!r.shown) return;
            typeList->AddItem(r.name, 0);
            typeList->SelectItem(row++, r.selected);
        });
    });
}

// The list position counts shown rows only: with row 2 unlisted, row 3 is read at position 2.
// Types whose row is not shown keep their mask. Unnamed rows are not read from the list, but their
// kept selected value is still written to the masks, so their types become pickable again after a
// clear.
void kvoSelectMaskDlgC::_ReadETypeList() {
    unsigned row = 0;
    ForNamedRows([this, &row](ETypeRow& r) {
        if (!r.shown) return;
        short on = 0;
        if (typeList && typeList->ItemIsSelected(row, &on)) r.selected = on;
        ++row;
    });
    if (SelectStruct* s = Filter())
        for (int t = 0; t < SELECT_TYPE_COUNT; ++t) {
            const ETypeRow& r = ETypeData[ETDXRef[t]];
            if (r.shown) s->typeMask[t] = r.selected ? 1 : 0;
        }
}

void kvoSelectMaskDlgC::_LoadELayerList() {
    Reload(layerList, [this] {
        unsigned row = 0;
        ForUserLayers([this, &row](unsigned short id) {
            if (!layerlist->GetLayerBit(id, kLayerListedNow)) return;
            char name[256] = {};
            // The layer id is stored with the item, so _ReadELayerList finds the layer from the
            // item itself and does not rely on its position.
            layerList->AddItem(layerlist->GetName(id, name, sizeof name), id);
            layerList->SelectItem(row++, layerlist->IsSelectable(id));
        });
    });
}

void kvoSelectMaskDlgC::_ReadELayerList() {
    unsigned n = 0;
    if (!layerList || !layerlist || !layerList->GetItemCount(&n)) return;
    for (unsigned row = 0; row < n; ++row) {
        unsigned id = 0xFFFFFFFFu;
        short on = 0;
        // A row that gives no id, or whose selection can't be read, is skipped and its layer stays
        // as it was.
        if (!layerList->GetItemUserData(row, id) || id == 0xFFFFFFFFu) continue;
        if (!layerList->ItemIsSelected(row, &on)) continue;
        layerlist->SetSelectable(static_cast<unsigned short>(id), on);
    }
}

void kvoSelectMaskDlgC::_LoadEColorList() {
    SelectStruct* s = Filter();
    Reload(colorList, [this, s] {
        unsigned row = 0;
        for (int i = 0; i < kColorRows; ++i) {
            if (!EColorData[i].shown) continue;
            colorList->AddItem(ColorName(i).c_str(), 0);
            colorList->SelectItem(row++, s && s->colorMask[i] ? 1 : 0);
        }
    });
}

// Colours that are not listed keep their mask. The position advances even when a row can't be
// read, or every later colour would take its neighbour's state.
void kvoSelectMaskDlgC::_ReadEColorList() {
    SelectStruct* s = Filter();
    if (!s || !colorList) return;
    unsigned row = 0;
    for (int i = 0; i < kColorRows; ++i) {
        if (!EColorData[i].shown) continue;
        short on = 0;
        if (colorList->ItemIsSelected(row, &on)) s->colorMask[i] = on ? 1 : 0;
        ++row;
    }
}

void kvoSelectMaskDlgC::SelectAll() {
    // The main loop asks at every pass while the palette is hidden: when everything is pickable
    // already nothing is reloaded and no layer change is announced.
    SelectStruct* s = Filter();
    // A cleared allSelected counts as blocked even when the masks are full, so that the lists are
    // reloaded and the flag is set again.
    bool blocked = !allSelected;
    if (s) {
        for (unsigned char t : s->typeMask)
            blocked = blocked || !t;
        for (unsigned char c : s->colorMask)
            blocked = blocked || !c;
    }
    bool layerBlocked = false;
    ForUserLayers([&layerBlocked](unsigned short id) {
        layerBlocked = layerBlocked || !layerlist->IsSelectable(id);
    });
    if (!blocked && !layerBlocked) return;
    if (s) {
        for (unsigned char& t : s->typeMask)
            t = 1;
        for (unsigned char& c : s->colorMask)
            c = 1;
    }
    // layerBlocked can be true only if ForUserLayers found a layer, so layerlist is not null here.
    // The masks and layers are changed before the reloads, which read them.
    if (layerBlocked) layerlist->SetAllSelectable(1, LAYER_TYPE_USER, 1, LAYER_NONE);
    _LoadETypeList();
    _LoadELayerList();
    _LoadEColorList();
    allSelected = 1;
}

// A toolkit that toggles the clicked row without reporting the press first: the press would
// have emptied the rows, so the row the click changed is the only one left selected.
void kvoSelectMaskDlgC::_FirstTypeClick() {
    allSelected = 0;
    unsigned row = 0;
    ForNamedRows([this, &row](ETypeRow& r) {
        if (!r.shown) return;
        short on = 0;
        const bool read = typeList && typeList->ItemIsSelected(row, &on);
        if (read) typeList->SelectItem(row, (on != 0) != (r.selected != 0) ? 1 : 0);
        ++row;
    });
}

// Empties the type and colour masks and makes the user layers unselectable, then reloads the lists
// from that state. allSelected is left alone; SelectAll still finds the work to do from the zero
// masks.
void kvoSelectMaskDlgC::_ClearAll() {
    if (SelectStruct* s = Filter()) {
        for (unsigned char& t : s->typeMask)
            t = 0;
        for (unsigned char& c : s->colorMask)
            c = 0;
    }
    if (layerlist) layerlist->SetAllSelectable(0, LAYER_TYPE_USER, 1, LAYER_NONE);
    _LoadETypeList();
    _LoadELayerList();
    _LoadEColorList();
}

short kvoSelectMaskDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    auto handled = [&event] {
        event.SetHandled();
        return short(1);
    };
    switch (id) {
    case kvoIdDialog:
        if (reason == 257) {
            IniFile ini(FILE_BuildIniFile(2, 1), false);
            // The settings must be read before Update, which uses them to choose between the full
            // and the "used only" lists.
            LoadUsedOnly = ini.GetBool(kSection, "ShowUsedOnly", false) ? 1 : 0;
            AutoRefresh = ini.GetBool(kSection, "AutoRefresh", true) ? 1 : 0;
            if (usedOnly) usedOnly->SetChecked(LoadUsedOnly);
            Update(15);
            return handled();
        }
        if (reason == 259) {
            Unmanage();
            gWindowPalette.CheckItem(0);
            return handled();
        }
        break;
    case kTypes:
    case kLayers:
    case kColors: {
        auto* list = static_cast<kvoListControl*>(FindCtl(id));
        // Applies to a left press with no other flag set; a press with further flags leaves the
        // present selection to be changed by the click.
        if (id == kTypes && reason == 2 && (event.m_metaFlags & kvoEvtLeftDown) &&
            !(event.m_metaFlags & ~unsigned(kvoEvtLeftDown)) && allSelected) {
            // The first plain press after everything was made pickable starts from nothing.
            allSelected = 0;
            if (SelectStruct* s = Filter())
                for (unsigned char& t : s->typeMask)
                    t = 0;
            _LoadETypeList();
            // The event is not marked handled, and allSelected is now 0, so the selection change
            // that follows goes straight to _ReadETypeList without _FirstTypeClick.
            return 0;
        }
        if (reason != kEvListDouble && reason != kEvSelChange) break;
        // The list is changed before it is read below, so the masks take in the result of the
        // double click.
        if (reason == kEvListDouble && list) list->SelectItem(0xFFFFFFFFu, 1);
        if (id == kTypes && reason == kEvSelChange && allSelected) _FirstTypeClick();
        if (id == kTypes)
            _ReadETypeList();
        else if (id == kLayers)
            _ReadELayerList();
        else
            _ReadEColorList();
        return handled();
    }
    case kUsedOnly:
        if (reason == kEvCheckClick && usedOnly) {
            LoadUsedOnly = usedOnly->IsChecked() ? 1 : 0;
            IniFile ini(FILE_BuildIniFile(2, 1), true);
            // Stored at once, so the next reason 257 reads back the same choice.
            ini.PutBool(kSection, "ShowUsedOnly", LoadUsedOnly != 0);
            Update(7);
            return handled();
        }
        break;
    case kSelectAll:
        if (reason == kEvPushClick) {
            SelectAll();
            return handled();
        }
        break;
    case kClearAll:
        if (reason == kEvPushClick) {
            _ClearAll();
            return handled();
        }
        break;
    default:
        break;
    }
    return kvoDialog::DispatchEvent(id, event);
}

kvoSelectMaskDlgC* DLG_SelectMaskPalette() {
    return pTheSelDlg();
}

// Answers without a palette too, as the switch is not a member of the dialog.
short DLG_SelectMaskUsedOnly() {
    return LoadUsedOnly;
}

void DLG_InstallSelectMask() {
    DLG_SelectMaskHooks& h = DLG_SelectMask_Hooks();
    h.command = &Command;
    // gSelect is read at each call and not when the hook is installed, so the toggle follows the
    // current selection object.
    h.toggle = [] { Command(gSelect); };
    h.all = &All;
    h.update = &Notify;
    h.onScreen = &OnScreen;
}
