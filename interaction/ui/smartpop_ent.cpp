// The entity menu (34) of a right click on objects: its general items, the object's name and
// measurements, the items of its kind, and the attribute submenus (resolution, pen style,
// colour, weight, pattern, layer).
#include "foundation/base/entedithooks.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/units/units.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/smartpop.h"
#include "interaction/ui/smartpop_select.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/sketchent.h"
#include "model/annotations/varequation.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/curve.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/dialogs/selectmask.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/featutils.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/instances/instname.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Show reports the id of the menu a choice came from together with its item. The attribute
// submenus carry ids of their own (37, 38, 40 and 43 to 47), so an item number means something
// only along with its menu id.
constexpr unsigned kEntMenu = 34;

// Wraps the string table lookup as a std::string, so labels can be joined and handed on with
// c_str().
std::string Text(unsigned id) {
    return SS_Text(id);
}

// Answers -1 while there are no globals.
short CurrentWindow() {
    return globals ? globals->m_curWindow : -1;
}

// Shows the menu and returns the chosen item, with the id of the menu or submenu it belongs to in
// *menuId. Both are 0 when nothing was chosen, because a negative result from Manage is folded to
// 0 and callers may treat any nonzero item as a real choice.
int Show(kvoPopupMenu& menu, short x, short y, unsigned* menuId) {
    *menuId = 0;
    int item = 0;
    // An observer that returns true has answered the choice itself and nothing appears on screen.
    // When it returns false, whatever it wrote to item is overwritten by Manage.
    if (SMARTPOP_menuObserver && SMARTPOP_menuObserver(menu, menuId, &item)) return item;
    item = menu.Manage(CurrentWindow(), x, y, 1, menuId);
    return item > 0 ? item : 0;
}

// The entry's command id packs the menu id into the high byte and the item into the low one: item
// 1 of menu 37 is 37 * 256 + 1 = 9473. An item must therefore stay below 256. The same two numbers
// also go in as the entry's data words.
kvoMenuItem* Item(kvoMenu* menu, unsigned menuId, unsigned item, std::string const& label) {
    auto* entry = new kvoMenuItem(label.c_str(), menuId * 256 + item, 0, 0, nullptr, menuId, item);
    // A menu that accepts the entry takes it over. A refused entry still belongs to this function,
    // which frees it and answers null, so a caller that uses the result has to test it.
    if (!menu->AddItem(entry)) {
        delete entry;
        return nullptr;
    }
    return entry;
}

// Formats a length in the user's unit and number of decimals, or in unit 1 with three decimals
// while there are no preferences.
std::string Length(double inches) {
    char text[64] = {};
    const short unit = prefs ? prefs->m_units->m_unitType : 1;
    const short digits = prefs ? prefs->m_units->m_decimalDigits : 3;
    // A zero length for which the conversion reports failure still reads "0" in the menu instead
    // of leaving the value blank.
    if (!UNIT_ConvertToString(inches, unit, 3, digits, text) && inches == 0)
        std::snprintf(text, sizeof text, "0");
    std::string s = text;
    // Strips the leading blanks so that exactly one space follows the colon added by Labelled.
    // Text of blanks alone becomes empty, since the search then yields npos and erase removes
    // everything.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string Angle(double degrees) {
    char text[256] = {};
    STR_FormatAngle(degrees, 6, text, sizeof text);
    return text;
}

std::string Labelled(unsigned label, std::string const& value) {
    return Text(label) + ": " + value;
}

// Goes through dynamic_cast, so a null pointer or an object that is no curve gives 0 rather than a
// bad cast.
double CurveLength(EntData* e) {
    auto* c = dynamic_cast<CurveClass*>(e);
    return c ? c->GetCurveLength(0, 1) : 0;
}

// True when value gives the same result for every object. The attribute submenus use it to decide
// whether a check mark makes sense: with mixed values nothing is checked.
bool AllShare(std::vector<EntData*> const& objects, auto value) {
    for (EntData* e : objects)
        if (!(value(e) == value(objects.front()))) return false;
    // An empty list shares nothing. This lets callers take objects.front() after a true answer
    // without a test of their own.
    return !objects.empty();
}

// Only these three types are transparent in themselves. A group is not among them and has to be
// asked through isGroupedTrans.
bool Transparent(EntData const* e) {
    const unsigned char t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_MESH || t == ENT_ASURF;
}

// The items of the object's kind that the menu remembers.
struct KindItems {
    // Each field holds the number its item received in this menu, and 0 means the item was not
    // added. Real items count from 1 and the dispatch ignores item 0, so an absent item can never
    // match a choice.
    unsigned copyWithout = 0, copyWith = 0, selectParent = 0, replaceByCopy = 0, instance = 0,
             transparency = 0, section = 0, editSketch = 0, driving = 0;
};

// Copies the object alone, without the steps that made it, and leaves the copy as the new
// selection. Insertion and property transfer share one undo list, so a single undo takes back
// both.
void CopyObjectWithoutHistory(EntData* e) {
    SMARTPOP_Select::Clear(0);
    EntData* copy = e->Copy(Matrix4());
    if (!copy || !thelist) return;
    // opened records whether this function started the undo list. Only then does it close it, so a
    // list already open around the call is left to its owner. The other commands here follow the
    // same pattern.
    const bool opened = undo && undo->InitList(Text(kStr5275_CopyWithoutHistory).c_str(), 1);
    // A copy the entity list refuses has no other owner, so it is freed here, and the undo list
    // just opened must be closed on this way out too.
    if (!thelist->Insert(copy)) {
        delete copy;
        if (opened) undo->CloseList();
        return;
    }
    // Recorded after the insertion: undoing a new object means removing it again.
    copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // A solid's copy is a part of its own with the original's name, material and density; a
    // modeler surface's copy wears a material of its own, in the same command.
    if (e->m_flags.type == ENT_SOLID) {
        // The results are not used; both calls are made for their effect, before the part data is
        // copied from one solid to the other.
        SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), 1);
        SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(copy), 1);
        SOLIDU_CopyPartData(e, copy, kvoBitField{15});
    }
    if (e->m_flags.type == ENT_ASURF) RENU_CopyRenderProps(e, copy, 1);
    SMARTPOP_Select::Add(copy);
    if (opened) undo->CloseList();
    FEAT_SetFromSelections(0);
}

