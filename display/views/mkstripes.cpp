// Writes the environment map's ten stripe images into the folder named on the command line.
#include "model/views/envmap.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_mkstripes folder/\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    return ENVMAP_WriteStripeImages(folder) == 10 ? 0 : 1;
}
