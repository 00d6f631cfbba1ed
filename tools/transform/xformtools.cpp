// The transform palette, its dispatcher and the Translate, Rotate, Scale and Mirror tools.
#include "tools/transform/xformtools.h"

#include "display/windows/window.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmuio.h"
#include "model/entities/cplane.h"
#include "model/entities/entlistmodify.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_appstate.h"
#include "tools/curves/curvetoolkit.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformdup.h"
#include "tools/transform/xformfa.h"

#include <cmath>
#include <cstdio>

// Runs the interactive move, turn, scale and mirror tools, and sends the palette's choice to these
// or to the path, duplicate and align tools. A tool makes sure something is selected, collects
// points, builds a Matrix4 and applies it inside one undo command, either to the entities in
// gXFormQList or, in feature mode, as a feature array. The quick bar callbacks share the file's
// globals with the tools: gXFormQBState is 3 while an applied transform may be replaced, and
// typing a new value then undoes that command and applies the new one. NewOption is the common
// stop signal that ends the tool loops. Hooks and the quick bar are installed on entry and have to
// be released through EndTool.
PopUpClass* xform_popup = nullptr;
// Whether the last applied transform made copies. A value retyped in the quick bar is applied
// again with this setting, since the copy key may have been released by then.
int16_t gDidCopy = 0;
// Displacement last parsed by QBTranslate; the clicked translation doesn't write it.
double gdX = 0.5, gdY = 0.5, gdZ = 0.5;
double gRotateAngle = 0.0;
// The value 2 means separate x, y and z factors about one clicked origin; other values mean one
// uniform factor taken from three clicked points.
double ScaleMethod = 1.0;
// Set by UpdateScale once the origin is clicked, so that QBScale can apply a typed factor before
// the remaining points are picked.
int16_t gScaleSelected = 0;

namespace {

// The copy-type buttons' pictures: entities, feature faces.
constexpr short kEntitiesPicture = 989, kFeatureFacesPicture = 988;

// The Option press the copy-mode hook last acted on (apart from the selection's own).
int32_t xformLastOptionID = -1;
// The command the last applied transform made and the undo depth it left.
UndoCmd const* gXFormCmd = nullptr;
long gXFormDepth = -1;

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Falls back to the z axis when there is no current work plane.
Pt3D WorkNormal() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// Null or unreadable text gives 0, and text after a leading number is ignored, so "12abc" gives
// 12. QBScale relies on this: a blank factor becomes 0 and is rejected there.
double Parse(char const* text) {
    double v = 0;
    return text && std::sscanf(text, "%lf", &v) == 1 ? v : 0.0;
}

// Compares each axis on its own with a tolerance of 1e-6, so points 0.0000005 apart in x count as
// one.
bool Same(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// Opens an undo command; whether one is open.
bool Open(unsigned label) {
    return undo && undo->InitList(Text(label).c_str(), 1);
}

// Closes the command and remembers it when it recorded something: the quick bar applies the
// transform again only while that command is on top.
bool Close(bool opened, short result) {
    // Without an open command there is nothing to take back, so the transform is not remembered
    // and the quick bar can't replace it.
    if (!opened) return false;
    const short kept = undo->CloseList();
    // Both conditions matter: a command that recorded nothing can't be undone, and a failed
    // transform must not be offered for replacement even if its command recorded something.
    if (kept && result) {
        gXFormCmd = undo->TopUndoCmd();
        gXFormDepth = undo->UndoCount();
        return true;
    }
    return false;
}

// The transform of a tool by m: the queue, or in feature mode a new reference sphere whose
// place makes the feature array.
short ApplyTransform(Matrix4 const& m, short copy) {
    // Feature mode leaves the entity queue alone. Both branches expect the caller to have opened
    // the undo command already.
    if (FaToolsData::createFA) return XFORM_FA_Transform(m, copy);
    return TransformList(gXFormQList, m, copy, 0, nullptr);
}

// One feature array a run: back to the arrow tool.
void EndFeatureRun() {
    if (globals) {
        globals->m_menuId = 100;
        globals->m_menuItem = 0;
    }
    // Ends the while loops of the running tool; without it the tool would go on to ask for points
    // for another array.
    NewOption = 1;
    POPUP_SetCurOption(100, 0);
}

// Call this after Close, with its result. State 3 tells the quick bar callbacks that a replaceable
// transform exists, and in feature mode the tool is ended here.
void Applied(bool kept, short copy) {
    if (!kept) return;
    gXFormQBState = 3;
    gDidCopy = copy;
    if (FaToolsData::createFA) EndFeatureRun();
}

// Takes back the last transform when it is still on top; false (nothing undone) otherwise.
bool UndoLast() {
    if (!XFORM_CanReapply()) {
        // Another command has come on top, or the transform was undone, so later typed values must
        // be treated as a fresh start instead of undoing someone else's command.
        gXFormQBState = 0;
        return false;
    }
    UNDO_UndoCmd(0);
    // Forgetting the command makes a second call return false until Close remembers a new one, so
    // one transform can't be taken back twice.
    gXFormCmd = nullptr;
    gXFormDepth = -1;
    return true;
}

// Leaves the bar open: the caller adds its own items and then calls Close and Draw. The two
// buttons take items 0 and 1, so a tool's own options start at index 2, which is the index the
// code reading the bar back depends on.
void OpenCopyTypeBar() {
    if (!Prompt) return;
    Prompt->Open();
    // The buttons' value is their picture; the pressed one is the copy type.
    Prompt->Add(kPromptMode, 0, 1, kEntitiesPicture, 1, "", Text(kStr4069_WorkOnObjects).c_str());
    Prompt->Add(kPromptMode, 1, 1, kFeatureFacesPicture, 1, "",
                Text(kStr5539_FeatureArray).c_str());
    Prompt->selected = static_cast<unsigned char>(gCopyType == 1 ? 1 : 0);
}

// The pressed copy-type button, or -1.
short PressedCopyType() {
    if (!Prompt) return -1;
    // Items from 2 upwards are tool options, so a press on one of them says nothing about the copy
    // type.
    return Prompt->selected <= 1 ? Prompt->selected : -1;
}

// Removes the key hooks and the quick bar callback. A tool that leaves without this would have its
// hooks called while another tool runs.
void EndTool() {
    if (globals) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
    }
    QBAR_Activate(nullptr, 1);
    EVT_SetLanrekCursor(38);
}

// Collects n points with the hook; false when the tool must stop.
bool Collect(EVT_DAClass& acc, EVT_DragCB hook) {
    acc.showPts = 0;
    acc.dragCB = hook;
    acc.GetModelPoints(1);
    // The count is checked as well as NewOption because collection can end early, for example when
    // QBRotate3Pt sets dblClick. A false result therefore doesn't always mean the tool is over;
    // callers look at NewOption to tell the two apart.
    return !NewOption && acc.count >= acc.minPts;
}

// What the tool works on: the selection, else what the user picks; in feature mode the picked
// faces of one solid. False when there is nothing.
bool StartSelection(unsigned prompt) {
    if (!gSelect) return false;
    // A prompt for picking appears only when nothing is selected yet; an existing selection is
    // used as it stands.
    if (gSelect->Count() == 0 && !_GetEntityToMove(Text(prompt).c_str())) return false;
    if (gCopyType == 1) return XFORM_FA_Begin() != 0;
    // Clears feature data from an earlier run, so that a plain entity transform doesn't work with
    // it.
    _ResetFaData();
    return true;
}

} // namespace