// Makes an instance of the object and selects it. The old selection is cleared only once the
// instance exists, so a failure leaves it as it was.
void MakeInstance(EntData* e) {
    EntData* instance = nullptr;
    if (INST_MakePCInstance(e, &instance, Matrix4()) && instance) {
        SMARTPOP_Select::Clear(1);
        const bool opened = undo && undo->InitList(Text(kStr4619_MakeInstance).c_str(), 1);
        // The instance may already be in the entity list when it comes back, and the Find keeps it
        // from being inserted twice.
        if (!thelist->Find(instance)) thelist->Insert(instance);
        instance->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        SOLIDU_CopyPartData(e, instance, kvoBitField{15});
        if (opened) undo->CloseList();
        SMARTPOP_Select::Add(instance);
    }
    FEAT_SetFromSelections(0);
}

// A copy of the object's whole history, its result selected alone.
void CopyObjectWithHistory(EntData* e) {
    // made collects the objects the history copy consists of, while copy points to the final
    // result. All of them have to be inserted, not just the result.
    kvoList made;
    EntData* copy = nullptr;
    if (!FEATU_CopyHistory(e, &made, &copy) || !copy || !thelist) return;
    const bool opened = undo && undo->InitList(Text(kStr5272_CopyWithHistory).c_str(), 1);
    // Each inserted step gets its own removal record inside the one list, so undo takes out the
    // whole copied history together. A step that could not be inserted gets no record.
    for (long i = 0; i < made.Qty(); ++i)
        if (auto* n = static_cast<EntData*>(made.Data(i)); n && thelist->Insert(n))
            n->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (e->m_flags.type == ENT_SOLID) SOLIDU_CopyPartData(e, copy, kvoBitField{15});
    if (e->m_flags.type == ENT_ASURF) RENU_CopyRenderProps(e, copy, 1);
    SMARTPOP_Select::SelectAlone(copy);
    if (opened) undo->CloseList();
    FEAT_SetFromSelections(0);
}

// An instance gives way to a solid of its own: a copy of its history, which the command inserts
// and selects while the instance goes (delete pending, so undo brings it back).
void ReplaceInstanceByCopy(EntData* e) {
    // The menu offers this for instances only, but the test is repeated because the rest relies on
    // the object having a source and a transform.
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidInstance) return;
    kvoList made;
    EntData* copy = nullptr;
    if (!FEATU_CopyHistory(e, &made, &copy) || !copy || !thelist) return;
    const bool opened = undo && undo->InitList(Text(kStr2946_ReplaceByCopy).c_str(), 1);
    for (long i = 0; i < made.Qty(); ++i)
        if (auto* n = static_cast<EntData*>(made.Data(i)); n && thelist->Insert(n))
            n->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    SOLIDU_CopyPartData(e, copy, kvoBitField{15});
    // The history copy of an instance comes back as a copy of its source's last step, hidden as
    // the stand-in of that history and lying on the source: here it is the replacement, so it
    // shows, placed by the instance's transform.
    if (copy->m_flags.membership != 0) {
        // The release is recorded before the copy is moved, inside the same undo list as the
        // insertions above.
        copy->Undo(UNDO_FLAG, UNDO_FLG_RELEASE);
        Matrix4 placed;
        EntData* source = nullptr;
        // Without a transform the copy stays where its source lies. With one, Modify moves it and
        // Regen then rebuilds what depends on the new position.
        if (INST_GetXFormType(e, &placed, &source)) {
            copy->Modify(1, placed, nullptr);
            copy->Regen();
        }
    }
    SMARTPOP_Select::SelectAlone(copy);
    // The instance is erased while it still counts as present and is marked deleted only
    // afterwards. The replacement is drawn last, so the erase cannot wipe it out.
    e->DrawAllWindows(kDrawErase);
    e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
    copy->DrawAllWindows(kDrawNormal);
    if (opened) undo->CloseList();
    FEAT_SetFromSelections(0);
}

// An instance's history parent joins the selection.
void SelectInstanceParent(EntData* e) {
    if (e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidInstance) return;
    // The parent is added to the selection rather than replacing it, and nothing happens when the
    // instance has no parent.
    if (SolidClass* parent = FEATU_GetInstanceParent(e, nullptr))
        if (gSelect) gSelect->SelectOne(parent, 0, 1, 1);
}

// Declared ahead because it and trans_ExpandCB call each other: the group test walks the members,
// and the member callback tests nested groups.
short isGroupedTrans(EntData* e);

// Stops the walk at the first member that can be transparent, itself or inside a member group.
short trans_ExpandCB(EntData* member, void* found) {
    // For these callbacks 1 means go on to the next member and 0 means stop the walk. Deleted
    // members are passed over, so a group whose only solid is deleted does not count as
    // transparent.
    if (!member || member->m_flags.deleted) return 1;
    if (Transparent(member) || isGroupedTrans(member)) {
        *static_cast<short*>(found) = 1;
        return 0;
    }
    return 1;
}

// 1 for a group holding a solid, mesh or modeler surface, directly or in nested groups.
short isGroupedTrans(EntData* e) {
    if (!e || e->m_flags.type != ENT_GROUP) return 0;
    short found = 0;
    // found is a short because the callback writes through a short pointer; the two types have to
    // stay in step.
    LINK_ForEachChild(e, LINK_GROUP, trans_ExpandCB, &found);
    return found;
}

// A member takes the group's new transparency; member groups pass it on to theirs.
short trans_SetCB(EntData* member, void* value) {
    if (!member || member->m_flags.deleted) return 1;
    if (member->m_flags.type == ENT_GROUP) {
        // The same value pointer travels down through all nested groups, so every level reads the
        // one byte owned by ToggleTransparency.
        LINK_ForEachChild(member, LINK_GROUP, trans_SetCB, value);
    } else if (Transparent(member)) {
        // The old state is recorded before the byte changes; the other way round, undo would
        // restore the new value.
        member->Undo(UNDO_FLAG, UNDO_FLG_TRANSPARENT);
        member->m_transparent = *static_cast<unsigned char*>(value);
    }
    return 1;
}

