// The surface feature tools: each pass makes a surface of its kind from picked surfaces, solid
// faces or edges, keeps it only when it regenerates, and the quick bar edits the surface made.
#include "tools/surfaces/surfuio_feature.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/toolstore/families.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/surfu_derived.h"
#include "model/undo/undo.h"
#include "tools/surfaces/surfpalettes.h"
#include "tools/surfaces/surfuio_pass.h"

#include <cstdio>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

using namespace surfpass;

namespace surffeature {
// Holds plain pointers to entities that SURF_MakeOffsets has already put into the drawing, so an
// entry can outlive its entity; surfoffset_QBCreate tests them with Live before touching them.
kvoList SrfList;
} // namespace surffeature

using namespace surffeature;

namespace {

// Missing fields or text that does not start with a number read as 0, so a caller cannot tell an
// empty field from a typed zero. sscanf stops at the first character that does not fit, so "12abc"
// gives 12.
double Field(char fields[][255], int i) {
    double v = 0;
    if (!fields || std::sscanf(fields[i], "%lf", &v) != 1) v = 0;
    return v;
}

// Loads a one-field bar. With a null handler the activation is skipped, which is how the tools
// refresh the displayed value in the middle of their loop without registering their callback
// again.
void LoadOne(unsigned label, unsigned char type, double value, QBAR_Callback handler) {
    char labels[1][255] = {};
    std::snprintf(labels[0], 255, "%s", Text(label).c_str());
    double values[1] = {value};
    unsigned char types[1] = {type};
    QBAR_Load(1, labels, values, types);
    if (handler) QBAR_Activate(handler, 1);
}

// The quick-bar edit of the surface the bar shows: its data recorded in a command of its own,
// the new values written, the command taken back when the surface cannot be rebuilt.
template <class Write> void EditMade(unsigned label, short flag, Write write) {
    // A nonzero flag leaves the drawing alone. The callers have stored the typed value in the
    // options before this call, so it still applies to the next surface made.
    if (flag) return;
    ASurfClass* s = ASURF_Cast(QBAR_ModifyEnt(1));
    if (!s || !Live(s)) return;
    s->DrawAllWindows(kDrawEraseOutline);
    if (undo) undo->InitList(Text(label).c_str(), 1);
    // The old data must be recorded before write runs, since the command is what restores it when
    // the rebuild fails.
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    // Remembers whether a command really came out of this edit. Without that test, UNDO_UndoCmd(1)
    // after a failed Regen could take back some earlier, unrelated command.
    const bool recorded = undo && undo->CloseList() != 0;
    write(s);
    if (s->Regen())
        s->DrawAllWindows(kDrawNormal);
    else if (recorded)
        UNDO_UndoCmd(1);
}

bool IsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID;
}

// Doubles as a test: null for a null entity, for another entity type and for a SurfClass that is
// not a plane.
SurfClass* AsStation(EntData* e) {
    auto* s = e && e->m_flags.type == ENT_SURF ? dynamic_cast<SurfClass*>(e) : nullptr;
    return s && s->IsPlane() ? s : nullptr;
}

// The station with its point and handles moved by the distance along its normal.
void MoveAlongNormal(SurfClass* station, double distance) {
    // A null station, one without allocated points or one with a zero normal is left where it is.
    // The normal is copied and normalized first, so distance is a true length whatever the
    // normal's size: normal (0,0,2) with distance 5 moves the points by (0,0,5), and a negative
    // distance moves them the other way.
    if (!station || !station->AllocatedPts()) return;
    Pt3D step = station->normal;
    if (!step.normalize()) return;
    step = step * distance;
    for (long i = 0; i < station->NumDefPts; ++i)
        station->m_pts[i] = station->m_pts[i] + step;
}

// Returns 0 when the record carries no ids, and the callers store that 0 in the construction data
// as it is.
long FirstId(SelectInfoStruct const& r) {
    return r.pickIds && r.pickCount > 0 ? r.pickIds[0] : 0;
}

// An Option-key switch: on at the first call of a press, off when the key comes up alone.
void OptionSwitch(short key, short* mode, long* last, unsigned onMessage) {
    const int32_t state = globals ? globals->m_optionKey : 0;
    if (key == 0 && state == -1) {
        *mode = 0;
        *last = -1;
        PROMPT_Message(5, 0, "");
        return;
    }
    if (state != 0 && state != *last) {
        *last = state;
        *mode = 1;
        PROMPT_Message(4, 0, Text(onMessage).c_str());
    }
}

} // namespace

