#pragma once
// The surface-analysis settings of modeler surfaces and solids: three display switches with
// their blend percentages, and the cached per-vertex arrays that the plot dialogs and the
// render layer fill (owned by the record; never copied or stored).

#include "model/entities/pen.h"

#include <cstdint>

class SurfAnalData {
public:
    SurfAnalData() { init(); }
    ~SurfAnalData() { cleanUp(); }
    SurfAnalData(SurfAnalData const& other) {
        init();
        Copy(other);
    }
    // Copies the count, switches and percentages; the cached arrays are not copied.
    SurfAnalData& operator=(SurfAnalData const& other) {
        Copy(other);
        return *this;
    }
    void Copy(SurfAnalData const& other);

    // Switches off, percentages 100, no arrays.
    void init();
    // Releases the cached arrays (switches and percentages stay).
    void cleanUp();
    // True when the analysis display is off or nothing covers the source object.
    bool needToPaintSourceObject() const;

    // The record: version 1, the switches (environment map, curvature, draft angle) and the
    // percentages in that order. 0 without a file or mode.
    short WriteSurfAnalData(long file, char mode) const;
    short ReadSurfAnalData(long file, char mode);

    RGB8* m_curvatureColors = nullptr; // one per facet vertex
    RGB8* m_draftColors = nullptr;     // one per facet vertex
    double* m_curvatures = nullptr;    // two principal curvatures per facet vertex
    int32_t m_count = 0;
    unsigned char m_curvaturePlot = 0;
    unsigned char m_draftPlot = 0;
    unsigned char m_envMap = 0;
    double m_curvaturePercent = 100.0;
    double m_draftPercent = 100.0;
    double m_envPercent = 100.0;
};
