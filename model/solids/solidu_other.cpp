// The last dispatcher of the solid regeneration and the helpers the dispatchers share: plain
// solids, splits with their piece matching, pipes, lofts and skins, the single-source face
// operations and deformations, cores, and the registration of the chain.

#include "model/solids/solidu_other.h"

#include "model/solids/assembly.h"

#include "foundation/base/kvolist.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/dcmregen.h"
#include "model/curves/curveutil.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_imprint.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_move_faces.h"
#include "model/modeler/gei_pipe_loft.h"
#include "model/modeler/gei_plane_split.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shell.h"
#include "model/modeler/gei_skin_solid.h"
#include "model/modeler/gei_split.h"
#include "model/modeler/gei_stitch.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidu_feature.h"
#include "model/solids/solidu_local.h"
#include "model/solids/solidu_primitive.h"
#include "model/solids/solidu_profile.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"

#include <cmath>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace solidu_regen {

// Numbers parents from 1; a null solid, a missing link and a link without a target all give null.
EntData* Parent(SolidClass* s, short kind, long n) {
    EntData* e = nullptr;
    return s && LINK_GetPLink(s->m_links, kind, n, &e) ? e : nullptr;
}

} // namespace solidu_regen

namespace {

using solidu_regen::Parent;

constexpr unsigned char kSubSplitPiece = 204;
constexpr unsigned char kSubSplit = 205;

// Walks a group depth first and returns how many solids and surfaces it added. The start number
// applies to the outer group alone, nested groups are read from their first member: with first =
// 2, a group of solid A and a group of B and C adds B and C and returns 2. Members of other types
// are dropped.
long AddMembers(kvoList* out, EntData* group, long first,
                std::unordered_set<const EntData*>& seen) {
    // The group is marked before its members are read, so a group that contains itself ends the
    // recursion. Only groups are marked: a solid that sits in two nested groups is added and
    // counted twice.
    if (!group || !seen.insert(group).second) return 0;
    long added = 0;
    EntData* member = nullptr;
    for (long m = first; LINK_GetPLink(group->m_links, LINK_GROUP, m, &member); ++m) {
        if (!member) continue;
        const auto type = member->m_flags.type;
        if (type == ENT_GROUP) {
            added += AddMembers(out, member, 1, seen);
        } else if (type == ENT_SOLID || type == ENT_ASURF) {
            out->Add(member);
            ++added;
        }
    }
    return added;
}

// A row of the local-feature dispatcher; 0 for a subtype it does not know.
short ThroughLocal(SolidClass* s) {
    // The callers have already chosen the subtype and expect success or failure, so the "not
    // handled" answer -1 becomes 0, as does a null solid.
    const short r = s ? SOLIDU_RegenLocalFeature(s) : 0;
    return r < 0 ? 0 : r;
}

// The piece's signature for matching it with an earlier piece: the first face's type and the
// body's face count, the first edge's two end points.
struct Signature {
    long faceType = 0;
    long faceCount = 0;
    Pt3D a, b;
};

Signature SignatureOf(BODY* body) {
    Signature sig;
    // The queries take a solid, so a temporary one borrows the body. It does not own it, so the
    // body must be detached before the temporary goes out of scope.
    SolidClass holder;
    GEI_SetEntity(&holder, body);
    sig.faceType = GEI_GetFaceType(&holder, -1, nullptr, nullptr, nullptr, nullptr, &sig.faceCount);
    long type = 0, edges = 0;
    double length = 0;
    Pt3D d0, d1;
    GEI_EdgeProperties(&holder, -1, &type, &sig.a, &sig.b, &d0, &d1, &length, &edges);
    // The body goes back to its owner unchanged.
    GEI_SetEntity(&holder, nullptr);
    return sig;
}

// End points are compared in order and by coordinate: a shift of 0.001 in x already makes two
// pieces differ, and so do the same two points swapped.
bool Same(Signature const& x, Signature const& y) {
    auto near = [](Pt3D const& p, Pt3D const& q) {
        return std::fabs(p.x - q.x) < 1e-6 && std::fabs(p.y - q.y) < 1e-6 &&
               std::fabs(p.z - q.z) < 1e-6;
    };
    return x.faceType == y.faceType && x.faceCount == y.faceCount && near(x.a, y.a) &&
           near(x.b, y.b);
}

// The piece takes the new body (carrying the ids of its old one) and comes back into view.
void GivePiece(SolidClass* piece, BODY* body) {
    // The body goes in first, because RegenSplitResult then drops what was cached for the old one.
    // Link count 1 marks the piece as taken for the rest of this split, and membership 3, set when
    // a piece was hidden, is undone.
    GEI_AssignBody(piece, body, 0);
    if (piece->m_flags.membership == 3) piece->m_flags.membership = 0;
    piece->m_flags.linkCount = 1;
    RegenSplitResult(piece);
}

// The bodies go to the child solids linked under this one, not to the split itself. A cut that
// fails returns before any earlier piece is touched, so those keep their bodies and stay visible.
short RegenSplit(SolidClass* s) {
    auto* solid = dynamic_cast<SolidClass*>(Parent(s, LINK_SOLID_SPLIT, 1));
    EntData* by = Parent(s, LINK_SOLID_SPLIT, 2);
    if (!solid || !by) return 0;
    kvoList pieces;
    // A plane cuts along the normal it keeps, through its first point.
    if (auto* plane = dynamic_cast<SurfClass*>(by); plane && plane->IsPlane()) {
        if (!plane->AllocatedPts() || plane->NumDefPts < 1) return 0;
        if (!GEI_SolidSplit(solid, plane->GetPts(0), plane->normal, &pieces, 0, 0)) return 0;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(by)) {
        if (!GEI_SolidSplitSurface(solid, surface, &pieces)) return 0;
    } else if (auto* tool = dynamic_cast<SolidClass*>(by)) {
        if (!GEI_SolidSplitSolid(solid, tool, s->data.S1, &pieces)) return 0;
    }
    std::vector<SolidClass*> existing;
    EntData* c = nullptr;
    for (long n = 1; LINK_GetCLink(s->m_links, LINK_SOLID_SPLIT, n, &c); ++n)
        if (auto* piece = dynamic_cast<SolidClass*>(c)) {
            // The link count serves as a mark during the split: 0 for a piece still free, 1 once
            // GivePiece has filled it. All pieces must be reset before matching begins.
            piece->m_flags.linkCount = 0;
            existing.push_back(piece);
        }
    std::vector<BODY*> bodies;
    for (long i = 0; i < pieces.Qty(); ++i)
        bodies.push_back(static_cast<BODY*>(pieces.Data(i)));
    std::vector<bool> used(bodies.size(), false);
    // Matching: a new piece goes back to the earlier piece it looks like.
    for (size_t i = 0; i < bodies.size() && i <= existing.size(); ++i) {
        const Signature sig = SignatureOf(bodies[i]);
        for (SolidClass* piece : existing) {
            // A taken piece already holds a new body and must not be compared again. One without a
            // body has nothing to compare and waits for the second pass.
            if (piece->m_flags.linkCount != 0 || !piece->data.Body) continue;
            if (!Same(sig, SignatureOf(static_cast<BODY*>(piece->data.Body)))) continue;
            GivePiece(piece, bodies[i]);
            used[i] = true;
            break;
        }
    }
    // Bodies without a match take the free earlier pieces in link order, then new solids. With two
    // earlier pieces and three bodies of which the first matches piece 2, the second body goes to
    // piece 1 and the third gets a new solid. This runs after all matching, so that a changed body
    // does not take a piece that another body still fits.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (used[i]) continue;
        SolidClass* to = nullptr;
        for (SolidClass* piece : existing)
            if (piece->m_flags.linkCount == 0) {
                to = piece;
                break;
            }
        if (!to) {
            to = new (std::nothrow) SolidClass;
            if (!to) {
                // Without a solid to hold it the body would have no owner, so it is deleted; the
                // remaining bodies are still handed out.
                GEI_DeleteObject(bodies[i]);
                continue;
            }
            to->m_flags.SetSubType(kSubSplitPiece);
            ENTU_CopyLayerFonts(solid, to);
            if (globals) to->Color(globals->m_linePen.GetRGB());
            if (thelist) thelist->Insert(to);
            // The link makes the new piece a child of the split, which is how the next
            // regeneration finds it among the earlier pieces.
            LINK_AddPCLink(s, to, LINK_SOLID_SPLIT, 0, LINK_CLASS_NORMAL);
        }
        GivePiece(to, bodies[i]);
    }
    // Earlier pieces the split no longer makes wait, hidden, for a split that makes them again.
    for (SolidClass* piece : existing) {
        if (piece->m_flags.linkCount != 0) continue;
        // GivePiece turns this value back to 0. The old body stays in the piece, since a later
        // split needs it for the comparison.
        piece->m_flags.membership = 3;
        LINK_SetChildDeletePending(piece, 0, 0);
    }
    return 1;
}

