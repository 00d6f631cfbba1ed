// The 3DM import: the archive read into the model container, dumped and converted.

#include "interaction/exchange/rhinoread.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/progress.h"
#include "interaction/exchange/filefilter_rhino.h"
#include "model/annotations/text.h"
#include "model/curves/acurve.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_curve_constructions.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_spline_edges.h"
#include "model/modeler/gei_stitch.h"
#include "model/solids/solid.h"
#include "model/surfaces/nurbkit_entities.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_iges.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Imports a 3DM file in two passes: Read3dmFile fills the global model from the archive, then
// model.Dump writes a text log and converts the contents on the way. Dump creates the layers
// first, then hands the objects one by one to CModelObject::Dump, which picks a handler by class;
// the handlers build entities and insert them into the drawing list. The handlers look up units,
// layers and text styles in the global model, so it must stay filled until the dump ends.
// RhinoRead resets the shared counters before the read and turns them into the closing report.
COpenNurbsModel model;
// Objects not converted, by kind: 0 curves, 1 surfaces, 2 breps, 3 points, 4 annotations, 5
// meshes, 6 other classes. An entry goes up when an object is met and comes down when its
// conversion succeeds, so what remains is the loss. Entry 4 is not lowered; rhino_textsMade is
// subtracted from it at the end.
int Stats[7] = {0, 0, 0, 0, 0, 0, 0};
FILE_ImportReport rhino_report{""};
long rhino_textsMade = 0;
// Raised before a face is tried and lowered once its surface exists, so any early way out of the
// attempt leaves the face counted as lost.
long rhino_facesLost = 0;
// Handed to SURFU_MakeSurface with the trims; RhinoRead sets it to 0 when the filter's CurveOption
// is nonzero.
short rhino_2DTrimCurves = 1;
short rhino_AutoHeal = 0;
// Set only while RhinoRead shows its dialog. The label and bar helpers do nothing when it is null,
// so the read and the handlers can run without a dialog.
kvoProgressDlgC* rhino_progDlg = nullptr;
// Text of the step that ended the read; empty means the read went through. RhinoRead shows it
// after the conversion, not in place of it.
std::string rhino_failure;

namespace {

void Debug(const char* text) {
    MSGLOG_AddDebugMsg(text, "3DM", 0);
}

void Label1(const std::string& text) {
    if (rhino_progDlg) rhino_progDlg->SetLabel1(text.c_str());
}
void Label2(const std::string& text) {
    if (rhino_progDlg) rhino_progDlg->SetLabel2(text.c_str());
}
void Label2(unsigned id) {
    Label2(SS_Text(id));
}
void Bar1(double v) {
    if (rhino_progDlg) rhino_progDlg->SetProgressVal1(v);
}
void Bar2(double v) {
    if (rhino_progDlg) rhino_progDlg->SetProgressVal2(v);
}
void Step(unsigned label, double bar) {
    Label2(label);
    Bar2(bar);
}

std::string OfText(unsigned id, int i, int n) {
    char b[300];
    std::snprintf(b, sizeof b, "%s %d of %d", SS_Text(id).c_str(), i, n);
    return b;
}

// A failed step ends the read: its text goes to the debug log and is kept for the alert.
bool Failed(const char* text) {
    Debug(text);
    rhino_failure = text;
    // Some of the failure texts end in a newline meant for the log; the alert gets them without
    // it.
    while (!rhino_failure.empty() && rhino_failure.back() == '\n')
        rhino_failure.pop_back();
    return false;
}

void Insert(EntData* e) {
    if (thelist) thelist->Insert(e);
}

// Gives null for a missing owner or an index outside the table, so callers must test the result.
// The pointer goes into the layer vector and holds only as long as that table is not changed or
// cleared.
const ON_Layer* LayerOf(const CModelObject* owner) {
    const int i = owner ? owner->m_attributes.m_layer_index : -1;
    return i >= 0 && size_t(i) < model.m_layer_table.size() ? &model.m_layer_table[size_t(i)]
                                                            : nullptr;
}

// What differs between the optional tables: the progress step and three messages. A missing table
// is logged and passed over, a corrupt entry ends that table but keeps the entries before it, and
// a failure to end the table ends the whole read.
struct OptionalTable {
    unsigned label;
    double bar;
    const char *missing, *corrupt, *endFailure;
};

} // namespace

// ---- The model container

void COpenNurbsModel::Destroy() {
    m_3dm_file_version = 0;
    m_3dm_file_length = 0;
    m_sStartSectionComments.clear();
    m_properties.Default();
    m_settings.Default();
    m_bitmap_table.clear();
    m_material_table.clear();
    m_layer_table.clear();
    m_light_table.clear();
    m_group_table.clear();
    m_dimstyle_table.clear();
    m_object_table.clear();
    m_userdata_table.clear();
    m_bitmap_table.shrink_to_fit();
    m_object_table.shrink_to_fit();
    m_layer_table.shrink_to_fit();
}

// ---- Reading

