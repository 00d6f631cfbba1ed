/*
 * Builds the two menu bars as trees of kvoMenu objects, from row tables, runs of consecutive
 * string ids and runs of pictures. MENUBAR_BuildMenus creates a bar, has it filled and then
 * finalizes it; a builder makes one menu, fills it with the Add helpers and returns it for its
 * caller to attach. The helpers give an item the id menu number times 256 plus item number and
 * hand the same pair to menu_action, which passes a pick on to instream_options. The align and
 * cross-hatch items carry callbacks of their own. MENUBAR_ReleaseMenus clears menuBar and
 * menuBarSmall, so that the bars can be built again.
 */
#include "interaction/ui/mbar.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/menuhelp.h"
#include "model/globals/inputslots.h"
#include "model/system/sys_scrap.h"
#include "platform/system/sys_pending.h"

#include <string>

namespace {

// One row of a menu table: an item with its number, label (string id) and key; item 0 is a
// separator.
struct Row {
    // The number names the command, not the place in the menu: in the File rows 101 stands between
    // 10 and 14. It is added to the menu number times 256, so it must stay below 256 or it would
    // run into the ids of the next menu.
    short item;
    unsigned label;
    char key;
};

constexpr Row kFileRows[] = {
    {1, 1702, 'N'},  {2, 1703, 'O'}, {0, 0, 0},       {4, 1704, 'W'}, {5, 1705, 'S'},
    {6, 1706, 0},    {7, 1707, 0},   {0, 0, 0},       {9, 1708, 0},   {10, 1709, 0},
    {101, 5348, 0},  {0, 0, 0},      {14, 1710, 0},   {15, 1711, 0},  {0, 0, 0},
    {17, 4995, 0},   {18, 3020, 0},  {19, 1713, 'P'}, {20, 1714, 0},  {0, 0, 0},
    {22, 1715, 'Q'},
};
// The numbers are those of the full File menu, so the same cases of the File command serve both
// bars.
constexpr Row kSmallFileRows[] = {{1, 1702, 'N'}, {2, 1703, 'O'}, {0, 0, 0}, {22, 1715, 'Q'}};
constexpr Row kEditRows[] = {
    {1, 1618, 'Z'},  {2, 3984, 'Y'}, {0, 0, 0},      {4, 1719, 'X'},  {5, 1720, 'C'}, {6, 1721, 0},
    {7, 1722, 'V'},  {0, 0, 0},      {9, 1723, 'A'}, {10, 1725, '~'}, {11, 1726, 0},  {0, 0, 0},
    {13, 1727, 0},   {14, 1728, 0},  {15, 1729, 0},  {16, 1730, 0},   {17, 5199, 0},  {0, 0, 0},
    {19, 1745, 'D'}, {0, 0, 0},      {21, 1732, 0},  {0, 0, 0},       {23, 1733, 0},
};
constexpr Row kGroupRows[] = {{1, 1856, 0}, {2, 1857, 0}, {3, 1858, 0}, {4, 1859, 0}};
constexpr Row kOrderRows[] = {{1, 1850, 0}, {2, 1851, 0}, {3, 1852, 0}, {4, 1853, 0}};
// The View menu up to the user-view sub-menus, and after them.
constexpr Row kViewRowsBefore[] = {
    {1, 1755, 'R'}, {0, 0, 0},     {5, 1758, '1'}, {3, 4013, '2'}, {4, 1757, '3'}, {6, 4012, 0},
    {7, 4014, 0},   {8, 2139, 0},  {9, 1759, 0},   {10, 1760, 0},  {0, 0, 0},      {12, 1769, 0},
    {13, 5312, 0},  {14, 4397, 0}, {15, 4398, 0},  {0, 0, 0},      {17, 1761, 0},
};
// These rows follow the two sub-menus that ViewMenu adds itself, which is why the numbering goes
// on at 20.
constexpr Row kViewRowsAfter[] = {
    {20, 4457, 0},   {0, 0, 0},       {22, 1762, '['}, {23, 1763, ']'},  {24, 1764, 0},
    {25, 1765, 'F'}, {26, 1766, '4'}, {27, 1767, '6'}, {28, 1768, 0},    {29, 4403, 0},
    {30, 4452, 0},   {0, 0, 0},       {32, 1743, 0},   {117, 1736, 'G'}, {0, 0, 0},
    {34, 4404, 'T'}, {35, 4405, 0},
};
constexpr Row kPlanesRowsBefore[] = {
    {1, 4547, 0}, {2, 1772, 0}, {3, 1773, 0}, {4, 1774, 0}, {5, 1775, 0},  {6, 1776, 0},
    {7, 1777, 0}, {8, 1778, 0}, {9, 1779, 0}, {0, 0, 0},    {11, 4548, 0},
};
constexpr Row kPlanesRowsAfter[] = {{0, 0, 0}, {18, 1781, 0}, {19, 4705, 0}};

// The text of a string id; empty without a table or an entry.
std::string Label(unsigned id) {
    return id ? SS_Text(id) : std::string();
}

// The menu's own id has a low byte of 0, for example 129 * 256 = 33024 for File, and its items
// follow from 33025. Item number 0 would collide with the menu itself, which leaves it free to
// mark separators in the tables.
kvoMenu* NewMenu(unsigned id, unsigned title, short inBar) {
    return new kvoMenu(Label(title).c_str(), id * 256, inBar);
}

// The pair is stored twice: combined as the id that FindItem looks for, and separately as the two
// arguments menu_action receives. Item 7 of menu 129 gets the id 33031 and calls back with 129 and
// 7. A key of 0 means no shortcut, and the argument after it is then 0 as well.
void AddItem(kvoMenu* menu, unsigned menuId, short item, const std::string& label, char key) {
    menu->AddItem(new kvoMenuItem(label.c_str(), menuId * 256 + static_cast<unsigned>(item), key,
                                  key ? 1 : 0, menu_action, menuId, static_cast<unsigned>(item)));
}

// The table's length is taken from its type, so a row can be added without a count to keep in
// step; a plain pointer to rows would not compile here.
template <std::size_t N> void AddRows(kvoMenu* menu, unsigned menuId, const Row (&rows)[N]) {
    for (const Row& r : rows) {
        if (r.item == 0)
            menu->AddSeparatorItem();
        else
            AddItem(menu, menuId, r.item, Label(r.label), r.key);
    }
}

kvoMenu* FileMenu(bool small) {
    kvoMenu* file = NewMenu(129, kStr1701_File, 1);
    if (small)
        AddRows(file, 129, kSmallFileRows);
    else
        AddRows(file, 129, kFileRows);
    // Item 7 starts disabled. The small bar's rows have no item 7, so the search finds nothing
    // there and the test is needed.
    if (kvoMenuItem* revert = file->FindItem(129 * 256 + 7)) revert->SetEnabled(0);
    return file;
}

// Adds everything in display order, since a menu only grows at its end here. The sub-menus 140 and
// 148 are created empty and start disabled.
kvoMenu* ViewMenu() {
    kvoMenu* view = NewMenu(132, kStr1754_View, 1);
    AddRows(view, 132, kViewRowsBefore);
    view->AddItem(NewMenu(140, kStr1863_ShowView, 0));
    view->AddItem(NewMenu(148, kStr1861_DeleteView, 0));
    AddRows(view, 132, kViewRowsAfter);
    // Photo Render, after Render Options.
    kvoMenu* photo = NewMenu(139, 5990, 0);
    // Shares its text with item 34 of the View menu but is a different command, because the pair
    // is 139 and 1 rather than 132 and 34.
    AddItem(photo, 139, 1, Label(4404), 0);
    AddItem(photo, 139, 2, Label(5995), 0);
    AddItem(photo, 139, 3, Label(5991), 0);
    // Number 12 stands in fourth place, before 5 to 11: the numbers are fixed by the command, so
    // an item can be moved in the menu without changing what it runs.
    AddItem(photo, 139, 12, Label(6006), 0);
    photo->AddSeparatorItem();
    // The animations: a camera walking a path, orbiting a target, following two paths, fixed.
    AddItem(photo, 139, 5, Label(6002), 0);
    AddItem(photo, 139, 6, Label(6003), 0);
    AddItem(photo, 139, 7, Label(6004), 0);
    AddItem(photo, 139, 8, Label(6005), 0);
    photo->AddSeparatorItem();
    AddItem(photo, 139, 9, Label(5997), 0);
    AddItem(photo, 139, 10, Label(5998), 0);
    photo->AddSeparatorItem();
    // Display Last Image: there is none until a render into a window.
    AddItem(photo, 139, 11, Label(5996), 0);
    if (kvoMenuItem* last = photo->FindItem(139 * 256 + 11)) last->SetEnabled(0);
    photo->AddSeparatorItem();
    // The drawing's switches: sun light, environment map, wireframe geometry.
    AddItem(photo, 139, 13, Label(5999), 0);
    AddItem(photo, 139, 14, Label(6000), 0);
    AddItem(photo, 139, 15, Label(6001), 0);
    view->AddItem(photo);
    // The perspective distance, which the view palette's Perspective tool follows.
    AddItem(view, 132, 69, Label(kStr2526_PerspectiveDistance) + "...", 0);
    // The ambient light's settings.
    AddItem(view, 132, 60, Label(kStr3163_AmbientLight), 0);
    // The surface analysis, as the Verify menu offers it.
    view->AddItem(HELP_SurfaceAnalysisMenu());
    // The arcball and the automatic spin, reachable here until the view tool palette comes.
    view->AddSeparatorItem();
    AddItem(view, 132, 67, Label(kStr596_DynRotate), 0);
    AddItem(view, 132, 68, Label(kStr599_AutoSpin), 0);
    // These calls go by place, counted from 1 with separators included. kViewRowsBefore fills
    // places 1 to 17, so 18 is Show View, 19 is Delete View and 20 is the first row of
    // kViewRowsAfter. A row added to or taken from the first table shifts all three numbers.
    view->SetEnabled(18, 0);
    view->SetEnabled(19, 0);
    view->SetEnabled(20, 1);
    return view;
}

} // namespace

