// The surface-analysis commands: the zebra modes until the next command, and the
// environment-map settings.
#include "display/views/surfanal.h"

#include "display/views/docwindow.h"
#include "display/views/falsecolor.h"
#include "display/views/rndfacets.h"
#include "display/views/zebra.h"
#include "display/windows/window.h"
#include "foundation/base/toolwait.h"
#include "foundation/strings/istring.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/envmap.h"
#include "model/views/view.h"
#include "model/windows/drawsettings.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <vector>

namespace {

// Null until RND_SetFineFacetter installs one; while it is null, AdjustFacets walks the list but
// leaves the facets as they are.
void (*gFineFacetter)(EntData*, double const[4]) = nullptr;

// Accepts null, so list data can be passed straight in. Without a layer list the layer test is
// skipped and the entity's own flags decide.
bool Displayable(EntData* e) {
    return e && !e->m_flags.deleted && e->m_flags.shown &&
           (!layerlist || layerlist->IsVisible(e->m_flags.layerId));
}

// Reads e without a null test, so callers check that first. Code that has passed this test treats
// whatever is not a solid as an ASurfClass, so a further type let in here would be cast wrongly
// there.
bool Analysable(EntData* e) {
    return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF;
}

void Enable(short menu, short item, short on) {
    if (menuBar) menuBar->EnableItem(menu, item, on);
}

void RepaintCurrent(unsigned char mode) {
    if (!curview) return;
    const short id = globals ? globals->m_curWindow : -1;
    if (id >= 0) SYS_2DWinClip(id, -1, -1, -1, -1);
    curview->Repaint(mode, 1, 1, nullptr);
}

// Lets the event loop run until another command is chosen.
void WaitForCommand() {
    // NewOption ends the loop, so the caller must zero it beforehand; left set from an earlier
    // command, it would make the wait return at once.
    short x = 0, y = 0, button = 0, window = 0;
    char key = 0;
    while (!NewOption)
        TOOLWAIT_GetMouse(&x, &y, &key, &button, 0, &window);
}

} // namespace

void _CalcValues(double* weights, double* alphas, int n) {
    CalcValues(weights, alphas, n);
}

// Draws up to three layers over the same facets: fetch the facets, fill in absent plot colours,
// turn the shares into alphas, then draw each enabled layer at its alpha. The result is the facet
// count, counted once however many layers were drawn.
long oldRND_EntFacets(EntData* e, short mode) {
    if (!e || !Analysable(e)) return 0;
    SurfAnalData& a = e->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(e)->data.Analysis
                                                   : static_cast<ASurfClass*>(e)->m_surfAnal;
    FacetStruct* facets = nullptr;
    long nv = 0, nf = 0, nn = 0;
    DPt3D *verts = nullptr, *norms = nullptr;
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    if (!facets || nf <= 0) return 0;
    // A plot switched on without colours (or with those of another faceting) gets them from its
    // dialog's update step, unseen.
    RND_FalseColorServices const& hooks = RND_FalseColorHooks();
    // Colours are held one per vertex, so a count other than nv belongs to another faceting. This
    // precedes the null tests below, which decide whether the colour hook is called.
    if (a.m_count != nv) a.cleanUp();
    if (a.m_curvaturePlot && !a.m_curvatureColors && hooks.colour) hooks.colour(6, e);
    if (a.m_draftPlot && !a.m_draftColors && hooks.colour) hooks.colour(7, e);
    // The hooks are handed the entity and may change its facets, so the pointers and counts are
    // fetched again instead of reusing those from before the calls.
    SURFU_GetFacetPtr(e, &facets, &nv, &nf, &nn, &verts, &norms, 2);
    if (!facets || nf <= 0) return 0;
    const bool solid = e->m_flags.type == ENT_SOLID;
    const short normalMode = solid ? 1 : RenderOptions.flipNormals ? 3 : 2;
    const short cull = solid && globals ? globals->m_renderFlags : 0;
    // Colours exist for every vertex or not at all.
    const bool sized = a.m_count >= nv;
    // A layer that is switched off weighs 0 but keeps its slot, so the indices stay environment
    // map, curvature, draft for the alphas too.
    double weights[3] = {a.m_envMap ? a.m_envPercent / 100 : 0,
                         a.m_curvaturePlot ? a.m_curvaturePercent / 100 : 0,
                         a.m_draftPlot ? a.m_draftPercent / 100 : 0};
    double alphas[3] = {0, 0, 0};
    _CalcValues(weights, alphas, 3);
    // Truncates: an alpha of 0.5 gives 127 and 1 gives 255. The alpha has to lie within 0 to 1 to
    // fit the byte.
    auto byte = [](double alpha) { return static_cast<unsigned char>(alpha * 255); };
    SYS_3DBeginOverlay();
    // The colour takes the alpha when it is set.
    const unsigned char before = SYS_3DSetAlpha(byte(alphas[0]));
    SYS_3DSetAlphaEM(byte(alphas[0]));
    RND_SetColor(mode, 0, e);
    auto draw = [&](short how, const RGB8* colours) {
        SYS_DrawFacetPtr(facets, nf, verts, nv, norms, nn, normalMode, e, how, colours, cull);
    };
    // The map is disabled only where enabling it succeeded; if it fails, this layer is skipped and
    // the colour layers still draw.
    if (a.m_envMap && EnableEnvironmentMap2()) {
        draw(mode, nullptr);
        DisableEnvironmentMap2();
    }
    if (a.m_curvaturePlot && a.m_curvatureColors && sized) {
        SYS_3DSetAlpha(byte(alphas[1]));
        draw(38, a.m_curvatureColors);
    }
    if (a.m_draftPlot && a.m_draftColors && sized) {
        SYS_3DSetAlpha(byte(alphas[2]));
        draw(38, a.m_draftColors);
    }
    SYS_3DSetAlpha(before);
    SYS_3DEndOverlay();
    return nf;
}