// Flips the object's own setting. For a group the members are not flipped one by one but all take
// the group's new value: a group at 0 with members at 1 and 0 ends with everything at 1.
void ToggleTransparency(EntData* e) {
    const bool opened = undo && undo->InitList(Text(kStr4725_Transparency).c_str(), 1);
    e->Undo(UNDO_FLAG, UNDO_FLG_TRANSPARENT);
    e->m_transparent = e->m_transparent ? 0 : 1;
    if (e->m_flags.type == ENT_GROUP) {
        // A local copy, so that the callbacks have an unsigned char to point at.
        unsigned char value = e->m_transparent;
        LINK_ForEachChild(e, LINK_GROUP, trans_SetCB, &value);
    }
    if (opened) undo->CloseList();
    e->DrawAllWindows(kDrawInvalidate);
}

// Answers the surface only for a plain ENT_SURF that is a plane, otherwise null. A modeler surface
// has a type of its own and is turned away even when flat. Null input is fine, as dynamic_cast
// passes it through.
SurfClass* PlaneSurface(EntData* e) {
    auto* s = dynamic_cast<SurfClass*>(e);
    return s && s->m_flags.type == ENT_SURF && s->IsPlane() ? s : nullptr;
}

// A plane surface starts or stops showing the section of every solid. Its flag change keeps
// the shown points; the plane's own values keep the switch, the size and the clip slot, so that
// undo turns the section off again too.
void ToggleSection(SurfClass* plane) {
    const bool opened = undo && undo->InitList(Text(kStr4928_Section).c_str(), 1);
    // Both records are taken before clipOn, the display bits or the scale change, since they have
    // to hold the earlier state.
    plane->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    plane->Undo(UNDO_FLAG, UNDO_FLG_SURF_POINTS);
    plane->clipOn = plane->clipOn ? 0 : 1;
    // Only switching on prepares the plane: it turns on display bit 0, resets the clip slot to -1
    // and scales a plane whose sizeMode is 0. Switching off changes clipOn alone.
    if (plane->clipOn) {
        plane->m_flags.displayBits |= 1u;
        plane->clipIndex = -1;
        if (plane->sizeMode == 0) plane->Scale(1);
    }
    if (opened) undo->CloseList();
    plane->DrawAllWindows(kDrawInvalidate);
}

// The sketch flag in dimFlags is what tells a driving dimension from a measuring one. Anything
// that is not a dimension answers false.
bool DrivesItsSketch(EntData const* e) {
    auto const* d = dynamic_cast<DimenClass const*>(e);
    return d && (d->dimData.dimFlags & kDimFlagSketch);
}

// A dimension of a sketch switched between driving its sketch and measuring it.
void ToggleDriving(EntData* e) {
    // Runs one of two ways according to the current state: a driving dimension becomes geometry
    // driven and the constraints are solved again, any other gets a distance constraint. The state
    // is read after the undo record is taken and before either call changes it.
    auto* dim = dynamic_cast<DimenClass*>(e);
    if (!dim) return;
    const bool opened = undo && undo->InitList(Text(kStr4927_DrivingDimension).c_str(), 1);
    dim->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    dim->DrawAllWindows(kDrawInvalidate);
    if (DrivesItsSketch(dim)) {
        DCM_SetGeometryDriven(dim);
        DCM_ResolveUIO(1);
    } else {
        DCM_DistantConstraint(dim, nullptr);
    }
    if (opened) undo->CloseList();
    dim->DrawAllWindows(kDrawNormal);
}

} // namespace

// ---- Attribute submenus

RGB8 IndexToColor(unsigned index) {
    // Items count from 1 while the table counts from 0, so item 3 is red at index 2. Any other
    // index gives black, the same as item 1, so a caller that must tell the two apart has to check
    // the range first, as HandleColor does.
    static const RGB8 kColours[] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0}, {255, 255, 0},
                                    {0, 255, 0}, {0, 255, 255},   {0, 0, 255}, {255, 0, 255}};
    return index >= 1 && index <= 8 ? kColours[index - 1] : RGB8{0, 0, 0};
}

// Adds submenu 37, checking the level all the objects share. The submenu is handed to the popup,
// whose answer is returned.
int AddResolution(std::vector<EntData*>& objects, kvoPopupMenu* popup) {
    if (!popup) return 0;
    auto* menu = new kvoMenu(Text(kStr2111_Resolution).c_str(), 37 * 256, 0);
    // Menu order is not level order: item 1 stands for level 4 and item 5 for level 1.
    // HandleResolution holds the same table, and the two must be changed together. The labels are
    // the five string ids that follow the one named below.
    static const unsigned char kLevels[] = {4, 5, 3, 2, 1};
    for (unsigned item = 1; item <= 5; ++item)
        Item(menu, 37, item, Text(kStr2105_CurvesAreImprinted + item));
    if (AllShare(objects, [](EntData* e) { return e->m_flags.resolution; }))
        for (int item = 1; item <= 5; ++item)
            if (kLevels[item - 1] == objects.front()->m_flags.resolution)
                menu->ItemAt(item)->SetChecked(1);
    return popup->AddItem(menu);
}

void HandleResolution(std::vector<EntData*>& objects, unsigned item) {
    static const unsigned char kLevels[] = {4, 5, 3, 2, 1};
    // An item outside 1 to 5 falls back to level 2.
    const unsigned char level = item >= 1 && item <= 5 ? kLevels[item - 1] : 2;
    const bool opened = undo && undo->InitList(Text(kStr899_Resolution).c_str(), 1);
    for (EntData* e : objects) {
        const unsigned char selected = e->m_flags.selected;
        // The selected flag is cleared only while the flags are recorded and put back straight
        // after, so undo will not bring back a highlight from the moment of the command.
        e->m_flags.selected = 0;
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->m_flags.selected = selected;
        // Erased with the old resolution and redrawn with the new one, so SetResolution has to sit
        // between the two draws.
        e->DrawAllWindows(kDrawErase);
        e->SetResolution(level);
        e->DrawAllWindows(kDrawNormal);
    }
    if (opened) undo->CloseList();
}

