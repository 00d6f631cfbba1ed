/*
 * Runs the palette that shows one bill-of-materials template, or an entity's row of it, and passes
 * the edited template to the table, export and balloon commands. ATTBOM_Install hooks in Command,
 * OnScreen and FollowSelection, which share the single instance in gPalette. Showing the palette
 * loads the templates; after that a selection change or a choice in the drop-down reaches the rows
 * through UpdateFields. Apply, Create, Update and Export first copy the typed values back into the
 * chosen template, because those commands read the template and not the controls.
 */
#include "app/attbomdlg.h"

#include "app/bommeasures.h"
#include "app/bomuio.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/attbomsettings.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/mbar.h"
#include "model/annotations/bom.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entlist.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_toolkit.h"

#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {

constexpr unsigned kTitle = 5207, kApplyText = 5208, kCreateText = 5209, kBalloonsText = 5210,
                   kExportText = 5211, kUpdateText = 5212, kNameLabel = 5305;
constexpr short kAttributesItem = 22;
// The start-up and shut-down codes of the palette's command.
constexpr short kAtStartUp = 99, kAtQuit = 100;
constexpr char kSection[] = "AttBomDlg";
// The position in this table is the item id in each kind drop-down, so its order must match the
// numbers ATTBOM_KindItem returns.
constexpr const char* kKindTexts[] = {"Float",  "Integer", "String", "Area",  "Perimeter",
                                      "Volume", "Weight",  "Qty",    "Index", "Name",
                                      "CG-X",   "CG-Y",    "CG-Z",   "Sum",   "Material"};

kvoAttBomDlgC* gPalette = nullptr;

// Menu items count from 1 and m_inputWinShown from 0, so item 22 is kept in slot 21. Either side
// is skipped while its global is null.
void CheckItem(short on) {
    if (globals) globals->m_inputWinShown[kAttributesItem - 1] = static_cast<unsigned char>(on);
    if (menuBar) menuBar->CheckItem(kWindowMenu, kAttributesItem, on);
}

// A palette that exists but was unmanaged counts as not shown.
bool Shown() {
    return gPalette && gPalette->IsManaged();
}

// The palette is created on first use and its saved position restored only then; hiding it keeps
// the object, so a later call just manages it again.
void Show() {
    if (!gPalette) {
        gPalette = new kvoAttBomDlgC;
        gPalette->RestorePosition(0x10000000, 0);
    }
    if (!gPalette->IsManaged()) gPalette->Manage();
}

// Answers 1 when the palette is on screen afterwards and -1 when it is not. A code without a case
// leaves the palette alone but still brings the menu's tick up to date; the quit code returns
// before that step.
short Command(short how) {
    // Each call starts the settings from the shipped text height.
    gAttBomTextHeight = 0.2;
    switch (how) {
    case kAtStartUp: {
        IniFile ini(FILE_BuildIniFile(2, 1), false);
        // Without a stored entry the default is false, and the palette stays shut at start-up.
        if (!ini.GetBool(kSection, "DisplayAtStartup", false)) break;
        NewOption = 1;
        Show();
        break;
    }
    case 1:
        Show();
        break;
    case kAtQuit: {
        IniFile ini(FILE_BuildIniFile(2, 1), true);
        // Stores whether the palette is open at this moment, under the key the start-up case
        // reads.
        ini.PutBool(kSection, "DisplayAtStartup", Shown());
        return Shown() ? 1 : -1;
    }
    case -2:
        if (Shown())
            gPalette->Unmanage();
        else
            Show();
        break;
    case -1:
        if (gPalette) gPalette->Unmanage();
        break;
    case 0:
        // The destructor saves the position and frees the templates. The pointer has to be null
        // before Shown() below tests it, or it would be used after the delete.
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
    gPalette->UnCollapse();
    if (show)
        gPalette->ForceOnScreen();
    else
        gPalette->Unmanage();
}

// The selection's first entity shows its row of a template, when it carries one. A solid's
// rows are its part's: any step of the history shows the rows of its container.
void FollowSelection() {
    if (!gPalette || !thelist) return;
    kvoList list;
    if (gSelect) ENTSel_MakeQList(&gSelect->filter, 0, &list);
    // Only the first selected entity counts. If it has no rows the loop ends and the chosen
    // template is shown with cleared values, even when a later entity has rows; a null holder
    // returns and leaves the display as it is.
    for (long i = 0; i < list.Qty(); ++i) {
        auto* e = static_cast<EntData*>(list.Data(i));
        if (!e || !e->m_flags.selected) continue;
        EntData* holder = BOMUIO_RecordHolder(e);
        if (!holder) return;
        const std::vector<AttributeClass*> rows = BOM_Records(holder);
        if (!rows.empty()) {
            gPalette->SetItem(rows.front());
            return;
        }
        break;
    }
    gPalette->UpdateFields(nullptr);
}

} // namespace

