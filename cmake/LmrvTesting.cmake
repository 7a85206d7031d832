# Tests run in a sandbox of their own: a fresh HOME and XDG folders per test,
# Qt's offscreen platform, so no test touches the real user's settings or screen.
# A test marked X11 runs instead on a virtual X server of its own (Xvfb) with
# Qt's X11 platform, and counts as skipped where no server can be started.

set(LMRV_TEST_RUNNER ${CMAKE_SOURCE_DIR}/cmake/run-isolated.sh)
set(LMRV_X11_RUNNER ${CMAKE_SOURCE_DIR}/cmake/run-on-xvfb.sh)
set(LMRV_ASAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/asan.supp)
set(LMRV_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)
set(LMRV_TSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/tsan.supp)

# lmrv_add_test(NAME <name> COMMAND <command...> [TIMEOUT <seconds>] [LABELS <labels...>] [X11])
# A test's time limit is at least four times its run on a quiet machine, and holds when other
# builds share the machine: there a test's run takes up to ten times the processor time it
# needs. The default fits a test of up to half a minute of processor time in this build; a
# longer test gives its own limit.
function(lmrv_add_test)
  cmake_parse_arguments(ARG "X11" "NAME;TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(LMRV_THREAD_SANITIZER)
    # The thread sanitizer runs programs many times slower.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  set(display)
  if(ARG_X11)
    set(display ${LMRV_X11_RUNNER})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${LMRV_TEST_RUNNER} ${display} ${ARG_COMMAND})
  # A program that passes its test script lingers only briefly before it ends:
  # the tests read its report and exit code, nobody watches its window.
  set_tests_properties(${ARG_NAME} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:suppressions=${LMRV_ASAN_SUPPRESSIONS};LSAN_OPTIONS=suppressions=${LMRV_LSAN_SUPPRESSIONS}:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=suppressions=${LMRV_TSAN_SUPPRESSIONS}:halt_on_error=1:second_deadlock_stack=1;LMRV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;LMRV_SCRIPT_PASS_LINGER_MS=20")
  if(ARG_X11)
    set_tests_properties(${ARG_NAME} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()

# Builds a test program into build/<preset>/tests and registers it: as one CTest entry, or,
# with ENTRIES, as one entry per part and one for whatever the parts leave out, so that the
# parts of a long program run in parallel. KIND (qt or gtest) says how a part is named: QtTest
# function names joined by commas, or a GoogleTest filter. With CLASSES instead, a QtTest program
# that runs several test classes (and takes "-class <name>") gets one entry per class. X11
# runs every entry on a virtual X server (see lmrv_add_test).
function(lmrv_add_test_program name)
  cmake_parse_arguments(ARG "X11" "TIMEOUT;KIND" "SOURCES;LIBS;ENTRIES;CLASSES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE LMRV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(timeout_args)
  if(ARG_TIMEOUT)
    set(timeout_args TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_X11)
    list(APPEND timeout_args X11)
  endif()
  if(ARG_CLASSES)
    foreach(class IN LISTS ARG_CLASSES)
      lmrv_add_test(NAME ${name}.${class} COMMAND $<TARGET_FILE:${name}> -class ${class} ${timeout_args})
    endforeach()
    return()
  endif()
  if(NOT ARG_ENTRIES)
    lmrv_add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}> ${timeout_args})
    return()
  endif()
  set(listed)
  foreach(entry IN LISTS ARG_ENTRIES)
    # Named after its first function, or after the suite or test its filter names first.
    string(REGEX REPLACE "[,:].*" "" part "${entry}")
    string(REGEX REPLACE "[.]?[*]+$" "" part "${part}")
    string(REGEX REPLACE "^.*[.]" "" part "${part}")
    if(ARG_KIND STREQUAL "gtest")
      lmrv_add_test(NAME ${name}.${part} COMMAND $<TARGET_FILE:${name}> --gtest_filter=${entry} ${timeout_args})
      list(APPEND listed ${entry})
    else()
      string(REPLACE "," ";" functions "${entry}")
      lmrv_add_test(NAME ${name}.${part} COMMAND $<TARGET_FILE:${name}> ${functions} ${timeout_args})
      list(APPEND listed ${functions})
    endif()
  endforeach()
  if(ARG_KIND STREQUAL "gtest")
    list(JOIN listed ":" excluded)
    lmrv_add_test(NAME ${name}.rest COMMAND $<TARGET_FILE:${name}> --gtest_filter=-${excluded} ${timeout_args})
  else()
    lmrv_add_test(NAME ${name}.rest COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-qt-test-rest.sh $<TARGET_FILE:${name}>
                  ${listed} ${timeout_args})
  endif()
endfunction()

# lmrv_add_qt_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [ENTRIES <functions,...>...]
#                  [CLASSES <test classes...>] [X11]): a QtTest program.
function(lmrv_add_qt_test name)
  cmake_parse_arguments(ARG "X11" "TIMEOUT" "SOURCES;LIBS;ENTRIES;CLASSES" ${ARGN})
  set(display)
  if(ARG_X11)
    set(display X11)
  endif()
  lmrv_add_test_program(${name} SOURCES ${ARG_SOURCES} LIBS Qt5::Test ${ARG_LIBS} TIMEOUT ${ARG_TIMEOUT}
                        KIND qt ENTRIES ${ARG_ENTRIES} CLASSES ${ARG_CLASSES} ${display})
endfunction()

# lmrv_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [ENTRIES <filters...>]): a
# GoogleTest program, for the code without Qt.
find_package(GTest REQUIRED)
function(lmrv_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENTRIES" ${ARGN})
  lmrv_add_test_program(${name} SOURCES ${ARG_SOURCES} LIBS GTest::gtest GTest::gtest_main ${ARG_LIBS}
                        TIMEOUT ${ARG_TIMEOUT} KIND gtest ENTRIES ${ARG_ENTRIES})
endfunction()

# lmrv_add_script_test(<name> SCRIPT <file.js> [EXIT <code>] [SETUP <command>...]
#                      [EXPECT_FILE <name> <content>] [EXPECT_LOG <text>...]
#                      [ABSENT_LOG <text>...] [KNOWN_LOG <text>...]
#                      [CHECK <command>...] [ARGS <program arguments>...])
# A whole user session: the real lmrv2 runs the script with "--script" (see
# cmake/run-script-test.sh). "@DIR@" in ARGS, SETUP and CHECK is the session
# folder. The program's log must hold every EXPECT_LOG text and no line with
# an ABSENT_LOG text, lines with a KNOWN_LOG text aside. Each CHECK command
# runs after the program and must end with code 0.
# The script runs after PRELUDE, by default ${LMRV_SESSION_PRELUDE}.
set(LMRV_SCRIPT_TEST_RUNNER ${CMAKE_SOURCE_DIR}/cmake/run-script-test.sh)
function(lmrv_add_script_test name)
  cmake_parse_arguments(ARG "" "SCRIPT;EXIT;TIMEOUT;PRELUDE"
                        "SETUP;EXPECT_FILE;EXPECT_LOG;ABSENT_LOG;KNOWN_LOG;CHECK;ARGS" ${ARGN})
  if(NOT DEFINED ARG_EXIT)
    set(ARG_EXIT 0)
  endif()
  set(driver_options)
  foreach(setup IN LISTS ARG_SETUP)
    list(APPEND driver_options --setup "${setup}")
  endforeach()
  if(ARG_EXPECT_FILE)
    list(APPEND driver_options --expect-file ${ARG_EXPECT_FILE})
  endif()
  foreach(line IN LISTS ARG_EXPECT_LOG)
    list(APPEND driver_options --expect-log "${line}")
  endforeach()
  foreach(line IN LISTS ARG_ABSENT_LOG)
    list(APPEND driver_options --absent-log "${line}")
  endforeach()
  foreach(line IN LISTS ARG_KNOWN_LOG)
    list(APPEND driver_options --known-log "${line}")
  endforeach()
  foreach(check IN LISTS ARG_CHECK)
    list(APPEND driver_options --check "${check}")
  endforeach()
  if(NOT ARG_PRELUDE)
    set(ARG_PRELUDE ${LMRV_SESSION_PRELUDE})
  endif()
  # A session starts the whole program and renders real pictures.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # The program itself is stopped a little before the test's limit, so that its
  # report and log still tell where a session hung.
  math(EXPR program_limit "${ARG_TIMEOUT} * 9 / 10")
  list(PREPEND driver_options --limit ${program_limit})
  lmrv_add_test(NAME ${name} TIMEOUT ${ARG_TIMEOUT}
    COMMAND ${LMRV_SCRIPT_TEST_RUNNER} $<TARGET_FILE:lmrv2> ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT}
            ${ARG_PRELUDE} ${ARG_EXIT} ${driver_options} -- ${ARG_ARGS})
endfunction()
