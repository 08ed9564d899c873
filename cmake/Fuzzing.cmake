# SPDX-License-Identifier: GPL-3.0-or-later
# A fuzzing build (clang only, in a build folder of its own): every library is compiled with
# libFuzzer's coverage and the address and undefined-behaviour sanitizers, so the fuzz targets
# of tests/fuzz are guided by, and check, the program code they call, not only their own.
option(QUVEXAL_FUZZ "Build the libFuzzer targets, everything instrumented (clang only)" OFF)
if(QUVEXAL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUVEXAL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