// ---- Offset

long SURF_MakeOffsets(std::vector<std::pair<EntData*, std::vector<long>>> const& picks) {
    // Emptied first, so that the list and the returned count describe this pass alone.
    SrfList.Reset();
    bool opened = false;
    // Takes over an entity that has already regenerated: it enters the drawing, the list and the
    // undo command. The command is opened by the first entity kept, so a pass in which nothing
    // could be built leaves no empty command behind.
    auto keep = [&](EntData* made) {
        thelist->Insert(made);
        SrfList.Add(made);
        // All the offsets of one pass are one command.
        if (!opened && undo) undo->InitList(Text(kStr1445_OffsetSurface).c_str(), 1);
        opened = true;
        made->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        made->DrawAllWindows(kDrawNormal);
    };
    for (auto const& [e, faces] : picks) {
        // Stations are handled ahead of the face loop because their face ids play no part: one
        // picked station gives one copy, even when its record holds no ids.
        if (auto* station = AsStation(e)) {
            // A plane station's offset is a copy of it moved along its normal.
            EntData* copy = station->Copy(Matrix4());
            if (!copy) continue;
            MoveAlongNormal(static_cast<SurfClass*>(copy), surfaceOptions.gOffsetRadius);
            if (!copy->Regen()) {
                // The copy has not been inserted in the drawing yet, so it is unlinked and deleted
                // right here.
                LINK_RemoveLinks(copy, 0, 0);
                delete copy;
                continue;
            }
            keep(copy);
            continue;
        }
        if (!ASURF_Cast(e) && !IsSolid(e)) continue;
        // An entity picked without face ids yields nothing, while a solid picked at faces 3 and 7
        // yields two separate offsets, both linked to that solid.
        for (long face : faces) {
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(223);
            // Slot 0 is the distance that surfoffset_QBCreate rewrites later, so the two places
            // must agree on it. Slot 1 tells the faces of a solid apart and is not written for a
            // surface parent.
            s->m_constructDoubles[0] = surfaceOptions.gOffsetRadius;
            if (IsSolid(e)) s->m_constructDoubles[1] = double(face);
            // The parent has to be linked before Regen, because the offset is derived from it and
            // nothing else in the new surface names it.
            LINK_AddPCLink(e, s, LINK_SURFACE_OFFSET, 0, LINK_CLASS_NORMAL);
            if (!s->Regen()) {
                Discard(s);
                continue;
            }
            keep(s);
        }
    }
    if (opened && undo) undo->CloseList();
    return SrfList.Qty();
}

void surf_offsetuio() {
    LoadOne(222, QB_LENGTH, surfaceOptions.gOffsetRadius, &surfoffset_QBCreate);
    // Built once and reused for each selection of the loop, as its settings do not change between
    // passes.
    SelectStruct request = ENTSEL_Filter();
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 3);
    ENTSEL_SetMask(request.typeMask, ENT_SURF, 1);
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
    request.pickFlags = 4;
    request.countWanted = 1;
    request.maxCount = 2000;
    SrfList.Reset();
    while (!NewOption) {
        Say(1473);
        if (!Select(request)) {
            if (Dry()) break;
            continue;
        }
        // Puts the current distance back into the bar before the new offsets are made; the null
        // handler leaves surfoffset_QBCreate active.
        LoadOne(222, QB_LENGTH, surfaceOptions.gOffsetRadius, nullptr);
        // The picks with their face ids, before the selection is cleared.
        std::vector<std::pair<EntData*, std::vector<long>>> picks;
        for (int32_t i = 0; i < gSelect->count; ++i) {
            SelectInfoStruct const& r = gSelect->records[i];
            if (!r.entity) continue;
            std::vector<long> faces;
            for (int32_t k = 0; r.pickIds && k < r.pickCount; ++k)
                faces.push_back(r.pickIds[k]);
            picks.push_back({r.entity, faces});
        }
        DeselectAll();
        const bool opened = SURF_MakeOffsets(picks) > 0;
        if (opened) {
            // The bar is tied to the first offset, which gives surfoffset_QBCreate a nonnull
            // QBAR_ModifyEnt(1). The edit itself then works on the whole of SrfList, and selecting
            // its entries shows the user what will change.
            QBAR_Hilite(static_cast<EntData*>(SrfList.Data(0)));
            for (long i = 0; i < SrfList.Qty(); ++i)
                gSelect->SelectOne(static_cast<EntData*>(SrfList.Data(i)), 0, 1, 0);
        }
        gLastMade = opened ? static_cast<ASurfClass*>(SrfList.Data(0)) : nullptr;
        if (DryAfter(gLastMade)) break;
    }
    // Leaving the tool drops the selection, the list and the handler together, so a later bar edit
    // cannot reach offsets of a finished run.
    DeselectAll();
    SrfList.Reset();
    QBAR_Activate(nullptr, 1);
}

