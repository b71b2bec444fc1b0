# Tests that drive the built or installed programs from outside, as scripts.

# Installation into a scratch prefix: the layout and the launcher's seeding of the user's
# working folder.
add_test(NAME install_layout_and_seeding
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/tools/install_seed_test.sh"
                 "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
set_tests_properties(install_layout_and_seeding PROPERTIES TIMEOUT 300)
