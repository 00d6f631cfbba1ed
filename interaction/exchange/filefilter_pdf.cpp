// The PDF filter's page and the export driver: the pages' layer sets, their fitting, the
// attached drawing and the drawing of each page's entities.

#include "interaction/exchange/filefilter_pdf.h"

#include "display/views/docwindow.h"
#include "display/views/lights.h"
#include "display/views/trifacets.h"
#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/penuio.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/exchange/pdf/pdfwriter.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/native_save.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_solid_values.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_launch.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

// Exports the drawing as a PDF and runs the filter page that sets the export up. The options
// dialog leaves page layer sets, page sizes, units and attachments in the filter; PDF_Write reads
// them back through its getters. For each page it switches layer visibility, measures what is left
// in the view, fits that to a page and hands the entities to the writer, which calls back into the
// helpers here for facets, edges and curves. Layer visibility is shared program state, so a
// LayerRestore must exist before the first page is measured and must outlive the last one.
constexpr const char* kSource = "modeling/files/PDFExport";

// Walks the layers with the same FindFirst and FindNext arguments as HideOtherLayers, so the two
// agree on which layers a page can hold. Without a layer list the set is empty, which callers
// treat as nothing to show.
SetID VisibleLayers() {
    SetID set;
    if (!layerlist) return set;
    for (unsigned short id = layerlist->FindFirst(2, 1, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, 2, 1, 0))
        if (layerlist->IsVisible(id)) set.insert(id);
    return set;
}

// Shows only the set's layers for the page being laid out. The bits are set as they are, without
// the notices of a visibility change: the drawing is not edited, only looked at layer by layer,
// so no changed mark, deselection, pop-up or drawing-view change may follow.
void HideOtherLayers(const SetID& set) {
    // An empty set changes nothing: the visibility left by the previous call stays in force.
    // Otherwise the first layer of the set becomes the work layer before the others are hidden.
    if (set.empty() || !layerlist) return;
    layerlist->SetWork(*set.begin());
    for (unsigned short id = layerlist->FindFirst(2, 1, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, 2, 1, 0))
        if (LayerItem* item = layerlist->GetLayerItem(id))
            item->SetBit(set.count(id) ? 1 : 0, LAYER_VISIBLE);
}

// Every layer's bits, the work layer and the current pen (which a work layer with a style sets)
// exactly as they were, whichever way the export ends.
class LayerRestore {
public:
    // The visible set is taken in the initializer, before any page hides a layer, and later serves
    // as the default page. The bit snapshot covers layers of any type, wider than the walk in
    // VisibleLayers.
    LayerRestore() : m_visible(VisibleLayers()) {
        if (!layerlist) return;
        m_work = layerlist->GetWork();
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE))
            if (LayerItem* item = layerlist->GetLayerItem(id))
                m_bits.emplace_back(id, item->Attributes());
        if (globals) m_pen = globals->m_linePen;
    }
    ~LayerRestore() {
        if (!layerlist) return;
        // The work layer goes back first, because setting it may change the pen; the saved bits
        // and pen are then written over whatever it did.
        layerlist->SetWork(m_work);
        // Masks out the low eight bits, which are left as they stand. Saved bits of 0x305
        // therefore put back 0x300.
        constexpr uint32_t kBits = ~uint32_t(0xFF);
        for (const auto& [id, bits] : m_bits)
            if (LayerItem* item = layerlist->GetLayerItem(id)) {
                // Clearing the whole range before setting the saved part also removes bits that
                // were switched on during the export. Layers are looked up again by id, so one
                // that no longer exists is skipped.
                item->SetBit(0, kBits);
                if (bits & kBits) item->SetBit(1, bits & kBits);
            }
        // The pen menu is refreshed only if the pen really changed, so an export that left the pen
        // alone causes no menu update.
        if (globals && std::memcmp(&globals->m_linePen, &m_pen, sizeof m_pen) != 0) {
            globals->m_linePen = m_pen;
            PEN_UpdateMenu(m_pen);
        }
    }
    const SetID& Visible() const { return m_visible; }

private:
    SetID m_visible;
    unsigned short m_work = LAYER_NONE;
    std::vector<std::pair<unsigned short, uint32_t>> m_bits;
    pwLineFont m_pen;
};

