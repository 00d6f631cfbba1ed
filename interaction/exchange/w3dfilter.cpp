// The Shockwave 3D export: the intermediate file, the parameter file and the converter.

#include "interaction/exchange/w3dfilter.h"

#include "foundation/geometry/facet.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/filemgr/appfolders.h"
#include "model/surfaces/surfutil.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_launch.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Exports the drawing to a binary intermediate file and starts an outside converter on it. The
// small writers at the top fix the byte layout and return false on a short write, so records are
// built as && chains that stop at the first failure. W3D_WriteIntermediate writes a header, a
// record for each exportable mesh and light, two generated lights and an end tag. The filter's
// Export surrounds that with the selection, the parameter file naming the intermediate, and the
// launch; its page only sets GeomQuality and CreateLogFile, which end up in the header.
bool Bytes(std::FILE* f, const void* p, size_t n) {
    return std::fwrite(p, 1, n, f) == n;
}

// Shifting writes the lowest byte first whatever the machine's own order; the detour through
// uint32_t keeps the shifts of negative values, such as an index of -1, well defined.
bool Int(std::FILE* f, int32_t v) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>((uint32_t(v) >> (8 * i)) & 0xFF);
    return Bytes(f, b, 4);
}

// Copies the bits with memcpy, since reading a double through an integer pointer is undefined,
// then stores them lowest byte first like Int.
bool Double(std::FILE* f, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
    return Bytes(f, b, 8);
}

// The NUL is written too, as it is the only thing that marks where a string ends in the file.
bool Str(std::FILE* f, const char* s) {
    return Bytes(f, s, std::strlen(s) + 1);
}

bool Point(std::FILE* f, const Pt3D& p) {
    return Double(f, p.x) && Double(f, p.y) && Double(f, p.z);
}

bool Colour(std::FILE* f, const RGB8& c) {
    return Int(f, c.red) && Int(f, c.green) && Int(f, c.blue);
}

const char* KindName(unsigned char kind) {
    switch (kind) {
    case kLightDistant:
        return "Distant";
    case kLightPoint:
        return "Point";
    case kLightSpot:
        return "Spot";
    case kLightAmbient:
        return "Ambient";
    case kLightLine:
        return "Line";
    case kLightArea:
        return "Area";
    default:
        return "";
    }
}

// Ids count from 1, so 2 gives "Clamped Linear"; 0 and anything above 5 fall back to "None".
const char* AttenuationName(unsigned short id) {
    static const char* const names[5] = {"None", "Clamped Linear", "Clamped Quadratic",
                                         "Unclamped Linear", "Unclamped Quadratic"};
    return id >= 1 && id <= 5 ? names[id - 1] : "None";
}

// The order of fields is the file format. Missing points are written as default ones, so a light
// record always has two points, 48 bytes, between the attenuation name and the intensity.
bool WriteLight(std::FILE* f, LightClass* light) {
    char name[256] = {};
    light->GetName(name, sizeof name);
    const std::string text = SS_Text(kStr4488_WritingLight) + " [" + name + "]...";
    PROMPT_Message(4, 0, text.c_str());
    return Str(f, ">>LIGHT<<") && Str(f, name) && Colour(f, light->Color()) &&
           Str(f, KindName(light->Kind())) && Str(f, AttenuationName(light->m_attenuation)) &&
           Point(f, light->NumDefPts > 0 ? light->GetPts(0) : Pt3D()) &&
           Point(f, light->NumDefPts > 1 ? light->GetPts(1) : Pt3D()) &&
           Double(f, light->m_intensity) && Double(f, light->m_coneAngle);
}

bool WriteMesh(std::FILE* f, EntData* e) {
    FacetStruct* facets = nullptr;
    DPt3D *vertices = nullptr, *normals = nullptr;
    long nVerts = 0, nFacets = 0, nNorms = 0;
    SURFU_GetFacetPtr(e, &facets, &nVerts, &nFacets, &nNorms, &vertices, &normals, 2);
    // An entity without facets is not an error: it returns true with nothing written, so the
    // export carries on without a record for it.
    if (nFacets <= 0 || !facets || !vertices || !normals) return true;
    char name[256] = {};
    e->GetName(name, sizeof name);
    const std::string text = SS_Text(kStr4487_WritingMesh) + " [" + name + "]...";
    PROMPT_Message(4, 0, text.c_str());
    bool ok = Str(f, ">>MESH<<") && Str(f, name) && Colour(f, e->m_flags.pen.GetRGB()) &&
              Int(f, int32_t(nFacets));
    // Each facet gives eight integers, vertex indices for k 0 to 3 and normal indices for k 4 to
    // 7, so k 5 reads normal[1]. The unused fourth index of a triangle is written as it stands, to
    // keep every facet at 32 bytes.
    for (long i = 0; ok && i < nFacets; ++i)
        for (int k = 0; ok && k < 8; ++k)
            ok = Int(f, k < 4 ? facets[i].vertex[k] : facets[i].normal[k - 4]);
    // Each count is written straight before its array, because a reader has no other way to tell
    // where the array ends.
    ok = ok && Int(f, int32_t(nVerts));
    for (long i = 0; ok && i < nVerts; ++i)
        ok = Point(f, Pt3D(vertices[i]));
    ok = ok && Int(f, int32_t(nNorms));
    for (long i = 0; ok && i < nNorms; ++i)
        ok = Point(f, Pt3D(normals[i]));
    return ok;
}

} // namespace

