// The mesh tools: the palette, the facet-from-points, from-curves and extrude loops, and the
// quick-bar handlers that change the meshes just made.
#include "tools/entities/meshuio.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"

#include <cmath>
#include <cstdio>
#include <vector>

// Stays null until a palette window has been created. MESH_uio then finds no current option and
// falls back to option 0, the three-point facet.
PopUpClass* mesh_popup = nullptr;
int32_t gN = 25;
namespace meshuio {
double gdX = 1, gdY = 0, gdZ = 0;
}
using meshuio::gdX;
using meshuio::gdY;
using meshuio::gdZ;

namespace {

constexpr short kMeshMenu = 110;
// Counts beyond this would ask for arrays nobody can draw; they are refused like those below 2.
constexpr double kMostSamples = 1e6;

// Lets MESH_uio choose the starting extrusion vector from the units just once, so later runs keep
// what was picked or typed.
short gFirstUse = 1;
// The meshes of the extrude tool's last pass; present only while the tool runs.
std::vector<EntData*>* mesh_ents = nullptr;

std::string Text(short id) {
    return SS_Text(static_cast<unsigned>(id));
}

void Prompt1(short id) {
    PROMPT_Message(1, 0, Text(id).c_str());
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

// The whole part of |v| when it is a count the tools take; 0 otherwise.
int32_t KeptCount(double v) {
    // The sign is dropped and the fraction cut before the range test: -6 gives 6, 7.8 gives 7, and
    // 1.9 becomes 1 and is refused. The test runs on the double, so 1e12 is turned away before a
    // cast that int32_t could not hold; a NaN fails both comparisons and also gives 0.
    const double whole = std::floor(std::fabs(v));
    return whole >= 2 && whole <= kMostSamples ? int32_t(whole) : 0;
}

// Text that does not start with a number reads as 0, and so does a null field array. KeptCount
// refuses that 0 as a count, but as a vector component it is an ordinary value.
double Field(char fields[][255], int i) {
    double v = 0;
    if (fields && std::sscanf(fields[i], "%lf", &v) != 1) return 0;
    return v;
}

// Shows the count in force, so calling it after a refused entry puts the old number back in the
// field.
void LoadCount() {
    char labels[1][255];
    std::snprintf(labels[0], 255, "%s", Text(kStr1384_Samples).c_str());
    const double values[1] = {double(gN)};
    const unsigned char types[1] = {QB_INTEGER};
    QBAR_Load(1, labels, values, types);
}

// The order of the four fields is the order in which QBExtrude reads them back: X, Y and Z at 0 to
// 2, the count at 3. Change both together.
void LoadExtrude() {
    char labels[4][255];
    const short ids[4] = {150, 151, 152, 1384};
    for (int i = 0; i < 4; ++i)
        std::snprintf(labels[i], 255, "%s", Text(ids[i]).c_str());
    const double values[4] = {gdX, gdY, gdZ, double(gN)};
    const unsigned char types[4] = {QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z, QB_INTEGER};
    QBAR_Load(4, labels, values, types);
}

// Inserts a new mesh, draws it and records its creation in its own or the open command.
void Insert(MeshClass* mesh) {
    thelist->Insert(mesh);
    mesh->DrawAllWindows(kDrawNormal);
}

// Makes the creation of one mesh a command of its own, which undo answers by removing the mesh.
// Extrude does not use it, because there one command has to cover every mesh of a pass.
void RecordNew(MeshClass* mesh, short name) {
    if (!undo) return;
    undo->InitList(Text(name).c_str(), 1);
    mesh->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

// The selected objects in the order they were picked.
std::vector<EntData*> Picked() {
    // Without a selection or its records the result is empty, and records without an entity are
    // skipped, so callers can use each pointer unchecked.
    std::vector<EntData*> out;
    for (int32_t i = 0; gSelect && gSelect->records && i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity) out.push_back(e);
    return out;
}

void FromCurves() {
    LoadCount();
    QBAR_Activate(QBSetN, 1);
    SelectStruct mask = ENTSEL_Filter();
    mask.countWanted = 2;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 1);
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptOption, 0, 1, gCMeshOption, 19, "",
                    Text(kStr1389_SpacingOfPointsAlong).c_str());
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        Prompt1(1390);
        const short got = gSelect ? gSelect->GetSelect(mask, 1, false) : 0;
        const std::vector<EntData*> sections = Picked();
        // The user may choose another tool in the middle of picking. NewOption is therefore tested
        // again after GetSelect, and a pick cut short or holding fewer than two curves makes no
        // mesh.
        if (got && !NewOption && sections.size() >= 2) {
            auto* mesh = new MeshClass();
            if (Prompt) Prompt->Get(0, &gCMeshOption, nullptr);
            mesh->m_flags.SetSubType(MESH_CURVES_LENGTH);
            const int option = int(gCMeshOption);
            // A value outside 1 to 4 leaves the spacing that the new mesh was constructed with.
            if (option >= 1 && option <= 4) mesh->m_spacingKind = int16_t(option);
            // The links are the only way the mesh learns of its sections, so they must exist
            // before Regen, as must the curve and sample counts set below.
            for (EntData* s : sections)
                LINK_AddPCLink(s, mesh, LINK_CMESH, 0, LINK_CLASS_NORMAL);
            mesh->m_numCurves = double(sections.size());
            mesh->m_numSamples = gN;
            mesh->Regen();
            Insert(mesh);
            DeselectAll();
            QBAR_Hilite(mesh);
            RecordNew(mesh, 1391);
        } else {
            DeselectAll();
        }
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
    QBAR_Activate(nullptr, 1);
}

void Extrude() {
    LoadExtrude();
    QBAR_Activate(QBExtrude, 1);
    Pt3D vector;
    std::vector<EntData*> made;
    // Publishes the local list so that QBExtrude can reach the meshes of the last pass while this
    // loop waits for input. The pointer must be cleared before the function returns, or it would
    // outlive the vector.
    mesh_ents = &made;
    SelectStruct mask = ENTSEL_Filter();
    mask.selectMark = 1;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POLY, 1);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    while (!NewOption) {
        Prompt1(1385);
        const bool picked = gSelect && gSelect->GetSelect(mask, 1, false);
        if (picked) {
            EVT_SetLanrekCursor(87);
            Prompt1(1386);
            Pt3D pts[2];
            long n = 2;
            short button = 0;
            EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
            if (!NewOption && n >= 2) {
                // The vector runs from the first point to the second: (20, 20) and then (20, 50)
                // give (0, 30, 0). It is copied to the globals so that the quick bar shows what
                // was picked.
                vector = pts[1] - pts[0];
                gdX = vector.x, gdY = vector.y, gdZ = vector.z;
                LoadExtrude();
            }
            EVT_SetLanrekCursor(38);
        }
        // Only a pass that picked profiles extrudes: the meshes of the last pass stay selected
        // (and open to a typed vector) until then, and are never taken as profiles.
        std::vector<EntData*> profiles;
        if (picked && !NewOption)
            for (EntData* e : Picked())
                if (e->ClassType() == ENT_CLASS_CURVE || e->m_flags.type == ENT_POLY)
                    profiles.push_back(e);
        if (!profiles.empty()) {
            if (undo) undo->InitList(Text(kStr1387_ExtrudeMesh).c_str(), 1);
            // The previous meshes are let go only when new profiles are at hand; a pass without a
            // pick leaves them in the list, still open to a typed change.
            made.clear();
            for (EntData* profile : profiles) {
                auto* mesh = new MeshClass();
                mesh->m_extrudeVector = vector;
                mesh->m_flags.SetSubType(MESH_EXTRUDED);
                LINK_AddPCLink(profile, mesh, LINK_EXTRUDE_MESH, 0, LINK_CLASS_NORMAL);
                mesh->m_numSamples = gN;
                // The vector, the subtype, the link and the sample count are all set by now, so
                // the extrusion works on a complete mesh.
                MESH_Extrude(mesh, profile);
                thelist->Insert(mesh);
                made.push_back(mesh);
                mesh->CalcExtents(17);
                mesh->DrawAllWindows(kDrawNormal);
                mesh->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            }
            if (undo) undo->CloseList();
        }
        // Replaces the picked profiles in the selection with the meshes. After a vector typed in
        // the quick bar the list is empty, and nothing is selected again.
        DeselectAll();
        for (EntData* mesh : made)
            if (gSelect) gSelect->SelectOne(mesh, 0, 1, 1);
        PromptMenuClass::CheckNewOption();
    }
    QBAR_Activate(nullptr, 1);
    mesh_ents = nullptr;
}

} // namespace