// Decides which entities reach the writer: the listed types, plus anything whose class is a curve.
// A new entity type that is not a curve stays out of the PDF until it is added here.
bool Exported(EntData* e) {
    switch (e->m_flags.type) {
    case ENT_LINE:
    case ENT_GROUP:
    case ENT_DIMEN:
    case ENT_POLY:
    case ENT_ASURF:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_TEXT:
    case ENT_HATCH:
    case ENT_AUXVIEW:
    case ENT_PICT:
        return true;
    default:
        return e->ClassType() == ENT_CLASS_CURVE;
    }
}

// Collects a page's entities layer by layer, in list order within each layer, and this becomes the
// drawing order. It tests the layer id and not the layer's visibility, so the result is the same
// before and after HideOtherLayers. The pointers still belong to the entity list.
std::vector<EntData*> GetList(const SetID& set, short mode) {
    std::vector<EntData*> out;
    if (!thelist) return out;
    for (unsigned short layer : set)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            // Hidden or deleted entities, members of another entity and those owned by a view are
            // passed over.
            if (!e || e->LayerId() != layer || !e->m_flags.shown || e->m_flags.deleted ||
                e->m_flags.membership != 0 || e->m_flags.ownerViewId != 0)
                continue;
            // Mode 3 is the export of the selection; PDF_Write passes 0 for everything on the
            // page's layers.
            if (mode == 3 && !e->m_flags.selected) continue;
            if (Exported(e)) out.push_back(e);
        }
    return out;
}

// Visible extents in view inches; false when nothing is visible.
bool ViewExtents(double* x0, double* y0, double* x1, double* y1) {
    // The limits start inverted, so a call that finds nothing leaves the minimum above the maximum
    // and the test below can tell.
    double z0 = 0, z1 = 0;
    *x0 = *y0 = 1e300;
    *x1 = *y1 = -1e300;
    ENTLIST_Extents(2, x0, y0, &z0, x1, y1, &z1, 0);
    // The comparison is written in negated form so that a NaN limit also counts as nothing
    // visible. All four results then become 0, which lets callers that ignore the return value
    // compute a size of zero.
    if (!(*x1 >= *x0 && *y1 >= *y0) || std::fabs(*x0) > 1e200) {
        *x0 = *y0 = *x1 = *y1 = 0;
        return false;
    }
    return true;
}

// The widest pen of the page's entities other than texts, in points. Every pen counts at least
// one: readers draw the thinnest stroke a device pixel wide, which on the page's very edge would
// be cut in half.
double MaxPenWidth(const std::vector<EntData*>& list) {
    // A list that is empty or holds texts alone keeps this 0, so such a page gets no extra room
    // for strokes.
    double w = 0;
    for (EntData* e : list) {
        if (e->m_flags.type == ENT_TEXT) continue;
        double p = e->m_flags.pen.GetWidth();
        // A negative width is taken times 72, a positive one divided by 50: -0.05 gives 3.6 points
        // and 125 gives 2.5. The final rounding up turns these into 4 and 3.
        p = p < 0 ? -p * 72 : p / 50;
        w = std::max({w, p, 1.0});
    }
    return std::ceil(w);
}

// Page-size checks of the fitted pages; false when the user cancels.
bool ExaminePagesSizes(const std::vector<SetID>& pages, const std::vector<PageSize>& sizes,
                       double f) {
    // Collects the offending pages first so that the user gets at most one question for each
    // limit. Nothing is resized here; the scaling and widening the messages offer happen later in
    // PDF_FitPage.
    std::string large, small;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Pages with a fixed size are not checked, as their content is scaled to the page. A page
        // without an entry in the size list counts as fitted, with the margins of a default
        // PageSize.
        if (i < sizes.size() && !sizes[i].useDefault) continue;
        const PageSize none;
        const PageSize& s = i < sizes.size() ? sizes[i] : none;
        // The extents depend on what is visible, so each page's layers must be switched before it
        // is measured. The caller's LayerRestore undoes this, also when the user cancels.
        HideOtherLayers(pages[i]);
        double x0, y0, x1, y1;
        ViewExtents(&x0, &y0, &x1, &y1);
        // Extents are in inches and margins in the user's unit, so both are turned into points
        // before they are added. A drawing 210 inches wide with no margins gives 15120, above the
        // 14400 limit.
        const double W = 72 * (x1 - x0) + f * (s.marginLeft + s.marginRight);
        const double H = 72 * (y1 - y0) + f * (s.marginTop + s.marginBottom);
        const std::string line = "Page " + std::to_string(i) + "\r";
        if (W > kvoPdf::MaxPageSize || H > kvoPdf::MaxPageSize) large += line;
        if (W < kvoPdf::MinPageSize || H < kvoPdf::MinPageSize) small += line;
    }
    short scaleOK = 1;
    if (!large.empty()) {
        const std::string text =
            "Some autofitted pages exceed maximum allowed PDF page size (200x200 inches, "
            "5080x5080 millimeters or 14400x14400 points):\r" +
            large +
            "\rScale geometry to inscribe it in PDF page with maximum allowed size or cancel "
            "export operation? To scale geometry press OK.";
        scaleOK = DLG_MessageBox(text.c_str(), "Warning!", 2);
    }
    short marginsOK = 1;
    // The second question is skipped once the first was answered with cancel.
    if (scaleOK && !small.empty()) {
        const std::string text =
            "Some autofitted pages exceed minimum allowed PDF page size (0.04167x0.04167 inches, "
            "1.05833x1.05833 millimeters or 3x3 points):\r" +
            small +
            "\rDo you want to add margins to meet PDF page limits or cancel export operation? To "
            "add margins press OK.";
        marginsOK = DLG_MessageBox(text.c_str(), "Warning!", 2);
    }
    return scaleOK && marginsOK;
}

