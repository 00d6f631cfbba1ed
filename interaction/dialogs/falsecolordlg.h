#pragma once
// The false-colour analysis dialogs: a colour bar with a histogram of the vertices per band,
// the range, band marking and recalculation; the curvature and draft-angle plots built on it.
// Each colours the facet vertices of solids and modeler surfaces, kept with the entities, which
// the shaded display blends over their faces.

#include "interaction/dialogs/updatetimerdlg.h"
#include "model/entities/pen.h"

#include <vector>

class DPt3D;
class EntData;
class kvoList;
struct SurfAnalSettings;

class kvoFalseColorDlgC : public kvoUpdateTimerDlgC {
public:
    enum : unsigned {
        kMaxEdit = 2,
        kMidLabel = 3,
        kMinEdit = 4,
        kSelectedOnly = 5,
        kRecalc = 6,
        kRecalcAll = 7,
    };

    kvoFalseColorDlgC(unsigned id, const char* caption, kvoList* entities,
                      const kvoRect& dialogRect, const kvoRect& contentRect, const char* iniName,
                      short reversed, unsigned flagsA, unsigned flagsB);
    ~kvoFalseColorDlgC() override;

    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CheckForUpdate(short repaint) override;

    // What the concrete analyses supply.
    virtual void RND_CurvatureEntMethod(long vertexCount, DPt3D* vertices, EntData* entity) = 0;
    virtual void FindEntMinMax(double& min, double& max, long count, const double* values) = 0;
    virtual void getCurDrawWindowMinMax(double& min, double& max) = 0;
    virtual void setCurDrawWindowMinMax(double min, double max, bool all) = 0;
    virtual unsigned char curSurfAnalIsEnabled(EntData* entity) = 0;
    virtual void SetEntFalseColorMap(EntData& entity, double min, double max) = 0;

    void SetFalseColorMap(double min, double max);
    void FindMinMax(double& min, double& max);
    // The drawing's analysed solids and modeler surfaces; empty while "Selected Only" is on.
    void getEntList(std::vector<EntData*>& list);
    RGB8 MapK2RGB(double value, double min, double max);
    void makeCurvatureColorMap();
    void drawColorMap();
    bool ValidKVals(double min, double max) const { return max >= min; }

    // For the tests and the display: the laid-out parts and the state.
    const kvoRect& ContentRect() const { return m_content; }
    const kvoRect& BarRect() const { return m_bar; }
    const kvoRect& HistogramRect() const { return m_hist; }
    int Bands() const { return int(m_colors.size()); }
    const std::vector<RGB8>& ColorTable() const { return m_colors; }
    const std::vector<uint32_t>& BandCounts() const { return m_counts; }
    double LargestCount() const { return m_largest; }
    short MarkedBand() const { return m_marked; }
    double ShownMin() const { return m_shownMin; }
    double ShownMax() const { return m_shownMax; }
    short RepaintPending() const { return m_repaintPending; }

protected:
    static SurfAnalSettings* WindowSettings();
    bool SelectedOnly() const;
    void ShowRange(double min, double max);
    void SetMiddleLabel();
    void RangeTyped(unsigned id, kvoEvent& event);
    void MouseInDialog(kvoEvent& event);
    void Recalculate(bool all);

    kvoRect m_content;
    short m_reversed;
    kvoRect m_bar, m_hist;
    double m_shownMin = 1.0e12, m_shownMax = -1.0e12;
    double m_foundMin = 1.0e12, m_foundMax = -1.0e12;
    kvoList* m_entities;
    std::vector<RGB8> m_colors;
    short m_marked = -1;
    std::vector<uint32_t> m_counts;
    double m_largest = 0;
    short m_repaintPending = 0;
};

// Curvature by one of four kinds (Gaussian, mean, first and second principal).
class kvoCrvPlotSettingsDlgC : public kvoFalseColorDlgC {
public:
    kvoCrvPlotSettingsDlgC(kvoList* entities, unsigned flagsA, unsigned flagsB);
    ~kvoCrvPlotSettingsDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void RND_CurvatureEntMethod(long vertexCount, DPt3D* vertices, EntData* entity) override;
    void FindEntMinMax(double& min, double& max, long count, const double* values) override;
    void getCurDrawWindowMinMax(double& min, double& max) override;
    void setCurDrawWindowMinMax(double min, double max, bool all) override;
    unsigned char curSurfAnalIsEnabled(EntData* entity) override;
    void SetEntFalseColorMap(EntData& entity, double min, double max) override;

    // The kind of the checked radio (102 to 105), -1 for another id.
    int Kind() const { return m_style >= 102 && m_style <= 105 ? int(m_style - 102) : -1; }

private:
    void evtPlotStyle(unsigned id);
    unsigned m_style = 102;
};

// The draft angle in degrees against the work plane's normal.
class kvoDraftAnglePlotSettingsDlgC : public kvoFalseColorDlgC {
public:
    kvoDraftAnglePlotSettingsDlgC(kvoList* entities, unsigned flagsA, unsigned flagsB);
    ~kvoDraftAnglePlotSettingsDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void RND_CurvatureEntMethod(long vertexCount, DPt3D* vertices, EntData* entity) override;
    void FindEntMinMax(double& min, double& max, long count, const double* values) override;
    void getCurDrawWindowMinMax(double& min, double& max) override;
    void setCurDrawWindowMinMax(double min, double max, bool all) override;
    unsigned char curSurfAnalIsEnabled(EntData* entity) override;
    void SetEntFalseColorMap(EntData& entity, double min, double max) override;
};

// The menu's commands: the dialog modeless beside the drawing until another command.
void rnd_Gaussian(std::vector<EntData*> const& bodies);
void rnd_DraftAngle(std::vector<EntData*> const& bodies);
// Installs the dialogs into the shaded display (the commands, the unseen colouring of bodies
// whose plot is on) and the modeler's curvatures.
void DLG_InstallFalseColor();
