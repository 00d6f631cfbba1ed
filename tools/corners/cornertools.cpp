// The corner palette and its loops: picking two coplanar curves, Fillet 2, Fillet 3, Chamfer,
// Chamfer Ang and Corner Trim, the Option key for no trim and the quick bar's re-runs.
#include "foundation/entities/drawmodes.h"
#include "foundation/toolstore/families.h"
#include "tools/corners/corner.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/dcmupkeep.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "tools/curves/curvetoolkit.h"

#include <cmath>
#include <cstdio>

// Runs the corner palette's tools, each a loop that goes on until NewOption is set. The loops take
// two coplanar curves from CORNER_Get2Curves and work on them under undo. Fillet 2 and both
// chamfers go through CORNER_Run, which leaves the curves, the picks and their midpoint in
// globals, so that the quick-bar handlers can undo the operation and repeat it with a new size.
// The Option and Shift handlers act while a pick is waiting and report back through shared state,
// which the loops read once the wait returns.
PopUpClass* corner_popup = nullptr;

namespace {

// The corner tools' options: the store's record of the family.
CornerOptions& options = STORE_Families().corners;
// Key ticks last handled by the Option handlers, so that repeated calls for one press prompt only
// once. The starting value -2 differs from 0 and -1, which TrimOptions reads as key not held.
int lastTrimID = -2, last3CurveTrim = -2;
// The Shift pick: the press tick last handled, the palette of the running pick, and whether
// the pick was answered by it.
int32_t lastFilletID = -2;
PopUpClass* savePopup = nullptr;
// True means that the Shift pick ended the waiting loops, not that the pick failed:
// CORNER_Get2Curves still succeeds if both curves were found.
bool gCurveAbort = false;
// The prompt that was showing before Shift, copied ahead of each of the two picks so that
// FilletSpecifyPoint can put it back.
std::string gShiftPrompt;
CurveClass* lastMade = nullptr; // the loop's last arc or line, put under quick-bar edit

std::string Text(unsigned id) {
    return SS_Text(id);
}
void Prompt1(unsigned id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}
// Null, empty or non-numeric text gives 0, and trailing text is ignored, so "0.5x" gives 0.5. The
// chamfer handlers refuse that 0, while the fillet handler takes it as radius 0.
double Parse(char const* text) {
    double v = 0;
    return text && std::sscanf(text, "%lf", &v) == 1 ? v : 0.0;
}
// The class check is what makes the cast valid. Null or any other entity gives null, which the
// picking loops treat as no curve picked.
CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == 1 ? static_cast<CurveClass*>(e) : nullptr;
}

void Load(unsigned label, double value, unsigned char type) {
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", Text(label).c_str());
    QBAR_Load(1, labels, &value, &type);
}
// The field order, length and then angle, must match fields[0] and fields[1] in QBChamferAngle.
void LoadAngle() {
    char labels[2][255];
    std::snprintf(labels[0], 255, "%s", Text(kStr618_Length).c_str());
    std::snprintf(labels[1], 255, "%s", Text(kStr623_Angle).c_str());
    const double v[2] = {options.gChamferLength, options.gChamferAngle};
    const unsigned char types[2] = {QB_LENGTH, QB_ANGLE};
    QBAR_Load(2, labels, v, types);
    QBAR_SetFieldType(1, QB_ANGLE);
}

// The trim-mode rule of the three Option handlers, with their texts.
short TrimOptions(unsigned relSet, unsigned relNull, unsigned preSet, unsigned preNull) {
    if (!globals) return 0;
    // Ticks 0 and -1 put back trim mode 3. Any other tick sets mode 1, once per press.
    const int32_t tick = globals->m_optionKey;
    if (tick == 0 || tick == -1) {
        options.gTrimOpt = 3;
        // gCurve1 tells which pick is waiting: once it is set, the prompt must ask for the second
        // curve.
        Prompt1(gCurve1 ? relSet : relNull);
    } else if (tick != lastTrimID) {
        lastTrimID = tick;
        options.gTrimOpt = 1;
        PROMPT_Message(4, 0, Text(gCurve1 ? preSet : preNull).c_str());
    }
    return 0;
}