// Both numbers are narrowed to short, which the menu and item numbers used here fit. The result is
// 1 whatever the command did, so a caller cannot learn from it whether the command succeeded.
short menu_action(unsigned menuId, unsigned item) {
    instream_options(static_cast<short>(menuId), static_cast<short>(item));
    return 1;
}

kvoMenu* mbar_Edit() {
    kvoMenu* edit = NewMenu(130, kStr1718_Edit, 1);
    AddRows(edit, 130, kEditRows);
    // The three items are used without a test for null, so rows 7, 11 and 21 must stay in
    // kEditRows; dropping one would make FindItem's result unusable here.
    edit->FindItem(130 * 256 + 11)->SetChecked(1);
    edit->FindItem(130 * 256 + 21)->SetEnabled(0);
    // The scrap is asked once, while the menu is being built, so this sets only the starting state
    // of item 7.
    edit->FindItem(130 * 256 + 7)->SetEnabled(SYS_GetScrap(1, nullptr, true) ? 1 : 0);
    return edit;
}

// Layout carries three sub-menus with numbers of their own (141, 183 and 182). A pick in one of
// them reports that number, not 131, so item 1 of Group and item 1 of Layout stay apart.
kvoMenu* mbar_Layout() {
    kvoMenu* layout = NewMenu(131, kStr1735_Layout, 1);
    AddItem(layout, 131, 1, Label(kStr1739_IsolateLayer), '7');
    AddItem(layout, 131, 2, Label(kStr1740_NextLayer), '0');
    AddItem(layout, 131, 3, Label(kStr1741_PreviousLayer), '9');
    AddItem(layout, 131, 4, "Layers", 'L');
    layout->AddSeparatorItem();
    kvoMenu* group = NewMenu(141, kStr1855_Group, 0);
    AddRows(group, 141, kGroupRows);
    layout->AddItem(group);
    kvoMenu* order = NewMenu(183, kStr1849_Arrange, 0);
    AddRows(order, 183, kOrderRows);
    layout->AddItem(order);
    // Align (182): the item number is the align method, each pick one command.
    kvoMenu* align = NewMenu(182, kStr1839_Align, 0);
    // The labels follow the Align title's string id: method 1 reads string 1840 and method 9
    // string 1848. The items are made here rather than with AddItem because they need another
    // callback.
    for (short method = 1; method <= 9; ++method)
        align->AddItem(new kvoMenuItem(
            Label(1839u + unsigned(method)).c_str(), 182 * 256 + unsigned(method), 0, 0,
            [](unsigned, unsigned item) {
                // The hook is read at the moment of the pick, so it may be installed after the
                // menus are built. Until then a pick does nothing and still returns 1. The lambda
                // captures nothing, which lets it serve as a plain function pointer; the method
                // reaches it as the item number.
                if (MBAR_AlignProc) MBAR_AlignProc(short(item));
                return short(1);
            },
            182, unsigned(method)));
    layout->AddItem(align);
    layout->AddSeparatorItem();
    AddItem(layout, 131, 10, Label(2158), 0);
    AddItem(layout, 131, 13, Label(kStr1822_DrawingSetUpWizard), 0);
    return layout;
}

