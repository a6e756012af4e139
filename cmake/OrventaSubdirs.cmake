# orventa_add_child_folders(): adds every sub-folder of the current source
# folder that has a CMakeLists.txt, so that each subsystem keeps its tests,
# benchmarks, fuzz targets and data rules in a folder of its own.
function(orventa_add_child_folders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