// Stores the distance first, so it holds for the next pass even when there is nothing to edit. The
// existing offsets are changed only with a zero flag, an entity in the bar and a filled SrfList.
void surfoffset_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    surfaceOptions.gOffsetRadius = Field(fields, 0);
    if (flag || !QBAR_ModifyEnt(1) || SrfList.Qty() == 0) return;
    // Entries undone or deleted since the pass are filtered out before the command is opened, so
    // the loop below needs no further checks.
    std::vector<EntData*> live;
    for (long i = 0; i < SrfList.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(SrfList.Data(i));
            e && Live(e) && (ASURF_Cast(e) || AsStation(e)))
            live.push_back(e);
    if (undo) undo->InitList(Text(kStr1433_ChangeOffset).c_str(), 1);
    bool failed = false;
    for (EntData* e : live) {
        e->DrawAllWindows(kDrawEraseOutline);
        // The two kinds take the value differently. After a pass with distance 5, typing 2 gives
        // an offset surface the distance 2 from its parent, but shifts a station by 2 more, to 7
        // from the plane it was copied from.
        if (ASurfClass* s = ASURF_Cast(e)) {
            s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            s->m_constructDoubles[0] = surfaceOptions.gOffsetRadius;
        } else {
            // A station moves on from where it is now.
            e->Undo(UNDO_PTS, UNDO_FLG_NONE);
            MoveAlongNormal(AsStation(e), surfaceOptions.gOffsetRadius);
        }
        // A failure does not end the loop: the remaining offsets are still recorded and changed,
        // and the one undo after the loop restores them together.
        if (!e->Regen()) failed = true;
        e->DrawAllWindows(kDrawNormal);
    }
    // A failed rebuild takes the whole edit back: the offsets keep their distance.
    const bool recorded = undo && undo->CloseList() != 0;
    if (failed && recorded) UNDO_UndoCmd(1);
    // Emptying the list makes the callback return early until another pass fills it, so a second
    // value is not added to stations already moved.
    SrfList.Reset();
    LoadOne(222, QB_LENGTH, surfaceOptions.gOffsetRadius, nullptr);
}

// ---- Blend

