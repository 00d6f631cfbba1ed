#pragma once
// Advanced Skin Options: the options the next skin is made with, for a skin through sections
// (mode 0) or one along guide curves (mode 1, without closing the last section with the first).
// The caller fills the fields, runs Manage and reads them back after OK.

#include "interaction/ui/dialogc.h"

#include <functional>

class kvoAdvSkinOptsDlgC;
// A test's responder, when set, is handed the shown dialog instead of the modal loop and
// answers OK (nonzero) or Cancel (0).
using AdvSkinOptsResponder = std::function<short(kvoAdvSkinOptsDlgC& dialog)>;
AdvSkinOptsResponder& AdvSkinOptsResponderSlot();

class kvoAdvSkinOptsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kPerpendicular = 102,
        kArcLength = 103,
        kMinimizeTwist = 104,
        kAutoAlign = 105,
        kSimplify = 106,
        kCloseLastWithFirst = 107,
        kDraft = 108,
        kStartAngle = 109,
        kEndAngle = 111,
    };

    kvoAdvSkinOptsDlgC(short mode, unsigned flagsA, unsigned flagsB);
    ~kvoAdvSkinOptsDlgC() override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    short m_mode = 0;
    short m_arcLength = 1, m_minimizeTwist = 1, m_autoAlign = 1, m_simplify = 0;
    short m_perpendicular = 0, m_closeLastWithFirst = 0, m_useDraft = 0;
    double m_draftStart = 0, m_draftEnd = 0;

private:
    short Checked(unsigned id) const;
    void Check(unsigned id, short on);
    void evtDLG_AdvSkinOpts();
    void evtCHK_CloseLastWithFirst();
    void evtSYS_OID_OK();
};