short _IsExportMesh(EntData* e) {
    if (!e || !e->CheckFlags()) return 0;
    const int32_t t = e->m_flags.type;
    return t == ENT_SOLID || t == ENT_MESH || t == ENT_ASURF;
}

// An ambient light has no place to be seen at, so it counts even when CheckFlags rejects it, for
// example when hidden. Any light that is switched off stays out.
short _IsExportLight(EntData* e) {
    if (!e || e->m_flags.type != ENT_LIGHT) return 0;
    auto* light = static_cast<LightClass*>(e);
    return (e->CheckFlags() || light->Kind() == kLightAmbient) && light->m_on;
}

// Writes to a file the caller has opened and must close. False means the file is incomplete; the
// log flag is only recorded in the header, nothing is logged here.
bool W3D_WriteIntermediate(std::FILE* f, short mode, float quality, short log) {
    if (!f || !thelist) return false;
    // The quality travels as the raw bits of the float: 0.9f becomes 0x3F666666 rather than a
    // rounded integer.
    uint32_t bits;
    std::memcpy(&bits, &quality, sizeof bits);
    if (!Str(f, ">>HDRW3D<<") || !Int(f, int32_t(bits)) || !Int(f, log ? 1 : 0)) return false;
    PROMPT_Message(4, 0, SS_Text(kStr4489_WritingShockwave3DIntermediate).c_str());
    bool ok = true;
    for (EntListElement* el = thelist->GetFirst(); ok && el; el = el->Next()) {
        EntData* e = el->Data();
        // Mode 3 leaves out unselected entities, but the two generated lights below are added in
        // every mode.
        if (!e || (mode == 3 && !e->m_flags.selected)) continue;
        if (_IsExportMesh(e))
            ok = WriteMesh(f, e);
        else if (_IsExportLight(e))
            ok = WriteLight(f, static_cast<LightClass*>(e));
    }
    // The lights the converter's scene is lit with: one from the eye, one all round.
    Pt3D eye(0, 0, 1), target(0, 0, 0);
    double nearD = 0, farD = 0;
    // Without a current view the defaults stand: the eye at (0, 0, 1) looking at the origin, which
    // gives the direction (0, 0, -1).
    if (curview) VIEW_GetEyePtAndLimits(curview, eye, target, nearD, farD, 0, 1);
    LightClass distant(kLightDistant, 0.75), ambient(kLightAmbient, 0.2);
    // The second point of the light is a direction, not a place, hence target minus eye.
    const Pt3D distantPts[2] = {eye, target - eye};
    const Pt3D ambientPts[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
    distant.AssignPts(distantPts, 2);
    ambient.AssignPts(ambientPts, 2);
    distant.Regen();
    ambient.Regen();
    // The end tag is written only when everything before it succeeded, so its presence marks a
    // complete file.
    ok = ok && WriteLight(f, &distant) && WriteLight(f, &ambient) && Str(f, ">>EOF<<");
    return ok;
}

kvoW3DFilterC::kvoW3DFilterC(kvoIOFilesDlgC* dialog, int spare, kvoCtlPage* page)
    : kvoFileFilterC(dialog, 47, "*.W3D", "w3d", 0, 1, 0), _pPage(page), _spare(spare) {
    // Runs before the controls exist, so that the slider and its text start from the saved
    // quality. Inside a constructor the call reaches this class's own version, even if a class
    // derives from it.
    RestoreSettings();
    if (!_pDlg || !_pPage) return;
    m_label = static_cast<kvoTextControl*>(
        AddToPage(_pPage,
                  new kvoTextControl(_pDlg, kLabel, 0, SS_Text(kStr4485_GeometryQuality).c_str(),
                                     kvoRect(160, 31, 277, 48)),
                  0));
    m_slider = static_cast<kvoSliderControl*>(
        AddToPage(_pPage, new kvoSliderControl(_pDlg, kQuality, 0, kvoRect(160, 49, 247, 72)), 0));
    m_qualityText = static_cast<kvoTextControl*>(AddToPage(
        _pPage, new kvoTextControl(_pDlg, kQualityText, 0, "0.9", kvoRect(250, 49, 290, 66)), 0));
    m_log = static_cast<kvoCheckBtnControl*>(
        AddToPage(_pPage,
                  new kvoCheckBtnControl(_pDlg, kLog, 0, SS_Text(kStr4493_CreateLogFile).c_str(),
                                         kvoRect(160, 95, 277, 112), nullptr),
                  0));
    if (m_slider) {
        m_slider->SetMinMax(0.0, 1.0, 100);
        m_slider->SetValue(double(GeomQuality));
    }
    if (m_qualityText) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", double(GeomQuality));
        m_qualityText->SetText(text);
    }
    // The controls start hidden and appear when Activate is called for an export.
    Deactivate();
}

