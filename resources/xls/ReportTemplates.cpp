#include "resources/generator/Families.h"

void writeReportTemplates(const std::filesystem::path&) {}
