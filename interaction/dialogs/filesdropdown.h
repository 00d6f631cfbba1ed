#pragma once
// The picture-file drop-down of the render dialogs: "None", the entry that adds a picture, then
// the pictures of one application data folder. Every live drop-down is registered, so that a
// picture copied in through one of them is offered by all of that folder at once, and a new one
// on the same folder and filter starts from the list an existing one shows.

#include "interaction/ui/ctrllist.h"

#include <string>
#include <vector>

class kvoFilesDropDownControl : public kvoDropDownControl {
public:
    // An empty filter lists the usual picture kinds; else extensions each ended by ";", as in
    // "bmp;gif;png;".
    kvoFilesDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                            const char* font, short size, short style, short folderId,
                            std::string filter);
    ~kvoFilesDropDownControl() override;
    kvoFilesDropDownControl(const kvoFilesDropDownControl&) = delete;
    kvoFilesDropDownControl& operator=(const kvoFilesDropDownControl&) = delete;

    // Lists the folder again; with an empty filter, images false lists every file.
    void ReRead(bool images);
    // Re-reads every drop-down of the folder, each keeping its entry by text; the number of
    // live drop-downs.
    static int ReReadAll(short folderId);
    // Appends the name to every drop-down of the folder, unsorted and unfiltered; the number of
    // live drop-downs.
    static int AddNewItem(const char* name, short folderId);
    // The earlier drop-down with this one's folder and filter, or null.
    static kvoFilesDropDownControl* _FindAnalogDDControl(kvoFilesDropDownControl* control);
    // The live drop-downs in the order they were made (empty while there are none).
    static const std::vector<kvoFilesDropDownControl*>& Registered();

    // 0 while "None" is current, the buffer then untouched; else the current entry's text.
    virtual short GetCurItem(char* buffer, short size);
    // Index and text of any entry, the fixed ones included.
    virtual short GetCurItem(unsigned* index, char* buffer, short size);

    short FolderId() const { return m_folder; }
    const std::string& Filter() const { return m_filter; }
    // Whether the name is listed under the filter (images as for ReRead).
    bool Lists(const std::string& name, bool images) const;

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    short _SetCurItem(unsigned index) override;
    short _SetCurItem(const char* text) override;

private:
    unsigned CurIndex();

    short m_folder;
    std::string m_filter;
    // The entry shown before the change being handled: a cancelled pick goes back to it.
    unsigned m_shown = 0;
};
