# The static site: the page, the programs (see web.cmake) and the shipped data, with the list
# of the data files that the page reads first.
set(_kl_page_dir "${CMAKE_SOURCE_DIR}/platform/web/page")
file(GLOB _kl_page_files CONFIGURE_DEPENDS "${_kl_page_dir}/*")
set(_kl_site_data "${KINELAB_SITE_DIR}/data")
# The page keeps one flat folder: the data of the top folder only (the languages' folders of
# help documents are not in the site yet, and would take the Italian documents' names there).
set(_kl_site_files "")
foreach(_file IN LISTS KINELAB_DATA_FILES)
  file(RELATIVE_PATH _name "${CMAKE_SOURCE_DIR}/data" "${_file}")
  if(NOT _name MATCHES "/")
    list(APPEND _kl_site_files "${_file}")
  endif()
endforeach()
list(APPEND _kl_site_files ${KINELAB_RESOURCE_FILES})
set(_kl_data_names "")
foreach(_file IN LISTS _kl_site_files)
  get_filename_component(_name "${_file}" NAME)
  list(APPEND _kl_data_names "\"${_name}\"")
endforeach()
list(JOIN _kl_data_names ",\n  " _kl_data_json)
file(WRITE "${CMAKE_BINARY_DIR}/generated/files.json" "[\n  ${_kl_data_json}\n]\n")

add_custom_command(
  OUTPUT "${_kl_site_data}/files.json"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_kl_site_data}"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_page_files} "${KINELAB_SITE_DIR}/"
  COMMAND ${CMAKE_COMMAND} -E copy ${_kl_site_files} "${_kl_site_data}/"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/generated/files.json" "${_kl_site_data}/"
  # The shipped files with their SHA-256, the list the native start refreshes from too.
  COMMAND ${CMAKE_COMMAND} -E copy "${KINELAB_SHIPPED_LIST}" "${_kl_site_data}/"
  DEPENDS ${_kl_page_files} ${_kl_site_files}
          "${CMAKE_BINARY_DIR}/generated/files.json" "${KINELAB_SHIPPED_LIST}"
  COMMENT "Assembling the web site in ${KINELAB_SITE_DIR}"
  VERBATIM)
add_custom_target(kl_site_files DEPENDS "${_kl_site_data}/files.json")
add_dependencies(kl_site_files kl_shipped_list)
add_dependencies(kl_site kl_site_files)
