/*
 * Builds the full and the small menu bar from constant row tables. AddRows turns each row into an
 * item that carries its menu id and item number, and menu_action passes that pair to the command
 * table when the item is chosen. The mbar_ functions each make one menu, and buildMenuBar hangs
 * them on the bar in display order. Both bars live in globals: MENUBAR_BuildMenus fills them once,
 * and MENUBAR_ReleaseMenus must run before they can be built again.
 */
#include "modeling/ui/mbar.h"

#include "modeling/base/istring/istring.h"
#include "modeling/macfiles/sys_pending.h"
#include "modeling/ui/instream.h"
#include "modeling/ui/menuhelp.h"

#include <string>

namespace {

// One row of a menu table: an item with its number, label (string id) and key; item 0 is a
// separator.
struct Row {
    short item;
    // Looked up when the menu is built, not when it is opened.
    unsigned label;
    // 0 leaves the item without a shortcut key.
    char key;
};

// The first number is the command, not the position: 101 sits between 10 and 14. Rows can be moved
// freely, but a changed number runs another command.
constexpr Row kFileRows[] = {
    {1, 1702, 'N'},  {2, 1703, 'O'}, {0, 0, 0},       {4, 1704, 'W'}, {5, 1705, 'S'},
    {6, 1706, 0},    {7, 1707, 0},   {0, 0, 0},       {9, 1708, 0},   {10, 1709, 0},
    {101, 5348, 0},  {0, 0, 0},      {14, 1710, 0},   {15, 1711, 0},  {0, 0, 0},
    {17, 4995, 0},   {18, 3020, 0},  {19, 1713, 'P'}, {20, 1714, 0},  {0, 0, 0},
    {22, 1715, 'Q'},
};
// Uses the same numbers and keys as the full table, so both bars run the same commands.
constexpr Row kSmallFileRows[] = {{1, 1702, 'N'}, {2, 1703, 'O'}, {0, 0, 0}, {22, 1715, 'Q'}};
// Items 7, 11 and 21 have to stay in this table, because mbar_Edit looks them up and uses the
// result without a null check.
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
// Opens with a separator to set these items off from the sub-menus that mbar_Planes adds before
// them.
constexpr Row kPlanesRowsAfter[] = {{0, 0, 0}, {18, 1781, 0}, {19, 4705, 0}};

// The text of a string id; empty without a table or an entry.
std::string Label(unsigned id) {
    // Id 0 gives an empty text without a lookup.
    return id ? SS_Text(id) : std::string();
}

// A menu's own id is the start of its block of 256, so menu 129 gets 33024 and its items follow
// from 33025.
kvoMenu* NewMenu(unsigned id, unsigned title, short inBar) {
    return new kvoMenu(Label(title).c_str(), id * 256, inBar);
}

// The id joins menu and item: Edit item 7 becomes 130 * 256 + 7 = 33287, the value FindItem is
// given later. Item numbers must stay below 256, or they would run into the next menu's block. The
// pair is also passed on separately for menu_action.
void AddItem(kvoMenu* menu, unsigned menuId, short item, const std::string& label, char key) {
    menu->AddItem(new kvoMenuItem(label.c_str(), menuId * 256 + static_cast<unsigned>(item), key,
                                  key ? 1 : 0, menu_action, menuId, static_cast<unsigned>(item)));
}

// Takes the table as an array reference, so its length comes from its type and no end marker is
// needed.
template <std::size_t N> void AddRows(kvoMenu* menu, unsigned menuId, const Row (&rows)[N]) {
    for (const Row& r : rows) {
        if (r.item == 0)
            menu->AddSeparatorItem();
        else
            AddItem(menu, menuId, r.item, Label(r.label), r.key);
    }
}

kvoMenu* FileMenu(bool small) {
    kvoMenu* file = NewMenu(129, 1701, 1);
    if (small)
        AddRows(file, 129, kSmallFileRows);
    else
        AddRows(file, 129, kFileRows);
    // The small table has no item 7, so the lookup finds nothing there and the check is needed.
    if (kvoMenuItem* revert = file->FindItem(129 * 256 + 7)) revert->SetEnabled(0);
    return file;
}

kvoMenu* ViewMenu() {
    kvoMenu* view = NewMenu(132, 1754, 1);
    AddRows(view, 132, kViewRowsBefore);
    // Both sub-menus start empty.
    view->AddItem(NewMenu(140, 1863, 0));
    view->AddItem(NewMenu(148, 1861, 0));
    AddRows(view, 132, kViewRowsAfter);
    // The ambient light item has the light settings for its command; it runs through the
    // command table until the lights are built.
    AddItem(view, 132, 60, Label(3163), 0);
    // The arcball and the automatic spin, reachable here until the view tool palette comes.
    view->AddSeparatorItem();
    AddItem(view, 132, 67, Label(596), 0);
    AddItem(view, 132, 68, Label(599), 0);
    // No View row is numbered 18 or 19. These are the places of the two empty sub-menus, which
    // follow the 17 rows of the first table; item 20 comes next. Check the three numbers when rows
    // are added ahead of them.
    view->SetEnabled(18, 0);
    view->SetEnabled(19, 0);
    view->SetEnabled(20, 1);
    return view;
}

// The menus whose items come with their own subsystems: only their titles for now.
kvoMenu* TitleOnly(unsigned id, unsigned title) {
    return NewMenu(id, title, 1);
}

} // namespace

