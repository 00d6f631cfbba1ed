// The collection of the active lights, with the default ambient light and head light.
#include "display/views/lights.h"

#include "foundation/geometry/mat.h"
#include "model/entities/entlist.h"
#include "model/views/light.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_draw3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

LightClass* gLights[kMaxLights] = {};

LightClass& DefaultAmbient() {
    static LightClass light(kLightAmbient, Pt3D(0, 0, 0), Pt3D(0, 0, -1),
                            LIGHT_DefAmbientIntensity);
    // The settings may have changed it since.
    light.m_intensity = LIGHT_DefAmbientIntensity;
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
        SYS_Add3DLight(LIGHT_For3D(*light));
    }
    gLights[LIGHT_Qty++] = light;
}

// The drawing's light entities in list order, whatever their state, looked for again only once
// its list changed (an insertion, a removal or a move): every frame sets the lights, and a pass
// over a big drawing each time costs more than the rest of the setting.
std::vector<LightClass*> const& LightEntities() {
    static const EntListClass* list = nullptr;
    static unsigned long changes = 0;
    static bool known = false;
    static std::vector<LightClass*> found;
    if (known && list == thelist && changes == ENTLIST_changeCount) return found;
    found.clear();
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.type == ENT_LIGHT)
            found.push_back(static_cast<LightClass*>(e));
    list = thelist;
    changes = ENTLIST_changeCount;
    known = true;
    return found;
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
    for (LightClass* light : LightEntities()) {
        if (LIGHT_Qty >= kMaxLights) break;
        const bool isAmbient = light->m_flags.subtype == kLightAmbient;
        // Ambient lights light the drawing even while hidden, but not once deleted (an undone
        // ambient light stays in the list until the undo step is forgotten).
        if (!light->m_on || light->m_flags.deleted || (!isAmbient && !light->CheckFlags()))
            continue;
        if (send) SYS_Add3DLight(LIGHT_For3D(*light));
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

namespace {

Pt3D UnitOr(Pt3D v, Pt3D fallback) {
    const double l = v.length();
    return l < 1e-12 ? fallback : Pt3D(v.x / l, v.y / l, v.z / l);
}

// The point of the polyline nearest to p.
Pt3D Nearest(const Pt3D* pts, long n, Pt3D const& p) {
    Pt3D best = pts[0];
    double bestD = (p - best).length();
    for (long i = 0; i + 1 < n; ++i) {
        const Pt3D a = pts[i], ab = pts[i + 1] - pts[i];
        const double len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
        double t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y + (p - a).z * ab.z) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const Pt3D q = a + Pt3D(ab.x * t, ab.y * t, ab.z * t);
        const double d = (p - q).length();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

} // namespace

double LIGHT_Eval(short index, Pt3D const& point, Pt3D* direction) {
    LIGHT_Data = gLights;
    if (!direction || index < 0 || index >= LIGHT_Qty || !gLights[index]) return 0;
    const LightClass& l = *gLights[index];
    const Pt3D away = l.Direction().neg();
    switch (l.Kind()) {
    case kLightPoint:
    case kLightSpot:
        *direction = UnitOr(l.Position() - point, away);
        break;
    case kLightLine:
        *direction = l.m_pts && l.NumDefPts > 0
                         ? UnitOr(Nearest(l.m_pts, l.NumDefPts, point) - point, away)
                         : away;
        break;
    case kLightArea: {
        // The emitter's centroid: face 0's vertices, else the definition points.
        Pt3D sum(0, 0, 0);
        long n = 0;
        if (l.m_faceList && l.m_faceList->NumVertsIndex(0) > 0) {
            const DPt3D* v = l.m_faceList->VertPtrIndex(0);
            n = l.m_faceList->NumVertsIndex(0);
            for (long i = 0; i < n; ++i)
                sum = sum + Pt3D(v[i]);
        } else if (l.m_pts) {
            n = l.NumDefPts;
            for (long i = 0; i < n; ++i)
                sum = sum + l.m_pts[i];
        }
        *direction = n ? UnitOr(Pt3D(sum.x / n, sum.y / n, sum.z / n) - point, away) : away;
        break;
    }
    default:
        *direction = away;
        break;
    }
    return 1.0;
}

void TEXTURE_CalcRGB(Pt3D const& P, Pt3D const& N, Pt3D const& V, RGBFloat const& colour,
                     RGBFloat* result) {
    if (!result) return;
    constexpr double ka = 0.3, ks = 1.0, m2 = 0.25;
    RGB8 q;
    q.Set(colour);
    RGBFloat c;
    c.Set(q);
    double D[3] = {0, 0, 0}, S[3] = {0, 0, 0};
    for (short i = 0; i < LIGHT_Qty; ++i) {
        const LightClass* l = gLights[i];
        if (!l) continue;
        const RGB8 lc8 = l->Color();
        const double lc[3] = {lc8.red / 255.0, lc8.green / 255.0, lc8.blue / 255.0};
        const double I = l->m_intensity;
        if (l->Kind() == kLightAmbient) {
            for (int k = 0; k < 3; ++k)
                D[k] += lc[k] * I;
            continue;
        }
        Pt3D L(0, 0, 0);
        const double w = LIGHT_Eval(i, P, &L);
        if (w <= 1e-4) continue;
        const double nl = L.x * N.x + L.y * N.y + L.z * N.z;
        if (nl > 0)
            for (int k = 0; k < 3; ++k)
                D[k] += w * nl * lc[k] * I;
        const Pt3D R(2 * nl * N.x - L.x, 2 * nl * N.y - L.y, 2 * nl * N.z - L.z);
        const double rv = R.x * V.x + R.y * V.y + R.z * V.z;
        if (rv > 0) {
            const double s = m2 * w * rv / (rv * rv * (m2 - 1) + 1);
            for (int k = 0; k < 3; ++k)
                S[k] += s * lc[k] * I;
        }
    }
    const double cc[3] = {c.red, c.green, c.blue};
    double out[3];
    for (int k = 0; k < 3; ++k)
        out[k] = std::min(1.0, (D[k] + ka) * cc[k] + ks * S[k]);
    if (out[0] == 1 && out[1] == 1 && out[2] == 1) out[0] = out[1] = out[2] = 0.9;
    result->red = out[0];
    result->green = out[1];
    result->blue = out[2];
}
