/*
 * Writes every workbook of the form, cost and breakdown template families into outDir, each as its
 * name plus ".xls".
 */
#include "resources/generator/Families.h"
#include "resources/xls/Templates.h"
#include "resources/xls/WorkbookWriter.h"

void writeReportTemplates(const std::filesystem::path& outDir) {
    for (auto family : {xls::formTemplates, xls::costTemplates, xls::breakdownTemplates})
        for (const xls::Workbook& book : family())
            xls::writeWorkbook(book, outDir / (book.name + ".xls"));
}