void SURF_BlendUIO() {
    LoadOne(1503, QB_NUMBER, surfaceOptions.gBulge, &surfbulge_QBCreate);
    ASurfClass* made = nullptr;
    while (!NewOption) {
        // A selection that comes back empty leaves made as it was, so the surface of the previous
        // pass is shown again and stays editable.
        if (made) QBAR_Hilite(made);
        Say(1460);
        SelectStruct request = ENTSEL_Filter();
        ENTSEL_SetMask(request.typeMask, 1, 3);
        ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
        ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
        request.pickFlags = 2;
        request.countWanted = 2;
        if (!Select(request)) {
            if (Dry()) break;
            continue;
        }
        kvoList picked;
        ENTSel_MakeQList(&request, 1, &picked);
        made = nullptr;
        // Two distinct uses of the selection: the list supplies the parents to link, while the
        // first and last records supply the two ends with their picked ids.
        if (picked.Qty() > 1 && gSelect->count > 0) {
            EntData* first = gSelect->records[0].entity;
            EntData* last = gSelect->records[gSelect->count - 1].entity;
            // The ids and parents are copied now because the face prompts below clear gSelect and
            // fill it with other picks.
            const long firstId = FirstId(gSelect->records[0]);
            const long lastId = FirstId(gSelect->records[gSelect->count - 1]);
            std::vector<EntData*> parents;
            for (long i = 0; i < picked.Qty(); ++i)
                parents.push_back(static_cast<EntData*>(picked.Data(i)));
            long faces[2] = {0, 0};
            EntData* ends[2] = {first, last};
            // An edge of a solid does not say which of its faces the blend should follow, so each
            // solid end asks for a face. The entry stays 0 for an end that is a surface or curve,
            // and when the face pick gives nothing.
            for (int k = 0; k < 2; ++k) {
                if (!IsSolid(ends[k])) continue;
                SelectStruct face = ENTSEL_Filter();
                ENTSEL_SetMask(face.typeMask, ENT_SOLID, 3);
                face.pickFlags = 4;
                face.countWanted = 1;
                DeselectAll();
                Say(2078);
                if (Select(face) && gSelect->count > 0) faces[k] = FirstId(gSelect->records[0]);
            }
            // A bulge of 0 makes no blend, and neither does a new option chosen during the face
            // prompts; made stays null in both cases.
            if (surfaceOptions.gBulge != 0 && !NewOption) {
                std::vector<std::pair<EntData*, short>> links;
                for (EntData* p : parents)
                    links.push_back({p, LINK_BLEND_SURF});
                made = Pass(
                    25,
                    [&](ASurfClass* s) {
                        // The bulge goes into slots 0 and 1, one value for both. Slots 2 and 3
                        // take the picked ids and 4 and 5 the face ids: a surface picked with id
                        // 4, then a solid with id 9 and face 2, give 4, 9, 0, 2.
                        s->m_constructDoubles[0] = s->m_constructDoubles[1] = surfaceOptions.gBulge;
                        s->m_s1 = 1;
                        s->m_s2 = 0;
                        s->m_constructDoubles[2] = double(firstId);
                        s->m_constructDoubles[3] = double(lastId);
                        s->m_constructDoubles[4] = double(faces[0]);
                        s->m_constructDoubles[5] = double(faces[1]);
                        s->m_intB = 0;
                        s->m_intA = 1;
                    },
                    links, 1438);
                if (made) {
                    // Read back from the built surface, so the option and the bar show the value
                    // it holds after Regen rather than the one asked for.
                    surfaceOptions.gBulge = made->m_constructDoubles[0];
                    LoadOne(1503, QB_NUMBER, surfaceOptions.gBulge, nullptr);
                }
            }
        }
        DeselectAll();
        gLastMade = made;
        if (DryAfter(made)) break;
    }
    QBAR_Activate(nullptr, 1);
}

// After the edit the option is reloaded from the surface. If a bulge of 3 cannot be built on a
// surface made with 1, EditMade takes the command back, slot 0 is 1 again, and the option and bar
// return to 1 as well.
void surfbulge_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    surfaceOptions.gBulge = Field(fields, 0);
    EditMade(1430, flag, [](ASurfClass* s) {
        s->m_constructDoubles[0] = s->m_constructDoubles[1] = surfaceOptions.gBulge;
        s->m_s1 = 1;
        s->m_s2 = 0;
    });
    if (flag) return;
    if (ASurfClass* s = ASURF_Cast(QBAR_ModifyEnt(1)))
        surfaceOptions.gBulge = s->m_constructDoubles[0];
    LoadOne(1503, QB_NUMBER, surfaceOptions.gBulge, nullptr);
}

// ---- Draft

short DraftSurfaceOptions(short key) {
    OptionSwitch(key, &surfaceOptions.gDraftSurfaceDerivatives, &surfaceOptions.lastOptionID, 1497);
    return 0;
}