bool Read3dmFile(const char* path, COpenNurbsModel& m) {
    char b[1200];
    // Emptied before the file is opened, so a failed open leaves an empty model and not the
    // contents of an earlier import.
    m.Destroy();
    std::snprintf(b, sizeof b, "File:  %s", path ? path : "");
    Debug(b);
    FILE* fp = ON::OpenFile(path, "rb");
    if (!fp) return Failed("  Unable to open.");
    Step(4509, 0);
    ON_BinaryFile archive(ON::archive_mode::read3dm, fp);
    // The file is closed before the first section is read, so the archive has to take what it
    // needs from fp in its constructor.
    ON::CloseFile(fp);

    // The sections are read one after another in file order. Start section, properties and
    // settings are required: a failure in any of them ends the read.
    Step(4510, 0.1);
    if (!archive.Read3dmStartSection(&m.m_3dm_file_version, m.m_sStartSectionComments))
        return Failed("FAILURE in Read3dmStartSection().\n");
    Step(4511, 0.2);
    if (!archive.Read3dmProperties(m.m_properties))
        return Failed("FAILURE in Read3dmProperties().");
    Step(4512, 0.3);
    if (!archive.Read3dmSettings(m.m_settings)) return Failed("FAILURE in Read3dmSettings().");

    // The optional tables, in file order.
    const OptionalTable bitmaps{
        4513, 0.4, "WARNING: Missing or corrupt bitmap table - attempting to continue.",
        "WARNING: Corrupt bitmap found. Skipping rest of bitmap table.",
        "FAILURE in EndRead3dmBitmapTable()."};
    Step(bitmaps.label, bitmaps.bar);
    if (!archive.BeginRead3dmBitmapTable()) {
        Debug(bitmaps.missing);
    } else {
        for (;;) {
            std::unique_ptr<ON_Object> o;
            // The result code steers the table loops: 0 is the regular end, a negative value a
            // corrupt entry, and anything else keeps the entry and goes on.
            const int r = archive.Read3dmBitmap(&o);
            if (r == 0) break;
            if (r < 0) {
                Debug(bitmaps.corrupt);
                break;
            }
            m.m_bitmap_table.emplace_back(std::move(o));
        }
        // Also called after a corrupt entry broke the loop, because the archive must leave this
        // table before the next one can begin.
        if (!archive.EndRead3dmBitmapTable()) return Failed(bitmaps.endFailure);
    }
    const OptionalTable materials{
        4514, 0.5, "WARNING: Missing or corrupt render material table - attempting to continue.",
        "WARNING: Corrupt render material found. Skipping to material table.",
        "FAILURE in EndRead3dmMaterialTable().\n"};
    Step(materials.label, materials.bar);
    if (!archive.BeginRead3dmMaterialTable()) {
        Debug(materials.missing);
    } else {
        for (;;) {
            std::unique_ptr<ON_Object> o;
            const int r = archive.Read3dmMaterial(&o);
            if (r == 0) break;
            if (r < 0) {
                Debug(materials.corrupt);
                break;
            }
            m.m_material_table.emplace_back(std::move(o));
        }
        if (!archive.EndRead3dmMaterialTable()) return Failed(materials.endFailure);
    }
    const OptionalTable layers{4515, 0.6,
                               "WARNING: Missing or corrupt layer table - attempting to continue.",
                               "WARNING: Corrupt layer found. Skipping rest of layer table.",
                               "FAILURE in EndRead3dmLayerTable()."};
    Step(layers.label, layers.bar);
    if (!archive.BeginRead3dmLayerTable()) {
        Debug(layers.missing);
    } else {
        for (;;) {
            std::unique_ptr<ON_Layer> l;
            const int r = archive.Read3dmLayer(&l);
            if (r == 0) break;
            if (r < 0) {
                Debug(layers.corrupt);
                break;
            }
            // Stored in file order and by value: an object's m_layer_index is used as a position
            // in this vector, so no layer may be left out or moved.
            m.m_layer_table.push_back(*l);
        }
        if (!archive.EndRead3dmLayerTable()) return Failed(layers.endFailure);
    }
    const OptionalTable groups{4516, 0.7,
                               "WARNING: Missing or corrupt group table - attempting to continue.",
                               "WARNING: Corrupt group found. Skipping rest of group table.",
                               "FAILURE in EndRead3dmGroupTable()."};
    Step(groups.label, groups.bar);
    if (!archive.BeginRead3dmGroupTable()) {
        Debug(groups.missing);
    } else {
        for (;;) {
            std::unique_ptr<ON_Object> o;
            const int r = archive.Read3dmGroup(&o);
            if (r == 0) break;
            if (r < 0) {
                Debug(groups.corrupt);
                break;
            }
            m.m_group_table.emplace_back(std::move(o));
        }
        if (!archive.EndRead3dmGroupTable()) return Failed(groups.endFailure);
    }
    // The dimension styles hold the heights of version 6 texts; without them texts keep the
    // default height.
    if (!archive.BeginRead3dmDimStyleTable()) {
        Debug("WARNING: Missing or corrupt dimension style table - attempting to continue.");
    } else {
        int r = 1;
        while (r > 0) {
            std::unique_ptr<ON_Object> o;
            // The entry is looked at before r is tested, so the last pass, with r at 0 or below,
            // runs through the cast as well; a null result of the cast adds nothing.
            r = archive.Read3dmDimStyle(&o);
            if (const ON_DimStyle* style = ON_DimStyle::Cast(o.get()))
                m.m_dimstyle_table.push_back(*style);
        }
        // A damaged style costs the styles only: the texts keep the default height.
        if (r < 0 || !archive.EndRead3dmDimStyleTable()) {
            Debug("WARNING: Corrupt dimension style found. Skipping dimension style table.");
            m.m_dimstyle_table.clear();
            // After a negative r the End call is skipped by the || and the table is still open.
            // Passing over it lets the lights and objects behind it be read; if that fails too,
            // the read ends.
            if (!archive.PassOverDimStyleTable())
                return Failed("FAILURE in EndRead3dmDimStyleTable().");
        }
    }
    const OptionalTable lights{4517, 0.8,
                               "WARNING: Missing or corrupt light table - attempting to continue.",
                               "WARNING: Corrupt render light found. Skipping rest of light table.",
                               "FAILURE in EndRead3dmLightTable()."};
    Step(lights.label, lights.bar);
    if (!archive.BeginRead3dmLightTable()) {
        Debug(lights.missing);
    } else {
        for (;;) {
            std::unique_ptr<ON_Object> o;
            ON_3dmObjectAttributes attributes;
            const int r = archive.Read3dmLight(&o, &attributes);
            if (r == 0) break;
            if (r < 0) {
                Debug(lights.corrupt);
                break;
            }
            // The light's attributes are kept beside it, since the dump prints both.
            m.m_light_table.push_back({std::shared_ptr<ON_Object>(std::move(o)), attributes});
        }
        if (!archive.EndRead3dmLightTable()) return Failed(lights.endFailure);
    }

    Step(4518, 0.9);
    // Unlike the tables before it, the object table is required. The tables already read stay in
    // the model when this fails, so RhinoRead still dumps them and creates their layers.
    if (!archive.BeginRead3dmObjectTable())
        return Failed("WARNING: Missing or corrupt object table.");
    for (;;) {
        CModelObject object;
        std::unique_ptr<ON_Object> o;
        const int r = archive.Read3dmObject(&o, &object.m_attributes, 0);
        if (r == 0) break;
        if (r < 0) {
            Debug("WARNING: Corrupt object found. Skipping rest of object table.");
            // What follows a damaged object is out of reach: how much the table held is unknown.
            rhino_report.Found();
            rhino_report.LeftOut("damaged objects");
            rhino_report.Note("the object table is damaged after its object " +
                              std::to_string(m.m_object_table.size()) +
                              "; the rest of it could not be read");
            break;
        }
        // The object pointer decides, not the code: whatever arrives with an object is kept, and
        // the codes below only sort the cases that brought none.
        if (o) {
            object.m_object = std::move(o);
            m.m_object_table.push_back(object);
            continue;
        }
        // A skipped object does not enter m_object_table, so it is reported as found here;
        // RhinoRead later adds the size of the table to that number.
        rhino_report.Found();
        if (r == 2) {
            Debug("WARNING: Skipping object because it's filtered.");
            rhino_report.LeftOut("objects filtered out");
        } else if (r == 3) {
            Debug("WARNING: Skipping object because it's newer than this code.  Update your "
                  "OpenNURBS toolkit.");
            rhino_report.LeftOut("objects of a newer version");
        } else {
            Debug("WARNING: Skipping object for unknown reason.");
            rhino_report.LeftOut("objects that could not be read");
        }
    }
    if (!archive.EndRead3dmObjectTable()) return Failed("FAILURE in EndRead3dmObjectTable().");

    Step(4519, 1.0);
    ON_UUID plugin;
    // Trouble in the user tables is logged and ends this loop, but the read still succeeds because
    // the objects are already in.
    while (archive.BeginRead3dmUserTable(plugin)) {
        m.m_userdata_table.push_back({plugin, {}});
        if (!archive.Read3dmAnonymousUserTable(m.m_userdata_table.back().m_goo)) {
            Debug("WARNING: Corrupt user table found. Skipping rest of use table.");
            break;
        }
        if (!archive.EndRead3dmUserTable()) {
            Debug("FAILURE in EndRead3dmUserTable().");
            break;
        }
    }
    // If the end mark cannot be read, the length stays at the 0 set by Destroy and DumpSummary
    // leaves its line out.
    size_t length = 0;
    if (!archive.Read3dmEndMark(&length))
        Debug("FAILURE in Read3dmEndMark( &model.m_file_length ).");
    else
        m.m_3dm_file_length = int(length);
    return true;
}

