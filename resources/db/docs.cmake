# The database template CLEAR_BD.
target_sources(zhilmer-resgen PRIVATE
    db/DatabaseTemplate.cpp db/TemplateFile.cpp
    db/ListedRows.cpp db/BlockRows.cpp)

add_custom_command(
    OUTPUT ${ZHILMER_DOCS_DIR}/CLEAR_BD.db
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZHILMER_DOCS_DIR}/CLEAR_BD.db
    COMMAND zhilmer-resgen db ${ZHILMER_DOCS_DIR}
    DEPENDS zhilmer-resgen
    COMMENT "Writing the database template CLEAR_BD.db"
    VERBATIM)
zhilmer_doc(CLEAR_BD ${ZHILMER_DOCS_DIR}/CLEAR_BD.db)