short kvoW3DFilterC::Export(FileNameSpec& file) {
    if (!thelist) return 0;
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const std::string output = std::string(file.path) + file.name;
    // The suffix is added to the whole name, so "model.w3d" gives "model.w3dtmp" beside the
    // requested output.
    const std::string intermediate = output + "tmp";
    bool written = false;
    // The launch below is given no path, so the intermediate's full path is left in this file,
    // ended by a NUL.
    const std::string params = FILE_BuildTempFile("shocktemp");
    if (std::FILE* p = params.empty() ? nullptr : std::fopen(params.c_str(), "wb")) {
        const bool ok = Str(p, intermediate.c_str());
        // fclose stands first so that the file is closed even when the string failed. Its result
        // counts because buffered bytes may only reach the disk, and fail, at that point.
        written = std::fclose(p) == 0 && ok;
    }
    if (written) {
        std::FILE* f = std::fopen(intermediate.c_str(), "wb");
        written = f && W3D_WriteIntermediate(f, mode, GeomQuality, CreateLogFile);
        if (f && std::fclose(f) != 0) written = false;
    }
    // Reached on success and failure alike, so the earlier FILE_SetSelection call always gets its
    // counterpart with the same mode.
    FILE_SetSelection(mode, 0);
    SYS_CompactMem();
    PROMPT_Message(4, 0, SS_Text(kStr4492_StartingShockwave3DConverter).c_str());
    // A converter never starts on a file that was not written whole.
    if (!written) {
        std::remove(intermediate.c_str());
        SYS_AlertDialog(1, ("Could not write the file \"" + intermediate + "\".").c_str(), "*.W3D");
        return 0;
    }
    // A failed launch keeps the complete intermediate file and names it in the alert, yet still
    // returns 0, as no Shockwave file was made.
    if (!SYS_LaunchApplication(1, nullptr)) {
        const std::string text =
            "No Shockwave 3D converter is installed. The intermediate file \"" + intermediate +
            "\" has been kept.";
        SYS_AlertDialog(1, text.c_str(), "*.W3D");
        return 0;
    }
    std::remove(intermediate.c_str());
    PROMPT_Message(4, 0, SS_Text(kStr4491_Shockwave3DExportDone).c_str());
    return 1;
}

short kvoW3DFilterC::Activate(short importMode) {
    const short base = kvoFileFilterC::Activate(importMode);
    if (!_pDlg || _importMode != 0 || !m_log || !m_label || !m_slider || !m_qualityText)
        return base;
    m_label->Show(1);
    m_slider->Show(1);
    m_qualityText->Show(1);
    m_log->Show(1);
    m_log->SetChecked(CreateLogFile ? 1 : 0);
    return 1;
}

short kvoW3DFilterC::Deactivate() {
    // The constructor calls this as well, so controls that were never created must be tolerated.
    if (!m_log || !m_label || !m_slider || !m_qualityText) return 0;
    m_label->Show(0);
    m_slider->Show(0);
    m_qualityText->Show(0);
    m_log->Show(0);
    return kvoFileFilterC::Deactivate();
}

void kvoW3DFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg || _importMode != 0 || !m_log) return;
    const unsigned reason = unsigned(event.Reason());
    if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        // The check box is read only on OK, so ticking it and leaving the dialog another way
        // changes nothing. The slider below is taken over as it moves.
        CreateLogFile = m_log->IsChecked() ? 1 : 0;
    } else if (controlId == kQuality && reason >= 2304 && reason <= 2309 && m_slider) {
        // Starts from the current quality, so that v has a defined value before GetValue is
        // called.
        double v = GeomQuality;
        m_slider->GetValue(v);
        GeomQuality = float(v);
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", v);
        if (m_qualityText) m_qualityText->SetText(text);
        event.SetHandled();
    }
}

void kvoW3DFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    ini.PutBool(_pSection, "CreateLogFile", CreateLogFile != 0);
    ini.PutSFLOAT(_pSection, "GeomQuality", GeomQuality);
}

void kvoW3DFilterC::RestoreSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), false);
    // Without a stored entry the defaults are no log and a quality of 0.9, the same figure the
    // page's text is created with.
    CreateLogFile = ini.GetBool(_pSection, "CreateLogFile", false) ? 1 : 0;
    GeomQuality = ini.GetSFLOAT(_pSection, "GeomQuality", 0.9f);
}
