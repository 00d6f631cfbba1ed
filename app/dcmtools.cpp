/*
 * Runs the interactive tools that put constraints on the entities of the active sketch.
 * DCM_ToolLoop maps a palette option to a tool, after checking that a sketch is being edited. A
 * constraint tool then loops: Pick gathers entities through the shared selection gSelect, records
 * are made and tied to them, and Solve brings the sketch up to date, with Open and Close around
 * the solve so that one undo step covers it. The loops end when NewOption is set or CURVETOOL_Dry
 * reports that no input is left. The offset tool also shares gDCMOffset with its quick bar handler
 * QBDCMOffset, and DCMTOOLS_Install hands the selection over through hooks.
 */
#include "app/dcmtools.h"

#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/dcmvcrdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/dcmconstrain.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/sketchdata.h"
#include "model/curves/curve.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/entities/undotypes.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "tools/curves/curvetoolkit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The distance given to the next offset record. The quick bar field is loaded from it and
// QBDCMOffset writes it back, so a typed value stays for later picks and later uses of the tool.
double gDCMOffset = 0.25;

namespace {

constexpr short kAlertKind = 1;
constexpr unsigned kNotInSketchTitle = 5009, kNotInSketchMessage = 5008;
constexpr unsigned kSymmetricTitle = 4847, kSymmetricMessage = 4846;
constexpr unsigned kOffsetLabel = 222;
constexpr unsigned kAutoPrompt = 4877, kAutoUndo = 4878;
constexpr unsigned kCoincidentUndo = 4873;
// How far a picked point may lie from its projection on the curve and still count as on it, in
// model units.
constexpr double kOnCurve = 0.0001;

// The last Option state the horizontal and vertical tools saw.
int32_t gLastOption = -1;

// One picked entity: the entity, its first pick id and the model point of the pick.
struct Picked {
    // Null means that there is no usable pick, so callers test this field before they use the
    // other two.
    EntData* entity = nullptr;
    long id = 0;
    Pt3D at;
};

// The text last shown as the tool's prompt, which the Option key's release shows again.
std::string gPrompt;

// Tool prompts have to go through here rather than straight to PROMPT_Message, or OptionCallback
// would bring back an outdated text.
void Prompt(unsigned id) {
    gPrompt = SS_Text(id);
    PROMPT_Message(1, 0, gPrompt.c_str());
}

// The title comes first here, while SYS_AlertDialog takes the message first.
void Alert(unsigned title, unsigned message) {
    SYS_AlertDialog(kAlertKind, SS_Text(message).c_str(), SS_Text(title).c_str());
}

// Tested at the foot of each tool loop. Without the CURVETOOL_Dry half a loop would go on asking
// after the input has run out, since NewOption alone need not be set then.
bool Stop() {
    return NewOption || CURVETOOL_Dry();
}

// The request of a constraint tool: the types, edges of solids, locked entities allowed and no
// sketch filter.
SelectStruct Request(short type, bool plain = false) {
    SelectStruct r = ENTSEL_Filter();
    // Records made by the last use are marked selected: no preselection for the next.
    r.usePreselection = 0;
    ENTSEL_SetMask(r.typeMask, type, 3);
    // A plain request leaves here with the pick flags, locked setting and sketch filter that
    // ENTSEL_Filter gave it; the lines below change them just for the other tools.
    if (plain) return r;
    r.pickFlags |= 2;
    r.includeLocked = 1;
    r.sketchFilter = 0;
    return r;
}

// Switches one type on or off in a mask that Request has already set up, leaving the request's
// other settings as they are.
void Allow(SelectStruct& r, short type, bool on = true) {
    ENTSEL_SetMask(r.typeMask, type, on ? 1 : 2);
}

// Copies a selection record into a value of its own, so the result outlives a later DeSelect. An
// index out of range gives an empty Picked. A deleted entity comes back as null although its id
// and point are still filled in, and a record without pick ids gets id 0.
Picked Record(int32_t i) {
    Picked p;
    if (!gSelect || i < 0 || i >= gSelect->count) return p;
    SelectInfoStruct const& r = gSelect->records[i];
    p.entity = r.entity && !r.entity->m_flags.deleted ? r.entity : nullptr;
    p.id = r.pickCount > 0 && r.pickIds ? r.pickIds[0] : 0;
    p.at = r.pickPoints[0];
    return p;
}

// One pick after the prompt: every selection record it gives, in order; empty on failure. A
// pick that ends with nothing while input may still come is asked again.
std::vector<Picked> Pick(SelectStruct& request, unsigned prompt, short wanted = 1) {
    std::vector<Picked> out;
    if (!gSelect) return out;
    // A count below 1 is raised to 1. It is a request and no upper limit: callers must expect more
    // records than they asked for, as the tangent and concentric tools do with their size() > 2
    // case.
    request.countWanted = wanted < 1 ? 1 : wanted;
    while (out.empty() && !NewOption) {
        // The old selection goes before each attempt, otherwise its records would be read back
        // below as new picks. The selection made by the successful attempt is left standing, and
        // callers such as DCM_AutoConstrainUIO read it after the return.
        if (gSelect->count > 0 || ENTSEL_GetFlagCount(1) > 0) gSelect->DeSelect(1);
        Prompt(prompt);
        if (gSelect->GetSelect(request, 0, false) && !NewOption)
            for (int32_t i = 0; i < gSelect->count; ++i)
                if (Picked p = Record(i); p.entity) out.push_back(p);
        // Leaves the loop with an empty result when no input remains; without this the retry would
        // never end.
        if (CURVETOOL_Dry()) break;
    }
    return out;
}

// False when there is no undo manager or the list could not be started. The result must be passed
// to Close, which then leaves alone a list that this tool did not open.
bool Open(unsigned name) {
    return undo && undo->InitList(SS_Text(name).c_str(), 1);
}

void Close(bool opened) {
    if (opened) undo->CloseList();
}

// Shows a record the tools made themselves and makes it the quick bar's entity.
void Show(DCMClass* record, bool always = false) {
    // A record whose flags say it is not to be shown is neither drawn nor highlighted, unless
    // always is set: then it becomes the quick bar's entity without being drawn.
    const bool shown = record->CheckFlags();
    if (shown) record->DrawAllWindows(kDrawNormal);
    if (shown || always) QBAR_Hilite(record);
}

// A record of the kind tied to a and b; its command opens after its regeneration and is left
// open (opened) for the solve.
DCMClass* MakePair(short kind, Picked const& a, Picked const& b, unsigned undoName, double value,
                   bool* opened) {
    // The record is complete (value, pick ids, place in the list, links to both entities) before
    // Regen, which works from that data. The caller owns the open command and must pass *opened to
    // Close after its own Solve.
    auto* record = new DCMClass(kind);
    record->value = value;
    record->firstSubId = static_cast<int32_t>(a.id);
    record->secondSubId = static_cast<int32_t>(b.id);
    if (thelist) thelist->Insert(record);
    LINK_AddPCLink(a.entity, record, LINK_CONSTRAINTS, 0, 1);
    LINK_AddPCLink(b.entity, record, LINK_CONSTRAINTS, 0, 1);
    record->Regen();
    *opened = Open(undoName);
    // Has to come after Open so that the record's creation belongs to the same command as the
    // solve that follows.
    record->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    return record;
}

// The sketch is brought up to date with its records, inside the tool's command so that undoing
// it puts the geometry back too.
void Solve() {
    // The members' points are handed to undo before DCM_ResolveUIO runs, because the resolve may
    // move them. Call this between Open and Close; outside them the moved geometry would not
    // belong to the tool's undo step.
    kvoList members;
    DCM_DefaultSketchList(sketchData.sketch, &members, 0);
    HandleUndoPts(members);
    DCM_ResolveUIO(0);
    if (curview) curview->Repaint(0, 1, 0, nullptr);
}

// A pair of differing entities, picked one after the other; false to ask again.
bool PickPair(SelectStruct& first, unsigned firstPrompt, SelectStruct& second,
              unsigned secondPrompt, Picked* a, Picked* b) {
    std::vector<Picked> one = Pick(first, firstPrompt);
    if (one.empty() || NewOption) return false;
    *a = one[0];
    // This second Pick clears the selection made by the first, so the first pick lives on just as
    // the copy in *a.
    std::vector<Picked> two = Pick(second, secondPrompt);
    if (two.empty() || NewOption) return false;
    *b = two[0];
    // Entities are compared, not pick ids, so two edges of one solid count as the same entity and
    // are refused with a beep. By then *a and *b have been written, so callers must go by the
    // return value.
    if (a->entity == b->entity) {
        SYS_Beep(1);
        return false;
    }
    return true;
}

// Horizontal and vertical: every picked line, one command per pick.
void AxisTool(bool horizontal) {
    // The hook is active for the length of the loop and is cleared at the end. Leave the loop by
    // break rather than return, or the Option key would go on calling this tool's callback after
    // it has ended.
    CURVETOOL_SetOptionHook(horizontal ? ShareHorizontalOptions : AlignVerticalOptions);
    SelectStruct request = Request(ENT_LINE, true);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, horizontal ? 4832 : 4834);
        if (!picked.empty()) {
            const bool opened = Open(horizontal ? 4833 : 4835);
            // One pick may deliver several lines, for instance from a marquee. They are
            // constrained first and solved once, so a single undo takes them back together.
            for (Picked const& p : picked)
                horizontal ? AddHorizontalConstraint(p.entity) : AddVerticalConstraint(p.entity);
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
    CURVETOOL_SetOptionHook(nullptr);
}

void TangentTool() {
    SelectStruct request = Request(1);
    Allow(request, ENT_SOLID);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, 4838, 2);
        // Three or more records go to the list function; exactly two differing entities make one
        // constraint that keeps the pick ids. A single record, or the same entity twice, does
        // nothing and the loop asks again.
        if (picked.size() > 2) {
            const bool opened = Open(4839);
            kvoList none;
            AddTangentList(none, 1);
            Solve();
            Close(opened);
        } else if (picked.size() == 2 && picked[0].entity != picked[1].entity) {
            const bool opened = Open(4839);
            DCMClass* made = AddTangentConstraint(picked[0].entity, picked[1].entity, picked[0].id,
                                                  picked[1].id);
            if (made) Solve();
            Close(opened);
            // No constraint was made for this pair, so the solve is skipped and a beep tells the
            // user. The command is closed either way, to keep Open and Close paired.
            if (!made) SYS_Beep(1);
        }
        if (Stop()) break;
    }
}