// One point of the picking loops; whether it was a click.
bool OnePoint(Pt3D* p) {
    long n = 1;
    short button = 0;
    // Waits for the press; 1 when it came.
    return EVT_GetModelPts(&n, p, 1, &button, 0, nullptr) && !NewOption;
}

// Inserts and records the result of a corner operation as the loops do.
void Finish(short kind, CurveClass* made) {
    // If the insertion fails, nothing is recorded or drawn.
    if (!made || !thelist || !thelist->Insert(made)) return;
    // Undoing removes the new arc or line.
    made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    made->DrawAllWindows(kDrawNormal);
}

// Both chamfers share one length. CORNER_Run compares this size with 0 to decide whether an
// operation without a result is taken back.
double SizeOf(short kind) {
    return kind == 0 ? options.gRadius : options.gChamferLength;
}

void LoadFor(short kind) {
    if (kind == 0)
        Load(612, options.gRadius, QB_LENGTH);
    else if (kind == 1)
        Load(618, options.gChamferLength, QB_LENGTH);
    else
        LoadAngle();
}

// The quick bar's re-run of the last operation with the stored values.
void Rerun(short kind, unsigned label) {
    // A re-run needs an entity under quick-bar edit and the two curves saved by an operation that
    // made something.
    if (!QBAR_ModifyEnt(1) || !gSaveCurve1 || !gSaveCurve2) return;
    // The previous result is undone first, so that the new size is applied to the curves as they
    // were before it and not to their trimmed pieces.
    UNDO_UndoCmd(0);
    lastMade = CORNER_Run(kind, gSaveCurve1, gSaveCurve2, gDig, gSelPts, label);
    if (lastMade) QBAR_Hilite(lastMade);
}

} // namespace

CurveClass* CORNER_Run(short kind, CurveClass* c1, CurveClass* c2, Pt3D mid, Pt3D picks[2],
                       unsigned label) {
    // False when there is no undo object or the list could not be opened; the list is then not
    // closed here either.
    const bool opened = undo && undo->InitList(Text(label).c_str(), 1);
    // The points of both curves are recorded before the operation extends or trims them, so that
    // undo can restore them.
    c1->Undo(UNDO_PTS, UNDO_FLG_NONE);
    c2->Undo(UNDO_PTS, UNDO_FLG_NONE);
    CurveClass* made = nullptr;
    if (kind == 0) {
        made = Fillet2Curves(c1, c2, options.gRadius, mid, picks,
                             static_cast<short>(options.gTrimOpt & 0xFF));
    } else {
        // The sketch constraints of chamfered curves no longer hold. They go before the chamfer,
        // whose trim moves the curves' links to their kept pieces; when no line is made the
        // command is taken back below, and they with it.
        DCM_RemoveConstraints(c1, 1);
        DCM_RemoveConstraints(c2, 1);
        // A plain chamfer passes angle 0; only kind 2 uses the stored angle.
        made = ChamferCurves(c1, c2, options.gChamferLength, kind == 2 ? options.gChamferAngle : 0,
                             mid, static_cast<short>(options.gTrimOpt & 0xFF));
    }
    if (made && kind == 0)
        DCM_UpdateFilletConstraint(made, c1, c2, static_cast<short>(options.gTrimOpt & 0xFF));
    // Recorded as new, the arc or line joins the drawing view being edited.
    Finish(kind, made);
    // Comes after Finish, because the new entity must already be in the drawing and recorded. It
    // is called with null too, since a corner trimmed without an arc still changes what follows
    // the curves.
    CORNER_FollowCorner(made);
    // Saved only when something was made, so a failed try or a plain trim leaves the earlier
    // operation's curves and picks in place.
    if (made) {
        gDig = mid;
        gSaveCurve1 = c1;
        gSaveCurve2 = c2;
        gSelPts[0] = picks[0];
        gSelPts[1] = picks[1];
    }
    // CloseList stands second so that an opened list is closed whatever the result. Size 0 is
    // exempt because a fillet of radius 0 trims the corner and returns no arc: with radius 0.5 and
    // no arc the command is taken back, with radius 0 it is kept.
    if (opened && undo->CloseList() && !made && SizeOf(kind) != 0) {
        // Nothing was made, but the curves may have been extended: take that back too, and
        // leave nothing to redo.
        UNDO_UndoCmd(1);
        undo->SetUndoMenu(0);
    }
    return made;
}

