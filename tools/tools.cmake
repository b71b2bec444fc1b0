# The launcher: copied into the build's tools folder, where it finds ../intro/kineintro and
# ../app/kinelab, and installed beside the programs.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/kinelab-launch" "${CMAKE_CURRENT_BINARY_DIR}/kinelab-launch"
               COPYONLY)
install(PROGRAMS "${CMAKE_CURRENT_SOURCE_DIR}/kinelab-launch" DESTINATION ${CMAKE_INSTALL_BINDIR})
# The curve exporter is a user's tool too; the scripted runner stays in the build.
install(TARGETS kinelab-curves RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The menu entry starts the launcher, which finds the installed data beside its bin folder.
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/kinelab.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
