// The union, subtract and intersect tools: operands picked through the selection manager, a new
// feature solid linked below them and regenerated, the operands hidden in one undo command.

#include "tools/solids/solidbooluio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/group.h"
#include "model/entities/entlist.h"
#include "model/entities/featutils.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_other.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}
void Prompt(short id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}
void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// A copy of the selection manager's request with the type mask, the picks wanted and allowed,
// the selection mode (1 replace, 2 add) and whether Shift adds more.
SelectStruct Request(std::initializer_list<short> types, short wanted, short most, short mode,
                     bool shift) {
    SelectStruct r = gSelect ? gSelect->filter : SelectStruct();
    bool first = true;
    for (short t : types) {
        ENTSEL_SetMask(r.typeMask, t, first ? 3 : 1);
        first = false;
    }
    r.countWanted = wanted;
    r.maxCount = most;
    r.selectMark = static_cast<unsigned char>(mode);
    r.allowExtend = shift ? 1 : 0;
    return r;
}

// The entities of the selection in pick order, each once.
std::vector<EntData*> Picked() {
    std::vector<EntData*> out;
    if (!gSelect || !gSelect->records) return out;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        EntData* e = gSelect->records[i].entity;
        if (!e || e->m_flags.deleted) continue;
        bool seen = false;
        for (EntData* o : out)
            seen = seen || o == e;
        if (!seen) out.push_back(e);
    }
    return out;
}

// Runs one pick; false when another tool or command was chosen.
bool Pick(short prompt, SelectStruct& request) {
    Prompt(prompt);
    if (!gSelect) return false;
    gSelect->GetSelect(request, 1, true);
    return !NewOption;
}

bool IsGroup(EntData const* e) {
    return e && e->m_flags.type == ENT_GROUP;
}

// The solids and modeler surfaces a group stands for, or the entity itself.
std::vector<EntData*> Members(EntData* e) {
    std::vector<EntData*> out;
    if (!IsGroup(e)) {
        if (e) out.push_back(e);
        return out;
    }
    kvoList list;
    GetGroupList(e, &list);
    for (long i = 0; i < list.Qty(); ++i)
        out.push_back(static_cast<EntData*>(list.Data(i)));
    return out;
}

SolidClass* AsSolid(EntData* e) {
    return dynamic_cast<SolidClass*>(e);
}

// A new solid of the subtype in the drawing; null when it cannot be made or inserted.
SolidClass* NewResult(unsigned char subtype) {
    auto* s = new (std::nothrow) SolidClass;
    if (!s) return nullptr;
    s->m_flags.SetSubType(subtype);
    if (!thelist || !thelist->Insert(s)) {
        delete s;
        return nullptr;
    }
    return s;
}

// A result that is not kept: unlinked and left for the entity list to purge.
void Drop(SolidClass* s) {
    if (!s) return;
    LINK_RemoveLinks(s, 0, 0);
    s->m_flags.SetDeleted(2);
}

// The regenerated result; when it combined nothing (S1 still 0) the user is asked with the
// title. False (and the result dropped) on a failure or a refusal.
bool Keep(SolidClass* s, short title) {
    if (!s->Regen() || s->data.Status == 3 || !s->data.Body) {
        Drop(s);
        return false;
    }
    if (s->data.S1 == 0 &&
        !SYS_AlertDialog(2, Text(kStr1146_SolidsDoNotOverlap).c_str(), Text(title).c_str())) {
        Drop(s);
        return false;
    }
    return true;
}

void Hide(EntData* e) {
    if (!e) return;
    if (undo)
        e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    else
        e->m_flags.membership = 1;
}

// The decals of an operand (a group: of each of its solids) move to the result.
void MoveDecalsOf(EntData* operand, SolidClass* result) {
    for (EntData* m : Members(operand))
        MoveDecals(AsSolid(m), result);
}

void ClearOption() {
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

// Opens the boolean's command before anything changes: the operands' link lists are recorded,
// so that undo takes the links to the result away with it and redo brings them back.
void OpenCommand(short name, std::vector<EntData*> const& operands) {
    if (!undo) return;
    undo->InitList(Text(name).c_str(), 1);
    for (EntData* e : operands)
        e->Undo(UNDO_LINKS, UNDO_FLG_NONE);
}

// Closes the command of a boolean that made its result. What it made due (the decals on the
// result's history, the groups of the hidden operands) is brought up to date at once when
// regeneration is automatic, as undo and redo bring it: left due, it would move only at some
// later undo, and that would not give back the drawing the commands made.
void CloseCommand() {
    if (undo) undo->CloseList();
    if (!prefs || !prefs->m_general || prefs->m_general->m_autoRegen) LINKUIO_RegenAll(0);
}

// The command of a boolean that made nothing: closed and taken back at once.
void DropCommand() {
    if (undo && undo->CloseList()) UNDO_UndoCmd(1);
}

} // namespace