// Draws a closed triangle reaching 4 pixels from the point: for window point (100, 50) it runs
// (96, 54), (100, 46), (104, 54) and back. In exclusive-or, a second call with the same point
// erases it.
void DrawSelectMarker(Pt3D p) {
    if (!curview) return;
    short x = 0, y = 0;
    curview->ModToWin(p, &x, &y);
    G2D_pendrawmode(2, 1, 1);
    G2D_MoveTo(short(x - 4), short(y + 4));
    G2D_LineTo(x, short(y - 4));
    G2D_LineTo(short(x + 4), short(y + 4));
    G2D_LineTo(short(x - 4), short(y + 4));
}

// Both ends are converted through the current view at each call, so erasing needs the same model
// points that were drawn.
void DrawSelectStrip(Pt3D a, Pt3D b) {
    if (!curview) return;
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    curview->ModToWin(a, &x1, &y1);
    curview->ModToWin(b, &x2, &y2);
    G2D_pendrawmode(2, 1, 1);
    G2D_StripLine(x1, y1, x2, y2, 0);
}

namespace {

// What the picking of two curves has on the screen in exclusive-or: the first curve's marker and
// the dotted strip from it to the last click that picked no second curve. A repaint wipes them,
// and they are drawn again after it, so that taking them away still restores the drawing.
struct ShownPick {
    bool marker = false, strip = false;
    // "at" is both the marker's place and the start of the strip; "to" is the strip's other end.
    Pt3D at, to;
};
ShownPick gShown;

// Leaves the flags alone: the repaint wiped the marks, and drawing them once brings the screen
// back in step with gShown.
void RedrawShownPick() {
    if (gShown.marker) DrawSelectMarker(gShown.at);
    if (gShown.strip) DrawSelectStrip(gShown.at, gShown.to);
}

// Each flips its mark on or off the screen, kept in gShown.
void FlipMarker(Pt3D at) {
    // To erase, pass the point that was drawn; another point would leave the old marker and add a
    // second one while the flag says none is shown.
    DrawSelectMarker(at);
    gShown.marker = !gShown.marker;
    gShown.at = at;
    if (gShown.marker) ENTLIST_AddToolFeedback(RedrawShownPick);
}
void FlipStrip(Pt3D to) {
    // The strip starts at gShown.at, so FlipMarker must have set that point first.
    DrawSelectStrip(gShown.at, to);
    gShown.strip = !gShown.strip;
    gShown.to = to;
    if (gShown.strip) ENTLIST_AddToolFeedback(RedrawShownPick);
}
// Takes away whatever is still shown; the repaint has nothing left to draw again.
void ClearShownPick() {
    if (gShown.strip) FlipStrip(gShown.to);
    if (gShown.marker) FlipMarker(gShown.at);
    gShown = ShownPick();
    ENTLIST_RemoveToolFeedback(RedrawShownPick);
}

// Shift in Fillet 2 and Chamfer: the two curves nearest the clicked point, picked at once.
short FilletSpecifyPoint(short) {
    SCData& snap = EVT_Snap();
    const int32_t tick = globals ? globals->m_shiftKey : 0;
    // Tick -1 ends the Shift state: the saved prompt and the pick's own snap mask come back.
    if (tick == -1) {
        PROMPT_Message(5, 0, gShiftPrompt.c_str());
        snap.SetMaskOnOnly(-3, 0);
        return 1;
    }
    // One press is answered once, however often the handler is called for it.
    if (tick == lastFilletID || !gSelect) return 1;
    lastFilletID = tick;
    snap.SetMaskOnOnly(-100, 0);
    const SelectStruct request = gSelect->filter;
    if (savePopup && savePopup == corner_popup) {
        short option = 0, sub = 0;
        savePopup->GetCurOption(&option, &sub);
        EVT_SetLanrekCursor(option == 2 ? 94 : 91);
        PROMPT_Message(4, 0, Text(option == 2 ? 2091 : 610).c_str());
    }
    // Needs at least two records. With fewer, the curves stay as they were, and CORNER_Get2Curves
    // then finds one missing and reports failure.
    if (gSelect->GetClosestSelect(request, 1) && gSelect->count > 1) {
        gCurve1 = AsCurve(gSelect->records[0].entity);
        gCurve2 = AsCurve(gSelect->records[1].entity);
        gSelPts[0] = gSelect->records[0].pickPoints[0];
        gSelPts[1] = gSelect->records[1].pickPoints[0];
        // The snap point goes midway between the two picks: (0, 0) and (4, 2) give (2, 1).
        snap.cur.point = (gSelPts[0] + gSelPts[1]) / 2;
    }
    // Set even when no two curves were found, so that the waiting loops end either way.
    gCurveAbort = true;
    return 1;
}

} // namespace

