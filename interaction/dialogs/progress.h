#pragma once
// The progress window of long jobs: one or two labelled bars and an optional Cancel button. The
// bars grow one strip at a time: a value change paints only the newly covered columns.

#include "interaction/ui/dialogc.h"

// The bar areas, in dialog coordinates.
extern kvoRect ProgRect1, ProgRect2;

class kvoProgressDlgC : public kvoDialog {
public:
    // options: 1 a second label and bar, 2 a Cancel button, 4 a second label without a bar.
    kvoProgressDlgC(unsigned options, unsigned userValue, unsigned flags);
    kvoProgressDlgC(kvoDialog* parent, unsigned options, unsigned userValue, unsigned flags);

    void SetLabel1(const char* text, short force = 0) { SetLabel(101, m_label1, text, force); }
    void SetLabel2(const char* text, short force = 0) { SetLabel(103, m_label2, text, force); }
    void SetLabel1Width(short w) { SetLabelWidth(101, w); }
    void SetLabel2Width(short w) { SetLabelWidth(103, w); }
    short GetLabel1Width() const { return LabelWidth(101); }
    short GetLabel2Width() const { return LabelWidth(103); }
    void SetProgressVal1(double v) { Step(m_value1, m_px1, v, ProgRect1); }
    void SetProgressVal2(double v) { Step(m_value2, m_px2, v, ProgRect2); }
    short CancelBtnHit() const { return m_cancel; }
    double Value1() const { return m_value1; }
    double Value2() const { return m_value2; }
    // Strips painted since construction (each bar update that drew counts one).
    long PaintCount() const { return m_paints; }

    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    void Build();
    void SetLabel(unsigned id, char* stored, const char* text, short force);
    void SetLabelWidth(unsigned id, short w);
    short LabelWidth(unsigned id) const;
    // Jobs call this on every item: nothing but the pixel count is worked out unless it changes.
    void Step(double& cur, int& px, double v, const kvoRect& R) {
        v = v > 1 ? 1 : (v >= 0 ? v : 0); // NaN as 0
        const int n = static_cast<int>((R.right - R.left + 1) * v);
        if (n != px) [[unlikely]]
            UpdateBar(cur, px, v, n, R);
    }
    void UpdateBar(double& cur, int& px, double v, int newPx, const kvoRect& R);
    void PaintBars();

    unsigned m_options;
    char m_label1[256] = {};
    double m_value1 = 0;
    char m_label2[256] = {};
    double m_value2 = 0;
    int m_px1 = 0; // the pixels each bar covers
    int m_px2 = 0;
    short m_cancel = 0;
    long m_paints = 0;
};
