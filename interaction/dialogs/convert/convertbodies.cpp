// Change Type: the conversions of solids, meshes, texts, dimensions and symbol instances.

#include "interaction/dialogs/convert/convert.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/convert/convertutil.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/meshconvert.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_split.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/solidutil.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/surfaces/surfu_derived.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

// Replaces source entities with new ones of another kind, such as curves, faces, meshes, solids or
// the parts of a dimension or symbol. The conversion methods share one path: leave if there are no
// sources or no entity list, ask about linked sources, open an undo command, add the results
// source by source, hand the converted source to handle_delete and close the command. For curves,
// faces and meshes a source reaches handle_delete only after its conversion reported success, so a
// failed one stays in the drawing. The mesh path also shares bApplyValuesToAll and gMeshValues,
// which carry one dialog answer over to later sources.
short bApplyValuesToAll = 0;

namespace {

// The last tolerances of the Mesh Parameters dialog.
MeshParamsValues gMeshValues;

// Adds the curves to the drawing as selected entities and returns how many there were, 0 for an
// empty list. The list holds plain pointers, so its elements have to be EntData objects.
long AddList(EntData* source, kvoList& curves) {
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* c = static_cast<EntData*>(curves.Data(i));
        ENTU_CopyLayerFonts(source, c);
        // The work layer comes after the copy from the source, so that with the option on it is
        // the layer that stays.
        CONVERT_WorkLayer(c);
        CONVERT_AddNew(c, 1, UNDO_FLG_NONE);
    }
    return curves.Qty();
}

// The render mode that shows facets; an entity shown in it draws its facet outlines.
constexpr unsigned char kFacetRenderMode = 15;

// The shown states of the drawing while one entity is isolated.
std::vector<std::pair<EntData*, unsigned char>>& SavedShownStates() {
    // Filled when an entity is isolated and emptied when the drawing is restored. The pointers are
    // not owned, so no entity in the list may be freed between those two steps.
    static std::vector<std::pair<EntData*, unsigned char>> saved;
    return saved;
}

// Makes one mesh from the facets of a solid or surface and returns 1 once it is in the drawing.
// The dialog runs while bApplyValuesToAll is 0; otherwise the tolerances in gMeshValues are used
// again unasked. Cancelling returns 0 before any tolerance is applied, which the caller takes as a
// source to keep.
short solid_to_mesh(EntData* entity, short deleteSources) {
    if (!entity) return 0;
    if (!bApplyValuesToAll) {
        // The dialog's Update shows the entity alone, faceted with its outlines.
        const bool facetEdges = RenderOptions.facetEdges;
        // A global render option, changed for the time of the dialog alone. It has to be put back
        // on the cancel path too, which is why the restoring lines stand ahead of the test of ok.
        RenderOptions.facetEdges = true;
        SetDrawFacetsMode(0, entity);
        short ok = 0;
        {
            // The inner block ends the dialog's life before the drawing is restored, so its values
            // must be copied out here. A cancelled dialog leaves the earlier gMeshValues as they
            // were.
            kvoMeshParamsDlgC dialog(entity, 0, 1);
            ok = dialog.Run();
            if (ok) gMeshValues = dialog.values;
        }
        RenderOptions.facetEdges = facetEdges;
        SetDrawFacetsMode(1, entity);
        if (!ok) return 0;
    }
    // SOLIDU_CalcFacets takes the tolerances by position, so the order of these five entries
    // matters. The smoothing setting is turned into a double to travel in the same array.
    double tolerances[5] = {gMeshValues.aspectRatio, gMeshValues.surfaceDeviation,
                            gMeshValues.normalDeviation, gMeshValues.edgeLength,
                            double(gMeshValues.smoothFacets)};
    // Recorded ahead of the facet calculation, since a record taken afterwards would already hold
    // the new facets.
    entity->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    SOLIDU_CalcFacets(entity, tolerances, 0, 0);
    EntData* mesh = nullptr;
    const short made = SolidToFacets(entity, &mesh);
    // A kept body, solid or surface, is shown again with its own facets.
    if (!deleteSources) {
        if (auto* s = dynamic_cast<SolidClass*>(entity))
            s->CalcFacets();
        else
            entity->Regen();
    }
    // A mesh may have been allocated even though the call reported failure, so it is freed here;
    // deleting null does nothing.
    if (!made || !mesh) {
        delete mesh;
        return 0;
    }
    ENTU_CopyLayerFonts(entity, mesh);
    CONVERT_WorkLayer(mesh);
    CONVERT_AddNew(mesh, 0, UNDO_FLG_NONE);
    return 1;
}

} // namespace

