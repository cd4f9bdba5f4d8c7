// The resource generator: writes one family of the program's embedded
// resources, as the files they are, into a folder.
//
//   zhilmer-resgen FAMILY OUTDIR
//
// Every run writes the same bytes: no clock, no random identifiers.

#include "resources/generator/Families.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace {

struct Family {
    const char* name;
    void (*write)(const std::filesystem::path& outDir);
};

const Family kFamilies[] = {
    {"db", writeDatabaseTemplate},
    {"xls", writeReportTemplates},
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FAMILY OUTDIR\n", argv[0]);
        return 2;
    }
    for (const Family& family : kFamilies) {
        if (std::strcmp(family.name, argv[1]) != 0)
            continue;
        try {
            std::filesystem::create_directories(argv[2]);
            family.write(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "%s: no family named %s\n", argv[0], argv[1]);
    return 2;
}