// The three named-plane sub-menus are created empty between the two tables. The second table
// begins with a separator row, which divides them from the items 18 and 19.
kvoMenu* mbar_Planes() {
    kvoMenu* planes = NewMenu(133, kStr1771_Planes, 1);
    AddRows(planes, 133, kPlanesRowsBefore);
    planes->AddItem(NewMenu(12, kStr4549_NamedPlanes, 0));
    planes->AddItem(NewMenu(13, kStr4550_EditNamedPlane, 0));
    planes->AddItem(NewMenu(14, kStr4665_DeleteNamedPlane, 0));
    AddRows(planes, 133, kPlanesRowsAfter);
    return planes;
}

// The Pen menu and its sub-menus: every pair goes to the pen command through menu_action.
namespace {

constexpr Row kColorRows[] = {{1, 1912, 0}, {2, 1913, 0}, {3, 1914, 0}, {4, 1915, 0},
                              {5, 1916, 0}, {6, 1917, 0}, {7, 1918, 0}, {8, 1919, 0},
                              {0, 0, 0},    {10, 1920, 0}};
constexpr Row kWeightRows[] = {{1, 1897, 0},  {2, 1898, 0},  {3, 1899, 0},  {4, 1900, 0},
                               {5, 1901, 0},  {6, 1902, 0},  {7, 1903, 0},  {8, 1904, 0},
                               {0, 0, 0},     {10, 1905, 0}, {11, 1906, 0}, {12, 1907, 0},
                               {13, 1908, 0}, {0, 0, 0},     {15, 1909, 0}};
constexpr Row kFillColorRows[] = {{1, 1866, 0}, {2, 1867, 0}, {3, 1868, 0}, {4, 1869, 0},
                                  {5, 1870, 0}, {6, 1871, 0}, {7, 1872, 0}, {8, 1873, 0},
                                  {0, 0, 0},    {10, 1874, 0}};

// Items first..last labelled by the consecutive string ids from firstLabel.
void AddRange(kvoMenu* menu, unsigned menuId, short first, short last, unsigned firstLabel) {
    // The label moves with the distance from the first item, not with the item number: items 5 to
    // 13 from string 4781 read 4781 to 4789. The run of ids must have no gaps; where it has, a
    // table of labels is used instead, as in mbar_DimStandards. With last below first nothing is
    // added.
    for (short item = first; item <= last; ++item)
        AddItem(menu, menuId, item, Label(firstLabel + static_cast<unsigned>(item - first)), 0);
}

// Picture items showing the pictures from firstPicture on.
void AddPictures(kvoMenu* menu, unsigned menuId, short first, short last, unsigned firstPicture) {
    // Works as AddRange does, with pictures in place of strings: items 2 to 9 from picture 401
    // show 401 to 408. The id and the callback pair are formed as in AddItem, so a picture item
    // runs its command in the same way.
    for (short item = first; item <= last; ++item)
        menu->AddItem(new kvoBitmapItem(firstPicture + static_cast<unsigned>(item - first),
                                        menuId * 256 + static_cast<unsigned>(item), menu_action,
                                        menuId, static_cast<unsigned>(item)));
}

} // namespace

