#pragma once
// What the surface tools share: the selection of curves (a picked surface edge becomes an edge
// curve, kept out of the drawing until a surface made from it is kept) and the pass that makes
// a surface of a construction kind from its parents and keeps it only when it regenerates.

#include "interaction/selection/entsel.h"
#include "model/entities/linkmgr.h"
#include "model/surfaces/ssurf.h"

#include <string>
#include <utility>
#include <vector>

namespace surfpass {

// The edge curves the current pass made from picked surface edges.
extern std::vector<EntData*> gMadeEdges;
// The surface the last pass of a tool made; null when it made none.
extern ASurfClass* gLastMade;

std::string Text(unsigned id);
void Say(unsigned id);
// A kind-1 alert with the title's text.
void Alert(std::string const& message, unsigned title);
// An injected event script that ran dry: the loops end instead of waiting.
bool Dry();
// The same, except straight after a pass that made something: the tool then waits on, so
// that the quick bar can still edit what it made.
inline bool DryAfter(void const* madeNow) {
    return Dry() && !madeNow;
}
void SetOptionHook(short (*hook)(short));
void DeselectAll();

bool MadeHere(EntData* e);
// Destroys the edge curves of the pass that did not go into the drawing.
void DropMadeEdges();
// The curve group with polygons, surfaces and groups, edges pickable, completing at picks.
SelectStruct SectionRequest(short picks);
bool Select(SelectStruct& request);
// A selection record's entity: a picked surface edge as its edge curve (null when it has none).
EntData* Picked(SelectInfoStruct const& r, bool edgesAsCurves);
// The same, an edge without a curve staying the surface.
EntData* PickedOrSurface(SelectInfoStruct const& r);
// Inserts the surface and the edge curves among its parents in one undo command.
void Keep(ASurfClass* s, unsigned label, std::vector<EntData*> const& parents);
// Removes the links of a surface that never went into the drawing, and deletes it.
void Discard(ASurfClass* s);
// Clears the selection and shows the made surface in the quick bar.
void EndPass(ASurfClass* made);
// Whether the entity is still in the drawing (nested edits may have undone or deleted it).
bool Live(EntData* e);

// The surface of the kind, set up by settings and linked from the parents in order, kept when
// it regenerates; null (the drawing and undo history as they were) when it does not.
template <class Settings>
ASurfClass* Pass(unsigned char kind, Settings settings,
                 std::vector<std::pair<EntData*, short>> const& links, unsigned label) {
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(kind);
    settings(s);
    std::vector<EntData*> parents;
    for (auto const& [p, link] : links) {
        LINK_AddPCLink(p, s, link, 0, LINK_CLASS_NORMAL);
        parents.push_back(p);
    }
    if (!s->Regen()) {
        Discard(s);
        DropMadeEdges();
        return nullptr;
    }
    Keep(s, label, parents);
    return s;
}

} // namespace surfpass
