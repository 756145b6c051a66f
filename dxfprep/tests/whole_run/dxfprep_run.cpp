/*
 * Builds the runs and DXF texts of the tests: the same entity groups go into drawingOf for an
 * input and into preparedDrawing for the output expected of it.
 */
#include "dxfprep_run.h"

RunSetup setupIn(const fs::path& folder, std::vector<std::string> arguments) {
  RunSetup setup;
  setup.program = DXFPREP_PATH;
  setup.arguments = std::move(arguments);
  setup.folder = folder;
  return setup;
}

std::string preparedDrawing(const std::string& entityGroups) {
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" +
         entityGroups + "  0\nENDSEC\n  0\nEOF\n";
}

std::string lineGroups(int count) {
  std::string groups;
  for (int k = 0; k < count; ++k) {
    // For k = 1 this gives (1, 2) to (3, 5); a count of 0 gives no entities.
    groups += "  0\nLINE\n 10\n" + std::to_string(k) + "\n 20\n" +
              std::to_string(k + 1) + "\n 11\n" + std::to_string(k + 2) +
              "\n 21\n" + std::to_string(k + 4) + "\n";
  }
  return groups;
}

std::string drawingOf(const std::string& entityGroups) {
  return "  0\nSECTION\n  2\nENTITIES\n" + entityGroups +
         "  0\nENDSEC\n  0\nEOF\n";
}
