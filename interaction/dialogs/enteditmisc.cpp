// The text, symbol and bounding-box pages of the Edit Object palette.

#include "interaction/dialogs/enteditmisc.h"

#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/entities/bbox.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/entities/undotypes.h"
#include "platform/system/sys_toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// These ids tie the controls built in the constructor to the ShowControl calls in Activate and to
// the click test in DispatchEvent, so both sides must use the same constants.
constexpr unsigned kText = 2001, kAngleLabel = 2002, kAngle = 2003, kHorizontal = 2004;
} // namespace

bool kvoTextEditPage::_IsText(EntData* e) {
    return e && e->m_flags.type == ENT_TEXT;
}

kvoTextEditPage::kvoTextEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 46, ENTEDIT_Text(kStr3989_Geometry).c_str(), flags) {
    AddHidden(new kvoTextControl(m_owner, 2000, 2, ENTEDIT_Text(kStr439_Text).c_str(),
                                 kvoRect(3, 2, 194, 15)));
    // A long string wraps at word ends inside the field.
    m_textField = new kvoEditControl(m_owner, kText, 1, "", kvoRect(3, 19, 194, 191));
    AddHidden(m_textField);
    AddHidden(new kvoTextControl(m_owner, kAngleLabel, 4, ENTEDIT_Text(kStr623_Angle).c_str(),
                                 kvoRect(3, 198, 38, 211)));
    m_angleField = new kvoEditControl(m_owner, kAngle, 0, "", kvoRect(41, 195, 81, 214));
    AddHidden(m_angleField);
    m_horizontalCheck = new kvoCheckBtnControl(m_owner, kHorizontal, 0x10000001,
                                               ENTEDIT_Text(kStr4779_Horizontal).c_str(),
                                               kvoRect(88, 198, 194, 211), nullptr);
    AddHidden(m_horizontalCheck);
}

// The string pointer is dropped here because it points into a text entity that belonged to the
// previous selection.
short kvoTextEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_commonText = nullptr;
    m_horizontalFlag = 0;
    // -1 stands for no known placement; ApplyChanges writes a placement only when this is 0 or
    // more.
    m_horizontal = -1;
    m_plainSeen = m_boxSeen = 0;
    m_angle.flag = 0;
    return 1;
}

// Boxed texts contribute a string alone, while plain texts also merge angle and placement. The
// first plain text is recognised by m_plainSeen and not by an empty entity list, since a boxed
// text may have been taken before it.
short kvoTextEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsText(e)) return Refuse();
    auto* t = static_cast<TextClass*>(e);
    if (e->m_flags.subtype == TEXT_SUB_BOX) {
        m_commonText = m_boxSeen ? nullptr : t->GetStrPtr();
        // A boxed text without a string shows as empty and stays editable, because a null
        // m_commonText would disable the field in Manage.
        if (!m_commonText && !m_boxSeen) m_commonText = "";
        m_boxSeen = 1;
    } else {
        if (m_plainSeen) {
            m_commonText = nullptr;
            m_angle.Merge(false, t->GetAngle(nullptr), true);
            // The placement is compared with that of the first plain text, and one difference is
            // enough to mark it mixed for the rest of the selection.
            if (!m_horizontalFlag && t->GetHorizontal() != m_horizontal) m_horizontalFlag = 1;
        } else {
            m_commonText = t->m_text;
            m_horizontal = t->GetHorizontal();
            m_angle.Merge(true, t->GetAngle(nullptr), true);
        }
        m_plainSeen = 1;
    }
    // A string is shown only for a single text.
    if (!m_entities.empty()) m_commonText = nullptr;
    Hold(e);
    return m_accept;
}

