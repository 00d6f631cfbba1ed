#pragma once
// The check that an image a drawing or a setting names is in its folder (the textures folder,
// id 12). A missing name is asked about once per drawing read: the user may pick the file,
// which is then copied into the folder, go on without it, or stop being asked.

#include <functional>
#include <string>

// What the user answered: 93 pick the file, 92 go on without it, 99 stop asking.
enum : short { TEXTURE_PICK = 93, TEXTURE_SKIP = 92, TEXTURE_SKIP_ALL = 99 };

// The question (its message) and, for TEXTURE_PICK, the picked file's path. The shell installs
// it; without one nothing is asked.
struct TextureAsk {
    std::function<short(const std::string& message)> ask;
    std::function<bool(const std::string& name, std::string& picked)> pick;
    std::function<void(const std::string& text, bool failed)> tell;
};
void TEXTURE_SetAsk(TextureAsk ask);

// 1 when a file of exactly that name is in the folder; 0 otherwise, also after a picked file
// was copied there (beside it first, then renamed, under the name's last part only).
short CheckTextureFileExist(const char* name, short folderId);

// The drawing reader's end: the next reading asks again.
void TEXTURE_DrawingReadEnded();