void AddStyle(std::vector<EntData*>& objects, kvoPopupMenu* popup) {
    if (objects.empty() || !popup) return;
    // Rows of submenu 43: 1 is the pen style dialog item, 2 and 3 are the delete and modify
    // submenus, 4 is a separator, 5 to 13 are nine fixed styles, 14 is a separator, and the user's
    // styles start at 15. The check marks below rely on these positions.
    auto* menu = new kvoMenu(Text(kStr5202_LineStyles).c_str(), 43 * 256, 0);
    Item(menu, 43, 1, Text(kStr3594_PenStyles));
    auto* remove = new kvoMenu(Text(kStr5200_DeleteStyle).c_str(), 44 * 256, 0);
    auto* modify = new kvoMenu(Text(kStr5201_ModifyStyle).c_str(), 45 * 256, 0);
    // The first Qty_Static styles are built in and the rest are the user's. Without a style
    // manager both counts are 0, so no style is ever looked up.
    const long builtIn = StyleManager ? StyleManager->Qty_Static() : 0;
    const long all = StyleManager ? StyleManager->Qty() : 0;
    // k counts user styles from 1, so with 9 built in, k = 1 is style 10. A style that cannot be
    // found still gets an entry with an empty label, which keeps the numbers of the later ones
    // right.
    for (long k = 1; k <= all - builtIn; ++k) {
        const PenStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(builtIn + k));
        Item(remove, 44, static_cast<unsigned>(k), s ? s->name : "");
        Item(modify, 45, static_cast<unsigned>(k), s ? s->name : "");
    }
    menu->AddItem(remove);
    menu->AddItem(modify);
    const short users = all > builtIn ? 1 : 0;
    // Delete and modify can be opened only when there is at least one user style to act on.
    menu->SetEnabled(2, users);
    menu->SetEnabled(3, users);
    menu->AddSeparatorItem();
    for (unsigned item = 5; item <= 13; ++item)
        Item(menu, 43, item, Text(kStr4776_NoStyle + item));
    menu->AddSeparatorItem();
    unsigned item = 15;
    // The pass at n = builtIn adds nothing but still advances item. With 9 built in, style 10
    // therefore carries item 16, although it sits in row 15. The dispatch adds 8 to such items, so
    // it reaches PEN_PopUp as 24.
    for (long n = builtIn; n <= all; ++n, ++item)
        if (n > builtIn)
            if (const PenStyle* s = StyleManager->GetStyle(static_cast<unsigned char>(n)))
                Item(menu, 43, item, s->name);
    if (AllShare(objects, [](EntData* e) { return e->m_flags.pen.GetPenStyle(); })) {
        const long p = objects.front()->m_flags.pen.GetPenStyle();
        // Checks by row, not by item number. Built-in style 1 is in row 5, hence p + 4; with 9
        // built in, user style 10 gives 15 + (10 - 9 - 1) = 15. Style 0 checks nothing.
        if (p >= 1 && p <= builtIn && p <= 9)
            menu->SetChecked(static_cast<int>(p + 4), 1);
        else if (p > builtIn)
            menu->SetChecked(static_cast<int>(15 + (p - builtIn - 1)), 1);
    }
    popup->AddItem(menu);
}

// Adds submenu 40: items 1 to 8 are the colours of IndexToColor and item 9 opens the colour
// picker. A shared colour that is none of the eight leaves every item unchecked.
void AddColor(std::vector<EntData*>& objects, kvoPopupMenu* popup) {
    if (objects.empty() || !popup) return;
    auto* menu = new kvoMenu(Text(kStr1968_Color).c_str(), 40 * 256, 0);
    for (unsigned item = 1; item <= 9; ++item)
        Item(menu, 40, item, Text(kStr1968_Color + item));
    // Packs the three channels into one number so that AllShare can compare colours with a plain
    // ==. Red 255, green 255, blue 0 becomes 0xFFFF00.
    auto colour = [](EntData* e) {
        const RGB8 c = e->m_flags.pen.GetRGB();
        return (unsigned(c.red) << 16) | (unsigned(c.green) << 8) | c.blue;
    };
    if (AllShare(objects, colour)) {
        const RGB8 c = objects.front()->m_flags.pen.GetRGB();
        for (unsigned item = 1; item <= 8; ++item) {
            const RGB8 t = IndexToColor(item);
            if (t.red == c.red && t.green == c.green && t.blue == c.blue) {
                menu->ItemAt(static_cast<int>(item))->SetChecked(1);
                break;
            }
        }
    }
    popup->AddItem(menu);
}

void HandleColor(std::vector<EntData*>& objects, unsigned item) {
    if (objects.empty()) return;
    RGB8 colour = IndexToColor(item);
    if (item == 9) {
        // The picker starts from the first object's colour. Cancelling it returns before anything
        // has been erased, recorded or changed.
        colour = objects.front()->Color();
        short index = -1;
        if (!G2D_PickColor(&index, &colour, 0, 0)) return;
    } else if (item < 1 || item > 8) {
        return;
    }
    // The selected flags are kept aside by position in objects, so the list must not be reordered
    // before the last loop puts them back.
    std::vector<unsigned char> selected;
    for (EntData* e : objects) {
        e->DrawAllWindows(kDrawErase);
        selected.push_back(e->m_flags.selected);
        e->m_flags.selected = 0;
    }
    // The undo list holds only the flags as they were, so it can be closed before the new colour
    // is set. The selected flag is 0 at this point and is recorded that way.
    const bool opened = undo && undo->InitList(Text(kStr937_Color).c_str(), 1);
    for (EntData* e : objects)
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
    if (opened) undo->CloseList();
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->m_flags.selected = selected[i];
        objects[i]->Color(colour);
        objects[i]->DrawAllWindows(kDrawNormal);
    }
    // The colour shown by the selection mask and the pen controls may now be out of date, so both
    // are told once all the objects have changed.
    DLG_SelectMaskUpdate(4);
    PEN_SelectionChange(1);
}

