# Runs dxfprep on one case folder and compares what it does with what the
# folder expects:
#   input.dxf     the drawing (absent: the program gets a name that does not
#                 exist)
#   args          extra arguments, one per line (optional)
#   output        the output's name (optional, default output.dxf); empty:
#                 no output name is given
#   expected.dxf  the output, byte for byte; absent: no output file may exist
#                 (expected.dat for an output named *.dat)
#   expected.out  standard output, byte for byte (optional)
#   expected.err  standard error, byte for byte (optional)
#   status        the exit status (optional, default 0)
#   existing      an output file present before the run; when the run fails
#                 it must be left exactly as it was (optional)
# Called with -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=...

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(output output.dxf)
if(EXISTS "${CASE_DIR}/output")
  file(STRINGS "${CASE_DIR}/output" output LIMIT_COUNT 1)
endif()
set(expectedOutput "")
if(output)
  get_filename_component(extension "${output}" LAST_EXT)
  set(expectedOutput "${CASE_DIR}/expected${extension}")
endif()
if(EXISTS "${CASE_DIR}/input.dxf")
  file(COPY "${CASE_DIR}/input.dxf" DESTINATION "${WORK_DIR}")
endif()
if(EXISTS "${CASE_DIR}/existing")
  configure_file("${CASE_DIR}/existing" "${WORK_DIR}/${output}" COPYONLY)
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
  COMMAND "${PROGRAM}" ${arguments} input.dxf ${output}
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(failures "")
if(NOT status STREQUAL expectedStatus)
  string(APPEND failures "exit status ${status}, expected ${expectedStatus}\n")
endif()
if(EXISTS "${CASE_DIR}/expected.out")
  file(READ "${CASE_DIR}/expected.out" expectedOut)
  if(NOT out STREQUAL expectedOut)
    string(APPEND failures "standard output differs:\n${out}\nexpected:\n${expectedOut}\n")
  endif()
endif()
if(EXISTS "${CASE_DIR}/expected.err")
  file(READ "${CASE_DIR}/expected.err" expectedErr)
  if(NOT err STREQUAL expectedErr)
    string(APPEND failures "standard error differs:\n${err}\nexpected:\n${expectedErr}\n")
  endif()
endif()

if(expectedOutput AND EXISTS "${expectedOutput}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${expectedOutput}"
            "${WORK_DIR}/${output}"
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "${output} differs from ${expectedOutput} (see ${WORK_DIR})\n")
  endif()
elseif(EXISTS "${CASE_DIR}/existing")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${CASE_DIR}/existing"
            "${WORK_DIR}/${output}"
    RESULT_VARIABLE differs)
  if(differs)
    string(APPEND failures "the existing output file was changed\n")
  endif()
elseif(output AND EXISTS "${WORK_DIR}/${output}")
  string(APPEND failures "an output file was written\n")
endif()

# Nothing but the input and the output may be there afterwards.
file(GLOB leftovers RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(REMOVE_ITEM leftovers input.dxf ${output})
if(leftovers)
  string(APPEND failures "files left behind: ${leftovers}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}stderr was:\n${err}")
endif()