// ---- Dump and conversion

void COpenNurbsModel::DumpSummary(ON_TextLog& log) {
    char b[400];
    std::snprintf(b, sizeof b, "File version: %d", m_3dm_file_version);
    Debug(b);
    if (m_3dm_file_length >= 1) {
        std::snprintf(b, sizeof b, "File length: %d bytes", m_3dm_file_length);
        Debug(b);
    }
    if (!m_sStartSectionComments.empty()) {
        Debug("Start section comments:");
        Debug(m_sStartSectionComments.c_str());
    }
    m_properties.Dump(log);
    log.Print("\n");
    m_settings.Dump(log);
    log.Print("\n");
    Debug("Contents:");
    const std::pair<const char*, size_t> counts[] = {
        {"%d embedded bitmaps", m_bitmap_table.size()},
        {"%d render material definitions", m_material_table.size()},
        {"%d layers", m_layer_table.size()},
        {"%d render lights", m_light_table.size()},
        {"%d groups", m_group_table.size()},
        {"%d objects", m_object_table.size()},
        {"%d user data objects", m_userdata_table.size()},
    };
    // Each format must hold exactly one %d, because one int is passed for it.
    for (const auto& [format, n] : counts) {
        std::snprintf(b, sizeof b, format, int(n));
        Debug(b);
    }
}

// Does more than log: the layer section creates the drawing's layers and the object section
// converts the objects. The layers have to come first, since rhino_AssignAttributes puts entities
// on them by name.
void COpenNurbsModel::Dump(ON_TextLog& log) {
    Label2(4532);
    log.Print("Model summary:\n");
    log.PushIndent();
    DumpSummary(log);
    log.PopIndent();
    log.Print("\n");

    Label2(4533);
    log.Print("Material table:\n");
    log.PushIndent();
    for (size_t i = 0; i < m_material_table.size(); ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "Material %d:", int(i));
        Debug(b);
        log.PushIndent();
        if (m_material_table[i]) m_material_table[i]->Dump(log);
        log.PopIndent();
    }
    log.PopIndent();
    log.Print("\n");

    Label2(4534);
    log.Print("Layer table:\n");
    log.PushIndent();
    for (size_t i = 0; i < m_layer_table.size(); ++i) {
        const ON_Layer& l = m_layer_table[i];
        log.Print("Layer %d:\n", int(i));
        log.PushIndent();
        l.Dump(log);
        log.PopIndent();
        char name[256];
        rhino_WideToChar(l.LayerName(), name, sizeof name);
        const short visible = l.IsVisible() ? 1 : 0;
        // The third argument is 1 only for a layer that is visible and not changeable; a hidden
        // layer passes 0 for both.
        pw_layerCreate(name, visible, short(visible && !l.IsChangeable() ? 1 : 0),
                       static_cast<unsigned char>(255));
    }
    log.PopIndent();
    log.Print("\n");

    Label2(4535);
    log.Print("Light table:\n");
    log.PushIndent();
    for (size_t i = 0; i < m_light_table.size(); ++i) {
        log.Print("Light %d:\n", int(i));
        log.PushIndent();
        m_light_table[i].attributes.Dump(log);
        if (m_light_table[i].light) m_light_table[i].light->Dump(log);
        log.PopIndent();
    }
    log.PopIndent();
    log.Print("\n");

    Label2(4536);
    log.Print("Group table:\n");
    log.PushIndent();
    for (size_t i = 0; i < m_group_table.size(); ++i) {
        log.Print("Group %d:\n", int(i));
        log.PushIndent();
        if (m_group_table[i]) m_group_table[i]->Dump(log);
        log.PopIndent();
    }
    log.PopIndent();
    log.Print("\n");

    Label2(4537);
    log.Print("Object table:\n");
    log.PushIndent();
    DumpObjectTable(log);
    log.PopIndent();
}