// A copy of the drawing under its own name in a private folder of its own, removed with it:
// the native drawing, or what a converter writes.
class DrawingCopy {
public:
    explicit DrawingCopy(const std::string& name,
                         const std::function<bool(const char*)>& write = nullptr) {
        std::string pattern = FILE_BuildTempFile("pdfattach.XXXXXX");
        if (pattern.empty()) return;
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and afterwards the pattern holds the real folder name.
        if (!mkdtemp(pattern.data())) return;
        m_folder = pattern;
        m_path = m_folder + "/" + name;
        const bool written =
            write ? write(m_path.c_str()) : NATIVE_SaveDrawing(m_path.c_str(), 2, 0) == 1;
        // An empty path is how failure is reported, and callers must test it before attaching. The
        // folder name is kept, so the destructor still removes a partly written file.
        if (!written) m_path.clear();
    }
    ~DrawingCopy() {
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

// The lit facets of a solid, surface or mesh, far to near, in model coordinates.
bool ShadedFacets(EntData* e, std::vector<kvoPdf::PdfFacet>& out) {
    if (!curview) return false;
    // Solids and surfaces are meshed afresh for the export, with their own values except for the
    // first tolerance, which is fixed at 4.0. A mesh entity already has its facets and goes
    // straight to the sorting.
    if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF) {
        double tolerances[5] = {};
        short precise = 0;
        SOLIDU_GetValues(e, tolerances, &precise);
        tolerances[0] = 4.0;
        GEI_EntityMesh(e, tolerances, 0, precise, nullptr);
    }
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, nullptr, nullptr, 2);
    TriFacet* list = nullptr;
    long count = 0;
    // The facet count found above sizes this request, with 64 as the floor for small entities. If
    // sorting fails, the function returns before anything is added to the output.
    if (!RENDER_SortFacets(e, std::max(64L, 8 * nf), &list, &count) || !list) return false;
    LIGHT_SetLights(0);
    RGB8 base = e->Color();
    // Pure black and pure white are replaced by a middle grey, since black would show no shading
    // when multiplied by the light and white leaves little room for highlights.
    if (base == RGB8(0, 0, 0) || base == RGB8(255, 255, 255)) base = RGB8(128, 128, 128);
    RGBFloat colour;
    colour.Set(base);
    const Pt3D toViewer(-curview->viewNorm.x, -curview->viewNorm.y, -curview->viewNorm.z);
    out.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        const TriFacet& t = list[i];
        kvoPdf::PdfFacet f;
        // The sorted facets are in view coordinates and carry one depth for all three corners.
        // Turned back to the model they keep their place in the view, but not the separate depth
        // of each corner.
        const double xy[3][2] = {{t.x0, t.y0}, {t.x1, t.y1}, {t.x2, t.y2}};
        for (int k = 0; k < 3; ++k)
            curview->ViewToMod(xy[k][0], xy[k][1], t.depth, &f.p[k].x, &f.p[k].y, &f.p[k].z);
        RGBFloat lit;
        // Lighting is worked out once, at the first corner, so each facet has one flat colour. The
        // sum of several lights can leave the 0 to 1 range, hence the clamping below.
        TEXTURE_CalcRGB(f.p[0], Pt3D(t.normal), toViewer, colour, &lit);
        f.r = std::clamp(lit.red, 0.0, 1.0);
        f.g = std::clamp(lit.green, 0.0, 1.0);
        f.b = std::clamp(lit.blue, 0.0, 1.0);
        out.push_back(f);
    }
    return true;
}