bool XFORM_CanReapply() {
    // The top command and the undo depth must both match what Close stored, so a further command
    // or an undo in between turns this false.
    return gXFormQBState == 3 && undo && gXFormCmd && undo->TopUndoCmd() == gXFormCmd &&
           undo->UndoCount() == gXFormDepth;
}

// ---- The palette and its dispatcher

void XFORM_menu() {
    // Row order is the option number that XFORM_uio switches on: "Translate" is 0 and "Align" is
    // 9. Moving a row means changing the cases there, and the last argument of CURVETOOL_Palette
    // must equal the number of rows.
    static constexpr CurvePaletteItem kItems[] = {{1451, 1005, 1006, "Translate"},
                                                  {1501, 1007, 1008, "Rotate"},
                                                  {222, 1009, 1010, "Scale"},
                                                  {1503, 1011, 1012, "Mirror"},
                                                  {1454, 4445, 968, "Path"},
                                                  {1453, 969, 4446, "Linear duplicate"},
                                                  {1553, 991, 4447, "Polar Duplicate"},
                                                  {990, 5503, 5504, "Spherical"},
                                                  {991, 5505, 5506, "Cylindrical"},
                                                  {291, 0, 0, "Align"}};
    xform_popup = CURVETOOL_Palette(POPUP_SKINS, 12, kItems, 10);
    if (!xform_popup) return;
    xform_popup->SetName(Text(kStr1004_Transform));
    xform_popup->SetKeyName("XForm:");
}

namespace {

// The align option: the method from the prompt bar's drop list, one command a pass.
void AlignLoop() {
    // The method is item 0 here because this bar has no copy-type buttons in front of it.
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptOption, 0, 1, AlignMethod, 10, Text(kStr364_Method).c_str(),
                    Text(kStr5173_HowObjectsLineUp).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt && Prompt->kind[0] == kPromptOption) AlignMethod = Prompt->value[0];
        if (!NewOption) ENTLIST_Align(static_cast<short>(AlignMethod));
        // A NewOption of 2 is passed to CheckNewOption first; the loop goes on with the method now
        // in the bar if that leaves NewOption at zero.
        if (NewOption == 2) PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
}

} // namespace

