#pragma once
// The attributes and bill-of-materials palette (Window > Attributes): a template chosen by name,
// its fields in ten rows of label, value and kind, and buttons that attach it to the selection,
// place, update and export its bill-of-materials table and number its entities with balloons.
// It follows the selection: an entity that carries a row shows that row's values.

#include "foundation/base/kvolist.h"
#include "interaction/ui/dialogc.h"

class AttributeClass;
class kvoDropDownControl;

class kvoAttBomDlgC : public kvoDialog {
public:
    enum : unsigned {
        kTemplates = 101,
        kApply = 104,
        kKind = 105,
        kCreateBOM = 106,
        kExportBOM = 107,
        kBalloons = 108,
        kUpdateBOM = 109,
    };
    static constexpr int kRows = 10;
    kvoAttBomDlgC();
    ~kvoAttBomDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The current template; null when there is none.
    AttributeClass* Chosen() const;
    long TemplateCount() const { return m_templates.Qty(); }
    // Loads the templates again and shows the current one (the palette does when it is shown).
    short Reload();
    // Shows the row's template (every one of that name is selected, the last stays) and values.
    void SetItem(AttributeClass* row);
    // Shows the row, or the current template with its values cleared when none.
    void UpdateFields(AttributeClass* row);
    // Reads the typed values back into the current template.
    void UpdateBOMFields();
    // Row r's value field and kind drop-down.
    kvoControl* Value(int r) const { return m_rows[r].value; }
    kvoDropDownControl* Kind(int r) const { return m_rows[r].kind; }
    kvoControl* Label(int r) const { return m_rows[r].label; }

private:
    struct Row {
        kvoControl* label = nullptr;
        kvoControl* value = nullptr;
        kvoDropDownControl* kind = nullptr;
    };
    void CreateNames();
    void CreateFields();

    kvoList m_templates;
    kvoDropDownControl* m_list = nullptr;
    Row m_rows[kRows];
    AttributeClass* m_shown = nullptr; // the template the rows show
};

// The kind drop-down's item for a field kind.
short ATTBOM_KindItem(short kind);
// The palette once opened; null before.
kvoAttBomDlgC* ATTBOM_Palette();
// Installs the palette behind Window > Attributes.
void ATTBOM_Install();
