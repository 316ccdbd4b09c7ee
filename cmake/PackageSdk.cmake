# Run by CPack once it has made the tool's zip (cmake/Packages.cmake): CPack
# again, on the same configuration, for the SDK's zip, the component sdk alone,
# in a working folder of its own (the tool's zip still waits in CPack's).
if(CPACK_COMPONENTS_ALL STREQUAL "sdk")
  return()
endif()
execute_process(
  COMMAND ${CPACK_TOLVAR_CPACK} --config ${CPACK_OUTPUT_CONFIG_FILE} -D CPACK_COMPONENTS_ALL=sdk
          -D CPACK_PACKAGE_FILE_NAME=${CPACK_TOLVAR_SDK_FILE_NAME} -D CPACK_POST_BUILD_SCRIPTS=
          -D CPACK_PACKAGE_DIRECTORY=${CPACK_TOLVAR_SDK_WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The SDK's zip could not be made")
endif()
