# A host gets Lumaplot four ways, each built here as a tiny host program
# (install/host) and run headless:
#   - the installed build (install.Install into a prefix of its own), through
#     pkg-config and through find_package(Lumaplot);
#   - the source tree inside the host's build, through add_subdirectory and
#     through FetchContent (from this source tree: no network).
# A C++23 host stays C++23 (pkg-config and the CMake package), every installed
# header compiles on its own, and the installed headers are the public ones.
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

add_test(NAME install.HeadersStandAlone
  COMMAND bash "${install_script}" headers "${install_dir}/prefix" "${install_dir}/headers"
          "${CMAKE_CXX_COMPILER}")
add_test(NAME install.InstalledHeadersAreThePublicOnes
  COMMAND bash "${install_script}" public-headers "${install_dir}/prefix" "${PROJECT_SOURCE_DIR}/README.md"
          "${install_dir}/public-headers" "${CMAKE_CXX_COMPILER}" "${PROJECT_SOURCE_DIR}/cli")
add_test(NAME install.PkgConfigHostCxx23
  COMMAND bash "${install_script}" pkg-config "${install_dir}/prefix" "${install_host}"
          "${install_dir}/pkg-config-host" "${CMAKE_CXX_COMPILER}" 23 "${install_flags}")
add_test(NAME install.CMakePackageHost
  COMMAND bash "${install_script}" cmake-package "${install_dir}/prefix" "${install_host}"
          "${install_dir}/cmake-package-host" "${CMAKE_CXX_COMPILER}" "" "${install_flags}")
add_test(NAME install.CMakePackageHostCxx23
  COMMAND bash "${install_script}" cmake-package "${install_dir}/prefix" "${install_host}"
          "${install_dir}/cmake-package-host-23" "${CMAKE_CXX_COMPILER}" 23 "${install_flags}")
# The README's first example with key scripts and settings that cannot be used,
# linked with the library after it, before it, and behind an object that uses
# the library in its own static initialiser.
add_test(NAME install.ReadmeHostEndsCleanlyOnBadSettings
  COMMAND bash "${install_script}" readme-host "${install_dir}/prefix" "${PROJECT_SOURCE_DIR}/README.md"
          "${CMAKE_CURRENT_SOURCE_DIR}/install/early_use.cpp" "${install_dir}/readme-host"
          "${CMAKE_CXX_COMPILER}" "${install_flags}")
set_tests_properties(install.HeadersStandAlone install.InstalledHeadersAreThePublicOnes
  install.PkgConfigHostCxx23
  install.CMakePackageHost install.CMakePackageHostCxx23 install.ReadmeHostEndsCleanlyOnBadSettings
  PROPERTIES FIXTURES_REQUIRED lumaplot_installed)

# These build the whole library again inside the host, so they run in the
# first build of `make test` only: under the sanitizers they would show nothing
# new.
if(NOT LUMAPLOT_SANITIZE)
  add_test(NAME install.SubdirectoryHost
    COMMAND bash "${install_script}" subdirectory "${PROJECT_SOURCE_DIR}" "${install_host}"
            "${install_dir}/subdirectory-host" "${CMAKE_CXX_COMPILER}" "")
  add_test(NAME install.FetchContentHostCxx23
    COMMAND bash "${install_script}" fetchcontent "${PROJECT_SOURCE_DIR}" "${install_host}"
            "${install_dir}/fetchcontent-host" "${CMAKE_CXX_COMPILER}" 23)
  set_tests_properties(install.SubdirectoryHost install.FetchContentHostCxx23 PROPERTIES
    TIMEOUT 900)
endif()
