# The launcher starts the programs that came with it: beside it once installed, in the build
# folders next to it (../intro/kineintro, ../app/kinelab) in a build.
add_executable(kinelab-launch "${CMAKE_CURRENT_SOURCE_DIR}/kinelab_launch.cpp")
target_link_libraries(kinelab-launch PRIVATE kl_app)
install(TARGETS kinelab-launch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The curve exporter and the scripted runner are users' tools too: the runner is the way to
# try the program without a display.
install(TARGETS kinelab-curves kinelab-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