void SOLIDU_UnionUIO() {
    SelectStruct first = Request({ENT_SOLID, ENT_GROUP}, 1, 1, 1, false);
    if (!Pick(1145, first) || Picked().empty()) return DeselectAll();
    SelectStruct more = first;
    ENTSEL_SetMask(more.typeMask, ENT_ASURF, 1);
    more.selectMark = 2;
    more.maxCount = 1000;
    more.allowExtend = 1;
    if (!Pick(3053, more)) return DeselectAll();
    SOLIDU_Unite(Picked());
    DeselectAll();
}

bool SOLIDU_Unite(std::vector<EntData*> const& ops) {
    if (ops.size() < 2 || ops[1] == ops[0]) return false;

    bool related = IsGroup(ops[0]);
    for (size_t i = 1; i < ops.size() && !related; ++i)
        related = LINK_ObjectsRelated(ops[0], ops[i]) != 0;
    OpenCommand(1148, ops);
    SolidClass* s = NewResult(200);
    if (!s) {
        DropCommand();
        return false;
    }
    for (size_t i = 0; i < ops.size(); ++i)
        LINK_AddPCLink(ops[i], s, LINK_SOLID_UNION, 0,
                       i == 0 && !related ? LINK_CLASS_FEATURE : LINK_CLASS_NORMAL);
    if (!Keep(s, 1147)) {
        DropCommand();
        return false;
    }

    for (EntData* e : ops)
        e->DrawAllWindows(kDrawEraseOutline);
    // A group stands for its first solid from here on.
    EntData* lead = ops[0];
    if (IsGroup(lead)) {
        const std::vector<EntData*> members = Members(lead);
        if (!members.empty()) lead = members[0];
    }
    SOLIDU_PushDownLinksFonts(lead, s);
    if (related) RENU_CopyRenderProps(lead, s, 1);
    for (size_t i = related ? 0 : 1; i < ops.size(); ++i)
        MoveDecalsOf(ops[i], s);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    for (EntData* e : ops)
        Hide(e);
    CloseCommand();
    s->DrawAllWindows(kDrawNormal);
    return true;
}

void SOLIDU_SubtractUIO() {
    STORE_Families().solids.gBoolKeepTool = 0;
    SelectStruct first = Request({ENT_SOLID, ENT_GROUP}, 1, 1, 1, false);
    if (!Pick(1149, first) || Picked().empty()) return DeselectAll();
    SelectStruct more = first;
    ENTSEL_SetMask(more.typeMask, ENT_ASURF, 1);
    more.selectMark = 2;
    more.maxCount = 1000;
    more.allowExtend = 1;
    if (globals) globals->SetExecuteWhenOptionHit(&KeepToolCallback);
    const bool picked = Pick(3054, more);
    std::vector<EntData*> ops = Picked();
    if (!picked || ops.size() < 2 || ops[1] == ops[0]) {
        ClearOption();
        return DeselectAll();
    }
    // The Option state when the tools were picked decides, whatever happens to the key later.
    SOLIDU_Subtract(ops[0], std::vector<EntData*>(ops.begin() + 1, ops.end()),
                    STORE_Families().solids.gBoolKeepTool != 0);
    DeselectAll();
    ClearOption();
}

bool SOLIDU_Subtract(EntData* target, std::vector<EntData*> const& tools, bool keepTools) {
    const std::vector<EntData*> targets = Members(target);
    if (targets.empty() || tools.empty()) return false;

    std::vector<EntData*> operands = targets;
    operands.insert(operands.end(), tools.begin(), tools.end());
    OpenCommand(1151, operands);
    kvoList results;
    bool toolsUsed = false;
    for (EntData* t : targets) {
        bool related = false;
        for (EntData* tool : tools)
            related = related || LINK_ObjectsRelated(t, tool) != 0;
        SolidClass* s = NewResult(201);
        if (!s) continue;
        LINK_AddPCLink(t, s, LINK_SOLID_SUBTRACT, 0,
                       related ? LINK_CLASS_NORMAL : LINK_CLASS_FEATURE);
        for (EntData* tool : tools)
            LINK_AddPCLink(tool, s, LINK_SOLID_SUBTRACT, 0, LINK_CLASS_NORMAL);
        if (!Keep(s, 1150)) continue;
        SOLIDU_PushDownLinksFonts(t, s);
        if (related) {
            RENU_CopyRenderProps(t, s, 1);
            MoveDecals(AsSolid(t), s);
        }
        // The tools go once, with the first result that used them.
        if (!keepTools && !toolsUsed) {
            for (EntData* tool : tools) {
                for (EntData* m : Members(tool))
                    RemoveDecals(AsSolid(m));
                tool->DrawAllWindows(kDrawEraseOutline);
                Hide(tool);
            }
            toolsUsed = true;
        }
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        results.Add(s);
    }
    if (results.Qty() > 0) {
        target->DrawAllWindows(kDrawEraseOutline);
        Hide(target);
        for (long i = 0; i < results.Qty(); ++i)
            static_cast<SolidClass*>(results.Data(i))->DrawAllWindows(kDrawNormal);
        if (IsGroup(target)) {
            if (GroupClass* group = GROUP_CreateFromList(&results)) {
                RENU_CopyRenderProps(target, group, 0);
                if (thelist && thelist->Insert(group)) {
                    group->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                    group->DrawAllWindows(kDrawNormal);
                } else {
                    LINK_RemoveLinks(group, 0, 0);
                    delete group;
                }
            }
        }
    }
    if (results.Qty() == 0) {
        DropCommand();
        return false;
    }
    CloseCommand();
    return true;
}