kvoMenu* mbar_Styles() {
    kvoMenu* styles = NewMenu(187, kStr5202_LineStyles, 0);
    AddItem(styles, 187, 1, Label(kStr3594_PenStyles), 0);
    styles->AddItem(NewMenu(207, kStr5200_DeleteStyle, 0));
    styles->AddItem(NewMenu(208, kStr5201_ModifyStyle, 0));
    // Places again, counted from 1: the pen styles item is 1, and the two empty sub-menus 207 and
    // 208 are 2 and 3. They start disabled because they have nothing to offer yet.
    styles->SetEnabled(2, 0);
    styles->SetEnabled(3, 0);
    styles->AddSeparatorItem();
    AddRange(styles, 187, 5, 13, 4781);
    styles->AddSeparatorItem();
    return styles;
}

kvoMenu* mbar_Color() {
    kvoMenu* color = NewMenu(188, kStr1911_Colors, 0);
    AddRows(color, 188, kColorRows);
    return color;
}

kvoMenu* mbar_Weight() {
    kvoMenu* weight = NewMenu(189, kStr1896_Weights, 0);
    AddRows(weight, 189, kWeightRows);
    return weight;
}

kvoMenu* mbar_Pattern() {
    kvoMenu* pattern = NewMenu(190, kStr1882_LinePatterns, 0);
    // Items 1 to 11 read strings 1883 to 1893. The separator takes place 12, and the next item is
    // therefore numbered 13.
    AddRange(pattern, 190, 1, 11, 1883);
    pattern->AddSeparatorItem();
    AddItem(pattern, 190, 13, Label(kStr1894_LineFonts), 0);
    return pattern;
}