// Gathers path curves from three kinds of parent: a group gives its direct curve members, without
// entering nested groups, a line light gives its path curve, and a curve gives itself. Other
// parents are ignored; with no curve at all the result is 0.
short RegenPipe(SolidClass* s) {
    kvoList path;
    for (long n = 1;; ++n) {
        EntData* e = nullptr;
        if (!LINK_GetPLink(s->m_links, LINK_SOLID_PIPE, n, &e)) break;
        if (!e) continue;
        if (e->m_flags.type == ENT_GROUP) {
            EntData* member = nullptr;
            for (long m = 1; LINK_GetPLink(e->m_links, LINK_GROUP, m, &member); ++m)
                if (member && SOLIDU_IsCurve(member)) path.Add(member);
        } else if (e->m_flags.type == ENT_LIGHT && e->m_flags.subtype == 5) {
            EntData* curve = nullptr;
            // A line light without its path curve leaves the pipe as it is.
            if (!LINK_GetPLink(e->m_links, LINK_LINE_LIGHT, 1, &curve) || !curve) return 1;
            path.Add(curve);
            LINK_SetDueMark(e, 1);
        } else if (SOLIDU_IsCurve(e)) {
            path.Add(e);
        }
    }
    if (path.Qty() == 0) return 0;
    kvoList chained;
    // The curves arrive in link order, so they are sorted first and their directions set on the
    // sorted list, both with the same tolerance. The pipe is built from that list, not from the
    // parents as linked.
    CURVE_SortList(&path, &chained, 1e-4, 0);
    CURVE_SortDirections(&chained, 1e-4);
    return GEI_PipeSolid(&chained, s);
}

