// The validation log and repair.

#include "interaction/dialogs/logs/validatelog.h"

#include "display/views/docwindow.h"
#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/curves/curve.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "platform/system/sys_toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr short kCancelled = 333;
const std::string kSeparator(33, '-');

// Only this one code stops a run; another nonzero value does not. Without globals nothing counts
// as interrupted.
bool Interrupted() {
    return globals && globals->m_modelerInterrupt == kCancelled;
}
// Runs before each pass over the selection. A cancel left over from an earlier run would otherwise
// end the loop before its first object.
void ClearInterrupt() {
    if (!globals) return;
    globals->m_modelerInterrupt = 0;
    globals->m_errorCode = 0;
}
// The kinds Repair works on. Curves are validated and listed too, but their bodies are not
// touched.
bool IsBody(const EntData* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}
// The modeler's re-check: false when it fails or warns.
bool Sound(EntData* e) {
    // Stricter than the result kept with the lines: a body that passes with warnings is listed
    // with a nonzero result but counts as unsound here.
    short warnings = 0;
    return GEI_CheckValidEntityFile(e, warnings, nullptr) != 0 && !warnings;
}

} // namespace

void kvoValidateObjLogDlgC::Layout(unsigned short height, unsigned short width, kvoRect out[5]) {
    // The four buttons share what is left after margins and gaps. At the minimum width of 352, q =
    // 302 / 4 = 75, so they start at 10, 94, 178 and 262 and the last ends at 336. The sums are
    // done in int and cast to short at the end.
    const int W = width, H = height, q = (W - 50) / 4;
    out[0] = kvoRect(5, 5, short(W - 10), short(H - 37));
    for (int i = 0; i < 4; ++i) {
        const int left = 10 + i * (q + 9);
        out[1 + i] = kvoRect(short(left), short(H - 26), short(left + q - 1), short(H - 5));
    }
}

kvoValidateObjLogDlgC::kvoValidateObjLogDlgC(unsigned style)
    : kvoDialog(kDialog, SS_Text(kStr3212_VerifyCheckObject).c_str(), kvoRect(50, 50, 519, 286),
                style, 0, "Message Log") {
    m_minWidth = 352;
    m_minHeight = 177;
    // The controls below are created with these rectangles, so they must be computed first. The
    // client size is that of the window rectangle: 236 high and 469 wide.
    _CalcCtlBounds(286 - 50, 519 - 50);
    m_list = new kvoListControl(this, kList, 0x10000000u, m_bounds[0], 0);
    AddControl(m_list);
    AddControl(
        new kvoPushBtnControl(this, kSaveAs, 0, SS_Text(kStr3582_SaveAs).c_str(), m_bounds[1]));
    AddControl(
        new kvoPushBtnControl(this, kRepair, 0, SS_Text(kStr3213_Repair).c_str(), m_bounds[2]));
    AddControl(new kvoPushBtnControl(this, kNextObj, 0, SS_Text(kStr3214_NextObject).c_str(),
                                     m_bounds[3]));
    AddControl(new kvoPushBtnControl(this, kOK, 0, SS_Text(kStr128_OK).c_str(), m_bounds[4]));
    ShowControl(kRepair, 1);
    // Comes last, because it asks the list for its count and switches buttons that must already
    // have been added.
    _SyncEnable();
}

kvoValidateObjLogDlgC::~kvoValidateObjLogDlgC() = default;

void kvoValidateObjLogDlgC::_CalcCtlBounds(unsigned short height, unsigned short width) {
    Layout(height, width, m_bounds);
}

void kvoValidateObjLogDlgC::_SyncCtlBounds() {
    // Same order as the rectangles from Layout; a swapped id would put a control in another one's
    // place.
    const unsigned ids[5] = {kList, kSaveAs, kRepair, kNextObj, kOK};
    for (int i = 0; i < 5; ++i)
        SetControlBounds(ids[i], m_bounds[i]);
}

// Empties the list control and _Msgs together, because a row number is used as the index into
// both. _NumValidated is left alone; Fill and Repair reset it themselves.
void kvoValidateObjLogDlgC::ClearMsgs() {
    _Msgs.clear();
    m_list->Reset();
    _CurMsg = -1;
    _SyncEnable();
}

// An index out of range is logged and yields a shared empty record. Its ChkResult of 0 reads like
// a failed check, so callers test the range before they trust the result.
const kvoValidateObjLogDlgC::MSG_ENT_DATA& kvoValidateObjLogDlgC::GetMsg(long Ndx) const {
    static const MSG_ENT_DATA none;
    if (Ndx < 0 || Ndx >= long(_Msgs.size())) {
        MSGLOG_AddErrorMsg("Ndx < _Msgs.size()", "modeling/dialogs/dlglog", 504);
        return none;
    }
    return _Msgs[size_t(Ndx)];
}

