// Hidden lines through the modeler layer's interactive hidden-line call: bodies coloured and
// refined for the pass, segments drawn in their edge's colour (faded when hidden) with the pen
// of the entity that owns the body, or joined per edge into segment-pairs lines.

#include "model/modeler/gei_hidden.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/base/keptlist.h"
#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_facet.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_rgb.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/pen.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_solid_values.h"
#include "model/modeler/gei_values.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/views/dsp.h"
#include "model/views/view.h"

namespace {

constexpr double kFade = 0.2; // share of the edge colour left in a hidden segment

short initIHL = 0;
// The ids of the edges highlighted in the pass in progress.
std::vector<long> SelHLList;
// The last body matched to its drawing entity in this pass.
BODY* lastACISEnt = nullptr;
EntData* lastKVOEnt = nullptr;
// The colour, body and id each edge was given in the pass in progress, so that the segments
// need not ask the modeler again once the computation has pushed the edges out of the cache.
struct PassEdge {
    rgb_color colour;
    BODY* owner = nullptr;
    long id = -1;
};
// Kept in one block that outlives the pass (no node per edge); the last paint of an edge holds.
class PassEdgeList {
public:
    void Paint(ENTITY* edge, const PassEdge& e) {
        painted_.push_back({edge, painted_.size(), e});
        sorted_ = false;
    }
    const PassEdge* Find(ENTITY* edge) {
        if (!sorted_) {
            // By edge, then in the order painted (a sort that needs no buffer).
            std::sort(painted_.begin(), painted_.end(), [](const Entry& a, const Entry& b) {
                return a.edge != b.edge ? a.edge < b.edge : a.order < b.order;
            });
            sorted_ = true;
        }
        const auto after =
            std::upper_bound(painted_.begin(), painted_.end(), edge,
                             [](ENTITY* e, const Entry& entry) { return e < entry.edge; });
        if (after == painted_.begin() || std::prev(after)->edge != edge) return nullptr;
        return &std::prev(after)->colour;
    }
    void clear() {
        painted_.clear();
        sorted_ = true;
    }

private:
    struct Entry {
        ENTITY* edge;
        size_t order;
        PassEdge colour;
    };
    std::vector<Entry> painted_;
    bool sorted_ = true;
};
PassEdgeList PassEdges;
// The edges of the body being coloured, kept between passes.
std::vector<ENTITY*> EdgeScratch;

void HiddenInitValues() {
    if (initIHL) return;
    api_initialize_interactive_hidden_line();
    initIHL = 1;
}

rgb_color ToModeler(const RGB8& c) {
    return rgb_color{c.red / 255.0, c.green / 255.0, c.blue / 255.0};
}

// Gives the entity the colour unless it has it already: a change is journaled with its body,
// and a body is coloured on every pass.
void Colour(ENTITY* e, const rgb_color& c) {
    rgb_color now;
    bool found = false;
    if (api_rh_get_entity_rgb(e, now, false, found).ok() && found && now.red == c.red &&
        now.green == c.green && now.blue == c.blue)
        return;
    api_rh_set_entity_rgb(e, c);
}

RGB8 HighlightColour() {
    return PREFS_SelectColor();
}

bool SelectedWhole(const EntData* e) {
    return e->m_flags.selected && e->m_numSelectPIds <= 0;
}

void GetValues(EntData* e, double values[5], short* precise) {
    if (!e) {
        const double defaults[5] = {3.0, 0, 20.0, 0, 0};
        for (int i = 0; i < 5; ++i)
            values[i] = defaults[i];
        *precise = 0;
        return;
    }
    EntData* history = e;
    if (auto* s = dynamic_cast<SolidClass*>(e))
        if (SolidClass* last = SOLIDU_GetLastHistory(s, 0, 0, 0)) history = last;
    const unsigned char resolution = history->m_flags.resolution;
    SOLIDU_GetValues(history, values, precise);
    history->m_flags.resolution = resolution;
}

// The body and its edges in the entity's colour; the selected parts, or all of a wholly
// selected entity, in the highlight colour, their edge ids noted.
void SetEntColor(EntData* e, BODY* body) {
    const bool whole = SelectedWhole(e);
    const rgb_color lit = ToModeler(HighlightColour());
    const rgb_color own = whole ? lit : ToModeler(e->m_flags.pen.GetRGB());
    auto paint = [&](ENTITY* edge, const rgb_color& c, long id) {
        Colour(edge, c);
        PassEdges.Paint(edge, PassEdge{c, body, id});
    };
    // The body and its edges are coloured in one call; one by one only if that is refused (the
    // call leaves the list empty then).
    std::vector<ENTITY*>& edges = EdgeScratch;
    const bool inOne = api_rh_set_body_edges_rgb(body, own, edges).ok();
    if (!inOne) {
        ENTITY_LIST listed;
        api_get_edges(body, listed);
        for (int i = 0; i < listed.count(); ++i)
            edges.push_back(listed[i]);
        Colour(body, own);
    }
    for (ENTITY* edge : edges) {
        const long id = GEI_GetListedId(edge);
        if (!inOne) Colour(edge, own);
        PassEdges.Paint(edge, PassEdge{own, body, id});
        if (whole) SelHLList.push_back(id);
    }
    if (whole || e->m_numSelectPIds <= 0 || !e->SelectPIds()) return;
    const short kind = e->SelectPIds()[0].kind;
    if (kind != ENT_PID_EDGE && kind != ENT_PID_FACE) return;
    for (int32_t i = 0; i < e->m_numSelectPIds; ++i) {
        const SelectPId& part = e->SelectPIds()[i];
        if (part.kind == ENT_PID_EDGE) {
            if (EDGE* edge = ACISIdToEdge(body, part.id, 0)) {
                paint(edge, lit, part.id);
                SelHLList.push_back(part.id);
            }
        } else if (part.kind == ENT_PID_FACE) {
            // The edges around the face.
            FACE* face = ACISIdToFace(body, part.id, 0);
            ENTITY_LIST around;
            if (face) api_get_edges(face, around);
            for (int k = 0; k < around.count(); ++k) {
                const long id = GEI_GetListedId(around[k]);
                paint(around[k], lit, id);
                SelHLList.push_back(id);
            }
        }
    }
}

void AddEntity(EntData* e, ENTITY_LIST& bodies, bool drawn) {
    if (!e) return;
    const int type = e->m_flags.type;
    if (type != ENT_SOLID && type != ENT_ASURF) return;
    ENTITY* object = GEI_GetEntity(e);
    if (!is_BODY(object)) return;
    auto* body = static_cast<BODY*>(object);
    if (bodies.lookup(body) >= 0) return;
    bodies.add(body);
    // Segments that are collected are not drawn: their colours and pens are never read.
    if (drawn) SetEntColor(e, body);
    double values[5];
    short precise = 0;
    GetValues(e, values, &precise);
    SetAutoRefinement(body, values, precise);
}

long AddEntities(const std::vector<EntData*>& entities, ENTITY_LIST& bodies, bool drawn) {
    for (EntData* e : entities)
        AddEntity(e, bodies, drawn);
    return bodies.count();
}

bool HasBody(const EntData* e) {
    return e && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF);
}

