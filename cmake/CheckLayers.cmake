# Fails, naming every file and line, when an include runs against the core's layer order
# (cmake/Layers.cmake): a core folder including a folder of its own layer or above, the window,
# or a folder the order does not name; sim/ including the window; an include not rooted at
# src/ ("link/BytePort.h", not "BytePort.h").
#
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayers.cmake
#
# SOURCE_DIR is the tree to check; the order is always this script's own cmake/Layers.cmake.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake: give -DSOURCE_DIR=<repository>")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The layer of each core folder, 0 at the bottom.
set(layer 0)
set(core_folders)
foreach(entry IN LISTS DORVIK_CORE_LAYERS)
    string(REPLACE " " ";" folders "${entry}")
    foreach(folder IN LISTS folders)
        set(layer_of_${folder} ${layer})
        list(APPEND core_folders ${folder})
    endforeach()
    math(EXPR layer "${layer} + 1")
endforeach()

# The folders of src/ as they stand: every file below them is checked.
file(GLOB src_entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
set(src_folders)
foreach(entry IN LISTS src_entries)
    if(IS_DIRECTORY ${SOURCE_DIR}/src/${entry})
        list(APPEND src_folders ${entry})
    endif()
endforeach()

set(faults)
foreach(folder IN LISTS src_folders)
    if(NOT folder STREQUAL DORVIK_WINDOW_FOLDER AND NOT DEFINED layer_of_${folder})
        list(APPEND faults "src/${folder}/: a core folder the layer order does not name (cmake/Layers.cmake)")
    endif()
endforeach()

# Checks the includes of every source file under `dir` (relative to SOURCE_DIR) as files of
# `folder`: a core folder, the window or sim.
function(check_folder dir folder)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h
        ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.inl)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
            string(REGEX MATCH "^[^/]*" target "${included}")
            set(fault "")
            if(included STREQUAL target)
                if(NOT folder STREQUAL "sim")
                    set(fault "not rooted at src/")
                endif()
            elseif(target STREQUAL DORVIK_WINDOW_FOLDER)
                if(NOT folder STREQUAL DORVIK_WINDOW_FOLDER)
                    set(fault "includes the window")
                endif()
            elseif(folder STREQUAL DORVIK_WINDOW_FOLDER OR folder STREQUAL "sim")
                # The window includes the core; sim/ includes itself and the packet format.
            elseif(target STREQUAL folder)
            elseif(NOT DEFINED layer_of_${target})
                if(NOT target STREQUAL "sim")
                    set(fault "includes ${target}/, which the layer order does not name")
                else()
                    set(fault "includes the simulated rover")
                endif()
            elseif(NOT layer_of_${target} LESS layer_of_${folder})
                set(fault "includes ${target}/, which is not below ${folder}/")
            endif()
            if(fault)
                list(APPEND faults "${source}: #include \"${included}\": ${fault}")
            endif()
        endforeach()
    endforeach()
    set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS src_folders)
    if(folder STREQUAL DORVIK_WINDOW_FOLDER OR DEFINED layer_of_${folder})
        check_folder(src/${folder} ${folder})
    endif()
endforeach()
if(IS_DIRECTORY ${SOURCE_DIR}/sim)
    check_folder(sim sim)
endif()

if(faults)
    list(LENGTH faults count)
    string(REPLACE ";" "\n  " listed "${faults}")
    message(FATAL_ERROR "${count} place(s) against the layer order of cmake/Layers.cmake:\n  ${listed}")
endif()
list(LENGTH core_folders count)
message(STATUS "Includes follow the layer order of ${count} core folders")