void kvoValidateObjLogDlgC::AddMsg(const char* MsgTxt, EntData* pTheEnt, short result) {
    if (!MsgTxt)
        MSGLOG_AddErrorMsg("kvoValidateObjLogDlgC::AddMsg: null MsgTxt encountered",
                           "modeling/dialogs/dlglog", 547);
    if (!pTheEnt)
        MSGLOG_AddErrorMsg("kvoValidateObjLogDlgC::AddMsg: null pTheEnt encountered",
                           "modeling/dialogs/dlglog", 548);
    // Either null is logged above, and then nothing is added, so each stored line has a text and
    // an object.
    if (!MsgTxt || !pTheEnt) return;
    unsigned top = 0;
    m_list->GetTopItem(&top);
    // Keeps the id and not the pointer, so that an object deleted in the meantime is simply not
    // found later. Row n of the list control must stay entry n of _Msgs, hence the two additions
    // side by side.
    _Msgs.push_back(MSG_ENT_DATA{MsgTxt, long(pTheEnt->m_flags.entityId), result});
    m_list->AddItem(MsgTxt, 0);
    // Scrolls one row per added line, so the view moves along with the list; suppressed while a
    // report is poured in.
    if (!m_quiet) m_list->SetTopItem(top + 1);
    _SyncEnable();
}

// Adds one block: a spacer unless the list is empty, a separator, the name, a separator, then the
// report. Fill and NextObject find the name line by counting on this order.
void kvoValidateObjLogDlgC::ValidateEnt(EntData* object) {
    if (!object) return;
    const int type = object->m_flags.type;
    const bool curve = object->ClassType() == 1;
    if (!curve && type != ENT_SOLID && type != ENT_ASURF) return;
    const std::string path = FILE_BuildTempFile("VerifyPart.log");
    // Opened for writing and reading: the check writes its report, which is read back below
    // through the same handle. Each object starts with an emptied file.
    std::FILE* report = std::fopen(path.c_str(), "w+");
    if (!report) {
        AddMsg("Cannot write to log file.", object, 1);
        return;
    }
    ++_NumValidated;
    short result = 0, warnings = 0;
    char curveText[kGEIPropertyTextSize] = {};
    if (curve)
        result = GEI_CurveProperties(static_cast<CurveClass*>(object), curveText);
    else
        result = GEI_CheckValidEntityFile(object, warnings, report);
    std::fflush(report);
    if (!_Msgs.empty()) AddMsg("   ", object, result);
    AddMsg(kSeparator.c_str(), object, result);
    char name[256] = {};
    // A solid with a history container is listed under the container's name, but its lines keep
    // the id of the solid itself.
    EntData* named = object;
    if (type == ENT_SOLID)
        if (SolidClass* c = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(object), 0))
            named = c;
    named->GetName(name, 255);
    AddMsg(
        ("     " + std::string(name) + (result == 0 ? SS_Text(kStr3685_NotValid) : std::string()))
            .c_str(),
        object, result);
    AddMsg(kSeparator.c_str(), object, result);
    m_quiet = true;
    if (!curve) {
        // The check leaves the position behind what it wrote; without going back the loop would
        // find no line and take the report for empty.
        std::rewind(report);
        char line[256];
        bool any = false;
        // At most 254 characters come in at once, so a longer line goes on in further rows. Tabs
        // become four blanks and the line feed goes: "\tEdge 3\n" is listed as "    Edge 3".
        while (std::fgets(line, 255, report)) {
            any = true;
            std::string text;
            for (const char* c = line; *c; ++c)
                if (*c == '\t')
                    text += "    ";
                else if (*c != '\n')
                    text += *c;
            AddMsg(text.c_str(), object, result);
        }
        // An empty report means that the check had nothing to say, so the item counts are listed
        // instead. Kinds 1 to 11 take the strings 5224 to 5234, and a kind with no items gets no
        // line.
        if (!any)
            for (short kind = 1; kind <= 11; ++kind)
                if (const long n = GEI_CountItems(object, kind)) {
                    char text[300];
                    std::snprintf(text, sizeof text, "%3ld  %s", n,
                                  SS_Text(unsigned(5223 + kind)).c_str());
                    AddMsg(text, object, result);
                }
    } else if (result != 0) {
        AddMsg(curveText, object, result);
    }
    // After a cancel the further modeler queries are skipped, so the block may end early.
    if (type == ENT_SOLID && !Interrupted() && !GEI_ClosedVolume(object, nullptr))
        AddMsg(SS_Text(kStr3684_BodyIsNotClosed).c_str(), object, result);
    if (type == ENT_ASURF && !Interrupted()) {
        char text[kGEIPropertyTextSize] = {};
        if (GEI_SurfaceProperties(object, text)) AddMsg(text, object, result);
    }
    m_quiet = false;
    std::fclose(report);
    m_list->SetRedraw(1);
}