short CORNER_Get2Curves(short kind, CurveClass* curves[2], Pt3D* mid, Pt3D picks[2],
                        const char* promptTrim, const char* promptNoTrim, PopUpClass* palette) {
    SCData& snap = EVT_Snap();
    snap.SetMaskOnOnly(-3, 0);
    // Cleared first because the Option handlers choose their prompt by gCurve1 and the loops below
    // run while these are null.
    gCurve1 = gCurve2 = nullptr;
    gCurveAbort = false;
    lastFilletID = -2;
    short option = 0, sub = 0;
    if (palette) palette->GetCurOption(&option, &sub);
    savePopup = palette;
    // Only Fillet 2 (option 0) and Chamfer (option 2) of the corner palette offer the Shift pick;
    // for the others the handler is set to null.
    const bool shiftPicks = palette && palette == corner_popup && (option == 0 || option == 2);
    if (globals) {
        globals->SetExecuteWhenShiftHit(shiftPicks ? FilletSpecifyPoint : nullptr);
        globals->m_shiftKey = 0;
    }
    gShiftPrompt = Prompt ? Prompt->message : "";
    Pt3D p;
    // The flag is tested again after the wait, because the Shift handler may have set both curves
    // meanwhile and the click must not overwrite gCurve1.
    while (!NewOption && !gCurve1 && !gCurveAbort)
        if (OnePoint(&p) && !gCurveAbort) gCurve1 = AsCurve(snap.GetSnapEntity());
    // Both picks start equal. If Shift answers at either stage they stay equal, and the zero
    // distance found below brings in the handler's points.
    picks[0] = picks[1] = p;
    ClearShownPick();
    if (!NewOption && !gCurveAbort) {
        FlipMarker(picks[0]);
        // Indexed by this function's own kind, which differs from CORNER_Run's: 0 is Fillet 2, 1
        // either chamfer, 2 Corner Trim and 3 Fillet 3.
        static const short kCursors[5] = {93, 96, 99, 101, 60};
        EVT_SetLanrekCursor(kCursors[kind >= 0 && kind < 5 ? kind : 0]);
        // Fillet 3 passes null texts, which leaves the current prompt standing.
        if (promptTrim && promptNoTrim)
            PROMPT_Message(1, 0, options.gTrimOpt == 3 ? promptTrim : promptNoTrim);
        gShiftPrompt = Prompt ? Prompt->message : "";
    }
    while (!NewOption && !gCurve2 && !gCurveAbort) {
        const bool click = OnePoint(&p);
        if (gCurveAbort) break;
        // The old strip is erased before the new one is drawn, since gShown remembers only one end
        // point.
        if (gShown.strip) FlipStrip(gShown.to);
        FlipStrip(p);
        if (click) {
            CurveClass* c = AsCurve(snap.GetSnapEntity());
            // Clicking the first curve again does not count, and the loop goes on waiting.
            gCurve2 = c == gCurve1 ? nullptr : c;
        }
    }
    if (!gCurveAbort) picks[1] = p;
    // The strip and the marker go before any alert or the corner's drawing.
    ClearShownPick();
    snap.UpdateInternalMasks();
    if (globals) globals->SetExecuteWhenShiftHit(nullptr);
    if (NewOption || !gCurve1 || !gCurve2 || gCurve1 == gCurve2) {
        // After a Shift pick that did not give two different curves, both are dropped so that no
        // half pick remains.
        if (gCurveAbort) gCurve1 = gCurve2 = nullptr;
        return 0;
    }
    const Pt3D d = picks[1] - picks[0];
    // Picks within 1e-6 on all three axes count as the same point, as they are after a Shift pick,
    // and are replaced by the points in gSelPts.
    if (std::fabs(d.x) < 1e-6 && std::fabs(d.y) < 1e-6 && std::fabs(d.z) < 1e-6) {
        picks[0] = gSelPts[0];
        picks[1] = gSelPts[1];
    }
    const bool corner = palette && palette == corner_popup;
    const unsigned title = !corner       ? 0
                           : option == 0 ? 609
                           : option == 2 ? 5323
                           : option == 3 ? 5324
                                         : 0;
    const std::string titleText = title ? Text(title) : std::string();
    unsigned message = 0;
    // Planarity is tested on each curve before the two are compared, and only the first failing
    // test is reported. Curves with a groupKind are refused even when coplanar.
    if (!CURVE_IsPlanar(gCurve1) || !CURVE_IsPlanar(gCurve2))
        message = 2094;
    else if (!CURVE_AreCoplanar(*gCurve1, *gCurve2))
        message = 5321;
    else if (gCurve1->m_flags.groupKind || gCurve2->m_flags.groupKind)
        message = 3430;
    if (message) {
        SYS_AlertDialog(1, Text(message).c_str(), titleText.c_str());
        return 0;
    }
    kvoList both;
    both.Add(gCurve1);
    both.Add(gCurve2);
    Pt3D n;
    // Only the success of the call matters here; the normal itself is not used.
    if (!GEOMU_NormFromList(&both, &n)) return 0;
    // The curves and the midpoint are written only on success, so callers must not use them after
    // a return of 0.
    curves[0] = gCurve1;
    curves[1] = gCurve2;
    if (mid) *mid = gCurveAbort ? (gSelPts[0] + gSelPts[1]) / 2 : (picks[0] + picks[1]) / 2;
    return 1;
}