// The entity, or for a group the solids and modeler surfaces among its members, nested groups
// expanded.
void Gather(EntData* e, std::vector<EntData*>& out) {
    if (!e) return;
    if (e->m_flags.type != ENT_GROUP) {
        out.push_back(e);
        return;
    }
    kvoList members;
    GROUP_Expand(e, &members, 1, nullptr);
    for (long i = 0; i < members.Qty(); ++i)
        if (auto* m = static_cast<EntData*>(members.Data(i)); HasBody(m)) out.push_back(m);
}

void DrawableEntities(std::vector<EntData*>& out) {
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags()) continue;
        if (layerlist && !layerlist->IsVisible(e->m_flags.layerId)) continue;
        if (HasBody(e) || e->m_flags.type == ENT_GROUP) Gather(e, out);
    }
}

void Listed(kvoList* entities, std::vector<EntData*>& out) {
    for (long i = 0; entities && i < entities->Qty(); ++i)
        Gather(static_cast<EntData*>(entities->Data(i)), out);
}

// What the segments of one model entity share, found once per entity and pass.
struct ModelInfo {
    long id = -1;
    RGB8 colour;
    BODY* owner = nullptr;
    int circular = -1; // an edge on a circle or an ellipse (1), found when first needed
};

// Whether the model entity is an edge on a circle or an ellipse.
bool Circular(ENTITY* model) {
    if (!is_EDGE(model)) return false;
    const curve* c = static_cast<EDGE*>(model)->geometry();
    return c && c->type() == ellipse_type;
}

// The pen of the drawing entity whose body owns the segment, after setting its colour.
pwLineFont* GetLineFont(const ModelInfo& model, kvoList* entities, bool visible,
                        const RGB8& faded) {
    if (!entities || entities->Qty() == 0 || !model.owner) return nullptr;
    BODY* body = model.owner;
    if (body != lastACISEnt) {
        lastACISEnt = body;
        lastKVOEnt = nullptr;
        for (long i = 0; i < entities->Qty() && !lastKVOEnt; ++i) {
            auto* e = static_cast<EntData*>(entities->Data(i));
            if (e && GEI_GetEntity(e) == body) lastKVOEnt = e;
        }
    }
    EntData* e = lastKVOEnt;
    if (!e) return nullptr;
    const long id = model.id;
    bool lit = SelectedWhole(e);
    for (size_t i = 0; !lit && i < SelHLList.size(); ++i)
        lit = SelHLList[i] == id;
    if (!visible)
        ENTU_SetColor(e, 1, &faded);
    else
        ENTU_SetColor(e, lit ? 10 : 1, nullptr);
    return &e->m_flags.pen;
}

