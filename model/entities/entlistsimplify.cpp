/*
 * Runs the simplify command on the selection. The selected entities are gathered first, then
 * curves go to SimplifyCurve and solids and modeler surfaces to SimplifyBody, all inside one undo
 * command. Both work by substitution: a new entity is appended with an undo entry that removes it
 * again, and the old one is flagged rather than freed. One Counts travels through the whole pass,
 * and Report turns it into the closing message.
 */
#include "foundation/strings/stringids.h"
#include "model/curves/curve.h"
#include "model/curves/curvesimplify.h"
#include "model/curves/point.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistrebuild.h"
#include "model/entities/linkreplace.h"
#include "model/entities/stringtext.h"
#include "model/modeler/gei_heal.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"

#include <new>
#include <string>
#include <vector>

namespace {

constexpr unsigned kSimplifyName = kStr4980_Simplify;
constexpr unsigned kReportTitle = kStr4743_Simplify;
constexpr unsigned kTreated = kStr4981_Checked;
constexpr unsigned kCurvesWord = kStr4982_Curves;
constexpr unsigned kOf = kStr4983_OfThese;
constexpr unsigned kDegenerateWord = kStr4984_WereDegenerate;
constexpr unsigned kFacesWord = kStr4985_Faces;
constexpr unsigned kFreeformWord = kStr4986_WereFreeFormAnd;
constexpr unsigned kSimplifiedWord = kStr4987_CouldBeSimplified;
constexpr double kDegenerateLength = 1e-7;
constexpr double kTolerance = 0.001;

// freeformKept holds what is left afterwards, so the number reported as simplified is a
// difference: 6 free-form faces before and 2 kept give 4.
struct Counts {
    long curves = 0;
    long degenerate = 0;
    long freeformBefore = 0;
    long analyticBefore = 0;
    long freeformKept = 0;
};

// Puts replacement into the drawing in old's place: it is appended, takes over old's links, and
// old is hidden (consumed); undo brings old back. False, with replacement deleted, when it
// cannot be appended.
bool Replace(EntData* old, EntData* replacement) {
    if (!thelist->Insert(replacement)) {
        delete replacement;
        return false;
    }
    replacement->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    // The link change is recorded for undo first, while the links still belong to old; the next
    // call then moves them.
    if (undo) undo->SaveReplaceLinks(old, replacement);
    LINK_ReplaceLinks(old, replacement);
    old->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
    return true;
}

void SimplifyCurve(CurveClass* curve, Counts& counts) {
    ++counts.curves;
    // A point entity can fall under the length limit too; the type test keeps it from being
    // replaced by another point and counted as degenerate.
    if (curve->GetCurveLength(0.0, 1.0) > kDegenerateLength || curve->m_flags.type == ENT_POINT) {
        CurveClass* simpler = nullptr;
        if (CURVE_SimplifyCurve(curve, &simpler, kTolerance) && simpler) Replace(curve, simpler);
        return;
    }
    Pt3D end;
    curve->CalcOnePoint(0, 1.0, &end, nullptr);
    auto* point = new (std::nothrow) PointClass(end);
    if (point && Replace(curve, point)) ++counts.degenerate;
}

void SimplifyBody(EntData* e, Counts& counts) {
    EntData* copy = e->Copy(Matrix4());
    if (!copy) return;
    long faces[4] = {0, 0, 0, 0};
    // A failed simplification zeroes the numbers, so the body adds nothing to the report and the
    // test below, 0 < 0, discards the copy.
    if (!GEI_SimplifyBody(copy, faces)) faces[0] = faces[1] = faces[2] = faces[3] = 0;
    counts.freeformBefore += faces[0];
    counts.analyticBefore += faces[1];
    // The copy goes in only with fewer free-form faces than before: 6 reduced to 2 replaces the
    // body, 6 left at 6 does not. If Insert refuses it, it still belongs to this function and is
    // deleted below.
    if (faces[2] < faces[0] && thelist->Insert(copy)) {
        copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        counts.freeformKept += faces[2];
        return;
    }
    delete copy;
    // The original stays, so its free-form faces all count as kept and the reported difference
    // does not grow.
    counts.freeformKept += faces[0];
}

std::string Report(Counts const& c) {
    auto text = [](unsigned id) { return ENTU_StringText(id); };
    std::string out;
    const long faces = c.analyticBefore + c.freeformBefore;
    if (faces > 0)
        out = text(kTreated) + " " + std::to_string(faces) + " " + text(kFacesWord) + ". " +
              text(kOf) + " " + std::to_string(c.freeformBefore) + " " + text(kFreeformWord) + " " +
              std::to_string(c.freeformBefore - c.freeformKept) + " " + text(kSimplifiedWord) + ".";
    if (c.curves > 0)
        out += " " + text(kTreated) + " " + std::to_string(c.curves) + " " + text(kCurvesWord) +
               " " + text(kOf) + " " + std::to_string(c.degenerate) + " " + text(kDegenerateWord) +
               ".";
    return out;
}

} // namespace

void ENTLIST__SimplifyEntity() {
    if (!thelist) return;
    // The replacements are appended while the selection is treated: it is taken first.
    std::vector<EntData*> selected;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (EntData* e = el->Data(); e && e->CheckFlags() && e->m_flags.selected)
            selected.push_back(e);
    // Remembers whether the undo list was opened here, since only then may it be closed below.
    const bool opened = undo && undo->InitList(ENTU_StringText(kSimplifyName).c_str(), 1);
    Counts counts;
    for (EntData* e : selected) {
        const short kind = e->ClassType();
        if (kind == ENT_CLASS_CURVE) {
            if (auto* curve = dynamic_cast<CurveClass*>(e)) SimplifyCurve(curve, counts);
        } else if (kind == ENT_SOLID || kind == ENT_ASURF) {
            SimplifyBody(e, counts);
        }
    }
    if (opened) undo->CloseList();
    const std::string report = Report(counts);
    if (!report.empty()) SYS_AlertDialog(1, report.c_str(), ENTU_StringText(kReportTitle).c_str());
}
