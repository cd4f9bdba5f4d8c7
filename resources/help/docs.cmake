# The compiled help README: our HTML pages, style sheet and scripts, the
# screenshots of the program's windows made by zhilmer-shots from the real
# widgets, written in code page 1251 by zhilmer-helppages, compiled by chmcmd
# and finished by zhilmer-chmfinish.
#
#   html/ ────────┐
#   zhilmer-shots ┴─> help/stage ─project.cmake, zhilmer-helppages─> README.hhp ─chmcmd─> stage/README.chm
#   stage/README.chm ─extract_chmLib─> raw/ ─┐
#   stage/README.chm ────────────────────────┴─> zhilmer-chmfinish ─> README.chm

find_program(CHMCMD chmcmd REQUIRED)
find_program(EXTRACT_CHMLIB extract_chmLib REQUIRED)

add_executable(zhilmer-shots help/shots.cpp)
target_link_libraries(zhilmer-shots PRIVATE zhilmer_app)

add_executable(zhilmer-helppages help/pagescp1251.cpp)
target_link_libraries(zhilmer-helppages PRIVATE zhilmer_store)

add_executable(zhilmer-chmfinish help/chmfinish.cpp help/SearchIndex.cpp help/SearchIndex.h)
target_link_libraries(zhilmer-chmfinish PRIVATE zhilmer_store)

file(GLOB help_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/html/*)
set(help_work ${CMAKE_CURRENT_BINARY_DIR}/help)
set(help_stage ${help_work}/stage)
set(help_readme ${ZHILMER_DOCS_DIR}/README.chm)

add_custom_command(
    OUTPUT ${help_readme}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${help_work}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${help_sources} ${help_stage}
    # The pictures show a first run's menus, whatever the builder's own
    # settings list: the program's settings are kept in the work folder.
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${help_work}/settings
            $<TARGET_FILE:zhilmer-shots> ${help_stage}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${help_stage} -P ${CMAKE_CURRENT_SOURCE_DIR}/help/project.cmake
    COMMAND $<TARGET_FILE:zhilmer-helppages> ${help_stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${help_stage} ${CHMCMD} --no-html-scan README.hhp
    COMMAND sh -c "\"$0\" \"$1\" \"$2\" > /dev/null" ${EXTRACT_CHMLIB} ${help_stage}/README.chm ${help_work}/raw
    COMMAND $<TARGET_FILE:zhilmer-chmfinish> ${help_stage}/README.chm ${help_work}/raw ${help_readme}
    DEPENDS ${help_sources} zhilmer-shots zhilmer-helppages zhilmer-chmfinish help/project.cmake
    COMMENT "Compiling the help README.chm"
    VERBATIM)

zhilmer_doc(README ${help_readme})
