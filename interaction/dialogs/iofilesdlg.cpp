// The filter registration of the file-format dialogs and the list rules they share.

#include "interaction/dialogs/iofilesdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/exchange/filefilter_3ds.h"
#include "interaction/exchange/filefilter_ai.h"
#include "interaction/exchange/filefilter_bmp.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/exchange/filefilter_iges.h"
#include "interaction/exchange/filefilter_native.h"
#include "interaction/exchange/filefilter_pdf.h"
#include "interaction/exchange/filefilter_picture.h"
#include "interaction/exchange/filefilter_rhino.h"
#include "interaction/exchange/filefilter_step.h"
#include "interaction/exchange/meshfilter.h"
#include "interaction/exchange/stlfilter.h"
#include "interaction/exchange/vrmlfilter.h"
#include "interaction/exchange/w3dfilter.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"

#include <cstdio>
#include <cstring>

// Builds the two filter lists that the file-format dialogs offer and answers lookups against them.
// _AddFilters creates separate objects for the format page and the software page and passes each
// to AddFilter, whose list version takes ownership. From then on the filters are reached by label:
// FillList shows what QueryTagLine returns for a direction, and FindByLabel turns a chosen label
// back into its filter, so both must be given the same direction. The selection and line-end
// helpers work only on the control handed to them.
kvoIOFilesDlgC::~kvoIOFilesDlgC() = default;

bool kvoIOFilesDlgC::AddFilter(kvoFileFilterC* filter, short) {
    // Deleted where the filter's class is known, so that its destructor runs.
    delete filter;
    return false;
}

bool kvoIOFilesDlgC::AddFilter(kvoFileFilterC* filter, FilterList* list) {
    // The filter is taken over on failure too: with no list to hold it, it is deleted here, so a
    // caller must not use or delete it after a false. Deleting a null filter does nothing.
    if (!filter || !list) {
        delete filter;
        return false;
    }
    list->emplace_back(filter);
    return true;
}

const char* kvoIOFilesDlgC::QryEOLChar(char* buffer, unsigned size) const {
    (void)size;
    // strcpy returns its destination, so a caller with a buffer gets that buffer back and one
    // without gets the literal. A buffer must have room for three bytes: CR, LF and the
    // terminator.
    return buffer ? std::strcpy(buffer, "\r\n") : "\r\n";
}