void XFORM_uio() {
    short option = 0, sub = 0;
    if (xform_popup) xform_popup->GetCurOption(&option, &sub);
    xopt = option;
    _ResetFaData();
    // An existing selection decides the copy type before the bar is drawn, so the pressed button
    // agrees with what is selected. With no selection the previous choice stays.
    if (gSelect && gSelect->Count() > 0) gCopyType = gSelect->featureFacesSelected ? 1 : 0;
    // The linear, polar and cylindrical duplicates choose their plane in the bar's list.
    short* planeChoice = option == 5   ? &linearArrayType
                         : option == 6 ? &polarDuplicateType
                         : option == 8 ? &cylinDuplicateType
                                       : nullptr;
    if (option == 0 || (option >= 2 && option <= 8)) {
        OpenCopyTypeBar();
        if (Prompt && planeChoice) {
            // The help text and list numbers are chosen by the same option test as planeChoice, so
            // the three have to be changed together. The list counts from 1 and the global from 0:
            // a stored 2 is shown as item 3 and read back as 2.
            const unsigned help = option == 5 ? 5513 : option == 6 ? 5515 : 5505;
            const unsigned char list = option == 5 ? 68 : option == 6 ? 69 : 70;
            Prompt->Add(kPromptOption, 2, 1, *planeChoice + 1, list, "", Text(help).c_str());
        }
        if (Prompt) {
            Prompt->Close();
            Prompt->Draw();
        }
    }
    switch (option) {
    case 0:
        xform_2pts();
        break;
    case 1:
        xform_rotate();
        break;
    case 2:
        xform_scale();
        break;
    case 3:
        xform_mirror();
        break;
    case 4:
        xform_path();
        break;
    case 5:
        xform_larray();
        break;
    case 6:
        xform_polar();
        break;
    case 7:
        xform_sphere();
        break;
    case 8:
        xform_cyl_duplicate();
        break;
    case 9:
        AlignLoop();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
    // The tool may have rebuilt or removed the bar while it ran, so item 2 is checked to exist and
    // to be an option before its value is trusted as the plane choice.
    if (Prompt && planeChoice && Prompt->count > 2 && Prompt->kind[2] == kPromptOption) {
        double item = 0;
        Prompt->Get(2, &item, nullptr);
        // Values below 1 are no list item and would store a negative choice, so the old one is
        // kept.
        if (item >= 1) *planeChoice = static_cast<short>(item - 1);
    }
    PromptMenuClass::CheckNewOption();
    // Read before Remove takes the bar away. The choice carries over to the next tool, unless a
    // selection overrides it on entry.
    if (const short pressed = PressedCopyType(); pressed >= 0) gCopyType = pressed;
    if (Prompt) Prompt->Remove();
    // Picked faces are dropped at the end of a feature run, so the next tool doesn't start on
    // them.
    if (gCopyType == 1 && gSelect) gSelect->DeSelect(1);
}

// Option key hook that switches gCopyFlag. A key value of -1 turns copying off; a press with a new
// id turns it on and returns 2, while the same press seen again returns 0 and changes nothing.
// Tools set xformLastOptionID to -1 before each pass, so a press already handled is acted on again
// for the new points.
short XFormCopyOptions(short) {
    if (!globals) return 0;
    if (globals->m_optionKey == -1) {
        gCopyFlag = 0;
        PROMPT_Message(5, 0, "");
        xformLastOptionID = -1;
        return 0;
    }
    if (globals->m_optionKey != xformLastOptionID) {
        xformLastOptionID = globals->m_optionKey;
        gCopyFlag = 1;
        std::string line = Prompt ? std::string(Prompt->message) : std::string();
        // Drops the bracketed hint from the prompt once copy mode is on: "First point [hint]"
        // becomes "First point ".
        if (const size_t cut = line.find('['); cut != std::string::npos) line.resize(cut);
        PROMPT_Message(4, 0, line.c_str());
        return 2;
    }
    return 0;
}

// ---- Translate

short UpdateXLate(EVT_DAClass* acc, Pt3D, short phase) {
    if ((phase == 0 || phase == 1) && acc && acc->count >= 1) {
        PROMPT_Message(1, 0, Text(gCopyFlag ? 954 : 952).c_str());
        EVT_SetLanrekCursor(gCopyFlag ? 47 : 46);
    }
    return 1;
}

// Moves by pts[1] - pts[0]. With a label it opens and closes its own undo command; with null the
// caller must have one open and must close it. It doesn't call Applied, so marking the move as
// replaceable is left to the caller.
short DoTranslate(short copy, Pt3D const pts[2], char const* undoLabel) {
    const Matrix4 m = XFORM_Translation(pts[1] - pts[0]);
    const bool opened = undoLabel && undo && undo->InitList(undoLabel, 1);
    const short r = ApplyTransform(m, copy);
    if (opened) Close(true, r);
    return r;
}

namespace {

void LoadTranslateBar(double const v[3], unsigned char const* types) {
    char labels[3][255];
    // Relies on the three label strings having consecutive ids starting at kStr150_DX.
    for (int i = 0; i < 3; ++i)
        std::snprintf(labels[i], 255, "%s", Text(kStr150_DX + i).c_str());
    static const unsigned char kTypes[3] = {QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z};
    // Null types select the vector kinds; QBTranslate hands its own types through, so reloading
    // the bar keeps them.
    QBAR_Load(3, labels, v, types ? types : kTypes);
}

} // namespace

// Quick bar callback for the translation. The typed values are the whole displacement, not an
// addition: after a move by (5,0,0), typing 7 in x undoes it and moves by 7, not 12. With
// parseOnly set the values are stored and nothing moves.
void QBTranslate(char fields[][255], unsigned char const* types, unsigned char, short parseOnly) {
    if (!fields) return;
    gdX = Parse(fields[0]);
    gdY = Parse(fields[1]);
    gdZ = Parse(fields[2]);
    Update_gXFormQList();
    // While the copy key is on, the earlier result must stay, so the state is cleared and the undo
    // below is skipped; each entry then adds another copy.
    if (gCopyFlag) gXFormQBState = 0;
    if (parseOnly) return;
    if (gXFormQList.Qty() > 0) {
        if (gXFormQBState == 3) {
            // Only the transform's own command is taken back; after another command the typed
            // displacement applies afresh to the selection.
            UndoLast();
            gXFormQBState = 0;
            // The undo may have changed which entities exist, so the queue filled before it can't
            // be used for the new transform.
            Update_gXFormQList();
        }
        // Repeats the mode of the transform being replaced, even if the copy key has been released
        // since.
        const short copy = gDidCopy || gCopyFlag;
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(gdX, gdY, gdZ)};
        const bool opened = Open(copy ? 950 : 951);
        const short r = ApplyTransform(XFORM_Translation(pts[1] - pts[0]), copy);
        const bool kept = Close(opened, r);
        if (gCopyFlag) gDidCopy = 1;
        if (copy) Update_gXFormQList();
        if (kept) gXFormQBState = 3;
    }
    const double v[3] = {gdX, gdY, gdZ};
    LoadTranslateBar(v, types);
    if (FaToolsData::createFA && gDidCopy) EndFeatureRun();
}

