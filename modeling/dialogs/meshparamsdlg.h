#pragma once
// LEAST FORM of the Mesh Parameters dialog, until the dialog is built: the faceting tolerances
// an export uses, asked of a responder that the application or a test installs. Without one the
// dialog answers OK with the values it was given, so an export facets at the defaults.

#include <functional>

class EntData;

struct MeshParamsValues {
    double aspectRatio = 0;      // maximum aspect ratio, 0 none
    double surfaceDeviation = 0; // maximum distance of a facet from the surface, 0 none
    double normalDeviation = 20; // maximum angle between facet normals, degrees
    double edgeLength = 0;       // maximum edge length, 0 none
    short smoothFacets = 0;
};

// Answers the dialog: 1 OK (with the values as edited), 0 Cancel.
using DLG_MeshParamsResponder = std::function<short(MeshParamsValues& values)>;

inline DLG_MeshParamsResponder& DLG_MeshParamsResponderSlot() {
    static DLG_MeshParamsResponder responder;
    return responder;
}

class kvoMeshParamsDlgC {
public:
    kvoMeshParamsDlgC(EntData* sample, short arg1, short arg2) : m_sample(sample) {
        (void)arg1;
        (void)arg2;
    }
    // Every visible entity is redrawn with the new facets while the dialog is open.
    void SetUpdateAllVisible(bool on) { m_updateAllVisible = on; }
    bool UpdateAllVisible() const { return m_updateAllVisible; }
    EntData* Sample() const { return m_sample; }
    // 1 OK, 0 cancelled.
    short Run() {
        if (DLG_MeshParamsResponder& responder = DLG_MeshParamsResponderSlot())
            return responder(values) ? 1 : 0;
        return 1;
    }

    MeshParamsValues values;

private:
    EntData* m_sample;
    bool m_updateAllVisible = false;
};