void AddWeight(std::vector<EntData*>& objects, kvoPopupMenu* popup) {
    if (objects.empty() || !popup) return;
    // Rows of submenu 46: 1 to 8 are preset weights, 9 is a separator, 10 to 13 are widths 1 to 4,
    // 14 is a separator and 15 is any other weight. Items carry the same numbers as their rows, so
    // checked serves for both.
    auto* menu = new kvoMenu(Text(kStr1896_Weights).c_str(), 46 * 256, 0);
    static const unsigned kLabels[] = {kStr5768_Weight1, kStr1898_Weight2, kStr1899_Weight3,
                                       kStr1900_Weight4, kStr1901_Weight5, kStr1902_Weight6,
                                       kStr1903_Weight7, kStr1904_Weight8};
    for (unsigned item = 1; item <= 8; ++item)
        Item(menu, 46, item, Text(kLabels[item - 1]));
    menu->AddSeparatorItem();
    for (unsigned item = 10; item <= 13; ++item)
        Item(menu, 46, item, Text(1895 + item));
    menu->AddSeparatorItem();
    Item(menu, 46, 15, Text(kStr1909_OtherWeight));
    if (AllShare(objects, [](EntData* e) { return e->m_flags.pen.GetWidth(); })) {
        // The sign of the width tells two kinds apart: zero or below is compared, with its sign
        // turned, against the eight presets, and above zero against the whole widths 1 to 4. A
        // width of 2 checks item 11, since 11 - 9 = 2; a width of 2.5 matches none and leaves item
        // 15 checked.
        const float w = objects.front()->m_flags.pen.GetWidth();
        int checked = 15;
        if (w <= 0) {
            for (int item = 1; item <= 8; ++item)
                if (PEN_PenMenuItemIsWt(static_cast<short>(item), -w)) {
                    checked = item;
                    break;
                }
        } else {
            for (int item = 10; item <= 13; ++item)
                if (std::fabs(double(w) - (item - 9)) < 0.0001) {
                    checked = item;
                    break;
                }
        }
        menu->SetChecked(checked, 1);
    }
    popup->AddItem(menu);
}

void AddPattern(std::vector<EntData*>& objects, kvoPopupMenu* popup) {
    if (objects.empty() || !popup) return;
    auto* menu = new kvoMenu(Text(kStr1882_LinePatterns).c_str(), 47 * 256, 0);
    // Line font n becomes item n + 1, since item 0 would read as no choice. The list ends early at
    // the first font without information.
    for (long n = 0; n <= 10; ++n) {
        char name[256] = {}, description[256] = {};
        if (!LFM_GetInfo(n, name, description)) break;
        Item(menu, 47, static_cast<unsigned>(n + 1), std::string(name) + " " + description);
    }
    menu->AddSeparatorItem();
    Item(menu, 47, 13, Text(kStr1894_LineFonts));
    if (AllShare(objects, [](EntData* e) { return e->m_flags.pen.GetLineStyle(); })) {
        const int f = objects.front()->m_flags.pen.GetLineStyle();
        // Fonts 0 to 10 check rows 1 to 11. With all eleven present the separator is row 12, so a
        // higher font checks row 13, the entry for the remaining fonts.
        menu->SetChecked(f <= 10 ? f + 1 : 13, 1);
    }
    popup->AddItem(menu);
}

// Adds the child layers of parent that pass the filter, each followed directly by its own
// children, so the flat menu reads as a tree. count is shared by the whole recursion and numbers
// the entries across all levels.
void BuildSubLayers(kvoMenu* menu, unsigned depth, unsigned& count, unsigned short parent,
                    unsigned filter, unsigned short current, bool checkCurrent) {
    if (!menu || !layerlist) return;
    const auto mask = static_cast<unsigned char>(filter);
    // The limit keeps clear of item 254, which AddLayerSubMenu uses: count runs from 0 to 249 at
    // most, giving items 1 to 250.
    for (unsigned short id = layerlist->FindFirst(mask, 0, parent); id && count <= 249;
         id = layerlist->FindNext(id, mask, 0, parent)) {
        char name[256] = {};
        layerlist->GetName(id, name, sizeof name);
        // Three blanks for each level show the nesting, so a layer two levels down is indented by
        // six.
        const std::string text = std::string(3 * depth, ' ') + name;
        // 0x2601 is 38 * 256 + 1, so the first layer is item 1 of submenu 38. The layer id goes
        // into the first data word, where other entries keep their menu id; HandleLayerSubMenu
        // reads it from there.
        auto* entry = new kvoMenuItem(text.c_str(), 0x2601 + count, 0, 0, nullptr, id, 0);
        ++count;
        if (!menu->AddItem(entry)) {
            delete entry;
            continue;
        }
        if (checkCurrent && id == current) entry->SetChecked(1);
        BuildSubLayers(menu, depth + 1, count, id, filter, current, checkCurrent);
    }
}

kvoMenu* AddLayerSubMenu(std::vector<EntData*>& objects, kvoPopupMenu& popup) {
    auto* menu = new kvoMenu(Text(kStr2112_Layer).c_str(), 38 * 256, 0);
    const bool share = AllShare(objects, [](EntData* e) { return e->m_flags.layerId; });
    // With mixed layers shared is only a filler. share goes along as checkCurrent, so the 0 is
    // never taken for a layer to check.
    const unsigned short shared = share ? objects.front()->m_flags.layerId : 0;
    DELayerPage* page = DEDLG_GetCtlPageLayerMgr(0);
    // Without the layer manager's page there is no root or filter to list by, and the submenu
    // comes back without having been added to the popup. The caller then has to free it.
    if (!page) return menu;
    unsigned count = 0;
    BuildSubLayers(menu, 0, count, page->displayRoot, page->filter, shared, share);
    if (count) menu->AddSeparatorItem();
    Item(menu, 38, 254, Text(kStr1878_PatternPalette));
    popup.AddItem(menu);
    return menu;
}

void HandleLayerSubMenu(std::vector<EntData*>& objects, unsigned item, kvoMenu* layerMenu) {
    // Item 254 is no layer entry, so it is handled before the lookup by position: it hands the
    // whole choice to ENTLIST_ChangeLayer.
    if (item == 254) {
        ENTLIST_ChangeLayer(objects);
        return;
    }
    kvoMenuItem* entry = layerMenu ? layerMenu->ItemAt(static_cast<int>(item)) : nullptr;
    if (!entry || !layerlist) return;
    // The item keeps its layer id in its first data word (the callback's argument).
    const auto layer = static_cast<unsigned short>(entry->Data1());
    // Checked before the undo list is opened, so a layer that no longer exists leaves no empty
    // command behind.
    if (!layerlist->LayerExists(layer)) return;
    const bool opened = undo && undo->InitList(Text(kStr2121_ChangeLayer).c_str(), 1);
    for (EntData* e : objects) {
        // The flags hold the layer id, so recording them before ChangeLayer is what lets undo put
        // the object back on its old layer.
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        e->ChangeLayer(layer, e);
    }
    if (opened) undo->CloseList();
    DLG_SelectMaskUpdate(2);
}