void COpenNurbsModel::DumpObjectTable(ON_TextLog& log) {
    const int n = int(m_object_table.size());
    for (int i = 0; i < n; ++i) {
        // The upper bar counts objects, the lower one the work within an object: with 4 objects
        // the first sets 0.25. With n = 0 the loop does not run, so nothing is divided by zero.
        Bar1(double(i + 1) / n);
        Label1(OfText(4528, i + 1, n));
        Bar2(0);
        Label2(4529);
        log.Print("Object %d:\n", i);
        log.PushIndent();
        m_object_table[size_t(i)].m_attributes.Dump(log);
        // This call converts the object besides logging it, and the handlers may move the lower
        // bar and its label.
        m_object_table[size_t(i)].Dump(log);
        log.PopIndent();
    }
    if (n) {
        Label1(SS_Text(kStr4530_ObjectsConverted));
        Label2(4531);
    }
}

namespace {

// Deletes the entities and then empties the list, so no dangling pointers stay behind. Meant for
// lists that own their entries, such as collected trims, not for entities already in the drawing
// list.
void DeleteAll(kvoList& list) {
    for (long i = 0; i < list.Qty(); ++i)
        delete static_cast<EntData*>(list.Data(i));
    list.Reset();
}

// The face's surface in NURBS form (tolerance 0); false for a bad index or another class.
bool SurfaceOf(const ON_Brep& b, int si, ON_NurbsSurface& out) {
    return si >= 0 && size_t(si) < b.m_S.size() && b.m_S[size_t(si)] &&
           b.m_S[size_t(si)]->GetNurbForm(out, 0);
}

// The face's trims as 2D trim curves and their edges' 3D curves; false when an index or a curve
// is missing.
bool CollectTrims(const CModelObject* owner, const ON_Brep& b, const ON_BrepFace& f,
                  kvoList& trims2D, kvoList& edges3D) {
    for (int li : f.m_li) {
        // Leaving here or further down can leave curves in both lists; the caller frees them
        // whatever the result.
        if (li < 0 || size_t(li) >= b.m_L.size()) return false;
        for (int ti : b.m_L[size_t(li)].m_ti) {
            if (ti < 0 || size_t(ti) >= b.m_T.size()) return false;
            const ON_BrepTrim& t = b.m_T[size_t(ti)];
            if (t.m_c2i < 0 || size_t(t.m_c2i) >= b.m_C2.size() || !b.m_C2[size_t(t.m_c2i)])
                return false;
            // Trim curves lie in the surface's parameter plane, so they are made flat and are not
            // scaled to inches.
            HandleCurve(owner, b.m_C2[size_t(t.m_c2i)].get(), 1, 0, &trims2D);
            // Edge index -1 marks a trim without an edge: it gives a 2D curve but no 3D one, so
            // the two lists may differ in length. Any other negative index is an error.
            if (t.m_ei == -1) continue;
            if (t.m_ei < 0 || size_t(t.m_ei) >= b.m_E.size()) return false;
            const int c3 = b.m_E[size_t(t.m_ei)].m_c3i;
            if (c3 < 0 || size_t(c3) >= b.m_C3.size() || !b.m_C3[size_t(c3)]) return false;
            // Left at the file's size on purpose: the surface is built from unscaled control
            // points too, and rhino_MakePWsurface scales the finished result once.
            HandleCurve(owner, b.m_C3[size_t(c3)].get(), 0, 0, &edges3D);
        }
    }
    return true;
}

} // namespace

// A brep that is a plain surface goes through without trims. Any other manifold brep is turned
// into one trimmed surface per face, and these may then be joined into a solid. CModelObject::Dump
// has counted the brep in Stats[2] before this call; the count is lowered here on success.
void HandleBrep(const CModelObject* owner, const ON_Brep& b) {
    const int n = int(b.m_F.size());
    if (b.IsSurface()) {
        for (int i = 0; i < n; ++i) {
            Label2(OfText(4524, i + 1, n));
            Bar2(double(i + 1) / n);
            ON_NurbsSurface nurbs;
            if (SurfaceOf(b, b.m_F[0].m_si, nurbs) &&
                rhino_MakePWsurface(owner, &nurbs, nullptr, nullptr, nullptr))
                --Stats[2];
        }
        return;
    }
    // A brep that is not manifold makes nothing and stays counted in Stats[2].
    if (!b.IsManifold()) return;
    kvoList surfaces;
    for (int i = 0; i < n; ++i) {
        const ON_BrepFace& f = b.m_F[size_t(i)];
        ON_NurbsSurface nurbs;
        // A face that cannot be made costs that face: the brep comes in without it, and says so.
        ++rhino_facesLost;
        if (!SurfaceOf(b, f.m_si, nurbs)) continue;
        kvoList trims2D, edges3D;
        if (CollectTrims(owner, b, f, trims2D, edges3D)) {
            Label2(OfText(4525, i + 1, n));
            Bar2(double(i + 1) / n);
            ASurfClass* surface = nullptr;
            if (rhino_MakePWsurface(owner, &nurbs, &trims2D, &edges3D, &surface) && surface) {
                surfaces.Add(surface);
                --rhino_facesLost;
            }
        }
        // The trim curves were never inserted into the drawing, so they are freed here whether or
        // not the face came out.
        DeleteAll(trims2D);
        DeleteAll(edges3D);
    }
    // The brep counts as converted even when some faces failed; those are reported through
    // rhino_facesLost.
    --Stats[2];
    if (!b.IsSolid() || !rhino_AutoHeal || surfaces.Qty() == 0) return;
    // Joining is an optional extra: if it fails the separate surfaces remain, so the modeler's
    // error dialog is held back until the attempt is over.
    GEI_SetShowErrorDialog(0);
    Label2(4523);
    auto* solid = new SolidClass();
    solid->m_flags.SetSubType(16);
    double volume = 0;
    // The faces must join and the result must also yield a closed volume; if either fails the
    // solid is thrown away.
    if (GEI_SolidFromFaces(&surfaces, solid, 1, 0, 0, 0, 0, 0.1, 0.1, 0) &&
        GEI_ClosedVolume(solid, &volume)) {
        // No scaling here, because the surfaces were scaled when they were made. A second pass
        // would shrink a millimeter model by 25.4 twice.
        rhino_AssignAttributes(solid, owner, 0);
        Insert(solid);
        // The surfaces are already in the drawing list, so they are marked deleted and not freed;
        // the solid takes their place.
        for (long i = 0; i < surfaces.Qty(); ++i)
            static_cast<EntData*>(surfaces.Data(i))->m_flags.SetDeleted(1);
    } else {
        delete solid;
    }
    GEI_SetShowErrorDialog(1);
}