// New lines of the entity's visible edges in a hidden-line mode.
void VisibleCurves(EntData* e, short mode, std::vector<EntData*>& out) {
    if (!curview) return;
    kvoList entities, lines;
    entities.Add(e);
    const bool selected = e->m_flags.selected != 0;
    // The entity is deselected for the hidden-line run, so that its selection cannot affect the
    // lines made, and gets its state back right after. Any early exit added between the two must
    // restore it as well.
    e->m_flags.SetSelected(0);
    GEI_FHLHidden(curview, mode, 0, 0, &entities, &lines, nullptr);
    e->m_flags.SetSelected(selected ? 1 : 0);
    for (long i = 0; i < lines.Qty(); ++i)
        if (auto* line = static_cast<EntData*>(lines.Data(i))) out.push_back(line);
}

// Returns the curves the entity itself holds, not copies, so the receiver must not delete them.
// This differs from VisibleCurves and MeshSurfaces, which fill the same kind of vector with new
// objects. Entities that are neither solids nor surfaces add nothing.
void WireCurves(EntData* e, std::vector<EntData*>& out) {
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        for (auto* list : {&solid->data.EdgeCurves, &solid->data.SilCurves, &solid->data.IsoCurves})
            for (const SolidEdgeCurve& c : *list)
                if (c.curve) out.push_back(c.curve);
    } else if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
        for (const SolidEdgeCurve& c : surface->m_edgeCurves)
            if (c.curve) out.push_back(c.curve);
        for (auto* list : {&surface->m_isoCurves, &surface->m_silCurves})
            for (CurveClass* c : *list)
                if (c) out.push_back(c);
    }
}

// One surface per facet of a mesh; facets whose surface cannot be made are left out.
void MeshSurfaces(EntData* e, std::vector<EntData*>& out) {
    // The surfaces are made here and released into the vector, so whoever receives them has to
    // delete them. An entity that is not a mesh, or a mesh without facets or vertices, yields
    // none.
    auto* mesh = dynamic_cast<MeshClass*>(e);
    if (!mesh || mesh->m_facets.empty() || mesh->m_vertices.empty()) return;
    const auto& v = mesh->m_vertices;
    const auto valid = [&](int32_t i) { return i >= 0 && size_t(i) < v.size(); };
    for (const FacetStruct& f : mesh->m_facets) {
        // A bad index among the first three corners drops the facet. A negative or out-of-range
        // fourth index makes it a triangle, so vertices 4, 5, 6, -1 give one three-cornered
        // surface.
        if (!valid(f.vertex[0]) || !valid(f.vertex[1]) || !valid(f.vertex[2])) continue;
        auto surface = std::make_unique<ASurfClass>();
        surface->m_flags.subtype = 225;
        const short made =
            f.vertex[3] < 0 || !valid(f.vertex[3])
                ? GEI_MeshToSurf(surface.get(), v[size_t(f.vertex[0])], v[size_t(f.vertex[1])],
                                 v[size_t(f.vertex[2])])
                : GEI_MeshToSurf(surface.get(), v[size_t(f.vertex[0])], v[size_t(f.vertex[1])],
                                 v[size_t(f.vertex[2])], v[size_t(f.vertex[3])]);
        // A surface that could not be built stays with the unique_ptr and is freed at the end of
        // the pass.
        if (made) out.push_back(surface.release());
    }
}

} // namespace

// Gives the number of points in one unit, by which page sizes and margins are multiplied. An
// unknown unit is logged and treated as points, so the export goes on.
double PDF_UnitFactor(int32_t units) {
    switch (units) {
    case kPdfPoints:
        return 1.0;
    case kPdfInches:
        return kvoPdf::PdfPointPerInch;
    case kPdfMillimetres:
        return kvoPdf::PdfPointsPerMillimeter;
    default:
        MSGLOG_AddErrorMsg("Unknown unit type in PDF export", kSource, 0);
        return 1.0;
    }
}

