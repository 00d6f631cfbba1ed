// The factory shortcut set: every palette tool and the fixed list of menu commands, with their
// display names, the names key sets save them under, help texts and factory keys.

#include "foundation/strings/istring.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/popup.h"

#include <string>

namespace {

// One menu command: its category and command string ids with the English texts used when the
// string files have none, the name key sets save it under, its factory key and its help.
struct FactoryRow {
    // String id of the category. It is a field of its own because category and menu do not run in
    // step: category 4209 covers menus 131, 141, 183 and 166, while menu 166 is spread over the
    // constraints, snaps, printing, render and layout categories.
    unsigned category;
    // Goes to KB_SetCommand together with item, and the pair says which command a key runs. It is
    // a plain number with no link to the category, so a new row needs both set correctly by hand.
    short menuId;
    short item;
    // Stays the same in every interface language and may differ from the shown text: the row saved
    // as "Design Explorer" is displayed as "Quillmark Explorer". Editing one of these strings
    // changes the name under which key sets store the command, so treat them as part of the saved
    // format. KBEntry::internal has 60 bytes including the terminator; the longest name here takes
    // 36 characters.
    const char* internal;
    // String id of the command's display text. An id of 0 means that there is no such string and
    // english is used directly, as in the "Design Explorer" row.
    unsigned text;
    // Shown only when text is 0 or its string comes back empty. Correcting a label here therefore
    // changes nothing for an interface language whose string files supply the text.
    const char* english;
    // The typed character itself, or 0 for no factory key. Upper and lower case are different
    // values: 'H' is the horizontal constraint, and 'h' is not assigned in this table. The keys
    // given here are all different from each other; keep it so when adding one.
    char key;
    // When this is not 0 the help comes from the string files and the help field is ignored. The
    // three printing rows (4374 to 4376) work this way, and their help is empty if the string is
    // missing.
    unsigned helpId;
    // Used as it stands when helpId is 0. It must not be null, because a std::string is built from
    // it directly; write "" for no help.
    const char* help;
};

// The File commands and the curvature settings are saved under English names of their own, so
// that their keys survive a change of the interface language. The File rows carry the File
// menu's own item numbers, so that Page Setup (18) and Print Window (20) run those commands.
constexpr FactoryRow kRows[] = {
    {4176, 129, 1, "File New", 4177, "New", 0, 0, ""},
    {4176, 129, 2, "File Open", 4178, "Open", 0, 0, ""},
    {4176, 129, 4, "File Close", 4179, "Close", 0, 0, ""},
    {4176, 129, 5, "File Save", 4180, "Save", 0, 0, ""},
    {4176, 129, 6, "File Save As", 4181, "Save As", 0, 0, ""},
    {4176, 129, 7, "File Revert", 4182, "Revert", 0, 0, ""},
    {4176, 129, 9, "File Import", 4183, "Import", 0, 0, ""},
    {4176, 129, 10, "File Export", 4184, "Export", 0, 0, ""},
    // Inserting a part has no row in the menu bar: only its key reaches it.
    {4176, 129, 12, "File Insert Part", 3654, "Insert Part", 'J', 0, ""},
    {4176, 129, 18, "File Page Setup", 4185, "Page Setup", 0, 0, ""},
    {4176, 129, 15, "File Keyboard Shortcuts", 4186, "Keyboard Shortcuts", 0, 0, ""},
    {4176, 129, 17, "File Page Layout", 4238, "Page Layout", 0, 0, ""},
    {4176, 129, 20, "File Print Window", 4187, "Print Window", 0, 0, ""},
    {4176, 129, 19, "File Print", 4189, "Print", 0, 0, ""},
    {4176, 129, 22, "File Quit", 4190, "Quit", 0, 0, ""},
    {4191, 130, 1, "Undo", 4192, "Undo", 0, 0, ""},
    {4191, 130, 2, "Redo", 4193, "Redo", 0, 0, ""},
    {4191, 130, 4, "Cut", 4194, "Cut", 0, 0, ""},
    {4191, 130, 5, "Copy", 4195, "Copy", 0, 0, ""},
    {4191, 130, 6, "Copy Pict", 4196, "Copy Pict", 0, 0, ""},
    {4191, 130, 7, "Paste", 4197, "Paste", 0, 0, ""},
    {4191, 130, 9, "Select All", 4198, "Select All", 0, 0, ""},
    {4191, 130, 10, "Select Chain", 4200, "Select Chain", 0, 0, ""},
    {4191, 130, 13, "Change Direction", 4201, "Change Direction", 0, 0, ""},
    {4191, 130, 14, "Change Resolution", 4202, "Change Resolution", 0, 0, ""},
    {4191, 130, 15, "Change Layer", 4203, "Change Layer", 0, 0, ""},
    {4191, 130, 16, "Change Object Type", 4204, "Change Object Type", 0, 0, ""},
    {4191, 130, 21, "Resolve Links", 4205, "Resolve Links", 0, 0, ""},
    {4191, 130, 23, "Remove Links", 4206, "Remove Links", 0, 0, ""},
    {4191, 130, 19, "Show Points", 4235, "Show Points", 0, 0, ""},
    {4191, 130, 11, "Selectable Pts", 4208, "Selectable Pts", 0, 0, ""},
    {4209, 131, 1, "Isolate Layer", 4213, "Isolate Layer", 'i', 0, ""},
    {4209, 131, 2, "Inc Layer", 4214, "Inc Layer", 0, 0, ""},
    {4209, 131, 3, "Dec Layer", 4215, "Dec Layer", 0, 0, ""},
    {4209, 131, 4, "Layer Mgr", 4216, "Layer Mgr", 0, 0, ""},
    {4209, 141, 1, "Group", 4217, "Group", 0, 0, ""},
    {4209, 141, 2, "Ungroup", 4218, "Ungroup", 0, 0, ""},
    {4209, 141, 3, "Lock", 4219, "Lock", 0, 0, ""},
    {4209, 141, 4, "Unlock", 4220, "Unlock", 0, 0, ""},
    {4209, 183, 1, "Move Forward", 4221, "Move Forward", 0, 0, ""},
    {4209, 183, 2, "Move To Front", 4222, "Move To Front", 0, 0, ""},
    {4209, 183, 3, "Move Backward", 4223, "Move Backward", 0, 0, ""},
    {4209, 183, 4, "Move To Back", 4224, "Move To Back", 0, 0, ""},
    {4209, 131, 10, "Construction", 4236, "Construction", 0, 0, ""},
    {4209, 131, 11, "Del Contructions", 4237, "Del Contructions", 0, 0, ""},
    {4209, 131, 101, "Inc Display", 4239, "Inc Display", '}', 0, ""},
    {4209, 131, 100, "Dec Display", 4240, "Dec Display", '{', 0, ""},
    {4241, 132, 1, "Redraw Screen", 4242, "Redraw Screen", 'r', 0, ""},
    {4241, 132, 3, "Right View", 4399, "Right View", 'a', 0, ""},
    {4241, 132, 4, "Front View", 4244, "Front View", 's', 0, ""},
    {4241, 132, 5, "Top View", 4245, "Top View", 'd', 0, ""},
    {4241, 132, 6, "Left View", 4400, "Left View", 0, 0, ""},
    {4241, 132, 7, "Back View", 4401, "Back View", 0, 0, ""},
    {4241, 132, 8, "Bottom View", 4402, "Bottom View", 0, 0, ""},
    {4241, 132, 9, "Isometric View", 4246, "Isometric View", 'f', 0, ""},
    {4241, 132, 10, "Trimetric View", 4247, "Trimetric View", 'g', 0, ""},
    {4241, 132, 17, "New", 4248, "New View", 0, 0, ""},
    {4241, 132, 22, "Zoom In", 4249, "Zoom In", ']', 0, ""},
    {4241, 132, 23, "Zoom Out", 4250, "Zoom Out", '[', 0, ""},
    {4241, 132, 24, "Zoom Previous", 4251, "Zoom Previous", 0, 0, ""},
    {4241, 132, 25, "Zoom All", 4252, "Zoom All", 'e', 0, ""},
    {4241, 132, 26, "Zoom Window", 4253, "Zoom Window", 'w', 0, ""},
    {4241, 132, 27, "Zoom Home", 4254, "Zoom Home", 0, 0, ""},
    {4241, 132, 28, "Zoom Ratio", 4255, "Zoom Ratio", 0, 0, ""},
    {4241, 132, 29, "Zoom Scale", 4403, "Zoom Scale", 0, 0, ""},
    {4241, 132, 30, "Zoom Select", 4452, "Zoom Select", 0, 0, ""},
    {4241, 132, 14, "Flip", 4397, "Flip", 0, 0, ""},
    {4241, 132, 15, "Rotate", 4398, "Rotate", 0, 0, ""},
    {4241, 132, 12, "Work Plane", 4256, "Work Plane", 0, 0, ""},
    {4241, 132, 32, "Show Axis", 4233, "Show Axis", 0, 0, ""},
    {4241, 132, 34, "Now", 4341, "Render Now", 0, 0, ""},
    {4241, 132, 35, "Options", 4342, "Render Options", 0, 0, ""},
    {4241, 132, 60, "Ambient Settings", 4344, "Ambient Settings", 0, 0, ""},
    {4241, 132, 61, "Rotate Forward", 4459, "Rotate Forward", 0, 0, ""},
    {4241, 132, 62, "Rotate Backward", 4460, "Rotate Backward", 0, 0, ""},
    {4241, 132, 63, "Rotate Forward", 4461, "Rotate Forward Step", 0, 0, ""},
    {4241, 132, 64, "Rotate Backward", 4462, "Rotate Backward Step", 0, 0, ""},
    {4241, 132, 65, "Cursor Zoom Up", 5194, "Cursor Zoom Up", 0, 0, ""},
    {4241, 132, 66, "Cursor Zoom Dn", 5195, "Cursor Zoom Dn", 0, 0, ""},
    {4241, 132, 13, "Normal To", 5312, "Normal To", 0, 0, ""},
    {4257, 133, 1, "Set Global", 4677, "Set Global", 0, 0, ""},
    {4257, 133, 2, "Set Front", 4258, "Set Front", 0, 0, ""},
    {4257, 133, 3, "Set Side", 4259, "Set Side", 0, 0, ""},
    {4257, 133, 4, "Set Top", 4260, "Set Top", 0, 0, ""},
    {4257, 133, 5, "Set View", 4261, "Set View", 0, 0, ""},
    {4257, 133, 6, "Set 3 Pts", 4262, "Set 3 Pts", 0, 0, ""},
    {4257, 133, 7, "Pick Objects", 4263, "Pick Objects", 0, 0, ""},
    {4257, 133, 8, "Set Origin", 4264, "Set Origin", 0, 0, ""},
    {4257, 133, 9, "Offset", 4265, "Offset", 0, 0, ""},
    {4257, 133, 11, "New Work Plane", 4678, "New Work Plane", 0, 0, ""},
    {4257, 133, 16, "Show Triad", 4234, "Show Triad", 0, 0, ""},
    {4257, 133, 117, "Show Grid", 4210, "Show Grid", 0, 0, ""},
    {4257, 133, 18, "Show Work Plane", 4267, "Show Work Plane", 0, 0, ""},
    {4268, 188, 10, "Color (More)", 4269, "Color (More)", 0, 0, ""},
    {4268, 189, 15, "Weight (More)", 4270, "Weight (More)", 0, 0, ""},
    {4268, 190, 13, "Pattern (More)", 4271, "Pattern (More)", 0, 0, ""},
    {4268, 134, 6, "Arrow at Start", 4272, "Arrow at Start", 0, 0, ""},
    {4268, 134, 7, "Arrow at End", 4273, "Arrow at End", 0, 0, ""},
    {4268, 134, 8, "Arrow Size", 4274, "Arrow Size", 0, 0, ""},
    {4268, 192, 10, "Fill Color (More)", 4275, "Fill Color (More)", 0, 0, ""},
    {4268, 147, 11, "Fill Pattern (More)", 4276, "Fill Pattern (More)", 0, 0, ""},
    {4268, 134, 12, "Hatch Dialog", 4277, "Hatch Dialog", 0, 0, ""},
    {4268, 134, 13, "Hatch Now", 4278, "Hatch Now", 0, 0, ""},
    {4279, 156, 17, "Size (User)", 4280, "Size (User)", 0, 0, ""},
    {4279, 146, 1, "Style Plain", 4281, "Style Plain", 0, 0, ""},
    {4279, 146, 2, "Style Bold", 4282, "Style Bold", 0, 0, ""},
    {4279, 146, 3, "Style Italic", 4283, "Style Italic", 0, 0, ""},
    {4279, 146, 4, "Style Underline", 4284, "Style Underline", 0, 0, ""},
    {4279, 135, 5, "Lowercase", 4285, "Lowercase", 0, 0, ""},
    {4279, 135, 6, "Uppercase", 4286, "Uppercase", 0, 0, ""},
    {4279, 135, 7, "Title Caps", 4287, "Title Caps", 0, 0, ""},
    {4288, 136, 1, "Standards", 4290, "Standards", 0, 0, ""},
    {4288, 176, 1, "Linear None", 4291, "Linear None", 0, 0, ""},
    {4288, 176, 2, "Linear .x", 4292, "Linear .x", 0, 0, ""},
    {4288, 176, 3, "Linear .xx", 4293, "Linear .xx", 0, 0, ""},
    {4288, 176, 4, "Linear .xxx", 4294, "Linear .xxx", 0, 0, ""},
    {4288, 176, 5, "Linear .xxxx", 4295, "Linear .xxxx", 0, 0, ""},
    {4288, 176, 6, "Linear .xxxxx", 4296, "Linear .xxxxx", 0, 0, ""},
    {4288, 177, 1, "LinTol None", 4297, "LinTol None", 0, 0, ""},
    {4288, 177, 2, "LinTol .x", 4298, "LinTol .x", 0, 0, ""},
    {4288, 177, 3, "LinTol .xx", 4299, "LinTol .xx", 0, 0, ""},
    {4288, 177, 4, "LinTol .xxx", 4300, "LinTol .xxx", 0, 0, ""},
    {4288, 177, 5, "LinTol .xxxx", 4301, "LinTol .xxxx", 0, 0, ""},
    {4288, 177, 6, "LinTol .xxxxx", 4302, "LinTol .xxxxx", 0, 0, ""},
    {4288, 174, 1, "Text Horizontal", 4303, "Text Horizontal", 0, 0, ""},
    {4288, 174, 2, "Text Breakin", 4304, "Text Breakin", 0, 0, ""},
    {4288, 174, 3, "Text Over", 4305, "Text Over", 0, 0, ""},
    {4288, 174, 4, "Text Under", 4306, "Text Under", 0, 0, ""},
    {4288, 179, 17, "Size (More)", 4307, "Size (More)", 0, 0, ""},
    {4288, 180, 1, "Style Plain", 4308, "Style Plain", 0, 0, ""},
    {4288, 180, 2, "Style Bold", 4309, "Style Bold", 0, 0, ""},
    {4288, 180, 3, "Style Italic", 4310, "Style Italic", 0, 0, ""},
    {4288, 180, 4, "Style Underline", 4311, "Style Underline", 0, 0, ""},
    {4288, 175, 10, "Color (More)", 4312, "Color (More)", 0, 0, ""},
    {4288, 185, 15, "Weight (More)", 4313, "Weight (More)", 0, 0, ""},
    {4288, 186, 3, "Layer", 4314, "Layer", 0, 0, ""},
    {4288, 136, 17, "Arrow Size", 4315, "Arrow Size", 0, 0, ""},
    {4288, 181, 1, "Witness Line Start", 4316, "Witness Line Start", 0, 0, ""},
    {4288, 181, 2, "Witness Line End", 4317, "Witness Line End", 0, 0, ""},
    {4318, 137, 1, "Verify xyz", 4319, "Verify xyz", 0, 0, ""},
    {4318, 137, 2, "Verify Angle", 4320, "Verify Angle", 0, 0, ""},
    {4318, 137, 3, "Verify Distance", 4322, "Verify Distance", 0, 0, ""},
    {4318, 137, 4, "Verify Min Dist", 4323, "Verify Min Dist", 0, 0, ""},
    {4318, 137, 6, "Verify Length", 4325, "Verify Length", 0, 0, ""},
    {4318, 137, 7, "Verify Area", 4326, "Verify Area", 0, 0, ""},
    {4318, 137, 8, "Verify Volume", 4327, "Verify Volume", 0, 0, ""},
    {4318, 137, 9, "Verify Properties", 4328, "Verify Properties", 0, 0, ""},
    {4318, 137, 10, "Verify Interference", 4329, "Verify Interference", 0, 0, ""},
    {4318, 137, 12, "Verify Direction", 4324, "Verify Direction", 0, 0, ""},
    {4318, 137, 13, "Verify Curvature", 1810, "Verify Curvature", 0, 0, ""},
    {4318, 137, 14, "Verify Curvature Settings", 4646, "Curvature Settings", 0, 0,
     "Verify Curvature Settings"},
    {4318, 137, 16, "Verify Object Counts", 4330, "Verify Object Counts", 0, 0, ""},
    {4318, 137, 17, "Verify Check Object", 3212, "Verify Check Object", 0, 0, ""},
    // The analysis menu's items are the analysis kinds: 6 the curvature plot, 7 the draft angle.
    {4318, 204, 6, "Verify Surface Analysis, Curvature", 4918, "Surface Analysis: Curvature", 0, 0,
     ""},
    {4318, 204, 7, "Verify Surface Analysis, Draft Angle", 4919, "Surface Analysis: Draft Angle", 0,
     0, ""},
    {4318, 204, 5, "Verify Surface Analysis, Normals", 4920, "Surface Analysis: Normals", 0, 0, ""},
    {4318, 204, 1, "Verify Surface Analysis, Zebra", 4921, "Surface Analysis: Zebra", 0, 0, ""},
    {4331, 138, 1, "Tools", 4332, "Tools", 0, 0, ""},
    {4331, 138, 3, "Surfaces", 4333, "Surfaces", 0, 0, ""},
    {4331, 138, 4, "Solids", 4334, "Solids", 0, 0, ""},
    {4331, 138, 13, "Show/Hide", 4337, "Show/Hide", 0, 0, ""},
    {4331, 138, 14, "Snaps", 4212, "Snaps", 0, 0, ""},
    {4331, 138, 17, "Select Mask", 4199, "Select Mask", 0, 0, ""},
    {4331, 138, 6, "Show Light Palette", 4343, "Show Light Palette", 0, 0, ""},
    {4331, 138, 16, "Design Explorer", 0, "Quillmark Explorer", 0, 0, ""},
    {4331, 138, 18, "Objects", 4207, "Objects", 0, 0, ""},
    {4331, 138, 9, "Assembly", 3156, "Assembly", 0, 0, ""},
    {4331, 138, 24, "Hide All Windows", 4407, "Hide All Windows", 0, 0, ""},
    {4355, 166, 2, "HorzConst", 4356, "Horizontal Constraint", 'H', 0, ""},
    {4355, 166, 3, "VertConst", 4357, "Vertical Constraint", 'V', 0, ""},
    {4358, 166, 9, "Enable", 2568, "Snaps Enabled", 0, 0, ""},
    {4358, 166, 4, "Edge On", 2575, "Edge On", 0, 0, ""},
    {4358, 166, 5, "Face On", 2576, "Face On", 0, 0, ""},
    {4358, 166, 6, "XYZ Align", 2573, "XYZ Align", 0, 0, ""},
    {4358, 166, 7, "Centers", 4363, "Centers", 0, 0, ""},
    {4358, 166, 8, "Intersect", 2571, "Intersect", 0, 0, ""},
    {4358, 166, 15, "Endpoint", 2569, "Endpoint", 0, 0, ""},
    {4358, 166, 16, "Midpoint", 2570, "Midpoint", 0, 0, ""},
    {4358, 166, 17, "Curve On", 2574, "Curve On", 0, 0, ""},
    {4358, 166, 18, "Tan/Perp", 2572, "Tan/Perp", 0, 0, ""},
    {4358, 166, 19, "Work Plane", 2577, "Work Plane", 0, 0, ""},
    {4358, 166, 24, "To Grid", 4444, "To Grid", 0, 0, ""},
    {4370, 166, 10, "Show Page", 4371, "Show Page", 0, 4374, ""},
    {4370, 166, 11, "Selected Objects", 4372, "Selected Objects", 0, 4375, ""},
    {4370, 166, 12, "Single Page", 4373, "Single Page", 0, 4376, ""},
    {4340, 166, 13, "Wireframe GouraudEdges", 4377, "Wireframe GouraudEdges", 0, 0, ""},
    {4340, 166, 14, "Wireframe PhongEdge", 4378, "Wireframe PhongEdge", 0, 0, ""},
    {4340, 166, 25, "Wireframe Gouraud", 4762, "Wireframe Gouraud", 0, 0, ""},
    {4340, 166, 26, "Wirefram Phong", 4763, "Wirefram Phong", 0, 0, ""},
    {4209, 166, 20, "Speech Recognition", 4379, "Speech Recognition", 0, 0, ""},
};

// Holds the English name of each category once, so that the command rows need to carry only the
// id.
struct Category {
    // Compared with FactoryRow::category.
    unsigned id;
    const char* english;
};
// Every category id used in kRows has an entry here, and a row with a new category needs one too.
// Without it, a missing string would leave the category empty and a name such as ":Open" would
// result. The order does not matter, since the entries are searched by id.
constexpr Category kCategories[] = {
    {4176, "File"},        {4191, "Edit"},  {4209, "Layout"},    {4241, "View"},   {4257, "Planes"},
    {4268, "Pen"},         {4279, "Text"},  {4288, "Dimension"}, {4318, "Verify"}, {4331, "Window"},
    {4355, "Constraints"}, {4358, "Snaps"}, {4370, "Printing"},  {4340, "Render"},
};

// Looks up a string and falls back to the English text, so that a missing string never leaves a
// label blank while an English text exists. A null english is accepted and gives an empty result.
std::string Text(unsigned id, const char* english) {
    // Id 0 skips the lookup altogether. For example, Text(0, "Quillmark Explorer") returns the
    // English text whatever the string files hold.
    std::string t = id ? SS_Text(id) : std::string();
    // The null test is needed because building a std::string from a null pointer is undefined
    // behaviour.
    return t.empty() ? std::string(english ? english : "") : t;
}

// Finds the English fallback for a category and leaves the choice between it and the translated
// string to Text. The search is linear and runs once for each menu row, which is cheap with so
// short a table.
std::string CategoryText(unsigned id) {
    for (const Category& c : kCategories)
        if (c.id == id) return Text(id, c.english);
    // Reached only for an id that is not in kCategories. The string files may still know it;
    // otherwise the result is empty.
    return Text(id, "");
}

} // namespace

