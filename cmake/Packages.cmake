# The zips of the Windows build, both made by `cmake --build build/windows
# --target package` into build/windows/package: tolvar-VERSION-win64.zip, the
# tool for users (the install component tool), and tolvar-sdk-VERSION-win64.zip,
# the exchange class for authors of transformations (the component sdk). Each
# unpacks into a folder of its own name.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Tolvar)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # The executable goes into the package without its debugging sections.
  set(CPACK_STRIP_FILES TRUE)
  set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
  # One zip of the components named, in a folder of the zip's name.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL tool)
  set(CPACK_PACKAGE_FILE_NAME tolvar-${PROJECT_VERSION}-win64)
  # Once the tool's zip is made, the SDK's from the same configuration.
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageSdk.cmake)
  set(CPACK_TOLVAR_CPACK ${CMAKE_CPACK_COMMAND})
  set(CPACK_TOLVAR_SDK_FILE_NAME tolvar-sdk-${PROJECT_VERSION}-win64)
  set(CPACK_TOLVAR_SDK_WORK ${CMAKE_BINARY_DIR}/_CPack_Sdk)
  include(CPack)
endif()
