#pragma once

#include <filesystem>

// One writer per family of resources; each throws std::runtime_error on failure.
void writeDatabaseTemplate(const std::filesystem::path& outDir); // CLEAR_BD.db
void writeReportTemplates(const std::filesystem::path& outDir);  // T1.xls ... T2212.xls
