// Quillmark's entry point: the application shell runs the program.
#include "app/shell.h"

int main(int argc, char** argv) {
    return SHELL_Run(argc, argv);
}