// Manage ends the merging phase: it puts the merged values into the controls and prepares the same
// members to record what the user does.
short kvoTextEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    if (m_textField) {
        m_textField->Enable(m_commonText != nullptr);
        m_textField->SetText(m_commonText ? m_commonText : "");
    }
    // With boxed texts alone no angle was ever merged, so the field is left as it is; ApplyChanges
    // skips it under the same condition.
    if (m_plainSeen) ENTEDIT_ShowValue(m_angleField, m_angle, false, true, 999999);
    if (m_horizontalCheck) {
        if (m_horizontalFlag) {
            m_horizontalCheck->SetUnknown();
            // The first text's placement must not stay behind a mixed box, or it would pass for a
            // choice the user made.
            m_horizontal = -1;
        } else {
            m_horizontalCheck->SetChecked(m_horizontal == 1);
        }
    }
    // From here on the flag means that the user clicked the box.
    m_horizontalFlag = 0;
    return 1;
}

short kvoTextEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (!show || !m_owner) return 1;
    // The base call shows the whole page first, so the controls that have no meaning for boxed
    // texts have to be hidden after it.
    if (!m_plainSeen)
        for (unsigned id : {kAngleLabel, kAngle, kHorizontal})
            m_owner->ShowControl(id, 0);
    // One boxed text in the selection is enough to raise the limit.
    if (m_textField) m_textField->SetTextMax(m_boxSeen ? 32767 : 255);
    return 1;
}

short kvoTextEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kHorizontal || event.Reason() != kEvCheckClick || !m_horizontalCheck) return 0;
    // A box still unknown after the click is settled as unchecked, so m_horizontal becomes 0 and a
    // definite value exists to apply.
    if (m_horizontalCheck->IsUnknown()) m_horizontalCheck->SetUnchecked();
    m_horizontal = m_horizontalCheck->IsChecked() ? 1 : 0;
    m_horizontalFlag = 1;
    return 1;
}

// Works out what the user changed before touching an entity, then writes just those values. If
// neither string, angle nor placement changed, it returns without making undo records.
void kvoTextEditPage::ApplyChanges() {
    bool changed = m_horizontalFlag != 0;
    std::string typed;
    bool newText = false;
    if (m_commonText && m_textField) {
        const short n = m_textField->GetTextLength();
        // The two extra bytes leave room for the terminator, and a negative length counts as 0. A
        // length of 5 gives a buffer of 7; near the top of the range the size passed to GetText is
        // capped at 32767 to fit a short.
        std::vector<char> buf(static_cast<size_t>(std::max<short>(n, 0)) + 2, '\0');
        const short size = static_cast<short>(std::min<size_t>(buf.size(), 32767));
        // A failed read leaves the string unchanged instead of erasing it.
        if (m_textField->GetText(buf.data(), size) && std::strcmp(buf.data(), m_commonText) != 0) {
            typed = buf.data();
            newText = changed = true;
        }
    }
    // The pointer refers to the entity's own string, which the loop below may overwrite, so it is
    // let go once the comparison is done. A further Apply leaves the string alone until AddEntity
    // sets the pointer again.
    m_commonText = nullptr;
    const bool angle = m_plainSeen && ENTEDIT_ReadValue(m_angleField, m_angle, false, true);
    if (!angle && !changed) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* t = static_cast<TextClass*>(e);
        // The undo records must precede the writes below, as they have to capture the old state.
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        // A boxed text takes the new string and nothing else; the angle and placement typed for
        // plain texts in the same selection pass it by.
        if (e->m_flags.subtype == TEXT_SUB_BOX) {
            if (newText) {
                t->SetStrPtr(typed.c_str());
                LINK_SetRegenDue(1, e);
            }
            continue;
        }
        bool due = false;
        if (newText) {
            // The inline string holds 254 characters and its end.
            std::memset(t->m_text, 0, sizeof t->m_text);
            // A typed string of 300 characters is cut to its first 254; the zeros written just
            // before then end it.
            std::memcpy(t->m_text, typed.data(), std::min<size_t>(typed.size(), 254));
            due = true;
        }
        // Each text is compared with its own angle, because a mixed selection may hold texts that
        // already have the typed one. Typing 45 for texts at 30 and 45 regenerates the first
        // alone.
        if (angle && std::fabs(m_angle.value - t->GetAngle(nullptr)) >= 1e-4) {
            t->ModifyAngle(static_cast<float>(m_angle.value));
            due = true;
        }
        if (m_horizontalFlag && m_horizontal >= 0 && t->GetHorizontal() != m_horizontal) {
            t->SetHorizontal(m_horizontal);
            due = true;
        }
        if (due) LINK_SetRegenDue(1, e);
    }
}

