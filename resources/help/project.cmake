# Writes the chmcmd project README.hhp for the files in STAGE (cmake -P).
# The titles are written in code page 1251, the code page of the file's
# language (1049), so that "™" is the byte 0x99.
string(ASCII 153 tm)
set(title "ZHILMER${tm} v 1.4 help")
file(GLOB files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(crlf "\r\n")
set(hhp "[OPTIONS]${crlf}")
foreach(line
        "Compatibility=1.1 or later"
        "Compiled file=README.chm"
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
string(APPEND hhp "Main=\"${title}\",,,\"index.html\",\"index.html\",,,,,0x2520,,0x0,,,,,,,,0${crlf}")
string(APPEND hhp "${crlf}[FILES]${crlf}")
foreach(f ${files})
    if(NOT f MATCHES "\\.hhp$")
        string(APPEND hhp "${f}${crlf}")
    endif()
endforeach()
file(WRITE ${STAGE}/README.hhp "${hhp}")
