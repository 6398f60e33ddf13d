# The layer check (cmake/CheckLayers.cmake) tried on a small tree: it must fail on each kind of
# include against the order and name each, and pass the includes the order allows.
#
#   cmake -DCHECK=<cmake/CheckLayers.cmake> -DWORK=<scratch folder> -P test_layer_check.cmake
set(tree ${WORK}/layer-check-tree)
file(REMOVE_RECURSE ${tree})
function(source path included)
    file(WRITE ${tree}/${path} "#pragma once\n#include <vector>\n#include \"${included}\"\n")
endfunction()

# Allowed: a folder below, the folder itself, the window including the core, sim/ including the
# packet format and itself.
source(src/link/Down.cpp files/AnsiText.h)
source(src/link/Own.h link/BytePort.h)
source(src/station/Top.cpp acquisition/Acquisition.h)
source(src/app/window/Form.cpp station/GroundStation.h)
source(sim/Rover.cpp protocol/Packet.h)
source(sim/Line.cpp RoverLine.h)
# Against the order.
source(src/link/Up.cpp protocol/Packet.h)
source(src/acquisition/Side.h recording/SessionPlayer.h)
source(src/protocol/Shown.h app/window/FormWidgets.h)
source(src/rover/Flat.cpp Packet.h)
source(src/graph/Sim.cpp sim/RoverHost.h)
source(src/newfolder/New.h files/AnsiText.h)
source(sim/Window.h app/widgets/GraphView.h)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with includes against the order:\n${output}")
endif()
set(expected
    "src/link/Up.cpp: #include \"protocol/Packet.h\": includes protocol/, which is not below link/"
    "src/acquisition/Side.h: #include \"recording/SessionPlayer.h\": includes recording/, which is not below acquisition/"
    "src/protocol/Shown.h: #include \"app/window/FormWidgets.h\": includes the window"
    "src/rover/Flat.cpp: #include \"Packet.h\": not rooted at src/"
    "src/graph/Sim.cpp: #include \"sim/RoverHost.h\": includes the simulated rover"
    "src/newfolder/: a core folder the layer order does not name"
    "sim/Window.h: #include \"app/widgets/GraphView.h\": includes the window"
    "7 place(s) against the layer order")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the check did not say \"${line}\":\n${output}")
    endif()
endforeach()
foreach(allowed Down.cpp Own.h Top.cpp Form.cpp Rover.cpp Line.cpp)
    string(FIND "${output}" "/${allowed}:" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the check refused ${allowed}, which the order allows:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${tree})
