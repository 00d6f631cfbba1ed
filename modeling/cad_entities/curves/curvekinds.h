#pragma once
// The makers the native drawing reader creates ellipses, conics, fit splines, B-splines and
// modeler-backed curves with: each makes an empty entity that reads its own record.

// Registers them with the reader (types 13, 11, 12, 17 and 16).
void CURVE_RegisterFreeFormMakers();
