/*
 * Connects the ClarisCAD import to the file layer with two callbacks for one file type: a reader
 * that passes the path to ClarisCadReader, and a recogniser that judges a file by its first 132
 * bytes.
 */
#include "interaction/exchange/clariscad/ClarisCadFilter.h"

#include "model/exchange/clariscad/ClarisCadReader.h"
#include "model/filemgr/fileformats.h"
#include "platform/filemgr/filenamerec.h"

#include <fstream>
#include <string>

void CLARIS_Install() {
    FILE_SetFormatReader(kClarisFileType, [](FileNameSpec& file) -> short {
        char full[kFileNameSpecText + 1] = {};
        if (!file.FullName(full, sizeof full)) return 0;
        ClarisCadReader reader;
        return reader.Read(full);
    });
    FILE_SetFormatRecogniser(kClarisFileType, [](FileNameSpec const& file) {
        char full[kFileNameSpecText + 1] = {};
        if (!file.FullName(full, sizeof full)) return false;
        std::ifstream in(full, std::ios::binary);
        std::string head(132, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        // Cuts the buffer to what was read, which is nothing if the file did not open.
        head.resize(size_t(in.gcount()));
        return CLARIS_LooksLikeClaris(head);
    });
}
