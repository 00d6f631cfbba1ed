#pragma once
// Hands the native drawing file's modeler hooks to the modeler binding: the file mode, the save
// version, the block of bodies at the end of the older forms and its binding when read, and the
// end of a read (placeholders are forgotten). No SAT text is written ahead of binary files while
// SAT data cannot be written.

void GEI_InstallNativeHooks();
