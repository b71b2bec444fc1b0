# The launcher: copied into the build's tools folder, where it finds ../intro/kineintro and
# ../app/kinelab, and installed beside the programs.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kinelab-launch" "${CMAKE_CURRENT_BINARY_DIR}/kinelab-launch"
               COPYONLY)
install(PROGRAMS "${CMAKE_CURRENT_SOURCE_DIR}/kinelab-launch" DESTINATION ${CMAKE_INSTALL_BINDIR})
