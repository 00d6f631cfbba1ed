#pragma once
// The Short Cut Manager: the editor of the shortcut table (kb.h) and of its key sets in
// "Shortcuts.ini" — assign and remove keys, revert, the factory keys, the printed list, and new,
// deleted and switched key sets.

#include "interaction/ui/dialogc.h"

class kvoDropDownControl;
class kvoListControl;
class kvoEditControl;

class kvoShortCutMgrDlgC : public kvoDialog {
public:
    enum : unsigned {
        kKeySets = 102,
        kNewKeySet = 103,
        kDeleteKeySet = 104,
        kCategories = 106,
        kCommands = 108,
        kKey = 109,
        kDescription = 111,
        kAssign = 112,
        kRemove = 113,
        kPrint = 114,
        kOnlyWithKeys = 115,
        kRevert = 116,
        kFactory = 117,
    };
    kvoShortCutMgrDlgC(unsigned mode, unsigned flags);
    ~kvoShortCutMgrDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    long LoadedKeySet() const { return m_loadedKeySet; }
    short Changed() const { return m_changed; }

private:
    void _LoadKeysetDD(const char* name);
    void _LoadCategoryList();
    void _LoadCommandList(bool keep);
    void _LoadKeyEdit();
    void _RefreshButtons();
    bool _Selected(char* category, char* command) const;

    void evtDLG_ShortCutMgr();
    void evtDD_KeySet();
    void evtBTN_NewKeySet();
    void evtBTN_DeleteKeySet();
    void evtES_ShortcutKey();
    void evtBTN_Assign();
    void evtBTN_Remove();
    void evtBTN_Revert();
    void evtBTN_Factory();
    void evtBTN_Print();
    void evtSYS_OID_OK();
    void evtSYS_OID_CANCEL();

    long m_loadedKeySet = -1;
    short m_changed = 0;
    bool m_built = false;
    kvoDropDownControl* m_keySets = nullptr;
    kvoListControl* m_categories = nullptr;
    kvoListControl* m_commands = nullptr;
    kvoEditControl* m_key = nullptr;
};

// Runs the manager modally; 1 after OK (the table was saved as the current key set), 0 otherwise.
short DLG_ShortCutMgr();
