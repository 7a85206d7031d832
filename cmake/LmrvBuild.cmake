# Compiler, output layout and sanitizer settings shared by every target.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Shared libraries export only what they mark, which keeps their interfaces
# deliberate and each module's private logger pointer its own.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

# Every deliverable lands in one folder: the program finds its libraries,
# the logger library and its helper programs beside itself.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra)
# In a unity batch every source is an included file, so GCC takes a class that
# holds a file-local type for a header's class leaking it: not so here.
if(CMAKE_UNITY_BUILD)
  add_compile_options(-Wno-subobject-linkage)
endif()
# Source paths in assertion lines are relative to the source root.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

option(LMRV_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(LMRV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs, and full debug info is most
  # of the compile time of this build: keep it small. Code is unoptimised but
  # for the pixel code, where the image tests spend their time (see
  # LMRV_PIXEL_CODE_OPTIMISATION).
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O0")
  set(CMAKE_C_FLAGS_DEBUG "-g1 -O0")
  set(LMRV_PIXEL_CODE_OPTIMISATION -O1)
endif()

option(LMRV_THREAD_SANITIZER "Build with the thread sanitizer" OFF)
if(LMRV_THREAD_SANITIZER)
  if(LMRV_SANITIZE)
    message(FATAL_ERROR "The thread sanitizer does not go with the address sanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # The thread sanitizer slows every access: light optimisation throughout keeps
  # the engine tests within their time.
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O1")
  set(CMAKE_C_FLAGS_DEBUG "-g1 -O1")
endif()

option(LMRV_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(LMRV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: use the fuzz preset")
  endif()
  # Everything the targets reach is instrumented for the fuzzer's coverage and the sanitizers.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_CXX_FLAGS_DEBUG "-g1 -O1")
  set(CMAKE_C_FLAGS_DEBUG "-g1 -O1")
endif()

option(LMRV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)
if(LMRV_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

find_program(LMRV_CCACHE ccache)
if(LMRV_CCACHE)
  # A cache base folder would hand the compiler relative source paths, which
  # the prefix map above does not shorten (and cached objects would carry the
  # paths of whichever tree filled the cache): keep it off for this tree.
  set(LMRV_CCACHE_LAUNCHER env CCACHE_BASEDIR= ${LMRV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LMRV_CCACHE_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${LMRV_CCACHE_LAUNCHER})
endif()

# lmrv_pixel_code(<target>...): targets whose pixel loops the tests run a lot,
# optimised even in the sanitizer build.
function(lmrv_pixel_code)
  if(LMRV_PIXEL_CODE_OPTIMISATION)
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE ${LMRV_PIXEL_CODE_OPTIMISATION})
    endforeach()
  endif()
endfunction()

# Product identity, used by the version line of the log and by the about dialog.
set(LMRV_PRODUCT_NAME "Orvo Lumaro 2")
set(LMRV_VERSION_TEXT "${PROJECT_VERSION}")