void xform_2pts() {
    gCopyFlag = 0;
    if (globals) globals->SetExecuteWhenOptionHit(XFormCopyOptions);
    if (!StartSelection(5459)) {
        EndTool();
        return;
    }
    const double zero[3] = {0, 0, 0};
    LoadTranslateBar(zero, nullptr);
    QBAR_Activate(QBTranslate, 1);
    gXFormQBState = 0;
    gDidCopy = 0;
    if (globals) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
    xformLastOptionID = -1;
    while (!NewOption) {
        Update_gXFormQList();
        PROMPT_Message(1, 0, Text(gCopyFlag ? 957 : 956).c_str());
        EVT_SetLanrekCursor(45);
        EVT_DAClass acc(2, 2);
        // With NewOption set the tool ends; otherwise too few points were given and the pass
        // starts over.
        if (!Collect(acc, UpdateXLate)) {
            if (NewOption) break;
            continue;
        }
        // The option hook can change gCopyFlag, so it is read once; the undo label, the transform
        // and Applied must all see the same value.
        const short copy = gCopyFlag;
        const bool opened = Open(copy ? 950 : 951);
        Update_gXFormQList();
        const Pt3D pts[2] = {acc.GetPts(0), acc.GetPts(1)};
        // The null label keeps DoTranslate from opening a second command inside the one opened
        // above.
        const short r = DoTranslate(copy, pts, nullptr);
        const double d[3] = {pts[1].x - pts[0].x, pts[1].y - pts[0].y, pts[1].z - pts[0].z};
        LoadTranslateBar(d, nullptr);
        // A declined or failed move leaves nothing to apply again.
        Applied(Close(opened, r), copy);
    }
    EndTool();
}

// ---- Rotate

short XFORM_ApplyRotate(Pt3D const& centre, Pt3D const& axis, double degrees, short copy) {
    Matrix4 m;
    MAT_RotateArbAxis(centre, axis, degrees, &m);
    const bool opened = Open(981);
    Update_gXFormQList();
    const short r = ApplyTransform(m, copy);
    return Close(opened, r) ? 1 : 0;
}

// The field order must match QBRotateOnePt, which reads the centre from fields 0 to 2 and the
// angle from field 3. The angle is made the current field.
void QBRotateOnePtLoad(Pt3D centre) {
    char labels[4][255];
    const unsigned ids[4] = {134, 135, 136, 623};
    for (int i = 0; i < 4; ++i)
        std::snprintf(labels[i], 255, "%s", Text(ids[i]).c_str());
    const double v[4] = {centre.x, centre.y, centre.z, gRotateAngle};
    static const unsigned char kTypes[4] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z, QB_ANGLE};
    QBAR_Load(4, labels, v, kTypes);
    QBAR_SetCurrentEdit(3);
}

// Also stores the angle in gRotateAngle, so what the bar shows is what a later typed rotation
// starts from.
void QBRotate3PtLoad(double angle) {
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", Text(kStr623_Angle).c_str());
    gRotateAngle = angle;
    static const unsigned char kTypes[1] = {QB_ANGLE};
    QBAR_Load(1, labels, &angle, kTypes);
}

