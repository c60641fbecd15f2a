# Installs the current build into a prefix of its own, then builds the tiny
# host program against that prefix alone, once through pkg-config and once
# through find_package(Lumaplot), and runs each headless.
set(install_dir "${CMAKE_CURRENT_BINARY_DIR}/install")
set(install_script "${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh")
set(install_host "${CMAKE_CURRENT_SOURCE_DIR}/install/host")
set(install_flags "")
if(LUMAPLOT_SANITIZE)
  set(install_flags "-fsanitize=address,undefined")
endif()

add_test(NAME install.Install
  COMMAND bash "${install_script}" install "${PROJECT_BINARY_DIR}" "${install_dir}/prefix")
set_tests_properties(install.Install PROPERTIES FIXTURES_SETUP lumaplot_installed
  RESOURCE_LOCK lumaplot_install_manifest)

add_test(NAME install.PkgConfigHost
  COMMAND bash "${install_script}" pkg-config "${install_dir}/prefix" "${install_host}"
          "${install_dir}/pkg-config-host" "${CMAKE_CXX_COMPILER}" "${install_flags}")
add_test(NAME install.CMakePackageHost
  COMMAND bash "${install_script}" cmake-package "${install_dir}/prefix" "${install_host}"
          "${install_dir}/cmake-package-host" "${CMAKE_CXX_COMPILER}" "${install_flags}")
# The README's first example with key scripts and settings that cannot be used,
# linked with the library after it, before it, and behind an object that uses
# the library in its own static initialiser.
add_test(NAME install.ReadmeHostEndsCleanlyOnBadSettings
  COMMAND bash "${install_script}" readme-host "${install_dir}/prefix" "${PROJECT_SOURCE_DIR}/README.md"
          "${CMAKE_CURRENT_SOURCE_DIR}/install/early_use.cpp" "${install_dir}/readme-host"
          "${CMAKE_CXX_COMPILER}" "${install_flags}")
set_tests_properties(install.PkgConfigHost install.CMakePackageHost
  install.ReadmeHostEndsCleanlyOnBadSettings PROPERTIES FIXTURES_REQUIRED lumaplot_installed)
