#pragma once
// An owner-drawn control that stacks two subviews with a bar between them, dragged to move
// the split.

#include "interaction/ui/OwnerDrawCC.h"

class kvoSplitterCC : public kvoOwnerDrawControl {
public:
    // The band is drawn from the split offset down this far; the lower subview starts below it.
    static constexpr int kBand = 5;
    static constexpr int kLowerGap = 8;

    kvoSplitterCC(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
    ~kvoSplitterCC() override = default;

    using kvoOwnerDrawControl::SetBounds;
    short SetSubview(int index, kvoControl* control);
    kvoControl* Subview(int index) const {
        return index == 0 || index == 1 ? m_views[index] : nullptr;
    }
    virtual void SetBounds(kvoRect& rect);
    void ShowSubviews(short show);
    void ResizeSubviews();

    int SplitOffset() const { return m_split; }
    short Tracking() const { return m_tracking; }

protected:
    short _OnPaint(kvoDialog*, kvoEventOwnerDraw& event) override;
    short _OnMouseMove(kvoDialog*, kvoEvent& event) override;
    short _OnMouseBtn(kvoDialog*, kvoEvent& event) override;

private:
    int m_split = 0;
    short m_tracking = 0;
    int m_lastY = 0;
    kvoControl* m_views[2] = {nullptr, nullptr};
};
