#pragma once
// The settings that belong to each drawing and travel in its file: the page settings, the PDF
// export options and the surface-analysis options, and the three records the drawing file
// holds them in. The drawing windows hand the current drawing's settings over as they change
// documents; without a drawing window the records are written from defaults and read into
// defaults that are dropped.

#include "foundation/filestream/fileio.h"
#include "model/dialogs/drawsize.h"
#include "model/views/envmap.h"

#include <cstdint>
#include <vector>

// The surface-analysis options: a range per analysis kind 0 to 4 (1e12 and -1e12: not set), the
// curvature kind (0 to 3), the false-colour dialogs' check box and the environment map of the
// analysis overlay.
struct SurfAnalSettings {
    double minimum[5] = {1.0e12, 1.0e12, 1.0e12, 1.0e12, 1.0e12};
    double maximum[5] = {-1.0e12, -1.0e12, -1.0e12, -1.0e12, -1.0e12};
    int32_t curvatureKind = 0;
    bool checkBox = true;
    EnvMap envMap;

    void SetCurvatureKind(int32_t kind) { curvatureKind = kind >= 0 && kind <= 3 ? kind : 0; }
    // The analysis dialogs' names: a kind outside 0 to 4 sets nothing and leaves the outputs.
    void setMinMax(int kind, double min, double max) {
        if (kind < 0 || kind > 4) return;
        minimum[kind] = min;
        maximum[kind] = max;
    }
    void getMinMax(int kind, double& min, double& max) const {
        if (kind < 0 || kind > 4) return;
        min = minimum[kind];
        max = maximum[kind];
    }
    void setCurvatureCurAnalys(int kind) { SetCurvatureKind(kind); }
    // Nothing (and 0 when reading) for an absent stream or mode 0. Reading fails (0) for a
    // version other than 1 or a stream that ran out, leaving the options as they were.
    void WriteSurfAnals(long file, char mode) const;
    short ReadSurfAnals(long file, char mode);
};

// The window's analysis settings under the name the analysis display knows them by.
using SurfAnalClass = SurfAnalSettings;

struct DrawingSettings {
    DrawSizeProps page;
    std::vector<SetID> pdfLayers;
    std::vector<PageSize> pdfPageSizes;
    int32_t pdfUnits = -1; // not set
    SurfAnalSettings surfAnal;
};

// Forget the PDF options a drawing stored: its layer sets, its page sizes, its units (-1, not
// set). Nothing for a null window.
void WINDOW_ClearPdfLayersList(DrawingSettings* window);
void WINDOW_ClearPdfPageSizes(DrawingSettings* window);
void WINDOW_ResetPdfUnits(DrawingSettings* window);

// The current drawing's settings; null while no drawing window is current.
void WINDOW_SetCurrentSettings(DrawingSettings* settings);
DrawingSettings* WINDOW_CurrentSettings();

// The drawing file's records of the current drawing's settings.
void WINDOW_WritePdfOpts(long stream, char mode);
short WINDOW_ReadPdfOpts(long stream, char mode);
void WINDOW_WriteSurfAnalsOpts(long stream, char mode);
short WINDOW_ReadSurfAnalsOpts(long stream, char mode);
// 101 written or read; 102 when the record cannot be read (another version, a stream that ran
// out), so that the drawing's read fails instead of going on in the middle of the record.
short DRAWSIZE_WriteFile(long stream, char mode, short flavour);
short DRAWSIZE_ReadFile(long stream, char mode);