namespace {

// Replaces the last rotation rather than adding to it: 30 degrees followed by a typed 45 ends at
// 45, not 75. It uses gOriginPt and gNormal from that rotation and does nothing when the rotation
// is no longer the top command.
void ReapplyRotation() {
    if (gXFormQBState != 3 || !UndoLast()) return;
    Matrix4 m;
    MAT_RotateArbAxis(gOriginPt, gNormal, gRotateAngle, &m);
    const bool opened = Open(981);
    const short r = ApplyTransform(m, gDidCopy);
    Applied(Close(opened, r), gDidCopy);
}

void ShowRotateBar() {
    // Cleared before the bar is tested, so each start of the tool begins without copying even when
    // there is no bar.
    gCopyFlag = 0;
    if (!Prompt) return;
    OpenCopyTypeBar();
    // The method counts from 0 in LastRotateOption and from 1 in the list, and ReadRotateBar
    // subtracts the 1 again. The axis value is stored just as the list gives it.
    Prompt->Add(kPromptOption, 2, 1, LastRotateOption + 1, 67, "",
                Text(kStr1232_RotationMethod).c_str());
    if (LastRotateOption == 0)
        Prompt->Add(kPromptOption, 3, 1, gRotateAxis, 17, "", Text(kStr992_RotationAxis).c_str());
    Prompt->Close();
    Prompt->Draw();
}

void ReadRotateBar() {
    if (!Prompt) return;
    // Only the item last pressed is read. Index 3 exists just for method 0, where ShowRotateBar
    // adds the axis list.
    const unsigned char f = Prompt->selected;
    if (f <= 1) gCopyType = f;
    if (f == 2) LastRotateOption = static_cast<unsigned char>(Prompt->value[2] - 1);
    if (f == 3) gRotateAxis = static_cast<short>(Prompt->value[3]);
}

} // namespace

