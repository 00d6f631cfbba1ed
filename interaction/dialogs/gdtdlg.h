#pragma once
// The feature control dialog: a size callout page and a feature control frame page over one
// working copy of a callout's data, with the two leader options. A caller's data changes only
// through ReadGDTData or InitGDTEnt after OK.

#include "interaction/dialogs/gdtlists.h"
#include "interaction/ui/dialogc.h"
#include "model/dimensions/ndimgdtdata.h"

class GDTDim;
class kvoTabPgMgrControl;
class kvoCheckBtnControl;
class kvoGDTSizeCalloutCtlPage;
class kvoGDTFeatureControlCtlPage;

class kvoGDTDlgC : public kvoDialog {
public:
    // from: the data to start from, null for a new frame.
    kvoGDTDlgC(const GDTDimData* from, unsigned flags1, unsigned flags2);
    ~kvoGDTDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Runs the dialog; 1 after OK.
    short Manage() override { return m_running ? kvoDialog::Manage() : Run(); }

    // Collects the pages; on success copies the working copy into data, else leaves it.
    short ReadGDTData(GDTDimData& data);
    // Collects the pages; a new callout from the tools' defaults when g is null, with the
    // working copy as its data and its tolerance type the size callout's format; null when the
    // pages do not read or the entity has no data.
    GDTDim* InitGDTEnt(GDTDim* g);

    GDTDimData& Working() { return m_data; }
    kvoTabPgMgrControl* Tabs() const { return m_tabs; }

private:
    short Run();
    short _GetPageData();

    GDTDimData m_data;
    kvoTabPgMgrControl* m_tabs = nullptr;
    kvoGDTSizeCalloutCtlPage* m_sizePage = nullptr;
    kvoGDTFeatureControlCtlPage* m_framePage = nullptr;
    bool m_running = false;
};