void kvoValidateObjLogDlgC::_SyncEnable() {
    unsigned count = 0;
    m_list->GetItemCount(&count);
    // The current line is the one this window made current or the user picked.
    const bool hasCurrent = _CurMsg >= 0 && count > 0;
    EnableControl(kOK, hasCurrent);
    EnableControl(kSaveAs, count > 0);
    // Counting stops at two, because more makes no difference here and this method runs for each
    // line added.
    long listed = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el && listed < 2;
         el = el->Next())
        ++listed;
    EnableControl(kNextObj, listed >= 2);
    // The range test comes before GetMsg, which would log an error and return a record that looks
    // like a failed check.
    EnableControl(kRepair, _CurMsg >= 0 && _CurMsg < MsgCount() && GetMsg(_CurMsg).ChkResult == 0);
}

// Makes a line current only if it exists and the list accepts both positions; otherwise _CurMsg
// stays as it was. On an empty list ShowLine(0, 1) just returns false.
bool kvoValidateObjLogDlgC::ShowLine(long top, long current) {
    if (top < 0 || current < 0 || current >= MsgCount()) return false;
    if (!m_list->SetTopItem(unsigned(top)) || !m_list->SetCurItem(unsigned(current))) return false;
    _CurMsg = current;
    _ValObjMsgSelChange();
    return true;
}

void kvoValidateObjLogDlgC::Fill() {
    ClearMsgs();
    _NumValidated = 0;
    ClearInterrupt();
    for (int i = 0; gSelect && i < gSelect->count; ++i) {
        // Tested before each object, so the blocks already listed remain after a cancel.
        if (Interrupted()) break;
        ValidateEnt(gSelect->records[i].entity);
    }
    // The first block has no spacer, so row 0 is its separator and row 1 its name. This must
    // follow the loop, since making a line current can change the selection the loop walks
    // through.
    ShowLine(0, 1);
    _SyncEnable();
}

void kvoValidateObjLogDlgC::_ValObjMsgSelChange() {
    if (_CurMsg < 0 || _CurMsg >= MsgCount()) return;
    const MSG_ENT_DATA& m = GetMsg(_CurMsg);
    // Moving between lines of one object does not select it again. An object that failed the check
    // is not selected, and one that is no longer found clears the selection.
    if (m.ChkResult != 0 && m.EntId != _LastSelEntId) {
        _LastSelEntId = m.EntId;
        EntData* e = _FindEntById(m.EntId);
        if (gSelect) {
            if (e)
                gSelect->SelectOne(e, 1, 1, 1);
            else
                gSelect->DeSelect(0);
        }
    }
    _SyncEnable();
    EnableControl(kRepair, m.ChkResult == 0);
    // Overrides what _SyncEnable just set from the number of objects in the drawing: here the
    // number validated decides, so the order of these calls matters.
    EnableControl(kNextObj, _NumValidated > 1);
}

void kvoValidateObjLogDlgC::NextObject() {
    if (_CurMsg >= 0 && !_Msgs.empty()) {
        const long id = GetMsg(_CurMsg).EntId;
        // The first line with another id is the spacer of the next block. If that is row 12, the
        // separator in row 13 goes to the top and the name in row 14 becomes current. After the
        // last block the search finds nothing and the first one is shown again.
        for (long i = _CurMsg + 1; i < MsgCount(); ++i)
            if (GetMsg(i).EntId != id) {
                ShowLine(i + 1, i + 2);
                return;
            }
    }
    ShowLine(0, 1);
}