// Mode 0 hides all entities but the given one and switches to the facet render mode; any other
// mode puts the drawing back and ignores the entity. Calls go in pairs: a second mode 0 without a
// restore would save the hidden states as if they were the real ones. With shown states 1, 0, 1,
// isolating the second entity gives 0, 1, 0, and restoring gives 1, 0, 1 again.
void SetDrawFacetsMode(short mode, EntData* entity) {
    auto& saved = SavedShownStates();
    if (mode == 0) {
        // Without an entity to isolate nothing is hidden, and states saved earlier are kept.
        if (!entity) return;
        saved.clear();
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data()) {
                // The old value is saved per entity because some may be hidden already; setting
                // them all to 1 on restore would bring those into view.
                saved.emplace_back(e, static_cast<unsigned char>(e->m_flags.shown));
                e->m_flags.shown = 0;
            }
        // Must follow the loop, which has just hidden this entity along with the others.
        entity->m_flags.shown = 1;
        RenderOptions.renderMode = kFacetRenderMode;
    } else {
        for (auto& [e, shown] : saved)
            e->m_flags.shown = shown;
        saved.clear();
        // The mode in use before isolating is not saved; restoring takes the static mode as the
        // base.
        RenderOptions.renderMode = RenderOptions.staticMode;
    }
    if (globals && globals->m_curWindow >= 0) SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
    // A repaint takes its mode as the one in use, so the isolated entity is painted in the
    // facet mode, and the drawing in its base mode once restored.
    if (curDrawView) curDrawView->Repaint(RenderOptions.renderMode, 1, 0, nullptr);
}

// Turns solids and surfaces into iso curves, edges and silhouettes, and texts into their outline
// curves. A source of another type passes through the loop untouched, because converted stays
// false for it.
void kvoConvertDlgC::_toCurves(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2929);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        const short type = src->m_flags.type;
        bool converted = false;
        if (type == ENT_SOLID || type == ENT_ASURF) {
            // If neither cast below succeeds these stay 0, which means no iso curves and the
            // ordinary precision.
            long isoU = 0, isoV = 0;
            short precise = 0;
            if (auto* s = dynamic_cast<SolidClass*>(src)) {
                isoU = s->data.IsoU;
                isoV = s->data.IsoV;
                precise = s->UsePreciseFacets();
            } else if (auto* a = dynamic_cast<ASurfClass*>(src)) {
                isoU = a->m_isoU;
                isoV = a->m_isoV;
                precise = a->UsePreciseFacets();
            }
            // The iso curves the entity shows stay even when its edges cannot be had.
            if (isoU != 0 || isoV != 0) {
                // Iso curves do not set converted. If the edges then fail, the iso curves are
                // added and the source is kept beside them, even when deletion was asked for.
                kvoList isos;
                GEI_CalcIsoCurves(src, isoU, isoV, &isos);
                AddList(src, isos);
            }
            const unsigned char mode = precise ? 2 : 1;
            // Silhouettes depend on where the body is seen from. The current view supplies the eye
            // and reference points; without one the body is seen from (0, 0, 1) towards the
            // origin, straight down the z axis.
            Pt3D from(0, 0, 1), to(0, 0, 0);
            if (curview) {
                from = curview->eyePt;
                to = curview->refPt;
            }
            kvoList edges, silhouettes;
            if (GEI_KVOToCurves(src, 1, mode, &from, &to, &edges, &silhouettes)) {
                AddList(src, edges);
                AddList(src, silhouettes);
                converted = true;
            }
        } else if (type == ENT_TEXT) {
            auto* text = static_cast<TextClass*>(src);
            const unsigned char subtype = text->m_flags.subtype;
            // Screen text is converted as plane text. The subtype is switched just for the
            // conversion and the text regenerated to match; the old subtype is kept in a local,
            // because the text may stay in the drawing and must get it back.
            if (subtype == TEXT_SUB_SCREEN) {
                text->m_flags.SetSubType(TEXT_SUB_PLANE);
                text->Regen();
            }
            kvoList curves, groups;
            TEXT_ToCurveList(text, &curves, &groups);
            AddList(src, curves);
            AddList(src, groups);
            // The groups alone decide success. If only loose curves came back they are added, but
            // the text is not deleted.
            converted = groups.Qty() > 0;
            if (subtype == TEXT_SUB_SCREEN) {
                text->m_flags.SetSubType(TEXT_SUB_SCREEN);
                text->Regen();
            }
        }
        if (converted) handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}

