#pragma once
// The fixed render settings file ("RenderFix.ini" in the environment folder), opened once per
// path: the exclusion lists and the presets read it often.

class IniFile;

// Null when the file cannot be named.
IniFile* RENDERFIX_Ini();