// Counts the rows of the table, not the entries registered in kb, so it gives the same answer
// before KB_Init and after it. Palette tools are not included, so a table filled by
// KB_FactorySettings can hold more entries than this.
short KB_FactoryMenuCount() {
    // Taken from the size of the array, so adding or removing a row needs no second edit. The cast
    // narrows to the short used for table indexes and counts.
    return static_cast<short>(sizeof kRows / sizeof kRows[0]);
}

// Fills the table in three steps: the palette tools from the live palettes, then the menu rows,
// then one sort over both. The palettes must exist by the time this runs, since their items are
// read from _poparray and a palette created later is not picked up. With reset 0 the entries
// already in the table are kept, and the same commands are passed to KB_SetCommand over them.
void KB_FactorySettings(short reset) {
    // Without a table there is nothing to fill, and the next line would dereference a null
    // pointer.
    if (!kb) return;
    // Only the count goes back to 0. The entry array is neither freed nor cleared, and the key
    // set's name and the update state stay as they are.
    if (reset) kb->m_count = 0;
    // Palette tools: a fly-out's items run through the parent's item that opens it. Palettes
    // without the tool flag (pens, fills) run their items as menu commands.
    for (PopUpClass* p : _poparray) {
        // The array may have empty slots, which are passed over without ending the loop.
        if (!p) continue;
        // Filled in by POPUP_GetPopup and read below only when flyOut is true, so it is never
        // dereferenced while null.
        PopUpClass* parent = nullptr;
        // A parent id of -1 means a palette of its own, and the lookup is then not made. If a
        // parent id is set but no such palette is found, flyOut is false and the palette is
        // registered under its own menu id like a top-level one.
        const bool flyOut = p->GetParentID() != -1 && POPUP_GetPopup(p->GetParentID(), &parent);
        // A fly-out's tools go under the parent's menu id, not under the fly-out's own.
        const short menuId = flyOut ? parent->GetMenuID() : p->GetMenuID();
        // The position in the parent of the item that opens this fly-out. It is the same for all
        // the fly-out's tools, so it is found once before the loop. The 0 for other palettes is a
        // filler that is not used: they pass i as the item.
        const short item = flyOut ? POPUP_FindChildItem(parent->GetMenuID(), p->GetMenuID()) : 0;
        // Item numbers of palettes start at 0.
        for (short i = 0; i < p->GetNumItems(); ++i) {
            // The two parts are joined as they come. No separator is added here, unlike in the
            // menu names below, where the colon is put in.
            const std::string name = p->GetName() + p->GetItemStr(i);
            // Built from a separate pair of strings, so that the saved name does not depend on the
            // displayed one.
            const std::string internal = p->GetKeyName() + p->GetItemStrInternal(i);
            // For a top-level palette with menu id 500, item 3 is registered as menu 500, item 3,
            // sub-option -1. For a fly-out opened by item 4 of that palette, its tool 2 becomes
            // menu 500, item 4, sub-option 2. The key is 0 because palette tools have no factory
            // key. The text pointers come from strings that end with this iteration or with the
            // call itself, so they must not be kept; KBEntry has character arrays of its own.
            KB_SetCommand(menuId, flyOut ? item : i, flyOut ? i : -1, p->HasToolFlag() ? 1 : 0, 0,
                          name.c_str(), internal.c_str(), p->GetHelpStr(i).c_str());
        }
    }
    // The rows are registered in table order, which has no effect on the final order because of
    // the sort below.
    for (const FactoryRow& r : kRows) {
        // With no string files, the row with ids 4209 and 4213 gives "Layout:Isolate Layer". The
        // category and the command fall back separately, so a translated category can stand before
        // an English command. The part before the colon is the category, so it must not contain a
        // colon itself.
        const std::string name = CategoryText(r.category) + ":" + Text(r.text, r.english);
        const std::string help = r.helpId ? Text(r.helpId, "") : std::string(r.help);
        // Menu commands pass 0 as the sub-option, not the -1 of a top-level palette item, and 0
        // for the palette tool flag.
        KB_SetCommand(r.menuId, r.item, 0, 0, r.key, name.c_str(), r.internal, help.c_str());
    }
    // Done once at the end, because up to here the entries stand in the order of registration. An
    // index taken before this call may name another command after it.
    KB_Sort();
}