kvoMenu* mbar_Arrowheads() {
    kvoMenu* arrows = NewMenu(191, kStr1880_Arrowheads, 0);
    // The Dimension menu shows the same eleven pictures under menu 163; only the menu number tells
    // the command which arrowheads are meant.
    AddPictures(arrows, 191, 1, 11, 300);
    return arrows;
}

kvoMenu* mbar_FillPattern() {
    kvoMenu* fill = NewMenu(147, kStr1876_FillPatterns, 0);
    AddItem(fill, 147, 1, Label(kStr1877_None), 0);
    // Item 1 is a text item, so the pictures begin at item 2 and picture 401 belongs to item 2,
    // not item 1.
    AddPictures(fill, 147, 2, 9, 401);
    fill->AddSeparatorItem();
    AddItem(fill, 147, 11, Label(kStr1878_PatternPalette), 0);
    return fill;
}

// The sub-menus come from builders that return them unattached, so the order of the calls here is
// the order on screen.
kvoMenu* mbar_Pen() {
    kvoMenu* pen = NewMenu(134, kStr1784_Pen, 1);
    pen->AddItem(mbar_Styles());
    pen->AddItem(mbar_Color());
    pen->AddItem(mbar_Weight());
    pen->AddItem(mbar_Pattern());
    pen->AddSeparatorItem();
    pen->AddItem(mbar_Arrowheads());
    AddItem(pen, 134, 6, Label(kStr1785_ArrowAtStart), 0);
    AddItem(pen, 134, 7, Label(kStr1786_ArrowAtEnd), 0);
    AddItem(pen, 134, 8, Label(kStr1787_ArrowSize), 0);
    pen->AddSeparatorItem();
    pen->AddItem(mbar_FillPattern());
    kvoMenu* fillColor = NewMenu(192, kStr1865_FillColors, 0);
    AddRows(fillColor, 192, kFillColorRows);
    pen->AddItem(fillColor);
    // The hatch items go to the cross-hatch dialog's own operation, not the command table.
    pen->AddItem(new kvoMenuItem(Label(kStr3158_CrossHatch).c_str(), 134 * 256 + 12, 0, 0,
                                 XHATCHDLG_MenuAction, 0, 0));
    // The two hatch items share one callback and differ in its first argument, 0 for the one above
    // and 1 for this one. Their ids still follow the rule of menu 134, so FindItem can reach them
    // as items 12 and 13.
    pen->AddItem(new kvoMenuItem(Label(kStr3159_HatchSelection).c_str(), 134 * 256 + 13, 0, 0,
                                 XHATCHDLG_MenuAction, 1, 0));
    return pen;
}

// ---- Text and Dimension menus

kvoMenu* mbar_Font(unsigned menuId) {
    // The title is the same for both font menus, but the number must differ: Text uses 144 and
    // Dimension 178, and a pick is told apart by that alone.
    return NewMenu(menuId, kStr1945_Font, 0);
}