// Takes the content size in points and returns the page size, scale and shift. Both content sizes
// must be above zero because they are divided by; PDF_Write raises empty ones to 1. Without a size
// entry the page is fitted to its content and the margins keep the defaults of PdfPageFit.
PdfPageFit PDF_FitPage(double MW, double MH, const PageSize* size, double f, double w) {
    PdfPageFit fit;
    const bool fitted = !size || size->useDefault;
    double W = fitted ? MW : f * size->width;
    double H = fitted ? MH : f * size->height;
    if (size) {
        fit.top = f * size->marginTop;
        fit.bottom = f * size->marginBottom;
        fit.left = f * size->marginLeft;
        fit.right = f * size->marginRight;
    }
    // P and Q are the scales that would fill the width and the height; the smaller one fits both.
    // Content of 1200 by 800 on a 600 by 800 page without margins gives P = 0.5 and Q = 1, so the
    // scale is 0.5 and the drawing moves by (800 - 400) / 2 = 200 to sit centred.
    const double P = (W - fit.left - fit.right) / MW, Q = (H - fit.top - fit.bottom) / MH;
    double scale = std::min(P, Q), cx = 0, cy = 0;
    if (std::fabs(P - Q) >= 1e-8) {
        if (Q > P)
            cy = (H - P * MH) / 2;
        else
            cx = (W - Q * MW) / 2;
    }
    if (fitted) {
        // For a fitted page the scale and shift computed above are dropped: the page grows around
        // the content at full size, and shrinks only if it breaks the upper limit.
        W += fit.left + fit.right;
        H += fit.top + fit.bottom;
        scale = 1;
        // The pen allowance counts towards the limit but is not scaled. With a limit of 14400, W =
        // 28796 and w = 4, s is 0.5, W becomes 14396 and the final width is 14400 exactly. H
        // shrinks by the same factor to keep the proportions.
        if (W + w > kvoPdf::MaxPageSize) {
            const double s = kvoPdf::MaxPageSize / (W + w);
            scale = s;
            W = kvoPdf::MaxPageSize - w;
            H *= s;
        }
        // Tested after the width step, on the height that step already reduced. The factors
        // multiply, and since this one is below 1 the width stays within its limit.
        if (H + w > kvoPdf::MaxPageSize) {
            const double s = kvoPdf::MaxPageSize / (H + w);
            W *= s;
            H = kvoPdf::MaxPageSize - w;
            scale *= s;
        }
        cx = cy = 0;
        // A page below the minimum is widened, not scaled, and the content is centred in it. With
        // a minimum of 3, a width of 1 gives a shift of 1.
        if (W < kvoPdf::MinPageSize) {
            cx = (kvoPdf::MinPageSize - W) / 2;
            W = kvoPdf::MinPageSize;
        }
        if (H < kvoPdf::MinPageSize) {
            cy = (kvoPdf::MinPageSize - H) / 2;
            H = kvoPdf::MinPageSize;
        }
    } else {
        // On a page of fixed size the pen must not enlarge the sheet, so the allowance is dropped
        // whatever the caller passed.
        w = 0;
    }
    fit.width = W + w;
    fit.height = H + w;
    fit.scale = scale;
    // Half the pen width on each side keeps strokes on the outer edge of the content from being
    // cut off.
    fit.shiftX = cx + w / 2;
    fit.shiftY = cy + w / 2;
    return fit;
}