// Returns an index into kKindTexts: kAttVolume gives 5, "Volume", and kAttMaterial gives 14,
// "Material". A kind without a case gets 1, "Integer".
short ATTBOM_KindItem(short kind) {
    switch (kind) {
    case kAttPerimeter:
        return 4;
    case kAttArea:
        return 3;
    case kAttCgX:
        return 10;
    case kAttVolume:
        return 5;
    case kAttFloat:
        return 0;
    case kAttString:
        return 2;
    case kAttWeight:
        return 6;
    case kAttSum:
        return 13;
    case kAttQty:
        return 7;
    case kAttIndex:
        return 8;
    case kAttCgY:
        return 11;
    case kAttCgZ:
        return 12;
    case kAttName:
        return 9;
    case kAttMaterial:
        return 14;
    default:
        return 1;
    }
}

kvoAttBomDlgC::kvoAttBomDlgC()
    : kvoDialog(kvoIdDialog, SS_Text(kTitle).c_str(), kvoRect(50, 50, 460, 334), 0x8000000, 0,
                kSection) {
    AddControl(new kvoTextControl(this, unsigned(-1), 4, SS_Text(kNameLabel).c_str(),
                                  kvoRect(5, 7, 89, 26)));
    m_list = new kvoDropDownControl(this, kTemplates, 0x10000000u, kvoRect(94, 5, 279, 274));
    AddControl(m_list);
    struct Button {
        unsigned id, text;
        short top;
    };
    // The tops come to 39, 85, 111, 137 and 183, and each button is 23 high, so the three table
    // buttons sit 26 apart with wider gaps before and after them.
    const Button buttons[] = {{kApply, kApplyText, 39},
                              {kCreateBOM, kCreateText, 39 + 46},
                              {kUpdateBOM, kUpdateText, 39 + 46 + 26},
                              {kExportBOM, kExportText, 39 + 46 + 52},
                              {kBalloons, kBalloonsText, 39 + 46 + 52 + 46}};
    for (const Button& b : buttons)
        AddControl(new kvoPushBtnControl(this, b.id, 0, SS_Text(b.text).c_str(),
                                         kvoRect(289, b.top, 405, short(b.top + 23))));
    CreateFields();
}

// BOM_FreeList releases the templates that Chosen and m_shown point to, so no such pointer may
// outlive the palette.
kvoAttBomDlgC::~kvoAttBomDlgC() {
    SavePosition();
    CheckItem(0);
    BOM_FreeList(m_templates);
}

// The rows are made once and kept; a template shows as many as it has fields.
void kvoAttBomDlgC::CreateFields() {
    for (int r = 0; r < kRows; ++r) {
        // Rows are 24 apart: for r = 3, dy is 72, which puts the label's top at 113 and the
        // value's at 111.
        const short dy = short(24 * r);
        Row& row = m_rows[r];
        row.label = new kvoTextControl(this, unsigned(-1), 4, "", kvoRect(5, 41 + dy, 89, 60 + dy));
        row.value =
            new kvoEditControl(this, unsigned(-1), 0, "", kvoRect(94, 39 + dy, 184, 60 + dy));
        row.kind =
            new kvoDropDownControl(this, kKind, 0x10000000u, kvoRect(189, 39 + dy, 279, 318 + dy));
        AddControl(row.label);
        AddControl(row.value);
        AddControl(row.kind);
        for (unsigned k = 0; k < std::size(kKindTexts); ++k)
            row.kind->AddItem(kKindTexts[k], k);
        // Item 2 is "String", a placeholder until UpdateFields sets the real kind; the row stays
        // hidden until then.
        row.kind->SetCurItem(2u);
        row.label->Show(0);
        row.value->Show(0);
        row.kind->Show(0);
    }
}