// ---- The entity menu

void _AddEntMenuParameters(EntData* ent, unsigned& next, kvoPopupMenu* menu) {
    // The name always takes the first number, which makes it item 7 in the single-object menu. How
    // many numbers follow depends on the kind: a full circle adds two and an arc four, so later
    // items have no fixed number. Kinds without a case below get the name only.
    if (!ent || !menu) return;
    char name[256] = {};
    ENTU_GetUIName(*ent, name, sizeof name);
    menu->AddItem(next++, name);
    auto add = [&](std::string const& text) { menu->AddItem(next++, text.c_str()); };
    switch (ent->m_flags.type) {
    case ENT_LINE:
        if (auto* line = dynamic_cast<LineClass*>(ent); line && ent->NumDefPts > 0)
            add(Labelled(kStr618_Length, Length(line->Length())));
        break;
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(ent)) {
            // A sweep of exactly 360 is shown as a circle, with diameter and circumference.
            // Anything less is an arc, with radius, both angles and arc length.
            if (c->Angle() == 360.0) {
                add(Labelled(kStr378_Diameter, Length(2 * c->Radius())));
                add(Labelled(kStr2114_Circumference, Length(CurveLength(ent))));
            } else {
                add(Labelled(kStr2119_Radius, Length(c->Radius())));
                add(Labelled(kStr2117_StartAngle, Angle(c->StartAngle())));
                add(Labelled(kStr2118_EndAngle, Angle(c->EndAngle())));
                add(Labelled(kStr2120_ArcLength, Length(CurveLength(ent))));
            }
        }
        break;
    case ENT_CONIC:
        if (auto* c = dynamic_cast<ConicClass*>(ent)) {
            char text[128];
            std::snprintf(text, sizeof text, "%s: %lf", Text(kStr254_Rho).c_str(), c->Rho());
            add(text);
            add(Labelled(kStr618_Length, Length(CurveLength(ent))));
        }
        break;
    case ENT_SPLINE:
    case ENT_ACURVE:
    case ENT_BSPL:
        add(Labelled(kStr618_Length, Length(CurveLength(ent))));
        break;
    case ENT_ELLIPSE:
        if (auto* e = dynamic_cast<EllipseClass*>(ent)) {
            add(Labelled(kStr2115_MajorRadius, Length(e->MajorRadius())));
            add(Labelled(kStr2116_MinorRadius, Length(e->MinorRadius())));
            // Angles are listed only for a partial ellipse. A full one, from 0 to 360, shows its
            // circumference instead.
            if (e->StartAngle() != 0 || e->EndAngle() != 360) {
                add(Labelled(kStr2117_StartAngle, Angle(e->StartAngle())));
                add(Labelled(kStr2118_EndAngle, Angle(e->EndAngle())));
                add(Labelled(kStr618_Length, Length(CurveLength(ent))));
            } else {
                add(Labelled(kStr2114_Circumference, Length(CurveLength(ent))));
            }
        }
        break;
    default:
        break;
    }
}

void HandleBlankOff(std::vector<EntData*>& ents) {
    const bool opened = undo && undo->InitList(Text(kStr515_Hide).c_str(), 1);
    for (EntData* e : ents) {
        // The flag is cleared first so that a hidden object does not stay marked as selected. The
        // object is erased while still visible, and the Undo call both records the blank state and
        // changes it, since nothing else here hides the object.
        e->m_flags.selected = 0;
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_FLAG, UNDO_FLG_BLANK);
    }
    if (opened) undo->CloseList();
}

void HandleBlankOnOnly(std::vector<EntData*>& ents) {
    const bool opened = undo && undo->InitList(Text(kStr517_Show).c_str(), 1);
    // Walks the whole entity list and hides what is not in ents. The objects in ents are left as
    // they are, so one already hidden is not brought back.
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        // Only what the edited drawing view holds, or the sheet's own objects when none is.
        if (!e || !e->CheckFlags() || !AUXVIEW_IsActiveEntity(e) ||
            std::find(ents.begin(), ents.end(), e) != ents.end())
            continue;
        e->Undo(UNDO_FLAG, UNDO_FLG_BLANK);
        e->m_flags.selected = 0;
    }
    if (opened) undo->CloseList();
    // Nothing is erased inside the loop; the view is told once that it has changed, after all the
    // flags are set.
    if (curDrawView) curDrawView->Change(1);
}

namespace {

// What a rename changes, kept by its undo record.
struct NameRecord {
    // A plain block of fixed size, because the undo record carries it as raw data with a length,
    // and RestoreName accepts only exactly this length.
    char name[256] = {};
};

// Called by the undo record that HandleRename saves. It answers 0 without touching the object when
// the object or data is missing or the length does not match, and 1 once the name is back.
short RestoreName(EntData* e, long* data, long length) {
    if (!e || !data || length != long(sizeof(NameRecord))) return 0;
    NameRecord record;
    // Copied out rather than read through a cast pointer, as the data arrives typed as long.
    std::memcpy(static_cast<void*>(&record), data, sizeof record);
    // The variable of a dimension's name goes back with it.
    DCM_UpdateDimenName(e, record.name, 3);
    e->SetPartName(record.name);
    return 1;
}

} // namespace

void HandleRename(EntData* ent) {
    if (!ent) return;
    NameRecord before;
    ent->GetPartName(before.name, static_cast<short>(sizeof before.name - 1));
    char name[256] = {};
    // The dialog edits a second buffer, so before keeps the old name for the comparison and the
    // undo record.
    std::snprintf(name, sizeof name, "%s", before.name);
    if (!SYS_LabelDialog(Text(kStr1617_Name).c_str(), name, 0)) return;
    // An unchanged name ends here, before an undo list is opened, so confirming the dialog without
    // an edit does not count as a command.
    if (std::strcmp(name, before.name) == 0) return;
    // One undoable command, so the rename marks the drawing changed and Undo takes it back.
    const bool opened = undo && undo->InitList(Text(kStr1617_Name).c_str(), 1);
    if (undo)
        undo->SaveMiscData(ent, reinterpret_cast<long*>(&before), long(sizeof before), RestoreName,
                           nullptr);
    // A dimension's variable takes the new name with it.
    DCM_UpdateDimenName(ent, name, 3);
    ent->SetPartName(name);
    if (opened) undo->CloseList();
    FEAT_SetFromSelections(0);
}

