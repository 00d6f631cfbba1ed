#pragma once
// The dimension standards dialog: shows the standards of gDimStdDefs, saves the shown settings
// into a user standard (Save), into a new or another user standard under a typed name (Save As)
// and deletes user standards. Built-in standards can be viewed and saved as, never changed. The
// record it is given only chooses the first standard and stands in when there is none.

#include "interaction/ui/dialogc.h"
#include "model/dimensions/dimenstandards.h"

class kvoDropDownControl;
class kvoFloatControl;
class kvoCheckBtnControl;

class kvoDimensionStdDlgC : public kvoDialog {
public:
    kvoDimensionStdDlgC(DimenStruct& record, unsigned parent, unsigned flags);
    ~kvoDimensionStdDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Runs the dialog (through the test script when one is set).
    short Manage() override;

    short _LoadStdDropDn(unsigned short id);
    short _DimStdSelectChange();
    short _SyncControls(DimStdDefItem& standard);
    short _ReadControls(DimenStruct& record);
    short _ConfirmOp(const char* title, const char* message);

private:
    void Delete();
    void Save();
    void SaveAs();
    void Stored(unsigned short selectId, bool refreshMenus);
    // The current entry's id and position; false when there is none.
    bool CurrentEntry(unsigned short& id, unsigned& position);

    DimenStruct* m_record;
    kvoDropDownControl* m_list = nullptr;
    kvoFloatControl* m_lengths[6] = {};
    kvoFloatControl* m_tolPct = nullptr;
    kvoCheckBtnControl* m_checks[5] = {};
    DimStdDefItem m_temporary;
    bool m_running = false;
};

// The test script of the shown dialog; its clicks end it.
#include <functional>
using DLG_DimensionStdScript = std::function<void(kvoDimensionStdDlgC& dialog)>;
DLG_DimensionStdScript& DLG_DimensionStdScriptSlot();