void MESH_menu() {
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_2D, 1, 100, 100);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kMeshMenu);
    // MESH_uio switches on the position of an item, 0 to 3 in the order added here, not on its
    // picture number. Inserting or moving an item means renumbering the cases there.
    p->AddItemPict(800, Text(kStr1400_3Nodes), Text(kStr1401_FacetThroughThreePoints), "3 Nodes");
    p->AddItemPict(801, Text(kStr1402_4Nodes), Text(kStr1403_FacetThroughFourPoints), "4 Nodes");
    p->AddItemPict(803, Text(kStr1404_FromCurves), Text(kStr1405_MeshThroughTwoOr), "From Curves");
    p->AddItemPict(804, Text(kStr1406_Extrude), Text(kStr1407_MeshesExtrudedFromProfiles),
                   "Extrude");
    if (!p->Create(0)) {
        delete p;
        return;
    }
    mesh_popup = p;
    if (globals) {
        globals->SetInputWinId(kMeshSlot, p->GetWindowID());
        globals->HideInputWin(kMeshSlot);
    }
    p->SetName(Text(kStr1399_Meshes));
    p->SetKeyName("Mesh:");
}

void MESH_uio() {
    if (gFirstUse) {
        const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
        // Unit types 4 and 5 start with 10 and 1 of their own unit, converted; with other units,
        // or without preferences, X keeps its initial 1.
        if (unit == 4) gdX = UNIT_ConvertFrom(10, 4);
        if (unit == 5) gdX = UNIT_ConvertFrom(1, 5);
        gFirstUse = 0;
    }
    short option = 0;
    if (mesh_popup) mesh_popup->GetCurOption(&option, nullptr);
    DeselectAll();
    switch (option) {
    case 0:
        Meshuio(3);
        break;
    case 1:
        Meshuio(4);
        break;
    case 2:
        FromCurves();
        break;
    case 3:
        Extrude();
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}

// Repeats until another tool is chosen, each round making one facet with its own undo command. The
// count passed to EVT_GetModelPts holds the points wanted going in and the points received coming
// out.
void Meshuio(short n) {
    while (!NewOption) {
        Prompt1(n == 3 ? 1380 : 1381);
        Pt3D pts[4];
        long count = n;
        short button = 0;
        EVT_GetModelPts(&count, pts, 1, &button, 0, nullptr);
        // Three points are enough even when four were asked for; with fewer, the round starts
        // again and nothing is made.
        if (NewOption || count < 3) continue;
        auto* mesh = new MeshClass(pts, count);
        Insert(mesh);
        RecordNew(mesh, 1382);
        if (gSelect) gSelect->SelectOne(mesh, 1, 1, 1);
    }
}

void QBSetN(char fields[][255], unsigned char const*, unsigned char, short storeOnly) {
    if (const int32_t n = KeptCount(Field(fields, 0))) {
        gN = n;
        // With storeOnly set the count is kept for later meshes and no existing one is touched.
        // Otherwise it goes to the entity the quick bar is editing, provided that is a mesh.
        EntData* e = storeOnly ? nullptr : QBAR_ModifyEnt(1);
        if (auto* mesh = e && e->m_flags.type == ENT_MESH ? dynamic_cast<MeshClass*>(e) : nullptr) {
            // The old outline has to be erased while the mesh still has its old shape, and the
            // undo record has to be taken before the count changes, or undo would have nothing
            // different to bring back.
            mesh->DrawAllWindows(kDrawEraseOutline);
            if (undo) {
                undo->InitList(Text(kStr1388_ChangeSamples).c_str(), 1);
                mesh->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
                undo->CloseList();
            }
            mesh->m_numSamples = gN;
            const short regenerated = mesh->Regen();
            mesh->DrawAllWindows(kDrawNormal);
            // When the mesh cannot be rebuilt with the new count, the command just recorded is
            // undone.
            if (!regenerated) UNDO_UndoCmd(1);
        }
    }
    LoadCount();
}

void QBExtrude(char fields[][255], unsigned char const*, unsigned char, short storeOnly) {
    // The vector is stored whatever its length and even if the count is refused. Typing 0, 0, 0,
    // -12 stores a zero vector and the count 12, but changes no mesh, since the length test below
    // fails.
    gdX = Field(fields, 0);
    gdY = Field(fields, 1);
    gdZ = Field(fields, 2);
    const int32_t n = KeptCount(Field(fields, 3));
    if (n) gN = n;
    if (storeOnly) return;
    const Pt3D vector(gdX, gdY, gdZ);
    if (vector.length() > 1e-4 && n && mesh_ents) {
        if (undo) undo->InitList(Text(kStr1383_ChangeExtrusion).c_str(), 1);
        for (EntData* e : *mesh_ents) {
            // A mesh of the last pass may have been undone in the meantime; the deleted flag keeps
            // it from being redrawn and recorded.
            auto* mesh = e->m_flags.type == ENT_MESH && !e->m_flags.deleted
                             ? dynamic_cast<MeshClass*>(e)
                             : nullptr;
            if (!mesh || mesh->m_flags.subtype != MESH_EXTRUDED) continue;
            mesh->DrawAllWindows(kDrawEraseOutline);
            mesh->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            mesh->m_extrudeVector = vector;
            mesh->m_numSamples = gN;
            mesh->Regen();
            mesh->DrawAllWindows(kDrawNormal);
        }
        if (undo) undo->CloseList();
        // One typed change closes the pass: a second vector typed before the next extrusion only
        // updates the stored values.
        mesh_ents->clear();
        DeselectAll();
    }
    LoadExtrude();
}
