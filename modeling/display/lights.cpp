// The collection of the active lights, with the default ambient light and head light.
#include "modeling/display/lights.h"

#include "modeling/cad_entities/core/entlist.h"
#include "modeling/display/light.h"
#include "modeling/display/view.h"
#include "modeling/macfiles/sys_draw3d.h"
#include "modeling/math/mat.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kDefAmbientIntensity = 0.2;
LightClass* gLights[kMaxLights] = {};

constexpr unsigned char kAmbient = 4;

LightClass& DefaultAmbient() {
    static LightClass light(kAmbient, Pt3D(0, 0, 0), Pt3D(0, 0, -1), kDefAmbientIntensity);
    return light;
}

LightClass& DefaultDistant() {
    static LightClass light(0, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
    return light;
}

// The head light stands beside the viewer: the view direction turned about the view's up
// axis, further for a view along a principal axis, where faces would otherwise be lit flat.
void AimHeadLight(LightClass& light) {
    if (!curview) return;
    Pt3D n = curview->viewNorm;
    const bool principal =
        std::fabs(n.x) > 0.9999 || std::fabs(n.y) > 0.9999 || std::fabs(n.z) > 0.9999;
    Pt3D axis = curview->upPt; // a unit direction here
    const double len = axis.length();
    if (len > 1e-12) {
        axis = Pt3D(axis.x / len, axis.y / len, axis.z / len);
        Matrix4 m;
        MAT_RotateArbAxis(curview->refPt, axis, principal ? -40.0 : -15.0, &m);
        MAT_MultNormals(1, &n, m);
    }
    light.m_pts[0] = curview->eyePt;
    light.Direction(n);
}

void Append(LightClass* light, short send) {
    if (send) {
        light->m_flags.layerId = 0xFFFF;
        SYS_Add3DLight(*light);
    }
    gLights[LIGHT_Qty++] = light;
}

} // namespace

LightClass** LIGHT_Data = nullptr;
short LIGHT_Qty = 0;
long ambientLightIndex = -1;

short LIGHT_SetLights(short send) {
    LIGHT_Data = gLights;
    LIGHT_Qty = 0;
    if (send) SYS_Reset3DLights();
    bool ambient = false, other = false;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.type != ENT_LIGHT || LIGHT_Qty >= kMaxLights) continue;
        LightClass* light = static_cast<LightClass*>(e);
        const bool isAmbient = light->m_flags.subtype == kAmbient;
        // Ambient lights light the drawing even while hidden.
        if (!light->m_on || (!isAmbient && !light->CheckFlags())) continue;
        if (send) SYS_Add3DLight(*light);
        (isAmbient ? ambient : other) = true;
        gLights[LIGHT_Qty++] = light;
    }
    if (!ambient && LIGHT_Qty < kMaxLights) {
        ambientLightIndex = LIGHT_Qty;
        Append(&DefaultAmbient(), send);
    }
    if (!other && LIGHT_Qty < kMaxLights) {
        AimHeadLight(DefaultDistant());
        Append(&DefaultDistant(), send);
    }
    return LIGHT_Qty;
}