void DraftSurfUIO() {
    char labels[2][255] = {};
    std::snprintf(labels[0], 255, "%s", Text(kStr623_Angle).c_str());
    std::snprintf(labels[1], 255, "%s", Text(kStr618_Length).c_str());
    // The order angle, length is the order in which QBDraftSurface reads fields 0 and 1; change
    // both together.
    double values[2] = {surfaceOptions.gDraftAngle, surfaceOptions.gDraftMag};
    unsigned char types[2] = {QB_ANGLE, QB_LENGTH};
    QBAR_Load(2, labels, values, types);
    QBAR_SetFieldType(0, QB_ANGLE);
    QBAR_Activate(&QBDraftSurface, 1);
    // The hook must be taken off again at the end. The exits from the loop are therefore breaks
    // and not returns.
    SetOptionHook(&DraftSurfaceOptions);
    while (!NewOption) {
        SelectStruct request = ENTSEL_Filter();
        request.allowExtend = 0;
        ENTSEL_SetMask(request.typeMask, 1, 3);
        ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
        request.pickFlags = 2;
        request.countWanted = 1;
        Say(1498);
        // Unlike the offset and blend loops, an empty selection ends this tool instead of
        // prompting again.
        if (!Select(request) || gSelect->count < 1) break;
        EntData* first = gSelect->records[0].entity;
        EntData* carrier = nullptr;
        EntData* curve = nullptr;
        double edgeId = 0, secondId = 0;
        // There are two ways in. A picked surface edge names its carrier and edge at once, so
        // edgeId is set and secondId stays 0. A free curve says nothing about the surface to draft
        // from, so a second pick supplies the carrier and secondId, and edgeId stays 0.
        if (first && first->ClassType() == ENT_CLASS_CURVE) {
            curve = first;
            SelectStruct on = request;
            ENTSEL_SetMask(on.typeMask, ENT_ASURF, 3);
            ENTSEL_SetMask(on.typeMask, ENT_SOLID, 1);
            on.pickFlags = 6;
            // Clears the curve from the selection, so that record 0 after the next Select is the
            // carrier.
            DeselectAll();
            Say(2076);
            if (Select(on) && gSelect->count > 0) {
                carrier = gSelect->records[0].entity;
                secondId = double(FirstId(gSelect->records[0]));
            }
        } else {
            carrier = first;
            edgeId = double(FirstId(gSelect->records[0]));
        }
        if (NewOption || !carrier) break;
        // Pass links the parents in this order: the carrier comes first, and the curve, when there
        // is one, second.
        std::vector<std::pair<EntData*, short>> links = {{carrier, LINK_TANGENT_SURF}};
        if (curve) links.push_back({curve, LINK_TANGENT_SURF});
        // A draft that does not regenerate is not kept: nothing shows and no command is left.
        ASurfClass* made = Pass(
            27,
            [&](ASurfClass* s) {
                // Slot 0 is the length and slot 2 the angle, the reverse of the order in the bar.
                // QBDraftSurface writes the same two slots, so they must stay in step.
                s->m_constructDoubles[0] = surfaceOptions.gDraftMag;
                s->m_constructDoubles[1] = 0.005;
                s->m_constructDoubles[2] = surfaceOptions.gDraftAngle;
                s->m_constructDoubles[3] = surfaceOptions.gDraftSurfaceDerivatives;
                s->m_constructDoubles[4] = edgeId;
                s->m_constructDoubles[5] = secondId;
            },
            links, 1456);
        DeselectAll();
        gLastMade = made;
        if (made) QBAR_Hilite(made);
        if (DryAfter(made)) break;
    }
    SetOptionHook(nullptr);
    DeselectAll();
    QBAR_Activate(nullptr, 1);
}

// Both values are stored before EditMade looks at the flag or the shown surface, so they also set
// up the next draft when there is nothing to edit.
void QBDraftSurface(char fields[][255], unsigned char const*, unsigned char, short flag) {
    surfaceOptions.gDraftAngle = Field(fields, 0);
    surfaceOptions.gDraftMag = Field(fields, 1);
    EditMade(1455, flag, [](ASurfClass* s) {
        s->m_constructDoubles[0] = surfaceOptions.gDraftMag;
        s->m_constructDoubles[2] = surfaceOptions.gDraftAngle;
    });
}

// ---- Fillet

short AutoBlendTrimOptions(short key) {
    OptionSwitch(key, &surfaceOptions.gBlendTrim, &surfaceOptions.lastBlendTrimID, 1461);
    return 0;
}

