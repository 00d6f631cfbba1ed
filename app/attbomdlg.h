#pragma once
// The attributes palette (Window > Attributes): the templates of the "BOM/" folders in a list,
// and buttons that attach the chosen one to the selection, place its bill-of-materials table,
// export it as tab-separated text and number its entities with balloons.

#include "modeling/base/kvolist.h"
#include "modeling/ui/dialogc.h"

class AttributeClass;
class kvoDropDownControl;

class kvoAttBomDlgC : public kvoDialog {
public:
    enum : unsigned {
        kTemplates = 101,
        kAttach = 102,
        kTable = 103,
        kExport = 104,
        kBalloons = 105
    };
    kvoAttBomDlgC();
    ~kvoAttBomDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The chosen template; null when there is none.
    AttributeClass const* Chosen() const;
    long TemplateCount() const { return m_templates.Qty(); }
    // Loads the templates again (the palette does when it opens).
    void Reload();

private:
    kvoList m_templates;
    kvoDropDownControl* m_list = nullptr;
};

// The palette once opened; null before.
kvoAttBomDlgC* ATTBOM_Palette();
// Installs the palette behind Window > Attributes.
void ATTBOM_Install();
