#include "app/attbomdlg.h"

#include "app/bommeasures.h"
#include "app/bomuio.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/misc/bom.h"
#include "modeling/dialogs/attbomsettings.h"
#include "modeling/dialogs/modeless.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrllist.h"
#include "modeling/ui/mbar.h"
#include "modeling/ui/menuids.h"

#include <new>

namespace {

constexpr unsigned kTitle = 8606;
constexpr unsigned kAttachText = 8607;
constexpr unsigned kTableText = 8608;
constexpr unsigned kExportText = 8609;
constexpr unsigned kBalloonsText = 8610;
constexpr unsigned kDoneText = 2221;
constexpr short kAttributesItem = 22;
constexpr char kSection[] = "AttributesDlg";

kvoAttBomDlgC* gPalette = nullptr;

void CheckItem(short on) {
    if (globals) globals->m_inputWinShown[kAttributesItem - 1] = static_cast<unsigned char>(on);
    if (menuBar) menuBar->CheckItem(kWindowMenu, kAttributesItem, on);
}

bool Shown() {
    return gPalette && gPalette->IsManaged();
}

short Command(short how) {
    switch (how) {
    case 1:
        if (!gPalette) {
            gPalette = new kvoAttBomDlgC;
            gPalette->RestorePosition(0x10000000, 0);
        }
        if (!gPalette->IsManaged()) {
            // Each opening starts from the shipped height and the templates as they are now.
            gAttBomTextHeight = 0.2;
            gPalette->Reload();
            gPalette->Manage();
        }
        break;
    case -2:
        return Shown() ? Command(-1) : Command(1);
    case -1:
        if (gPalette) gPalette->Unmanage();
        break;
    case 0:
        if (gPalette) gPalette->SavePosition();
        delete gPalette;
        gPalette = nullptr;
        break;
    default:
        break;
    }
    const short result = Shown() ? 1 : -1;
    CheckItem(result == 1);
    return result;
}

void OnScreen(short show) {
    if (!gPalette) return;
    if (show)
        gPalette->ForceOnScreen();
    else
        gPalette->Unmanage();
}

} // namespace

kvoAttBomDlgC::kvoAttBomDlgC()
    : kvoDialog(kvoIdDialog, SS_Text(kTitle).c_str(), kvoRect(0, 0, 180, 178), 0, 0, kSection) {
    m_list = new kvoDropDownControl(this, kTemplates, 0x10000000u, kvoRect(8, 8, 172, 30));
    AddControl(m_list);
    const unsigned texts[] = {kAttachText, kTableText, kExportText, kBalloonsText};
    for (unsigned i = 0; i < 4; ++i) {
        const short top = short(38 + 28 * i);
        AddControl(new kvoPushBtnControl(this, kAttach + i, 0, SS_Text(texts[i]).c_str(),
                                         kvoRect(8, top, 172, short(top + 22))));
    }
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kDoneText).c_str(),
                                     kvoRect(60, 150, 120, 172)));
}

kvoAttBomDlgC::~kvoAttBomDlgC() {
    BOM_FreeList(m_templates);
}

void kvoAttBomDlgC::Reload() {
    BOM_InitDefaultList(m_templates);
    m_list->Reset();
    for (long i = 0; i < m_templates.Qty(); ++i)
        m_list->AddItem(static_cast<AttributeClass*>(m_templates.Data(i))->TemplateName(),
                        unsigned(i));
    if (m_templates.Qty() > 0) m_list->SetCurItem(0u);
}

AttributeClass const* kvoAttBomDlgC::Chosen() const {
    unsigned item = 0xFFFFFFFFu;
    char text[AttributeClass::kNameSize] = {};
    if (!m_list || !m_list->GetCurItem(&item, text, sizeof text) || long(item) >= m_templates.Qty())
        return nullptr;
    return static_cast<AttributeClass const*>(m_templates.Data(long(item)));
}

short kvoAttBomDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.m_reason != 0x500) return 0;
    switch (id) {
    case kAttach:
        BOMUIO_Attach(Chosen());
        break;
    case kTable:
        BOMUIO_PlaceTable(Chosen());
        break;
    case kExport:
        BOMUIO_Export(Chosen());
        break;
    case kBalloons:
        BOM_AttachBalloons(Chosen());
        break;
    case kvoIdCancel:
        Command(-1);
        break;
    default:
        return 0;
    }
    event.SetHandled();
    return 1;
}

kvoAttBomDlgC* ATTBOM_Palette() {
    return gPalette;
}

void ATTBOM_Install() {
    // The reader makes attribute records and tables.
    NATIVE_SetEntityMaker(ENT_ATTRIBUTE,
                          []() -> EntData* { return new (std::nothrow) AttributeClass; });
    BOM_InstallMeasures();
    DLG_AttBomHooks& h = DLG_AttBom_Hooks();
    h.command = &Command;
    h.onScreen = &OnScreen;
}