// Returns 1 whether or not the table had a command for the pair.
short menu_action(unsigned menuId, unsigned item) {
    instream_options(static_cast<short>(menuId), static_cast<short>(item));
    return 1;
}

kvoMenu* mbar_Edit() {
    kvoMenu* edit = NewMenu(130, 1718, 1);
    AddRows(edit, 130, kEditRows);
    edit->FindItem(130 * 256 + 11)->SetChecked(1);
    edit->FindItem(130 * 256 + 21)->SetEnabled(0);
    // Item 7 is Paste in the command table. The clipboard is asked only here, while the menu is
    // being built, so a later change needs its own update of the item.
    edit->FindItem(130 * 256 + 7)->SetEnabled(SYS_GetScrap(1, nullptr, true) ? 1 : 0);
    return edit;
}

kvoMenu* mbar_Layout() {
    kvoMenu* layout = NewMenu(131, 1735, 1);
    AddItem(layout, 131, 1, Label(1739), '7');
    AddItem(layout, 131, 2, Label(1740), '0');
    AddItem(layout, 131, 3, Label(1741), '9');
    // The label is written out here instead of coming from the string table, which is why it
    // bypasses Label.
    AddItem(layout, 131, 4, "Layers", 'L');
    layout->AddSeparatorItem();
    // The sub-menus have ids of their own, so a choice in them reaches the command table as, say,
    // (183, 2) and not under 131.
    kvoMenu* group = NewMenu(141, 1855, 0);
    AddRows(group, 141, kGroupRows);
    layout->AddItem(group);
    kvoMenu* order = NewMenu(183, 1849, 0);
    AddRows(order, 183, kOrderRows);
    layout->AddItem(order);
    layout->AddSeparatorItem();
    AddItem(layout, 131, 13, Label(1822), 0);
    return layout;
}

kvoMenu* mbar_Planes() {
    kvoMenu* planes = NewMenu(133, 1771, 1);
    AddRows(planes, 133, kPlanesRowsBefore);
    // These three sub-menus are created without items and only hold their places between the two
    // row tables.
    planes->AddItem(NewMenu(12, 4549, 0));
    planes->AddItem(NewMenu(13, 4550, 0));
    planes->AddItem(NewMenu(14, 4665, 0));
    AddRows(planes, 133, kPlanesRowsAfter);
    return planes;
}

kvoMenu* mbar_Pen() {
    return TitleOnly(134, 1784);
}
kvoMenu* mbar_Text() {
    return TitleOnly(135, 1789);
}
kvoMenu* mbar_Dimension() {
    return TitleOnly(136, 1794);
}
kvoMenu* mbar_Verify() {
    return HELP_VerifyMenu();
}
kvoMenu* mbar_Window() {
    kvoMenu* window = NewMenu(138, 1813, 1);
    constexpr Row kWindowRows[] = {
        {1, 1814, 0}, {3, 1815, 0}, {4, 1816, 0},  {5, 1610, 0},  {8, 1823, 0},
        {9, 3156, 0}, {0, 0, 0},    {13, 1819, 0}, {14, 4212, 0},
    };
    // The rows come in two tables because items 15 and 16 between them cannot be rows: one has no
    // callback, the other a literal label.
    AddRows(window, 138, kWindowRows);
    // Checked while the render library window is shown; choosing it does nothing.
    window->AddItem(new kvoMenuItem(Label(3164).c_str(), 138 * 256 + 15, 0, 0, nullptr, 0, 0));
    AddItem(window, 138, 16, "Quillmark Explorer", 'L');
    constexpr Row kWindowRows2[] = {
        {18, 1731, 'I'}, {17, 1724, 0}, {19, 1820, 0},  {20, 4430, 0}, {21, 5203, 0}, {22, 4706, 0},
        {0, 0, 0},       {24, 4407, 0}, {123, 5543, 0}, {0, 0, 0},     {25, 1827, 0}, {0, 0, 0},
    };
    AddRows(window, 138, kWindowRows2);
    return window;
}
kvoMenu* mbar_Help() {
    // Called once for each bar, since each bar needs a Help menu of its own.
    return HELP_HelpMenu();
}

// The order of the calls is the order of the menus in the bar.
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
    // If either bar exists nothing is built, so a second call neither leaks nor replaces the first
    // pair.
    if (menuBar || menuBarSmall) return;
    menuBar = new kvoMenuBar(1);
    // Items added later (user views, recent files) run through the command table too.
    menuBar->SetAppendCallback(menu_action);
    buildMenuBar(menuBar);
    // Finalize comes after the last menu has been added, for both bars.
    menuBar->Finalize();
    menuBarSmall = new kvoMenuBar(2);
    menuBarSmall->SetAppendCallback(menu_action);
    menuBarSmall->Menu()->AddItem(FileMenu(true));
    menuBarSmall->Menu()->AddItem(mbar_Help());
    menuBarSmall->Finalize();
}

// Clearing the pointers lets MENUBAR_BuildMenus build afresh. Deleting a null pointer does
// nothing, so this may also run before any build or twice in a row.
void MENUBAR_ReleaseMenus() {
    delete menuBar;
    menuBar = nullptr;
    delete menuBarSmall;
    menuBarSmall = nullptr;
}
