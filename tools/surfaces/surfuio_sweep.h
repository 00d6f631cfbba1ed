#pragma once
// The sweep and tube tools of the creation palette: a profile swept along the vector between two
// points, along a path, between two rails, and a tube around a path.

class kvoList;

void Swept2PtsUIO();
void SweepPathUIO();
void Swept2RailsUIO();
void surf_TubeUIO();

// Loads the two-point sweep's quick bar with the vector and remembers it.
void QBLoadSweep(double dx, double dy, double dz);
void QBSweep2Pts(char fields[][255], unsigned char const* types, unsigned char edited, short flag);
void surftube_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                       short flag);
short SurfRail2Options(short key);

namespace surfsweep {
// The surfaces of the two-point sweep's last pass, which its quick bar edits.
extern kvoList selSurfaces;
} // namespace surfsweep
