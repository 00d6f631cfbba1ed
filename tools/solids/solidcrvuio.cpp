// The profile tool driver: the tool of each kind, the extrude family's option loop in the
// prompt bar, and the settings the profile tools share.

#include "tools/solids/solidcrvuio.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/units/units.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/preferences/prefs.h"
#include "tools/solids/solidextrudeuio.h"
#include "tools/solids/soliduio_quickbar.h"

#include <map>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// A local static is built on first use, so a tool can install itself during static initialisation
// without depending on the order in which source files are initialised.
std::map<short, SOLIDU_ProfileTool>& Tools() {
    static std::map<short, SOLIDU_ProfileTool> tools;
    return tools;
}

void RunInstalled(short kind) {
    // Looked up with find because operator[] would add an empty entry for each unknown kind. An
    // entry holding null is treated like a missing one.
    auto it = Tools().find(kind);
    if (it != Tools().end() && it->second)
        it->second();
    else
        EVT_NotImplementedYet();
}

} // namespace

// A later call for the same kind replaces the tool, and null brings the placeholder back.
void SOLIDU_SetProfileTool(short kind, SOLIDU_ProfileTool tool) {
    Tools()[kind] = tool;
}

void SOLIDU_UIO(short kind) {
    gQBarEnt = nullptr;
    switch (kind) {
    case 9:
        return SOLIDU_ExtrudeFamily();
    case 21:
        return SolidCutOutUIO();
    case 22:
        return SolidAddOnUIO();
    case 8:  // lathe
    case 10: // sweep along a path
    case 11: // pipe
    case 41: // thicken
    default:
        return RunInstalled(kind);
    }
}

// Each pass reads the chosen entry from the prompt, runs that extrusion until it returns, and lets
// CheckNewOption decide whether the loop goes on with another entry or ends.
void SOLIDU_ExtrudeFamily() {
    QBLoadExtrudeVec(solids.gExtrudeDX, solids.gExtrudeDY, solids.gExtrudeDZ,
                     solids.gExtrudeDraftAngle);
    QBAR_SetCurrentEdit(3);
    QBAR_Activate(QBExtrusion, 1);
    // A damaged settings file may hold any entry: the field shows what runs.
    if (solids.LastExtrudeSelect < 1 || solids.LastExtrudeSelect > 5) solids.LastExtrudeSelect = 2;
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = solids.LastExtrudeSelect;
        Prompt->Add(kPromptOption, 0, 1, solids.LastExtrudeSelect, 56, "",
                    SS_Text(kStr1044_KindOfExtrusion).c_str());
        Prompt->Close();
    }
    while (!NewOption) {
        if (Prompt) {
            Prompt->Draw();
            // Preset to the stored entry, so a Get that writes nothing keeps the current choice.
            double entry = solids.LastExtrudeSelect;
            Prompt->Get(0, &entry, nullptr);
            // The test is on the double and the cast then truncates: 4.6 runs entry 4, while 5.5
            // is out of range and puts both the setting and the field back to 2.
            if (entry >= 1 && entry <= 5)
                solids.LastExtrudeSelect = static_cast<unsigned char>(entry);
            else
                Prompt->Set(0, solids.LastExtrudeSelect = 2, nullptr);
        }
        if (solids.LastExtrudeSelect == 5)
            RunInstalled(SOLIDU_THIN_TOOL);
        else
            SolidExtrudeVecUIO(solids.LastExtrudeSelect);
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt) Prompt->Remove();
}

void SolidCrv_InitValues() {
    // Without preferences or units the type falls back to 1, which the next line turns away, so
    // the stored defaults stay.
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    if (unit != 4 && unit != 5) return;
    // Both units yield the same physical length, 10 in the one and 1 in the other, and all five
    // settings start from it.
    const double value = UNIT_ConvertFrom(unit == 4 ? 10.0 : 1.0, unit);
    solids.gOutRadius = solids.gExtrudeDZ = solids.gDistance = solids.gThickness =
        solids.gThinOffset = value;
}