// ----- Bounding box

void GetBBoxData(EntData* e, Pt3D& origin, Pt3D& scale, Pt3D& rotation) {
    if (!e || !e->HasBBox()) return;
    const BBoxExtents& box = e->BBox();
    origin = box.origin;
    scale = box.scale;
    rotation = box.angles;
}

// The entity is updated while its box still holds the old triples, and the box is overwritten
// afterwards. The arguments are passed by non-const reference, so the box stores what they hold
// after that call.
void SetBBoxData(EntData* e, Pt3D& origin, Pt3D& scale, Pt3D& rotation) {
    if (!e || !e->HasBBox()) return;
    e->UpdateEntToBBox(origin, scale, rotation);
    BBoxExtents& box = e->EditBBox();
    box.origin = origin;
    box.scale = scale;
    box.angles = rotation;
}

// Builds three rows of three fields from one table. Each row stores its fields through the
// addresses in its edit set, so the sets can later fill and read them without control ids. Ids run
// on from firstId, giving 2660 to 2668, and the fields start at 8, 78 and 148 across.
kvoBBoxEditPage::kvoBBoxEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 60, ENTEDIT_GeometryCaption().c_str(), flags) {
    const unsigned none = static_cast<unsigned>(-1);
    struct Row {
        const char* label;
        short labelTop, fieldTop;
        unsigned firstId;
        kvoPt3DEditSet* set;
    } rows[] = {{"Origin", 9, 24, 2660, &m_origin},
                {"Scale", 44, 59, 2663, &m_scale},
                {"Rotation", 79, 94, 2666, &m_rotation}};
    for (const Row& r : rows) {
        AddHidden(new kvoTextControl(m_owner, none, 4, r.label,
                                     kvoRect(8, r.labelTop, 62, short(r.labelTop + 13))));
        kvoEditControl** fields[3] = {&r.set->X, &r.set->Y, &r.set->Z};
        for (int i = 0; i < 3; ++i) {
            const short left = short(8 + 70 * i);
            *fields[i] = new kvoEditControl(
                m_owner, r.firstId + unsigned(i), 0, "",
                kvoRect(left, r.fieldTop, short(left + 54), short(r.fieldTop + 13)));
            AddHidden(*fields[i]);
        }
    }
}

short kvoBBoxEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_origin.Reset();
    m_scale.Reset();
    m_rotation.Reset();
    return 1;
}

short kvoBBoxEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    // A single entity without a box, or one generated by a drawing view, makes the page drop the
    // whole selection.
    if (!e->HasBBox() || ENTEDIT_IsViewGenerated(e)) return Refuse();
    Pt3D o, s, r;
    GetBBoxData(e, o, s, r);
    m_origin.MergePt(o);
    m_scale.MergePt(s);
    m_rotation.MergePt(r);
    Hold(e);
    return 1;
}

short kvoBBoxEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    // Each call reports whether its set has a field, so a set without fields would keep the later
    // ones from being shown.
    return m_origin.Manage() && m_scale.Manage() && m_rotation.Manage();
}

