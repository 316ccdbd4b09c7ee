# The zips of the Windows build, made by `cmake --build build/windows --target
# package`: tolvar-VERSION-win64.zip, the tool for users, and
# tolvar-sdk-VERSION-win64.zip, the exchange class for authors of
# transformations. Each is one install component.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Tolvar)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # The executable goes into the package without its debugging sections.
  set(CPACK_STRIP_FILES TRUE)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL tool sdk)
  set(CPACK_ARCHIVE_TOOL_FILE_NAME tolvar-${PROJECT_VERSION}-win64)
  set(CPACK_ARCHIVE_SDK_FILE_NAME tolvar-sdk-${PROJECT_VERSION}-win64)
  set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
  include(CPack)
endif()