void HandleText(const CModelObject* owner, const ON_TextEntity& t) {
    char text[512], face[512];
    rhino_WideToChar(t.m_text, text, sizeof text);
    rhino_WideToChar(t.m_facename, face, sizeof face);
    double height = t.m_height;
    // A version 6 text takes its height from the dimension style with the same id. Without a
    // match, for instance after the style table was dropped, the text's own m_height stands.
    if (t.m_v6)
        for (const ON_DimStyle& style : model.m_dimstyle_table)
            if (style.m_id == t.m_dimstyle) height = style.m_text_height;
    TextClass* entity = nullptr;
    // The pw_ calls report success as 0, unlike the GEI_ calls, where nonzero means success.
    if (pw_Text(Pt3D(t.m_origin.x, t.m_origin.y, t.m_origin.z), &entity) != 0 || !entity) return;
    if (pw_strText(text, entity) != 0 || pw_heightText(float(height), entity) != 0) {
        delete entity;
        return;
    }
    entity->SetTextType(TEXT_GetFontID(face));
    rhino_AssignAttributes(entity, owner, 1);
    Insert(entity);
    // Stats[4] stays raised even for a text that came in; this counter is what balances it in
    // RhinoRead.
    ++rhino_textsMade;
}

void CModelObject::Dump(ON_TextLog& log) const {
    const ON_Object* o = m_object.get();
    if (!o) return;
    o->Dump(log);
    // The classes are tested in turn and the first match takes the object. The kind is counted
    // before its handler runs, so a handler that gives up needs no bookkeeping of its own.
    if (ON_Curve::Cast(o)) {
        ++Stats[0];
        HandleCurve(this, o, 0, 1, nullptr);
    } else if (const ON_Surface* s = ON_Surface::Cast(o)) {
        ++Stats[1];
        // A surface of another class is not converted and stays in Stats[1].
        if (const ON_NurbsSurface* ns = ON_NurbsSurface::Cast(s))
            rhino_MakePWsurface(this, ns, nullptr, nullptr, nullptr);
    } else if (const ON_Brep* b = ON_Brep::Cast(o)) {
        ++Stats[2];
        HandleBrep(this, *b);
    } else if (ON_Mesh::Cast(o)) {
        ++Stats[5];
        HandleMesh(this);
    } else if (ON_Annotation::Cast(o)) {
        ++Stats[4];
        // Annotations other than texts are logged and counted but make no entity.
        if (const ON_TextEntity* t = ON_TextEntity::Cast(o)) HandleText(this, *t);
    } else if (const ON_Point* p = ON_Point::Cast(o)) {
        Label2(4526);
        ++Stats[3];
        PointClass* point = nullptr;
        if (pw_Point(Pt3D(p->point.x, p->point.y, p->point.z), &point) == 0 && point) {
            rhino_AssignAttributes(point, this, 1);
            Insert(point);
            --Stats[3];
        }
    } else {
        ++Stats[6];
    }
}

// Converts one curve. A nonzero flat drops z to 0 for trim curves. With collect the new entity
// goes into that list, which then owns it, and Stats is left alone; without it the entity is
// inserted into the drawing and Stats[0] is lowered. A curve that cannot be made adds nothing and
// stays counted.
void HandleCurve(const CModelObject* owner, const ON_Object* object, short flat, short scaleToUnits,
                 kvoList* collect) {
    Label2(4522);
    EntData* made = nullptr;
    short scaleAfter = scaleToUnits;
    if (const ON_NurbsCurve* nc = ON_NurbsCurve::Cast(object)) {
        Label2(4520);
        const int n = nc->CVCount();
        if (n < 1 || n > 9999) return;
        // Scaled in its control points: the modeler transforms bodies only, so a curve scaled
        // afterwards raised an error alert and kept its modeler edge at the file's size.
        const double f = scaleToUnits ? rhino_InchesPerUnit(model.m_settings.m_unit_system) : 1.0;
        // The points already carry the factor, so rhino_AssignAttributes must not scale this curve
        // again.
        scaleAfter = 0;
        std::vector<Pt3D> points(static_cast<size_t>(n));
        std::vector<double> weights(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double w = nc->Weight(i);
            if (w < 1e-4) w = 1;
            const ON_4dPoint cv = nc->CV(i);
            // Control points are stored multiplied by their weight: x = 6 with weight 2 is the
            // point 3, or 36 in a file in feet, where f is 12. A weight near zero or below is
            // replaced by 1, which avoids dividing by it.
            points[size_t(i)] = Pt3D(f * cv.x / w, f * cv.y / w, flat ? 0.0 : f * cv.z / w);
            weights[size_t(i)] = w;
        }
        auto* curve = new ACurveClass();
        // The modeler is given the degree, one less than the order: order 4 is a cubic, degree 3.
        if (!GEI_ControlPtsToCurve(nc->Order() - 1, nc->IsRational() ? 1 : 0, n, nc->KnotCount(),
                                   nc->KnotArray(), points.data(),
                                   nc->IsRational() ? weights.data() : nullptr, curve)) {
            delete curve;
            return;
        }
        CurveClass* result = curve;
        if (!flat) {
            curve->m_flags.SetSubType(20);
            curve->CalcControlPoints();
        }
        double length = 0;
        GEI_GetCurveLength(curve, &length, 0, 1);
        char text[kGEIPropertyTextSize];
        // The curve is in inches by now, so both the length limit and the rebuild tolerance carry
        // f. In a file in feet 0.005 becomes 0.06 inch.
        if (length > 1e-5 * f && GEI_CurveProperties(curve, text) > 6) {
            CurveClass* refit = nullptr;
            // 0.005 in the file's units.
            if (GEI_RebuildCurve(curve, 0.005 * f, &refit) && refit) {
                // The refit replaces the first curve, which is freed here; if the rebuild fails,
                // the first curve is kept.
                delete curve;
                result = refit;
            }
        }
        if (!result->Regen()) {
            delete result;
            return;
        }
        made = result;
    } else if (ON_ArcCurve::Cast(object)) {
        // Made stays null for this class and the next, so nothing is inserted and the curve
        // remains in Stats[0].
        Debug("WARNING: ARC not proccessed.");
    } else if (ON_CurveOnSurface::Cast(object)) {
        Debug("WARNING: CURVE ON SURFACE not proccessed.");
    } else if (const ON_LineCurve* lc = ON_LineCurve::Cast(object)) {
        Label2(4521);
        LineClass* line = nullptr;
        const Pt3D a(lc->m_from.x, lc->m_from.y, flat ? 0.0 : lc->m_from.z);
        const Pt3D b(lc->m_to.x, lc->m_to.y, flat ? 0.0 : lc->m_to.z);
        // Built at the file's size; scaleAfter still equals scaleToUnits, so
        // rhino_AssignAttributes does the scaling.
        if (pw_Line(a, b, &line) == 0) made = line;
    } else if (const ON_PolyCurve* pc = ON_PolyCurve::Cast(object)) {
        for (int i = 0; i < pc->Count(); ++i) {
            const ON_Curve* segment = pc->SegmentCurve(i);
            if (!segment) continue;
            // Segments are counted in place of the polycurve. With three segments, one of them an
            // arc, the count goes 1 + 3, minus 2 converted, minus 1 for the polycurve itself,
            // which leaves the one lost arc.
            if (!collect) ++Stats[0];
            HandleCurve(owner, segment, flat, scaleToUnits, collect);
        }
        if (!collect) --Stats[0];
        return;
    }
    if (!made) return;
    rhino_AssignAttributes(made, owner, scaleAfter);
    if (collect) {
        collect->Add(made);
    } else {
        Insert(made);
        --Stats[0];
    }
}

