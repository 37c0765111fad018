// Writes a material file from the readable material table:
//   fento_make_material_file <table.txt> <output.MTL>
// The build uses it to put the program's DEFAULT.MTL beside the program.

#include <cstdio>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/FileIO.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/materials/MaterialSourceTable.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <table.txt> <output.MTL>\n", argv[0]);
        return 2;
    }
    std::string text, error;
    if (const auto read = fento::platform::ReadFileBytes(argv[1], text, 1 << 20); !read) {
        std::fprintf(stderr, "%s\n", read.Error.c_str());
        return 1;
    }
    const auto list = fento::ReadMaterialSourceTable(text, error);
    if (!list) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    fento::platform::RecordingDiagnostics diagnostics;
    if (!fento::SaveMaterialFile(argv[2], *list, diagnostics)) {
        std::fprintf(stderr, "%s\n", diagnostics.Boxes.back().Text.c_str());
        return 1;
    }
    return 0;
}
