// The quadrilateral panel export and its page.

#include "interaction/exchange/meshfilter.h"

#include "foundation/basics/replacefile.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/filemgr/filesave.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <cstdio>

namespace {

// Written verbatim ahead of the first mesh when QM_Write is called with framed set. Each string
// brings its own newline, and several records run on over two strings until their &END, so a
// continuation must stay directly behind the string it completes.
const char* const kHeader[] = {
    " BOILERPLATE MINIMUM FILE\n",
    " &BINP2   LSTINP=2,    LSTOUT=0,    LSTFRQ=0,    LENRUN=0,    LPLTYP=0,     &END\n",
    " &BINP3   LSTGEO=0,    LSTNAB=0,    LSTWAK=0,    LSTCPV=0,                  &END\n",
    " &BINP4   MAXIT=200,   SOLRES=0.0005,                                       &END\n",
    " &BINP5   NTSTPS=4,    DTSTEP=3.0,                                          &END\n",
    " &BINP6   RSYM=0.0,    RGPR=0.0,    RFF=5.0,  RCORES=0.050,  RCOREW=0.050,  &END\n",
    " &BINP7   VINF=1.0,    VSOUND=13392.0,                                      &END\n",
    " &BINP8   ALDEG=0.0,   YAWDEG=0.0,  PHIDOT=0.0,  THEDOT=0.0,  PSIDOT=0.0,   &END\n",
    " &BINP8A  PHIMAX=0.0, THEMAX=0.0,  PSIMAX=0.0,                              \n",
    "\t\tWRX=0.0,     WRY=0.0,     WRZ=0.0,                                &END\n",
    " &BINP8B  DXMAX=0.0,   DYMAX=0.0,   DZMAX=0.0,  \n",
    "          WTX=0.0,     WTY=0.0,     WTZ=0.000,                              &END\n",
    " &BINP9   CBAR=12.000,   SREF=732.0,  SSPAN=60,                                 \n",
    "          RMPX=0.00,   RMPY=0.00,   RMPZ=0.00,                              &END\n",
    " &BINP10  NORSET=0,    NBCHGE=0,    NCZONE=0,                                   \n",
    "          NCZPCH=0,    CZDUB=0.0,   VREF=0.0,                               &END\n",
    " &BINP11  NORPCH=0,    NORF=0,      NORL=0,     \n",
    "          NOCF=0,      NOCL=0,      VNORM=0.0,                              &END\n",
    " &BINP12  KPAN=0,      KSIDE=0,     NEWNAB=0,    NEWSID=0,                  &END\n",
    " &BINP13  NBLIT = 0,                                                        &END\n",
    "\n",
    " &ASEM1   ASEMX=    0.0000, ASEMY=    0.0000, ASEMZ=    0.0000,\n",
    "          ASCAL=    1.0000, ATHET=   0.0,     NODEA=   5,                   &END\n",
    " &COMP1   COMPX=    0.0000, COMPY=    0.0000, COMPZ=    0.0000,\n",
    "          CSCAL=    1.0000, CTHET=   0.0,     NODEC=   5,                   &END\n",
    "\n",
};

const char* const kFooter[] = {
    "\n",
    " &WAKE1   IDWAK=0,              IFLXW=0,        ITRFTZ=1,       INTRW=1,          &END\n",
    "\n",
    " &ONSTRM  NONSL =0        KPSL = 0,                             &END\n",
    " &VS1     NVOLR= 0,       NVOLC= 0,                             &END\n",
    " &SLIN1   NSTLIN=0,                                             &END\n",
    "\n",
};

// Turns a stored floating-point count into a long. The finite and range tests come before the cast
// because converting NaN or an oversized double to an integer is undefined. The cast truncates, so
// 5.9 gives 5, while 0.5 is refused and leaves *out untouched. With both counts capped at 1e9,
// their product still fits a 64-bit long.
bool Whole(double v, long* out) {
    if (!std::isfinite(v) || v < 1 || v > 1e9) return false;
    *out = long(v);
    return true;
}

} // namespace