// Returns 1 when the document was written and 0 when there is no filter, the user cancels or
// writing fails. A failed attachment is logged and does not change the result.
short PDF_Write(FileNameSpec& file, kvoPDFFilterC* filter) {
    if (!filter) return 0;
    const bool attachItself = filter->GetAttachItselfCheck();
    const bool openResult = filter->GetOpenResultCheck();
    std::vector<SetID> pages = filter->GetPageLayersList();
    std::vector<PageSize> sizes = filter->GetPageSizesList();
    const double f = PDF_UnitFactor(filter->_units);
    const short mode = filter->_useSelection ? 3 : 0;
    // Has to come before the page-size check, which already hides layers. Its destructor puts them
    // back on each return below and when an exception leaves the function.
    LayerRestore restore;
    // The pages are fitted to their entities' view extents, made once here for the view as it is
    // (the layer switches below change no extents and tell no one).
    UpdateLayerExtents();
    // With no pages chosen, all visible layers form one page. It uses the first stored size if
    // there is one, otherwise a default entry, which must exist for the page to have a PageSize of
    // its own.
    if (pages.empty() && !restore.Visible().empty()) {
        pages.push_back(restore.Visible());
        if (sizes.empty()) sizes.emplace_back();
    }
    if (!ExaminePagesSizes(pages, sizes, f)) return 0;

    kvoPdf::PDFWriter writer;
    // The mapping is installed only when there is a drawing view, and the callback looks the view
    // up again for each point, so the view must stay in place until the pages are drawn.
    if (curDrawView)
        writer.SetViewMapping([](Pt3D const& p) {
            Pt3D v = p;
            curDrawView->ModToView(1, &v, 0);
            return v;
        });
    writer.SetArrowOutline(
        [](long& count, Pt3D* points, long room, pwLineFont* pen, short& closed) {
            DSP_GetArrowPts(count, points, room, pen, closed);
        });
    writer.SetRenderMode(RenderOptions.renderMode);
    // The writer reaches the modeller and the display preferences through these callbacks. Their
    // order is that of the PdfSolidServices members, so reordering either side alone would mix
    // them up.
    writer.SetSolidServices(kvoPdf::PdfSolidServices{
        ShadedFacets, VisibleCurves, WireCurves,
        [](RGB8 pen) {
            return PREFS_DisplayPrefs().EdgeColorOf(ENT_SOLID, pen, RenderOptions.renderMode);
        },
        MeshSurfaces});
    short result = 0;
    // The progress goes away however the export ends.
    struct StatusClear {
        ~StatusClear() { PROMPT_ClearStatus(1); }
    } clearStatus;
    const std::string creating = SS_Text(kStr5587_CreatingPDFDocument),
                      attaching = SS_Text(kStr5588_AttachingFilesToPDF),
                      loading = SS_Text(kStr5589_LoadingPDFImages),
                      writing = SS_Text(kStr5590_WritingPDFPage);
    const long P = long(pages.size());
    try {
        if (!writer.BeginDocument(&file)) return 0;
        PROMPT_ShowStatus(1, creating.c_str(), 10, 1, 0);
        PROMPT_ShowStatus(1, creating.c_str(), 10, 1, 2);
        if (attachItself) {
            kvoDrawWindowClass* window = WINDOW_CurDrawWindow();
            const std::string name = window ? window->file.Name() : "Untitled.vq3";
            // The copy lives until the end of this block, when its folder is deleted, well before
            // the document is closed.
            DrawingCopy copy(name);
            if (copy.Path().empty() ||
                !writer.AttachFile(copy.Path().c_str(), "Attached file", name.c_str()))
                MSGLOG_AddErrorMsg("Cannot attach source file", kSource, 0);
        }
        const std::vector<FPathDialog>& files = filter->GetAttachList();
        const long n = long(files.size());
        if (n > 0) PROMPT_ShowStatus(1, attaching.c_str(), 10 * n + 10, 1, 0);
        for (long i = 0; i < n; ++i) {
            PROMPT_ShowStatus(1, attaching.c_str(), 10 * n + 10, 1, 10 * (i + 1));
            const FPathDialog& entry = files[size_t(i)];
            bool attached = false;
            // An entry with a converter is exported now into a temporary copy; one without is an
            // existing file attached from its own path.
            if (entry.converter) {
                // The drawing converted now, under the name the converter proposed (also its
                // key, which the drawing's own attachment does not share).
                const std::string name = std::filesystem::path(entry.path).filename().string();
                DrawingCopy copy(name.empty() ? "attachment" : name, [&](const char* path) {
                    return entry.converter->ExportToFile(path);
                });
                attached = !copy.Path().empty() &&
                           writer.AttachFile(copy.Path().c_str(), name.c_str(), name.c_str());
            } else {
                attached = writer.AttachFile(entry.path.c_str(), "Attached file", "");
            }
            if (!attached) MSGLOG_AddErrorMsg("Error in file attaching", kSource, 0);
        }
        PROMPT_ShowStatus(1, creating.c_str(), 10, 1, 4);
        PROMPT_ShowStatus(1, loading.c_str(), 10 * P + 10, 1, 10);
        for (long i = 0; i < P; ++i) {
            PROMPT_ShowStatus(1, loading.c_str(), 10 * P + 10, 1, 10 * i + 10);
            // Images of all pages are loaded in a pass of their own before the first page is
            // begun. It uses the same lists as the drawing pass below.
            writer.LoadImagesFromList(GetList(pages[size_t(i)], mode));
        }
        PROMPT_ShowStatus(1, creating.c_str(), 10, 1, 6);
        // Reached when no pages were chosen and no layer is visible; one blank page keeps the
        // document from having none.
        if (pages.empty()) {
            writer.BeginPage(1000, 1000, 1, 0, 0, 0, 0, 0, 0);
            writer.EndPage();
        }
        PROMPT_ShowStatus(1, writing.c_str(), 10 * P + 10, 1, 0);
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string pageText = writing + std::to_string(i + 1) + "...";
            PROMPT_ShowStatus(1, pageText.c_str(), 10 * P + 10, 1, 10 * long(i) + 10);
            const std::vector<EntData*> list = GetList(pages[i], mode);
            // The extents call takes no entity list, so switching the layers is what limits the
            // measurement to this page. The lower corner found is then given to the writer as the
            // offset before the page begins.
            HideOtherLayers(pages[i]);
            double x0, y0, x1, y1;
            ViewExtents(&x0, &y0, &x1, &y1);
            writer.UpdateOffsets(x0, y0);
            double MW = 72 * (x1 - x0), MH = 72 * (y1 - y0);
            // A single horizontal line has no height and an empty page no size at all. Using 1
            // point instead avoids a division by zero in PDF_FitPage.
            if (MW < 1e-6) MW = 1.0;
            if (MH < 1e-6) MH = 1.0;
            const PageSize* size = i < sizes.size() ? &sizes[i] : nullptr;
            const bool fitted = !size || size->useDefault;
            const PdfPageFit fit = PDF_FitPage(MW, MH, size, f, fitted ? MaxPenWidth(list) : 0);
            writer.BeginPage(fit.width, fit.height, fit.scale, fit.shiftX, fit.shiftY, fit.top,
                             fit.bottom, fit.left, fit.right);
            for (EntData* e : list)
                writer.DrawEntity(e);
            writer.EndPage();
        }
        PROMPT_ShowStatus(1, creating.c_str(), 10, 1, 8);
        result = writer.EndDocument() ? 1 : 0;
        if (!result)
            SYS_AlertDialog(1, kvoPdf::PDF_WriteFailure().c_str(), "Error creating PDF file");
    } catch (const std::logic_error& e) {
        const std::string text = std::string("Exception while creating PDF document: ") + e.what();
        MSGLOG_AddErrorMsg(text.c_str(), kSource, 0);
    }
    if (result && openResult) {
        char full[2 * kFileNameSpecText + 2] = {};
        SYS_DisplayDataFile(file.FullName(full, sizeof full));
    }
    return result;
}

