#pragma once
// The "Mesh Parameters" dialog: the facet tolerances (aspect ratio, surface and normal
// deviation, edge length, smooth facets) with which solids and modeler surfaces become
// triangle meshes. It opens on the defaults of one entity's display resolution; Update tries
// the tolerances on the drawing and shows the facet and node totals.

#include "interaction/ui/dialogc.h"

#include <functional>

class EntData;
class kvoFloatControl;
class kvoSliderControl;
class kvoCheckBtnControl;
class kvoMeshParamsDlgC;

struct MeshParamsValues {
    double aspectRatio = 0;      // maximum aspect ratio, 0 none
    double surfaceDeviation = 0; // maximum distance of a facet from the surface, 0 none
    double normalDeviation = 20; // maximum angle between facet normals, degrees
    double edgeLength = 0;       // maximum edge length, 0 none
    short smoothFacets = 0;
};

// A test's answer in place of the modal loop, on the values as shown: 1 OK (with the values as
// edited), 0 Cancel.
using DLG_MeshParamsResponder = std::function<short(MeshParamsValues& values)>;
DLG_MeshParamsResponder& DLG_MeshParamsResponderSlot();
// A test's script on the shown dialog itself (it may type, move sliders and press Update);
// nonzero presses OK, 0 Cancel. Asked before the responder above.
using DLG_MeshParamsScript = std::function<short(kvoMeshParamsDlgC& dialog)>;
DLG_MeshParamsScript& DLG_MeshParamsScriptSlot();

class kvoMeshParamsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kAspectField = 103,
        kAspectSlider = 104,
        kSurfaceField = 106,
        kSurfaceSlider = 107,
        kNormalField = 109,
        kNormalSlider = 110,
        kEdgeField = 112,
        kEdgeSlider = 113,
        kUpdate = 115,
        kFacets = 117,
        kNodes = 119,
        kDefaults = 120,
        kSmooth = 121
    };
    // value and flags as the callers pass them (0 and 1: modal).
    kvoMeshParamsDlgC(EntData* sample, unsigned value, unsigned flags);
    ~kvoMeshParamsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;
    // Runs the dialog; after OK `values` holds the chosen tolerances. 1 OK, 0 cancelled.
    short Run();

    // Update re-facets every visible solid and modeler surface instead of the one entity (and
    // with UpdateSelectedOnly only the selected ones).
    void UpdateAllVisible() { m_allVisible = 1; }
    void SetUpdateAllVisible(bool on) { m_allVisible = on ? 1 : 0; }
    bool QryUpdateAllVisible() const { return m_allVisible != 0; }
    void UpdateSelectedOnly() { m_selectedOnly = 1; }
    EntData* Sample() const { return m_entity; }

    void SetMaxAspectRatio(double v) { values.aspectRatio = v; }
    void SetMaxSurfaceDeviation(double v) { values.surfaceDeviation = v; }
    void SetMaxNormalDeviation(double v) { values.normalDeviation = v; }
    void SetMaxEdgeLength(double v) { values.edgeLength = v; }
    double GetMaxAspectRatio() const { return values.aspectRatio; }
    double GetMaxSurfaceDeviation() const { return values.surfaceDeviation; }
    double GetMaxNormalDeviation() const { return values.normalDeviation; }
    double GetMaxEdgeLength() const { return values.edgeLength; }
    short GetSmoothFacets() const { return values.smoothFacets; }

    // The defaults of an entity's display resolution: aspect ratio, edge length, surface and
    // normal deviation.
    static void CalcDefaultParams(EntData& entity, double& aspectRatio, double& edgeLength,
                                  double& surfaceDeviation, double& normalDeviation);
    void _SetDefaultParams();

    // The totals of the last Update.
    unsigned long Facets() const { return m_facets; }
    unsigned long Nodes() const { return m_nodes; }
    bool UpdatePending() const { return m_pending != 0; }

    // The tolerances; lengths in inches, the normal deviation in degrees.
    MeshParamsValues values;

private:
    void Shown();
    bool _InputsValid() const;
    void FieldTyped(unsigned field);
    // The value member of a row (aspect ratio, surface deviation, normal deviation, edge).
    double& Member(int row);
    void SliderMoved(unsigned slider);
    void Update();
    void Ok();
    void EnableRows(short on);

    EntData* m_entity;
    short m_allVisible = 0, m_selectedOnly = 0, m_pending = 1;
    short m_unit = 1;
    unsigned long m_facets = 0, m_nodes = 0;
    kvoFloatControl* m_fields[4] = {};
    kvoSliderControl* m_sliders[4] = {};
    kvoCheckBtnControl* m_smooth = nullptr;
};
