#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing ZHILMER
# need, and only those that are missing. As root it installs them directly;
# otherwise it prints the exact apt-get line to run and stops.
set -euo pipefail

packages=(
    # compiler, build and tests
    g++ cmake ninja-build pkg-config
    # window toolkit and its headless test platform, and its Russian translation
    qt6-base-dev qt6-translations-l10n
    # pictures of the splash and about windows
    libjpeg62-turbo-dev
    # database template
    libsqlite3-dev
    # compound files of the report workbooks
    libgsf-1-dev
    # reading spreadsheets to import: .xls workbooks, and the zip archives
    # of .xlsx and .ods workbooks
    libfreexl-dev
    libquazip1-qt6-dev
    # compiled HTML help
    fp-utils
    # the shared store on a PostgreSQL server, reached through libpq
    libpq-dev
    # a private PostgreSQL server (initdb, pg_ctl) and psql, for the server tests
    postgresql
    # the program's own help window reads the compiled help through chmlib
    libchm-dev
    # the fonts the windows were drawn for (metric-compatible Tahoma and
    # MS Sans Serif), and one fallback font for headless rendering
    fonts-wine fonts-dejavu-core
    # Arial's metric-compatible twin, in which the program draws its reports'
    # print and PDF pages and LibreOffice lays out the same workbooks
    fonts-liberation2
    # independent readers of the generated files, used by the tests
    sqlite3 python3 python3-xlrd python3-olefile libreoffice-calc-nogui python3-uno libchm-bin
    # the text of a filled report exported to PDF by LibreOffice, in the reports' test
    poppler-utils
    # a JavaScript engine, to run the help's navigation script in its test
    nodejs
    # Python's CHM reader, whose full-text search checks the help's search index
    python3-chm
    # checks the installed desktop entry, in the install test
    desktop-file-utils
    # at run time: a CHM viewer, the desktop's default application for readme.chm
    # (the program shows its help in a window of its own)
    xchm
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
