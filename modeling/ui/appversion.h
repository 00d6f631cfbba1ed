#pragma once
// LEAST FORM of the application's version numbers, until the shell is built (the shell sets
// the build id at start-up; this form starts with it).

inline long kvoAppVer = 4;
inline long kvoAppSvcPk = 0;
inline long kvoBuildId = 907;