// Finds the grid layout by mesh subtype and then checks it against the real vertex count. The
// outputs are assigned only on success, so a caller's values survive a false return.
bool QM_MeshSections(MeshClass* mesh, long* sections, long* points) {
    if (!mesh || mesh->m_flags.type != ENT_MESH) return false;
    const long vertices = mesh->NumVertices();
    long s = 0, p = 0;
    switch (mesh->m_flags.subtype) {
    case MESH_OWN:
        if (vertices != 4 && mesh->NumDefPts != 4) return false;
        s = p = 2;
        break;
    case MESH_CURVES_LENGTH:
        // The sections are the parent links of the mesh, and the points per section come from an
        // integer division. For example 3 curves and 23 vertices give 7 points each, and the
        // product 21 passes the check at the end. The test for s below 1 must stay ahead of the
        // division.
        s = LINK_CountLinks(mesh, LINK_DIR_PARENT, LINK_CMESH);
        if (s < 1) return false;
        p = vertices / s;
        break;
    case MESH_CURVES_COPY:
        if (!Whole(mesh->m_numCurves, &s) || !Whole(mesh->m_numSamples, &p)) return false;
        break;
    default:
        return false;
    }
    // A damaged or thin mesh would be read past its vertex array.
    if (s < 1 || p < 1 || s * p > vertices) return false;
    *sections = s;
    *points = p;
    return true;
}

// Writes the optional header, one block for each usable mesh and the optional footer, then
// commits. The single writes are not checked one by one: Good at the start and Commit at the end
// decide between 1 and the alert. A mesh refused by QM_MeshSections is passed over without a
// message, so a result of 1 does not mean that each mesh was written.
short QM_Write(const char* path, short mode, short quadFormat, short framed) {
    if (!thelist) return 0;
    FILE_ReplacingFile out(path ? path : "");
    // Shared by the failed opening and the failed commit. It returns short(0) so that both places
    // can leave with "return fail()" after the alert.
    auto fail = [&] {
        const std::string text =
            out.Told("Could not write the file \"" + std::string(path ? path : "") + "\"");
        SYS_AlertDialog(1, text.c_str(), SS_Text(kStr763_WritingQuadrilateralMeshes).c_str());
        return short(0);
    };
    if (!out.Good()) return fail();
    PROMPT_Message(4, 0, SS_Text(kStr763_WritingQuadrilateralMeshes).c_str());
    if (framed)
        for (const char* line : kHeader)
            out.Write(std::string(line));
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->CheckFlags() || e->m_flags.type != ENT_MESH) continue;
        if (mode == 3 && !e->m_flags.selected) continue;
        auto* mesh = static_cast<MeshClass*>(e);
        long s = 0, p = 0;
        if (!QM_MeshSections(mesh, &s, &p)) continue;
        char name[256] = {};
        mesh->GetName(name, sizeof name);
        // Format 1 writes the name, the two counts and then one line per vertex in array order. A
        // 2 by 2 mesh gives "2 2" followed by four coordinate lines.
        if (quadFormat == 1) {
            out.Printf("%s\n", name);
            out.Printf("%ld %ld\n", s, p);
            for (const DPt3D& v : mesh->m_vertices)
                out.Printf("%16.8f %16.8f %16.8f\n", double(v.x), double(v.y), double(v.z));
        } else if (quadFormat == 2) {
            out.Printf(" &PATCH1 IDPAT = 2, IREV = %d, MAKE = 0,\n", mesh->m_reversed ? 0 : -1);
            out.Write(
                std::string("        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END\n"));
            out.Printf(" %s\n", name);
            // Runs on across the sections, so point k of section j is vertex j * p + k. With p =
            // 4, section 2 starts at vertex 8. QM_MeshSections has ensured that s * p stays within
            // the vertex count, which keeps the indexing below in bounds.
            long next = 0;
            for (long j = 0; j < s; ++j) {
                out.Write(std::string(" &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,\n"
                                      "      ALF = 0.0, THETA = 0.0, INMODE = 4,\n"));
                // The last section carries TNODS = 5 and the ones before it 0. With three sections
                // the values are 0, 0, 5.
                out.Printf("      TNODS = %d, TNPS = 0, TINTS = 0, &END\n", j == s - 1 ? 5 : 0);
                for (long k = 0; k < p; ++k, ++next) {
                    const DPt3D& v = mesh->m_vertices[size_t(next)];
                    out.Printf("%10.4f %10.4f %10.4f\n", double(v.x), double(v.y), double(v.z));
                }
                out.Write(std::string(" &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\n"));
            }
        }
    }
    if (framed)
        for (const char* line : kFooter)
            out.Write(std::string(line));
    if (!out.Commit()) return fail();
    PROMPT_Message(4, 0, SS_Text(kStr764_QuadrilateralMeshesWritten).c_str());
    return 1;
}

kvoMeshFilterC::kvoMeshFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page)
    : kvoFileFilterC(dialog, 17, "*.QM", "qm", 0, 1, 1), _pPage(page), _layout(layout) {}

