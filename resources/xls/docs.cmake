# The report templates T1 ... T2212: the workbook writer and the templates'
# descriptions by family (libraries of their own, which the filled reports and
# the tests also use); one run of the generator writes all 38 workbooks.
add_library(zhilmer_xls_writer STATIC
    xls/Sheet.cpp xls/Forms.cpp xls/Bytes.cpp xls/Biff.cpp xls/Formula.cpp
    xls/CompoundFile.cpp xls/DocumentStreams.cpp xls/VbaProject.cpp xls/WorkbookWriter.cpp)
target_include_directories(zhilmer_xls_writer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zhilmer_xls_writer PUBLIC PkgConfig::GSF zhilmer_store)

add_library(zhilmer_xls_templates STATIC
    xls/FormTemplates.cpp xls/CostTemplates.cpp xls/BreakdownTemplates.cpp xls/Templates.h)
target_link_libraries(zhilmer_xls_templates PUBLIC zhilmer_xls_writer)

target_sources(zhilmer-resgen PRIVATE xls/ReportTemplates.cpp)
target_link_libraries(zhilmer-resgen PRIVATE zhilmer_xls_templates)

set(ZHILMER_XLS_NAMES
    T1 T2 T3 T4 T5 T6 T7 T8 T9 T10 T11 T13 T14 T15 T16 T17 T18 T19 T20 T21 T22 T23 T24 T25
    T26 T27 T221 T222 T223 T224 T225 T226 T227 T228 T229 T2210 T2211 T2212)
set(ZHILMER_XLS_FILES)
foreach(name IN LISTS ZHILMER_XLS_NAMES)
    list(APPEND ZHILMER_XLS_FILES ${ZHILMER_DOCS_DIR}/${name}.xls)
    zhilmer_doc(${name} ${ZHILMER_DOCS_DIR}/${name}.xls)
endforeach()
add_custom_command(OUTPUT ${ZHILMER_XLS_FILES}
    COMMAND zhilmer-resgen xls ${ZHILMER_DOCS_DIR}
    DEPENDS zhilmer-resgen
    COMMENT "Writing the report templates"
    VERBATIM)
