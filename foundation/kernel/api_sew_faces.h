#pragma once
// Faces sewn into one body: a solid when they close up, a sheet otherwise.

#include "foundation/kernel/outcome.h"

class BODY;
class FACE;

// Sews copies of the faces (the faces' bodies stay as they are) along edges that meet within
// tol. closed tells whether the result is a solid (one closed shell) or a sheet.
outcome api_sew_faces(int count, FACE* faces[], double tol, BODY*& body, bool& closed);
