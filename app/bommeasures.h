#pragma once
// What the bill-of-materials rows measure of solids, surfaces and closed outlines through the
// modeler and the material database: installed at start-up.

void BOM_InstallMeasures();