void kvoValidateObjLogDlgC::Repair() {
    if (_CurMsg < 0 || _CurMsg >= MsgCount()) return;
    EntData* o = _FindEntById(GetMsg(_CurMsg).EntId);
    if (!o || Sound(o)) return;
    // 0 not visited, 1 to be repaired, 2 done or not to be repaired.
    std::map<EntData*, short> mark;
    for (const MSG_ENT_DATA& m : _Msgs)
        if (EntData* e = _FindEntById(m.EntId)) mark[e] = 0;
    mark[o] = 1;
    int count = 1;
    // An object has many lines; the mark makes the costly check run once for each. The current
    // object is already counted, so count ends as the number of failing bodies.
    for (const MSG_ENT_DATA& m : _Msgs) {
        EntData* e = _FindEntById(m.EntId);
        if (!e || mark[e] != 0) continue;
        mark[e] = 2;
        if (IsBody(e) && !Sound(e)) {
            mark[e] = 1;
            ++count;
        }
    }
    bool all = false;
    // With a single failing body no question is asked. With three the text starts with "3"; Yes
    // repairs all of them, any other answer only the current one.
    if (count >= 2) {
        char text[512];
        std::snprintf(text, sizeof text, "%d %s\r%s", count,
                      SS_Text(kStr4679_ObjectsFailCheck).c_str(),
                      SS_Text(kStr4680_RepairAllOfThem).c_str());
        all = ShowMsgBox(4, text, SS_Text(kStr3213_Repair).c_str()) == kvoIdYes;
    }
    // The replaced bodies are recorded, so that one undo brings them back.
    const bool opened = undo && undo->InitList(SS_Text(kStr3213_Repair).c_str(), 1);
    int repaired = 0;
    for (const MSG_ENT_DATA& m : _Msgs) {
        EntData* e = _FindEntById(m.EntId);
        // Setting the mark to 2 below makes the remaining lines of the same object fall through
        // here, so no body is repaired twice.
        if (!e || !(e == o || (all && mark[e] == 1)) || mark[e] == 2 || !IsBody(e)) continue;
        mark[e] = 2;
        // Must precede the edge fix and the repair: it records the state that undo is to bring
        // back.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (e->m_flags.type == ENT_SOLID) {
            double tolerance = 0.0;
            GEI_FixBadEdges(e, &tolerance);
        }
        if (GEI_RepairBody(e)) {
            // The display points still belong to the old body and are computed again for the new
            // one.
            e->CalcDisplayPts(1, 0);
            ++repaired;
        }
    }
    if (opened) undo->CloseList();
    // The stored results are out of date after the repair, so the selection is validated afresh.
    // No line is made current, which leaves OK and Repair off until the user picks one.
    ClearMsgs();
    _NumValidated = 0;
    ClearInterrupt();
    for (int i = 0; gSelect && i < gSelect->count; ++i) {
        if (Interrupted()) break;
        ValidateEnt(gSelect->records[i].entity);
    }
    EnableControl(kNextObj, _NumValidated > 1);
    if (repaired > 0) {
        char text[256];
        std::snprintf(text, sizeof text, "%d %s", repaired,
                      SS_Text(kStr4681_ObjectsRepaired).c_str());
        ShowMsgBox(1, text, SS_Text(kStr3213_Repair).c_str());
        WINDOW_SetFileChanged(1);
    } else {
        ShowMsgBox(1, SS_Text(kStr4682_NothingCouldBeRepaired).c_str(),
                   SS_Text(kStr3213_Repair).c_str());
    }
}

void kvoValidateObjLogDlgC::_MsgBtnSaveAs() {
    if (_Msgs.empty()) return;
    std::vector<std::string> lines;
    for (const MSG_ENT_DATA& m : _Msgs) {
        // A text that ends in a line feed leaves an empty line after its own; an empty text
        // writes nothing.
        if (m.MsgTxt.empty()) continue;
        std::string text = m.MsgTxt;
        // The report lines were stripped of their line feed when added, but the curve and surface
        // texts are added as they come. "a\n" is written as "a" and an empty line.
        if (text.back() == '\n') {
            text.pop_back();
            lines.push_back(text);
            lines.push_back("");
        } else {
            lines.push_back(text);
        }
    }
    DLG_WriteTextReport(lines);
}

// The sign of the id is ignored and 0 stands for no object. An object that is found but fails
// CheckFlags is treated as absent.
EntData* kvoValidateObjLogDlgC::_FindEntById(long id) {
    id = std::labs(id);
    if (id == 0 || !thelist) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.entityId == id)
            return e->CheckFlags() ? e : nullptr;
    return nullptr;
}

short kvoValidateObjLogDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    if (id == kDialog) {
        if (r == 257) {
            // The base class handles the event before the fill starts, and its result is what the
            // caller gets.
            const short base = kvoDialog::DispatchEvent(id, event);
            Fill();
            return base;
        }
        if (r == 259) {
            Terminate(1);
            event.SetHandled();
            return 1;
        }
        if (r == 262) {
            auto& e = static_cast<kvoEventDlg&>(event);
            // New rectangles first, then the controls are moved to them; the event still goes on
            // to the base class.
            _CalcCtlBounds(static_cast<unsigned short>(e.m_height),
                           static_cast<unsigned short>(e.m_width));
            _SyncCtlBounds();
        }
        return kvoDialog::DispatchEvent(id, event);
    }
    bool handled = true;
    if (id == kList && r == kEvSelChange) {
        unsigned current = 0;
        char buf[8];
        // Only the row number matters, so a tiny text buffer will do. If the list has no current
        // row, the previous one stays.
        if (m_list->GetCurItem(&current, buf, sizeof buf)) _CurMsg = long(current);
        _ValObjMsgSelChange();
    } else if (id == kSaveAs && r == kEvPushClick) {
        _MsgBtnSaveAs();
    } else if (id == kRepair && r == kEvPushClick) {
        Repair();
    } else if (id == kNextObj && r == kEvPushClick) {
        NextObject();
    } else if (id == kOK && r == kEvPushClick) {
        Terminate(1);
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}