// What DisplayIHL keeps per model entity of a pass.
struct PerModel {
    bool known = false;
    ModelInfo info;
    LineClass* line = nullptr;
    std::vector<Pt3D> pieces; // gathered, given to the line once all are known
};

struct ModelsTag {};
struct PerModelTag {};
struct SegmentsTag {};
struct ChosenTag {};

void DrawHiddenLines(short mode) {
    if (!curview) return;
    GEI_Hidden(curview, 0, mode, nullptr, 0);
}

} // namespace

void DisplayIHL(const std::vector<ihl_segment>& segments, short mode, kvoList* lines, ViewClass*,
                kvoList* entities, unsigned char*) {
    // A pass never trusts a body matched in an earlier one: it may have been freed since.
    lastACISEnt = nullptr;
    lastKVOEnt = nullptr;
    const bool keepHidden = mode == 8;
    const bool keepAny = mode == 7 || mode == 8 || mode == 20;
    RGB8 background(255, 255, 255);
    if (prefs && prefs->m_color) background = prefs->m_color->GetBackground();
    // Per model entity of this pass (the segments' edges, sorted, each once): what its segments
    // share and the line made for it. Bodies copied from one another share ids, so only the
    // same edge of the same body joins.
    KeptList<ENTITY*, ModelsTag> keptModels;
    std::vector<ENTITY*>& models = keptModels.get();
    models.reserve(segments.size());
    for (const ihl_segment& s : segments)
        if (s.visible || keepHidden) models.push_back(s.entity);
    std::sort(models.begin(), models.end());
    models.erase(std::unique(models.begin(), models.end()), models.end());
    KeptList<PerModel, PerModelTag> keptPerModel;
    std::vector<PerModel>& perModel = keptPerModel.get();
    perModel.resize(models.size());
    LineClass* previous = nullptr;
    ENTITY* previousEdge = nullptr;
    Pt3D pts[2];
    for (size_t k = segments.size(); keepAny && k-- > 0;) {
        const ihl_segment& s = segments[k];
        if (!s.visible && !keepHidden) continue;
        ENTITY* model = s.entity;
        PerModel& entry = perModel[static_cast<size_t>(
            std::lower_bound(models.begin(), models.end(), model) - models.begin())];
        if (!entry.known) {
            entry.known = true;
            ModelInfo info;
            if (model && lines) {
                // A collected segment needs only its edge's id; the edge was just listed from
                // its body.
                info.id = GEI_GetListedId(model);
            } else if (model) {
                rgb_color c;
                if (const PassEdge* painted = PassEdges.Find(model)) {
                    c = painted->colour;
                    info.owner = painted->owner;
                    info.id = painted->id;
                } else {
                    info.id = GEI_GetId(model);
                    bool found = false;
                    api_rh_get_entity_rgb(model, c, true, found);
                    ENTITY* owner = nullptr;
                    if (api_get_owner(model, owner).ok() && is_BODY(owner))
                        info.owner = static_cast<BODY*>(owner);
                }
                info.colour = RGB8(static_cast<unsigned char>(c.red * 255),
                                   static_cast<unsigned char>(c.green * 255),
                                   static_cast<unsigned char>(c.blue * 255));
            }
            entry.info = info;
        }
        ModelInfo& info = entry.info;
        const long id = info.id;
        pts[0] = PosPt(s.start);
        pts[1] = PosPt(s.end);
        if (!lines) {
            // Colour and pen matter only to a segment that is drawn.
            const RGB8 own = info.colour;
            auto fade = [&](unsigned char ch, unsigned char bg) {
                return static_cast<unsigned char>(bg + kFade * (static_cast<double>(ch) - bg));
            };
            const RGB8 faded(fade(own.red, background.red), fade(own.green, background.green),
                             fade(own.blue, background.blue));
            if (DspOutput* out = DSP_Output()) out->Colour(s.visible ? own : faded);
            pwLineFont* pen = GetLineFont(info, entities, s.visible, faded);
            Pt3D* buffer =
                globals && globals->m_ptBuf && globals->m_ptBufSize >= 2 ? globals->m_ptBuf : pts;
            buffer[0] = pts[0];
            buffer[1] = pts[1];
            DSP_DrawLine(2, buffer, pen, 2);
            continue;
        }
        LineClass* line = nullptr;
        if (model && id != -1) {
            if (entry.line)
                line = entry.line;
            else if (previous && previousEdge == model)
                line = previous;
        }
        if (line) {
            std::vector<Pt3D>& all = entry.pieces;
            if (all.empty()) all.assign(line->m_pts, line->m_pts + line->NumDefPts);
            all.push_back(pts[0]);
            all.push_back(pts[1]);
            // The work field tells the caller that the pieces follow a circle or an ellipse.
            if (info.circular < 0) info.circular = Circular(model) ? 1 : 0;
            if (info.circular) line->m_flags.linkCount = 1;
        } else {
            line = new LineClass(pts[0], pts[1]);
            lines->Add(line);
            if (model && id != -1) {
                line->EdgeId(static_cast<int32_t>(id));
                entry.line = line;
            }
        }
        previous = line;
        previousEdge = model;
    }
    for (PerModel& entry : perModel) {
        if (entry.pieces.empty()) continue;
        entry.line->AssignPts(entry.pieces.data(), static_cast<long>(entry.pieces.size()));
        entry.line->m_flags.SetSubType(2);
        // Its extents were those of its first piece.
        entry.line->Regen();
    }
    SelHLList.clear();
    PassEdges.clear();
}