kvoPDFFilterC::kvoPDFFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page,
                             const char* tagLine)
    : kvoFileFilterC(dialog, 63, tagLine, "pdf", 0, 1, 0), _pPage(page), _layout(layout) {}

// The check box is the truth once it exists; before the page is first shown, the value read from
// the settings file answers instead. GetOpenResultCheck works the same way.
bool kvoPDFFilterC::GetAttachItselfCheck() const {
    return _chkAttachItself ? _chkAttachItself->IsChecked() != 0 : _attachItself;
}

bool kvoPDFFilterC::GetOpenResultCheck() const {
    return _chkOpenResult ? _chkOpenResult->IsChecked() != 0 : _openResult;
}

short kvoPDFFilterC::Export(FileNameSpec& file) {
    return PDF_Write(file, this);
}

short kvoPDFFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_pPage) return 0;
    // The three controls are made together on the first activation and kept, so testing one of
    // them is enough. Later activations just show them again.
    if (!_chkAttachItself) {
        _chkAttachItself = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kAttachItself, 0,
                                             SS_Text(kStr5494_AttachDrawingItself).c_str(),
                                             kvoRect(160, 25, 320, 45), nullptr),
                      _layout));
        _chkOpenResult = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kOpenResult, 0,
                                             SS_Text(kStr5606_OpenPDFWhenWritten).c_str(),
                                             kvoRect(160, 50, 320, 70), nullptr),
                      _layout));
        _btnOptions = static_cast<kvoPushBtnControl*>(
            AddToPage(_pPage,
                      new kvoPushBtnControl(_pDlg, kOptions, 0, SS_Text(kStr5495_Options).c_str(),
                                            kvoRect(160, 85, 260, 105)),
                      _layout));
    }
    // Must follow the creation of the controls, because it also sets the check boxes.
    RestoreSettings();
    for (kvoControl* c :
         {static_cast<kvoControl*>(_chkAttachItself), static_cast<kvoControl*>(_chkOpenResult),
          static_cast<kvoControl*>(_btnOptions)})
        if (c) c->Show(1);
    return 1;
}

// Hides the controls without destroying them, so a later Activate finds them. Settings are not
// saved here.
short kvoPDFFilterC::Deactivate() {
    if (!_pDlg) return 0;
    for (kvoControl* c :
         {static_cast<kvoControl*>(_chkAttachItself), static_cast<kvoControl*>(_chkOpenResult),
          static_cast<kvoControl*>(_btnOptions)})
        if (c) c->Show(0);
    kvoFileFilterC::Deactivate();
    return 0;
}

void kvoPDFFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    // Only a push of the options button is handled. The check boxes need no event, as their state
    // is read when it is wanted.
    if (controlId != kOptions || unsigned(event.Reason()) != kFilterPushReason) return;
    event.SetHandled();
    evtBTN_Options();
}

// Fills the dialog from the most specific source: what was chosen earlier in this filter, then
// what is stored with the drawing, then one page with all visible layers. The choices are kept in
// the filter, where PDF_Write finds them.
void kvoPDFFilterC::evtBTN_Options() {
    kvoPDFOptionsDlgC dialog(_pDlg, "PDF options", 0, 1);
    if (!_attachList.empty()) dialog.SetFilesList(_attachList);
    DrawingSettings* stored = WINDOW_CurrentSettings();
    if (!_pageLayers.empty()) {
        dialog.SetPages(_pageLayers);
    } else if (!stored || stored->pdfLayers.empty()) {
        const SetID visible = VisibleLayers();
        dialog.SetPages(visible.empty() ? std::vector<SetID>{} : std::vector<SetID>{visible});
    } else {
        // Layers deleted since the sets were stored drop out of them.
        std::vector<SetID> pages = stored->pdfLayers;
        // A page that loses all its layers stays in the list as an empty set. Removing it would
        // shift the later pages against their sizes, which are matched by position.
        for (SetID& page : pages)
            std::erase_if(page,
                          [](uint16_t id) { return !layerlist || !layerlist->LayerExists(id); });
        dialog.SetPages(pages);
    }
    if (!_pageSizes.empty())
        dialog.SetPageSizes(_pageSizes);
    else if (stored && !stored->pdfPageSizes.empty())
        dialog.SetPageSizes(stored->pdfPageSizes);
    int32_t units = stored ? stored->pdfUnits : -1;
    // -1 means that no unit is stored, and the drawing's own unit decides. Missing preferences
    // count as 0 and end up with points.
    if (units == -1) {
        const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 0;
        switch (unit) {
        case 1:
        case 2:
        case 8:
            units = kPdfInches;
            break;
        case 4:
        case 5:
        case 6:
        case 9:
            units = kPdfMillimetres;
            break;
        default:
            units = kPdfPoints;
        }
    }
    dialog.SetUnits(units);
    // Leaving the dialog any other way than with 1 keeps the filter and the drawing's settings as
    // they were.
    if (dialog.Manage() != 1) return;
    _attachList = dialog.GetFilesList();
    _pageLayers = dialog.GetLayersList();
    _pageSizes = dialog.GetPageSizes();
    _units = dialog.GetUnits();
    if (!stored) return;
    // The choices apply to this filter either way. With the box unchecked, settings stored earlier
    // are cleared, so the drawing falls back to defaults next time. The attachment list is not
    // stored with the drawing.
    if (dialog.IsSaveSettingsChecked()) {
        stored->pdfPageSizes = _pageSizes;
        stored->pdfLayers = _pageLayers;
        stored->pdfUnits = _units;
    } else {
        WINDOW_ClearPdfLayersList(stored);
        WINDOW_ClearPdfPageSizes(stored);
        WINDOW_ResetPdfUnits(stored);
    }
}

void kvoPDFFilterC::SaveSettings() {
    // Nothing is saved without a dialog, in import mode or without a settings file;
    // RestoreSettings has the same conditions, so the two stay in step.
    if (!_pDlg || _importMode != 0 || SettingsFile().empty()) return;
    IniFile ini(SettingsFile(), true);
    ini.PutBool(_pSection, "AttachItself", GetAttachItselfCheck());
    ini.PutBool(_pSection, "OpenResult", GetOpenResultCheck());
}

void kvoPDFFilterC::RestoreSettings() {
    if (!_pDlg || _importMode != 0 || SettingsFile().empty()) return;
    IniFile ini(SettingsFile(), false);
    // Both options are on when the file has no entry. The members are set even if the check boxes
    // do not exist yet, as the getters then rely on them.
    _attachItself = ini.GetBool(_pSection, "AttachItself", true);
    _openResult = ini.GetBool(_pSection, "OpenResult", true);
    if (_chkAttachItself) _chkAttachItself->SetChecked(_attachItself ? 1 : 0);
    if (_chkOpenResult) _chkOpenResult->SetChecked(_openResult ? 1 : 0);
}
