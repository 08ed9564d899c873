# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one help page: copies PAGE to OUTPUT with every line
#     <!--#include <part>.html -->
# replaced by the file <part>.html of PARTS_DIR. A part's first line, when it is a comment
# (the licence line), stays out of the page. Parts do not include other parts. An unknown part
# or a malformed marker stops the build.
#   cmake -DPAGE=<source page> -DPARTS_DIR=<folder> -DOUTPUT=<assembled page> -P AssembleHelpPage.cmake
foreach(var PAGE PARTS_DIR OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "AssembleHelpPage: ${var} is not set")
    endif()
endforeach()

file(READ "${PAGE}" page)
string(REGEX MATCHALL "<!--#include [^>]*-->" markers "${page}")
list(REMOVE_DUPLICATES markers)
foreach(marker IN LISTS markers)
    if(NOT marker MATCHES "^<!--#include ([a-z0-9_]+\\.html) -->$")
        message(FATAL_ERROR "${PAGE}: malformed include marker \"${marker}\"")
    endif()
    set(part_file "${PARTS_DIR}/${CMAKE_MATCH_1}")
    if(NOT EXISTS "${part_file}")
        message(FATAL_ERROR "${PAGE}: no help part ${CMAKE_MATCH_1} in ${PARTS_DIR}")
    endif()
    file(READ "${part_file}" part)
    string(REGEX REPLACE "^<!--[^#][^\n]*-->\n" "" part "${part}")
    # The marker's own line end stays in the page.
    string(REGEX REPLACE "\n$" "" part "${part}")
    if(part MATCHES "<!--#include")
        message(FATAL_ERROR "${part_file}: a help part cannot include another part")
    endif()
    string(REPLACE "${marker}" "${part}" page "${page}")
endforeach()

file(WRITE "${OUTPUT}" "${page}")
