# The converter: its library, the program, and its tests.

# The converter's headers that the companions take as they are: the DAT
# record layout (output/dat_format.h) and the exact powers of ten
# (translators/powers_of_ten.h).
add_library(converter_headers INTERFACE)
target_include_directories(converter_headers
                           INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})

add_library(converter_core STATIC
  driver/converter_state.cpp
  driver/dxf_reader.cpp
  driver/entity_scanner.cpp
  driver/failure_report.cpp
  driver/input_blocks.cpp
  driver/start_up.cpp
  translators/arc_translator.cpp
  translators/circle_translator.cpp
  translators/group_value.cpp
  translators/line_translator.cpp
  translators/parse_real.cpp
  translators/polyline_translator.cpp
  translators/reals.cpp
  translators/value_line.cpp
  output/dat_writer.cpp
  output/record_fields.cpp
)
target_include_directories(converter_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(converter_core PRIVATE project_warnings project_sanitizers)

add_executable(dxf2dat driver/main.cpp)
target_link_libraries(dxf2dat
  PRIVATE converter_core project_warnings project_sanitizers)

# The plain model of the rules serves the tests and the fuzzers alike.
if(BUILD_TESTING OR FUZZ)
  add_subdirectory(tests/model)
  add_subdirectory(fuzz)
endif()
if(BUILD_TESTING)
  add_subdirectory(tests)
endif()