// Each item's id is the template's index in m_templates, which Chosen uses to find it again. The
// preselected one is the last whose name contains "Standard", case included; failing that the
// second, or the only one. Names A, B, C select B.
void kvoAttBomDlgC::CreateNames() {
    m_list->Reset();
    long chosen = m_templates.Qty() > 1 ? 1 : 0;
    for (long i = 0; i < m_templates.Qty(); ++i) {
        const char* name = static_cast<AttributeClass*>(m_templates.Data(i))->TemplateName();
        m_list->AddItem(name, unsigned(i));
        if (std::strstr(name, "Standard")) chosen = i;
    }
    if (m_templates.Qty() > 0) m_list->SetCurItem(unsigned(chosen));
}

short kvoAttBomDlgC::Reload() {
    // m_shown points into m_templates, so it is dropped before that list is loaded again.
    m_shown = nullptr;
    BOM_InitDefaultList(m_templates);
    if (m_templates.Qty() == 0) {
        m_list->Reset();
        UpdateFields(nullptr);
        return 0;
    }
    CreateNames();
    UpdateFields(nullptr);
    return 1;
}

// Maps the drop-down's current item id back to its template. No current item, or an id past the
// end of the list, gives null; the text is fetched but not used.
AttributeClass* kvoAttBomDlgC::Chosen() const {
    unsigned item = 0xFFFFFFFFu;
    char text[AttributeClass::kNameSize] = {};
    if (!m_list || !m_list->GetCurItem(&item, text, sizeof text) || long(item) >= m_templates.Qty())
        return nullptr;
    return static_cast<AttributeClass*>(m_templates.Data(long(item)));
}

void kvoAttBomDlgC::SetItem(AttributeClass* row) {
    if (!row) return;
    // Names are compared without regard to case. The drop-down moves to the template while the
    // fields get the entity's own row, so an entity's values appear under its template's name.
    for (long i = 0; i < m_templates.Qty(); ++i)
        if (strcasecmp(static_cast<AttributeClass*>(m_templates.Data(i))->TemplateName(),
                       row->TemplateName()) == 0)
            m_list->SetCurItem(unsigned(i));
    UpdateFields(row);
}

// Fills the controls from row, or from the chosen template after emptying it. In both cases
// m_shown becomes the chosen template, not the row, and UpdateBOMFields relies on that to tell
// whether the fields belong to the template it is about to write.
void kvoAttBomDlgC::UpdateFields(AttributeClass* row) {
    if (!thelist) return;
    AttributeClass* shown = row;
    if (!shown) {
        shown = Chosen();
        // Every field is cleared, including those beyond the ten rows, so values typed for or
        // copied from an earlier entity do not linger in the template.
        if (shown)
            for (long f = 0; f < shown->Count(); ++f) {
                shown->SetText(f, "");
                shown->SetValue(f, 0);
            }
        m_shown = shown;
    } else {
        m_shown = Chosen();
    }
    long count = 0;
    if (shown) {
        // The computed values of every entity of this template, quantities and sums.
        kvoList entities, rows;
        // The order matters: each entity's computed values are refreshed first, then the rows are
        // gathered, then the sums are formed from them.
        BOM_MakeEntityList(shown->TemplateName(), entities, 0);
        for (long i = 0; i < entities.Qty(); ++i)
            BOM_UpdateEntityDrivenTypes(static_cast<EntData*>(entities.Data(i)));
        BOM_MakeAttributeList(entities, shown->TemplateName(), rows);
        BOM_UpdateSumField(rows);
        // A template with 12 fields shows its first ten; one with 4 leaves rows 4 to 9 to be
        // hidden below.
        count = std::min<long>(shown->Count(), kRows);
    }
    for (int r = 0; r < kRows; ++r) {
        Row& w = m_rows[r];
        if (r >= count) {
            for (kvoControl* c : {w.label, w.value, static_cast<kvoControl*>(w.kind)}) {
                // Enabled before hiding, so that a control disabled for one template does not come
                // back disabled for the next.
                c->Enable(1);
                c->Show(0);
            }
            continue;
        }
        w.label->Show(1);
        w.value->Show(1);
        w.kind->Show(1);
        w.label->SetText(shown->Label(r));
        const short kind = shown->Kind(r);
        w.kind->SetCurItem(unsigned(ATTBOM_KindItem(kind)));
        // The kind is only displayed here; the template decides it.
        w.kind->Disable();
        // Float and string fields can be typed into. The computed kinds show their value in a
        // disabled control.
        switch (kind) {
        case kAttFloat:
            w.value->Enable(1);
            w.value->SetText(shown->Value(r), 4, 0);
            break;
        case kAttString:
            w.value->Enable(1);
            w.value->SetText(shown->Text(r));
            break;
        case kAttPerimeter:
        case kAttArea:
        case kAttCgX:
        case kAttVolume:
        case kAttWeight:
        case kAttDensity:
        case kAttSum:
        case kAttCgY:
        case kAttCgZ:
            w.value->SetText(shown->GetIndexValue(r, 1), 4, 0);
            w.value->Disable();
            break;
        case kAttQty:
            w.value->SetText(shown->Value(r), 4, 0);
            w.value->Disable();
            break;
        case kAttIndex:
            w.value->Disable();
            break;
        case kAttLayer:
        case kAttName:
        case kAttMaterial:
            w.value->SetText(shown->Text(r));
            w.value->Disable();
            break;
        default:
            break;
        }
    }
}

