/*
 * Puts list boxes and drop-down lists behind one item interface. The public item calls of the base
 * class forward to underscored virtual methods, which the derived classes carry out on their
 * platform object; the base class then updates its own array of user values to match. Selection
 * events copy the current index and value into variables the dialog has bound, and the dialog
 * event copies them back into the control. The page list adds a page manager and uses each page's
 * tag line as the text of its item.
 */
#pragma once
// List boxes and drop-down lists with one item interface, optional user values per item and
// binding of the current index and value to dialog variables; the list that switches pages.

#include "interaction/ui/dialogc.h"

#include <vector>

// Items must be added, deleted and reset through the public methods: the underscored ones change
// the platform list alone and would leave the user values out of step.
class kvoBaseListControl : public kvoControl {
public:
    kvoBaseListControl(kvoDialog* dialog, short type, unsigned id, unsigned flags)
        : kvoControl(dialog, type, id, flags) {}

    short AddItem(unsigned index, const char* text, unsigned userValue);
    short AddItem(const char* text, unsigned userValue) {
        // 0xFFFFFFFF lies past any real index, so the item and its value go to the end.
        return AddItem(0xFFFFFFFFu, text, userValue);
    }
    short SetCurItem(unsigned index) { return _SetCurItem(index); }
    short SetCurItem(const char* text) { return _SetCurItem(text); }
    short GetCurItem(unsigned* index, char* buffer, short size) {
        return _GetCurItem(index, buffer, size);
    }
    short GetCurItem(char* buffer, short size) { return _GetCurItem(buffer, size); }
    short DeleteItem(unsigned index);
    short Reset();
    short GetItemUserData(unsigned index, unsigned& value) const;
    short SetItemUserData(unsigned index, unsigned value);
    short GetCurItemUserData(unsigned& value, unsigned& index);
    short GetItemByUserData(unsigned value, unsigned& index, unsigned after) const;
    short SetCurItemByUserData(unsigned value, unsigned& index);
    // Binds the variable that follows the current index and returns the previous binding; null
    // unbinds. The pointer is kept, so the variable must live as long as the binding.
    unsigned* SetCurNdxPtr(unsigned* v) {
        unsigned* old = m_boundIndex;
        m_boundIndex = v;
        return old;
    }
    unsigned* SetCurUserDataPtr(unsigned* v) {
        unsigned* old = m_boundValue;
        m_boundValue = v;
        return old;
    }
    // Flag 0x4 decides this. Without it the user value given to AddItem is dropped and lookups by
    // value find nothing.
    bool KeepsUserValues() const { return (m_flags & 0x4) != 0; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    // These defaults report failure, so a derived class that does not override one gets a public
    // call that returns 0 and leaves the user values alone.
    virtual short _AddItem(unsigned, const char*) { return 0; }
    virtual short _AddItem(const char*) { return 0; }
    virtual short _SetCurItem(unsigned) { return 0; }
    virtual short _SetCurItem(const char*) { return 0; }
    virtual short _GetCurItem(unsigned*, char*, short) { return 0; }
    virtual short _GetCurItem(char*, short) { return 0; }
    virtual short _DeleteItem(unsigned) { return 0; }
    virtual short _Reset() { return 0; }

private:
    // Entry i belongs to item i of the platform list. Stays empty when the list keeps no user
    // values.
    std::vector<unsigned> m_values;
    // Both pointers refer to the caller's variables, are not owned here, and may be null
    // independently of each other.
    unsigned* m_boundIndex = nullptr;
    unsigned* m_boundValue = nullptr;
};

// Works in one of two modes. With single selection the current-item calls apply; with multiple
// selection SelectItem and ItemIsSelected do. Calls of the other mode return 0.
class kvoListControl : public kvoBaseListControl {
public:
    kvoListControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                   unsigned style);

    short SelectItem(unsigned index, short on);
    short SelectItem(const char* text, short on);
    short ItemIsSelected(unsigned index, short* selected) const;
    short ItemIsSelected(const char* text, short* selected) const;
    short GetItemCount(unsigned* count) const;
    short GetItem(unsigned index, char* buffer, short size) const;
    short GetItem(const char* text, unsigned* index) const;
    short GetItemSize(unsigned index, short* length) const;
    short SetTopItem(unsigned index);
    short GetTopItem(unsigned* index) const;
    short GetItemBounds(kvoRect& rect, unsigned index) const;
    short GetItemFromPoint(const kvoPoint& p, unsigned* index, short global, char* text,
                           short size) const;
    short GetItemHeight(unsigned&, unsigned) const { return 0; }
    short SetItemHeight(unsigned, unsigned) { return 0; }
    short IsMultiple() const { return m_multiple; }

protected:
    // Replaces the base handler, so a list box does not carry bound variables to or from the
    // control here. The drop-down list keeps the base behaviour.
    short _HandleEvent(kvoDialog*, kvoEvent&) override { return 0; }
    short _AddItem(unsigned index, const char* text) override;
    short _AddItem(const char* text) override { return _AddItem(0xFFFFFFFFu, text); }
    short _SetCurItem(unsigned index) override;
    short _SetCurItem(const char* text) override;
    short _GetCurItem(unsigned* index, char* buffer, short size) override;
    short _GetCurItem(char* buffer, short size) override;
    short _DeleteItem(unsigned index) override;
    short _Reset() override;

private:
    // Nonzero for multiple selection; set from flag bit 0x1 in the constructor and not changed
    // afterwards.
    short m_multiple;
};

// Inherits the base event handler, so the bound index and user value are kept up to date for this
// control.
class kvoDropDownControl : public kvoBaseListControl {
public:
    kvoDropDownControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                       const char* fontName = nullptr, short fontSize = 0, short fontStyle = 0);

protected:
    short _AddItem(unsigned index, const char* text) override;
    short _AddItem(const char* text) override { return _AddItem(0xFFFFFFFFu, text); }
    short _SetCurItem(unsigned index) override;
    short _SetCurItem(const char* text) override;
    short _GetCurItem(unsigned* index, char* buffer, short size) override;
    short _GetCurItem(char* buffer, short size) override;
    short _DeleteItem(unsigned index) override;
    short _Reset() override;
};

// A list whose items select the pages of its page manager.
class kvoListPgMgrControl : public kvoListControl {
public:
    kvoListPgMgrControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& listRect,
                        const kvoRect& pageRect, short activateFlag);

    // The AddItem and SetCurItem overloads of this class hide those of the base class, so plain
    // items cannot slip in by an ordinary call and end up without a page.
    short AddItem(kvoCtlPage* page);
    short AddItem(unsigned pageId, const char* tagLine, unsigned userData);
    short AddItem(const char* tagLine, unsigned userData);
    short SetCurItem(unsigned pageId);
    short SetCurItem(const char* tagLine);
    short GetCtlPageRect(kvoRect& rect, short inDialog) const;
    kvoCtlPageMgr& PageMgr() { return m_pages; }

    virtual short DispatchEvent(unsigned id, kvoEvent& event);
    virtual short RestoreSettings();
    virtual short SaveSettings();
    virtual short RevertSettings(short all);
    virtual short FactorySettings();
    short evtListPageMgr(unsigned id, kvoEvent& event);

private:
    // Held by value: it is built after the list part and destroyed before it.
    kvoCtlPageMgr m_pages;
};
