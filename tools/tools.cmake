# The launcher: configured with the version and the path from the installed bin folder to the
# data, copied into the build's tools folder (where it finds ../intro/kineintro and
# ../app/kinelab) and installed beside the programs.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kinelab-launch.in" "${CMAKE_CURRENT_BINARY_DIR}/kinelab-launch"
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
               WORLD_READ WORLD_EXECUTE)
install(PROGRAMS "${CMAKE_CURRENT_BINARY_DIR}/kinelab-launch" DESTINATION ${CMAKE_INSTALL_BINDIR})
# The curve exporter and the scripted runner are users' tools too: the runner is the way to
# try the program without a display.
install(TARGETS kinelab-curves kinelab-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