void QBRotateOnePt(char fields[][255], unsigned char const*, unsigned char, short parseOnly) {
    if (!fields) return;
    // The typed centre replaces the clicked one as well, so editing a coordinate moves the centre
    // of the rotation that is applied again.
    gOriginPt = Pt3D(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    gRotateAngle = Parse(fields[3]);
    if (!parseOnly) ReapplyRotation();
}

namespace {
// The three-point rotation's points while they are being clicked, and whether an angle was typed
// once its centre was: the typed angle then turns about that centre.
EVT_DAClass* gRotatePick = nullptr;
bool gAngleTyped = false;
} // namespace

short UpdateRotatePrompts(EVT_DAClass* acc, Pt3D, short phase) {
    if (!acc) return 0;
    if ((phase == 0 || phase == 1) && (acc->count == 1 || acc->count == 2)) {
        PROMPT_Message(1, 0, Text(acc->count == 1 ? 986 : 987).c_str());
        EVT_SetLanrekCursor(acc->count == 1 ? 51 : 52);
    }
    return 1;
}

void QBRotate3Pt(char fields[][255], unsigned char const*, unsigned char, short parseOnly) {
    if (!fields) return;
    gRotateAngle = Parse(fields[0]);
    if (parseOnly) return;
    // With the centre already clicked, the angle belongs to the rotation being picked, not to the
    // previous one. The callback only signals, and xform_rotate applies the turn after Collect
    // returns.
    if (gRotatePick && gRotatePick->count >= 1) {
        // Ends the clicks: the loop turns about the centre by the angle.
        gAngleTyped = true;
        dblClick = 1;
        return;
    }
    ReapplyRotation();
}

void xform_rotate() {
    while (!NewOption) {
        ShowRotateBar();
        if (globals) globals->SetExecuteWhenOptionHit(XFormCopyOptions);
        if (!StartSelection(5460)) {
            ReadRotateBar();
            if (Prompt) Prompt->Remove();
            break;
        }
        gXFormQBState = 0;
        gDidCopy = 0;
        // Method 0 takes a clicked centre and the angle from the quick bar; the other method
        // measures the angle from three clicked points, or takes a typed one once the centre is
        // in.
        if (LastRotateOption == 0) {
            QBRotateOnePtLoad(gOriginPt);
            QBAR_Activate(QBRotateOnePt, 1);
            EVT_SetLanrekCursor(32);
            while (!NewOption) {
                xformLastOptionID = -1;
                PROMPT_Message(1, 0, Text(kStr982_CentreOfRotationOption).c_str());
                EVT_DAClass one(1, 1);
                if (!Collect(one, nullptr)) continue;
                const Pt3D centre = one.GetPts(0);
                // The work plane normal serves for axis choices without a case below.
                Pt3D axis = WorkNormal();
                switch (gRotateAxis) {
                case 2:
                    axis = Pt3D(1, 0, 0);
                    break;
                case 3:
                    axis = Pt3D(0, 1, 0);
                    break;
                case 4:
                    axis = Pt3D(0, 0, 1);
                    break;
                // Inside this switch, continue restarts the while loop, so an incomplete pick or
                // two points closer than 1e-9, which give no direction, ask for the centre again
                // and nothing is turned.
                case 5: {
                    PROMPT_Message(1, 0, Text(kStr978_TwoPointsAlongRotation).c_str());
                    EVT_DAClass two(2, 2);
                    if (!Collect(two, nullptr)) continue;
                    axis = two.GetPts(1) - two.GetPts(0);
                    if (axis.length() < 1e-9) continue;
                    axis = axis * 1.0;
                    break;
                }
                default:
                    break;
                }
                const short copy = gCopyFlag;
                if (XFORM_ApplyRotate(centre, axis, gRotateAngle, copy)) {
                    // The centre, axis and state are stored only after success, so a failed turn
                    // doesn't change what a typed angle would be applied to.
                    gOriginPt = centre;
                    Applied(true, copy);
                    gNormal = axis;
                    QBRotateOnePtLoad(centre);
                }
            }
        } else {
            QBRotate3PtLoad(gRotateAngle);
            QBAR_Activate(QBRotate3Pt, 1);
            EVT_SetLanrekCursor(32);
            while (!NewOption) {
                xformLastOptionID = -1;
                PROMPT_Message(1, 0, Text(kStr985_CentreOfRotation).c_str());
                EVT_SetLanrekCursor(32);
                EVT_DAClass three(3, 3);
                gRotatePick = &three;
                gAngleTyped = false;
                const bool clicked = Collect(three, UpdateRotatePrompts);
                gRotatePick = nullptr;
                // This has to come before the test of clicked: an angle typed after one or two
                // points leaves the count below minPts, so Collect has returned false although the
                // turn is wanted.
                if (gAngleTyped && !NewOption && three.count >= 1) {
                    // The typed angle about the clicked centre, in the work plane.
                    const Pt3D centre = three.GetPts(0), axis = WorkNormal();
                    const short copy = gCopyFlag;
                    if (XFORM_ApplyRotate(centre, axis, gRotateAngle, copy)) {
                        QBRotate3PtLoad(gRotateAngle);
                        Applied(true, copy);
                        gNormal = axis;
                        gOriginPt = centre;
                    }
                    continue;
                }
                if (!clicked) continue;
                const Pt3D p0 = three.GetPts(0), p1 = three.GetPts(1), p2 = three.GetPts(2);
                // The centre and both direction points must differ from one another; otherwise
                // there is no angle to measure, or no turn to make.
                if (Same(p1, p0) || Same(p2, p0) || Same(p2, p1)) {
                    SYS_AlertDialog(1, Text(kStr2042_TwoOfThreePoints).c_str(),
                                    Text(kStr2043_Rotate).c_str());
                    continue;
                }
                Pt3D n = V3TriNormal(p1, p0, p2);
                // Points on one line define no plane, yet can still mean a half turn: a centre at
                // 0 with points at x = 1 and x = -1. The work plane normal then supplies the axis.
                if (n.length() < 1e-5) n = WorkNormal();
                // The angle is measured from p2 to p1 about n, while the turn is made about the
                // opposite axis. The point order and the sign belong together; changing one alone
                // reverses the rotation.
                const double angle = V3_3PtAngle(p2, p0, p1, n);
                const Pt3D axis = n * -1.0;
                const short copy = gCopyFlag;
                if (XFORM_ApplyRotate(p0, axis, angle, copy)) {
                    QBRotate3PtLoad(angle);
                    Applied(true, copy);
                    gNormal = axis;
                    gOriginPt = p0;
                }
            }
        }
        if (globals) globals->SetExecuteWhenOptionHit(nullptr);
        EVT_SetLanrekCursor(38);
        QBAR_Activate(nullptr, 1);
        // The user changed something in the bar. Its values are read before CheckNewOption, and if
        // that leaves NewOption at zero the outer loop starts again with the new method.
        if (NewOption == 2) {
            ReadRotateBar();
            PromptMenuClass::CheckNewOption();
        }
    }
    EndTool();
}

// ---- Scale

short XFORM_ApplyScale(Pt3D const& origin, double sx, double sy, double sz, short copy) {
    Matrix4 m;
    m.translate(-origin.x, -origin.y, -origin.z);
    m.scale(sx, sy, sz);
    m.translate(origin.x, origin.y, origin.z);
    // The type and origin are stored on the finished matrix, after the three steps that build it.
    m.Type(MAT_TYPE_SCALE);
    m.Origin(origin);
    const bool opened = Open(970);
    Update_gXFormQList();
    const short r = ApplyTransform(m, copy);
    const bool kept = Close(opened, r);
    Applied(kept, copy);
    return kept ? 1 : 0;
}

short XFORM_ScaleByFactors(Pt3D const& origin, short copy) {
    // An exact comparison: the question comes up only when the three factors are identical.
    // Answering No also leaves gOriginPt as it was.
    if (xscale == yscale && yscale == zscale) {
        const std::string text =
            Text(kStr5170_ThreeFactorsAreEqual) + "\r" + Text(kStr5171_ScaleAnyway);
        // A No answer applies nothing.
        if (!DLG_MessageBox(text.c_str(), Text(kStr5005_Scale).c_str(), 4)) return 0;
    }
    gOriginPt = origin;
    return XFORM_ApplyScale(gOriginPt, xscale, yscale, zscale, copy);
}

void QBScaleLoad() {
    char labels[3][255];
    static const unsigned char kTypes[3] = {QB_NUMBER, QB_NUMBER, QB_NUMBER};
    // The number of fields loaded here must agree with what QBScale reads for the same
    // ScaleMethod: three factors for method 2, otherwise one.
    if (ScaleMethod == 2) {
        for (int i = 0; i < 3; ++i)
            std::snprintf(labels[i], 255, "%s", Text(kStr972_XFactor + i).c_str());
        const double v[3] = {xscale, yscale, zscale};
        QBAR_Load(3, labels, v, kTypes);
    } else {
        std::snprintf(labels[0], 255, "%s", Text(kStr971_Factor).c_str());
        QBAR_Load(1, labels, &gScale, kTypes);
    }
}

void QBScale(char fields[][255], unsigned char const*, unsigned char, short parseOnly) {
    if (!fields) return;
    if (ScaleMethod == 2) {
        const double x = Parse(fields[0]), y = Parse(fields[1]), z = Parse(fields[2]);
        // Written as a negated test so that NaN is refused along with zero and negative values.
        // All three are checked before any is stored, so one bad field leaves the old factors
        // whole.
        if (!(x > 0) || !(y > 0) || !(z > 0)) return;
        xscale = x;
        yscale = y;
        zscale = z;
        gScale = x;
    } else {
        const double s = Parse(fields[0]);
        if (!(s > 0)) return;
        // The uniform factor is copied to the three axis factors too, because a replaced scale is
        // built from those.
        gScale = xscale = yscale = zscale = s;
    }
    if (parseOnly) return;
    // State 0 means nothing has been applied that could be replaced: the factor is used at once if
    // the origin is already clicked, and otherwise just stored. In state 3 the last scale is
    // undone first, so 2 followed by a typed 3 gives three times the original size, not six.
    if (gXFormQBState == 0) {
        gDidCopy = 0;
        if (gScaleSelected) XFORM_ApplyScale(gOriginPt, gScale, gScale, gScale, 0);
    } else if (gXFormQBState == 3 && UndoLast()) {
        XFORM_ApplyScale(gOriginPt, xscale, yscale, zscale, gDidCopy);
    }
}

namespace {

short UpdateScale(EVT_DAClass* acc, Pt3D, short phase) {
    if (!acc) return 1;
    if ((phase == 0 && acc->count >= 1) || phase == 1) {
        if (acc->count == 1) {
            // The selection can't be extended once the origin is set; xform_scale puts the hook
            // back at the start of its next pass.
            if (globals) globals->SetExecuteWhenShiftHit(nullptr);
            gScaleSelected = 1;
            // Stored while the other points are still being picked, because QBScale scales about
            // gOriginPt.
            gOriginPt = acc->GetPts(0);
            PROMPT_Message(1, 0, Text(gCopyFlag ? 2048 : 2047).c_str());
            EVT_SetLanrekCursor(54);
        } else if (acc->count == 2) {
            PROMPT_Message(1, 0, Text(gCopyFlag ? 2050 : 2049).c_str());
            EVT_SetLanrekCursor(55);
        }
    }
    return 1;
}

void ReadMethod() {
    if (Prompt && Prompt->kind[0] == kPromptOption) ScaleMethod = Prompt->value[0];
}

} // namespace

void xform_scale() {
    if (globals) globals->SetExecuteWhenOptionHit(XFormCopyOptions);
    gCopyFlag = 0;
    if (!StartSelection(5461) || NewOption) {
        EndTool();
        return;
    }
    QBScaleLoad();
    QBAR_Activate(QBScale, 1);
    gXFormQBState = 0;
    while (!NewOption) {
        if (globals) {
            globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
            globals->SetExecuteWhenOptionHit(XFormCopyOptions);
        }
        xformLastOptionID = -1;
        if (Prompt) {
            Prompt->Open();
            Prompt->Add(kPromptOption, 0, 1, ScaleMethod, 18, "",
                        Text(kStr975_ScaleMethod).c_str());
            Prompt->Close();
            Prompt->Draw();
        }
        ReadMethod();
        if (ScaleMethod != 2) {
            gScaleSelected = 0;
            PROMPT_Message(1, 0, Text(kStr2051_OriginOfScale).c_str());
            EVT_SetLanrekCursor(53);
            EVT_DAClass acc(3, 3);
            const bool got = Collect(acc, UpdateScale);
            // The method may have been changed in the bar during the clicks. Reading it again
            // keeps points picked for one method from being used by the other.
            ReadMethod();
            if (got && !NewOption && ScaleMethod != 2) {
                const Pt3D p0 = acc.GetPts(0);
                const double d1 = (acc.GetPts(1) - p0).length(), d2 = (acc.GetPts(2) - p0).length();
                // Keeps the division away from zero and refuses a factor of practically nothing.
                // With the second point 4 from the origin and the third 6 away, the factor is 1.5.
                if (d1 > 1e-6 && d2 > 1e-6) {
                    const double s = d2 / d1;
                    gScale = xscale = yscale = zscale = s;
                    XFORM_ApplyScale(p0, s, s, s, gCopyFlag);
                    QBScaleLoad();
                }
            }
        } else {
            PROMPT_Message(1, 0, Text(kStr977_OriginOfScale).c_str());
            EVT_SetLanrekCursor(113);
            EVT_DAClass acc(1, 1);
            const bool got = Collect(acc, nullptr);
            ReadMethod();
            if (got && !NewOption && ScaleMethod == 2)
                XFORM_ScaleByFactors(acc.GetPts(0), gCopyFlag);
        }
        if (NewOption == 2) {
            PromptMenuClass::CheckNewOption();
            ReadMethod();
            // The bar's fields depend on the method, so they are loaded again after a change.
            QBAR_Activate(QBScale, 1);
            QBScaleLoad();
        }
    }
    if (Prompt) Prompt->Remove();
    EndTool();
}

// ---- Mirror

short XFORM_ApplyMirror(Pt3D const& point, Pt3D const& normal, short copy) {
    Matrix4 mirror;
    MAT_MirrorPlane(normal, &mirror);
    Matrix4 m;
    m.translate(-point.x, -point.y, -point.z);
    m = m * mirror;
    m.translate(point.x, point.y, point.z);
    m.Type(MAT_TYPE_MIRROR);
    m.Origin(point);
    m.XAxis(normal);
    const bool opened = Open(1003);
    Update_gXFormQList();
    kvoList copies;
    // ApplyTransform isn't used here because it has no way to hand back the list of copies, which
    // the constraint step below needs. In feature mode that list stays empty.
    const short r = FaToolsData::createFA ? XFORM_FA_Transform(m, copy)
                                          : TransformList(gXFormQList, m, copy, 0, &copies);
    const bool kept = Close(opened, r);
    Applied(kept, copy);
    // The sketch constraints go over to the mirrored copies.
    if (kept) {
        Pt3D at = point, plane = normal;
        DCM_MirrorLists(at, plane, gXFormQList, copies);
    }
    return kept ? 1 : 0;
}

namespace {

void UpdatePromtVariablesHere() {
    if (!Prompt) return;
    // Item 2 is the plane list that xform_mirror adds after the two copy-type buttons. The
    // selection is dropped whichever item was pressed.
    const unsigned char f = Prompt->selected;
    if (f <= 1) gCopyType = f;
    if (f == 2) gMirrorMode = static_cast<int>(Prompt->value[2]);
    if (gSelect) gSelect->DeSelect(1);
}

short Update2PtMirror(EVT_DAClass* acc, Pt3D, short phase) {
    if (acc && acc->count >= 1 && (phase == 0 || phase == 1)) {
        PROMPT_Message(1, 0, Text(kStr994_SecondPointOfMirror).c_str());
        EVT_SetLanrekCursor(73);
    }
    return 1;
}

} // namespace

void xform_mirror() {
    if (Prompt) {
        OpenCopyTypeBar();
        Prompt->Add(kPromptOption, 2, 1, gMirrorMode, 12, Text(kStr1001_Plane).c_str(),
                    Text(kStr1002_MirrorPlane).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    gCopyFlag = 0;
    if (globals) globals->SetExecuteWhenOptionHit(XFormCopyOptions);
    if (!StartSelection(5462)) {
        if (NewOption == 2) UpdatePromtVariablesHere();
        if (Prompt) Prompt->Remove();
        EndTool();
        return;
    }
    gXFormQBState = 0;
    if (globals) globals->SetExecuteWhenShiftHit(ENTSEL_ExtendSelectOptions);
    while (!NewOption) {
        if (globals) globals->SetExecuteWhenOptionHit(XFormCopyOptions);
        xformLastOptionID = -1;
        EVT_SetLanrekCursor(72);
        const int mode = static_cast<int>(std::lround(gMirrorMode));
        Pt3D point, normal;
        bool ready = false;
        if (mode == 1) {
            PROMPT_Message(1, 0, Text(kStr995_FirstPointOfMirror).c_str());
            EVT_DAClass acc(2, 2);
            if (Collect(acc, Update2PtMirror)) {
                Pt3D d = acc.GetPts(1) - acc.GetPts(0);
                if (d.length() > 0) d = d * 1.0;
                // The mirror plane holds the clicked line and stands upright on the work plane: a
                // line along x with work normal z gives a normal along -y. The product vanishes
                // when the two points coincide or the line runs along the work normal, which is
                // what the length test catches.
                normal = d ^ WorkNormal();
                if (normal.length() <= 1e-4) {
                    SYS_AlertDialog(1, Text(kStr996_MirrorLineRunsAlong).c_str(),
                                    Text(kStr997_Mirror).c_str());
                } else {
                    normal = normal * 1.0;
                    point = acc.GetPts(0);
                    ready = true;
                }
            }
        } else if (mode >= 2 && mode <= 4) {
            PROMPT_Message(1, 0, Text(kStr999_PointOnMirrorPlane).c_str());
            EVT_DAClass acc(1, 1);
            if (Collect(acc, nullptr)) {
                point = acc.GetPts(0);
                // Mode 2 mirrors in a plane of constant z, mode 3 of constant x and mode 4 of
                // constant y, so one point is enough to place it.
                normal = mode == 2 ? Pt3D(0, 0, 1) : mode == 3 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
                ready = true;
            }
        } else {
            PROMPT_Message(1, 0, Text(kStr998_ThreePointsOnMirror).c_str());
            EVT_DAClass acc(3, 3);
            if (Collect(acc, nullptr)) {
                // The cross product of the two edges leaving the middle point is normal to the
                // plane through all three. For points on one line it is zero, and the user gets
                // the alert instead of a mirror.
                normal = (acc.GetPts(0) - acc.GetPts(1)) ^ (acc.GetPts(2) - acc.GetPts(1));
                if (normal.length() > 0) normal = normal * 1.0;
                if (normal.length() <= 1e-4) {
                    SYS_AlertDialog(1, Text(kStr5172_ThreePointsLieOn).c_str(),
                                    Text(kStr997_Mirror).c_str());
                } else {
                    point = acc.GetPts(0);
                    ready = true;
                }
            }
        }
        // Runs only when a branch has set both point and normal; a cancelled or degenerate pick
        // falls through to the next pass.
        if (ready) XFORM_ApplyMirror(point, normal, gCopyFlag);
        if (NewOption == 2) UpdatePromtVariablesHere();
    }
    if (Prompt) Prompt->Remove();
    EndTool();
}
