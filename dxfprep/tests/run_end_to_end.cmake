# Feeds dxfprep's output for CASE_DIR/input.dxf to the converter and compares
# the DAT file it makes with CASE_DIR/expected.dat, byte for byte.
# Called with -DPREP=... -DCONVERTER=... -DCASE_DIR=... -DWORK_DIR=...

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${PREP}" --quiet "${CASE_DIR}/input.dxf" "${WORK_DIR}/part.dxf"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dxfprep failed with status ${status}")
endif()
file(WRITE "${WORK_DIR}/names" "part\npart\n")
execute_process(
  COMMAND "${CONVERTER}"
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${WORK_DIR}/names"
  OUTPUT_QUIET
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the converter failed with status ${status}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files "${CASE_DIR}/expected.dat"
          "${WORK_DIR}/part.dat"
  RESULT_VARIABLE differs)
if(differs)
  file(READ "${WORK_DIR}/part.dat" got)
  message(FATAL_ERROR "part.dat differs from expected.dat:\n${got}")
endif()
