#pragma once
// The demo dialog: the demonstration journals and movies that come with the application, listed
// from the demos folder's "Common" and product folders, and the chosen one played.

#include "interaction/ui/dialogc.h"

#include <string>
#include <vector>

// The product's folder inside the demos folder.
inline constexpr const char* kDemoProductFolder = "Quillmark Mac Sorvel 2D/3D";

class kvoDemoDlgC : public kvoDialog {
public:
    kvoDemoDlgC();
    ~kvoDemoDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Fills the list with the demo files of "Common" and the product folder, the first selected.
    void LoadList();

    short mode = 1;
    short fastReplay = 0;
    std::string selection;
    std::string demosFolder;
    std::vector<std::string> files; // the names listed
};

// Whether a file name is a demo journal (".mj", ".wj") or movie (".mov"): 1 journal, 2 movie,
// 0 neither.
short JOURN_DemoKind(const std::string& name);
// The folder a chosen demo plays from: "Common" when it holds the file, else the product folder;
// with a trailing '/'.
std::string JOURN_DemoFolder(const std::string& demosFolder, const std::string& name);
// Runs the demo dialog and plays the chosen journal (without delays for a fast replay) or movie.
void JOURN_DemoDialog();