bool kvoIOFilesDlgC::_AddFilters(FilterList* byFormat, FilterList* bySoftware,
                                 kvoCtlPage* formatPage, kvoCtlPage* softwarePage, short noPdf) {
    kvoCtlPage* p = formatPage;
    // Builds a filter of the base class for formats that have no class of their own in this table.
    // It captures only the dialog and passes no page, so changing p later does not affect it. The
    // in and out flags differ by row: *.EPS passes 0 and 1, *.COB passes 1 and 0.
    auto plain = [this](short type, const char* label, const char* ext, short in, short out,
                        short text) {
        return new kvoFileFilterC(this, type, label, ext, in, out, text);
    };
    // The order of these rows is the order in which FillList adds the labels, and where two
    // filters have the same label FindByLabel returns the earlier one. Moving a row therefore
    // changes what the user sees.
    bool ok = AddFilter(new kvoFennicFilterC(this, 0, p, "*.VQ2, *.VQ3, *.VQM"), byFormat);
    ok = AddFilter(new kvoDWGFilterC(this, 0, p, "*.DWG"), byFormat);
    ok = AddFilter(new kvoDXFFilterC(this, 0, p, "*.DXF"), byFormat);
    ok = AddFilter(new kvoIGSFilterC(this, 0, p), byFormat);
    ok = AddFilter(new kvoSTEPFilterC(this, 0, p, "*.STP, *.STEP"), byFormat);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "*.SAT"), byFormat);
    ok = AddFilter(plain(12, "*.EPS", "eps", 0, 1, 1), byFormat);
    ok = AddFilter(plain(36, "*.CGM", "cgm", 0, 1, 0), byFormat);
    // Leaving this row out moves the later ones up by one: *.FAC is at index 9 with the PDF row
    // and at index 8 without it. Positions in the list are therefore no fixed key to a format.
    if (!noPdf) ok = AddFilter(new kvoPDFFilterC(this, 0, p, "*.PDF"), byFormat);
    ok = AddFilter(plain(7, "*.FAC", "fac", 1, 1, 1), byFormat);
    ok = AddFilter(new kvoVRMLFilterC(this, 0, p, "*.WRL"), byFormat);
    ok = AddFilter(plain(31, "*.RAW", "raw", 0, 1, 1), byFormat);
    ok = AddFilter(plain(45, "*.COB", "cob", 1, 0, 0), byFormat);
    ok = AddFilter(new kvoBMPFilterC(this, p), byFormat);
    ok = AddFilter(new kvoPictureFilterC(this, 0, p, "*.JPG, *.BMP..."), byFormat);
    ok = AddFilter(new kvoRhinoFilterC(this, 0, p, "*.3DM"), byFormat);
    ok = AddFilter(new kvoSTLFilterC(this, 0, p, "*.STL"), byFormat);
    ok = AddFilter(new kvoAIFilterC(this, 0, p, "*.AI"), byFormat);
    ok = AddFilter(new kvo3DSFilterC(this, p, "*.3DS"), byFormat);
    ok = AddFilter(plain(98, "*.CCAD, *.*", "ccad", 1, 0, 0), byFormat);
    ok = AddFilter(new kvoMeshFilterC(this, 0, p), byFormat);
    ok = AddFilter(plain(8, "*.PICT", "\tPICT", 1, 1, 0), byFormat);
    ok = AddFilter(plain(15, "*.SPL", "spl", 1, 0, 1), byFormat);
    ok = AddFilter(plain(43, "*.TXT", "txt", 1, 1, 1), byFormat);
    ok = AddFilter(plain(44, "*.DAT", "dat", 1, 0, 1), byFormat);
    // Formats of this system that have no row of their own: after the table, so the table's
    // rows keep their places.
    ok = AddFilter(new kvoW3DFilterC(this, 0, p), byFormat);
    ok = AddFilter(new kvoLNRFilterC(this, 0, p, "*.LNR, *.LN6"), byFormat);
    ok = AddFilter(new kvoPWFilterC(this, 0, p, "*.PW"), byFormat);

    // Filters made from here on belong to the software page. Each row needs a new object even
    // where the first list already has the same class, because each list deletes its own entries
    // and a shared pointer would be deleted twice. Rows of one class differ here only in their
    // label.
    p = softwarePage;
    ok = AddFilter(new kvoDXFFilterC(this, 0, p, "2D"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "3D"), bySoftware);
    ok = AddFilter(new kvoSTLFilterC(this, 0, p, "3dMAX"), bySoftware);
    ok = AddFilter(new kvo3DSFilterC(this, p, "3D Studio"), bySoftware);
    if (!noPdf) ok = AddFilter(new kvoPDFFilterC(this, 0, p, "Adobe Acrobat"), bySoftware);
    ok = AddFilter(new kvoAIFilterC(this, 0, p, "Adobe Illustrator 8"), bySoftware);
    ok = AddFilter(new kvoDXFFilterC(this, 0, p, "ArchiCAD"), bySoftware);
    ok = AddFilter(new kvoSTEPFilterC(this, 0, p, "Autodesk AliasStudio"), bySoftware);
    ok = AddFilter(new kvoAutocadFilterC(this, 0, p), bySoftware);
    ok = AddFilter(new kvoSTEPFilterC(this, 0, p, "Autodesk Inventor"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "Autodesk ADT"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "Autodesk MDT"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "CADKEY"), bySoftware);
    ok = AddFilter(plain(98, "Claris CAD", "ccad", 1, 0, 0), bySoftware);
    ok = AddFilter(new kvoFennicFilterC(this, 0, p, "Quillmark"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "CoCreate Designer"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "Cosmos"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "Form/Z"), bySoftware);
    ok = AddFilter(new kvoVRMLFilterC(this, 0, p, "I-DEAS"), bySoftware);
    ok = AddFilter(new kvoPictureFilterC(this, 0, p, "Image"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "Microstation"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "PTC Pro/DESKTOP"), bySoftware);
    ok = AddFilter(new kvoSATFilterC(this, 0, p, "PTC Pro/Engineer"), bySoftware);
    ok = AddFilter(new kvoRhinoFilterC(this, 0, p, "Rhinoceros 3d"), bySoftware);
    ok = AddFilter(new kvoVRMLFilterC(this, 0, p, "Think3"), bySoftware);
    ok = AddFilter(plain(45, "Truespace", "cob", 1, 0, 0), bySoftware);
    return ok;
}

