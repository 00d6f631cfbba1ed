#pragma once
// The Linear Duplicate dialog: columns and rows of copies, the column offset as a vector and
// the row spacing along a picked direction, each as the total or the step, and associative
// copies of a solid. The last array lives in its section of the dialogs file, per step and in
// inches.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

class kvoInputSet;

class kvoLinearDupDlgC : public kvoDialog {
public:
    enum : unsigned {
        kColCount = 103,
        kColX = 105,
        kColY = 107,
        kColZ = 109,
        kColTotal = 110,
        kColStep = 111,
        kRowCount = 114,
        kRowSpacing = 116,
        kRowDirX = 117,
        kRowDirY = 118,
        kRowDirZ = 119,
        kRowTotal = 120,
        kRowStep = 121,
        kAssoc = 122,
    };

    kvoLinearDupDlgC(unsigned numCols, Pt3D const& deltaCol, unsigned numRows, Pt3D const& deltaRow,
                     short assoc, unsigned userValue, unsigned flags);
    ~kvoLinearDupDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    void EnableAssocDups(short enable);
    bool _ParamsOK() const;

    // The results, read after OK: steps in inches, counts at least 1.
    unsigned numCols;
    Pt3D deltaCol;
    unsigned numRows;
    Pt3D deltaRow;
    short assocDups;

private:
    void Open();
    void CountTyped(unsigned id);
    void OK();

    kvoInputSet* m_colSet = nullptr;
    kvoInputSet* m_rowSet = nullptr;
    bool m_built = false;
};

// Whether the column step lies in the work plane of those axes (a zero step does).
bool DUP_InWorkPlane(Pt3D const& step, Pt3D const& xAxis, Pt3D const& yAxis, Pt3D const& normal);
