// STEP files through the modeler layer's translator.

#include "model/exchange/iges/steprw.h"

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/pwapi.h"
#include "model/exchange/iges/xchgdraw.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/preferences/prefs.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void AddEdgeOf(EntData* curve, std::vector<xchg_item>& items) {
    ENTITY* edge = GEI_GetCurveEntity(curve);
    if (!edge) return;
    xchg_item i;
    i.kind = is_BODY(edge) ? xchg_item::body : xchg_item::edge;
    i.entity = edge;
    XCHG_ColourFrom(curve, i);
    items.push_back(i);
}

// Curves, solids, surfaces, polygons (as segment lines made for the write), points and the
// members of groups; dimensions, hatches and the rest are not written.
void AddEnt(EntData* e, std::vector<xchg_item>& items, std::vector<EntData*>& temporaries) {
    switch (e->ClassType()) {
    case ENT_CLASS_CURVE:
        AddEdgeOf(e, items);
        return;
    case ENT_SOLID:
    case ENT_ASURF:
        if (ENTITY* body = GEI_GetEntity(e); body && is_BODY(body)) {
            xchg_item i;
            i.kind = xchg_item::body;
            i.entity = body;
            XCHG_ColourFrom(e, i);
            items.push_back(i);
        }
        return;
    case ENT_POLY:
        XCHG_PolygonSegments(e, temporaries, [&](EntData* line) { AddEdgeOf(line, items); });
        return;
    case ENT_POINT:
        IGES_AddPoint(e, items);
        return;
    case ENT_GROUP: {
        XCHG_ForEachMember(e, [&](EntData* m) { AddEnt(m, items, temporaries); });
        return;
    }
    default:
        return;
    }
}

bool gFirstWriteDone = false;

// A new empty file of the pattern ("XXXXXX" and a four-character ending) in the private
// temporary folder; its path, or empty when it cannot be made.
std::string OwnTempFile(const char* pattern) {
    std::string path = FILE_BuildTempFile(pattern);
    if (path.empty()) return path;
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return std::string();
    close(fd);
    return path;
}

// A body read that fails the check is healed as a copy: stitched within 0.2 with tolerant edges,
// and when that fails once more with each face healed alone first. Null when neither pass heals
// it whole.
BODY* HealedForStep(BODY* body) {
    for (const short split : {short(0), short(1)}) {
        ENTITY_LIST inputs, results;
        inputs.add(body);
        StitchOptions options;
        options.simplify = 0;
        options.stitchTolerance = 0.2;
        options.healTolerance = 0.0;
        options.makeTolerant = 1;
        options.split = split;
        options.check = 1;
        const short r = GEI_HealBody(&inputs, &results, options);
        if (r == 1 && results.count() > 0) {
            for (int k = 1; k < results.count(); ++k)
                api_del_entity(results[k]);
            return static_cast<BODY*>(results[0]);
        }
        for (int k = 0; k < results.count(); ++k)
            api_del_entity(results[k]);
    }
    return nullptr;
}

} // namespace

step_header STEP_Header(const char* fileName, const char* title) {
    step_header h;
    const std::string app = title ? title : "";
    h.file_name = fileName ? fileName : "";
    h.author = prefs ? prefs->m_user.m_name : "unknown author";
    h.organization = prefs ? prefs->m_user.m_company : "unknown organization";
    h.preprocessor_version = "ACIS Interop";
    h.originating_system = "Orvent";
    h.authorisation = app + " BY Orvent, INCORPORATED";
    h.description = app;
    // Ten times the modelling version 90.7.
    h.implementation_level = "Build " + std::to_string(long(90.7 * 10 + 1e-9));
    return h;
}

void InitMacStep() {
    if (gFirstWriteDone) return;
    gFirstWriteDone = true;
    BODY* cube = nullptr;
    if (!api_make_cuboid(1, 1, 1, cube).ok() || !cube) return;
    xchg_item i;
    i.entity = cube;
    // Names of their own, taken with their files, so that two writes at once (two runs of the
    // program) never meet; both go once written.
    const std::string path = OwnTempFile("step_writeXXXXXX.stp");
    const std::string log = OwnTempFile("step_writeXXXXXX.log");
    if (!path.empty()) {
        const outcome r = api_xstep_write({i}, path.c_str(), STEP_Header("step_write.stp", ""));
        if (!log.empty()) std::ofstream(log) << (r.ok() ? "written\n" : "failed\n");
    }
    for (const std::string& made : {path, log})
        if (!made.empty()) unlink(made.c_str());
    api_del_entity(cube);
}

short STEP_Write(FileNameSpec file, short mode, const char* title) {
    std::vector<xchg_item> items;
    std::vector<EntData*> temporaries;
    PROMPT_ShowStatus(1, SS_Text(kStr3995_PreparingSTEPExport).c_str(), 5, 1, 5);
    XCHG_ForEachWritten(mode, [&](EntData* e) { AddEnt(e, items, temporaries); });
    PROMPT_ShowStatus(1, SS_Text(kStr3996_WritingSTEPFile).c_str(), 5, 1, 5);
    InitMacStep();
    const step_header h = STEP_Header(file.name, title);
    const short written = XCHG_WriteReplacing(
        file, [&](const char* path) { return api_xstep_write(items, path, h); });
    PROMPT_ClearStatus(1);
    for (EntData* t : temporaries)
        delete t;
    return written;
}

short STEP_Read(FileNameSpec file, short repair) {
    char path[kFileNameSpecText + 1] = {};
    file.FullName(path, sizeof path);
    std::vector<xchg_item> items;
    PROMPT_ShowStatus(1, SS_Text(kStr3997_ReadingSTEPFile).c_str(), 5, 1, 5);
    const outcome r = api_xstep_read(path, items);
    if (!r.ok()) {
        PROMPT_ClearStatus(1);
        // Titled by the format; the translator's reason follows the text.
        std::string why = SS_Text(kStr6848_STEPFileCouldNot);
        if (!r.detail().empty()) why += " (" + r.detail() + ")";
        ReportError(r, nullptr, why.c_str(), SS_Text(kStr3998_STEP).c_str());
        return 0;
    }
    if (repair)
        for (xchg_item& i : items) {
            if (i.kind != xchg_item::body || !i.entity || GEI_CheckEntity(i.entity)) continue;
            PROMPT_ShowStatus(1, SS_Text(kStr4009_RepairingBody).c_str(), 5, 5, 5);
            if (BODY* repaired = HealedForStep(static_cast<BODY*>(i.entity))) {
                api_del_entity(i.entity);
                i.entity = repaired;
            }
        }
    PROMPT_ShowStatus(1, SS_Text(kStr822_AddingObjectsToDrawing).c_str(), 5, 1, 5);
    XCHG_InsertItems(items, false, nullptr);
    PROMPT_ClearStatus(1);
    return 1;
}