void kvoIOFilesDlgC::_SetNoOptsTextExtension(kvoTextControl* text, kvoFileFilterC* filter) {
    if (!text || !filter) return;
    const std::string s = SS_Text(kStr2699_ThisFormatHasNo) + " (*." + filter->PostFix() + ")";
    text->SetText(s.c_str());
}

void kvoIOFilesDlgC::FillList(kvoListControl* control, const FilterList& list, short forImport) {
    if (!control) return;
    // A null label leaves the filter out, so an item's index in the control need not be its index
    // in the list. If the second of three filters has no label for the direction, items 0 and 1
    // stand for filters 0 and 2; that is why a choice is looked up by text.
    for (auto const& f : list)
        if (const char* label = f->QueryTagLine(forImport)) control->AddItem(label, 0);
}

kvoFileFilterC* kvoIOFilesDlgC::FindByLabel(const FilterList& list, const char* text,
                                            short forImport) {
    if (!text) return nullptr;
    // The comparison is case-sensitive and covers the whole label. The pointer returned stays
    // owned by the list and is valid only while the list keeps that filter.
    for (auto const& f : list)
        if (const char* label = f->QueryTagLine(forImport); label && !std::strcmp(label, text))
            return f.get();
    return nullptr;
}

bool kvoIOFilesDlgC::SelectExact(kvoListControl* control, const char* text) {
    unsigned count = 0;
    if (!control || !text) return false;
    control->GetItemCount(&count);
    for (unsigned i = 0; i < count; ++i) {
        // Room for 32 characters and the terminator, so a longer text can never be matched as
        // equal.
        char item[33] = {};
        if (control->GetItem(i, item, sizeof item) && !std::strcmp(item, text))
            return control->SetCurItem(i) != 0;
    }
    return false;
}

bool kvoIOFilesDlgC::SelectContaining(kvoListControl* control, const char* value) {
    if (!control) return false;
    // An empty or null value means no preference and takes the first item without reading any.
    // Otherwise the search is case-sensitive: "DXF" finds "*.DXF", "dxf" does not.
    if (!value || !value[0]) return control->SetCurItem(0u) != 0;
    unsigned count = 0;
    control->GetItemCount(&count);
    for (unsigned i = 0; i < count; ++i) {
        char item[33] = {};
        if (control->GetItem(i, item, sizeof item) && std::strstr(item, value))
            return control->SetCurItem(i) != 0;
    }
    return false;
}

const char* kvoIOFilesDlgC::LineEndOf(kvoDropDownControl* lineEnds) {
    unsigned index = 1;
    char text[32];
    // The index is set back to 1 when the read fails, since the call may have changed it; a
    // missing control thus gives "\r\n". Only the index decides, not the item's text, so the items
    // must keep their order.
    if (!lineEnds || !lineEnds->GetCurItem(&index, text, sizeof text)) index = 1;
    return index == 0 ? "\r" : index == 2 ? "\n" : "\r\n";
}