// Builds a surface from the NURBS data, trimmed when the curve lists are given, and inserts it
// into the drawing. Returns 1 on success and 0 when nothing was made. The pointer in out is for
// reference only, as the drawing list already holds the surface.
short rhino_MakePWsurface(const CModelObject* owner, const ON_NurbsSurface* s, kvoList* trims2D,
                          kvoList* edges3D, ASurfClass** out) {
    if (out) *out = nullptr;
    if (!s) return 0;
    NurbSurfClass net;
    const int nU = s->CVCount(0), nV = s->CVCount(1);
    const int kU = s->KnotCount(0), kV = s->KnotCount(1);
    // An openNURBS knot vector holds order + point count - 2 values, two fewer than the IGES form:
    // 6 against 8 for a cubic with 4 points. The arrays get 10 spare places, and the knots are
    // copied in before SURFU_IGESKnots works on the net.
    if (!net.Allocate(nU, nV, kU + 10, kV + 10)) return 0;
    net.dimension = 3;
    net.rationalU = net.rationalV = s->IsRational() ? 1 : 0;
    net.nU = nU, net.nV = nV;
    net.formU = s->IsClosed(0) ? 1 : 0, net.formV = s->IsClosed(1) ? 1 : 0;
    net.poleU = s->IsPeriodic(0) ? 1 : 0, net.poleV = s->IsPeriodic(1) ? 1 : 0;
    net.degreeU = int16_t(s->Degree(0)), net.degreeV = int16_t(s->Degree(1));
    net.knotCountU = kU, net.knotCountV = kV;
    for (int i = 0; i < kU; ++i)
        net.knotsU[i] = s->Knot(0, i);
    for (int i = 0; i < kV; ++i)
        net.knotsV[i] = s->Knot(1, i);
    SURFU_IGESKnots(&net);
    size_t k = 0;
    // Points are laid out with v running fastest, so k = u * nV + v: with nV = 4, the point u = 2,
    // v = 1 is at 9. Weights and points share that index.
    for (int u = 0; u < nU; ++u)
        for (int v = 0; v < nV; ++v, ++k) {
            double w = s->Weight(u, v);
            if (w < 1e-5) w = 1;
            const ON_4dPoint cv = s->CV(u, v);
            net.points[k] = Pt3D(cv.x / w, cv.y / w, cv.z / w);
            net.weights[k] = w;
        }
    ASurfClass* surface = nullptr;
    if (!SURFU_MakeSurface(net, trims2D, edges3D, &surface, rhino_2DTrimCurves) || !surface)
        return 0;
    // Scaling comes last, once surface, trims and edges have been put together in the file's
    // units.
    rhino_AssignAttributes(surface, owner, 1);
    Insert(surface);
    // Lowers the surface count only when s is the object itself. For a brep face s is a temporary
    // of HandleBrep and the owner is a brep, so Stats[1] is not touched.
    if (ON_NurbsSurface::Cast(owner ? owner->m_object.get() : nullptr) == s) --Stats[1];
    if (out) *out = surface;
    return 1;
}

