# Compiler settings shared by every target of the project.
add_library(orventa_options INTERFACE)
target_compile_options(orventa_options INTERFACE
    -Wall -Wextra -Werror -Wshadow -Wnon-virtual-dtor -Wmissing-declarations
    # GCC 12 reports std::string appends inlined at -O2 as overlapping copies.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    # Records have fixed text fields; snprintf into them cuts on purpose.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-format-truncation>)
target_include_directories(orventa_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(ORVENTA_SANITIZE)
    target_compile_options(orventa_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(orventa_options INTERFACE -fsanitize=address,undefined)
endif()

# orventa_library(NAME SOURCES... [LIBS deps...]): one static library per
# subsystem folder, linked against the libraries it builds on.
function(orventa_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC orventa_options ${ARG_LIBS})
endfunction()

# Under the fuzz build every library is instrumented for coverage, so that
# libFuzzer sees into the code the targets call.
if(ORVENTA_FUZZ)
    target_compile_options(orventa_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(orventa_options INTERFACE -fsanitize=address,undefined)
endif()