// The two routes share the settings lambda, so the holder is set up like a plain fillet and
// differs in gBlendTrim, which goes into m_s1. Both picks must be nonnull. The caller gets a
// surface that is already in the drawing and recorded for undo.
ASurfClass* SURF_FilletPass(EntData* first, EntData* second, Pt3D const pts[2], long firstId,
                            long secondId) {
    if (!first || !second) return nullptr;
    auto settings = [&](ASurfClass* f) {
        f->AssignPts(pts, 2);
        f->m_constructDoubles[0] = surfaceOptions.gFilletRadius;
        f->m_constructDoubles[2] = double(firstId);
        f->m_constructDoubles[3] = double(secondId);
        f->m_s1 = surfaceOptions.gBlendTrim;
    };
    if (!surfaceOptions.gBlendTrim)
        return Pass(30, settings, {{first, LINK_FILLET_SURF}, {second, LINK_FILLET_SURF}}, 1439);
    // Blend and trim: the holder carries both parents and the blend as one body; its faces
    // become surfaces of their own and the parents are hidden. The holder itself goes.
    auto* holder = new ASurfClass();
    holder->m_flags.SetSubType(30);
    settings(holder);
    LINK_AddPCLink(first, holder, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(second, holder, LINK_FILLET_SURF, 0, LINK_CLASS_NORMAL);
    ASurfClass* piece = nullptr;
    kvoList bodies, pieces;
    // The steps run in order and stop at the first failure: build the holder, take its faces, turn
    // them into surfaces. A step may fail with some pieces already made, which is why the else
    // branch walks the list too.
    if (holder->Regen() && GEI_GetFacesFromSurf(holder, &bodies) &&
        SURFU_MakeSurfaces(holder, &bodies, &pieces) && pieces.Qty() > 0) {
        if (undo) undo->InitList(Text(kStr1439_FilletSurface).c_str(), 1);
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            e->DrawAllWindows(kDrawNormal);
            e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
        // Hiding the parents belongs to the same command as adding the pieces, so one undo removes
        // the pieces and brings the parents back. Split in two, one undo could leave the parents
        // showing under the pieces.
        for (EntData* parent : {first, second}) {
            parent->DrawAllWindows(kDrawErase);
            parent->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
        }
        if (undo) undo->CloseList();
        // Picks a single piece to stand for the result, since the callers and the quick bar deal
        // with one surface.
        piece = ASURF_Cast(static_cast<EntData*>(pieces.Data(pieces.Qty() - 1)));
    } else {
        // These pieces have no undo record yet, so they are taken out of the drawing, unlinked and
        // deleted by hand, leaving the undo history untouched.
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            thelist->Remove(e);
            LINK_RemoveLinks(e, 0, 0);
            delete e;
        }
    }
    // Reached on success and failure alike. It has to come after the pieces are made, as they are
    // built from the holder's faces, and the holder itself is not inserted in the drawing here.
    Discard(holder);
    return piece;
}

void SURF_FilletUIO() {
    LoadOne(67, QB_LENGTH, surfaceOptions.gFilletRadius, &surfFillet_QBCreate);
    SelectStruct request = ENTSEL_Filter();
    request.allowExtend = 0;
    request.countWanted = 2;
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 3);
    ENTSEL_SetMask(request.typeMask, ENT_SOLID, 1);
    request.pickFlags = 4;
    SetOptionHook(&AutoBlendTrimOptions);
    // The tool starts with trimming off, so a mode left on by an earlier run does not hide the
    // parents unexpectedly.
    surfaceOptions.gBlendTrim = 0;
    ASurfClass* made = nullptr;
    while (!NewOption) {
        Say(4008);
        // now is the result of this pass and made the last success. After a failed pass the
        // earlier fillet stays in the bar and in gLastMade, while DryAfter looks at now to tell
        // whether this pass made something.
        ASurfClass* now = nullptr;
        if (Select(request) && gSelect->count > 1) {
            SelectInfoStruct const& a = gSelect->records[0];
            SelectInfoStruct const& b = gSelect->records[1];
            // The points are copied and the pass is run while the records are still valid;
            // DeselectAll follows.
            const Pt3D pts[2] = {a.pickPoints[0], b.pickPoints[0]};
            now = SURF_FilletPass(a.entity, b.entity, pts, FirstId(a), FirstId(b));
            if (now) made = now;
        }
        DeselectAll();
        gLastMade = made;
        if (NewOption || DryAfter(now)) break;
        if (made) QBAR_Hilite(made);
    }
    QBAR_Activate(nullptr, 1);
    SetOptionHook(nullptr);
}

void surfFillet_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    surfaceOptions.gFilletRadius = Field(fields, 0);
    EditMade(1431, flag, [](ASurfClass* s) {
        s->m_constructDoubles[0] = s->m_constructDoubles[1] = surfaceOptions.gFilletRadius;
    });
}

// ---- The family

void SURF_FeatureUIO() {
    // The tools start from an empty selection. The case numbers are positions in the feature
    // palette, so reordering its items means reordering these cases.
    DeselectAll();
    switch (SURF_CurrentOption(surfFeature_popup)) {
    case 0:
        surf_offsetuio();
        break;
    case 1:
        SURF_BlendUIO();
        break;
    case 2:
        DraftSurfUIO();
        break;
    case 3:
        SURF_FilletUIO();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
