// The walk through the DXF file: ENTITIES sections and the entity names in
// them. Only whole lines are recognised; no other DXF structure is known.
#pragma once

// Reads the DXF file to its end, translating every ENTITIES section, then
// closes datFile and dxfFile. Gives 0 when dxfFile closed, -1 otherwise.
int scanDxfFile();

// Runs from the line after "ENTITIES" to "ENDSEC" or the end of the input,
// calling the translator of every entity name it reads.
void translateEntities();
