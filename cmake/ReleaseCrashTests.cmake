# Builds the crash probe, the crash-report program and the libraries they link
# with full optimisation (a Release build of only these: LMRV_CRASH_TESTS_ONLY)
# and runs the crash tests there, so that no optimiser takes a probe's fault
# away unnoticed. Run as a test of the main build:
#   cmake -DSOURCE_DIR=<tree> -DBINARY_DIR=<build folder> -DGENERATOR=<generator>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -DWARNINGS_AS_ERRORS=<ON|OFF>
#         -DCTEST=<ctest> -DJOBS=<n> -P ReleaseCrashTests.cmake

foreach(name IN ITEMS SOURCE_DIR BINARY_DIR GENERATOR C_COMPILER CXX_COMPILER WARNINGS_AS_ERRORS CTEST JOBS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "ReleaseCrashTests.cmake needs -D${name}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
          -DLMRV_CRASH_TESTS_ONLY=ON -DLMRV_WARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS} -DCMAKE_UNITY_BUILD=ON
  OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target tst_crashRuns --parallel ${JOBS}
  OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${CTEST} --test-dir ${BINARY_DIR} --tests-regex "^tst_crashRuns$" --output-on-failure --no-tests=error
  COMMAND_ERROR_IS_FATAL ANY)