void HandleMesh(const CModelObject* owner) {
    Label2(4527);
    const ON_Mesh* m = ON_Mesh::Cast(owner ? owner->m_object.get() : nullptr);
    // A mesh that brings face normals is not converted and stays counted in Stats[5].
    if (!m || m->HasFaceNormals()) return;
    const int n = m->VertexCount();
    std::vector<Pt3D> vertices(static_cast<size_t>(n)), normals;
    for (int i = 0; i < n; ++i)
        vertices[size_t(i)] = Pt3D(m->m_V[size_t(i)].x, m->m_V[size_t(i)].y, m->m_V[size_t(i)].z);
    if (m->HasVertexNormals())
        for (const ON_Mesh::Float3& v : m->m_N)
            normals.emplace_back(v.x, v.y, v.z);
    auto* mesh = new MeshClass();
    mesh->m_flags.SetSubType(MESH_OWN);
    mesh->AssignVertex(vertices.data(), n);
    if (!normals.empty()) mesh->AssignNormals(normals.data(), long(normals.size()));
    std::vector<FacetStruct> facets;
    for (const ON_MeshFace& f : m->m_F) {
        FacetStruct fs{};
        // Vertex normals run parallel to the vertices, so a corner uses the same index for both.
        for (int k = 0; k < 4; ++k)
            fs.vertex[k] = fs.normal[k] = f.vi[k];
        // openNURBS marks a triangle by repeating its third vertex as the fourth; here the fourth
        // place is set to -1 instead, which the code below tests for.
        if (!f.IsQuad()) fs.vertex[3] = fs.normal[3] = -1;
        facets.push_back(fs);
    }
    // Without vertex normals each facet gets its flat normal: the drawing file keeps no mesh
    // without normals.
    if (normals.empty()) {
        std::vector<Pt3D> flat;
        for (FacetStruct& fs : facets) {
            const Pt3D& a = vertices[size_t(fs.vertex[0])];
            const Pt3D& b = vertices[size_t(fs.vertex[1])];
            // For a quad c is the fourth vertex and d the third, so u and v are the diagonals. The
            // unit square (0,0), (1,0), (1,1), (0,1) gives u = (1,1), v = (-1,1) and a normal of
            // length 2 along +z.
            const Pt3D& c = vertices[size_t(fs.vertex[fs.vertex[3] < 0 ? 2 : 3])];
            const Pt3D& d = vertices[size_t(fs.vertex[2])];
            // The cross product of the diagonals (of the two sides for a triangle).
            const Pt3D u(d.x - a.x, d.y - a.y, d.z - a.z), v(c.x - b.x, c.y - b.y, c.z - b.z);
            Pt3D n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
            // For a triangle c and d are the same vertex, so the normal is taken again from the
            // two sides that start at a.
            if (fs.vertex[3] < 0) {
                const Pt3D p(b.x - a.x, b.y - a.y, b.z - a.z), q(d.x - a.x, d.y - a.y, d.z - a.z);
                n = Pt3D(p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x);
            }
            const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A facet without area has no direction and gets +z, which avoids a division by zero.
            flat.push_back(len > 0 ? Pt3D(n.x / len, n.y / len, n.z / len) : Pt3D(0, 0, 1));
            // The facet's corners share the one normal just added; the unused fourth corner of a
            // triangle keeps -1.
            for (int k = 0; k < 4; ++k)
                fs.normal[k] = fs.vertex[k] < 0 ? -1 : int32_t(flat.size() - 1);
        }
        mesh->AssignNormals(flat.data(), long(flat.size()));
    }
    mesh->AssignFacets(facets.data(), long(facets.size()));
    // The mesh is not in the drawing yet, so it can simply be deleted when it does not regenerate.
    if (!mesh->Regen()) {
        delete mesh;
        return;
    }
    rhino_AssignAttributes(mesh, owner, 1);
    Insert(mesh);
    --Stats[5];
}

// The factor that turns a length in the file into inches: 25.4 in a millimeter file becomes 1, and
// 2 in a file in feet becomes 24. A new unit needs its case here, or its lengths are taken as
// inches.
double rhino_InchesPerUnit(int unitSystem) {
    switch (unitSystem) {
    case ON_microns:
        return InchPerMillimeter / 1000.0;
    case ON_millimeters:
        return InchPerMillimeter;
    case ON_centimeters:
        return InchPerCentimeter;
    case ON_meters:
        return InchPerMeter;
    case ON_kilometers:
        return InchPerKilometer;
    case ON_microinches:
        return InchPerMicroinche;
    case ON_mils:
        return InchPerMils;
    case ON_feet:
        return 12.0;
    case ON_miles:
        return 63360.0;
    case ON_angstroms:
        return InchPerMeter * 1e-10;
    case ON_nanometers:
        return InchPerMeter * 1e-9;
    case ON_decimeters:
        return InchPerDecimeter;
    case ON_dekameters:
        return InchPerDecameter;
    case ON_hectometers:
        return InchPerHectometer;
    case ON_megameters:
        return InchPerMeter * 1e6;
    case ON_gigameters:
        return InchPerMeter * 1e9;
    case ON_yards:
        return 36.0;
    case ON_printer_point:
        return InchPerPoint;
    case ON_printer_pica:
        return 1.0 / 6.0;
    case ON_nautical_mile:
        return InchPerMeter * 1852.0;
    case ON_astronomical:
        return InchPerMeter * 1.495978707e11;
    case ON_lightyears:
        return InchPerMeter * 9.4607304725808e15;
    case ON_parsecs:
        return InchPerMeter * 3.08567758149137e16;
    default: // no units, inches, custom
        return 1.0;
    }
}

// Gives a new entity its scale, layer, color and state from the object it came from. Callers whose
// geometry is already in inches, or must stay in file units, pass 0 for scaleToUnits.
void rhino_AssignAttributes(EntData* e, const CModelObject* owner, short scaleToUnits) {
    if (!e || !owner) return;
    const double f = rhino_InchesPerUnit(model.m_settings.m_unit_system);
    if (scaleToUnits && f != 1.0) {
        Matrix4 m;
        m.scale(f, f, f);
        m.Type(MAT_TYPE_SCALE);
        e->Modify(2, m, nullptr);
    }
    const ON_Layer* layer = LayerOf(owner);
    if (layer) {
        char name[256];
        // Converted with the same function and buffer size as in COpenNurbsModel::Dump, so a long
        // or unmappable name is shortened or altered alike in both places and still matches its
        // layer.
        rhino_WideToChar(layer->LayerName(), name, sizeof name);
        pw_layerEntity(e, name);
    }
    ON_Color c;
    // Source 0 takes the layer's color and source 1 the object's own. Any other source, or source
    // 0 without a valid layer, leaves the default ON_Color.
    if (owner->m_attributes.ColorSource() == 0)
        c = layer ? layer->Color() : ON_Color();
    else if (owner->m_attributes.ColorSource() == 1)
        c = owner->m_attributes.m_color;
    RGB8 rgb;
    rgb.red = static_cast<unsigned char>(c.Red());
    rgb.green = static_cast<unsigned char>(c.Green());
    rgb.blue = static_cast<unsigned char>(c.Blue());
    pw_colorEntity(e, rgb);
    // Object mode 1 is hidden and mode 2 is locked; other modes leave the flags as they are.
    if (owner->m_attributes.Mode() == 1) e->m_flags.shown = 0;
    if (owner->m_attributes.Mode() == 2) e->m_flags.locked = 1;
}

