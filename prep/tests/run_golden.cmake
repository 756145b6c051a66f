# Runs dxfprep on one case folder and compares what it does with what the
# folder expects:
#   input.dxf     the drawing (absent: the program gets a name that does not
#                 exist)
#   args          extra arguments, one per line (optional)
#   expected.dxf  the output, byte for byte; absent: no output file may exist
#   expected.err  standard error, byte for byte (optional)
#   status        the exit status (optional, default 0)
#   existing      an output file present before the run; when the run fails
#                 it must be left exactly as it was (optional)
# Called with -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=...

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${CASE_DIR}/input.dxf")
  file(COPY "${CASE_DIR}/input.dxf" DESTINATION "${WORK_DIR}")
endif()
if(EXISTS "${CASE_DIR}/existing")
  configure_file("${CASE_DIR}/existing" "${WORK_DIR}/output.dxf" COPYONLY)
endif()

set(arguments "")
if(EXISTS "${CASE_DIR}/args")
  file(STRINGS "${CASE_DIR}/args" arguments)
endif()
set(expectedStatus 0)
if(EXISTS "${CASE_DIR}/status")
  file(STRINGS "${CASE_DIR}/status" expectedStatus LIMIT_COUNT 1)
endif()

execute_process(
  COMMAND "${PROGRAM}" ${arguments} input.dxf output.dxf
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(failures "")
if(NOT status STREQUAL expectedStatus)
  string(APPEND failures "exit status ${status}, expected ${expectedStatus}\n")
endif()
if(EXISTS "${CASE_DIR}/expected.err")
  file(READ "${CASE_DIR}/expected.err" expectedErr)
  if(NOT err STREQUAL expectedErr)
    string(APPEND failures "standard error differs:\n${err}\nexpected:\n${expectedErr}\n")
  endif()
endif()

if(EXISTS "${CASE_DIR}/expected.dxf")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${CASE_DIR}/expected.dxf"
            "${WORK_DIR}/output.dxf"
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "output.dxf differs from expected.dxf (see ${WORK_DIR})\n")
  endif()
elseif(EXISTS "${CASE_DIR}/existing")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${CASE_DIR}/existing"
            "${WORK_DIR}/output.dxf"
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "the existing output file was changed\n")
  endif()
elseif(EXISTS "${WORK_DIR}/output.dxf")
  string(APPEND failures "an output file was written\n")
endif()

# Nothing but the input and the output may be there afterwards.
file(GLOB leftovers RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(REMOVE_ITEM leftovers input.dxf output.dxf)
if(leftovers)
  string(APPEND failures "files left behind: ${leftovers}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}stderr was:\n${err}")
endif()