short RegenSkin(SolidClass* s) {
    kvoList sections;
    LINK_GetLinks(sections, s, LINK_DIR_PARENT, LINK_SOLID_SECTION);
    // The first section decides the method: a solid other than a sketch is lofted by faces to the
    // second section, and further sections and guide curves are not used. Everything else goes to
    // the skin operation.
    if (sections.Qty() < 2) return 0;
    auto* first = static_cast<EntData*>(sections.Data(0));
    if (first->m_flags.type == ENT_SOLID && first->m_flags.subtype != kSolidSketch)
        return GEI_LoftFaces(first, static_cast<EntData*>(sections.Data(1)), s);
    kvoList guides;
    LINK_GetLinks(guides, s, LINK_DIR_PARENT, LINK_SOLID_GUIDECURVE);
    SOLIDU_SkinCall& skin = SOLIDU_SkinOperation();
    short r = skin(&sections, &guides, s);
    // Only a factor of exactly 0 is retried, so a value set earlier is never replaced. When the
    // retry succeeds, 1.0 stays in D2 and the next regeneration starts with it.
    if (r <= 0 && s->data.D2 == 0.0) {
        // One retry with a tangent factor; a retry that fails too leaves the value as it was.
        s->data.D2 = 1.0;
        r = skin(&sections, &guides, s);
        if (r <= 0) s->data.D2 = 0.0;
    }
    return r > 0 ? 1 : 0;
}

} // namespace

// Appends to the list without clearing it; a null list or group leaves everything as it is.
void GetGroupList(EntData* group, kvoList* out) {
    std::unordered_set<const EntData*> seen;
    if (out) AddMembers(out, group, 1, seen);
}

// Returns the number of entries added. The record of visited groups lasts for one call, so adding
// the same group twice lists its members twice.
long AddGroupToList(kvoList* out, EntData* group, long first) {
    std::unordered_set<const EntData*> seen;
    return out ? AddMembers(out, group, first, seen) : 0;
}

// Returns a new solid that the caller must take over, or null when memory runs out. Only D1 is
// copied and no input is linked here; SOLIDU_RegenThicken returns 0 for it until there is a
// thicken parent.
SolidClass* GetThickSolid(SolidClass* solid) {
    auto* thick = new (std::nothrow) SolidClass;
    if (!thick) return nullptr;
    thick->m_flags.SetSubType(242);
    if (solid) thick->data.D1 = solid->data.D1;
    return thick;
}