// Applies coordinate by coordinate, so boxes that differ elsewhere keep their differences. With
// origins (0,0,0) and (10,5,0), typing 3 for Z gives (0,0,3) and (10,5,3).
void kvoBBoxEditPage::ApplyChanges() {
    Pt3D o, s, r;
    short keep[3][3];
    // The three sets are read in separate statements because each must be read even when an
    // earlier one has changed.
    const short a = m_origin.ExtractPt(o, &keep[0][0], &keep[0][1], &keep[0][2]);
    const short b = m_scale.ExtractPt(s, &keep[1][0], &keep[1][1], &keep[1][2]);
    const short c = m_rotation.ExtractPt(r, &keep[2][0], &keep[2][1], &keep[2][2]);
    if (!a && !b && !c) return;
    auto replace = [](Pt3D& p, const Pt3D& typed, const short* k) {
        // A flag of 1 means unchanged. For a mixed coordinate the extracted point carries a
        // placeholder, which this test keeps out of the entity.
        if (!k[0]) p.x = typed.x;
        if (!k[1]) p.y = typed.y;
        if (!k[2]) p.z = typed.z;
    };
    for (EntData* e : m_entities) {
        if (!e) continue;
        e->Undo(UNDO_PTS, UNDO_FLG_NONE);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        e->Undo(UNDO_BBOX, UNDO_FLG_NONE);
        Pt3D origin, scale, rotation;
        // The current triples are read afresh for each entity, and they supply the coordinates the
        // user left alone.
        GetBBoxData(e, origin, scale, rotation);
        if (a) replace(origin, o, keep[0]);
        if (b) replace(scale, s, keep[1]);
        if (c) replace(rotation, r, keep[2]);
        SetBBoxData(e, origin, scale, rotation);
        LINK_SetRegenDue(1, e);
    }
}

// ----- Symbol

bool kvoSymbolEditPage::_IsSymbol(EntData* e) {
    return e && e->m_flags.type == ENT_SYMBOL;
}

kvoSymbolEditPage::kvoSymbolEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 65, ENTEDIT_Text(kStr3989_Geometry).c_str(), flags) {
    const unsigned none = static_cast<unsigned>(-1);
    AddHidden(new kvoTextControl(m_owner, none, 4, ENTEDIT_Text(kStr873_Scale).c_str(),
                                 kvoRect(4, 29, 61, 42)));
    m_scaleField = new kvoEditControl(m_owner, 2950, 0, "", kvoRect(67, 25, 195, 48));
    AddHidden(m_scaleField);
    AddHidden(new kvoTextControl(m_owner, none, 4, ENTEDIT_Text(kStr623_Angle).c_str(),
                                 kvoRect(8, 61, 62, 74)));
    m_angleField = new kvoEditControl(m_owner, 2951, 0, "", kvoRect(68, 58, 194, 81));
    AddHidden(m_angleField);
}

short kvoSymbolEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_scale.flag = m_angle.flag = 0;
    return 1;
}

short kvoSymbolEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsSymbol(e)) return Refuse();
    auto* sym = static_cast<SymbolClass*>(e);
    // Taken before Hold, so that the first symbol sets the reference values and later ones are
    // compared with them.
    const bool first = m_entities.empty();
    m_scale.Merge(first, sym->Scale(), false);
    m_angle.Merge(first, sym->Angle(), true);
    Hold(e);
    return m_accept;
}

short kvoSymbolEditPage::Manage() {
    if (!kvoEntEditCtlPage::Manage()) return 0;
    // A mixed scale gets 0 as its placeholder, a value ApplyChanges would reject as a scale
    // anyway.
    ENTEDIT_ShowValue(m_scaleField, m_scale, false, false, 0);
    ENTEDIT_ShowValue(m_angleField, m_angle, false, true, 999999);
    return 1;
}

void kvoSymbolEditPage::ApplyChanges() {
    bool scale = ENTEDIT_ReadValue(m_scaleField, m_scale, false, false);
    // A scale of 0 or below would collapse or mirror the symbol: it counts as unchanged.
    if (scale && m_scale.value <= 0) scale = false;
    const bool angle = ENTEDIT_ReadValue(m_angleField, m_angle, false, true);
    if (!scale && !angle) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        auto* sym = static_cast<SymbolClass*>(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // Every held symbol gets the same typed value, which also evens out a selection that was
        // mixed. A value the user left alone is not written, so its differences remain.
        if (scale) sym->Scale(m_scale.value);
        if (angle) sym->Angle(m_angle.value);
        LINK_SetRegenDue(1, e);
    }
}