namespace {

// A planar face through the corners; null when they make none.
ASurfClass* Face(EntData* mesh, std::vector<DPt3D> const& c) {
    // The corner count selects the call, so c must hold three or four corners; with fewer, c[2]
    // would lie past the end of the vector. The face is added to the drawing here, so the returned
    // pointer serves as a sign of success and must not be deleted by the caller.
    auto* s = new (std::nothrow) ASurfClass();
    if (!s) return nullptr;
    const short made = c.size() == 4 ? GEI_MeshToSurf(s, c[0], c[1], c[2], c[3])
                                     : GEI_MeshToSurf(s, c[0], c[1], c[2]);
    if (!made) {
        delete s;
        return nullptr;
    }
    // The subtype is set before Regen, so that the surface is generated as the kind it will be
    // kept as.
    s->m_flags.SetSubType(kASurfNurbs);
    s->Regen();
    ENTU_CopyLayerFonts(mesh, s);
    CONVERT_WorkLayer(s);
    CONVERT_AddNew(s, 0, UNDO_FLG_NONE);
    return s;
}

Pt3D P(DPt3D const& d) {
    return Pt3D(d.x, d.y, d.z);
}

// The faces of a solid of this subtype are shown by display method 1.
constexpr unsigned char kSolidFaceDisplaySubtype = 31;

// Off the plane by more than this, a quadrilateral facet becomes two triangles.
constexpr double kPlanarFacet = 1e-14;

} // namespace

// Makes one face per flat facet and two per bent one, and adds them to the drawing directly.
// Returns 0 for a source that is no mesh, for a mesh without facets or vertices, and when no facet
// gave a face. The source itself is not changed; its removal is left to the caller.
short CONVERT_MeshToFaces(EntData* source) {
    auto* mesh = dynamic_cast<MeshClass*>(source);
    if (!mesh || mesh->m_facets.empty() || mesh->m_vertices.empty()) return 0;
    short converted = 0;
    for (FacetStruct const& f : mesh->m_facets) {
        std::vector<DPt3D> c;
        // Reading stops at the first index that is negative or beyond the vertices. Indices {4, 7,
        // 9, -1} in a mesh of ten vertices give three corners, a triangle, while {4, 12, 9, 2}
        // gives one corner and the facet is skipped.
        for (int k = 0; k < 4 && f.vertex[k] >= 0 && f.vertex[k] < mesh->NumVertices(); ++k)
            c.push_back(mesh->m_vertices[size_t(f.vertex[k])]);
        if (c.size() < 3) continue;
        // Measures how far the fourth corner lies from the plane of the first three. For (0,0,0),
        // (1,0,0), (1,1,0) and (0,1,0.5) the distance is 0.5, above the limit, so the facet is
        // split along the diagonal c[0] to c[2]. The second triangle starts at c[2] to keep the
        // same turning direction as the first.
        if (c.size() == 4 &&
            std::fabs(V3DistPtPlane(P(c[3]), P(c[0]), P(c[1]), P(c[2]))) > kPlanarFacet) {
            if (!Face(mesh, {c[0], c[1], c[2]})) continue;
            if (Face(mesh, {c[2], c[3], c[0]})) converted = 1;
            continue;
        }
        if (Face(mesh, c)) converted = 1;
    }
    return converted;
}

