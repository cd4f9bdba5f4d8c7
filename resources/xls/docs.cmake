# The report templates T1 ... T2212.
target_sources(zhilmer-resgen PRIVATE xls/ReportTemplates.cpp)