// Turns UTF-16 into one Mac Roman byte per character. A text too long for the buffer is cut at
// size - 1 bytes, and the result is terminated whenever the buffer is usable.
void rhino_WideToChar(const ON_wString& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    const std::u16string& s = text.Array();
    int k = 0;
    for (size_t i = 0; i < s.size() && k < size - 1; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
            // Two surrogates make one character: D83D DE00 gives 10000 + F400 + 200 = 1F600 in
            // hex. The extra step of i keeps the second half from being converted again.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        }
        // A result of 0 means Mac Roman has no such character; writing it would end the text
        // early, so '?' takes its place.
        const unsigned char m = SYS_UnicodeToMacRoman(c);
        buffer[k++] = m ? char(m) : '?';
    }
    buffer[k] = '\0';
}

std::string rhino_Summary(const int stats[7]) {
    std::string out;
    char b[400];
    if (stats[0]) {
        std::snprintf(b, sizeof b, "%s:\t\t%4d", SS_Text(kStr4538_CurvesNotImported).c_str(),
                      stats[0]);
        out += b;
    }
    // The labels of kinds 1 to 5 have consecutive ids, 4539 to 4543, so the order of Stats and of
    // these strings must stay in step. Character 13 starts a new row; kinds with a count of 0 get
    // none.
    for (int i = 1; i <= 5; ++i)
        if (stats[i]) {
            std::snprintf(b, sizeof b, "%c%s:\t%4d", 13, SS_Text(unsigned(4538 + i)).c_str(),
                          stats[i]);
            out += b;
        }
    if (stats[6]) {
        std::snprintf(b, sizeof b, "%c%s:\t%4d", 13, SS_Text(kStr745_UnknownLayers).c_str(),
                      stats[6]);
        out += b;
    }
    return out;
}

void RhinoRead(FileNameSpec file, kvoFileFilterC* filter) {
    // Null for no filter or one of another class; the import then runs with rhino_2DTrimCurves at
    // 1 and no healing.
    const auto* rhino = dynamic_cast<kvoRhinoFilterC*>(filter);
    rhino_2DTrimCurves = rhino && rhino->CurveOption != 0 ? 0 : 1;
    rhino_AutoHeal = rhino ? rhino->AutoHeal : 0;
    // The counters, the report and the failure text are globals that outlive an import, so they
    // are cleared before the read starts to add to them.
    for (int& s : Stats)
        s = 0;
    rhino_failure.clear();
    rhino_report = FILE_ImportReport(SS_Text(kStr746_Rhino3DMImport).c_str());
    rhino_textsMade = 0;
    rhino_facesLost = 0;

    // Without the dump log the import goes on; the dump then stays in memory.
    const std::string logPath = FILE_BuildTempFile("") + "3dmInputResults.txt";
    FILE* logFile = ON::OpenFile(logPath.c_str(), "w");
    ON_TextLog log(logFile);

    rhino_progDlg = new kvoProgressDlgC(1, 0, 0);
    rhino_progDlg->Manage();
    rhino_progDlg->SetLabel1(SS_Text(kStr4544_ImportingRhino3DM).c_str(), 1);
    rhino_progDlg->SetProgressVal1(0);
    rhino_progDlg->SetLabel2(SS_Text(kStr4545_Reading).c_str(), 1);
    rhino_progDlg->SetProgressVal2(0);

    char path[1100] = {};
    file.FullName(path, sizeof path);
    // The result is not tested here: whatever tables were read before a failure are still dumped
    // and converted, and rhino_failure brings the alert afterwards.
    Read3dmFile(path, model);
    // Taken now, because Destroy empties the table before the report is made.
    const long objects = long(model.m_object_table.size());
    log.Print("FILE: %s\n", path);
    log.PushIndent();
    model.Dump(log);
    model.Destroy();
    log.PopIndent();
    ON::CloseFile(logFile);

    rhino_progDlg->Unmanage();
    delete rhino_progDlg;
    // Back to null, so the progress helpers do not reach into the deleted dialog.
    rhino_progDlg = nullptr;

    if (!rhino_failure.empty())
        SYS_AlertDialog(1, rhino_failure.c_str(), SS_Text(kStr746_Rhino3DMImport).c_str());
    // The counters by kind go to the log; the alert tells what of the file did not come in,
    // annotations that became texts not among them.
    const std::string summary = rhino_Summary(Stats);
    if (!summary.empty()) Debug(summary.c_str());
    static const char* const kKinds[7] = {"curves",
                                          "surfaces",
                                          "breps",
                                          "points",
                                          "annotations",
                                          "meshes",
                                          "objects of other classes"};
    long lost = 0;
    for (int k = 0; k < 7; ++k) {
        // Annotations are counted whether or not they came in, so the texts made are taken off: 5
        // annotations with 3 texts leave 2.
        const long n = k == 4 ? std::max(0L, long(Stats[4]) - rhino_textsMade) : long(Stats[k]);
        rhino_report.LeftOut(kKinds[k], n);
        lost += n;
    }
    // Reported in its own unit and kept out of lost, because a brep with missing faces still
    // counts as an object that came in.
    rhino_report.LeftOut("faces of breps", rhino_facesLost, FILE_LeftOutUnit::faces);
    rhino_report.Found(objects);
    // Polycurve segments are counted one by one, so lost can exceed the objects: a single
    // polycurve of three arcs gives 1 - 3 = -2, which is raised to 0.
    rhino_report.Made(std::max(0L, objects - lost));
    rhino_report.Tell();
}