// ---- Handlers

short Fillet2EntityOptions(short) {
    return TrimOptions(614, 615, 2081, 613);
}
short ChamferOptions(short) {
    return TrimOptions(619, 620, 2082, 2083);
}
short AngChamferOptions(short) {
    return TrimOptions(624, 625, 2084, 2085);
}
short Fillet3NoTrim(short ch) {
    if (!globals) return 0;
    // Trimming comes back only for a call with ch 0 and tick -1; otherwise a tick not yet handled
    // turns it off.
    if (ch == 0 && globals->m_optionKey == -1) {
        PROMPT_Message(5, 0, "");
        options.noTrim = 0;
    } else if (globals->m_optionKey != last3CurveTrim) {
        last3CurveTrim = globals->m_optionKey;
        PROMPT_Message(4, 0, Text(kStr627_CurvesAreNotTrimmed).c_str());
        options.noTrim = 1;
    }
    return 0;
}

void QBFillet(char fields[][255], const unsigned char* types, unsigned char, short parseOnly) {
    if (!fields) return;
    const double r = Parse(fields[0]);
    // Radius 0 is accepted, since it trims the corner. A negative one beeps and leaves the stored
    // radius unchanged.
    if (r < 0) {
        SYS_Beep(1);
        return;
    }
    options.gRadius = r;
    // With parseOnly the value is stored for the next operation, but the last one is not repeated.
    if (parseOnly) return;
    Rerun(0, 611);
    const double v = options.gRadius;
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", Text(kStr612_Radius).c_str());
    static const unsigned char kType = QB_LENGTH;
    QBAR_Load(1, labels, &v, types ? types : &kType);
}

