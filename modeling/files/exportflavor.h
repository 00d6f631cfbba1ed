#pragma once
// LEAST FORM of the export flavour, until the drawing files are built: the native version a
// drawing is written for (10, the current version, at start and after every export).

inline short file_PWExportFlavor = 10;

inline void FILE_SetExportFlavor(short flavour) {
    file_PWExportFlavor = flavour;
}
inline short FILE_GetExportFlavor() {
    return file_PWExportFlavor;
}