// Call it after the piece has its new body: it clears the due marks and throws away display lists
// and extents that belonged to the old shape.
void RegenSplitResult(SolidClass* piece) {
    if (!piece) return;
    LINK_SetDueMark(piece, 0);
    LINK_SetRegenDue(0, piece);
    piece->FreeDisplayLists();
    piece->SetEdgeFaceIds(1);
    // The pointer is cleared once the block is given back, so nothing reads extents through it
    // afterwards.
    if (piece->m_extents) {
        ENTU_GiveExtentsBlock(piece->m_extents);
        piece->m_extents = nullptr;
    }
    piece->data.DispState = 0;
    if (piece->data.Status == 3) piece->data.Status = 0;
    piece->AttachFeatureClues();
}

// Reports the text and always returns 0, so a caller can return its result directly as a failure.
// "instances" becomes "instances cannot be built yet"; a null name becomes "this operation cannot
// be built yet".
short SOLIDU_MissingOperation(SolidClass* solid, const char* what) {
    const std::string text = std::string(what ? what : "this operation") + " cannot be built yet";
    ReportError(outcome(NOT_SUPPORTED, text), solid, text.c_str());
    return 0;
}

// Returns a reference to the stored function, not a copy, so assigning to it changes the operation
// for every later skin. It starts as GEI_SkinSolid on the first call.
SOLIDU_SkinCall& SOLIDU_SkinOperation() {
    static SOLIDU_SkinCall call = &GEI_SkinSolid;
    return call;
}

short SOLIDU_RegenLoft(SolidClass* s) {
    kvoList inputs;
    LINK_GetLinks(inputs, s, LINK_DIR_PARENT, LINK_SOLID_LOFT);
    // At least two inputs are needed; any beyond the second are ignored.
    if (inputs.Qty() < 2) return 0;
    return GEI_LoftFaces(static_cast<EntData*>(inputs.Data(0)),
                         static_cast<EntData*>(inputs.Data(1)), s);
}

short SOLIDU_RegenShave(SolidClass* s) {
    EntData* a = Parent(s, LINK_SOLID_SHAVE, 1);
    EntData* b = Parent(s, LINK_SOLID_SHAVE, 2);
    return a && b ? GEI_SolidShave(a, b, s) : 0;
}

// Splits the outer solid by the shell and keeps the piece that fills the space left inside,
// recognised by its volume: the outer volume less the shell's.
short SOLIDU_RegenCore(SolidClass* s) {
    auto* outer = dynamic_cast<SolidClass*>(Parent(s, LINK_SOLID_SHELL_CORE, 1));
    auto* shell = dynamic_cast<SolidClass*>(Parent(s, LINK_SOLID_SHELL_CORE, 2));
    if (!outer || !shell) return 0;
    kvoList pieces;
    if (!GEI_SolidSplitSolid(outer, shell, 1, &pieces) || pieces.Qty() == 0) return 0;
    double vo = 0, vs = 0;
    GEI_ClosedVolume(outer, &vo);
    GEI_ClosedVolume(shell, &vs);
    // The last piece is the fallback when no volume fits, which relies on the check above that
    // there is at least one piece.
    long chosen = pieces.Qty() - 1;
    for (long i = 0; i < pieces.Qty(); ++i) {
        SolidClass probe;
        GEI_SetEntity(&probe, static_cast<BODY*>(pieces.Data(i)));
        double v = 0;
        GEI_ClosedVolume(&probe, &v);
        GEI_SetEntity(&probe, nullptr);
        // The tolerance is one percent of the outer volume: with 1000 outside and 400 in the
        // shell, a piece of 595 misses 600 by 5, under the limit of 10, and is chosen.
        if (std::fabs(vo - vs - v) < 0.01 * vo) {
            chosen = i;
            break;
        }
    }
    // Each piece has to be either assigned or deleted here, as the list holds plain pointers and
    // would leave the others without an owner.
    for (long i = 0; i < pieces.Qty(); ++i) {
        auto* body = static_cast<BODY*>(pieces.Data(i));
        if (i == chosen)
            GEI_AssignBody(s, body, 0);
        else
            GEI_DeleteObject(body);
    }
    return 1;
}

