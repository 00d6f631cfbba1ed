#pragma once
// The application's version numbers: version 4, service pack 0; start-up sets the build id
// from the modeling version (10 x 90.7).

inline long kvoAppVer = 4;
inline long kvoAppSvcPk = 0;
inline long kvoBuildId = 907;

// The program's name as this platform shows it.
inline constexpr const char* kvoAppTitle = "Quillmark";
