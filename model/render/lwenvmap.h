#pragma once
// The environment around a rendered scene, seen in reflections: one of seven kinds of
// environment image with the names of its image files in the textures folder.

#include "foundation/geometry/pt3d.h"

#include <string>

class IniFile;
class kvoRenderImage;

class kvoLwEnvMap {
public:
    enum Type : short {
        CUBE = 0,
        FIXED_CUBE,
        CROSS,
        FIXED_CROSS,
        SPHERE,
        ANGULAR,
        LATLONG,
    };
    static constexpr int kImages = 6;
    static constexpr int kMaxSide = 4096;

    // The ini name of a type ("cube" ... "latlong"); null outside them.
    static const char* TypeName(short type);
    static bool CheckEnvMapSize(const kvoRenderImage& image);

    short Write(long file, char mode) const;
    // 101 read, 100 a record cut short or of an unknown version (nothing changed).
    short Read(long file, char mode);
    // Section "EnvironmentMap": 1 stored or loaded; loading without the section gives 0.
    short StoreEnvMapArgsIni(IniFile& ini) const;
    short LoadEnvMapArgsIni(IniFile& ini);

    short m_isOn = 0;
    short m_type = CUBE;
    std::string m_images[kImages];
    Pt3D m_centre{0, 0, 0};
    double m_size = 0;
    short m_auto = 1;
};