void FixedTool() {
    SelectStruct request = Request(1, true);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, 4836);
        // An entity that NoPreviousConstraint rejects for DCM_FIXED is passed over without a
        // message, which keeps a second fixed record off it.
        if (!picked.empty() && NoPreviousConstraint(picked[0].entity, nullptr, DCM_FIXED)) {
            EntData* e = picked[0].entity;
            // Stays -1 unless a line was picked near one of its ends; 0 then stands for the start
            // point and 1 for the end point.
            double value = -1.0;
            if (e->m_flags.type == ENT_LINE && curview && e->GetNumDefPts() >= 2) {
                short px = 0, py = 0, sx = 0, sy = 0, ex = 0, ey = 0;
                // Pick and ends are compared in window coordinates, so the reach of an end is the
                // same number of pixels at each zoom.
                curview->ModToWin(picked[0].at, &px, &py);
                curview->ModToWin(e->GetPts(0), &sx, &sy);
                curview->ModToWin(e->GetPts(1), &ex, &ey);
                const int t = SmartCursor ? SmartCursor->pickRadius : 12;
                // A square test with a strict limit. With a radius of 12, a pick at (108, 105) is
                // 8 and 5 pixels from a start at (100, 100), so value becomes 0; a pick 12 pixels
                // away in either direction misses. On a line so short that both ends are in reach,
                // the second test wins and value is 1.
                if (std::abs(sx - px) < t && std::abs(sy - py) < t) value = 0.0;
                if (std::abs(ex - px) < t && std::abs(ey - py) < t) value = 1.0;
            }
            auto* record = new DCMClass(DCM_FIXED);
            record->value = value;
            if (thelist) thelist->Insert(record);
            LINK_AddPCLink(e, record, LINK_CONSTRAINTS, 0, 1);
            record->Regen();
            // The record is inserted, linked and regenerated before the command opens; its
            // creation is then recorded inside it together with the solve.
            const bool opened = Open(4837);
            record->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            Show(record);
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
}

