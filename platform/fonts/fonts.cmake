# The graphics resources: a generator run at build time turns the system's console
# fonts and Hershey stroke fonts into our driver file and four stroke-font files, and
# into a source with the same images for the build with built-in resources.
set(KINELAB_PSF8 "/usr/share/consolefonts/Uni2-VGA8.psf.gz" CACHE FILEPATH "8x8 PSF1 console font")
set(KINELAB_PSF16 "/usr/share/consolefonts/Uni2-VGA16.psf.gz" CACHE FILEPATH "8x16 PSF1 console font")
set(KINELAB_HERSHEY_DIR "/usr/share/hershey-fonts" CACHE PATH "Directory of the Hershey .jhf fonts")

# The code page table comes from the platform itself, so that the glyphs follow the same
# table the program converts its texts with.
if(CMAKE_CROSSCOMPILING)
  # The generator runs on the building machine: built there by its own small project, with
  # the catalogs' tool (po/CMakeLists.txt).
  find_program(KINELAB_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
  include(ExternalProject)
  set(_kl_host_dir "${CMAKE_BINARY_DIR}/host-tools")
  set(_kl_generator "${_kl_host_dir}/kl_resource_generator")
  ExternalProject_Add(kl_host_resource_generator
    SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/host"
    BINARY_DIR "${_kl_host_dir}"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${KINELAB_HOST_CXX}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${_kl_generator}" "${_kl_host_dir}/catalog_tool")
  set(_kl_generator_depends kl_host_resource_generator "${_kl_generator}")
  set(KINELAB_HOST_CATALOG_TOOL "${_kl_host_dir}/catalog_tool"
      CACHE INTERNAL "The catalogs' tool of the building machine")
else()
  add_executable(kl_resource_generator "${CMAKE_CURRENT_LIST_DIR}/generate_resources.cpp"
                                       "${CMAKE_SOURCE_DIR}/platform/cp437.cpp")
  target_include_directories(kl_resource_generator PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(kl_resource_generator PRIVATE ZLIB::ZLIB)
  set(_kl_generator kl_resource_generator)
  set(_kl_generator_depends kl_resource_generator)
endif()

set(_kl_res_dir "${CMAKE_BINARY_DIR}/resources")
# The file names, from the one list the code uses too (kGraphicsFileNames).
set(_kl_fonts_header "${CMAKE_SOURCE_DIR}/platform/fonts.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kl_fonts_header}")
file(READ "${_kl_fonts_header}" _kl_fonts_text)
string(REGEX MATCH "kGraphicsFileNames = {[^}]*}" _kl_res_list "${_kl_fonts_text}")
string(REGEX MATCHALL "\"[^\"]+\"" _kl_res_names "${_kl_res_list}")
string(REPLACE "\"" "" _kl_res_names "${_kl_res_names}")
list(LENGTH _kl_res_names _kl_res_count)
if(NOT _kl_res_count EQUAL 5)
  message(FATAL_ERROR "kGraphicsFileNames in ${_kl_fonts_header} should list five file names, "
                      "found: ${_kl_res_names}")
endif()
set(_kl_res_files "")
set(_kl_res_copies "")
foreach(_name IN LISTS _kl_res_names)
  list(APPEND _kl_res_files "${_kl_res_dir}/${_name}")
  list(APPEND _kl_res_copies "${CMAKE_BINARY_DIR}/app/${_name}" "${CMAKE_BINARY_DIR}/intro/${_name}")
endforeach()
set(_kl_res_cpp "${CMAKE_BINARY_DIR}/generated/builtin_resources.cpp")
set(_kl_hershey_inputs "")
foreach(_jhf rowmant futural futuram gothiceng greek greekc)
  list(APPEND _kl_hershey_inputs "${KINELAB_HERSHEY_DIR}/${_jhf}.jhf")
endforeach()

add_custom_command(
  OUTPUT ${_kl_res_files} ${_kl_res_copies} "${_kl_res_cpp}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_kl_res_dir}" "${CMAKE_BINARY_DIR}/generated"
          "${CMAKE_BINARY_DIR}/app" "${CMAKE_BINARY_DIR}/intro"
  COMMAND ${_kl_generator} "${KINELAB_PSF8}" "${KINELAB_PSF16}" "${KINELAB_HERSHEY_DIR}"
          "${_kl_res_dir}" "${_kl_res_cpp}"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_res_files} "${CMAKE_BINARY_DIR}/app/"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_res_files} "${CMAKE_BINARY_DIR}/intro/"
  DEPENDS ${_kl_generator_depends} "${KINELAB_PSF8}" "${KINELAB_PSF16}" ${_kl_hershey_inputs}
  COMMENT "Generating the graphics driver and stroke-font files"
  VERBATIM)
add_custom_target(kl_resources DEPENDS ${_kl_res_files} ${_kl_res_copies})

target_sources(kl_platform PRIVATE "${_kl_res_cpp}")
add_dependencies(kl_platform kl_resources)

# The five files, for the run script that seeds a working folder and for the tests.
set(KINELAB_RESOURCE_FILES ${_kl_res_files} CACHE INTERNAL "Generated driver and font files")
set_property(GLOBAL PROPERTY KINELAB_RESOURCE_FILES ${_kl_res_files})
set(KINELAB_RESOURCE_DIR "${_kl_res_dir}" CACHE INTERNAL "Directory of the generated resources")
install(FILES ${_kl_res_files} DESTINATION ${KINELAB_DATA_SUBDIR})
