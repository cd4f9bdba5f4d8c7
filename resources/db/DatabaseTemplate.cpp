#include "resources/generator/Families.h"

void writeDatabaseTemplate(const std::filesystem::path&) {}
