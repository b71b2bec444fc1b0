# Tests that drive the built or installed programs from outside, as scripts.

# Installation into a staging folder as a packager does it: the layout under the build's
# install folders, the desktop files, man pages, --help and --version, and the installed
# launcher and runner.
add_test(NAME install_layout
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tools/install_test.sh" "${CMAKE_BINARY_DIR}"
                 "${CMAKE_SOURCE_DIR}" "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}"
                 "${CMAKE_INSTALL_DATAROOTDIR}" "${CMAKE_INSTALL_MANDIR}" "${CMAKE_INSTALL_DOCDIR}"
                 "${CMAKE_INSTALL_LOCALEDIR}" ${KINELAB_RESOURCE_FILES})
set_tests_properties(install_layout PROPERTIES TIMEOUT 300 ENVIRONMENT
                     "KINELAB_TRACKER_URL=${KINELAB_TRACKER_URL};KINELAB_SCREENSHOT_BASE_URL=${KINELAB_SCREENSHOT_BASE_URL}")

# The layers of docs/layers.txt against every #include of the libraries, the table of
# docs/architecture.md against the list, and the paths the document names against the tree.
add_test(NAME layers
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tools/layers_test.sh" "${CMAKE_SOURCE_DIR}")

# The run script with stand-ins for the package manager and cmake.
add_test(NAME run_script
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tools/run_script_test.sh" "${CMAKE_SOURCE_DIR}")

# The Debian package of the source tree, as scripts/package.sh builds it from debian/: built
# twice in different folders to the same bytes, checked by lintian and against its copyright
# file, installed, run from a clean account and purged. It builds on its own, from the
# sources, so it runs with the normal build only.
if(NOT KINELAB_SANITIZE)
  add_test(NAME deb_package
           COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tools/deb_package_test.sh" "${CMAKE_SOURCE_DIR}")
  set_tests_properties(deb_package PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)
endif()

# The real kinelab, installed, in a window on a virtual display of the test's own, driven by
# typed keys and checked through screenshots; skipped only where Xvfb, xdotool or ImageMagick
# is not installed.
# The session once as the program presents by itself (on a display without a graphics
# processor: the window surface), and once for each other way: a renderer on the software
# rasteriser scaling on the processor or on the renderer, and SDL's software renderer.
foreach(way IN ITEMS "" "opengl|SDL_RENDER_DRIVER=opengl"
                     "opengl_gpu_scaling|SDL_RENDER_DRIVER=opengl;KINELAB_SCALING=gpu"
                     "software|SDL_RENDER_DRIVER=software")
  if(way STREQUAL "")
    set(kl_name e2e_window_session)
    set(kl_environment "")
  else()
    string(REPLACE "|" ";" kl_parts "${way}")
    list(POP_FRONT kl_parts kl_suffix)
    set(kl_name e2e_window_session_${kl_suffix})
    set(kl_environment ${kl_parts})
  endif()
  add_test(NAME ${kl_name} COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_test.sh"
                                   "${CMAKE_BINARY_DIR}" ${kl_environment})
  set_tests_properties(${kl_name} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endforeach()
# AltGr on an Italian keyboard types its characters and is never taken for Alt.
add_test(NAME e2e_window_altgr
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/altgr_test.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(e2e_window_altgr PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)

# Long whole-program runs on the program clock: a program of their own, so that they get a
# timeout long enough for the sanitized build.
file(GLOB kl_soak_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/soak/*.cpp")
add_executable(test_soak ${kl_soak_sources})
target_link_libraries(test_soak PRIVATE kl_test_support GTest::gtest GTest::gtest_main)
target_include_directories(test_soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_soak kinelab-run)
gtest_discover_tests(test_soak NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 1800 ENVIRONMENT LC_ALL=C.UTF-8)

# A program that stores one file, for the tests that fail or kill a store at each of its
# system calls.
add_executable(store-file-helper "${CMAKE_CURRENT_SOURCE_DIR}/helpers/store_file_helper.cpp")
target_link_libraries(store-file-helper PRIVATE kl_platform)
add_dependencies(test_platform store-file-helper)

# The metainfo as a packager who sets both addresses gets it (the build's own has none set), for
# the install test to validate beside the installed one.
kl_metainfo("${CMAKE_CURRENT_BINARY_DIR}/metainfo-with-addresses.xml"
            "https://tracker.example.org/kinelab/issues?new&lang=it"
            "https://shots.example.org/kinelab/")

# kinelab typed in a terminal, installed: from an empty folder it starts the intro and the
# whole program in the working folder, and with --here it runs where it was typed.
add_test(NAME e2e_typed_command
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/typed_command_test.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(e2e_typed_command PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
