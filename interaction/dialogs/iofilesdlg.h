#pragma once
// The base of the dialogs in which the user picks a file format: the import/export dialog and
// the batch-convert dialog. It owns the one registration of the filters they offer, each in two
// lists shown on two tab pages (by file pattern, by originating program), and the rules both
// dialogs share for filling a list of one direction and choosing its current filter.

#include "interaction/ui/dialogc.h"

#include <memory>
#include <vector>

class kvoFileFilterC;
class kvoListControl;
class kvoDropDownControl;
class kvoTextControl;

// A dialog's filters in registration order; the dialog owns them.
using FilterList = std::vector<std::unique_ptr<kvoFileFilterC>>;

class kvoIOFilesDlgC : public kvoDialog {
public:
    using kvoDialog::kvoDialog;
    ~kvoIOFilesDlgC() override;

    // The derived dialog's own entry for a filter of its by-format list; this base takes none
    // and deletes the filter.
    virtual bool AddFilter(kvoFileFilterC* filter, short which);
    // Appends the filter to the list (which then owns it); false with a null filter or list.
    virtual bool AddFilter(kvoFileFilterC* filter, FilterList* list);
    // A filter's text-file state changed (what 1): the line-end choice is shown again.
    virtual void UpdateDisplay(short what) { (void)what; }
    // The chosen line end.
    virtual const char* QryEOLChar(char* buffer, unsigned size) const;

    // Creates every filter with this dialog as owner, by-format ones on formatPage and
    // by-software ones on softwarePage; noPdf leaves the PDF rows out.
    bool _AddFilters(FilterList* byFormat, FilterList* bySoftware, kvoCtlPage* formatPage,
                     kvoCtlPage* softwarePage, short noPdf);
    // The no-options text followed by the filter's extension as a pattern: " (*.dxf)".
    static void _SetNoOptsTextExtension(kvoTextControl* text, kvoFileFilterC* filter);

    // Puts the label of every filter of the list that serves the direction into the control.
    static void FillList(kvoListControl* control, const FilterList& list, short forImport);
    // The first filter whose label for the direction is exactly the text; null when none is.
    static kvoFileFilterC* FindByLabel(const FilterList& list, const char* text, short forImport);
    // Selects the first item that is exactly the text; false when none is.
    static bool SelectExact(kvoListControl* control, const char* text);
    // Selects the first item containing the value, item 0 for an empty value; false when none.
    static bool SelectContaining(kvoListControl* control, const char* value);
    // The line end of a drop-down's index: 0 "\r", 2 "\n", anything else "\r\n".
    static const char* LineEndOf(kvoDropDownControl* lineEnds);
};
