#pragma once
// The application's version numbers: version 4, service pack 0; start-up sets the build id
// from the modeling version (10 x 90.7).

#include <cstdio>
#include <string>

inline long kvoAppVer = 4;
inline long kvoAppSvcPk = 0;
inline long kvoBuildId = 907;

// The program's name as this platform shows it.
inline constexpr const char* kvoAppTitle = "Quillmark";

// The About window's version line: "Quillmark v4.0 Build(907)".
inline std::string APP_VersionLine() {
    char text[96];
    std::snprintf(text, sizeof text, "%s v%ld.%ld Build(%ld)", kvoAppTitle, kvoAppVer, kvoAppSvcPk,
                  kvoBuildId);
    return text;
}