kvoMenu* mbar_Text() {
    kvoMenu* text = NewMenu(135, kStr1789_Text, 1);
    text->AddItem(mbar_Font(144));
    kvoMenu* sizes = NewMenu(156, kStr1928_Size, 0);
    AddRange(sizes, 156, 1, 9, 1929);
    sizes->AddSeparatorItem();
    // The string ids run on across the separator while the item numbers skip one: items 1 to 9
    // read 1929 to 1937, item 10 is the separator's place, and items 11 to 15 read 1938 to 1942.
    AddRange(sizes, 156, 11, 15, 1938);
    sizes->AddSeparatorItem();
    AddItem(sizes, 156, 17, Label(kStr1943_OtherSize), 0);
    text->AddItem(sizes);
    kvoMenu* styles = NewMenu(146, kStr1922_Style, 0);
    AddRange(styles, 146, 1, 4, 1923);
    text->AddItem(styles);
    text->AddSeparatorItem();
    AddRange(text, 135, 5, 7, 1790);
    text->AddSeparatorItem();
    AddItem(text, 135, 9, Label(kStr2136_Left), 0);
    AddItem(text, 135, 10, Label(kStr288_Center), 0);
    AddItem(text, 135, 11, Label(kStr2137_Right), 0);
    return text;
}