void ConcentricTool() {
    SelectStruct request = Request(ENT_CIRCLE);
    Allow(request, ENT_POINT);
    Allow(request, ENT_SOLID);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, 4840, 2);
        // Same split as in TangentTool: more than two records go to the list function, two
        // differing entities make one constraint, and anything less is ignored.
        if (picked.size() > 2) {
            const bool opened = Open(4841);
            kvoList none;
            AddConcentricList(none, 1);
            Solve();
            Close(opened);
        } else if (picked.size() == 2 && picked[0].entity != picked[1].entity) {
            const bool opened = Open(4841);
            AddConcentricConstraint(picked[0].entity, picked[1].entity, picked[0].id, picked[1].id);
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
}

// Parallel, colinear and offset: two differing picks make one record of the kind.
void PairTool(short kind, SelectStruct request, unsigned first, unsigned second,
              unsigned undoName) {
    while (!NewOption) {
        Picked a, b;
        if (PickPair(request, first, request, second, &a, &b)) {
            // Deselected first: the record stays the quick bar's entity for the next pick.
            gSelect->DeSelect(1);
            bool opened = false;
            // Just the offset kind carries a distance; parallel and colinear records get 0.
            DCMClass* record =
                MakePair(kind, a, b, undoName, kind == DCM_OFFSET ? gDCMOffset : 0.0, &opened);
            // An offset record is made the quick bar's entity even when it is not drawn, so that a
            // distance typed next reaches it through QBDCMOffset.
            Show(record, kind == DCM_OFFSET);
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
}

short OptionCallback(short key) {
    const int32_t state = CURVETOOL_OptionState();
    // State 0 is a release. State -1 counts as one just when the key is 0 too.
    const bool up = (key == 0 && state == -1) || state == 0;
    if (up) {
        PROMPT_Message(5, 0, gPrompt.c_str());
    } else if (state != gLastOption) {
        // Once per press: the loop ends and the dispatcher starts the tool again.
        gLastOption = state;
        NewOption = 1;
    }
    return 0;
}

// Coincident records among the selection, in one command with the solve.
void CoincidentOverSelection() {
    // The selection is dropped after AddCoincidentList has run and before the solve, so the solve
    // and its repaint happen with nothing selected.
    const bool opened = Open(4868);
    kvoList none;
    AddCoincidentList(none, 0, -1);
    if (gSelect) gSelect->DeSelect(1);
    Solve();
    Close(opened);
}

void FillSelection(kvoList* out) {
    ENTSel_MakeQList(nullptr, 1, out);
}

// Returns the first pick id of the first record for this entity, so an entity selected twice by
// different edges reports the earlier one. 0 means not selected, or selected without a pick id.
long SelectedPickId(EntData* e) {
    if (!gSelect) return 0;
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (gSelect->records[i].entity == e) return Record(i).id;
    return 0;
}

// The palette's selection goes back to the sketch tool.
void SelectSketchTool() {
    // The palette's pressed item and globals->m_menuItem are two separate copies of the choice and
    // have to be set together, or the palette would show one tool while another is current.
    PopUpClass* p = nullptr;
    if (POPUP_GetPopup(kConstraintToolsMenu, &p) && p) p->SetCurSel(0);
    if (globals) globals->m_menuItem = 0;
}

} // namespace

short ShareHorizontalOptions(short key) {
    return OptionCallback(key);
}

short AlignVerticalOptions(short key) {
    return OptionCallback(key);
}

void DCM_AutoConstrainUIO() {
    SelectStruct request = Request(1, true);
    Allow(request, ENT_POINT);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, kAutoPrompt, 2);
        if (!picked.empty()) {
            const bool opened = Open(kAutoUndo);
            kvoList list;
            // Reads the selection that Pick has left in place, so nothing may deselect between the
            // two calls. Two entities are asked for, but one is enough to go on.
            ENTSel_MakeQList(nullptr, 1, &list);
            DCM_AutoConstrain(list);
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
}

void DCM_ParallelUIO() {
    SelectStruct request = Request(1);
    Allow(request, ENT_SOLID);
    PairTool(DCM_PARALLEL, request, 4848, 4849, 4850);
}

void DCM_ColinearUIO() {
    SelectStruct request = Request(ENT_LINE);
    Allow(request, ENT_SOLID);
    PairTool(DCM_COLINEAR, request, 4851, 4852, 4853);
}

void DCM_OffsetUIO() {
    char labels[1][255];
    const short id = kOffsetLabel;
    CURVETOOL_Labels(labels, &id, 1);
    const unsigned char type = QB_LENGTH;
    // The field is loaded from gDCMOffset before its handler is activated. The handler must be
    // taken off again after the loop, or later quick bar input would still change offset records.
    QBAR_Load(1, labels, &gDCMOffset, &type);
    QBAR_Activate(QBDCMOffset, 1);
    SelectStruct request = Request(1);
    Allow(request, ENT_SOLID);
    PairTool(DCM_OFFSET, request, 4863, 4864, 4865);
    QBAR_Activate(nullptr, 1);
}

void DCM_PerpUIO() {
    // The two picks need separate requests: the first accepts lines, while the second also accepts
    // type 1 and solids.
    SelectStruct first = Request(ENT_LINE);
    SelectStruct second = Request(ENT_LINE);
    Allow(second, 1);
    Allow(second, ENT_SOLID);
    while (!NewOption) {
        Picked a, b;
        if (PickPair(first, 4857, second, 4858, &a, &b)) {
            const bool opened = Open(4859);
            DCMClass* made = AddPerpConstraint(a.entity, b.entity, a.id, b.id);
            if (made) Solve();
            Close(opened);
            if (!made) SYS_Beep(1);
        }
        if (Stop()) break;
    }
}

void DCM_EqualUIO() {
    SelectStruct first = Request(1);
    Allow(first, ENT_SOLID);
    SelectStruct second = first;
    while (!NewOption) {
        // A marquee picks any number; a click one.
        std::vector<Picked> many = Pick(first, 4860, 1);
        if (many.empty() || NewOption) {
            if (Stop()) break;
            // Goes back to the first prompt; the while condition ends the tool if NewOption was
            // set meanwhile.
            continue;
        }
        // Clears the marquee's selection, so the entities to be made equal are known from here on
        // by the copies in many.
        std::vector<Picked> reference = Pick(second, 4861);
        if (!reference.empty() && !NewOption) {
            Picked const& ref = reference[0];
            const bool opened = Open(4862);
            for (Picked const& p : many) {
                // The reference may be among the entities picked first and must not be tied to
                // itself. With A, B and C picked and B as the reference, two records result, A
                // with B and C with B, in one undo step.
                if (p.entity == ref.entity) continue;
                // Chosen for each entity by its own type, so one marquee can give records of both
                // kinds.
                const short kind = p.entity->m_flags.type == ENT_LINE ? DCM_EQUAL_LINES : DCM_EQUAL;
                auto* record = new DCMClass(kind);
                record->firstSubId = static_cast<int32_t>(many[0].id);
                record->secondSubId = static_cast<int32_t>(ref.id);
                DCM_AddRecord(record, p.entity, ref.entity);
                Show(record);
            }
            Solve();
            Close(opened);
        }
        if (Stop()) break;
    }
}

void DCM_SymmetricUIO() {
    while (!NewOption) {
        // Built anew in each round because the steps below change its mask; kept across rounds,
        // the line prompt would also accept what the later picks allow.
        SelectStruct request = Request(ENT_LINE);
        Allow(request, ENT_SOLID);
        std::vector<Picked> line = Pick(request, 4842);
        if (line.empty() || NewOption) {
            if (Stop()) break;
            continue;
        }
        Allow(request, 1);
        // Solids are off for this pick alone. The record below has room for two pick ids, which go
        // to the line and the second entity; the first entity's id is not stored.
        Allow(request, ENT_SOLID, false);
        std::vector<Picked> first = Pick(request, 4843);
        if (first.empty() || NewOption) {
            if (Stop()) break;
            continue;
        }
        Allow(request, ENT_SOLID);
        std::vector<Picked> second = Pick(request, 4844);
        if (second.empty() || NewOption) {
            if (Stop()) break;
            continue;
        }
        EntData* l = line[0].entity;
        EntData* e1 = first[0].entity;
        EntData* e2 = second[0].entity;
        // The two sides must be different entities of the same type, subtype and number of
        // defining points. A line with a circle, for example, brings up the alert, and the tool
        // starts again from the line.
        if (e1 != e2 && e1->m_flags.type == e2->m_flags.type &&
            e1->m_flags.subtype == e2->m_flags.subtype &&
            e1->GetNumDefPts() == e2->GetNumDefPts()) {
            // The line's pen is recorded inside the command, so undoing gives its pen back.
            const bool opened = Open(4845);
            l->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
            // Erased with the old pen before the style changes and drawn again with the new one;
            // in the other order the erase would not match what is on the screen.
            l->DrawAllWindows(kDrawErase);
            // Falls back to style 0 when the dashed font has no positive id.
            l->m_flags.pen.SetLineStyle(
                static_cast<unsigned char>(LFM_Dashed_ID > 0 ? LFM_Dashed_ID : 0));
            l->m_flags.pen.SetScale(1.0f);
            l->DrawAllWindows(kDrawNormal);
            auto* record = new DCMClass(DCM_SYMMETRIC);
            record->firstSubId = static_cast<int32_t>(line[0].id);
            record->secondSubId = static_cast<int32_t>(second[0].id);
            DCM_AddRecord(record, l, e1, e2);
            Show(record);
            Solve();
            Close(opened);
        } else {
            Alert(kSymmetricTitle, kSymmetricMessage);
        }
        if (Stop()) break;
    }
}

void DCM_CoincidentUIO() {
    // Entities selected beforehand are used at once and the tool ends after one command. This
    // works because DCM_ToolLoop keeps the selection for this option. A single selected entity is
    // not enough: the loop starts and its first Pick clears it.
    if (ENTSEL_GetFlagCount(1) > 1) {
        CoincidentOverSelection();
        return;
    }
    SelectStruct request = Request(1);
    Allow(request, ENT_SURF);
    Allow(request, ENT_SOLID);
    while (!NewOption) {
        std::vector<Picked> one = Pick(request, 4869);
        if (one.size() > 1) {
            CoincidentOverSelection();
            return;
        }
        if (one.empty() || NewOption) {
            if (Stop()) break;
            continue;
        }
        Picked sides[2] = {one[0], {}};
        Pt3D points[2];
        // Set for the two point picks and put back to 0 after them on success and failure alike. A
        // return or continue added in between would leave the filter on for other tools.
        if (SmartCursor) SmartCursor->entFilter = 2;
        Prompt(4870);
        long n = 1;
        short button = 0;
        // n goes in as the number of points wanted and is read back as the number obtained, which
        // is why it is set to 1 again before the second call.
        bool ok = EVT_GetPtsInPlane(&n, &points[0], 1, &button, 0, nullptr) && n >= 1 && !NewOption;
        if (ok) {
            std::vector<Picked> two = Pick(request, 4871);
            ok = !two.empty() && !NewOption;
            if (ok) {
                sides[1] = two[0];
                Prompt(4872);
                n = 1;
                ok = EVT_GetPtsInPlane(&n, &points[1], 1, &button, 0, nullptr) && n >= 1 &&
                     !NewOption;
            }
        }
        if (SmartCursor) SmartCursor->entFilter = 0;
        if (ok && sides[0].entity && sides[1].entity && sides[0].entity != sides[1].entity) {
            const bool opened = Open(kCoincidentUndo);
            auto* record = new DCMClass(DCM_COINCIDENT);
            record->firstSubId = static_cast<int32_t>(sides[0].id);
            record->secondSubId = static_cast<int32_t>(sides[1].id);
            // Each side stores where its point lies: a curve parameter if the point is on the
            // curve, and an end id in any case.
            for (int k = 0; k < 2; ++k) {
                EntData* c = DCM_GetCurveEdge(sides[k].entity, sides[k].id);
                // q starts as the point itself, so a side that is not projected has distance 0
                // below and stores parameter 0.
                Pt3D q = points[k];
                double param = 0;
                // The cast to CurveClass is valid for curves alone, so surfaces and solids must be
                // kept out here.
                if (c && c->m_flags.type != ENT_SURF && c->ClassType() != ENT_SOLID) {
                    Pt3D tangent;
                    static_cast<CurveClass*>(c)->ProjectPoint(0, points[k], &q, &tangent, &param);
                }
                // A point 0.00005 from the curve stores its parameter; one 0.01 away leaves the
                // record's parameter as the constructor set it. The end id below is stored in both
                // cases, as kDCMEndInterior when the side has no curve.
                if ((points[k] - q).length() < kOnCurve)
                    (k == 0 ? record->firstParam : record->secondParam) = param;
                (k == 0 ? record->firstEndId : record->secondEndId) =
                    static_cast<int32_t>(c ? DIMEN_PtToId(c, points[k]) : kDCMEndInterior);
            }
            DCM_AddRecord(record, sides[0].entity, sides[1].entity);
            if (record->CheckFlags()) record->DrawAllWindows(kDrawNormal);
            Solve();
            Close(opened);
        } else if (ok) {
            // Reached when the picks succeeded but gave the same entity twice. A cancelled pick
            // ends without a beep.
            SYS_Beep(1);
        }
        if (gSelect) gSelect->DeSelect(1);
        if (Stop()) break;
    }
}

void QBDCMOffset(char (*values)[255], unsigned char const*, unsigned char, short live) {
    if (!values) return;
    // Text that does not start with a number gives 0; a number followed by other text, such as
    // 1.5x, gives 1.5.
    if (std::sscanf(values[0], "%lf", &gDCMOffset) != 1) gDCMOffset = 0.0;
    // While live is set, just the shared distance follows the field; the record and the sketch
    // wait for the final call.
    if (live) return;
    // A record on a hidden layer takes the distance too.
    auto* record = dynamic_cast<DCMClass*>(QBAR_ModifyEnt(0));
    if (!record) return;
    // The record is erased while it still has its old value, since Regen changes what would be
    // drawn.
    record->DrawAllWindows(kDrawErase);
    record->value = gDCMOffset;
    record->Regen();
    if (record->CheckFlags()) record->DrawAllWindows(kDrawNormal);
    EntData* sketch = DCM_GetSketchSurface(record);
    if (!sketch) return;
    // The sketch is marked as due in any case. With automatic regeneration on it is updated right
    // away; otherwise it stays marked and the geometry keeps its old distance for now.
    LINK_SetRegenDue(1, sketch);
    if (prefs && prefs->m_general && prefs->m_general->m_autoRegen) {
        LINKUIO_RegenAll(0);
        if (curview) curview->Repaint(0, 1, 0, nullptr);
    }
    // Regenerated a second time because the sketch's update may have moved the entities that the
    // record is drawn from.
    record->Regen();
    QBAR_Hilite(record);
}

void DCM_AnimateUIO() {
    constexpr unsigned kAnimatePrompt = 4875;
    // The dialog lives on this function's stack and is used by each round of the loop, so every
    // way out of the loop has to reach Unmanage below.
    kvoDcmVcrDlgC dialog(nullptr, 0, kvoFlagModelessKind);
    dialog.Manage();
    // A dimension selected before the option plays at once.
    if (gSelect && gSelect->count > 0)
        if (auto* first = dynamic_cast<DimenClass*>(gSelect->First())) {
            gSelect->DeSelect(1);
            // A dimension selected on entry is handed over before the first prompt. If the first
            // selected entity is something else, it is left to Pick, which clears it.
            dialog.SetDimToAnimate(first, 1);
        }
    SelectStruct request = Request(ENT_DIMEN, true);
    while (!NewOption) {
        std::vector<Picked> picked = Pick(request, kAnimatePrompt);
        if (!picked.empty()) {
            // Deselected first, so that the played frames draw the dimension as it is.
            if (gSelect) gSelect->DeSelect(1);
            dialog.SetDimToAnimate(dynamic_cast<DimenClass*>(picked[0].entity), 1);
        }
        if (Stop()) break;
    }
    // Hiding puts a running animation back before the dialog goes.
    dialog.Unmanage();
}

short DCM_ToolLoop(short option) {
    // Tools start with nothing selected, except option 5: DCM_CoincidentUIO works on an existing
    // selection and would never see one if it were cleared here.
    if (option != 5 && gSelect) gSelect->DeSelect(1);
    if (!sketchData.active || !sketchData.sketch) {
        Alert(kNotInSketchTitle, kNotInSketchMessage);
        // Moves the choice back to item 0, so the refused option does not remain the current one.
        // The return value 0 tells the caller that no tool ran.
        SelectSketchTool();
        return 0;
    }
    switch (option) {
    case 2:
        DCM_AutoConstrainUIO();
        break;
    case 3:
        AxisTool(true);
        break;
    case 4:
        AxisTool(false);
        break;
    case 5:
        DCM_CoincidentUIO();
        break;
    case 6:
        TangentTool();
        break;
    case 7:
        DCM_ParallelUIO();
        break;
    case 8:
        DCM_PerpUIO();
        break;
    case 9:
        FixedTool();
        break;
    case 10:
        ConcentricTool();
        break;
    case 11:
        DCM_SymmetricUIO();
        break;
    case 12:
        DCM_EqualUIO();
        break;
    case 13:
        DCM_ColinearUIO();
        break;
    case 14:
        DCM_OffsetUIO();
        break;
    // Accepted without doing anything: no tool starts and the result is still 1.
    case 15:
        break;
    default:
        // An option no palette item carries: the placeholder says so until another tool.
        EVT_NotImplementedYet();
        break;
    }
    return 1;
}

void DCMTOOLS_Install() {
    // Until this has run, code that goes through DCM_selectionHooks does not reach the two
    // functions here, so it belongs before the first use of a constraint tool.
    DCM_selectionHooks.fill = FillSelection;
    DCM_selectionHooks.pickId = SelectedPickId;
}
