#pragma once
// Trimmed NURBS surfaces for the importers: a control net and its trimming loops written as a
// small IGES file in the temporary folder and read back as a modeler surface.

#include "model/surfaces/ssurf.h"

#include <cstdio>
#include <string>
#include <vector>

class FileNameSpec;
class kvoList;

// The trimmed surface of the net: trims2D holds the trimming curves in the net's parameter
// space, trims3D the same loops in model space (either may be null or empty), parameterTrims
// says the parameter curves are the ones to trust. 1 with the new surface (the caller's, in no
// drawing), or 0 and null. The file "trim.log" stays in the temporary folder.
short SURFU_MakeSurface(NurbSurfClass& net, kvoList* trims2D, kvoList* trims3D,
                        ASurfClass** surface, short parameterTrims);
// The whole file for loops already sorted (each loop its curves in order); empty when the net
// is empty or a loop curve has no B-spline data.
std::string SURFU_IGESTrimmedText(std::vector<std::vector<CurveClass*>> const& loops2D,
                                  std::vector<std::vector<CurveClass*>> const& loops3D,
                                  NurbSurfClass const& net, short parameterTrims);
// Writes that text to the file and closes it; 1 when all of it was written.
short WriteIGESTrimmed(FILE* file, std::vector<std::vector<CurveClass*>> const& loops2D,
                       std::vector<std::vector<CurveClass*>> const& loops3D,
                       NurbSurfClass const& net, short parameterTrims);
// The first modeler surface the file gives (failed 0), or null (failed 1); the other entities
// read are deleted.
ASurfClass* GetSurface(FileNameSpec& file, short& failed);
