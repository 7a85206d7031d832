# ":/caf": the built-in calibration-module list and the two built-in modules.
# They are made by the engine's calibration build step (target cafData) into
# ${CMAKE_BINARY_DIR}/generated/caf. Whether that target exists is only known
# once every folder has been read, so the wiring runs at the end of the
# top-level folder.

# The deferred call runs in the top-level scope: it gets its folders as arguments.
function(lmrv_bundle_calibration_data bundleDir qrcTemplate)
  set(LMRV_CALIBRATION_DATA_DIR ${CMAKE_BINARY_DIR}/generated/caf)
  set(LMRV_CALIBRATION_FILES CAFList100.db C15515a_000.caf C1576a_000.caf)
  # Made by this build, or left in the build tree by an earlier one.
  set(available TRUE)
  if(NOT TARGET cafData)
    foreach(name IN LISTS LMRV_CALIBRATION_FILES)
      if(NOT EXISTS ${LMRV_CALIBRATION_DATA_DIR}/${name})
        set(available FALSE)
      endif()
    endforeach()
  endif()
  if(NOT available)
    message(STATUS "Resource bundle: no calibration data in ${LMRV_CALIBRATION_DATA_DIR}; \":/caf\" stays empty")
    return()
  endif()

  set(qrc ${bundleDir}/calibration.qrc)
  set(source ${bundleDir}/qrc_calibration.cpp)
  configure_file(${qrcTemplate} ${qrc} @ONLY)
  set(inputs)
  foreach(name IN LISTS LMRV_CALIBRATION_FILES)
    list(APPEND inputs ${LMRV_CALIBRATION_DATA_DIR}/${name})
  endforeach()
  set(producer)
  if(TARGET cafData)
    set(producer cafData)
  endif()
  add_custom_command(
    OUTPUT ${source}
    COMMAND Qt5::rcc --format-version 1 --name lmrv_calibration -o ${source} ${qrc}
    DEPENDS ${qrc} ${inputs} ${producer}
    COMMENT "Bundling the built-in calibration data"
    VERBATIM)
  add_custom_target(UtilsCalibrationResources DEPENDS ${source})
  target_sources(UtilsResources PRIVATE ${source})
  add_dependencies(UtilsResources UtilsCalibrationResources)
  if(TARGET tst_resourceBundle)
    target_compile_definitions(tst_resourceBundle PRIVATE LMRV_BUNDLE_HAS_CALIBRATION_DATA)
  endif()
endfunction()

cmake_language(EVAL CODE "
  cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL lmrv_bundle_calibration_data
                 [[${LMRV_BUNDLE_DIR}]] [[${CMAKE_CURRENT_LIST_DIR}/calibration.qrc.in]])")
