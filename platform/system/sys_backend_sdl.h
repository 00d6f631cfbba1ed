#pragma once
// The SDL backend: the screen is one SDL window; the composed screen image goes to its surface
// and SDL's input becomes event records. The key and modifier translation is here and nowhere
// else: Ctrl plays Command, Alt plays Option, the Super key plays Control and the right button
// is a Control-click; Return gives 13, keypad Enter 3, Escape 27, Backspace 8, Delete 127, the
// arrows 28-31 and F1-F15 the function-key character 16 with their virtual keys.

#include <SDL.h>

// The virtual key code of a physical key (0xFF for keys without one).
unsigned char SYS_SDLVirtualKey(SDL_Scancode scancode);
// The character a key gives by itself (its unshifted character, upper case for letters with
// Shift or Caps Lock); 0 for keys that give none.
unsigned char SYS_SDLKeyChar(SDL_Keycode key, Uint16 mod);
// Whether the key's text comes from SDL's text input (a printable key without Ctrl, Alt or
// Super held).
bool SYS_SDLKeyIsText(SDL_Keycode key, Uint16 mod);
// The modifier bits of SDL's modifier state; the button-released bit follows the buttons only.
unsigned short SYS_SDLModifiers(Uint16 mod, bool buttonDown);
