#pragma once
// Sliders (a 16-bit platform range mapped onto doubles), tab sets with the tab page manager,
// and the static controls: text, group box, box and picture.

#include "interaction/ui/dialogc.h"

#include <vector>

class kvoSliderControl : public kvoControl {
public:
    kvoSliderControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);

    short SetMinMax(unsigned short minimum, unsigned short maximum);
    short SetMinMax(double minimum, double maximum, unsigned short steps);
    short GetMinMax(unsigned short& minimum, unsigned short& maximum) const;
    short GetMinMax(double& minimum, double& maximum) const {
        minimum = m_vMin;
        maximum = m_vMax;
        return 1;
    }
    short SetValue(unsigned short value, short* outside = nullptr);
    short SetValue(double value, short* outside = nullptr);
    short GetValue(unsigned short& value) const;
    short GetValue(double& value) const;
    short ValInRange(unsigned short& value, short* outside) const;
    short ValInRange(double& value, short* outside) const;
    unsigned short MapDFloatToUInt16(double& value) const;
    double MapUInt16ToDFloat(unsigned short value) const override;
    // The platform clamps its arrow and page steps through these.
    void ValInRange(unsigned short& value) const override { ValInRange(value, nullptr); }
    short SetStepIncr(unsigned short step);
    short SetPageIncr(unsigned short page);
    short SetStepIncr(double step) { return SetStepIncr(ToUnits(step)); }
    short SetPageIncr(double page) { return SetPageIncr(ToUnits(page)); }
    unsigned short GetStepIncr() const override;
    unsigned short GetPageIncr() const override;
    short GetStepIncr(double& step) const;
    short GetPageIncr(double& page) const;
    void SetClamp(short on) { m_clamp = on; }

private:
    unsigned short ToUnits(double v) const;

    unsigned short m_min = 0;
    unsigned short m_max = 10000;
    double m_vMin = 0.0;
    double m_vMax = 1.0;
    short m_clamp = 1;
};

class kvoTabSetControl : public kvoControl {
public:
    kvoTabSetControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};

class kvoTabPgMgrControl : public kvoTabSetControl {
public:
    kvoTabPgMgrControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                       short activateFlag);
    ~kvoTabPgMgrControl() override;

    short AddTab(kvoCtlPage* page) { return AddTab(page, 1); }
    // With owned 0 the page stays its caller's: a reset leaves it (the caller resets the tab set
    // before the end of its dialog, so that the manager holds none of them then).
    short AddTab(kvoCtlPage* page, short owned);
    short AddTab(unsigned pageId, const char* tagLine, unsigned userData);
    short AddTab(const char* tagLine, unsigned userData);
    short SetCurTab(unsigned pageId);
    short SetCurTab(const char* tagLine);
    void Reset();
    kvoCtlPageMgr& PageMgr() { return *m_pages; }

    virtual short DispatchEvent(unsigned id, kvoEvent& event) {
        return m_pages->DispatchEvent(id, event);
    }
    virtual short RestoreSettings();
    virtual short SaveSettings();
    virtual short RevertSettings(short all);
    short evtTabPageMgr(unsigned id, kvoEvent& event);

protected:
    short _HandleEvent(kvoDialog*, kvoEvent& event) override { return evtTabPageMgr(m_id, event); }

private:
    kvoCtlPageMgr* m_pages;
    // The pages handed to the manager since the last reset (it deletes them when it goes).
    std::vector<kvoCtlPage*> m_owned;
};

class kvoTextControl : public kvoControl {
public:
    kvoTextControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* text,
                   const kvoRect& rect);
};

class kvoGroupControl : public kvoControl {
public:
    kvoGroupControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* title,
                    const kvoRect& rect);
};

class kvoBoxControl : public kvoControl {
public:
    kvoBoxControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};

class kvoBitmapControl : public kvoControl {
public:
    kvoBitmapControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                     long pictureId);
    ~kvoBitmapControl() override;

private:
    unsigned m_picId;
};