void QBChamfer(char fields[][255], const unsigned char* types, unsigned char, short parseOnly) {
    if (!fields) return;
    const double l = Parse(fields[0]);
    // Unreadable text also parses to 0, so it is refused here before it can replace the stored
    // length.
    if (l == 0) {
        SYS_Beep(1);
        return;
    }
    options.gChamferLength = l;
    if (parseOnly) return;
    Rerun(1, 617);
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", Text(kStr618_Length).c_str());
    static const unsigned char kType = QB_LENGTH;
    QBAR_Load(1, labels, &options.gChamferLength, types ? types : &kType);
}

void QBChamferAngle(char fields[][255], const unsigned char*, unsigned char, short parseOnly) {
    if (!fields) return;
    const double l = Parse(fields[0]);
    if (l == 0) {
        SYS_Beep(1);
        return;
    }
    options.gChamferLength = l;
    // The angle is stored only once the length has been accepted.
    options.gChamferAngle = Parse(fields[1]);
    if (parseOnly) return;
    Rerun(2, 622);
    LoadAngle();
}

// ---- Loops

namespace {

// Fillet 2 (kind 0), Chamfer (1) and Chamfer Ang (2).
void TwoCurveLoop(short kind) {
    // These tables are indexed by kind. The "First" texts prompt for the first curve and the
    // "Second" ones for the other, each with a variant for no trim.
    static const unsigned kFirstTrim[3] = {615, 620, 625}, kFirstNo[3] = {613, 2083, 2085};
    static const unsigned kSecondTrim[3] = {614, 619, 624}, kSecondNo[3] = {2081, 2082, 2084};
    static const unsigned kUndo[3] = {616, 621, 626};
    static const short kCursor[3] = {92, 95, 95};
    static QBAR_Callback const kHandlers[3] = {QBFillet, QBChamfer, QBChamferAngle};
    static short (*const kOptions[3])(short) = {Fillet2EntityOptions, ChamferOptions,
                                                AngChamferOptions};
    LoadFor(kind);
    QBAR_Activate(kHandlers[kind], 1);
    if (globals) globals->SetExecuteWhenOptionHit(kOptions[kind]);
    // Each run of a loop starts with trimming on, whatever mode the last one ended in.
    options.gTrimOpt = 3;
    gCurve1 = gCurve2 = nullptr;
    lastMade = nullptr;
    // Gives -3, -4 or -5, none of them a tick that TrimOptions reads as key not held, so a press
    // handled in an earlier loop is forgotten.
    lastTrimID = -3 - kind;
    // Kept as strings for the whole loop, because CORNER_Get2Curves receives pointers into them.
    const std::string second[2] = {Text(kSecondTrim[kind]), Text(kSecondNo[kind])};
    while (!NewOption) {
        EVT_SetLanrekCursor(kCursor[kind]);
        Prompt1(options.gTrimOpt == 3 ? kFirstTrim[kind] : kFirstNo[kind]);
        if (lastMade) QBAR_Hilite(lastMade);
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D mid, picks[2];
        // Both chamfers pick as kind 1; the real kind goes to CORNER_Run below. A failed pick
        // starts the round again and leaves lastMade as it was.
        if (!CORNER_Get2Curves(kind == 0 ? 0 : 1, curves, &mid, picks, second[0].c_str(),
                               second[1].c_str(), corner_popup))
            continue;
        lastMade = CORNER_Run(kind, curves[0], curves[1], mid, picks, kUndo[kind]);
        if (lastMade) LoadFor(kind);
    }
    // The handlers are taken off on leaving, so that the Option key and the quick bar no longer
    // act for this loop.
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetLanrekCursor(38);
}

} // namespace

void HandleChamferAngle() {
    TwoCurveLoop(2);
}

