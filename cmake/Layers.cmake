# The core's layers, from the bottom. A folder of src/ includes only from its own folder and
# from the layers below it; folders named together share a layer and include nothing of each
# other. A core folder not named here does not build. Read by CMakeLists.txt (one library per
# folder, linking only the folders below it) and by cmake/CheckLayers.cmake (the include check
# that the test suite runs).
set(DORVIK_CORE_LAYERS
    files
    link  # byte and device ports, serial port, memory and network ports, port discovery, clock
    protocol  # packets, texts, transmit queue, receive window, packet link, packet log
    rover
    graph
    "acquisition recording"  # recording holds the replay port beside the session player
    tuning
    station)  # the ground station, the link supervisor, the runs without a window

# The window (src/app) may include any core folder; no core folder and nothing of sim/ may
# include the window.
set(DORVIK_WINDOW_FOLDER app)
