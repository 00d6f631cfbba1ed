#pragma once
// LEAST FORM of the bill-of-materials settings dialog, until it is built: no dialog is shown;
// the table gets the last text height (0.2 each time the attributes palette opens) and the
// order, option and corner it is asked with.

// The remembered text height, which the attributes palette puts back to 0.2 when it opens.
inline double& DLG_AttBOMLastHeight() {
    static double height = 0.2;
    return height;
}

// 1 with the text height, row order, option and corner mode (1 to 4) to build the table with;
// 0 when cancelled.
inline short DLG_AttBOMSettings(double* height, short* order, short* option, short* corner) {
    if (height) *height = DLG_AttBOMLastHeight();
    (void)order;
    (void)option;
    if (corner && (*corner < 1 || *corner > 4)) *corner = 1;
    return 1;
}
