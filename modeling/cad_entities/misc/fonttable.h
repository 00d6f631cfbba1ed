#pragma once
// LEAST FORM of the font table and the glyph contour records of the text module, until text is
// built. The platform layer fills both and declares them (sys_fonttable.h).

#include "modeling/macfiles/sys_fonttable.h"
