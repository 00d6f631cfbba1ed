#pragma once
// The conversion run of the batch-convert dialog: every file of a folder tree with the input
// filter's extension read as a drawing of its own and written through the output filter into
// the same place under the output folder. A run never writes over one of its inputs (the same
// file by device and inode, whatever its name) nor twice to one output (a.dxf and a.DXF), and
// lists each folder once however links lead back to it.

#include <functional>
#include <string>
#include <vector>

class kvoFileFilterC;

// The files of the folder and all its sub-folders, names relative to it ("sub/b.dxf"), hidden
// names left out, each folder listed once (by device and inode).
std::vector<std::string> CONVERT_ListTree(const std::string& folder);
// Whether the name's extension, everything from its first ".", is ext, ignoring case over at
// most 20 characters.
bool CONVERT_HasExtension(const std::string& name, const std::string& ext);
// The output file of a listed name: the name up to its last "." and the new extension.
std::string CONVERT_OutputName(const std::string& name, const std::string& ext);

struct CONVERT_Batch {
    kvoFileFilterC* input = nullptr;
    kvoFileFilterC* output = nullptr;
    std::string inFolder, outFolder; // each with its trailing "/"
    std::string lineEnd = "\r\n";
    // The bar's value before each file; false stops the run (the Cancel button).
    std::function<bool(double)> progress;
    // Asked for the output folder after the first file read; empty ends the run unreported.
    std::function<std::string()> chooseOutput;
    // A file that could not be converted.
    std::function<void(const std::string& name)> failed;
    // Set for a raster image to raster image run: each image is converted directly into the
    // file this names for it (asked for every image); empty ends the run unreported.
    std::function<std::string(const std::string& name)> rasterTarget;

    int converted = 0;
    // One line for every output left unwritten because it would replace an input or an output
    // of this run.
    std::vector<std::string> skipped;
    // Runs the conversion; false when it ended early without a report.
    bool Run();
    // Reads one file into a drawing of its own, writes it and closes the drawing; 1 converted,
    // 0 failed.
    short ConvertOne(const std::string& from, const std::string& to);
};

// The report's text: the count, a blank and text 5584 for one file, 5585 otherwise.
std::string CONVERT_ReportText(int converted);
