#pragma once
// The two pages of the feature control dialog over one shared copy of the callout's data: the
// size callout and the feature control frame.

#include "interaction/ui/dialogc.h"
#include "model/dimensions/ndimgdtdata.h"
#include "platform/ui/kvorect.h"

class kvoGDTDlgC;
class kvoGDTListControl;

class kvoGDTCtlPage : public kvoCtlPage {
public:
    kvoGDTCtlPage(kvoDialog* dialog, unsigned id, const char* title, unsigned flags)
        : kvoCtlPage(dialog, id, title, flags), m_dialog(dialog) {}
    short Activate(short show, short focus) override;
    virtual void SetGDTDimData(GDTDimData* data) { m_data = data; }
    // Writes the page's values into the data; 0 with the id of an unreadable edit in *failedId.
    virtual short GetGDTDimData(unsigned* failedId) = 0;
    GDTDimData* Data() const { return m_data; }

protected:
    kvoGDTListControl* List(unsigned id) const;
    short ListValue(unsigned id) const;
    void SetListValue(unsigned id, short value) const;
    bool Checked(unsigned id) const;
    void SetChecked(unsigned id, short on) const;

    kvoDialog* m_dialog;
    GDTDimData* m_data = nullptr;
};

// Enables or disables every control it visits.
class gdtpgActivateIter : public kvoIter {
public:
    explicit gdtpgActivateIter(short enable) : m_enable(enable) {}
    short Item(void* element, void* data) override;

private:
    short m_enable;
};

class kvoGDTSizeCalloutCtlPage : public kvoGDTCtlPage {
public:
    kvoGDTSizeCalloutCtlPage(kvoDialog* dialog, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short GetGDTDimData(unsigned* failedId) override;

private:
    void _HandleSupressChange();
    void _HandleTolFmtChange();
    void SelectFormat(unsigned radio, short format);

    kvoRect m_valueRects[3];
    bool m_rectsKept = false;
};

class kvoGDTFeatureControlCtlPage : public kvoGDTCtlPage {
public:
    kvoGDTFeatureControlCtlPage(kvoDialog* dialog, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short GetGDTDimData(unsigned* failedId) override;

private:
    void _HandleFrmStyleChange();
    void _HandleProjTolZoneChange();
    short _evtBTN_UnitBasis(unsigned id, kvoEvent& event);
    short _evtBTN_DatumRefs(unsigned id, kvoEvent& event);
    void PaintUnitBasis(int row, const kvoRect& bounds) const;
    void PaintDatumRefs(int row, const kvoRect& bounds) const;

    kvoRect m_charRect;
    short m_halfRowDistance = 0;
    bool m_charRectKept = false;
};