// Both forms add exactly seven precision items and then a separator, so the unit formats keep the
// numbers 9 to 16 whichever form is shown. The function only appends; called on a menu that still
// has its items, it would give each number twice. A null menu is ignored.
void MBAR_SetLinear(kvoMenu* menu, short fractional) {
    if (!menu) return;
    static const char* const kDashed[] = {"1-2", "1-4", "1-8", "1-16", "1-32", "1-64"};
    static const char* const kSlashed[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
    if (fractional) {
        AddItem(menu, 176, 1, Label(kStr3270_WholeUnits), 0);
        for (short i = 0; i < 6; ++i)
            AddItem(menu, 176, static_cast<short>(2 + i), kDashed[i], 0);
        // SetString finds its target by menu and item number within the full bar, not through the
        // menu pointer. Item 2 changes from "1-2" to "1/2" and item 7 from "1-64" to "1/64".
        // Without a bar the dashed texts remain.
        if (menuBar) {
            menuBar->SetString(176, 1, Label(kStr3270_WholeUnits).c_str());
            for (short i = 0; i < 6; ++i)
                menuBar->SetString(176, static_cast<short>(2 + i), kSlashed[i]);
        }
    } else {
        // Items 1 to 6 read strings 2024 to 2029; the seventh text is written out here, so that
        // the decimal form is as long as the fractional one.
        AddRange(menu, 176, 1, 6, 2024);
        AddItem(menu, 176, 7, ".xxxxxx", 0);
    }
    menu->AddSeparatorItem();
    static const unsigned kFormats[] = {kStr2030_Decimal,          kStr2031_FeetAndInches,
                                        kStr2032_FractionalInches, kStr5260_Architectural,
                                        kStr2033_Engineering,      kStr2034_Millimeters,
                                        kStr2035_Centimeters,      kStr2036_Meters};
    for (short i = 0; i < 8; ++i)
        AddItem(menu, 176, static_cast<short>(9 + i), Label(kFormats[i]), 0);
}

// Uses the same six strings as the decimal precisions but the menu number 177, which keeps a
// tolerance pick apart from a precision pick.
void MBAR_SetLinearTol(kvoMenu* menu) {
    if (menu) AddRange(menu, 177, 1, 6, 2024);
}

kvoMenu* mbar_DimLinear() {
    kvoMenu* linear = NewMenu(176, kStr2023_LinearPrecision, 0);
    // Starts in the decimal form, so no SetString call is made while the bar is still being
    // filled.
    MBAR_SetLinear(linear, 0);
    return linear;
}

kvoMenu* mbar_DimLinearTol() {
    kvoMenu* tol = NewMenu(177, kStr3161_TolerancePrecision, 0);
    MBAR_SetLinearTol(tol);
    return tol;
}

kvoMenu* mbar_DimAngular() {
    kvoMenu* angular = NewMenu(195, kStr2008_AngularFormat, 0);
    AddItem(angular, 195, 1, Label(kStr2009_DecimalDegrees), 0);
    // The degree sign is the one byte of the platform's character set.
    char dm[] = "xxDxx'";
    char dms[] = "xxDxx'xx\"";
    // Index 2 is the D in both texts, which only holds the place. The texts are arrays rather than
    // pointers to literals because this line writes into them.
    dm[2] = dms[2] = static_cast<char>(0xA1);
    AddItem(angular, 195, 2, dm, 0);
    AddItem(angular, 195, 3, dms, 0);
    AddRange(angular, 195, 4, 6, 2012);
    return angular;
}

kvoMenu* mbar_DimText() {
    kvoMenu* placement = NewMenu(174, kStr2002_TextPlacement, 0);
    AddRange(placement, 174, 1, 4, 2003);
    return placement;
}

// Laid out like the Text menu's sizes, with the same item numbers 1 to 9, 11 to 15 and 17, but
// with strings and a menu number of its own.
kvoMenu* mbar_DimSize() {
    kvoMenu* size = NewMenu(179, kStr1985_TextSize, 0);
    AddRange(size, 179, 1, 9, 1986);
    size->AddSeparatorItem();
    AddRange(size, 179, 11, 15, 1995);
    size->AddSeparatorItem();
    AddItem(size, 179, 17, Label(kStr2000_OtherSize), 0);
    return size;
}

kvoMenu* mbar_DimStandards() {
    kvoMenu* standards = NewMenu(184, kStr2063_Standards, 0);
    static const unsigned kLabels[] = {kStr2064_ANSI,       kStr2065_ISO,   kStr2067_DIN,
                                       kStr2068_JIS,        kStr2069_BSI,   kStr2071_Architectural,
                                       kStr2072_Mechanical, kStr2073_Civil, kStr5101_Custom};
    // The string ids have gaps (2065 is followed by 2067, and the last is 5101), so they come from
    // a table. The item number is the index plus 1: index 8, Custom, becomes item 9.
    for (short i = 0; i < 9; ++i)
        AddItem(standards, 184, static_cast<short>(i + 1), Label(kLabels[i]), 0);
    return standards;
}

kvoMenu* mbar_DimColor() {
    kvoMenu* color = NewMenu(175, kStr1968_Color, 0);
    AddRange(color, 175, 1, 8, 1969);
    color->AddSeparatorItem();
    AddItem(color, 175, 10, Label(kStr1977_OtherColor), 0);
    return color;
}

kvoMenu* mbar_DimWeight() {
    kvoMenu* weight = NewMenu(185, kStr1953_Weight, 0);
    AddRange(weight, 185, 1, 8, 1954);
    weight->AddSeparatorItem();
    AddRange(weight, 185, 10, 13, 1962);
    weight->AddSeparatorItem();
    AddItem(weight, 185, 15, Label(kStr1966_OtherWeight), 0);
    return weight;
}

kvoMenu* mbar_DimLayer() {
    kvoMenu* layer = NewMenu(186, kStr5693_Layer, 0);
    AddItem(layer, 186, 1, Label(kStr4787_Style7), 0);
    // ItemAt goes by place where FindItem goes by id; place 1 is the item just added, so the first
    // layer entry starts checked.
    if (kvoMenuItem* first = layer->ItemAt(1)) first->SetChecked(1);
    layer->AddSeparatorItem();
    AddItem(layer, 186, 3, Label(kStr5694_ChooseLayer), 0);
    return layer;
}

// The numbers 174 to 181, 184 to 186, 163 and 195 belong to the sub-menus, and only items 1 and 17
// report 136 itself.
kvoMenu* mbar_Dimension() {
    kvoMenu* dim = NewMenu(136, kStr1794_Dimension, 1);
    AddItem(dim, 136, 1, Label(kStr1796_DimensionStandards), 0);
    dim->AddSeparatorItem();
    dim->AddItem(mbar_DimLinear());
    dim->AddItem(mbar_DimLinearTol());
    dim->AddItem(mbar_DimAngular());
    dim->AddSeparatorItem();
    dim->AddItem(mbar_DimText());
    dim->AddItem(mbar_Font(178));
    dim->AddItem(mbar_DimSize());
    kvoMenu* style = NewMenu(180, kStr1979_TextStyle, 0);
    AddRange(style, 180, 1, 4, 1980);
    dim->AddItem(style);
    dim->AddItem(mbar_DimStandards());
    dim->AddSeparatorItem();
    dim->AddItem(mbar_DimColor());
    dim->AddItem(mbar_DimWeight());
    dim->AddItem(mbar_DimLayer());
    dim->AddSeparatorItem();
    kvoMenu* arrows = NewMenu(163, kStr1951_Arrowheads, 0);
    AddPictures(arrows, 163, 1, 11, 300);
    dim->AddItem(arrows);
    AddItem(dim, 136, 17, Label(kStr1798_ArrowSize), 0);
    kvoMenu* witness = NewMenu(181, kStr1947_WitnessLines, 0);
    AddItem(witness, 181, 1, Label(kStr1948_WitnessLineAtStart), 0);
    AddItem(witness, 181, 2, Label(kStr1949_WitnessLineAtEnd), 0);
    dim->AddItem(witness);
    return dim;
}
kvoMenu* mbar_Verify() {
    return HELP_VerifyMenu();
}
kvoMenu* mbar_Window() {
    kvoMenu* window = NewMenu(138, kStr1813_Window, 1);
    // The palette and tool-window rows are numbered by the slot they show.
    constexpr Row kWindowRows[] = {
        {kToolsSlot, 1814, 0},    {kMeshSlot, 1399, 0},        {kSurfacesSlot, 1815, 0},
        {kSolidsSlot, 1816, 0},   {kViewToolsSlot, 1610, 0},   {kDrawingViewsSlot, 1823, 0},
        {kAssemblySlot, 3156, 0}, {kLightsSlot, 3162, 0},      {0, 0, 0},
        {kHideShowSlot, 1819, 0}, {kSnapFiltersSlot, 4212, 0},
    };
    // A slot number doubles as the item number, so a slot listed in these tables must not be 0:
    // AddRows would turn its row into a separator.
    AddRows(window, 138, kWindowRows);
    // Checked while the render library palette is shown.
    AddItem(window, 138, kRenderLibrarySlot, Label(kStr3164_RenderLibrary), 0);
    // Ctrl+L is the Layout menu's Layers: two items never share a key.
    AddItem(window, 138, kExplorerSlot, "Quillmark Explorer", 0);
    constexpr Row kWindowRows2[] = {
        {kEditObjectSlot, 1731, 'I'},
        {kSelectMaskSlot, 1724, 0},
        {kUnfilledSlot, 1820, 0},
        {kSketchSlot, 4430, 0},
        {kEquationsSlot, 5203, 0},
        {kAttributesSlot, 4706, 0},
        {0, 0, 0},
        {kPalettesHiddenSlot, 4407, 0},
        {123, 5543, 0},
        {0, 0, 0},
        {25, 1827, 0},
        {0, 0, 0},
    };
    AddRows(window, 138, kWindowRows2);
    return window;
}
kvoMenu* mbar_Help() {
    return HELP_HelpMenu();
}

// Expects an empty bar, since it only appends. The help and verify menus are made elsewhere and
// merely attached here.
void buildMenuBar(kvoMenuBar* bar) {
    kvoMenu* root = bar->Menu();
    root->AddItem(FileMenu(false));
    root->AddItem(mbar_Edit());
    root->AddItem(mbar_Layout());
    root->AddItem(ViewMenu());
    root->AddItem(mbar_Planes());
    root->AddItem(mbar_Pen());
    root->AddItem(mbar_Text());
    root->AddItem(mbar_Dimension());
    root->AddItem(mbar_Verify());
    root->AddItem(mbar_Window());
    root->AddItem(mbar_Help());
}

void MENUBAR_BuildMenus() {
    // One existing bar is enough to stop the build, so a second call neither replaces nor leaks
    // the bars in use.
    if (menuBar || menuBarSmall) return;
    MENUBAR_InstallPlatformHooks();
    menuBar = new kvoMenuBar(1);
    // Items added later (user views, recent files) run through the command table too.
    menuBar->SetAppendCallback(menu_action);
    // The global is set before the menus are made, and Finalize comes only after the last of them
    // is attached.
    buildMenuBar(menuBar);
    menuBar->Finalize();
    menuBarSmall = new kvoMenuBar(2);
    menuBarSmall->SetAppendCallback(menu_action);
    // The small bar gets File and Help menus built anew instead of sharing those of the full bar,
    // so each bar can be deleted without touching the other's.
    menuBarSmall->Menu()->AddItem(FileMenu(true));
    menuBarSmall->Menu()->AddItem(mbar_Help());
    menuBarSmall->Finalize();
}

// Setting the pointers to null matters as much as deleting: MENUBAR_BuildMenus returns at once
// while either is set, and MBAR_SetLinear tests menuBar before using it. A second call does no
// harm, as deleting null has no effect.
void MENUBAR_ReleaseMenus() {
    delete menuBar;
    menuBar = nullptr;
    delete menuBarSmall;
    menuBarSmall = nullptr;
}
