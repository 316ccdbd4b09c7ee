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

# The layers, each with the layers its code may include (itself and those
# below it). A layer's library sees only these: its include path is a folder
# of links to them, so an include against the picture fails to compile.
set(TOLVAR_LAYER_platform platform)
set(TOLVAR_LAYER_common platform common)
set(TOLVAR_LAYER_sendkey platform common sendkey)
set(TOLVAR_LAYER_exchange platform common exchange)
set(TOLVAR_LAYER_ui platform common ui)
set(TOLVAR_LAYER_app platform common sendkey exchange ui app)
set(TOLVAR_LAYER_capi platform common exchange capi)

# The platform as the layers above it see it: its interfaces only, never
# the implementations in sim/, posix/ and win32/; the Windows files of a
# layer (its Win32 peers, the program entry) also see win32/.
function(tolvar_platform_interfaces view windows)
  set(dir ${view}/platform)
  if(IS_SYMLINK ${dir})  # a view made when it linked the whole folder
    file(REMOVE ${dir})
  endif()
  file(MAKE_DIRECTORY ${dir})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/platform
       ${PROJECT_SOURCE_DIR}/platform/*.h)
  foreach(header ${headers})
    if(NOT EXISTS ${dir}/${header})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/${header} ${dir}/${header} SYMBOLIC)
    endif()
  endforeach()
  if(windows AND NOT EXISTS ${dir}/win32)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/win32 ${dir}/win32 SYMBOLIC)
  endif()
endfunction()

# The headers a consumer installs include each other under the project's
# name (tolvar/common/TextFile.h), so each layer is seen a second time under
# tolvar/ with the same limits.
function(tolvar_layer_view layer windows out)
  set(view ${CMAKE_BINARY_DIR}/layers/${layer})
  if(windows)
    set(view ${view}-windows)
  endif()
  file(MAKE_DIRECTORY ${view})
  foreach(below ${TOLVAR_LAYER_${layer}})
    if(below STREQUAL "platform" AND NOT layer STREQUAL "platform")
      tolvar_platform_interfaces(${view} "${windows}")
      tolvar_platform_interfaces(${view}/tolvar "${windows}")
    else()
      foreach(link ${view}/${below} ${view}/tolvar/${below})
        if(NOT EXISTS ${link})
          get_filename_component(folder ${link} DIRECTORY)
          file(MAKE_DIRECTORY ${folder})
          file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${below} ${link} SYMBOLIC)
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# The whole tree under tolvar/, for the programs, tests, benchmarks and fuzz
# targets.
function(tolvar_tree_view out)
  set(view ${CMAKE_BINARY_DIR}/layers/tree)
  if(NOT EXISTS ${view}/tolvar)
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${view}/tolvar SYMBOLIC)
  endif()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# Warnings and include path for one of our targets: a library of a layer
# (LAYER name; WINDOWS for its Windows files) sees that layer's view;
# programs, tests, benchmarks and fuzz targets see the whole tree.
function(tolvar_defaults target)
  cmake_parse_arguments(ARG "WINDOWS" "LAYER" "" ${ARGN})
  if(ARG_LAYER)
    if(NOT DEFINED TOLVAR_LAYER_${ARG_LAYER})
      message(FATAL_ERROR "unknown layer ${ARG_LAYER}")
    endif()
    tolvar_layer_view(${ARG_LAYER} "${ARG_WINDOWS}" view)
    target_include_directories(${target} PRIVATE ${view})
  else()
    tolvar_tree_view(view)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${view})
  endif()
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

# Paths of the build machine as the programs under test take them: under
# Wine the Windows programs see the machine's root as drive Z:.
function(tolvar_program_paths out)
  set(paths ${ARGN})
  if(CMAKE_CROSSCOMPILING AND WIN32)
    list(TRANSFORM paths PREPEND "Z:")
  endif()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()
