#pragma once
// Hatches: families of parallel, optionally dashed lines filling the region that closed boundary
// curves enclose (even-odd, so inner boundaries are islands). The settings (HatchStruct) and
// their layers generate the segments; the hatch entity follows its boundary through links.

#include "foundation/geometry/pt3d.h"
#include "model/entities/entdata.h"

#include <cstdint>
#include <string>
#include <vector>

class kvoList;

// One family of parallel lines.
struct HatchLayer {
    double PatternSpec[8] = {1.0, 0, 0, 0, 0, 0, 0, 0}; // dash, gap, dash, ...; in use > 1e-4
    double OrigXOffset = 0;
    double OrigYOffset = 0;
    double LayerRotation = 0; // degrees
    double LayerHeight = 1.0;
    uint32_t LineCnt = 1;
    double LineSpacing = 0;

    // A comma-separated list of lengths and the words SOLID and DASHED; the result is that of the
    // last token (an unknown word stops with failure). Null means SOLID.
    short SetPatternSpec(const char* spec);
    double Width() const;
    // Whether the lines a period are some a pattern file can give: at most 65535 (its field's
    // range), several only with a spacing between them, as the pattern reader takes them.
    bool LinesApart() const;
    int PatternSpecValCnt() const;
    bool AddPatternSpecVal(double x);
    void ResetPatternSpec();
    // Whether pos lies on a dash (1) or a gap (0); next is where that dash or gap ends, index
    // its slot.
    short MapStartPattern(double pos, double& next, int& index, double scale, double period) const;
    // Dashes the inside stretches (pairs) of the n sorted crossings of one line into out.
    short ApplyPattern(Pt3D const& origin, double scale, Pt3D const* points, long n,
                       std::vector<Pt3D>& out) const;

    short Write(long file, char mode) const;
    short Read(long file, char mode);
};

class HatchClass : public EntData {
public:
    // The settings of a hatch and of the cross-hatch palette's preview.
    struct HatchStruct {
        char specName[64] = {};
        Pt3D origin{0, 0, 0};
        Pt3D normal{0, 0, 0};
        Pt3D xAxis{1, 0, 0};
        Pt3D yAxis{0, 1, 0};
        double scale = 1.0;
        double rotation = 0; // degrees
        std::vector<HatchLayer> layers;

        // Appends the segments (point pairs) of every layer inside the boundaries.
        short CalcHatchSegPts(std::vector<EntData*> const& curves, std::vector<Pt3D>& out);
        // The pattern plane: normal, origin (the world origin projected) and rotated axes.
        bool SetCoordSys(std::vector<EntData*> const& curves);
        void CalcLayerAxis(HatchLayer const& layer, Pt3D& u, Pt3D& v) const;
        short RegenLayerDisplaySegs(HatchLayer const& layer, std::vector<Pt3D>& out,
                                    std::vector<EntData*> const& curves);
        // Whether the layer's lines have a period and a distance apart that can be drawn; one
        // that has not draws nothing.
        bool Drawable(HatchLayer const& layer) const;
        // Whether curves[i], whose outline is pts, bounds a filled region: closed by its kind,
        // or joined end to end with others into a loop. The regeneration leaves out the rest.
        static bool Closes(std::vector<EntData*> const& curves, size_t i,
                           std::vector<Pt3D> const& pts, std::vector<unsigned short>& visited);

        short WriteLayers(long file, char mode) const;
        short ReadLayers(long file, char mode);
    };

    explicit HatchClass(const HatchStruct* settings = nullptr);
    explicit HatchClass(const HatchStruct& settings);
    ~HatchClass() override;
    HatchClass& operator=(const HatchStruct& settings);

    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short mode, double value) override;
    short Regen() override;
    void Draw(short mode) override;
    short RemoveLinks(short saveUndo, short makePlain) override;
    short ApplyInverseScale(double from, double to) override;

    char* GetSpecName(char* buf, long len);
    void SetSpecName(const char* name);
    double GetScale(short raw);
    void SetScale(double x, short raw);
    double GetRotation() const { return m_data.rotation; }
    void SetRotation(double degrees) { m_data.rotation = degrees; }
    bool AddHLayer(HatchLayer const& layer, long* index = nullptr);
    HatchLayer* GetHLayer(long i, HatchLayer** out = nullptr);
    long HLayerQty() const { return static_cast<long>(m_data.layers.size()); }
    HatchStruct const& Settings() const { return m_data; }

    short AddCurve(EntData* entity);
    // The boundary entities by subtype; whether there is any.
    bool LoadCrvList(std::vector<EntData*>& list);
    // The boundary's curves, a group's by its members.
    std::vector<EntData*> BoundaryCurves();
    // How many of the boundary's curves close no loop, so that the hatch fills nothing there.
    long OpenBoundaryCurves();
    short ReplaceCurves(std::vector<EntData*> const& list, short kind);
    static short IsHatchableEnt(EntData* entity);
    // One line entity per segment, appended; the hatch stays.
    short Explode(kvoList& list);

private:
    HatchStruct m_data;
};

enum HatchSubtype : unsigned char {
    HATCH_LINKED = 1,
    HATCH_SECTION = 2,
    HATCH_FIXED = 3,
    HATCH_VIEW = 4,
};

// Whether curves[index] (from its start from to its end to) closes a loop, alone or joined end
// to end with the other curve entities of the list. Iterative; visited keeps its marks.
short IsClosedEntity(std::vector<EntData*> const& curves, long index, Pt3D const& from,
                     Pt3D const& to, std::vector<unsigned short>& visited);

// The number a token of a pattern spec stands for ("2*0.25", "1/8"): the expression evaluator's,
// which the shell installs, as it lies above the entities. Without it a plain number is read.
inline bool (*HATCH_SpecNumberHook)(const char* text, double* value) = nullptr;

// The display's wireframe depth offset (kind 0 none, 1 the standard one) set around a hatch's
// drawing; the shell installs it, since the display is a higher layer.
inline short (*HATCH_WireDepthHook)(short kind) = nullptr;

// The hatch tool's work: a subtype-1 hatch with the default (empty) settings inserted into the
// current list, linked to every entity of the selection, regenerated, drawn and recorded for
// undo under string 2195. Null for an empty selection.
EntData* HATCH_MakeLinked(std::vector<EntData*> const& selection);