// Brackets the write with FILE_SetSelection(mode, 1) and (mode, 0). Nothing may return between the
// two calls, or the second one would be missed. The frame is requested only for format 2, so a
// ticked frame box has no effect on panel grids.
short kvoMeshFilterC::Export(FileNameSpec& file) {
    if (!thelist) return 0;
    char full[2 * kFileNameSpecText + 2];
    std::snprintf(full, sizeof full, "%s%s", file.path, file.name);
    const short mode = _useSelection ? 3 : 2;
    FILE_SetSelection(mode, 1);
    const short result = QM_Write(full, mode, QuadFormat, QuadFormat == 2 && CMARCHdrFtr);
    FILE_SetSelection(mode, 0);
    return result;
}

short kvoMeshFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || _importMode != 0 || !_pPage) return 0;
    // The controls are built once, on the first activation for export, and only shown again
    // afterwards. RestoreSettings sits inside this block for the same reason: a later activation
    // must show the values chosen since then and not reload them from the settings file.
    if (!m_group) {
        m_group = static_cast<kvoGroupControl*>(AddToPage(
            _pPage,
            new kvoGroupControl(_pDlg, unsigned(-1), 0x20000000u,
                                SS_Text(kStr765_MeshFormat).c_str(), kvoRect(157, 21, 320, 100)),
            _layout));
        const unsigned flags[3] = {0, 0, 0x80000000u};
        const kvoRect rects[3] = {kvoRect(165, 38, 312, 55), kvoRect(165, 58, 312, 74),
                                  kvoRect(165, 77, 312, 93)};
        // The control ids and the string ids both run consecutively from their first one. Radio i
        // therefore has id kGrid + i and stands for QuadFormat i + 1, a relation that the checks
        // below and DispatchEvent rely on.
        for (int i = 0; i < 3; ++i)
            m_radio[i] = static_cast<kvoRadioBtnControl*>(AddToPage(
                _pPage,
                new kvoRadioBtnControl(_pDlg, kGrid + unsigned(i), flags[i],
                                       SS_Text(kStr766_PanelGrids + unsigned(i)).c_str(), rects[i]),
                _layout));
        m_frame = static_cast<kvoCheckBtnControl*>(
            AddToPage(_pPage,
                      new kvoCheckBtnControl(_pDlg, kFrame, 0x10000000u,
                                             SS_Text(kStr769_CMARCHeaderAndFooter).c_str(),
                                             kvoRect(166, 111, 312, 128), nullptr),
                      _layout));
        RestoreSettings();
    }
    if (!m_radio[0] || !m_radio[1] || !m_radio[2] || !m_frame) return 1;
    m_group->Show(1);
    for (int i = 0; i < 3; ++i) {
        m_radio[i]->Show(1);
        m_radio[i]->SetChecked(QuadFormat == i + 1);
    }
    // The third choice is visible but cannot be picked; QM_Write has branches for formats 1 and 2
    // only.
    m_radio[2]->Enable(0);
    m_frame->Show(1);
    m_frame->SetChecked(CMARCHdrFtr ? 1 : 0);
    m_frame->Enable(QuadFormat == 2);
    return 1;
}

// Hides the controls without deleting them, so that Activate can show the same ones again.
short kvoMeshFilterC::Deactivate() {
    if (!_pDlg || _importMode != 0 || !m_group || !m_frame) return 0;
    m_group->Show(0);
    for (auto* r : m_radio)
        if (r) r->Show(0);
    m_frame->Show(0);
    return 1;
}

// OK copies the state of the controls into the fields that Export reads; until then a click
// changes only the page. A radio click only enables or disables the frame box, and it is the one
// branch that marks the event as handled.
void kvoMeshFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg || _importMode != 0 || !m_frame) return;
    const unsigned reason = unsigned(event.Reason());
    if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        for (int i = 0; i < 3; ++i)
            if (m_radio[i] && m_radio[i]->IsChecked()) {
                QuadFormat = short(i + 1);
                break;
            }
        CMARCHdrFtr = m_frame->IsChecked() ? 1 : 0;
    } else if (controlId >= kGrid && controlId <= kThird && reason == kFilterRadioReason) {
        m_frame->Enable(m_radio[1] && m_radio[1]->IsChecked());
        event.SetHandled();
    }
}

void kvoMeshFilterC::SaveSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), true);
    ini.PutINT16(_pSection, "QuadFormat", QuadFormat);
    ini.PutINT16(_pSection, "CMARCHdrFtr", CMARCHdrFtr ? 1 : 0);
}

// Without stored values the page starts with format 1 and no frame. The frame value is reduced to
// 0 or 1 here as well as when it is saved.
void kvoMeshFilterC::RestoreSettings() {
    if (!_pDlg) return;
    IniFile ini(SettingsFile(), false);
    QuadFormat = ini.GetINT16(_pSection, "QuadFormat", 1);
    CMARCHdrFtr = ini.GetINT16(_pSection, "CMARCHdrFtr", 0) ? 1 : 0;
}
