#pragma once
// Sound and movie icons: placed at a click (kind 1 a recorded sound, 2 a movie, 3 a sound file),
// drawn and picked as 20 x 20 pixel squares; File > Open of a sound (9) or movie (10) file
// places one.

class FileNameSpec;

// 1 when an icon was placed.
short SOUND_uio(short kind, FileNameSpec* file);
void SOUND_Install();