void Fillet3Curves() {
    options.noTrim = 0;
    Prompt1(628);
    last3CurveTrim = -2;
    if (globals) globals->SetExecuteWhenOptionHit(Fillet3NoTrim);
    SCData& snap = EVT_Snap();
    while (!NewOption) {
        EVT_SetLanrekCursor(100);
        CurveClass* two[2] = {nullptr, nullptr};
        Pt3D mid, picks[3];
        if (CORNER_Get2Curves(3, two, &mid, picks, nullptr, nullptr, corner_popup)) {
            // Set again because CORNER_Get2Curves updated the masks when it finished.
            snap.SetMaskOnOnly(-3, 0);
            CurveClass* third = nullptr;
            bool clicked = false;
            Pt3D p;
            while (!NewOption) {
                const bool click = OnePoint(&p);
                if (!third) EVT_SetLanrekCursor(102);
                if (click) {
                    clicked = true;
                    CurveClass* c =
                        AsCurve(snap.GetSnapCurve() ? snap.GetSnapCurve() : snap.GetSnapEntity());
                    // The third curve must differ from the first two; any other click keeps the
                    // loop waiting.
                    if (c && c != two[0] && c != two[1]) third = c;
                }
                if (third && clicked) break;
            }
            snap.UpdateInternalMasks();
            picks[2] = p;
            if (!NewOption && third) {
                if (gSelect) gSelect->DeSelect(1);
                CurveClass* three[3] = {two[0], two[1], third};
                // Opens its own undo command, so none is opened here.
                FILLET_3Curves(three, picks);
            }
        }
        if (gSelect) gSelect->SelectLast();
    }
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
    EVT_SetLanrekCursor(38);
}

void CORNER_2Entity(PopUpClass* palette) {
    const std::string second = Text(kStr630_SecondCurveToTrim);
    while (!NewOption) {
        EVT_SetLanrekCursor(98);
        Prompt1(631);
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D mid, picks[2];
        // The same text is passed twice because the trim mode has no bearing on this tool.
        if (!CORNER_Get2Curves(2, curves, &mid, picks, second.c_str(), second.c_str(), palette))
            continue;
        const bool opened = undo && undo->InitList(Text(kStr632_CornerTrim).c_str(), 1);
        curves[0]->Undo(UNDO_PTS, UNDO_FLG_NONE);
        curves[1]->Undo(UNDO_PTS, UNDO_FLG_NONE);
        // Radius 0 and trim 4 both ask for the plain corner trim. No arc is expected, so nothing
        // is inserted, and null is passed on below.
        Fillet2Curves(curves[0], curves[1], 0, mid, picks, 4);
        CORNER_FollowCorner(nullptr);
        if (opened) undo->CloseList();
    }
    EVT_SetLanrekCursor(38);
}

void CORNER_menu() {
    // The order of the items gives the option numbers tested in CORNER_uio, CORNER_Get2Curves and
    // FilletSpecifyPoint; moving an item means changing all three.
    static constexpr CurvePaletteItem kItems[] = {{1300, 634, 635, "Fillet 2"},
                                                  {1301, 636, 637, "Fillet 3"},
                                                  {1302, 638, 639, "Chamfer"},
                                                  {1303, 640, 641, "Chamfer Ang"}};
    corner_popup = CURVETOOL_Palette(POPUP_SKINS, 9, kItems, 4);
    if (corner_popup) {
        corner_popup->SetName(Text(kStr633_Corner));
        corner_popup->SetKeyName("Corner:");
    }
    options.gRadius = 0.5;
    options.gChamferLength = 0.25;
    const short unit = UNIT_GetDefUnits();
    // In units 4 and 5 the radius and the chamfer length start out equal, as 10.0 or 1.0 of that
    // unit converted, in place of 0.5 and 0.25.
    if (unit == 4) options.gRadius = options.gChamferLength = UNIT_ConvertFrom(10.0, 4);
    if (unit == 5) options.gRadius = options.gChamferLength = UNIT_ConvertFrom(1.0, 5);
}

void CORNER_uio() {
    if (gSelect) gSelect->DeSelect(1);
    // Without a palette the option stays 0 and Fillet 2 runs.
    short option = 0, sub = 0;
    if (corner_popup) corner_popup->GetCurOption(&option, &sub);
    switch (option) {
    case 0:
        TwoCurveLoop(0);
        break;
    case 1:
        Fillet3Curves();
        break;
    case 2:
        // Palette options and loop kinds differ: option 2 is kind 1, and option 3 reaches kind 2
        // through HandleChamferAngle.
        TwoCurveLoop(1);
        break;
    case 3:
        HandleChamferAngle();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