namespace {

// A solid or modeler surface finds its sketch through the picked face or edge; a curve, point
// or dimension directly.
bool SketchOfPick(EntData* o, EntData*& sketch) {
    // Reset first, so the caller never sees an earlier sketch after a false answer. True requires
    // both that the lookup succeeds and that it delivers a sketch.
    sketch = nullptr;
    const int type = o->m_flags.type;
    if (type == ENT_SOLID || type == ENT_ASURF) {
        return DCM_SketchFromSelect(o, SMARTPOP_Select::FirstPickId(), &sketch) && sketch;
    }
    return (o->ClassType() == ENT_CLASS_CURVE || type == ENT_DIMEN) &&
           DCM_SketchFromSelect(o, 0, &sketch) && sketch;
}

// The kinds whose Edit Sketch item enters sketch mode.
bool EditsSketch(int type) {
    return type == 1 || type == ENT_SOLID || type == ENT_POINT || type == ENT_LINE ||
           type == ENT_CIRCLE || type == ENT_ELLIPSE || type == ENT_DIMEN;
}

} // namespace

// The single-entity menu's Change Type item.
constexpr unsigned kChangeTypeItem = 5;

// Builds the menu, shows it and carries out the choice. Items of the main menu are numbered by
// next: 1 hide, 2 show only, 3 separator, 4 edit, 5 change type or group properties, 6 separator,
// 7 name or summary. The dispatch below uses these numbers literally, so an item inserted before
// them means changing it there too.
short HandleEntSelectedPopup(std::vector<EntData*>& targets, EntData* sub, EntData* other, short x,
                             short y) {
    (void)other;
    if (targets.empty()) return 0;
    kvoPopupMenu menu(kEntMenu);
    unsigned next = 1;
    menu.AddItem(next++, Text(kStr522_Hide).c_str());
    menu.AddItem(next++, Text(kStr526_ShowOnly).c_str());
    // Separators use up a number as well, which is why the edit item is 4 and not 3.
    menu.AddSeparator(next++);
    // The attribute submenus take no number from next, since their choices come back under their
    // own menu ids.
    AddResolution(targets, &menu);
    AddStyle(targets, &menu);
    AddColor(targets, &menu);
    AddWeight(targets, &menu);
    AddPattern(targets, &menu);
    kvoMenu* layers = AddLayerSubMenu(targets, menu);
    // Decides who owns the layer submenu. Once it is in the popup it must not be deleted here; if
    // it was never added, the delete at the end of the function frees it.
    const bool layersAdded = layers && menu.Menu()->IndexOf(layers) > 0;
    menu.AddItem(next++, Text(kStr1731_EditObject).c_str());
    KindItems kind;
    EntData* sketch = nullptr;
    EntData* o = targets.front();
    const bool single = targets.size() == 1;
    if (single) {
        menu.AddItem(next++, Text(kStr4613_ChangeType).c_str());
        menu.AddSeparator(next++);
        // When the caller gave no edge, the pick id is compared with the edge ids of the solid or
        // modeler surface, and the first match becomes sub. Without a match sub stays null and the
        // body itself is described.
        if (!sub && SMARTPOP_Select::FirstKind() == 5 &&
            (o->m_flags.type == ENT_SOLID || o->m_flags.type == ENT_ASURF)) {
            const long id = SMARTPOP_Select::FirstPickId();
            std::vector<SolidEdgeCurve>* edges = nullptr;
            if (auto* s = dynamic_cast<SolidClass*>(o)) edges = &s->data.EdgeCurves;
            if (auto* s = ASURF_Cast(o)) edges = &s->m_edgeCurves;
            for (size_t i = 0; edges && i < edges->size() && !sub; ++i)
                if ((*edges)[i].curve && (*edges)[i].curve->EdgeId() == id) sub = (*edges)[i].curve;
        }
        // A picked edge supplies only the name and measurements shown here. The commands further
        // down still work on o.
        _AddEntMenuParameters(sub ? sub : o, next, &menu);
        if (o->m_flags.type == ENT_TEXT) {
            menu.AddSeparator(next++);
            for (unsigned id : {3546u, 3547u, 1922u})
                menu.AddItem(next++, Text(id).c_str());
        }
        if (o->m_flags.type == ENT_SOLID || o->m_flags.type == ENT_ASURF) menu.AddSeparator(next++);
        if (o->m_flags.type == ENT_SOLID) {
            // The number is noted just before the item is added, because it depends on how many
            // measurements came before. For a solid without a picked edge the name is 7, the
            // separator 8 and this item 9; a full-circle edge adds two measurements and moves it
            // to 11.
            kind.copyWithout = next;
            menu.AddItem(next++, Text(kStr5273_CopyWithoutHistory).c_str());
            short isCopy = 0;
            // Called only for isCopy. An instance is offered its parent and a replacement, any
            // other solid an instance or a copy with history, so the unused pair stays 0.
            FEATU_GetInstanceParent(o, &isCopy);
            if (isCopy) {
                kind.selectParent = next;
                menu.AddItem(next++, Text(kStr4614_SelectParent).c_str());
                kind.replaceByCopy = next;
                menu.AddItem(next++, Text(kStr2945_ReplaceByCopy).c_str());
            } else {
                kind.instance = next;
                menu.AddItem(next++, Text(kStr4615_MakeInstance).c_str());
                kind.copyWith = next;
                menu.AddItem(next++, Text(kStr4616_CopyWithHistory).c_str());
            }
        } else if (o->m_flags.type == ENT_ASURF) {
            kind.copyWithout = next;
            menu.AddItem(next++, Text(kStr5274_CopyWithoutHistory).c_str());
            kind.copyWith = next;
            menu.AddItem(next++, Text(kStr4616_CopyWithHistory).c_str());
        }
        if (SketchOfPick(o, sketch)) {
            kind.editSketch = next;
            menu.AddItem(next++, Text(kStr4728_EditSketch).c_str());
        }
        // At most one of these three switches appears, and its check mark shows the state before
        // the click.
        if (Transparent(o) || isGroupedTrans(o)) {
            menu.AddSeparator(next++);
            kind.transparency = next;
            if (kvoMenuItem* t = menu.AddItem(next++, Text(kStr4726_Transparent).c_str()))
                t->SetChecked(o->m_transparent ? 1 : 0);
        } else if (SurfClass* plane = PlaneSurface(o)) {
            kind.section = next;
            if (kvoMenuItem* t = menu.AddItem(next++, Text(kStr4925_Section).c_str()))
                t->SetChecked(plane->clipOn ? 1 : 0);
        } else if (o->m_flags.type == ENT_DIMEN && DCM_GetSketchSurface(o)) {
            kind.driving = next;
            if (kvoMenuItem* t = menu.AddItem(next++, Text(kStr4926_DrivingDimension).c_str()))
                t->SetChecked(DrivesItsSketch(o) ? 1 : 0);
        }
        // Has to come after the edge search and SketchOfPick, since both read the first pick from
        // the selection that this call changes.
        SMARTPOP_Select::SelectAlone(o);
    } else {
        menu.AddItem(next++, Text(kStr5770_GroupProperties).c_str());
        menu.AddSeparator(next++);
        // Looks for a word that fits all the targets. The sub name is preferred and the type name
        // is the fallback; either is emptied as soon as two targets differ, while a target with an
        // empty name does not count against it. If both end up empty, the summary gives just the
        // number of objects.
        char kindName[512] = {}, typeName[512] = {};
        o->GetSubName(kindName, sizeof kindName, 0);
        ENTU_TypeToStr(o->m_flags.type, o->m_flags.subtype, typeName, sizeof typeName, 0);
        for (size_t i = 1; i < targets.size() && (kindName[0] || typeName[0]); ++i) {
            char k[512] = {}, t[512] = {};
            targets[i]->GetSubName(k, sizeof k, 0);
            ENTU_TypeToStr(targets[i]->m_flags.type, targets[i]->m_flags.subtype, t, sizeof t, 0);
            if (kindName[0] && k[0] && std::strcmp(kindName, k)) kindName[0] = 0;
            if (typeName[0] && t[0] && std::strcmp(typeName, t)) typeName[0] = 0;
        }
        char summary[1200];
        const char* common = kindName[0] ? kindName : typeName;
        if (common[0])
            std::snprintf(summary, sizeof summary, "%ld %s %s", long(targets.size()), common,
                          Text(kStr2334_Selected).c_str());
        else
            std::snprintf(summary, sizeof summary, "%ld %s", long(targets.size()),
                          Text(kStr2334_Selected).c_str());
        menu.AddItem(next++, summary);
    }

    unsigned menuId = 0;
    const int chosen = Show(menu, x, y, &menuId);
    const auto item = static_cast<unsigned>(chosen);
    // The test for a nonzero item matters here: a kind field left at 0 would otherwise match when
    // nothing was chosen.
    if (menuId == kEntMenu && item) {
        if (item == 1) {
            HandleBlankOff(targets);
        } else if (item == 2) {
            HandleBlankOnOnly(targets);
        } else if (item == 4) {
            // The selected flag is set on every target before the dialog opens, so that all of
            // them are marked and not just the first.
            for (EntData* e : targets)
                e->m_flags.selected = 1;
            DLG_EditEntity(1);
            DLG_EntEditUpdate(0);
        } else if (single && item == kChangeTypeItem) {
            // The Edit menu's Change Type, through the command table.
            instream_options(130, 16);
        } else if (single && item == 7) {
            HandleRename(o);
        } else if (single && item == kind.copyWithout) {
            CopyObjectWithoutHistory(o);
        } else if (single && item == kind.instance) {
            MakeInstance(o);
        } else if (single && item == kind.copyWith) {
            CopyObjectWithHistory(o);
        } else if (single && item == kind.selectParent) {
            SelectInstanceParent(o);
        } else if (single && item == kind.replaceByCopy) {
            ReplaceInstanceByCopy(o);
        } else if (single && item == kind.editSketch) {
            if (EditsSketch(o->m_flags.type)) DCM_EditSketchOf(sketch);
        } else if (single && item == kind.transparency) {
            ToggleTransparency(o);
            // The whole view needs a change only while it is drawn with transparency; the object
            // itself was already invalidated by ToggleTransparency.
            if (RenderOptions.useTransparency && curDrawView) curDrawView->Change(1);
        } else if (single && item == kind.section) {
            // PlaneSurface cannot be null here, because kind.section is set only when the same
            // call found a plane while the menu was built.
            ToggleSection(PlaneSurface(o));
            if (RenderOptions.useClipPlanes && curDrawView) curDrawView->Change(1);
        } else if (single && item == kind.driving) {
            ToggleDriving(o);
        }
    } else if (menuId == 37) {
        HandleResolution(targets, item);
    } else if (menuId == 40) {
        HandleColor(targets, item);
    } else if (menuId == 38 && layersAdded) {
        HandleLayerSubMenu(targets, item, layers);
    } else if (menuId == 43) {
        // Items 1 to 13 go through unchanged, and user styles are moved up by 8, so item 16 is
        // sent as 24.
        PEN_PopUp(187, static_cast<short>(item >= 15 ? item + 8 : item));
    } else if (menuId == 44) {
        PEN_PopUp(207, static_cast<short>(item));
    } else if (menuId == 45) {
        PEN_PopUp(208, static_cast<short>(item));
    } else if (menuId == 46) {
        PEN_PopUp(189, static_cast<short>(item));
    } else if (menuId == 47) {
        PEN_PopUp(190, static_cast<short>(item));
    }
    if (!layersAdded) delete layers;
    // Any choice, from the main menu or a submenu, may have changed what the edit dialog shows;
    // with no choice menuId is 0 and the dialog is left alone.
    if (menuId) DLG_EntEditUpdate(0);
    // The item number is returned whichever menu it came from, so the caller can tell a choice
    // from none (0) but not which menu was used.
    return static_cast<short>(chosen);
}