// Moves typed values into the chosen template, from which the commands take them. After a selected
// entity's row was shown, this also carries that row's values over, so Apply writes the edited set
// back to the entity.
void kvoAttBomDlgC::UpdateBOMFields() {
    AttributeClass* t = Chosen();
    if (!t) return;
    // The rows show another template (the name was chosen without a change event): show it.
    if (t != m_shown) {
        UpdateFields(nullptr);
        return;
    }
    for (long f = 0; f < std::min<long>(t->Count(), kRows); ++f) {
        kvoControl* v = m_rows[f].value;
        switch (t->Kind(f)) {
        case kAttString: {
            char text[AttributeClass::kTextSize] = {};
            v->GetText(text, short(sizeof text));
            t->SetText(f, text);
            break;
        }
        case kAttPerimeter:
        case kAttArea:
        case kAttVolume:
        case kAttFloat:
        case kAttWeight:
        case kAttDensity:
        case kAttSum:
        case kAttQty: {
            double x = 0;
            // When GetText reports no number, the template keeps its previous value.
            if (v->GetText(&x)) t->SetValue(f, x);
            break;
        }
        // Index, centre of gravity, name, material and layer fields are not read back.
        default:
            break;
        }
    }
}

// Returns 1 and marks the event handled for a template change or one of the five buttons;
// everything else returns 0.
short kvoAttBomDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    if (id == kvoIdDialog && reason == 257) {
        if (!Reload()) return 0;
        CheckItem(1);
        return 0;
    }
    if (id == kvoIdDialog && reason == 258) {
        CheckItem(0);
        return 0;
    }
    if (id == kTemplates && reason == kEvSelChange) {
        UpdateFields(nullptr);
        event.SetHandled();
        return 1;
    }
    if (reason != kEvPushClick) return 0;
    // This may be null when there are no templates; each command called below returns at once for
    // a null template. UpdateBOMFields changes the template in place, so the pointer stays good
    // after it.
    AttributeClass* t = Chosen();
    switch (id) {
    case kApply:
        UpdateBOMFields();
        // Shows the row just written, with its computed values, in place of what was typed;
        // skipped when nothing was attached.
        if (BOMUIO_Attach(t)) FollowSelection();
        break;
    case kCreateBOM:
        UpdateBOMFields();
        BOMUIO_PlaceTable(t);
        break;
    case kUpdateBOM:
        UpdateBOMFields();
        BOMUIO_UpdateTable(t);
        break;
    case kExportBOM:
        UpdateBOMFields();
        // The palette takes no input while the export asks for its file, and is enabled again
        // whatever the export returns.
        Enable(0);
        BOMUIO_Export(t);
        Enable(1);
        break;
    case kBalloons:
        // The typed values are not read back first, since balloons need only the template's name
        // to find the entities and their rows.
        BOM_AttachBalloons(t);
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
    // A reference to the shared hook table, so these assignments take effect at once.
    DLG_AttBomHooks& h = DLG_AttBom_Hooks();
    h.command = &Command;
    h.onScreen = &OnScreen;
    h.update = &FollowSelection;
}