// Meshes become faces facet by facet. Solids and surfaces are first exploded into bodies, which
// are then wrapped as surfaces, and they count as converted once at least one surface came out.
void kvoConvertDlgC::_toFaces(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2931);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        const short type = src->m_flags.type;
        short converted = 0;
        if (type == ENT_MESH) {
            converted = CONVERT_MeshToFaces(src);
        } else if (type == ENT_SOLID || type == ENT_ASURF) {
            kvoList bodies, made;
            if (GEI_ExplodeFaces(src, &bodies) && SURFU_MakeSurfaces(nullptr, &bodies, &made)) {
                for (long k = 0; k < made.Qty(); ++k) {
                    auto* s = static_cast<ASurfClass*>(made.Data(k));
                    ENTU_CopyLayerFonts(src, s);
                    CONVERT_WorkLayer(s);
                    if (type == ENT_SOLID && src->m_flags.subtype == kSolidFaceDisplaySubtype) {
                        // The display method changes how the surface is drawn, so it is
                        // regenerated before it is drawn below.
                        s->DisplayMethod(1);
                        s->Regen();
                    }
                    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                    if (gSelect) gSelect->SelectOne(s, 0, 1, 0);
                    s->DrawAllWindows(kDrawNormal);
                }
                converted = made.Qty() > 0;
            }
        }
        if (converted) handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}

// Remeshes meshes and facets solids and surfaces. A source that fails or whose dialog is cancelled
// is skipped and the loop goes on with the next one, so cancelling one dialog does not end the
// command.
void kvoConvertDlgC::_toMesh(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    // Clears the answer of an earlier command, which would otherwise suppress the parameter dialog
    // for the first source.
    bApplyValuesToAll = 0;
    const bool opened = CONVERT_OpenCommand(2932);
    bool asked = false;
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        const short type = src->m_flags.type;
        short done = 0;
        if (type == ENT_MESH) {
            // Noted before the conversion, so that whatever follows it afterwards is new. If the
            // list had no last element, the walk starts at the first one; a failed conversion
            // skips the walk.
            EntListElement* last = thelist->GetLast();
            done = mesh_to_mesh(src);
            // The new meshes follow the work-layer option too.
            for (EntListElement* e = last ? last->Next() : thelist->GetFirst(); done && e;
                 e = e->Next())
                CONVERT_WorkLayer(e->Data());
        } else if (type == ENT_SOLID || type == ENT_ASURF) {
            done = solid_to_mesh(src, deleteSources);
        } else {
            continue;
        }
        if (!done) continue;
        // Asked at most once, after the first success and only with several sources. With three
        // solids, the first shows the dialog and then this question: on yes, the second and third
        // take the same values; on no, each of them shows the dialog again, but the question is
        // not repeated.
        if (!asked && m_sources.Qty() > 1) {
            asked = true;
            bApplyValuesToAll = SYS_AlertDialog(2, SS_Text(kStr2937_UseSameMeshParameters).c_str(),
                                                SS_Text(kStr2938_ChangeType).c_str());
        }
        handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}

// A mesh becomes one solid, and a solid made of several separate lumps becomes one solid per lump.
// Other types are passed over.
void kvoConvertDlgC::_toSolid(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2933);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        if (src->m_flags.type == ENT_MESH) {
            SolidClass* solid = nullptr;
            // On failure a partly made solid is freed and the mesh stays in the drawing.
            if (!SOLIDU_MeshToSolid(src, &solid)) {
                delete solid;
                continue;
            }
            src->DrawAllWindows(kDrawErase);
            solid->m_flags.layerId = src->m_flags.layerId;
            CONVERT_WorkLayer(solid);
            CONVERT_AddNew(solid, 0, UNDO_FLG_NONE);
            handle_delete(src, deleteSources);
        } else if (src->m_flags.type == ENT_SOLID) {
            kvoList lumps;
            if (!GEI_SeparateSolids(static_cast<SolidClass*>(src), &lumps)) continue;
            // A solid in one piece has nothing to separate. The user is told so and the source is
            // kept, since this continue skips handle_delete.
            if (lumps.Qty() < 2) {
                SYS_AlertDialog(1, SS_Text(kStr2943_SolidIsMadeOf).c_str(),
                                SS_Text(kStr2938_ChangeType).c_str());
                continue;
            }
            for (long k = 0; k < lumps.Qty(); ++k) {
                auto* solid = new (std::nothrow) SolidClass();
                if (!solid) break;
                GEI_AssignBody(solid, static_cast<ENTITY*>(lumps.Data(k)), 0);
                solid->m_flags.SetSubType(kSolidPlain);
                // The source's layer is the default; the next call replaces it when results go to
                // the work layer.
                solid->m_flags.layerId = src->m_flags.layerId;
                CONVERT_WorkLayer(solid);
                solid->Regen();
                CONVERT_AddNew(solid, 0, UNDO_FLG_NONE);
            }
            handle_delete(src, deleteSources);
        }
    }
    CONVERT_CloseCommand(opened);
}

