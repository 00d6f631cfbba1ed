#pragma once
// The Symbol Manager: a modal list of the drawing's symbol definitions with their instance
// counts ("Bolt (3)"), a preview of the current one, and buttons that rename it, delete it,
// start editing it or start a new one. The list and the current symbol belong to the symbol
// service; the dialog keeps nothing.

#include "interaction/ui/dialogc.h"

class kvoListControl;
class SymbolClass;

class kvoSymManagerDlgC : public kvoDialog {
public:
    enum : unsigned {
        kOk = 101,
        kNew = 102,
        kEdit = 103,
        kDelete = 104,
        kList = 105,
        kRename = 106,
        kRenameText = 107,
        kHeading = 108,
        kPreviewLabel = 110,
    };
    static constexpr short kPreview[4] = {310, 50, 490, 230};

    kvoSymManagerDlgC(unsigned value, unsigned flags);
    ~kvoSymManagerDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Fills the list from the symbol service and selects the current symbol's row.
    void LoadList();
    kvoListControl* List() const { return m_list; }

private:
    void DrawPreview();

    kvoListControl* m_list = nullptr;
    kvoControl* m_renameField = nullptr;
    kvoControl* m_renameBtn = nullptr;
    SymbolClass* m_current = nullptr;
    char m_renameText[256] = {};
    bool m_renameOn = false;
};

// A list row: the name, a blank and the instance count text without its two trailing blanks in
// parentheses.
void SYMMGR_RowText(const char* name, const char* count, char* row, unsigned size);
// Runs the dialog modally over the current drawing.
short DLG_SymbolManager();
