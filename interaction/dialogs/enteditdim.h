#pragma once
// The dimension pages of the Edit Object palette: ordinary dimensions (text, offsets,
// tolerances, units, zero suppression), balloons, centre marks, section labels and tolerance
// frames (with their feature control dialog).

#include "interaction/dialogs/enteditpage.h"
#include "model/dimensions/ndimgdtdata.h"

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoFloatControl;
class kvoPushBtnControl;

// A check box over several dimensions' flags: mixed while offering, then the user's change.
struct EntEditTriState {
    // While offering: the values differ; after Manage: the user changed the value.
    short changed = 0;
    // 0 or 1, or the page's marker while the box shows the mixed state.
    short value = 0;
    void Merge(bool first, short v);
};

// The display units of a dimension as the units list shows them.
struct EntEditUnits {
    short mixed = 0;
    // -1 the drawing's unit, -1000 while the list shows no unit.
    short units = -1;
    void Merge(bool first, short v);
    // Makes the unit's item current (none when mixed or not listed).
    void Show(kvoDropDownControl* list);
    // After this, mixed 0 means the chosen unit is to be written.
    void Read(kvoDropDownControl* list);
};

class kvoDimEditPage : public kvoEntEditCtlPage {
public:
    kvoDimEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsDimension(EntData* e);

private:
    void _LoadUnitsDD();

    short m_textMixed = 0;
    char m_text[256] = {};
    EntEditUnits m_units;
    EntEditTriState m_scaleWithText, m_dimLeading, m_dimTrailing, m_tolLeading, m_tolTrailing;
    kvoEditControl* m_textField = nullptr;
    // Text offset, arrow leader, overshoot, gap, first offset, upper and lower tolerance.
    kvoFloatControl* m_fields[7] = {};
    kvoFloatControl* m_percent = nullptr;
    kvoDropDownControl* m_unitsList = nullptr;
    kvoCheckBtnControl* m_boxes[5] = {};
};

class kvoDimBalloonEditPage : public kvoEntEditCtlPage {
public:
    kvoDimBalloonEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsDimBalloon(EntData* e);

private:
    void _ShowHideControls();
    short evtDD_Frame(kvoEvent& event);

    short m_frameMixed = 0;
    unsigned char m_frame = 255;
    short m_widthEnabled = 0;
    short m_textMixed = 0;
    char m_text[256] = {};
    short m_lowerMixed = 0;
    char m_lower[256] = {};
    short m_lowerShown = 0;
    EntEditTriState m_scaleWithText;
    kvoDropDownControl* m_frameList = nullptr;
    kvoFloatControl* m_width = nullptr;
    kvoFloatControl* m_leader = nullptr;
    kvoEditControl* m_textField = nullptr;
    kvoEditControl* m_lowerField = nullptr;
    kvoCheckBtnControl* m_scaleBox = nullptr;
};

class kvoDimCenterEditPage : public kvoEntEditCtlPage {
public:
    kvoDimCenterEditPage(kvoEntEditOwner* owner, unsigned flags);
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsDimCenter(EntData* e);

private:
    kvoFloatControl* m_overlap = nullptr;
};

class kvoDimSectionEditPage : public kvoEntEditCtlPage {
public:
    kvoDimSectionEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsDimSection(EntData* e);

private:
    short m_textMixed = 0;
    char m_text[256] = {};
    short m_flipMixed = 0, m_flip = 0;
    short m_arrowsMixed = 0, m_arrows = 0;
    EntEditTriState m_scaleWithText;
    kvoEditControl* m_textField = nullptr;
    kvoFloatControl* m_offset = nullptr;
    kvoCheckBtnControl* m_flipBox = nullptr;
    kvoCheckBtnControl* m_scaleBox = nullptr;
    kvoCheckBtnControl* m_arrowsBox = nullptr;
};

class kvoDimGDTEditPage : public kvoEntEditCtlPage {
public:
    kvoDimGDTEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsDimGDT(EntData* e);
    // The frame data the Advanced dialog edits.
    const GDTDimData& FrameData() const { return m_data; }

private:
    short evtBTN_Advanced(kvoEvent& event);

    short m_dataChanged = 0;
    GDTDimData m_data;
    EntEditUnits m_units;
    EntEditTriState m_dimLeading, m_dimTrailing, m_tolLeading, m_tolTrailing;
    kvoFloatControl* m_leader = nullptr;
    kvoDropDownControl* m_unitsList = nullptr;
    kvoCheckBtnControl* m_boxes[4] = {};
    kvoPushBtnControl* m_advanced = nullptr;
};

// Fills a units list: the drawing's unit, then the units 1 to 6 by name.
void ENTEDIT_LoadUnitsList(kvoDropDownControl* list);
