#pragma once
// The validation log of the Verify menu: each selected solid, modeler surface and curve run
// through the modeler's check, its report listed object after object; Next object steps through
// them (selecting each in the drawing), Repair heals the failing bodies (one undo command) and
// Save As writes the list.

#include "interaction/ui/ctrllist.h"

#include <deque>
#include <string>

class EntData;

class kvoValidateObjLogDlgC : public kvoDialog {
public:
    struct MSG_ENT_DATA {
        std::string MsgTxt;
        long EntId = 0;
        short ChkResult = 0;
    };
    enum : unsigned {
        kDialog = 101,
        kList = 103,
        kSaveAs = 104,
        kRepair = 105,
        kNextObj = 106,
        kOK = 107
    };

    explicit kvoValidateObjLogDlgC(unsigned style);
    ~kvoValidateObjLogDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    void ValidateEnt(EntData* object);
    void AddMsg(const char* MsgTxt, EntData* pTheEnt, short result);
    const MSG_ENT_DATA& GetMsg(long Ndx) const;
    void ClearMsgs();
    long MsgCount() const { return long(_Msgs.size()); }
    long CurMsg() const { return _CurMsg; }
    long NumValidated() const { return _NumValidated; }
    // The control rectangles for a client size: list, Save As, Repair, Next object, OK.
    static void Layout(unsigned short height, unsigned short width, kvoRect out[5]);

private:
    void Fill();
    void _SyncEnable();
    void _ValObjMsgSelChange();
    void _CalcCtlBounds(unsigned short height, unsigned short width);
    void _SyncCtlBounds();
    void _MsgBtnSaveAs();
    void NextObject();
    void Repair();
    bool ShowLine(long top, long current);
    static EntData* _FindEntById(long id);

    std::deque<MSG_ENT_DATA> _Msgs;
    long _CurMsg = -1;
    long _LastSelEntId = -1;
    long _NumValidated = 0;
    kvoRect m_bounds[5];
    kvoListControl* m_list = nullptr;
    bool m_quiet = false; // the list is not redrawn while one object's lines are added
};