void RND_SetFineFacetter(void (*facet)(EntData*, double const[4])) {
    gFineFacetter = facet;
}

// Clears the error code first, because 333 afterwards tells both this loop and RND_SurfaceAnalysis
// that faceting was interrupted.
void AdjustFacets() {
    if (!globals || !thelist) return;
    globals->m_errorCode = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!Displayable(e) || !e->m_flags.selected || !Analysable(e)) continue;
        if (globals->m_errorCode == 333) break;
        Pt3D mn, mx;
        e->GetExtents(2, &mn, &mx);
        const double diagonal = (mx - mn).length();
        const short level = e->m_flags.resolution;
        // The longest edge scales with the body: for a diagonal of 90, level 4 gives 5 degrees and
        // an edge of 2, level 5 gives 7 and 4.5, other levels 12 and 9.
        const double normal = level == 4 ? 5.0 : level == 5 ? 7.0 : 12.0;
        const double edge = diagonal / (level == 4 ? 45.0 : level == 5 ? 20.0 : 10.0);
        const double tolerances[4] = {6.0, 0.0, normal, edge};
        if (!gFineFacetter) continue;
        gFineFacetter(e, tolerances);
        // An interrupted faceting leaves no half list behind.
        if (globals->m_errorCode == 333) {
            if (e->m_flags.type == ENT_SOLID)
                static_cast<SolidClass*>(e)->FreeFacets();
            else
                static_cast<ASurfClass*>(e)->FreeFacets();
        }
    }
}

void EnvMapSettings() {
    DrawingSettings* settings = WINDOW_CurrentSettings();
    EnvMap copy = settings ? settings->surfAnal.envMap : EnvMap();
    if (DLG_EnvMap(copy)) {
        // Converted before the two assignments, so the window's map and the shaded display's
        // receive the same values.
        copy.FileSettingsToProgramSettings();
        if (settings) settings->surfAnal.envMap = copy;
        RND_ShadedEnvMap() = copy;
    }
    WINDOW_SetFileChanged(1);
    RepaintCurrent(RenderOptions.renderMode);
}

// Returned by reference so that the installer can assign through it; null means no settings run.
ZebraSettingsRun& RND_ZebraSettingsHook() {
    static ZebraSettingsRun run = nullptr;
    return run;
}

void RND_SurfaceAnalysis(short kind) {
    std::vector<EntData*> analysed, others;
    bool anySelected = false;
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            anySelected = anySelected || (Displayable(el->Data()) && el->Data()->m_flags.selected);
    // With nothing selected both lists stay empty here, so the zebra kinds hide nothing and stripe
    // the whole view.
    if (anySelected)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!Displayable(e)) continue;
            (e->m_flags.selected && Analysable(e) ? analysed : others).push_back(e);
        }
    RenderClass& r = RenderOptions;
    // Taken before any branch changes the modes, and restored in the same order at the end,
    // whichever kind ran.
    const unsigned char saved[4] = {r.staticMode, r.dynamicMode, r.nowMode, r.renderMode};
    Enable(137, 19, 0);
    Enable(132, 35, 0);
    if (kind == 1 || kind == 5) {
        const unsigned char zebra = kind == 1 ? 33 : 34;
        r.staticMode = r.nowMode = r.renderMode = zebra;
        r.dynamicMode = 5;
        if (globals) globals->m_draw3D = 0;
        r.doubleBuffer = false;
        AdjustFacets();
        // An interrupted faceting skips the stripes but still falls through to the restoring steps
        // below.
        if (!globals || globals->m_errorCode != 333) {
            Enable(132, 34, 0);
            // Only the analysed bodies stay in view while the stripes are shown.
            for (EntData* e : others)
                e->m_flags.shown = 0;
            // Zeroed before the repaint and the settings run, so that a command chosen during
            // either is still seen by the wait after them.
            NewOption = 0;
            RepaintCurrent(zebra);
            if (ZebraSettingsRun run = RND_ZebraSettingsHook())
                run(SS_Text(kind == 1 ? 3553 : 3550).c_str(), ZebraPlotData, analysed);
            WaitForCommand();
            Enable(132, 34, 1);
        }
    } else if (kind == 6 || kind == 7) {
        // With nothing selected the plot covers every body in view, as the stripes do.
        if (!anySelected && thelist)
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (Displayable(el->Data()) && Analysable(el->Data()) &&
                    el->Data()->m_flags.membership == 0)
                    analysed.push_back(el->Data());
        NewOption = 0;
        if (auto plot = RND_FalseColorHooks().plot) plot(kind, analysed);
    } else if (kind == 8) {
        EnvMapSettings();
    }
    Enable(137, 19, 1);
    Enable(132, 35, 1);
    r.staticMode = saved[0];
    r.dynamicMode = saved[1];
    r.nowMode = saved[2];
    r.renderMode = saved[3];
    NewOption = 1;
    // Only entities that were shown at the start were put in this list, so setting the flag
    // reveals nothing the user had hidden.
    for (EntData* e : others)
        e->m_flags.shown = 1;
    // The stripes painted the whole view, whatever was selected.
    if (!analysed.empty() || !others.empty() || kind == 1 || kind == 5)
        RepaintCurrent(r.staticMode);
}
