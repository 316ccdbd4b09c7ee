# Flags every target of ours shares; third-party code keeps its own.

if(TOLVAR_SANITIZE)
  # Global, so that the test framework is built the same way as our code.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TOLVAR_FUZZ)
  # Every library is instrumented, so that the fuzzers see the code they
  # reach; only the fuzz targets link the fuzzer's own main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(WIN32)
  # Static runtime: the programs run in a fresh Wine prefix or on a user's
  # machine without the compiler's DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

function(tolvar_defaults target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TOLVAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
