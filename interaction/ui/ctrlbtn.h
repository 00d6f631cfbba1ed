/*
 * Turns clicks and paint requests into drawn faces, stored values and events for the dialog.
 * Bitmap buttons and pop boxes draw themselves when asked to paint, and a pop box also opens a
 * command grid and reports the choice to its parent. A check box copies its state to and from a
 * short it points at. The merging check box and the radio set share one cycle: reset, one merge
 * per object, show the result, then ask ValChanged whether to write back. Radio buttons hold no
 * merged value themselves and pass clicks and page calls to the set they were added to.
 */
#pragma once
// Buttons: push buttons, program-drawn buttons (bitmap buttons and pop boxes), check boxes with
// a bound variable or merging several objects' values, radio buttons and radio sets.

#include "interaction/ui/dialogc.h"

#include <vector>

class kvoPopupMgrDlg;

class kvoPushBtnControl : public kvoControl {
public:
    kvoPushBtnControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* caption,
                      const kvoRect& rect);

protected:
    // For derived classes that create the system button themselves; this one only sets up the
    // control base.
    kvoPushBtnControl(kvoDialog* dialog, unsigned id, unsigned flags)
        : kvoControl(dialog, kvoTypePushBtn, id, flags) {}
};

class kvoDrawnBtnControl : public kvoPushBtnControl {
public:
    kvoDrawnBtnControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
};

class kvoBitmapBtnControl : public kvoDrawnBtnControl {
public:
    kvoBitmapBtnControl(kvoDialog* dialog, unsigned id, long pictureId, unsigned flags,
                        const kvoRect& rect)
        : kvoDrawnBtnControl(dialog, id, flags, rect), m_picId(static_cast<int>(pictureId)) {}
    short SetPicId(long id);
    long GetPicId() const { return m_picId; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

private:
    // The picture is drawn with this number negated, and 0 draws the frame alone.
    int m_picId;
};

class kvoPopBoxControl : public kvoDrawnBtnControl {
public:
    kvoPopBoxControl(kvoDialog* dialog, unsigned id, kvoPopupMgrDlg& grid, const kvoRect& rect,
                     short cursorId, unsigned flags);
    short SetCmdId(unsigned id);
    unsigned GetCmdId() const { return m_cmdId; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;

private:
    // Runs the whole opening of the grid and returns only after it has closed.
    short _HandleActivate(kvoEvent& event);
    // Not owned. Its selection is overwritten each time the box opens, so m_cmdId and not the grid
    // holds this box's command.
    kvoPopupMgrDlg* m_grid;
    unsigned m_cmdId;
    short m_cursorId;
};

class kvoCheckBtnControl : public kvoControl {
public:
    kvoCheckBtnControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* caption,
                       const kvoRect& rect, short* variable);
    short IsChecked() const;
    short IsUnchecked() const;
    short IsUnknown() const;
    short SetChecked(short value);
    short SetUnchecked() { return SetChecked(0); }
    short SetUnknown() { return SetChecked(-1); }
    short SetBoolVar(short* variable);
    // Call it after the program has changed the bound variable, since the box does not watch it.
    // Answers 0 when nothing is bound.
    short SyncWithBoolVar() { return m_var ? SetChecked(*m_var) : 0; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    // Not owned and may be null; without it the base class handler ignores events.
    short* m_var;
};

// Merges several objects' values: unknown where they differ, changed only when the user clicks.
class kvoBoolChkBtnControl : public kvoCheckBtnControl {
public:
    kvoBoolChkBtnControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* caption,
                         const kvoRect& rect);
    short MergeVal(short value);
    short ValChanged(short& value) const;
    short ResetVal();
    short ManageVal();
    short ActivateVal();
    short IsAmbiguous() const { return m_ambiguous; }
    long MergeCnt() const { return m_mergeCnt; }

protected:
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    short _CtrlPgManage() override { return ManageVal(); }
    short _CtrlPgActivate(short show) override;
    short _CtrlPgReset() override { return ResetVal(); }

private:
    // Zero means that no object has supplied a value, which keeps the control hidden when its page
    // is activated.
    long m_mergeCnt = 0;
    short m_ambiguous = 0;
    // The value the objects had in common, or -1 where they differed. Clicks leave it alone, so
    // ValChanged can compare against it.
    short m_merged = 0;
    // The working value that clicks change. The base class reaches it through m_var.
    short m_current = 0;
};

class kvoRadioBtnSet;

class kvoRadioBtnControl : public kvoControl {
public:
    kvoRadioBtnControl(kvoDialog* dialog, unsigned id, unsigned flags, const char* caption,
                       const kvoRect& rect);
    short IsChecked() const;
    short IsUnchecked() const { return !IsChecked(); }
    short SetChecked(short on);
    short SetUnchecked() { return SetChecked(0); }
    kvoRadioBtnSet* GetRadioSet() const { return m_set; }

protected:
    friend class kvoRadioBtnSet;
    short _HandleEvent(kvoDialog* dialog, kvoEvent& event) override;
    short _CtrlPgManage() override;
    short _CtrlPgActivate(short show) override;
    short _CtrlPgReset() override;

private:
    // Set by AddRadioBtn. While it is null, clicks are not handled and the page calls for manage
    // and reset do nothing.
    kvoRadioBtnSet* m_set = nullptr;
};

// The set's value is the id of its checked button; 0xFFFFFFFF stands for no single value.
class kvoRadioBtnSet {
public:
    kvoRadioBtnSet(kvoRadioBtnControl* = nullptr, kvoRadioBtnControl* = nullptr,
                   kvoRadioBtnControl* = nullptr) {}
    virtual ~kvoRadioBtnSet() = default;

    short AddRadioBtn(kvoRadioBtnControl* button);
    unsigned GetRadioBtnCnt() const { return static_cast<unsigned>(m_buttons.size()); }
    // An index past the end gives null, so a caller may count up until it meets one.
    kvoRadioBtnControl* GetRadPtr(unsigned index) const {
        return index < m_buttons.size() ? m_buttons[index] : nullptr;
    }
    short MergeVal(unsigned id);
    short ValChanged(unsigned& id) const;
    short IsAmbiguous() const { return m_ambiguous; }
    long MergeCnt() const { return m_mergeCnt; }
    void NotifySelectChange(kvoRadioBtnControl* button);
    void NotifyCtrlPgManage(kvoRadioBtnControl* button);
    void NotifyCtrlPgReset(kvoRadioBtnControl* button);
    void NotifyCtrlPgActivate(kvoRadioBtnControl*, short) {}

private:
    // Not owned. The first entry has a special part, as the reset of the set hangs on it.
    std::vector<kvoRadioBtnControl*> m_buttons;
    long m_mergeCnt = 0;
    short m_ambiguous = 0;
    // The id found by merging; a user's choice does not touch it, so it is the reference for
    // ValChanged.
    unsigned m_merged = 0;
    unsigned m_current = 0;
};
