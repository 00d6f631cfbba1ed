#pragma once
// Speech: this system has no speech synthesis or recognition, so the speech setting only
// reports, in the application log, that recognition could not be started.

// Reports "Could not initialize Speech recognition! " whatever on is, and returns at once.
void SYS_EnableSpeech(short on);
