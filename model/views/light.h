#pragma once
// The light entity (type 25): its kind (the subtype: 0 distant, 1 point, 2 spot, 4 ambient,
// 5 line, 6 area), the light data block, the aim given by its first two definition points, an
// area light's emitter face list, and its file record (light.cpp).

#include "model/entities/entdata.h"
#include "model/surfaces/facelist.h"
#include "platform/system/sys_draw3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

class CurveRecordReader;

// The link kinds that tie a line light to its source curve and an area light to its body.
inline constexpr short kLightCurveLink = 126, kLightBodyLink = 127;

inline constexpr unsigned char kLightDistant = 0, kLightPoint = 1, kLightSpot = 2,
                               kLightAmbient = 4, kLightLine = 5, kLightArea = 6;

// The block copied, saved for undo and restored as one.
struct LightData {
    short m_on = 1;
    short m_geometryVisible = 1;
    uint32_t m_renderHandle = 0; // of the render model; never stored
    double m_intensity = 0.75;
    unsigned short m_attenuation = 1; // 1 none, 2 and 4 linear, 3 and 5 quadratic
    short m_castsShadows = 1;
    short m_scattering = 0;
    unsigned short m_shadowType = 1;
    int32_t m_shadowResolution = 0;
    double m_shadowSoftness = 1.0;
    int32_t m_shadowQuality = 4;
    double m_coneAngle = 45.0; // degrees, the whole cone
    double m_coneDelta = 5.0;
    double m_beam = 1.0; // the spot's beam distribution (the GL spot exponent)
    char m_imageFile[256] = {};
    Pt3D m_areaNormal{0, 0, 0};
};

class LightClass : public EntData, public LightData {
public:
    LightClass() {
        m_flags.SetType(ENT_LIGHT);
        Color(RGB8(255, 255, 255));
    }
    LightClass(unsigned char kind, double intensity) : LightClass() {
        m_flags.SetSubType(kind);
        m_intensity = intensity;
    }
    // The position and aim: point 0 at the position, point 1 along the direction.
    LightClass(unsigned char kind, Pt3D const& position, Pt3D const& direction, double intensity)
        : LightClass(kind, intensity) {
        const Pt3D pts[2] = {position, Pt3D(0, 0, -1)};
        AssignPts(pts, 2);
        Direction(direction);
    }
    LightClass(LightClass const&) = delete;
    LightClass& operator=(LightClass const&) = delete;

    unsigned char Kind() const { return m_flags.subtype; }
    Pt3D Position() const { return m_pts && NumDefPts > 0 ? m_pts[0] : Pt3D(0, 0, 0); }
    // The unit vector from point 0 to point 1.
    Pt3D Direction() const {
        if (!m_pts || NumDefPts < 2) return Pt3D(0, 0, -1);
        const Pt3D d = m_pts[1] - m_pts[0];
        const double l = d.length();
        return l < 1e-12 ? Pt3D(0, 0, -1) : Pt3D(d.x / l, d.y / l, d.z / l);
    }
    // Point 1 moves to lie along v from point 0 at the same distance (1 when there was none).
    void Direction(Pt3D v) {
        if (!m_pts || NumDefPts < 2) return;
        double lv = v.length();
        if (lv < 1e-4) {
            v = Pt3D(0, 0, -1);
            lv = 1;
        }
        double len = (m_pts[1] - m_pts[0]).length();
        if (len < 1e-4) len = 1;
        const double k = len / lv;
        m_pts[1] = m_pts[0] + Pt3D(v.x * k, v.y * k, v.z * k);
    }
    // Sets an attenuation of the table (1); 0 and nothing changed for another id.
    short Attenuation(unsigned short id) {
        if (id < 1 || id > 5) return 0;
        m_attenuation = id;
        return 1;
    }
    void SetImgFile(const char* name) {
        std::snprintf(m_imageFile, sizeof m_imageFile, "%s", name ? name : "");
        m_imageFile[sizeof m_imageFile - 1] = 0;
    }
    const char* GetImgFile(char* buffer, unsigned length) const;

    void ChangeDirection() override;
    // Action 1 saves the points (and an area light's emitter), 6 the light data block too.
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // A light with the copied points, emitter, data block and flags, moved by the matrix; null
    // without points or emitter.
    EntData* Copy(Matrix4 const& m) override;
    // Moves the selected points (mode 1, an area light's emitter corners with them) or every
    // point and the emitter (modes 2 and 3), then regenerates.
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;
    // An area light's points follow its emitter's corners and normal tips.
    short Regen() override;
    // The glyph of the kind in the current view, its extents and its picking (lightglyph.cpp).
    void Draw(short mode) override;
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    void CalcExtents(short what) override;
    short EntSelect(SelectStruct const& request, double* box, SelectInfoStruct* info) override;
    // v at the length k times the current view's width; a zero vector as it is.
    static Pt3D CalcArrowByOrientationAndLength(Pt3D const& v, double k);
    // The aim point is shown and used (the show-points display bit).
    bool ShowsPoints() const;
    // The length of a line light's polyline.
    double GetGoniometricLineLength() const;
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;

    void FollowSourceCurve();
    void FollowSourceBody();
    // An area light's body: its first live source (link 127), a history container standing for
    // the latest solid of its history; null without.
    EntData* SourceBody() const;
    // The record's first form (version 1).
    short ReadFirstForm(long file, char mode, CurveRecordReader const& record);

    // An area light's emitter (face 0); null without one.
    std::unique_ptr<FaceListClass> m_faceList;
};

// The light as the 3D layer takes it (SYS_Add3DLight); the points stay the light's.
inline Sys3DLight LIGHT_For3D(LightClass const& light) {
    static_assert(kLightDistant == Sys3DLight::kDistant && kLightPoint == Sys3DLight::kPoint &&
                  kLightSpot == Sys3DLight::kSpot && kLightAmbient == Sys3DLight::kAmbient &&
                  kLightLine == Sys3DLight::kLine && kLightArea == Sys3DLight::kArea);
    Sys3DLight l;
    l.kind = light.Kind();
    l.intensity = light.m_intensity;
    l.colour = light.Color();
    l.pts = light.m_pts;
    l.count = light.m_pts ? light.NumDefPts : 0;
    l.position = light.Position();
    l.direction = light.Direction();
    l.attenuation = light.m_attenuation;
    l.coneAngle = light.m_coneAngle;
    l.beam = light.m_beam;
    l.areaNormal = light.m_areaNormal;
    return l;
}

// The id tables: the text of an id (copied into the buffer when one is given), null for an id
// not in the table; the id of a name, case ignored (0xFFFF, or 0 for the other two tables, when
// none matches; ok tells).
const char* LIGHT_LightTypeIdToStr(unsigned short id, char* buffer, unsigned length);
const char* LIGHT_AttenuationIdToStr(unsigned short id, char* buffer, unsigned length);
const char* LIGHT_ShadowTypeIdToStr(unsigned short id, char* buffer, unsigned length);
unsigned short LIGHT_LightTypeStrToId(const char* name, short* ok);
unsigned short LIGHT_AttenuationStrToId(const char* name, short* ok);
unsigned short LIGHT_ShadowTypeStrToId(const char* name, short* ok);
