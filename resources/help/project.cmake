# Writes the chmcmd project README.hhp for the files in STAGE (cmake -P),
# with the table of contents README.hhc and the keyword index README.hhk.
#
# The contents are made from the one list of entries in nav.js (number,
# title, page), so the navigation page, the viewers' contents panel and the
# program's own help window show the same tree. The index lists every topic
# under its page title. Both files and the titles of the project are written
# in code page 1251, the code page of the file's language (1049), in which
# every viewer reads them ("™" is the byte 0x99).
string(ASCII 153 tm)
set(title "ZHILMER${tm} v 1.4 help")
set(crlf "\r\n")

function(to_cp1251 utf8_file cp1251_file)
    execute_process(COMMAND iconv -f UTF-8 -t CP1251 INPUT_FILE ${utf8_file}
                    OUTPUT_FILE ${cp1251_file} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${utf8_file}: a character outside code page 1251")
    endif()
    file(REMOVE ${utf8_file})
endfunction()

function(sitemap_entry out name page)
    set(entry "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${name}\">")
    if(page)
        string(APPEND entry "<param name=\"Local\" value=\"${page}\">")
    endif()
    set(${out} "${entry}</OBJECT>${crlf}" PARENT_SCOPE)
endfunction()

set(sitemap_head "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">${crlf}<HTML><BODY>${crlf}")
set(sitemap_tail "</BODY></HTML>${crlf}")

# --- the table of contents ---------------------------------------------------
file(STRINGS ${STAGE}/nav.js entries ENCODING UTF-8 REGEX "^ *\\[\"[0-9.]+\", \"[^\"]*\", \"[^\"]*\"\\]")
set(hhc "${sitemap_head}<UL>${crlf}")
set(level 0)
set(index_entries)
foreach(line ${entries})
    string(REGEX MATCH "\\[\"([0-9.]+)\", \"([^\"]*)\", \"([^\"]*)\"\\]" _ "${line}")
    set(number ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(page ${CMAKE_MATCH_3})
    string(REGEX REPLACE "[^.]" "" dots "${number}")
    string(LENGTH "${dots}" depth)
    while(level LESS depth)
        string(APPEND hhc "<UL>${crlf}")
        math(EXPR level "${level} + 1")
    endwhile()
    while(level GREATER depth)
        string(APPEND hhc "</UL>${crlf}")
        math(EXPR level "${level} - 1")
    endwhile()
    sitemap_entry(entry "${name}" "${page}")
    string(APPEND hhc "${entry}")
    if(page)
        file(STRINGS ${STAGE}/${page} page_title ENCODING UTF-8 REGEX "<title>")
        string(REGEX REPLACE ".*<title>(.*)</title>.*" "\\1" page_title "${page_title}")
        list(APPEND index_entries "${page_title}|${page}")
    endif()
endforeach()
while(level GREATER -1)
    string(APPEND hhc "</UL>${crlf}")
    math(EXPR level "${level} - 1")
endwhile()
if(NOT entries)
    message(FATAL_ERROR "nav.js lists no contents")
endif()
file(WRITE ${STAGE}/README.hhc.utf8 "${hhc}${sitemap_tail}")
to_cp1251(${STAGE}/README.hhc.utf8 ${STAGE}/README.hhc)

# --- the keyword index ---------------------------------------------------------
list(SORT index_entries)
set(hhk "${sitemap_head}<UL>${crlf}")
foreach(item ${index_entries})
    string(REPLACE "|" ";" item "${item}")
    list(GET item 0 name)
    list(GET item 1 page)
    sitemap_entry(entry "${name}" "${page}")
    string(APPEND hhk "${entry}")
endforeach()
file(WRITE ${STAGE}/README.hhk.utf8 "${hhk}</UL>${crlf}${sitemap_tail}")
to_cp1251(${STAGE}/README.hhk.utf8 ${STAGE}/README.hhk)

# --- the project ---------------------------------------------------------------
file(GLOB files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(hhp "[OPTIONS]${crlf}")
foreach(line
        "Compatibility=1.1 or later"
        "Compiled file=README.chm"
        "Contents file=README.hhc"
        "Index file=README.hhk"
        "Default Window=Main"
        "Default topic=index.html"
        "Display compile progress=No"
        "Full-text search=Yes"
        "Binary TOC=No"
        "Binary Index=No"
        "Language=0x419"
        "Title=${title}")
    string(APPEND hhp "${line}${crlf}")
endforeach()
string(APPEND hhp "${crlf}[WINDOWS]${crlf}")
string(APPEND hhp "Main=\"${title}\",\"README.hhc\",\"README.hhk\",\"index.html\",\"index.html\",,,,,0x2520,,0x0,,,,,,,,0${crlf}")
string(APPEND hhp "${crlf}[FILES]${crlf}")
foreach(f ${files})
    if(NOT f MATCHES "\\.(hhp|hhc|hhk)$")
        string(APPEND hhp "${f}${crlf}")
    endif()
endforeach()
file(WRITE ${STAGE}/README.hhp "${hhp}")
