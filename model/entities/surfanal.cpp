/*
 * Keeps an object's surface-analysis settings, decides from them whether the object itself still
 * needs painting, and stores them in a file. The switches and percentages are copied and saved,
 * while the cached arrays belong to one record and are freed with it. Writing and reading go
 * through the fields in the same order, so a change to one must be matched in the other.
 */
#include "model/entities/surfanal.h"

#include "foundation/base/safemalloc.h"
#include "foundation/filestream/fileio.h"
#include "model/views/dsp.h"
#include "platform/views/renderoptions.h"

namespace {
constexpr short kSurfAnalVersion = 1;
}

// Overwrites the pointers without freeing them, so it suits a new record or one already cleaned
// up.
void SurfAnalData::init() {
    m_curvatureColors = nullptr;
    m_draftColors = nullptr;
    m_curvatures = nullptr;
    m_count = 0;
    m_curvaturePlot = m_draftPlot = m_envMap = 0;
    m_curvaturePercent = m_draftPercent = m_envPercent = 100.0;
}

void SurfAnalData::cleanUp() {
    SafeFree(reinterpret_cast<long*>(m_curvatureColors));
    SafeFree(reinterpret_cast<long*>(m_draftColors));
    SafeFree(reinterpret_cast<long*>(m_curvatures));
    m_curvatureColors = nullptr;
    m_draftColors = nullptr;
    m_curvatures = nullptr;
    m_count = 0;
}

void SurfAnalData::Copy(SurfAnalData const& other) {
    // Without this test, copying a record onto itself would free its own arrays and clear its
    // count.
    if (&other == this) return;
    cleanUp();
    m_count = other.m_count;
    m_curvaturePlot = other.m_curvaturePlot;
    m_draftPlot = other.m_draftPlot;
    m_envMap = other.m_envMap;
    m_curvaturePercent = other.m_curvaturePercent;
    m_draftPercent = other.m_draftPercent;
    m_envPercent = other.m_envPercent;
}

bool SurfAnalData::needToPaintSourceObject() const {
    if (!RenderOptions.surfaceAnalysis || (!m_envMap && !m_curvaturePlot && !m_draftPlot))
        return true;
    // A plot that is switched off counts as 0 whatever its percentage. One resulting opacity above
    // 0.99 is enough to hide the source object.
    double shares[3] = {m_envMap ? m_envPercent / 100.0 : 0.0,
                        m_curvaturePlot ? m_curvaturePercent / 100.0 : 0.0,
                        m_draftPlot ? m_draftPercent / 100.0 : 0.0};
    double opacity[3] = {0, 0, 0};
    CalcValues(shares, opacity, 3);
    for (double o : opacity)
        if (o > 0.99) return false;
    return true;
}

short SurfAnalData::WriteSurfAnalData(long file, char mode) const {
    if (!file || !mode) return 0;
    FILEIO_write_short(file, mode, kSurfAnalVersion);
    FILEIO_write_bool(file, mode, m_envMap != 0);
    FILEIO_write_bool(file, mode, m_curvaturePlot != 0);
    FILEIO_write_bool(file, mode, m_draftPlot != 0);
    FILEIO_write_double(file, mode, m_envPercent);
    FILEIO_write_double(file, mode, m_curvaturePercent);
    FILEIO_write_double(file, mode, m_draftPercent);
    return 1;
}

short SurfAnalData::ReadSurfAnalData(long file, char mode) {
    if (!file || !mode) return 0;
    // Read only to move past it; the fields that follow do not depend on its value.
    FILEIO_read_short(file, mode); // record version
    m_envMap = FILEIO_read_bool(file, mode) ? 1 : 0;
    m_curvaturePlot = FILEIO_read_bool(file, mode) ? 1 : 0;
    m_draftPlot = FILEIO_read_bool(file, mode) ? 1 : 0;
    m_envPercent = FILEIO_read_double(file, mode);
    m_curvaturePercent = FILEIO_read_double(file, mode);
    m_draftPercent = FILEIO_read_double(file, mode);
    return 1;
}