// Replaces a dimension by the entities Explode yields. Both the type flag and the cast must agree
// before a source is taken. The parts keep the layer they come with.
void kvoConvertDlgC::_dimToEntities(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2927);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* src = static_cast<EntData*>(m_sources.Data(i));
        auto* dim = src->m_flags.type == ENT_DIMEN ? dynamic_cast<DimenClass*>(src) : nullptr;
        if (!dim) continue;
        kvoList parts;
        dim->Explode(parts);
        for (long k = 0; k < parts.Qty(); ++k) {
            auto* part = static_cast<EntData*>(parts.Data(k));
            part->m_flags.membership = 0;
            part->Regen();
            thelist->Insert(part);
            if (gSelect) gSelect->SelectOne(part, 0, 1, 0);
            part->DrawAllWindows(kDrawNormal);
            part->Undo(UNDO_REMOVE, UNDO_ADD_ASIS);
        }
        handle_delete(src, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}

// Copies the members of a symbol's definition into the drawing in place of the instance. Copies
// are used because the definition stays as it is. A source that is no symbol, or has no
// definition, is skipped.
void kvoConvertDlgC::_toEntities(short deleteSources) {
    if (!m_sources.Qty() || !thelist) return;
    if (!OkToConvertDialog(m_sources, deleteSources)) return;
    const bool opened = CONVERT_OpenCommand(2935);
    for (long i = 0; i < m_sources.Qty(); ++i) {
        auto* inst = dynamic_cast<SymbolClass*>(static_cast<EntData*>(m_sources.Data(i)));
        SymbolClass* def = nullptr;
        if (!inst || !SYMBOL_GetParentFromInstance(inst, &def) || !def) continue;
        const double scale = inst->Scale();
        EntData* member = nullptr;
        // Links are numbered from 1 and the first failed lookup ends the loop. The count advances
        // in the loop header, so a missing or deleted member is stepped over without ending the
        // walk.
        for (long n = 1; LINK_GetPLink(def->m_links, 23, n, &member); ++n) {
            if (!member || member->m_flags.deleted) continue;
            // The instance's matrix goes into the copy, which puts it where the instance showed
            // the member.
            EntData* copy = member->Copy(inst->m_info.matrix);
            if (!copy) continue;
            // Text heights and dimension values are scaled as numbers of their own, on top of the
            // matrix. At scale 2 a text of height 0.25 becomes 0.5; at scale 1 the step is
            // skipped.
            if (scale != 1.0) {
                if (auto* t = dynamic_cast<TextClass*>(copy)) {
                    t->SetHeight(float(t->GetHeight(nullptr, 1) * scale), 1);
                    t->Regen();
                } else if (auto* d = dynamic_cast<DimenClass*>(copy)) {
                    d->ScaleValues(scale, 1, 1);
                    d->Regen();
                }
            }
            thelist->Insert(copy);
            // Unlike CONVERT_WorkLayer, this does not look at fUseConstLayer: the copies go to the
            // work layer whenever there is a layer list.
            if (layerlist) copy->m_flags.layerId = layerlist->GetWork();
            copy->m_flags.membership = 0;
            copy->m_flags.selected = 0;
            copy->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            copy->DrawAllWindows(kDrawNormal);
        }
        handle_delete(inst, deleteSources);
    }
    CONVERT_CloseCommand(opened);
}
