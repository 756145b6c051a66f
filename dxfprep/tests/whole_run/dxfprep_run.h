// The run of dxfprep that every whole-run test of it starts from, and the
// drawings those tests give it.
#pragma once

#include <string>
#include <vector>

#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

// The run of dxfprep with these arguments in `folder`, all else as usual.
RunSetup setupIn(const fs::path& folder, std::vector<std::string> arguments);

// What dxfprep writes for a drawing of the given entity groups, laid out
// as its output always is: the header, the entities, the end.
std::string preparedDrawing(const std::string& entityGroups);
// The groups of LINE entities from (k, k + 1) to (k + 2, k + 4) for k from
// 0 to count - 1, as dxfprep writes them and as an input may hold them:
// parallel lines, none drawn over another.
std::string lineGroups(int count);
// A drawing of one ENTITIES section holding `entityGroups`.
std::string drawingOf(const std::string& entityGroups);