// The face operations, deformations and walls are rebuilt by the local-feature dispatcher;
// these routines answer for their subtypes through it.
short SOLIDU_RegenTaper(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenOffsetFace(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenMoveFace(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenWarp(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenRemoveFace(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenTwist(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenStretch(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenReplaceFace(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenMatchFace(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenBend(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenBendCurve(SolidClass* s) {
    return ThroughLocal(s);
}
short SOLIDU_RegenPartingLine(SolidClass* s) {
    return ThroughLocal(s);
}

short SOLIDU_RegenImprint(SolidClass* s) {
    EntData* target = Parent(s, LINK_BODY_IMPRINT, 1);
    if (!target) return 0;
    kvoList curves;
    EntData* c = nullptr;
    for (long n = 2; LINK_GetPLink(s->m_links, LINK_BODY_IMPRINT, n, &c); ++n)
        if (c) curves.Add(c);
    // The direction runs from the first defining point to the second.
    Pt3D direction;
    // With fewer than two points the direction stays the default Pt3D() and is passed on like
    // that.
    if (s->AllocatedPts() && s->NumDefPts >= 2) direction = s->AccessPts(0)[1] - s->AccessPts(0)[0];
    return GEI_ImprintCurves(target, s, direction, 0, &curves);
}

// Both the local-feature dispatcher and SOLIDU_RegenOther come here for subtype 242, so the two
// routes give the same result.
short SOLIDU_RegenThicken(SolidClass* s) {
    EntData* input = Parent(s, LINK_SOLID_THICKEN, 1);
    if (!input) return 0;
    if (input->m_flags.type != ENT_TEXT) return GEI_SheetThicken(input, s);
    // Each letter's planar face is thickened apart and the slabs are united; a text that gives no
    // outline fails (its old body stays).
    return SOLIDU_WithTextProfile(input, s, true, [](EntData* face, SolidClass* into) {
        // The slab must be built in the solid handed to the callback, since that need not be the
        // text's own solid.
        return GEI_SheetThicken(face, into);
    });
}

short SOLIDU_RegenOther(SolidClass* s) {
    if (!s) return 0;
    switch (s->m_flags.subtype) {
    case 16:
        // A plain solid has no operation to repeat, so it succeeds exactly when it still has its
        // body.
        return s->data.Body ? 1 : 0;
    case 45:
        return ASSEMBLY_Regen(s);
    case 46:
        return SOLIDU_RegenImprint(s);
    case 50:
        return SOLIDU_RegenBend(s);
    case 51:
        return SOLIDU_RegenTwist(s);
    case 52:
        return SOLIDU_RegenStretch(s);
    case 54:
        return SOLIDU_RegenBendCurve(s);
    case kSubSplit:
        return RegenSplit(s);
    case 217:
        return RegenPipe(s);
    case 220:
    case 248:
        // The instance routine is looked up at each call; while none is set, both subtypes report
        // an error and fail.
        if (SolidRegenFn fn = SOLIDU_InstanceRegen()) return fn(s);
        return SOLIDU_MissingOperation(s, "instances");
    case 223:
        return GEI_SolidFromFaces(s);
    case 224:
        return RegenSkin(s);
    case 225:
        return SOLIDU_RegenMatchFace(s);
    case 226:
        return SOLIDU_RegenLoft(s);
    case 228:
        return SOLIDU_RegenShave(s);
    case 230:
        return ThroughLocal(s);
    case 231:
        return SOLIDU_RegenTaper(s);
    case 232:
        return SOLIDU_RegenPartingLine(s);
    case 233:
        return SOLIDU_RegenRemoveFace(s);
    case 234:
        return SOLIDU_RegenMoveFace(s);
    case 237:
        return DCM_SketchRegen(s, 1);
    case 238:
        return SOLIDU_RegenWarp(s);
    case 239:
        return SOLIDU_RegenOffsetFace(s);
    case 242:
        return SOLIDU_RegenThicken(s);
    case 243:
        return SOLIDU_RegenReplaceFace(s);
    case 246:
        return SOLIDU_RegenCore(s);
    default:
        // An unknown subtype counts as done, where the feature and local dispatchers answer -1.
        // Split pieces (204) end here too: their bodies come from the split they belong to, so
        // they have nothing to rebuild.
        return 1;
    }
}

// Has to run before the chain is used. Repeating it stores the same four functions again and
// changes nothing.
void SOLIDU_RegisterRegeneration() {
    SolidRegenChain& chain = SOLIDU_RegenChain();
    chain.primitive = &SOLIDU_RegenPrimitive;
    chain.profile = &SOLIDU_RegenProfile;
    chain.feature = &SOLIDU_RegenFeature;
    chain.other = &SOLIDU_RegenOther;
}