short KeepToolCallback(short) {
    const long state = globals ? globals->m_optionKey : 0;
    if (state == -1) {
        STORE_Families().solids.gBoolKeepTool = 0;
    } else if (state != 0 && state != STORE_Families().solids.lastKeepID) {
        STORE_Families().solids.lastKeepID = state;
        PROMPT_Message(4, 0, Text(kStr3054_SelectToolsToSubtract).c_str());
        STORE_Families().solids.gBoolKeepTool = 1;
    }
    return 1;
}

void SolidIntersectUIO() {
    // Both picks add to the selection: replacing would leave only the last one.
    SelectStruct request = Request({ENT_SOLID}, 2, 32000, 2, false);
    if (!Pick(1152, request)) return DeselectAll();
    const std::vector<EntData*> ops = Picked();
    if (ops.size() < 2) return DeselectAll();
    if (ops.size() > 2) {
        SYS_AlertDialog(1, Text(kStr5322_SelectOnlyTwoSolids).c_str(),
                        Text(kStr1153_Intersect).c_str());
        return;
    }
    const bool related = LINK_ObjectsRelated(ops[0], ops[1]) != 0;
    OpenCommand(1154, ops);
    SolidClass* s = NewResult(202);
    if (!s) {
        DropCommand();
        return DeselectAll();
    }
    LINK_AddPCLink(ops[0], s, LINK_SOLID_INTERSECT, 0,
                   related ? LINK_CLASS_NORMAL : LINK_CLASS_FEATURE);
    LINK_AddPCLink(ops[1], s, LINK_SOLID_INTERSECT, 0, LINK_CLASS_NORMAL);
    if (!Keep(s, 1153)) {
        DropCommand();
        return DeselectAll();
    }
    for (EntData* e : ops)
        e->DrawAllWindows(kDrawEraseOutline);
    SOLIDU_PushDownLinksFonts(ops[0], s);
    if (related) RENU_CopyRenderProps(ops[0], s, 1);
    for (size_t i = related ? 0 : 1; i < ops.size(); ++i)
        MoveDecals(AsSolid(ops[i]), s);
    for (EntData* e : ops)
        Hide(e);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    CloseCommand();
    s->DrawAllWindows(kDrawNormal);
    DeselectAll();
}

void MoveDecals(SolidClass* from, SolidClass* to) {
    if (!from || !to) return;
    SolidClass* target = SOLIDU_GetHistoryContainer(to, 0);
    SolidClass* source = SOLIDU_GetHistoryContainer(from, 0);
    if (!target || !source || source == target) return;
    kvoList decals;
    LINK_GetLinks(decals, source, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    if (decals.Qty() == 0) return;
    if (undo) {
        undo->SaveLinks(source);
        undo->SaveLinks(target);
    }
    for (long i = 0; i < decals.Qty(); ++i) {
        auto* decal = static_cast<EntData*>(decals.Data(i));
        if (undo) undo->SaveLinks(decal);
        LINK_RemovePCLink(source, decal);
        LINK_AddPCLink(target, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_LOOSE3);
        // Its body is another now: it is placed again on the new one, as undo and redo, which
        // restore its links, place it.
        LINK_SetRegenDue(1, decal);
    }
}

void RemoveDecals(SolidClass* s) {
    if (!s) return;
    SolidClass* container = SOLIDU_GetHistoryContainer(s, 0);
    if (!container) return;
    kvoList decals;
    LINK_GetLinks(decals, container, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    for (long i = 0; i < decals.Qty(); ++i) {
        auto* decal = static_cast<EntData*>(decals.Data(i));
        if (undo) undo->SaveFlags(decal);
        decal->m_flags.SetDeleted(1);
    }
}