short GEI_FHLHidden(ViewClass* view, short mode, double, short perspective, kvoList* entities,
                    kvoList* lines, unsigned char* unused) {
    if (!view) return 0;
    HiddenInitValues();
    // A parallel view needs only its direction: the eye the view's limits might move lies on
    // the same ray.
    Pt3D eye = view->eyePt, target = view->refPt;
    if (perspective) {
        double nearD = 0, farD = 0;
        VIEW_GetEyePtAndLimits(view, eye, target, nearD, farD, 0, perspective);
        // Both move by the offset of the window's centre from the target, at view depth 0.
        Pt3D centre, under, t = target;
        view->ViewToMod((view->viewMin.x + view->viewMax.x) / 2,
                        (view->viewMin.y + view->viewMax.y) / 2, 0, &centre.x, &centre.y,
                        &centre.z);
        view->ModToView(1, &t, 0);
        view->ViewToMod(t.x, t.y, 0, &under.x, &under.y, &under.z);
        const Pt3D shift = centre - under;
        eye = eye + shift;
        target = target + shift;
    }
    KeptList<EntData*, ChosenTag> keptChosen;
    std::vector<EntData*>& chosen = keptChosen.get();
    if (entities)
        Listed(entities, chosen);
    else
        DrawableEntities(chosen);
    SelHLList.clear();
    PassEdges.clear();
    ENTITY_LIST bodies;
    if (AddEntities(chosen, bodies, !lines) == 0) return 0;
    // The segments go into a list kept between passes: a block of a pass's size made afresh
    // costs as much as the rest of a pass on a small body.
    KeptList<ihl_segment, SegmentsTag> keptSegments;
    std::vector<ihl_segment>& segments = keptSegments.get();
    // Hidden segments are wanted by mode 8 alone.
    const outcome r =
        api_ihl_compute(bodies, PtPos(eye), PtPos(target), perspective != 0, segments, mode == 8);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        SelHLList.clear();
        PassEdges.clear();
        return 0;
    }
    // The entities whose pens draw the segments: none are needed when they are collected.
    kvoList searched;
    if (!lines)
        for (EntData* e : chosen)
            searched.Add(e);
    DisplayIHL(segments, mode, lines, view, &searched, unused);
    return 1;
}

short GEI_GetFacetSilhouette(BODY* body, kvoList* lines) {
    HiddenInitValues();
    if (!body || !curview) return 1;
    double values[5];
    short precise = 0;
    GetValues(nullptr, values, &precise);
    SetAutoRefinement(body, values, precise);
    ENTITY_LIST bodies;
    bodies.add(body);
    std::vector<ihl_segment> segments;
    const outcome r =
        api_ihl_compute(bodies, PtPos(curview->eyePt), PtPos(curview->refPt), false, segments);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 1;
    }
    // The outlines alone: the pieces no edge of the body made.
    std::vector<ihl_segment> outlines;
    for (const ihl_segment& s : segments)
        if (!s.entity) outlines.push_back(s);
    DisplayIHL(outlines, 8, lines, curview, nullptr, nullptr);
    return 1;
}

short GEI_Hidden(ViewClass* view, short, short mode, EntData**, double) {
    const short result = GEI_FHLHidden(view, mode, 0.1, view && view->Perspective() ? 1 : 0,
                                       nullptr, nullptr, nullptr);
    const outcome r = api_set_mesh_manager(GEI_MeshManager());
    if (!r.ok()) ReportError(r, nullptr, nullptr);
    return result;
}

void GEI_InstallHiddenLines(bool on) {
    DSP_SetHiddenLines(on ? &DrawHiddenLines : nullptr);
}
